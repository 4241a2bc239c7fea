// What the rasteriser does to one pixel: the texture stage's combination, the blend, the depth test, the texel's
// wrap and the colour's packing, each to the bit as the span loops and the small triangles' loops share them.
// Internal to the rasteriser.
#pragma once

#include <platform/d3d9/Rasterizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace d3d9 {

[[gnu::always_inline]] inline uint32_t Channel(uint32_t value, int shift)
{
    return (value >> shift) & 0xFFu;
}

[[gnu::always_inline]] inline uint32_t ModulateChannels(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((Channel(a, shift) * Channel(b, shift) + 127) / 255) << shift;
    return result;
}

[[gnu::always_inline]] inline uint32_t StageOperation(DWORD operation, DWORD argument1, DWORD argument2,
                                                      uint32_t diffuse, uint32_t texel)
{
    // At stage 0 the current colour is the diffuse colour.
    const uint32_t first = argument1 == D3DTA_TEXTURE ? texel : diffuse;
    const uint32_t second = argument2 == D3DTA_TEXTURE ? texel : diffuse;
    switch (operation) {
    case D3DTOP_SELECTARG1:
        return first;
    case D3DTOP_SELECTARG2:
        return second;
    case D3DTOP_MODULATE:
        return ModulateChannels(first, second);
    default:
        return diffuse;
    }
}

[[gnu::always_inline]] inline uint32_t StageColor(const StageState& stage, uint32_t diffuse, uint32_t texel)
{
    if (stage.colorOp == D3DTOP_DISABLE)
        return diffuse;
    const uint32_t color = StageOperation(stage.colorOp, stage.colorArg1, stage.colorArg2, diffuse, texel);
    const uint32_t alpha = StageOperation(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, diffuse, texel);
    return (color & 0x00FFFFFFu) | (alpha & 0xFF000000u);
}

[[gnu::always_inline]] inline uint32_t BlendFactor(D3DBLEND blend, uint32_t source_alpha)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_SRCALPHA:
        return source_alpha;
    case D3DBLEND_INVSRCALPHA:
        return 255 - source_alpha;
    default:
        return 255;
    }
}

// All four channels with the same factors: there is no separate alpha blend.
[[gnu::always_inline]] inline uint32_t Blend(uint32_t source, uint32_t destination, D3DBLEND source_blend,
                                             D3DBLEND destination_blend)
{
    const uint32_t source_alpha = source >> 24;
    const uint32_t source_factor = BlendFactor(source_blend, source_alpha);
    const uint32_t destination_factor = BlendFactor(destination_blend, source_alpha);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t value =
            (Channel(source, shift) * source_factor + Channel(destination, shift) * destination_factor + 127) / 255;
        result |= std::min(value, 255u) << shift;
    }
    return result;
}

// Blend with SRCALPHA / INVSRCALPHA: the same bytes as Blend, two channels at a time. The factors add up to 255, so
// each channel's sum stays below 65535 (no carry into the next lane, no clamp needed) and the division by 255 is
// exact as (y + 1 + (y >> 8)) >> 8 there.
// `alpha`: the source's alpha, which a caller may know for a whole triangle.
[[gnu::always_inline]] inline uint32_t BlendByAlpha(uint32_t source, uint32_t destination, uint32_t alpha)
{
    const uint32_t inverse = 255 - alpha;
    constexpr uint32_t kLanes = 0x00FF00FFu;
    const auto lanes = [&](uint32_t s, uint32_t d) {
        const uint32_t y = (s & kLanes) * alpha + (d & kLanes) * inverse + 0x007F007Fu;
        return ((y + 0x00010001u + ((y >> 8) & kLanes)) >> 8) & kLanes;
    };
    return lanes(source, destination) | lanes(source >> 8, destination >> 8) << 8;
}

[[gnu::always_inline]] inline uint32_t BlendBySourceAlpha(uint32_t source, uint32_t destination)
{
    return BlendByAlpha(source, destination, source >> 24);
}

[[gnu::always_inline]] inline bool DepthPasses(D3DCMPFUNC function, float depth, float stored)
{
    switch (function) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return depth < stored;
    case D3DCMP_EQUAL:
        return depth == stored;
    case D3DCMP_LESSEQUAL:
        return depth <= stored;
    case D3DCMP_GREATER:
        return depth > stored;
    case D3DCMP_NOTEQUAL:
        return depth != stored;
    case D3DCMP_GREATEREQUAL:
        return depth >= stored;
    default:
        return true;
    }
}

// A texel index along one side, wrapped into 0..size - 1; also safe for coordinates far outside.
[[gnu::always_inline]] inline int64_t Wrap(double coordinate, UINT size)
{
    if (coordinate >= 0 && coordinate < size)
        return static_cast<int64_t>(coordinate);
    const double cell = std::floor(coordinate);
    if (cell >= 0 && cell < size)
        return static_cast<int64_t>(cell);
    const double wrapped = cell - size * std::floor(cell / size);
    return wrapped >= 0 && wrapped < size ? static_cast<int64_t>(wrapped) : 0;
}

// Wrap for the pixel loops, which hold the side's length as a double: a coordinate inside the texture, as nearly
// every sample is, costs one comparison and no conversion.
[[gnu::always_inline]] inline int64_t WrapWithin(double coordinate, double extent, UINT size)
{
    return coordinate >= 0 && coordinate < extent ? static_cast<int64_t>(coordinate) : Wrap(coordinate, size);
}

[[gnu::always_inline]] inline uint32_t Sample(const PixelPlane* texture, double u, double v)
{
    if (!texture)
        return 0xFF000000u;
    const int64_t column = Wrap(u * texture->width, texture->width);
    const int64_t row = Wrap(v * texture->height, texture->height);
    return texture->Row(static_cast<UINT>(row))[column];
}

[[gnu::always_inline]] inline uint32_t PackColor(const double* color)
{
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
        const double value = std::clamp(std::floor(color[c] + 0.5), 0.0, 255.0);
        result |= static_cast<uint32_t>(value) << (8 * c);
    }
    return result;
}

} // namespace d3d9
