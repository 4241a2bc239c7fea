// Lines, rectangles, polygons, fills and pixels with the Windows pixel rules, in our own integer code; only
// pens wider than one pixel are traced by QPainter (antialiasing off) into a mask.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Errors.h>
#include <platform/win32/SystemMetrics.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cwchar>
#include <functional>

namespace gdi {
namespace {

// Draws lines, shapes, fills and single pixels into the target of a device context. A drawing call
// builds a Canvas, which finds the context and acquires its pixels and clip; points go through
// ToDevice, and the Canvas destructor reports the touched area once. Fills go through BrushPainter
// and FillRegionWithBrush, strokes through ThinLine or WideStroke down to PlotPixel. Line and fill
// calls on a context without pixels still succeed, they just draw nothing. The dash position,
// styleStep, lives in the context and carries over between calls unless one resets it.
bool HatchBit(int hatch, int x, int y)
{
    // Both coordinates must already be reduced to 0 to 7. For instance (2, 2) lies on the
    // HS_FDIAGONAL line and (2, 5) on the HS_BDIAGONAL one.
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 3;
    case HS_VERTICAL:
        return x == 3;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 3 || y == 3;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

// The % operator keeps the sign of the value, so -3 % 8 is -3 and becomes 5 here. Patterns thus
// continue unbroken to the left of and above their origin. The divisor must be positive.
int Modulo(int value, int divisor)
{
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// Dash patterns of one-pixel styled pens: lengths of on and off runs, from the start point.
struct Dashes {
    const int* runs;
    int count;
};
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {1, 1};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

Dashes DashesOf(UINT style)
{
    switch (style) {
    case PS_DASH:
        return {kDash, 2};
    case PS_DOT:
        return {kDot, 2};
    case PS_DASHDOT:
        return {kDashDot, 4};
    case PS_DASHDOTDOT:
        return {kDashDotDot, 6};
    default:
        // Null runs mean a line without gaps. ThinLine tests for this before calling DashOn, where
        // an empty pattern would give a period of zero to divide by.
        return {nullptr, 0};
    }
}

// Runs with an even index are on, those with an odd index off. For PS_DASHDOT the period is 24, so
// step 40 is position 16; taking off 9 and 6 leaves 1, inside the third run, which is on.
bool DashOn(const Dashes& dashes, int step)
{
    int period = 0;
    for (int i = 0; i < dashes.count; ++i)
        period += dashes.runs[i];
    int position = step % period;
    for (int i = 0; i < dashes.count; ++i) {
        if (position < dashes.runs[i])
            return i % 2 == 0;
        position -= dashes.runs[i];
    }
    return true;
}

// Monochrome targets also store 32-bit pixels, so the colour is reduced to one of their two values
// before it is written.
uint32_t TargetPixel(const Target& target, COLORREF color)
{
    const uint32_t pixel = PixelOf(color);
    return target.monochrome ? MonochromeOf(pixel) : pixel;
}

// A one-pixel line from `from` to `to` (device), without the end point, through the pen's style.
void ThinLine(Canvas& canvas, POINT from, POINT to, const PenData& pen)
{
    DeviceContext& dc = canvas.dc();
    const Target& target = canvas.target();
    const Region& clip = canvas.clip();
    const uint32_t ink = TargetPixel(target, pen.color);
    const uint32_t gap = TargetPixel(target, dc.state.bkColor);
    const Dashes dashes = DashesOf(pen.style);
    const bool opaque_gaps = dc.state.bkMode == OPAQUE;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int step_x = from.x < to.x ? 1 : -1;
    const int step_y = from.y < to.y ? 1 : -1;
    // One pixel is plotted per step along the longer axis, which leaves out the end point; a line
    // of zero length draws nothing.
    const int steps = std::max(dx, dy);
    int x = from.x;
    int y = from.y;
    // The error term decides when the shorter axis advances. From (0, 0) to (4, 2) it starts at 2
    // and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    int error = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < steps; ++i) {
        const bool on = !dashes.runs || DashOn(dashes, dc.styleStep);
        // The step counts gaps and clipped pixels too, so the dashes do not shift with the clip
        // and run on around corners.
        ++dc.styleStep;
        if (on)
            PlotPixel(target, clip, x, y, ink, dc.state.rop2);
        else if (opaque_gaps)
            PlotPixel(target, clip, x, y, gap, dc.state.rop2);
        // Both tests need the error from before this step; the first branch changes it, so a copy
        // is kept.
        const int doubled = error;
        if (doubled > -dx) {
            error -= dy;
            x += step_x;
        }
        if (doubled < dy) {
            error += dx;
            y += step_y;
        }
    }
    canvas.touched(
        RECT{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1});
}

// A pen wider than one pixel: QPainter traces the path into a mask, then the pen's colour goes through the
// raster operation where the mask is set.
void WideStroke(Canvas& canvas, const QPainterPath& path, const PenData& pen)
{
    const Target& target = canvas.target();
    // Growing the box by the full pen width leaves room for the round caps and joins. Cutting it
    // to the target keeps the mask no larger than the target.
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-pen.width, -pen.width, pen.width, pen.width) &
                       QRect(0, 0, target.width, target.height);
    if (area.isEmpty())
        return;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is traced.
    mask.fill(0);
    {
        // The inner scope ends the painter before the mask is read below.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Moves the corner of the area to the mask's (0, 0); the loop below adds it back.
        painter.translate(-area.topLeft());
        painter.setPen(QPen(Qt::black, pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    const uint32_t ink = TargetPixel(target, pen.color);
    const Region& clip = canvas.clip();
    for (int y = 0; y < area.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            // The top byte is the alpha. Each mask pixel is visited once, so the raster operation
            // hits it once even where the path crosses itself; an inverting pen would otherwise
            // cancel itself there.
            if ((row[x] >> 24) >= 128)
                PlotPixel(target, clip, area.x() + x, area.y() + y, ink, canvas.dc().state.rop2);
        }
    }
    // QRect's right() and bottom() name the last pixel inside, while RECT ends one past it.
    canvas.touched(RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
}

QPainterPath PathThrough(const POINT* points, int count, bool closed)
{
    QPainterPath path;
    // Adding half a pixel puts the path through pixel centres. The first point is read unchecked,
    // so count must be at least 1; Stroke ensures 2.
    path.moveTo(points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
    if (closed)
        path.closeSubpath();
    return path;
}

// Strokes the device points with the DC's pen; `closed` joins the last to the first.
void Stroke(Canvas& canvas, const POINT* points, int count, bool closed)
{
    const PenData pen = SelectedPen(canvas.dc());
    if (pen.style == PS_NULL || count < 2)
        return;
    // Wide pens are drawn solid, whatever their dash style.
    if (pen.width > 1) {
        WideStroke(canvas, PathThrough(points, count, closed), pen);
        return;
    }
    // Each line leaves out its end point and the next one starts there, so a shared corner is
    // plotted once, which matters for raster operations that invert. An open line leaves its last
    // point undrawn.
    for (int i = 0; i + 1 < count; ++i)
        ThinLine(canvas, points[i], points[i + 1], pen);
    if (closed)
        ThinLine(canvas, points[count - 1], points[0], pen);
}

void Fill(Canvas& canvas, const Region& area, const BrushData& brush, int rop2)
{
    const BrushPainter painter(brush, canvas.dc(), canvas.target().monochrome);
    if (painter.hollow())
        return;
    // FillRegionWithBrush writes rows without a bounds check, so the area has to be cut to the
    // clip first.
    const Region clipped = area.intersected(canvas.clip());
    FillRegionWithBrush(canvas.target(), clipped, painter, rop2);
    canvas.touched(clipped.bounds());
}

std::vector<POINT> ToDevicePoints(const DeviceContext& dc, const POINT* points, int count)
{
    // The count must not be negative, as the cast would turn it into a huge size.
    std::vector<POINT> device(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        device[static_cast<size_t>(i)] = ToDevice(dc, points[i]);
    return device;
}

BrushData BrushFromHandle(HBRUSH handle, bool* found)
{
    // FillRect also takes a system colour index + 1 in place of a brush.
    const auto value = reinterpret_cast<uintptr_t>(handle);
    // Value 6, for example, means system colour 5. NULL is left out of the range and ends as not
    // found.
    if (value >= 1 && value <= 31)
        handle = GetSysColorBrush(static_cast<int>(value - 1));
    const std::shared_ptr<GdiObject> object = FindObject(handle);
    *found = object && object->kind == ObjectKind::Brush;
    return *found ? std::get<BrushData>(object->data) : BrushData{};
}

} // namespace

// Fills the area that `shape` makes of the rectangle (device coordinates) with the brush, copying.
int FillWithBrush(HDC hdc, const RECT* rect, HBRUSH handle, const std::function<Region(const RECT&)>& shape)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    bool found = false;
    const BrushData brush = BrushFromHandle(handle, &found);
    if (!rect || !found) {
        // A missing rectangle takes precedence over a bad brush when both are wrong.
        SetLastError(rect ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The shape is made after conversion to device coordinates, so the border that FrameRect cuts
    // out is one device pixel wide under any mapping.
    if (canvas.drawable())
        Fill(canvas, shape(ToDevice(canvas.dc(), *rect)), brush, R2_COPYPEN);
    return TRUE;
}

BOOL InvertArea(HDC hdc, const RECT* rect, const std::function<Region(const RECT&)>& shape, bool every_other)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!canvas.drawable())
        return TRUE;
    // Cutting to the clip keeps the direct row writes below inside the target.
    const Region area = shape(ToDevice(canvas.dc(), *rect)).intersected(canvas.clip());
    for (const RECT& part : area.rects()) {
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = canvas.target().row(y);
            for (int x = part.left; x < part.right; ++x) {
                // The checkerboard follows device coordinates, not the rectangle, so neighbouring
                // areas line up. Colour bits flip and alpha is forced opaque: 0xFF102030 becomes
                // 0xFFEFDFCF, and a second pass brings the colour back.
                if (!every_other || ((x + y) & 1) == 0)
                    row[x] = ~row[x] | 0xFF000000u;
            }
        }
    }
    canvas.touched(area.bounds());
    return TRUE;
}

// Target and clip are fetched once here, so changes to the context's clip during the call are not
// seen. The shared_ptr keeps the context alive for as long as the canvas.
Canvas::Canvas(HDC hdc) : m_hdc(hdc), m_dc(FindDc(hdc))
{
    if (m_dc)
        m_drawable = AcquireTarget(*m_dc, &m_target, &m_clip);
}

Canvas::~Canvas()
{
    // The window hears of the whole call at once, and not at all if nothing was touched.
    if (m_dc && m_changed.right > m_changed.left && m_changed.bottom > m_changed.top)
        TargetChanged(*m_dc, m_changed);
}

void Canvas::touched(const RECT& rect)
{
    const RECT clipped{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                       std::min<LONG>(rect.right, m_target.width), std::min<LONG>(rect.bottom, m_target.height)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return;
    // An empty box is replaced, not merged, or its corner would stretch the result. After that the
    // box only grows: {2, 2, 5, 5} and {10, 1, 12, 3} give {2, 1, 12, 5}.
    if (m_changed.right <= m_changed.left) {
        m_changed = clipped;
        return;
    }
    m_changed = RECT{std::min(m_changed.left, clipped.left), std::min(m_changed.top, clipped.top),
                     std::max(m_changed.right, clipped.right), std::max(m_changed.bottom, clipped.bottom)};
}

BrushPainter::BrushPainter(const BrushData& brush, const DeviceContext& dc, bool monochrome_target)
    : m_origin(dc.state.brushOrg), m_monochrome(monochrome_target)
{
    // Brush and context colours are reduced for a monochrome target once, here, so at() can return
    // them directly. Pixels of a colour pattern are converted in at() instead.
    const auto fit = [this](uint32_t pixel) { return m_monochrome ? MonochromeOf(pixel) : pixel; };
    switch (brush.style) {
    case BS_NULL:
        m_hollow = true;
        break;
    case BS_HATCHED:
        m_solid = false;
        m_hatch = brush.hatch;
        m_pixel = fit(PixelOf(brush.color));
        m_background = fit(PixelOf(dc.state.bkColor));
        m_transparentGaps = dc.state.bkMode == TRANSPARENT;
        break;
    case BS_PATTERN:
        m_solid = false;
        m_pattern = brush.pattern;
        m_text = fit(PixelOf(dc.state.textColor));
        m_background = fit(PixelOf(dc.state.bkColor));
        break;
    default:
        m_pixel = fit(PixelOf(brush.color));
        break;
    }
}

// A false result means the destination pixel must stay as it is, even though *pixel may have been
// written.
bool BrushPainter::at(int x, int y, uint32_t* pixel) const
{
    if (m_solid) {
        *pixel = m_pixel;
        return true;
    }
    if (m_hatch >= 0) {
        // The hatch is anchored at the brush origin: with the origin at x = 2, pixel x = 0 falls
        // in column 6 of the cell.
        if (HatchBit(m_hatch, Modulo(x - m_origin.x, 8), Modulo(y - m_origin.y, 8))) {
            *pixel = m_pixel;
            return true;
        }
        *pixel = m_background;
        return !m_transparentGaps;
    }
    // Reached only by pattern brushes, so m_pattern must be set. The bitmap repeats in both
    // directions from the brush origin.
    const uint32_t value =
        m_pattern->row(Modulo(y - m_origin.y, m_pattern->height))[Modulo(x - m_origin.x, m_pattern->width)];
    // A monochrome pattern supplies no colours of its own: its zero pixels take the text colour,
    // the others the background colour.
    if (m_pattern->monochrome)
        *pixel = (value & 0xFFFFFF) ? m_background : m_text;
    else
        *pixel = m_monochrome ? MonochromeOf(value) : value | 0xFF000000u;
    return true;
}

// Does no clipping: the caller must pass an area that lies inside the target, as Fill does.
void FillRegionWithBrush(const Target& target, const Region& area, const BrushPainter& brush, int rop2)
{
    for (const Region::Band& band : area.bands()) {
        for (int y = band.top; y < band.bottom; ++y) {
            uint32_t* row = target.row(y);
            for (const Region::Span& span : band.spans) {
                // The fast path needs both conditions, since any other raster operation has to
                // read the old pixel and other brushes vary from pixel to pixel.
                if (brush.solid() && rop2 == R2_COPYPEN) {
                    // wchar_t is 32 bits here, and the C library's wide fill is the fastest 32-bit fill there is.
                    std::wmemset(reinterpret_cast<wchar_t*>(row + span.left), static_cast<wchar_t>(brush.solidPixel()),
                                 static_cast<size_t>(span.right - span.left));
                    continue;
                }
                for (int x = span.left; x < span.right; ++x) {
                    uint32_t pixel = 0;
                    if (brush.at(x, y, &pixel))
                        row[x] = rop2 == R2_COPYPEN ? pixel : Rop2(rop2, pixel, row[x]);
                }
                // A raster operation can leave values other than the two monochrome ones, so the
                // span is reduced again. Plain copying needs no such pass because the brush pixels
                // are already reduced.
                if (target.monochrome && rop2 != R2_COPYPEN) {
                    for (int x = span.left; x < span.right; ++x)
                        row[x] = MonochromeOf(row[x]);
                }
            }
        }
    }
}

void PlotPixel(const Target& target, const Region& clip, int x, int y, uint32_t pixel, int rop2)
{
    // This test is also the bounds check for the row access below.
    if (!clip.contains(x, y))
        return;
    uint32_t& destination = target.row(y)[x];
    destination = rop2 == R2_COPYPEN ? pixel : Rop2(rop2, pixel, destination);
    if (target.monochrome)
        destination = MonochromeOf(destination);
}

} // namespace gdi

using namespace gdi;

extern "C" {

BOOL LineTo(HDC hdc, int x, int y)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    DeviceContext& dc = canvas.dc();
    // The start is converted before the position is overwritten. The position is kept in logical
    // units and moves even when the context has no pixels.
    const POINT points[2] = {ToDevice(dc, dc.state.position), ToDevice(dc, POINT{x, y})};
    dc.state.position = POINT{x, y};
    // Traced before the drawable test, so lines on a context without pixels are recorded too.
    TraceCall(DcTraceEntry{DcTraceKind::Line, hdc, {}, points[0], 0, {points[0], points[1]}});
    if (canvas.drawable())
        Stroke(canvas, points, 2, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The dashes start afresh with each polyline and then run on through its corners. LineTo does
    // not reset them, so a chain of LineTo calls keeps one pattern.
    canvas.dc().styleStep = 0;
    const std::vector<POINT> device = ToDevicePoints(canvas.dc(), points, count);
    for (int i = 0; i + 1 < count; ++i)
        TraceCall(
            DcTraceEntry{DcTraceKind::Line, hdc, {}, device[size_t(i)], 0, {device[size_t(i)], device[size_t(i) + 1]}});
    if (canvas.drawable())
        Stroke(canvas, device.data(), count, false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count)
{
    if (!points && count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Going through LineTo leaves the current position at the last point; Polyline neither uses
    // nor moves it.
    for (DWORD i = 0; i < count; ++i) {
        if (!LineTo(hdc, points[i].x, points[i].y))
            return FALSE;
    }
    // With no points LineTo never ran, so the handle still has to be checked here.
    return FindDc(hdc) ? TRUE : FALSE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    if (!canvas.drawable())
        return TRUE;
    DeviceContext& dc = canvas.dc();
    // Swapped corners are put in order first. Right and bottom lie one past the last pixel, hence
    // the - 1 in the outline corners below.
    RECT box =
        ToDevice(dc, RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    const PenData pen = SelectedPen(dc);
    const BrushData brush = SelectedBrush(dc);
    if (pen.style == PS_NULL) {
        // Without an outline the fill stops one pixel short on the right and at the bottom.
        Fill(canvas, Region(RECT{box.left, box.top, box.right - 1, box.bottom - 1}), brush, dc.state.rop2);
        return TRUE;
    }
    // A box less than two pixels wide or high has no interior, so only the outline is stroked.
    if (box.right - box.left < 2 || box.bottom - box.top < 2) {
        const POINT corners[4] = {
            {box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
        Stroke(canvas, corners, 4, true);
        return TRUE;
    }
    const int width = pen.width;
    RECT outer = box;
    // For the box {10, 10, 20, 20} and width 3, outer becomes {9, 9, 21, 21} and inner {12, 12,
    // 18, 18}, so the ring reaches one pixel to either side of the thin outline. PS_INSIDEFRAME
    // keeps outer equal to the box, and the pen stays within it.
    if (width > 1 && pen.style != PS_INSIDEFRAME) {
        // A wide outline is centred on the one-pixel outline.
        outer = RECT{box.left - width / 2, box.top - width / 2, box.right - 1 - width / 2 + width,
                     box.bottom - 1 - width / 2 + width};
    }
    const RECT inner{outer.left + width, outer.top + width, outer.right - width, outer.bottom - width};
    // The fill covers only the inner part and the ring excludes it, so the raster operation is not
    // applied twice to a pixel under the outline.
    Fill(canvas, Region(inner), brush, dc.state.rop2);
    const Region ring = Region(outer).subtracted(Region(inner)).intersected(canvas.clip());
    const uint32_t ink = TargetPixel(canvas.target(), pen.color);
    // Dashes depend on the order in which pixels are visited around the outline, so a thin styled
    // pen is stroked line by line instead of filled as a ring.
    if (width == 1 && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
        const POINT corners[4] = {
            {box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
        dc.styleStep = 0;
        Stroke(canvas, corners, 4, true);
        return TRUE;
    }
    // Filling the ring gives a wide outline square corners, where the round joins of WideStroke
    // would not.
    for (const Region::Band& band : ring.bands()) {
        for (int y = band.top; y < band.bottom; ++y) {
            for (const Region::Span& span : band.spans) {
                for (int x = span.left; x < span.right; ++x)
                    PlotPixel(canvas.target(), canvas.clip(), x, y, ink, dc.state.rop2);
            }
        }
    }
    canvas.touched(outer);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    if (!points || !counts || polygons <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DeviceContext& dc = canvas.dc();
    int total = 0;
    // A negative count is treated as zero here and in both loops below; the three must agree, or
    // first would no longer point at the start of its polygon.
    for (int p = 0; p < polygons; ++p)
        total += std::max(counts[p], 0);
    const std::vector<POINT> device = ToDevicePoints(dc, points, total);
    const POINT* first = device.data();
    for (int p = 0; p < polygons; ++p) {
        const int count = std::max(counts[p], 0);
        if (count > 0)
            TraceCall(
                DcTraceEntry{DcTraceKind::Polygon, hdc, {}, first[0], 0, std::vector<POINT>(first, first + count)});
        first += count;
    }
    if (!canvas.drawable())
        return TRUE;
    // The polygons form one region together, so the fill mode decides where they overlap: a
    // polygon inside another becomes a hole in alternate mode.
    const Region area = Region::fromPolygons(device.data(), counts, polygons,
                                             dc.state.polyFillMode == WINDING ? Region::FillRule::Winding
                                                                              : Region::FillRule::Alternate);
    Fill(canvas, area, SelectedBrush(dc), dc.state.rop2);
    // Outlines come after the fill so that it does not cover them.
    first = device.data();
    for (int p = 0; p < polygons; ++p) {
        const int count = std::max(counts[p], 0);
        if (count >= 2) {
            // The dash pattern restarts for each polygon.
            dc.styleStep = 0;
            Stroke(canvas, first, count, true);
        }
        first += count;
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    if (!points || count < 0) {
        // FindDc sets its own error for a bad handle, so the parameter error is set only when the
        // context exists.
        if (FindDc(hdc))
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const INT counts[1] = {count};
    return PolyPolygon(hdc, points, counts, 1);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle)
{
    return FillWithBrush(hdc, rect, handle, [](const RECT& box) { return Region(box); });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle)
{
    return FillWithBrush(hdc, rect, handle, [](const RECT& box) {
        // The box without the same box shrunk by one pixel per side: for {0, 0, 4, 3} that leaves
        // 10 of 12 pixels.
        return Region(box).subtracted(Region(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}));
    });
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    return InvertArea(
        hdc, rect, [](const RECT& box) { return Region(box); }, false);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return CLR_INVALID;
    if (!canvas.drawable())
        return CLR_INVALID;
    const POINT device = ToDevice(canvas.dc(), POINT{x, y});
    // A point outside the clip is reported as a failure, which SetPixelV passes on as FALSE.
    if (!canvas.clip().contains(device.x, device.y))
        return CLR_INVALID;
    const uint32_t pixel = TargetPixel(canvas.target(), color);
    canvas.target().row(device.y)[device.x] = pixel;
    canvas.touched(RECT{device.x, device.y, device.x + 1, device.y + 1});
    // Returns the colour actually stored, which on a monochrome target can differ from the one
    // asked for. The pixel is written directly, without the context's raster operation.
    return ColorOfPixel(pixel);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Canvas canvas(hdc);
    // Also covers a bad handle, because the canvas acquires pixels only if the context was found.
    if (!canvas.drawable())
        return CLR_INVALID;
    const POINT device = ToDevice(canvas.dc(), POINT{x, y});
    if (!canvas.clip().contains(device.x, device.y))
        return CLR_INVALID;
    return ColorOfPixel(canvas.target().row(device.y)[device.x]);
}

BOOL FillRgn(HDC hdc, HRGN region_handle, HBRUSH brush_handle)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    // Holds the object that owns the region, so the pointer stays valid until the call ends.
    std::shared_ptr<GdiObject> keep;
    const Region* region = RegionOf(region_handle, &keep);
    bool found = false;
    const BrushData brush = BrushFromHandle(brush_handle, &found);
    if (!region || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (canvas.drawable()) {
        // A copy is shifted, so the caller's region stays where it was. Only the offset of the
        // logical origin is applied; the region is not scaled.
        Region area = *region;
        const POINT shift = ToDevice(canvas.dc(), POINT{0, 0});
        area.offset(shift.x, shift.y);
        Fill(canvas, area, brush, R2_COPYPEN);
    }
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region_handle)
{
    // Looked up here just to read the selected brush; FillRgn finds the context again and checks
    // the region and brush handles.
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    return FillRgn(hdc, region_handle, static_cast<HBRUSH>(dc->state.brush));
}

} // extern "C"
