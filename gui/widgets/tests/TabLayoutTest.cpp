// The tab control's layout as tables with the fixed-metrics face (every character 6 x 10): content and tab
// sizes, overlap, row thickness, row count and placement, aligned rows, row rotation, cards and the display
// rectangle, the scroller's need, the buttons, the coordinate frames, the shapes and their hit regions, and
// the region cache.
#include "TabForm.h"

#include <gui/widgets/TRzCustomTabControl.h>

#include <platform/vcl/Exception.h>

#include <ostream>

// Builds tab controls with known text metrics and compares the numbers their layout yields with
// tables. Sizes go from the content to the tab, from tabs to rows, and from the row band to cards,
// buttons and the display rectangle, so a changed content size shifts the later tables too. Tab
// rectangles are kept in layout coordinates, with the row running along x, and a separate step
// turns them to the control's side. They are read after EnsureLayout, which brings them up to date
// with the properties. The function here prints a rectangle as (left, top, right, bottom).
void PrintTo(const TRect& r, std::ostream* out)
{
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

class TabLayout : public TabForm {
protected:
    // `count` tabs of one fixed size: 100 along the row and 20 thick in every orientation, cut corners two
    // pixels apart.
    TRzCustomTabControl* fixedTabs(int count, TRzTabOrientation orientation, int width = 300, int height = 300)
    {
        auto* tabs = makeTabs({}, width, height);
        for (int i = 0; i < count; ++i)
            tabs->AddTab(u"T");
        // Cut corners have an overlap of -1, and a tab starts its width - overlap + 1 after the
        // one before: 100 + 1 + 1 = 102. The same rule gives 42 - 8 + 1 = 35 for "Tab" tabs with a
        // single slant.
        tabs->SetTabStyle(tsCutCorner);
        tabs->SetTabOrientation(orientation);
        // TabWidth and TabHeight are sizes on the screen, not along the row. On the left and right
        // sides the row runs along the height, so the two are exchanged.
        const bool horizontal = orientation == toTop || orientation == toBottom;
        tabs->SetTabWidth(horizontal ? 100 : 20);
        tabs->SetTabHeight(horizontal ? 20 : 100);
        return tabs;
    }
    // The row number of each tab in tab order; row 0 is the front row.
    static std::vector<int> rows(TRzCustomTabControl* tabs)
    {
        std::vector<int> result;
        for (int i = 0; i < tabs->Tabs()->Count(); ++i)
            result.push_back(tabs->Tabs()->Items(i)->Row);
        return result;
    }
};

TEST_F(TabLayout, ContentSizeFollowsTheImagePosition)
{
    auto* images = New<TCustomImageList>(form);
    images->SetWidth(16);
    images->SetHeight(16);
    // Beside the text, the widths add up to 18 + 2 + 16 = 36 and the larger height of 10 and 16
    // counts; above or below it the heights add up to 10 + 2 + 16 = 28. For an image behind the
    // text the larger of each size counts, and a stretched one adds nothing.
    struct Case {
        TRzImagePosition position;
        bool withImage;
        SIZE expected;
    };
    // "Tab" measures 18 x 10; ImageMargin 2 counts even without an image.
    const Case cases[] = {
        {ipLeft, false, {20, 10}}, {ipLeft, true, {36, 16}},    {ipRight, true, {36, 16}},
        {ipTop, false, {18, 12}},  {ipTop, true, {18, 28}},     {ipBottom, true, {18, 28}},
        {ipBack, true, {18, 16}},  {ipStretch, true, {18, 10}}, {ipStretch, false, {18, 10}},
    };
    for (const Case& c : cases) {
        auto* tabs = makeTabs({u"Tab"});
        tabs->SetImages(images);
        // No image is put into the list, so the index alone makes the layout reserve 16 x 16; -1
        // means no image.
        tabs->Tabs()->Items(0)->ImageIndex = c.withImage ? 0 : -1;
        tabs->SetImagePosition(c.position);
        const SIZE size = tabs->TabContentSize(0);
        EXPECT_EQ(size.cx, c.expected.cx) << "position " << c.position << " image " << c.withImage;
        EXPECT_EQ(size.cy, c.expected.cy) << "position " << c.position << " image " << c.withImage;
        delete tabs;
    }
}

TEST_F(TabLayout, ContentSizeHasAMinimumAndMeasuresLines)
{
    auto* tabs = makeTabs({u"", u"Two\r\nlines", u"x"});
    tabs->SetImageMargin(0);
    // Empty: the minimum, "A" wide and |Font.Height| high.
    EXPECT_EQ(tabs->TabContentSize(0).cx, 6);
    EXPECT_EQ(tabs->TabContentSize(0).cy, 10);
    // The widest line by the sum of the line heights.
    EXPECT_EQ(tabs->TabContentSize(1).cx, 30);
    EXPECT_EQ(tabs->TabContentSize(1).cy, 20);
    tabs->SetTabStyle(tsRoundCorners);
    EXPECT_EQ(tabs->TabContentSize(2).cx, 18) << "round corners are at least \"AAA\" wide";
    // The three-letter minimum of round corners is turned as well: tab 2 is then 18 high instead
    // of 18 wide.
    tabs->SetTextOrientation(orVertical);
    EXPECT_EQ(tabs->TabContentSize(1).cx, 20) << "turned text swaps width and height";
    EXPECT_EQ(tabs->TabContentSize(1).cy, 30);
    EXPECT_EQ(tabs->TabContentSize(2).cy, 18);
}

TEST_F(TabLayout, TabSizePerStyleOrientationAndTextOrientation)
{
    // A single slant makes the tab 6 thicker than its content and as long as content + 6 + that
    // thickness: 20 + 6 + 16 = 42. Two slants add twice the thickness less 2: 20 + 32 - 2 = 50. On
    // the sides the length is the height: 10 + 6 + 26 = 42. Round corners go by the text instead,
    // adding 16 along it and 6 across it on whichever side the tabs are.
    struct Case {
        TRzTabStyle style;
        TRzTabOrientation orientation;
        TOrientation text;
        SIZE expected;
    };
    // "Tab" is 20 x 10 of content with horizontal text and 12 x 18 with turned text (ImageMargin 2).
    const Case cases[] = {
        {tsSingleSlant, toTop, orHorizontal, {42, 16}},   {tsBackSlant, toBottom, orHorizontal, {42, 16}},
        {tsDoubleSlant, toTop, orHorizontal, {50, 16}},   {tsCutCorner, toTop, orHorizontal, {40, 17}},
        {tsRoundCorners, toTop, orHorizontal, {36, 16}},  {tsSingleSlant, toLeft, orHorizontal, {26, 42}},
        {tsDoubleSlant, toRight, orHorizontal, {26, 60}}, {tsCutCorner, toLeft, orHorizontal, {33, 20}},
        {tsRoundCorners, toLeft, orHorizontal, {36, 16}}, {tsSingleSlant, toTop, orVertical, {42, 24}},
        {tsSingleSlant, toLeft, orVertical, {18, 42}},    {tsDoubleSlant, toTop, orVertical, {58, 24}},
        {tsDoubleSlant, toLeft, orVertical, {18, 52}},    {tsCutCorner, toTop, orVertical, {22, 31}},
        {tsCutCorner, toRight, orVertical, {19, 38}},     {tsRoundCorners, toBottom, orVertical, {18, 34}},
    };
    for (const Case& c : cases) {
        auto* tabs = makeTabs({u"Tab"});
        tabs->SetTabStyle(c.style);
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTextOrientation(c.text);
        // Content and tab sizes are worked out on request from the properties, so no EnsureLayout
        // is needed before them.
        const SIZE size = tabs->TabSizeFromContent(tabs->TabContentSize(0));
        EXPECT_EQ(size.cx, c.expected.cx)
            << "style " << c.style << " orientation " << c.orientation << " text " << c.text;
        EXPECT_EQ(size.cy, c.expected.cy)
            << "style " << c.style << " orientation " << c.orientation << " text " << c.text;
        delete tabs;
    }
}

TEST_F(TabLayout, FixedWidthAndHeightReplaceTheSizeButSlantsKeepHalfTheHeight)
{
    auto* tabs = makeTabs({u"Tab"});
    // Both results follow from the natural 42 x 16: the width becomes 42 + 30 / 2 = 57, while the
    // height is simply replaced.
    tabs->SetTabHeight(30);
    // The slant still adds TabHeight div 2 to the width.
    EXPECT_EQ(tabs->TabSizeFromContent(tabs->TabContentSize(0)).cx, 57);
    EXPECT_EQ(tabs->TabSizeFromContent(tabs->TabContentSize(0)).cy, 30);
    tabs->SetTabWidth(50);
    EXPECT_EQ(tabs->TabSizeFromContent(tabs->TabContentSize(0)).cx, 50);
    tabs->SetTabWidth(-4);
    EXPECT_EQ(tabs->TabWidth(), 50) << "negative values are ignored";
}

TEST_F(TabLayout, OverlapPerStyle)
{
    auto* tabs = makeTabs({u"Tab"});
    // With one slant the overlap is half the thickness, 17 / 2 = 8; with two facing slants it is
    // the whole 17. The -1 of the other styles means a gap: the next tab starts 2 past the end of
    // the one before.
    const std::pair<TRzTabStyle, int> cases[] = {
        {tsSingleSlant, 8}, {tsBackSlant, 8}, {tsDoubleSlant, 17}, {tsCutCorner, -1}, {tsRoundCorners, -1}};
    for (const auto& [style, expected] : cases) {
        tabs->SetTabStyle(style);
        EXPECT_EQ(tabs->Overlap(17), expected) << "style " << style;
    }
    tabs->SetTabOverlap(3);
    EXPECT_EQ(tabs->Overlap(17), 3);
}

TEST_F(TabLayout, FixedDimensionIsTheThickestVisibleTab)
{
    auto* tabs = makeTabs({u"A", u"Two\r\nlines", u"Long caption"});
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->FixedDimension(), 26);
    // This writes a field of the item; the margin change after it is what makes the next
    // EnsureLayout work out the sizes again.
    tabs->Tabs()->Items(1)->Visible = false;
    tabs->SetMargin(1); // any layout change
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->FixedDimension(), 16) << "invisible tabs do not count";
    tabs->SetTabOrientation(toLeft);
    tabs->EnsureLayout();
    // "Long caption" has 12 characters: 72 + 2 of image margin + 6 of padding = 80.
    EXPECT_EQ(tabs->FixedDimension(), 80) << "vertical tabs: the widest";
    tabs->SetTabWidth(33);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->FixedDimension(), 33);
}

