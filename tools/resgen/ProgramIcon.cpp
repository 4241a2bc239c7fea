#include "ProgramIcon.h"

#include "Look.h"

#include <algorithm>
#include <cmath>

namespace {

// Under this size the back slide is only a sliver, so it is drawn upright and on whole pixels.
constexpr double kTiltFrom = 32;
constexpr double kTiltDegrees = -9;

} // namespace

void drawProgramIcon(QPainter& painter, const QRectF& box)
{
    const double s = std::min(box.width(), box.height());
    const QPointF origin = box.center() - QPointF(s / 2, s / 2);
    // Small icons keep their edges on whole pixels, or they blur.
    const bool small = s < kTiltFrom;
    const auto place = [small](double x, double y, double width, double height) {
        if (!small)
            return QRectF(x, y, width, height);
        const double left = std::round(x);
        const double top = std::round(y);
        return QRectF(left, top, std::round(x + width) - left, std::round(y + height) - top);
    };
    const double radius = std::max(1.5, s * 0.1);
    painter.save();
    look::prepare(painter);
    painter.translate(origin);
    painter.setPen(Qt::NoPen);

    // The slide behind, in the chrome's blue, its edge lit so it parts from a dark title strip.
    const QRectF back = place(s * 0.04, s * 0.1, s * 0.72, s * 0.6);
    painter.save();
    if (!small) {
        painter.translate(back.center());
        painter.rotate(kTiltDegrees);
        painter.translate(-back.center());
    }
    painter.setBrush(look::kSlateBlue.lighter(125));
    painter.drawRoundedRect(back, radius, radius);
    painter.restore();

    // The slide in front, amber, with a white play sign a little right of centre (a triangle looks centred so).
    const QRectF front = place(s * 0.2, s * 0.3, s * 0.78, s * 0.62);
    if (!small) {
        // A soft shadow where the front slide covers the back one.
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(front.translated(0, s * 0.02), radius, radius);
    }
    painter.setBrush(look::kAmber);
    painter.drawRoundedRect(front, radius, radius);
    double t = front.height() * 0.52;
    QPointF c = front.center() + QPointF(t * 0.12, 0);
    if (small) {
        // An odd height with its tip on a pixel's middle row keeps the sign sharp and symmetric.
        t = std::max(5.0, std::round(t / 2) * 2 + 1);
        c = QPointF(std::round(c.x()), std::floor(front.center().y()) + 0.5);
    }
    painter.setBrush(look::kWhite);
    painter.drawPolygon(
        QPolygonF{c + QPointF(-t * 0.42, -t / 2), c + QPointF(t * 0.5, 0), c + QPointF(-t * 0.42, t / 2)});
    painter.restore();
}

QImage programIcon(int side)
{
    QImage image = look::canvas(side, side);
    QPainter painter(&image);
    drawProgramIcon(painter, QRectF(0, 0, side, side));
    return image;
}
