// Icons and cursors as pictures: a colour bitmap with a 1-bit mask (1 where the picture lets through what lies
// under it) and, for a cursor, a hot spot. Drawing is "and the mask, then xor the colour", so colour pixels
// under a 1 of the mask should be black; other colours there invert what lies under them.
//
// Failures: a bad handle gives FALSE or NULL with ERROR_INVALID_HANDLE; a missing or mismatched bitmap NULL
// with ERROR_INVALID_PARAMETER.
#pragma once

#include <platform/win32/Types.h>

struct ICONINFO {
    BOOL fIcon; // FALSE: a cursor, with its hot spot
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

extern "C" {
// Copies both bitmaps: the caller keeps and deletes its own. The mask must be 1-bit and as large as the
// colour bitmap.
TOVARI_EXPORT HICON CreateIconIndirect(const ICONINFO* info);
// Fresh copies of the icon's bitmaps, which the caller deletes.
TOVARI_EXPORT BOOL GetIconInfo(HICON icon, PICONINFO info);
TOVARI_EXPORT HICON CopyIcon(HICON icon);
TOVARI_EXPORT BOOL DestroyIcon(HICON icon);
// Draws the icon at (x, y), stretched to `width` x `height` (0: the icon's own); DI_MASK or DI_IMAGE alone
// copies that part. `step` and `flicker_free_brush` are accepted for callers and not used: the drawing is
// not animated and goes straight to the DC.
TOVARI_EXPORT BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step,
                              HBRUSH flicker_free_brush, UINT flags);
}
