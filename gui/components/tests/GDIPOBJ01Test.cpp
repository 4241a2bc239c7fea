// The reduced object classes: failures are kept as statuses, never raised, and drawing goes through.
#include <gui/components/GDIPOBJ01.h>

#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

using namespace Gdiplus;

namespace {

ARGB PixelOf(GDIPOBJ01::TGPImage& image, INT x, INT y)
{
    // Starts at 0, so a read that leaves it untouched matches none of the opaque colours the tests
    // expect.
    ARGB color = 0;
    GdipBitmapGetPixel(image.NativeImage(), x, y, &color);
    return color;
}

TEST(GDIPOBJ01Test, FailuresAreKeptNotRaised)
{
    TempFolder folder;
    std::unique_ptr<GDIPOBJ01::TGPImage> missing;
    // A failed load still returns an object rather than null; it holds the status, and its width
    // and height read as 0.
    ASSERT_NO_THROW(missing = GDIPOBJ01::TGPImage::FromFile(folder.path("missing.png")));
    EXPECT_EQ(missing->GetLastStatus(), FileNotFound);
    EXPECT_EQ(missing->GetWidth(), 0u);
    EXPECT_EQ(missing->GetHeight(), 0u);

    std::unique_ptr<GDIPOBJ01::TGPImage> garbage = GDIPOBJ01::TGPImage::FromFile(folder.write("bad.png", "nope"));
    EXPECT_NE(garbage->GetLastStatus(), Ok);

    GDIPOBJ01::TGPBitmap target(4, 4);
    GDIPOBJ01::TGPGraphics graphics(&target);
    // The picture that failed to load is refused here, and graphics keeps that status as well as
    // returning it.
    EXPECT_EQ(graphics.DrawImage(missing.get(), 0, 0), InvalidParameter);
    EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
    // A later success does not clear the kept failure.
    EXPECT_EQ(graphics.FillRectangle(GDIPOBJ01::TGPSolidBrush(0xFF000000u), 0, 0, 1, 1), Ok);
    EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);

    // The cast picks the constructor that takes an image. The null target does not raise; the draw
    // below reports it as a status.
    GDIPOBJ01::TGPGraphics nothing(static_cast<GDIPOBJ01::TGPImage*>(nullptr));
    EXPECT_EQ(nothing.DrawLine(GDIPOBJ01::TGPPen(0xFF000000u), 0, 0, 1, 1), InvalidParameter);

    GDIPOBJ01::TGPBitmap too_small(0, 0);
    EXPECT_EQ(too_small.GetLastStatus(), InvalidParameter);
}

TEST(GDIPOBJ01Test, FillsLinesAndKeyedPictures)
{
    GDIPOBJ01::TGPBitmap target(6, 6);
    GDIPOBJ01::TGPGraphics graphics(&target);
    GDIPOBJ01::TGPSolidBrush brush(0xFF0000FFu);
    graphics.FillRectangle(brush, Rect(0, 0, 6, 6));
    brush.SetColor(0xFF00FF00u);
    // Covers columns and rows 1 and 2 only, so (3, 3) keeps the blue of the first fill.
    graphics.FillRectangle(brush, 1, 1, 2, 2);
    EXPECT_EQ(PixelOf(target, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(target, 3, 3), 0xFF0000FFu);

    graphics.DrawLine(GDIPOBJ01::TGPPen(0xFFFF0000u), 5, 0, 5, 5);
    EXPECT_EQ(PixelOf(target, 5, 2), 0xFFFF0000u);

    // A 2 x 1 picture whose black pixel is keyed out.
    GDIPOBJ01::TGPBitmap picture(2, 1);
    GDIPOBJ01::TGPGraphics on_picture(&picture);
    GDIPOBJ01::TGPSolidBrush white(0xFFFFFFFFu);
    on_picture.FillRectangle(GDIPOBJ01::TGPSolidBrush(0xFF000000u), 0, 0, 1, 1);
    on_picture.FillRectangle(white, 1, 0, 1, 1);
    GDIPOBJ01::TGPImageAttributes attributes;
    // Both ends of the key range are the same, so only pure black is keyed out.
    EXPECT_EQ(attributes.SetColorKey(0xFF000000u, 0xFF000000u), Ok);
    // Source pixel 0 lands on (3, 4) and pixel 1 on (4, 4). The keyed pixel leaves the blue below
    // it as it was; the white one covers it.
    EXPECT_EQ(graphics.DrawImage(&picture, Rect(3, 4, 2, 1), 0, 0, 2, 1, UnitPixel, &attributes), Ok);
    EXPECT_EQ(PixelOf(target, 3, 4), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(target, 4, 4), 0xFFFFFFFFu);

    std::unique_ptr<GDIPOBJ01::TGPBrush> copy = white.Clone();
    EXPECT_EQ(copy->GetLastStatus(), Ok);
    // The clone wraps a native brush of its own, not the handle that white holds.
    EXPECT_NE(copy->NativeBrush(), white.NativeBrush());
}

} // namespace
