// FrameResampler: separable bilinear scaling of whole opaque frames.
#include <outside/quorrel/FrameResampler.h>

#include <platform/base/Processor.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

using namespace Gdiplus;

namespace {

bool Has32BitPixels(const CBitMapEx& bitmap)
{
    return bitmap.Bits() && (bitmap.Format() == PixelFormat32bppRGB || bitmap.Format() == PixelFormat32bppARGB);
}

// The modes a smooth draw runs with; the others pick the nearest pixel.
bool Smooths(int mode)
{
    return mode != InterpolationModeLowQuality && mode != InterpolationModeNearestNeighbor;
}

// The modes whose draw averages a source reduced below 2/3 down first; the other smooth modes blend the two
// pixels about each target pixel's centre at any scale, as the taps here do.
bool Prefilters(int mode)
{
    return mode == InterpolationModeHighQuality || mode == InterpolationModeBicubic ||
           mode == InterpolationModeHighQualityBicubic;
}

// A pixel of margin keeps clear of the raster engine's own rounding of the sizes.
bool ReducedNearTwoThirds(REAL source_size, INT target_size)
{
    return REAL(target_size) * 3 < (source_size + 1) * 2;
}

// A part worked out from fractions of the picture (a pan-and-zoom's) may end a rounding error past its right or
// bottom edge: 3.5754 + 1916.4247 of a 1920-pixel row. The taps never read past the last pixel, and an overshoot
// under 1/256 of a pixel moves no weight, so such a part is taken as ending at the edge.
constexpr REAL kEdgeRounding = 1.0f / 256;

bool InsideSource(const CBitMapEx& source, const RectF& part)
{
    return part.Width > 0 && part.Height > 0 && part.X >= 0 && part.Y >= 0 &&
           part.X + part.Width <= REAL(source.Width()) + kEdgeRounding &&
           part.Y + part.Height <= REAL(source.Height()) + kEdgeRounding;
}

// Whether every pixel the part's taps may read is opaque: then the draw replaces the target's pixels whatever
// they were, and straight and premultiplied alpha agree.
bool PartOpaque(const CBitMapEx& source, const RectF& part)
{
    if (source.Format() == PixelFormat32bppRGB)
        return true;
    const INT left = INT(part.X);
    const INT top = INT(part.Y);
    const INT right = std::min(source.Width(), INT(std::ceil(part.X + part.Width)) + 1);
    const INT bottom = std::min(source.Height(), INT(std::ceil(part.Y + part.Height)) + 1);
    uint32_t all = 0xFFFFFFFFu;
    for (INT y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(source.Bits() + size_t(y) * size_t(source.Stride()));
        for (INT x = left; x < right; ++x)
            all &= row[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
}

// Byte-wide blends of a and b by b's weight out of 256, cut off as the raster engine's; loops of this shape
// vectorise.
void BlendRows(const uint8_t* a, const uint8_t* b, uint16_t weight, uint8_t* out, size_t count)
{
    const uint16_t keep = uint16_t(256 - weight);
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t((a[i] * keep + b[i] * weight) >> 8);
}

#if defined(__SSE2__)
// The blend of BlendRows on 16-bit words, the second's weight given as 128 times it (0 to 32640): the same bytes,
// in fewer steps than two products and a sum. It is a + floor((b - a) * weight / 256), exact because a * 256 is a
// whole multiple of 256, and that floor is one signed high multiply: 2 (b - a) fits 16 bits as -510..510, and its
// product with 128 * weight is (b - a) * weight * 256. The result is a level, 0 to 255, so it packs back as it is.
inline __m128i BlendWords(__m128i first, __m128i second, __m128i scaled_weight)
{
    const __m128i twice_step = _mm_slli_epi16(_mm_sub_epi16(second, first), 1);
    return _mm_add_epi16(first, _mm_mulhi_epi16(twice_step, scaled_weight));
}

__attribute__((target("avx2"))) inline __m256i BlendWords(__m256i first, __m256i second, __m256i scaled_weight)
{
    const __m256i twice_step = _mm256_slli_epi16(_mm256_sub_epi16(second, first), 1);
    return _mm256_add_epi16(first, _mm256_mulhi_epi16(twice_step, scaled_weight));
}

// BlendRows in 256-bit lanes, where the processor has AVX2: the loop that reads every pixel of a photo's rows.
__attribute__((target("avx2"))) void BlendRowsAvx2(const uint8_t* a, const uint8_t* b, uint16_t weight, uint8_t* out,
                                                   size_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i scaled_weight = _mm256_set1_epi16(int16_t(weight * 128));
    // Widening against zero and packing back both work within 128-bit halves, so the bytes come out in order.
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i low =
            BlendWords(_mm256_unpacklo_epi8(above, zero), _mm256_unpacklo_epi8(below, zero), scaled_weight);
        const __m256i high =
            BlendWords(_mm256_unpackhi_epi8(above, zero), _mm256_unpackhi_epi8(below, zero), scaled_weight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    BlendRows(a + i, b + i, weight, out + i, count - i);
}

__attribute__((target("avx512bw"))) inline __m512i BlendWords(__m512i first, __m512i second, __m512i scaled_weight)
{
    const __m512i twice_step = _mm512_slli_epi16(_mm512_sub_epi16(second, first), 1);
    return _mm512_add_epi16(first, _mm512_mulhi_epi16(twice_step, scaled_weight));
}

// BlendRowsAvx2 in 512-bit lanes, where the processor has AVX512BW; the rest of the row in 256-bit ones.
__attribute__((target("avx512bw"))) void BlendRowsAvx512(const uint8_t* a, const uint8_t* b, uint16_t weight,
                                                         uint8_t* out, size_t count)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i scaled_weight = _mm512_set1_epi16(int16_t(weight * 128));
    // Widening and packing work within 128-bit quarters, so the bytes come out in order as in BlendRowsAvx2.
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i above = _mm512_loadu_si512(a + i);
        const __m512i below = _mm512_loadu_si512(b + i);
        const __m512i low =
            BlendWords(_mm512_unpacklo_epi8(above, zero), _mm512_unpacklo_epi8(below, zero), scaled_weight);
        const __m512i high =
            BlendWords(_mm512_unpackhi_epi8(above, zero), _mm512_unpackhi_epi8(below, zero), scaled_weight);
        _mm512_storeu_si512(out + i, _mm512_packus_epi16(low, high));
    }
    // The pieces of a row are whole steps but for its last.
    if (i < count)
        BlendRowsAvx2(a + i, b + i, weight, out + i, count - i);
}
#else
void BlendRowsAvx2(const uint8_t* a, const uint8_t* b, uint16_t weight, uint8_t* out, size_t count)
{
    BlendRows(a, b, weight, out, count);
}

void BlendRowsAvx512(const uint8_t* a, const uint8_t* b, uint16_t weight, uint8_t* out, size_t count)
{
    BlendRows(a, b, weight, out, count);
}
#endif

// Asks for the cache lines of `bytes` from `from` to be loaded, without waiting for them.
void Prefetch(const BYTE* from, size_t bytes)
{
    constexpr size_t kCacheLine = 64;
    for (size_t offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(from + offset);
}

// A target row's source rows: the first, and the second when it has weight; else the first twice.
struct RowPair {
    INT first;
    INT second;
};

// Where the next target row's source rows start that the current one does not read too (those are in the cache).
struct RowsAhead {
    const BYTE* rows[2] = {};
    size_t count = 0;
};

RowsAhead NewRows(RowPair current, RowPair next, const BYTE* bits, size_t stride, size_t left_bytes)
{
    const auto read_now = [&](INT row) { return row == current.first || row == current.second; };
    RowsAhead ahead;
    if (!read_now(next.first))
        ahead.rows[ahead.count++] = bits + size_t(next.first) * stride + left_bytes;
    if (next.second != next.first && !read_now(next.second))
        ahead.rows[ahead.count++] = bits + size_t(next.second) * stride + left_bytes;
    return ahead;
}

// The bytes of a row blended down between two sets of requests for the next rows' lines: four lines of each.
constexpr size_t kPieceBytes = 256;

} // namespace

FrameResampler::FrameResampler(VectorLanes lanes) : m_wideLanes(lanes == VectorLanes::Widest && HasAvx2()) {}

bool FrameResampler::Takes(const CBitMapEx& target, const CBitMapEx& source, int mode)
{
    return source.Bits() && Takes(target, source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())), mode);
}

