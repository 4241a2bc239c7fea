#include "SkinSheet.h"

#include "Look.h"

#include <QDir>
#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <map>

namespace skin {

namespace {

constexpr int kGap = 8;
constexpr int kLabelWidth = 260;
const QColor kSheet{0x2B, 0x2F, 0x33};

// The picture as the widget shows it: the key colour lets the place behind show through.
QImage asShown(const SkinPicture& picture)
{
    QImage shown = picture.image.convertToFormat(QImage::Format_RGB32);
    if (picture.key.isValid())
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == picture.key.rgb())
                    shown.setPixel(x, y, picture.behind.rgb());
    return shown;
}

bool save(const QImage& image, const QString& file)
{
    if (!QDir().mkpath(QFileInfo(file).path()) || !image.save(file)) {
        std::fprintf(stderr, "SkinGen: cannot write the sheet %s\n", qPrintable(file));
        return false;
    }
    return true;
}

QFont sheetFont()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    return font;
}

bool writePictureSheet(const QString& file, const std::vector<SkinPicture>& pictures)
{
    // One row per set, in the order the description first names them.
    std::vector<std::vector<const SkinPicture*>> rows;
    std::map<QString, size_t> rowOfSet;
    for (const SkinPicture& picture : pictures) {
        const auto [found, added] = rowOfSet.emplace(picture.set, rows.size());
        if (added)
            rows.emplace_back();
        rows[found->second].push_back(&picture);
    }
    const auto rowWidth = [](const std::vector<const SkinPicture*>& row, int scale) {
        int width = 0;
        for (const SkinPicture* picture : row)
            width += picture->image.width() * scale + 2 * kGap;
        return width;
    };
    const auto rowHeight = [](const std::vector<const SkinPicture*>& row) {
        int height = 0;
        for (const SkinPicture* picture : row)
            height = std::max(height, picture->image.height());
        return height;
    };
    int width = 0;
    int height = kGap;
    for (const auto& row : rows) {
        width = std::max(width, kLabelWidth + rowWidth(row, 1) + kGap + rowWidth(row, 2) + kGap);
        height += std::max(2 * rowHeight(row) + 2 * kGap, 32) + kGap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kSheet);
    QPainter painter(&sheet);
    painter.setFont(sheetFont());
    int y = kGap;
    for (const auto& row : rows) {
        const int cellHeight = std::max(2 * rowHeight(row) + 2 * kGap, 32);
        painter.setPen(look::kWhite);
        painter.drawText(QRect(kGap, y, kLabelWidth - 2 * kGap, cellHeight), Qt::AlignVCenter | Qt::TextWordWrap,
                         row.front()->owner + "\n" + row.front()->set);
        int x = kLabelWidth;
        for (int scale : {1, 2}) {
            for (const SkinPicture* picture : row) {
                const QSize size = picture->image.size() * scale;
                const QRect cell(x, y, size.width() + 2 * kGap, cellHeight);
                painter.fillRect(cell, picture->behind);
                painter.drawImage(QRect(QPoint(x + kGap, y + (cellHeight - size.height()) / 2), size),
                                  asShown(*picture));
                x += cell.width();
            }
            x += kGap;
        }
        y += cellHeight + kGap;
    }
    painter.end();
    return save(sheet, file);
}

const SkinPicture* find(const std::vector<SkinPicture>& pictures, const QString& path)
{
    const auto found =
        std::find_if(pictures.begin(), pictures.end(), [&](const SkinPicture& p) { return p.path == path; });
    return found == pictures.end() ? nullptr : &*found;
}

// A message box's frame at its size, laid out as the dialogs lay out their frame pieces, cut to the window's
// rounded region, with the title and the close button in their places.
QImage dialogSample(const std::vector<SkinPicture>& pictures)
{
    const int w = 399;
    const int h = 216;
    std::map<QString, QImage> piece;
    for (const char* name : {"PLT", "PTop", "PRT", "PRight", "PRB", "Pbottom", "PLB", "PLeft"}) {
        const SkinPicture* picture = find(pictures, QString("Dialog/") + name + ".bmp");
        if (!picture)
            return {};
        piece[name] = picture->image;
    }
    QImage window(w, h, QImage::Format_RGB32);
    window.fill(QColor(107, 118, 126));
    QPainter painter(&window);
    const QImage& lt = piece["PLT"];
    const QImage& rt = piece["PRT"];
    const QImage& lb = piece["PLB"];
    const QImage& rb = piece["PRB"];
    painter.drawImage(0, 0, lt);
    painter.drawImage(QRect(lt.width(), 0, w - lt.width() - rt.width(), piece["PTop"].height()), piece["PTop"]);
    painter.drawImage(w - rt.width(), 0, rt);
    painter.drawImage(-1, h - lb.height(), lb);
    painter.drawImage(w - rb.width(), h - rb.height(), rb);
    painter.drawImage(QRect(0, lt.height(), piece["PLeft"].width(), h - lt.height() - lb.height()), piece["PLeft"]);
    painter.drawImage(
        QRect(w - piece["PRight"].width(), rt.height(), piece["PRight"].width(), h - rt.height() - rb.height()),
        piece["PRight"]);
    painter.drawImage(QRect(lb.width() - 1, h - piece["Pbottom"].height(), w - lb.width() - rb.width() + 1,
                            piece["Pbottom"].height()),
                      piece["Pbottom"]);
    if (const SkinPicture* close = find(pictures, "Dialog/Close_Up.bmp"))
        painter.drawImage(w - 36, 10, asShown(*close));
    if (const SkinPicture* button = find(pictures, "Dialog/Button_Up.bmp")) {
        painter.fillRect(QRect(15, 35, 370, 166), QColor(183, 187, 190));
        painter.fillRect(QRect(61, 47, 289, 85), QColor(174, 192, 200));
        painter.drawImage(15 + 29 + 123, 35 + 93 + 3, asShown(*button));
        QFont caption("DejaVu Sans");
        caption.setPixelSize(12);
        painter.setFont(caption);
        painter.setPen(look::kWhite);
        painter.drawText(QRect(15 + 29 + 123, 35 + 93 + 3, 66, 28), Qt::AlignCenter, "OK");
    }
    QFont title("DejaVu Sans");
    title.setPixelSize(11);
    painter.setFont(title);
    painter.setPen(look::kWhite);
    painter.drawText(40, 16 + 11, "Corvellan Tovari");
    painter.end();
    // The window's region: a rounded rectangle with 41 x 41 corner ellipses, hard-edged as a region is.
    QImage cut(w, h, QImage::Format_RGB32);
    cut.fill(kSheet);
    QPainter clip(&cut);
    QPainterPath region;
    region.addRoundedRect(QRectF(0, 0, w, h), 20.5, 20.5);
    clip.setClipPath(region);
    clip.drawImage(0, 0, window);
    return cut;
}

} // namespace

bool WriteSkinSheets(const QString& folder, const std::vector<SkinPicture>& pictures)
{
    bool ok = writePictureSheet(folder + "/skin.png", pictures);
    const QImage dialog = dialogSample(pictures);
    if (!dialog.isNull()) {
        QImage both(dialog.width() * 3 + 3 * kGap, dialog.height() * 2 + 2 * kGap, QImage::Format_RGB32);
        both.fill(kSheet);
        QPainter painter(&both);
        painter.drawImage(kGap, kGap, dialog);
        painter.drawImage(QRect(dialog.width() + 2 * kGap, kGap, dialog.width() * 2, dialog.height() * 2), dialog);
        painter.end();
        ok = save(both, folder + "/dialog.png") && ok;
    }
    return ok;
}

} // namespace skin
