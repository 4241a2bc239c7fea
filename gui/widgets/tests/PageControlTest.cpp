// The page control and its sheets: pages without tabs switched from code, the default page after loading,
// Ctrl+Tab, hidden tabs, the page guards, the colour rules, closing and moving pages.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzPageControl.h>

#include <platform/vcl/Exception.h>

#include <string>

namespace {

class PageControl : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        form->SetBounds(0, 0, 400, 300);
    }
    // The simulated key states are released before the base class tears down, so a test that stops
    // with Ctrl or Shift held does not affect the next one.
    void TearDown() override
    {
        SetKeyDown(VK_CONTROL, false);
        SetKeyDown(VK_SHIFT, false);
        WidgetForm::TearDown();
    }
    // Tab visibility is set before the page joins the control, so a page without a tab does not
    // get one in passing. The events are hooked up last, which keeps the insertions out of the
    // log.
    TRzPageControl* make(int count, bool withTabs = true)
    {
        auto* pages = New<TRzPageControl>(form);
        pages->SetParent(form);
        pages->SetBounds(0, 0, 300, 200);
        for (int i = 0; i < count; ++i) {
            auto* page = New<TRzTabSheet>(form);
            // The caption's digit is a single character counted up from '0', so captions are right
            // for at most ten pages.
            page->SetCaption(u"Page " + String(1, char16_t(u'0' + i)));
            page->SetTabVisible(withTabs);
            page->SetPageControl(pages);
            sheets.push_back(page);
        }
        watch(pages);
        return pages;
    }
    // Every event appends one short entry, so a single string comparison checks both which events
    // came and their order. The changing handler leaves its flag alone and so refuses nothing.
    void watch(TRzPageControl* pages)
    {
        pages->OnChanging = [this](TObject*, int index, bool&) { log += "changing " + std::to_string(index) + ";"; };
        pages->OnChange = [this](TObject*) { log += "change;"; };
        pages->OnPageChange = [this](TObject*) { log += "page;"; };
        pages->OnTabOrderChange = [this](TObject*, int from, int to) {
            log += "order " + std::to_string(from) + " " + std::to_string(to) + ";";
        };
    }
    // The form owns the edit while the page is its parent, so a test can move the edit elsewhere,
    // as the docking test does.
    TRzEdit* editOn(TRzTabSheet* page)
    {
        auto* edit = New<TRzEdit>(form);
        edit->SetParent(page);
        edit->SetBounds(10, 10, 100, 21);
        return edit;
    }
    // The key message carries VK_TAB alone, so Ctrl and Shift have to be set as key states around
    // the call. A result of 1 means the control took the key.
    int ctrlTab(TRzPageControl* pages, bool shift)
    {
        SetKeyDown(VK_CONTROL, true);
        SetKeyDown(VK_SHIFT, shift);
        const LRESULT result = pages->Perform(CM_DIALOGKEY, VK_TAB, 0);
        SetKeyDown(VK_CONTROL, false);
        SetKeyDown(VK_SHIFT, false);
        return int(result);
    }

    // Sheets stay in the order of creation and are not updated when pages move or close, so an
    // index here can differ from the page index.
    std::vector<TRzTabSheet*> sheets;
    std::string log;
};

TEST_F(PageControl, PagesWithoutTabsSwitchFromCodeAndTakeTheFocus)
{
    auto* pages = make(3, false);
    TRzEdit* first = editOn(sheets[0]);
    TRzEdit* second = editOn(sheets[1]);
    EXPECT_EQ(pages->Tabs()->Count(), 0);
    pages->SetActivePage(sheets[0]);
    // The focus starts inside the page about to be hidden; without that, its move into the second
    // page could not be seen.
    first->SetFocus();
    log.clear();
    pages->SetActivePage(sheets[1]);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    // A page can be active without a tab. The selection stays at -1, and so the log holds the page
    // event alone, without changing or change.
    EXPECT_EQ(pages->TabIndex(), -1);
    EXPECT_EQ(log, "page;");
    EXPECT_TRUE(sheets[1]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    EXPECT_TRUE(second->Focused()) << "the focus goes into the page shown";
    // Focusing the control itself passes the focus on into its tabless page.
    pages->SetFocus();
    EXPECT_TRUE(second->Focused());
}

TEST_F(PageControl, TabbedPagesSwitchThroughTheSelection)
{
    auto* pages = make(3);
    log.clear();
    pages->SetActivePage(sheets[2]);
    EXPECT_EQ(pages->TabIndex(), 2);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    // With tabs the change runs through the selection: first the question, then the tab change,
    // then the page change.
    EXPECT_EQ(log, "changing 2;change;page;");
    pages->SetTabIndex(0);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[2]->Visible());
    // Tab indexes count only the pages with tabs.
    sheets[0]->SetTabVisible(false);
    // Hiding the first tab moves the third page from tab index 2 to 1, while its page index is
    // unaffected.
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(pages->TabIndex(), -1) << "the active page's tab is hidden";
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "the page stays active";
    EXPECT_TRUE(sheets[0]->Visible());
}