TEST_F(TabLayout, RowCountRestartsWhenTheIndentShortensTheRows)
{
    // Two tabs of 146 end at 148 + 146 = 294. That fits in 297, but a second row makes the rows 5
    // shorter, and 292 holds only one tab, so the tabs are dealt out anew into three rows. Two
    // tabs alone stay in a single row, which loses nothing to the indent. Of the 100 wide tabs a
    // third would end at 304.
    struct Case {
        int tabWidth;
        int count;
        int rowIndent;
        int expectedRows;
        std::vector<int> expectedTabRows;
    };
    // The row is 297 long (the shadow takes 2); cut corners advance by their width + 2.
    const Case cases[] = {
        {100, 3, 5, 2, {0, 0, 1}},
        {100, 5, 5, 3, {0, 0, 1, 1, 2}},
        // Two fit in 297 but not in 292: the second row's indent costs a third row.
        {146, 3, 5, 3, {0, 1, 2}},
        {146, 3, 0, 2, {0, 0, 1}},
        {146, 2, 5, 1, {0, 0}},
        // Longer than the row: clamped, and the next tab opens a row.
        {400, 2, 5, 2, {0, 1}},
        {400, 1, 5, 1, {0}},
    };
    for (const Case& c : cases) {
        auto* tabs = fixedTabs(c.count, toTop);
        tabs->SetTabWidth(c.tabWidth);
        tabs->SetRowIndent(c.rowIndent);
        tabs->SetMultiLine(true);
        tabs->EnsureLayout();
        EXPECT_EQ(tabs->RowCount(), c.expectedRows) << c.tabWidth << " x " << c.count << " indent " << c.rowIndent;
        EXPECT_EQ(rows(tabs), c.expectedTabRows) << c.tabWidth << " x " << c.count << " indent " << c.rowIndent;
        delete tabs;
    }
}

