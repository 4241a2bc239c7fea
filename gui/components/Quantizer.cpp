/*
 * Reduces a 32-bit picture to a palette and one byte of index per pixel, working on one octree
 * held by the quantizer. The first pass feeds pixels into the tree, GetPalette then has the tree
 * build its palette, and only after that can the second pass ask for indices, so the three steps
 * must run in this order. During the second pass the ditherer calls back through a small adapter
 * into QuantizePixel. One Quantize overload works on raw rows and the other on GDI+ bitmaps.
 */
#include "Quantizer.h"

#include "Ditherer.h"

#include <platform/vcl/Exception.h>

#include <algorithm>
#include <cstddef>

namespace {

class TOctreeColorLookup : public TColorLookup {
public:
    explicit TOctreeColorLookup(const TOctreeQuantizer& quantizer) : m_quantizer(quantizer) {}

    // The components must lie in 0..255, since they are shifted together unmasked: a green of 256
    // would set a bit of red.
    int Lookup(int red, int green, int blue, int& palette_red, int& palette_green, int& palette_blue) override
    {
        // Alpha is forced to 255, so QuantizePixel goes to the tree and never takes its
        // transparent branch. Red 18, green 52, blue 86 give 0xFF123456.
        const uint32_t pixel = 0xFF000000u | (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
                               static_cast<uint32_t>(blue);
        uint32_t color = 0xFF000000u;
        const int index = m_quantizer.QuantizePixel(pixel, color);
        palette_red = static_cast<int>((color >> 16) & 0xFF);
        palette_green = static_cast<int>((color >> 8) & 0xFF);
        palette_blue = static_cast<int>(color & 0xFF);
        return index;
    }

private:
    const TOctreeQuantizer& m_quantizer;
};

// Called from the initializer list, so both arguments are checked before the octree is
// constructed. 255 is the largest max_colors accepted, which lets the index max_colors itself
// still fit a byte.
int CheckedColorBits(int max_colors, int max_color_bits)
{
    if (max_colors >= 256)
        throw Exception(u"The number of colors should be less than 256");
    if (max_color_bits < 1 || max_color_bits > 8)
        throw Exception(u"This should be between 1 and 8");
    return max_color_bits;
}

} // namespace

TOctreeQuantizer::TOctreeQuantizer(int max_colors, int max_color_bits)
    : m_octree(CheckedColorBits(max_colors, max_color_bits)), m_maxColors(max_colors)
{
}

void TOctreeQuantizer::GetPalette(std::span<uint32_t> palette)
{
    const std::vector<uint32_t> colors = m_octree.BuildPalette(m_maxColors - 1);
    for (size_t index = 0; index < colors.size() && index < palette.size(); ++index)
        palette[index] = colors[index];
    // The sign is tested before the cast, as a negative count would turn into a huge size_t. With
    // 255 colours a 256-entry palette gets its last entry set here; a 16-entry one is left alone.
    if (m_maxColors >= 0 && static_cast<size_t>(m_maxColors) < palette.size())
        palette[static_cast<size_t>(m_maxColors)] = 0xFF000000u;
}

int TOctreeQuantizer::QuantizePixel(uint32_t pixel, uint32_t& color) const
{
    // Only alpha 0 counts as transparent; a pixel of alpha 1 is looked up in the tree like an
    // opaque one.
    if ((pixel >> 24) == 0)
        return m_maxColors;
    return m_octree.GetPaletteIndex(pixel, color);
}

void TOctreeQuantizer::FirstPass(const uint32_t* pixels, int width, int height, int stride_pixels)
{
    for (int y = 0; y < height; ++y) {
        // The stride counts pixels, not bytes, and may be negative for bottom-up rows: row 2 at
        // stride -100 starts 200 pixels before the pointer. Widening y first keeps the product out
        // of int.
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride_pixels;
        for (int x = 0; x < width; ++x)
            AddPixel(row[x]);
    }
}

void TOctreeQuantizer::SecondPass(const uint32_t* pixels, int width, int height, int stride_pixels, uint8_t* indices,
                                  int index_stride)
{
    TOctreeColorLookup lookup(*this);
    TStuckiDitherer ditherer(lookup, width);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride_pixels;
        uint8_t* out = indices + static_cast<std::ptrdiff_t>(y) * index_stride;
        // The ditherer decides which column comes next, so X() is read again after each Dither.
        // The loop ends when the column leaves 0..width-1 on either side, which serves rows run in
        // both directions.
        for (int x = ditherer.X(); x >= 0 && x < width; x = ditherer.X()) {
            const uint32_t pixel = row[x];
            out[x] = static_cast<uint8_t>(ditherer.Dither(static_cast<int>((pixel >> 16) & 0xFF),
                                                          static_cast<int>((pixel >> 8) & 0xFF),
                                                          static_cast<int>(pixel & 0xFF)));
        }
        ditherer.NextLine();
    }
}

