// Effects of the flat interface: the blur. A Gaussian-like blur made of three box passes in each direction
// on premultiplied pixels (so transparent pixels lend no colour), with edge pixels repeated outwards.
#include <platform/gdiplus/GdiplusInternal.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// (sum + window / 2) / window for the sums of one box pass, as a 32-bit multiplication: exact for sums of
// bytes over windows below 256 (the rounded-up reciprocal errs by less than 2^16 / 2^24 = 1/256 < 1 / window,
// and the product stays below 256 * 2^24).
struct Divider {
    explicit Divider(int window) : half(uint32_t(window / 2)), reciprocal((uint32_t(1) << 24) / uint32_t(window) + 1) {}
    uint32_t half;
    uint32_t reciprocal;
};

inline uchar Divide(uint32_t sum, Divider divider)
{
    return uchar(((sum + divider.half) * divider.reciprocal) >> 24);
}

// One box pass of half-width `radius` along every row of premultiplied pixels, edge pixels repeated outwards.
// The loops work on plain pointers: unoptimised builds (the sanitizer runs) take them at a usable speed too.
void BoxRows(QImage& pixels, int radius, std::vector<uint32_t>& line)
{
    const int width = pixels.width();
    const Divider divider(2 * radius + 1);
    line.resize(size_t(width) * 4);
    uint32_t* const before = line.data();
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* const row = pixels.scanLine(y);
        for (int i = 0; i < width * 4; ++i)
            before[i] = row[i];
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            const uint32_t* pixel = before + 4 * (i < 0 ? 0 : i >= width ? width - 1 : i);
            for (int c = 0; c < 4; ++c)
                sum[c] += pixel[c];
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t* added = before + 4 * (x + radius + 1 < width ? x + radius + 1 : width - 1);
            const uint32_t* dropped = before + 4 * (x - radius > 0 ? x - radius : 0);
            uchar* out = row + 4 * x;
            for (int c = 0; c < 4; ++c) {
                out[c] = Divide(sum[c], divider);
                sum[c] += added[c] - dropped[c];
            }
        }
    }
}

// The same pass down every column, kept row by row: one running sum per byte of a row. Rows are overwritten
// top to bottom, so the rows the window still needs after that are kept as they were in a ring of 2r + 1.
void BoxColumns(QImage& pixels, int radius, std::vector<uint32_t>& sums, std::vector<uchar>& ring)
{
    const int height = pixels.height();
    const size_t bytes = size_t(pixels.width()) * 4;
    const int kept = 2 * radius + 1;
    const Divider divider(kept);
    ring.resize(bytes * size_t(std::min(kept, height)));
    sums.assign(bytes, 0);
    uchar* const kept_rows = ring.data();
    uint32_t* const sum = sums.data();
    // Row i as it was before the pass, while row `written` is the last one overwritten.
    auto original = [&](int i, int written) -> const uchar* {
        i = std::clamp(i, 0, height - 1);
        return i <= written ? kept_rows + bytes * size_t(i % kept) : pixels.constScanLine(i);
    };
    for (int i = -radius; i <= radius; ++i) {
        const uchar* row = original(i, -1);
        for (size_t b = 0; b < bytes; ++b)
            sum[b] += row[b];
    }
    for (int y = 0; y < height; ++y) {
        uchar* const out = pixels.scanLine(y);
        std::memcpy(kept_rows + bytes * size_t(y % kept), out, bytes);
        for (size_t b = 0; b < bytes; ++b)
            out[b] = Divide(sum[b], divider);
        const uchar* added = original(y + radius + 1, y);
        const uchar* dropped = original(y - radius, y);
        for (size_t b = 0; b < bytes; ++b)
            sum[b] += uint32_t(added[b]) - dropped[b];
    }
}

void Blur(QImage& pixels, int radius)
{
    std::vector<uint32_t> buffer;
    std::vector<uchar> ring;
    for (int pass = 0; pass < 3; ++pass) {
        BoxRows(pixels, radius, buffer);
        BoxColumns(pixels, radius, buffer, ring);
    }
}

} // namespace

extern "C" {

GpStatus GdipCreateEffect(const GUID guid, CGpEffect** effect)
{
    if (!effect)
        return InvalidParameter;
    if (guid != BlurEffectGuid)
        return NotImplemented;
    *effect = new CGpEffect();
    return Ok;
}

GpStatus GdipDeleteEffect(CGpEffect* effect)
{
    if (!effect)
        return InvalidParameter;
    delete effect;
    return Ok;
}

GpStatus GdipSetEffectParameters(CGpEffect* effect, const void* params, UINT size)
{
    if (!effect || !params || size != sizeof(BlurParams))
        return InvalidParameter;
    BlurParams blur;
    std::memcpy(&blur, params, sizeof(blur));
    if (!(blur.radius >= 0 && blur.radius <= 255))
        return InvalidParameter;
    effect->blur = blur;
    return Ok;
}

GpStatus GdipBitmapApplyEffect(GpBitmap* bitmap, CGpEffect* effect, RECT* roi, BOOL /*useAuxData*/, void** auxData,
                               INT* auxDataSize)
{
    if (!bitmap || !effect)
        return InvalidParameter;
    if (auxData)
        *auxData = nullptr;
    if (auxDataSize)
        *auxDataSize = 0;
    if (const Status status = bitmap->ensureDecoded(); status != Ok)
        return status;
    QImage& image = bitmap->image;
    QRect area = image.rect();
    if (roi)
        area &= QRect(QPoint(roi->left, roi->top), QPoint(roi->right - 1, roi->bottom - 1));
    // Three box passes of half-width r spread like a Gaussian of sigma = sqrt(r(r+1)); the radius is taken
    // as about three sigma.
    const double sigma = effect->blur.radius / 3.0;
    const int box = int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    if (area.isEmpty() || box < 1)
        return Ok;
    const QImage::Format format = image.format();
    QImage work = area == image.rect() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       : image.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Blur(work, box);
    // Written back row by row: the bitmap may be a view of a caller's memory that must stay in place.
    work.convertTo(format);
    const qsizetype bytes = qsizetype(area.width()) * image.depth() / 8;
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(image.scanLine(area.y() + y) + area.x() * image.depth() / 8, work.constScanLine(y), bytes);
    return Ok;
}

} // extern "C"
