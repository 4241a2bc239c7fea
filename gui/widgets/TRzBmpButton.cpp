/*
 * Draws and operates a push button whose face comes from a set of bitmaps. Mouse, keyboard and
 * focus events change a few flags and m_state, and Paint turns these into a picture: border, then
 * face, then caption, composed off screen and copied to the window in one go. A change in the
 * bitmap set comes back through OnChange, which refits the button and invalidates it. Presses
 * begun by mouse or space end in finishPress, which settles the group state before Click runs.
 * Buttons with a non-zero group index hear of each other through CM_BMPBUTTONPRESSED.
 */
#include <gui/widgets/TRzBmpButton.h>

#include <gui/widgets/GroupButtons.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/MaskedBitmaps.h>
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

TRzButtonBitmaps::TRzButtonBitmaps()
    : m_up(make()), m_upAndFocused(make()), m_disabled(make()), m_down(make()), m_stayDown(make()), m_hot(make())
{
}

TRzButtonBitmaps::~TRzButtonBitmaps() = default;

std::unique_ptr<TBitmap> TRzButtonBitmaps::make()
{
    auto bitmap = std::make_unique<TBitmap>();
    // Capturing this ties each bitmap to this object's address; the bitmaps are owned here, so the
    // handler goes when they do.
    bitmap->OnChange = [this](TObject*) { changed(); };
    return bitmap;
}

void TRzButtonBitmaps::changed()
{
    if (OnChange)
        OnChange(this);
}

void TRzButtonBitmaps::SetTransparentColor(TColor Value)
{
    if (m_transparentColor == Value)
        return;
    m_transparentColor = Value;
    changed();
}

// Centres both items across the layout's axis, then places them along it. Take a 100 x 30 client,
// a 16 x 16 glyph on the left and a 40 x 13 text. Margin -1 with spacing 4 gives a total of 60 and
// a margin of 50 - 30 = 20, so the glyph starts at 20 and the text at 40. With both at -1, the
// free 44 pixels are split in three: margin and spacing become 14, the glyph starts at 14 and the
// text at 44.
BmpButtonLayout LayoutBitmapAndCaption(const TRect& client, SIZE glyph, SIZE text, TButtonLayout layout, int margin,
                                       int spacing)
{
    const int cw = client.Width();
    const int ch = client.Height();
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    TPoint g;
    TPoint t;
    if (horizontal) {
        g.Y = ch / 2 - glyph.cy / 2;
        t.Y = ch / 2 - text.cy / 2;
    } else {
        g.X = cw / 2 - glyph.cx / 2;
        t.X = cw / 2 - text.cx / 2;
    }
    // With only one item there is no gap to keep. This also replaces a spacing of -1, so a lone
    // item under margin -1 is centred rather than put at a third of the free space.
    if (text.cx == 0 || glyph.cx == 0)
        spacing = 0;
    // Lengths along the layout's axis.
    const int length = horizontal ? cw : ch;
    const int glyphLength = horizontal ? glyph.cx : glyph.cy;
    const int textLength = horizontal ? text.cx : text.cy;
    if (margin == -1) {
        if (spacing != -1) {
            const int total = glyphLength + spacing + textLength;
            margin = length / 2 - total / 2;
        } else {
            const int total = glyphLength + textLength;
            margin = (length - total) / 3;
            spacing = margin;
        }
    } else if (spacing == -1) {
        // A fixed margin with spacing -1 centres the text in what the glyph leaves over. With
        // length 100, margin 10, glyph 16 and text 40 the rest is 74, the spacing 37 - 20 = 17,
        // and the text starts at 43.
        const int rest = length - (margin + glyphLength);
        spacing = rest / 2 - textLength / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        g.X = margin;
        t.X = margin + glyph.cx + spacing;
        break;
    case blGlyphRight:
        // For the right and bottom layouts the margin counts from the far edge, and the text is
        // placed back from the glyph.
        g.X = cw - margin - glyph.cx;
        t.X = g.X - spacing - text.cx;
        break;
    case blGlyphTop:
        g.Y = margin;
        t.Y = margin + glyph.cy + spacing;
        break;
    case blGlyphBottom:
        g.Y = ch - margin - glyph.cy;
        t.Y = g.Y - spacing - text.cy;
        break;
    }
    BmpButtonLayout result;
    result.glyph = TPoint(client.Left + g.X, client.Top + g.Y);
    result.caption =
        TRect(client.Left + t.X, client.Top + t.Y, client.Left + t.X + text.cx, client.Top + t.Y + text.cy);
    return result;
}

