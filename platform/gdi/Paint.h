// Painting windows: their DCs draw on the window's retained surface at once, BeginPaint clipped to the update
// region, and the functions of the window layer that take region handles or DCs.
//
// Threads: a window is painted on its own thread.
#pragma once

#include <platform/gdi/Gdi.h>
#include <platform/win32/Window.h>

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

extern "C" {
// Takes the update region over and validates it: WM_NCPAINT when the frame is to be drawn, WM_ERASEBKGND when
// the background is to be erased (fErase then says whether it was not), then a DC over the client area
// clipped to the update region. The caret hides until EndPaint. NULL with ERROR_INVALID_WINDOW_HANDLE for no
// window of this process, ERROR_INVALID_PARAMETER for no `paint`.
TOVARI_EXPORT HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
TOVARI_EXPORT BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A DC over the window's client area (GetDC), all of the window (GetWindowDC), or the screen (GetDC(NULL):
// for measuring; it has no pixels of its own, but a blit onto it lands on this process's windows under it).
// Drawing shows at once, without WM_PAINT. ReleaseDC ends it (1; 0 for a DC that is no window's).
TOVARI_EXPORT HDC GetDC(HWND hwnd);
TOVARI_EXPORT HDC GetWindowDC(HWND hwnd);
TOVARI_EXPORT int ReleaseDC(HWND hwnd, HDC hdc);
// RDW_* (see Window.h); the region or rectangle in client coordinates, neither for all of the client area.
TOVARI_EXPORT BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
TOVARI_EXPORT BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
TOVARI_EXPORT BOOL ValidateRgn(HWND hwnd, HRGN region);
// Copies the update region into `region`; returns its type (NULLREGION when there is nothing to paint).
TOVARI_EXPORT int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
// The window takes the region (window coordinates) as its shape and owns it from then on; NULL removes it.
TOVARI_EXPORT int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
TOVARI_EXPORT int GetWindowRgn(HWND hwnd, HRGN region);
// A layered window (WS_EX_LAYERED): one alpha and a colour key for all of it.
TOVARI_EXPORT BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// A layered window shown as the source DC's pixels with their alpha (premultiplied, ULW_ALPHA), at `position`
// with `size` when given.
TOVARI_EXPORT BOOL UpdateLayeredWindow(HWND hwnd, HDC screen, POINT* position, SIZE* size, HDC source,
                                       POINT* source_position, COLORREF key, BLENDFUNCTION* blend, DWORD flags);
}
