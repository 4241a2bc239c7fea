// BGRA to YUV 4:2:0: integer coefficients in 1/32768, the same sums in the vector lanes as in the scalar tail.
#include <outside/encodrift/PictureConversion.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kShift = 15;
// Luma: a pixel's weighted sum in 1/32768 plus 16 and a half; chroma: the sum of eight pixels with total weight
// 16 in 1/32768 plus 128 and a half.
constexpr int32_t kLumaBias = (16 << kShift) + (1 << (kShift - 1));
constexpr int kChromaShift = kShift + 4;
constexpr int32_t kChromaBias = (128 << kChromaShift) + (1 << (kChromaShift - 1));

struct Coefficients {
    int16_t ry, gy, by, ru, gu, bu, rv, gv, bv;
};

Coefficients CoefficientsFor(bool hd_colours)
{
    const double kr = hd_colours ? 0.2126 : 0.299;
    const double kb = hd_colours ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    // Limited range: luma spans 219 levels, chroma 224.
    const double luma = 219.0 / 255.0 * (1 << kShift);
    const double chroma = 224.0 / 255.0 * (1 << kShift);
    const auto round = [](double value) { return static_cast<int16_t>(std::lround(value)); };
    return Coefficients{round(kr * luma),
                        round(kg * luma),
                        round(kb * luma),
                        round(-0.5 * kr / (1 - kb) * chroma),
                        round(-0.5 * kg / (1 - kb) * chroma),
                        round(0.5 * chroma),
                        round(0.5 * chroma),
                        round(-0.5 * kg / (1 - kr) * chroma),
                        round(-0.5 * kb / (1 - kr) * chroma)};
}

uint8_t Clamp(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

void LumaRow(const uint8_t* row, int width, const Coefficients& c, uint8_t* out)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_setr_epi16(c.by, c.gy, c.ry, 0, c.by, c.gy, c.ry, 0);
    const __m128i bias = _mm_set1_epi32(kLumaBias);
    // Four pixels' sums: each pixel's B*by + G*gy and R*ry side by side, added, the totals gathered.
    const auto sums = [&](const uint8_t* pixels) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weights);
        __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weights);
        low = _mm_add_epi32(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
        high = _mm_add_epi32(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128 totals = _mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(2, 0, 2, 0));
        return _mm_srai_epi32(_mm_add_epi32(_mm_castps_si128(totals), bias), kShift);
    };
    for (; x + 16 <= width; x += 16) {
        const uint8_t* pixels = row + size_t(x) * 4;
        const __m128i first = _mm_packs_epi32(sums(pixels), sums(pixels + 16));
        const __m128i second = _mm_packs_epi32(sums(pixels + 32), sums(pixels + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
    }
#endif
    for (; x < width; ++x) {
        const uint8_t* p = row + size_t(x) * 4;
        out[x] = Clamp((c.ry * p[2] + c.gy * p[1] + c.by * p[0] + kLumaBias) >> kShift);
    }
}

// Chroma row j from source rows 2j - 1 .. 2j + 2 (`rows`, edge rows repeated), weighted 1, 3, 3, 1.
void ChromaRow(const uint8_t* const rows[4], int width, const Coefficients& c, uint8_t* u, uint8_t* v)
{
    constexpr int16_t kRowWeights[4] = {1, 3, 3, 1};
    const int chroma_width = (width + 1) / 2;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i u_weights = _mm_setr_epi16(c.bu, c.gu, c.ru, 0, c.bu, c.gu, c.ru, 0);
    const __m128i v_weights = _mm_setr_epi16(c.bv, c.gv, c.rv, 0, c.bv, c.gv, c.rv, 0);
    const __m128i bias = _mm_set1_epi32(kChromaBias);
    // Two chroma samples' channel sums (16-bit, at most 16 * 255) to their values, as 32-bit lanes 0 and 2.
    const auto value = [&](__m128i sums, __m128i weights) {
        const __m128i products = _mm_madd_epi16(sums, weights);
        return _mm_add_epi32(products, _mm_shuffle_epi32(products, _MM_SHUFFLE(2, 3, 0, 1)));
    };
    const auto gather = [&](__m128i first, __m128i second) {
        const __m128 both = _mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128i values = _mm_srai_epi32(_mm_add_epi32(_mm_castps_si128(both), bias), kChromaShift);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, values), zero);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    };
    // Four chroma samples (eight pixels of each row) at a time, whole pairs only.
    for (; 2 * i + 8 <= width; i += 4) {
        __m128i first = zero;  // samples i and i + 1
        __m128i second = zero; // samples i + 2 and i + 3
        for (int k = 0; k < 4; ++k) {
            const uint8_t* pixels = rows[k] + size_t(i) * 8;
            const __m128i weight = _mm_set1_epi16(kRowWeights[k]);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16));
            const __m128i a_low = _mm_unpacklo_epi8(a, zero);
            const __m128i a_high = _mm_unpackhi_epi8(a, zero);
            const __m128i b_low = _mm_unpacklo_epi8(b, zero);
            const __m128i b_high = _mm_unpackhi_epi8(b, zero);
            // Each pair of neighbours summed: pixels 0 + 1 in the low half, 2 + 3 in the high one.
            const __m128i a_pairs = _mm_add_epi16(_mm_unpacklo_epi64(a_low, a_high), _mm_unpackhi_epi64(a_low, a_high));
            const __m128i b_pairs = _mm_add_epi16(_mm_unpacklo_epi64(b_low, b_high), _mm_unpackhi_epi64(b_low, b_high));
            first = _mm_add_epi16(first, _mm_mullo_epi16(a_pairs, weight));
            second = _mm_add_epi16(second, _mm_mullo_epi16(b_pairs, weight));
        }
        const uint32_t u_bytes = gather(value(first, u_weights), value(second, u_weights));
        const uint32_t v_bytes = gather(value(first, v_weights), value(second, v_weights));
        std::copy_n(reinterpret_cast<const uint8_t*>(&u_bytes), 4, u + i);
        std::copy_n(reinterpret_cast<const uint8_t*>(&v_bytes), 4, v + i);
    }
