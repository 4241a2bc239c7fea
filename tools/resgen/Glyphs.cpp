// The widget library's button glyphs: two cells side by side, normal and disabled, one drawing in two colours.
// The widget takes the bottom-left pixel's colour as transparent, so the cells are drawn on the button face
// (edges blend into the colour they will sit on) and every pixel left at the face colour becomes olive.
#include "Embedded.h"
#include "Look.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The button face the glyphs sit on and the colour the widget keys out.
const QColor kFace{0xD4, 0xD0, 0xC8};
// strip writes this colour only where a pixel still equals kFace exactly, so antialiased edge
// pixels stay visible.
const QColor kKey{0x80, 0x80, 0x00};
// The disabled cell: one grey for the whole drawing.
const QColor kDisabled{0x80, 0x80, 0x80};
const QColor kGreen{0x2E, 0x8B, 0x3E};
const QColor kRed{0xC8, 0x32, 0x3C};

// A drawing in a square of side s, with `main` the glyph's own colour and `ink` its dark detail.
using Drawing = std::function<void(QPainter&, double s, const QColor& main, const QColor& ink)>;

// Serves both cell sizes, hence the choice of stroke: 3 pixels in a 16-pixel cell, 2 in a 12-pixel
// one. Like every drawing here, it must leave the cell's bottom-left pixel at the face colour,
// because that pixel tells the widget which colour to key out.
void check(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, s >= 16 ? 3 : 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{s * 0.18, s * 0.52}, {s * 0.42, s * 0.76}, {s * 0.84, s * 0.26}});
}

void cross(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, s >= 16 ? 3 : 2));
    p.drawLine(QPointF(s * 0.24, s * 0.24), QPointF(s * 0.76, s * 0.76));
    p.drawLine(QPointF(s * 0.76, s * 0.24), QPointF(s * 0.24, s * 0.76));
}

void question(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(s * 0.3, s * 0.34);
    hook.cubicTo(s * 0.3, s * 0.08, s * 0.72, s * 0.08, s * 0.72, s * 0.32);
    hook.cubicTo(s * 0.72, s * 0.48, s * 0.5, s * 0.48, s * 0.5, s * 0.66);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(main);
    // The dot's radius is in pixels and does not scale with s.
    p.drawEllipse(QPointF(s * 0.5, s * 0.86), 1.5, 1.5);
}

void noEntry(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.34, s * 0.34);
    // The slash reaches 0.23 * sqrt(2), about 0.325 of s, from the centre, just short of the
    // ring's radius of 0.34, so its ends merge into the ring without poking out.
    p.drawLine(QPointF(s * 0.27, s * 0.73), QPointF(s * 0.73, s * 0.27));
}

void closeBox(QPainter& p, double s, const QColor& main, const QColor& ink)
{
    p.setPen(look::pen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(look::onGrid(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), 1));
    p.save();
    p.translate(s * 0.15, s * 0.15);
    // The cross is drawn in a cell of 0.7 s, centred by the 0.15 s margins. For a 16-pixel glyph
    // that cell is 11.2, below the limit of 16 in cross, so the stroke drops to 2 pixels and fits
    // the box.
    cross(p, s * 0.7, main, ink);
    p.restore();
}

void stop(QPainter& p, double s, const QColor& main, const QColor&)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees puts corners on both sides of each axis, so the octagon
        // has flat sides at the top, bottom, left and right.
        const double a = (i * 45 + 22.5) * 3.14159265358979 / 180;
        octagon << QPointF(s / 2 + s * 0.42 * std::cos(a), s / 2 + s * 0.42 * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(main);
    p.drawPolygon(octagon);
    // The bar is painted in the face colour, not white: strip turns its fully covered pixels into
    // the key colour, and the button shows through.
    p.setPen(look::pen(kFace, 2));
    p.drawLine(QPointF(s * 0.32, s / 2), QPointF(s * 0.68, s / 2));
}

