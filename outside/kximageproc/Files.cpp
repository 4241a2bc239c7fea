// Reading and writing picture files through Qt's image codecs.
#include <outside/kximageproc/ImageProcInternal.h>

#include <QImageReader>
#include <QImageWriter>
#include <QString>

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
