// Images and bitmaps of the flat interface: loading through Qt's image readers (the format is decided by the
// content, never by the file name; no automatic EXIF rotation), frames and pages, thumbnails decoded at
// their size, encoders, pixel access and locking.
#include <platform/gdiplus/GdiplusInternal.h>

#include <platform/base/Diagnostics.h>
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/win32/Errors.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

namespace {

struct Codec {
    const char* name;
    GUID format;
};
constexpr Codec kCodecs[] = {
    {"jpeg", ImageFormatJPEG}, {"jpg", ImageFormatJPEG}, {"png", ImageFormatPNG}, {"gif", ImageFormatGIF},
    {"tiff", ImageFormatTIFF}, {"tif", ImageFormatTIFF}, {"bmp", ImageFormatBMP}, {"ico", ImageFormatIcon},
};

struct Encoder {
    CLSID clsid;
    GUID format;
    const char* name; // Qt's writer; none for GIF, written by our own code
};
constexpr Encoder kEncoders[] = {{EncoderBmpClsid, ImageFormatBMP, "bmp"},
                                 {EncoderJpegClsid, ImageFormatJPEG, "jpeg"},
                                 {EncoderGifClsid, ImageFormatGIF, nullptr}, // giflib, see WriteGif
                                 {EncoderTiffClsid, ImageFormatTIFF, "tiff"},
                                 {EncoderPngClsid, ImageFormatPNG, "png"}};

Status StatusOfReader(const QImageReader& reader)
{
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
        return FileNotFound;
    case QImageReader::DeviceError:
        return AccessDenied;
    case QImageReader::UnsupportedFormatError:
    case QImageReader::InvalidDataError:
        return UnknownImageFormat;
    default:
        return GenericError;
    }
}

// The reader's name of the format that the first bytes of a picture announce, or none. Qt's reader asked to
// decide by the content loads every format plugin it has, with the libraries behind them, to let each look at
// the bytes: 30 to 150 ms on the first picture of a process, and memory for readers never used. Told the
// format with its own detection off, it loads that one alone (with detection on, it still loads every plugin to
// ask each whether it reads the format). The signatures are those the readers check themselves, so a file is
// read by the same reader either way.
QByteArray FormatOfSignature(const QByteArray& head)
{
    struct Signature {
        const char* bytes;
        qsizetype size;
        const char* format;
    };
    static constexpr Signature kSignatures[] = {
        {"\xFF\xD8\xFF", 3, "jpeg"},
        {"\x89PNG\r\n\x1A\n", 8, "png"},
        {"GIF87a", 6, "gif"},
        {"GIF89a", 6, "gif"},
        {"II*\0", 4, "tiff"},
        {"MM\0*", 4, "tiff"},
        {"BM", 2, "bmp"},
    };
    for (const Signature& signature : kSignatures) {
        if (head.startsWith(QByteArrayView(signature.bytes, signature.size)))
            return signature.format;
    }
    return {};
}

// The reader of a picture's file, or of its bytes through `buffer`, which must outlive the reader.
void OpenReader(QImageReader& reader, QBuffer& buffer, const GpImage& source)
{
    QByteArray head;
    if (!source.path.isEmpty()) {
        reader.setFileName(source.path);
        QFile file(source.path);
        if (file.open(QIODevice::ReadOnly))
            head = file.read(8);
    } else {
        buffer.setData(source.bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        head = source.bytes.left(8);
    }
    // Never the file's name: a known signature, or else every reader asked in turn.
    const QByteArray format = FormatOfSignature(head);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setFormat(format);
    reader.setAutoTransform(false);
}

// A JPEG file without its closing marker was cut short (a copy or a download that stopped). Qt's reader decodes
// what is there and fills the rest, so the picture is used; the user is told which one looks wrong. (A PNG cut
// short does not decode at all.) The marker is looked for near the end rather than at it, since cameras may
// append data after it; it cannot occur inside the coded data, where a 0xFF byte is always followed by 0.
bool EndsEarly(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != QByteArray("\xFF\xD8", 2))
        return false;
    constexpr qint64 kTailBytes = 4096;
    if (file.size() > kTailBytes)
        file.seek(file.size() - kTailBytes);
    return !file.read(kTailBytes).contains(QByteArray("\xFF\xD9", 2));
}