TEST_F(PageControl, DefaultPageWinsAfterLoadingWithoutEvents)
{
    TRzPageControl* pages = nullptr;
    // The lambda runs in the loading state. The first sheet is named as active and the third as
    // default, and the default takes over when loading ends.
    LoadComponents(form, [&] {
        pages = New<TRzPageControl>(form);
        pages->SetParent(form);
        for (int i = 0; i < 3; ++i) {
            auto* page = New<TRzTabSheet>(form);
            page->SetPageControl(pages);
            sheets.push_back(page);
        }
        // The handlers are attached before any page is chosen, so events fired during or at the
        // end of loading would show up in the log.
        watch(pages);
        pages->SetActivePage(sheets[0]);
        pages->SetActivePageDefault(sheets[2]);
    });
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_EQ(pages->TabIndex(), 2);
    EXPECT_FALSE(sheets[0]->Visible());
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_EQ(log, "") << "no changing, change or page change while loading ends";
}

TEST_F(PageControl, CtrlTabSkipsPagesWithoutTabsAndWraps)
{
    auto* pages = make(4);
    // The Ctrl+Tab ring is now pages 0, 2 and 3. Starting at 3, two steps forward give 0 and 2,
    // and two steps back give 0 and then 3 again across the start.
    sheets[1]->SetTabVisible(false);
    TRzEdit* edit = editOn(sheets[3]);
    pages->SetActivePage(sheets[3]);
    edit->SetFocus();
    ASSERT_EQ(ctrlTab(pages, false), 1);
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "wraps to the first";
    ctrlTab(pages, false);
    EXPECT_EQ(pages->ActivePage(), sheets[2]) << "skips the page without a tab";
    ctrlTab(pages, true);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    ctrlTab(pages, true);
    EXPECT_EQ(pages->ActivePage(), sheets[3]);
}

TEST_F(PageControl, PageGuards)
{
    auto* pages = make(3);
    try {
        // Page visibility follows the active page, so the setter throws. Reaching the next line
        // means that the guard is gone.
        sheets[0]->SetVisible(true);
        ADD_FAILURE() << "Visible was set";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, u"You cannot change the Visible property of a page");
    }
    // Valid indexes run from 0 to the page count less one. The two values tried lie directly
    // outside, and the message names both the value and the range.
    const std::pair<int, const char16_t*> refused[] = {
        {3, u"3 is an invalid PageIndex value. PageIndex must be between 0 and 2"},
        {-1, u"-1 is an invalid PageIndex value. PageIndex must be between 0 and 2"},
    };
    for (const auto& [index, message] : refused) {
        try {
            sheets[1]->SetPageIndex(index);
            ADD_FAILURE() << index << " was taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, message);
        }
        // A refused index must leave the page where it was; an exception after a partial move
        // would show up here.
        EXPECT_EQ(sheets[1]->PageIndex(), 1);
    }
    EXPECT_EQ(pages->PageCount(), 3);
}

TEST_F(PageControl, ColourRules)
{
    auto* pages = make(2);
    pages->SetColor(TColor(RGB(0x10, 0x20, 0x30)));
    EXPECT_EQ(sheets[0]->Color(), TColor(RGB(0x10, 0x20, 0x30))) << "pages follow without coloured tabs";
    EXPECT_FALSE(pages->UseColoredTabs());
    // The page's colour is compared with the control's. An equal one leaves the tabs plain, and a
    // different one switches coloured tabs on and reaches the page's tab item too.
    sheets[0]->SetColor(TColor(RGB(0x10, 0x20, 0x30)));
    EXPECT_FALSE(pages->UseColoredTabs()) << "the same colour changes nothing";
    sheets[1]->SetColor(clRed);
    EXPECT_TRUE(pages->UseColoredTabs()) << "another colour turns coloured tabs on";
    EXPECT_EQ(pages->Tabs()->Items(1)->Color, clRed);
    // With coloured tabs on, the control's new blue must not overwrite the page's red. Switching
    // them off then copies blue to the page.
    pages->SetColor(clBlue);
    EXPECT_EQ(sheets[1]->Color(), clRed) << "coloured pages keep their own";
    pages->SetUseColoredTabs(false);
    EXPECT_EQ(sheets[1]->Color(), clBlue) << "switched off, the pages take the control's colour again";
}

TEST_F(PageControl, ClosingTheFirstPageSelectsTheNewFirst)
{
    auto* pages = make(3);
    pages->SetActivePage(sheets[0]);
    TRzTabSheet* second = sheets[1];
    // There is no page before the first, so the following one moves up to index 0 and becomes
    // active. Closing the last page further down goes back to the one before it.
    pages->CloseActiveTab();
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(pages->TabIndex(), 0);
    pages->SetActivePage(sheets[2]);
    pages->CloseActiveTab();
    EXPECT_EQ(pages->ActivePage(), second) << "the previous one otherwise";
}

