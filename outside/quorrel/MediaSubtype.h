// What the bitmap library knows of video media subtypes: which are RGB and with alpha, their GDI+ pixel
// format and size, whether the filters accept them, and the converters from the YUV subtypes to 32-bit
// pixels. All take a subtype GUID; any thread.
#pragma once

#include <platform/dshow/MediaTypes.h>
#include <platform/dshow/VfwErrors.h>
#include <platform/gdiplus/Gdiplus.h>

// Converts one width x height frame of `source` (the subtype's layout, top-down, rows without padding:
// luma rows of width bytes, chroma of (width + 1) / 2 samples, packed 4:2:2 rows of (width + 1) / 2 * 4
// bytes) into `target`: top-down rows of width x 4 bytes B, G, R, 0xFF, by the BT.601 studio-range rule.
typedef void (*Yuv2RgbFunction)(BYTE* target, const BYTE* source, int width, int height);

extern "C" {
// TRUE for RGB32, ARGB32, RGB24, RGB565 and RGB555.
TOVARI_EXPORT BOOL IsRgbFormat(const GUID& subtype);
// TRUE for ARGB32, the one subtype whose fourth byte is alpha.
TOVARI_EXPORT BOOL IsAlpbaFormat(const GUID& subtype);
// The GDI+ pixel format of an RGB subtype; PixelFormatUndefined (0) for any other.
TOVARI_EXPORT Gdiplus::PixelFormat GetFormatGdiPlusFormat(const GUID& subtype);
// Bytes per pixel of an RGB subtype (4, 3 or 2); 0 for any other.
TOVARI_EXPORT int GetFormatGdiPlusBytes(const GUID& subtype);
// S_OK for the subtypes a frame can be made of (the RGB ones and YUY2, UYVY, YV12, I420, IYUV, NV12);
// VFW_E_TYPE_NOT_ACCEPTED otherwise.
TOVARI_EXPORT HRESULT CheckVideoAcceptFormat(const GUID& subtype);
// The converter of a YUV subtype; NULL for any other.
TOVARI_EXPORT Yuv2RgbFunction GetYuv2RgbFunction(const GUID& subtype);
}
