/*
 * Keeps a page and its tab in agreement with the page control. Changes to colour, images, state or
 * caption end in UpdateTabs through tabsChanged; joining, leaving and reordering are delegated to
 * the page control's insertPage, removePage and movePage. Without a page control the values are
 * just stored.
 */
#include <gui/widgets/TRzTabSheet.h>

#include <gui/widgets/TRzPageControl.h>

#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

TRzTabSheet::TRzTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    m_controlStyle += TControlStyle{csAcceptsControls, csOpaque, csNoDesignVisible};
    // The base method is named because this class's own SetVisible throws.
    TControl::SetVisible(false);
    TControl::SetColor(clBtnFace);
    SetAlign(alClient);
}

TRzTabSheet::~TRzTabSheet()
{
    // The page control must drop its pointer before the page is gone.
    if (m_pageControl)
        m_pageControl->removePage(this);
}

void TRzTabSheet::SetPageControl(TRzPageControl* Value)
{
    if (m_pageControl == Value)
        return;
    if (m_pageControl)
        m_pageControl->removePage(this);
    // The page leaves the old control first, then gets its new parent, and joins the list last.
    // m_pageControl is not assigned in this method.
    SetParent(Value);
    if (Value)
        Value->insertPage(this);
}

int TRzTabSheet::PageIndex() const
{
    return m_pageControl ? m_pageControl->indexOfPage(this) : -1;
}

void TRzTabSheet::SetPageIndex(int Value)
{
    if (!m_pageControl)
        return;
    const int last = m_pageControl->PageCount() - 1;
    // A negative index is refused like one past the end: both would move the page outside the list.
    if (Value < 0 || Value > last)
        throw Exception(Format(u"%d is an invalid PageIndex value. PageIndex must be between 0 and %d", {Value, last}));
    const int old = PageIndex();
    if (old == Value)
        return;
    m_pageControl->movePage(this, Value);
    m_pageControl->UpdateTabs();
    // Reported after the move and the tab update, so a handler sees the new order.
    m_pageControl->DoTabOrderChange(old, Value);
}

int TRzTabSheet::TabIndex() const
{
    if (!m_tabVisible || !m_pageControl)
        return -1;
    // Counts visible tabs before this page: with pages A, B, C and B's tab hidden, C has TabIndex
    // 1 but PageIndex 2.
    int index = 0;
    for (int i = 0; i < m_pageControl->PageCount(); ++i) {
        const TRzTabSheet* page = m_pageControl->Pages(i);
        if (page == this)
            return index;
        if (page->m_tabVisible)
            ++index;
    }
    return -1;
}

void TRzTabSheet::SetColor(TColor Value)
{
    if (Value == Color())
        return;
    if (m_pageControl && !m_pageControl->UseColoredTabs() && Value != m_pageControl->Color())
        m_pageControl->SetUseColoredTabs(true);
    TControl::SetColor(Value);
    tabsChanged();
}

void TRzTabSheet::SetDisabledIndex(int Value)
{
    if (m_disabledIndex == Value)
        return;
    m_disabledIndex = Value;
    tabsChanged();
}

void TRzTabSheet::SetImageIndex(int Value)
{
    if (m_imageIndex == Value)
        return;
    m_imageIndex = Value;
    tabsChanged();
}

void TRzTabSheet::SetTabEnabled(bool Value)
{
    if (m_tabEnabled == Value)
        return;
    m_tabEnabled = Value;
    tabsChanged();
}

void TRzTabSheet::SetTabVisible(bool Value)
{
    if (m_tabVisible == Value)
        return;
    m_tabVisible = Value;
    tabsChanged();
}

void TRzTabSheet::SetVisible(bool /*Value*/)
{
    throw Exception(u"You cannot change the Visible property of a page");
}

void TRzTabSheet::tabsChanged()
{
    if (m_pageControl)
        m_pageControl->UpdateTabs();
}

void TRzTabSheet::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Without these class styles a resize does not by itself invalidate the whole page.
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TRzTabSheet::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // Reports the background as erased; Paint fills it, which avoids flicker.
        Message.Result = 1;
        return;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        tabsChanged();
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

void TRzTabSheet::Paint()
{
    const TRect rect(0, 0, Width(), Height());
    // Stays false without a handler, so the plain fill is the default.
    bool handled = false;
    if (OnPaintBackground)
        OnPaintBackground(this, Canvas(), rect, handled);
    if (handled)
        return;
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(rect);
}
