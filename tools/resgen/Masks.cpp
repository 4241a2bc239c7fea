// Masks: white keeps the picture, black cuts it, grey fades it. Drawn white on black at the 4:3 size the editor
// stretches them to, then kept as one grey channel.
#include "Look.h"
#include "Pictures.h"

#include <resources/ResourcePaths.h>

#include <QRadialGradient>

#include <functional>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const QRectF kInner(96, 72, kWidth - 192, kHeight - 144);

void oval(QPainter& p)
{
    p.drawEllipse(kInner);
}

void heart(QPainter& p)
{
    p.drawPath(look::heartPath(kInner.adjusted(0, -24, 0, 24)));
}

void star(QPainter& p)
{
    p.drawPath(look::starPath(QRectF(0, 0, kWidth, kHeight).adjusted(60, 40, -60, -20), 5, 0.5));
}

void rounded(QPainter& p)
{
    p.drawRoundedRect(kInner, 96, 96);
}

// A soft edge: the brush fades from white to black over the outer band of the shape.
void fadeTo(QPainter& p, const QRectF& box, double solid)
{
    QRadialGradient fade(0.5, 0.5, 0.5);
    fade.setCoordinateMode(QGradient::ObjectMode);
    fade.setColorAt(0, Qt::white);
    fade.setColorAt(solid, Qt::white);
    fade.setColorAt(1, Qt::black);
    p.setBrush(fade);
    p.drawEllipse(box);
}

void vignette(QPainter& p)
{
    fadeTo(p, QRectF(-160, -120, kWidth + 320, kHeight + 240), 0.55);
}

void softOval(QPainter& p)
{
    fadeTo(p, kInner.adjusted(-40, -30, 40, 30), 0.8);
}

struct Mask {
    const char* category;
    const char* name;
    std::function<void(QPainter&)> draw;
};

} // namespace

Pictures maskPictures()
{
    const Mask kMasks[] = {
        {"Shapes", "Oval", oval},       {"Shapes", "Heart", heart},     {"Shapes", "Star", star},
        {"Shapes", "Rounded", rounded}, {"Soft", "Vignette", vignette}, {"Soft", "Soft Oval", softOval},
    };
    Pictures pictures;
    for (const Mask& mask : kMasks) {
        QImage image = look::canvas(kWidth, kHeight, Qt::black);
        QPainter painter(&image);
        look::prepare(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        mask.draw(painter);
        painter.end();
        pictures.push_back({QString::fromUtf16(kResMaskFolder) + '/' + mask.category + '/' + mask.name + ".png",
                            image.convertToFormat(QImage::Format_Grayscale8)});
    }
    return pictures;
}
