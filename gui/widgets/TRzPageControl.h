// The tab control with one page per tab: the pages fill the card, only the active one shows, and the tabs are
// rebuilt from the pages whenever a page changes. Pages may hide their tab (the wizards switch such pages from
// code), carry their own colour and be reordered. GUI thread only.
#pragma once

#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/TRzTabSheet.h>

#include <vector>

class TRzPageControl : public TRzCustomTabControl {
public:
    explicit TRzPageControl(TComponent* AOwner);
    ~TRzPageControl() override;

    virtual TRzTabSheet* GetPage(int Index) const { return m_pages.at(size_t(Index)); }
    TRzTabSheet* Pages(int Index) const { return GetPage(Index); }
    virtual int GetPageCount() const { return int(m_pages.size()); }
    int PageCount() const { return GetPageCount(); }
    TRzTabSheet* ActivePage() const { return m_activePage; }
    // A page of another control is ignored; a page without a tab is switched to directly.
    virtual void SetActivePage(TRzTabSheet* Page);
    TRzTabSheet* ActivePageDefault() const { return m_activePageDefault; }
    void SetActivePageDefault(TRzTabSheet* Page);
    virtual int GetActivePageIndex() const { return m_activePage ? m_activePage->PageIndex() : -1; }
    int ActivePageIndex() const { return GetActivePageIndex(); }
    virtual void SetActivePageIndex(int Index);
    // On, a hidden page gives up its window (its controls keep their state) and gets a new one when shown; switching
    // it on ends the windows of all pages but the active one at once.
    bool SaveResources() const { return m_saveResources; }
    // A dock site takes each docked control into a sheet of its own. CM_DOCKCLIENT (lParam: the TControl)
    // docks one, CM_UNDOCKCLIENT (lParam: the TControl) lets it float again and frees its sheet, and
    // CM_DOCKNOTIFICATION (wParam: the client, lParam: the TMessage it received) keeps the sheet's caption
    // (WM_SETTEXT) and tab (CM_VISIBLECHANGED) in step with the client.
    bool DockSite() const { return m_dockSite; }
    void SetDockSite(bool Value) { m_dockSite = Value; }
    virtual void SetSaveResources(bool Value);
    bool DblClickUndocks() const { return m_dblClickUndocks; }
    void SetDblClickUndocks(bool Value) { m_dblClickUndocks = Value; }

    // The next page after CurPage round the list (with a tab, when asked), or null.
    TRzTabSheet* FindNextPage(TRzTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward);
    // The tab list again from the pages, the selection following the active page.
    void UpdateTabs();

    void SetUseColoredTabs(bool Value) override;
    void CloseActiveTab() override;
    void MoveTab(int NewIndex) override;
    void HideAllTabs() override;
    void ShowAllTabs() override;
    void Dispatch(TMessage& Message) override;

protected:
    void DoChanging(int NewIndex, bool& AllowChange) override;
    void RequestLayout() override { UpdateTabs(); }
    bool DoPaintCardBackground(TCanvas* Canvas, int Row, const TRect& Rect) override;
    void Change() override;
    void PageChange() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;

private:
    bool savesResources() const;
    friend class TRzTabSheet;
    void insertPage(TRzTabSheet* Page);
    void removePage(TRzTabSheet* Page);
    void movePage(TRzTabSheet* Page, int NewIndex);
    int indexOfPage(const TRzTabSheet* Page) const;
    void ChangeActivePage(TRzTabSheet* NewPage);
    TRzTabSheet* pageOfTab(int TabIndex) const;
    // The sheet of ours that holds Client, or null.
    TRzTabSheet* pageOfClient(TControl* Client) const;
    void dockClient(TControl* Client);
    void undockClient(TControl* Client);
    void dockNotification(TControl* Client, const TMessage& ClientMessage);

    std::vector<TRzTabSheet*> m_pages;
    TRzTabSheet* m_activePage = nullptr;
    TRzTabSheet* m_activePageDefault = nullptr;
    bool m_saveResources = false;
    bool m_dblClickUndocks = true;
    bool m_dockSite = false;
    bool m_inLoaded = false;
    bool m_updating = false;
};
