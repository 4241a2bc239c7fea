/*
 * Draws the bitmap faces of the skin's buttons and the glyphs on them, with no picture files read.
 * drawFace picks a fill and an ink from the face's base colour, paints the shape with alpha on a
 * canvas, has drawContent add glyph and words, and ends in flatten, which turns alpha into solid
 * pixels or the key colour. drawGlyph also works alone on a caller's painter: it finds the glyph
 * in kGlyphs and runs its drawing function over a Grid of unit coordinates. The same table serves
 * the lookups between glyphs and names. Nothing changes between calls; the only shared data are
 * constants.
 */
#include "SkinFaces.h"

#include "Look.h"

#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace skin {

namespace {

// In pixels. The lit top line also starts and stops this far from the sides, which keeps it clear
// of the rounded corners.
constexpr double kCornerRadius = 4;
// How far the Hot and Down faces move from the base, towards white and black.
constexpr double kHotLift = 0.14;
constexpr double kDownDrop = 0.16;
// Applied to the fill of the state being drawn, not to the base, so the line stays lighter than
// the face in Hot and Down too.
constexpr double kTopLineLift = 0.22;
// How much of the ink a disabled glyph keeps.
constexpr double kDisabledInk = 0.35;
// The glyph's share of the face's shorter side.
constexpr double kGlyphShare = 0.56;
// Words at no less than 8 points on a 96-dpi screen.
constexpr int kSmallestWordsPixels = 11;

// Moves each channel the share `amount` of the way, 0 giving `from` and 1 giving `to`. A channel
// of 100 becomes 122 under kHotLift (100 + 155 * 0.14 = 121.7) and 84 under kDownDrop. Alpha is
// not carried over: the result is opaque.
QColor mix(const QColor& from, const QColor& to, double amount)
{
    const auto channel = [amount](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * amount)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white; alpha plays no part.
double luminance(const QColor& colour)
{
    // Channel values are not proportional to light, so each is made linear before the weighting:
    // 128 comes out near 0.22, not 0.5.
    const auto linear = [](double value) {
        value /= 255;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// From 1 for equal luminance to 21 for black on white (1.05 / 0.05). The lighter colour goes on
// top of the fraction, so the order of the arguments does not matter.
double contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// White or near-black, whichever reads better on `fill`.
QColor inkOn(const QColor& fill)
{
    // A tie goes to white.
    return contrast(look::kWhite, fill) >= contrast(look::kInk, fill) ? look::kWhite : look::kInk;
}

// The glyph's drawing space: (0, 0) to (1, 1) over the box, less half a stroke all round so nothing is cut.
struct Grid {
    // With an 18-pixel box and a 2-pixel stroke this is 16 pixels wide, starting 1 pixel in, so
    // at(0.5, 0.5) is still the centre of the original box.
    QRectF box;
    // Pen width in pixels. The box was inset for this very width, so a glyph drawn with a wider
    // pen could be cut at its edges.
    int stroke;

    // Not clamped: coordinates outside 0 to 1 land outside the box.
    QPointF at(double u, double v) const { return {box.left() + u * box.width(), box.top() + v * box.height()}; }
    // Takes a corner and a size, not two corners: rect(0.62, 0.1, 0.2, 0.8) ends at (0.82, 0.9).
    QRectF rect(double u, double v, double width, double height) const
    {
        return {at(u, v), QSizeF(width * box.width(), height * box.height())};
    }
    // A length taken from the shorter side, so radii and arrow heads keep their proportions when
    // the box is not square.
    double size(double share) const { return share * std::min(box.width(), box.height()); }
};

// Clearing the brush matters as much as setting the pen: with a brush left from fillWith, the
// outlined paths would come out solid.
void strokeWith(QPainter& p, const Grid& g, const QColor& ink)
{
    p.setPen(look::pen(ink, g.stroke));
    p.setBrush(Qt::NoBrush);
}

// Filled shapes take the same round pen, so their corners match the stroked glyphs'.
void fillWith(QPainter& p, const Grid& g, const QColor& ink)
{
    // The pen adds half a stroke beyond the coordinates on every side, so filled shapes come out
    // slightly larger than their numbers say.
    p.setPen(look::pen(ink, g.stroke));
    p.setBrush(ink);
}

void play(QPainter& p, const Grid& g, const QColor& ink)
{
    fillWith(p, g, ink);
    p.drawPolygon(QPolygonF{g.at(0.22, 0.08), g.at(0.9, 0.5), g.at(0.22, 0.92)});
}

void pause(QPainter& p, const Grid& g, const QColor& ink)
{
    fillWith(p, g, ink);
    p.drawRect(g.rect(0.18, 0.1, 0.2, 0.8));
    p.drawRect(g.rect(0.62, 0.1, 0.2, 0.8));
}

void stop(QPainter& p, const Grid& g, const QColor& ink)
{
    fillWith(p, g, ink);
    p.drawRoundedRect(g.rect(0.12, 0.12, 0.76, 0.76), g.size(0.08), g.size(0.08));
}

void add(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawLine(g.at(0.5, 0.1), g.at(0.5, 0.9));
    p.drawLine(g.at(0.1, 0.5), g.at(0.9, 0.5));
}

void trash(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawLine(g.at(0.08, 0.2), g.at(0.92, 0.2));
    p.drawLine(g.at(0.38, 0.04), g.at(0.62, 0.04));
    // Left open at the top, where the lid line at 0.2 already closes it.
    QPainterPath body;
    body.moveTo(g.at(0.18, 0.2));
    body.lineTo(g.at(0.26, 0.96));
    body.lineTo(g.at(0.74, 0.96));
    body.lineTo(g.at(0.82, 0.2));
    p.drawPath(body);
    p.drawLine(g.at(0.42, 0.38), g.at(0.43, 0.78));
    p.drawLine(g.at(0.58, 0.38), g.at(0.57, 0.78));
}

void pencil(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    QPainterPath body;
    body.moveTo(g.at(0.08, 0.92));
    body.lineTo(g.at(0.12, 0.7));
    body.lineTo(g.at(0.7, 0.12));
    body.lineTo(g.at(0.88, 0.3));
    body.lineTo(g.at(0.3, 0.88));
    body.closeSubpath();
    p.drawPath(body);
    // Both ends lie on the pencil's long edges: u + v is 0.82 along one and 1.18 along the other.
    p.drawLine(g.at(0.58, 0.24), g.at(0.76, 0.42));
}

void rotate(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 90 and turning by -290 ends at 160 degrees, which leaves a gap of 70 degrees before the
    // top.
    const QRectF ring = g.rect(0.14, 0.22, 0.72, 0.72);
    // From the top, clockwise round to the left: the arrow head at the top points on clockwise.
    p.drawArc(ring, 90 * 16, -290 * 16);
    fillWith(p, g, ink);
    const QPointF top = ring.center() - QPointF(0, ring.height() / 2);
    p.drawPolygon(QPolygonF{top + QPointF(g.size(0.2), 0), top + QPointF(-g.size(0.02), -g.size(0.16)),
                            top + QPointF(-g.size(0.02), g.size(0.16))});
}

void sort(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawLine(g.at(0.08, 0.2), g.at(0.56, 0.2));
    p.drawLine(g.at(0.08, 0.5), g.at(0.44, 0.5));
    p.drawLine(g.at(0.08, 0.8), g.at(0.3, 0.8));
    p.drawLine(g.at(0.76, 0.14), g.at(0.76, 0.86));
    p.drawPolyline(QPolygonF{g.at(0.62, 0.7), g.at(0.76, 0.86), g.at(0.9, 0.7)});
}

void music(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawLine(g.at(0.38, 0.78), g.at(0.38, 0.12));
    p.drawLine(g.at(0.86, 0.7), g.at(0.86, 0.04));
    // The heads sit 0.11 left of their stems with a radius of 0.12, so in a square box they just
    // overlap them. Moving a stem means moving its head and the beam's corner as well.
    fillWith(p, g, ink);
    p.drawPolygon(QPolygonF{g.at(0.38, 0.12), g.at(0.86, 0.04), g.at(0.86, 0.18), g.at(0.38, 0.26)});
    p.drawEllipse(g.at(0.27, 0.8), g.size(0.12), g.size(0.1));
    p.drawEllipse(g.at(0.75, 0.72), g.size(0.12), g.size(0.1));
}

void thumbnails(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    const double radius = g.size(0.06);
    for (const double v : {0.08, 0.56})
        for (const double u : {0.08, 0.56})
            p.drawRoundedRect(g.rect(u, v, 0.36, 0.36), radius, radius);
}

void storyboard(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    const double radius = g.size(0.04);
    // Each frame is 0.28 wide with 0.06 between them, so the last ends at 0.98, level with the two
    // lines.
    for (const double u : {0.02, 0.36, 0.7})
        p.drawRoundedRect(g.rect(u, 0.3, 0.28, 0.4), radius, radius);
    p.drawLine(g.at(0.02, 0.88), g.at(0.98, 0.88));
    p.drawLine(g.at(0.02, 0.12), g.at(0.98, 0.12));
}

void output(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawPolyline(QPolygonF{g.at(0.1, 0.56), g.at(0.1, 0.92), g.at(0.9, 0.92), g.at(0.9, 0.56)});
    p.drawLine(g.at(0.5, 0.7), g.at(0.5, 0.08));
    p.drawPolyline(QPolygonF{g.at(0.28, 0.3), g.at(0.5, 0.08), g.at(0.72, 0.3)});
}

void help(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    QPainterPath hook;
    hook.moveTo(g.at(0.24, 0.32));
    hook.cubicTo(g.at(0.24, 0.02), g.at(0.76, 0.02), g.at(0.76, 0.3));
    hook.cubicTo(g.at(0.76, 0.5), g.at(0.5, 0.48), g.at(0.5, 0.68));
    p.drawPath(hook);
    fillWith(p, g, ink);
    // The pen adds half a stroke to the radius, so the dot is two strokes across.
    p.drawEllipse(g.at(0.5, 0.9), g.stroke * 0.5, g.stroke * 0.5);
}

void file(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    QPainterPath sheet;
    sheet.moveTo(g.at(0.56, 0.04));
    sheet.lineTo(g.at(0.16, 0.04));
    sheet.lineTo(g.at(0.16, 0.96));
    sheet.lineTo(g.at(0.84, 0.96));
    sheet.lineTo(g.at(0.84, 0.32));
    // Closing the path draws the slanted edge of the cut corner; the polyline below adds the fold.
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF{g.at(0.56, 0.04), g.at(0.56, 0.32), g.at(0.84, 0.32)});
}

void minimise(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawLine(g.at(0.14, 0.8), g.at(0.86, 0.8));
}

void maximise(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawRect(g.rect(0.12, 0.12, 0.76, 0.76));
}

void restore(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawRect(g.rect(0.08, 0.32, 0.6, 0.6));
    // Only the part of the rear window that shows: it starts on the front one's top edge and ends
    // on its right edge, so no line crosses the front window.
    p.drawPolyline(QPolygonF{g.at(0.32, 0.32), g.at(0.32, 0.08), g.at(0.92, 0.08), g.at(0.92, 0.68), g.at(0.68, 0.68)});
}

void close(QPainter& p, const Grid& g, const QColor& ink)
{
    strokeWith(p, g, ink);
    p.drawLine(g.at(0.14, 0.14), g.at(0.86, 0.86));
    p.drawLine(g.at(0.86, 0.14), g.at(0.14, 0.86));
}

using Drawing = void (*)(QPainter&, const Grid&, const QColor&);

// Ties a glyph to its name and its drawing. A new Glyph needs a row in kGlyphs, or it draws
// nothing and is called "none". Rows are searched, not indexed, so their order is free.
struct GlyphEntry {
    Glyph glyph;
    const char* name;
    Drawing draw;
};

// clang-format off
constexpr std::array kGlyphs = {
    GlyphEntry{Glyph::Play, "play", play},
    GlyphEntry{Glyph::Pause, "pause", pause},
    GlyphEntry{Glyph::Stop, "stop", stop},
    GlyphEntry{Glyph::Add, "add", add},
    GlyphEntry{Glyph::Delete, "delete", trash},
    GlyphEntry{Glyph::Edit, "edit", pencil},
    GlyphEntry{Glyph::Rotate, "rotate", rotate},
    GlyphEntry{Glyph::Sort, "sort", sort},
    GlyphEntry{Glyph::Music, "music", music},
    GlyphEntry{Glyph::Thumbnails, "thumbnails", thumbnails},
    GlyphEntry{Glyph::Storyboard, "storyboard", storyboard},
    GlyphEntry{Glyph::Output, "output", output},
    GlyphEntry{Glyph::Help, "help", help},
    GlyphEntry{Glyph::File, "file", file},
    GlyphEntry{Glyph::Minimise, "minimise", minimise},
    GlyphEntry{Glyph::Maximise, "maximise", maximise},
    GlyphEntry{Glyph::Restore, "restore", restore},
    GlyphEntry{Glyph::Close, "close", close},
};
// clang-format on

const GlyphEntry* entryOf(Glyph glyph)
{
    // Glyph::None has no row, so it gives null, which callers must check. Other results point into
    // the constant table and stay valid.
    const auto found =
        std::find_if(kGlyphs.begin(), kGlyphs.end(), [glyph](const GlyphEntry& e) { return e.glyph == glyph; });
    return found == kGlyphs.end() ? nullptr : &*found;
}

// The glyph and the words side by side, centred on the face.
void drawContent(QPainter& p, const Face& face, const QColor& ink, double drop)
{
    const QSizeF size(face.size);
    // Rounded to whole pixels: a face 24 pixels high gets a glyph of 13 (24 * 0.56 = 13.44).
    const double glyphSide = std::round(std::min(size.width(), size.height()) * kGlyphShare);
    QFont font("DejaVu Sans");
    // At a height of 24 the share gives 10 pixels, so the minimum of 11 applies; at 40 it gives
    // 17.
    font.setPixelSize(std::max(kSmallestWordsPixels, static_cast<int>(std::lround(size.height() * 0.42))));
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    const bool hasGlyph = face.glyph != Glyph::None;
    const double wordsWidth = face.words.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(face.words);
    const double gap = hasGlyph && wordsWidth > 0 ? glyphSide * 0.4 : 0;
    // On a face 100 by 24 with words 40 wide, the total is 13 + 5.2 + 40 = 58.2 and the content
    // starts at x = 21. Nothing shrinks or wraps the words, so the caller must choose ones that
    // fit.
    const double total = (hasGlyph ? glyphSide : 0) + gap + wordsWidth;
    double x = std::round((size.width() - total) / 2);
    if (hasGlyph) {
        drawGlyph(p, face.glyph, QRectF(x, std::round((size.height() - glyphSide) / 2) + drop, glyphSide, glyphSide),
                  ink);
        x += glyphSide + gap;
    }
    if (wordsWidth > 0) {
        p.setPen(ink);
        p.drawText(QRectF(x, drop, wordsWidth, size.height()), Qt::AlignVCenter | Qt::AlignLeft, face.words);
    }
}

// The face drawn with alpha, then laid over `behind` wherever it covers at all and keyed elsewhere.
QImage flatten(const QImage& drawn, const Face& face)
{
    QImage result(drawn.size(), QImage::Format_RGB32);
    // Opaque, as qRgb's results are, so the comparison with `out` below depends on colour alone.
    const QRgb key = face.key.rgb() | 0xFF000000u;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            const int alpha = qAlpha(pixel);
            // Keying needs an exact match, so only wholly uncovered pixels take the key; even the
            // faintest edge pixel is blended instead.
            if (alpha == 0) {
                result.setPixel(x, y, key);
                continue;
            }
            // Premultiplied: the drawing already carries its share, the place behind adds the rest.
            const double a = alpha / 255.0;
            // With alpha 51 (a = 0.2), a drawn channel of 200 is stored as 40; over 100 it gives
            // 40 + 100 * 0.8 = 120. Multiplying `top` by `a` again would darken the edges.
            const auto over = [a](int top, int under) { return static_cast<int>(std::lround(top + under * (1 - a))); };
            QRgb out = qRgb(over(qRed(pixel), face.behind.red()), over(qGreen(pixel), face.behind.green()),
                            over(qBlue(pixel), face.behind.blue()));
            // A face whose colours come near the key must still never be keyed out inside.
            if (out == key)
                out = qRgb(qRed(out), qGreen(out), qBlue(out) ^ 1);
            // An inside pixel that hit the olive key (128, 128, 0) is stored as (128, 128, 1).
            // Flipping the lowest bit cannot leave the channel's range.
            result.setPixel(x, y, out);
        }
    return result;
}

} // namespace

QImage drawFace(const Face& face, FaceState state)
{
    const QColor fill = state == FaceState::Hot    ? mix(face.base, look::kWhite, kHotLift)
                        : state == FaceState::Down ? mix(face.base, QColor(Qt::black), kDownDrop)
                                                   : face.base;
    // The ink follows the base, so a glyph keeps its colour from state to state.
    QColor ink = inkOn(face.base);
    // Mixed to an opaque colour instead of given alpha, so drawGlyph can paint it directly without
    // a layer.
    if (state == FaceState::Disabled)
        ink = mix(fill, ink, kDisabledInk);

    // flatten tells the corners by their zero alpha, so nothing may be painted outside the rounded
    // shape.
    QImage drawn = look::canvas(face.size.width(), face.size.height());
    QPainter p(&drawn);
    look::prepare(p);
    const QRectF whole(QPointF(0, 0), QSizeF(face.size));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(whole, kCornerRadius, kCornerRadius);
    if (state == FaceState::Hot) {
        p.setPen(look::pen(look::kAmber, 1));
        p.setBrush(Qt::NoBrush);
        // The outline's centre runs half a pixel inside the edge, so its radius is half a pixel
        // less to stay concentric with the corner.
        p.drawRoundedRect(look::onGrid(whole, 1), kCornerRadius - 0.5, kCornerRadius - 0.5);
    }
    // A disabled face stays flat: without the lit top line it reads as out of reach even when it carries
    // nothing else.
    if (state != FaceState::Disabled)
        p.fillRect(QRectF(kCornerRadius, 1, whole.width() - 2 * kCornerRadius, 1),
                   mix(fill, look::kWhite, kTopLineLift));
    drawContent(p, face, ink, state == FaceState::Down ? 1 : 0);
    // Painting has to be finished before flatten reads the pixels.
    p.end();
    return flatten(drawn, face);
}

void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& ink)
{
    const GlyphEntry* entry = entryOf(glyph);
    // Glyph::None leaves the painter untouched.
    if (!entry)
        return;
    const int stroke = look::strokeWidth(static_cast<int>(std::min(box.width(), box.height())));
    const double inset = stroke / 2.0;
    if (ink.alpha() == 255) {
        // The drawing functions change pen and brush, so the caller's settings are saved and put
        // back.
        painter.save();
        look::prepare(painter);
        entry->draw(painter, Grid{box.adjusted(inset, inset, -inset, -inset), stroke}, ink);
        painter.restore();
        return;
    }
    // A translucent glyph is drawn opaque on a layer first: its strokes and fills overlap, and would
    // otherwise show their seams darker than the rest.
    const QPointF corner(std::floor(box.left()), std::floor(box.top()));
    // The layer starts on a whole pixel and the glyph keeps its fraction inside it: a box from 3.4
    // to 15.4 gives a corner at 3, a layer 13 wide and a glyph starting at 0.4.
    QImage layer = look::canvas(static_cast<int>(std::ceil(box.right() - corner.x())),
                                static_cast<int>(std::ceil(box.bottom() - corner.y())));
    QPainter layerPainter(&layer);
    QColor opaque = ink;
    opaque.setAlpha(255);
    // Recurses once only, since the opaque ink takes the direct path above.
    drawGlyph(layerPainter, glyph, box.translated(-corner), opaque);
    layerPainter.end();
    painter.save();
    // Multiplied into the painter's own opacity, not set over it: half-transparent ink on a
    // painter at 0.5 shows at about 0.25.
    painter.setOpacity(painter.opacity() * ink.alphaF());
    painter.drawImage(corner, layer);
    painter.restore();
}

QString glyphName(Glyph glyph)
{
    const GlyphEntry* entry = entryOf(glyph);
    return entry ? QString::fromLatin1(entry->name) : QStringLiteral("none");
}

// The match is exact, so "Play" is unknown. "none" also falls through to Glyph::None, which
// completes the round trip with glyphName but means a caller cannot tell it from a misspelt name.
Glyph glyphNamed(const QString& name)
{
    for (const GlyphEntry& entry : kGlyphs)
        if (name == QLatin1String(entry.name))
            return entry.glyph;
    return Glyph::None;
}

} // namespace skin
