// Drawing one mask frame into a fresh zeroed buffer, as the engine does before every call.
#pragma once

#include <transitions/Wipewerk.h>

#include <platform/win32/Time.h>

#include <cstdint>
#include <vector>

struct MaskImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;

    uint8_t At(int32_t x, int32_t y) const { return bytes[static_cast<size_t>(y) * width + x]; }
    size_t CountOf(uint8_t value) const
    {
        size_t count = 0;
        for (const uint8_t byte : bytes)
            count += byte == value;
        return count;
    }
    bool IsAll(uint8_t value) const { return CountOf(value) == bytes.size(); }
};

inline MaskImage DrawMask(MaskEffectFn draw, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    MaskImage mask{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
    draw(mask.bytes.data(), width, height, frame, total);
    return mask;
}

// Fixes the tick count, and with it the seed the random masks take at frame 0, for one test.
class FixedTickCount {
public:
    explicit FixedTickCount(DWORD ticks)
    {
        s_ticks = ticks;
        SetTickClockForTesting([] { return s_ticks; });
    }
    ~FixedTickCount() { SetTickClockForTesting(nullptr); }
    FixedTickCount(const FixedTickCount&) = delete;
    FixedTickCount& operator=(const FixedTickCount&) = delete;

private:
    static inline DWORD s_ticks = 0;
};
