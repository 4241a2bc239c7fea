/*
 * Keeps an ordered list of pages and mirrors those with a visible tab into the base control's tab
 * list. A selection normally travels from SetActivePage through the tab index to DoChanging, which
 * maps the tab back to its page and lets ChangeActivePage swap the two pages; a page without a tab
 * goes to ChangeActivePage directly. Any change to the pages ends in UpdateTabs, which rebuilds
 * the whole tab list under a re-entry flag. While Loaded runs, a second flag keeps the change
 * events silent. Docked controls each get a sheet of their own, which lives as long as the
 * docking.
 */
#include <gui/widgets/TRzPageControl.h>

#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <algorithm>

TRzPageControl::TRzPageControl(TComponent* AOwner) : TRzCustomTabControl(AOwner)
{
    m_controlStyle -= TControlStyle{csAcceptsControls};
    m_controlStyle += TControlStyle{csOpaque};
    SetHeight(150);
}

TRzPageControl::~TRzPageControl()
{
    // Pages can outlive this body, so their back pointers are cleared first; otherwise a page
    // freed later would still point to a control that is gone.
    for (TRzTabSheet* page : m_pages)
        page->m_pageControl = nullptr;
    m_pages.clear();
}

// Gives -1 for null or for a page that is not in the list; FindNextPage relies on that to pick its
// starting point.
int TRzPageControl::indexOfPage(const TRzTabSheet* Page) const
{
    auto found = std::find(m_pages.begin(), m_pages.end(), Page);
    return found == m_pages.end() ? -1 : int(found - m_pages.begin());
}

void TRzPageControl::insertPage(TRzTabSheet* Page)
{
    HandleNeeded();
    // The page is in the list and points back here before the rebuild, because UpdateTabs walks
    // the list and SetActivePage ignores a page whose back pointer names another control.
    m_pages.push_back(Page);
    Page->m_pageControl = this;
    UpdateTabs();
}

void TRzPageControl::removePage(TRzTabSheet* Page)
{
    // Deselecting comes first, while the page is still listed and linked, so m_activePage cannot
    // be left pointing at a removed page. The default page is dropped for the same reason before
    // the tabs are rebuilt.
    if (m_activePage == Page)
        SetActivePage(nullptr);
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), Page), m_pages.end());
    if (m_activePageDefault == Page)
        m_activePageDefault = nullptr;
    UpdateTabs();
    Page->m_pageControl = nullptr;
}

void TRzPageControl::movePage(TRzTabSheet* Page, int NewIndex)
{
    // NewIndex counts positions after the page has been taken out: moving A to 2 in A B C D leaves
    // B C D and then gives B C A D. It must lie between 0 and PageCount() - 1. The tabs are not
    // rebuilt here.
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), Page), m_pages.end());
    m_pages.insert(m_pages.begin() + NewIndex, Page);
}

TRzTabSheet* TRzPageControl::pageOfTab(int TabIndex) const
{
    for (TRzTabSheet* page : m_pages) {
        // A page without a tab has the index -1, so the extra test keeps a request for no tab from
        // matching the first hidden page.
        if (page->TabIndex() == TabIndex && TabIndex != -1)
            return page;
    }
    return nullptr;
}

void TRzPageControl::UpdateTabs()
{
    // Rebuilding sets the selection, which may ask for a rebuild again.
    if (m_updating)
        return;
    m_updating = true;
    try {
        Tabs()->Clear();
        for (const TRzTabSheet* page : m_pages) {
            // Hidden pages get no entry, so tab and page indexes drift apart: with the second of
            // three pages hidden, the third page becomes tab 1, not 2.
            if (!page->TabVisible())
                continue;
            auto tab = std::make_unique<TRzTabData>();
            tab->Caption = page->Caption();
            tab->Color = page->Color();
            tab->Enabled = page->TabEnabled();
            tab->Hint = page->Hint();
            tab->ImageIndex = page->ImageIndex();
            tab->DisabledIndex = page->DisabledIndex();
            Tabs()->Add(std::move(tab));
        }
        if (m_activePage) {
            const int index = m_activePage->TabIndex();
            if (index == -1)
                SetTabIndex(-1);
            else if (index != TabIndex())
                SetTabIndex(index);
        }
    } catch (...) {
        // The flag must fall on this path too, or each later rebuild would return at once and the
        // tabs would stay as they are.
        m_updating = false;
        throw;
    }
    m_updating = false;
    // The inherited version is named on purpose: the override in this class calls UpdateTabs, and
    // with the flag already down that would recurse without end.
    TRzCustomTabControl::RequestLayout();
}

