/*
 * Draws the borders, frames, focus marks and button faces of the widgets. Most routines build on
 * DrawSides, which draws a one-pixel ring and returns the rectangle inside it, so nested borders
 * come from passing each result to the next call. DrawBorder takes system colours, DrawColorBorder
 * takes shades of one given colour, and DrawInnerOuterBorders stacks an outer border, a band and
 * an inner border. BorderReach and InsideBorders work out the same insets without drawing and must
 * agree with what is drawn. The canvas's pen and brush are the shared state: they are set as
 * needed and not put back.
 */
#include <gui/widgets/drawing/FrameDrawing.h>

#include <gui/widgets/drawing/ColorArithmetic.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>

#include <set>
#include <utility>

namespace {

// LineTo leaves out its end pixel, so callers pass the exclusive Right or Bottom as the end and
// the last pixel drawn is the one before it.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2)
{
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

// Upper-left and lower-right colours of the one-ring styles of DrawBorder.
struct SidePair {
    TColor ul;
    TColor lr;
};

// fsGroove and fsStatus share a pair, as do fsBump and fsPopup: what sets them apart is that
// DrawBorder etches the first of each with two rings and draws the second as one. Styles drawn by
// other routines get clNone.
SidePair BorderColors(TFrameStyleEx style)
{
    switch (style) {
    case fsFlat:
        return {cl3DDkShadow, cl3DDkShadow};
    case fsGroove:
        return {clBtnShadow, clBtnHighlight};
    case fsBump:
        return {clBtnHighlight, clBtnShadow};
    case fsStatus:
        return {clBtnShadow, clBtnHighlight};
    case fsPopup:
        return {clBtnHighlight, clBtnShadow};
    case fsFlatBold:
        return {clBtnShadow, clBtnShadow};
    default:
        return {clNone, clNone};
    }
}

// Two rings offset by one pixel. For (0, 0, 10, 10) the lr ring covers (1, 1, 10, 10), then the ul
// ring covers (0, 0, 9, 9) and wins where they cross.
TRect DrawEtched(TCanvas* canvas, TRect r, TColor ul, TColor lr, TSides sides)
{
    // The two offset passes leave the corners of partial frames wrong; set those pixels first.
    const bool left = sides.Contains(sdLeft);
    const bool top = sides.Contains(sdTop);
    const bool right = sides.Contains(sdRight);
    const bool bottom = sides.Contains(sdBottom);
    // With all four sides, the top right and bottom left pixels, (9, 0) and (0, 9) in a 10 x 10
    // frame, lie in neither ring and are painted only here.
    if (right)
        canvas->SetPixels(r.Right - 1, r.Top, lr);
    else if (top)
        canvas->SetPixels(r.Right - 1, r.Top, ul);
    if (bottom)
        canvas->SetPixels(r.Left, r.Bottom - 1, lr);
    else if (left)
        canvas->SetPixels(r.Left, r.Bottom - 1, ul);
    if (top && !left)
        canvas->SetPixels(r.Left, r.Top + 1, lr);
    if (left && !top)
        canvas->SetPixels(r.Left + 1, r.Top, lr);
    if (bottom && !right)
        canvas->SetPixels(r.Right - 1, r.Bottom - 2, ul);
    if (right && !bottom)
        canvas->SetPixels(r.Right - 2, r.Bottom - 1, ul);
    DrawSides(canvas, TRect(r.Left + 1, r.Top + 1, r.Right, r.Bottom), lr, lr, sides);
    DrawSides(canvas, TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), ul, ul, sides);
    // With clNone nothing is drawn; the call only takes two pixels off each side in the set.
    return DrawBevel(canvas, r, clNone, clNone, 2, sides);
}

// A one-pixel ring in `color` on every side, for the rounded border's corners.
void Ring(TCanvas* canvas, const TRect& r, TColor color)
{
    DrawSides(canvas, r, color, color, sdAllSides);
}

} // namespace

