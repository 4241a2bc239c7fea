// Runs every mask and slide row of the loaded catalogue over every frame of a transition and checks that
// nothing is written outside the mask; frame effects likewise over guarded bitmaps, their two pictures sealed
// read-only. Under the address sanitizer the same runs also catch reads.
#pragma once

#include <transitions/Wipewerk.h>

#include <outside/quorrel/CBitMapEx.h>
#include <platform/testing/ReadOnlyMemory.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

struct SweepSize {
    int32_t width;
    int32_t height;
};

inline void SweepCatalogue(const std::vector<SweepSize>& sizes, const std::vector<int32_t>& totals)
{
    const HMODULE module = LoadLibraryW(u"Wipewerk.dll");
    ASSERT_NE(module, nullptr);
    const auto info = reinterpret_cast<const EffectInfo* (*)(uint32_t)>(GetProcAddress(module, "GetWipewerkInfo"));
    ASSERT_NE(info, nullptr);

    constexpr size_t kGuard = 64;
    constexpr uint8_t kGuardByte = 0xA5;
    for (uint32_t index = 0; index < 72; ++index) {
        const EffectInfo* row = info(index);
        for (const SweepSize size : sizes) {
            const size_t bytes = static_cast<size_t>(size.width) * size.height;
            std::vector<uint8_t> buffer(bytes + 2 * kGuard);
            for (const int32_t total : totals) {
                for (int32_t frame = 0; frame <= total; ++frame) {
                    SCOPED_TRACE("row " + std::to_string(index) + " " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + " frame " + std::to_string(frame) + "/" +
                                 std::to_string(total));
                    if (row->kind == EffectKind::Mask) {
                        std::memset(buffer.data(), kGuardByte, buffer.size());
                        std::memset(buffer.data() + kGuard, 0, bytes);
                        row->callback.mask(buffer.data() + kGuard, size.width, size.height, frame, total);
                        for (size_t i = 0; i < kGuard; ++i) {
                            ASSERT_EQ(buffer[i], kGuardByte) << "written before the mask";
                            ASSERT_EQ(buffer[kGuard + bytes + i], kGuardByte) << "written after the mask";
                        }
                    } else {
                        const EffectParams params = {1, static_cast<int32_t>(frame % 4), 0};
                        float x = 0, y = 0;
                        float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
                        row->callback.slide(&params, &x, &y, &width, &height, frame, total);
                        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) &&
                                    std::isfinite(height));
                        ASSERT_GE(width, 0.0f);
                        ASSERT_GE(height, 0.0f);
                    }
                }
            }
        }
    }
    FreeLibrary(module);
}

// Frame effects (kind 4) run over bitmaps laid in guarded memory, as the engine hands them over: an RGB target
// and two ARGB pictures with some translucent pixels, which the effect only reads: their memory, guards included,
// is sealed, so the first write into either stops the sweep there and names the frame.
struct FrameSweep {
    std::vector<SweepSize> sizes;
    std::vector<uint32_t> totals;
    std::vector<EffectParams> params;
};

// Every tile value with every direction.
inline std::vector<EffectParams> EveryPairing(const std::vector<int32_t>& tiles, const std::vector<int32_t>& directions)
{
    std::vector<EffectParams> params;
    for (const int32_t tile : tiles) {
        for (const int32_t direction : directions)
            params.push_back({tile, direction, 0});
    }
    return params;
}

// The two lists side by side (they have the same length): every value of each still runs, in a fifth of the
// time of every pairing, which the large frames need.
inline std::vector<EffectParams> SideBySide(const std::vector<int32_t>& tiles, const std::vector<int32_t>& directions)
{
    std::vector<EffectParams> params;
    for (size_t i = 0; i < tiles.size() && i < directions.size(); ++i)
        params.push_back({tiles[i], directions[i], 0});
    return params;
}

// A bitmap over memory with guard bytes before and after its pixels.
class GuardedBitmap {
public:
    static constexpr size_t kGuard = 256;
    static constexpr uint8_t kGuardByte = 0x5A;

    GuardedBitmap(int32_t width, int32_t height, Gdiplus::PixelFormat format)
        : m_memory(size_t(width) * size_t(height) * 4 + 2 * kGuard, kGuardByte)
    {
        EXPECT_EQ(m_bitmap.Instance(width, height, format, 0, m_memory.data() + kGuard), Gdiplus::Ok);
    }
    CBitMapEx& Bitmap() { return m_bitmap; }
    // Pixels and guards read-only from here on (see ReadOnlyMemory.h).
    void Seal(const char* what) { m_memory.Seal(what); }
    bool GuardsIntact() const
    {
        const auto intact = [](const uint8_t* first, const uint8_t* last) {
            return std::all_of(first, last, [](uint8_t byte) { return byte == kGuardByte; });
        };
        const uint8_t* memory = m_memory.data();
        const uint8_t* end = memory + m_memory.size();
        return intact(memory, memory + kGuard) && intact(end - kGuard, end);
    }

private:
    ReadOnlyMemory m_memory;
    CBitMapEx m_bitmap;
};

inline void SweepFrameEffect(uint32_t index, const FrameSweep& sweep)
{
    const HMODULE module = LoadLibraryW(u"Wipewerk.dll");
    ASSERT_NE(module, nullptr);
    const auto info = reinterpret_cast<const EffectInfo* (*)(uint32_t)>(GetProcAddress(module, "GetWipewerkInfo"));
    ASSERT_NE(info, nullptr);
    const EffectInfo* row = info(index);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->kind, EffectKind::FrameEffect);
    ASSERT_NE(row->callback.frame, nullptr);
    for (const SweepSize size : sweep.sizes) {
        GuardedBitmap target(size.width, size.height, Gdiplus::PixelFormat32bppRGB);
        GuardedBitmap outgoing(size.width, size.height, Gdiplus::PixelFormat32bppARGB);
        GuardedBitmap incoming(size.width, size.height, Gdiplus::PixelFormat32bppARGB);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                const uint32_t alpha = (x + y) % 5 == 0 ? 0x80u : 0xFFu;
                const uint32_t colour = uint32_t(x * 7 + y * 13) & 0xFFFFFFu;
                reinterpret_cast<uint32_t*>(outgoing.Bitmap().Bits())[size_t(y) * size.width + x] =
                    alpha << 24 | colour;
                reinterpret_cast<uint32_t*>(incoming.Bitmap().Bits())[size_t(y) * size.width + x] =
                    alpha << 24 | (colour ^ 0x808080u);
            }
        }
        outgoing.Seal("outgoing picture");
        incoming.Seal("incoming picture");
        CBitMapEx bitmaps[3];
        bitmaps[0].ShareFrom(target.Bitmap());
        bitmaps[1].ShareFrom(outgoing.Bitmap());
        bitmaps[2].ShareFrom(incoming.Bitmap());
        for (const uint32_t total : sweep.totals) {
            for (const EffectParams& params : sweep.params) {
                for (uint32_t frame = 0; frame <= total; ++frame) {
                    const std::string note = "row " + std::to_string(index) + " " + std::to_string(size.width) + "x" +
                                             std::to_string(size.height) + " tiles " + std::to_string(params.Tile) +
                                             " direction " + std::to_string(params.Rotation) + " frame " +
                                             std::to_string(frame) + "/" + std::to_string(total);
                    SCOPED_TRACE(note);
                    ReadOnlyMemory::SetNote(note);
                    row->callback.frame(&params, bitmaps, frame, total);
                    ASSERT_TRUE(target.GuardsIntact()) << "written outside the target";
                }
            }
        }
    }
    FreeLibrary(module);
}
