/*
 * Paints a group of pictures and their names into a grid and saves it as one image.
 * WriteContactSheet derives columns, rows and sheet size from the number of entries and the cell
 * size, then centres each picture in its cell. The checker goes under pictures with an alpha
 * channel, so that their clear parts show.
 */
#include "ContactSheet.h"

#include "Look.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kGap = 8;
constexpr int kLabel = 16;
constexpr int kChecker = 8;

void checker(QPainter& painter, const QRect& area)
{
    for (int y = area.top(); y < area.bottom(); y += kChecker)
        for (int x = area.left(); x < area.right(); x += kChecker) {
            // Counted from the corner of `area`, so the pattern starts alike under each picture.
            const bool dark = ((x - area.left()) / kChecker + (y - area.top()) / kChecker) % 2;
            painter.fillRect(QRect(x, y, kChecker, kChecker).intersected(area),
                             dark ? look::kSlateLight : look::kPanel);
        }
}

} // namespace

bool WriteContactSheet(const QString& file, const std::vector<SheetEntry>& entries, int cell, const QColor& background)
{
    const int count = static_cast<int>(entries.size());
    // At least one column, so that an empty group or a very large cell does not lead to a division
    // by zero below. A cell of 96 allows 1200 / 104 = 11 columns.
    const int columns = std::max(1, std::min(count, 1200 / (cell + kGap)));
    // Rounds up: 25 pictures in 11 columns need 35 / 11 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    QImage sheet(kGap + columns * (cell + kGap), kGap + rows * (cell + kLabel + kGap), QImage::Format_RGB32);
    sheet.fill(background);
    QPainter painter(&sheet);
    look::prepare(painter);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    const QColor text = background.lightness() < 128 ? look::kWhite : look::kInk;
    for (int i = 0; i < count; ++i) {
        const SheetEntry& entry = entries[static_cast<size_t>(i)];
        const QPoint corner(kGap + (i % columns) * (cell + kGap), kGap + (i / columns) * (cell + kLabel + kGap));
        QSize size = entry.image.size();
        if (size.width() > cell || size.height() > cell)
            size.scale(cell, cell, Qt::KeepAspectRatio);
        // Small pictures (cursors, thumbs) are enlarged by whole steps, so their pixels can be judged.
        const int enlarge = std::max(1, cell / std::max(size.width(), size.height()));
        size *= enlarge;
        const QRect place(corner + QPoint((cell - size.width()) / 2, (cell - size.height()) / 2), size);
        if (entry.image.hasAlphaChannel())
            checker(painter, place);
        painter.save();
        // Smoothing is for pictures that are not enlarged; it would blur the pixel edges of the
        // others.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, enlarge == 1);
        painter.drawImage(place, entry.image);
        painter.restore();
        painter.setPen(text);
        painter.drawText(QRect(corner.x(), corner.y() + cell, cell, kLabel), Qt::AlignCenter,
                         painter.fontMetrics().elidedText(entry.name, Qt::ElideMiddle, cell));
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    if (!QDir().mkpath(QFileInfo(file).path()) || !sheet.save(file)) {
        std::fprintf(stderr, "cannot write the contact sheet %s\n", qPrintable(file));
        return false;
    }
    return true;
}