// The lower-right pair is drawn second, so it owns the top right and bottom left corners when all
// sides are drawn. A colour of clNone skips the drawing but not the shrinking. (0, 0, 10, 10) with
// only left and top returns (1, 1, 10, 10).
TRect DrawSides(TCanvas* Canvas, TRect Rect, TColor ULColor, TColor LRColor, TSides Sides)
{
    if (ULColor != clNone) {
        Canvas->Pen()->SetColor(ULColor);
        if (Sides.Contains(sdLeft))
            Line(Canvas, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
        if (Sides.Contains(sdTop))
            Line(Canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Top);
    }
    if (LRColor != clNone) {
        Canvas->Pen()->SetColor(LRColor);
        if (Sides.Contains(sdRight))
            Line(Canvas, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom);
        if (Sides.Contains(sdBottom))
            Line(Canvas, Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom - 1);
    }
    if (Sides.Contains(sdLeft))
        ++Rect.Left;
    if (Sides.Contains(sdTop))
        ++Rect.Top;
    if (Sides.Contains(sdRight))
        --Rect.Right;
    if (Sides.Contains(sdBottom))
        --Rect.Bottom;
    return Rect;
}

TRect DrawBevel(TCanvas* Canvas, TRect Rect, TColor ULColor, TColor LRColor, int Width, TSides Sides)
{
    // Each pass starts from the rectangle the last one returned, so the rings nest inward. A width
    // of 0 or less draws nothing and returns Rect as it came.
    for (int i = 0; i < Width; ++i)
        Rect = DrawSides(Canvas, Rect, ULColor, LRColor, Sides);
    return Rect;
}

TRect DrawCtl3DBorder(TCanvas* Canvas, TRect Rect, bool Sunken, TSides Sides)
{
    if (Sunken) {
        // The outer ring goes first, and the inner one is drawn in the rectangle it returns. A
        // sunken border is dark at the upper left, a raised one at the lower right.
        Rect = DrawBevel(Canvas, Rect, clBtnShadow, clBtnHighlight, 1, Sides);
        return DrawBevel(Canvas, Rect, cl3DDkShadow, cl3DLight, 1, Sides);
    }
    Rect = DrawBevel(Canvas, Rect, cl3DLight, cl3DDkShadow, 1, Sides);
    return DrawBevel(Canvas, Rect, clBtnHighlight, clBtnShadow, 1, Sides);
}

TRect DrawButtonBorder(TCanvas* Canvas, TRect Rect, bool Down, TSides Sides)
{
    if (Down) {
        Rect = DrawBevel(Canvas, Rect, clBtnText, clBtnText, 1, Sides);
        return DrawBevel(Canvas, Rect, clBtnShadow, clBtnShadow, 1, Sides);
    }
    Rect = DrawBevel(Canvas, Rect, clBtnHighlight, cl3DDkShadow, 1, Sides);
    return DrawBevel(Canvas, Rect, cl3DLight, clBtnShadow, 1, Sides);
}

TRect DrawColorButtonBorder(TCanvas* Canvas, TRect Rect, TColor Color, bool Down, TSides Sides)
{
    if (Down) {
        // The outer ring moves further from Color in lightness (100) than the inner one (50, or 40
        // for the light side), which gives the edge its depth.
        Rect = DrawBevel(Canvas, Rect, DarkerColor(Color, 100), DarkerColor(Color, 100), 1, Sides);
        return DrawBevel(Canvas, Rect, DarkerColor(Color, 50), DarkerColor(Color, 50), 1, Sides);
    }
    Rect = DrawBevel(Canvas, Rect, LighterColor(Color, 100), DarkerColor(Color, 100), 1, Sides);
    return DrawBevel(Canvas, Rect, LighterColor(Color, 40), DarkerColor(Color, 50), 1, Sides);
}

TRect DrawBorder(TCanvas* Canvas, TRect Rect, TFrameStyleEx Style, TSides Sides)
{
    const SidePair colors = BorderColors(Style);
    switch (Style) {
    case fsNone:
        return Rect;
    case fsFlat:
    case fsStatus:
    case fsPopup:
        return DrawSides(Canvas, Rect, colors.ul, colors.lr, Sides);
    case fsFlatBold:
        return DrawBevel(Canvas, Rect, clBtnShadow, clBtnShadow, 2, Sides);
    case fsLowered:
    case fsRaised:
        return DrawCtl3DBorder(Canvas, Rect, Style == fsLowered, Sides);
    case fsButtonDown:
    case fsButtonUp:
        return DrawButtonBorder(Canvas, Rect, Style == fsButtonDown, Sides);
    case fsGroove:
    case fsBump:
        return DrawEtched(Canvas, Rect, colors.ul, colors.lr, Sides);
    // Rounded borders are not drawn here and take no room; DrawInnerOuterBorders handles that
    // style before it gets this far.
    case fsFlatRounded:
        return Rect;
    }
    return Rect;
}

TRect DrawColorBorder(TCanvas* Canvas, TRect Rect, TColor Color, TFrameStyleEx Style, TSides Sides)
{
    // The amounts are steps of lightness, clamped at both ends. For a colour of lightness 200,
    // d(50) gives 150, while li(100) is held at 255 and comes out white.
    auto d = [Color](BYTE n) { return DarkerColor(Color, n); };
    auto li = [Color](BYTE n) { return LighterColor(Color, n); };
    switch (Style) {
    case fsNone:
        return Rect;
    case fsFlat:
        return DrawSides(Canvas, Rect, d(50), d(50), Sides);
    case fsStatus:
        return DrawSides(Canvas, Rect, d(50), li(100), Sides);
    case fsPopup:
        return DrawSides(Canvas, Rect, li(100), d(50), Sides);
    case fsFlatBold:
        return DrawBevel(Canvas, Rect, d(50), d(50), 2, Sides);
    case fsLowered:
        Rect = DrawSides(Canvas, Rect, d(50), li(100), Sides);
        return DrawSides(Canvas, Rect, d(100), li(50), Sides);
    case fsRaised:
        Rect = DrawSides(Canvas, Rect, li(50), d(100), Sides);
        return DrawSides(Canvas, Rect, li(100), d(50), Sides);
    case fsButtonDown:
    case fsButtonUp:
        return DrawColorButtonBorder(Canvas, Rect, Color, Style == fsButtonDown, Sides);
    case fsGroove:
        return DrawEtched(Canvas, Rect, d(50), li(100), Sides);
    case fsBump:
        return DrawEtched(Canvas, Rect, li(100), d(50), Sides);
    case fsFlatRounded:
        return Rect;
    }
    return Rect;
}

TRect DrawBox(TCanvas* Canvas, TRect Rect, TColor Color)
{
    Canvas->Pen()->SetColor(Color);
    // The path returns to its first point to draw the left edge. That end pixel, left out by the
    // last segment, was already drawn at the start.
    Canvas->Polyline({TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right - 1, Rect.Top),
                      TPoint(Rect.Right - 1, Rect.Bottom - 1), TPoint(Rect.Left, Rect.Bottom - 1),
                      TPoint(Rect.Left, Rect.Top)});
    return TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
}

