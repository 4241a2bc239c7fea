// The colour picker: the selected colour both ways, its size, the hit test with its borders, gaps and empty
// cells, a picker too small for its cells, hints, and the colour dialog's answer.
#include "WidgetForm.h"

#include <gui/widgets/TRzColorPicker.h>

#include <platform/vcl/TApplication.h>
#include <platform/vcl/THintWindow.h>

#include <string>

namespace {

// Works a colour picker through its setters, HitTest() and mouse messages, and checks the selected
// index, the colour and the events. Standard colours have indexes 0 to 39 and system colours 40 to
// 69, while the button rows, the custom swatch and empty places use named constants. make() hooks
// both events to log, which tests clear just before the action they measure. Where the colour
// dialog would open, a ScriptedDesktop supplies the answer.
class ColorPicker : public WidgetForm {
protected:
    // Only the position is set, as the picker works out its own size from the parts it shows. The
    // events are hooked last, so the setup leaves log empty.
    TRzColorPicker* make(bool systemColors = true)
    {
        auto* picker = New<TRzColorPicker>(form);
        picker->SetParent(form);
        picker->SetLeft(10);
        picker->SetTop(10);
        picker->SetShowSystemColors(systemColors);
        picker->OnChange = [this](TObject*) { log += "change;"; };
        picker->OnClick = [this](TObject*) { log += "click;"; };
        return picker;
    }
    std::string log;
};

TEST_F(ColorPicker, SelectedColorBothWays)
{
    auto* picker = make();
    EXPECT_EQ(picker->SelectedColor(), clNone);
    struct Case {
        TColor set;
        bool showDefault;
        int index;
        TColor get;
        const char* events;
    };
    // A colour goes to the first place that fits: clHighlight selects the default button when that
    // is shown, else cell 53 of the system grid. A colour found in no cell lands on the custom
    // swatch, which also fires OnClick. TColor keeps red in its low byte, so 0x0000FF is clRed and
    // finds cell 16.
    const Case cases[] = {
        {clRed, false, 16, clRed, "change;"},
        {clNone, false, TRzColorPicker::kNoColor, clNone, "change;"},
        {clHighlight, true, TRzColorPicker::kDefault, clHighlight, "change;"},
        {clHighlight, false, 53, clHighlight, "change;"},
        {TColor(0x123456), false, TRzColorPicker::kCustomSwatch, TColor(0x123456), "change;click;"},
        {TColor(0x0000FF), false, 16, clRed, "change;"},
    };
    for (const Case& c : cases) {
        picker->SetShowDefaultColor(c.showDefault);
        // Clears the selection so that each row makes a real change, and comes before log.clear()
        // so that this write is not counted.
        picker->SetSelectedIndex(TRzColorPicker::kNoCell);
        log.clear();
        picker->SetSelectedColor(c.set);
        EXPECT_EQ(picker->SelectedIndex(), c.index) << std::hex << c.set;
        EXPECT_EQ(picker->SelectedColor(), c.get) << std::hex << c.set;
        EXPECT_EQ(log, c.events) << std::hex << c.set;
    }
    picker->SetShowSystemColors(false);
    picker->SetSelectedColor(clHighlight);
    EXPECT_EQ(picker->SelectedIndex(), TRzColorPicker::kCustomSwatch) << "system colours hidden: a custom colour";
}

TEST_F(ColorPicker, SizeWithSystemColours)
{
    auto* picker = make();
    // Eight columns of 18 make 144. The height is five standard rows (90), a gap of 8 and four
    // system rows (72), together 170; without the system colours only the 90 remain.
    EXPECT_EQ(picker->ClientRect().Width(), 144);
    EXPECT_EQ(picker->ClientRect().Height(), 170);
    picker->SetShowSystemColors(false);
    EXPECT_EQ(picker->ClientRect().Height(), 90);
    picker->SetShowNoColor(true);
    picker->SetShowCustomColor(true);
    // The buttons are |Font.Height| + 12 high, "None" one more.
    const int bh = std::abs(picker->Font()->Height()) + 12;
    // abs() is needed because a font height may be negative. With a height of -11, for instance, a
    // button is 23 high and the total is 90 + 24 + 23 = 137.
    EXPECT_EQ(picker->ClientRect().Height(), 90 + bh + 1 + bh);
}

TEST_F(ColorPicker, HitTestWithBorderGapsAndEmptyCells)
{
    auto* picker = make();
    // Inside the borders at (4, 4): 18 x 18 cells, the standard grid to 94, the gap to 102, then the system grid.
    const std::pair<POINT, int> cases[] = {
        {{10, 10}, 0},
        {{147, 93}, 39},
        {{50, 97}, TRzColorPicker::kNoCell},
        {{10, 110}, 40},
        {{100, 160}, 69},
        {{120, 160}, TRzColorPicker::kNoCell},
        {{140, 170}, TRzColorPicker::kNoCell},
        {{1, 1}, TRzColorPicker::kNoCell},
        {{2, 100}, TRzColorPicker::kNoCell},
        {{150, 176}, TRzColorPicker::kNoCell},
    };
    // For (147, 93), column (147 - 4) / 18 = 7 and row (93 - 4) / 18 = 4 give 4 x 8 + 7 = 39. For
    // (100, 160), column 5 and row (160 - 102) / 18 = 3 give 40 + 24 + 5 = 69, the last colour;
    // the two places to its right are empty.
    for (const auto& [at, expected] : cases)
        EXPECT_EQ(picker->HitTest(at.x, at.y), expected) << at.x << ", " << at.y;

    // A click on the border chooses nothing (not "None").
    picker->SetSelectedColor(clRed);
    log.clear();
    picker->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(1, 1));
    picker->Perform(WM_LBUTTONUP, 0, MAKELONG(1, 1));
    EXPECT_EQ(picker->SelectedColor(), clRed);
    EXPECT_EQ(log, "");
    picker->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(10, 10));
    picker->Perform(WM_LBUTTONUP, 0, MAKELONG(10, 10));
    EXPECT_EQ(picker->SelectedColor(), TColor(0x000000));

    // Too small for its cells: nothing to hit, and no division by a cell size of 0.
    picker->SetAutoSize(false);
    // Two borders of 4 leave 12 - 8 = 4 pixels for eight columns, and 4 / 8 is 0 in whole numbers.
    // AutoSize is off so that the picker keeps these bounds.
    picker->SetBounds(10, 10, 12, 12);
    EXPECT_EQ(picker->HitTest(6, 6), TRzColorPicker::kNoCell);
}

