// The pictures Skin.xml names, drawn from the skin description in the house look. Every picture is a 24-bit
// BMP: the bitmap button and the image list read BMP only, and the trim bar and the frame images lose any
// alpha when they load a picture, so transparency is a key colour and every anti-aliased edge is blended over
// the colour the picture is seen on.
//
// The recipes a TImage names with draw=:
//   frame-lt, frame-top, frame-rt, frame-right, frame-rb, frame-bottom, frame-lb, frame-left
//       the frame of the skinned dialogs, sized so that the dialogs' frame layout joins them and the window's
//       rounded 41 x 41 corners fall inside the corner pieces; the inner part of a bottom corner takes the
//       entry's "behind" colour (the window's colour)
//   title   the main window's title strip, of the entry's size; with glyph=NAME (the output window's banner) the
//           icon set's sign in white, in a square at its left end
//   preview-lt, preview-top, preview-rt, preview-left, preview-right, preview-lb, preview-bottom, preview-rb
//       the bezel around the main window's preview; its corners take the entry's "behind" colour (the page's)
// A trim bar (TPlayLine, trim=STEM) gets its tick in three states, its track and its four markers, each keyed
// as the bar draws it: the tick with RGB 107, 118, 126, the segment markers with black, the cut marks with
// RGB 231, 231, 231.
#pragma once

#include "SkinDescription.h"

#include <platform/base/Result.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

namespace skin {

struct SkinPicture {
    QString path;  // relative to Res_iPod
    QImage image;  // RGB32
    QString owner; // "module.component" of the first entry that names it
    QColor behind; // the colour the picture is seen on
    QColor key;    // the colour the widget keys out; invalid when the picture is opaque
    QString set;   // the pictures of one face or one bar share it, in their order
};

// The trim bar's key colours.
inline const QColor kTickKey{107, 118, 126};
inline const QColor kMarkerKey{0, 0, 0};
inline const QColor kCutKey{231, 231, 231};

// Every picture the description's entries draw, each once, in the order of their first entry. An unknown
// recipe or glyph, or one path drawn two ways, fails with the "file:line" of the entry.
Result<std::vector<SkinPicture>> DrawSkinPictures(const SkinDescription& description);

} // namespace skin
