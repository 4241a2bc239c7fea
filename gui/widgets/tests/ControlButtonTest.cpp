// The control button: its faces per style and state, the glyph cells, the press and the click repeat on the
// fake clock.
#include "WidgetForm.h"

#include <gui/widgets/TRzControlButton.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/TApplication.h>

namespace {

// Presses a window-less button through its parent form and reads back the painted pixels, the down
// look and the number of clicks. Buttons are made at one fixed place, 17 by 21 pixels at (20, 10),
// and the helpers for pressing, releasing and reading pixels add that offset, so tests use the
// button's own coordinates. Because the place is shared, a loop deletes its button before making
// the next. A press stays in force until a release, and releasing outside the button ends it
// without a click. The repeat tests create the fake clock before pressing and then step through
// the delays.
const COLORREF kFace = ColorToRGB(clBtnFace);
const COLORREF kHighlight = ColorToRGB(clBtnHighlight);
const COLORREF kShadow = ColorToRGB(clBtnShadow);
const COLORREF kDarkShadow = ColorToRGB(cl3DDkShadow);
const COLORREF kText = ColorToRGB(clBtnText);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kGreen = RGB(0, 0xFF, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

class ControlButton : public WidgetForm {
protected:
    // Application outlives the test, while a handler set by a test may refer to that test's local
    // variables, so it is removed before the form is torn down.
    void TearDown() override
    {
        Application->OnException = nullptr;
        WidgetForm::TearDown();
    }
    TRzControlButton* make(TRzControlButtonStyle style)
    {
        auto* button = New<TRzControlButton>(form);
        button->SetParent(form);
        button->SetBounds(kLeft, kTop, 17, 21);
        button->SetStyle(style);
        button->OnClick = [this](TObject*) { ++clicks; };
        return button;
    }
    // Mouse messages reach a window-less control through its parent, in the parent's coordinates.
    void press(int x = 5, int y = 5)
    {
        SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(kLeft + x, kTop + y));
    }
    void release(int x = 5, int y = 5) { SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELONG(kLeft + x, kTop + y)); }
    COLORREF at(int x, int y) { return pixel(kLeft + x, kTop + y); }

    static constexpr int kLeft = 20;
    static constexpr int kTop = 10;
    int clicks = 0;
};

