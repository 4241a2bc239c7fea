// "3D Water": the outgoing picture ripples from twenty drops, fading over the incoming one.
#include <transitions/MeshTransitions.h>
#include <transitions/Water.h>

#include <transitions/EffectMeshes.h>

#include <platform/base/Processor.h>
#include <platform/win32/Numeric.h>

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Where the processor has AVX2, the field's loops also come in a copy for its wider lanes; the numbers are the
// same either way.
#if defined(__x86_64__)
#define WIDER_LANES __attribute__((target_clones("avx2", "default")))
#else
#define WIDER_LANES
#endif

namespace {

thread_local WaterState t_water;

// Heights stay far inside int32; the clamp only keeps the conversion defined whatever the numbers.
int32_t ToHeight(double value)
{
    if (std::isnan(value))
        return 0;
    return int32_t(
        std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// ToHeight of a value known not to be NaN, in a form that runs in vector lanes.
inline int32_t HeightInRange(double value)
{
    constexpr auto kLowest = double(std::numeric_limits<int32_t>::min());
    constexpr auto kHighest = double(std::numeric_limits<int32_t>::max());
    value = value < kLowest ? kLowest : value;
    value = value > kHighest ? kHighest : value;
    return int32_t(value);
}

class LockedTexels {
public:
    explicit LockedTexels(IDirect3DTexture9& texture) : m_texture(texture)
    {
        if (FAILED(texture.LockRect(0, &m_locked, nullptr, 0)))
            m_locked.pBits = nullptr;
    }
    ~LockedTexels()
    {
        if (m_locked.pBits)
            m_texture.UnlockRect(0);
    }
    LockedTexels(const LockedTexels&) = delete;
    LockedTexels& operator=(const LockedTexels&) = delete;

    explicit operator bool() const { return m_locked.pBits != nullptr; }
    size_t PitchInTexels() const { return size_t(m_locked.Pitch) / sizeof(uint32_t); }
    uint32_t* Row(int32_t y) const
    {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_locked.pBits) + size_t(y) * m_locked.Pitch);
    }

private:
    IDirect3DTexture9& m_texture;
    D3DLOCKED_RECT m_locked = {};
};

// The water texture takes the picture textures' size rule: the frame's own size, or a square power of two. A kept
// device keeps the last one of the frame's very size, which the first refraction writes over whole.
HRESULT CreateWaterTexture(EffectDeviceState& state, int32_t width, int32_t height)
{
    const bool frame_sized = state.nonPow2Conditional && !state.squareOnly;
    D3DSURFACE_DESC held = {};
    if (frame_sized && state.kept && state.effectTexture && SUCCEEDED(state.effectTexture->GetLevelDesc(0, &held)) &&
        held.Width == UINT(width) && held.Height == UINT(height))
        return D3D_OK;
    state.effectTexture.reset();
    if (!frame_sized) {
        int32_t side = 1;
        while (side < width || side < height)
            side <<= 1;
        width = height = side;
    }
    return D3DXCreateTexture(state.device.get(), UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                             state.effectTexture.put());
}

} // namespace

WaterState& Water()
{
    return t_water;
}

void ResetWater(WaterState& water, int32_t width, int32_t height)
{
    water.width = width;
    water.height = height;
    water.current.assign(size_t(width) * height, 0);
    water.other.assign(size_t(width) * height, 0);
}