TEST_F(PageControl, MovingTheActiveTabMovesItsPage)
{
    auto* pages = make(3);
    pages->SetActivePage(sheets[0]);
    log.clear();
    // The active tab moves from 0 to 2, so the order of sheets becomes 1, 2, 0. Page, caption and
    // selection all have to make the same move.
    pages->MoveTab(2);
    EXPECT_EQ(pages->Pages(2), sheets[0]);
    EXPECT_EQ(pages->Pages(0), sheets[1]);
    EXPECT_EQ(pages->Tabs()->Items(2)->Caption, u"Page 0");
    EXPECT_EQ(pages->TabIndex(), 2) << "the selection follows the page";
    // The log is searched and not compared as a whole, so other events around the move do not
    // matter.
    EXPECT_NE(log.find("order 0 2;"), std::string::npos) << log;
}

TEST_F(PageControl, DockingAControlMakesASheetForIt)
{
    auto* pages = make(1);
    pages->SetActivePage(sheets[0]);
    TRzEdit* client = editOn(sheets[0]);
    // The edit is built on a sheet by the helper and moved to the form, so it arrives at the page
    // control as an outside control.
    client->SetParent(form);
    // Without DockSite the message must have no effect, so the page count is checked before the
    // property is switched on.
    EXPECT_EQ(pages->Perform(CM_DOCKCLIENT, 0, reinterpret_cast<LPARAM>(client)), 0);
    ASSERT_EQ(pages->PageCount(), 1) << "not a dock site";

    pages->SetDockSite(true);
    pages->Perform(CM_DOCKCLIENT, 0, reinterpret_cast<LPARAM>(client));
    ASSERT_EQ(pages->PageCount(), 2);
    TRzTabSheet* sheet = pages->Pages(1);
    EXPECT_EQ(client->Parent(), sheet);
    EXPECT_EQ(client->Align(), alClient);
    EXPECT_EQ(pages->ActivePage(), sheet) << "a visible client's sheet comes to the front";
    EXPECT_TRUE(sheet->TabVisible());

    // The client tells its host about a new text and its visibility.
    const char16_t* text = u"Music\r\nand more";
    // A dock notification wraps another message: the client travels in the first parameter and a
    // pointer to the original message in the second. The sheet's caption takes the text up to the
    // first line break.
    TMessage setText{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), 0};
    pages->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(&setText));
    EXPECT_EQ(sheet->Caption(), u"Music");
    client->SetVisible(false);
    // Hiding the client takes the sheet's tab away but keeps the sheet, which goes when the client
    // is undocked.
    TMessage visibility{CM_VISIBLECHANGED, 0, 0, 0};
    pages->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(&visibility));
    EXPECT_FALSE(sheet->TabVisible());

    pages->Perform(CM_UNDOCKCLIENT, 0, reinterpret_cast<LPARAM>(client));
    EXPECT_EQ(pages->PageCount(), 1) << "the sheet goes with its client";
    EXPECT_EQ(client->Parent(), nullptr);
    EXPECT_EQ(client->Align(), alNone);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    // The undocked client has no parent left and is deleted here. A component leaves its owner
    // when destroyed, so the form does not free it a second time.
    delete client;
}

TEST_F(PageControl, SavingResourcesEndsHiddenPagesWindowsAndKeepsTheirControls)
{
    auto* pages = make(3);
    TRzEdit* firstEdit = editOn(sheets[0]);
    TRzEdit* secondEdit = editOn(sheets[1]);
    pages->SetActivePage(sheets[0]);
    firstEdit->SetText(u"first");
    secondEdit->SetText(u"second");
    // The hidden page must have a window beforehand, or the checks after SetSaveResources would
    // hold without anything being released.
    ASSERT_TRUE(sheets[1]->HandleAllocated());

    pages->SetSaveResources(true);
    EXPECT_TRUE(sheets[0]->HandleAllocated()) << "the active page keeps its window";
    EXPECT_FALSE(sheets[1]->HandleAllocated());
    EXPECT_FALSE(sheets[2]->HandleAllocated());
    EXPECT_FALSE(secondEdit->HandleAllocated()) << "its controls' windows go with it";

    // The focus sits in the page about to lose its window. It has to reach the new page first,
    // because destroying a window that holds the focus would take the focus with it.
    firstEdit->SetFocus();
    pages->SetActivePage(sheets[1]);
    EXPECT_FALSE(sheets[0]->HandleAllocated()) << "a page hidden gives up its window";
    ASSERT_TRUE(sheets[1]->HandleAllocated()) << "a page shown gets a new one";
    ASSERT_TRUE(secondEdit->HandleAllocated());
    // IsWindowVisible also requires every parent window to be visible, so this covers the
    // recreated sheet as well as the edit. The text must survive the loss of the old window.
    EXPECT_TRUE(IsWindowVisible(secondEdit->Handle()));
    EXPECT_EQ(secondEdit->Text(), u"second");
    EXPECT_TRUE(secondEdit->Focused()) << "the focus moved on before the old page's window went";

    pages->SetActivePage(sheets[0]);
    EXPECT_EQ(firstEdit->Text(), u"first") << "the controls kept their state";

    pages->SetSaveResources(false);
    pages->SetActivePage(sheets[1]);
    EXPECT_TRUE(sheets[0]->HandleAllocated()) << "off: hidden pages keep their windows";
}

} // namespace
