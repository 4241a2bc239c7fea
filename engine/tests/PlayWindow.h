// The windows of a preview test: COM, GDI+ and the engine's hidden window for the test process, and play windows of
// a plain class that the test makes and destroys.
#pragma once

#include <engine/startup/MainWindowProc.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/com/Com.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

inline constexpr WCHAR kPlayWindowClass[] = u"Preview Test Play Window";

inline LRESULT CALLBACK PlayWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Once per test process, before the first play window.
inline void StartPreviewWindows()
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, 0)));
    // Captions need GDI+ started, as the engine's start-up does.
    ASSERT_TRUE(InitGdiPlusFunctions());
    ASSERT_TRUE(g_hwndMain || InitInstance());
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = PlayWindowProc;
    window_class.lpszClassName = kPlayWindowClass;
    RegisterClassExW(&window_class);
}

inline HWND MakePlayWindow(int width, int height)
{
    return CreateWindowExW(0, kPlayWindowClass, u"play", WS_OVERLAPPED, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}
