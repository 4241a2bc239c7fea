// The tab control's companion buttons as controls: made when first needed and placed where the layout puts
// them, painted with their state, the scroller's repeat on the fake clock, the close button with and without
// a handler, and the menu of visible tabs.
#include "TabForm.h"

#include <gui/widgets/TRzTabCloseButton.h>
#include <gui/widgets/TRzTabMenuButton.h>
#include <gui/widgets/TRzTabScroller.h>

#include <platform/vcl/TPopupMenu.h>

#include <ostream>

// Checks the close button, menu button and scroller of a tab control as real child controls,
// driven by mouse messages sent to their own windows. The tests set the tab control's properties
// and call refresh, after which the layout has been worked out and the buttons stand in its
// rectangles. Crowded rows of tabs bring out the scroller. The menu is never shown to a user: a
// scripted desktop records each request and gives an answer that was fixed before the click.
void PrintTo(const TRect& r, std::ostream* out);

namespace {

class TabButtons : public TabForm {
protected:
    // Eleven "Tab" tabs: more than a row of 300 x 200 holds along any edge.
    TRzCustomTabControl* makeCrowded()
    {
        return makeTabs({u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab"});
    }
    static void mouse(TWinControl* control, UINT message, int x, int y)
    {
        // Sent, not posted, so the button has finished handling the message when the call returns.
        // The flag says that the left button is held during a press or a move and no longer held
        // at the release.
        SendMessageW(control->Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELONG(x, y));
    }
    static void clickOn(TWinControl* control)
    {
        mouse(control, WM_LBUTTONDOWN, 2, 2);
        mouse(control, WM_LBUTTONUP, 2, 2);
    }
    static TRect boundsOf(TControl* control)
    {
        // In the parent's coordinates with right and bottom exclusive, the same form as the
        // layout's rectangles it is compared with.
        return TRect(control->Left(), control->Top(), control->Left() + control->Width(),
                     control->Top() + control->Height());
    }
};

TEST_F(TabButtons, MadeOnFirstNeedAndPlacedAtTheLayoutsRectangles)
{
    for (const TRzTabOrientation orientation : {toTop, toLeft, toBottom, toRight}) {
        SCOPED_TRACE(orientation);
        auto* tabs = makeCrowded();
        tabs->SetTabOrientation(orientation);
        tabs->SetFlatColor(clRed);
        EXPECT_EQ(tabs->CloseButton(), nullptr);
        EXPECT_EQ(tabs->MenuButton(), nullptr);
        tabs->SetShowCloseButton(true);
        tabs->SetShowMenuButton(true);
        ASSERT_NE(tabs->CloseButton(), nullptr);
        ASSERT_NE(tabs->MenuButton(), nullptr);
        EXPECT_EQ(tabs->Scroller(), nullptr) << "the scroller waits for a layout that needs it";
        // Whether the tabs overflow is known only once they have been laid out, so the scroller
        // cannot exist before this call.
        refresh();
        ASSERT_NE(tabs->Scroller(), nullptr);
        EXPECT_EQ(boundsOf(tabs->CloseButton()), tabs->CloseButtonRect());
        EXPECT_EQ(boundsOf(tabs->MenuButton()), tabs->MenuButtonRect());
        EXPECT_EQ(boundsOf(tabs->Scroller()), tabs->ScrollerRect());
        EXPECT_TRUE(tabs->Scroller()->Visible());
        const bool horizontal = orientation == toTop || orientation == toBottom;
        // The scroller runs along its tab row: across at the top and bottom edges, down at the
        // sides.
        EXPECT_EQ(tabs->Scroller()->Orientation(), horizontal ? orHorizontal : orVertical);
        EXPECT_EQ(tabs->CloseButton()->FrameColor(), tabs->FrameColor());
        EXPECT_EQ(tabs->Scroller()->FrameColor(), tabs->FrameColor());

        tabs->SetMultiLine(true);
        tabs->SetShowMenuButton(false);
        refresh();
        // Buttons that are no longer needed are hidden and kept, so the pointers to them still
        // work.
        EXPECT_FALSE(tabs->Scroller()->Visible()) << "rows need no scroller";
        EXPECT_FALSE(tabs->MenuButton()->Visible());
        EXPECT_TRUE(tabs->CloseButton()->Visible());
        // Each orientation gets a new control, since the checks for null above hold only until the
        // buttons are first made.
        delete tabs;
    }
}

TEST_F(TabButtons, FacesShowPressAndWhereTheRowCanScroll)
{
    auto* tabs = makeCrowded();
    // With gradients the face would have no single colour to compare a pixel with.
    tabs->SetUseGradients(false);
    tabs->SetShowCloseButton(true);
    refresh();
    TRzTabScroller* scroller = tabs->Scroller();
    ASSERT_NE(scroller, nullptr);
    const int half = scroller->Width() / 2;
    // Both rectangles leave out the one-pixel frame, and the column at half belongs to neither, so
    // ink found in one cannot come from the other arrow.
    const TRect left(1, 1, half, scroller->Height() - 1);
    const TRect right(half + 1, 1, scroller->Width() - 1, scroller->Height() - 1);
    // From here pixel and inkBox read the scroller's own surface, so 0, 0 is its top left corner
    // and not the form's.
    surface = scroller;
    EXPECT_EQ(pixel(0, 0), ColorToRGB(tabs->FrameColor()));
    EXPECT_EQ(pixel(2, 2), ColorToRGB(clWindow)) << "the flat face in the unselected tab colour";
    EXPECT_EQ(inkBox(left, ColorToRGB(clBtnText)), TRect()) << "nothing before the first tab: the arrow is disabled";
    EXPECT_NE(inkBox(right, ColorToRGB(clBtnText)), TRect());
    // One step forward leaves a tab hidden before the row, which is what enables the left arrow.
    tabs->ScrollTabs(true);
    refresh();
    EXPECT_NE(inkBox(left, ColorToRGB(clBtnText)), TRect()) << "enabled once the row has scrolled";

    surface = tabs->CloseButton();
    const TRect inside(1, 1, tabs->CloseButton()->Width() - 1, tabs->CloseButton()->Height() - 1);
    const TRect cross = inkBox(inside, ColorToRGB(clBtnText));
    EXPECT_NE(cross, TRect()) << "the close cross";
    mouse(tabs->CloseButton(), WM_LBUTTONDOWN, 2, 2);
    const TRect pressed = inkBox(inside, ColorToRGB(clBtnText));
    EXPECT_NE(pressed, cross) << "held down, the cross moves";
    mouse(tabs->CloseButton(), WM_LBUTTONUP, 2, 2);
    // The rectangle must match the first one exactly, so the shift lasts only as long as the
    // press.
    EXPECT_EQ(inkBox(inside, ColorToRGB(clBtnText)), cross);
}

TEST_F(TabButtons, ScrollerRepeatsAfter400ThenEvery100Milliseconds)
{
    testkit::FakeClock clock;
    auto* tabs = makeCrowded();
    refresh();
    TRzTabScroller* scroller = tabs->Scroller();
    ASSERT_NE(scroller, nullptr);
    // Three pixels in from the right edge, well inside the half that scrolls forward for a row at
    // the top.
    const int upRight = scroller->Width() - 3;
    mouse(scroller, WM_LBUTTONDOWN, upRight, 3);
    EXPECT_TRUE(scroller->Pressed());
    EXPECT_EQ(tabs->FirstVisibleTab(), 0) << "a press alone does not scroll";
    clock.advance(399);
    EXPECT_EQ(tabs->FirstVisibleTab(), 0);
    clock.advance(1);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    clock.advance(99);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    clock.advance(1);
    EXPECT_EQ(tabs->FirstVisibleTab(), 2);
    // Off the half, the repeat pauses without ending.
    mouse(scroller, WM_MOUSEMOVE, 2, 3);
    // The pointer is now over the other half. The press still belongs to the first half, so
    // neither of them scrolls.
    EXPECT_FALSE(scroller->Down());
    // Three whole intervals pass here without a step.
    clock.advance(300);
    EXPECT_EQ(tabs->FirstVisibleTab(), 2);
    mouse(scroller, WM_MOUSEMOVE, upRight, 3);
    // Back on its half the repeat needs only one interval of 100 ms; the first delay of 400 ms
    // does not start again.
    clock.advance(100);
    EXPECT_EQ(tabs->FirstVisibleTab(), 3);
    mouse(scroller, WM_LBUTTONUP, upRight, 3);
    EXPECT_EQ(tabs->FirstVisibleTab(), 4) << "the release is a click of its own";
    clock.advance(1000);
    EXPECT_EQ(tabs->FirstVisibleTab(), 4) << "the repeat ends with the release";

    mouse(scroller, WM_LBUTTONDOWN, 2, 3);
    // No time passes between press and release, so the single step back from 4 to 3 comes from the
    // release.
    mouse(scroller, WM_LBUTTONUP, 2, 3);
    EXPECT_EQ(tabs->FirstVisibleTab(), 3) << "the other half scrolls back";
}

TEST_F(TabButtons, ScrollerHalvesFollowOrientationAndSequence)
{
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        // Whether the right or upper half moves towards later tabs. With the standard sequence it
        // does except at the right edge, and a reversed sequence turns the direction round, so the
        // last row, right edge and reversed, is forward again.
        bool upRightForward;
    };
    const Case cases[] = {
        {toTop, tsStandard, true},    {toLeft, tsStandard, true}, {toBottom, tsStandard, true},
        {toRight, tsStandard, false}, {toTop, tsReverse, false},  {toRight, tsReverse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " sequence " << c.sequence);
        auto* tabs = makeCrowded();
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabSequence(c.sequence);
        refresh();
        TRzTabScroller* scroller = tabs->Scroller();
        ASSERT_NE(scroller, nullptr);
        const bool horizontal = c.orientation == toTop || c.orientation == toBottom;
        // The up/right half: the right one across, the upper one down the side.
        const TPoint upRight = horizontal ? TPoint(scroller->Width() - 3, 3) : TPoint(3, 3);
        mouse(scroller, WM_LBUTTONDOWN, upRight.X, upRight.Y);
        mouse(scroller, WM_LBUTTONUP, upRight.X, upRight.Y);
        // The row starts at its first tab, so a backward click has nowhere to go and leaves 0,
        // while a forward click gives 1.
        EXPECT_EQ(tabs->FirstVisibleTab(), c.upRightForward ? 1 : 0);
        delete tabs;
    }
}

TEST_F(TabButtons, CloseButtonClosesOnlyWhenTheHandlerAllows)
{
    auto* pages = makePages({u"One", u"Two", u"Three"});
    // The middle page is active, so the captures after closing show which page went and which
    // neighbour took over.
    pages->SetActivePageIndex(1);
    pages->SetShowCloseButton(true);
    refresh();
    TRzTabCloseButton* close = pages->CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->Visible());