// Frames are decoded in order for formats that cannot jump (animations compose each frame on the last). When
// `out` already has the size and layout the reader decodes to (and is not shared), the reader fills its pixels
// in place; otherwise `out` becomes a new picture.
Status DecodeFrame(const GpImage& source, int frame, QSize scaled_size, QImage& out)
{
    QBuffer buffer;
    QImageReader reader;
    OpenReader(reader, buffer, source);
    if (scaled_size.isValid())
        reader.setScaledSize(scaled_size);
    if (frame > 0 && !reader.jumpToImage(frame)) {
        for (int skipped = 0; skipped < frame; ++skipped) {
            if (reader.read().isNull())
                return StatusOfReader(reader);
        }
    }
    if (!reader.read(&out) || out.isNull())
        return StatusOfReader(reader);
    if (!source.path.isEmpty() && EndsEarly(source.path))
        Diagnose(DiagnosticLevel::Warning, "gdiplus", "The picture '%s' is cut short: only its first part is shown",
                 source.path.toUtf8().constData());
    if (const QImage::Format working = WorkingFormatOf(out); out.format() != working)
        out = out.convertToFormat(working);
    return Ok;
}

Status LoadHeader(const WCHAR* filename, GpImage** result)
{
    if (!filename || !result)
        return InvalidParameter;
    auto image = std::make_unique<GpImage>();
    image->path = QStringOf(filename);
    if (!QFileInfo(image->path).isFile())
        return FileNotFound;
    return LoadPicture(std::move(image), result);
}

bool IsDirectLockFormat(PixelFormat format)
{
    return format == PixelFormat32bppARGB || format == PixelFormat32bppRGB;
}

// The rows a plain lock would hand out for `area`, copied into the caller's rows.
void CopyLockedRows(const QImage& image, const QRect& area, PixelFormat format, uchar* rows, qsizetype stride)
{
    const bool own_layout = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    const QImage converted = own_layout ? QImage() : image.copy(area).convertToFormat(QtFormatOf(format));
    const QImage& from = own_layout ? image : converted;
    const QPoint corner = own_layout ? area.topLeft() : QPoint(0, 0);
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(rows + y * stride, from.constScanLine(corner.y() + y) + qsizetype(corner.x()) * 4,
                    size_t(area.width()) * 4);
    }
}

// A read lock into the caller's rows (ImageLockModeUserInputBuf). A picture not yet decoded is decoded straight
// into them when the whole picture is asked for, so a large photo never exists twice in memory, and is left
// undecoded. The rows get what a plain lock would show.
Status LockIntoCallerRows(GpBitmap* bitmap, const Rect* rect, UINT flags, PixelFormat format, BitmapData* locked)
{
    if ((flags & ImageLockModeWrite) || !IsDirectLockFormat(format))
        return NotImplemented;
    if (bitmap->lockFlags != 0)
        return WrongState;
    const QRect whole(QPoint(0, 0), bitmap->decoded ? bitmap->image.size() : bitmap->fileSize);
    const QRect area = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : whole;
    if (area.isEmpty() || !whole.contains(area) || !locked->Scan0 || locked->Stride < area.width() * 4)
        return InvalidParameter;
    auto* rows = static_cast<uchar*>(locked->Scan0);
    if (!bitmap->decoded && area == whole) {
        const QImage::Format natural = bitmap->fileHasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QImage picture(rows, area.width(), area.height(), locked->Stride, natural);
        if (const Status status = DecodeFrame(*bitmap, bitmap->activeFrame, QSize(), picture); status != Ok)
            return status;
        if (picture.size() != area.size())
            return GenericError;
        // A reader that made a picture of its own (another layout than the header promised) is copied over.
        if (picture.constBits() != rows)
            CopyLockedRows(picture, QRect(QPoint(0, 0), area.size()), format, rows, locked->Stride);
    } else {
        if (const Status status = bitmap->ensureDecoded(); status != Ok)
            return status;
        CopyLockedRows(bitmap->image, area, format, rows, locked->Stride);
    }
    locked->Width = area.width();
    locked->Height = area.height();
    locked->PixelFormat = format;
    locked->Reserved = 0;
    bitmap->lockFlags = int(flags);
    bitmap->lockArea = area;
    return Ok;
}

