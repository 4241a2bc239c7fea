// The flat GDI+ interface: every object is an opaque handle and every call returns a status.
//
// Ownership: a Gdip*Create*/Gdip*Clone*/GdipLoad* call hands the caller a new object, released with the
// matching delete or dispose call. Pointers passed in are borrowed for the call only, except where noted
// (a bitmap made over a caller's scan0 and a graphics made from an HDC use that memory until disposed).
//
// Threads: any thread may call; one object is used by one thread at a time (separate objects, including
// separate graphics over the same pixels, may be used from separate threads at once). Text needs the
// process's Qt application object; GdiplusStartup on the main thread makes one when there is none.
// Nothing here blocks on or pumps messages.
#pragma once

#include <platform/com/Stream.h>
#include <platform/gdiplus/GdiplusTypes.h>

struct GpImage;
struct GpGraphics;
struct GpBrush;
struct GpPen;
struct GpPath;
struct GpRegion;
struct GpMatrix;
struct GpFont;
struct GpFontFamily;
struct GpFontCollection;
struct GpStringFormat;
struct GpImageAttributes;
struct CGpEffect;
typedef GpImage GpBitmap;
typedef GpBrush GpSolidFill;
typedef GpBrush GpLineGradient;
typedef GpBrush GpPathGradient;
typedef GpBrush GpHatch;
typedef Gdiplus::Status GpStatus;
typedef BOOL (*DrawImageAbort)(void* data);
typedef BOOL (*GetThumbnailImageAbort)(void* data);

extern "C" {
// Start-up and memory.
TOVARI_EXPORT GpStatus GdiplusStartup(ULONG_PTR* token, const Gdiplus::GdiplusStartupInput* input,
                                      Gdiplus::GdiplusStartupOutput* output);
TOVARI_EXPORT void GdiplusShutdown(ULONG_PTR token);
TOVARI_EXPORT void* GdipAlloc(size_t size);
TOVARI_EXPORT void GdipFree(void* ptr);

// Image attributes, honoured by every draw that takes them: pixels whose red, green and blue each lie within
// the colour key's low..high (inclusive) become transparent, then the colour matrix maps what is left. Only
// the default adjust type is kept; grey-matrix forms answer NotImplemented.
TOVARI_EXPORT GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes);
TOVARI_EXPORT GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes);
TOVARI_EXPORT GpStatus GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, Gdiplus::ColorAdjustType type,
                                                       BOOL enable, Gdiplus::ARGB low, Gdiplus::ARGB high);
TOVARI_EXPORT GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, Gdiplus::ColorAdjustType type,
                                                         BOOL enable, const Gdiplus::ColorMatrix* matrix,
                                                         const Gdiplus::ColorMatrix* gray_matrix,
                                                         Gdiplus::ColorMatrixFlags flags);

// Images and bitmaps. Loading reads the file's header only; pixels are decoded when first needed.
TOVARI_EXPORT GpStatus GdipLoadImageFromFile(const WCHAR* filename, GpImage** image);
TOVARI_EXPORT GpStatus GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap);
// Colour management is not done here: the ICM forms load as the plain ones.
TOVARI_EXPORT GpStatus GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image);
TOVARI_EXPORT GpStatus GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap);
// An opaque 32-bit copy of a GDI bitmap (the palette is not needed: GDI bitmaps here are 32-bit). The bitmap
// must not be selected into a device context.
// From a stream: the bytes from its position to its end, copied, so the stream may go after the call.
TOVARI_EXPORT GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
TOVARI_EXPORT GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image);
TOVARI_EXPORT GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
TOVARI_EXPORT GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
TOVARI_EXPORT GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE palette, GpBitmap** bitmap);
TOVARI_EXPORT GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, Gdiplus::PixelFormat format,
                                                 BYTE* scan0, GpBitmap** bitmap);