void TOctreeQuantizer::Quantize(const uint32_t* pixels, int width, int height, int stride_pixels,
                                std::span<uint32_t> palette, uint8_t* indices, int index_stride)
{
    FirstPass(pixels, width, height, stride_pixels);
    GetPalette(palette);
    SecondPass(pixels, width, height, stride_pixels, indices, index_stride);
}

std::unique_ptr<GDIPOBJ::TGPBitmap> TOctreeQuantizer::Quantize(GDIPOBJ::TGPImage& image)
{
    using namespace Gdiplus;
    const INT width = static_cast<INT>(image.GetWidth());
    const INT height = static_cast<INT>(image.GetHeight());
    const Gdiplus::Rect bounds(0, 0, width, height);
    GDIPOBJ::TGPBitmap copy(width, height, PixelFormat32bppARGB);
    auto output = std::make_unique<GDIPOBJ::TGPBitmap>(width, height, PixelFormat8bppIndexed);
    {
        // The inner block destroys the graphics object before the bitmap it draws on is locked.
        GDIPOBJ::TGPGraphics graphics(&copy);
        graphics.SetPageUnit(UnitPixel);
        graphics.DrawImage(&image, 0, 0, width, height);
    }
    BitmapData source{};
    copy.LockBits(bounds, ImageLockModeRead, PixelFormat32bppARGB, source);
    const auto* pixels = static_cast<const uint32_t*>(source.Scan0);
    // GDI+ gives the stride in bytes, while the passes step in 4-byte pixels: 400 bytes are 100
    // pixels.
    const int stride_pixels = source.Stride / 4;
    FirstPass(pixels, width, height, stride_pixels);

    const INT size = output->GetPaletteSize();
    std::vector<BYTE> block = NewColorPalette(size);
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    output->GetPalette(palette, size);
    GetPalette(std::span<uint32_t>(palette->Entries, palette->Count));
    // GetPalette filled a buffer of ours, so the new entries reach the bitmap only through this
    // call.
    output->SetPalette(palette);

    BitmapData target{};
    output->LockBits(bounds, ImageLockModeWrite, PixelFormat8bppIndexed, target);
    SecondPass(pixels, width, height, stride_pixels, static_cast<uint8_t*>(target.Scan0), target.Stride);
    output->UnlockBits(target);
    // The source stays locked until here because the second pass reads the same pixels pointer as
    // the first.
    copy.UnlockBits(source);
    return output;
}

QuantizedPicture QuantizeArgb(const uint32_t* pixels, int width, int height, int stride_pixels, int max_colors,
                              int max_color_bits)
{
    // A new quantizer for each call keeps the colours of other pictures out of the tree.
    TOctreeQuantizer quantizer(max_colors, max_color_bits);
    QuantizedPicture result;
    // Both factors are widened before multiplying: 50000 x 50000 would overflow int.
    result.indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    quantizer.Quantize(pixels, width, height, stride_pixels, result.palette, result.indices.data(), width);
    return result;
}