TEST_F(TabLayout, PlacementInStandardAndReverseSequence)
{
    auto* tabs = makeTabs({u"Tab", u"Tab", u"Tab"});
    tabs->EnsureLayout();
    // 42 long, 16 thick, overlapping by 8: each starts 35 after the one before.
    EXPECT_EQ(tabs->Tabs()->Items(0)->TabRect, TRect(0, 0, 42, 16));
    EXPECT_EQ(tabs->Tabs()->Items(1)->TabRect, TRect(35, 0, 77, 16));
    EXPECT_EQ(tabs->Tabs()->Items(2)->TabRect, TRect(70, 0, 112, 16));
    tabs->SetMargin(4);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->Tabs()->Items(0)->TabRect, TRect(4, 0, 46, 16));
    tabs->SetMargin(0);
    // Tab 0 is first laid at -42 to 0; three steps of 35 then give the shift of 105, hence 63 to
    // 105. The last tab sticks out to -7, because a tab is 7 longer than a step.
    tabs->SetTabSequence(tsReverse);
    tabs->EnsureLayout();
    // Laid out leftwards from 0, then shifted right by where the run ended (105).
    EXPECT_EQ(tabs->Tabs()->Items(0)->TabRect, TRect(63, 0, 105, 16));
    EXPECT_EQ(tabs->Tabs()->Items(1)->TabRect, TRect(28, 0, 70, 16));
    EXPECT_EQ(tabs->Tabs()->Items(2)->TabRect, TRect(-7, 0, 35, 16));
    // The first tab ends at the row's right end on the control.
    EXPECT_EQ(tabs->LayoutRectToControl(tabs->Tabs()->Items(0)->TabRect), TRect(257, 0, 299, 16));

    tabs->SetMultiLine(true);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->Tabs()->Items(0)->TabRect, TRect(258, 0, 300, 16)) << "multi-line shifts by the Width";
}

TEST_F(TabLayout, AlignedRowsShareTheSparePixels)
{
    std::initializer_list<const char16_t*> ten = {u"Tab", u"Tab", u"Tab", u"Tab", u"Tab",
                                                  u"Tab", u"Tab", u"Tab", u"Tab", u"Tab"};
    // Row 0 ends at 7 x 35 + 42 = 287 and row 1 at 35 + 42 = 77. Having two rows costs the indent,
    // so each is filled up to 297 - 5 = 292.
    auto* tabs = makeTabs(ten);
    tabs->SetMultiLine(true);
    tabs->SetAlignTabs(true);
    tabs->EnsureLayout();
    ASSERT_EQ(tabs->RowCount(), 2);
    // Row 0 (eight tabs, 287 of 292) gets 5 spare pixels, one each for the first five; row 1 (two tabs, 77)
    // gets 215: 108 and 107.
    const std::vector<std::pair<LONG, LONG>> expected = {{0, 43},    {36, 79},   {72, 115},  {108, 151}, {144, 187},
                                                         {180, 222}, {215, 257}, {250, 292}, {0, 150},   {143, 292}};
    // A widened tab pushes those after it: tab 1 starts at 35 + 1 = 36, tab 5 at 175 + 5 = 180. In
    // row 1, tab 8 becomes 42 + 108 = 150 long and tab 9 runs from 35 + 108 = 143 to 292.
    for (int i = 0; i < 10; ++i) {
        const TRect& rect = tabs->Tabs()->Items(i)->TabRect;
        EXPECT_EQ(std::make_pair(rect.Left, rect.Right), expected[size_t(i)]) << "tab " << i;
    }
    tabs->SetTabWidth(40);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->Tabs()->Items(9)->TabRect.Right - tabs->Tabs()->Items(9)->TabRect.Left, 40)
        << "a fixed width is kept";
}

