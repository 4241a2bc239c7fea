/*
 * Draws and runs a colour chooser whose rows, cells and swatches are computed from the client
 * rectangle. The same geometry methods serve Paint and HitTest, so a change to a rectangle moves
 * the picture and the mouse response together. The choice is held as an index, 0 to 69 for a cell
 * and a negative constant for the rest, and SelectedColor turns it into a colour on demand.
 * Presses, drags, the dialog and SetSelectedColor all end in SetSelectedIndex, which repaints and
 * raises OnChange. The hint window follows the mouse separately and names the grid cells.
 */
#include <gui/widgets/TRzColorPicker.h>

#include <gui/widgets/drawing/FrameDrawing.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/THintWindow.h>
#include <platform/vcl/TMouse.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Window.h>

#include <array>
#include <cstdlib>

namespace {

// A cell's colour with its hint text. The byte order is 0x00BBGGRR, as in a Windows COLORREF, so
// Red is 0x0000FF and Blue is 0xFF0000.
struct NamedColor {
    TColor color;
    String name;
};

// Builds the VCL form of a system colour, a high byte of 0xFF with the Windows colour index below
// it: sys(15) is 0xFF00000F. Such a value follows the user's colour scheme until ColorToRGB
// resolves it.
constexpr TColor sys(int index)
{
    return TColor(0xFF000000u + unsigned(index));
}

// The cells in order: forty standard colours, then the system colours (25 is not among them).
const std::array<NamedColor, TRzColorPicker::kCellCount>& Cells()
{
    // The position in this table is the cell index, and the grid code relies on the first forty
    // being the standard colours. Because system index 25 is left out, cell 64 is sys(24) but cell
    // 65 is sys(26).
    static const std::array<NamedColor, TRzColorPicker::kCellCount> cells = {{
        {0x000000, u"Black"},
        {0x003399, u"Brown"},
        {0x003333, u"Olive Green"},
        {0x003300, u"Dark Green"},
        {0x663300, u"Dark Teal"},
        {0x800000, u"Dark Blue"},
        {0x993333, u"Indigo"},
        {0x333333, u"Gray 80%"},
        {0x000080, u"Dark Red"},
        {0x0066FF, u"Orange"},
        {0x008080, u"Dark Yellow"},
        {0x008000, u"Green"},
        {0x808000, u"Teal"},
        {0xFF0000, u"Blue"},
        {0x996666, u"Blue Gray"},
        {0x808080, u"Gray 50%"},
        {0x0000FF, u"Red"},
        {0x0099FF, u"Light Orange"},
        {0x00CC99, u"Lime"},
        {0x669933, u"Sea Green"},
        {0x999933, u"Aqua"},
        {0xFF6633, u"Light Blue"},
        {0x800080, u"Violet"},
        {0x999999, u"Gray 40%"},
        {0xFF00FF, u"Pink"},
        {0x00CCFF, u"Gold"},
        {0x00FFFF, u"Yellow"},
        {0x00FF00, u"Bright Green"},
        {0xFFFF00, u"Turquoise"},
        {0xFFCC00, u"Sky Blue"},
        {0x663399, u"Plum"},
        {0xC0C0C0, u"Gray 25%"},
        {0xCC99FF, u"Rose"},
        {0x99CCFF, u"Tan"},
        {0x99FFFF, u"Light Yellow"},
        {0xCCFFCC, u"Light Green"},
        {0xFFFFCC, u"Light Turquoise"},
        {0xFFCC99, u"Pale Blue"},
        {0xFF99CC, u"Lavender"},
        {0xFFFFFF, u"White"},
        {sys(0), u"Scroll Bar"},
        {sys(1), u"Background"},
        {sys(2), u"Active Caption"},
        {sys(3), u"Inactive Caption"},
        {sys(4), u"Menu"},
        {sys(5), u"Window"},
        {sys(6), u"Window Frame"},
        {sys(7), u"Menu Text"},
        {sys(8), u"Window Text"},
        {sys(9), u"Caption Text"},
        {sys(10), u"Active Border"},
        {sys(11), u"Inactive Border"},
        {sys(12), u"App WorkSpace"},
        {sys(13), u"Highlight"},
        {sys(14), u"Highlight Text"},
        {sys(15), u"Button Face"},
        {sys(16), u"Button Shadow"},
        {sys(17), u"Gray Text"},
        {sys(18), u"Button Text"},
        {sys(19), u"Inactive Caption Text"},
        {sys(20), u"Button Highlight"},
        {sys(21), u"3D Dark Shadow"},
        {sys(22), u"3D Light"},
        {sys(23), u"Info Text"},
        {sys(24), u"Info Background"},
        {sys(26), u"Hot Light"},
        {sys(27), u"Gradient Active Caption"},
        {sys(28), u"Gradient Inactive Caption"},
        {sys(29), u"Menu Highlight"},
        {sys(30), u"Menu Bar"},
    }};
    return cells;
}

// Bound when the program starts, like the rest of the unit's texts.
const auto& s_cells = Cells();

// Resolves a system colour to its present look and drops the high byte, so two values can be
// compared by appearance.
COLORREF rgbOf(TColor color)
{
    return ColorToRGB(color) & 0xFFFFFF;
}

} // namespace

