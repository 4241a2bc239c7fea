/*
 * Sets up the shared work bitmaps for renderer tests and measures what was drawn into them.
 * WorkFrame fills the g_para bitmaps and the global frame size, and its destructor frees and
 * zeroes them again, so two of them must not be alive at once. The checks read pixels through
 * PixelAt, and Over and NearColor work on plain colour values.
 */
#include "PictureFixtures.h"

#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/SlidePicture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Gdiplus;

WorkFrame::WorkFrame(int width, int height, uint32_t background)
{
    g_image_width = width;
    g_image_height = height;
    // The checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_EQ(g_para.m_Target.Instance(width, height, PixelFormat32bppRGB), Ok);
    EXPECT_EQ(g_para.m_MotionA.Instance(width, height, PixelFormat32bppARGB), Ok);
    EXPECT_EQ(g_para.m_MotionB.Instance(width, height, PixelFormat32bppARGB), Ok);
    EXPECT_EQ(g_para.m_Temp.Instance(width, height, PixelFormat32bppARGB), Ok);
    Reset(background);
}

void WorkFrame::Reset(uint32_t background)
{
    g_para.m_Target.ClearImage(background);
    g_para.m_MotionA.ClearImage(kRed);
    g_para.m_MotionB.ClearImage(kBlue);
    g_para.m_Temp.ClearImage(0);
}

WorkFrame::~WorkFrame()
{
    FreeWorkBitmaps();
    g_image_width = 0;
    g_image_height = 0;
}

uint32_t PixelAt(const CBitMapEx& bitmap, int x, int y)
{
    uint32_t pixel = 0;
    // Assumes four bytes per pixel and does no range check, so x and y must lie inside the bitmap.
    std::memcpy(&pixel, bitmap.Bits() + size_t(y) * size_t(bitmap.Stride()) + size_t(x) * 4, 4);
    return pixel;
}

uint8_t AlphaAt(const CBitMapEx& bitmap, int x, int y)
{
    return uint8_t(PixelAt(bitmap, x, y) >> 24);
}

bool IsFlat(const CBitMapEx& bitmap, uint32_t color)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (PixelAt(bitmap, x, y) != color)
                return false;
        }
    }
    // A bitmap without pixel memory is reported as not flat, even though the loops found no
    // mismatch.
    return bitmap.Bits() != nullptr;
}

Box BoundingBox(const CBitMapEx& bitmap, uint32_t color)
{
    // Starts inverted, so the first match sets all four sides.
    Box box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (((PixelAt(bitmap, x, y) ^ color) & 0xFFFFFFu) != 0)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    // A match makes right at least 1, so 0 means that nothing was found.
    return box.right == 0 ? Box{} : box;
}

void ExpectBox(const Box& actual, const Box& expected, int tolerance)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

void WriteFlatPicture(const std::u16string& path, int width, int height, uint32_t color)
{
    CBitMapEx picture;
    ASSERT_EQ(picture.Instance(width, height, PixelFormat32bppARGB), Ok);
    picture.ClearImage(color);
    ASSERT_EQ(picture.SaveToPngFile(path.c_str()), Ok);
}

bool NearColor(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        // Both channels become int before subtracting, since an unsigned difference would wrap
        // below zero.
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

double Detail(const CBitMapEx& frame)
{
    double sum = 0;
    size_t count = 0;
    const auto green = [&](int x, int y) { return double((PixelAt(frame, x, y) >> 8) & 0xFF); };
    // The outermost pixels are skipped because each sample needs both neighbours. Flat areas and
    // even ramps give 0; one-pixel vertical stripes of 0 and 255 give 510 across and 0 down, a
    // mean of 255.
    for (int y = 1; y + 1 < frame.Height(); ++y) {
        for (int x = 1; x + 1 < frame.Width(); ++x) {
            sum += std::abs(2 * green(x, y) - green(x - 1, y) - green(x + 1, y)) +
                   std::abs(2 * green(x, y) - green(x, y - 1) - green(x, y + 1));
            count += 2;
        }
    }
    return sum / double(count);
}

uint32_t Over(uint32_t source, unsigned alpha, uint32_t below)
{
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned s = (source >> shift) & 0xFF;
        const unsigned d = (below >> shift) & 0xFF;
        // Adding 127 before the division rounds to nearest: 255 at alpha 128 over 0 is 32767 / 255
        // = 128.
        result |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}