TOVARI_EXPORT GpStatus GdipCloneImage(GpImage* image, GpImage** clone);
TOVARI_EXPORT GpStatus GdipDisposeImage(GpImage* image);
TOVARI_EXPORT GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
TOVARI_EXPORT GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
TOVARI_EXPORT GpStatus GdipGetImagePixelFormat(GpImage* image, Gdiplus::PixelFormat* format);
TOVARI_EXPORT GpStatus GdipGetImageType(GpImage* image, Gdiplus::ImageType* type);
TOVARI_EXPORT GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format);
// ImageFlagsHasRealPixelSize for a picture read from a file, ImageFlagsHasAlpha (2) when its pixels may carry
// alpha; from the header only.
TOVARI_EXPORT GpStatus GdipGetImageFlags(GpImage* image, UINT* flags);
// The encoders: BMP, JPEG, GIF, TIFF and PNG, each record with its class and format only. `size` is the bytes
// the records take.
TOVARI_EXPORT GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size);
TOVARI_EXPORT GpStatus GdipGetImageEncoders(UINT count, UINT size, Gdiplus::ImageCodecInfo* encoders);
TOVARI_EXPORT GpStatus GdipImageGetFrameCount(GpImage* image, const GUID* dimension, UINT* count);
TOVARI_EXPORT GpStatus GdipImageSelectActiveFrame(GpImage* image, const GUID* dimension, UINT index);
TOVARI_EXPORT GpStatus GdipImageRotateFlip(GpImage* image, Gdiplus::RotateFlipType type);
// A picture of exactly width x height; a file-backed picture is decoded at that size by the decoder itself
// where it can (JPEG scales while decoding), so fitting a large photo never decodes it whole.
TOVARI_EXPORT GpStatus GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                                             GetThumbnailImageAbort callback, void* data);
// JPEG takes EncoderQuality (0..100, default 75); EncoderTransformation answers NotImplemented. GIF writes one
// 8-bit image: an indexed bitmap with its palette, anything else reduced to the default 8-bit palette.
TOVARI_EXPORT GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                                           const Gdiplus::EncoderParameters* parameters);
TOVARI_EXPORT GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder,
                                             const Gdiplus::EncoderParameters* parameters);
// The resolution the file declares (ImageFlagsHasRealDPI), else 96 dots per inch.
TOVARI_EXPORT GpStatus GdipGetImageHorizontalResolution(GpImage* image, Gdiplus::REAL* resolution);
TOVARI_EXPORT GpStatus GdipGetImageVerticalResolution(GpImage* image, Gdiplus::REAL* resolution);
// One frame dimension: FrameDimensionTime for a GIF, FrameDimensionPage for every other picture.
TOVARI_EXPORT GpStatus GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count);
TOVARI_EXPORT GpStatus GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensions, UINT count);
// Properties: a GIF's frame delays (PropertyTagFrameDelay, one long per frame in hundredths of a second); any
// other property answers PropertyNotFound. The item's value points into the caller's block, after the record.
TOVARI_EXPORT GpStatus GdipGetPropertyItemSize(GpImage* image, Gdiplus::PROPID id, UINT* size);
TOVARI_EXPORT GpStatus GdipGetPropertyItem(GpImage* image, Gdiplus::PROPID id, UINT size,
                                           Gdiplus::PropertyItem* buffer);
// Palettes of indexed pictures (1, 4 and 8 bits); a new 8-bit bitmap starts with the halftone palette. The size
// covers the header and every entry; a picture without indices has none and ignores a palette set on it.
TOVARI_EXPORT GpStatus GdipGetImagePaletteSize(GpImage* image, INT* size);
TOVARI_EXPORT GpStatus GdipGetImagePalette(GpImage* image, Gdiplus::ColorPalette* palette, INT size);
TOVARI_EXPORT GpStatus GdipSetImagePalette(GpImage* image, const Gdiplus::ColorPalette* palette);
TOVARI_EXPORT GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, Gdiplus::ARGB* color);
TOVARI_EXPORT GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, Gdiplus::ARGB color);
// Lock modes: ImageLockModeRead / Write. Formats 32bppARGB and 32bppRGB hand out the bitmap's own rows when it
// keeps 32-bit pixels, else a converted copy written back on unlock; 8bppIndexed hands out an 8-bit bitmap's
// own indices.
TOVARI_EXPORT GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const Gdiplus::Rect* rect, UINT flags,
                                          Gdiplus::PixelFormat format, Gdiplus::BitmapData* locked);
TOVARI_EXPORT GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, Gdiplus::BitmapData* locked);

// Effects.
TOVARI_EXPORT GpStatus GdipCreateEffect(const GUID guid, CGpEffect** effect);
TOVARI_EXPORT GpStatus GdipDeleteEffect(CGpEffect* effect);
TOVARI_EXPORT GpStatus GdipSetEffectParameters(CGpEffect* effect, const void* params, UINT size);
TOVARI_EXPORT GpStatus GdipBitmapApplyEffect(GpBitmap* bitmap, CGpEffect* effect, RECT* roi, BOOL useAuxData,
                                             void** auxData, INT* auxDataSize);

