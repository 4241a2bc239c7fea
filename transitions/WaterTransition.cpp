// "3D Water": the outgoing picture ripples from twenty drops, fading over the incoming one.
#include <transitions/MeshTransitions.h>
#include <transitions/Water.h>

#include <transitions/EffectMeshes.h>

#include <platform/win32/Numeric.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

// The water texture takes the picture textures' size rule: the frame's own size, or a square power of two.
HRESULT CreateWaterTexture(EffectDeviceState& state, int32_t width, int32_t height)
{
    state.effectTexture.reset();
    if (!(state.nonPow2Conditional && !state.squareOnly)) {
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

void WaterDrop(WaterState& water, int32_t x, int32_t y, int32_t radius, int32_t strength)
{
    const int64_t r = radius;
    for (int64_t j = std::max<int64_t>(0, y - r); j <= std::min<int64_t>(water.height - 1, int64_t(y) + r); ++j) {
        for (int64_t i = std::max<int64_t>(0, x - r); i <= std::min<int64_t>(water.width - 1, int64_t(x) + r); ++i) {
            const int64_t distance2 = (i - x) * (i - x) + (j - y) * (j - y);
            if (distance2 > r * r)
                continue;
            int32_t& height = water.current[size_t(j) * water.width + size_t(i)];
            height = ToHeight(std::sqrt(double(distance2)) * strength + height);
        }
    }
}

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
        // Inside the row neither side is clamped: the loop carries no tests of the edges.
        const int32_t* above = current + size_t(up) * w;
        const int32_t* below = current + size_t(down) * w;
        const int32_t* row = current + size_t(y) * w;
        int32_t* out = other + size_t(y) * w;
        for (int32_t x = 1; x + 1 < w; ++x) {
            const int64_t sum = int64_t(below[x]) + above[x] + row[x + 1] + row[x - 1];
            out[x] = ToHeight(double(static_cast<float>(sum / 2 - out[x]) / 1.05f));
        }
        step(w - 1, y, w - 2, w - 1, up, down);
    }
}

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
    // The last column and row have no slope across the edge; the loop over the others carries no tests of it.
    for (int32_t y = 0; y < h; ++y) {
        const int32_t* row = &water.current[size_t(y) * w];
        uint32_t* out = rippled.Row(y);
        const bool last_row = y + 1 == h;
        for (int32_t x = 0; x + 1 < w; ++x) {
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
