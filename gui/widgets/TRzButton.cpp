/*
 * Turns mouse, keyboard and dialog messages into clicks and draws the button's face. Input sets
 * m_pressed and m_state and asks for a repaint; ChangeState then toggles a grouped button or just
 * repaints, and calls Click. Paint reads the same fields, composes face, pattern, caption and
 * focus dots in m_buffer and copies the result to the window. Group members talk through
 * CM_GROUPBUTTONPRESSED, and CM_FOCUSCHANGED decides which button currently answers Enter.
 */
#include <gui/widgets/TRzButton.h>

#include <gui/widgets/GroupButtons.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TFiler.h>
#include <platform/vcl/TReader.h>
#include <platform/win32/Input.h>

namespace {

TRect Shrunk(const TRect& r, int by)
{
    return TRect(r.Left + by, r.Top + by, r.Right - by, r.Bottom - by);
}

// LineTo leaves out the end point, so callers pass a coordinate one past the last pixel they want.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2)
{
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

bool NoShiftKey()
{
    // GetKeyState sets the high bit of its SHORT while a key is held, so a result of zero or more
    // means the key is up.
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

} // namespace

TRzButton::TRzButton(TComponent* AOwner) : TRzCustomButton(AOwner)
{
    SetBounds(Left(), Top(), 75, 25);
    SetColor(clBtnFace);
}

void TRzButton::DefineProperties(TFiler* Filer)
{
    TRzCustomButton::DefineProperties(Filer);
    // Older forms stored the flat look under this name.
    Filer->DefineProperty(
        u"FrameFlat", [this](TReader* reader) { SetHotTrack(reader->ReadBoolean()); }, nullptr, false);
}

void TRzButton::CreateWnd()
{
    TRzCustomButton::CreateWnd();
    // A default button answers Enter from the moment its window exists; later CM_FOCUSCHANGED
    // messages move the role about.
    m_active = m_default;
}

void TRzButton::SetDefault(bool Value)
{
    m_default = Value;
    // Before the window exists the value is only stored, and CreateWnd copies it into m_active.
    // Afterwards the form is sent a focus change naming its present control, so that the active
    // button is worked out again.
    if (HandleAllocated()) {
        if (TCustomForm* form = GetParentForm(this))
            form->Perform(CM_FOCUSCHANGED, 0, LPARAM(form->ActiveControl()));
    }
}

void TRzButton::SetAllowAllUp(bool Value)
{
    if (m_allowAllUp == Value)
        return;
    m_allowAllUp = Value;
    broadcastGroup();
}

void TRzButton::SetGroupIndex(int Value)
{
    if (m_groupIndex == Value)
        return;
    m_groupIndex = Value;
    broadcastGroup();
}

// The order of the checks matters. With GroupIndex 1 and AllowAllUp off, SetDown(false) on the
// down button stops at the m_down test. It comes up through the group message in Dispatch instead,
// once another member is pressed.
void TRzButton::SetDown(bool Value)
{
    if (m_groupIndex == 0)
        Value = false;
    if (Value == m_down)
        return;
    if (m_down && !m_allowAllUp)
        return;
    m_down = Value;
    // Keeps m_state in step with m_down; the painting code looks at m_state and not at m_down.
    m_state = Value ? 3 : 0;
    Invalidate();
    // Only going down is announced. A button that comes up has nothing to ask of the rest of its
    // group.
    if (Value)
        broadcastGroup();
}

void TRzButton::broadcastGroup()
{
    BroadcastGroupPress(this, CM_GROUPBUTTONPRESSED, m_groupIndex);
}

void TRzButton::Click()
{
    // Written before the inherited Click fires OnClick, so a handler can still replace or clear
    // the form's result.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(m_modalResult);
    TRzCustomButton::Click();
}

void TRzButton::ChangeState()
{
    // SetDown may refuse the change, for instance when the last down button is pressed again, but
    // Click still follows.
    if (m_groupIndex != 0)
        SetDown(!m_down);
    else
        UpdateDisplay();
    // Held for the length of the click: paintClassic then keeps the dark outer frame round an
    // ungrouped button if it repaints while the handler runs.
    m_clicking = true;
    Click();
    m_clicking = false;
}

void TRzButton::KeyDown(WORD& Key, TShiftState Shift)
{
    // Space only shows the button pressed; the click waits for the release. Alt+Space is left out,
    // as Windows uses it for the system menu.
    if (Key == VK_SPACE && !Shift.Contains(ssAlt)) {
        m_spaceDown = true;
        m_pressed = true;
        UpdateDisplay();
    }
    TRzCustomButton::KeyDown(Key, Shift);
}

void TRzButton::KeyUp(WORD& Key, TShiftState Shift)
{
    if (Key == VK_SPACE) {
        m_pressed = false;
        // A release counts only if the press was seen here too. Space pressed in another control
        // and let go over this one does nothing, and m_spaceDown is cleared before the click so
        // that it can't count twice.
        if (m_spaceDown) {
            m_spaceDown = false;
            ChangeState();
        }
        UpdateDisplay();
    }
    TRzCustomButton::KeyUp(Key, Shift);
}

void TRzButton::GetCaptionRect(TRect& Rect)
{
    Rect = Shrunk(ClientRect(), 5);
    // These faces don't sink when pressed, so the caption stays put. In the classic face a 75 by
    // 25 button has its caption in (5, 5, 70, 20), or (6, 6, 71, 21) while pressed.
    if (HotTrack() || themed())
        return;
    if (m_pressed || (m_groupIndex != 0 && (m_state == 2 || m_state == 3)))
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1);
}

void TRzButton::PaintCaption()
{
    // Indexed by the TAlignment value, so the entries must stay in that enum's order: left, right,
    // centre.
    static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TRect rect;
    GetCaptionRect(rect);
    TAlignment alignment = m_alignment;
    // Swaps the local copy only; the Alignment property keeps what was set.
    if (UseRightToLeftAlignment())
        ChangeBiDiModeAlignment(alignment);
    DrawCaption(PaintCanvas(), rect, kAlignments[alignment] | DT_EXPANDTABS | DT_WORDBREAK);
}

void TRzButton::MakeDownPattern(TBitmap* Bitmap)
{
    Bitmap->SetSize(8, 8);
    TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(TRect(0, 0, 8, 8));
    // On silver the usual silver dots would vanish.
    const TColor dots = ColorToRGB(Color()) == RGB(0xC0, 0xC0, 0xC0) ? TColor(0x808080) : TColor(0xC0C0C0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x % 2 == y % 2)
                canvas->SetPixels(x, y, dots);
        }
    }
}

