/*
 * Takes a column one scroll bar wide out of the edit's client area and runs it as a drop button.
 * WM_NCCALCSIZE cuts the column, the frame painting draws its face, and WM_NCHITTEST reports it as
 * client area, so that presses on it arrive as ordinary mouse messages. The hit test leaves its
 * answer in m_overButton, which the cursor and button-press cases read afterwards. A press or
 * Alt+Down goes through DropDown, which holds the button pressed around the two callbacks. With
 * the button hidden, messages go straight to the base class.
 */
#include <gui/widgets/TRzCustomEdit.h>

#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Glyphs.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Window.h>

TRzCustomEdit::TRzCustomEdit(TComponent* AOwner) : FramedEditFamily<TCustomMaskEdit>(AOwner)
{
    m_controlStyle.Include(csCaptureMouse);
}

const TPropertyTable* TRzCustomEdit::PublishedProperties() const
{
    // Built once, on the first call, and chained to the base class's table. The casts are valid
    // because the table is handed out by TRzCustomEdit objects.
    static const TPropertyTable table(FramedEditFamily<TCustomMaskEdit>::PublishedProperties(),
                                      {{u"FlatButtons",
                                        [](const TPersistent& o) -> TPropValue {
                                            return int64_t{static_cast<const TRzCustomEdit&>(o).FlatButtons()};
                                        },
                                        [](TPersistent& o, const TPropValue& v) {
                                            static_cast<TRzCustomEdit&>(o).SetFlatButtons(std::get<int64_t>(v) != 0);
                                        }}});
    return &table;
}

void TRzCustomEdit::SetAlignment(TAlignment Value)
{
    if (m_alignment == Value)
        return;
    m_alignment = Value;
    // Alignment is a window style, set in CreateParams, so an existing window has to be made
    // again. Without a handle the stored value waits for the first creation.
    if (HandleAllocated())
        RecreateWnd();
}