// The encoded bytes of the picture: Qt's writer, or ours for GIF.
Status Encode(GpImage* image, const Encoder& encoder, int quality, QIODevice& device)
{
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    if (!encoder.name)
        return WriteGif(image->image, device);
    QImageWriter writer(&device, encoder.name);
    if (quality >= 0)
        writer.setQuality(quality);
    if (writer.write(image->image))
        return Ok;
    return writer.error() == QImageWriter::DeviceError ? Win32Error : GenericError;
}

// The encoder of a class identifier and the JPEG quality of the parameters (-1: the writer's default).
Status ChooseEncoder(const CLSID* clsid, const EncoderParameters* parameters, const Encoder*& chosen, int& quality)
{
    chosen = nullptr;
    for (const Encoder& candidate : kEncoders) {
        if (candidate.clsid == *clsid)
            chosen = &candidate;
    }
    if (!chosen)
        return UnknownImageFormat;
    quality = -1;
    for (UINT index = 0; parameters && index < parameters->Count; ++index) {
        const EncoderParameter& parameter = parameters->Parameter[index];
        if (parameter.Guid == EncoderTransformation)
            return NotImplemented;
        if (parameter.Guid != EncoderQuality)
            return InvalidParameter;
        if (parameter.Type != EncoderParameterValueTypeLong || parameter.NumberOfValues != 1 || !parameter.Value)
            return InvalidParameter;
        quality = int(std::clamp<ULONG>(*static_cast<const ULONG*>(parameter.Value), 0, 100));
    }
    return Ok;
}

} // namespace

Status LoadPicture(std::unique_ptr<GpImage> image, GpImage** result)
{
    if (!result)
        return InvalidParameter;
    QBuffer buffer;
    QImageReader reader;
    OpenReader(reader, buffer, *image);
    if (!reader.canRead())
        return StatusOfReader(reader);
    image->codec = reader.format();
    // The count first: asking a TIFF reader for the size first makes it count one page only.
    image->frameCount = std::max(1, reader.imageCount());
    image->fileSize = reader.size();
    // A reader that cannot tell the layout from a broken header answers Invalid, or with the JPEG reader a value
    // outside the formats, neither of which has a pixel format to ask.
    const QImage::Format layout = reader.imageFormat();
    const bool known = layout > QImage::Format_Invalid && layout < QImage::NImageFormats;
    image->fileHasAlpha = !known || QImage::toPixelFormat(layout).alphaUsage() == QPixelFormat::UsesAlpha;
    image->decoded = false;
    ReadHeaderFacts(*image);
    if (!image->fileSize.isValid()) {
        const Status status = image->ensureDecoded();
        if (status != Ok)
            return status;
    }
    *result = image.release();
    return Ok;
}

Status EncodePicture(GpImage* image, const CLSID* encoder, const EncoderParameters* parameters, QIODevice& device)
{
    const Encoder* chosen = nullptr;
    int quality = -1;
    if (const Status status = ChooseEncoder(encoder, parameters, chosen, quality); status != Ok)
        return status;
    return Encode(image, *chosen, quality, device);
}

Status GpImage::ensureDecoded()
{
    if (decoded)
        return Ok;
    const Status status = DecodeFrame(*this, activeFrame, QSize(), image);
    if (status == Ok)
        decoded = true;
    return status;
}

PixelFormat GpImage::pixelFormat() const
{
    if (!decoded)
        return fileHasAlpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    if (declaredFormat != PixelFormatUndefined)
        return declaredFormat;
    return PixelFormatOf(image.format());
}