#endif
    for (; i < chroma_width; ++i) {
        const int left = 2 * i;
        const int right = std::min(left + 1, width - 1);
        int32_t sum_b = 0;
        int32_t sum_g = 0;
        int32_t sum_r = 0;
        for (int k = 0; k < 4; ++k) {
            const uint8_t* a = rows[k] + size_t(left) * 4;
            const uint8_t* b = rows[k] + size_t(right) * 4;
            sum_b += kRowWeights[k] * (a[0] + b[0]);
            sum_g += kRowWeights[k] * (a[1] + b[1]);
            sum_r += kRowWeights[k] * (a[2] + b[2]);
        }
        u[i] = Clamp((c.ru * sum_r + c.gu * sum_g + c.bu * sum_b + kChromaBias) >> kChromaShift);
        v[i] = Clamp((c.rv * sum_r + c.gv * sum_g + c.bv * sum_b + kChromaBias) >> kChromaShift);
    }
}

} // namespace

void ConvertBgraToYuv420(const uint8_t* bgra, ptrdiff_t stride, int width, int height, bool hd_colours,
                         const YuvPlanes& planes)
{
    if (!bgra || width <= 0 || height <= 0)
        return;
    const Coefficients c = CoefficientsFor(hd_colours);
    const auto row = [&](int y) { return bgra + ptrdiff_t(std::clamp(y, 0, height - 1)) * stride; };
    // A chroma row right after its two luma rows, so the rows it reads are still in the cache.
    for (int j = 0; j < (height + 1) / 2; ++j) {
        for (int y = 2 * j; y < std::min(2 * j + 2, height); ++y)
            LumaRow(row(y), width, c, planes.data[0] + ptrdiff_t(y) * planes.linesize[0]);
        const uint8_t* const rows[4] = {row(2 * j - 1), row(2 * j), row(2 * j + 1), row(2 * j + 2)};
        ChromaRow(rows, width, c, planes.data[1] + ptrdiff_t(j) * planes.linesize[1],
                  planes.data[2] + ptrdiff_t(j) * planes.linesize[2]);
    }
}
