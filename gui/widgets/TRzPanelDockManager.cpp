/*
 * Draws the caption bands of the controls docked in a panel and repaints the panel when the focus
 * may have moved. The constructor puts a hook before the panel's window procedure and the
 * destructor takes it out, so the panel has to outlive this object. PaintDockFrame draws from the
 * current focus each time and keeps no state of its own, which is why a plain repaint is enough to
 * update the colours.
 */
#include <gui/widgets/TRzPanelDockManager.h>

#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/TCanvas.h>

namespace {

constexpr int kGrabberSize = 14;

// The close mark: a cross of two-pixel strokes, the mark a symbol font would give.
void DrawCloseMark(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    // Leaves about two pixels round the cross: a mark of 13 by 11 gives a size of 7, centred three
    // pixels from the left and two from the top.
    const int size = std::min(Rect.Width(), Rect.Height()) - 4;
    if (size <= 0)
        return;
    const int left = Rect.Left + (Rect.Width() - size) / 2;
    const int top = Rect.Top + (Rect.Height() - size) / 2;
    Canvas->Pen()->SetColor(Color);
    Canvas->Pen()->SetWidth(1);
    // Each diagonal is drawn twice, one pixel apart. LineTo leaves out its last pixel, so the end
    // points lie one step beyond the cross.
    for (int shift = 0; shift < 2; ++shift) {
        Canvas->MoveTo(left + shift, top);
        Canvas->LineTo(left + size + shift, top + size);
        Canvas->MoveTo(left + size - 1 + shift, top);
        Canvas->LineTo(left - 1 + shift, top + size);
    }
}

} // namespace

TRzPanelDockManager::TRzPanelDockManager(TRzCustomPanel* DockSite) : TDockTree(DockSite), m_panel(DockSite)
{
    GrabberSize = kGrabberSize;
    m_captionFont.SetName(u"Verdana");
    m_captionFont.SetSize(8);
    if (m_panel->ComponentState().Contains(csDesigning))
        return;
    // The old procedure is saved before it is replaced, because the hook passes each message on to
    // it. The hook captures this object and must not stay behind after it.
    m_oldWndProc = m_panel->WindowProc;
    m_hooked = true;
    m_panel->WindowProc = [this](TMessage& Message) {
        // A click in a client or a command from it may move the focus, and with it the caption colours.
        if (Message.Msg == WM_COMMAND || Message.Msg == WM_MOUSEACTIVATE)
            m_panel->Invalidate();
        m_oldWndProc(Message);
    };
}

TRzPanelDockManager::~TRzPanelDockManager()
{
    if (m_hooked)
        m_panel->WindowProc = m_oldWndProc;
}

void TRzPanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect)
{
    if (!m_panel->ShowDockClientCaptions()) {
        TDockTree::PaintDockFrame(Canvas, Control, ARect);
        return;
    }
    auto* windowed = dynamic_cast<TWinControl*>(Control);
    // A client without a window cannot hold the focus and gets the inactive colours.
    const bool active = windowed && windowed->Focused();
    const TColor band_color = active ? clActiveCaption : clInactiveCaption;
    const TColor text_color = active ? clCaptionText : clInactiveCaptionText;
    const bool vertical = GrabbersOnLeft();
    const TRect band = vertical ? TRect(ARect.Left, ARect.Top, ARect.Left + kGrabberSize, ARect.Bottom)
                                : TRect(ARect.Left, ARect.Top, ARect.Right, ARect.Top + kGrabberSize);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(band_color);
    Canvas->FillRect(band);

    Canvas->Font()->Assign(&m_captionFont);
    Canvas->Font()->SetColor(text_color);
    Canvas->Brush()->SetStyle(bsClear);
    const String& text = Control->Caption();
    if (vertical) {
        // Up the band from its bottom, kept off the mark at its top.
        const HDC dc = Canvas->Handle();
        // Saves the clip, font and text alignment together, so that RestoreDC puts them all back.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, band.Left, band.Top + kGrabberSize, band.Right, band.Bottom);
        const HFONT rotated = CreateRotatedFont(Canvas->Font(), 90);
        SelectObject(dc, rotated);
        SetTextAlign(dc, TA_BASELINE);
        TextOutW(dc, band.Right - 2, band.Bottom - 3, text.c_str(), int(text.size()));
        // Restoring comes before deleting, since a font must not be deleted while it is selected
        // into a device context.
        RestoreDC(dc, saved);
        DeleteObject(rotated);
    } else {
        // Ends where the close mark begins, 15 pixels from the right, so a long caption is cut off
        // before it.
        const TRect clip(band.Left, band.Top, band.Right - 15, band.Bottom);
        Canvas->TextRect(clip, band.Left + 2, band.Top + (kGrabberSize - Canvas->TextHeight(text)) / 2, text);
    }
    const TRect mark = vertical ? TRect(band.Left + 1, band.Top + 1, band.Left + 12, band.Top + 12)
                                : TRect(band.Right - 15, band.Top + 1, band.Right - 2, band.Top + 12);
    DrawCloseMark(Canvas, mark, text_color);
    // The text needed a clear brush; the canvas goes back to a solid one for whatever is painted
    // next.
    Canvas->Brush()->SetStyle(bsSolid);
}
