// The octree colour quantizer that turns a picture into at most 255 colours for GIF output: a first pass builds
// the octree of every pixel, the tree is reduced to the palette, and a second pass maps every pixel to its
// index with serpentine Stucki error diffusion. Deterministic; pure CPU work on the caller's thread.
//
// The first pass keeps every distinct colour in the tree before reducing, so its memory grows with the number
// of colours of the picture.
#pragma once

#include "GDIPOBJ.h"
#include "Octree.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TOVARI_EXPORT TOctreeQuantizer {
public:
    // Raises Exception "The number of colors should be less than 256" or "This should be between 1 and 8".
    TOctreeQuantizer(int max_colors, int max_color_bits);

    void AddPixel(uint32_t pixel) { m_octree.AddColor(pixel); }
    // Fills entries 0 .. colours - 1 with the reduced tree's colours and entry [max colours] with opaque black;
    // the entries in between keep what the caller put there.
    void GetPalette(std::span<uint32_t> palette);
    // The palette index of an ARGB pixel and its palette colour (left as is for a transparent pixel, which
    // takes the index max colours).
    int QuantizePixel(uint32_t pixel, uint32_t& color) const;

    // The picture as a new 8-bit indexed bitmap with its palette: the picture is drawn onto a 32-bit copy, both
    // passes run over its locked rows and the palette starts as the one GDI+ gives the new bitmap. Raises the
    // GDI+ exceptions of a failed call.
    std::unique_ptr<GDIPOBJ::TGPBitmap> Quantize(GDIPOBJ::TGPImage& image);

    // Both passes over 32-bit ARGB rows (`stride_pixels` apart); `palette` comes in with the entries the
    // destination starts with and leaves filled; `indices` gets `index_stride` bytes per row.
    void Quantize(const uint32_t* pixels, int width, int height, int stride_pixels, std::span<uint32_t> palette,
                  uint8_t* indices, int index_stride);

private:
    void FirstPass(const uint32_t* pixels, int width, int height, int stride_pixels);
    void SecondPass(const uint32_t* pixels, int width, int height, int stride_pixels, uint8_t* indices,
                    int index_stride);

    TOctree m_octree;
    int m_maxColors;
};

// An 8-bit picture: its 256 palette entries and one index per pixel, rows packed.
struct QuantizedPicture {
    std::array<uint32_t, 256> palette{};
    std::vector<uint8_t> indices;
};

// The quantizer over a picture in memory, starting from an all-zero palette.
TOVARI_EXPORT QuantizedPicture QuantizeArgb(const uint32_t* pixels, int width, int height, int stride_pixels,
                                            int max_colors, int max_color_bits);
