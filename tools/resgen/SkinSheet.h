// The skin's sheets, for a person to judge the look (nothing compares them): every skin picture as the window
// shows it (its key colour replaced by the colour it sits on), the pictures of one face or bar side by side,
// at their own size and twice it; and a skinned dialog's frame laid out as the dialogs lay it out.
#pragma once

#include "SkinPictures.h"

#include <QString>

#include <vector>

namespace skin {

// Writes "skin.png" and "dialog.png" into `folder` (made as needed). False, with the reason on standard error,
// when a file cannot be written.
bool WriteSkinSheets(const QString& folder, const std::vector<SkinPicture>& pictures);

} // namespace skin