QImage::Format QtFormatOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed:
        return QImage::Format_Mono;
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
        return QImage::Format_Indexed8;
    case PixelFormat16bppRGB555:
        return QImage::Format_RGB555;
    case PixelFormat16bppRGB565:
        return QImage::Format_RGB16;
    case PixelFormat24bppRGB:
        return QImage::Format_BGR888;
    case PixelFormat32bppRGB:
        return QImage::Format_RGB32;
    case PixelFormat32bppARGB:
        return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB:
        return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat48bppRGB:
        return QImage::Format_RGBX64;
    case PixelFormat64bppARGB:
        return QImage::Format_RGBA64;
    case PixelFormat64bppPARGB:
        return QImage::Format_RGBA64_Premultiplied;
    default:
        return QImage::Format_Invalid;
    }
}

PixelFormat PixelFormatOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
        return PixelFormat1bppIndexed;
    case QImage::Format_Indexed8:
        return PixelFormat8bppIndexed;
    case QImage::Format_RGB555:
        return PixelFormat16bppRGB555;
    case QImage::Format_RGB16:
        return PixelFormat16bppRGB565;
    case QImage::Format_BGR888:
        return PixelFormat24bppRGB;
    case QImage::Format_RGB32:
        return PixelFormat32bppRGB;
    case QImage::Format_ARGB32:
        return PixelFormat32bppARGB;
    case QImage::Format_ARGB32_Premultiplied:
        return PixelFormat32bppPARGB;
    case QImage::Format_RGBX64:
        return PixelFormat48bppRGB;
    case QImage::Format_RGBA64:
        return PixelFormat64bppARGB;
    case QImage::Format_RGBA64_Premultiplied:
        return PixelFormat64bppPARGB;
    default:
        return PixelFormatUndefined;
    }
}

QImage::Format WorkingFormatOf(const QImage& image)
{
    return image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

QString QStringOf(const WCHAR* text, qsizetype length)
{
    return QString::fromUtf16(text, length);
}

extern "C" {

GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image)
{
    return LoadHeader(filename, image);
}

GpStatus GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap)
{
    return LoadHeader(filename, bitmap);
}

GpStatus GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image)
{
    return LoadHeader(filename, image);
}

GpStatus GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap)
{
    return LoadHeader(filename, bitmap);
}

GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE /*palette*/, GpBitmap** bitmap)
{
    if (!hbm || !bitmap)
        return InvalidParameter;
    // A 32-bit bitmap is read where it lies, so one still selected into a DC (a canvas's) can be copied too.
    BITMAP info{};
    if (GetObjectW(hbm, sizeof info, &info) == int(sizeof info) && info.bmBitsPixel == 32 && info.bmBits) {
        auto image = std::make_unique<GpImage>();
        // GDI leaves the alpha byte unused: the copy is opaque.
        image->image = QImage(static_cast<const uchar*>(info.bmBits), info.bmWidth, info.bmHeight, info.bmWidthBytes,
                              QImage::Format_RGB32)
                           .copy();
        if (image->image.isNull())
            return OutOfMemory;
        *bitmap = image.release();
        return Ok;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return OutOfMemory;
    SetLastError(ERROR_SUCCESS);
    const HGDIOBJ previous = SelectObject(dc, hbm);
    DeviceSurface surface{};
    const bool selected = previous != nullptr || GetLastError() == ERROR_SUCCESS;
    const bool readable = selected && GetDeviceSurface(dc, &surface);
    Status status = InvalidParameter;
    if (readable) {
        auto image = std::make_unique<GpImage>();
        // GDI leaves the alpha byte unused: the copy is opaque.
        image->image = QImage(surface.bits, surface.width, surface.height, surface.stride, QImage::Format_RGB32).copy();
        status = image->image.isNull() ? OutOfMemory : Ok;
        if (status == Ok)
            *bitmap = image.release();
    }
    if (selected)
        SelectObject(dc, previous);
    DeleteDC(dc);
    return status;
}

GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap)
{
    const QImage::Format qt_format = QtFormatOf(format);
    if (!bitmap || width <= 0 || height <= 0 || qt_format == QImage::Format_Invalid)
        return InvalidParameter;
    const qsizetype min_stride = (qsizetype(width) * GetPixelFormatSize(format) + 7) / 8;
    auto image = std::make_unique<GpImage>();
    if (scan0) {
        // Qt needs whole 32-bit words per row (the callers' rows always are) and the exact layout of the format.
        if (stride < min_stride || stride % 4 != 0 || PixelFormatOf(qt_format) != format)
            return InvalidParameter;
        image->image = QImage(scan0, width, height, stride, qt_format);
    } else {
        image->image = QImage(width, height, qt_format);
        if (image->image.isNull())
            return OutOfMemory;
        image->image.fill(format == PixelFormat32bppRGB ? 0xFF000000u : 0u);
    }
    if (PixelFormatOf(qt_format) != format)
        image->declaredFormat = format;
    if (format == PixelFormat1bppIndexed)
        image->image.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    if (format == PixelFormat4bppIndexed)
        image->image.setColorTable(DefaultPalette().mid(0, 16));
    if (format == PixelFormat8bppIndexed) {
        image->image.setColorTable(DefaultPalette());
        image->paletteFlags = PaletteFlagsHalftone;
    }
    *bitmap = image.release();
    return Ok;
}

