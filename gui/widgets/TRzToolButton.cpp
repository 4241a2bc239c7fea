/*
 * Runs a windowless tool button that can click, stay down within a group or open a menu. The mouse
 * methods, SetDown and Paint share m_state: 0 is up, 1 disabled, 2 pressed, 3 held down and 4 menu
 * open. A press sets m_dragging, moves switch the look, and MouseUp settles the state before it
 * calls Click. A tsDropDown button goes through dropDownPress, where m_clickAllowed and
 * m_lastDropDown_ms keep the press that closes a menu from opening it again. Paint draws border,
 * fill, arrow, image and caption in that order.
 */
#include <gui/widgets/TRzToolButton.h>

#include <gui/widgets/GroupButtons.h>
#include <gui/widgets/TRzControlButton.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/ParentImage.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TFiler.h>
#include <platform/vcl/TReader.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>
#include <platform/win32/Time.h>

#include <algorithm>

namespace {

// Width of the arrow strip. Hit testing, layout, drawing and the width change in SetToolStyle all
// use it, so they agree on where the strip begins.
constexpr int kArrowWidth = 14;

TRect Moved(const TRect& r, int dx, int dy)
{
    return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

void Line(TCanvas* canvas, TColor color, int x1, int y1, int x2, int y2)
{
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

} // namespace

// Keeps the menu at x if it fits, else lines up its right edge with the button's. With x 900, menu
// 200, button 40 and limit 1024, 1100 is too far, so the result is 900 - 160 = 740 and the menu
// ends at 940, where the button ends.
int DropDownMenuLeft(int x, int menu_width, int button_width, int right_limit)
{
    if (x + menu_width > right_limit)
        return x - (menu_width - button_width);
    return x;
}

// The link holds only while action and button agree. Once Down is set to something else on the
// button, the action no longer drives it through SetChecked.
bool TRzToolButtonActionLink::IsCheckedLinked()
{
    return TControlActionLink::IsCheckedLinked() && CustomAction()->Checked() == m_client->Down();
}

bool TRzToolButtonActionLink::IsImageIndexLinked()
{
    return TControlActionLink::IsImageIndexLinked() && CustomAction()->ImageIndex() == m_client->ImageIndex();
}

void TRzToolButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        m_client->SetDown(Value);
}

void TRzToolButtonActionLink::SetImageIndex(int Value)
{
    if (IsImageIndexLinked())
        m_client->SetImageIndex(Value);
}

TRzToolButton::TRzToolButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    m_controlStyle = TControlStyle{csCaptureMouse};
    SetBounds(Left(), Top(), 25, 25);
    // SetBounds has just cleared this flag, because the size changed; the default size must not
    // count as one chosen by the user.
    m_useToolbarButtonSize = true;
    SetColor(clBtnFace);
    SetDragMode(dmManual);
    // A change in the image list can alter the image size, so the button may have to grow before
    // it is redrawn.
    m_imagesLink.OnChange = [this](TObject*) {
        growToImages();
        Invalidate();
    };
}

TRzToolButton::~TRzToolButton()
{
    // The list holds a pointer to m_imagesLink, a member of this button, and must forget it before
    // the button is gone.
    if (m_images)
        m_images->UnRegisterChanges(&m_imagesLink);
}

bool TRzToolButton::hotTracking() const
{
    // A flat button tracks the mouse even in the classic style; only a classic button that is not
    // flat keeps a permanent border.
    return m_visualStyle != vsClassic || m_flat;
}

bool TRzToolButton::hasClickHandler() const
{
    return OnClick != nullptr || Action() != nullptr;
}

void TRzToolButton::SetAllowAllUp(bool Value)
{
    if (m_allowAllUp == Value)
        return;
    m_allowAllUp = Value;
    broadcastGroup();
}

void TRzToolButton::SetGroupIndex(int Value)
{
    // A drop-down button never belongs to a group, so any index asked for becomes 0.
    if (m_toolStyle == tsDropDown)
        Value = 0;
    if (m_groupIndex == Value)
        return;
    m_groupIndex = Value;
    broadcastGroup();
}

