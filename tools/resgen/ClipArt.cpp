// Clip art: bold filled shapes with one outline weight, centred with a margin so the corners stay clear.
#include "Look.h"
#include "Pictures.h"

#include <resources/ResourcePaths.h>

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr int kSide = 256;
// Taken from the picture's side so that the outline fits its size; fillShape uses it for each
// shape.
const int kStroke = look::strokeWidth(kSide);

const QColor kRed{0xD9, 0x3F, 0x4C};
const QColor kPink{0xF2, 0x8C, 0xA6};
const QColor kBlue{0x3E, 0x8E, 0xD0};
const QColor kGreen{0x4C, 0xA8, 0x5A};
const QColor kViolet{0x8A, 0x5C, 0xC8};
const QColor kCloud{0xF4, 0xF7, 0xFA};

// The outline of a fill: the same hue, much darker, so shapes read on light and dark pictures alike.
QColor outlineOf(const QColor& fill)
{
    // A factor of 220 divides the HSV value by 2.2 and leaves hue and saturation alone.
    return fill.darker(220);
}

// Fills `path` with a vertical gradient, lighter at the top, and outlines it. The gradient follows
// the path's own bounding box, so under a rotated painter it turns with the shape. The pen and
// brush stay set on the painter afterwards, so callers that draw directly must choose their own.
void fillShape(QPainter& painter, const QPainterPath& path, const QColor& fill)
{
    QLinearGradient light(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
    light.setColorAt(0, fill.lighter(125));
    light.setColorAt(1, fill);
    painter.setPen(look::pen(outlineOf(fill), kStroke));
    painter.setBrush(light);
    painter.drawPath(path);
}

void heart(QPainter& p)
{
    fillShape(p, look::heartPath(QRectF(36, 44, 184, 166)), kRed);
}

// The red heart comes second because the two boxes overlap and it belongs in front.
void twoHearts(QPainter& p)
{
    fillShape(p, look::heartPath(QRectF(24, 40, 130, 117)), kPink);
    fillShape(p, look::heartPath(QRectF(100, 96, 130, 117)), kRed);
}

void star(QPainter& p)
{
    fillShape(p, look::starPath(QRectF(28, 30, 200, 200), 5, 0.45), look::kAmberLight);
}

void balloons(QPainter& p)
{
    // The order is the painting order: the amber balloon comes last and covers parts of the other
    // two.
    const struct {
        QRectF body;
        QColor fill;
    } kBalloons[] = {{{40, 40, 84, 104}, kBlue}, {{132, 28, 84, 104}, kRed}, {{88, 70, 80, 100}, look::kAmber}};
    p.setPen(look::pen(look::kInk, 2));
    // The strings get a loop of their own before the bodies, so that no string crosses a balloon.
    // They start at different balloons and all end at (128, 228); the blue one runs from (82,
    // 144).
    for (const auto& b : kBalloons) {
        QPainterPath string;
        string.moveTo(b.body.center().x(), b.body.bottom());
        string.cubicTo(b.body.center().x() - 14, b.body.bottom() + 40, 140, 190, 128, 228);
        p.setBrush(Qt::NoBrush);
        p.drawPath(string);
    }
    for (const auto& b : kBalloons) {
        QPainterPath body;
        body.addEllipse(b.body);
        fillShape(p, body, b.fill);
        // fillShape has left its outline pen set, which would put a dark rim round the highlight.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QRectF(b.body.left() + 18, b.body.top() + 16, 14, 22));
    }
}

// Painted from back to front: the lid (y 78 to 112) overlaps the top of the box (from 104), and
// the ribbon runs from 78 to 224, the full height of both.
void gift(QPainter& p)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(44, 104, 168, 120), 8, 8);
    fillShape(p, box, kViolet);
    QPainterPath lid;
    lid.addRoundedRect(QRectF(34, 78, 188, 34), 8, 8);
    fillShape(p, lid, kViolet.lighter(115));
    QPainterPath ribbon;
    ribbon.addRect(QRectF(116, 78, 24, 146));
    fillShape(p, ribbon, look::kAmberLight);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath loop;
        loop.moveTo(128, 78);
        // Starts and ends at (128, 78), which closes the loop. `side` mirrors it: -1 puts the
        // control points at x 58 and 38, +1 at 198 and 218.
        loop.cubicTo(128 + side * 70, 10, 128 + side * 90, 80, 128, 78);
        fillShape(p, loop, look::kAmberLight);
    }
}

void flower(QPainter& p)
{
    QPainterPath stem;
    stem.moveTo(128, 140);
    stem.cubicTo(122, 180, 134, 210, 128, 236);
    p.setPen(look::pen(kGreen.darker(150), 8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    // Six petals 60 degrees apart make the full turn. Each is drawn upwards from the origin, and
    // save and restore keep the turns from adding up.
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(128, 100);
        p.rotate(i * 60);
        QPainterPath petal;
        petal.addEllipse(QRectF(-22, -82, 44, 70));
        fillShape(p, petal, kPink);
        p.restore();
    }
    // Painted last, to hide the inner ends of the petals: they begin 12 from the centre and this
    // disc has a radius of 26.
    QPainterPath heart;
    heart.addEllipse(QPointF(128, 100), 26, 26);
    fillShape(p, heart, look::kAmberLight);
}

void sun(QPainter& p)
{
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(128, 128);
        p.rotate(i * 30);
        QPainterPath ray;
        // The ray's base lies 70 from the centre, just outside the disc of radius 62, and its tip
        // at 112 stays 16 inside the picture's edge.
        ray.moveTo(-12, -70);
        ray.lineTo(0, -112);
        ray.lineTo(12, -70);
        ray.closeSubpath();
        fillShape(p, ray, look::kAmber);
        p.restore();
    }
    QPainterPath disc;
    disc.addEllipse(QPointF(128, 128), 62, 62);
    fillShape(p, disc, look::kAmberLight);
}