std::unique_ptr<TBitmap> CreateDisabledPicture(TBitmap* up)
{
    const int width = up->Width();
    const int height = up->Height();
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(width, height);
    TCanvas* canvas = picture->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(TRect(0, 0, width, height));
    // A 1-bit copy of Up: its white pixels become 1, all others 0.
    TBitmap mono;
    mono.Assign(up);
    mono.Canvas()->Brush()->SetColor(clBlack);
    mono.SetMonochrome(true);
    const HDC dc = canvas->Handle();
    const HDC source = mono.Canvas()->Handle();
    // A 1-bit source paints its 0 bits in the text colour and its 1 bits in the background colour.
    SetBkColor(dc, ColorToRGB(clBlack));
    SetTextColor(dc, ColorToRGB(clWhite));
    // The 1 bits arrive black here, and MERGEPAINT inverts the source before OR-ing it, so they
    // turn white one pixel right and down while the 0 bits leave the face colour alone. This
    // highlight has to come first, since the next two steps overwrite the part of it that the
    // shape itself covers.
    BitBlt(dc, 1, 1, width, height, source, 0, 0, MERGEPAINT);
    // With the same colours, AND blackens the 1 bits at the unshifted place. Only on black does
    // the OR that follows yield the plain shadow colour.
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCAND);
    SetBkColor(dc, ColorToRGB(clBtnShadow));
    SetTextColor(dc, ColorToRGB(clBlack));
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCPAINT);
    return picture;
}

TRzBmpButton::TRzBmpButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    m_controlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    // The Up bitmap is still empty at this point, so adjustBounds returns early and the default
    // size stands.
    SetBounds(Left(), Top(), 80, 30);
    m_bitmaps.OnChange = [this](TObject*) {
        if (m_buttonSize == bszButtonToBitmap)
            adjustBounds();
        Invalidate();
    };
    SetColor(clBtnFace);
    SetParentFont(true);
    SetTabStop(true);
}

TRzBmpButton::~TRzBmpButton()
{
    // The handler captures this button, and m_bitmaps is destroyed only after this body. Clearing
    // it first keeps a late change from calling into a button that is being torn down.
    m_bitmaps.OnChange = nullptr;
}

bool TRzBmpButton::newStyle() const
{
    // Every platform here reports a version of 4 or later.
    return m_buttonStyle != bsWin31;
}

// Fits the control to the Up bitmap plus a border on both sides: an 80 x 24 bitmap with bbButton
// in the new style gives 84 x 28, with bsWin31 86 x 30. The stretch and tile sizes keep their
// bounds and only repaint. Nothing happens while the component loads; Loaded calls this again once
// the properties are in.
void TRzBmpButton::adjustBounds()
{
    if (ComponentState().Contains(csLoading) || m_buttonSize == bszNeither || m_bitmaps.Up()->Empty())
        return;
    if (m_buttonSize == bszButtonToBitmap) {
        const int border = m_buttonBorder == bbNone ? 0 : m_buttonBorder == bbSingle ? 1 : newStyle() ? 2 : 3;
        const int width = m_bitmaps.Up()->Width() + 2 * border;
        const int height = m_bitmaps.Up()->Height() + 2 * border;
        // Calls the base method directly, because this class's own SetBounds would come back here.
        if (width != Width() || height != Height())
            TCustomControl::SetBounds(Left(), Top(), width, height);
    }
    Invalidate();
}

void TRzBmpButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    adjustBounds();
}

void TRzBmpButton::Loaded()
{
    TCustomControl::Loaded();
    adjustBounds();
}

void TRzBmpButton::SetAllowAllUp(bool Value)
{
    if (m_allowAllUp == Value)
        return;
    m_allowAllUp = Value;
    updateGroup();
}

void TRzBmpButton::SetGroupIndex(int Value)
{
    if (m_groupIndex == Value)
        return;
    m_groupIndex = Value;
    updateGroup();
}

void TRzBmpButton::SetButtonBorder(TButtonBorder Value)
{
    if (m_buttonBorder == Value)
        return;
    m_buttonBorder = Value;
    adjustBounds();
    Invalidate();
}