TRzColorPicker::TRzColorPicker(TComponent* AOwner) : TRzBorder(AOwner)
{
    // Paint fills the whole client area, so nothing behind it has to be drawn first.
    m_controlStyle += TControlStyle{csOpaque};
    SetAutoSize(true);
    SetBorderWidth(2);
    SetColor(clWindow);
    SetBorderColor(clWindow);
    SetFlatColorAdjustment(0);
    SetParentColor(false);
    // Visual styles are never active: the classic lowered frame.
    SetBorderOuter(fsLowered);
}

// at() throws for an index outside the table, so callers must sort out the negative constants
// before asking for a colour or a name.
TColor TRzColorPicker::CellColor(int Index)
{
    return s_cells.at(size_t(Index)).color;
}

const String& TRzColorPicker::ColorName(int Index)
{
    return s_cells.at(size_t(Index)).name;
}

// VCL font heights are usually negative, hence the abs: a height of -11 gives a button of 23
// pixels.
int TRzColorPicker::buttonHeight()
{
    return std::abs(Font()->Height()) + 12;
}

// Plans for cells of 18 by 18 pixels: 8 * 18 = 144 across and 5 * 18 = 90 down. The system colours
// add 80, a gap of 8 and four rows of 18. Left and Top are doubled because opposite margins are
// taken as equal. These sums must agree with grid(), which divides the same space back into cells.
SIZE TRzColorPicker::AutomaticSize()
{
    const TRect c = ClientRect();
    const int bh = buttonHeight();
    int height = 2 * c.Top + 90;
    if (m_showSystemColors)
        height += 80;
    if (m_showNoColor)
        height += bh + 1;
    if (m_showDefaultColor)
        height += bh + 1;
    if (m_showCustomColor)
        height += bh;
    return SIZE{2 * c.Left + 144, height};
}

// While automatic sizing is on, a size asked for by a caller gives way to the computed one.
bool TRzColorPicker::CanAutoSize(int& NewWidth, int& NewHeight)
{
    const SIZE size = AutomaticSize();
    NewWidth = size.cx;
    NewHeight = size.cy;
    return true;
}

// A hidden row yields an empty rectangle. The height of one pixel more than the button is what
// AutomaticSize and grid() count for this row too.
TRect TRzColorPicker::noColorRect()
{
    const TRect c = ClientRect();
    return m_showNoColor ? TRect(c.Left, c.Top, c.Right, c.Top + buttonHeight() + 1) : TRect();
}

TRect TRzColorPicker::defaultRect()
{
    const TRect c = ClientRect();
    if (!m_showDefaultColor)
        return TRect();
    const int top = c.Top + (m_showNoColor ? buttonHeight() + 1 : 0);
    return TRect(c.Left, top, c.Right, top + buttonHeight() + 1);
}

