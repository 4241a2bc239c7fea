// The spin edit on the offscreen form: the value's limits and text, the characters it takes, the keys, the
// buttons' repeat on the fake clock, read-only and a font taller than the control.
#include "WidgetForm.h"

#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/win32/Edit.h>

namespace {

// Tests a numeric edit from three sides: its setters, its character filter called directly, and
// the window messages that keys and mouse produce. The fixture's helper makes a fresh control at a
// fixed place, and tests with several rows either free it after each row or set up the state they
// depend on again. Timing runs on a fake clock and beeps are counted by a scripted desktop, both
// created before the control that uses them.
class SpinEdit : public WidgetForm {
protected:
    TRzSpinEdit* make()
    {
        auto* spin = New<TRzSpinEdit>(form);
        spin->SetParent(form);
        spin->SetBounds(10, 10, 80, 21);
        return spin;
    }
};

TEST_F(SpinEdit, ValueIsClampedAndWrittenWithItsDecimals)
{
    struct Case {
        const char* name;
        double min, max;
        bool checkRange;
        int decimals;
        double written;
        const char16_t* text;
    };
    const Case cases[] = {
        {"above Max", 0, 100, false, 0, 150, u"100"},
        {"below Min", 0, 100, false, 0, -5, u"0"},
        {"equal limits without the check take anything", 5, 5, false, 0, 42, u"42"},
        {"equal limits with the check take the limit", 5, 5, true, 0, 42, u"5"},
        {"two decimals", 0, 100, false, 2, 3.14159, u"3.14"},
        {"negative range", -50, -10, false, 1, -12.25, u"-12.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* spin = make();
        // Integer mode is switched off first because it would round the fractional rows and force
        // Decimals to 0.
        spin->SetIntegersOnly(false);
        spin->SetMin(c.min);
        // Max is written last. No row has a Max below its Min, so this call does not drag Min
        // along and both limits stay as the row gives them.
        spin->SetMax(c.max);
        spin->SetCheckRange(c.checkRange);
        spin->SetDecimals(c.decimals);
        spin->SetValue(c.written);
        // In the last row -12.25 is an exact tie, and the text rounds it away from zero to -12.3.
        // Integer mode, tested next, sends ties to the even neighbour instead.
        EXPECT_EQ(spin->Text(), c.text);
        spin->Free();
    }
}

TEST_F(SpinEdit, IntegersOnlyRoundsHalfToEven)
{
    for (const auto& [value, rounded] : {std::pair{2.5, 2.0}, std::pair{3.5, 4.0}, std::pair{-2.5, -2.0}}) {
        auto* spin = make();
        // Leaves room below zero for the row with -2.5, so that rounding and not clamping decides
        // its result.
        spin->SetMin(-10);
        spin->SetIntegersOnly(false);
        spin->SetDecimals(1);
        spin->SetValue(value);
        // The value is already stored with its half when the mode changes, so it is the switch
        // itself that must round it and drop the decimals.
        spin->SetIntegersOnly(true);
        EXPECT_EQ(spin->Value(), rounded) << value;
        EXPECT_EQ(spin->Decimals(), 0);
        spin->Free();
    }
}

TEST_F(SpinEdit, LimitsPullEachOtherAlong)
{
    auto* spin = make();
    spin->SetValue(50);
    spin->SetMin(60);
    EXPECT_EQ(spin->Text(), u"60") << "the value follows the new limit";
    // Min goes past Max and pulls it up to 120. The limits are then equal, which without the range
    // check means no limits, so 60 stays although it is below both.
    spin->SetMin(120);
    EXPECT_EQ(spin->Max(), 120);
    EXPECT_EQ(spin->Text(), u"60") << "equal limits without the check hold nothing";
    // Switching the check on applies the limit at once; no new value has to be written for 60 to
    // become 120.
    spin->SetCheckRange(true);
    EXPECT_EQ(spin->Text(), u"120");
    // The same pull in the other direction: Max drops below Min and takes it down to 20, and the
    // value follows because the check is still on.
    spin->SetMax(20);
    EXPECT_EQ(spin->Min(), 20);
    EXPECT_EQ(spin->Text(), u"20");
}

TEST_F(SpinEdit, EmptyOrJunkTextReadsAsMin)
{
    auto* spin = make();
    spin->SetMin(3);
    spin->SetText(u"");
    EXPECT_EQ(spin->Value(), 3);
    EXPECT_EQ(spin->Text(), u"3") << "without AllowBlank the text of Min goes in";
    spin->SetAllowBlank(true);
    spin->SetBlankValue(7);
    // Blank text now reads as BlankValue, but only the value is substituted: the text itself stays
    // empty.
    spin->SetText(u"");
    EXPECT_EQ(spin->Value(), 7);
    EXPECT_EQ(spin->Text(), u"");
    // Junk is not treated as blank, so it reads as Min, 3, and not as the BlankValue of 7.
    spin->SetText(u"abc");
    EXPECT_EQ(spin->Value(), 3);
}

TEST_F(SpinEdit, AcceptsOnlyWhatMakesANumber)
{
    struct Case {
        const char* name;
        bool keyEdit;
        bool integersOnly;
        const char16_t* text;
        // A typed character replaces the selection, so the filter must judge the text that would
        // remain. In "1.2" a new point is refused after the old one but accepted when the old one
        // is selected, and "-12" takes a plus only when all three characters are selected.
        int selStart, selLength;
        char16_t key;
        bool accepted;
    };
    const Case cases[] = {
        {"digit", true, true, u"12", 2, 0, u'5', true},
        {"letter", true, true, u"12", 2, 0, u'a', false},
        {"minus at the start", true, true, u"12", 0, 0, u'-', true},
        {"minus inside", true, true, u"12", 1, 0, u'-', false},
        {"second sign", true, true, u"-12", 0, 0, u'+', false},
        {"sign over everything", true, true, u"-12", 0, 3, u'+', true},
        {"point for integers", true, true, u"12", 2, 0, u'.', false},
        {"first point", true, false, u"12", 2, 0, u'.', true},
        {"second point", true, false, u"1.2", 3, 0, u'.', false},
        {"point over the point", true, false, u"1.2", 1, 1, u'.', true},
        {"comma is no separator", true, false, u"12", 2, 0, u',', false},
        {"Enter", true, true, u"12", 2, 0, u'\r', false},
        {"Tab passes", false, true, u"12", 2, 0, u'\t', true},
        {"digit without key edit", false, true, u"12", 2, 0, u'5', false},
        {"Backspace without key edit", false, true, u"12", 2, 0, u'\b', false},
        {"Backspace with key edit", true, true, u"12", 2, 0, u'\b', true},
    };
    auto* spin = make();
    // Keeps the rows with the text -12 inside the limits.
    spin->SetMin(-100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spin->SetAllowKeyEdit(c.keyEdit);
        spin->SetIntegersOnly(c.integersOnly);
        spin->SetText(c.text);
        // The selection is set after the text, since new text resets it, and its start before its
        // length, since moving the start collapses it.
        spin->SetSelStart(c.selStart);
        spin->SetSelLength(c.selLength);
        EXPECT_EQ(spin->AcceptsChar(c.key), c.accepted);
    }
}

TEST_F(SpinEdit, ArrowAndPageKeysStepUnlessVetoed)
{
    testkit::ScriptedDesktop desktop;
    auto* spin = make();
    std::vector<TSpinButtonType> clicked;
    spin->OnButtonClick = [&](TObject*, TSpinButtonType button) { clicked.push_back(button); };
    spin->SetFocus();
    const HWND hwnd = spin->Handle();
    struct Step {
        WORD key;
        double value;
    };
    // The steps build on each other: an arrow moves by 1 and a page key by 10, so the value runs
    // 0, 1, 11, 10, 0.
    for (const Step& s : {Step{VK_UP, 1}, Step{VK_PRIOR, 11}, Step{VK_DOWN, 10}, Step{VK_NEXT, 0}}) {
        SendMessageW(hwnd, WM_KEYDOWN, s.key, 0);
        EXPECT_EQ(spin->Value(), s.value) << s.key;
    }
    EXPECT_EQ(clicked, (std::vector<TSpinButtonType>{sbUp, sbUp, sbDown, sbDown}));

    // The handler sees the proposed value, not the current one: the step to 1 passes and the step
    // to 2 is refused.
    spin->OnChanging = [](TObject*, double next, bool& allow) { allow = next <= 1; };
    SendMessageW(hwnd, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(hwnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin->Value(), 1) << "the second step was vetoed";
    EXPECT_EQ(clicked.size(), 5u) << "and clicked nothing";

    SendMessageW(hwnd, WM_CHAR, u'\r', 0);
    EXPECT_EQ(spin->Text(), u"1");
    // A count of exactly one also shows that the vetoed step before it made no sound.
    EXPECT_EQ(desktop.beeps(), 1) << "Enter beeps";
}

TEST_F(SpinEdit, HeldButtonRepeatsAfter400ThenEvery100Ms)
{
    testkit::FakeClock clock;
    auto* spin = make();
    spin->SetFocus();
    TRzControlButton* up = spin->ButtonOf(sbUp);
    const HWND buttons = spin->SpinButtons()->Handle();
    // The up button's position is relative to the window of the button pair, which is also the
    // window that receives the message.
    const LPARAM at = MAKELONG(up->Left() + 3, up->Top() + 3);
    SendMessageW(buttons, WM_LBUTTONDOWN, MK_LBUTTON, at);
    clock.advance(399);
    EXPECT_EQ(spin->Value(), 0);
    clock.advance(1);
    EXPECT_EQ(spin->Value(), 1) << "first repeat at 400 ms";
    clock.advance(99);
    EXPECT_EQ(spin->Value(), 1);
    clock.advance(1);
    EXPECT_EQ(spin->Value(), 2) << "then every 100 ms";
    // Two more intervals give two more steps, from 2 to 4, so the delay stays at 100 ms.
    clock.advance(100);
    clock.advance(100);
    EXPECT_EQ(spin->Value(), 4);
    SendMessageW(buttons, WM_LBUTTONUP, 0, at);
    // The value is taken after the release and not written as a number, so this test leaves open
    // whether the release itself steps.
    const double released = spin->Value();
    clock.advance(1000);
    EXPECT_EQ(spin->Value(), released) << "no repeat after the release";
}

TEST_F(SpinEdit, ReadOnlyHidesTheButtonsAndBeeps)
{
    testkit::ScriptedDesktop desktop;
    auto* spin = make();
    spin->SetValue(5);
    spin->SetReadOnly(true);
    EXPECT_FALSE(spin->SpinButtons()->Visible());
    spin->SetFocus();
    SendMessageW(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
    // The key is refused as a whole: the value stays at 5 and the user gets one beep.
    EXPECT_EQ(spin->Value(), 5);
    EXPECT_EQ(desktop.beeps(), 1);
    spin->SetReadOnly(false);
    EXPECT_TRUE(spin->SpinButtons()->Visible());
}

TEST_F(SpinEdit, RightToLeftTheButtonsSitAtTheLeftEdge)
{
    auto* spin = make();
    spin->SetBiDiMode(bdRightToLeft);
    spin->PlaceButtons();
    const int b = spin->SpinButtons()->Width();
    EXPECT_EQ(spin->SpinButtons()->BoundsRect(), Bounds(0, 0, b, spin->Height() - 3));
    const LRESULT margins = SendMessageW(spin->Handle(), EM_GETMARGINS, 0, 0);
    // The low word is the left margin. It is the buttons' width plus 2, which keeps the text from
    // running under them, while the right margin falls to 0.
    EXPECT_EQ(LOWORD(margins), b + 2);
    EXPECT_EQ(HIWORD(margins), 0);
}

TEST_F(SpinEdit, FontTallerThanTheControlGrowsIt)
{
    auto* spin = make();
    spin->Font()->SetName(u"Tahoma");
    spin->Font()->SetSize(24);
    // The font is set first, so the request for 15 meets a minimum that is already larger and is
    // raised to it. The expected height comes from the same font, so no pixel count is fixed here.
    spin->SetHeight(15);
    EXPECT_EQ(spin->Height(), GetMinFontHeight(spin->Font()));
    EXPECT_GT(spin->Height(), 15);
}

} // namespace
