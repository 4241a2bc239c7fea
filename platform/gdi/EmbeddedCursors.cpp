/*
 * Decodes the PNG files directly inside one Qt resource folder and registers each readable one as
 * a cursor of the given module, keyed by a number or string taken from its file name, after
 * PictureOf has turned the image into bare pixels and a hot spot.
 */
#include <platform/gdi/EmbeddedCursors.h>

#include <platform/win32/Input.h>

#include <QDirIterator>
#include <QImage>
#include <QString>

#include <cstring>

namespace {

CursorPicture PictureOf(const QImage& image)
{
    // From here a pixel is 4 bytes with straight alpha, whatever the PNG held; the row copy below
    // depends on that size.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    CursorPicture picture;
    picture.width = pixels.width();
    picture.height = pixels.height();
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.pixels.data() + std::size_t(y) * std::size_t(picture.width), pixels.constScanLine(y),
                    std::size_t(picture.width) * 4);
    // A missing or unreadable hot spot leaves the top-left corner, as a cursor file without one has.
    const QStringList hot_spot = image.text("HotSpot").split(u',');
    // "3,5" gives the point (3, 5); a part that is not a number becomes 0.
    if (hot_spot.size() == 2)
        picture.hotSpot = POINT{hot_spot[0].toInt(), hot_spot[1].toInt()};
    return picture;
}

} // namespace

int RegisterEmbeddedCursors(HINSTANCE module, const char16_t* folder)
{
    if (!folder)
        return 0;
    int registered = 0;
    QDirIterator files(":/" + QString::fromUtf16(folder), QDir::Files, QDirIterator::NoIteratorFlags);
    while (files.hasNext()) {
        const QString file = files.next();
        const QImage image(file, "png");
        if (image.isNull())
            continue;
        const QString name = files.fileName();
        bool numeric = false;
        const uint number = name.toUInt(&numeric);
        // A numeric resource name must fit 16 bits and not be 0: "12" registers as number 12,
        // while "0" and "70000" register as strings.
        if (numeric && number > 0 && number <= 0xFFFF) {
            RegisterProgramCursor(module, MAKEINTRESOURCEW(number), PictureOf(image));
        } else {
            const std::u16string text = name.toStdU16String();
            RegisterProgramCursor(module, text.c_str(), PictureOf(image));
        }
        ++registered;
    }
    return registered;
}