// Measured up from the bottom edge, unlike the two rows at the top, so pixels left over from the
// cell division fall between the grid and this row.
TRect TRzColorPicker::customRect()
{
    const TRect c = ClientRect();
    return m_showCustomColor ? TRect(c.Left, c.Bottom - buttonHeight(), c.Right, c.Bottom) : TRect();
}

// The cells share what the visible rows leave over. Whole division drops the remainder: a width of
// 150 gives cells 18 wide and leaves 6 pixels at the right that belong to no cell.
void TRzColorPicker::grid(int& Top, int& CellWidth, int& CellHeight)
{
    const TRect c = ClientRect();
    const int bh = buttonHeight();
    Top = c.Top + (m_showNoColor ? bh + 1 : 0) + (m_showDefaultColor ? bh + 1 : 0);
    const int left = c.Bottom - Top - (m_showCustomColor ? bh : 0);
    CellWidth = c.Width() / 8;
    // The system colours make nine rows with a gap of 8 among them, so 170 pixels give (170 - 8) /
    // 9 = 18.
    CellHeight = m_showSystemColors ? (left - 8) / 9 : left / 5;
}

// Takes cell numbers, not the negative constants. With cells of 18 pixels, cell 43 is column 3 of
// row 5 and starts at top + 90 + 8, the 8 being the gap before the system colours.
TRect TRzColorPicker::CellRect(int Index)
{
    int top = 0, cw = 0, ch = 0;
    grid(top, cw, ch);
    const TRect c = ClientRect();
    const int x = c.Left + (Index % 8) * cw;
    const int y = top + (Index / 8) * ch + (Index >= 40 ? 8 : 0);
    return TRect(x, y, x + cw, y + ch);
}

// The button rows are tested before the grid, so they win where a small picker makes them overlap
// it.
int TRzColorPicker::HitTest(int X, int Y)
{
    const TPoint at(X, Y);
    if (m_showNoColor && noColorRect().Contains(at))
        return kNoColor;
    if (m_showDefaultColor && defaultRect().Contains(at))
        return kDefault;
    // The rightmost square of the row is the swatch, the same split that Paint draws.
    if (m_showCustomColor && customRect().Contains(at))
        return X >= ClientRect().Right - buttonHeight() ? kCustomSwatch : kMoreColors;
    int top = 0, cw = 0, ch = 0;
    grid(top, cw, ch);
    // A picker too small for its cells has none to hit.
    if (cw <= 0 || ch <= 0)
        return kNoCell;
    const TRect c = ClientRect();
    if (X < c.Left || X >= c.Left + 8 * cw || Y < top)
        return kNoCell;
    const int column = (X - c.Left) / cw;
    // With cells of 18 pixels, a point 60 from the left and 40 below the top is in column 3 of row
    // 2, which is cell 19.
    if (Y < top + 5 * ch)
        return (Y - top) / ch * 8 + column;
    if (!m_showSystemColors)
        return kNoCell;
    const int systemTop = top + 5 * ch + 8;
    if (Y < systemTop || Y >= systemTop + 4 * ch)
        return kNoCell;
    // The last system row holds six cells, so its columns 6 and 7 come out as 70 and 71, past the
    // end of the table.
    const int index = 40 + (Y - systemTop) / ch * 8 + column;
    // Outside every cell, button and swatch (the border, the margins, the gaps) nothing is chosen.
    return index < kCellCount ? index : kNoCell;
}

TColor TRzColorPicker::SelectedColor() const
{
    switch (m_selectedIndex) {
    case kNoColor:
    case kNoCell:
        return clNone;
    case kDefault:
        return m_defaultColor;
    case kCustomSwatch:
    case kMoreColors:
        return m_customColor;
    default:
        break;
    }
    // SetSelectedIndex takes any number, so one outside the table reads as no colour here instead
    // of throwing in CellColor.
    return m_selectedIndex >= 0 && m_selectedIndex < kCellCount ? CellColor(m_selectedIndex) : clNone;
}