// Draws two darker rows along the bottom edge, then fills the rest. r comes back two pixels
// shorter, so a hot ring drawn next stays above those rows.
void TRzButton::faceFill(TRect& r)
{
    TCanvas* canvas = PaintCanvas();
    canvas->Pen()->SetColor(DarkerColor(Color(), 20));
    Line(canvas, r.Left, r.Bottom - 2, r.Right, r.Bottom - 2);
    canvas->Pen()->SetColor(DarkerColor(Color(), 30));
    Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    r.Bottom -= 2;
    if (HighColorDisplay()) {
        PaintGradient(canvas, r, gdHorizontalEnd, LighterColor(Color(), 30), DarkerColor(Color(), 10));
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }
}

// Works from the outside in, with r shrinking at each step: from (0, 0, 75, 25) the shaded edge
// and the frame leave (2, 2, 73, 23) for the face. The caller's r is changed, and Paint lays the
// down pattern over what remains.
void TRzButton::paintHotTrack(TRect& r)
{
    TCanvas* canvas = PaintCanvas();
    const TColor disabled = Color() == clBtnFace ? LighterColor(clBtnShadow, 30) : DarkerColor(Color(), 80);
    // Each line stops short of the corners, so the four corner pixels keep what lies beneath and
    // the frame looks rounded. It reads r by reference and follows each shrink.
    auto innerFrame = [&](TColor color) {
        canvas->Pen()->SetColor(color);
        Line(canvas, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
        Line(canvas, r.Left + 1, r.Top, r.Right - 1, r.Top);
        Line(canvas, r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        Line(canvas, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
    };
    if (!Enabled()) {
        r = Shrunk(r, 1);
        innerFrame(disabled);
        r = Shrunk(r, 1);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
        return;
    }
    const TColor dark = DarkerColor(clBtnFace, 20);
    const TColor light = LighterColor(clBtnFace, 20);
    canvas->Pen()->SetColor(dark);
    Line(canvas, r.Left, r.Top + 2, r.Left, r.Bottom - 2);
    Line(canvas, r.Left + 2, r.Top, r.Right - 2, r.Top);
    canvas->Pen()->SetColor(light);
    Line(canvas, r.Right - 1, r.Top + 2, r.Right - 1, r.Bottom - 2);
    Line(canvas, r.Left + 2, r.Bottom - 1, r.Right - 2, r.Bottom - 1);
    canvas->SetPixels(r.Left + 1, r.Top + 1, dark);
    canvas->SetPixels(r.Right - 2, r.Top + 1, dark);
    canvas->SetPixels(r.Left + 1, r.Bottom - 2, dark);
    canvas->SetPixels(r.Right - 2, r.Bottom - 2, light);
    r = Shrunk(r, 1);
    innerFrame(m_frameColor);
    r = Shrunk(r, 1);
    // The first match wins: down or pressed hides the hover ring, and hover hides the ring for
    // focus or the Enter role. Grouped buttons never get that last ring.
    if (m_state == 2 || m_state == 3 || m_pressed) {
        canvas->Brush()->SetColor(DarkerColor(Color(), 10));
        canvas->FillRect(r);
    } else if (m_mouseOver) {
        faceFill(r);
        TColor start;
        TColor stop;
        if (HotTrackColorType() == htctComplement) {
            start = ComplementaryColor(HotTrackColor(), 180);
            stop = DarkerColor(start, 30);
        } else {
            stop = HotTrackColor();
            start = BlendColors(clWhite, HotTrackColor(), 190);
        }
        DrawHotRing(canvas, r, gdHorizontalEnd, start, stop);
    } else if (m_groupIndex == 0 && (m_active || Focused())) {
        faceFill(r);
        const TColor l = LighterColor(Color(), 30);
        // A highlight colour close to the button face would hardly show as a ring, so it is
        // darkened first.
        const TColor h =
            ColorsTooClose(HighlightColor(), clBtnFace) ? DarkerColor(HighlightColor(), 30) : HighlightColor();
        DrawHotRing(canvas, r, gdHorizontalEnd, BlendColors(h, l, 60), BlendColors(h, l, 160));
    } else {
        faceFill(r);
    }
}

void TRzButton::paintClassic(TRect& r)
{
    TCanvas* canvas = PaintCanvas();
    const bool grouped = m_groupIndex != 0;
    const bool down = m_state == 2 || m_state == 3 || m_pressed;
    // The extra dark frame marks the focused or Enter button. It goes away during a press and
    // comes back for the click itself; grouped buttons go without.
    if (!grouped && (((m_active || Focused()) && !m_pressed) || m_clicking))
        r = DrawSides(canvas, r, clWindowFrame, clWindowFrame, sdAllSides);
    // Compares the colour value as stored, unlike MakeDownPattern, which resolves it with
    // ColorToRGB first.
    if (Color() == clBtnFace) {
        if (!grouped)
            r = DrawButtonBorder(canvas, r, m_pressed);
        else
            r = DrawBorder(canvas, r, down ? fsLowered : fsButtonUp);
    } else if (!grouped) {
        r = DrawColorButtonBorder(canvas, r, Color(), m_pressed);
    } else if (down) {
        r = DrawColorBorder(canvas, r, Color(), fsLowered);
    } else {
        r = DrawColorButtonBorder(canvas, r, Color(), false);
    }
}

void TRzButton::Paint()
{
    const int width = Width();
    const int height = Height();
    if (width <= 0 || height <= 0)
        return;
    m_buffer.SetSize(width, height);
    TCanvas* canvas = m_buffer.Canvas();
    // What the erase left: the parent's picture when transparent, else the control's colour.
    if (Transparent()) {
        DrawParentImage(this, canvas->Handle(), false);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }
    // From here PaintCanvas returns the off-screen canvas, so the helpers and PaintCaption draw
    // there.
    m_paintCanvas = canvas;
    // The destructor clears m_paintCanvas on each way out, exceptions included, so that
    // PaintCanvas falls back to Canvas outside Paint.
    struct Restore {
        TCanvas*& field;
        ~Restore() { field = nullptr; }
    } restore{m_paintCanvas};
    const bool grouped = m_groupIndex != 0;
    TRect focusRect = Shrunk(ClientRect(), HotTrack() || themed() ? 3 : 4);
    if (grouped && (m_pressed || m_state == 2 || m_state == 3))
        focusRect = TRect(focusRect.Left + 1, focusRect.Top + 1, focusRect.Right + 1, focusRect.Bottom + 1);
    TRect r = ClientRect();
    // Visual styles are never active here, so the themed face has no branch of its own.
    if (HotTrack())
        paintHotTrack(r);
    else
        paintClassic(r);
    // Comes after the face, which would cover it, and before the caption, which must stay
    // readable. r is by now only the inner area.
    if (grouped && m_state == 3 && m_showDownPattern) {
        TBitmap pattern;
        MakeDownPattern(&pattern);
        canvas->Brush()->SetBitmap(&pattern);
        canvas->FillRect(r);
        // The bitmap has to be taken off the brush before pattern goes out of scope at the end of
        // this block.
        canvas->Brush()->SetBitmap(nullptr);
    }
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    PaintCaption();
    if (Focused() && m_showFocusRect)
        DrawFocusDots(canvas, focusRect);
    BitBlt(Canvas()->Handle(), 0, 0, width, height, canvas->Handle(), 0, 0, SRCCOPY);
}

void TRzButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KILLFOCUS:
        // The base class handles the loss first. Then a held space is forgotten, so leaving the
        // button with the key down cancels the click.
        TRzCustomButton::Dispatch(Message);
        m_spaceDown = false;
        m_pressed = false;
        UpdateDisplay();
        return;
    case CM_DIALOGKEY: {
        const WPARAM key = Message.WParam;
        // Enter belongs to the button that is active now, which need not be the Default one;
        // Escape goes by m_cancel alone.
        if (((key == VK_RETURN && m_active) || (key == VK_ESCAPE && m_cancel)) && NoShiftKey() && CanFocus()) {
            m_keyClick = !m_dropDownOnEnter;
            // Click is called directly and not through ChangeState, so a grouped button runs its
            // handler without changing Down.
            Click();
            m_keyClick = false;
            Message.Result = 1;
            return;
        }
        TRzCustomButton::Dispatch(Message);
        return;
    }
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        TRzCustomButton::Dispatch(Message);
        return;
    case CM_FOCUSCHANGED: {
        auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
        // No framework push button exists here: only this class counts as a button.
        const bool active = dynamic_cast<TRzButton*>(focused) ? focused == this : m_default;
        if (active != m_active) {
            m_active = active;
            Invalidate();
        }
        TRzCustomButton::Dispatch(Message);
        return;
    }
    case CM_GROUPBUTTONPRESSED:
        // True means this button has to redraw as up, so m_state is reset to match.
        if (FollowGroupPress(Message, this, m_groupIndex, m_down, m_allowAllUp)) {
            m_state = 0;
            Invalidate();
        }
        return;
    default:
        TRzCustomButton::Dispatch(Message);
    }
}
