// Regions of the flat interface. A region keeps its shapes and combine steps exactly and becomes pixels only
// when used, by one rule: a pixel belongs to the region when its centre does, a centre on a left or top edge
// counting as inside and one on a right or bottom edge as outside. Clips are therefore hard-edged whatever the
// smoothing mode.
#include <platform/gdiplus/GdiplusInternal.h>

#include <cmath>

namespace {

// Rectangles under a transform that keeps them axis-aligned become pixel rectangles by the centre rule.
std::optional<QRect> AlignedPixels(const QPainterPath& shape, const QTransform& device)
{
    // Rotation and shear have types above TxScale and would tilt the edges. addRect makes five
    // elements, a move and four lines, so another count cannot be a plain rectangle.
    if (device.type() > QTransform::TxScale || shape.elementCount() != 5)
        return std::nullopt;
    const QRectF bounds = shape.boundingRect();
    QPainterPath rect;
    rect.addRect(bounds);
    // Five elements can also form a slanted quadrilateral. Only a path equal to the rectangle
    // rebuilt from its bounds passes; one drawn from another corner or in the other direction goes
    // the raster way instead.
    if (rect != shape)
        return std::nullopt;
    const QRectF mapped = device.mapRect(bounds);
    // ceil(edge - 0.5) is the first pixel whose centre lies on or after the edge. For edges at 0.5
    // and 2.5 that gives left 0 and right 2, so pixels 0 and 1 are in: centre 0.5 on the left edge
    // counts, centre 2.5 on the right edge does not.
    const int left = int(std::ceil(mapped.left() - 0.5));
    const int top = int(std::ceil(mapped.top() - 0.5));
    const int right = int(std::ceil(mapped.right() - 0.5));
    const int bottom = int(std::ceil(mapped.bottom() - 0.5));
    // QRect takes its last pixel inclusively, hence the - 1. A shape that covers no centre has
    // left equal to right and becomes an empty rectangle.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Any other shape: filled without antialiasing, which samples at pixel centres, then read back as spans.
QRegion RasterPixels(const QPainterPath& shape, const QTransform& device, const QRect& bounds)
{
    const QPainterPath mapped = device.map(shape);
    // Rounded outwards with a pixel to spare, so that no edge pixel is lost, then cut to the
    // bounds, which also keeps the mask small for huge shapes.
    const QRect area = mapped.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & bounds;
    if (area.isEmpty())
        return QRegion();
    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The painter lives in its own block, because it must have finished before the mask is
        // read below.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Moves the device position of the area's corner to pixel (0, 0) of the mask; the spans
        // below add the corner back.
        painter.translate(-area.x(), -area.y());
        painter.fillPath(mapped, Qt::black);
    }
    std::vector<QRect> spans;
    for (int y = 0; y < area.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        int x = 0;
        // Each round skips clear pixels and then measures a filled run. A row 0 0 1 1 0 in an area
        // starting at x = 10 gives one span at 12, two pixels wide.
        while (x < area.width()) {
            while (x < area.width() && row[x] == 0)
                ++x;
            const int start = x;
            while (x < area.width() && row[x] != 0)
                ++x;
            // Clear pixels at the end of a row leave x at start, which must not become a span of
            // no width.
            if (x > start)
                spans.emplace_back(area.x() + start, area.y() + y, x - start, 1);
        }
    }
    QRegion region;
    // setRects expects rectangles that are sorted by row and then by x and do not overlap. The
    // scan above yields them in that order, with a gap between runs.
    region.setRects(spans.data(), int(spans.size()));
    return region;
}

// A step holds either a nested region or a shape. The nested one is asked first, since the shape
// beside it is empty, and is resolved recursively with the same transform and bounds.
QRegion ShapePixels(const GpRegion::Step& step, const QTransform& device, const QRect& bounds)
{
    if (step.nested)
        return step.nested->toPixels(device, bounds);
    if (const auto rect = AlignedPixels(step.shape, device))
        return QRegion(*rect) & bounds;
    return RasterPixels(step.shape, device, bounds);
}

// All combine calls of the flat interface end here. The step is only recorded; pixels are worked
// out later, in toPixels. The range check relies on Replace being the first mode and Complement
// the last.
Status Combine(GpRegion* region, GpRegion::Step step)
{
    if (!region)
        return InvalidParameter;
    if (step.mode < CombineModeReplace || step.mode > CombineModeComplement)
        return InvalidParameter;
    // Replacing makes all earlier steps pointless, so they are dropped and the shape is united
    // with an empty start. This also keeps the step list from growing.
    if (step.mode == CombineModeReplace) {
        region->startsInfinite = false;
        region->steps.clear();
        step.mode = CombineModeUnion;
    }
    region->steps.push_back(std::move(step));
    return Ok;
}

QPainterPath RectShape(qreal x, qreal y, qreal width, qreal height)
{
    QPainterPath path;
    path.addRect(x, y, width, height);
    return path;
}

// Makes a region of one shape: an empty start and a single union. The out pointer is written only
// on success, and the caller then owns the region.
Status CreateWith(QPainterPath shape, GpRegion** region)
{
    if (!region)
        return InvalidParameter;
    auto created = std::make_unique<GpRegion>();
    created->startsInfinite = false;
    created->steps.push_back({CombineModeUnion, std::move(shape)});
    *region = created.release();
    return Ok;
}

} // namespace