// Graphics.
TOVARI_EXPORT GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
TOVARI_EXPORT GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
TOVARI_EXPORT GpStatus GdipDeleteGraphics(GpGraphics* graphics);
// Drawing is in pixels: UnitPixel, UnitDisplay and UnitWorld are taken, other units answer NotImplemented.
TOVARI_EXPORT GpStatus GdipSetPageUnit(GpGraphics* graphics, Gdiplus::Unit unit);
// A device context over the graphics' pixels, until GdipReleaseDC; the graphics must not draw meanwhile.
TOVARI_EXPORT GpStatus GdipGetDC(GpGraphics* graphics, HDC* hdc);
TOVARI_EXPORT GpStatus GdipReleaseDC(GpGraphics* graphics, HDC hdc);
TOVARI_EXPORT GpStatus GdipFlush(GpGraphics* graphics, INT intention);
TOVARI_EXPORT GpStatus GdipSetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode mode);
TOVARI_EXPORT GpStatus GdipGetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode* mode);
TOVARI_EXPORT GpStatus GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode);
TOVARI_EXPORT GpStatus GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode);
TOVARI_EXPORT GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint hint);
TOVARI_EXPORT GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
TOVARI_EXPORT GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
TOVARI_EXPORT GpStatus GdipResetWorldTransform(GpGraphics* graphics);
TOVARI_EXPORT GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix,
                                                  Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, Gdiplus::REAL dx, Gdiplus::REAL dy,
                                                   Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipRotateWorldTransform(GpGraphics* graphics, Gdiplus::REAL angle, Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipScaleWorldTransform(GpGraphics* graphics, Gdiplus::REAL sx, Gdiplus::REAL sy,
                                               Gdiplus::MatrixOrder order);
// Clips are given in world coordinates and kept in device pixels: a pixel is inside when its centre is.
TOVARI_EXPORT GpStatus GdipSetClipRect(GpGraphics* graphics, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                                       Gdiplus::REAL height, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                                        Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipResetClip(GpGraphics* graphics);
TOVARI_EXPORT GpStatus GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
TOVARI_EXPORT GpStatus GdipGraphicsClear(GpGraphics* graphics, Gdiplus::ARGB color);
TOVARI_EXPORT GpStatus GdipDrawImage(GpGraphics* graphics, GpImage* image, Gdiplus::REAL x, Gdiplus::REAL y);
TOVARI_EXPORT GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
TOVARI_EXPORT GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, Gdiplus::REAL x, Gdiplus::REAL y,
                                         Gdiplus::REAL width, Gdiplus::REAL height);
TOVARI_EXPORT GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
TOVARI_EXPORT GpStatus GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, Gdiplus::REAL x, Gdiplus::REAL y,
                                              Gdiplus::REAL srcx, Gdiplus::REAL srcy, Gdiplus::REAL srcwidth,
                                              Gdiplus::REAL srcheight, Gdiplus::Unit srcUnit);
TOVARI_EXPORT GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy,
                                               INT srcwidth, INT srcheight, Gdiplus::Unit srcUnit);
TOVARI_EXPORT GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, Gdiplus::REAL dstx,
                                             Gdiplus::REAL dsty, Gdiplus::REAL dstwidth, Gdiplus::REAL dstheight,
                                             Gdiplus::REAL srcx, Gdiplus::REAL srcy, Gdiplus::REAL srcwidth,
                                             Gdiplus::REAL srcheight, Gdiplus::Unit srcUnit,
                                             const GpImageAttributes* attributes, DrawImageAbort callback,
                                             void* callbackData);
TOVARI_EXPORT GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                                              INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                                              Gdiplus::Unit srcUnit, const GpImageAttributes* attributes,
                                              DrawImageAbort callback, void* callbackData);
// points: upper-left, upper-right and lower-left corners of the destination parallelogram.
TOVARI_EXPORT GpStatus GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const Gdiplus::PointF* points,
                                               INT count, Gdiplus::REAL srcx, Gdiplus::REAL srcy,
                                               Gdiplus::REAL srcwidth, Gdiplus::REAL srcheight, Gdiplus::Unit srcUnit,
                                               const GpImageAttributes* attributes, DrawImageAbort callback,
                                               void* callbackData);
TOVARI_EXPORT GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                                         Gdiplus::REAL width, Gdiplus::REAL height);
TOVARI_EXPORT GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
TOVARI_EXPORT GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                                       Gdiplus::REAL width, Gdiplus::REAL height);
TOVARI_EXPORT GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
TOVARI_EXPORT GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);
TOVARI_EXPORT GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x1, Gdiplus::REAL y1,
                                    Gdiplus::REAL x2, Gdiplus::REAL y2);