TEST_F(TabLayout, SelectingATabBringsItsRowToTheFront)
{
    auto* tabs = fixedTabs(5, toTop);
    tabs->SetMultiLine(true);
    tabs->EnsureLayout();
    ASSERT_EQ(rows(tabs), (std::vector<int>{0, 0, 1, 1, 2}));
    const LONG frontTop = tabs->Tabs()->Items(0)->TabRect.Top;
    const LONG middleTop = tabs->Tabs()->Items(2)->TabRect.Top;
    const LONG backTop = tabs->Tabs()->Items(4)->TabRect.Top;
    const LONG left = tabs->Tabs()->Items(3)->TabRect.Left;
    // Tab 2 is in row 1 of three, so each row number becomes (row - 1) modulo 3: 0 turns into 2, 1
    // into 0 and 2 into 1.
    tabs->SetTabIndex(2);
    // The rows in front of the selected one go to the back in their order.
    EXPECT_EQ(rows(tabs), (std::vector<int>{2, 2, 0, 0, 1}));
    EXPECT_EQ(tabs->Tabs()->Items(2)->TabRect.Top, frontTop);
    EXPECT_EQ(tabs->Tabs()->Items(4)->TabRect.Top, middleTop);
    EXPECT_EQ(tabs->Tabs()->Items(0)->TabRect.Top, backTop);
    EXPECT_EQ(tabs->Tabs()->Items(3)->TabRect.Left, left) << "positions along the row stay";
    // A new layout keeps the selected row in front.
    tabs->SetMargin(0);
    tabs->SetRowIndent(5);
    tabs->SetTabOverlap(-1);
    // Turning multi-line off and on is a real change even where the other setters repeat the
    // values in force, so the rows are built afresh.
    tabs->SetMultiLine(false);
    tabs->SetMultiLine(true);
    tabs->EnsureLayout();
    EXPECT_EQ(rows(tabs), (std::vector<int>{2, 2, 0, 0, 1}));
}

TEST_F(TabLayout, CardsForEveryOrientationAndSequence)
{
    // The band is 20 + 20 - 5 = 35 thick. The front card gives up 5 along the row for the indent,
    // 299 - 5 = 294. The back card has the same size, shifted by that 5 and by 20 - 5 = 15 towards
    // the tabs. The reverse sequence changes which end the indent is at.
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        TRect front;
        TRect back;
    };
    // Two rows 20 thick overlapping by 5 (band 35), indented by 5, on a 300 x 300 control.
    const Case cases[] = {
        {toTop, tsStandard, {0, 35, 294, 299}, {5, 20, 299, 284}},
        {toTop, tsReverse, {5, 35, 299, 299}, {0, 20, 294, 284}},
        {toLeft, tsStandard, {35, 5, 299, 299}, {20, 0, 284, 294}},
        {toLeft, tsReverse, {35, 0, 299, 294}, {20, 5, 284, 299}},
        {toBottom, tsStandard, {0, 0, 294, 264}, {5, 15, 299, 279}},
        {toBottom, tsReverse, {5, 0, 299, 264}, {0, 15, 294, 279}},
        {toRight, tsStandard, {0, 0, 264, 294}, {15, 5, 279, 299}},
        {toRight, tsReverse, {0, 5, 264, 299}, {15, 0, 279, 294}},
    };
    for (const Case& c : cases) {
        auto* tabs = fixedTabs(3, c.orientation);
        tabs->SetShowShadow(false);
        tabs->SetTabSequence(c.sequence);
        tabs->SetMultiLine(true);
        tabs->EnsureLayout();
        ASSERT_EQ(tabs->RowCount(), 2);
        EXPECT_EQ(tabs->TabBandThickness(), 35);
        EXPECT_EQ(tabs->CardRect(0), c.front) << "orientation " << c.orientation << " sequence " << c.sequence;
        EXPECT_EQ(tabs->CardRect(1), c.back) << "orientation " << c.orientation << " sequence " << c.sequence;
        delete tabs;
    }
}

TEST_F(TabLayout, DisplayRectangleVariants)
{
    // With a full frame on top, the area starts 1 inside the card, and a shadow takes 2 more off
    // the right and the bottom: 294 - 2 = 292. Without the full frame only the line beside the
    // tabs is left out. With no card shown the result is a 1 x 1 rectangle outside the control.
    struct Case {
        TRzTabOrientation orientation;
        bool showCard, cardFrame, fullFrame, shadow;
        TRect expected;
    };
    // The front card is (0, 35, 294, 299) on top and (0, 0, 264, 294) on the right.
    const Case cases[] = {
        {toTop, true, true, true, false, {1, 36, 294, 299}},   {toTop, true, true, true, true, {1, 36, 292, 297}},
        {toTop, true, true, false, false, {0, 36, 295, 300}},  {toTop, true, false, true, false, {0, 35, 295, 300}},
        {toRight, true, true, false, false, {0, 0, 265, 295}}, {toRight, true, true, true, true, {1, 1, 264, 294}},
        {toTop, false, true, true, false, {-2, -2, -1, -1}},
    };
    for (const Case& c : cases) {
        auto* tabs = fixedTabs(3, c.orientation);
        tabs->SetMultiLine(true);
        // These two setters affect each other: switching the shadow on brings the full frame, and
        // switching the full frame off drops the shadow. In the table a shadow comes only with a
        // full frame, so the pair leaves what the case asks for.
        tabs->SetShowShadow(c.shadow);
        tabs->SetShowFullFrame(c.fullFrame);
        tabs->SetShowCardFrame(c.cardFrame);
        tabs->SetShowCard(c.showCard);
        tabs->EnsureLayout();
        EXPECT_EQ(tabs->DisplayRect(), c.expected)
            << "orientation " << c.orientation << " card " << c.showCard << c.cardFrame << c.fullFrame << c.shadow;
        delete tabs;
    }
}

