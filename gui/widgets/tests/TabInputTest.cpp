// The tab control's input with the fixed-metrics face: the event order of a click, the veto, the key searches
// (wrapping, Home and End per orientation and sequence, and no endless search without a selectable tab),
// accelerators, hot tracking ended by its timer, scrolling, and dragging a tab: the drop marker's place and
// pixels, the drop that moves a page, the row scrolled while the mouse is beyond its end.
#include "TabForm.h"

#include <gui/widgets/TRzCustomTabControl.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Drives the tab control through window messages, dispatched messages and simulated screen input,
// then checks which tab is selected and which events came. The fixture points the control's
// handlers at one shared string, so a test reads the event order as text and empties the string
// between steps. Timed behaviour runs on a fake clock advanced by hand. Coordinates rest on the
// fixed metrics: tab n spans 35n to 35n + 42, so x 56 meets only tab 1. The function declared here
// prints a rectangle when a comparison fails.
void PrintTo(const TRect& r, std::ostream* out);

namespace {

// log and veto belong to the fixture, not to a control, and SetTabIndex logs too, so a test clears
// log after its own set-up calls.
class TabInput : public TabForm {
protected:
    // "Tab" tabs on 300 x 200, each event logged.
    TRzCustomTabControl* make(std::initializer_list<const char16_t*> captions = {u"Tab", u"Tab", u"Tab"})
    {
        auto* tabs = makeTabs(captions);
        tabs->OnChanging = [this](TObject*, int index, bool& allow) {
            log += "changing " + std::to_string(index) + ";";
            allow = index != veto;
        };
        tabs->OnChange = [this](TObject*) { log += "change;"; };
        tabs->OnPageChange = [this](TObject*) { log += "page;"; };
        tabs->OnTabClick = [this](TObject*) { log += "click;"; };
        return tabs;
    }
    void click(TRzCustomTabControl* tabs, int x, int y)
    {
        SendMessageW(tabs->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x, y));
        SendMessageW(tabs->Handle(), WM_LBUTTONUP, 0, MAKELONG(x, y));
    }
    void key(TRzCustomTabControl* tabs, WORD vk) { SendMessageW(tabs->Handle(), WM_KEYDOWN, vk, 0); }
    // The user's mouse at a client point of the control, as screen input: a running drag's capture takes it.
    static void userMouse(TWinControl* control, MouseAction action, int x, int y)
    {
        const TPoint at = control->ClientToScreen(TPoint(x, y));
        MouseInput input;
        input.action = action;
        input.button = action == MouseAction::Move ? MouseButton::None : MouseButton::Left;
        input.screen = POINT{at.X, at.Y};
        // The key state is that after the action: a release has the left button up, while a move
        // still reports it held, as in a running drag.
        input.keys = action == MouseAction::Release ? 0 : MK_LBUTTON;
        DeliverMouseInput(input);
        testkit::Pump();
    }
    // Presses on the tab at (x, y) and moves on until the drag runs.
    static void startDrag(TWinControl* control, int x, int y)
    {
        userMouse(control, MouseAction::Press, x, y);
        userMouse(control, MouseAction::Move, x + 1, y);
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(control->Dragging());
    }

    std::string log;
    // The index that OnChanging refuses. -2 matches neither a tab nor -1, the value for no
    // selection, so nothing is refused until a test sets it.
    int veto = -2;
};

TEST_F(TabInput, ClickFiresTheEventsInOrder)
{
    auto* tabs = make();
    click(tabs, 56, 8);
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(log, "changing 1;change;page;click;");
    log.clear();
    click(tabs, 56, 8);
    EXPECT_EQ(log, "click;") << "the selected tab again: no change, a click";
    EXPECT_TRUE(tabs->Focused());
    log.clear();
    // The row ends at 2 x 35 + 42 = 112, so x 200 lies on no tab.
    click(tabs, 200, 8);
    EXPECT_EQ(log, "") << "no tab there";
    tabs->Tabs()->Items(2)->Enabled = false;
    click(tabs, 100, 8);
    EXPECT_EQ(tabs->TabIndex(), 1) << "a disabled tab is not taken";
}

