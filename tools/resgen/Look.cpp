/*
 * Supplies the canvas, painter settings, pens and shapes that the picture code draws with. A
 * caller makes an image with canvas, opens a painter on it and passes that to prepare before
 * drawing. For crisp straight edges the same width must go to both onGrid and pen, as
 * drawPictureSign does with the result of strokeWidth. heartPath and starPath only build outlines
 * and leave colour and stroke to the caller. Nothing is kept between calls.
 */
#include "Look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace look {

int strokeWidth(int side)
{
    if (side <= 24)
        return 1;
    if (side <= 64)
        return 2;
    if (side <= 160)
        return 3;
    // The floor of 3 matters from 161 to 191, where the whole-number division gives 2 and the
    // stroke would get thinner as the picture grows.
    return std::max(3, side / 64);
}

QPen pen(const QColor& color, int width)
{
    QPen result(color, width);
    result.setCapStyle(Qt::RoundCap);
    result.setJoinStyle(Qt::RoundJoin);
    return result;
}

// For example, (1.6, 1.6, 12.8, 12.8) rounds to (2, 2, 13, 13). With width 1 the outline then runs
// from 2.5 to 14.5, and its stroke fills exactly the pixels 2 and 14.
QRectF onGrid(const QRectF& rect, int width)
{
    const QRectF whole(std::round(rect.x()), std::round(rect.y()), std::round(rect.width()), std::round(rect.height()));
    return width % 2 ? whole.adjusted(0.5, 0.5, -0.5, -0.5) : whole;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage canvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so even a transparent canvas has to be filled.
    image.fill(fill);
    return image;
}

QPainterPath heartPath(const QRectF& box)
{
    // Two lobes and a point, drawn in a 1 x 0.9 cell and fitted into the box.
    const double side = std::min(box.width(), box.height() / 0.9);
    // The tighter dimension decides and the heart is centred in the other: a box of 832 x 672
    // gives about 747 x 672.
    const double w = side;
    const double h = side * 0.9;
    const double x = box.center().x() - w / 2;
    const double y = box.center().y() - h / 2;
    QPainterPath path;
    path.moveTo(x + w / 2, y + h);
    // The outline climbs the left side to the notch at 0.2 h, then descends the right. The last
    // two curves mirror the first two (0.15 against 0.85, 0.08 against 0.92), so a change to one
    // side needs its counterpart.
    path.cubicTo(x + w * 0.15, y + h * 0.72, x - w * 0.02, y + h * 0.42, x + w * 0.02, y + h * 0.24);
    path.cubicTo(x + w * 0.08, y - h * 0.02, x + w * 0.42, y - h * 0.04, x + w / 2, y + h * 0.2);
    path.cubicTo(x + w * 0.58, y - h * 0.04, x + w * 0.92, y - h * 0.02, x + w * 0.98, y + h * 0.24);
    path.cubicTo(x + w * 1.02, y + h * 0.42, x + w * 0.85, y + h * 0.72, x + w / 2, y + h);
    path.closeSubpath();
    return path;
}

QPainterPath starPath(const QRectF& box, int points, double innerRatio)
{
    const double outer = std::min(box.width(), box.height()) / 2;
    const QPointF centre = box.center();
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 ? outer * innerRatio : outer;
        // Starts straight up and goes clockwise, as y grows downwards. Five points give ten
        // corners 36 degrees apart, outer and inner in turn.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void drawPictureSign(QPainter& painter, const QRectF& box, const QColor& ink, const QColor& paper)
{
    const int width = strokeWidth(static_cast<int>(std::min(box.width(), box.height())));
    const QRectF frame = onGrid(box, width);
    const double radius = frame.height() * 0.08;
    painter.setPen(look::pen(ink, width));
    painter.setBrush(paper);
    painter.drawRoundedRect(frame, radius, radius);

    painter.save();
    QPainterPath inside;
    inside.addRoundedRect(frame, radius, radius);
    // The hills run into the frame's square lower corners; the clip keeps them inside the rounded
    // ones.
    painter.setClipPath(inside);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const double sun = frame.height() * 0.13;
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.7, frame.top() + frame.height() * 0.3), sun, sun);
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom());
    hills.lineTo(frame.left(), frame.top() + frame.height() * 0.78);
    hills.lineTo(frame.left() + frame.width() * 0.32, frame.top() + frame.height() * 0.45);
    hills.lineTo(frame.left() + frame.width() * 0.55, frame.top() + frame.height() * 0.7);
    hills.lineTo(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.56);
    hills.lineTo(frame.right(), frame.top() + frame.height() * 0.8);
    hills.lineTo(frame.right(), frame.bottom());
    hills.closeSubpath();
    painter.drawPath(hills);
    painter.restore();
}

} // namespace look