TEST_F(ControlButton, FramesPerStyleAndState)
{
    // The state to bring about before reading pixels. Down means pressed, whichever way the arrow
    // points.
    enum class Look { Idle, Hot, Down };
    struct Case {
        const char* name;
        TRzControlButtonStyle style;
        bool flat;
        Look look;
        COLORREF topLeft, bottomRight, inside;
    };
    // The button's Color is red: arrow faces fill with it, a classic drop-down face with clBtnFace.
    const Case cases[] = {
        {"arrow up", cbsUp, false, Look::Idle, kHighlight, kDarkShadow, kRed},
        {"arrow hot stays classic", cbsUp, false, Look::Hot, kHighlight, kDarkShadow, kRed},
        {"arrow down", cbsLeft, false, Look::Down, kShadow, kShadow, kRed},
        {"flat idle has no frame", cbsRight, true, Look::Idle, kRed, kRed, kRed},
        {"flat hot", cbsRight, true, Look::Hot, kHighlight, kShadow, kRed},
        {"flat down", cbsDown, true, Look::Down, kShadow, kHighlight, kRed},
        {"drop-down", cbsDropDown, false, Look::Idle, kHighlight, kDarkShadow, kFace},
        {"flat drop-down", cbsDropDown, true, Look::Hot, kHighlight, kShadow, kRed},
        {"glyph face raised", cbsNone, false, Look::Idle, ColorToRGB(cl3DLight), kDarkShadow, kFace},
        {"glyph face down", cbsNone, false, Look::Down, kShadow, kShadow, kFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make(c.style);
        button->SetColor(clRed);
        button->SetFlat(c.flat);
        if (c.look == Look::Hot)
            button->Perform(CM_MOUSEENTER, 0, 0);
        if (c.look == Look::Down)
            press();
        // Reads two opposite corners, where raised and sunken frames differ, and (3, 3), which is
        // inside the frame and clear of the arrow.
        EXPECT_EQ(at(0, 0), c.topLeft);
        EXPECT_EQ(at(16, 20), c.bottomRight);
        EXPECT_EQ(at(3, 3), c.inside);
        // Lets the button go at a point outside it, so the press is over before the button is
        // deleted and no click is counted.
        if (c.look == Look::Down)
            release(-10, -10);
        delete button;
    }
}

TEST_F(ControlButton, ArrowPointsItsWay)
{
    // The widest row or column of the arrow's ink lies at its base, away from where it points.
    struct Case {
        TRzControlButtonStyle style;
        bool vertical;  // points up or down
        bool baseFirst; // the base is at the top or left
    };
    const Case cases[] = {
        {cbsUp, true, false}, {cbsDown, true, true}, {cbsLeft, false, false}, {cbsRight, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        auto* button = make(c.style);
        // Starts two pixels in on each side, which keeps the frame out and leaves a 13 by 17 area
        // for the arrow.
        const TRect box = inkBox(Bounds(kLeft + 2, kTop + 2, 13, 17), kText);
        ASSERT_FALSE(box.IsEmpty());
        // Gives the ink width of one line of the arrow, counted from the edge of its tight box: a
        // row for up and down arrows, a column for left and right ones.
        auto lineWidth = [&](int i) {
            const TRect line = c.vertical ? TRect(box.Left, box.Top + i, box.Right, box.Top + i + 1)
                                          : TRect(box.Left + i, box.Top, box.Left + i + 1, box.Bottom);
            const TRect ink = inkBox(line, kText);
            return c.vertical ? ink.Width() : ink.Height();
        };
        const int last = (c.vertical ? box.Height() : box.Width()) - 1;
        // Compares the base with the tip. For the up arrow the base is the last row, so the last
        // row must be wider than row 0. For the down arrow it is the other way round.
        EXPECT_GT(c.baseFirst ? lineWidth(0) : lineWidth(last), c.baseFirst ? lineWidth(last) : lineWidth(0));
        button->SetEnabled(false);
        EXPECT_TRUE(inkBox(Bounds(kLeft, kTop, 17, 21), kText).IsEmpty()) << "a disabled arrow is greyed";
        delete button;
    }
}

TEST_F(ControlButton, GlyphCells)
{
    struct Case {
        int width, height, cells;
    };
    // 40 x 8 would be five cells and 0 x 8 none, both out of range; a width no multiple of the height keeps the
    // count.
    const Case cases[] = {{16, 8, 2}, {32, 8, 4}, {40, 8, 1}, {24, 8, 3}, {20, 8, 3}, {0, 8, 1}, {8, 8, 1}};
    auto* button = make(cbsNone);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // True only for the 20 x 8 row. It sets the count that this row expects to be kept, so the
        // row does not rest on the 24 x 8 row before it.
        if (c.cells == 3 && c.width != 24)
            button->SetNumGlyphs(3);
        TBitmap glyph;
        glyph.SetSize(c.width, c.height);
        button->SetGlyph(&glyph);
        EXPECT_EQ(button->NumGlyphs(), c.cells);
    }
    // The count goes back to 2 before each refused value, which shows that the setter leaves the
    // old count alone and does not clamp to 1 or 4.
    for (int refused : {0, 5, -1}) {
        button->SetNumGlyphs(2);
        button->SetNumGlyphs(refused);
        EXPECT_EQ(button->NumGlyphs(), 2) << refused;
    }

    // Two cells, green then blue, with the transparent colour (the bottom-left pixel) showing the face.
    TBitmap glyph;
    glyph.SetSize(8, 4);
    glyph.Canvas()->Brush()->SetColor(TColor(kGreen));
    glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
    glyph.Canvas()->Brush()->SetColor(TColor(kBlue));
    glyph.Canvas()->FillRect(Rect(4, 0, 8, 4));
    // Both cells get a red bottom-left pixel. The other three pixels of that row keep their
    // colour, so the ink box of a cell still measures 4 by 4.
    glyph.Canvas()->SetPixels(0, 3, clRed);
    glyph.Canvas()->SetPixels(4, 3, clRed);
    button->SetGlyph(&glyph);
    ASSERT_EQ(button->NumGlyphs(), 2);
    // Inside the 2-pixel frame and 1 more, the 11 x 15 face centres a 4 x 4 cell at (3 + 3, 3 + 5).
    const TRect cell = Bounds(kLeft + 6, kTop + 8, 4, 4);
    EXPECT_EQ(inkBox(Bounds(kLeft, kTop, 17, 21), kGreen), cell);
    // The cell starts at (6, 8) in the button and is four rows high, so its bottom-left pixel is
    // at (6, 11).
    EXPECT_EQ(at(6, 11), kFace) << "the transparent pixel shows the face";
    press();
    // Down, the frame is one pixel: 13 x 17 inside centres the cell at (2 + 4, 2 + 6), moved by (1, 1).
    EXPECT_EQ(inkBox(Bounds(kLeft, kTop, 17, 21), kGreen), Bounds(kLeft + 7, kTop + 9, 4, 4));
    release();
    button->SetEnabled(false);
    EXPECT_EQ(inkBox(Bounds(kLeft, kTop, 17, 21), kBlue), cell) << "disabled: the second cell";
    // As one cell the whole 8 x 4 picture is centred in the 11 x 15 face: (11 - 8) / 2 = 1 and (15
    // - 4) / 2 = 5, giving (4, 8). Green takes the left four columns and blue the next four, even
    // though the button is still disabled.
    button->SetNumGlyphs(1);
    EXPECT_EQ(inkBox(Bounds(kLeft, kTop, 17, 21), kGreen), Bounds(kLeft + 4, kTop + 8, 4, 4)) << "one cell";
    EXPECT_EQ(inkBox(Bounds(kLeft, kTop, 17, 21), kBlue), Bounds(kLeft + 8, kTop + 8, 4, 4));
}

TEST_F(ControlButton, ClickOnReleaseInside)
{
    auto* button = make(cbsUp);
    press();
    // The press changes only the look. The click waits for the release, so a user can still slide
    // off the button to cancel.
    EXPECT_TRUE(button->DownLook());
    EXPECT_EQ(clicks, 0);
    release();
    EXPECT_FALSE(button->DownLook());
    EXPECT_EQ(clicks, 1);
    press();
    // x 30 is past the button's width of 17.
    release(30, 5);
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    button->SetEnabled(false);
    press();
    EXPECT_FALSE(button->DownLook());
    release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->RepeatTimer(), nullptr) << "no timer without RepeatClicks";
}