TEST_F(TabInput, VetoKeepsIndexRowsAndScroll)
{
    // Ten tabs need 9 x 35 + 42 = 357 pixels, more than the 297 of a row, so they break into two
    // rows. Taking tab 9 would bring its row to the front, so unchanged Row values show that a
    // refused change leaves the rows alone.
    auto* tabs = make({u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab"});
    tabs->SetMultiLine(true);
    tabs->SetTabIndex(0);
    tabs->EnsureLayout();
    std::vector<int> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(tabs->Tabs()->Items(i)->Row);
    veto = 9;
    log.clear();
    tabs->SetTabIndex(9);
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(log, "changing 9;");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tabs->Tabs()->Items(i)->Row, rows[size_t(i)]) << "tab " << i;
}

TEST_F(TabInput, KeySearchesPerOrientationAndSequence)
{
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        int from;
        WORD vk;
        int expected;
    };
    // On the left side the tabs run upwards, so Up goes from 1 to 2 and Home, the top end, finds
    // tab 2; on the right they run downwards. The reverse sequence turns this round. On top and
    // bottom, Down acts as Right and Up as Left. Right from 2 wraps to 0, and from -1 the search
    // begins at tab 0.
    const Case cases[] = {
        {toTop, tsStandard, 2, VK_RIGHT, 0},  {toTop, tsStandard, 0, VK_LEFT, 2}, {toTop, tsStandard, 1, VK_DOWN, 2},
        {toTop, tsReverse, 1, VK_RIGHT, 0},   {toBottom, tsReverse, 1, VK_UP, 2}, {toLeft, tsStandard, 1, VK_UP, 2},
        {toLeft, tsStandard, 1, VK_DOWN, 0},  {toLeft, tsReverse, 1, VK_UP, 0},   {toRight, tsStandard, 1, VK_DOWN, 2},
        {toTop, tsStandard, 1, VK_HOME, 0},   {toTop, tsStandard, 1, VK_END, 2},  {toLeft, tsStandard, 1, VK_HOME, 2},
        {toLeft, tsStandard, 1, VK_END, 0},   {toTop, tsReverse, 1, VK_HOME, 2},  {toLeft, tsReverse, 1, VK_HOME, 0},
        {toTop, tsStandard, -1, VK_RIGHT, 0},
    };
    for (const Case& c : cases) {
        auto* tabs = make();
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabSequence(c.sequence);
        tabs->SetTabIndex(c.from);
        log.clear();
        key(tabs, c.vk);
        EXPECT_EQ(tabs->TabIndex(), c.expected)
            << "orientation " << c.orientation << " sequence " << c.sequence << " from " << c.from << " key " << c.vk;
        // "click;" is six characters long. Each case ends on another tab than it began with, so
        // events have been logged by now.
        EXPECT_EQ(log.substr(log.size() - 6), "click;") << "a key change ends with a tab click";
        delete tabs;
    }
}

TEST_F(TabInput, KeySearchSkipsWhatCannotBeSelectedAndEnds)
{
    auto* tabs = make();
    tabs->SetTabIndex(0);
    tabs->Tabs()->Items(1)->Enabled = false;
    key(tabs, VK_RIGHT);
    EXPECT_EQ(tabs->TabIndex(), 2);
    // From tab 2 the search wraps to 0, which is asked and refused, passes 1 without asking
    // because it is disabled, and is back where it began; hence one entry in log.
    veto = 0;
    log.clear();
    key(tabs, VK_RIGHT);
    EXPECT_EQ(tabs->TabIndex(), 2) << "the veto of every other tab keeps the selection";
    EXPECT_EQ(log, "changing 0;");
    // Without a selection and nothing selectable the search goes round once and stops.
    tabs->SetTabIndex(-1);
    for (int i = 0; i < 3; ++i)
        tabs->Tabs()->Items(i)->Enabled = false;
    log.clear();
    // With index -1 there is no starting tab to come back to, so the search needs another bound
    // than reaching the selection again.
    key(tabs, VK_LEFT);
    EXPECT_EQ(tabs->TabIndex(), -1);
    EXPECT_EQ(log, "");
}

TEST_F(TabInput, AcceleratorsChooseEnabledVisibleTabs)
{
    auto* tabs = make({u"&General", u"&Music", u"&Effects"});
    TMessage message{CM_DIALOGCHAR, u'm', 0, 0};
    tabs->Dispatch(message);
    EXPECT_EQ(message.Result, 1);
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(log, "changing 1;change;page;click;");
    tabs->Tabs()->Items(2)->Enabled = false;
    message = TMessage{CM_DIALOGCHAR, u'e', 0, 0};
    tabs->Dispatch(message);
    EXPECT_EQ(message.Result, 0) << "passed on";
    EXPECT_EQ(tabs->TabIndex(), 1);
}

TEST_F(TabInput, HotTabEndsWithTheTimerWhenTheMouseHasLeft)
{
    testkit::FakeClock clock;
    auto* tabs = make();
    refresh();
    SendMessageW(tabs->Handle(), WM_MOUSEMOVE, 0, MAKELONG(56, 8));
    EXPECT_EQ(tabs->HotTab(), 1);
    // The mouse leaves without another move over the control.
    SetCursorPos(390, 390);
    // The hot tab ends when 60 have passed: at 59 it is still hot. No message tells of the
    // leaving; only the cursor's position, outside the 300 x 200 control, does.
    clock.advance(59);
    EXPECT_EQ(tabs->HotTab(), 1);
    clock.advance(1);
    EXPECT_EQ(tabs->HotTab(), -1);
}

