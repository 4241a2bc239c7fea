// A drawing surface over a picture's pixels or a device context, with a world transform, a clip and quality
// modes. One Graphics is used by one thread at a time; several may draw on separate pixels at once.
//
// Image draws: the source rectangle may reach outside the picture; that part draws nothing and leaves the
// target as it was. An unscaled draw at a whole-pixel position (also under a whole-pixel translation) uses
// an exact integer blend: alpha 0 leaves the target, alpha 255 replaces it, anything between blends in
// straight alpha rounded to nearest. Everything else goes through the raster engine; interpolation modes
// LowQuality and NearestNeighbor sample the nearest pixel, HighQuality and the bicubic ones average large
// reductions first, the others are bilinear. Clips are hard-edged: a pixel is inside when its centre is.
#pragma once

#include <platform/gdiplus/Bitmap.h>
#include <platform/gdiplus/Brush.h>
#include <platform/gdiplus/Font.h>
#include <platform/gdiplus/Pen.h>
#include <platform/gdiplus/Region.h>
#include <platform/gdiplus/StringFormat.h>

namespace Gdiplus {

class Graphics : public GdiplusBase {
public:
    explicit Graphics(Image* image)
    {
        SetStatus(GdipGetImageGraphicsContext(image ? image->native() : nullptr, &m_native));
    }
    explicit Graphics(HDC hdc) { SetStatus(GdipCreateFromHDC(hdc, &m_native)); }
    ~Graphics() { GdipDeleteGraphics(m_native); }

    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }

    Status Flush(INT intention = 0) { return SetStatus(GdipFlush(m_native, intention)); }
    // Every pixel (within the clip) becomes the colour, unblended.
    Status Clear(const Color& color) { return SetStatus(GdipGraphicsClear(m_native, color.GetValue())); }

    Status SetInterpolationMode(InterpolationMode mode) { return SetStatus(GdipSetInterpolationMode(m_native, mode)); }
    InterpolationMode GetInterpolationMode() const
    {
        InterpolationMode mode = InterpolationModeInvalid;
        SetStatus(GdipGetInterpolationMode(m_native, &mode));
        return mode;
    }
    Status SetSmoothingMode(SmoothingMode mode) { return SetStatus(GdipSetSmoothingMode(m_native, mode)); }
    SmoothingMode GetSmoothingMode() const
    {
        SmoothingMode mode = SmoothingModeInvalid;
        SetStatus(GdipGetSmoothingMode(m_native, &mode));
        return mode;
    }
    Status SetTextRenderingHint(TextRenderingHint hint) { return SetStatus(GdipSetTextRenderingHint(m_native, hint)); }