TOVARI_EXPORT GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
TOVARI_EXPORT GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y,
                                         Gdiplus::REAL width, Gdiplus::REAL height);
TOVARI_EXPORT GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
TOVARI_EXPORT GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
// length -1: the text runs to its terminating zero.
TOVARI_EXPORT GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                      const Gdiplus::RectF* layout, const GpStringFormat* format, const GpBrush* brush);
// The box the string takes in the layout rectangle (clipped to it unless the format says otherwise).
TOVARI_EXPORT GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                         const Gdiplus::RectF* layout, const GpStringFormat* format,
                                         Gdiplus::RectF* bounds, INT* codepointsFitted, INT* linesFilled);

// Pens and brushes.
TOVARI_EXPORT GpStatus GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, Gdiplus::Unit unit, GpPen** pen);
TOVARI_EXPORT GpStatus GdipDeletePen(GpPen* pen);
TOVARI_EXPORT GpStatus GdipSetPenDashStyle(GpPen* pen, Gdiplus::DashStyle style);
TOVARI_EXPORT GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush);
TOVARI_EXPORT GpStatus GdipSetSolidFillColor(GpSolidFill* brush, Gdiplus::ARGB color);
TOVARI_EXPORT GpStatus GdipGetSolidFillColor(GpSolidFill* brush, Gdiplus::ARGB* color);
TOVARI_EXPORT GpStatus GdipCreateLineBrush(const Gdiplus::PointF* point1, const Gdiplus::PointF* point2,
                                           Gdiplus::ARGB color1, Gdiplus::ARGB color2, Gdiplus::WrapMode wrap,
                                           GpLineGradient** brush);
TOVARI_EXPORT GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const Gdiplus::ARGB* colors,
                                              const Gdiplus::REAL* positions, INT count);
TOVARI_EXPORT GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
TOVARI_EXPORT GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, Gdiplus::ARGB color);
TOVARI_EXPORT GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const Gdiplus::ARGB* colors,
                                                                  INT* count);
TOVARI_EXPORT GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const Gdiplus::PointF* point);
TOVARI_EXPORT GpStatus GdipGetPathGradientCenterPoint(GpPathGradient* brush, Gdiplus::PointF* point);
TOVARI_EXPORT GpStatus GdipSetPathGradientPresetBlend(GpPathGradient* brush, const Gdiplus::ARGB* colors,
                                                      const Gdiplus::REAL* positions, INT count);
TOVARI_EXPORT GpStatus GdipCreateHatchBrush(Gdiplus::HatchStyle style, Gdiplus::ARGB foreground,
                                            Gdiplus::ARGB background, GpHatch** brush);
TOVARI_EXPORT GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone);
TOVARI_EXPORT GpStatus GdipGetBrushType(GpBrush* brush, Gdiplus::BrushType* type);
TOVARI_EXPORT GpStatus GdipDeleteBrush(GpBrush* brush);

// Paths.
TOVARI_EXPORT GpStatus GdipCreatePath(Gdiplus::FillMode fillMode, GpPath** path);
TOVARI_EXPORT GpStatus GdipDeletePath(GpPath* path);
TOVARI_EXPORT GpStatus GdipAddPathLine(GpPath* path, Gdiplus::REAL x1, Gdiplus::REAL y1, Gdiplus::REAL x2,
                                       Gdiplus::REAL y2);
TOVARI_EXPORT GpStatus GdipAddPathLine2(GpPath* path, const Gdiplus::PointF* points, INT count);
TOVARI_EXPORT GpStatus GdipAddPathLine2I(GpPath* path, const Gdiplus::Point* points, INT count);
TOVARI_EXPORT GpStatus GdipAddPathPolygon(GpPath* path, const Gdiplus::PointF* points, INT count);
TOVARI_EXPORT GpStatus GdipAddPathPolygonI(GpPath* path, const Gdiplus::Point* points, INT count);
TOVARI_EXPORT GpStatus GdipAddPathRectangle(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                                            Gdiplus::REAL height);
TOVARI_EXPORT GpStatus GdipAddPathEllipse(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                                          Gdiplus::REAL height);
TOVARI_EXPORT GpStatus GdipStartPathFigure(GpPath* path);
TOVARI_EXPORT GpStatus GdipClosePathFigure(GpPath* path);
TOVARI_EXPORT GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix);

