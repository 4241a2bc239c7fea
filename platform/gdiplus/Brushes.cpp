// Brushes of the flat interface. Solid brushes fill through Qt; linear and path gradients and hatches are
// computed per pixel here (Graphics.cpp lays them in), so their colours at their defining points are exact:
// a colour between two stops is the straight-alpha channel mix rounded to nearest.
#include <platform/gdiplus/GdiplusInternal.h>

#include <cmath>
#include <limits>

namespace {

// Creates and changes the brushes and works out the colour a brush gives at a point. One GpBrush
// structure serves every kind: its type says which fields count, and the setters refuse a brush of
// the wrong type. For a gradient, colorAt turns the point into a position from 0 to 1, by
// projection onto a line or by distance from a centre; Blend then finds the two colours around
// that position and Mix blends them. Preset blends are checked when they are set, because Blend
// relies on stops that ascend from 0 to 1.
ARGB Mix(ARGB from, ARGB to, double weight)
{
    ARGB result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        // Adding 0.5 before the floor rounds to nearest: halfway from 0 to 255 is 127.5 and gives
        // 128. The weight must lie in 0 to 1, or a channel could leave its byte and spill into its
        // neighbours.
        result |= ARGB(std::floor(a + (b - a) * weight + 0.5)) << shift;
    }
    return result;
}

// The colour at `position` (0 to 1) of a preset blend, or between the two end colours without one.
ARGB Blend(const GpBrush& brush, ARGB at_zero, ARGB at_one, double position)
{
    const std::vector<float>& positions = brush.blendPositions;
    if (positions.empty())
        return Mix(at_zero, at_one, position);
    if (position <= positions.front())
        return brush.blendColors.front();
    for (size_t i = 1; i < positions.size(); ++i) {
        // Takes the first stop at or after the position. With stops at 0, 0.5 and 1, position 0.75
        // stops at i = 2 with weight 0.5. Where two stops share a position, the earlier colour
        // holds exactly there and the later one starts the next stretch, which makes a hard edge.
        if (position <= positions[i]) {
            const double span = positions[i] - positions[i - 1];
            return Mix(brush.blendColors[i - 1], brush.blendColors[i],
                       span > 0 ? (position - positions[i - 1]) / span : 1.0);
        }
    }
    return brush.blendColors.back();
}

// Folds a position along the gradient line, which may be negative or above 1, into the 0 to 1 that
// Blend expects.
double Wrap(double t, WrapMode mode)
{
    switch (mode) {
    case WrapModeClamp:
        return std::clamp(t, 0.0, 1.0);
    case WrapModeTileFlipX:
    case WrapModeTileFlipY:
    case WrapModeTileFlipXY: {
        // The flip modes act alike because a line has one direction only. The pattern repeats
        // every 2 and its second half runs backwards: 1.25 gives 0.75, and -0.25 becomes 1.75 and
        // gives 0.25.
        const double cycle = t - 2.0 * std::floor(t / 2.0);
        return cycle <= 1.0 ? cycle : 2.0 - cycle;
    }
    default:
        // Plain tiling: 1.25 gives 0.25 and -0.25 gives 0.75. Exactly 1 gives 0, so the far end
        // point already shows the first colour again.
        return t - std::floor(t);
    }
}