void TRzPageControl::SetActivePage(TRzTabSheet* Page)
{
    if (Page && Page->m_pageControl != this)
        return;
    if (Page)
        Page->TControl::SetVisible(true);
    // During streaming the page is only remembered; Loaded makes the real selection once the pages
    // and their tabs are there.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        m_activePage = Page;
        return;
    }
    // No tab index leads to such a page, since pageOfTab answers null for -1, so the swap and its
    // event are done here instead of through DoChanging.
    if (!Page || !Page->TabVisible()) {
        ChangeActivePage(Page);
        PageChange();
    }
    SetTabIndex(Page ? Page->TabIndex() : -1);
}

void TRzPageControl::SetActivePageDefault(TRzTabSheet* Page)
{
    if (m_activePageDefault == Page)
        return;
    m_activePageDefault = Page;
    // Asks to be told when the page is freed, so that Notification can clear the pointer even if
    // the page never belonged to this control.
    if (Page)
        Page->FreeNotification(this);
}

void TRzPageControl::SetActivePageIndex(int Index)
{
    // An index outside the list is not dropped but goes on as a tab index, so -1 asks for no
    // selected tab.
    if (Index >= 0 && Index < PageCount())
        SetActivePage(m_pages[size_t(Index)]);
    else
        SetTabIndex(Index);
}

void TRzPageControl::ChangeActivePage(TRzTabSheet* NewPage)
{
    // Makes a repeated call harmless: SetActivePage(nullptr) comes here directly and may arrive
    // again when the tab index changes to -1.
    if (NewPage == m_activePage)
        return;
    TCustomForm* form = GetParentForm(this);
    bool focusInOldPage = false;
    // Asked before anything is hidden, because hiding the old page can move the form's active
    // control and the answer would be lost.
    if (form && m_activePage && form->ActiveControl()) {
        TWinControl* active = form->ActiveControl();
        focusInOldPage = active == m_activePage || m_activePage->ContainsControl(active);
    }
    if (NewPage) {
        NewPage->BringToFront();
        NewPage->TControl::SetVisible(true);
        // A page whose window was given up gets a new one as it shows.
        if (HandleAllocated())
            NewPage->HandleNeeded();
    }
    TRzTabSheet* old = m_activePage;
    if (old)
        old->TControl::SetVisible(false);
    // Set before the focus moves, since the WM_SETFOCUS handler below reads m_activePage and must
    // find the new page.
    m_activePage = NewPage;
    if (focusInOldPage && NewPage) {
        // The focus follows into the page now shown, or stays on the control when the page takes none.
        if (TWinControl* first = NewPage->FindNextControl(nullptr, true, true, false))
            first->SetFocus();
        else if (CanFocus())
            SetFocus();
    }
    // Only now: the old page may have held the focus until it moved on.
    if (old && savesResources())
        old->DestroyHandle();
}

void TRzPageControl::SetSaveResources(bool Value)
{
    if (m_saveResources == Value)
        return;
    m_saveResources = Value;
    // Switching the option off creates no windows here; ChangeActivePage gives each page its
    // window when it is next shown.
    if (!savesResources())
        return;
    for (TRzTabSheet* page : m_pages) {
        if (page != m_activePage)
            page->DestroyHandle();
    }
}

bool TRzPageControl::savesResources() const
{
    return m_saveResources && !ComponentState().Contains(csDesigning);
}

void TRzPageControl::DoChanging(int NewIndex, bool& AllowChange)
{
    // While loading, the inherited part and its event are skipped, so AllowChange keeps the
    // caller's value. Otherwise a refusal there leaves the old page in place.
    if (!m_inLoaded)
        TRzCustomTabControl::DoChanging(NewIndex, AllowChange);
    if (AllowChange)
        ChangeActivePage(pageOfTab(NewIndex));
}

void TRzPageControl::Change()
{
    if (!m_inLoaded)
        TRzCustomTabControl::Change();
}

