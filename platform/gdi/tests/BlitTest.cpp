// Blits and brushes: the raster operations' truth table, monochrome rules, mirroring, brush origins.
#include <platform/gdi/Gdi.h>
#include <platform/testing/CanvasFixture.h>

#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, bit k of the result is the operation's
// answer for the k-th combination of bits, so the result is the index byte itself.
TEST(Blits, EveryRasterOperationFollowsItsIndexByte)
{
    CanvasFixture source(1, 1);
    source.fill(RGB(0xCC, 0xCC, 0xCC));
    for (int index = 0; index < 256; ++index) {
        SCOPED_TRACE(testing::Message() << "index 0x" << std::hex << index);
        CanvasFixture canvas(1, 1);
        canvas.fill(RGB(0xAA, 0xAA, 0xAA));
        const HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
        const HGDIOBJ previous = SelectObject(canvas.dc(), pattern);
        ASSERT_TRUE(BitBlt(canvas.dc(), 0, 0, 1, 1, source.dc(), 0, 0, DWORD(index) << 16));
        EXPECT_EQ(canvas.pixel(0, 0), RGB(index, index, index));
        SelectObject(canvas.dc(), previous);
        DeleteObject(pattern);
    }
}

TEST(Blits, MonochromeToColourAndBack)
{
    // 1 0 0 1 / 0 1 1 0, in whole 16-bit rows.
    const BYTE bits[4] = {0x90, 0x00, 0x60, 0x00};
    const HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
    ASSERT_NE(mono, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(mono, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 2);
    const HDC mono_dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ default_bitmap = SelectObject(mono_dc, mono);
    CanvasFixture canvas(4, 2);
    SetTextColor(canvas.dc(), kRed);
    SetBkColor(canvas.dc(), kBlue);
    BitBlt(canvas.dc(), 0, 0, 4, 2, mono_dc, 0, 0, SRCCOPY);
    const std::map<char, COLORREF> legend = {{'r', kRed}, {'b', kBlue}};
    EXPECT_EQ(canvas.picture(legend), "brrb\nrbbr") << "0 takes the text colour, 1 the background colour";

    // Colour to monochrome: the source's background colour becomes 1 (white).
    canvas.fill(kRed);
    canvas.setPixel(1, 0, kGreen);
    canvas.setPixel(2, 1, kGreen);
    SetBkColor(canvas.dc(), kGreen);
    BitBlt(mono_dc, 0, 0, 4, 2, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono_dc, 1, 0), kWhite);
    EXPECT_EQ(GetPixel(mono_dc, 2, 1), kWhite);
    EXPECT_EQ(GetPixel(mono_dc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(mono_dc, 3, 1), kBlack);
    // A compatible bitmap of a monochrome DC is monochrome too.
    const HBITMAP compatible = CreateCompatibleBitmap(mono_dc, 3, 3);
    ASSERT_EQ(GetObjectW(compatible, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(compatible);
    EXPECT_FALSE(DeleteObject(mono)) << "selected";
    SelectObject(mono_dc, default_bitmap);
    EXPECT_TRUE(DeleteObject(mono));
    DeleteDC(mono_dc);
}

TEST(Blits, StretchMirroringIsAnExactCopy)
{
    CanvasFixture source(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, RGB(x * 40, y * 70, 5));
    CanvasFixture mirrored(4, 3);
    ASSERT_TRUE(StretchBlt(mirrored.dc(), 4, 0, -4, 3, source.dc(), 0, 0, 4, 3, SRCCOPY));
    CanvasFixture flipped(4, 3);
    ASSERT_TRUE(StretchBlt(flipped.dc(), 0, 0, 4, 3, source.dc(), 0, 3, 4, -3, SRCCOPY));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(mirrored.pixel(x, y), source.pixel(3 - x, y));
            EXPECT_EQ(flipped.pixel(x, y), source.pixel(x, 2 - y));
        }
    }
    CanvasFixture twice(4, 3);
    StretchBlt(twice.dc(), 4, 3, -4, -3, mirrored.dc(), 0, 3, 4, -3, SRCCOPY);
    // Both extents negative on the target and the source's height negative too: only x is mirrored again.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(twice.pixel(x, y), source.pixel(x, y)) << "mirrored back";
}

TEST(Blits, StretchTakesTheNearestPixelAndEmptyExtentsDrawNothing)
{
    CanvasFixture source(2, 1);
    source.setPixel(0, 0, kRed);
    source.setPixel(1, 0, kBlue);
    CanvasFixture canvas(5, 2);
    StretchBlt(canvas.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(canvas.picture({{'r', kRed}, {'b', kBlue}}), "rrbb.\n.....");
    EXPECT_TRUE(BitBlt(canvas.dc(), 0, 1, -2, 1, source.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(StretchBlt(canvas.dc(), 0, 1, 0, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_TRUE(canvas.untouchedOutside(RECT{0, 0, 5, 1}));
    // Smoothing mixes the two colours in between.
    CanvasFixture smooth(8, 1);
    SetStretchBltMode(smooth.dc(), HALFTONE);
    StretchBlt(smooth.dc(), 0, 0, 8, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(smooth.pixel(0, 0), kRed);
    EXPECT_EQ(smooth.pixel(7, 0), kBlue);
    EXPECT_NE(smooth.pixel(4, 0), kRed);
    EXPECT_NE(smooth.pixel(4, 0), kBlue);
}

TEST(Blits, AnEnlargedCopyRepeatsEachSourceRowOnlyInsideTheClip)
{
    // Each target row takes the source row nearest its centre; rows that share one must still keep out of a
    // hole in the clip, and a flipped copy must repeat the rows in their flipped order.
    CanvasFixture source(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, RGB(x * 80, y * 120, 9));
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "upright");
        CanvasFixture canvas(7, 7);
        ExcludeClipRect(canvas.dc(), 2, 2, 5, 4);
        ASSERT_TRUE(flip ? StretchBlt(canvas.dc(), 0, 7, 7, -7, source.dc(), 0, 0, 3, 2, SRCCOPY)
                         : StretchBlt(canvas.dc(), 0, 0, 7, 7, source.dc(), 0, 0, 3, 2, SRCCOPY));
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
                const int source_x = (2 * x + 1) * 3 / 14;
                const int source_y = flip ? 1 - (2 * y + 1) * 2 / 14 : (2 * y + 1) * 2 / 14;
                const bool in_hole = x >= 2 && x < 5 && y >= 2 && y < 4;
                EXPECT_EQ(canvas.pixel(x, y), in_hole ? CanvasFixture::kSentinel : source.pixel(source_x, source_y));
            }
        }
    }
}

TEST(Brushes, HatchAndPatternFollowTheBrushOrigin)
{
    CanvasFixture plain(8, 8);
    CanvasFixture shifted(8, 8);
    const HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, kBlack);
    SetBkColor(plain.dc(), kWhite);
    SetBkColor(shifted.dc(), kWhite);
    SetBrushOrgEx(shifted.dc(), 1, 0, nullptr);
    const RECT all{0, 0, 8, 8};
    FillRect(plain.dc(), &all, hatch);
    FillRect(shifted.dc(), &all, hatch);
    EXPECT_EQ(plain.count(kBlack), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            EXPECT_EQ(shifted.pixel(x, y), plain.pixel(x - 1, y)) << x << ", " << y;
    // Transparent background: the hatch's gaps stay as they were.
    CanvasFixture transparent(8, 8);
    SetBkMode(transparent.dc(), TRANSPARENT);
    FillRect(transparent.dc(), &all, hatch);
    EXPECT_EQ(transparent.count(CanvasFixture::kSentinel), 56);
    DeleteObject(hatch);

    // A 2 x 2 monochrome pattern: 0 bits in the text colour, 1 bits in the background colour.
    const BYTE bits[4] = {0x40, 0x00, 0x80, 0x00};
    const HBITMAP checker = CreateBitmap(2, 2, 1, 1, bits);
    const HBRUSH pattern = CreatePatternBrush(checker);
    DeleteObject(checker);
    CanvasFixture canvas(4, 2);
    SetTextColor(canvas.dc(), kRed);
    SetBkColor(canvas.dc(), kBlue);
    const RECT strip{0, 0, 4, 2};
    FillRect(canvas.dc(), &strip, pattern);
    EXPECT_EQ(canvas.picture({{'r', kRed}, {'b', kBlue}}), "rbrb\nbrbr");
    SetBrushOrgEx(canvas.dc(), 1, 0, nullptr);
    FillRect(canvas.dc(), &strip, pattern);
    EXPECT_EQ(canvas.picture({{'r', kRed}, {'b', kBlue}}), "brbr\nrbrb");
    DeleteObject(pattern);
}

} // namespace
