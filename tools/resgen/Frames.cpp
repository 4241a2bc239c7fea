// Frames: borders over the whole 4:3 picture with a clear centre. The editor stretches a frame over pictures of
// any shape, so the borders are even bands and small repeated marks that still read when stretched.
#include "Look.h"
#include "Pictures.h"

#include <resources/ResourcePaths.h>

#include <QLinearGradient>

#include <functional>

namespace {

// The drawing functions below work in these pixel coordinates, and framePictures builds its canvas
// from the same two constants, so band reaches every edge of the picture.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const QRectF kWhole(0, 0, kWidth, kHeight);

// Fills the whole picture but `hole` with `brush`, and lines the hole with a thin edge.
void band(QPainter& p, const QPainterPath& hole, const QBrush& brush, const QColor& edge)
{
    // Subtracting the hole leaves those pixels untouched, so the centre keeps the canvas's
    // transparency.
    QPainterPath outer;
    outer.addRect(kWhole);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(outer.subtracted(hole));
    // The pen is centred on the outline: of its 4 pixels, 2 lie on the band and 2 reach into the
    // opening.
    p.setPen(look::pen(edge, 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hole);
}

void plainMat(QPainter& p)
{
    QPainterPath hole;
    hole.addRect(kWhole.adjusted(64, 64, -64, -64));
    band(p, hole, QColor(0xF6, 0xF4, 0xEE), look::kPanel);
}

void roundedMat(QPainter& p)
{
    QPainterPath hole;
    hole.addRoundedRect(kWhole.adjusted(72, 72, -72, -72), 64, 64);
    band(p, hole, look::kSlateBlue, look::kThumbBorder);
    // band leaves the painter without a brush, which keeps this rectangle a mere outline; with
    // one, it would cover the clear centre.
    p.setPen(look::pen(look::kThumbBorder, 4));
    p.drawRect(look::onGrid(kWhole.adjusted(24, 24, -24, -24), 4));
}

void filmStrip(QPainter& p)
{
    QPainterPath hole;
    hole.addRoundedRect(kWhole.adjusted(40, 112, -40, -112), 12, 12);
    band(p, hole, QColor(0x1A, 0x1D, 0x20), QColor(0x1A, 0x1D, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xF0, 0xEA));
    constexpr int kHoles = 16;
    for (int i = 0; i < kHoles; ++i) {
        // The pitch is (1024 - 48) / 16 = 61, so the holes start at x = 34, 95 and so on to 949,
        // with 25 pixels between neighbours. Both rows sit 36 pixels from either side of their
        // 112-pixel bands.
        const double x = 24 + i * (kWidth - 48) / static_cast<double>(kHoles) + 10;
        for (const double y : {36.0, kHeight - 76.0})
            p.drawRoundedRect(QRectF(x, y, 36, 40), 6, 6);
    }
}

void instantPhoto(QPainter& p)
{
    QPainterPath hole;
    // The opening ends at 56 + 536 = 592, leaving 176 pixels of paper below it against 56 on the
    // other sides.
    hole.addRect(QRectF(56, 56, kWidth - 112, kHeight - 232));
    QLinearGradient paper(0, 0, 0, kHeight);
    paper.setColorAt(0, QColor(0xFB, 0xFA, 0xF6));
    paper.setColorAt(1, QColor(0xEC, 0xEA, 0xE2));
    band(p, hole, paper, QColor(0xD0, 0xCE, 0xC6));
}

struct Frame {
    const char* category;
    const char* name;
    std::function<void(QPainter&)> draw;
};

} // namespace

Pictures framePictures()
{
    const Frame kFrames[] = {
        {"Simple", "Plain Mat", plainMat},
        {"Simple", "Rounded Mat", roundedMat},
        {"Classic", "Film Strip", filmStrip},
        {"Classic", "Instant Photo", instantPhoto},
    };
    Pictures pictures;
    for (const Frame& frame : kFrames) {
        QImage image = look::canvas(kWidth, kHeight);
        QPainter painter(&image);
        look::prepare(painter);
        frame.draw(painter);
        painter.end();
        // Category and name become folder and file name. The target format keeps the alpha
        // channel, without which the centre would turn opaque.
        pictures.push_back({QString::fromUtf16(kResFrameFolder) + '/' + frame.category + '/' + frame.name + ".png",
                            image.convertToFormat(QImage::Format_ARGB32)});
    }
    return pictures;
}