TEST_F(ControlButton, RepeatsAfterTheInitialDelayThenAtTheDelay)
{
    testkit::FakeClock clock;
    auto* button = make(cbsDown);
    button->SetRepeatClicks(true);
    press();
    // Stops one millisecond short of the initial delay, so this check and the next pin it to
    // exactly 400 ms.
    clock.advance(399);
    EXPECT_EQ(clicks, 0);
    clock.advance(1);
    EXPECT_EQ(clicks, 1) << "at 400 ms";
    clock.advance(99);
    EXPECT_EQ(clicks, 1);
    clock.advance(1);
    EXPECT_EQ(clicks, 2) << "then every 100 ms";
    // Three steps of one delay each add three clicks to the two already counted.
    for (int tick = 0; tick < 3; ++tick)
        clock.advance(100);
    EXPECT_EQ(clicks, 5);
    release();
    EXPECT_EQ(clicks, 6) << "the release inside clicks once more";
    clock.advance(1000);
    EXPECT_EQ(clicks, 6) << "released: no repeat";

    // A new press starts again from the initial delay.
    button->SetInitialDelay(50);
    // Both delays differ from the defaults: one click at 50 ms and one after each further 20 ms
    // raise the count from 6 to 9.
    button->SetDelay(20);
    press();
    clock.advance(50);
    EXPECT_EQ(clicks, 7);
    clock.advance(20);
    clock.advance(20);
    EXPECT_EQ(clicks, 9);
    // Outside the button the release adds no click, unlike the release inside earlier in this
    // test.
    release(30, 5);
    EXPECT_EQ(clicks, 9);
}

TEST_F(ControlButton, AnExceptionInARepeatedClickStopsTheRepeat)
{
    testkit::FakeClock clock;
    std::vector<std::string> reported;
    Application->OnException = [&](TObject*, const Exception& e) { reported.push_back(e.what()); };
    auto* button = make(cbsUp);
    button->SetRepeatClicks(true);
    // Replaces the counting handler from make. The count goes up before the throw, so the failing
    // click is included: the first at 400 ms passes, the second at 500 ms throws.
    button->OnClick = [this](TObject*) {
        if (++clicks == 2)
            throw EConvertError(u"no more");
    };
    press();
    clock.advance(400);
    clock.advance(100);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"no more"}));
    // Long enough for ten more repeats at the 100 ms delay, had the timer kept running.
    clock.advance(1000);
    EXPECT_EQ(clicks, 2) << "the repeat stopped";
    // The timer object still exists after the failure and is only switched off.
    EXPECT_FALSE(button->RepeatTimer()->Enabled());
    release(30, 5);
}

} // namespace
