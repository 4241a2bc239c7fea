/*
 * Paints progress bars in three looks. The solid and gradient bars cut their rectangle with Split,
 * paint the two parts and let BarText write the percentage once per part in opposite inks. The LED
 * bar has no text: LedSegmentsFor turns its length into a segment layout and LitSegments says how
 * many of them get the bar colour. The painters change the canvas's pen, brush and font colour as
 * they go, so the order of those settings matters.
 */
#include <gui/widgets/drawing/ProgressDrawing.h>

#include <gui/widgets/drawing/Gradients.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/SysUtils.h>

#include <algorithm>
#include <cmath>

namespace {

String PercentText(bool show, int percent)
{
    return show ? Format(u"%u%%", {percent}) : String();
}

// The done part of the bar and the part still to do.
struct BarParts {
    TRect done;
    TRect rest;
};

// Both parts start as the whole rectangle and are then cut at one shared edge, so they neither
// overlap nor leave a gap. A 50-pixel bar at 25% has 12.5 done pixels, which nearbyint takes to
// the even 12 in the default rounding mode.
BarParts Split(const TRect& r, TOrientation orientation, int percent)
{
    BarParts parts{r, r};
    if (orientation == orVertical) {
        const int height = percent >= 100 ? r.Height() : int(std::nearbyint(r.Height() * percent / 100.0));
        parts.done.Top = r.Bottom - height;
        parts.rest.Bottom = parts.done.Top;
    } else {
        const int width = percent >= 100 ? r.Width() : int(std::nearbyint(r.Width() * percent / 100.0));
        parts.done.Right = r.Left + width;
        parts.rest.Left = parts.done.Right;
    }
    return parts;
}

// The text at the same point in both parts, each clipped to its part, so it shows inverted over the bar. The
// done part's text is written with the brush as it is (a solid one fills the part); `rest_brush` is the rest's.
void BarText(TCanvas* canvas, const TRect& r, const BarParts& parts, const String& text, TColor done_ink,
             TColor rest_ink, TColor rest_brush, bool clear)
{
    HDC dc = canvas->Handle();
    // With TA_CENTER the x given to TextRect is the middle of the text, not its left edge. The old
    // alignment is put back at the end because it belongs to the DC.
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER);
    // The text's x is Right div 2, not the middle of a bar that starts right of 0; kept as the bars place it.
    const int x = r.Right / 2;
    // The line height is measured on a fixed letter, so y does not depend on the text.
    const int y = r.Top + (r.Height() - canvas->TextHeight(u"X")) / 2;
    canvas->Font()->SetColor(done_ink);
    if (!parts.done.IsEmpty())
        canvas->TextRect(parts.done, x, y, text);
    canvas->Font()->SetColor(rest_ink);
    // With a clear brush the second TextRect writes only the text and leaves what is already
    // behind it; otherwise it fills the rest with rest_brush.
    if (clear)
        canvas->Brush()->SetStyle(bsClear);
    else
        canvas->Brush()->SetColor(rest_brush);
    if (!parts.rest.IsEmpty())
        canvas->TextRect(parts.rest, x, y, text);
    canvas->Brush()->SetStyle(bsSolid);
    SetTextAlign(dc, oldAlign);
}

} // namespace

// Lays out whole segments and centres them. Length 100 with 30 asked for gives size 3, 10 pixels
// over, room for 3 more segments, so count 33 and margin 0. The count can therefore exceed
// num_segments.
LedSegments LedSegmentsFor(int length, int num_segments)
{
    LedSegments result;
    if (num_segments <= 0 || length <= 0)
        return result;
    result.count = num_segments;
    result.size = length / num_segments;
    // Short bars are held to 10 segments: 80 pixels with 20 asked for gives 10 of 8 pixels instead
    // of 20 of 4.
    if (length <= 80 && num_segments >= 11) {
        result.count = 10;
        result.size = length / result.count;
    }
    // A bar shorter than its segment count has no room for any segment.
    if (result.size == 0)
        return LedSegments{};
    result.count += (length - result.count * result.size) / result.size;
    result.margin = (length - result.count * result.size) / 2;
    return result;
}

// A segment lights only once its share is complete: 33 segments at 50% make 16.5, so 16 light up.
// The clamp covers percentages below 0 and above 100.
int LitSegments(const LedSegments& segments, int percent)
{
    const int lit = static_cast<int>(std::trunc(segments.count * double(percent) / 100.0));
    return std::clamp(lit, 0, segments.count);
}

