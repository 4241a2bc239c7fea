// The program's cursors and its error picture: drawn in the house look at the size the screen uses (32 x 32),
// a white shape with a dark outline so they read on any background.
#include "Embedded.h"
#include "Look.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kCursor = 32;

QImage cursorImage(const QPoint& hotSpot)
{
    QImage image = look::canvas(kCursor, kCursor);
    image.setText(kHotSpotKey, QString("%1,%2").arg(hotSpot.x()).arg(hotSpot.y()));
    return image;
}

// The standard arrow, tip at (1, 1).
QPainterPath arrowPath()
{
    QPainterPath arrow;
    arrow.moveTo(1.5, 1.5);
    arrow.lineTo(1.5, 18.5);
    arrow.lineTo(5.5, 14.5);
    arrow.lineTo(8.5, 21.5);
    arrow.lineTo(11, 20.5);
    arrow.lineTo(8, 13.5);
    arrow.lineTo(13.5, 13.5);
    arrow.closeSubpath();
    return arrow;
}

// Dragging several items: the arrow over a small stack of cards.
QImage dragMulti()
{
    QImage image = cursorImage({1, 1});
    QPainter p(&image);
    look::prepare(p);
    p.setPen(look::pen(look::kInk, 1));
    for (const int offset : {6, 2}) {
        p.setBrush(offset == 6 ? look::kThumbBorder : look::kWhite);
        p.drawRect(QRectF(12.5 + offset, 14.5 + offset, 12, 9));
    }
    p.setBrush(look::kWhite);
    p.drawPath(arrowPath());
    return image;
}

// Automatic scrolling: a round badge with one arrow head pointing the way the view scrolls.
QImage autoScroll(double degrees)
{
    const QPoint centre(15, 15);
    QImage image = cursorImage(centre);
    QPainter p(&image);
    look::prepare(p);
    p.setPen(look::pen(look::kInk, 1));
    p.setBrush(look::kWhite);
    p.drawEllipse(QPointF(15.5, 15.5), 7, 7);
    p.setBrush(look::kInk);
    p.drawEllipse(QPointF(15.5, 15.5), 1.5, 1.5);
    p.translate(15.5, 15.5);
    p.rotate(degrees);
    QPolygonF head;
    head << QPointF(0, -14) << QPointF(-5, -9) << QPointF(5, -9);
    p.setBrush(look::kAmber);
    p.drawPolygon(head);
    return image;
}

// Shown in place of a picture that cannot be read: the torn picture sign on a light card.
QImage photoError()
{
    constexpr int kSide = 64;
    QImage image = look::canvas(kSide, kSide);
    QPainter p(&image);
    look::prepare(p);
    const QRectF card(8, 14, 48, 36);
    for (const auto& [clip, dx, angle] :
         {std::tuple{QRectF(0, 0, 31, kSide), -2.0, -5.0}, std::tuple{QRectF(31, 0, kSide - 31, kSide), 2.0, 6.0}}) {
        p.save();
        p.setClipRect(clip.translated(dx, 0));
        p.translate(card.center() + QPointF(dx, 0));
        p.rotate(angle);
        p.translate(-card.center());
        look::drawPictureSign(p, card, look::kSlate, look::kWhite);
        p.restore();
    }
    return image;
}

} // namespace

Pictures programPictures()
{
    return {{"Tovari/DragMultiIcon.png", dragMulti()},      {"Tovari/AutoScrollUp.png", autoScroll(0)},
            {"Tovari/AutoScrollRight.png", autoScroll(90)}, {"Tovari/AutoScrollDown.png", autoScroll(180)},
            {"Tovari/AutoScrollLeft.png", autoScroll(270)}, {"Tovari/PhotoError.png", photoError()}};
}
