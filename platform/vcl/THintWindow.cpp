/*
 * Measures, places and paints a popup window holding a hint text. CalcHintRect gives the size, the
 * caller positions that rectangle on the screen, and ActivateHint stores the text as the caption
 * and shows the window. Paint then draws the caption with the same wrapping flags as the
 * measurement, so the lines break alike.
 */
#include <platform/vcl/THintWindow.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/TApplication.h>

String GetShortHint(const String& hint)
{
    // "Save|Saves the file" gives "Save"; a hint starting with the bar gives an empty text.
    const size_t bar = hint.find(u'|');
    return bar == String::npos ? hint : hint.substr(0, bar);
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetVisible(false);
    SetColor(Application->HintColor);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
}

// A text measuring 80 by 13 gives 86 by 15: the border takes one pixel on each side, and Paint
// insets the text by two more at left and right, leaving it the 80 measured.
TRect THintWindow::CalcHintRect(int max_width, const String& hint)
{
    RECT rect{0, 0, max_width, 0};
    const HDC dc = GetDC(nullptr);
    {
        // The inner block ends the canvas's use of the screen DC before that DC is released.
        const TCanvasPaint measuring(*Canvas(), dc);
        Canvas()->Font()->Assign(Font());
        DrawTextW(Canvas()->Handle(), hint.c_str(), int(hint.size()), &rect,
                  DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    ReleaseDC(nullptr, dc);
    // Room for the border and a margin of two pixels each side.
    return TRect(0, 0, rect.right + 6, rect.bottom + 2);
}

void THintWindow::ActivateHint(const TRect& rect, const String& hint)
{
    SetCaption(hint);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    Invalidate();
}

void THintWindow::Paint()
{
    TRect rect = ClientRect();
    rect = TRect(rect.Left + 2, rect.Top, rect.Right - 2, rect.Bottom);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->SetColor(clInfoText);
    RECT r = rect;
    DrawTextW(Canvas()->Handle(), Caption().c_str(), int(Caption().size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
