// The track bar's thumbs as the widget shows them, for the contact sheet: the mapped styles with their palette
// colours replaced as the widget replaces them (the system's colours, the default highlight and hot colours),
// each state laid through its mask onto a channel drawn as the widget draws its track, on a skinned dialog.
#include "Embedded.h"
#include "Look.h"

#include <gui/widgets/TRzTrackBar.h>

#include <platform/vcl/Colors.h>

#include <map>

namespace {

QColor Shown(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A palette picture's colours as the widget maps them: every entry of its table, by the colour it stands for.
QImage Mapped(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, QRgb> mapping;
    for (const QRgb entry : TrackBarPalette()) {
        const COLORREF palette = RGB(qRed(entry), qGreen(entry), qBlue(entry));
        mapping[entry & 0xFFFFFFu] =
            Shown(MapThumbColor(palette, clHighlight, TColor(0x149BF0), htctActual)).rgb() & 0xFFFFFFu;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (const auto found = mapping.find(row[x] & 0xFFFFFFu); found != mapping.end())
                row[x] = 0xFF000000u | found->second;
    }
    return image;
}

// One state of a thumb over a piece of the bar: the channel (the track colour in a one-pixel frame, as wide as
// the style's track) across a dialog's colour, the thumb laid through its mask (black: the thumb) in the middle.
QImage OnChannel(const QImage& thumb, const QImage& mask, bool vertical, int track_width)
{
    constexpr int kMargin = 12;
    QImage cell = look::canvas(thumb.width() + 2 * kMargin, thumb.height() + 2 * kMargin, look::kSlateLight);
    {
        QPainter painter(&cell);
        const QRect channel = vertical ? QRect((cell.width() - track_width) / 2, 2, track_width, cell.height() - 4)
                                       : QRect(2, (cell.height() - track_width) / 2, cell.width() - 4, track_width);
        painter.fillRect(channel, Shown(cl3DLight));
        painter.setPen(Shown(clBtnShadow));
        painter.drawRect(channel.adjusted(0, 0, -1, -1));
    }
    const QImage shape = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            if ((shape.pixel(x, y) & 0xFFFFFFu) == 0)
                cell.setPixel(kMargin + x, kMargin + y, thumb.pixel(x, y));
    return cell;
}

} // namespace

Pictures trackBarPicturesAsShown()
{
    const Pictures drawn = trackBarPictures();
    std::map<QString, QImage> pictures;
    for (const GeneratedPicture& picture : drawn)
        pictures[picture.path] = picture.image;
    Pictures shown;
    for (const auto& [path, image] : drawn) {
        if (!path.endsWith(".png") || path.endsWith("_MASK.png"))
            continue;
        if (path.endsWith("_CURSOR.png")) {
            shown.push_back({path, image});
            continue;
        }
        QString stem = path.chopped(4);
        for (const char* state : {"_HOT", "_DISABLED"})
            if (stem.endsWith(state))
                stem.chop(int(qstrlen(state)));
        const auto mask = pictures.find(stem + "_MASK.png");
        if (mask == pictures.end())
            continue;
        const bool vertical = stem.contains("_V_");
        const bool mapped = image.format() == QImage::Format_Indexed8;
        const int track_width = stem.endsWith("FLAT") || stem.endsWith("MIXER") ? 6 : 8;
        shown.push_back({path, OnChannel(mapped ? Mapped(image) : image.convertToFormat(QImage::Format_RGB32),
                                         mask->second, vertical, track_width)});
    }
    return shown;
}
