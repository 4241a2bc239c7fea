#include <platform/gdi/Paint.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr WCHAR kClass[] = u"Paint Test Window";

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWindow(int width, int height)
{
    WNDCLASSEXW window_class {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = TestWindowProc;
    window_class.lpszClassName = kClass;
    RegisterClassExW(&window_class);
    return CreateWindowExW(0, kClass, nullptr, WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

// A paint draws on a black picture of the client area, and what it drew becomes the window's back buffer only
// at EndPaint; a second paint starts afresh.
TEST(Paint, EndPaintPublishesWhatThePaintDrew)
{
    const HWND hwnd = MakeWindow(30, 20);
    ASSERT_TRUE(IsWindow(hwnd));
    PAINTSTRUCT paint;
    const HDC hdc = BeginPaint(hwnd, &paint);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(paint.hdc, hdc);
    EXPECT_EQ(paint.rcPaint.right, 30);
    EXPECT_EQ(paint.rcPaint.bottom, 20);
    DeviceSurface surface {};
    ASSERT_TRUE(GetDeviceSurface(hdc, &surface));
    ASSERT_EQ(surface.width, 30);
    ASSERT_EQ(surface.height, 20);
    uint32_t pixel = 0;
    std::memcpy(&pixel, surface.bits + 5 * surface.stride + 7 * 4, 4);
    EXPECT_EQ(pixel, 0xFF000000u);
    pixel = 0xFF112233u;
    std::memcpy(surface.bits + 5 * surface.stride + 7 * 4, &pixel, 4);
    EXPECT_EQ(GetWindowBackBuffer(hwnd), nullptr) << "nothing shown before EndPaint";

    ASSERT_TRUE(EndPaint(hwnd, &paint));
    const auto shown = GetWindowBackBuffer(hwnd);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 30);
    EXPECT_EQ(shown->pixels[5 * 30 + 7], 0xFF112233u);
    EXPECT_FALSE(EndPaint(hwnd, &paint)) << "a paint ends once";

    const HDC again = BeginPaint(hwnd, &paint);
    ASSERT_TRUE(GetDeviceSurface(again, &surface));
    std::memcpy(&pixel, surface.bits + 5 * surface.stride + 7 * 4, 4);
    EXPECT_EQ(pixel, 0xFF000000u);
    EXPECT_TRUE(EndPaint(hwnd, &paint));
    DestroyWindow(hwnd);
}

TEST(Paint, RefusesWhatIsNoWindow)
{
    PAINTSTRUCT paint;
    SetLastError(0);
    EXPECT_EQ(BeginPaint(nullptr, &paint), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    const HWND hwnd = MakeWindow(10, 10);
    EXPECT_EQ(BeginPaint(hwnd, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    DestroyWindow(hwnd);
}

} // namespace