// Maps the recorded shapes at once, so steps added later are not moved. An infinite start needs no
// change, as it covers the whole plane under the new coordinates too.
void GpRegion::transform(const QTransform& matrix)
{
    for (Step& step : steps) {
        step.shape = matrix.map(step.shape);
        if (step.nested) {
            // Copies of a region share their nested regions through the pointer. The nested one is
            // therefore copied before it is moved; moving it in place would shift the clones as
            // well.
            auto moved = std::make_shared<GpRegion>(*step.nested);
            moved->transform(matrix);
            step.nested = std::move(moved);
        }
    }
}

// Replays the steps in the order they were added, since the modes do not commute. An infinite
// start is cut to the bounds, and so is each shape, so the result lies within the bounds.
QRegion GpRegion::toPixels(const QTransform& device, const QRect& bounds) const
{
    QRegion pixels = startsInfinite ? QRegion(bounds) : QRegion();
    for (const Step& step : steps) {
        const QRegion shape = ShapePixels(step, device, bounds);
        switch (step.mode) {
        case CombineModeIntersect:
            pixels &= shape;
            break;
        case CombineModeUnion:
        // Combine turns a Replace into a Union before it is stored, so both are handled alike
        // here.
        case CombineModeReplace:
            pixels |= shape;
            break;
        case CombineModeXor:
            pixels ^= shape;
            break;
        case CombineModeExclude:
            pixels -= shape;
            break;
        case CombineModeComplement:
            // Operands the other way round from Exclude: the shape without what was gathered so
            // far.
            pixels = shape - pixels;
            break;
        }
    }
    return pixels;
}

extern "C" {

// A new region is the default GpRegion, the same value GdipSetInfinite assigns.
GpStatus GdipCreateRegion(GpRegion** region)
{
    if (!region)
        return InvalidParameter;
    *region = new GpRegion();
    return Ok;
}

GpStatus GdipCreateRegionRect(const RectF* rect, GpRegion** region)
{
    if (!rect)
        return InvalidParameter;
    return CreateWith(RectShape(rect->X, rect->Y, rect->Width, rect->Height), region);
}

GpStatus GdipCreateRegionRectI(const Rect* rect, GpRegion** region)
{
    if (!rect)
        return InvalidParameter;
    return CreateWith(RectShape(rect->X, rect->Y, rect->Width, rect->Height), region);
}

GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region)
{
    if (!path)
        return InvalidParameter;
    return CreateWith(path->path, region);
}

// Copies the start and the list of steps. Nested regions are shared rather than copied, which
// holds because transform puts a new one in place instead of changing the old.
GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone)
{
    if (!region || !clone)
        return InvalidParameter;
    *clone = new GpRegion(*region);
    return Ok;
}

GpStatus GdipDeleteRegion(GpRegion* region)
{
    if (!region)
        return InvalidParameter;
    delete region;
    return Ok;
}

GpStatus GdipSetInfinite(GpRegion* region)
{
    if (!region)
        return InvalidParameter;
    *region = GpRegion();
    return Ok;
}

GpStatus GdipSetEmpty(GpRegion* region)
{
    if (!region)
        return InvalidParameter;
    region->startsInfinite = false;
    region->steps.clear();
    return Ok;
}

GpStatus GdipCombineRegionRect(GpRegion* region, const RectF* rect, CombineMode mode)
{
    if (!rect)
        return InvalidParameter;
    return Combine(region, {mode, RectShape(rect->X, rect->Y, rect->Width, rect->Height)});
}

GpStatus GdipCombineRegionRectI(GpRegion* region, const Rect* rect, CombineMode mode)
{
    if (!rect)
        return InvalidParameter;
    return Combine(region, {mode, RectShape(rect->X, rect->Y, rect->Width, rect->Height)});
}

GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode)
{
    if (!path)
        return InvalidParameter;
    return Combine(region, {mode, path->path});
}

GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode)
{
    if (!region || !other)
        return InvalidParameter;
    // A snapshot of the other region: later changes to it do not show here. The copy is made
    // before the step is added, so a region combined with itself holds its former state and not a
    // loop.
    return Combine(region, {mode, QPainterPath(), std::make_shared<const GpRegion>(*other)});
}

GpStatus GdipTransformRegion(GpRegion* region, GpMatrix* matrix)
{
    if (!region || !matrix)
        return InvalidParameter;
    region->transform(matrix->transform);
    return Ok;
}

GpStatus GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy)
{
    if (!region)
        return InvalidParameter;
    region->transform(QTransform::fromTranslate(dx, dy));
    return Ok;
}

GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result)
{
    if (!region || !result)
        return InvalidParameter;
    // Without graphics the coordinates are taken as pixels. Otherwise the point and the region go
    // through the same world transform, so that they stay aligned.
    const QTransform device = graphics ? graphics->world : QTransform();
    const QPointF point = device.map(QPointF(x, y));
    // floor, not a cast, which would put -0.2 in pixel 0 instead of -1. Only this pixel is
    // resolved, and its centre decides: in a rectangle ending at x = 2.4, the point 2.2 falls in
    // pixel 2, whose centre 2.5 is outside, so the answer is no.
    const QPoint pixel(int(std::floor(point.x())), int(std::floor(point.y())));
    *result = region->toPixels(device, QRect(pixel, QSize(1, 1))).contains(pixel);
    return Ok;
}

} // extern "C"
