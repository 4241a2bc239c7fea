// The classic interface pieces: two-ring edges, check boxes and scroll arrows, focus rectangles.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Errors.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>

namespace gdi {
namespace {

// Paints the classic control parts as small rectangles filled with system-colour brushes. Fill is
// the primitive under the ring, arrow and check mark helpers. DrawEdge picks the colours for up to
// two nested rings, the second drawn inside what the first leaves, and DrawFrameControl builds its
// boxes and scroll buttons on DrawEdge before adding a glyph. Both look up the DC first and the
// rectangle second, before any drawing. DrawFocusRect works differently: it inverts a frame-shaped
// region instead of filling one.
void Fill(HDC hdc, const RECT& rect, int system_color)
{
    FillRect(hdc, &rect, GetSysColorBrush(system_color));
}

// One ring of an edge: top-left sides in one colour, bottom-right sides in the other (those own the corners
// they share). Returns the rectangle inside the sides drawn.
RECT Ring(HDC hdc, RECT rect, int top_left, int bottom_right, UINT sides)
{
    if (sides & BF_BOTTOM)
        Fill(hdc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottom_right);
    if (sides & BF_RIGHT)
        Fill(hdc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottom_right);
    // The top side stops one pixel short only when a right side was drawn; otherwise it runs the
    // full width and no corner gap is left. The left side treats the bottom in the same way.
    if (sides & BF_TOP)
        Fill(hdc, RECT{rect.left, rect.top, rect.right - ((sides & BF_RIGHT) ? 1 : 0), rect.top + 1}, top_left);
    if (sides & BF_LEFT)
        Fill(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - ((sides & BF_BOTTOM) ? 1 : 0)}, top_left);
    // Only sides that were drawn shrink the result: {0,0,10,10} gives {1,1,9,9} with all four
    // sides, but {0,1,10,10} with BF_TOP alone.
    return RECT{rect.left + ((sides & BF_LEFT) ? 1 : 0), rect.top + ((sides & BF_TOP) ? 1 : 0),
                rect.right - ((sides & BF_RIGHT) ? 1 : 0), rect.bottom - ((sides & BF_BOTTOM) ? 1 : 0)};
}

// The glyph's rows (or columns), widest first: 7, 5, 3, 1 pixels centred on `centre`.
void Arrow(HDC hdc, POINT centre, UINT direction, int color)
{
    // The up, left and right glyphs start at the one-pixel tip and widen with i; the default case
    // starts at seven pixels and narrows. For centre (8,8), down fills x 5 to 11 on row 7 and ends
    // with the single pixel (8,10).
    for (int i = 0; i < 4; ++i) {
        RECT run{};
        switch (direction) {
        case DFCS_SCROLLUP:
            run = RECT{centre.x - i, centre.y - 2 + i, centre.x + i + 1, centre.y - 1 + i};
            break;
        case DFCS_SCROLLLEFT:
            run = RECT{centre.x - 2 + i, centre.y - i, centre.x - 1 + i, centre.y + i + 1};
            break;
        case DFCS_SCROLLRIGHT:
            run = RECT{centre.x + 1 - i, centre.y - i, centre.x + 2 - i, centre.y + i + 1};
            break;
        default: // down and the combo box's button
            run = RECT{centre.x - 3 + i, centre.y - 1 + i, centre.x + 4 - i, centre.y + i};
            break;
        }
        Fill(hdc, run, color);
    }
}

// The classic check mark: seven columns of three pixels, the lowest in the third column.
void CheckMark(HDC hdc, POINT corner, int color)
{
    // Each entry is the top row of a column's three pixels, so column 2 covers rows 4 to 6 and
    // column 6 rows 0 to 2: a 7 x 7 mark in all.
    static constexpr int kTops[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int column = 0; column < 7; ++column)
        Fill(hdc,
             RECT{corner.x + column, corner.y + kTops[column], corner.x + column + 1, corner.y + kTops[column] + 3},
             color);
}

} // namespace
} // namespace gdi

using namespace gdi;