void TRzPageControl::PageChange()
{
    if (!m_inLoaded)
        TRzCustomTabControl::PageChange();
}

void TRzPageControl::CloseActiveTab()
{
    TRzTabSheet* page = m_activePage;
    if (!page)
        return;
    // Read before the delete, which can change the selection. Closing tab 2 then selects tab 1,
    // while closing tab 0 asks for index 0 again.
    const int index = TabIndex();
    delete page;
    SetTabIndex(index > 0 ? index - 1 : index);
}

void TRzPageControl::MoveTab(int NewIndex)
{
    if (m_activePage)
        m_activePage->SetPageIndex(NewIndex);
}

void TRzPageControl::HideAllTabs()
{
    for (TRzTabSheet* page : m_pages)
        page->SetTabVisible(false);
}

void TRzPageControl::ShowAllTabs()
{
    for (TRzTabSheet* page : m_pages)
        page->SetTabVisible(true);
}

TRzTabSheet* TRzPageControl::FindNextPage(TRzTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    int start = indexOfPage(CurPage);
    // With no known starting page the first step must land on an end of the list: for three pages,
    // forward goes from 2 to 0 and backward from 0 to 2.
    if (start == -1)
        start = GoForward ? count - 1 : 0;
    int i = start;
    for (int k = 0; k < count; ++k) {
        // Adding count before subtracting keeps the left side of % from going negative: from 0 of
        // 3 backward, (0 + 3 - 1) % 3 is 2. Reaching the start again ends the search, so a lone
        // page yields null.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        if (i == start)
            break;
        if (!CheckTabVisible || m_pages[size_t(i)]->TabVisible())
            return m_pages[size_t(i)];
    }
    return nullptr;
}

void TRzPageControl::SelectNextPage(bool GoForward)
{
    if (TRzTabSheet* page = FindNextPage(m_activePage, GoForward, true))
        SetActivePage(page);
}

void TRzPageControl::SetUseColoredTabs(bool Value)
{
    // The old state is read before the inherited call changes it. Switching off sends the colour
    // message, whose handler then overwrites the pages' own colours with that of the control.
    const bool was = UseColoredTabs();
    TRzCustomTabControl::SetUseColoredTabs(Value);
    if (was && !Value)
        Perform(CM_COLORCHANGED, 0, 0);
}

bool TRzPageControl::DoPaintCardBackground(TCanvas* Canvas, int Row, const TRect& Rect)
{
    if (TRzCustomTabControl::DoPaintCardBackground(Canvas, Row, Rect))
        return true;
    if (Row != 0 || !m_activePage || TabIndex() < 0)
        return false;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(m_activePage->Color());
    Canvas->FillRect(Rect);
    return true;
}

void TRzPageControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGKEY: {
        TRzCustomTabControl::Dispatch(Message);
        // GetKeyState is negative while a key is held, so this lets only Ctrl+Tab through, and
        // only if the inherited handling left it unanswered. Shift turns the direction round.
        if (Message.Result != 0 || Message.WParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0)
            return;
        TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        // The key is taken only when the focus is on this control or inside it, so other page
        // controls on the form keep still.
        if (!focused || (focused != this && !ContainsControl(focused)))
            return;
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        Message.Result = 1;
        return;
    }
    case WM_SETFOCUS:
        TRzCustomTabControl::Dispatch(Message);
        if (m_activePage && !m_activePage->TabVisible()) {
            if (TWinControl* first = m_activePage->FindNextControl(nullptr, true, true, false))
                first->SetFocus();
        }
        return;
    case CM_DOCKCLIENT:
        if (!m_dockSite)
            break;
        Message.Result = 0;
        dockClient(reinterpret_cast<TControl*>(Message.LParam));
        return;
    case CM_UNDOCKCLIENT:
        if (!m_dockSite)
            break;
        Message.Result = 0;
        undockClient(reinterpret_cast<TControl*>(Message.LParam));
        return;
    case CM_DOCKNOTIFICATION:
        // Needs no dock site test, because pageOfClient finds nothing for a control that is not in
        // one of the sheets. The message still goes on to the inherited handler.
        dockNotification(reinterpret_cast<TControl*>(Message.WParam), *reinterpret_cast<TMessage*>(Message.LParam));
        break;
    case CM_COLORCHANGED:
        if (!UseColoredTabs()) {
            for (TRzTabSheet* page : m_pages)
                page->TControl::SetColor(Color());
        }
        TRzCustomTabControl::Dispatch(Message);
        return;
    default:
        break;
    }
    TRzCustomTabControl::Dispatch(Message);
}