void TRzToolButton::SetDown(bool Value)
{
    // Outside a group a button cannot stay down, so a request for true turns into false.
    if (m_groupIndex == 0)
        Value = false;
    if (Value == m_down)
        return;
    // A down button refuses to go up by itself unless AllowAllUp is set. MouseUp relies on this
    // refusal: it compares m_down before and after the call.
    if (m_down && !m_allowAllUp)
        return;
    m_down = Value;
    if (Value) {
        if (m_state == 0)
            Invalidate();
        m_state = 3;
        // Sent after m_down and m_state are set, so the button is already in its new state when
        // the others in the group are told.
        broadcastGroup();
    } else {
        m_state = 0;
        Repaint();
    }
}

void TRzToolButton::broadcastGroup()
{
    BroadcastGroupPress(this, CM_BUTTONPRESSED, m_groupIndex);
}

void TRzToolButton::SetImages(TCustomImageList* Value)
{
    if (m_images == Value)
        return;
    // The old list is released completely, change link and free notification, before the pointer
    // is replaced. Notification also comes through here with null when the list is being
    // destroyed.
    if (m_images) {
        m_images->UnRegisterChanges(&m_imagesLink);
        m_images->RemoveFreeNotification(this);
    }
    m_images = Value;
    if (m_images) {
        m_images->RegisterChanges(&m_imagesLink);
        m_images->FreeNotification(this);
        growToImages();
    }
    Invalidate();
}

void TRzToolButton::growToImages()
{
    if (!m_images)
        return;
    // The button grows and never shrinks: at 25 by 25, images of 32 by 32 make it 32 by 32, while
    // images of 16 by 16 leave it alone.
    const int width = std::max(Width(), m_images->Width());
    const int height = std::max(Height(), m_images->Height());
    if (width != Width() || height != Height())
        SetBounds(Left(), Top(), width, height);
}

void TRzToolButton::SetLayout(TButtonLayout Value)
{
    // Setting the value directly marks it as the button's own rather than the tool bar's;
    // SetShowCaption and SetVisualStyle do the same with their flags.
    m_useToolbarButtonLayout = false;
    change(m_layout, Value);
}

void TRzToolButton::SetShowCaption(bool Value)
{
    m_useToolbarShowCaption = false;
    change(m_showCaption, Value);
}

void TRzToolButton::SetVisualStyle(TRzVisualStyle Value)
{
    m_useToolbarVisualStyle = false;
    change(m_visualStyle, Value);
}

void TRzToolButton::SetDropDownMenu(TPopupMenu* Value)
{
    if (m_dropDownMenu == Value)
        return;
    if (m_dropDownMenu)
        m_dropDownMenu->RemoveFreeNotification(this);
    m_dropDownMenu = Value;
    if (m_dropDownMenu)
        m_dropDownMenu->FreeNotification(this);
    Invalidate();
}

void TRzToolButton::SetToolStyle(TRzToolStyle Value)
{
    if (m_toolStyle == Value)
        return;
    m_toolStyle = Value;
    m_groupIndex = 0;
    // While a form loads, the width is left alone. Otherwise the arrow strip is added or removed,
    // so 25 becomes 39 and goes back to 25.
    if (!ComponentState().Contains(csLoading)) {
        // Changing the width clears the flag in SetBounds. It is saved and put back because a
        // change of style is not a choice of size.
        const bool useToolbarSize = m_useToolbarButtonSize;
        SetWidth(Width() + (Value == tsDropDown ? kArrowWidth : -kArrowWidth));
        m_useToolbarButtonSize = useToolbarSize;
    }
    Invalidate();
}

void TRzToolButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Compared before the base call, while Width and Height still hold the old size. A mere move
    // keeps the flag, and so do sizes set during loading.
    if ((AWidth != Width() || AHeight != Height()) && !ComponentState().Contains(csLoading))
        m_useToolbarButtonSize = false;
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRzToolButton::Loaded()
{
    TGraphicControl::Loaded();
    ApplyToolbarSettings();
}

