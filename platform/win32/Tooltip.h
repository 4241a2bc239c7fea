// The "tooltips_class32" class, ours on the canvas: a tip window in the info colours that shows a tool's text
// after the hover delay (the double-click time, on the tick clock) while the mouse rests on the tool, and hides
// when it leaves, a button is pressed, or the tip is deactivated. A TTF_SUBCLASS tool is watched by subclassing
// its window. The class exists once the Qt bridge runs on the GUI thread.
#pragma once

#include <platform/win32/Window.h>

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;

struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};

#define TOOLTIPS_CLASSW u"tooltips_class32"