TEST_F(TabInput, ScrollTabsMovesTheFirstVisibleTab)
{
    auto* tabs = make({u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab"});
    tabs->EnsureLayout();
    ASSERT_TRUE(tabs->ScrollerNeeded());
    tabs->ScrollTabs(false);
    EXPECT_EQ(tabs->FirstVisibleTab(), 0) << "nothing before the first";
    tabs->ScrollTabs(true);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    for (int i = 0; i < 10; ++i)
        tabs->ScrollTabs(true);
    EXPECT_TRUE(tabs->TabFullyVisible(10)) << "stops once the last tab shows";
    // Eleven tabs end at 10 x 35 + 42 = 392. Between the scroller's arrows 269 pixels remain, so
    // at least 123 must be scrolled away, which takes four tabs of 35: this is 4.
    const int last = tabs->FirstVisibleTab();
    tabs->ScrollTabs(true);
    EXPECT_EQ(tabs->FirstVisibleTab(), last);
    EXPECT_EQ(tabs->TabAtPos(5, 8), last) << "hits follow the scroll";
}

TEST_F(TabInput, DropMarkerRectangles)
{
    struct Case {
        TRzTabOrientation orientation;
        TRzTabStyle style;
        int target;
        TRect expected;
    };
    // Tab 1 selected; targets 0 (backwards) and 2 (forwards). On top tab 0 is (0, 0, 42, 16) and tab 2 (70, 0,
    // 112, 16), at the bottom (70, 183, 112, 199), with F = 8; on the left tab 2 is (0, 97, 26, 139) and on the
    // right (273, 60, 299, 102), with F = 13.
    const Case cases[] = {
        {toTop, tsSingleSlant, 0, {-8, -2, 7, 6}},     {toTop, tsSingleSlant, 2, {97, -2, 112, 6}},
        {toTop, tsBackSlant, 0, {0, -2, 15, 6}},       {toBottom, tsSingleSlant, 2, {97, 193, 112, 201}},
        {toLeft, tsSingleSlant, 2, {-2, 102, 6, 117}}, {toRight, tsSingleSlant, 2, {294, 82, 302, 97}},
    };
    for (const Case& c : cases) {
        auto* tabs = make();
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabStyle(c.style);
        tabs->SetTabIndex(1);
        tabs->EnsureLayout();
        // The marker is 15 x 8 along a horizontal row and 8 x 15 on the sides. At a slanted end it
        // is centred about F inside the tab: 112 - 8 = 104 on top, 97 + 13 = 110 on the left, 102
        // - 13 = 89 on the right. At a straight end, such as tab 0 with tsSingleSlant, it
        // straddles the end itself.
        const TRect marker = tabs->DropMarkerRect(c.target);
        EXPECT_EQ(marker, c.expected) << "orientation " << c.orientation << " style " << c.style << " target "
                                      << c.target;
        delete tabs;
    }
}

TEST_F(TabInput, DropMarkerInvertsTheScreenAndDrawnAgainRestoresIt)
{
    struct Case {
        TRzTabOrientation orientation;
        TRect marker;
        TPoint point;  // in the marker, where it stays clBtnShadow
        TPoint cutOff; // in a black triangle
    };
    const Case cases[] = {
        {toTop, {100, 50, 115, 58}, {7, 1}, {1, 7}},
        {toBottom, {100, 50, 115, 58}, {7, 6}, {1, 1}},
        {toLeft, {100, 50, 108, 65}, {1, 7}, {7, 1}},
        {toRight, {100, 50, 108, 65}, {6, 7}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto* tabs = make();
        tabs->SetTabOrientation(c.orientation);
        // The control's pixels under the marker, row by row.
        const auto read = [&] {
            refresh();
            const std::shared_ptr<const WindowBackBuffer> copy = CopyWindowClientPixels(tabs->Handle());
            std::vector<uint32_t> pixels;
            for (int y = c.marker.Top; y < c.marker.Bottom; ++y) {
                for (int x = c.marker.Left; x < c.marker.Right; ++x)
                    pixels.push_back(copy->pixels[size_t(y * copy->width + x)] & 0xFFFFFFu);
            }
            return pixels;
        };
        const auto at = [&](const std::vector<uint32_t>& pixels, const TPoint& p) {
            return pixels[size_t(p.Y * c.marker.Width() + p.X)];
        };
        const std::vector<uint32_t> before = read();
        tabs->DrawDropMarker(c.marker);
        const std::vector<uint32_t> drawn = read();
        // Exclusive or with a colour undoes itself when repeated, and with black it changes
        // nothing; the checks here rest on both.
        EXPECT_EQ(at(drawn, c.point), at(before, c.point) ^ 0x808080u) << "inverted with clBtnShadow";
        EXPECT_EQ(at(drawn, c.cutOff), at(before, c.cutOff)) << "the black triangles change nothing";
        tabs->DrawDropMarker(c.marker);
        EXPECT_EQ(read(), before) << "drawn twice, the screen is as it was";
        delete tabs;
    }
}

TEST_F(TabInput, DroppingADraggedTabMovesItsPage)
{
    auto* pages = makePages({u"One", u"Two", u"Six"});
    pages->SetActivePageIndex(0);
    pages->SetAllowTabDragging(true);
    pages->OnTabOrderChange = [this](TObject*, int from, int to) {
        log += "order " + std::to_string(from) + " " + std::to_string(to) + ";";
    };
    pages->OnDragDrop = [this](TObject*, TObject*, int, int) { log += "drop;"; };
    refresh();
    // "One", "Two" and "Six" are 42 long, every 35: tab 2 from 70 to 112.
    startDrag(pages, 20, 8);
    userMouse(pages, MouseAction::Move, 30, 8);
    EXPECT_EQ(pages->DropTarget(), 0);
    EXPECT_FALSE(pages->DropMarkerShown()) << "the selected tab over itself";
    userMouse(pages, MouseAction::Move, 100, 8);
    EXPECT_EQ(pages->DropTarget(), 2);
    EXPECT_TRUE(pages->DropMarkerShown());
    userMouse(pages, MouseAction::Move, 150, 120);
    EXPECT_FALSE(pages->DropMarkerShown()) << "over the page the drag has left the tabs";
    EXPECT_EQ(pages->DropTarget(), -1);
    userMouse(pages, MouseAction::Move, 100, 8);
    EXPECT_TRUE(pages->DropMarkerShown());
    userMouse(pages, MouseAction::Release, 100, 8);
    EXPECT_FALSE(pages->Dragging());
    EXPECT_FALSE(pages->DropMarkerShown());
    // The order event comes before the drop event. Its numbers are the old and the new place: One
    // goes from 0 to 2, which leaves Two, Six, One.
    EXPECT_EQ(log, "order 0 2;drop;");
    EXPECT_EQ(pages->Pages(2)->Caption(), u"One");
    EXPECT_EQ(pages->ActivePage(), pages->Pages(2));

    log.clear();
    // The three tabs are equally long, so One now lies at 70 to 112 and x 100 picks up the page
    // just moved.
    startDrag(pages, 100, 8);
    userMouse(pages, MouseAction::Move, 100, 8);
    userMouse(pages, MouseAction::Release, 100, 8);
    EXPECT_EQ(log, "") << "a tab dropped on itself is refused";
}

TEST_F(TabInput, DraggingBeyondTheRowScrollsIt)
{
    testkit::FakeClock clock;
    auto* tabs = make({u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab", u"Tab"});
    // Placed at 50, the control has form on both sides: x 320 is 370 and x -30 is 20 on the form,
    // both within its 400 pixels.
    tabs->SetBounds(50, 0, 300, 200);
    tabs->SetAllowTabDragging(true);
    tabs->SetTabIndex(0);
    refresh();
    ASSERT_TRUE(tabs->ScrollerNeeded());
    startDrag(tabs, 20, 8);
    userMouse(tabs, MouseAction::Move, 150, 100);
    EXPECT_EQ(tabs->DropTarget(), -1) << "over the card";
    userMouse(tabs, MouseAction::Move, 320, 8);
    // The first scroll comes after 400, later ones every 300. Going from the right end to the left
    // does not bring the longer wait back.
    clock.advance(399);
    EXPECT_EQ(tabs->FirstVisibleTab(), 0);
    clock.advance(1);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1) << "right of the control: forward";
    clock.advance(300);
    EXPECT_EQ(tabs->FirstVisibleTab(), 2);
    userMouse(tabs, MouseAction::Move, -30, 8);
    clock.advance(300);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1) << "left of it: back";
    userMouse(tabs, MouseAction::Release, 150, 100);
    EXPECT_FALSE(tabs->Dragging());
    // Long enough for three more scrolls at 300 each, had the timer gone on.
    clock.advance(900);
    EXPECT_EQ(tabs->FirstVisibleTab(), 1) << "the drag is over";
}

} // namespace