void TRzBmpButton::SetButtonSize(TBtnSize Value)
{
    if (m_buttonSize == Value)
        return;
    m_buttonSize = Value;
    adjustBounds();
    Invalidate();
}

void TRzBmpButton::SetButtonStyle(TButtonStyle Value)
{
    if (m_buttonStyle == Value)
        return;
    m_buttonStyle = Value;
    adjustBounds();
    Invalidate();
}

void TRzBmpButton::SetCaptionDownOffset(int Value)
{
    change(m_captionDownOffset, Value);
}

void TRzBmpButton::SetLayout(TButtonLayout Value)
{
    change(m_layout, Value);
}

void TRzBmpButton::SetMargin(int Value)
{
    if (Value < -1)
        return;
    change(m_margin, Value);
}

void TRzBmpButton::SetShowDownPattern(bool Value)
{
    change(m_showDownPattern, Value);
}

void TRzBmpButton::SetShowFocus(bool Value)
{
    change(m_showFocus, Value);
}

void TRzBmpButton::SetSpacing(int Value)
{
    change(m_spacing, Value);
}

// The state and flag are set before the group is told, so the button is already down when the
// message goes out. A release sends nothing, as it takes no other button's place.
void TRzBmpButton::SetDown(bool Value)
{
    if (m_groupIndex == 0)
        Value = false;
    if (Value == m_down)
        return;
    // The last down button of a group cannot be released.
    if (m_down && !m_allowAllUp)
        return;
    m_down = Value;
    m_state = Value ? BmpButtonState::StayDown : BmpButtonState::Up;
    Invalidate();
    if (Value)
        updateGroup();
}

// Outside a group there is nobody to tell, and the button simply springs back to Up.
void TRzBmpButton::updateGroup()
{
    if (m_groupIndex == 0) {
        m_state = BmpButtonState::Up;
        return;
    }
    BroadcastGroupPress(this, CM_BMPBUTTONPRESSED, m_groupIndex);
}

// The form's result is written before the base Click, so code run by the click finds it already
// set. A button without a parent form skips that step.
void TRzBmpButton::Click()
{
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(m_modalResult);
    TCustomControl::Click();
}

bool TRzBmpButton::inside(int x, int y)
{
    // The bottom edge row counts as inside, the right edge column does not.
    return x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
}

void TRzBmpButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Enabled() && !m_hasFocus && IsVisibleOnScreen() && CanFocus())
        SetFocus();
    // The press starts only if the button really holds the focus, so a refused focus change also
    // stops the click. A button that is already down keeps its StayDown look, yet m_pressed is
    // still set so that MouseUp can toggle it.
    if (Button != mbLeft || !Enabled() || !Focused())
        return;
    if (!m_down) {
        m_state = BmpButtonState::Down;
        Repaint();
    }
    m_pressed = true;
}

void TRzBmpButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!m_pressed)
        return;
    // While the button is held, the look follows the cursor: dragging out shows the resting state,
    // dragging back in the pressed one. Repainting only on a change avoids redrawing at every
    // mouse move.
    BmpButtonState state = m_down ? BmpButtonState::StayDown : BmpButtonState::Up;
    if (inside(X, Y))
        state = m_down ? BmpButtonState::StayDown : BmpButtonState::Down;
    if (state != m_state) {
        m_state = state;
        Repaint();
    }
}

void TRzBmpButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!m_pressed)
        return;
    // Cleared before finishPress, whose Click may run user code that must not find a press still
    // open.
    m_pressed = false;
    const bool click = inside(X, Y);
    updateGroup();
    finishPress(click);
}

void TRzBmpButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Return clicks at once and leaves the group's down state as it is. Space only opens a press,
    // which KeyUp completes through finishPress.
    if (Key == VK_RETURN) {
        Click();
        return;
    }
    if (Key == VK_SPACE && Enabled()) {
        if (!m_down) {
            m_state = BmpButtonState::Down;
            Repaint();
        }
        m_pressed = true;
    }
}

void TRzBmpButton::KeyUp(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyUp(Key, Shift);
    if (!m_pressed)
        return;
    m_pressed = false;
    m_state = BmpButtonState::Up;
    finishPress(true);
}