namespace {

// Raises `count` cells of a row whose first lies dx0 across from the drop's centre and dy2 the square of the
// row's distance: by the distance times the strength, in double lanes. The distances' squares are integers far
// within a double's 53 bits, so they are those the integers give; the sum is finite, so the clamp stands in for
// ToHeight's.
WIDER_LANES void RaiseRow(int32_t* cells, int32_t count, int32_t dx0, int64_t dy2, int32_t strength)
{
    const auto across2 = double(dy2);
    const auto rise = double(strength);
    for (int32_t k = 0; k < count; ++k) {
        const auto dx = double(dx0 + k);
        cells[k] = HeightInRange(std::sqrt(dx * dx + across2) * rise + double(cells[k]));
    }
}

// The largest d with d * d <= value (value >= 0).
int64_t SquareRootBelow(int64_t value)
{
    auto root = int64_t(std::sqrt(double(value)));
    while (root > 0 && root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

} // namespace

void WaterDrop(WaterState& water, int32_t x, int32_t y, int32_t radius, int32_t strength)
{
    const int64_t r = radius;
    if (r < 0)
        return;
    for (int64_t j = std::max<int64_t>(0, y - r); j <= std::min<int64_t>(water.height - 1, int64_t(y) + r); ++j) {
        // The cells of the row inside the circle, found once rather than tested one by one.
        const int64_t dy2 = (j - y) * (j - y);
        const int64_t reach = SquareRootBelow(r * r - dy2);
        const int64_t first = std::max<int64_t>(0, x - reach);
        const int64_t last = std::min<int64_t>(water.width - 1, int64_t(x) + reach);
        if (first <= last)
            RaiseRow(&water.current[size_t(j) * water.width + size_t(first)], int32_t(last - first + 1),
                     int32_t(first - x), dy2, strength);
    }
}

namespace {

// One inner cell: ((below + above + right + left) / 2 - out) / 1.05 as the edge cells have it.
inline int32_t StepCell(int32_t above, int32_t left, int32_t right, int32_t below, int32_t out)
{
    const int64_t sum = int64_t(below) + above + right + left;
    return ToHeight(double(static_cast<float>(sum / 2 - out) / 1.05f));
}

// Four cells as doubles.
__attribute__((target("avx2"))) inline __m256d CellLanes(const int32_t* cells)
{
    return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)));
}

// Four inner cells at a time in double lanes, from x = 1 up to the last four before the row's last cell; returns
// the first cell left. Every step is exact in doubles up to the rounding to single precision, where a double
// holding an integer rounds as the integer does: sums of four int32 need 34 bits, far within a double's 53, and
// halving then truncating towards zero is the integer division by 2. The quotient is finite, so a clamp stands
// in for ToHeight's test.
__attribute__((target("avx2"))) int32_t StepCellsInLanes(const int32_t* above, const int32_t* row, const int32_t* below,
                                                         int32_t* out, int32_t w)
{
    const __m256d lowest = _mm256_set1_pd(double(std::numeric_limits<int32_t>::min()));
    const __m256d highest = _mm256_set1_pd(double(std::numeric_limits<int32_t>::max()));
    const __m256d half = _mm256_set1_pd(0.5);
    const __m128 damping = _mm_set1_ps(1.05f);
    int32_t x = 1;
    for (; x + 4 < w; x += 4) {
        const __m256d sum = _mm256_add_pd(
            _mm256_add_pd(_mm256_add_pd(CellLanes(below + x), CellLanes(above + x)), CellLanes(row + x + 1)),
            CellLanes(row + x - 1));
        const __m256d halved = _mm256_round_pd(_mm256_mul_pd(sum, half), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m128 next = _mm_div_ps(_mm256_cvtpd_ps(_mm256_sub_pd(halved, CellLanes(out + x))), damping);
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(_mm256_cvtps_pd(next), lowest), highest);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_cvttpd_epi32(clamped));
    }
    return x;
}

// The inner cells of one row, neither side clamped: the loop carries no tests of the edges.
void StepInnerCells(const int32_t* above, const int32_t* row, const int32_t* below, int32_t* out, int32_t w)
{
    int32_t x = HasAvx2() ? StepCellsInLanes(above, row, below, out, w) : 1;
    for (; x + 1 < w; ++x)
        out[x] = StepCell(above[x], row[x - 1], row[x + 1], below[x], out[x]);
}

} // namespace

void WaterStep(WaterState& water)
{
    const int32_t w = water.width;
    const int32_t h = water.height;
    const int32_t* const current = water.current.data();
    int32_t* const other = water.other.data();
    if (w <= 0)
        return;
    // The four neighbours, the field's edge cells standing in for those beyond it.
    const auto step = [&](int32_t x, int32_t y, int32_t left, int32_t right, int32_t up, int32_t down) {
        const int32_t* row = current + size_t(y) * w;
        const int64_t sum =
            int64_t(current[size_t(down) * w + x]) + current[size_t(up) * w + x] + row[right] + row[left];
        int32_t& next = other[size_t(y) * w + x];
        next = ToHeight(double(static_cast<float>(sum / 2 - next) / 1.05f));
    };
    for (int32_t y = 0; y < h; ++y) {
        const int32_t up = std::max(y - 1, 0);
        const int32_t down = std::min(y + 1, h - 1);
        if (w == 1) {
            step(0, y, 0, 0, up, down);
            continue;
        }
        step(0, y, 0, 1, up, down);
        StepInnerCells(current + size_t(up) * w, current + size_t(y) * w, current + size_t(down) * w,
                       other + size_t(y) * w, w);
        step(w - 1, y, w - 2, w - 1, up, down);
    }
}

