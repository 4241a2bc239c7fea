// Reading and writing picture files through Qt's image codecs.
#include <outside/kximageproc/ImageProcInternal.h>

#include <QImageReader>
#include <QImageWriter>
#include <QString>

#include <algorithm>

namespace {

QString PathOf(const WCHAR* path)
{
    return QString::fromUtf16(path);
}

bool Write(DIImage& image, const QString& path, const QByteArray& format)
{
    if (image.empty() || path.isEmpty())
        return false;
    QImageWriter writer(path, format);
    if (format == "jpeg") {
        writer.setQuality(95);
        // JPEG has no alpha: the colour of each pixel is written as it is, not darkened by its transparency.
        return writer.write(image.constView().convertToFormat(QImage::Format_RGB32));
    }
    return writer.write(image.constView());
}

// `size` fitted into the box keeping its ratio, truncated as the editor shrinks its pictures.
QSize FittedSize(QSize size, int max_width, int max_height)
{
    if (size.width() <= max_width && size.height() <= max_height)
        return size;
    const double ratio = double(size.width()) / size.height();
    if (ratio > double(max_width) / max_height)
        return QSize(max_width, std::max(1, int(max_width / ratio)));
    return QSize(std::max(1, int(ratio * max_height)), max_height);
}

// The largest of 8, 4 and 2 by which the file's sides may be divided without going below `target`; 1 for none.
int Reduction(QSize file, QSize target)
{
    for (const int divisor : {8, 4, 2})
        if (file.width() / divisor >= target.width() && file.height() / divisor >= target.height())
            return divisor;
    return 1;
}

} // namespace

extern "C" {

BOOL DILoadImage32B(HDIIMAGE handle, const WCHAR* path)
{
    DIImage* image = ImageOf(handle);
    if (!image || !path || !*path)
        return FALSE;
    // Working pictures carry PNG data under ".jpg" names, so the content decides the codec.
    QImageReader reader(PathOf(path));
    reader.setDecideFormatFromContent(true);
    const QImage loaded = reader.read();
    return image->assign(loaded);
}

BOOL DILoadImage32BFit(HDIIMAGE handle, const WCHAR* path, int max_width, int max_height)
{
    DIImage* image = ImageOf(handle);
    if (!image || !path || !*path || max_width <= 0 || max_height <= 0)
        return FALSE;
    QImageReader reader(PathOf(path));
    reader.setDecideFormatFromContent(true);
    const QSize file = reader.size();
    const bool known = file.isValid() && !file.isEmpty();
    const int divisor =
        known && reader.format() == "jpeg" ? Reduction(file, FittedSize(file, max_width, max_height)) : 1;
    if (divisor > 1) {
        // The decoder's DCT scaling gives exactly 1/divisor only for sides that the divisor divides; others it
        // resamples again. The few rows and columns past the last multiple are less than one pixel of the result.
        const QSize reduced(file.width() / divisor, file.height() / divisor);
        reader.setClipRect(QRect(QPoint(0, 0), reduced * divisor));
        reader.setScaledSize(reduced);
    }
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return FALSE;
    const QSize target = FittedSize(known ? file : loaded.size(), max_width, max_height);
    return image->assign(loaded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

BOOL DISave(HDIIMAGE handle, const WCHAR* path)
{
    DIImage* image = ImageOf(handle);
    if (!image || !path)
        return FALSE;
    const QString name = PathOf(path);
    const QString suffix = name.section(u'.', -1).toLower();
    QByteArray format = "png";
    if (suffix == u"jpg" || suffix == u"jpeg")
        format = "jpeg";
    else if (suffix == u"bmp")
        format = "bmp";
    return Write(*image, name, format);
}

BOOL DISaveEx(HDIIMAGE handle, const WCHAR* path, const WCHAR* mime_type)
{
    DIImage* image = ImageOf(handle);
    if (!image || !path || !mime_type)
        return FALSE;
    const QString mime = PathOf(mime_type);
    QByteArray format;
    if (mime == u"image/jpeg")
        format = "jpeg";
    else if (mime == u"image/png")
        format = "png";
    else if (mime == u"image/bmp")
        format = "bmp";
    else
        return FALSE;
    return Write(*image, PathOf(path), format);
}

} // extern "C"
