/*
 * Paints arrows, the close cross and the check box. Arrows and cross are polygon outlines laid
 * around a common centre point, then handed to one fill routine that takes the colour from the
 * style and the enabled state. The check box goes another way: frame, interior, mark and hot
 * highlight follow in that order, mostly in the caller's colours.
 */
#include <gui/widgets/drawing/Glyphs.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Gradients.h>

#include <vector>

namespace {

struct Centre {
    int x;
    int y;
};

// An even height has two middle rows and the upper one is taken: rows 0 to 15 give 16 / 2 - 1 = 7.
// An even width keeps the right-hand middle column, 8 of 0 to 15. A pressed glyph moves one pixel
// right and down, a disabled one stays put.
Centre CentreOf(const TRect& r, bool down, bool enabled)
{
    Centre c{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    if (r.Height() % 2 == 0)
        --c.y;
    if (down && enabled) {
        ++c.x;
        ++c.y;
    }
    return c;
}

TColor GlyphColor(int style, bool enabled)
{
    if (!enabled)
        return clBtnShadow;
    if (style != 1)
        return clBlack;
    // The themed drop-down button's glyph colour; without visual styles that is the button text, kept apart
    // from the window colour.
    const TColor themed = clBtnText;
    return ColorsTooClose(themed, clWindow) ? cl3DDkShadow : themed;
}

// Filled with a null pen, the brush colour put back afterwards.
void FillGlyph(TCanvas* canvas, int style, bool enabled, const std::vector<TPoint>& points)
{
    const TColor oldBrush = canvas->Brush()->Color();
    const TPenStyle oldPen = canvas->Pen()->Style();
    // Without a pen, GDI leaves out the polygon's right and bottom edges, so an edge from x - 3 to
    // x + 4 fills seven columns centred on x.
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(GlyphColor(style, enabled));
    canvas->Polygon(points);
    canvas->Pen()->SetStyle(oldPen);
    canvas->Brush()->SetColor(oldBrush);
}

} // namespace

void DrawDropDownArrow(TCanvas* Canvas, TRect Rect, int Style, bool Down, bool Enabled)
{
    Centre c = CentreOf(Rect, Down, Enabled);
    const int x = c.x;
    if (Style == 1) {
        // The point at y - 3 notches the top, making a chevron: with c.y = 7 the tip is at 11, the
        // notch at 8 and the arms start at 4.
        const int y = c.y + 4;
        FillGlyph(Canvas, Style, Enabled,
                  {{x, y}, {x - 4, y - 5}, {x - 3, y - 7}, {x, y - 3}, {x + 3, y - 7}, {x + 5, y - 5}});
    } else {
        const int y = c.y + 2;
        FillGlyph(Canvas, Style, Enabled, {{x, y}, {x - 3, y - 4}, {x + 4, y - 4}});
    }
}

// Each case shifts the centre along the pointing axis before listing its outline. Style 1 notches
// the side opposite the tip, the other styles give plain triangles. A Direction outside 0 to 2
// points right.
void DrawArrow(TCanvas* Canvas, TRect Rect, int Style, int Direction, bool Down, bool Enabled)
{
    Centre c = CentreOf(Rect, Down, Enabled);
    int x = c.x;
    int y = c.y;
    std::vector<TPoint> points;
    if (Style == 1) {
        switch (Direction) {
        case 0:
            y += 4;
            points = {{x, y - 5}, {x + 4, y}, {x + 1, y}, {x, y - 2}, {x - 1, y}, {x - 4, y}};
            break;
        case 1:
            y += 2;
            points = {{x, y}, {x - 3, y - 4}, {x, y - 4}, {x, y - 3}, {x + 1, y - 4}, {x + 4, y - 4}};
            break;
        case 2:
            x -= 1;
            points = {{x, y}, {x + 4, y - 4}, {x + 4, y - 1}, {x + 3, y}, {x + 4, y + 1}, {x + 4, y + 4}};
            break;
        default:
            x -= 3;
            points = {{x + 4, y}, {x, y + 4}, {x, y + 1}, {x + 1, y}, {x, y - 1}, {x, y - 4}};
            break;
        }
    } else {
        switch (Direction) {
        case 0:
            y += 2;
            points = {{x, y - 5}, {x + 4, y}, {x - 4, y}};
            break;
        case 1:
            y += 2;
            points = {{x, y + 1}, {x - 3, y - 3}, {x + 4, y - 3}};
            break;
        case 2:
            x -= 2;
            points = {{x, y}, {x + 4, y - 4}, {x + 4, y + 4}};
            break;
        default:
            x -= 2;
            points = {{x + 4, y}, {x, y + 4}, {x, y - 4}};
            break;
        }
    }
    FillGlyph(Canvas, Style, Enabled, points);
}

// The outline runs clockwise from the upper notch, through each arm and the notch after it. The
// points must stay in this order, or the edges would cross.
void DrawCloseGlyph(TCanvas* Canvas, TRect Rect, int Style, bool Down, bool Enabled)
{
    const Centre c = CentreOf(Rect, Down, Enabled);
    const int x = c.x;
    const int y = c.y;
    FillGlyph(Canvas, Style, Enabled,
              {{x, y - 1},
               {x + 3, y - 4},
               {x + 5, y - 4},
               {x + 5, y - 3},
               {x + 2, y},
               {x + 5, y + 4},
               {x + 5, y + 5},
               {x + 3, y + 5},
               {x, y + 1},
               {x - 3, y + 5},
               {x - 4, y + 5},
               {x - 4, y + 3},
               {x - 1, y},
               {x - 4, y - 3},
               {x - 4, y - 4},
               {x - 3, y - 5}});
}

void DrawCheckGlyph(TCanvas* Canvas, TRect Rect, int Kind, int DrawState, bool Focused,
                    TRzButtonHotTrackStyle HotTrackStyle, TColor FrameColor, TColor CheckColor, TColor FillColor,
                    TColor FocusColor, TColor DisabledColor, TColor HotStartColor, TColor HotStopColor, bool ReadOnly,
                    bool ReadOnlyColorOnFocus, TColor ReadOnlyColor)
{
    constexpr int kPressed = 1;
    constexpr int kHot = 2;
    constexpr int kDisabled = 3;
    const bool hot = DrawState == kHot;
    TRect box = DrawBox(Canvas, Rect, hot && HotTrackStyle == htsFrame ? HotStopColor : FrameColor);
    TColor fill;
    // Pressed and disabled come before focus and read-only, so a pressed box shows the darkened
    // FocusColor even when ReadOnly is set.
    if (DrawState == kPressed) {
        fill = DarkerColor(FocusColor, 20);
    } else if (DrawState == kDisabled) {
        fill = DisabledColor;
        CheckColor = clBtnShadow;
    } else if (Focused) {
        fill = ReadOnly && ReadOnlyColorOnFocus ? ReadOnlyColor : FocusColor;
    } else {
        fill = ReadOnly ? ReadOnlyColor : FillColor;
    }
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(fill);
    Canvas->FillRect(box);
    if (Kind == 1) {
        // Steps back over the one-pixel frame to Rect's corner. The offsets are fixed: in a
        // 13-pixel box the mark covers columns and rows 3 to 9, and it does not grow with Rect.
        const int x0 = box.Left - 1;
        const int y0 = box.Top - 1;
        // Three pixels per column, falling then rising.
        static constexpr int kFirstRow[] = {5, 6, 7, 6, 5, 4, 3};
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row < 3; ++row)
                Canvas->SetPixels(x0 + 3 + column, y0 + kFirstRow[column] + row, CheckColor);
        }
    } else if (Kind == 2) {
        Canvas->Brush()->SetColor(CheckColor);
        Canvas->FillRect(TRect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2));
    }
    // The ring is two pixels wide and the mark starts two pixels inside `box`, so neither covers
    // the other in a 13-pixel box. With htsFrame the second box doubles the frame, which already
    // has HotStopColor.
    if (hot) {
        if (HotTrackStyle == htsInterior)
            DrawHotRing(Canvas, box, gdDiagonalDown, HotStartColor, HotStopColor);
        else
            DrawBox(Canvas, box, HotStopColor);
    }
}