TRect DrawCornerBrackets(TCanvas* Canvas, TRect Rect, TColor Color, int Length)
{
    const int n = Length;
    const TRect& r = Rect;
    Canvas->Pen()->SetColor(Color);
    // Each arm is Length pixels long, corner included. The start pixel of a path is drawn and the
    // end one is not, hence the n - 1 at the start and the n at the end: with n = 4 and left 0,
    // the top arm covers x = 0 to 3.
    Canvas->Polyline({TPoint(r.Left, r.Top + n - 1), TPoint(r.Left, r.Top), TPoint(r.Left + n, r.Top)});
    Canvas->Polyline({TPoint(r.Right - n, r.Top), TPoint(r.Right - 1, r.Top), TPoint(r.Right - 1, r.Top + n)});
    Canvas->Polyline(
        {TPoint(r.Right - 1, r.Bottom - n), TPoint(r.Right - 1, r.Bottom - 1), TPoint(r.Right - 1 - n, r.Bottom - 1)});
    Canvas->Polyline(
        {TPoint(r.Left + n - 1, r.Bottom - 1), TPoint(r.Left, r.Bottom - 1), TPoint(r.Left, r.Bottom - 1 - n)});
    return TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

TRect DrawFocusDots(TCanvas* Canvas, TRect Rect)
{
    // A corner can be a dot of two edges; it is turned once, or it would vanish again.
    std::set<std::pair<int, int>> dots;
    // Starts one below the corner and takes every second pixel. In a 10 x 10 rectangle both the
    // right and the bottom edge reach (9, 9), the doubled dot that the set removes.
    for (int y = Rect.Top + 1; y < Rect.Bottom; y += 2) {
        dots.emplace(Rect.Left, y);
        dots.emplace(Rect.Right - 1, y);
    }
    for (int x = Rect.Left + 1; x < Rect.Right; x += 2) {
        dots.emplace(x, Rect.Top);
        dots.emplace(x, Rect.Bottom - 1);
    }
    for (const auto& [x, y] : dots) {
        const COLORREF rgb = ColorToRGB(Canvas->Pixels(x, y));
        // Inverting the pixel keeps the dots visible on any but middling colours, and drawing them
        // again over an unchanged picture restores it.
        Canvas->SetPixels(x, y, static_cast<TColor>(rgb ^ 0xFFFFFF));
    }
    return TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
}

// Where two drawn sides meet, both lines stop two pixels short and one pixel set diagonally inside
// joins them. In (0, 0, 10, 10) the top line covers x = 2 to 7 and (1, 1) is the joint. The pixels
// (0, 0), (1, 0) and (0, 1) are left alone, so the caller decides what shows there. A side without
// a drawn neighbour runs right to the edge.
TRect DrawRoundedFlatBorder(TCanvas* Canvas, TRect Rect, TColor Color, TSides Sides)
{
    const TRect& r = Rect;
    const bool left = Sides.Contains(sdLeft);
    const bool top = Sides.Contains(sdTop);
    const bool right = Sides.Contains(sdRight);
    const bool bottom = Sides.Contains(sdBottom);
    Canvas->Pen()->SetColor(Color);
    if (left)
        Line(Canvas, r.Left, r.Top + (top ? 2 : 0), r.Left, r.Bottom - (bottom ? 2 : 0));
    if (top)
        Line(Canvas, r.Left + (left ? 2 : 0), r.Top, r.Right - (right ? 2 : 0), r.Top);
    if (right)
        Line(Canvas, r.Right - 1, r.Top + (top ? 2 : 0), r.Right - 1, r.Bottom - (bottom ? 2 : 0));
    if (bottom)
        Line(Canvas, r.Left + (left ? 2 : 0), r.Bottom - 1, r.Right - (right ? 2 : 0), r.Bottom - 1);
    if (left && top)
        Canvas->SetPixels(r.Left + 1, r.Top + 1, Color);
    if (right && top)
        Canvas->SetPixels(r.Right - 2, r.Top + 1, Color);
    if (right && bottom)
        Canvas->SetPixels(r.Right - 2, r.Bottom - 2, Color);
    if (left && bottom)
        Canvas->SetPixels(r.Left + 1, r.Bottom - 2, Color);
    // Takes off two pixels a side, as the joints lie in the second ring.
    return DrawBevel(Canvas, Rect, clNone, clNone, 2, Sides);
}

namespace {

// One border of the painter, outer or inner: the styles that take the painter's colours rather than the system's.
TRect DrawPainterBorder(TCanvas* canvas, TRect r, TFrameStyleEx style, TSides sides, int bevel_width, TColor highlight,
                        TColor shadow, TColor flat)
{
    switch (style) {
    case fsFlat:
        return DrawBevel(canvas, r, flat, flat, 1, sides);
    case fsFlatBold:
        return DrawBevel(canvas, r, flat, flat, 2, sides);
    case fsPopup:
        // Popup and status borders are bevel_width rings deep here, but one ring in DrawBorder, so
        // BorderReach has to count BevelWidth for them.
        return DrawBevel(canvas, r, highlight, shadow, bevel_width, sides);
    case fsStatus:
        return DrawBevel(canvas, r, shadow, highlight, bevel_width, sides);
    default:
        return DrawBorder(canvas, r, style, sides);
    }
}

TRect Inset(const TRect& r)
{
    return TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

} // namespace

// Works from the outside in, each step starting from the rectangle the last one left. With all
// sides, (0, 0, 100, 50), a flat outer border, a band of 3 and a flat inner border go to (1, 1,
// 99, 49), then (4, 4, 96, 46), and return (5, 5, 95, 45).
TRect DrawInnerOuterBorders(TCanvas* Canvas, TRect Bounds, TFrameStyleEx BorderOuter, TFrameStyleEx BorderInner,
                            int BorderWidth, TSides BorderSides, int BevelWidth, TColor BorderColor,
                            TColor BorderHighlight, TColor BorderShadow, TColor FlatColor, int FlatColorAdjustment,
                            TColor Color, TColor ParentColor, bool Transparent, bool SoftInnerFlat)
{
    const TColor a = AdjustColor(FlatColor, FlatColorAdjustment);
    TRect r = Bounds;
    if (BorderOuter == fsFlatRounded) {
        // The second ring from the edge is only partly covered by the rounded line. It takes the
        // band's colour if a band or an inner border follows, otherwise that of the interior.
        const bool banded = BorderWidth > 0 || BorderInner != fsNone;
        if (!Transparent) {
            // The cut corners show the parent's colour.
            Ring(Canvas, Bounds, ParentColor);
            Ring(Canvas, Inset(Bounds), banded ? BorderColor : Color);
        } else if (banded) {
            Ring(Canvas, Inset(Bounds), BorderColor);
        }
        // Drawn after the rings, which would otherwise paint over the line and its corner joints.
        r = DrawRoundedFlatBorder(Canvas, Bounds, a, BorderSides);
    } else {
        r = DrawPainterBorder(Canvas, r, BorderOuter, BorderSides, BevelWidth, BorderHighlight, BorderShadow, a);
    }
    if (BorderWidth > 0)
        r = DrawBevel(Canvas, r, BorderColor, BorderColor, BorderWidth, BorderSides);
    if (BorderInner == fsFlatRounded) {
        // Outside the inner curve lies the band, so the cut corners take BorderColor; the ring
        // within belongs to the interior and takes Color.
        Ring(Canvas, r, BorderColor);
        if (!Transparent)
            Ring(Canvas, Inset(r), Color);
        r = DrawRoundedFlatBorder(Canvas, r, a, BorderSides);
    } else if (BorderInner == fsFlat && SoftInnerFlat) {
        // The four lines without their corner pixels.
        Canvas->Pen()->SetColor(a);
        // These lines and the Inset after them cover all four sides whatever BorderSides holds. In
        // a 10 x 10 rectangle the left line covers y = 1 to 8, leaving (0, 0) and (0, 9) as they
        // were.
        Line(Canvas, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
        Line(Canvas, r.Left + 1, r.Top, r.Right - 1, r.Top);
        Line(Canvas, r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        Line(Canvas, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
        r = Inset(r);
    } else {
        r = DrawPainterBorder(Canvas, r, BorderInner, BorderSides, BevelWidth, BorderHighlight, BorderShadow, a);
    }
    return r;
}

// Draws from the canvas's origin, so the canvas must start at the top left of the framed area.
// Flat styles take FrameColor; the others ignore it and derive their shades.
void DrawFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle FrameStyle, TColor Color, TColor FrameColor,
               TSides FrameSides, bool KeepInterior)
{
    const TRect r(0, 0, Width, Height);
    // Clears a two-pixel ring on all four sides first, so that sides missing from FrameSides show
    // Color and not an earlier frame.
    if (!KeepInterior)
        DrawBevel(Canvas, r, Color, Color, 2, sdAllSides);
    switch (FrameStyle) {
    case fsFlat:
        DrawSides(Canvas, r, FrameColor, FrameColor, FrameSides);
        break;
    case fsFlatBold:
        DrawBevel(Canvas, r, FrameColor, FrameColor, 2, FrameSides);
        break;
    default:
        // On the plain window colour the system's border colours are used; any other colour gets
        // shades of itself.
        if (Color != clWindow)
            DrawColorBorder(Canvas, r, Color, FrameStyle, FrameSides);
        else
            DrawBorder(Canvas, r, FrameStyle, FrameSides);
        break;
    }
}

void RedrawWindowFrame(HWND Handle, TRect Rect)
{
    HDC dc = GetWindowDC(Handle);
    if (!dc)
        return;
    RECT clip{};
    // An empty clip box means no part of the window can be seen, so there is nothing to
    // invalidate. The device context is released on both paths before the result is used.
    const int kind = GetClipBox(dc, &clip);
    ReleaseDC(Handle, dc);
    if (kind != NULLREGION && kind != ERROR) {
        RECT r = Rect;
        // Without RDW_UPDATENOW this only marks the area; the frame is painted when the window
        // next handles its paint messages.
        RedrawWindow(Handle, &r, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
}

TRect DrawButtonFace(TCanvas* Canvas, TRect Rect, int BevelWidth, int ButtonStyle, bool Rounded, bool Down,
                     bool Focused)
{
    // The content area keeps its size and moves one pixel right and down when pressed. For (0, 0,
    // 75, 25) it is (1, 1, 73, 23) up and (2, 2, 74, 24) down, both 72 x 22.
    const TRect content = Down ? TRect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 1, Rect.Bottom - 1)
                               : TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 2, Rect.Bottom - 2);
    // Every platform here has new-style controls, so only the classic style draws the old face.
    if (ButtonStyle != 1) {
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->Brush()->SetStyle(bsSolid);
        HDC dc = Canvas->Handle();
        RECT r = Rect;
        if (Down) {
            DrawEdge(dc, &r, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RIGHT | BF_BOTTOM);
            // DrawEdge leaves the rectangle alone unless BF_ADJUST is given, so it is moved in by
            // hand before the next edge. The last call also fills the middle.
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_LEFT | BF_TOP | BF_MIDDLE);
        } else {
            DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
            // Right and bottom move in past the outer edge first, while left and top wait until
            // their own edge is drawn. BF_MIDDLE then fills what remains.
            --r.right;
            --r.bottom;
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
            ++r.left;
            ++r.top;
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM | BF_MIDDLE);
        }
        return content;
    }
    TRect r = Rect;
    Canvas->Pen()->SetColor(clWindowFrame);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Rectangle(r);
    // Puts the face colour back over the four corner pixels of the outline, which makes it look
    // rounded.
    if (Rounded) {
        Canvas->SetPixels(r.Left, r.Top, clBtnFace);
        Canvas->SetPixels(r.Right - 1, r.Top, clBtnFace);
        Canvas->SetPixels(r.Right - 1, r.Bottom - 1, clBtnFace);
        Canvas->SetPixels(r.Left, r.Bottom - 1, clBtnFace);
    }
    if (Focused) {
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        // A clear brush, so the second outline does not fill. It makes the frame two pixels thick,
        // and the solid brush is set again for later drawing.
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(r);
        Canvas->Brush()->SetStyle(bsSolid);
    }
    // Steps inside the innermost outline, so a focused button's bevel starts one pixel further in
    // than an unfocused one's.
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    if (Down) {
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->Polyline({TPoint(r.Left, r.Bottom - 1), TPoint(r.Left, r.Top), TPoint(r.Right, r.Top)});
    } else {
        Frame3D(Canvas, r, clBtnHighlight, clBtnShadow, BevelWidth);
    }
    return content;
}

// The pixels a border takes on each side. These must match what DrawPainterBorder and the rounded
// border use up, or content would overlap the border or leave a gap. The default of 2 covers the
// bold, etched, 3D, button and rounded styles.
int BorderReach(TFrameStyleEx Style, int BevelWidth)
{
    switch (Style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return BevelWidth;
    default:
        return 2;
    }
}

// Adds both reaches on each side in the set; a band between the borders is not counted. A flat
// outer and a groove inner border reach 1 + 2 = 3, so (0, 0, 100, 50) with all sides becomes (3,
// 3, 97, 47). A small rectangle can come out inverted, as nothing is clamped.
TRect InsideBorders(TRect Rect, TFrameStyleEx Outer, TFrameStyleEx Inner, TSides Sides, int BevelWidth)
{
    const int reach = BorderReach(Outer, BevelWidth) + BorderReach(Inner, BevelWidth);
    if (Sides.Contains(sdLeft))
        Rect.Left += reach;
    if (Sides.Contains(sdTop))
        Rect.Top += reach;
    if (Sides.Contains(sdRight))
        Rect.Right -= reach;
    if (Sides.Contains(sdBottom))
        Rect.Bottom -= reach;
    return Rect;
}