bool FrameResampler::Takes(const CBitMapEx& target, const CBitMapEx& source, const RectF& part, int mode)
{
    return Takes(target, source, part, mode, false);
}

bool FrameResampler::Takes(const CBitMapEx& target, const CBitMapEx& source, const RectF& part, int mode,
                           bool source_opaque)
{
    const bool averaged_first = Prefilters(mode) && (ReducedNearTwoThirds(part.Width, target.Width()) ||
                                                     ReducedNearTwoThirds(part.Height, target.Height()));
    return Has32BitPixels(target) && Has32BitPixels(source) && Smooths(mode) && InsideSource(source, part) &&
           !averaged_first && (source_opaque || PartOpaque(source, part));
}

bool FrameResampler::Opaque(const CBitMapEx& source)
{
    return Has32BitPixels(source) && PartOpaque(source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())));
}

std::vector<FrameResampler::Tap> FrameResampler::Taps(REAL offset, REAL size, INT source_size, INT target_size)
{
    std::vector<Tap> taps(static_cast<size_t>(target_size));
    const double scale = double(size) / double(target_size);
    const auto step = int64_t(scale * 65536.0);
    const int64_t start = int64_t((double(offset) + 0.5 * scale) * 65536.0) - 32768;
    // Pixels outside the part never show: its edge pixels repeat, as the raster engine draws a part.
    const INT lowest = std::clamp(INT(std::floor(offset)), 0, source_size - 1);
    const INT highest = std::clamp(INT(std::ceil(offset + size)) - 1, lowest, source_size - 1);
    for (INT i = 0; i < target_size; ++i) {
        // The target pixel's centre in source pixels from the first source pixel's centre, in 1/65536 and
        // the weight in 1/256 cut off, as the raster engine's bilinear fetch has them: the frames keep their
        // bytes to within a level where they are equal.
        const int64_t position = start + i * step;
        const INT first = INT(std::clamp<int64_t>(position >> 16, lowest, highest));
        const bool inside = (position >> 16) >= lowest && first < highest;
        taps[size_t(i)] = inside ? Tap{first, first + 1, uint16_t((position & 0xFFFF) >> 8)} : Tap{first, first, 0};
    }
    return taps;
}