TEST_F(TabLayout, CardWithoutTabsOrWithoutShowCard)
{
    auto* tabs = fixedTabs(0, toTop);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->CardRect(0), TRect(0, 0, 299, 299)) << "no tabs: the whole base rectangle";
    EXPECT_EQ(tabs->ButtonSize(), 0);
    tabs->AddTab(u"T");
    tabs->SetShowShadow(false);
    tabs->SetShowCard(false);
    tabs->EnsureLayout();
    // The band fills the control; the card is pushed out by 3 on the three sides away from the tabs.
    EXPECT_EQ(tabs->TabBandThickness(), 299);
    EXPECT_EQ(tabs->CardRect(0), TRect(-3, 299, 302, 302));
}

TEST_F(TabLayout, ShadowAndFullFrameFollowEachOther)
{
    auto* tabs = makeTabs({u"Tab"});
    ASSERT_TRUE(tabs->ShowShadow());
    tabs->SetShowFullFrame(false);
    EXPECT_FALSE(tabs->ShowShadow());
    tabs->SetShowShadow(true);
    EXPECT_TRUE(tabs->ShowFullFrame());
}

TEST_F(TabLayout, ScrollerIsNeededWhenTheSingleRowOverflows)
{
    // Eight tabs end at 7 x 35 + 42 = 287 and fit in 297; nine end at 322. One button leaves 297 -
    // 16 = 281, too little for eight; two leave 265, and seven tabs end at 252.
    struct Case {
        int count;
        bool close, menu, expected;
    };
    // 42-long tabs every 35 on a row of 297; each shown button takes 14 + 2.
    const Case cases[] = {
        {8, false, false, false},
        {9, false, false, true},
        {8, true, false, true},
        {7, true, true, false},
    };
    for (const Case& c : cases) {
        auto* tabs = makeTabs({});
        for (int i = 0; i < c.count; ++i)
            tabs->AddTab(u"Tab");
        tabs->SetShowCloseButton(c.close);
        tabs->SetShowMenuButton(c.menu);
        tabs->EnsureLayout();
        EXPECT_EQ(tabs->ScrollerNeeded(), c.expected) << c.count << " tabs, close " << c.close << " menu " << c.menu;
        tabs->SetMultiLine(true);
        tabs->EnsureLayout();
        EXPECT_FALSE(tabs->ScrollerNeeded()) << "never with several rows";
        delete tabs;
    }
}

TEST_F(TabLayout, ScrolledTabsAreFullyVisibleOnlyInsideTheStretch)
{
    auto* tabs = makeTabs({});
    for (int i = 0; i < 12; ++i)
        tabs->AddTab(u"Tab");
    tabs->EnsureLayout();
    ASSERT_TRUE(tabs->ScrollerNeeded());
    // The stretch is 297 - 2 x 14 = 269: tabs 0..6 end by 252, tab 7 at 287.
    EXPECT_TRUE(tabs->TabFullyVisible(6));
    EXPECT_FALSE(tabs->TabFullyVisible(7));
    // The offset is where tab 2 starts, 2 x 35. Tab 1 now begins left of the stretch, and tab 8
    // ends at 322 - 70 = 252, within the 269.
    tabs->SetFirstVisibleTab(2);
    EXPECT_EQ(tabs->ScrollOffset(), 70);
    EXPECT_FALSE(tabs->TabFullyVisible(1));
    EXPECT_TRUE(tabs->TabFullyVisible(8));
    // Selecting a tab past the stretch scrolls it into view.
    tabs->SetTabIndex(11);
    // Tab 11 ends at 11 x 35 + 42 = 427, so at least 427 - 269 = 158 must be scrolled away. Four
    // tabs give 140 and five give 175, so 5 is the smallest first tab that shows it whole.
    EXPECT_TRUE(tabs->TabFullyVisible(11));
    EXPECT_EQ(tabs->FirstVisibleTab(), 5);
    tabs->SetTabIndex(0);
    EXPECT_EQ(tabs->FirstVisibleTab(), 0);
}