// The order of the tests decides which index wins when several places show the same colour.
void TRzColorPicker::SetSelectedColor(TColor Value)
{
    // clNone has to go first: its low 24 bits are those of white, so the comparison by RGB further
    // down would pick the White cell.
    if (Value == clNone) {
        SetSelectedIndex(kNoColor);
        return;
    }
    if (m_showDefaultColor && rgbOf(Value) == rgbOf(m_defaultColor)) {
        SetSelectedIndex(kDefault);
        return;
    }
    if (m_showSystemColors) {
        for (int i = 40; i < kCellCount; ++i) {
            // System colours must match as values, since several of them can look alike. Plain
            // white therefore selects cell 39 even if clWindow is white as well.
            if (CellColor(i) == Value) {
                SetSelectedIndex(i);
                return;
            }
        }
    }
    for (int i = 0; i < 40; ++i) {
        // Here appearance counts: with the system cells hidden, a clWindow that shows as white
        // selects cell 39.
        if (rgbOf(CellColor(i)) == rgbOf(Value)) {
            SetSelectedIndex(i);
            return;
        }
    }
    // Stores plain RGB, so a system colour that ends up here no longer follows the colour scheme.
    // It is set before the index so that OnChange handlers already read the new colour.
    m_customColor = TColor(rgbOf(Value));
    SetSelectedIndex(kCustomSwatch);
}

void TRzColorPicker::SetSelectedIndex(int Value)
{
    // The custom swatch passes even when it is selected already, because its colour may have
    // changed under the same index.
    if (Value == m_selectedIndex && Value != kCustomSwatch)
        return;
    m_selectedIndex = Value;
    Invalidate();
    if (OnChange)
        OnChange(this);
    // This also runs when SetSelectedColor falls back to the swatch, so an OnClick handler must
    // expect calls that no mouse click caused.
    if (Value == kCustomSwatch && OnClick)
        OnClick(this);
}

// Raises no OnChange, even if the swatch is selected and SelectedColor changes with it.
void TRzColorPicker::SetCustomColor(TColor Value)
{
    if (m_customColor == Value)
        return;
    m_customColor = Value;
    if (m_showCustomColor)
        Invalidate();
}

void TRzColorPicker::SetDefaultColor(TColor Value)
{
    if (m_defaultColor == Value)
        return;
    m_defaultColor = Value;
    if (m_showDefaultColor)
        Invalidate();
}

// The list is not owned. FreeNotification makes its destruction reach Notification, which clears
// the pointer before ShowColorDialog could use it again.
void TRzColorPicker::SetCustomColors(TRzCustomColors* Value)
{
    m_customColors = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TRzColorPicker::Notification(TComponent* AComponent, TOperation Operation)
{
    TRzBorder::Notification(AComponent, Operation);
    // A list that was replaced earlier may still report its removal; the comparison keeps the
    // current one in place.
    if (Operation == opRemove && AComponent == m_customColors)
        m_customColors = nullptr;
}

void TRzColorPicker::SetCustomColorCaption(const String& Value)
{
    if (m_customColorCaption != Value) {
        m_customColorCaption = Value;
        Invalidate();
    }
}

void TRzColorPicker::SetDefaultColorCaption(const String& Value)
{
    if (m_defaultColorCaption != Value) {
        m_defaultColorCaption = Value;
        Invalidate();
    }
}

void TRzColorPicker::SetNoColorCaption(const String& Value)
{
    if (m_noColorCaption != Value) {
        m_noColorCaption = Value;
        Invalidate();
    }
}

// Shared by the setters of the optional rows. The flag is stored first because AutomaticSize reads
// it; without a parent the size stays as it is.
void TRzColorPicker::showFlag(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    if (Parent()) {
        const SIZE size = AutomaticSize();
        SetBounds(Left(), Top(), size.cx, size.cy);
    }
    Invalidate();
}

void TRzColorPicker::ShowColorDialog()
{
    TColorDialog dialog(nullptr);
    // The dialog needs a real colour to start from, so no colour opens it on black.
    dialog.Color = SelectedColor() == clNone ? clBlack : SelectedColor();
    dialog.Options = m_colorDlgOptions;
    if (m_customColors)
        dialog.CustomColors()->Assign(m_customColors->Colors());
    // Cancelling leaves the custom colour, the shared list and the selection as they were.
    if (!dialog.Execute())
        return;
    if (m_customColors)
        m_customColors->SetColors(dialog.CustomColors());
    m_customColor = dialog.Color;
    SetSelectedIndex(kCustomSwatch);
}

void TRzColorPicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        const int index = HitTest(X, Y);
        if (index == kMoreColors) {
            // The call below returns once the dialog is closed, so the highlight is dropped first
            // or it would stay visible behind the dialog.
            m_hotIndex = kNoHotCell;
            Invalidate();
            ShowColorDialog();
        } else if (index != kNoCell) {
            SetSelectedIndex(index);
        }
    }
    // The inherited handling comes last, so a mouse handler already sees the new selection.
    TRzBorder::MouseDown(Button, Shift, X, Y);
}

