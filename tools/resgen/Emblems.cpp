// The broken-picture sign shown for a missing file and the album's default thumbnail.
#include "Look.h"
#include "Pictures.h"

#include <resources/ResourcePaths.h>

#include <QLinearGradient>

#include <tuple>
#include <utility>

namespace {

// A picture card torn in two along a jagged line, the halves pulled apart: no words, so every language
// reads it.
QImage missingPicture()
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    QImage image = look::canvas(kWidth, kHeight, look::kPanel);
    QPainter painter(&image);
    look::prepare(painter);
    QLinearGradient shade(0, 0, 0, kHeight);
    shade.setColorAt(0, look::kPanel.lighter(108));
    shade.setColorAt(1, look::kPanel);
    painter.fillRect(image.rect(), shade);

    const QRectF card(80, 56, 160, 120);
    // The tear: a zigzag from the top edge to the bottom edge of the card.
    QPainterPath tear;
    const double xs[] = {150, 166, 146, 170, 152, 174, 158};
    tear.moveTo(xs[0], card.top() - 8);
    for (int i = 1; i < 7; ++i)
        tear.lineTo(xs[i], card.top() + card.height() * i / 6.0);
    tear.lineTo(xs[6], card.bottom() + 8);
    QPainterPath left = tear;
    left.lineTo(0, card.bottom() + 8);
    left.lineTo(0, card.top() - 8);
    left.closeSubpath();
    QPainterPath right = tear;
    right.lineTo(kWidth, card.bottom() + 8);
    right.lineTo(kWidth, card.top() - 8);
    right.closeSubpath();

    for (const auto& [half, dx, angle] : {std::tuple{left, -10.0, -4.0}, std::tuple{right, 10.0, 5.0}}) {
        painter.save();
        painter.translate(card.center());
        painter.rotate(angle);
        painter.translate(-card.center() + QPointF(dx, 0));
        painter.setClipPath(half);
        look::drawPictureSign(painter, card, look::kSlate, look::kWhite);
        painter.restore();
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

// A small stack of photographs on the thumbnail border colour.
QImage albumPicture()
{
    constexpr int kWidth = 128;
    constexpr int kHeight = 96;
    QImage image = look::canvas(kWidth, kHeight, look::kSlate);
    QPainter painter(&image);
    look::prepare(painter);
    const QRectF card(30, 20, 68, 51);
    for (const auto& [angle, fill] : {std::pair{-9.0, look::kSlateBlue}, std::pair{6.0, look::kSlateLight}}) {
        painter.save();
        painter.translate(card.center());
        painter.rotate(angle);
        painter.translate(-card.center());
        painter.setPen(look::pen(look::kThumbBorder, 2));
        painter.setBrush(fill);
        painter.drawRoundedRect(look::onGrid(card, 2), 3, 3);
        painter.restore();
    }
    painter.setPen(look::pen(look::kThumbBorder, 2));
    painter.setBrush(look::kThumbBorder);
    painter.drawRoundedRect(look::onGrid(card, 2), 3, 3);
    look::drawPictureSign(painter, card.adjusted(6, 6, -6, -6), look::kSlate, look::kWhite);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Pictures emblemPictures()
{
    return {{QString::fromUtf16(kResMissingPicture), missingPicture()},
            {QString::fromUtf16(kResAlbumPicture), albumPicture()}};
}
