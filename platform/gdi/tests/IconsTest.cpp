// Icons: drawing through the mask by flags, stretching, the copies an icon keeps and gives, and bad calls.
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Icons.h>
#include <platform/testing/CanvasFixture.h>

#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

const std::map<char, COLORREF> kLegend = {{'k', kBlack}, {'w', kWhite}, {'r', kRed}, {'g', kGreen}};

// "r g / g k" over the mask "0 0 / 0 1": the bottom-right pixel lets the background through.
struct IconBitmaps {
    IconBitmaps()
    {
        // Pixels hold red in the high byte, 0x00RRGGBB, whereas COLORREF has red in the low byte:
        // red is 0xFF0000 here and 0x0000FF in kRed.
        const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x00FF00, 0x000000};
        color = CreateBitmap(2, 2, 1, 32, pixels);
        // A monochrome row fills whole 16-bit words, so two pixels still take two bytes. The
        // leftmost pixel is the highest bit: 0x40 is binary 01 followed by zeros, which sets the
        // second pixel of the second row.
        const BYTE bits[4] = {0x00, 0x00, 0x40, 0x00};
        mask = CreateBitmap(2, 2, 1, 1, bits);
    }
    ~IconBitmaps()
    {
        DeleteObject(color);
        DeleteObject(mask);
    }
    IconBitmaps(const IconBitmaps&) = delete;
    IconBitmaps& operator=(const IconBitmaps&) = delete;
    HBITMAP color;
    HBITMAP mask;
};

// With is_icon FALSE the result is a cursor, for which the hot spot matters. The bitmaps stay the
// caller's.
HICON MakeIcon(const IconBitmaps& bitmaps, BOOL is_icon = TRUE, DWORD hot_x = 0, DWORD hot_y = 0)
{
    ICONINFO info{is_icon, hot_x, hot_y, bitmaps.mask, bitmaps.color};
    return CreateIconIndirect(&info);
}

TEST(Icons, DrawThroughTheMaskByFlags)
{
    IconBitmaps bitmaps;
    const HICON icon = MakeIcon(bitmaps);
    ASSERT_NE(icon, nullptr);
    struct Case {
        const char* name;
        UINT flags;
        int width;
        int height;
        const char* picture;
    };
    // Width and height 0 draw at the icon's own 2 x 2 size. The mask turns into white for 1 and
    // black for 0. In the normal mode the mask keeps the background where it is 1, and the image's
    // black there adds nothing. Stretching to 4 x 4 doubles both bitmaps, so the kept pixel
    // becomes a 2 x 2 block.
    const Case cases[] = {
        {"normal keeps the background under the mask", DI_NORMAL, 0, 0, "rgww\ngwww\nwwww\nwwww"},
        {"mask alone", DI_MASK, 0, 0, "kkww\nkwww\nwwww\nwwww"},
        {"image alone", DI_IMAGE, 0, 0, "rgww\ngkww\nwwww\nwwww"},
        {"stretched", DI_NORMAL, 4, 4, "rrgg\nrrgg\nggww\nggww"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture canvas(4, 4);
        canvas.fill(kWhite);
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, c.width, c.height, 0, nullptr, c.flags));
        EXPECT_EQ(canvas.picture(kLegend), c.picture);
    }
    // The DC's colours are as they were: a later text or monochrome blit is not changed by the icon.
    CanvasFixture canvas(2, 2);
    SetTextColor(canvas.dc(), kRed);
    SetBkColor(canvas.dc(), kGreen);
    DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetTextColor(canvas.dc()), kRed);
    EXPECT_EQ(GetBkColor(canvas.dc()), kGreen);
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, KeepCopiesAndGiveCopies)
{
    HICON icon = nullptr;
    {
        IconBitmaps bitmaps;
        // Different x and y values reveal a swapped hot spot.
        icon = MakeIcon(bitmaps, FALSE, 1, 0);
    }
    // The caller's bitmaps are gone; the icon still draws its own.
    CanvasFixture canvas(2, 2);
    canvas.fill(kWhite);
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.picture(kLegend), "rg\ngw");

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.fIcon, FALSE);
    EXPECT_EQ(info.xHotspot, 1u);
    EXPECT_EQ(info.yHotspot, 0u);
    BITMAP mask{};
    ASSERT_NE(GetObjectW(info.hbmMask, sizeof mask, &mask), 0);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_EQ(mask.bmWidth, 2);
    // GetIconInfo hands out new bitmaps that belong to the caller, who has to delete them.
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));

    const HICON copy = CopyIcon(icon);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, icon);
    // The original goes before the copy is drawn, so the copy must own its bitmaps.
    EXPECT_TRUE(DestroyIcon(icon));
    // The canvas still shows the expected picture from the first drawing; without this fill a draw
    // that did nothing would pass.
    canvas.fill(kWhite);
    EXPECT_TRUE(DrawIconEx(canvas.dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.picture(kLegend), "rg\ngw");
    EXPECT_TRUE(DestroyIcon(copy));
}

TEST(Icons, BadCallsFailWithTheirError)
{
    IconBitmaps bitmaps;
    const uint32_t pixels[9] = {};
    const HBITMAP large = CreateBitmap(3, 3, 1, 32, pixels);
    const ICONINFO cases[] = {
        {TRUE, 0, 0, nullptr, bitmaps.color},
        {TRUE, 0, 0, bitmaps.mask, nullptr},
        {TRUE, 0, 0, bitmaps.color, bitmaps.color}, // a colour mask
        {TRUE, 0, 0, bitmaps.mask, large},          // sizes differ
    };
    for (const ICONINFO& info : cases) {
        // All cases expect the same code, so an error left over from the previous one must not
        // count.
        SetLastError(0);
        EXPECT_EQ(CreateIconIndirect(&info), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    DeleteObject(large);

    const HICON icon = MakeIcon(bitmaps);
    // From here the handle is stale, and drawing, destroying and querying must each refuse it.
    ASSERT_TRUE(DestroyIcon(icon));
    CanvasFixture canvas(2, 2);
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(DestroyIcon(icon));
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(icon, &info));
}

} // namespace
