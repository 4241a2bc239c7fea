// Device contexts: the drawing surfaces that GDI and GDI+ calls draw on. This is the minimal core, memory
// device contexts with 32-bit top-down DIB sections selected into them, and the seam through which other
// layers make a device context over pixels they own (a window's back buffer) or draw on one.
//
// Threads: a device context is used by one thread at a time; creating and deleting them is thread-safe.
#pragma once

#include <platform/win32/Types.h>

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// The pixels of a device context: 32-bit B, G, R, A rows, top-down; the alpha byte is not used by GDI.
struct DeviceSurface {
    BYTE* bits;
    INT width;
    INT height;
    INT stride;
};

extern "C" {
// A memory device context with no bitmap selected (hdc is ignored). NULL with ERROR_NOT_ENOUGH_MEMORY.
TOVARI_EXPORT HDC CreateCompatibleDC(HDC hdc);
TOVARI_EXPORT BOOL DeleteDC(HDC hdc);
// A DIB section: only 32-bit BI_RGB rows; a negative biHeight means top-down rows, a positive one bottom-up.
// *bits receives the pixel memory, owned by the bitmap until DeleteObject. ERROR_INVALID_PARAMETER otherwise.
TOVARI_EXPORT HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD offset);
// Selects a bitmap into a memory device context; returns the bitmap selected before (NULL for none) or NULL
// with ERROR_INVALID_HANDLE.
TOVARI_EXPORT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Deletes a bitmap; FALSE while it is selected into a device context.
TOVARI_EXPORT BOOL DeleteObject(HGDIOBJ object);
}

// For the layers above: a device context over pixels the caller owns and keeps alive until DeleteDC.
TOVARI_EXPORT HDC CreateSurfaceDC(const DeviceSurface& surface);
// The top-down pixels a device context draws on; false when it has none (or when they run bottom-up).
TOVARI_EXPORT bool GetDeviceSurface(HDC hdc, DeviceSurface* surface);
// Another layer drew on those pixels: a window's DC shows the change (the whole DC), other DCs need nothing.
TOVARI_EXPORT void DeviceSurfaceChanged(HDC hdc);
