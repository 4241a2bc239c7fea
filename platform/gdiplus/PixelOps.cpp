// The pixel loops whose results are fixed to the byte: unscaled source-over copies and unblended fills.
// Mask transitions end in these, so their rounding is ours and documented (GdiplusInternal.h).
#include <platform/gdiplus/GdiplusInternal.h>

#include <cstring>

namespace {

inline void BlendPixel(uchar* target, const uchar* source, bool target_has_alpha)
{
    const uint32_t a = source[3];
    if (a == 0)
        return;
    if (a == 255) {
        std::memcpy(target, source, 3);
        target[3] = 255;
        return;
    }
    const uint32_t b = target_has_alpha ? target[3] : 255;
    if (b == 255) {
        // Over an opaque pixel the rule reduces to (c_src a + c_dst (255 - a) + 127) / 255, the same
        // result with a constant divisor.
        for (int channel = 0; channel < 3; ++channel)
            target[channel] = uchar((source[channel] * a + target[channel] * (255 - a) + 127) / 255);
        target[3] = 255;
        return;
    }
    const uint32_t s = a * 255;
    const uint32_t t = b * (255 - a);
    const uint32_t sum = s + t;
    for (int channel = 0; channel < 3; ++channel)
        target[channel] = uchar((source[channel] * s + target[channel] * t + sum / 2) / sum);
    target[3] = target_has_alpha ? uchar((sum + 127) / 255) : 255;
}

void BlendRect(QImage& target, const QImage& source, QRect target_rect, QPoint source_offset)
{
    const bool target_has_alpha = target.format() == QImage::Format_ARGB32;
    const bool source_opaque = source.format() == QImage::Format_RGB32;
    const int width = target_rect.width();
    for (int y = target_rect.top(); y <= target_rect.bottom(); ++y) {
        uchar* out = target.scanLine(y) + target_rect.left() * 4;
        const uchar* in = source.constScanLine(y + source_offset.y()) + (target_rect.left() + source_offset.x()) * 4;
        if (source_opaque) {
            std::memcpy(out, in, size_t(width) * 4);
            if (target_has_alpha) {
                for (int x = 0; x < width; ++x)
                    out[x * 4 + 3] = 255;
            }
            continue;
        }
        for (int x = 0; x < width; ++x)
            BlendPixel(out + x * 4, in + x * 4, target_has_alpha);
    }
}

void FillRect(QImage& target, QRect rect, uint32_t pixel)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(target.scanLine(y)) + rect.left();
        std::fill(row, row + rect.width(), pixel);
    }
}

} // namespace

void BlendUnscaled(QImage& target, const QImage& source, QRect source_rect, QPoint destination,
                   const std::optional<QRegion>& clip)
{
    source_rect &= source.rect();
    // Target pixel p shows source pixel p + offset.
    const QPoint offset = source_rect.topLeft() - destination;
    const QRect area = QRect(destination, source_rect.size()) & target.rect();
    if (area.isEmpty())
        return;
    const QImage* pixels = &source;
    QImage converted;
    const uchar* source_start = source.constBits();
    const uchar* source_end = source_start + source.sizeInBytes();
    const uchar* target_start = target.constBits();
    const bool overlaps = source_start < target_start + target.sizeInBytes() && target_start < source_end;
    if (source.format() != QImage::Format_ARGB32 && source.format() != QImage::Format_RGB32) {
        converted = source.convertToFormat(WorkingFormatOf(source));
        pixels = &converted;
    } else if (overlaps) {
        // A bitmap drawn onto itself (or onto pixels it shares) reads from a copy.
        converted = source.copy();
        pixels = &converted;
    }
    if (!clip) {
        BlendRect(target, *pixels, area, offset);
        return;
    }
    for (const QRect& part : clip->intersected(area))
        BlendRect(target, *pixels, part, offset);
}

void FillUnblended(QImage& target, ARGB color, const std::optional<QRegion>& clip)
{
    const uint32_t pixel = target.format() == QImage::Format_RGB32 ? (color | 0xFF000000u) : color;
    if (!clip) {
        FillRect(target, target.rect(), pixel);
        return;
    }
    for (const QRect& part : clip->intersected(target.rect()))
        FillRect(target, part, pixel);
}
