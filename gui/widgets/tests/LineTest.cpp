// The line: end points, minimum size, odd widths under arrows, and the hit test that lets clicks pass by.
#include "WidgetForm.h"

#include <gui/widgets/TRzLine.h>

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);

class Line : public WidgetForm {};

TEST_F(Line, DefaultLineRunsAlongTheMiddleRow)
{
    auto* line = New<TRzLine>(form);
    line->SetParent(form);
    // Left and top are set one at a time so that the default size of 243 x 20 stays and can be
    // checked.
    line->SetLeft(20);
    line->SetTop(30);
    EXPECT_EQ(line->BoundsRect(), Bounds(20, 30, 243, 20));
    EXPECT_EQ(line->StartPoint(), TPoint(10, 10));
    EXPECT_EQ(line->EndPoint(), TPoint(233, 10));
    // The ends lie 10 pixels inside the bounds. On the form that is 20 + 10 = 30 to 20 + 233 =
    // 253, on row 30 + 10 = 40, one pixel high.
    EXPECT_EQ(inkBox(form->ClientRect(), kInk), Rect(30, 40, 253, 41));

    line->SetLineSlope(lsUp);
    EXPECT_EQ(line->StartPoint(), TPoint(10, 10)) << "both ends on one row of a 20-pixel-high line";
    // With the extra height the rows separate into 10 and 60 - 10 = 50. On the form the lower end
    // is row 80, so the exclusive bottom of the ink is 81.
    line->SetHeight(60);
    EXPECT_EQ(line->StartPoint(), TPoint(10, 50));
    EXPECT_EQ(line->EndPoint(), TPoint(233, 10));
    const TRect box = inkBox(form->ClientRect(), kInk);
    EXPECT_EQ(box.Left, 30);
    EXPECT_EQ(box.Bottom, 81) << "rising from the lower left";
}

TEST_F(Line, ArrowLengthSetsTheMarginAndTheLeastSize)
{
    auto* line = New<TRzLine>(form);
    line->SetParent(form);
    line->SetBounds(0, 0, 5, 5);
    EXPECT_EQ(line->BoundsRect(), Bounds(0, 0, 20, 20)) << "at least twice the margin";
    // The margin is half the arrow length. A length of 30 gives 15 and forces the bounds up to 30
    // x 30, which leaves both ends on the same point.
    line->SetArrowLength(30);
    EXPECT_EQ(line->BoundsRect(), Bounds(0, 0, 30, 30));
    EXPECT_EQ(line->StartPoint(), TPoint(15, 15));
    // A shorter arrow lowers the margin to 5 but does not shrink the bounds, so the ends move
    // apart to 5 and 25.
    line->SetArrowLength(10);
    EXPECT_EQ(line->StartPoint(), TPoint(5, 5));
    EXPECT_EQ(line->EndPoint(), TPoint(25, 25));

    struct Case {
        TRzShowArrows arrows;
        int from, to, stored;
    };
    const Case widths[] = {
        {saBoth, 1, 4, 5}, // growing to an even width takes the next odd one
        {saBoth, 5, 2, 1}, // shrinking, the one before
        {saStart, 1, 3, 3},
        {saNone, 1, 4, 4},
    };
    for (const Case& c : widths) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The starting width is written without arrows, so it is stored as given. The arrows come
        // next, and the last width change is the one under test.
        line->SetShowArrows(saNone);
        line->SetLineWidth(c.from);
        line->SetShowArrows(c.arrows);
        line->SetLineWidth(c.to);
        EXPECT_EQ(line->LineWidth(), c.stored);
    }
}

TEST_F(Line, OnlyPointsNearTheLineTakeTheMouse)
{
    auto* line = New<TRzLine>(form);
    line->SetParent(form);
    struct Case {
        int x, y;
        bool hit;
    };
    // The line runs along row 10 with a tolerance of 3, so rows 7 and 13 hit and row 14 misses.
    // Along the line the reach starts at 10 - 3 = 7, which leaves x = 3 outside.
    const Case cases[] = {
        {100, 10, true},  {100, 13, true}, {100, 7, true}, {100, 14, false},
        {100, 16, false}, {100, 4, false}, {3, 10, false}, // outside the bounds shrunk by the margin less the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(line->HitsLine(c.x, c.y), c.hit);
        EXPECT_EQ(form->ControlAtPos(TPoint(c.x, c.y), false, false) == line, c.hit);
    }
    int clicks = 0;
    line->OnClick = [&](TObject*) { ++clicks; };
    // The messages go to the form's window, which hands them to the control found under the point.
    // A miss in the line's hit test therefore lets the click pass to whatever lies below.
    auto click = [&](int x, int y) {
        SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x, y));
        SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELONG(x, y));
    };
    click(100, 13);
    EXPECT_EQ(clicks, 1) << "3 pixels off a thin line reaches it";
    click(100, 16);
    EXPECT_EQ(clicks, 1) << "6 pixels off passes through";

    EXPECT_FALSE(line->HitsLine(100, 15));
    // Row 15 is 5 pixels from the centre row: beyond the reach of the thin line, within that of
    // one 12 pixels wide.
    line->SetLineWidth(12);
    EXPECT_TRUE(line->HitsLine(100, 15)) << "a wide line widens the tolerance";
}

TEST_F(Line, ArrowHeadsPointOutwardsOnAVerticalLine)
{
    for (TRzLineSlope slope : {lsDown, lsUp}) {
        SCOPED_TRACE(slope);
        auto* line = New<TRzLine>(form);
        line->SetParent(form);
        // At 20 pixels wide both margins of 10 meet at x = 10, so the line stands upright for
        // either slope.
        line->SetBounds(0, 0, 20, 100);
        line->SetLineSlope(slope);
        line->SetShowArrows(saBoth);
        const TRect box = inkBox(Rect(0, 0, 20, 100), kInk);
        EXPECT_EQ(box.Left, 6);
        EXPECT_EQ(box.Right, 15);
        EXPECT_LE(box.Top, 11) << "a head's tip at each end";
        EXPECT_GE(box.Bottom, 90);
        // The ten rows of the first strip hold the tip, the ten rows after it a wider part of the
        // head.
        EXPECT_LT(inkBox(Rect(0, 0, 20, 15), kInk).Width(), inkBox(Rect(0, 15, 20, 25), kInk).Width())
            << "the top head widens downwards";
        line->Free();
    }
}

} // namespace