// Regions: any shape, empty or infinite.
TOVARI_EXPORT GpStatus GdipCreateRegion(GpRegion** region);
TOVARI_EXPORT GpStatus GdipCreateRegionRect(const Gdiplus::RectF* rect, GpRegion** region);
TOVARI_EXPORT GpStatus GdipCreateRegionRectI(const Gdiplus::Rect* rect, GpRegion** region);
TOVARI_EXPORT GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region);
TOVARI_EXPORT GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone);
TOVARI_EXPORT GpStatus GdipDeleteRegion(GpRegion* region);
TOVARI_EXPORT GpStatus GdipSetInfinite(GpRegion* region);
TOVARI_EXPORT GpStatus GdipSetEmpty(GpRegion* region);
TOVARI_EXPORT GpStatus GdipCombineRegionRect(GpRegion* region, const Gdiplus::RectF* rect, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipCombineRegionRectI(GpRegion* region, const Gdiplus::Rect* rect, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, Gdiplus::CombineMode mode);
TOVARI_EXPORT GpStatus GdipTransformRegion(GpRegion* region, GpMatrix* matrix);
TOVARI_EXPORT GpStatus GdipTranslateRegion(GpRegion* region, Gdiplus::REAL dx, Gdiplus::REAL dy);
TOVARI_EXPORT GpStatus GdipIsVisibleRegionPoint(GpRegion* region, Gdiplus::REAL x, Gdiplus::REAL y,
                                                GpGraphics* graphics, BOOL* result);

// Matrices (row vectors: a point p maps to p x M).
TOVARI_EXPORT GpStatus GdipCreateMatrix(GpMatrix** matrix);
TOVARI_EXPORT GpStatus GdipCreateMatrix2(Gdiplus::REAL m11, Gdiplus::REAL m12, Gdiplus::REAL m21, Gdiplus::REAL m22,
                                         Gdiplus::REAL dx, Gdiplus::REAL dy, GpMatrix** matrix);
TOVARI_EXPORT GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
TOVARI_EXPORT GpStatus GdipDeleteMatrix(GpMatrix* matrix);
TOVARI_EXPORT GpStatus GdipSetMatrixElements(GpMatrix* matrix, Gdiplus::REAL m11, Gdiplus::REAL m12, Gdiplus::REAL m21,
                                             Gdiplus::REAL m22, Gdiplus::REAL dx, Gdiplus::REAL dy);
TOVARI_EXPORT GpStatus GdipGetMatrixElements(const GpMatrix* matrix, Gdiplus::REAL* elements);
TOVARI_EXPORT GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipTranslateMatrix(GpMatrix* matrix, Gdiplus::REAL dx, Gdiplus::REAL dy,
                                           Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipScaleMatrix(GpMatrix* matrix, Gdiplus::REAL sx, Gdiplus::REAL sy,
                                       Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipRotateMatrix(GpMatrix* matrix, Gdiplus::REAL angle, Gdiplus::MatrixOrder order);
TOVARI_EXPORT GpStatus GdipInvertMatrix(GpMatrix* matrix);
TOVARI_EXPORT GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, Gdiplus::PointF* points, INT count);
TOVARI_EXPORT GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);

// Text. Any family name is accepted: fontconfig substitutes a family it does not have.
TOVARI_EXPORT GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                                    GpFontFamily** family);
TOVARI_EXPORT GpStatus GdipDeleteFontFamily(GpFontFamily* family);
TOVARI_EXPORT GpStatus GdipCreateFont(const GpFontFamily* family, Gdiplus::REAL emSize, INT style, Gdiplus::Unit unit,
                                      GpFont** font);
TOVARI_EXPORT GpStatus GdipDeleteFont(GpFont* font);
TOVARI_EXPORT GpStatus GdipGetFontSize(GpFont* font, Gdiplus::REAL* size);
TOVARI_EXPORT GpStatus GdipCreateStringFormat(INT flags, WORD language, GpStringFormat** format);
TOVARI_EXPORT GpStatus GdipDeleteStringFormat(GpStringFormat* format);
TOVARI_EXPORT GpStatus GdipSetStringFormatAlign(GpStringFormat* format, Gdiplus::StringAlignment align);
TOVARI_EXPORT GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, Gdiplus::StringAlignment align);
TOVARI_EXPORT GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
TOVARI_EXPORT GpStatus GdipGetStringFormatFlags(GpStringFormat* format, INT* flags);
}