void TRzPageControl::Loaded()
{
    // Set before the inherited part: its layout request rebuilds the tabs, which selects the streamed page.
    m_inLoaded = true;
    try {
        TRzCustomTabControl::Loaded();
        EnsureLayout();
        SetTabIndex(-1);
        TRzTabSheet* target = m_activePage;
        // The default page wins over the streamed one. The streamed page is hidden here because
        // m_activePage is cleared next, and ChangeActivePage would no longer know it as the old
        // page.
        if (m_activePageDefault && m_activePageDefault != m_activePage) {
            if (m_activePage)
                m_activePage->TControl::SetVisible(false);
            target = m_activePageDefault;
        }
        // Cleared so that UpdateTabs selects nothing and ChangeActivePage does not return early
        // for a target that was already recorded as active.
        m_activePage = nullptr;
        UpdateTabs();
        SetActivePage(target);
    } catch (...) {
        m_inLoaded = false;
        throw;
    }
    m_inLoaded = false;
}

void TRzPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TRzCustomTabControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_activePageDefault)
        m_activePageDefault = nullptr;
}

void TRzPageControl::CreateParams(TCreateParams& Params)
{
    TRzCustomTabControl::CreateParams(Params);
    // Keeps the control's own painting out of the page windows that cover the card, which would
    // otherwise flicker.
    Params.Style |= WS_CLIPCHILDREN;
}

// --- docking -----------------------------------------------------------------------------------------------

TRzTabSheet* TRzPageControl::pageOfClient(TControl* Client) const
{
    for (TRzTabSheet* page : m_pages) {
        // Only a direct child of a sheet counts as a client; a control nested deeper gives null.
        if (Client && Client->Parent() == page)
            return page;
    }
    return nullptr;
}

void TRzPageControl::dockClient(TControl* Client)
{
    if (!Client)
        return;
    auto* sheet = New<TRzTabSheet>(this);
    if (dynamic_cast<TCustomForm*>(Client))
        sheet->SetCaption(Client->Caption());
    // The sheet exists only for this client, so a failure while linking or reparenting frees it
    // again and passes the error on.
    try {
        sheet->SetPageControl(this);
        Client->SetParent(sheet);
    } catch (...) {
        delete sheet;
        throw;
    }
    // A client docked while hidden gets a sheet without a tab and does not become the active page;
    // CM_VISIBLECHANGED brings the tab later.
    sheet->SetTabVisible(Client->Visible());
    if (Client->Visible())
        SetActivePage(sheet);
    Client->SetAlign(alClient);
}

void TRzPageControl::undockClient(TControl* Client)
{
    TRzTabSheet* page = pageOfClient(Client);
    if (!page)
        return;
    Client->SetAlign(alNone);
    // The client must leave the sheet before the sheet is deleted, since a windowed control
    // destroys its children with it.
    Client->SetParent(nullptr);
    if (ComponentState().Contains(csDestroying))
        return;
    // Moves on to a neighbour with a tab while the sheet is still listed, as its place is the
    // starting point of the search.
    if (page == m_activePage)
        SelectNextPage(true);
    delete page;
}

void TRzPageControl::dockNotification(TControl* Client, const TMessage& ClientMessage)
{
    TRzTabSheet* page = pageOfClient(Client);
    if (!page)
        return;
    if (ClientMessage.Msg == WM_SETTEXT) {
        const auto* text = reinterpret_cast<const char16_t*>(ClientMessage.LParam);
        const String caption = text ? String(text) : String();
        // Only the first line becomes the caption: "Log\r\nmore" gives "Log". Without a line break
        // find_first_of returns npos, and substr keeps the whole text.
        page->SetCaption(caption.substr(0, caption.find_first_of(u"\r\n")));
    } else if (ClientMessage.Msg == CM_VISIBLECHANGED) {
        page->SetTabVisible(Client->Visible());
    }
}
