#include <gui/widgets/drawing/Gradients.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/ScopedClip.h>

#include <platform/gdi/Gdi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void Fill(TCanvas* canvas, const TRect& rect, COLORREF color)
{
    canvas->Brush()->SetColor(static_cast<TColor>(color));
    canvas->FillRect(rect);
}

// Runs of equal colours share one fill; `band(first, last)` gives the rectangle of lines first..last. Only the
// lines from `from` up to `to` are visible.
template<typename Band>
void FillRuns(TCanvas* canvas, const std::vector<COLORREF>& colors, int from, int to, Band band)
{
    const int count = int(colors.size());
    from = std::clamp(from, 0, count);
    to = std::clamp(to, from, count);
    int first = from;
    for (int i = from + 1; i <= to; ++i) {
        if (i < to && colors[size_t(i)] == colors[size_t(first)])
            continue;
        Fill(canvas, band(first, i), colors[size_t(first)]);
        first = i;
    }
}

// Start at the first line, stop at the middle line (H div 2), start again at the last.
std::vector<COLORREF> CenterSteps(COLORREF start, COLORREF stop, int count)
{
    const int middle = count / 2;
    std::vector<COLORREF> colors = GradientSteps(start, stop, middle + 1);
    const std::vector<COLORREF> back = GradientSteps(stop, start, count - middle);
    colors.insert(colors.end(), back.begin() + 1, back.end());
    return colors;
}

void PaintBox(TCanvas* canvas, int width, int height, TGradientDirection direction, COLORREF start, COLORREF stop)
{
    Fill(canvas, TRect(0, 0, width, height), start);
    if (start == stop || width < 5 || height < 5)
        return;
    const int w = (width - 1) / 2 + 1;
    const int h = (height - 1) / 2 + 1;
    const bool insetX = direction == gdHorizontalBox || direction == gdBigSquareBox;
    const bool insetY = direction == gdVerticalBox || direction == gdBigSquareBox;
    const int dx = insetX ? width / 4 : 0;
    const int dy = insetY ? height / 4 : 0;
    const int innerW = w - dx;
    const int innerH = h - dy;
    // One band per pixel of the longer side, so every band gives up at least its outer line of that side and
    // the innermost one holds the centre, in the stop colour.
    const int steps = std::max(innerW, innerH);
    const std::vector<COLORREF> colors = GradientSteps(start, stop, steps);
    // Nested L-shaped bands of the top-left quarter, each mirrored into the other three quarters.
    auto mirrored = [&](const TRect& r, COLORREF color) {
        Fill(canvas, r, color);
        Fill(canvas, TRect(width - r.Right, r.Top, width - r.Left, r.Bottom), color);
        Fill(canvas, TRect(r.Left, height - r.Bottom, r.Right, height - r.Top), color);
        Fill(canvas, TRect(width - r.Right, height - r.Bottom, width - r.Left, height - r.Top), color);
    };
    for (int k = 0; k < steps; ++k) {
        const int left = dx + k * innerW / steps;
        const int top = dy + k * innerH / steps;
        mirrored(TRect(left, top, w, h), colors[k]);
    }
}

void PaintDiagonal(TCanvas* canvas, int width, int height, bool up, COLORREF start, COLORREF stop)
{
    if (start == stop) {
        Fill(canvas, TRect(0, 0, width, height), start);
        return;
    }
    const int steps = int(std::trunc(std::sqrt(double(width) * width + double(height) * height))) + 1;
    const std::vector<COLORREF> colors = GradientSteps(start, stop, steps);
    // Bands perpendicular to the diagonal from the start corner; each reaches one band further than its share
    // so that the next one, drawn over it, leaves no gap.
    const double ax = width - 1;
    const double ay = height - 1;
    const double length2 = std::max(ax * ax + ay * ay, 1.0);
    const double reach = width + height;
    auto point = [&](double s, double side) {
        const double cx = ax * s;
        const double cy = ay * s;
        const double norm = std::sqrt(length2);
        const double px = cx - ay / norm * side;
        const double py = cy + ax / norm * side;
        return TPoint(LONG(std::lround(px)), LONG(std::lround(up ? (height - 1) - py : py)));
    };
    canvas->Pen()->SetStyle(psClear);
    for (int k = 0; k < steps; ++k) {
        const double s0 = (k - 0.5) / (steps - 1);
        const double s1 = (k + 1.5) / (steps - 1);
        canvas->Brush()->SetColor(static_cast<TColor>(colors[k]));
        canvas->Polygon({point(s0, -reach), point(s0, reach), point(s1, reach), point(s1, -reach)});
    }
    canvas->Pen()->SetStyle(psSolid);
}

} // namespace