GpStatus GdipCloneImage(GpImage* image, GpImage** clone)
{
    if (!image || !clone)
        return InvalidParameter;
    auto copy = std::make_unique<GpImage>(*image);
    copy->graphicsCount = 0;
    copy->lockFlags = 0;
    copy->lockCopy = QImage();
    if (copy->decoded)
        copy->image = image->image.copy();
    *clone = copy.release();
    return Ok;
}

GpStatus GdipDisposeImage(GpImage* image)
{
    if (!image)
        return InvalidParameter;
    delete image;
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width)
{
    if (!image || !width)
        return InvalidParameter;
    *width = image->decoded ? image->image.width() : image->fileSize.width();
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height)
{
    if (!image || !height)
        return InvalidParameter;
    *height = image->decoded ? image->image.height() : image->fileSize.height();
    return Ok;
}

GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format)
{
    if (!image || !format)
        return InvalidParameter;
    *format = image->pixelFormat();
    return Ok;
}

GpStatus GdipGetImageType(GpImage* image, ImageType* type)
{
    if (!image || !type)
        return InvalidParameter;
    *type = ImageTypeBitmap;
    return Ok;
}

GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format)
{
    if (!image || !format)
        return InvalidParameter;
    // A bitmap made in memory has no file format; GDI+ calls that the memory-bitmap format, we report BMP.
    *format = ImageFormatBMP;
    for (const Codec& codec : kCodecs) {
        if (image->codec == codec.name)
            *format = codec.format;
    }
    return Ok;
}

GpStatus GdipImageGetFrameCount(GpImage* image, const GUID* /*dimension*/, UINT* count)
{
    if (!image || !count)
        return InvalidParameter;
    *count = image->frameCount;
    return Ok;
}

GpStatus GdipImageSelectActiveFrame(GpImage* image, const GUID* /*dimension*/, UINT index)
{
    if (!image || index >= UINT(image->frameCount))
        return InvalidParameter;
    if (image->graphicsCount > 0 || image->lockFlags != 0)
        return ObjectBusy;
    if (!image->hasSource() || int(index) == image->activeFrame)
        return Ok;
    QImage frame;
    const Status status = DecodeFrame(*image, int(index), QSize(), frame);
    if (status != Ok)
        return status;
    image->image = frame;
    image->activeFrame = int(index);
    image->decoded = true;
    return Ok;
}

GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType type)
{
    if (!image || type < RotateNoneFlipNone || type > Rotate270FlipX)
        return InvalidParameter;
    if (image->graphicsCount > 0)
        return ObjectBusy;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    // Right-angle turns and mirrors move whole pixels: no resampling.
    QImage turned = image->image;
    if (type >= RotateNoneFlipX)
        turned = turned.mirrored(true, false);
    const int quarter_turns = type % 4;
    if (quarter_turns != 0)
        turned = turned.transformed(QTransform().rotate(90.0 * quarter_turns));
    image->image = turned.convertToFormat(image->image.format());
    return Ok;
}

