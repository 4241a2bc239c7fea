// A path of figures: lines, polygons, rectangles and ellipses.
#pragma once

#include <platform/gdiplus/Matrix.h>

namespace Gdiplus {

// Builds a shape out of figures and hands it to drawing and clipping code as a native path. The
// constructor creates the handle that the other calls work on, and the destructor deletes it.
// Additions go to the native path in call order, with StartFigure and CloseFigure marking where
// figures begin and close. Each such call returns its status through SetStatus, and creation
// failures are recorded there too.
class GraphicsPath : public GdiplusBase {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) { SetStatus(GdipCreatePath(fillMode, &m_native)); }
    ~GraphicsPath() { GdipDeletePath(m_native); }

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return SetStatus(GdipAddPathLine(m_native, x1, y1, x2, y2)); }
    Status AddLines(const PointF* points, INT count) { return SetStatus(GdipAddPathLine2(m_native, points, count)); }
    Status AddLines(const Point* points, INT count) { return SetStatus(GdipAddPathLine2I(m_native, points, count)); }
    Status AddPolygon(const PointF* points, INT count)
    {
        return SetStatus(GdipAddPathPolygon(m_native, points, count));
    }
    Status AddPolygon(const Point* points, INT count)
    {
        return SetStatus(GdipAddPathPolygonI(m_native, points, count));
    }
    Status AddRectangle(const RectF& rect)
    {
        return SetStatus(GdipAddPathRectangle(m_native, rect.X, rect.Y, rect.Width, rect.Height));
    }
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(GdipAddPathEllipse(m_native, x, y, width, height));
    }
    Status AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
    Status StartFigure() { return SetStatus(GdipStartPathFigure(m_native)); }
    Status CloseFigure() { return SetStatus(GdipClosePathFigure(m_native)); }
    // A null matrix is passed on as a null handle, so the native call decides the result.
    Status Transform(const Matrix* matrix)
    {
        return SetStatus(GdipTransformPath(m_native, matrix ? matrix->native() : nullptr));
    }

    // Lends the handle; this object still deletes it.
    GpPath* native() const { return m_native; }

private:
    GpPath* m_native = nullptr;
};

} // namespace Gdiplus