    clickOn(close);
    EXPECT_EQ(pages->PageCount(), 3) << "without a handler nothing closes";

    int asked = 0;
    bool allow = false;
    // Both variables are captured by reference, so the test can change the answer later without
    // setting a new handler.
    pages->OnClose = [&](TObject*, bool& AllowClose) {
        ++asked;
        AllowClose = allow;
    };
    clickOn(close);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pages->PageCount(), 3) << "the handler refused";

    mouse(close, WM_LBUTTONDOWN, 2, 2);
    // The press starts on the button but the pointer leaves before the release, and only a release
    // over the button counts as a click.
    mouse(close, WM_MOUSEMOVE, 100, 100);
    mouse(close, WM_LBUTTONUP, 100, 100);
    EXPECT_EQ(asked, 1) << "released away from the button: no click";

    allow = true;
    clickOn(close);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->Pages(0)->Caption(), u"One");
    EXPECT_EQ(pages->Pages(1)->Caption(), u"Three");
    // The page before the closed one becomes active, not "Three", which has moved up into the
    // closed page's index.
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
}

TEST_F(TabButtons, MenuListsTheVisibleTabsAndSelectsTheChosenOne)
{
    testkit::ScriptedDesktop desktop;
    auto* images = New<TCustomImageList>(form);
    auto* tabs = makeTabs({u"General", u"Hidden", u"Music", u"Effects"});
    tabs->SetImages(images);
    // A hidden tab gets no menu item, while the disabled one below is still listed, greyed.
    tabs->Tabs()->Items(1)->Visible = false;
    tabs->Tabs()->Items(2)->Enabled = false;
    tabs->Tabs()->Items(2)->ImageIndex = 4;
    tabs->Tabs()->Items(2)->DisabledIndex = 5;
    tabs->Tabs()->Items(3)->ImageIndex = 6;
    tabs->Tabs()->Items(3)->DisabledIndex = 7;
    tabs->SetTabIndex(3);
    tabs->SetShowMenuButton(true);
    refresh();
    TRzTabMenuButton* button = tabs->MenuButton();
    ASSERT_NE(button, nullptr);

    // The answer has to be in place before the click, because the menu is requested while the
    // click is being handled.
    desktop.answerMenu(1);
    clickOn(button);
    ASSERT_EQ(desktop.menuRequests().size(), 1u);
    const auto& request = desktop.menuRequests().back();
    ASSERT_EQ(request.items.size(), 3u);
    struct Expected {
        const char16_t* caption;
        bool enabled;
        bool checked;
        // A disabled tab shows its DisabledIndex, so "Music" has 5 and not 4, while the enabled
        // "Effects" keeps 6. A tab without an image has -1.
        int imageIndex;
        // The tab's own index, not the item's position in the menu. After the hidden tab the two
        // differ: "Music" is item 1 but tab 2, and selecting by position would pick the wrong tab.
        int tag;
    };
    const Expected expected[] = {
        {u"General", true, false, -1, 0},
        {u"Music", false, false, 5, 2},
        {u"Effects", true, true, 6, 3},
    };
    TPopupMenu* menu = button->Menu();
    EXPECT_EQ(menu->Images(), images);
    ASSERT_EQ(menu->Items()->Count(), 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(request.items[i].caption, expected[i].caption);
        EXPECT_EQ(request.items[i].enabled, expected[i].enabled);
        EXPECT_EQ(request.items[i].checked, expected[i].checked);
        const TMenuItem* item = menu->Items()->Items(int(i));
        EXPECT_EQ(item->ImageIndex(), expected[i].imageIndex);
        EXPECT_EQ(item->Tag(), expected[i].tag);
    }
    // Handles pending messages first, so a choice that travels through the queue has arrived
    // before the tab index is read.
    testkit::Pump();
    EXPECT_EQ(tabs->TabIndex(), 0) << "the chosen item selects its tab";

    desktop.answerMenu(0);
    clickOn(button);
    ASSERT_EQ(menu->Items()->Count(), 3) << "made again, not added to";
    // The check mark has moved from "Effects" to "General" with the selection, so the items are
    // built from the current state at each click.
    EXPECT_TRUE(menu->Items()->Items(0)->Checked());
}