// Ends a press, with click false when the mouse was let go outside. In group 3, a raised button
// goes through SetDown(true), which shows it as StayDown and tells the group. Click comes last, so
// a handler reading Down sees the new value.
void TRzBmpButton::finishPress(bool click)
{
    if (m_groupIndex == 0) {
        Repaint();
    } else if (click) {
        SetDown(!m_down);
    } else {
        if (m_down)
            m_state = BmpButtonState::StayDown;
        Repaint();
    }
    if (click)
        Click();
}

// Picks the bitmap for the current state, falling back to Up where a special one is empty. Null
// means there is no face to draw. The result belongs to m_bitmaps, except for a made-up disabled
// picture, which `generated` owns; the caller must keep that alive as long as it uses the pointer.
TBitmap* TRzBmpButton::chooseFace(std::unique_ptr<TBitmap>& generated)
{
    TRzButtonBitmaps& b = m_bitmaps;
    if (b.Up()->Empty() && !(m_state == BmpButtonState::Disabled && !b.Disabled()->Empty()))
        return nullptr;
    switch (m_state) {
    case BmpButtonState::Up:
        // The hot picture wins over the focused one when both apply.
        if (m_hot && !b.Hot()->Empty())
            return b.Hot();
        if (m_hasFocus && m_showFocus && !b.UpAndFocused()->Empty())
            return b.UpAndFocused();
        return b.Up();
    case BmpButtonState::Disabled:
        if (!b.Disabled()->Empty())
            return b.Disabled();
        generated = CreateDisabledPicture(b.Up());
        return generated.get();
    case BmpButtonState::Down:
        return b.Down()->Empty() ? b.Up() : b.Down();
    case BmpButtonState::StayDown:
        if (!b.StayDown()->Empty())
            return b.StayDown();
        return b.Down()->Empty() ? b.Up() : b.Down();
    }
    return b.Up();
}

