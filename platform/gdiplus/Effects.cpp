// Effects of the flat interface: the blur. A Gaussian-like blur made of three box passes in each direction
// on premultiplied pixels (so transparent pixels lend no colour), with edge pixels repeated outwards.
#include <platform/gdiplus/GdiplusInternal.h>

#include <cmath>
#include <cstring>

namespace {

// One box pass of half-width `radius` along rows (or, through `step`, columns) of premultiplied pixels.
void BoxPass(uchar* first, int count, int lines, qsizetype step, qsizetype line_step, int radius,
             std::vector<uint32_t>& line)
{
    const int window = 2 * radius + 1;
    line.resize(size_t(count) * 4);
    for (int l = 0; l < lines; ++l) {
        uchar* base = first + l * line_step;
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                line[size_t(i) * 4 + c] = base[i * step + c];
        uint32_t sum[4] = {0, 0, 0, 0};
        auto at = [&](int i, int c) { return line[size_t(std::clamp(i, 0, count - 1)) * 4 + c]; };
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c)
                sum[c] += at(i, c);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < 4; ++c) {
                base[i * step + c] = uchar((sum[c] + window / 2) / window);
                sum[c] += at(i + radius + 1, c) - at(i - radius, c);
            }
        }
    }
}

void Blur(QImage& pixels, int radius)
{
    std::vector<uint32_t> line;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(pixels.bits(), pixels.width(), pixels.height(), 4, pixels.bytesPerLine(), radius, line);
        BoxPass(pixels.bits(), pixels.height(), pixels.width(), pixels.bytesPerLine(), 4, radius, line);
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
    QImage work = image.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Blur(work, box);
    // Written back row by row: the bitmap may be a view of a caller's memory that must stay in place.
    const QImage result = work.convertToFormat(image.format());
    const qsizetype bytes = qsizetype(area.width()) * image.depth() / 8;
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(image.scanLine(area.y() + y) + area.x() * image.depth() / 8, result.constScanLine(y), bytes);
    return Ok;
}

} // extern "C"
