// The faces of the skin's bitmap buttons and the one icon set they carry.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace skin {

enum class FaceState { Up, Hot, Down, Disabled };
inline constexpr FaceState kFaceStates[] = {FaceState::Up, FaceState::Hot, FaceState::Down, FaceState::Disabled};

// One icon set, one stroke weight per size, for every icon button of the program.
enum class Glyph {
    None,
    Play,
    Pause,
    Stop,
    Add,
    Delete,
    Edit,
    Rotate,
    Sort,
    Music,
    Thumbnails,
    Storyboard,
    Output,
    Help,
    File,
    Minimise,
    Maximise,
    Restore,
    Close
};

// The transparent colours the bitmap buttons key out.
inline const QColor kOlive{128, 128, 0};
inline const QColor kMagenta{255, 0, 255};

struct Face {
    QSize size;
    QColor base;   // the face's colour in the Up state
    QColor behind; // the colour of the place the button sits on: edge pixels are blended against it
    Glyph glyph = Glyph::None;
    QString words;       // only the few faces that carry words (the output window's Start and Cancel)
    QColor key = kOlive; // written where the face does not cover
};

// The face in one state as a 24-bit (RGB32, alpha ignored) image of face.size: flat, 4-pixel corner radius,
// a 1-pixel lighter inner top line; Up the base colour, Hot lighter with an amber outline, Down darker with
// the glyph 1 pixel lower, Disabled the base with the glyph at low contrast. Pixels the face does not cover
// are exactly `key`; partly covered edge pixels are blended over `behind`, never over the key; no pixel
// inside the face equals the key. The four states differ from each other.
QImage drawFace(const Face& face, FaceState state);

// A glyph of the icon set filling `box` (square-ish), stroked with look::strokeWidth of the box's shorter
// side, in `ink`.
void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& ink);

// Lower-case name of a glyph ("play", "close", ...), and back (Glyph::None for an unknown name).
QString glyphName(Glyph glyph);
Glyph glyphNamed(const QString& name);

} // namespace skin