void TRzColorPicker::MouseMove(TShiftState Shift, int X, int Y)
{
    TRzBorder::MouseMove(Shift, X, Y);
    const int index = HitTest(X, Y);
    if (m_showColorHints)
        updateHint(X, Y);
    // While the left button is held the selection follows the mouse and the hot cell stands still.
    // The dialog row is passed over, as it opens on a press and not on a drag.
    if (Shift.Contains(ssLeft)) {
        // Dragging over a gap chooses nothing, as a click there does.
        if (index != kMoreColors && index != kNoCell)
            SetSelectedIndex(index);
        return;
    }
    if (index != m_hotIndex) {
        m_hotIndex = index;
        Invalidate();
    }
}

void TRzColorPicker::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TRzBorder::Dispatch(Message);
        if (m_showColorHints) {
            // The position is read from the mouse itself, as this message is not used as a source
            // of coordinates.
            const TPoint cursor = ScreenToClient(Mouse->CursorPos());
            updateHint(cursor.X, cursor.Y);
        }
        return;
    case CM_MOUSELEAVE:
        // Once the mouse is gone no move arrives to clear the highlight or the hint, so both are
        // cleared here.
        m_hotIndex = kNoHotCell;
        Invalidate();
        hideHint();
        TRzBorder::Dispatch(Message);
        return;
    default:
        TRzBorder::Dispatch(Message);
    }
}

void TRzColorPicker::updateHint(int X, int Y)
{
    const int index = HitTest(X, Y);
    const HWND active = GetActiveWindow();
    // A hint over another program's window (or none active) would float above what the user is doing.
    const bool ours = active && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId();
    const TRect client = ClientRect();
    const bool inside = X >= client.Left && X < client.Right && Y >= client.Top && Y < client.Bottom;
    // Negative indexes are buttons, swatches and gaps, which have no entry in the table of names.
    if (index < 0 || !inside || !ours) {
        hideHint();
        Invalidate();
        return;
    }
    // Created when first needed and owned by the picker, which frees it.
    if (!m_hintWindow)
        m_hintWindow = New<THintWindow>(this);
    m_hintWindow->SetColor(Application->HintColor);
    m_hintWindow->Font()->Assign(Font());
    const String& name = ColorName(index);
    const TRect cell = CellRect(index);
    // The hint hangs 4 pixels right of and 12 below the cell's lower left corner. Each cell has
    // its own place, so comparing places also tells whether the mouse is still in the same cell.
    const TPoint place = ClientToScreen(TPoint(cell.Left, cell.Bottom)) + TPoint(4, 12);
    // Moving inside the cell keeps the hint where it is, without flicker.
    if (m_hintWindow->Visible() && m_hintWindow->Left() == place.X && m_hintWindow->Top() == place.Y)
        return;
    const TRect size = m_hintWindow->CalcHintRect(Screen->Width(), name);
    m_hintWindow->ActivateHint(Bounds(place.X, place.Y, size.Width(), size.Height()), name);
}

void TRzColorPicker::hideHint()
{
    if (m_hintWindow && m_hintWindow->Visible())
        m_hintWindow->SetVisible(false);
}