std::vector<COLORREF> GradientSteps(COLORREF start, COLORREF stop, int count)
{
    std::vector<COLORREF> colors;
    colors.reserve(size_t(std::max(count, 0)));
    const int from[3] = {GetRValue(start), GetGValue(start), GetBValue(start)};
    const int to[3] = {GetRValue(stop), GetGValue(stop), GetBValue(stop)};
    int32_t step[3] = {0, 0, 0};
    int32_t accumulator[3];
    for (int c = 0; c < 3; ++c) {
        // Half a unit up front, so the last line lands on `stop` whichever way the steps were truncated.
        accumulator[c] = from[c] * 65536 + 32768;
        if (count > 1)
            step[c] = (to[c] - from[c]) * 65536 / (count - 1);
    }
    for (int i = 0; i < count; ++i) {
        colors.push_back(RGB(accumulator[0] >> 16, accumulator[1] >> 16, accumulator[2] >> 16));
        for (int c = 0; c < 3; ++c)
            accumulator[c] += step[c];
    }
    if (count > 1)
        colors.back() = stop;
    return colors;
}

void PaintGradient(TCanvas* Canvas, TRect Bounds, TGradientDirection Direction, TColor StartColor, TColor StopColor)
{
    const int width = std::abs(Bounds.Width());
    const int height = std::abs(Bounds.Height());
    if (width == 0 || height == 0)
        return;
    const COLORREF start = ColorToRGB(StartColor);
    const COLORREF stop = ColorToRGB(StopColor);
    const int left = std::min(Bounds.Left, Bounds.Right);
    const int top = std::min(Bounds.Top, Bounds.Bottom);
    // Drawn straight onto the canvas, moved to the rectangle: a transparent control asks its parent for its
    // picture under a small clip, and only the bands that reach into the clip cost anything.
    TCanvas* canvas = Canvas;
    const HDC dc = canvas->Handle();
    RECT visible{};
    if (GetClipBox(dc, &visible) == NULLREGION)
        return;
    visible =
        RECT{std::max<LONG>(visible.left, left) - left, std::max<LONG>(visible.top, top) - top,
             std::min<LONG>(visible.right, left + width) - left, std::min<LONG>(visible.bottom, top + height) - top};
    if (visible.right <= visible.left || visible.bottom <= visible.top)
        return;
    POINT origin{};
    OffsetViewportOrgEx(dc, left, top, &origin);
    canvas->Brush()->SetStyle(bsSolid);
    switch (Direction) {
    case gdHorizontalEnd:
    case gdHorizontalCenter: {
        const auto colors =
            Direction == gdHorizontalEnd ? GradientSteps(start, stop, height) : CenterSteps(start, stop, height);
        FillRuns(canvas, colors, visible.top, visible.bottom,
                 [width](int first, int last) { return TRect(0, first, width, last); });
        break;
    }
    case gdVerticalEnd:
    case gdVerticalCenter: {
        const auto colors =
            Direction == gdVerticalEnd ? GradientSteps(start, stop, width) : CenterSteps(start, stop, width);
        FillRuns(canvas, colors, visible.left, visible.right,
                 [height](int first, int last) { return TRect(first, 0, last, height); });
        break;
    }
    case gdHorizontalBox:
    case gdVerticalBox:
    case gdSquareBox:
    case gdBigSquareBox:
        PaintBox(canvas, width, height, Direction, start, stop);
        break;
    case gdDiagonalUp:
    case gdDiagonalDown: {
        // The bands reach past the rectangle.
        ScopedClip clip(dc);
        IntersectClipRect(dc, 0, 0, width, height);
        PaintDiagonal(canvas, width, height, Direction == gdDiagonalUp, start, stop);
        break;
    }
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

void DrawHotRing(TCanvas* Canvas, TRect Rect, TGradientDirection Direction, TColor StartColor, TColor StopColor)
{
    if (!HighColorDisplay())
        return;
    HDC dc = Canvas->Handle();
    ScopedClip clip(dc);
    ExcludeClipRect(dc, Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
    PaintGradient(Canvas, Rect, Direction, StartColor, StopColor);
}