void TRzToolButton::SetParent(TWinControl* parent)
{
    TGraphicControl::SetParent(parent);
    ApplyToolbarSettings();
}

void TRzToolButton::ApplyToolbarSettings()
{
    if (!Parent())
        return;
    // The messages go to the button itself, and its Dispatch consumes these four without changing
    // anything.
    for (UINT message : {CM_TOOLBARSHOWCAPTIONSTATE, CM_TOOLBARBUTTONLAYOUTSTATE, CM_TOOLBARBUTTONSIZESTATE,
                         CM_TOOLBARVISUALSTYLESTATE})
        Perform(message, 0, 0);
}

void TRzToolButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The image list needs the full setter, which also unregisters the change link and repaints.
    // For the menu, clearing the pointer is enough.
    if (AComponent == m_images)
        SetImages(nullptr);
    if (AComponent == m_dropDownMenu)
        m_dropDownMenu = nullptr;
}

void TRzToolButton::DefineProperties(TFiler* Filer)
{
    TGraphicControl::DefineProperties(Filer);
    // Older forms named the gradient colours otherwise; they are read and never written.
    auto colour = [Filer](const char16_t* name, std::function<void(TColor)> set) {
        Filer->DefineProperty(
            name,
            [set](TReader* reader) {
                // A colour stored as an identifier is skipped and the current value stays; only a
                // numeric colour is read and set.
                if (reader->NextValue() == vaIdent) {
                    reader->SkipValue();
                    return;
                }
                set(TColor(reader->ReadInteger()));
            },
            nullptr, false);
    };
    colour(u"GradientColorStart", [this](TColor c) { SetSelectionColorStart(c); });
    colour(u"GradientColorStop", [this](TColor c) { SetSelectionColorStop(c); });
    colour(u"FrameColor", [this](TColor c) { SetSelectionFrameColor(c); });
    Filer->DefineProperty(
        u"UseGradients",
        [this](TReader* reader) {
            // Only true has an effect; false leaves the visual style as it is.
            if (reader->ReadBoolean())
                SetVisualStyle(vsGradient);
        },
        nullptr, false);
    // The values are not used, but they must be consumed so that the reader stands at the next
    // property.
    for (const char16_t* dropped : {u"GradientColorDefault", u"ThemeAware"})
        Filer->DefineProperty(
            dropped, [](TReader* reader) { reader->SkipValue(); }, nullptr, false);
}

std::unique_ptr<TControlActionLink> TRzToolButton::CreateActionLink()
{
    return std::make_unique<TRzToolButtonActionLink>(this);
}

void TRzToolButton::AssignTo(TPersistent* Dest)
{
    TGraphicControl::AssignTo(Dest);
    if (auto* action = dynamic_cast<TCustomAction*>(Dest)) {
        action->SetChecked(m_down);
        action->SetImageIndex(m_imageIndex);
    }
}

void TRzToolButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // With CheckDefaults, values the button already has win: Down is taken over only if the button
    // is up, and the image only if the index is still -1.
    if (!CheckDefaults || !m_down)
        SetDown(action->Checked());
    if (!CheckDefaults || m_imageIndex == -1)
        SetImageIndex(action->ImageIndex());
}

void TRzToolButton::Click()
{
    // After a menu was opened, Click does nothing until m_clickAllowed is set again, so opening
    // the menu does not also run the click handler.
    if (m_toolStyle == tsDropDown && !m_clickAllowed)
        return;
    TGraphicControl::Click();
}

void TRzToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (m_toolStyle == tsDropDown) {
        dropDownPress(Button, Shift, X, Y);
        return;
    }
    if (Button != mbLeft || !Enabled())
        return;
    // A button that is down and shown as state 3 also takes the pressed look; MouseMove and
    // MouseUp bring 3 back if the press ends outside.
    if (!(m_down && m_state != 3)) {
        m_state = 2;
        Invalidate();
    }
    // MouseUp clicks only if this is set, so a release without a press on this button has no
    // effect there.
    m_dragging = true;
}

