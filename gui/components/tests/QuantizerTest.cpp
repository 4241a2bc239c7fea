// The GIF quantizer on pictures made here: exact palettes while the colours fit, the reduction when they do not,
// the serpentine Stucki kernel worked by hand, and a pinned result so a refactor cannot change output silently.
#include <gui/components/Ditherer.h>
#include <gui/components/Quantizer.h>

#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// `count` distinct opaque colours spread over the cube, one per pixel, rows of `width`.
std::vector<uint32_t> DistinctColors(int count)
{
    std::vector<uint32_t> pixels;
    for (int index = 0; index < count; ++index) {
        const auto red = static_cast<uint32_t>((index * 37) % 256);
        const auto green = static_cast<uint32_t>((index * 101) % 256);
        const auto blue = static_cast<uint32_t>(index % 256);
        pixels.push_back(0xFF000000u | (red << 16) | (green << 8) | blue);
    }
    return pixels;
}

uint64_t Fnv1a(const QuantizedPicture& picture)
{
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (uint32_t entry : picture.palette) {
        for (int shift = 0; shift < 32; shift += 8)
            add(static_cast<uint8_t>(entry >> shift));
    }
    for (uint8_t index : picture.indices)
        add(index);
    return hash;
}

TEST(QuantizerTest, ColoursThatFitAreKeptExactly)
{
    struct Case {
        const char* name;
        int colours;
        int width;
    };
    const Case cases[] = {{"one colour", 1, 1}, {"two colours", 2, 2}, {"254 colours", 254, 127}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint32_t> pixels = DistinctColors(test.colours);
        // Each colour twice, the second row reversed, so runs of equal pixels and fresh ones both occur.
        const std::vector<uint32_t> reversed(pixels.rbegin(), pixels.rend());
        pixels.insert(pixels.end(), reversed.begin(), reversed.end());
        const int height = static_cast<int>(pixels.size()) / test.width;
        const QuantizedPicture result = QuantizeArgb(pixels.data(), test.width, height, test.width, 255, 8);
        for (size_t pixel = 0; pixel < pixels.size(); ++pixel)
            ASSERT_EQ(result.palette[result.indices[pixel]], pixels[pixel]) << "pixel " << pixel;
        EXPECT_EQ(result.palette[255], kOpaqueBlack);
        // The entries the tree did not use keep what the palette started with.
        for (size_t entry = static_cast<size_t>(test.colours); entry < 255; ++entry)
            ASSERT_EQ(result.palette[entry], 0u) << "entry " << entry;
    }
}

TEST(QuantizerTest, OnePixelGivesOneEntryAndIndexZero)
{
    const uint32_t pixel = 0xFF123456u;
    const QuantizedPicture result = QuantizeArgb(&pixel, 1, 1, 1, 255, 8);
    ASSERT_EQ(result.indices.size(), 1u);
    EXPECT_EQ(result.indices[0], 0);
    EXPECT_EQ(result.palette[0], pixel);
    EXPECT_EQ(result.palette[1], 0u);
    EXPECT_EQ(result.palette[255], kOpaqueBlack);
}

TEST(QuantizerTest, TransparentPixelsAreMappedByTheirColour)
{
    // The dithered lookup asks with opaque colours, so alpha never sends a pixel to entry 255.
    const uint32_t pixels[] = {0x00FF0000u, 0xFFFF0000u, 0x0000FF00u};
    const QuantizedPicture result = QuantizeArgb(pixels, 3, 1, 3, 255, 8);
    EXPECT_EQ(result.palette[result.indices[0]], 0xFFFF0000u);
    EXPECT_EQ(result.palette[result.indices[1]], 0xFFFF0000u);
    EXPECT_EQ(result.palette[result.indices[2]], 0xFF00FF00u);
}

TEST(QuantizerTest, ManyColoursAreReducedDeterministically)
{
    // 300 colours on a 20 x 15 picture: more than the 254 leaves the palette takes.
    const std::vector<uint32_t> pixels = DistinctColors(300);
    const QuantizedPicture first = QuantizeArgb(pixels.data(), 20, 15, 20, 255, 8);
    const QuantizedPicture second = QuantizeArgb(pixels.data(), 20, 15, 20, 255, 8);
    EXPECT_EQ(first.palette, second.palette);
    EXPECT_EQ(first.indices, second.indices);

    const std::set<uint8_t> used(first.indices.begin(), first.indices.end());
    EXPECT_LE(used.size(), 254u);
    EXPECT_LT(*used.rbegin(), 255);
    EXPECT_EQ(first.palette[255], kOpaqueBlack);
    // Pinned: any change of the octree, the reduction order or the kernel shows here.
    EXPECT_EQ(Fnv1a(first), 8043586689695373796ull);
}

TEST(QuantizerTest, FewerThanTwoColoursStopsWhenNothingIsLeftToReduce)
{
    const std::vector<uint32_t> pixels = DistinctColors(40);
    const QuantizedPicture result = QuantizeArgb(pixels.data(), 8, 5, 8, 1, 8);
    // The whole tree folds into the root, whose mean is the one colour; entry 1 is the fixed black.
    for (uint8_t index : result.indices)
        ASSERT_EQ(index, 0);
    EXPECT_NE(result.palette[0], 0u);
    EXPECT_EQ(result.palette[1], kOpaqueBlack);
}

TEST(QuantizerTest, FewerColourBitsMergeNearColours)
{
    // With 2 colour bits the two reds share a leaf whose mean both take.
    const uint32_t pixels[] = {0xFF800000u, 0xFF900000u};
    const QuantizedPicture result = QuantizeArgb(pixels, 2, 1, 2, 255, 2);
    EXPECT_EQ(result.palette[0], 0xFF880000u);
}