void retry(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc therefore starts at the top, runs through left and bottom and ends at the right, leaving
    // the upper right quarter open for the arrowhead, which points right from the arc's start.
    p.drawArc(ring, 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(main);
    p.drawPolygon(QPolygonF{{s * 0.5, s * 0.04}, {s * 0.72, s * 0.2}, {s * 0.5, s * 0.36}});
}

void skip(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(s * 0.14, s * 0.7);
    arc.cubicTo(s * 0.2, s * 0.2, s * 0.7, s * 0.2, s * 0.76, s * 0.62);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(main);
    // The arrowhead's flat side lies at 0.58 s, slightly above the arc's end at 0.62 s, so it
    // covers the rounded stroke end.
    p.drawPolygon(QPolygonF{{s * 0.6, s * 0.58}, {s * 0.92, s * 0.58}, {s * 0.78, s * 0.84}});
}

void doubleCheck(QPainter& p, double s, const QColor& main, const QColor&)
{
    p.setPen(look::pen(main, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{s * 0.06, s * 0.52}, {s * 0.26, s * 0.72}, {s * 0.58, s * 0.3}});
    // The second tick's short arm is cut off at 0.4 s. At that height the first tick's long arm
    // passes at about 0.34 s, so their centre lines do not cross.
    p.drawPolyline(QPolygonF{{s * 0.4, s * 0.62}, {s * 0.5, s * 0.72}, {s * 0.92, s * 0.3}});
}

// Draws in the ink alone, so the main colour given in the glyph table has no effect here; the same
// holds for dropDown and magnifier.
void ellipsis(QPainter& p, double s, const QColor&, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const double x : {0.2, 0.5, 0.8})
        p.drawEllipse(QPointF(s * x, s * 0.7), 1.25, 1.25);
}

void dropDown(QPainter& p, double s, const QColor&, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF{{s * 0.2, s * 0.38}, {s * 0.8, s * 0.38}, {s * 0.5, s * 0.7}});
}

void calendar(QPainter& p, double s, const QColor& main, const QColor& ink)
{
    p.setPen(look::pen(ink, 1));
    p.setBrush(look::kWhite);
    p.drawRect(look::onGrid(QRectF(s * 0.08, s * 0.16, s * 0.84, s * 0.76), 1));
    // Painted after the outlined sheet, so the header band covers the outline's top edge.
    p.fillRect(QRectF(s * 0.08, s * 0.16, s * 0.84, s * 0.22), main);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(s * (0.22 + column * 0.22), s * (0.5 + row * 0.2), 1.5, 1.5));
}

void folder(QPainter& p, double s, const QColor& main, const QColor& ink)
{
    QPainterPath shape;
    shape.moveTo(s * 0.08, s * 0.82);
    shape.lineTo(s * 0.08, s * 0.22);
    shape.lineTo(s * 0.38, s * 0.22);
    shape.lineTo(s * 0.48, s * 0.34);
    shape.lineTo(s * 0.92, s * 0.34);
    shape.lineTo(s * 0.92, s * 0.82);
    shape.closeSubpath();
    p.setPen(look::pen(ink, 1));
    p.setBrush(main);
    p.drawPath(shape);
}

void magnifier(QPainter& p, double s, const QColor&, const QColor& ink)
{
    p.setPen(look::pen(ink, 2));
    p.setBrush(look::kWhite);
    p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.26, s * 0.26);
    p.drawLine(QPointF(s * 0.62, s * 0.62), QPointF(s * 0.88, s * 0.88));
}

void search(QPainter& p, double s, const QColor& main, const QColor& ink)
{
    // The lens has to come first: its white filling would hide the two text lines drawn over it.
    magnifier(p, s, main, ink);
    p.setPen(look::pen(main, 1));
    p.drawLine(QPointF(s * 0.3, s * 0.38), QPointF(s * 0.54, s * 0.38));
    p.drawLine(QPointF(s * 0.3, s * 0.48), QPointF(s * 0.48, s * 0.48));
}

// One row of the glyph table. `cell` is the side of one cell in pixels, so the finished picture is
// 2 * cell wide and cell high; `main` is the normal state's colour, while strip supplies the ink.
struct Glyph {
    const char* name;
    int cell;
    QColor main;
    Drawing draw;
};