void TRzToolButton::dropDownPress(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // At width 39 the arrow strip starts at X 25; with right-to-left alignment it is on the left,
    // up to and including X 14.
    const bool inArrow = UseRightToLeftAlignment() ? X <= kArrowWidth : X >= Width() - kArrowWidth;
    // The menu opens only for a plain left press, as Shift must hold ssLeft and nothing else.
    // Without a click handler the whole button opens it, not just the arrow.
    const bool dropDownPress = Shift == TShiftState{ssLeft} && m_dropDownMenu && (inArrow || !hasClickHandler());
    if (!dropDownPress) {
        // The first press on the button's face after a menu only allows clicks again; it starts no
        // drag and so produces no click.
        if (!m_clickAllowed) {
            m_clickAllowed = true;
            return;
        }
        if (Button == mbLeft && Enabled() && !m_down) {
            m_state = 2;
            Invalidate();
        }
        m_dragging = true;
        return;
    }
    if (m_dropDownMenu->Items()->Count() == 0)
        return;
    // Unsigned differences stay right across the wrap of the tick count.
    if (m_lastDropDown_ms != 0 && GetTickCount() - m_lastDropDown_ms < 100) {
        // The press that closed the menu landed on the arrow again: it must not reopen it.
        m_clickAllowed = true;
        // Zero means no recent menu, so the next press on the arrow opens it again whatever the
        // time.
        m_lastDropDown_ms = 0;
        SetMouseCapture(false);
    } else {
        // The open look must be painted now, because DropDown does not return until the menu has
        // closed.
        m_state = 4;
        Repaint();
        DropDown();
        // Both values are set after the menu has closed: the time then marks the closing, which is
        // what the 100 ms test above needs, and the MouseUp below cannot lead to a click.
        m_clickAllowed = false;
        m_lastDropDown_ms = GetTickCount();
    }
    // The menu's own loop swallowed the real release.
    MouseUp(Button, Shift, X, Y);
}

void TRzToolButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (m_dragging) {
        // While dragging, an up button shows 2 inside and 0 outside, and a down button shows 3 in
        // both places. Repainting only on a change avoids redrawing at every move.
        int state = m_down ? 3 : 0;
        if (X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight())
            state = m_down ? 3 : 2;
        if (state != m_state) {
            m_state = state;
            Invalidate();
        }
    } else if (!m_mouseInControl) {
        // Picks up the hover state when the pointer is already moving over the button but no enter
        // has been recorded.
        updateTracking();
    }
}

void TRzToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (m_dragging) {
        // Cleared before Click runs the handler, so another MouseUp arriving meanwhile finds no
        // drag to finish.
        m_dragging = false;
        const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
        bool click = inside;
        // Without a group the button springs back. The hover flag is reset as well, and
        // updateTracking works it out again after the click.
        if (m_groupIndex == 0) {
            m_state = 0;
            m_mouseInControl = false;
            if (inside)
                Repaint();
        } else if (inside) {
            // In a group a release toggles the button. If SetDown refuses, as for the one down
            // button without AllowAllUp, nothing has changed and no click is sent.
            const bool was = m_down;
            SetDown(!m_down);
            if (m_down == was)
                click = false;
            // Needed after a refusal too: the press left m_state at 2, and the button must look
            // held down again.
            if (m_down) {
                m_state = 3;
                Repaint();
            }
        } else {
            // Released outside: there is no toggle and no click, but a down button gets its held
            // look back.
            if (m_down)
                m_state = 3;
            Repaint();
        }
        if (click)
            Click();
        updateTracking();
    }
    if (m_toolStyle == tsDropDown) {
        // X and Y may be those of the press that opened the menu, so the cursor is asked for its
        // present place. If it has left the button, clicks are allowed again; if it is still
        // there, the next press decides.
        POINT cursor{};
        GetCursorPos(&cursor);
        const TPoint at = ScreenToClient(TPoint(cursor.x, cursor.y));
        if (!(at.X >= 0 && at.X < ClientWidth() && at.Y >= 0 && at.Y < ClientHeight()))
            m_clickAllowed = true;
        m_state = 0;
        Repaint();
        updateTracking();
    }
}