GpStatus GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                               GetThumbnailImageAbort /*callback*/, void* /*data*/)
{
    if (!image || !thumbnail || width == 0 || height == 0)
        return InvalidParameter;
    auto result = std::make_unique<GpImage>();
    const QSize size{int(width), int(height)};
    if (!image->decoded) {
        // Scaled decoding: the JPEG decoder reduces while decoding, so a large photo is never decoded whole.
        const Status status = DecodeFrame(*image, image->activeFrame, size, result->image);
        if (status != Ok)
            return status;
        if (result->image.size() != size)
            result->image = result->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        result->image = image->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (result->image.isNull())
        return OutOfMemory;
    *thumbnail = result.release();
    return Ok;
}

GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                             const EncoderParameters* parameters)
{
    if (!image || !filename || !encoder)
        return InvalidParameter;
    const Encoder* chosen = nullptr;
    int quality = -1;
    if (const Status status = ChooseEncoder(encoder, parameters, chosen, quality); status != Ok)
        return status;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    QFile file(QStringOf(filename));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.error() == QFileDevice::PermissionsError ? AccessDenied : Win32Error;
    const Status status = Encode(image, *chosen, quality, file);
    file.close();
    if (status != Ok)
        file.remove();
    return status;
}

GpStatus GdipGetImageFlags(GpImage* image, UINT* flags)
{
    if (!image || !flags)
        return InvalidParameter;
    constexpr UINT kHasAlpha = 2;
    const bool alpha = image->pixelFormat() == PixelFormat32bppARGB || image->pixelFormat() == PixelFormat32bppPARGB;
    *flags = (image->hasSource() ? ImageFlagsHasRealPixelSize : 0) | (image->hasRealDpi ? ImageFlagsHasRealDPI : 0) |
             (alpha ? kHasAlpha : 0);
    return Ok;
}

GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size)
{
    if (!count || !size)
        return InvalidParameter;
    *count = UINT(std::size(kEncoders));
    *size = UINT(sizeof(ImageCodecInfo) * std::size(kEncoders));
    return Ok;
}

GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders)
{
    if (!encoders || count != std::size(kEncoders) || size < sizeof(ImageCodecInfo) * std::size(kEncoders))
        return InvalidParameter;
    for (UINT index = 0; index < count; ++index) {
        encoders[index] = ImageCodecInfo{};
        encoders[index].Clsid = kEncoders[index].clsid;
        encoders[index].FormatID = kEncoders[index].format;
    }
    return Ok;
}

GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color)
{
    if (!bitmap || !color)
        return InvalidParameter;
    if (const Status status = bitmap->ensureDecoded(); status != Ok)
        return status;
    if (!bitmap->image.valid(x, y))
        return InvalidParameter;
    *color = bitmap->image.pixel(x, y);
    return Ok;
}

GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color)
{
    if (!bitmap)
        return InvalidParameter;
    if (const Status status = bitmap->ensureDecoded(); status != Ok)
        return status;
    // An indexed picture is written through its indices only.
    if (!bitmap->image.valid(x, y) || bitmap->image.colorCount() > 0)
        return InvalidParameter;
    bitmap->image.setPixel(x, y, bitmap->image.format() == QImage::Format_RGB32 ? (color | 0xFF000000u) : color);
    return Ok;
}

GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const Rect* rect, UINT flags, PixelFormat format, BitmapData* locked)
{
    if (!bitmap || !locked || (flags & (ImageLockModeRead | ImageLockModeWrite)) == 0)
        return InvalidParameter;
    if (flags & ImageLockModeUserInputBuf)
        return LockIntoCallerRows(bitmap, rect, flags, format, locked);
    const bool indexed_lock = format == PixelFormat8bppIndexed;
    if (!IsDirectLockFormat(format) && !indexed_lock)
        return NotImplemented;
    if (bitmap->lockFlags != 0)
        return WrongState;
    if (const Status status = bitmap->ensureDecoded(); status != Ok)
        return status;
    QImage& image = bitmap->image;
    const QRect whole = image.rect();
    const QRect area = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : whole;
    if (area.isEmpty() || !whole.contains(area))
        return InvalidParameter;
    // Indices are handed out only by a picture that keeps 8-bit indices of its own.
    if (indexed_lock && bitmap->pixelFormat() != PixelFormat8bppIndexed)
        return InvalidParameter;
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int bytes_per_pixel = indexed_lock ? 1 : 4;
    if (indexed_lock || image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) {
        // Both 32-bit layouts are B, G, R, A rows, so the bitmap's own rows are handed out; an RGB bitmap's
        // alpha bytes read as 0xFF and are set back to 0xFF on unlock.
        bits = image.bits();
        stride = image.bytesPerLine();
        bitmap->lockCopy = QImage();
    } else {
        bitmap->lockCopy = image.copy(area).convertToFormat(QtFormatOf(format));
        if (bitmap->lockCopy.isNull())
            return OutOfMemory;
        bits = bitmap->lockCopy.bits();
        stride = bitmap->lockCopy.bytesPerLine();
        bytes_per_pixel = 0; // the copy starts at the area's corner
    }
    locked->Width = area.width();
    locked->Height = area.height();
    locked->Stride = int(stride);
    locked->PixelFormat = format;
    locked->Scan0 = bits + (bytes_per_pixel ? area.y() * stride + area.x() * bytes_per_pixel : 0);
    locked->Reserved = 0;
    bitmap->lockFlags = int(flags);
    bitmap->lockArea = area;
    return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* locked)
{
    if (!bitmap || !locked)
        return InvalidParameter;
    if (bitmap->lockFlags == 0)
        return WrongState;
    QImage& image = bitmap->image;
    const bool written = bitmap->lockFlags & ImageLockModeWrite;
    if (written && !bitmap->lockCopy.isNull()) {
        // Back into the picture's own layout (an indexed one by its nearest palette colours), row by row, so a
        // bitmap over a caller's memory keeps that memory.
        const QImage converted = image.colorCount() > 0
                                     ? bitmap->lockCopy.convertToFormat(image.format(), image.colorTable())
                                     : bitmap->lockCopy.convertToFormat(image.format());
        const QRect area = bitmap->lockArea;
        const qsizetype row_bytes = qsizetype(area.width()) * image.depth() / 8;
        if (image.depth() % 8 == 0) {
            for (int y = 0; y < area.height(); ++y) {
                std::memcpy(image.scanLine(area.y() + y) + qsizetype(area.x()) * image.depth() / 8,
                            converted.constScanLine(y), size_t(row_bytes));
            }
        } else {
            // Pixels narrower than a byte: the whole picture goes through 32 bits and back.
            QImage full = image.convertToFormat(QImage::Format_ARGB32);
            const QImage part = bitmap->lockCopy.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < area.height(); ++y) {
                std::memcpy(full.scanLine(area.y() + y) + qsizetype(area.x()) * 4, part.constScanLine(y),
                            size_t(area.width()) * 4);
            }
            const QImage back = full.convertToFormat(image.format(), image.colorTable());
            for (int y = 0; y < image.height(); ++y)
                std::memcpy(image.scanLine(y), back.constScanLine(y), size_t(image.bytesPerLine()));
        }
    } else if (written && image.format() == QImage::Format_RGB32) {
        auto* row = static_cast<uchar*>(locked->Scan0);
        for (UINT y = 0; y < locked->Height; ++y, row += locked->Stride) {
            for (UINT x = 0; x < locked->Width; ++x)
                row[x * 4 + 3] = 0xFF;
        }
    }
    bitmap->lockCopy = QImage();
    bitmap->lockFlags = 0;
    return Ok;
}

void* GdipAlloc(size_t size)
{
    return ::operator new(size, std::nothrow);
}

void GdipFree(void* ptr)
{
    ::operator delete(ptr);
}

} // extern "C"