namespace {

// What one row of the refraction reads: the field's row and the one below (the row itself on the last row, which
// has no slope downwards), the table widened to int32, and the picture's texels.
struct RefractedRow {
    const int32_t* heights;
    const int32_t* below;
    int32_t y;
    int32_t width;
    int32_t height;
    const int32_t* table;
    const uint32_t* texels;
    int32_t pitch;
    uint32_t outside;
};

// Eight heights.
__attribute__((target("avx2"))) inline __m256i HeightLanes(const int32_t* cells)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells));
}

// origin moved by the table's offset for the slope from `here` to `next`: the index is the slope's
// (d + 256) mod 512, and a falling slope moves the other way (-offset is offset ^ -1 plus 1, i.e. minus the
// comparison's mask of -1).
__attribute__((target("avx2"))) inline __m256i Shifted(const int32_t* table, __m256i origin, __m256i here, __m256i next)
{
    const __m256i index = _mm256_and_si256(_mm256_add_epi32(_mm256_sub_epi32(next, here), _mm256_set1_epi32(256)),
                                           _mm256_set1_epi32(511));
    const __m256i offset = _mm256_i32gather_epi32(table, index, 4);
    const __m256i falling = _mm256_cmpgt_epi32(here, next);
    return _mm256_add_epi32(origin, _mm256_sub_epi32(_mm256_xor_si256(offset, falling), falling));
}

// Eight texels at a time, from x = 0 up to the last eight before the row's last column; returns the first column
// left. The slopes' table indices need only their low nine bits, which 32-bit differences keep whatever they
// wrap to, and their signs come from comparing the heights themselves; offsets and coordinates are small.
__attribute__((target("avx2"))) int32_t RefractInLanes(const RefractedRow& row, uint32_t* out)
{
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i width = _mm256_set1_epi32(row.width);
    const __m256i height = _mm256_set1_epi32(row.height);
    const __m256i pitch = _mm256_set1_epi32(row.pitch);
    const __m256i outside = _mm256_set1_epi32(int32_t(row.outside));
    const __m256i line_start = _mm256_set1_epi32(row.y);
    const __m256i minus_one = _mm256_set1_epi32(-1);
    int32_t x = 0;
    for (; x + 8 < row.width; x += 8) {
        const __m256i here = HeightLanes(row.heights + x);
        const __m256i column =
            Shifted(row.table, _mm256_add_epi32(_mm256_set1_epi32(x), steps), here, HeightLanes(row.heights + x + 1));
        const __m256i line = Shifted(row.table, line_start, here, HeightLanes(row.below + x));
        const __m256i inside =
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(column, minus_one), _mm256_cmpgt_epi32(width, column)),
                             _mm256_and_si256(_mm256_cmpgt_epi32(line, minus_one), _mm256_cmpgt_epi32(height, line)));
        const __m256i at = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(line, pitch), column), inside);
        const __m256i texels =
            _mm256_mask_i32gather_epi32(outside, reinterpret_cast<const int*>(row.texels), at, inside, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), texels);
    }
    return x;
}

} // namespace