// Two cells: the drawing in its colours, then in the disabled grey; face pixels become the key colour.
QImage strip(const Glyph& glyph)
{
    const int s = glyph.cell;
    // This format has no alpha, so pixel() reports 255 for it just as QColor::rgb() does, and the
    // comparison with the face colour below can be exact.
    QImage image(2 * s, s, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    look::prepare(p);
    // Nothing clips the drawing to the left cell. Any stroke that spills to the right is
    // overwritten, since the loop below sets each pixel of the right cell.
    glyph.draw(p, s, glyph.main, look::kInk);
    p.end();
    // The disabled cell is the normal one greyed pixel by pixel, so both cover exactly the same pixels: the
    // further a pixel is from the face, the nearer it comes to the disabled grey.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == kFace.rgb()) {
                image.setPixel(x, y, kKey.rgb());
                image.setPixel(x + s, y, kKey.rgb());
                continue;
            }
            // The largest difference in a single channel, so a colour that departs from the face
            // in only one channel still counts in full.
            const int distance = std::max({std::abs(qRed(pixel) - kFace.red()), std::abs(qGreen(pixel) - kFace.green()),
                                           std::abs(qBlue(pixel) - kFace.blue())});
            // From a distance of 64 on, the pixel takes the full disabled grey. At 32 it goes
            // halfway, to (170, 168, 164); the calendar's white sheet, at 55, becomes (140, 139,
            // 138).
            const double a = std::min(1.0, distance / 64.0);
            const auto mix = [&](int face, int grey) {
                return static_cast<int>(std::lround(face + (grey - face) * a));
            };
            QRgb grey = qRgb(mix(kFace.red(), kDisabled.red()), mix(kFace.green(), kDisabled.green()),
                             mix(kFace.blue(), kDisabled.blue()));
            if (grey == kFace.rgb() || grey == kKey.rgb())
                grey = qRgb(kFace.red() - 1, kFace.green() - 1, kFace.blue() - 1);
            image.setPixel(x + s, y, grey);
        }
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

// Drawings listed at both sizes, such as check and cross, are run again for each size, not scaled
// from a finished picture. The results are 32 x 16 and 24 x 12 pixels.
Pictures glyphPictures()
{
    constexpr int kCommon = 16;
    constexpr int kEdit = 12;
    const std::vector<Glyph> glyphs = {
        {"RZCOMMON_OK", kCommon, kGreen, check},
        {"RZCOMMON_CANCEL", kCommon, kRed, cross},
        {"RZCOMMON_HELP", kCommon, look::kSlateBlue, question},
        {"RZCOMMON_YES", kCommon, kGreen, check},
        {"RZCOMMON_NO", kCommon, kRed, noEntry},
        {"RZCOMMON_CLOSE", kCommon, look::kSlate, closeBox},
        {"RZCOMMON_ABORT", kCommon, kRed, stop},
        {"RZCOMMON_RETRY", kCommon, look::kSlateBlue, retry},
        {"RZCOMMON_IGNORE", kCommon, look::kAmber, skip},
        {"RZCOMMON_ALL", kCommon, kGreen, doubleCheck},
        {"RZBTNEDT_LOOKUP", kEdit, look::kInk, ellipsis},
        {"RZBTNEDT_DROPDOWN", kEdit, look::kInk, dropDown},
        {"RZBTNEDT_CALENDAR", kEdit, look::kSlateBlue, calendar},
        {"RZBTNEDT_ACCEPT", kEdit, kGreen, check},
        {"RZBTNEDT_REJECT", kEdit, kRed, cross},
        {"RZBTNEDT_FOLDER", kEdit, look::kAmberLight, folder},
        {"RZBTNEDT_FIND", kEdit, look::kInk, magnifier},
        {"RZBTNEDT_SEARCH", kEdit, look::kSlateBlue, search},
    };
    Pictures pictures;
    for (const Glyph& glyph : glyphs)
        pictures.push_back({QString("widgets/") + glyph.name + ".bmp", strip(glyph)});
    return pictures;
}
