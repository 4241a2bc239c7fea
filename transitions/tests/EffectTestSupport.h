// Running Direct3D transitions on blocky pictures: 16 x 16 cells whose colours tell the outgoing picture (blue
// byte 0xF0) from the incoming one (blue byte 0x10) and each cell from its neighbours, over a target that
// starts every frame in a colour neither picture has.
#pragma once

#include <transitions/EffectDevice.h>

#include <platform/d3d9/D3D9Testing.h>
#include <platform/win32/Numeric.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

constexpr int32_t kCell = 16;
constexpr uint32_t kUntouched = 0xFF5A3C2Eu;

inline uint32_t OutgoingColor(int32_t x, int32_t y)
{
    return 0xFF0000F0u | uint32_t(((x / kCell) * 4) & 0xFF) << 16 | uint32_t(((y / kCell) * 4) & 0xFF) << 8;
}

inline uint32_t IncomingColor(int32_t x, int32_t y)
{
    return 0xFF000010u | uint32_t(((x / kCell) * 4 + 2) & 0xFF) << 16 | uint32_t(((y / kCell) * 4 + 2) & 0xFF) << 8;
}

inline bool IsOutgoingColor(uint32_t pixel)
{
    return pixel >> 24 == 0xFF && (pixel & 0xFF) == 0xF0;
}

inline bool IsIncomingColor(uint32_t pixel)
{
    return pixel >> 24 == 0xFF && (pixel & 0xFF) == 0x10;
}

// The target, the outgoing and the incoming picture of one transition, as the engine hands them over.
class EffectRun {
public:
    // The target is RGB, as the engine's output frame.
    EffectRun(int32_t width, int32_t height) : m_width(width), m_height(height)
    {
        m_bitmaps[0].Instance(width, height, Gdiplus::PixelFormat32bppRGB);
        m_bitmaps[1].Instance(width, height, Gdiplus::PixelFormat32bppARGB);
        m_bitmaps[2].Instance(width, height, Gdiplus::PixelFormat32bppARGB);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                At(1, x, y) = OutgoingColor(x, y);
                At(2, x, y) = IncomingColor(x, y);
            }
        }
    }

    // One frame, with the target set to kUntouched first; the callback's result.
    int32_t Frame(FrameEffectFn effect, uint32_t frame, uint32_t total)
    {
        m_bitmaps[0].ClearImage(kUntouched);
        const EffectParams params = {1, 0, 0};
        return effect(&params, m_bitmaps.data(), frame, total);
    }

    // Frames 0 to `last` in order, as the engine plays them; the result of the last.
    int32_t Through(FrameEffectFn effect, uint32_t last, uint32_t total)
    {
        int32_t result = 0;
        for (uint32_t frame = 0; frame <= last; ++frame)
            result = Frame(effect, frame, total);
        return result;
    }

    uint32_t Pixel(int32_t x, int32_t y) { return At(0, x, y); }
    uint32_t Pixel(double x, double y) { return At(0, int32_t(std::floor(x)), int32_t(std::floor(y))); }

    // How many target pixels differ from the picture (1 outgoing, 2 incoming) or, with -1, from kUntouched.
    size_t Differences(int picture)
    {
        size_t count = 0;
        for (int32_t y = 0; y < m_height; ++y) {
            for (int32_t x = 0; x < m_width; ++x)
                count += At(0, x, y) != (picture < 0 ? kUntouched : At(picture, x, y));
        }
        return count;
    }

    std::vector<uint32_t> Target()
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < m_height; ++y) {
            for (int32_t x = 0; x < m_width; ++x)
                pixels.push_back(At(0, x, y));
        }
        return pixels;
    }

    CBitMapEx* Bitmaps() { return m_bitmaps.data(); }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    uint32_t& At(int bitmap, int32_t x, int32_t y)
    {
        CBitMapEx& picture = m_bitmaps[size_t(bitmap)];
        return reinterpret_cast<uint32_t*>(picture.Bits() + size_t(y) * picture.Stride())[x];
    }

    int32_t m_width;
    int32_t m_height;
    std::array<CBitMapEx, 3> m_bitmaps;
};

// Every test starts and ends with no device on its thread and the layer's switches at their defaults.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseEffectDevice();
        crt::srand(1);
    }
    void TearDown() override
    {
        ReleaseEffectDevice();
        EffectDevice().effectTexture.reset();
        d3d9_testing::SetTextureCaps(d3d9_testing::TextureCaps::NonPowerOfTwo);
        d3d9_testing::SetDeviceCreation(d3d9_testing::DeviceCreation::Succeeds);
        d3d9_testing::SetSmallTriangleLanes(true);
    }
};

// The camera of the effects: the distance from the eye to the plane z = 0 for a frame of `height` pixels.
inline double ViewDistance(double half_height)
{
    return half_height / double(static_cast<float>(std::tan(double(0.39269909f))));
}

// A frame that shows one of the pictures, or the target as it was, exactly.
struct ExactFrame {
    const char* name;
    FrameEffectFn effect;
    uint32_t frame;
    uint32_t total;
    int picture; // 1 outgoing, 2 incoming, -1 the target as it was
};

inline void ExpectExactFrames(const std::vector<ExactFrame>& cases, int32_t width, int32_t height)
{
    for (const ExactFrame& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(c.frame) + " of " + std::to_string(c.total) +
                     " at " + std::to_string(width) + "x" + std::to_string(height));
        EffectRun run(width, height);
        run.Through(c.effect, c.frame, c.total);
        EXPECT_EQ(run.Differences(c.picture), 0u);
        ReleaseEffectDevice();
    }
}

// Checks that the centre of every cell of the outgoing picture shows where `project` puts it (the pixel at the
// projected point, when that lies in the frame); returns how many cells were checked.
inline int ExpectCellCentres(EffectRun& run,
                             const std::function<std::pair<double, double>(double x, double y)>& project)
{
    int checked = 0;
    for (int32_t ty = kCell / 2; ty < run.Height(); ty += kCell) {
        for (int32_t tx = kCell / 2; tx < run.Width(); tx += kCell) {
            const auto [sx, sy] = project(tx + 0.5, ty + 0.5);
            if (sx < 0 || sx >= run.Width() || sy < 0 || sy >= run.Height())
                continue;
            SCOPED_TRACE("cell at " + std::to_string(tx) + "," + std::to_string(ty));
            EXPECT_EQ(run.Pixel(sx, sy), OutgoingColor(tx, ty));
            ++checked;
        }
    }
    return checked;
}
