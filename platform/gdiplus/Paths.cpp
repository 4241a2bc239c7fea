// Paths of the flat interface: figures of lines, polygons, rectangles and ellipses. A path that holds one
// rectangle or one ellipse remembers it, so a path gradient over it measures from the exact shape.
#include <platform/gdiplus/GdiplusInternal.h>

namespace {

// Adds figures to a QPainterPath while keeping two pieces of state beside it: the remembered shape
// with its rectangle, and whether a figure is open for further lines. Lines and polygons go
// through AddLines, rectangles and ellipses through AddShape, and both call NoteShape before they
// touch the path, because it tests whether the path is still empty. A rectangle followed by an
// ellipse therefore ends as Other. The caller owns a created path until GdipDeletePath.
void NoteShape(GpPath* path, GpPath::Shape shape, const QRectF& rect)
{
    const bool first = path->path.isEmpty();
    path->shape = first ? shape : GpPath::Shape::Other;
    path->shapeRect = rect;
}

template<typename PointType>
Status AddLines(GpPath* path, const PointType* points, INT count, bool closed)
{
    // An open run needs two points and a polygon three; anything less is rejected before the path
    // changes.
    if (!path || !points || count < (closed ? 3 : 2))
        return InvalidParameter;
    NoteShape(path, GpPath::Shape::Other, QRectF());
    // An open figure is continued by an edge to the first new point: the line (0, 0) to (10, 0)
    // followed by (10, 10) to (0, 10) also gains the edge from (10, 0) to (10, 10). A polygon
    // starts its own figure even then.
    if (!path->figureOpen || closed)
        path->path.moveTo(points[0].X, points[0].Y);
    else
        path->path.lineTo(points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i)
        path->path.lineTo(points[i].X, points[i].Y);
    if (closed)
        path->path.closeSubpath();
    // Lines added after a polygon must start afresh instead of joining on to it.
    path->figureOpen = !closed;
    return Ok;
}

Status AddShape(GpPath* path, GpPath::Shape shape, const QRectF& rect)
{
    if (!path)
        return InvalidParameter;
    NoteShape(path, shape, rect);
    if (shape == GpPath::Shape::Ellipse)
        path->path.addEllipse(rect);
    else
        path->path.addRect(rect);
    path->figureOpen = false;
    return Ok;
}

} // namespace

extern "C" {

GpStatus GdipCreatePath(FillMode fillMode, GpPath** path)
{
    if (!path || (fillMode != FillModeAlternate && fillMode != FillModeWinding))
        return InvalidParameter;
    auto created = std::make_unique<GpPath>();
    created->path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    *path = created.release();
    return Ok;
}

GpStatus GdipDeletePath(GpPath* path)
{
    if (!path)
        return InvalidParameter;
    delete path;
    return Ok;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2)
{
    const PointF points[2] = {PointF(x1, y1), PointF(x2, y2)};
    return AddLines(path, points, 2, false);
}

GpStatus GdipAddPathLine2(GpPath* path, const PointF* points, INT count)
{
    return AddLines(path, points, count, false);
}

GpStatus GdipAddPathLine2I(GpPath* path, const Point* points, INT count)
{
    return AddLines(path, points, count, false);
}

GpStatus GdipAddPathPolygon(GpPath* path, const PointF* points, INT count)
{
    return AddLines(path, points, count, true);
}

GpStatus GdipAddPathPolygonI(GpPath* path, const Point* points, INT count)
{
    return AddLines(path, points, count, true);
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    return AddShape(path, GpPath::Shape::Rectangle, QRectF(x, y, width, height));
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    return AddShape(path, GpPath::Shape::Ellipse, QRectF(x, y, width, height));
}

GpStatus GdipStartPathFigure(GpPath* path)
{
    if (!path)
        return InvalidParameter;
    // Only the flag changes; the move to a new start happens when AddLines next runs.
    path->figureOpen = false;
    return Ok;
}

GpStatus GdipClosePathFigure(GpPath* path)
{
    if (!path)
        return InvalidParameter;
    path->path.closeSubpath();
    path->figureOpen = false;
    return Ok;
}

GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix)
{
    if (!path)
        return InvalidParameter;
    if (!matrix)
        return Ok;
    path->path = matrix->transform.map(path->path);
    // shapeRect is not mapped along with the path, so the remembered shape would no longer match
    // it. An identity matrix moves nothing and keeps the shape.
    if (!matrix->transform.isIdentity())
        path->shape = GpPath::Shape::Other;
    return Ok;
}

} // extern "C"
