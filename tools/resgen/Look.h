// The house look of every drawn resource: the colours the forms store, so pictures and windows agree, and the
// few drawing rules every picture follows (antialiased, strokes on the pixel grid, one stroke weight per size
// class, rounded joins).
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

namespace look {

// Chrome: the main window, the dialogs and the picture editor.
inline const QColor kSlate{0x4D, 0x57, 0x5E};
inline const QColor kSlateLight{0x6B, 0x76, 0x7E};
inline const QColor kSlateBlue{0x5F, 0x7B, 0x87};
// Light panels and blue-grey fields.
inline const QColor kPanel{0xB7, 0xBB, 0xBE};
inline const QColor kField{0xAE, 0xC0, 0xC8};
// The face of the dialogs' text buttons, which carry white captions.
inline const QColor kButton{0x3E, 0x5A, 0x66};
// The deepest chrome, behind the light and amber labels the splash and About windows place on their picture.
inline const QColor kSlateDeep{0x2A, 0x30, 0x36};
// The border the views draw around a thumbnail.
inline const QColor kThumbBorder{0xCA, 0xD4, 0xEE};
// The one accent, for hot and selected states.
inline const QColor kAmber{0xF0, 0x9B, 0x14};
inline const QColor kAmberLight{0xFF, 0xAE, 0x00};
// Text: white on slate, near-black on light panels.
inline const QColor kInk{0x20, 0x26, 0x2B};
inline const QColor kWhite{0xFF, 0xFF, 0xFF};

// The stroke weight of a picture whose shorter side is `side` pixels: 1 up to 24, 2 up to 64, 3 up to 160,
// then one pixel per 64.
int strokeWidth(int side);

// A pen of that weight with rounded caps and joins.
QPen pen(const QColor& color, int width);

// An odd stroke width is centred on a half pixel so its edges fall on the pixel grid.
QRectF onGrid(const QRectF& rect, int width);

// A painter over `image`, antialiased, with smooth picture scaling.
void prepare(QPainter& painter);

// An image of that size filled with `fill` (transparent by default), 32-bit with alpha.
QImage canvas(int width, int height, const QColor& fill = Qt::transparent);

// Shapes shared by clip art, masks and frames: each fills `box` as far as its proportions allow.
QPainterPath heartPath(const QRectF& box);
QPainterPath starPath(const QRectF& box, int points, double innerRatio);

// The sign of a picture (a framed landscape: sun and two hills) in `box`, in `ink` on `paper`.
void drawPictureSign(QPainter& painter, const QRectF& box, const QColor& ink, const QColor& paper);

} // namespace look