void FrameResampler::Prepare(const CBitMapEx& target, const CBitMapEx& source, const RectF& part)
{
    const Layout layout{source.Width(), source.Height(), target.Width(), target.Height(),
                        part.X,         part.Y,          part.Width,     part.Height};
    if (layout == m_layout)
        return;
    m_layout = layout;
    m_columns = Taps(part.X, part.Width, source.Width(), target.Width());
    // A tap that takes all of its first pixel may read the next one too (its weight is 0) where the row has one:
    // then nearly every tap reads two neighbours, which load together. Taps only grow, so those come first.
    m_adjacentTaps = 0;
    for (Tap& tap : m_columns) {
        if (tap.weight == 0 && tap.first + 1 < source.Width())
            tap.second = tap.first + 1;
        if (tap.second == tap.first + 1 && m_adjacentTaps == size_t(&tap - m_columns.data()))
            ++m_adjacentTaps;
    }
    m_rows = Taps(part.Y, part.Height, source.Height(), target.Height());
    m_byteWeights.resize(size_t(target.Width()) * 4);
    for (size_t x = 0; x < m_columns.size(); ++x)
        std::fill_n(m_byteWeights.begin() + std::ptrdiff_t(x * 4), 4, uint16_t(m_columns[x].weight * 128));
    m_blendedRow.resize(size_t(source.Width()));
    // The steps of eight adjacent taps whose pixels lie within 32 of a row, from its first column on: each then
    // gathers its pairs from two loads. A reduction by more than about four never fits, nor the steps whose 32
    // pixels would reach past the row's end.
    m_stepFirst.clear();
    m_stepPairs.clear();
    if (m_wideLanes && HasAvx512Bw()) {
        for (size_t x = 0; x + 8 <= m_adjacentTaps; x += 8) {
            const INT first = m_columns[x].first;
            if (m_columns[x + 7].second - first >= 32 || first + 32 > source.Width())
                break;
            m_stepFirst.push_back(first);
            for (size_t i = 0; i < 8; ++i)
                m_stepPairs.push_back(m_columns[x + i].first - first);
            for (size_t i = 0; i < 8; ++i)
                m_stepPairs.push_back(m_columns[x + i].second - first);
        }
    }
}

