// The tab control's input with the fixed-metrics face: the event order of a click, the veto, the key searches
// (wrapping, Home and End per orientation and sequence, and no endless search without a selectable tab),
// accelerators, hot tracking ended by its timer, scrolling and the drop marker's place.
#include "TabForm.h"

#include <gui/widgets/TRzCustomTabControl.h>

#include <ostream>
#include <string>

void PrintTo(const TRect& r, std::ostream* out);

namespace {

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

    std::string log;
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
    click(tabs, 200, 8);
    EXPECT_EQ(log, "") << "no tab there";
    tabs->Tabs()->Items(2)->Enabled = false;
    click(tabs, 100, 8);
    EXPECT_EQ(tabs->TabIndex(), 1) << "a disabled tab is not taken";
}

TEST_F(TabInput, VetoKeepsIndexRowsAndScroll)
{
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
        const TRect marker = tabs->DropMarkerRect(c.target);
        EXPECT_EQ(marker, c.expected) << "orientation " << c.orientation << " style " << c.style << " target "
                                      << c.target;
        delete tabs;
    }
}

} // namespace