// Index may be negative, for the swatches of the "Default" and custom rows. The selected look
// takes precedence over the hot one.
void TRzColorPicker::paintCell(const TRect& Cell, TColor CellColour, int Index)
{
    TCanvas* canvas = Canvas();
    if (Index == m_selectedIndex) {
        canvas->Brush()->SetColor(clWindow);
        canvas->FillRect(Cell);
        DrawBox(canvas, Cell, clHighlight);
    } else if (Index == m_hotIndex) {
        // DrawEdge wants a writable rectangle and Cell is const, hence the copy.
        TRect edge = Cell;
        DrawEdge(canvas->Handle(), reinterpret_cast<RECT*>(&edge), BDR_RAISEDOUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
    }
    // The margin of 4 leaves a swatch of 10 by 10 in a cell of 18 and keeps the selection box
    // visible around it.
    TRect swatch(Cell.Left + 4, Cell.Top + 4, Cell.Right - 4, Cell.Bottom - 4);
    canvas->Brush()->SetColor(CellColour);
    canvas->FillRect(swatch);
    DrawEdge(canvas->Handle(), reinterpret_cast<RECT*>(&swatch), BDR_RAISEDOUTER, BF_RECT | BF_FLAT);
}

void TRzColorPicker::paintButton(const TRect& Rect, const String& Caption, int Index)
{
    TCanvas* canvas = Canvas();
    if (Index == m_selectedIndex) {
        canvas->Brush()->SetColor(clWindow);
        canvas->FillRect(Rect);
        DrawBox(canvas, Rect, clHighlight);
    }
    TRect edge(Rect.Left + 3, Rect.Top + 3, Rect.Right - 3, Rect.Bottom - 3);
    DrawEdge(canvas->Handle(), reinterpret_cast<RECT*>(&edge), BDR_RAISEDOUTER, BF_RECT | BF_FLAT);
    // Otherwise the text would stand on a block of the background colour.
    SetBkMode(canvas->Handle(), TRANSPARENT);
    RECT text{edge.Left, edge.Top, edge.Right, edge.Bottom};
    // An ampersand in the caption underlines the next letter, since DT_NOPREFIX is not given.
    // DT_VCENTER needs DT_SINGLELINE to work.
    DrawTextW(canvas->Handle(), Caption.c_str(), int(Caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TRzColorPicker::Paint()
{
    TRzBorder::Paint();
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    // Cells that are neither selected nor hot draw no background of their own, so the old
    // highlight is wiped here.
    canvas->FillRect(ClientRect());
    const int bh = buttonHeight();
    if (m_showNoColor)
        paintButton(noColorRect(), m_noColorCaption.empty() ? u"None" : m_noColorCaption, kNoColor);
    if (m_showDefaultColor) {
        TRect row = defaultRect();
        // Caption and swatch both carry kDefault and light up together, while the two parts of the
        // custom row have an index each.
        paintButton(TRect(row.Left, row.Top, row.Right - bh, row.Bottom),
                    m_defaultColorCaption.empty() ? u"Default" : m_defaultColorCaption, kDefault);
        paintCell(TRect(row.Right - bh, row.Top, row.Right, row.Bottom), m_defaultColor, kDefault);
    }
    for (int i = 0; i < (m_showSystemColors ? kCellCount : 40); ++i)
        paintCell(CellRect(i), CellColor(i), i);
    if (m_showSystemColors) {
        // The line runs through the middle of the gap of 8, 4 pixels below the last standard row.
        const TRect last = CellRect(39);
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(ClientRect().Left, last.Bottom + 4);
        canvas->LineTo(ClientRect().Right, last.Bottom + 4);
    }
    if (m_showCustomColor) {
        TRect row = customRect();
        paintButton(TRect(row.Left, row.Top, row.Right - bh, row.Bottom),
                    m_customColorCaption.empty() ? u"More Colors..." : m_customColorCaption, kMoreColors);
        paintCell(TRect(row.Right - bh, row.Top, row.Right, row.Bottom), m_customColor, kCustomSwatch);
    }
}
