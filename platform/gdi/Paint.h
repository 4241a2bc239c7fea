// Painting a window: BeginPaint gives a device context over a fresh picture of the window's client area, and
// EndPaint hands that picture to the window as its back buffer, for its surface to show.
//
// Threads: a window is painted on its own thread, one paint at a time.
#pragma once

#include <platform/win32/Types.h>

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

extern "C" {
// The whole client area is painted each time; it starts black. NULL with ERROR_INVALID_WINDOW_HANDLE for no
// window of this process, ERROR_INVALID_PARAMETER for an empty client area or no `paint`.
TOVARI_EXPORT HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
// Publishes what was drawn since BeginPaint and frees its device context.
TOVARI_EXPORT BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
}