TEST_F(TabLayout, ButtonSizeAndPlaces)
{
    // The close button stands at the row's far end, away from tab 0: at the right for tabs on top,
    // at the top on the left side, where tabs run upwards, and at the bottom on the right side.
    // The reverse sequence moves it to the other end.
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        bool shadow;
        TRect close;
    };
    // 300 x 200; "Tab" tabs are 16 thick on top and bottom, 26 on the sides; the buttons are 14.
    const Case cases[] = {
        {toTop, tsStandard, true, {282, 0, 296, 14}},   {toTop, tsStandard, false, {286, 0, 300, 14}},
        {toTop, tsReverse, true, {0, 0, 14, 14}},       {toLeft, tsStandard, true, {10, 0, 24, 14}},
        {toLeft, tsReverse, true, {10, 186, 24, 200}},  {toBottom, tsStandard, true, {286, 185, 300, 199}},
        {toBottom, tsReverse, true, {0, 185, 14, 199}}, {toRight, tsStandard, true, {275, 186, 289, 200}},
        {toRight, tsReverse, true, {275, 0, 289, 14}},
    };
    for (const Case& c : cases) {
        auto* tabs = makeTabs({u"Tab"});
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabSequence(c.sequence);
        tabs->SetShowShadow(c.shadow);
        tabs->EnsureLayout();
        EXPECT_EQ(tabs->ButtonSize(), 14);
        EXPECT_EQ(tabs->CloseButtonRect(), c.close) << "orientation " << c.orientation << " sequence " << c.sequence;
        delete tabs;
    }
    // The menu button and the scroller step towards the tabs for each button shown.
    auto* tabs = makeTabs({u"Tab"});
    // A shown button takes 14 + 2, so the menu button starts at 282 - 16 = 266 and the 27 long
    // scroller ends 2 before it, at 264. On the left side the same steps go down from the top.
    tabs->SetShowCloseButton(true);
    tabs->SetShowMenuButton(true);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->MenuButtonRect(), TRect(266, 0, 280, 14));
    EXPECT_EQ(tabs->ScrollerRect(), TRect(237, 0, 264, 14));
    tabs->SetTabOrientation(toLeft);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->MenuButtonRect(), TRect(10, 16, 24, 30));
    EXPECT_EQ(tabs->ScrollerRect(), TRect(10, 32, 24, 59));
}

TEST_F(TabLayout, ButtonSizeIsLimitedByTheRowThickness)
{
    auto* tabs = makeTabs({u"Tab"});
    // The size is the row's thickness less 2: 16 - 2 = 14 for the natural height, 30 - 2 = 28 for
    // a fixed one. A TabHeight of 12 does not bring it below the natural 14.
    const std::pair<int, int> cases[] = {{0, 14}, {30, 28}, {12, 14}};
    for (const auto& [tabHeight, expected] : cases) {
        tabs->SetTabHeight(tabHeight);
        tabs->EnsureLayout();
        EXPECT_EQ(tabs->ButtonSize(), expected) << "TabHeight " << tabHeight;
    }
    tabs->SetTabHeight(0);
    tabs->SetTabStyle(tsCutCorner);
    tabs->SetTabOrientation(toLeft);
    // Here the fixed size does shrink the button, to 10 - 2 = 8.
    tabs->SetTabWidth(10);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->ButtonSize(), 8) << "a fixed thickness across the text's direction only limits";
}

TEST_F(TabLayout, CoordinateTransforms)
{
    // The far edges are at 299 and 199: on the left y is 199 - 10 = 189, at the bottom 199 - 3 =
    // 196. The reverse sequence puts the end of the run at the far edge, 299 - 35 + 10 = 274 on
    // top and 199 - 30 + 10 = 179 on the right. On the left the row is turned twice, which leaves
    // 30 - 10 = 20.
    struct Case {
        TRzTabOrientation orientation;
        TRzTabSequence sequence;
        TPoint expected;
    };
    // The layout point (10, 3) of one "Tab" tab on 300 x 200; reverse scrolls by 35 (30 on the sides, where
    // the overlap is half of 26).
    const Case cases[] = {
        {toTop, tsStandard, {10, 3}},     {toTop, tsReverse, {274, 3}},      {toLeft, tsStandard, {3, 189}},
        {toLeft, tsReverse, {3, 20}},     {toBottom, tsStandard, {10, 196}}, {toBottom, tsReverse, {274, 196}},
        {toRight, tsStandard, {296, 10}}, {toRight, tsReverse, {296, 179}},
    };
    for (const Case& c : cases) {
        auto* tabs = makeTabs({u"Tab"});
        tabs->SetTabOrientation(c.orientation);
        tabs->SetTabSequence(c.sequence);
        tabs->EnsureLayout();
        const TPoint at = tabs->LayoutToControl(TPoint(10, 3));
        EXPECT_EQ(at.X, c.expected.X) << "orientation " << c.orientation << " sequence " << c.sequence;
        EXPECT_EQ(at.Y, c.expected.Y) << "orientation " << c.orientation << " sequence " << c.sequence;
        delete tabs;
    }
}

