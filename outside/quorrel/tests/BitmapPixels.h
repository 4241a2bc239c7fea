// One pixel of a bitmap as its four bytes B, G, R, A read as a little-endian word, for the tests to compare.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>
#include <cstring>

inline uint32_t PixelAt(const CBitMapEx& bitmap, int x, int y)
{
    uint32_t pixel = 0;
    std::memcpy(&pixel, bitmap.Bits() + size_t(y) * bitmap.Stride() + size_t(x) * 4, 4);
    return pixel;
}
