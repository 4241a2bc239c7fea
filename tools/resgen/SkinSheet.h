// The skin's sheets, for a person to judge the look (nothing compares them): every skin picture as the window
// shows it (its key colour replaced by the colour it sits on), the pictures of one face or bar side by side,
// at their own size and twice it; and samples of a skinned dialog, the main window and a trim bar, with the
// pictures laid out as those windows lay them out.
#pragma once

#include "SkinPictures.h"

#include <QString>

#include <vector>

namespace skin {

// Writes "skin.png", "dialog.png", "main.png" and "trim-bar.png" into `folder` (made as needed). False, with the reason
// on standard error, when a file cannot be written.
bool WriteSkinSheets(const QString& folder, const std::vector<SkinPicture>& pictures);

} // namespace skin