void TRzToolButton::updateTracking()
{
    if (hotTracking() && Enabled())
        UpdateButtonTracking(this, m_mouseInControl);
}

void TRzToolButton::DoDropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TRzToolButton::DropDown()
{
    if (!m_dropDownMenu)
        return;
    // Tells CM_MOUSELEAVE to keep the hover state while the menu is up.
    m_droppingDown = true;
    // The handler runs before the items are measured, so captions it adds or changes count in the
    // width.
    DoDropDown();
    TPoint point = ClientToScreen(UseRightToLeftAlignment() ? TPoint(Width(), Height()) : TPoint(0, Height()));
    // An estimate used only to place the menu: the widest caption in the menu font plus 56, so 100
    // gives 156.
    int menuWidth = 0;
    TMenuItem* items = m_dropDownMenu->Items();
    for (int i = 0; i < items->Count(); ++i)
        menuWidth = std::max<int>(menuWidth, ScreenTextExtent(Screen->MenuFont(), items->Items(i)->Caption()).cx);
    menuWidth += 56;
    int rightLimit = 0;
    // The work area of the monitor under the point is preferred; the width of the parent's monitor
    // is the fallback if none is found.
    if (TMonitor* monitor = FindMonitorAt(point))
        rightLimit = GetMonitorWorkArea(monitor).Right;
    else if (Parent())
        rightLimit = GetMonitorWidth(Parent()->Handle());
    point.X = DropDownMenuLeft(point.X, menuWidth, Width(), rightLimit);
    m_dropDownMenu->SetPopupComponent(this);
    m_dropDownMenu->Popup(point.X, point.Y);
    if (m_groupIndex > 0 && !m_down)
        Click();
    m_droppingDown = false;
}

SIZE TRzToolButton::GetImageSize()
{
    if (!m_images)
        return SIZE{0, 0};
    return SIZE{m_images->Width(), m_images->Height()};
}