bool WaterRender(const WaterState& water, IDirect3DTexture9& source, IDirect3DTexture9& target)
{
    const LockedTexels picture(source);
    const LockedTexels rippled(target);
    if (!picture || !rippled)
        return false;
    const int32_t w = water.width;
    const int32_t h = water.height;
    // The table index is taken into 0..511 whatever the slope: steep rims reach far below -256. The mask is the
    // non-negative remainder by 512.
    const auto offset = [&](int64_t slope) { return int64_t(water.refraction[size_t((slope + 256) & 511)]); };
    // The texels' rows in locals: a store through `out` might otherwise alias the lock's pitch.
    const uint32_t* const texels = picture.Row(0);
    const size_t texel_pitch = picture.PitchInTexels();
    const uint32_t outside = texels[0];
    const auto refracted = [&](int64_t x, int64_t y, int64_t dx, int64_t dy) {
        const int64_t column = dx < 0 ? x - offset(dx) : x + offset(dx);
        const int64_t line = dy < 0 ? y - offset(dy) : y + offset(dy);
        const bool inside = uint64_t(column) < uint64_t(w) && uint64_t(line) < uint64_t(h);
        return inside ? texels[size_t(line) * texel_pitch + size_t(column)] : outside;
    };
    // The lanes index the picture in int32; a picture far larger than any frame goes texel by texel.
    const bool lanes = HasAvx2() && size_t(h) * texel_pitch < (size_t(1) << 30);
    std::array<int32_t, 512> table{};
    std::copy(water.refraction.begin(), water.refraction.end(), table.begin());
    // The last column and row have no slope across the edge; the loop over the others carries no tests of it.
    for (int32_t y = 0; y < h; ++y) {
        const int32_t* row = &water.current[size_t(y) * w];
        uint32_t* out = rippled.Row(y);
        const bool last_row = y + 1 == h;
        int32_t x = 0;
        if (lanes) {
            const RefractedRow refracted_row = {row,    last_row ? row : row + w, y,      w, h, table.data(),
                                                texels, int32_t(texel_pitch),     outside};
            x = RefractInLanes(refracted_row, out);
        }
        for (; x + 1 < w; ++x) {
            const int64_t dy = last_row ? 0 : int64_t(row[x + w]) - row[x];
            out[x] = refracted(x, y, int64_t(row[x + 1]) - row[x], dy);
        }
        if (w > 0)
            out[w - 1] = refracted(w - 1, y, 0, last_row ? 0 : int64_t(row[w - 1 + w]) - row[w - 1]);
    }
    return true;
}

void RefractionTable(WaterState& water, float n, float depth)
{
    // Every step rounded to single precision.
    for (int32_t i = -256; i <= 254; ++i) {
        const float a = float(i) * depth;
        const float angle = float(std::atan(double(a)));
        const float sine = float(std::sin(double(angle))) / n;
        const float refracted = float(std::asin(double(sine)));
        const float shift = a * float(std::tan(double(refracted)));
        const int64_t whole = std::isfinite(shift) ? int64_t(shift) : 0;
        water.refraction[size_t(i + 256)] = int8_t(uint8_t(whole & 0xFF));
    }
    water.refraction[511] = 0;
}

int32_t Transition3DWater(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    WaterState& water = Water();
    EffectSteps steps;
    steps.prefill = Prefill::Incoming;
    steps.build = [&](EffectDeviceState& state) {
        BuildBackgroundQuad(size.halfWidth, size.halfHeight, 1, 1);
        CreateWaterTexture(state, size.width, size.height);
        ResetWater(water, size.width, size.height);
        RefractionTable(water, 1.333f, 1.0f);
        for (int drop = 0; drop < 20; ++drop) {
            const int32_t y = crt::rand() % (size.height + 1);
            const int32_t x = crt::rand() % (size.width + 1);
            const auto strength = int32_t(RandomFloat(2, 50));
            const auto radius = int32_t(RandomFloat(size.halfWidth / 10, size.halfWidth / 4));
            WaterDrop(water, x, y, radius, strength);
        }
    };
    steps.update = [&](EffectDeviceState& state) {
        const float jitter = RandomFloat(-1.0f / float(total), 1.0f / float(total));
        const uint32_t alpha = AlphaLevel(1.0f - (float(frame) + jitter) / float(total));
        {
            const LockedVertices<MeshVertex> quad(state.quadBuffer.get(), 6);
            for (MeshVertex& vertex : quad)
                vertex.diffuse = (vertex.diffuse & 0x00FFFFFFu) | alpha << 24;
        }
        WaterStep(water);
        if (state.effectTexture && state.outgoingTexture)
            WaterRender(water, *state.outgoingTexture.get(), *state.effectTexture.get());
        std::swap(water.current, water.other);
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        UsePictureStage(device);
        UseBlendedDrawing(device);
        DrawMeshTriangles(device, state.quadBuffer.get(), state.effectTexture.get(), 0, 2);
    };
    return RunEffectFrame(Transition3DWater, bitmaps, frame, total, steps);
}
