// Res_iPod/Skin.xml from the skin description: one "module" per window with the window's colour, one
// "component" per skinned component with every attribute its style's rule reads, and nothing a rule does not
// read. Colours are written blue first, as the reader takes them.
#pragma once

#include "SkinDescription.h"

#include <QByteArray>
#include <QColor>
#include <QString>

namespace skin {

// The colour text of the file: "B,G,R" in decimal.
QString SkinColourText(const QColor& colour);

// The four pictures of a drawn face, in the order the bitmap button keeps them (up, hot, down, disabled).
QString FacePath(const QString& stem, int state);

// The eight pictures of a trim bar, in the order the rule reads them: tick up, tick hot, tick down, track,
// segment start, segment end, start cut, end cut.
QString TrimPath(const QString& stem, int part);
inline constexpr int kTrimParts = 8;

// The whole file, UTF-8 with its declaration.
QByteArray SkinXmlText(const SkinDescription& description);

} // namespace skin