    Status SetTransform(const Matrix* matrix) { return SetStatus(GdipSetWorldTransform(m_native, matrix->native())); }
    Status GetTransform(Matrix* matrix) const { return SetStatus(GdipGetWorldTransform(m_native, matrix->native())); }
    Status ResetTransform() { return SetStatus(GdipResetWorldTransform(m_native)); }
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipMultiplyWorldTransform(m_native, matrix->native(), order));
    }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipTranslateWorldTransform(m_native, dx, dy, order));
    }
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipRotateWorldTransform(m_native, angle, order));
    }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipScaleWorldTransform(m_native, sx, sy, order));
    }

    // Clips are given in world coordinates and kept in device pixels.
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace)
    {
        return SetStatus(GdipSetClipRect(m_native, rect.X, rect.Y, rect.Width, rect.Height, mode));
    }
    Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace)
    {
        return SetStatus(GdipSetClipRectI(m_native, rect.X, rect.Y, rect.Width, rect.Height, mode));
    }
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace)
    {
        return SetStatus(GdipSetClipRegion(m_native, region->native(), mode));
    }
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace)
    {
        return SetStatus(GdipSetClipPath(m_native, path->native(), mode));
    }
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
    Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
    Status ExcludeClip(const Region* region) { return SetClip(region, CombineModeExclude); }
    Status ResetClip() { return SetStatus(GdipResetClip(m_native)); }
    BOOL IsClipEmpty() const
    {
        BOOL empty = FALSE;
        SetStatus(GdipIsClipEmpty(m_native, &empty));
        return empty;
    }

    Status DrawImage(Image* image, REAL x, REAL y) { return SetStatus(GdipDrawImage(m_native, Native(image), x, y)); }
    Status DrawImage(Image* image, INT x, INT y) { return SetStatus(GdipDrawImageI(m_native, Native(image), x, y)); }
    Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(GdipDrawImageRect(m_native, Native(image), x, y, width, height));
    }
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height)
    {
        return SetStatus(GdipDrawImageRectI(m_native, Native(image), x, y, width, height));
    }
    Status DrawImage(Image* image, const RectF& rect)
    {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawImage(Image* image, const Rect& rect)
    {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    // The source rectangle at its own size with its corner at (x, y).
    Status DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit)
    {
        return SetStatus(
            GdipDrawImagePointRect(m_native, Native(image), x, y, srcx, srcy, srcwidth, srcheight, srcUnit));
    }
    Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit)
    {
        return SetStatus(
            GdipDrawImagePointRectI(m_native, Native(image), x, y, srcx, srcy, srcwidth, srcheight, srcUnit));
    }
    Status DrawImage(Image* image, const RectF& dest, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit)
    {
        return SetStatus(GdipDrawImageRectRect(m_native, Native(image), dest.X, dest.Y, dest.Width, dest.Height, srcx,
                                               srcy, srcwidth, srcheight, srcUnit, nullptr, nullptr, nullptr));
    }
    Status DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit)
    {
        return SetStatus(GdipDrawImageRectRectI(m_native, Native(image), dest.X, dest.Y, dest.Width, dest.Height, srcx,
                                                srcy, srcwidth, srcheight, srcUnit, nullptr, nullptr, nullptr));
    }
    // Onto the parallelogram whose upper-left, upper-right and lower-left corners are points[0..2].
    Status DrawImage(Image* image, const PointF* points, INT count, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                     Unit srcUnit)
    {
        return SetStatus(GdipDrawImagePointsRect(m_native, Native(image), points, count, srcx, srcy, srcwidth,
                                                 srcheight, srcUnit, nullptr, nullptr, nullptr));
    }

    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(GdipFillRectangle(m_native, brush->native(), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
    {
        return SetStatus(GdipFillRectangleI(m_native, brush->native(), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const RectF& rect)
    {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillRectangle(const Brush* brush, const Rect& rect)
    {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(GdipFillEllipse(m_native, brush->native(), x, y, width, height));
    }
    Status FillPath(const Brush* brush, const GraphicsPath* path)
    {
        return SetStatus(GdipFillPath(m_native, brush->native(), path->native()));
    }
    Status FillRegion(const Brush* brush, const Region* region)
    {
        return SetStatus(GdipFillRegion(m_native, brush->native(), region->native()));
    }
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
    {
        return SetStatus(GdipDrawLine(m_native, pen->native(), x1, y1, x2, y2));
    }
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
    {
        return SetStatus(GdipDrawLineI(m_native, pen->native(), x1, y1, x2, y2));
    }
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(GdipDrawRectangle(m_native, pen->native(), x, y, width, height));
    }
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height)
    {
        return SetStatus(GdipDrawRectangleI(m_native, pen->native(), x, y, width, height));
    }
    Status DrawRectangle(const Pen* pen, const RectF& rect)
    {
        return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawPath(const Pen* pen, const GraphicsPath* path)
    {
        return SetStatus(GdipDrawPath(m_native, pen->native(), path->native()));
    }
    // Text in the layout rectangle, wrapped at word boundaries unless StringFormatFlagsNoWrap and clipped to
    // it unless StringFormatFlagsNoClip; length -1 runs to the terminating zero.
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                      const Brush* brush)
    {
        return SetStatus(GdipDrawString(m_native, text, length, font ? font->native() : nullptr, &layout,
                                        format ? format->native() : nullptr, brush ? brush->native() : nullptr));
    }

    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                         const StringFormat* format, RectF* bounds) const
    {
        return SetStatus(GdipMeasureString(m_native, text, length, font ? font->native() : nullptr, &layout,
                                           format ? format->native() : nullptr, bounds, nullptr, nullptr));
    }

    GpGraphics* native() const { return m_native; }

private:
    static GpImage* Native(Image* image) { return image ? image->native() : nullptr; }

    GpGraphics* m_native = nullptr;
};

inline BOOL Region::IsVisible(REAL x, REAL y, const Graphics* graphics) const
{
    BOOL visible = FALSE;
    SetStatus(GdipIsVisibleRegionPoint(m_native, x, y, graphics ? graphics->native() : nullptr, &visible));
    return visible;
}

} // namespace Gdiplus
