// The program's cursors and its error picture: drawn in the house look at the size the screen uses (32 x 32),
// a white shape with a dark outline so they read on any background.
#include "Embedded.h"
#include "Look.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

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

// Panning: four small arrow heads around an open ring, the view moving under the hand in any direction.
QImage pan()
{
    QImage image = cursorImage({15, 15});
    QPainter p(&image);
    look::prepare(p);
    p.setPen(look::pen(look::kInk, 1));
    p.setBrush(look::kWhite);
    p.drawEllipse(QPointF(15.5, 15.5), 5, 5);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(15.5, 15.5);
        p.rotate(i * 90);
        p.drawPolygon(QPolygonF{{0, -14}, {-5, -8.5}, {5, -8.5}});
        p.restore();
    }
    return image;
}

// Moving: two double arrows crossed.
QImage move()
{
    QImage image = cursorImage({15, 15});
    QPainter p(&image);
    look::prepare(p);
    const QImage across = DoubleArrowCursor(0);
    p.drawImage(0, 0, DoubleArrowCursor(90));
    p.drawImage(0, 0, across);
    return image;
}

// Rotating: a curved arrow round the hot spot whose head points `degrees` clockwise from east.
QImage rotate(double degrees)
{
    QImage image = cursorImage({15, 15});
    QPainter p(&image);
    look::prepare(p);
    p.translate(15.5, 15.5);
    p.rotate(degrees);
    QPainterPath arc;
    arc.arcMoveTo(QRectF(-10, -10, 20, 20), 200);
    arc.arcTo(QRectF(-10, -10, 20, 20), 200, -110);
    for (const auto& [colour, width] : {std::pair{look::kInk, 5}, std::pair{look::kWhite, 3}}) {
        p.setPen(look::pen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
    }
    // The head at the end of the arc, pointing along it (east at the top of the ring).
    const QPointF tip = arc.currentPosition();
    p.setPen(look::pen(look::kInk, 1));
    p.setBrush(look::kAmberLight);
    p.drawPolygon(QPolygonF{tip + QPointF(6, 0), tip + QPointF(-2, -6), tip + QPointF(-2, 6)});
    // The pivot: the point the layer turns about, where the hot spot is.
    p.setBrush(look::kInk);
    p.setPen(look::pen(look::kWhite, 1));
    p.drawEllipse(QPointF(0, 0), 2, 2);
    return image;
}

} // namespace

QImage DoubleArrowCursor(double degrees)
{
    QImage image = cursorImage({15, 15});
    QPainter p(&image);
    look::prepare(p);
    p.translate(15.5, 15.5);
    p.rotate(degrees);
    p.translate(-15.5, -15.5);
    const QPolygonF arrow{{3, 15.5},  {9, 9.5},   {9, 13.5},  {22, 13.5}, {22, 9.5},
                          {28, 15.5}, {22, 21.5}, {22, 17.5}, {9, 17.5},  {9, 21.5}};
    p.setPen(look::pen(look::kInk, 1));
    p.setBrush(look::kWhite);
    p.drawPolygon(arrow);
    return image;
}

Pictures layerwellPictures()
{
    Pictures pictures = {{"Layerwell/101.png", DoubleArrowCursor(90)},
                         {"Layerwell/102.png", DoubleArrowCursor(0)},
                         {"Layerwell/103.png", DoubleArrowCursor(45)},
                         {"Layerwell/104.png", DoubleArrowCursor(135)},
                         {"Layerwell/107.png", pan()},
                         {"Layerwell/108.png", move()}};
    for (int step = 0; step < 8; ++step)
        pictures.push_back({QString("Layerwell/%1.png").arg(109 + step), rotate(step * 45.0)});
    return pictures;
}

Pictures menuvanePictures()
{
    return {{"Menuvane/107.png", DoubleArrowCursor(135)},
            {"Menuvane/108.png", DoubleArrowCursor(90)},
            {"Menuvane/109.png", DoubleArrowCursor(45)},
            {"Menuvane/110.png", DoubleArrowCursor(0)}};
}

Pictures programPictures()
{
    return {{"Tovari/DragMultiIcon.png", dragMulti()},      {"Tovari/AutoScrollUp.png", autoScroll(0)},
            {"Tovari/AutoScrollRight.png", autoScroll(90)}, {"Tovari/AutoScrollDown.png", autoScroll(180)},
            {"Tovari/AutoScrollLeft.png", autoScroll(270)}, {"Tovari/PhotoError.png", photoError()}};
}
