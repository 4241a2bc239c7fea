// Colour keys and the colour matrix on draws, and bitmaps copied from GDI bitmaps.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdiplus/GdiplusFlat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Gdiplus;

namespace {

// A bitmap over caller memory of 32-bit ARGB pixels, one row.
struct Row {
    // The bitmap is a view of the vector's storage, so pixels must keep its size while the bitmap
    // lives; a reallocation would leave the bitmap pointing at freed memory. Rows are handed
    // around by reference, since a copy would hold the same handle and dispose it twice.
    explicit Row(std::vector<ARGB> initial) : pixels(std::move(initial))
    {
        // The stride is in bytes: six pixels of four bytes give 24.
        EXPECT_EQ(GdipCreateBitmapFromScan0(int(pixels.size()), 1, int(pixels.size()) * 4, PixelFormat32bppARGB,
                                            reinterpret_cast<BYTE*>(pixels.data()), &bitmap),
                  Ok);
    }
    // The destructor body runs before the members are destroyed, so the bitmap goes while its
    // pixels still exist.
    ~Row() { GdipDisposeImage(bitmap); }
    std::vector<ARGB> pixels;
    GpBitmap* bitmap = nullptr;
};

// Source and target rectangles are the same size at the same origin, so nothing is scaled and each
// target pixel depends on one source pixel. A failed ASSERT leaves just this helper, not the
// calling test.
void DrawWith(Row& source, Row& target, GpImageAttributes* attributes)
{
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(target.bitmap, &graphics), Ok);
    const INT width = INT(source.pixels.size());
    EXPECT_EQ(GdipDrawImageRectRectI(graphics, source.bitmap, 0, 0, width, 1, 0, 0, width, 1, UnitPixel, attributes,
                                     nullptr, nullptr),
              Ok);
    GdipDeleteGraphics(graphics);
}

TEST(ImageAttributes, ColourKeysAreInclusiveRangesOfRedGreenAndBlue)
{
    GpImageAttributes* attributes = nullptr;
    ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
    // The two colours bound each channel separately: red 0x10 to 0x20, green 0x20 to 0x30, blue
    // 0x30 to 0x40, ends included. A pixel is dropped when all three channels lie in range.
    ASSERT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypeDefault, TRUE, 0xFF102030u, 0xFF203040u), Ok);
    // low, high, inside, one below low in blue, one above high in red, alpha differs but colour inside.
    Row source({0xFF102030u, 0xFF203040u, 0xFF182838u, 0xFF10202Fu, 0xFF213040u, 0x40182838u});
    Row target(std::vector<ARGB>(6, 0xFFFFFFFFu));
    DrawWith(source, target, attributes);
    // Dropped pixels leave the white of the target. The last one has alpha 0x40 and is still
    // dropped, so alpha takes no part in the comparison.
    EXPECT_EQ(target.pixels,
              (std::vector<ARGB>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF10202Fu, 0xFF213040u, 0xFFFFFFFFu}));
    // The picture itself is untouched.
    EXPECT_EQ(source.pixels[0], 0xFF102030u);

    // FALSE switches the keys off on the same attributes object. A fresh white target is needed
    // because the first already holds drawn pixels.
    ASSERT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypeDefault, FALSE, 0, 0), Ok);
    Row again(std::vector<ARGB>(6, 0xFFFFFFFFu));
    DrawWith(source, again, attributes);
    EXPECT_EQ(again.pixels[0], 0xFF102030u);
    EXPECT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypeBitmap, TRUE, 0, 0), NotImplemented);
    GdipDisposeImageAttributes(attributes);
}

TEST(ImageAttributes, AlphaMatrixBlendsWithinOneOfTheArithmetic)
{
    // An identity matrix with 0.8 in the alpha place keeps the colours and scales alpha alone.
    ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = 0.8f;
    GpImageAttributes* attributes = nullptr;
    ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
    ASSERT_EQ(GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                                ColorMatrixFlagsDefault),
              Ok);
    const std::vector<ARGB> colours = {0xFFFF0000u, 0xFF00FF00u, 0xFF336699u, 0x80FFFFFFu};
    Row source(colours);
    const ARGB background = 0xFF204060u;
    Row target(std::vector<ARGB>(colours.size(), background));
    DrawWith(source, target, attributes);
    for (size_t index = 0; index < colours.size(); ++index) {
        SCOPED_TRACE(index);
        // Alpha is rounded to a whole byte before blending: 0x80 is 128, times 0.8 is 102.4, so
        // 102, and 102 / 255 gives 0.4.
        const double alpha = std::round(((colours[index] >> 24) & 0xFF) * 0.8) / 255.0;
        for (int shift : {16, 8, 0}) {
            // Red of the first pixel: 255 * 0.8 + 32 * 0.2 = 210.4, so 210 and 211 both pass.
            const double expected =
                ((colours[index] >> shift) & 0xFF) * alpha + ((background >> shift) & 0xFF) * (1 - alpha);
            EXPECT_LE(std::abs(double((target.pixels[index] >> shift) & 0xFF) - expected), 1.0) << "shift " << shift;
        }
        EXPECT_EQ(target.pixels[index] >> 24, 0xFFu);
    }
    GdipDisposeImageAttributes(attributes);
}

TEST(ImageAttributes, BitmapFromAGdiBitmapIsAnOpaqueCopy)
{
    // The top byte of each word is zero, yet the pixels read back below carry alpha 0xFF. Two
    // words make a row, so (1, 0) is the second word and (1, 1) the fourth.
    const std::vector<uint32_t> bits = {0x00112233u, 0x00445566u, 0x00778899u, 0x00AABBCCu};
    HBITMAP gdi_bitmap = CreateBitmap(2, 2, 1, 32, bits.data());
    ASSERT_NE(gdi_bitmap, nullptr);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(gdi_bitmap, nullptr, &bitmap), Ok);
    UINT width = 0;
    GdipGetImageWidth(bitmap, &width);
    EXPECT_EQ(width, 2u);
    ARGB pixel = 0;
    GdipBitmapGetPixel(bitmap, 1, 1, &pixel);
    EXPECT_EQ(pixel, 0xFFAABBCCu);
    GdipBitmapGetPixel(bitmap, 1, 0, &pixel);
    EXPECT_EQ(pixel, 0xFF445566u);
    GdipDisposeImage(bitmap);
    DeleteObject(gdi_bitmap);
    EXPECT_EQ(GdipCreateBitmapFromHBITMAP(nullptr, nullptr, &bitmap), InvalidParameter);
}

} // namespace