void TRzCustomEdit::SetDropButtonVisible(bool Value)
{
    if (m_dropButtonVisible == Value)
        return;
    m_dropButtonVisible = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TRzCustomEdit::SetFlatButtons(bool Value)
{
    if (m_flatButtons == Value)
        return;
    m_flatButtons = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetFlatButtonColor(TColor Value)
{
    if (m_flatButtonColor == Value)
        return;
    m_flatButtonColor = Value;
    RepaintFrame();
}

void TRzCustomEdit::SetDropButtonLook(int State)
{
    if (!m_dropButtonVisible || m_buttonState == State)
        return;
    m_buttonState = State;
    RepaintFrame();
}

void TRzCustomEdit::SetFrameHot(bool ByMouse, bool Hot)
{
    // The base runs first, so the hot flags that PaintDropButton reads are up to date before the
    // column is redrawn.
    FramedEditFamily<TCustomMaskEdit>::SetFrameHot(ByMouse, Hot);
    // A hot-tracked frame has been redrawn whole; otherwise only a flat button changes its face.
    if (!m_dropButtonVisible || !m_flatButtons || FrameHotTrack() || m_buttonState == 2 || !HandleAllocated())
        return;
    // In client coordinates the column starts at client.Right; the 2 extra pixels take in the
    // edge. With a scroll bar 17 wide and a client 100 wide, x runs from 100 to 119.
    const int column = GetSystemMetrics(SM_CXVSCROLL) + 2;
    const TRect client = ClientRect();
    RedrawWindowFrame(Handle(), TRect(client.Right, client.Top - 2, client.Right + column, client.Bottom + 2));
}

void TRzCustomEdit::DropDown()
{
    if (!m_dropButtonVisible)
        return;
    // Set before anything else, so that a button release or focus loss handled while the popup
    // runs does not raise the button: releaseDropButton checks this flag.
    m_dropping = true;
    SetMouseCapture(true);
    SetDropButtonLook(2);
    try {
        DoDropDown();
        DoCloseUp();
    } catch (...) {
        // An exception from either callback still leaves the button up and the flag clear before
        // it travels on. If DoDropDown throws, DoCloseUp is not called.
        m_dropping = false;
        SetDropButtonLook(0);
        throw;
    }
    SetDropButtonLook(0);
    m_dropping = false;
}

void TRzCustomEdit::DoDropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TRzCustomEdit::DoCloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TRzCustomEdit::releaseDropButton()
{
    // During a drop-down the button stays pressed and DropDown raises it at the end. The mouse
    // capture is given up in both cases.
    if (!m_dropping)
        SetDropButtonLook(0);
    if (MouseCapture())
        SetMouseCapture(false);
}

void TRzCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    FramedEditFamily<TCustomMaskEdit>::KeyDown(Key, Shift);
    // Key is tested after the inherited handling, which gets it by reference and may change it.
    // Shift must be Alt alone: Ctrl+Alt+Down does not drop. Zeroing Key marks the stroke as
    // handled.
    if (m_dropButtonVisible && Key == VK_DOWN && Shift == TShiftState{ssAlt}) {
        DropDown();
        Key = 0;
    }
}

void TRzCustomEdit::PaintFrameExtras(TCanvas* Canvas)
{
    if (!m_dropButtonVisible)
        return;
    // Window coordinates, not client ones. A bordered edit 121 wide with a 17-pixel scroll bar
    // gives an inner area from 2 to 119 and a button from 102 to 119.
    TRect r(0, 0, Width(), Height());
    if (BorderStyle() == bsSingleBorder)
        r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    const HDC dc = Canvas->Handle();
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    const TRect button(r.Right - GetSystemMetrics(SM_CXVSCROLL), r.Top, r.Right, r.Bottom);
    // Lent to PaintDropButton for this one call and taken back even on an exception; at other
    // times the null pointer makes that method draw nothing.
    m_ncCanvas = Canvas;
    try {
        PaintDropButton(button);
    } catch (...) {
        m_ncCanvas = nullptr;
        throw;
    }
    m_ncCanvas = nullptr;
    // Cuts the finished button out of the clip region, so that later drawing on this DC cannot
    // paint over it.
    ExcludeClipRect(dc, button.Left, button.Top, button.Right, button.Bottom);
}

void TRzCustomEdit::PaintDropButton(const TRect& Rect)
{
    TCanvas* canvas = m_ncCanvas;
    if (!canvas)
        return;
    const bool pressed = m_buttonState == 2;
    if (!m_flatButtons) {
        canvas->Brush()->SetColor(clBtnFace);
        RECT r = Rect;
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (pressed)
            state |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled())
            state |= DFCS_INACTIVE;
        DrawFrameControl(canvas->Handle(), &r, DFC_SCROLL, state);
        return;
    }
    // A flat button that is not hot blends into the edit: the edit's own colour and a bare arrow,
    // with no pressed look.
    if (!HotByMouse() && !HotByFocus()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(Rect);
        DrawDropDownArrow(canvas, Rect, 0, false, Enabled());
        return;
    }
    canvas->Brush()->SetColor(m_flatButtonColor);
    TRect inner;
    // On the standard face colour the bevel's light and dark sides swap when pressed; another
    // colour gets a border derived from it. Both return the inner rectangle left to fill.
    if (m_flatButtonColor == clBtnFace)
        inner = pressed ? DrawBevel(canvas, Rect, clBtnShadow, clBtnHighlight, 1, sdAllSides)
                        : DrawBevel(canvas, Rect, clBtnHighlight, clBtnShadow, 1, sdAllSides);
    else
        inner = DrawColorBorder(canvas, Rect, m_flatButtonColor, pressed ? fsStatus : fsPopup);
    canvas->Brush()->SetColor(m_flatButtonColor);
    canvas->FillRect(inner);
    DrawDropDownArrow(canvas, inner, 0, pressed, Enabled());
}

