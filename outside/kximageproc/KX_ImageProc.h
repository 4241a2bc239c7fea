// KX_ImageProc: the 32-bit picture operations both editor libraries draw with.
//
// A picture is a handle to a DIImageRec. Pixels are top-down rows of 4 bytes B, G, R, A with straight
// (unpremultiplied) alpha. The record's first two members are a GDI+ Bitmap and a Graphics over the very same
// pixels, so a caller may draw on a picture with GDI+ (gradients, transformed pictures) or wrap the pixels in
// a CBitMapEx without a copy; both pointers stay valid until the picture's size changes (DISetContent,
// DILoadImage32B, DICopyImage, DIImageResize never changes the destination's size) or it is destroyed. An
// empty picture (0 x 0) has both pointers null.
//
// Rectangles: a width or height of -1 means the whole picture; every rectangle is clipped to both pictures,
// so no call writes or reads outside them. Colours are ARGB words (alpha in the top byte).
//
// Results: non-zero on success, 0 for a null handle, an empty picture where pixels are needed, or a failed
// file operation. Nothing is logged: the callers decide what a failure means.
//
// Threads: a picture is used by one thread at a time; separate pictures may be used on separate threads at
// once. No call needs an application object.
#pragma once

#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/Types.h>

struct DIImageRec {
    Gdiplus::Bitmap* Bitmap;     // over the pixels, owned by the picture
    Gdiplus::Graphics* Graphics; // over Bitmap, owned by the picture
};
typedef DIImageRec* HDIIMAGE;

extern "C" {
// A new empty picture; the caller frees it with DIDestroy.
TOVARI_EXPORT HDIIMAGE DICreate();
TOVARI_EXPORT void DIDestroy(HDIIMAGE image);
// Sizes the picture to width x height, every pixel transparent black; only 32 bits per pixel are supported.
TOVARI_EXPORT BOOL DISetContent(HDIIMAGE image, int width, int height, int bits_per_pixel);
// Loads the first frame of a picture file; the format is read from the content, never from the name.
TOVARI_EXPORT BOOL DILoadImage32B(HDIIMAGE image, const WCHAR* path);
// DILoadImage32B for a picture that is only shown: one larger than max_width x max_height comes out fitted into
// it, keeping its ratio: a ratio (width / height) above the box's gives max_width x (int)(max_width / ratio),
// otherwise (int)(ratio x max_height) x max_height, never below 1. A JPEG is decoded straight at the smallest
// 1/2, 1/4 or 1/8 reduction not below that size, other formats whole; the rest is a smooth resample.
TOVARI_EXPORT BOOL DILoadImage32BFit(HDIIMAGE image, const WCHAR* path, int max_width, int max_height);
TOVARI_EXPORT int DIGetWidth(HDIIMAGE image);
TOVARI_EXPORT int DIGetHeight(HDIIMAGE image);
// The destination becomes a copy of the source, size included.
TOVARI_EXPORT BOOL DICopyImage(HDIIMAGE destination, HDIIMAGE source);
// Sets the pixels of the rectangle to `color`, unblended.
TOVARI_EXPORT BOOL DIFillColor32Ex(HDIIMAGE image, DWORD color, int x, int y, int width, int height);
// Resamples the whole source to the destination's size (quality 0 nearest pixel, otherwise smooth).
TOVARI_EXPORT BOOL DIImageResize(HDIIMAGE destination, HDIIMAGE source, int quality);
// Draws the source rectangle stretched into the destination rectangle, blended by the source alpha.
TOVARI_EXPORT BOOL DIImageAlphaResize(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height,
                                      int source_x, int source_y, int source_width, int source_height);
// Stretches the mask rectangle over the destination rectangle and takes it as the destination's alpha: the
// mask's alpha when its alpha varies, otherwise (an opaque grey picture) its luminance.
TOVARI_EXPORT BOOL DIImageStretchMask(HDIIMAGE destination, HDIIMAGE mask, int x, int y, int width, int height,
                                      int source_x, int source_y, int source_width, int source_height);
// Blends the source from (source_x, source_y) over the destination at (x, y), the source alpha scaled by
// opacity percent (0 to 100): straight-alpha "source over", also over transparent destination pixels.
TOVARI_EXPORT BOOL DIAlphaBlend(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height,
                                int source_x, int source_y, int opacity);
// DIAlphaBlend with a second percentage applied on top of the opacity (100 leaves it).
TOVARI_EXPORT BOOL DIAlphaBlendEx(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height,
                                  int source_x, int source_y, int opacity, int percent);
// Blends `color` over every pixel outside `rect` (the crop display darkens what the crop leaves out).
TOVARI_EXPORT BOOL DIMaskImage(HDIIMAGE image, const RECT* rect, DWORD color);
// Draws the picture rectangle stretched onto the device context; a source size of 0 x 0 is the whole picture.
TOVARI_EXPORT BOOL DIBltDraw(HDIIMAGE image, HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                             int source_width, int source_height);
// Copies a rectangle unchanged (alpha included) without stretching.
TOVARI_EXPORT BOOL DIBltImage(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height, int source_x,
                              int source_y);
// Saves a picture file; the format follows the name's extension (".jpg"/".jpeg", ".bmp", otherwise PNG).
TOVARI_EXPORT BOOL DISave(HDIIMAGE image, const WCHAR* path);
// Saves with the encoder of a MIME type: "image/jpeg" (alpha dropped), "image/png", "image/bmp".
TOVARI_EXPORT BOOL DISaveEx(HDIIMAGE image, const WCHAR* path, const WCHAR* mime_type);
}