TEST_F(TabLayout, ShapesPerStyle)
{
    using Points = std::vector<TPoint>;
    // Points go from the bottom left over the top to the bottom right. A slant is as wide as the
    // tab is high, so it starts at 40 - 16 = 24. Soft corners replace that point by two, 4 before
    // it and 2 past it: (20, 0) and (26, 2). With two soft slants both top points fall on x 20, as
    // 16 + 4 = 24 - 4, and the doubled point stays in the list.
    struct Case {
        TRzTabStyle style;
        bool soft;
        Points expected;
    };
    // A 40 x 16 tab at the origin (round corners stand 3 lower: their band is 3 thicker).
    const Case cases[] = {
        {tsSingleSlant, false, {{0, 16}, {0, 2}, {2, 0}, {24, 0}, {40, 16}}},
        {tsSingleSlant, true, {{0, 16}, {0, 2}, {2, 0}, {20, 0}, {26, 2}, {40, 16}}},
        {tsDoubleSlant, false, {{0, 16}, {16, 0}, {24, 0}, {40, 16}}},
        {tsDoubleSlant, true, {{0, 16}, {14, 2}, {20, 0}, {20, 0}, {26, 2}, {40, 16}}},
        {tsCutCorner, false, {{0, 16}, {0, 0}, {34, 0}, {40, 6}, {40, 16}}},
        {tsRoundCorners, false, {{0, 19}, {0, 5}, {2, 3}, {38, 3}, {40, 5}, {40, 19}}},
        {tsBackSlant, false, {{0, 16}, {16, 0}, {38, 0}, {40, 2}, {40, 16}}},
        {tsBackSlant, true, {{0, 16}, {14, 2}, {20, 0}, {38, 0}, {40, 2}, {40, 16}}},
    };
    for (const Case& c : cases) {
        auto* tabs = makeTabs({u"Tab"});
        tabs->SetTabWidth(40);
        tabs->SetTabHeight(16);
        tabs->SetTabStyle(c.style);
        tabs->SetSoftCorners(c.soft);
        tabs->EnsureLayout();
        const Points shape = tabs->TabShape(0);
        ASSERT_EQ(shape.size(), c.expected.size()) << "style " << c.style << " soft " << c.soft;
        for (size_t i = 0; i < shape.size(); ++i) {
            EXPECT_EQ(shape[i].X, c.expected[i].X) << "style " << c.style << " soft " << c.soft << " point " << i;
            EXPECT_EQ(shape[i].Y, c.expected[i].Y) << "style " << c.style << " soft " << c.soft << " point " << i;
        }
        delete tabs;
    }
}

TEST_F(TabLayout, ShapesFollowTheRowIndentAndTheSelectedRoundTab)
{
    auto* tabs = fixedTabs(3, toTop);
    tabs->SetMultiLine(true);
    tabs->EnsureLayout();
    // Two tabs of 100 fill row 0, so tab 2 opens row 1. The indent is added in the shape, not in
    // TabRect, where a row's first tab still starts at 0.
    ASSERT_EQ(tabs->Tabs()->Items(2)->Row, 1);
    EXPECT_EQ(tabs->TabShape(2)[0].X, 5) << "row 1 is indented by RowIndent";
    tabs->SetTabStyle(tsRoundCorners);
    tabs->SetMultiLine(false);
    tabs->SetTabIndex(0);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->TabShape(0)[0].X, -2) << "the selected round tab is drawn larger";
    // The neighbour keeps its place at 100 + 2 = 102; the selected tab alone grows, by 2 at this
    // end.
    EXPECT_EQ(tabs->TabShape(1)[0].X, 102);
}

TEST_F(TabLayout, HitRegionsFollowTheShapeAndAreCached)
{
    auto* tabs = makeTabs({u"Tab"});
    tabs->SetTabWidth(40);
    tabs->SetTabHeight(16);
    tabs->EnsureLayout();
    HRGN region = tabs->TabRegion(0);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 20, 8));
    // At y 3 the slant has reached x 24 + 3 = 27, so x 35 is inside the tab's rectangle but
    // outside its shape.
    EXPECT_FALSE(PtInRegion(region, 35, 3)) << "outside the slant";
    EXPECT_EQ(tabs->TabRegion(0), region) << "the second look-up is the cached region";
    EXPECT_EQ(tabs->RegionCache()->Count(), 1);
    tabs->SetTabOrientation(toBottom);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->RegionCache()->Count(), 0) << "a layout clears the cache";
    // The cache was cleared, so the region is fetched again instead of using the earlier handle.
    // The bottom row is mirrored at 199: y 196 is 3 into the tab, where the slant is again at x
    // 27.
    region = tabs->TabRegion(0);
    // Upside down at the bottom: the slant is now at the bottom right.
    EXPECT_TRUE(PtInRegion(region, 20, 190));
    EXPECT_FALSE(PtInRegion(region, 35, 196));
}

TEST(TabRegionCache, CapacityRules)
{
    TRzTabRegionCache cache;
    EXPECT_EQ(cache.Capacity(), 1);
    for (int refused : {0, -2, -100}) {
        try {
            cache.SetCapacity(refused);
            ADD_FAILURE() << refused << " was accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, u"Capacity must be -1 (to cache all regions) or > 0");
        }
        EXPECT_EQ(cache.Capacity(), 1) << "unchanged after " << refused;
    }
    cache.SetCapacity(-1);
    // The left ends run from 0 to 4 and the last one added is the most recent, so trimming to two
    // keeps 4 and 3 and drops 2.
    for (int i = 0; i < 5; ++i)
        cache.Add(TRect(i, 0, i + 1, 1), CreateRectRgn(i, 0, i + 1, 1));
    EXPECT_EQ(cache.Count(), 5) << "-1 keeps every region";
    cache.SetCapacity(2);
    EXPECT_EQ(cache.Count(), 2) << "a smaller capacity trims";
    EXPECT_NE(cache.Find(TRect(4, 0, 5, 1)), nullptr);
    EXPECT_NE(cache.Find(TRect(3, 0, 4, 1)), nullptr);
    EXPECT_EQ(cache.Find(TRect(2, 0, 3, 1)), nullptr);
}