// Places image and caption in the client area, less the arrow strip and a margin of 2 on each
// side. The caption is measured first, then both are centred as one block with a gap of 4 between
// them. Paint passes the results to DrawImage and DrawToolCaption.
void TRzToolButton::CalcLayout(TRect& ImageRect, TRect& TextRect)
{
    TRect r = ClientRect();
    if (m_toolStyle == tsDropDown) {
        if (UseRightToLeftAlignment())
            r.Left += kArrowWidth;
        else
            r.Right -= kArrowWidth;
    }
    r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    const SIZE image = GetImageSize();
    const int iw = int(image.cx);
    const int ih = int(image.cy);
    // With no caption to show, the image alone is centred and the text rectangle is empty.
    if (!m_showCaption || Caption().empty()) {
        ImageRect = CenterRect(r, iw, ih);
        TextRect = TRect();
    } else {
        // The room for the image and the gap is taken off before measuring, so that the caption
        // wraps within what is left.
        TRect measure = r;
        switch (m_layout) {
        case blGlyphLeft:
            measure.Left += iw + 4;
            break;
        case blGlyphRight:
            measure.Right -= iw + 4;
            break;
        case blGlyphTop:
            measure.Top += ih + 4;
            break;
        case blGlyphBottom:
            measure.Bottom -= ih + 4;
            break;
        }
        RECT calc = measure;
        TCanvas* canvas = Canvas();
        // The font must be on the canvas before measuring, or the size would belong to whatever
        // font was used last.
        canvas->Font()->Assign(Font());
        const String& caption = Caption();
        DrawTextW(canvas->Handle(), caption.c_str(), int(caption.size()), &calc,
                  DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
        const int tw = calc.right - calc.left;
        const int th = calc.bottom - calc.top;
        if (m_layout == blGlyphLeft || m_layout == blGlyphRight) {
            // With r 60 wide, an image of 16 and text of 24, the block is 44 and starts 8 in. With
            // the glyph on the left, the image is at 8 and the text at 28; with the glyph on the
            // right, the text is at 8 and the image at 36.
            const int left = r.Left + (r.Width() - (iw + 4 + tw)) / 2;
            const int imageLeft = m_layout == blGlyphLeft ? left : left + tw + 4;
            const int textLeft = m_layout == blGlyphLeft ? left + iw + 4 : left;
            ImageRect = Bounds(imageLeft, r.Top + (r.Height() - ih) / 2, iw, ih);
            TextRect = Bounds(textLeft, r.Top + (r.Height() - th) / 2, tw, th);
        } else {
            const int top = r.Top + (r.Height() - (ih + 4 + th)) / 2;
            const int imageTop = m_layout == blGlyphTop ? top : top + th + 4;
            const int textTop = m_layout == blGlyphTop ? top + ih + 4 : top;
            ImageRect = Bounds(r.Left + (r.Width() - iw) / 2, imageTop, iw, ih);
            TextRect = Bounds(r.Left + (r.Width() - tw) / 2, textTop, tw, th);
        }
    }
    // Pressed content moves by one pixel to look sunken. An open menu counts only if there is no
    // click handler, since then the whole button is the menu's button. The gradient style shows
    // the press by colour instead.
    const bool shifted = m_state == 2 || m_state == 3 || (m_state == 4 && !hasClickHandler());
    if (shifted && m_visualStyle != vsGradient) {
        const int dy = m_visualStyle == vsWinXP && VisualStylesActive() ? 0 : 1;
        ImageRect = Moved(ImageRect, 1, dy);
        TextRect = Moved(TextRect, 1, dy);
    }
}

// Draws the frame for the current state and narrows Rect to what is inside it, which Paint then
// goes on to fill.
void TRzToolButton::DrawButtonBorder(TRect& Rect)
{
    TCanvas* canvas = Canvas();
    const bool designing = ComponentState().Contains(csDesigning);
    // Visual styles are never active here: vsWinXP draws as vsClassic does under hot tracking.
    if (!hotTracking()) {
        Rect = DrawBorder(canvas, Rect, m_state == 2 || m_state == 3 ? fsLowered : fsButtonUp);
        return;
    }
    // Under hot tracking an idle button has no border; it needs a press, the down state, the mouse
    // over it or the form designer. State 1, disabled, ignores the mouse.
    if (!(m_state == 2 || m_state == 3 || (m_mouseInControl && m_state != 1) || designing))
        return;
    if (m_visualStyle != vsGradient) {
        Rect = DrawBorder(canvas, Rect, m_state == 2 || m_state == 3 ? fsStatus : fsPopup);
        return;
    }
    TColor frame;
    TColor start;
    TColor stop;
    if (m_gradientColorStyle == gcsCustom) {
        frame = m_selectionFrameColor;
        start = m_selectionColorStart;
        stop = m_selectionColorStop;
    } else {
        GetXPHotColors(m_gradientColorStyle, frame, start, stop);
    }
    // In the designer corner brackets mark the bounds instead of a full box, and an idle button
    // gets no gradient.
    if (designing) {
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
        Rect = DrawCornerBrackets(canvas, Rect, frame, 4);
    } else {
        Rect = DrawBox(canvas, Rect, frame);
    }
    // The order of the tests matters. Pressed, menu open, or down under the mouse runs the colours
    // from stop to start; down without the mouse starts from a darker stop colour; a button that
    // is merely hot runs from start to stop.
    if (m_state == 2 || m_state == 4 || (m_state == 3 && m_mouseInControl && m_down))
        PaintGradient(canvas, Rect, gdHorizontalEnd, stop, start);
    else if (m_state == 3 && m_mouseInControl)
        PaintGradient(canvas, Rect, gdHorizontalEnd, start, stop);
    else if (m_state == 3)
        PaintGradient(canvas, Rect, gdHorizontalEnd, DarkerColor(stop, 40), start);
    else if (!designing)
        PaintGradient(canvas, Rect, gdHorizontalEnd, start, stop);
}

void TRzToolButton::DrawDropDown()
{
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    const bool rtl = UseRightToLeftAlignment();
    // At width 39 this is 25: the shadow line is drawn at 24 and the highlight at 25. In the
    // pressed state x0 moves to 26, so the shadow is at 25 and the highlight is left out.
    int x0 = rtl ? kArrowWidth : Width() - kArrowWidth;
    const bool handler = hasClickHandler();
    const bool gradient = m_visualStyle == vsGradient;
    if (m_state == 4) {
        TRect arrow = client;
        // With a click handler only the arrow strip looks pressed while the menu is open. Without
        // one the rectangle stays the whole client area.
        if (handler) {
            // The extra pixel puts the box's left edge on the separator's column: at width 39 both
            // are at 24.
            const int part = gradient ? kArrowWidth + 1 : kArrowWidth;
            if (rtl)
                arrow.Right = arrow.Left + part;
            else
                arrow.Left = arrow.Right - part;
        }
        if (gradient) {
            TColor frame;
            TColor fill1;
            TColor fill2;
            GetXPHotColors(m_gradientColorStyle, frame, fill1, fill2);
            arrow = DrawBox(canvas, arrow, frame);
            PaintGradient(canvas, arrow, gdHorizontalEnd, fill2, fill1);
        } else {
            DrawBorder(canvas, arrow, fsStatus);
        }
    } else if ((hotTracking() && m_mouseInControl && Enabled()) || (!hotTracking() && Enabled())) {
        if (m_state == 2 && !gradient)
            ++x0;
        // The separator divides the click part from the menu part; without a handler there is just
        // one part and no line.
        if (handler) {
            if (gradient) {
                TColor frame;
                TColor fill1;
                TColor fill2;
                GetXPHotColors(m_gradientColorStyle, frame, fill1, fill2);
                Line(canvas, frame, x0 - 1, client.Top, x0 - 1, client.Bottom);
            } else {
                if (m_state != 2)
                    Line(canvas, clBtnHighlight, x0, client.Top, x0, client.Bottom);
                Line(canvas, clBtnShadow, x0 - 1, client.Top, x0 - 1, client.Bottom);
            }
        }
    }
    // The tip of a small triangle pointing down. In a 39 by 25 button it is (31, 14), with the
    // upper corners at (29, 12) and (33, 12).
    int x = rtl ? 6 : client.Right - 8;
    int y = client.Height() / 2 + client.Top + 2;
    if ((m_state == 2 || m_state == 4) && !gradient) {
        ++x;
        ++y;
    }
    const TColor color = Enabled() ? clWindowText : clBtnShadow;
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Polygon({TPoint(x, y), TPoint(x - 2, y - 2), TPoint(x + 2, y - 2)});
}

void TRzToolButton::DrawImage(TRect Rect)
{
    // ImageIndex -1 means no image at all, even if a hot, down or disabled index is set.
    if (!m_images || m_imageIndex == -1)
        return;
    // The same test as in CalcLayout, so the down image appears together with the shifted
    // position.
    const bool downLook = m_state == 2 || m_state == 3 || (m_state == 4 && !hasClickHandler());
    const bool hot = m_hotIndex != -1 && m_mouseInControl && Enabled();
    // The down image comes first. Without a disabled image the list draws the normal one with its
    // enabled flag off; with one, a disabled button shows that image as enabled.
    if (downLook && m_downIndex != -1) {
        m_images->Draw(Canvas(), Rect.Left, Rect.Top, m_downIndex, true);
    } else if (m_disabledIndex == -1) {
        m_images->Draw(Canvas(), Rect.Left, Rect.Top, hot ? m_hotIndex : m_imageIndex, Enabled());
    } else if (!Enabled()) {
        m_images->Draw(Canvas(), Rect.Left, Rect.Top, m_disabledIndex, true);
    } else {
        m_images->Draw(Canvas(), Rect.Left, Rect.Top, hot ? m_hotIndex : m_imageIndex, true);
    }
}

void TRzToolButton::DrawToolCaption(TRect Rect)
{
    if (!m_showCaption)
        return;
    TCanvas* canvas = Canvas();
    // A clear brush keeps the text from painting a box behind itself; it is made solid again at
    // the end for later drawing on this canvas.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(Font());
    if (m_state == 2 && m_visualStyle != vsGradient)
        canvas->Font()->SetColor(clHighlightText);
    // Tested after the pressed colour, so that disabled wins.
    if (!Enabled())
        canvas->Font()->SetColor(clBtnShadow);
    UINT flags = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS;
    if (UseRightToLeftAlignment())
        flags |= DT_RTLREADING;
    RECT rect = Rect;
    const String& caption = Caption();
    DrawTextW(canvas->Handle(), caption.c_str(), int(caption.size()), &rect, flags);
    canvas->Brush()->SetStyle(bsSolid);
}

void TRzToolButton::Paint()
{
    // State 1 follows Enabled here, at paint time. Disabling also drops a drag in progress;
    // enabling again restores 3 for a grouped button that is down, otherwise 0.
    if (!Enabled()) {
        m_state = 1;
        m_dragging = false;
    } else if (m_state == 1) {
        m_state = m_down && m_groupIndex != 0 ? 3 : 0;
    }
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    DrawButtonBorder(r);
    if (!m_transparent) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }
    // A held-down button gets a pattern of its colour and a lighter one, except when it is flat
    // and under the mouse.
    if (m_visualStyle != vsGradient && m_state == 3 && !(m_flat && m_mouseInControl)) {
        TBitmap* pattern = m_transparent ? AllocPatternBitmap(clBtnFace, clBtnHighlight)
                                         : AllocPatternBitmap(Color(), LighterColor(Color(), 20));
        canvas->Brush()->SetBitmap(pattern);
        canvas->FillRect(r);
        // The bitmap is taken off the brush so that later fills do not use the pattern.
        canvas->Brush()->SetBitmap(nullptr);
    }
    if (m_toolStyle == tsDropDown)
        DrawDropDown();
    TRect imageRect;
    TRect textRect;
    // Runs after the state has been settled above, since the pressed shift depends on m_state.
    CalcLayout(imageRect, textRect);
    DrawImage(imageRect);
    DrawToolCaption(textRect);
}

void TRzToolButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        // The designer shows no hover look, so m_mouseInControl stays as it is.
        if (ComponentState().Contains(csDesigning)) {
            TGraphicControl::Dispatch(Message);
            return;
        }
        m_mouseInControl = true;
        TGraphicControl::Dispatch(Message);
        if (hotTracking())
            Repaint();
        return;
    case CM_MOUSELEAVE:
        // While the menu is up the cursor leaves, but the button still shows it open.
        if (!m_droppingDown)
            m_mouseInControl = false;
        TGraphicControl::Dispatch(Message);
        if (hotTracking())
            Repaint();
        return;
    case CM_BUTTONPRESSED:
        // When the helper reports that this button must give way to another in its group, only the
        // look is reset here.
        if (FollowGroupPress(Message, this, m_groupIndex, m_down, m_allowAllUp)) {
            m_state = 0;
            Invalidate();
        }
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && Enabled() && Visible() && Parent() && Parent()->IsVisibleOnScreen()) {
            // The accelerator clicks if there is something to click; a drop-down button without a
            // handler opens its menu instead.
            if (m_toolStyle == tsButton || hasClickHandler())
                Click();
            else
                DropDown();
            // Marks the key as handled, so it is not offered to other controls.
            Message.Result = 1;
            return;
        }
        TGraphicControl::Dispatch(Message);
        return;
    case CM_TEXTCHANGED:
        TGraphicControl::Dispatch(Message);
        ApplyToolbarSettings();
        Invalidate();
        return;
    case CM_TOOLBARSHOWCAPTIONSTATE:
    case CM_TOOLBARBUTTONLAYOUTSTATE:
    case CM_TOOLBARBUTTONSIZESTATE:
    case CM_TOOLBARVISUALSTYLESTATE:
        // Only a tool-bar container parent answers these, and no such container exists here.
        return;
    default:
        TGraphicControl::Dispatch(Message);
    }
}

const TPropertyTable* TRzToolButton::PublishedProperties() const
{
    return TransparentPropertyTable<TRzToolButton>();
}
