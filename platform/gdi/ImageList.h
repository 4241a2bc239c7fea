// Image lists: rows of same-sized pictures, each with an optional transparency mask, drawn into a device
// context by index. A list is locked on every call, so a worker thread may fill a list the GUI thread draws.
//
// An image added with a mask keeps its pixels under the mask's 1 bits black, so that drawing it is "and the
// mask, then or the image"; a list made without ILC_MASK ignores masks and draws its images opaque.
//
// Failures: a bad handle or index gives -1 or FALSE with ERROR_INVALID_HANDLE or ERROR_INVALID_PARAMETER.
#pragma once

#include <platform/win32/Types.h>

struct ImageListObject;
using HIMAGELIST = ImageListObject*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
// The mask alone: black where the image is opaque, white where it is transparent.
constexpr UINT ILD_MASK = 0x0010;
// The image alone, opaque, even in a masked list.
constexpr UINT ILD_IMAGE = 0x0020;

extern "C" {
// Images are stored as 32-bit pixels whatever colour depth `flags` asks for. `initial` and `grow` only size
// the first allocation. NULL for a width or height below 1.
TOVARI_EXPORT HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
TOVARI_EXPORT BOOL ImageList_Destroy(HIMAGELIST list);
TOVARI_EXPORT int ImageList_GetImageCount(HIMAGELIST list);
TOVARI_EXPORT BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// Appends as many images as the bitmap holds side by side (its width divided by the list's); a bitmap
// narrower than one image, or of another height, fails. `mask` is a 1-bit bitmap of the same size, 1 where
// the image is transparent; NULL makes every pixel opaque. Returns the index of the first image added.
TOVARI_EXPORT int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, with the mask made from the pixels of colour `mask_color` (they become transparent).
TOVARI_EXPORT int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_color);
// Replaces one image (the bitmap's first image-sized cell) in place.
TOVARI_EXPORT BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// Removes one image (the later ones move down), or all of them for index -1.
TOVARI_EXPORT BOOL ImageList_Remove(HIMAGELIST list, int index);
// Draws image `index` with its top-left corner at (x, y), by `style`: ILD_NORMAL and ILD_TRANSPARENT through
// the mask in a masked list, ILD_MASK or ILD_IMAGE alone.
TOVARI_EXPORT BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
}
