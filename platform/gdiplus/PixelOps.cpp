// The pixel loops whose results are fixed to the byte: unscaled source-over copies and unblended fills.
// Mask transitions end in these, so their rounding is ours and documented (GdiplusInternal.h).
#include <platform/base/Processor.h>
#include <platform/gdiplus/GdiplusInternal.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__SSE2__)
// Four pixels by the opaque-target rule, (c_src a + c_dst (255 - a) + 127) / 255, which also gives BlendPixel's
// bytes for a = 0 (the target colour) and a = 255 (the source colour); only the alpha byte of an a = 0 pixel
// must stay as it was. Returns false, having written nothing, when a pixel of an alpha target needs the
// general rule (target alpha below 255 under a source alpha strictly between 0 and 255).
inline bool BlendFourOverOpaque(uchar* target, const uchar* source, bool target_has_alpha)
{
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i alpha_bytes = _mm_set1_epi32(int(0xFF000000u));
    const __m128i colour_bytes = _mm_set1_epi32(0x00FFFFFF);
    const __m128i all_ones = _mm_set1_epi32(-1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i source_clear = _mm_cmpeq_epi32(_mm_and_si128(src, alpha_bytes), zero);
    const __m128i source_opaque = _mm_cmpeq_epi32(_mm_or_si128(src, colour_bytes), all_ones);
    // Whole runs of opaque or clear pixels, as a 3-D render read back onto a frame mostly has: four opaque ones are
    // the source's bytes and four clear ones leave the target as it was, by either rule.
    const int opaque_bytes = _mm_movemask_epi8(source_opaque);
    if (opaque_bytes == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), src);
        return true;
    }
    if (opaque_bytes == 0 && _mm_movemask_epi8(source_clear) == 0xFFFF)
        return true;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target));
    if (target_has_alpha) {
        const __m128i target_opaque = _mm_cmpeq_epi32(_mm_or_si128(dst, colour_bytes), all_ones);
        const __m128i by_opaque_rule = _mm_or_si128(_mm_or_si128(source_clear, source_opaque), target_opaque);
        if (_mm_movemask_epi8(by_opaque_rule) != 0xFFFF)
            return false;
    }
    // In 16-bit lanes, two pixels per register: c_src a + c_dst (255 - a) + 127 is at most 65152. For x below
    // 65536, (x * 0x8081) >> 23 is x / 255 exactly: 0x8081 * 255 = 2^23 + 127, so the product overshoots
    // x * 2^23 / 255 by less than 2^23 / 255, and the quotient's fraction is at most 254/255.
    const __m128i max = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i reciprocal = _mm_set1_epi16(short(0x8081));
    const auto blend_two = [&](__m128i source_words, __m128i target_words) {
        __m128i alpha = _mm_shufflelo_epi16(source_words, _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(source_words, alpha),
                                                        _mm_mullo_epi16(target_words, _mm_sub_epi16(max, alpha))),
                                          half);
        return _mm_srli_epi16(_mm_mulhi_epu16(sum, reciprocal), 7);
    };
    const __m128i low = blend_two(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i high = blend_two(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(low, high), alpha_bytes);
    const __m128i result = _mm_or_si128(_mm_and_si128(source_clear, dst), _mm_andnot_si128(source_clear, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), result);
    return true;
}
#endif

#if defined(__x86_64__)
// The opaque-target rule on two pixels' 16-bit channels in each half of the register, as in BlendFourOverOpaque.
__attribute__((target("avx2"))) inline __m256i BlendWordsOverOpaque(__m256i source_words, __m256i target_words)
{
    __m256i alpha = _mm256_shufflelo_epi16(source_words, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm256_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i sum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(source_words, alpha),
                         _mm256_mullo_epi16(target_words, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha))),
        _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(short(0x8081))), 7);
}

// BlendFourOverOpaque for eight pixels, for processors with AVX2: the same operations on each 16-bit channel (the
// unpacking, shuffles and packing work within each half of the register alike). A 3-D render read back
// translucent ("3D Warp"'s) spent some 15 M instructions a 1280 x 720 frame here four pixels at a time.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline bool
BlendEightOverOpaque(uchar* target, const uchar* source, bool target_has_alpha)
{
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i alpha_bytes = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i colour_bytes = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i all_ones = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i source_clear = _mm256_cmpeq_epi32(_mm256_and_si256(src, alpha_bytes), zero);
    const __m256i source_opaque = _mm256_cmpeq_epi32(_mm256_or_si256(src, colour_bytes), all_ones);
    const auto opaque_bytes = uint32_t(_mm256_movemask_epi8(source_opaque));
    if (opaque_bytes == 0xFFFFFFFFu) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), src);
        return true;
    }
    if (opaque_bytes == 0 && uint32_t(_mm256_movemask_epi8(source_clear)) == 0xFFFFFFFFu)
        return true;
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target));
    if (target_has_alpha) {
        const __m256i target_opaque = _mm256_cmpeq_epi32(_mm256_or_si256(dst, colour_bytes), all_ones);
        const __m256i by_opaque_rule = _mm256_or_si256(_mm256_or_si256(source_clear, source_opaque), target_opaque);
        if (uint32_t(_mm256_movemask_epi8(by_opaque_rule)) != 0xFFFFFFFFu)
            return false;
    }
    const __m256i low = BlendWordsOverOpaque(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
    const __m256i high = BlendWordsOverOpaque(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
    const __m256i blended = _mm256_or_si256(_mm256_packus_epi16(low, high), alpha_bytes);
    const __m256i result =
        _mm256_or_si256(_mm256_and_si256(source_clear, dst), _mm256_andnot_si256(source_clear, blended));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), result);
    return true;
}

// The groups of eight of a row, in a function of their own so that the constants stay in registers: eight that need
// the general rule go four at a time, four that do pixel by pixel. Returns how many pixels it took.
__attribute__((target("avx2"))) int BlendEightsOverOpaque(uchar* out, const uchar* in, int width, bool target_has_alpha)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        if (BlendEightOverOpaque(out + x * 4, in + x * 4, target_has_alpha))
            continue;
        for (int at = x; at < x + 8; at += 4) {
            if (!BlendFourOverOpaque(out + at * 4, in + at * 4, target_has_alpha)) {
                for (int i = at; i < at + 4; ++i)
                    BlendPixel(out + i * 4, in + i * 4, target_has_alpha);
            }
        }
    }
    return x;
}
#endif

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
        int x = 0;
#if defined(__x86_64__)
        if (HasAvx2())
            x = BlendEightsOverOpaque(out, in, width, target_has_alpha);
#endif
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            if (!BlendFourOverOpaque(out + x * 4, in + x * 4, target_has_alpha)) {
                for (int i = x; i < x + 4; ++i)
                    BlendPixel(out + i * 4, in + i * 4, target_has_alpha);
            }
        }
#endif
        for (; x < width; ++x)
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