TEST_F(TabButtons, MenuPopsUpAtTheCornerTheOrientationGives)
{
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        // Together with bottom this names the corner of the button where the menu is anchored. For
        // a standard row at the top it is the lower right one, and TPM_RIGHTALIGN makes the menu
        // extend to the left from there.
        bool right;
        bool bottom;
        UINT align;
    };
    const Case cases[] = {
        {toTop, tsStandard, true, true, TPM_RIGHTALIGN},    {toTop, tsReverse, false, true, TPM_LEFTALIGN},
        {toLeft, tsStandard, true, false, TPM_LEFTALIGN},   {toBottom, tsStandard, true, false, TPM_RIGHTALIGN},
        {toBottom, tsReverse, false, false, TPM_LEFTALIGN}, {toRight, tsStandard, false, false, TPM_RIGHTALIGN},
    };
    testkit::ScriptedDesktop desktop;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " sequence " << c.sequence);
        auto* tabs = makeTabs({u"Tab", u"Tab"});
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabSequence(c.sequence);
        tabs->SetShowMenuButton(true);
        refresh();
        TRzTabMenuButton* button = tabs->MenuButton();
        desktop.answerMenu(0);
        clickOn(button);
        ASSERT_FALSE(desktop.menuRequests().empty());
        // One desktop serves all the rows and its requests pile up, so the last one belongs to the
        // current row.
        const auto& request = desktop.menuRequests().back();
        // The menu is placed in screen coordinates, so the button's corner is converted before the
        // two are compared.
        const TPoint corner =
            button->ClientToScreen(TPoint(c.right ? button->Width() : 0, c.bottom ? button->Height() : 0));
        EXPECT_EQ(request.screen.x, corner.X);
        EXPECT_EQ(request.screen.y, corner.Y);
        EXPECT_EQ(request.align, c.align);
        // The next row starts with its own control, and its button is again made and placed from
        // nothing.
        delete tabs;
    }
}

} // namespace