// How far `point` lies from the centre towards the boundary: 0 at the centre, 1 on the boundary, above 1 outside.
double PathDistance(const GpBrush& brush, QPointF point)
{
    const QPointF offset = point - brush.center;
    const QPointF shape_center = brush.shapeRect.center();
    // The two short formulas below hold only while the centre is the middle of the shape; a moved
    // centre takes the ray search instead.
    const bool centred = brush.center == shape_center;
    if (centred && brush.shape == GpPath::Shape::Ellipse) {
        const double dx = offset.x() / (brush.shapeRect.width() / 2);
        const double dy = offset.y() / (brush.shapeRect.height() / 2);
        return std::sqrt(dx * dx + dy * dy);
    }
    // The nearer pair of sides decides. In a 20 x 10 rectangle, offset (5, 4) gives max(0.5, 0.8)
    // = 0.8.
    if (centred && brush.shape == GpPath::Shape::Rectangle)
        return std::max(std::abs(offset.x()) / (brush.shapeRect.width() / 2),
                        std::abs(offset.y()) / (brush.shapeRect.height() / 2));
    // Any other outline: the ray from the centre through the point meets the boundary at distance L.
    if (offset.isNull())
        return 0;
    double nearest = std::numeric_limits<double>::infinity();
    const QPolygonF& edge = brush.boundary;
    for (int i = 0; i + 1 < edge.size(); ++i) {
        const QPointF a = edge[i] - brush.center;
        const QPointF b = edge[i + 1] - brush.center;
        const QPointF along = b - a;
        // Zero when the edge is parallel to the ray or has no length; such an edge is skipped,
        // which also avoids dividing by zero.
        const double denominator = offset.x() * along.y() - offset.y() * along.x();
        if (denominator == 0)
            continue;
        // Solves offset * t = a + along * u: t is how many offsets away the edge lies, u the place
        // along the edge. For offset (5, 0) and an edge from (10, -10) to (10, 10), t = 2 and u =
        // 0.5, so the distance is 1 / 2.
        const double t = (a.x() * along.y() - a.y() * along.x()) / denominator;
        const double u = (a.x() * offset.y() - a.y() * offset.x()) / denominator;
        // A crossing with t below 0 lies on the opposite side of the centre. Of the others the
        // nearest counts, so an outline with dents ends at its first edge.
        if (t > 0 && u >= 0 && u <= 1)
            nearest = std::min(nearest, t);
    }
    // With no crossing the answer must be infinity, which colorAt takes as outside; 1 / infinity
    // would be 0, the centre.
    return std::isinf(nearest) ? std::numeric_limits<double>::infinity() : 1.0 / nearest;
}

Status SetPresetBlend(GpBrush* brush, BrushType type, const ARGB* colors, const REAL* positions, INT count)
{
    // Every check comes before the first change, so a refused call leaves the earlier blend in
    // place.
    if (!brush || brush->type != type || !colors || !positions || count < 2)
        return InvalidParameter;
    if (positions[0] != 0.0f || positions[count - 1] != 1.0f)
        return InvalidParameter;
    for (INT i = 1; i < count; ++i) {
        // Equal neighbours are allowed; they make a hard edge.
        if (positions[i] < positions[i - 1])
            return InvalidParameter;
    }
    brush->blendColors.assign(colors, colors + count);
    brush->blendPositions.assign(positions, positions + count);
    return Ok;
}

} // namespace

// Gradients are computed from p, which must be in the coordinates of the brush's points; a hatch
// looks only at the device pixel, so its pattern stays fixed to the device grid.
ARGB GpBrush::colorAt(QPointF p, QPoint device_pixel) const
{
    switch (type) {
    case BrushTypeHatchFill: {
        // Large checker board: 4-pixel squares on the device grid, the foreground square at the origin.
        const bool odd = (((device_pixel.x() >> 2) + (device_pixel.y() >> 2)) & 1) != 0;
        // Pixel (5, 2) lies in square (1, 0), whose sum is odd, so it gets the background.
        return odd ? background : foreground;
    }
    case BrushTypeLinearGradient: {
        const QPointF direction = point2 - point1;
        const double length2 = QPointF::dotProduct(direction, direction);
        // Projects the point onto the line: from (0, 0) to (10, 0), point (5, 7) gives 0.5.
        const double t = length2 > 0 ? QPointF::dotProduct(p - point1, direction) / length2 : 0.0;
        return Blend(*this, color1, color2, Wrap(t, wrap));
    }
    case BrushTypePathGradient: {
        const double distance = PathDistance(*this, p);
        // Outside the shape is transparent. The extra test for other outlines matters when the
        // centre itself lies outside: points before the first edge then have a distance below 1.
        if (distance > 1.0 || (shape == GpPath::Shape::Other && !area.contains(p)))
            return 0;
        // Blend positions run from the boundary (0) to the centre (1).
        return Blend(*this, surroundColor, centerColor, 1.0 - distance);
    }
    default:
        return color;
    }
}

extern "C" {

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (!brush)
        return InvalidParameter;
    // The type is not set here, so this relies on the default that GpBrush gives it.
    auto created = std::make_unique<GpBrush>();
    created->color = color;
    *brush = created.release();
    return Ok;
}

GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color)
{
    if (!brush || brush->type != BrushTypeSolidColor)
        return InvalidParameter;
    brush->color = color;
    return Ok;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color)
{
    if (!brush || !color || brush->type != BrushTypeSolidColor)
        return InvalidParameter;
    *color = brush->color;
    return Ok;
}