TEST_F(ColorPicker, ButtonRowsHitAndChooseTheirIndexes)
{
    testkit::ScriptedDesktop desktop;
    auto* picker = make(false);
    picker->SetShowNoColor(true);
    picker->SetShowDefaultColor(true);
    picker->SetShowCustomColor(true);
    const TRect c = picker->ClientRect();
    const int bh = std::abs(picker->Font()->Height()) + 12;
    // The None and Default rows each take one pixel more than their button; the custom row at the
    // bottom does not.
    EXPECT_EQ(c.Height(), 90 + 2 * (bh + 1) + bh);
    struct Case {
        const char* name;
        TPoint at;
        int index;
        TColor chosen; // after a click there; clNone with kNoColor
        const char* events;
    };
    // The rows run in order and build on each other: the Default swatch reports no change because
    // the row before has already selected it. The grid starts at 2 * bh + 2, so 2 * bh + 1 is
    // still the last line of the Default row and 2 * bh + 4 lies in the first cell.
    const Case cases[] = {
        {"None", {c.Left + 5, c.Top + 2}, TRzColorPicker::kNoColor, clNone, "change;"},
        {"Default caption", {c.Left + 5, c.Top + bh + 3}, TRzColorPicker::kDefault, clHighlight, "change;"},
        {"Default swatch", {c.Right - 3, c.Top + 2 * bh + 1}, TRzColorPicker::kDefault, clHighlight, ""},
        {"first cell under the buttons", {c.Left + 5, c.Top + 2 * bh + 4}, 0, TColor(0x000000), "change;"},
        {"More Colors... caption",
         {c.Left + 5, c.Bottom - 3},
         TRzColorPicker::kMoreColors,
         TColor(0x123456),
         "change;"},
        {"custom swatch again",
         {c.Right - 3, c.Bottom - 3},
         TRzColorPicker::kCustomSwatch,
         TColor(0x123456),
         "change;"},
    };
    // Every click fires OnClick; only the selection's changes are counted here.
    picker->OnClick = nullptr;
    picker->SetSelectedColor(clRed);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(picker->HitTest(k.at.X, k.at.Y), k.index);
        // The answer is queued only for the row that opens the dialog. RGB(0x56, 0x34, 0x12) has
        // red in the low byte and so equals TColor(0x123456).
        if (k.index == TRzColorPicker::kMoreColors)
            desktop.answerColor(RGB(0x56, 0x34, 0x12), {});
        log.clear();
        picker->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(k.at.X, k.at.Y));
        picker->Perform(WM_LBUTTONUP, 0, MAKELONG(k.at.X, k.at.Y));
        EXPECT_EQ(picker->SelectedColor(), k.chosen);
        EXPECT_EQ(log, k.events);
    }
    EXPECT_EQ(desktop.colorRequests().size(), 1u) << "only the caption opens the dialog";
}