TEST(TabRegionCache, MostRecentlyUsedStays)
{
    TRzTabRegionCache cache;
    cache.SetCapacity(2);
    const TRect a(0, 0, 1, 1), b(1, 0, 2, 1), c(2, 0, 3, 1);
    HRGN first = CreateRectRgn(0, 0, 1, 1);
    cache.Add(a, first);
    cache.Add(b, CreateRectRgn(1, 0, 2, 1));
    // Adding a again brings it to the front and keeps its first region.
    cache.Add(a, CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(cache.Find(a), first);
    // By age alone a would have to go when c comes; adding it again has put b last.
    cache.Add(c, CreateRectRgn(2, 0, 3, 1));
    EXPECT_EQ(cache.Find(b), nullptr) << "the least recently used goes";
    EXPECT_EQ(cache.Find(a), first);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

TEST(TabData, AssignCopiesWhatTheUserSetAndTheListCopiesItems)
{
    TRzTabData source;
    source.Caption = u"&Music";
    source.Color = clRed;
    source.DisabledIndex = 3;
    source.Enabled = false;
    source.Hint = u"hint";
    source.ImageIndex = 2;
    source.Visible = false;
    // TabRect and Row are results of the layout; they are filled here to show that Assign leaves
    // them out.
    source.TabRect = TRect(1, 2, 3, 4);
    source.Row = 2;
    TRzTabData copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Caption, u"&Music");
    EXPECT_EQ(copy.Color, clRed);
    EXPECT_EQ(copy.DisabledIndex, 3);
    EXPECT_FALSE(copy.Enabled);
    EXPECT_EQ(copy.Hint, u"hint");
    EXPECT_EQ(copy.ImageIndex, 2);
    EXPECT_FALSE(copy.Visible);
    EXPECT_EQ(copy.TabRect, TRect()) << "the layout's fields stay";
    EXPECT_EQ(copy.Row, 0);

    TRzTabDataList list, other;
    // The list has one item before Assign and two after it, so the contents are replaced; adding
    // to them would give three.
    list.Add(std::make_unique<TRzTabData>());
    auto first = std::make_unique<TRzTabData>();
    first->Assign(&source);
    other.Add(std::move(first));
    other.Add(std::make_unique<TRzTabData>());
    list.Assign(&other);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->Caption, u"&Music");
    EXPECT_NE(list.Items(0), other.Items(0)) << "copies, not shared items";
}

TEST_F(TabLayout, ColourSetsRepaintAndCopy)
{
    auto* tabs = makeTabs({u"Tab"});
    EXPECT_EQ(tabs->TabColors()->HighlightBar(), clHighlight);
    EXPECT_EQ(tabs->TabColors()->Shadow(), clBtnFace);
    EXPECT_EQ(tabs->TabColors()->Unselected(), clWindow);
    EXPECT_EQ(tabs->TextColors()->DisabledHighlight(), clBtnHighlight);
    EXPECT_EQ(tabs->TextColors()->DisabledShadow(), clBtnShadow);
    EXPECT_EQ(tabs->TextColors()->Selected(), clBtnText);
    EXPECT_EQ(tabs->TextColors()->Unselected(), clBtnText);
    // This set has no owner and lives on the stack, so the control has to take over its values,
    // not the object.
    TRzTextColors other(nullptr);
    other.SetSelected(clRed);
    tabs->SetTextColors(&other);
    EXPECT_EQ(tabs->TextColors()->Selected(), clRed);
    EXPECT_EQ(tabs->TextColors()->Unselected(), clBtnText);
}

TEST_F(TabLayout, DefaultsAndSelectionFixUp)
{
    auto* tabs = makeTabs({u"One", u"Two", u"Three"});
    EXPECT_EQ(tabs->Width(), 300);
    EXPECT_EQ(tabs->TabIndex(), -1);
    EXPECT_EQ(tabs->CutCornerSize(), 6);
    EXPECT_EQ(tabs->HotTrackColor(), TColor(0x00149BF0));
    EXPECT_EQ(tabs->RowIndent(), 5);
    EXPECT_EQ(tabs->RegionCache()->Capacity(), 1);
    // vetoes counts how often OnChanging is asked; its handler leaves the flag alone, so the
    // change goes through.
    int changes = 0, vetoes = 0;
    tabs->OnChange = [&](TObject*) { ++changes; };
    tabs->OnChanging = [&](TObject*, int, bool&) { ++vetoes; };
    tabs->SetTabIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(vetoes, 1);
    tabs->EnsureLayout();
    // The selected tab disappears: the next selectable one is taken without asking.
    tabs->Tabs()->Items(1)->Visible = false;
    tabs->Tabs()->Items(2)->Enabled = false;
    // The margin change brings the new layout in which the lost selection is noticed. The search
    // goes on from tab 1: tab 2 is disabled, so it wraps to 0. OnChange fires for this, OnChanging
    // does not.
    tabs->SetMargin(1);
    tabs->EnsureLayout();
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(vetoes, 1);
    EXPECT_EQ(changes, 2);
    tabs->SetTabIndex(7);
    EXPECT_EQ(tabs->TabIndex(), -1) << "out of range becomes -1";
    EXPECT_EQ(changes, 2) << "silently";
}

} // namespace