GpStatus GdipCreateLineBrush(const PointF* point1, const PointF* point2, ARGB color1, ARGB color2, WrapMode wrap,
                             GpLineGradient** brush)
{
    // The range test relies on the wrap modes being numbered from WrapModeTile up to
    // WrapModeClamp.
    if (!point1 || !point2 || !brush || wrap < WrapModeTile || wrap > WrapModeClamp)
        return InvalidParameter;
    if (point1->X == point2->X && point1->Y == point2->Y)
        return OutOfMemory; // GDI+ reports a degenerate line this way; callers test for failure only
    auto created = std::make_unique<GpBrush>();
    created->type = BrushTypeLinearGradient;
    created->point1 = QPointF(point1->X, point1->Y);
    created->point2 = QPointF(point2->X, point2->Y);
    created->color1 = color1;
    created->color2 = color2;
    created->wrap = wrap;
    *brush = created.release();
    return Ok;
}

GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count)
{
    return SetPresetBlend(brush, BrushTypeLinearGradient, colors, positions, count);
}

GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush)
{
    if (!path || !brush || path->path.isEmpty())
        return InvalidParameter;
    auto created = std::make_unique<GpBrush>();
    created->type = BrushTypePathGradient;
    created->shape = path->shape;
    created->shapeRect = path->shape == GpPath::Shape::Other ? path->path.boundingRect() : path->shapeRect;
    created->area = path->path;
    created->boundary = path->path.toFillPolygon();
    if (path->shape == GpPath::Shape::Other) {
        // The centre of an outline is the mean of its corners.
        QPointF sum;
        // The closing point repeats the first corner and is left out, or it would pull the centre
        // that way. Corners (0, 0), (6, 0) and (0, 6) give centre (2, 2).
        const int corners = std::max<int>(1, int(created->boundary.size()) - 1);
        for (int i = 0; i < corners; ++i)
            sum += created->boundary[i];
        created->center = sum / corners;
    } else {
        created->center = created->shapeRect.center();
    }
    *brush = created.release();
    return Ok;
}

GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color)
{
    if (!brush || brush->type != BrushTypePathGradient)
        return InvalidParameter;
    brush->centerColor = color;
    return Ok;
}

GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count)
{
    if (!brush || brush->type != BrushTypePathGradient || !colors || !count || *count < 1)
        return InvalidParameter;
    // One surround colour for the whole outline; a list of different colours per point is not supported.
    for (INT i = 1; i < *count; ++i) {
        if (colors[i] != colors[0])
            return NotImplemented;
    }
    // Like the centre colour, this has no effect once a preset blend is set.
    brush->surroundColor = colors[0];
    return Ok;
}

GpStatus GdipSetPathGradientCenterPoint(GpPathGradient* brush, const PointF* point)
{
    if (!brush || brush->type != BrushTypePathGradient || !point)
        return InvalidParameter;
    // Moving the centre off the middle switches PathDistance to its ray search, even for ellipses
    // and rectangles.
    brush->center = QPointF(point->X, point->Y);
    return Ok;
}

GpStatus GdipGetPathGradientCenterPoint(GpPathGradient* brush, PointF* point)
{
    if (!brush || brush->type != BrushTypePathGradient || !point)
        return InvalidParameter;
    *point = PointF(REAL(brush->center.x()), REAL(brush->center.y()));
    return Ok;
}

GpStatus GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* colors, const REAL* positions, INT count)
{
    return SetPresetBlend(brush, BrushTypePathGradient, colors, positions, count);
}

GpStatus GdipCreateHatchBrush(HatchStyle style, ARGB foreground, ARGB background, GpHatch** brush)
{
    if (!brush)
        return InvalidParameter;
    // colorAt draws this one pattern without looking at the stored style, so a new style needs a
    // case there too.
    if (style != HatchStyleLargeCheckerBoard)
        return NotImplemented;
    auto created = std::make_unique<GpBrush>();
    created->type = BrushTypeHatchFill;
    created->hatch = style;
    created->foreground = foreground;
    created->background = background;
    *brush = created.release();
    return Ok;
}

GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone)
{
    if (!brush || !clone)
        return InvalidParameter;
    *clone = new GpBrush(*brush);
    return Ok;
}

GpStatus GdipGetBrushType(GpBrush* brush, BrushType* type)
{
    if (!brush || !type)
        return InvalidParameter;
    *type = brush->type;
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    // Null is refused without harm, so the destructor of a Brush whose creation failed may still
    // call this.
    if (!brush)
        return InvalidParameter;
    delete brush;
    return Ok;
}

} // extern "C"
