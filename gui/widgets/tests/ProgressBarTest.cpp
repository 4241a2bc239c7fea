// The progress bar: percent from parts, its change event, style side effects, orientation and the forms' look.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/drawing/ColorArithmetic.h>

namespace {

// Exercises the progress bar through its properties first and its painted pixels afterwards. Bars
// come from one helper that connects their change event to a shared vector, so a test can compare
// the exact sequence of reported percents. The order of the setters matters throughout: parts are
// measured against the total already set, and a new total starts the percent again from zero.
class ProgressBar : public WidgetForm {
protected:
    TRzProgressBar* makeBar()
    {
        auto* bar = New<TRzProgressBar>(form);
        bar->SetParent(form);
        bar->OnChange = [this](TObject*, int percent) { changes.push_back(percent); };
        return bar;
    }
    std::vector<int> changes;
};

TEST_F(ProgressBar, PercentFromParts)
{
    auto* bar = makeBar();
    struct Case {
        uint32_t total, parts;
        uint32_t storedParts;
        int percent;
    };
    // Exact halves show the rounding: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
    // Ordinary fractions go to the nearest, so 2 of 3 gives 67.
    const Case cases[] = {
        {3, 2, 2, 67},  {8, 1, 1, 12},   // 12.5 goes to the even neighbour
        {8, 3, 3, 38},  {8, 10, 8, 100}, // clamped to the total
        {4, 4, 4, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " of " << c.total);
        // The total has to come first, because the parts are clamped to it and setting it
        // afterwards would reset the percent.
        bar->SetTotalParts(c.total);
        bar->SetPartsComplete(c.parts);
        EXPECT_EQ(bar->PartsComplete(), c.storedParts);
        EXPECT_EQ(bar->Percent(), c.percent);
    }

    bar->SetTotalParts(0);
    bar->SetPercent(40);
    // With a total of 0 there is no ratio to work out, so the call stores 0 parts and leaves the
    // percent of 40 alone.
    bar->SetPartsComplete(3);
    EXPECT_EQ(bar->PartsComplete(), 0u) << "no total: nothing to count";
    EXPECT_EQ(bar->Percent(), 40);
}

TEST_F(ProgressBar, ChangeEventFiresOnRealChangesOnly)
{
    auto* bar = makeBar();
    bar->SetPercent(30);
    bar->SetPercent(30);
    EXPECT_EQ(changes, std::vector<int>{30}) << "the same value twice fires once";
    bar->SetTotalParts(5);
    EXPECT_EQ(changes, (std::vector<int>{30, 0})) << "a new total resets the percent";
    // The percent is already 0 here, so the reset changes nothing and no event follows.
    bar->SetTotalParts(6);
    EXPECT_EQ(changes, (std::vector<int>{30, 0})) << "nothing to reset";
    bar->SetPercent(150);
    EXPECT_EQ(bar->Percent(), 150) << "stored as it is";

    changes.clear();
    TRzProgressBar* loaded = nullptr;
    LoadComponents(form, [&] {
        loaded = makeBar();
        loaded->SetTotalParts(4);
        loaded->SetPercent(30);
        // Outside loading, 2 of 4 parts would turn the percent into 50. While components load, the
        // 30 set just before must survive.
        loaded->SetPartsComplete(2);
    });
    EXPECT_EQ(loaded->Percent(), 30) << "loading keeps the stored percent";
    EXPECT_EQ(loaded->PartsComplete(), 2u);
}

TEST_F(ProgressBar, StyleSideEffectsOrientationAndSegments)
{
    auto* bar = makeBar();
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 200, 24));
    bar->SetBarStyle(bsLED);
    EXPECT_FALSE(bar->ShowPercent());
    EXPECT_EQ(bar->InteriorOffset(), 1);
    bar->SetBarStyle(bsTraditional);
    EXPECT_TRUE(bar->ShowPercent());
    EXPECT_EQ(bar->InteriorOffset(), 0);

    // Taller than wide makes the bar vertical; the orientation is derived from the bounds and not
    // set by the test.
    bar->SetBounds(0, 0, 20, 100);
    EXPECT_EQ(bar->Orientation(), orVertical);
    bar->SetBounds(0, 0, 50, 50);
    EXPECT_EQ(bar->Orientation(), orHorizontal) << "a square bar is horizontal";

    // Values outside the range are ignored, not clamped: 101 leaves the count at 20 and does not
    // turn into 100.
    for (int refused : {0, 101, -5}) {
        bar->SetNumSegments(refused);
        EXPECT_EQ(bar->NumSegments(), 20);
    }
    bar->SetNumSegments(100);
    EXPECT_EQ(bar->NumSegments(), 100);

    bar->SetBarColor(clRed);
    EXPECT_EQ(bar->Font()->Color(), clRed);
}