void DrawLEDBar(TCanvas* Canvas, TRect Rect, TOrientation Orientation, bool Transparent, bool, int Percent,
                int NumSegments, TColor BackColor, TColor BarColor)
{
    const bool vertical = Orientation == orVertical;
    const int length = vertical ? Rect.Height() : Rect.Width();
    const LedSegments segments = LedSegmentsFor(length, NumSegments);
    if (segments.size == 0) {
        if (!Transparent) {
            Canvas->Brush()->SetColor(BackColor);
            Canvas->FillRect(Rect);
        }
        return;
    }
    const int end = segments.margin + segments.count * segments.size;
    if (!Transparent) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(BackColor);
        if (vertical) {
            // Only the strips before the first and after the last segment are filled here, as the
            // loop paints the segments themselves. An odd spare pixel falls in the far strip.
            Canvas->FillRect(TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Top + segments.margin));
            Canvas->FillRect(TRect(Rect.Left, Rect.Top + end, Rect.Right, Rect.Bottom));
        } else {
            Canvas->FillRect(TRect(Rect.Left, Rect.Top, Rect.Left + segments.margin, Rect.Bottom));
            Canvas->FillRect(TRect(Rect.Left + end, Rect.Top, Rect.Right, Rect.Bottom));
        }
    }
    const int lit = LitSegments(segments, Percent);
    Canvas->Pen()->SetColor(BackColor);
    Canvas->Pen()->SetStyle(Transparent ? psClear : psSolid);
    Canvas->Brush()->SetStyle(bsSolid);
    // With a clear pen, Rectangle fills one pixel less on the right and bottom, which this makes
    // up for. With the solid pen the BackColor outline forms the gaps between segments.
    const int grow = Transparent ? 1 : 0;
    for (int i = 1; i <= segments.count; ++i) {
        if (i > lit && Transparent)
            break;
        Canvas->Brush()->SetColor(i <= lit ? BarColor : BackColor);
        TRect segment;
        if (vertical) {
            // Segment 1 sits at the bottom: with 10 segments of 8 pixels and no margin it starts
            // 72 pixels below the top.
            const int top = Rect.Top + segments.margin + (segments.count - i) * segments.size;
            segment = TRect(Rect.Left, top, Rect.Right, top + segments.size);
        } else {
            const int left = Rect.Left + segments.margin + (i - 1) * segments.size;
            segment = TRect(left, Rect.Top, left + segments.size, Rect.Bottom);
        }
        Canvas->Rectangle(segment.Left, segment.Top, segment.Right + grow, segment.Bottom + grow);
    }
    // A transparent bar leaves psClear behind, which would hide the outlines of whatever the
    // canvas draws next.
    Canvas->Pen()->SetStyle(psSolid);
}

void DrawTraditionalBar(TCanvas* Canvas, TRect Rect, TOrientation Orientation, bool Transparent, bool ShowPercent,
                        int Percent, TColor BackColor, TColor BarColor)
{
    const BarParts parts = Split(Rect, Orientation, Percent);
    const String text = PercentText(ShowPercent, Percent);
    // TextRect fills its rectangle with the brush, so an empty text still paints both parts.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(BarColor);
    BarText(Canvas, Rect, parts, text, BackColor, BarColor, BackColor, Transparent);
}

void DrawGradientBar(TCanvas* Canvas, TRect Rect, TOrientation Orientation, bool Transparent, bool ShowPercent,
                     int Percent, TGradientDirection Direction, TColor BackColorStop, TColor BackColor,
                     TColor BarColorStop, TColor BarColor)
{
    const BarParts parts = Split(Rect, Orientation, Percent);
    // Each gradient spans its own part, not the whole bar, so the colours stretch as the done part
    // grows.
    if (!parts.done.IsEmpty())
        PaintGradient(Canvas, parts.done, Direction, BarColor, BarColorStop);
    if (!Transparent && !parts.rest.IsEmpty())
        PaintGradient(Canvas, parts.rest, Direction, BackColor, BackColorStop);
    // The brush must be clear before the text, or TextRect would fill over the gradient just
    // painted.
    Canvas->Brush()->SetStyle(bsClear);
    BarText(Canvas, Rect, parts, PercentText(ShowPercent, Percent), BackColor, BarColor, BackColor, true);
}
