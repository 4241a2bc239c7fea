/*
 * Checks how a device context exposes the pixel memory behind it. A memory DC has no surface until
 * a DIB section is selected into it, whereas CreateSurfaceDC wraps pixels the caller already owns;
 * GetDeviceSurface is the probe in both cases. Bitmap formats outside the supported ones and
 * handles that are no DC must fail with a set error code.
 */
#include <platform/gdi/Gdi.h>

#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

namespace {

// A negative height means a top-down bitmap: -4 gives four rows, the first of them at the start of
// the memory.
BITMAPINFO Info(LONG width, LONG height, WORD bits = 32)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

TEST(DeviceContext, SelectedDibSectionIsTheSurface)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    DeviceSurface surface{};
    EXPECT_FALSE(GetDeviceSurface(dc, &surface)) << "no bitmap selected yet";

    const BITMAPINFO info = Info(8, -4);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    // A memory DC starts with the stock 1 x 1 monochrome bitmap, which the caller selects back in the end.
    const HGDIOBJ default_bitmap = SelectObject(dc, dib);
    ASSERT_NE(default_bitmap, nullptr);
    BITMAP stock{};
    ASSERT_EQ(GetObjectW(default_bitmap, sizeof stock, &stock), int(sizeof stock));
    EXPECT_EQ(stock.bmWidth, 1);
    EXPECT_EQ(stock.bmBitsPixel, 1);
    ASSERT_TRUE(GetDeviceSurface(dc, &surface));
    EXPECT_EQ(surface.bits, bits);
    EXPECT_EQ(surface.width, 8);
    EXPECT_EQ(surface.height, 4);
    // 8 pixels of 4 bytes each.
    EXPECT_EQ(surface.stride, 32);

    // The DC holds the bitmap until DeleteDC, so the same DeleteObject fails here and succeeds two
    // lines later.
    EXPECT_FALSE(DeleteObject(dib)) << "a selected bitmap stays";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(dib));
}

TEST(DeviceContext, RejectsWhatItCannotHold)
{
    struct Case {
        const char* name;
        LONG width;
        LONG height;
        WORD bits;
    };
    const Case cases[] = {{"24-bit", 4, -4, 24}, {"zero width", 0, -4, 32}, {"zero height", 4, 0, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BITMAPINFO info = Info(c.width, c.height, c.bits);
        // Starts non-null so that the null check below proves the failed call cleared it.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    int not_a_dc = 0;
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(&not_a_dc)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(DeviceContext, SurfaceContextReportsTheCallersPixels)
{
    uint32_t pixels[6] = {};
    // Width 3, height 2 and a stride of 3 * 4 = 12 bytes.
    HDC dc = CreateSurfaceDC(DeviceSurface{reinterpret_cast<BYTE*>(pixels), 3, 2, 12});
    ASSERT_NE(dc, nullptr);
    DeviceSurface surface{};
    ASSERT_TRUE(GetDeviceSurface(dc, &surface));
    EXPECT_EQ(surface.bits, reinterpret_cast<BYTE*>(pixels));
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}

} // namespace
