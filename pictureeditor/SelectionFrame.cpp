/*
 * Turns mouse input into new corners for the frame. HitTest stores the code of what it finds,
 * BeginDrag stores the starting point and DragStep reads both, so they must run in that order. A
 * step works from the present quadrilateral and the movement since the previous step, except a
 * corner drag, which uses the mouse position itself. New corners go through SetQuad, which keeps
 * the whole-pixel corners and the centre in line with the fractional ones.
 */
#include <pictureeditor/SelectionFrame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Point = SelectionFrame::Point;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNearCentre = 1e-8;

Point Minus(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

double Cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

bool Within(POINT point, Point corner, double pixels)
{
    return std::abs(point.x - corner.x) <= pixels && std::abs(point.y - corner.y) <= pixels;
}

Point Midpoint(Point a, Point b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Where the line through `a` along `along` meets the line through `b` along `other`; `a` when parallel.
Point Intersect(Point a, Point along, Point b, Point other)
{
    const double denominator = Cross(along, other);
    if (std::abs(denominator) < 1e-12)
        return a;
    // Crossing a + t * along = b + s * other with `other` removes s and leaves t as this quotient.
    const double t = Cross(Minus(b, a), other) / denominator;
    return {a.x + t * along.x, a.y + t * along.y};
}

// Even-odd test of a point against the quadrilateral.
bool Inside(const std::array<Point, 4>& quad, Point point)
{
    bool inside = false;
    for (std::size_t index = 0, previous = 3; index < 4; previous = index++) {
        const Point& a = quad[index];
        const Point& b = quad[previous];
        // The two > comparisons skip horizontal edges, so b.y - a.y is not zero in the division,
        // and a vertex level with the point is not counted twice where the outline passes it.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

void SelectionFrame::SetCorners(const std::array<POINT, 4>& corners)
{
    // The layer's order is top-left, top-right, bottom-right, bottom-left; the frame's A, B, C, D run the
    // other way round.
    SetQuad({Point{double(corners[0].x), double(corners[0].y)}, Point{double(corners[3].x), double(corners[3].y)},
             Point{double(corners[2].x), double(corners[2].y)}, Point{double(corners[1].x), double(corners[1].y)}});
}

void SelectionFrame::SetQuad(const std::array<Point, 4>& quad)
{
    m_quad = quad;
    // LONG() drops the fraction, so 10.9 becomes 10; m_quad keeps it, so that repeated turns and
    // scalings do not add up rounding errors.
    const auto whole = [](const Point& point) { return POINT{LONG(point.x), LONG(point.y)}; };
    m_corners = {whole(quad[0]), whole(quad[3]), whole(quad[2]), whole(quad[1])};
    m_centre = Midpoint(quad[0], quad[2]);
}

int SelectionFrame::HitTest(POINT point)
{
    const Point& a = m_quad[0];
    const Point& b = m_quad[1];
    const Point& c = m_quad[2];
    const Point& d = m_quad[3];
    // Even places are corners and odd ones edge middles, in the order of FrameHit 0 to 7, so the
    // index is the hit code.
    const Point handles[8] = {a, Midpoint(a, b), b, Midpoint(b, c), c, Midpoint(c, d), d, Midpoint(d, a)};
    for (int handle = 0; handle < 8; ++handle) {
        if (Within(point, handles[handle], 4))
            return m_hitCode = handle;
    }
    if (Inside(m_quad, Point{double(point.x), double(point.y)}))
        return m_hitCode = FrameHitMove;
    // Reached only outside the frame and off the handles, so these larger squares work as a border
    // around the outer side of each corner.
    const std::pair<Point, int> rotations[4] = {
        {a, FrameHitRotateA}, {b, FrameHitRotateB}, {c, FrameHitRotateC}, {d, FrameHitRotateD}};
    for (const auto& [corner, code] : rotations) {
        if (Within(point, corner, 16))
            return m_hitCode = code;
    }
    return m_hitCode = FrameHitNothing;
}

double SelectionFrame::AngleDegrees(Point centre, Point point)
{
    const Point to = Minus(point, centre);
    const double length = std::hypot(to.x, to.y);
    if (length < kNearCentre)
        return 0;
    // The clamp stops a quotient just over 1 from making acos return NaN. acos covers 0 to 180
    // only, so a point above the centre, where y is smaller, is mirrored: straight up gives 360 -
    // 90 = 270.
    const double degrees = std::acos(std::clamp(to.x / length, -1.0, 1.0)) * 180 / kPi;
    return to.y < 0 ? 360 - degrees : degrees;
}

int SelectionFrame::RotateCursor(double degrees)
{
    // The sector around 0 wraps past 360 and is tested apart. The others are 45 degrees wide: 100
    // passes 67.5, stops at 112.5 as sector 1 and gives 111.
    if (degrees > 337.5 || degrees <= 22.5)
        return 109;
    const double bounds[] = {67.5, 112.5, 157.5, 202.5, 247.5, 292.5};
    for (int sector = 0; sector < 6; ++sector) {
        if (degrees <= bounds[sector])
            return 110 + sector;
    }
    return 116;
}

int SelectionFrame::ResizeCursor(double degrees)
{
    // Opposite directions share a resize cursor: 225 folds to 45 and gives 103, as 45 does.
    const double folded = degrees > 180 ? degrees - 180 : degrees;
    if (degrees > 337.5 || folded <= 22.5)
        return 102;
    if (folded <= 67.5)
        return 103;
    if (folded <= 112.5)
        return 101;
    if (folded <= 157.5)
        return 104;
    return 102;
}

int SelectionFrame::CursorFor(int hit_code, POINT point) const
{
    const double degrees = AngleDegrees(m_centre, Point{double(point.x), double(point.y)});
    if (hit_code >= FrameHitCornerA && hit_code <= FrameHitEdgeDA)
        return ResizeCursor(degrees);
    if (hit_code == FrameHitMove)
        return kCursorMove;
    // C has the highest of the four rotation codes, 12, so this range takes in D, 11, as well.
    if (hit_code >= FrameHitRotateA && hit_code <= FrameHitRotateC)
        return RotateCursor(degrees);
    return 0;
}

void SelectionFrame::BeginDrag(POINT point)
{
    m_dragOrigin = Point{double(point.x), double(point.y)};
    m_centre = Midpoint(m_quad[0], m_quad[2]);
}

// Slides one edge parallel to itself; movement along the edge changes nothing, because only the
// line through the shifted middle counts. In an upright frame, edge (0, 0) to (0, 10) moved by
// (-3, 5) ends at (-3, 0) and (-3, 10).
void SelectionFrame::MoveEdge(int first, int second, Point by)
{
    std::array<Point, 4> quad = m_quad;
    const Point along = Minus(quad[std::size_t(second)], quad[std::size_t(first)]);
    const Point middle = Midpoint(quad[std::size_t(first)], quad[std::size_t(second)]);
    const Point moved{middle.x + by.x, middle.y + by.y};
    // The neighbouring edges keep their lines; the moved edge meets them at its new corners.
    const std::size_t before = std::size_t((first + 3) % 4);
    const std::size_t after = std::size_t((second + 1) % 4);
    quad[std::size_t(first)] =
        Intersect(moved, along, m_quad[before], Minus(m_quad[std::size_t(first)], m_quad[before]));
    quad[std::size_t(second)] =
        Intersect(moved, along, m_quad[after], Minus(m_quad[std::size_t(second)], m_quad[after]));
    SetQuad(quad);
}

// Scales the frame about the corner opposite the dragged one, which stays fixed. With that corner
// at (0, 0), the dragged one at (10, 10) and the mouse at (20, 14), the candidates are 2 and 1.4,
// so an upright frame doubles. A mouse beyond the fixed corner gives a negative scale and turns
// the frame over through it.
void SelectionFrame::ScaleFromCorner(int corner, Point mouse)
{
    const Point& dragged = m_quad[std::size_t(corner)];
    const Point opposite = m_quad[std::size_t((corner + 2) % 4)];
    const Point diagonal = Minus(dragged, opposite);
    const Point edges[2] = {Minus(m_quad[std::size_t((corner + 1) % 4)], dragged),
                            Minus(m_quad[std::size_t((corner + 3) % 4)], dragged)};
    // Of the points where the diagonal meets the lines through the mouse along the two edge directions, the one
    // farther from the fixed corner.
    double scale = 0;
    bool found = false;
    for (const Point& edge : edges) {
        const double denominator = Cross(diagonal, edge);
        if (std::abs(denominator) < 1e-12)
            continue;
        const double t = Cross(Minus(mouse, opposite), edge) / denominator;
        if (!found || std::abs(t) > std::abs(scale))
            scale = t;
        found = true;
    }
    // A frame collapsed onto a line has no usable direction and stays as it is.
    if (!found)
        return;
    std::array<Point, 4> quad;
    for (std::size_t index = 0; index < 4; ++index)
        quad[index] = Point{opposite.x + scale * (m_quad[index].x - opposite.x),
                            opposite.y + scale * (m_quad[index].y - opposite.y)};
    SetQuad(quad);
}

void SelectionFrame::DragStep(POINT point)
{
    const Point mouse{double(point.x), double(point.y)};
    const Point by = Minus(mouse, m_dragOrigin);
    std::array<Point, 4> quad = m_quad;
    switch (m_hitCode) {
    case FrameHitMove:
        for (Point& corner : quad)
            corner = Point{corner.x + by.x, corner.y + by.y};
        SetQuad(quad);
        break;
    case FrameHitRotateA:
    case FrameHitRotateB:
    case FrameHitRotateC:
    case FrameHitRotateD: {
        const Point from = Minus(m_dragOrigin, m_centre);
        const Point to = Minus(mouse, m_centre);
        double theta = 0;
        // A point on the centre has no direction; theta then stays 0 and the frame keeps its
        // angle.
        if (std::hypot(from.x, from.y) >= kNearCentre && std::hypot(to.x, to.y) >= kNearCentre) {
            theta = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
            if (theta < 0)
                theta += 2 * kPi;
        }
        const auto turn = [&](Point corner) {
            const double x = corner.x - m_centre.x;
            const double y = corner.y - m_centre.y;
            return Point{m_centre.x + std::cos(theta) * x - std::sin(theta) * y,
                         m_centre.y + std::sin(theta) * x + std::cos(theta) * y};
        };
        quad[0] = turn(m_quad[0]);
        quad[1] = turn(m_quad[1]);
        // C and D mirror A and B through the centre, so the midpoint of A and C that SetQuad
        // stores does not drift while turning.
        quad[2] = Point{2 * m_centre.x - quad[0].x, 2 * m_centre.y - quad[0].y};
        quad[3] = Point{2 * m_centre.x - quad[1].x, 2 * m_centre.y - quad[1].y};
        SetQuad(quad);
        break;
    }
    case FrameHitEdgeAB:
    case FrameHitEdgeBC:
    case FrameHitEdgeCD:
    case FrameHitEdgeDA: {
        // Codes 1, 3, 5 and 7 give first corners 0, 1, 2 and 3; for DA the second corner wraps
        // round to 0.
        const int first = (m_hitCode - 1) / 2;
        MoveEdge(first, (first + 1) % 4, by);
        break;
    }
    case FrameHitCornerA:
    case FrameHitCornerB:
    case FrameHitCornerC:
    case FrameHitCornerD:
        ScaleFromCorner(m_hitCode / 2, mouse);
        break;
    default:
        break;
    }
    // The next step measures from here; otherwise this step's movement would be applied again.
    m_dragOrigin = mouse;
}