TEST_F(ColorPicker, HintsNameTheCellUnderTheMouse)
{
    auto* picker = make();
    picker->SetShowNoColor(true);
    EXPECT_EQ(picker->HintWindow(), nullptr) << "made on the first hint";
    // The hint's position is in screen coordinates and the cells are in the picker's own, so this
    // origin is added when the two are compared.
    const TPoint origin = picker->ClientToScreen(TPoint(0, 0));
    struct Case {
        const char* name;
        int index; // the cell under the mouse; below 0 a place without a name
        TPoint at;
    };
    const Case cases[] = {
        {"a standard colour", 16, {}},
        {"a system colour", 69, {}},
        {"the same cell again", 69, {}},
        {"the None button", TRzColorPicker::kNoColor, {20, 8}},
        {"the border", TRzColorPicker::kNoCell, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPoint at = c.at;
        if (c.index >= 0) {
            const TRect cell = picker->CellRect(c.index);
            at = TPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        }
        // Stops the test if the point is not over the intended place, as the hint checks below
        // would then mean nothing.
        ASSERT_EQ(picker->HitTest(at.X, at.Y), c.index);
        picker->Perform(WM_MOUSEMOVE, 0, MAKELONG(at.X, at.Y));
        THintWindow* hint = picker->HintWindow();
        ASSERT_NE(hint, nullptr);
        // Over a place without a name the hint window still exists but is hidden.
        if (c.index < 0) {
            EXPECT_FALSE(hint->Visible());
            continue;
        }
        ASSERT_TRUE(hint->Visible());
        EXPECT_EQ(hint->Caption(), TRzColorPicker::ColorName(c.index));
        const TRect cell = picker->CellRect(c.index);
        EXPECT_EQ(TPoint(hint->Left(), hint->Top()), origin + TPoint(cell.Left + 4, cell.Bottom + 12))
            << "below the cell's bottom-left corner";
        EXPECT_EQ(hint->Color(), Application->HintColor);
    }
    // The loop ended on the border with the hint hidden, so it is shown again here; otherwise the
    // check after leaving would prove nothing.
    picker->Perform(WM_MOUSEMOVE, 0, MAKELONG(picker->CellRect(16).Left + 1, picker->CellRect(16).Top + 1));
    ASSERT_TRUE(picker->HintWindow()->Visible());
    picker->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(picker->HintWindow()->Visible()) << "leaving hides it";
    EXPECT_EQ(picker->HotIndex(), TRzColorPicker::kNoHotCell);

    picker->SetShowColorHints(false);
    picker->Perform(WM_MOUSEMOVE, 0, MAKELONG(picker->CellRect(16).Left + 1, picker->CellRect(16).Top + 1));
    EXPECT_FALSE(picker->HintWindow()->Visible()) << "no hints asked for";
    EXPECT_EQ(TRzColorPicker::ColorName(65), u"Hot Light");
    // The cell holds the system colour's code, index 0x1A with the high byte set, and not a fixed
    // RGB value, so it follows the user's colour scheme.
    EXPECT_EQ(TRzColorPicker::CellColor(65), TColor(0xFF00001A));
}

TEST_F(ColorPicker, ColourDialogAnswerBecomesTheCustomColour)
{
    testkit::ScriptedDesktop desktop;
    auto* picker = make(false);
    auto* colors = New<TRzCustomColors>(form);
    picker->SetCustomColors(colors);
    picker->SetShowCustomColor(true);
    picker->SetSelectedColor(clRed);
    desktop.answerColor(RGB(0x12, 0x34, 0x56), {RGB(1, 2, 3)});
    log.clear();
    picker->ShowColorDialog();
    ASSERT_EQ(desktop.colorRequests().size(), 1u);
    EXPECT_EQ(desktop.colorRequests()[0], RGB(0xFF, 0, 0)) << "opened on the selected colour";
    EXPECT_EQ(picker->SelectedIndex(), TRzColorPicker::kCustomSwatch);
    EXPECT_EQ(picker->SelectedColor(), TColor(RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(log, "change;click;");
    // The value is written as blue, green, red in hex, so RGB(1, 2, 3) becomes 030201.
    EXPECT_EQ(colors->Colors()->Strings(0), u"ColorA=030201") << "the custom colours are written back";

    // An empty answer stands for Cancel. The colour from the first dialog must survive it, and
    // neither event may fire.
    desktop.answerColor(std::nullopt);
    log.clear();
    picker->ShowColorDialog();
    EXPECT_EQ(picker->SelectedColor(), TColor(RGB(0x12, 0x34, 0x56))) << "cancelled: unchanged";
    EXPECT_EQ(log, "");
}

} // namespace