// A rounded base and two ellipses, all sized as fractions of `box`, so a cloud scales with it. For
// the 196 x 120 box of rainCloud the base is 66 high and starts 54 below the top.
QPainterPath cloudPath(const QRectF& box)
{
    QPainterPath cloud;
    const double w = box.width();
    const double h = box.height();
    cloud.addRoundedRect(QRectF(box.left(), box.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    cloud.addEllipse(QRectF(box.left() + w * 0.12, box.top() + h * 0.2, w * 0.42, h * 0.7));
    cloud.addEllipse(QRectF(box.left() + w * 0.38, box.top(), w * 0.5, h * 0.85));
    // The parts overlap: with the winding rule their union is one outline.
    cloud.setFillRule(Qt::WindingFill);
    // simplified drops the edges inside the union; otherwise the outline pen would draw them
    // across the cloud.
    return cloud.simplified();
}

void rainCloud(QPainter& p)
{
    p.setPen(look::pen(kBlue.darker(140), 8));
    // The drops come before the cloud, whose lower edge is at y 170 where they start, so its
    // outline covers their upper ends.
    for (int i = 0; i < 4; ++i) {
        const double x = 70 + i * 36;
        p.drawLine(QPointF(x, 170), QPointF(x - 12, 220));
    }
    fillShape(p, cloudPath(QRectF(30, 50, 196, 120)), kCloud);
}

void snowflake(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] : {std::pair{outlineOf(kBlue), 18}, std::pair{kCloud, 10}}) {
        p.setPen(look::pen(colour, width));
        for (int i = 0; i < 6; ++i) {
            p.save();
            p.translate(128, 128);
            p.rotate(i * 60);
            p.drawLine(QPointF(0, 0), QPointF(0, -96));
            p.drawLine(QPointF(0, -58), QPointF(-24, -80));
            p.drawLine(QPointF(0, -58), QPointF(24, -80));
            p.restore();
        }
    }
}

void speechBubble(QPainter& p)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(28, 44, 200, 132), 40, 40);
    QPainterPath tail;
    tail.moveTo(70, 160);
    tail.lineTo(52, 222);
    tail.lineTo(120, 170);
    tail.closeSubpath();
    // The tail begins inside the bubble, whose lower edge is at y 176. Uniting the two removes the
    // seam that separate outlines would show.
    fillShape(p, bubble.united(tail), kCloud);
}

void thoughtBubble(QPainter& p)
{
    fillShape(p, cloudPath(QRectF(30, 36, 200, 140)), kCloud);
    // Both dots share one path, so a single gradient runs over the pair.
    QPainterPath dots;
    dots.addEllipse(QPointF(72, 196), 16, 16);
    dots.addEllipse(QPointF(46, 228), 10, 10);
    fillShape(p, dots, kCloud);
}

void camera(QPainter& p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(26, 76, 204, 136), 18, 18);
    QPainterPath top;
    top.addRoundedRect(QRectF(84, 50, 88, 40), 10, 10);
    fillShape(p, body.united(top), look::kSlateLight);
    QPainterPath lens;
    lens.addEllipse(QPointF(128, 144), 50, 50);
    fillShape(p, lens, look::kSlate);
    // The glow is centred up and to the left of the lens centre (128, 144), as if light fell from
    // there.
    QRadialGradient glass(QPointF(116, 130), 40);
    glass.setColorAt(0, kBlue.lighter(150));
    glass.setColorAt(1, kBlue.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawEllipse(QPointF(128, 144), 32, 32);
    QPainterPath flash;
    flash.addRoundedRect(QRectF(184, 92, 28, 16), 4, 4);
    fillShape(p, flash, look::kAmberLight);
}

// One entry of the table below. `category` becomes a folder and `name` the file name, so both must
// be fit for a path.
struct ClipArt {
    const char* category;
    const char* name;
    std::function<void(QPainter&)> draw;
};

} // namespace

// Gives each drawing a fresh canvas and a prepared painter, so pen, brush or transform left by one
// cannot reach the next. The result keeps the order of the table.
Pictures clipArtPictures()
{
    const ClipArt kClipArt[] = {
        {"Love", "Heart", heart},
        {"Love", "Two Hearts", twoHearts},
        {"Party", "Star", star},
        {"Party", "Balloons", balloons},
        {"Party", "Gift", gift},
        {"Nature", "Flower", flower},
        {"Nature", "Sun", sun},
        {"Nature", "Rain", rainCloud},
        {"Nature", "Snow", snowflake},
        {"Talk", "Speech", speechBubble},
        {"Talk", "Thought", thoughtBubble},
        {"Photo", "Camera", camera},
    };
    Pictures pictures;
    for (const ClipArt& clip : kClipArt) {
        QImage image = look::canvas(kSide, kSide);
        QPainter painter(&image);
        look::prepare(painter);
        clip.draw(painter);
        // Painting must be finished before the image is read for the conversion below.
        painter.end();
        pictures.push_back({QString::fromUtf16(kResClipArtFolder) + '/' + clip.category + '/' + clip.name + ".png",
                            image.convertToFormat(QImage::Format_ARGB32)});
    }
    return pictures;
}