void TRzCustomEdit::Dispatch(TMessage& Message)
{
    if (!m_dropButtonVisible) {
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
        // With WParam set, LParam points to NCCALCSIZE_PARAMS, otherwise to a plain RECT. The
        // column comes off before the base runs, so the base works out its border from the
        // narrowed rectangle: a right edge of 121 becomes 104 first.
        if (Message.LParam) {
            RECT* rect = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                        : reinterpret_cast<RECT*>(Message.LParam);
            rect->right -= GetSystemMetrics(SM_CXVSCROLL);
        }
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        return;
    case WM_NCHITTEST: {
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        // Our window layer answers HTBORDER for every non-client pixel: the column is the part beyond the client
        // area that the edge does not cover, where the platform answers HTNOWHERE.
        POINT point{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        ::ScreenToClient(Handle(), &point);
        const TRect client = ClientRect();
        const bool inColumn = Message.Result == HTNOWHERE || (Message.Result == HTBORDER && point.x >= client.Right &&
                                                              point.y >= client.Top && point.y < client.Bottom);
        m_overButton = inColumn;
        // HTCLIENT makes Windows send WM_LBUTTONDOWN for the column instead of the non-client
        // message, which is what the press cases below rely on.
        if (inColumn)
            Message.Result = HTCLIENT;
        return;
    }
    case WM_SETCURSOR:
        // The low word is the hit-test code. Zero, HTNOWHERE, stops the base from treating the
        // column as text area when it picks a cursor; the high word, the mouse message, is kept.
        if (m_overButton)
            Message.LParam = MAKELONG(0, HIWORD(Message.LParam));
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        return;
    case WM_LBUTTONDOWN:
    // The second of two quick presses arrives as a double click, so it has to drop the button as
    // well.
    case WM_LBUTTONDBLCLK:
        if (m_overButton) {
            if (!Focused() && CanFocus())
                SetFocus();
            DropDown();
            // The press ends here: the edit does not see it and cannot move its caret or start a
            // selection.
            Message.Result = 0;
            return;
        }
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        // If the press did not bring the focus here, no WM_KILLFOCUS will follow to clean up, so
        // the capture and the pressed look are dropped now.
        if (Message.Msg == WM_LBUTTONDOWN && !Focused())
            releaseDropButton();
        return;
    case WM_RBUTTONDOWN:
        if (m_overButton) {
            Message.Result = 0;
            return;
        }
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        return;
    case WM_LBUTTONUP:
        releaseDropButton();
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        return;
    case WM_KILLFOCUS:
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
        releaseDropButton();
        return;
    default:
        FramedEditFamily<TCustomMaskEdit>::Dispatch(Message);
    }
}

void TRzCustomEdit::CreateParams(TCreateParams& Params)
{
    FramedEditFamily<TCustomMaskEdit>::CreateParams(Params);
    // Keeps the edit from painting over child windows, such as the buttons PlaceSideButtons
    // positions.
    Params.Style |= WS_CLIPCHILDREN;
    Params.Style &= ~DWORD(ES_MULTILINE);
    if (m_alignment == taRightJustify)
        Params.Style |= ES_RIGHT;
}

void TRzCustomEdit::ValidateError()
{
    if (OnValidateError) {
        String message;
        OnValidateError(this, message);
        // A handler that leaves the message empty falls through to the standard error; otherwise
        // the exception leaves before the base is reached.
        if (!message.empty()) {
            MessageBeep(0);
            throw EDBEditError(message);
        }
    }
    FramedEditFamily<TCustomMaskEdit>::ValidateError();
}

void TRzCustomEdit::EnabledChanged(TMessage& Message)
{
    FramedEditFamily<TCustomMaskEdit>::EnabledChanged(Message);
    // The arrow is drawn according to Enabled() and lies outside the client area, so the frame
    // itself has to be repainted.
    RepaintFrame();
}

LPARAM TRzCustomEdit::SideMargins(int margin) const
{
    // EM_SETMARGINS takes the left margin in the low word and the right in the high word. A margin
    // of 20 gives 0x00140000 left to right and 0x00000014 right to left.
    return UseRightToLeftAlignment() ? MAKELONG(margin, 0) : MAKELONG(0, margin);
}

bool TRzCustomEdit::PlaceSideButtons(TWinControl* buttons, int width)
{
    if (ComponentState().Contains(csLoading))
        return false;
    const int fontHeight = GetMinFontHeight(Font());
    if (fontHeight > Height()) {
        SetHeight(fontHeight);
        return false;
    }
    // For an edit 100 by 21 and buttons 17 wide, a framed or 3D edit puts them at x 79 and y 0, a
    // plain one at x 82 and y 1, both 18 high.
    if (UseRightToLeftAlignment())
        buttons->SetBounds(0, 0, width, Height() - 3);
    else if (FrameVisible() || Ctl3D())
        buttons->SetBounds(Width() - width - 4, 0, width, Height() - 3);
    else
        buttons->SetBounds(Width() - width - 1, 1, width, Height() - 3);
    return true;
}