TEST(QuantizerTest, ConstructorRejectsBadArguments)
{
    struct Case {
        int colours;
        int bits;
        const char16_t* message;
    };
    const Case cases[] = {{256, 8, u"The number of colors should be less than 256"},
                          {255, 0, u"This should be between 1 and 8"},
                          {255, 9, u"This should be between 1 and 8"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.colours * 100 + test.bits);
        try {
            TOctreeQuantizer quantizer(test.colours, test.bits);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message, test.message);
        }
    }
}

// Every lookup answers palette black, so each adjusted value is the whole error passed on.
class BlackLookup : public TColorLookup {
public:
    int Lookup(int red, int, int, int& palette_red, int& palette_green, int& palette_blue) override
    {
        reds.push_back(red);
        palette_red = palette_green = palette_blue = 0;
        return 0;
    }
    std::vector<int> reds;
};

TEST(QuantizerTest, StuckiKernelCarriesErrorAheadAndReversesEachRow)
{
    BlackLookup lookup;
    TStuckiDitherer ditherer(lookup, 5);
    std::vector<int> row0_x;
    for (int x = ditherer.X(); x >= 0 && x < 5; x = ditherer.X()) {
        row0_x.push_back(x);
        ditherer.Dither(42, 0, 0);
    }
    EXPECT_EQ(row0_x, (std::vector<int>{0, 1, 2, 3, 4}));
    // By hand: 42; then (8 * 42 + 21) / 42 + 42 = 50; then (4 * 42 + 8 * 50 + 21) / 42 + 42 = 56.
    ASSERT_GE(lookup.reds.size(), 3u);
    EXPECT_EQ(lookup.reds[0], 42);
    EXPECT_EQ(lookup.reds[1], 50);
    EXPECT_EQ(lookup.reds[2], 56);

    ditherer.NextLine();
    std::vector<int> row1_x;
    for (int x = ditherer.X(); x >= 0 && x < 5; x = ditherer.X()) {
        row1_x.push_back(x);
        ditherer.Dither(0, 0, 0);
    }
    EXPECT_EQ(row1_x, (std::vector<int>{4, 3, 2, 1, 0}));
    // Row 1 starts at its right end with what row 0 left below it: 2e from x 2, 4e from x 3, 8e from x 4.
    const int e2 = lookup.reds[2], e3 = lookup.reds[3], e4 = lookup.reds[4];
    EXPECT_EQ(lookup.reds[5], (2 * e2 + 4 * e3 + 8 * e4 + 21) / 42);
}

} // namespace

// The quantizer over a GDI+ picture gives the same indices and colours as over memory, as an 8-bit bitmap whose
// GIF decodes to those colours.
TEST(QuantizerTest, AGdiplusPictureBecomesAnEightBitBitmapThatSavesAsGif)
{
    using namespace Gdiplus;
    constexpr int kWidth = 20;
    constexpr int kHeight = 15;
    const std::vector<uint32_t> pixels = DistinctColors(kWidth * kHeight);
    GDIPOBJ::TGPBitmap picture(kWidth, kHeight, PixelFormat32bppARGB);
    BitmapData data{};
    picture.LockBits(Gdiplus::Rect(0, 0, kWidth, kHeight), ImageLockModeWrite, PixelFormat32bppARGB, data);
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, pixels.data() + y * kWidth,
                    kWidth * sizeof(uint32_t));
    }
    picture.UnlockBits(data);

    TOctreeQuantizer quantizer(255, 8);
    const std::unique_ptr<GDIPOBJ::TGPBitmap> output = quantizer.Quantize(picture);
    ASSERT_EQ(output->GetPixelFormat(), PixelFormat8bppIndexed);
    ASSERT_EQ(output->GetWidth(), UINT(kWidth));
    const QuantizedPicture expected = QuantizeArgb(pixels.data(), kWidth, kHeight, kWidth, 255, 8);

    const INT size = output->GetPaletteSize();
    std::vector<BYTE> block(static_cast<size_t>(size));
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    output->GetPalette(palette, size);
    ASSERT_EQ(palette->Count, 256u);
    EXPECT_EQ(palette->Entries[255], kOpaqueBlack);
    output->LockBits(Gdiplus::Rect(0, 0, kWidth, kHeight), ImageLockModeRead, PixelFormat8bppIndexed, data);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t index = static_cast<const uint8_t*>(data.Scan0)[y * data.Stride + x];
            const uint8_t wanted = expected.indices[static_cast<size_t>(y * kWidth + x)];
            ASSERT_EQ(index, wanted) << x << "," << y;
            ASSERT_EQ(palette->Entries[index], expected.palette[wanted]);
        }
    }
    output->UnlockBits(data);

    TempFolder folder;
    const std::u16string file = folder.path("quantized.gif");
    ASSERT_EQ(GdipSaveImageToFile(output->NativeImage(), file.c_str(), &EncoderGifClsid, nullptr), Ok);
    const std::unique_ptr<GDIPOBJ::TGPImage> decoded = GDIPOBJ::TGPImage::FromFile(file);
    EXPECT_EQ(decoded->GetRawFormat(), ImageFormatGIF);
    for (int y = 0; y < kHeight; y += 7) {
        for (int x = 0; x < kWidth; x += 3) {
            ARGB color = 0;
            ASSERT_EQ(GdipBitmapGetPixel(decoded->NativeImage(), x, y, &color), Ok);
            EXPECT_EQ(color, expected.palette[expected.indices[static_cast<size_t>(y * kWidth + x)]]) << x << "," << y;
        }
    }
}
