// BGRA to YUV 4:2:0: integer coefficients in 1/32768, the same sums in the vector lanes as in the scalar tail.
#include <outside/encodrift/PictureConversion.h>

#include <platform/base/Processor.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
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

#if defined(__SSE2__)
// The loops below are built for AVX2 alone and called only where the processor has it. Every sum in them is exact
// in its lane, as in the 128-bit loops, so the order they are added in does not change a byte.

// Eight pixels' luma values as 32-bit lanes, in order: each pixel's B*by + G*gy and R*ry side by side, added pairwise.
__attribute__((target("avx2"))) __m256i LumaEight(const uint8_t* pixels, __m256i weights, __m256i bias)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    // Widening works within the 128-bit halves: pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, which the pairwise adds put
    // back in order.
    const __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi8(bytes, zero), weights);
    const __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi8(bytes, zero), weights);
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_hadd_epi32(low, high), bias), kShift);
}

// LumaRow's leading pixels 32 at a time; returns how many it did.
__attribute__((target("avx2"))) int LumaThirtyTwo(const uint8_t* row, int width, const Coefficients& c, uint8_t* out)
{
    const __m256i weights =
        _mm256_setr_epi16(c.by, c.gy, c.ry, 0, c.by, c.gy, c.ry, 0, c.by, c.gy, c.ry, 0, c.by, c.gy, c.ry, 0);
    const __m256i bias = _mm256_set1_epi32(kLumaBias);
    // Packing works within the halves: groups of four pixels 0, 2, 4, 6 | 1, 3, 5, 7, put in order here.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const uint8_t* pixels = row + size_t(x) * 4;
        const __m256i first =
            _mm256_packs_epi32(LumaEight(pixels, weights, bias), LumaEight(pixels + 32, weights, bias));
        const __m256i second =
            _mm256_packs_epi32(LumaEight(pixels + 64, weights, bias), LumaEight(pixels + 96, weights, bias));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, second), order));
    }
    return x;
}

// Four chroma samples' channel sums (eight pixels of the four rows at `offset` bytes), 16-bit: samples 0, 1 | 2, 3.
// Inlined: as a call (two per sixteen pixels of a row) it cost a tenth of the conversion's instructions.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i ChromaSumsFour(const uint8_t* const rows[4],
                                                                                     size_t offset)
{
    const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[0] + offset));
    const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[1] + offset));
    const __m256i r2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2] + offset));
    const __m256i r3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[3] + offset));
    // The row weights 1, 3 and 3, 1 as byte pairs: each channel of two rows interleaved, multiplied and added in
    // one step, at most 4 * 255 per lane.
    const __m256i upper = _mm256_set1_epi16(0x0301);
    const __m256i lower = _mm256_set1_epi16(0x0103);
    // Pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, each channel summed down the four rows.
    const __m256i low = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(r0, r1), upper),
                                         _mm256_maddubs_epi16(_mm256_unpacklo_epi8(r2, r3), lower));
    const __m256i high = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(r0, r1), upper),
                                          _mm256_maddubs_epi16(_mm256_unpackhi_epi8(r2, r3), lower));
    // Each pair of neighbours summed, at most 16 * 255 as in the 128-bit loop.
    return _mm256_add_epi16(_mm256_unpacklo_epi64(low, high), _mm256_unpackhi_epi64(low, high));
}

// Eight chroma samples' values as 32-bit lanes, in order, from their channel sums (samples 0, 1 | 4, 5 in `low`,
// 2, 3 | 6, 7 in `high`).
__attribute__((target("avx2"))) __m256i ChromaValues(__m256i low, __m256i high, __m256i weights, __m256i bias)
{
    const __m256i sums = _mm256_hadd_epi32(_mm256_madd_epi16(low, weights), _mm256_madd_epi16(high, weights));
    return _mm256_srai_epi32(_mm256_add_epi32(sums, bias), kChromaShift);
}

// ChromaRow's leading samples eight at a time (sixteen pixels of each row), whole pairs only; returns how many it did.
__attribute__((target("avx2"))) int ChromaEight(const uint8_t* const rows[4], int width, const Coefficients& c,
                                                uint8_t* u, uint8_t* v)
{
    const __m256i u_weights =
        _mm256_setr_epi16(c.bu, c.gu, c.ru, 0, c.bu, c.gu, c.ru, 0, c.bu, c.gu, c.ru, 0, c.bu, c.gu, c.ru, 0);
    const __m256i v_weights =
        _mm256_setr_epi16(c.bv, c.gv, c.rv, 0, c.bv, c.gv, c.rv, 0, c.bv, c.gv, c.rv, 0, c.bv, c.gv, c.rv, 0);
    const __m256i bias = _mm256_set1_epi32(kChromaBias);
    // Packing works within the halves: bytes u0-3 v0-3 | u4-7 v4-7 lead them, gathered here into u0-7 v0-7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; 2 * i + 16 <= width; i += 8) {
        const __m256i first = ChromaSumsFour(rows, size_t(i) * 8);       // samples 0, 1 | 2, 3
        const __m256i second = ChromaSumsFour(rows, size_t(i) * 8 + 32); // samples 4, 5 | 6, 7
        // Samples 0, 1 | 4, 5 and 2, 3 | 6, 7, so that the pairwise adds leave them in order.
        const __m256i low = _mm256_permute2x128_si256(first, second, 0x20);
        const __m256i high = _mm256_permute2x128_si256(first, second, 0x31);
        const __m256i words =
            _mm256_packs_epi32(ChromaValues(low, high, u_weights, bias), ChromaValues(low, high, v_weights, bias));
        const __m128i bytes =
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), order));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + i), bytes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + i), _mm_unpackhi_epi64(bytes, bytes));
    }
    return i;
}
#endif

void LumaRow(const uint8_t* row, int width, const Coefficients& c, bool wide_lanes, uint8_t* out)
{
    int x = 0;
#if defined(__SSE2__)
    if (wide_lanes)
        x = LumaThirtyTwo(row, width, c, out);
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
void ChromaRow(const uint8_t* const rows[4], int width, const Coefficients& c, bool wide_lanes, uint8_t* u, uint8_t* v)
{
    constexpr int16_t kRowWeights[4] = {1, 3, 3, 1};
    const int chroma_width = (width + 1) / 2;
    int i = 0;
#if defined(__SSE2__)
    if (wide_lanes)
        i = ChromaEight(rows, width, c, u, v);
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
                         const YuvPlanes& planes, VectorLanes lanes)
{
    if (!bgra || width <= 0 || height <= 0)
        return;
    const Coefficients c = CoefficientsFor(hd_colours);
    const bool wide_lanes = lanes == VectorLanes::Widest && HasAvx2();
    const auto row = [&](int y) { return bgra + ptrdiff_t(std::clamp(y, 0, height - 1)) * stride; };
    // A chroma row right after its two luma rows, so the rows it reads are still in the cache.
    for (int j = 0; j < (height + 1) / 2; ++j) {
        for (int y = 2 * j; y < std::min(2 * j + 2, height); ++y)
            LumaRow(row(y), width, c, wide_lanes, planes.data[0] + ptrdiff_t(y) * planes.linesize[0]);
        const uint8_t* const rows[4] = {row(2 * j - 1), row(2 * j), row(2 * j + 1), row(2 * j + 2)};
        ChromaRow(rows, width, c, wide_lanes, planes.data[1] + ptrdiff_t(j) * planes.linesize[1],
                  planes.data[2] + ptrdiff_t(j) * planes.linesize[2]);
    }
}