void TRzBmpButton::Paint()
{
    // The Disabled state is entered and left here, since CM_ENABLEDCHANGED only invalidates.
    // Dropping m_pressed makes a later mouse or key release return without clicking. In the
    // designer a disabled button is still painted as enabled.
    if (!Enabled() && !ComponentState().Contains(csDesigning)) {
        m_state = BmpButtonState::Disabled;
        m_pressed = false;
    } else if (m_state == BmpButtonState::Disabled) {
        m_state = BmpButtonState::Up;
    }
    const int width = Width();
    const int height = Height();
    if (width <= 0 || height <= 0)
        return;
    const int bevel = newStyle() ? 1 : 2;
    if (!m_offscreen)
        m_offscreen = std::make_unique<TBitmap>();
    m_offscreen->SetSize(width, height);
    TCanvas* canvas = m_offscreen->Canvas();
    TRect r(0, 0, width, height);
    canvas->Brush()->SetColor(Color());
    const bool pressed = m_state == BmpButtonState::Down || m_state == BmpButtonState::StayDown;
    switch (m_buttonBorder) {
    case bbNone:
        // A borderless button shows what lies under it.
        DrawParentImage(this, canvas->Handle(), false);
        break;
    case bbSingle:
        canvas->FillRect(r);
        canvas->Brush()->SetColor(clBlack);
        canvas->FrameRect(r);
        r = TRect(1, 1, width - 1, height - 1);
        break;
    case bbButton:
        r = DrawButtonFace(canvas, r, bevel, m_buttonStyle, !newStyle(), pressed, m_hasFocus && m_showFocus);
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        break;
    }
    if (m_state == BmpButtonState::StayDown) {
        if (m_showDownPattern)
            canvas->Brush()->SetBitmap(AllocPatternBitmap(clWhite, clBtnFace));
        const int cut = newStyle() ? 2 : 1;
        // In the new style (bevel 1, cut 2) the fill runs from Left - 1 to Right - 1, with bsWin31
        // (2 and 1) from Left - 2 to Right + 1.
        TRect fill(r.Left - bevel, r.Top - bevel, r.Right - cut + bevel, r.Bottom - cut + bevel);
        if (m_buttonBorder != bbNone)
            canvas->FillRect(fill);
        canvas->Brush()->SetBitmap(nullptr);
    }
    std::unique_ptr<TBitmap> generated;
    TBitmap* face = chooseFace(generated);
    canvas->Font()->Assign(Font());
    const String& caption = Caption();
    SIZE text{0, 0};
    if (!caption.empty()) {
        RECT measure{0, 0, r.Width(), 0};
        DrawTextW(canvas->Handle(), caption.c_str(), int(caption.size()), &measure, DT_CALCRECT | DT_SINGLELINE);
        text = SIZE{measure.right - measure.left, measure.bottom - measure.top};
    }
    // The bitmap takes part in the layout only at its natural size, under bszNeither. In the other
    // sizes it fills the face, so the caption is laid out alone and, with margin -1, lands centred
    // over it.
    const SIZE glyph = face && m_buttonSize == bszNeither ? SIZE{face->Width(), face->Height()} : SIZE{0, 0};
    const BmpButtonLayout layout = LayoutBitmapAndCaption(r, glyph, text, m_layout, m_margin, m_spacing);
    // Narrows the target to the glyph's own place; otherwise r stays the whole inner face for
    // stretching or tiling.
    if (glyph.cx != 0 && glyph.cy != 0)
        r = TRect(layout.glyph.X, layout.glyph.Y, layout.glyph.X + glyph.cx, layout.glyph.Y + glyph.cy);
    if (face) {
        const TColor transparent = m_bitmaps.TransparentColor();
        const TRect whole(0, 0, face->Width(), face->Height());
        if (m_buttonSize == bszTileToButton)
            TileMaskedBitmap(canvas, face, r, transparent);
        else
            StretchTransparentBitmap(canvas, face, r, whole, transparent);
    }
    if (!caption.empty()) {
        canvas->Brush()->SetStyle(bsClear);
        const HDC dc = canvas->Handle();
        SetBkMode(dc, TRANSPARENT);
        const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        auto draw = [&](TRect at, COLORREF color) {
            RECT rect = at;
            SetTextColor(dc, color);
            DrawTextW(dc, caption.c_str(), int(caption.size()), &rect, flags);
        };
        TRect at = layout.caption;
        if (m_state == BmpButtonState::Disabled) {
            // The white copy goes first, one pixel right and down, so that the grey text on top
            // leaves it showing as an engraved edge.
            draw(TRect(at.Left + 1, at.Top + 1, at.Right + 1, at.Bottom + 1), RGB(0xFF, 0xFF, 0xFF));
            draw(at, RGB(0x80, 0x80, 0x80));
        } else {
            if (pressed)
                at = TRect(at.Left + m_captionDownOffset, at.Top + m_captionDownOffset, at.Right + m_captionDownOffset,
                           at.Bottom + m_captionDownOffset);
            draw(at, ColorToRGB(Font()->Color()));
        }
        canvas->Brush()->SetStyle(bsSolid);
        // Uses the shifted rectangle, so the focus frame moves with the caption of a pressed
        // button.
        if (m_hasFocus && m_showFocus)
            canvas->DrawFocusRect(TRect(at.Left - 2, at.Top - 2, at.Right + 2, at.Bottom + 2));
    }
    BitBlt(Canvas()->Handle(), 0, 0, width, height, canvas->Handle(), 0, 0, SRCCOPY);
}

void TRzBmpButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
        TCustomControl::Dispatch(Message);
        m_hasFocus = true;
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        m_hasFocus = false;
        Invalidate();
        return;
    case WM_LBUTTONDBLCLK:
        TCustomControl::Dispatch(Message);
        if (m_down)
            DblClick();
        return;
    case CM_DIALOGCHAR:
        // A matching accelerator clicks without toggling the group state, and the message stops
        // here with result 1.
        if (IsAccel(Message.WParam, Caption()) && Enabled()) {
            Click();
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
        return;
    case CM_MOUSEENTER:
        if (ComponentState().Contains(csDesigning)) {
            TCustomControl::Dispatch(Message);
            return;
        }
        m_hot = true;
        TCustomControl::Dispatch(Message);
        // Without a hot picture nothing changes, so nothing repaints.
        if (!m_bitmaps.Hot()->Empty())
            Invalidate();
        return;
    case CM_MOUSELEAVE:
        m_hot = false;
        TCustomControl::Dispatch(Message);
        if (!m_bitmaps.Hot()->Empty())
            Invalidate();
        return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_SYSCOLORCHANGE:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_BMPBUTTONPRESSED:
        // A true result means this button has to give way, so its look returns to Up.
        if (FollowGroupPress(Message, this, m_groupIndex, m_down, m_allowAllUp)) {
            m_state = BmpButtonState::Up;
            Invalidate();
        }
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}