void FrameResampler::BlendAcross(const uint32_t* pixels, uint8_t* out)
{
    const size_t count = m_columns.size();
    const Tap* taps = m_columns.data();
    const uint16_t* weights = m_byteWeights.data();
    size_t x = 0;
#if defined(__SSE2__)
    if (!m_stepFirst.empty())
        x = BlendEightAcrossAvx512(pixels, out);
    if (m_wideLanes)
        x = BlendEightAcross(pixels, out, x);
    // Four target pixels at a time in 16-bit lanes (BlendWords), the bytes exactly as the byte loop below makes them.
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const Tap* t = taps + x;
        __m128i left;
        __m128i right;
        if (x + 4 <= m_adjacentTaps) {
            // Each pair is one 8-byte load; the four pairs are then sorted into left and right pixels.
            const auto pair = [&](int i) {
                return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + t[i].first));
            };
            const __m128 first_two = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
            const __m128 last_two = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
            left = _mm_castps_si128(_mm_shuffle_ps(first_two, last_two, _MM_SHUFFLE(2, 0, 2, 0)));
            right = _mm_castps_si128(_mm_shuffle_ps(first_two, last_two, _MM_SHUFFLE(3, 1, 3, 1)));
        } else {
            left = _mm_setr_epi32(int(pixels[t[0].first]), int(pixels[t[1].first]), int(pixels[t[2].first]),
                                  int(pixels[t[3].first]));
            right = _mm_setr_epi32(int(pixels[t[0].second]), int(pixels[t[1].second]), int(pixels[t[2].second]),
                                   int(pixels[t[3].second]));
        }
        const __m128i weight_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + x * 4));
        const __m128i weight_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + x * 4 + 8));
        const __m128i low = BlendWords(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero), weight_low);
        const __m128i high = BlendWords(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero), weight_high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) {
        const auto* a = reinterpret_cast<const uint8_t*>(pixels + taps[x].first);
        const auto* b = reinterpret_cast<const uint8_t*>(pixels + taps[x].second);
        BlendRows(a, b, taps[x].weight, out + x * 4, 4);
    }
}

#if defined(__SSE2__)
// The four-pixel loop of BlendAcross on eight target pixels per step: the same blend in the same 16-bit lanes, so the
// same bytes. It takes only the leading taps whose two pixels are neighbours; the few at the right edge that
// repeat the last pixel are left to the four-pixel loop.
__attribute__((target("avx2"))) size_t FrameResampler::BlendEightAcross(const uint32_t* pixels, uint8_t* out,
                                                                        size_t from) const
{
    const Tap* taps = m_columns.data();
    const uint16_t* weights = m_byteWeights.data();
    const __m256i zero = _mm256_setzero_si256();
    size_t x = from;
    const size_t adjacent = m_adjacentTaps;
    for (; x + 8 <= adjacent; x += 8) {
        const Tap* t = taps + x;
        // Two taps' pairs of pixels, each pair one 8-byte load.
        const auto pairs = [&](int i) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + t[i].first)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + t[i + 1].first)));
        };
        // Pairs 0-1 and 4-5 in the low 128-bit halves, 2-3 and 6-7 in the high ones: sorting them into left and
        // right pixels stays within the halves and leaves pixels 0, 1, 4, 5 | 2, 3, 6, 7, so that widening the low
        // bytes of each half gives pixels 0-3 in order and the high bytes 4-7, matching the weights as stored.
        const __m256 first_pairs = _mm256_castsi256_ps(_mm256_setr_m128i(pairs(0), pairs(2)));
        const __m256 last_pairs = _mm256_castsi256_ps(_mm256_setr_m128i(pairs(4), pairs(6)));
        const __m256i left = _mm256_castps_si256(_mm256_shuffle_ps(first_pairs, last_pairs, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i right = _mm256_castps_si256(_mm256_shuffle_ps(first_pairs, last_pairs, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i weight_low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x * 4));
        const __m256i weight_high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x * 4 + 16));
        const __m256i low = BlendWords(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero), weight_low);
        const __m256i high =
            BlendWords(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero), weight_high);
        // Packing works within the halves too: pixels 0, 1, 4, 5 | 2, 3, 6, 7 again, put in order by 64-bit pairs.
        const __m256i packed = _mm256_packus_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4),
                            _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return x;
}