extern "C" {

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    if (!FindDc(hdc))
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const UINT sides = flags & BF_RECT;
    const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    // -1 means that no colour was chosen and the ring is skipped; 0 cannot serve, being a valid
    // system colour index.
    int outer_top_left = -1, outer_bottom_right = -1, inner_top_left = -1, inner_bottom_right = -1;
    if (flags & BF_MONO) {
        outer_top_left = outer_bottom_right = COLOR_WINDOWFRAME;
        inner_top_left = inner_bottom_right = COLOR_WINDOW;
    } else if (flags & BF_FLAT) {
        outer_top_left = outer_bottom_right = COLOR_BTNSHADOW;
        inner_top_left = inner_bottom_right = COLOR_BTNFACE;
    } else {
        // With both outer bits set neither comparison matches, so the ring stays undrawn in this
        // branch. The inner ring follows the same rule.
        if (outer == BDR_RAISEDOUTER) {
            outer_top_left = COLOR_3DLIGHT;
            outer_bottom_right = COLOR_3DDKSHADOW;
        } else if (outer == BDR_SUNKENOUTER) {
            outer_top_left = COLOR_BTNSHADOW;
            outer_bottom_right = COLOR_BTNHIGHLIGHT;
        }
        if (inner == BDR_RAISEDINNER) {
            inner_top_left = COLOR_BTNHIGHLIGHT;
            inner_bottom_right = COLOR_BTNSHADOW;
        } else if (inner == BDR_SUNKENINNER) {
            inner_top_left = COLOR_3DDKSHADOW;
            inner_bottom_right = COLOR_3DLIGHT;
        }
        // Soft buttons trade the two rings' top-left colours.
        if ((flags & BF_SOFT) && outer_top_left >= 0 && inner_top_left >= 0)
            std::swap(outer_top_left, inner_top_left);
    }
    RECT inside = *rect;
    // The mono and flat branches set colours for both rings, so the edge bits must be tested too,
    // or a ring nobody asked for would appear.
    if (outer && outer_top_left >= 0)
        inside = Ring(hdc, inside, outer_top_left, outer_bottom_right, sides);
    if (inner && inner_top_left >= 0)
        inside = Ring(hdc, inside, inner_top_left, inner_bottom_right, sides);
    if (flags & BF_MIDDLE)
        Fill(hdc, inside, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    // The caller's rectangle changes only on request. EDGE_RAISED with all sides turns {0,0,20,20}
    // into {2,2,18,18}.
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state)
{
    if (!FindDc(hdc))
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool inactive = (state & DFCS_INACTIVE) != 0;
    const bool pushed = (state & DFCS_PUSHED) != 0;
    switch (type) {
    case DFC_BUTTON: {
        // The low byte of the state selects the kind of button and the higher bits are modifiers,
        // so it is masked before comparing. Only the two check box kinds are drawn here.
        if ((state & 0xFF) != DFCS_BUTTONCHECK && (state & 0xFF) != DFCS_BUTTON3STATE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The classic 13 x 13 box, centred.
        const int left = rect->left + (rect->right - rect->left - 13) / 2;
        const int top = rect->top + (rect->bottom - rect->top - 13) / 2;
        RECT box{left, top, left + 13, top + 13};
        // BF_ADJUST shrinks box by both rings, from 13 x 13 to 9 x 9. The fill and the check mark
        // below rely on that: the 7 x 7 mark, offset by one, keeps a one-pixel margin.
        DrawEdge(hdc, &box, EDGE_SUNKEN,
                 BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0));
        const bool third_state = (state & 0xFF) == DFCS_BUTTON3STATE && (state & DFCS_CHECKED);
        Fill(hdc, box, pushed || inactive || third_state ? COLOR_BTNFACE : COLOR_WINDOW);
        if (state & DFCS_CHECKED)
            CheckMark(hdc, POINT{box.left + 1, box.top + 1},
                      inactive || third_state ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
        return TRUE;
    }
    case DFC_SCROLL: {
        const UINT direction = state & 0xFF;
        // Up, down, left and right are 0 to 3 and the combo box is 5, so the value 4 between them
        // is refused.
        if (direction > DFCS_SCROLLRIGHT && direction != DFCS_SCROLLCOMBOBOX) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        RECT face = *rect;
        if (state & DFCS_FLAT)
            Fill(hdc, face, COLOR_BTNFACE);
        else if (pushed)
            DrawEdge(hdc, &face, EDGE_RAISED, BF_RECT | BF_FLAT | BF_MIDDLE);
        else
            DrawEdge(hdc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        POINT centre{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
        // A pushed glyph moves with its button, by one pixel each way. A flat button has no edge
        // to sink, so its glyph stays put.
        if (pushed && !(state & DFCS_FLAT)) {
            ++centre.x;
            ++centre.y;
        }
        if (inactive) {
            // Disabled glyphs are embossed: a highlight one pixel down and right, then the shadow.
            Arrow(hdc, POINT{centre.x + 1, centre.y + 1}, direction, COLOR_BTNHIGHLIGHT);
            // The shadow must come second so that it covers the highlight where the two glyphs
            // overlap.
            Arrow(hdc, centre, direction, COLOR_BTNSHADOW);
        } else {
            Arrow(hdc, centre, direction, COLOR_BTNTEXT);
        }
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

// The region is the box minus itself inset by one pixel, leaving a one-pixel frame: a 10 x 8 box
// loses its 8 x 6 inside and keeps 32 pixels.
BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    return InvertArea(
        hdc, rect,
        [](const RECT& box) {
            return Region(box).subtracted(Region(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}));
        },
        true);
}

} // extern "C"