TEST_F(ProgressBar, TheFormsLook)
{
    const COLORREF back = 3221005;
    const COLORREF barColor = 4612180;
    auto* bar = makeBar();
    bar->SetBounds(10, 10, 200, 24);
    bar->SetBorderOuter(fsFlat);
    bar->SetFlatColor(clBlack);
    bar->SetBackColor(TColor(back));
    bar->SetBarColor(TColor(barColor));
    bar->SetPercent(50);
    // The flat frame is not painted in plain FlatColor but in that colour adjusted by 30, so black
    // alone would not match.
    const COLORREF frame = ColorToRGB(AdjustColor(clBlack, 30));
    EXPECT_EQ(pixel(10, 10), frame);
    // A bar at 10, 10 of 200 x 24 ends at pixel 209, 33. Inside the one-pixel frame the interior
    // is 198 wide, and 50 percent fills 99 of it, from 11 up to but not including 110.
    EXPECT_EQ(pixel(209, 33), frame);
    EXPECT_EQ(pixel(11, 11), barColor);
    EXPECT_EQ(pixel(208, 32), back);
    // The text runs across the end of the bar, centred at the middle of the bar's width.
    const TRect text = inkBoxExcept(Rect(11, 11, 209, 33), {back, barColor});
    EXPECT_LT(text.Left, 110);
    EXPECT_GT(text.Right, 110);
    // The middle of the ink is compared with a tolerance of 2, since the glyphs need not fill
    // their text box evenly.
    EXPECT_NEAR((text.Left + text.Right) / 2, 109, 2);
    EXPECT_NEAR((text.Top + text.Bottom) / 2, 22, 2);
    EXPECT_EQ(inkBoxExcept(Rect(11, 11, 110, 33), {barColor}).Right, 110) << "the text's left part over the bar";

    bar->SetBarStyle(bsLED);
    EXPECT_EQ(pixel(11, 20), back) << "the LED ring of BackColor";
}

TEST_F(ProgressBar, FrameControllerPushesItsFrame)
{
    auto* controller = New<TRzFrameController>(form);
    controller->SetFrameVisible(true);
    controller->SetFrameStyle(fsFlatBold);
    controller->SetFrameColor(clRed);
    controller->SetColor(clYellow);
    auto* bar = makeBar();
    // The controller is fully set up before it is attached, so the values below can only have come
    // over through the attachment.
    bar->SetFrameController(controller);
    EXPECT_EQ(bar->BorderOuter(), fsFlatBold);
    EXPECT_EQ(bar->FlatColor(), clRed);
    // The controller's colour is taken as it is, without the adjustment that a bar's own flat
    // colour gets.
    EXPECT_EQ(bar->FlatColorAdjustment(), 0);
    EXPECT_EQ(bar->BackColor(), clYellow);
    // The bar must drop its pointer when the controller goes first, or it would keep referring to
    // a destroyed object.
    controller->Free();
    EXPECT_EQ(bar->FrameController(), nullptr);
}

} // namespace