// BlendEightAcross's blend on the steps Prepare found to fit: their eight left and eight right pixels gathered from 32
// of the row by one permutation, then widened, blended and narrowed in 512-bit lanes. The same sum on the same words,
// so the same bytes. The halves are taken and narrowed by the zero-masked forms with every lane kept: GCC 12 takes the
// plain forms' undefined start for a use of uninitialised memory.
__attribute__((target("avx512bw"))) size_t FrameResampler::BlendEightAcrossAvx512(const uint32_t* pixels,
                                                                                  uint8_t* out) const
{
    const uint16_t* weights = m_byteWeights.data();
    const size_t steps = m_stepFirst.size();
    for (size_t step = 0; step < steps; ++step) {
        const uint32_t* row = pixels + m_stepFirst[step];
        const __m512i pairs = _mm512_loadu_si512(m_stepPairs.data() + step * 16);
        const __m512i gathered =
            _mm512_permutex2var_epi32(_mm512_loadu_si512(row), pairs, _mm512_loadu_si512(row + 16));
        const __m512i left = _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, gathered, 0));
        const __m512i right = _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, gathered, 1));
        const __m512i weight = _mm512_loadu_si512(weights + step * 32);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + step * 32),
                            _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, BlendWords(left, right, weight)));
    }
    return steps * 8;
}
#endif

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source)
{
    return Resample(target, source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())), 0, target.Height());
}

Status FrameResampler::Stretch(CBitMapEx& target, CBitMapEx& source, int mode)
{
    return Takes(target, source, mode) ? Resample(target, source) : target.Stretch(source);
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source, INT first_row, INT end_row)
{
    return Resample(target, source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())), first_row, end_row);
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source, const RectF& part, INT first_row,
                                INT end_row)
{
    if (!target.Bits() || !source.Bits())
        return WrongState;
    if (!Has32BitPixels(target) || !Has32BitPixels(source) || !InsideSource(source, part))
        return InvalidParameter;
    Prepare(target, source, part);
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, target.Height());
    // The columns the taps read: only they are blended down.
    const INT left = m_columns.front().first;
    const INT right = m_columns.back().second + 1;
    const size_t bytes = size_t(right - left) * 4;
    const size_t stride = size_t(source.Stride());
    const auto blend = !m_wideLanes ? BlendRows : HasAvx512Bw() ? BlendRowsAvx512 : BlendRowsAvx2;
    const auto rows_of = [](const Tap& tap) { return RowPair{tap.first, tap.weight != 0 ? tap.second : tap.first}; };
    for (INT y = first_row; y < end_row; ++y) {
        const Tap& row = m_rows[size_t(y)];
        // The next target row's new source rows are asked for while this one is drawn: a photo's rows come from
        // memory, not the cache, on nearly every frame, and the processor's own prefetching stops at each 4 KB
        // page of them. They are asked for a few lines at a time between pieces of the blend down: two rows'
        // hundreds of lines asked for at once stalled on the processor's full queue of misses.
        const RowsAhead ahead = y + 1 < end_row ? NewRows(rows_of(row), rows_of(m_rows[size_t(y) + 1]), source.Bits(),
                                                          stride, size_t(left) * 4)
                                                : RowsAhead{};
        const auto* pixels = reinterpret_cast<const uint32_t*>(source.Bits() + size_t(row.first) * stride);
        if (row.weight != 0) {
            // Down first, then across, as the raster engine rounds.
            const auto* above = reinterpret_cast<const uint8_t*>(pixels + left);
            const BYTE* below = source.Bits() + size_t(row.second) * stride + size_t(left) * 4;
            auto* out = reinterpret_cast<uint8_t*>(m_blendedRow.data() + left);
            for (size_t done = 0; done < bytes; done += kPieceBytes) {
                const size_t piece = std::min(kPieceBytes, bytes - done);
                for (size_t i = 0; i < ahead.count; ++i)
                    Prefetch(ahead.rows[i] + done, piece);
                blend(above + done, below + done, row.weight, out + done, piece);
            }
            pixels = m_blendedRow.data();
        } else {
            for (size_t i = 0; i < ahead.count; ++i)
                Prefetch(ahead.rows[i], bytes);
        }
        BlendAcross(pixels, target.Bits() + size_t(y) * size_t(target.Stride()));
    }
    return Ok;
}
