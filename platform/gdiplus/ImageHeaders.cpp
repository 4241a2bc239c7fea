// The facts of a picture file that Qt's readers give only by decoding it: the resolution a JPEG, PNG or BMP
// header declares, and the frame delays of a GIF. Only headers and block lengths are read, never pixel data,
// and every length is checked against the bytes there are.
#include <platform/gdiplus/GdiplusInternal.h>

#include <QFile>

#include <cstring>

namespace {

constexpr qint64 kHeaderBytes = 64 * 1024;
constexpr double kInchesPerMeter = 0.0254;

uint32_t BigEndian(const uchar* bytes, int count)
{
    uint32_t value = 0;
    for (int index = 0; index < count; ++index)
        value = (value << 8) | bytes[index];
    return value;
}

uint32_t LittleEndian(const uchar* bytes, int count)
{
    uint32_t value = 0;
    for (int index = count - 1; index >= 0; --index)
        value = (value << 8) | bytes[index];
    return value;
}

void SetDpi(GpImage& image, double x, double y)
{
    if (x <= 0 || y <= 0)
        return;
    image.dpiX = x;
    image.dpiY = y;
    image.hasRealDpi = true;
}

// JFIF's density segment (units 1: per inch, 2: per centimetre; 0 gives only the aspect ratio).
void ReadJpeg(GpImage& image, const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype at = 2;
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const uchar marker = bytes[at + 1];
        const qsizetype length = BigEndian(bytes + at + 2, 2);
        if (marker == 0xDA || length < 2)
            return;
        const uchar* segment = bytes + at + 4;
        if (marker == 0xE0 && at + 2 + length <= size && length >= 16 && std::memcmp(segment, "JFIF\0", 5) == 0) {
            const uchar units = segment[7];
            const double scale = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
            SetDpi(image, BigEndian(segment + 8, 2) * scale, BigEndian(segment + 10, 2) * scale);
            return;
        }
        at += 2 + length;
    }
}

// The pHYs chunk in pixels per metre (unit 1).
void ReadPng(GpImage& image, const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype at = 8;
    while (at + 8 <= size) {
        const qsizetype length = BigEndian(bytes + at, 4);
        const QByteArray type = data.mid(at + 4, 4);
        if (type == "IDAT" || length > size)
            return;
        if (type == "pHYs" && length == 9 && at + 8 + 9 <= size) {
            const uchar* chunk = bytes + at + 8;
            if (chunk[8] == 1)
                SetDpi(image, BigEndian(chunk, 4) * kInchesPerMeter, BigEndian(chunk + 4, 4) * kInchesPerMeter);
            return;
        }
        at += 12 + length;
    }
}

// The information header's pixels per metre.
void ReadBmp(GpImage& image, const QByteArray& data)
{
    if (data.size() < 46)
        return;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const auto x = int32_t(LittleEndian(bytes + 38, 4));
    const auto y = int32_t(LittleEndian(bytes + 42, 4));
    SetDpi(image, x * kInchesPerMeter, y * kInchesPerMeter);
}

// Skips data sub-blocks from `at`; the position after the terminator, or -1 past the end.
qsizetype SkipSubBlocks(const uchar* bytes, qsizetype size, qsizetype at)
{
    while (at < size) {
        const uchar length = bytes[at];
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return -1;
}

// One delay per image, from the graphic control extension before it (0 when there is none).
void ReadGif(GpImage& image, const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    if (size < 13)
        return;
    qsizetype at = 13;
    if (bytes[10] & 0x80)
        at += 3 * (qsizetype(2) << (bytes[10] & 7));
    UINT pending = 0;
    std::vector<UINT> delays;
    while (at >= 0 && at < size) {
        const uchar block = bytes[at];
        if (block == 0x3B)
            break;
        if (block == 0x21 && at + 2 < size) {
            if (bytes[at + 1] == 0xF9 && at + 7 < size && bytes[at + 2] >= 4)
                pending = LittleEndian(bytes + at + 4, 2);
            at = SkipSubBlocks(bytes, size, at + 2);
        } else if (block == 0x2C && at + 10 < size) {
            const uchar packed = bytes[at + 9];
            at += 10;
            if (packed & 0x80)
                at += 3 * (qsizetype(2) << (packed & 7));
            delays.push_back(pending);
            pending = 0;
            at = at < size ? SkipSubBlocks(bytes, size, at + 1) : -1;
        } else {
            break;
        }
    }
    image.frameDelays = std::move(delays);
}

} // namespace

void ReadHeaderFacts(GpImage& image)
{
    QByteArray data = image.bytes;
    if (!image.path.isEmpty()) {
        QFile file(image.path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // A GIF's delays are spread over the file; the other headers sit at its start.
        data = file.read(image.codec == "gif" ? file.size() : kHeaderBytes);
    }
    if (image.codec == "jpeg" || image.codec == "jpg")
        ReadJpeg(image, data);
    else if (image.codec == "png")
        ReadPng(image, data);
    else if (image.codec == "bmp")
        ReadBmp(image, data);
    else if (image.codec == "gif")
        ReadGif(image, data);
}

extern "C" {

GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution)
{
    if (!image || !resolution)
        return InvalidParameter;
    *resolution = REAL(image->dpiX);
    return Ok;
}

GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution)
{
    if (!image || !resolution)
        return InvalidParameter;
    *resolution = REAL(image->dpiY);
    return Ok;
}

GpStatus GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count)
{
    if (!image || !count)
        return InvalidParameter;
    *count = 1;
    return Ok;
}

GpStatus GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensions, UINT count)
{
    if (!image || !dimensions || count != 1)
        return InvalidParameter;
    // A GIF's frames are moments of an animation; every other picture has pages (one for most formats).
    dimensions[0] = image->codec == "gif" ? FrameDimensionTime : FrameDimensionPage;
    return Ok;
}

GpStatus GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size)
{
    if (!image || !size)
        return InvalidParameter;
    if (id != PropertyTagFrameDelay || image->frameDelays.empty())
        return PropertyNotFound;
    *size = UINT(sizeof(PropertyItem) + sizeof(UINT) * image->frameDelays.size());
    return Ok;
}

GpStatus GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* buffer)
{
    UINT needed = 0;
    if (const Status status = GdipGetPropertyItemSize(image, id, &needed); status != Ok)
        return status;
    if (!buffer || size < needed)
        return InvalidParameter;
    // The values follow the record in the caller's block.
    auto* values = reinterpret_cast<BYTE*>(buffer) + sizeof(PropertyItem);
    std::memcpy(values, image->frameDelays.data(), sizeof(UINT) * image->frameDelays.size());
    buffer->id = id;
    buffer->length = ULONG(sizeof(UINT) * image->frameDelays.size());
    buffer->type = PropertyTagTypeLong;
    buffer->value = values;
    return Ok;
}

} // extern "C"
