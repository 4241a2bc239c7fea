// The tool button: its states with and without groups, the drop-down press and the menu's reopen guard on the
// fake clock, the drop-down style's width, growing to the image list, the menu's placement and the faces.
#include "WidgetForm.h"

#include <gui/widgets/TRzToolButton.h>

#include <platform/win32/Desktop.h>

namespace {

// Answers every popup menu with "nothing chosen" and keeps where each was asked for.
class MenuRecorder : public DesktopBackend {
public:
    // No test here is meant to open a file, colour or folder dialog, so a call to one fails the
    // running test. ADD_FAILURE does not throw or return, so an empty answer follows and the test
    // can run on to its end.
    FileDialogAnswer chooseFile(const FileDialogRequest&) override
    {
        ADD_FAILURE() << "file dialog";
        return {};
    }
    std::optional<COLORREF> chooseColor(HWND, COLORREF, COLORREF[16], bool) override
    {
        ADD_FAILURE() << "colour dialog";
        return std::nullopt;
    }
    std::optional<std::u16string> chooseFolder(HWND, const std::u16string&, const std::u16string&) override
    {
        ADD_FAILURE() << "folder dialog";
        return std::nullopt;
    }
    bool open(const std::u16string&) override { return false; }
    void beep(UINT) override {}
    // The recorder stands in for the whole time a real menu would be open. It returns at once, so
    // the press that drops a menu comes back with the menu already closed. The size of menus is
    // the number of drops so far, and each entry is in screen coordinates.
    int choosePopupMenuItem(HWND, const std::vector<PopupMenuItem>&, POINT screen, UINT) override
    {
        menus.push_back(screen);
        return 0;
    }
    std::vector<POINT> menus;
};

// Fixture for a tool button on the test form. It swaps in the recording desktop backend, sends
// mouse input through the form and collects the senders of OnClick in clicked.
class ToolButton : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        recorder = std::make_shared<MenuRecorder>();
        // The backend is shared by the whole process, so the one found here is kept and put back
        // in TearDown. Without that, later tests would go on using this recorder.
        m_previous = SetDesktopBackend(recorder);
        // Parks the pointer at a fixed place, so that a test does not start from wherever the last
        // one left it.
        SetCursorPos(1000, 1000);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the backend goes back before the form is torn
        // down.
        SetDesktopBackend(m_previous);
        WidgetForm::TearDown();
    }
    // The form owns the button, so a test need not delete it. Its 25 x 25 size is what the edge
    // positions in the tests are counted from.
    TRzToolButton* make(int left = 10)
    {
        auto* button = New<TRzToolButton>(form);
        button->SetParent(form);
        button->SetBounds(left, kTop, 25, 25);
        return button;
    }
    // The menu needs at least one item, because a menu without items is not dropped, as the end of
    // DropDownPressAndTheReopenGuard checks.
    TPopupMenu* menu()
    {
        auto* popup = New<TPopupMenu>(form);
        auto* item = New<TMenuItem>(popup);
        item->SetCaption(u"Save as");
        popup->Items()->Add(item);
        return popup;
    }
    void onClick(TRzToolButton* button)
    {
        button->OnClick = [this](TObject* sender) { clicked.push_back(sender); };
    }
    // Mouse messages reach a window-less control through its parent, in the parent's coordinates.
    void press(TRzToolButton* button, int x, int y = 5)
    {
        // x and y are counted from the button's top left corner. For a button at 40, x = 5 reaches
        // the form as 45.
        SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(button->Left() + x, kTop + y));
    }
    void move(TRzToolButton* button, int x, int y = 5)
    {
        SendMessageW(form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(button->Left() + x, kTop + y));
    }
    void release(TRzToolButton* button, int x, int y = 5)
    {
        // The key state is 0 because the left button is already up when this message is sent.
        SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELONG(button->Left() + x, kTop + y));
    }

    static constexpr int kTop = 10;
    std::shared_ptr<MenuRecorder> recorder;
    std::vector<TObject*> clicked;

private:
    std::shared_ptr<DesktopBackend> m_previous;
};

// The states as they are met here: 0 is up, 1 disabled, 2 pressed and 3 held down in a group. An
// ungrouped button goes back from 2 to 0, a grouped one from 2 to 3.
TEST_F(ToolButton, StatesWithAndWithoutGroups)
{
    auto* a = make(10);
    auto* b = make(40);
    onClick(a);
    onClick(b);
    press(a, 5);
    EXPECT_EQ(a->State(), 2);
    // x = 30 is form x 40, the left edge of the second button. The first one still gets the move
    // because the press captured the mouse.
    move(a, 30);
    EXPECT_EQ(a->State(), 0) << "dragged off";
    // (24, 24) is the last pixel inside a 25 x 25 button; the release at x = 25 further down is
    // the first one outside.
    move(a, 24, 24);
    EXPECT_EQ(a->State(), 2) << "back on";
    release(a, 24, 24);
    EXPECT_EQ(a->State(), 0);
    EXPECT_EQ(clicked, std::vector<TObject*>{a});
    press(a, 5);
    release(a, 25);
    EXPECT_EQ(clicked.size(), 1u) << "released outside";

    a->SetDown(true);
    EXPECT_FALSE(a->Down()) << "ungrouped stays up";
    // Sharing a group index makes the two buttons exclusive: b going down is what lifts a
    // afterwards.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    press(a, 5);
    release(a, 5);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), 3);
    press(b, 5);
    release(b, 5);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), 0);
    clicked.clear();
    // Pressing the button that is already down still shows state 2. The release then has nothing
    // to change to, so the state returns to 3 and no click is sent.
    press(b, 5);
    EXPECT_EQ(b->State(), 2);
    release(b, 5);
    EXPECT_TRUE(b->Down()) << "the last one stays down without AllowAllUp";
    EXPECT_EQ(b->State(), 3);
    EXPECT_TRUE(clicked.empty()) << "and the refused release does not click";
    // Set on one button and read from the other: the setting belongs to the whole group and is
    // passed on to its members.
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp());
    press(b, 5);
    release(b, 5);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(clicked, std::vector<TObject*>{b});

    a->SetEnabled(false);
    // The state is brought up to date when the button paints, so the repaint has to come before
    // the check.
    a->Repaint();
    EXPECT_EQ(a->State(), 1) << "disabled, at the paint";
}

TEST_F(ToolButton, DropDownPressAndTheReopenGuard)
{
    // The reopen guard measures time, so the clock is faked to place presses just inside and
    // outside its interval.
    testkit::FakeClock clock;
    auto* button = make();
    button->SetToolStyle(tsDropDown);
    EXPECT_EQ(button->Width(), 25 + 14);
    button->SetDropDownMenu(menu());
    onClick(button);
    int dropped = 0;
    button->OnDropDown = [&](TObject*) { ++dropped; };

    press(button, 30); // the arrow part: x >= 39 - 14
    EXPECT_EQ(recorder->menus.size(), 1u);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(button->State(), 0) << "back up when the menu has closed";
    EXPECT_TRUE(clicked.empty());
    // Only y is compared: the button's bottom edge, 10 + 25, turned into screen coordinates.
    EXPECT_EQ(recorder->menus[0].y, form->ClientToScreen(TPoint(0, kTop + 25)).Y) << "under the button";

    // 99 ms after the menu closed the press is swallowed. The next one comes at 199 ms and drops
    // the menu again.
    clock.advance(99);
    press(button, 30);
    EXPECT_EQ(recorder->menus.size(), 1u) << "the press that closed the menu does not reopen it";
    clock.advance(100);
    press(button, 30);
    EXPECT_EQ(recorder->menus.size(), 2u);
    EXPECT_TRUE(clicked.empty());

    // The button part clicks as a button does.
    clock.advance(500);
    press(button, 5);
    EXPECT_EQ(button->State(), 2);
    release(button, 5);
    EXPECT_EQ(clicked, std::vector<TObject*>{button});
    EXPECT_EQ(recorder->menus.size(), 2u);

    // An empty menu drops nothing.
    button->DropDownMenu()->Items()->Clear();
    press(button, 30);
    EXPECT_EQ(recorder->menus.size(), 2u);
    // Ends the press above, so that the button is not left holding the mouse when the form goes
    // away.
    release(button, 30);
}

// Counts the clicks that reach it; an OnClick would make it a split button.
class CountingToolButton : public TRzToolButton {
public:
    using TRzToolButton::TRzToolButton;
    void Click() override
    {
        ++clicks;
        TRzToolButton::Click();
    }
    int clicks = 0;
};

// With no OnClick there is nothing for a separate button part to do, so x = 5 drops the menu just
// as the arrow would. Click must not run on either path, mouse or accelerator.
TEST_F(ToolButton, DropDownWithoutOnClickNeverClicks)
{
    auto* button = New<CountingToolButton>(form);
    button->SetParent(form);
    button->SetBounds(10, kTop, 25, 25);
    button->SetToolStyle(tsDropDown);
    button->SetDropDownMenu(menu());
    press(button, 5);
    release(button, 5);
    EXPECT_EQ(recorder->menus.size(), 1u) << "anywhere on the button drops the menu";
    EXPECT_EQ(button->State(), 0);
    // The result tells whether a control took the character. Without a caption there is no
    // accelerator and it is 0; with "&Save" the letter s matches whatever its case and it is 1.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'x', 0), 0);
    button->SetCaption(u"&Save");
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 's', 0), 1);
    EXPECT_EQ(recorder->menus.size(), 2u) << "its accelerator drops the menu too";
    EXPECT_EQ(button->clicks, 0);
}

TEST_F(ToolButton, ToolStyleWidthAndGroup)
{
    auto* button = make();
    // The group is set before the style so that the change of style has something to clear: 3
    // becomes 0.
    button->SetGroupIndex(3);
    button->SetToolStyle(tsDropDown);
    EXPECT_EQ(button->GroupIndex(), 0);
    EXPECT_EQ(button->Width(), 39);
    button->SetGroupIndex(2);
    EXPECT_EQ(button->GroupIndex(), 0) << "no groups in the drop-down style";
    // Going back takes off the 14 pixels that the drop-down style added, 39 - 14 = 25, and groups
    // are accepted again.
    button->SetToolStyle(tsButton);
    EXPECT_EQ(button->Width(), 25);
    button->SetGroupIndex(2);
    EXPECT_EQ(button->GroupIndex(), 2);
    EXPECT_EQ(GetPropValue(*button, u"Transparent"), TPropValue{int64_t{1}}) << "transparent by default";
}

TEST_F(ToolButton, GrowsToTheImageSize)
{
    auto* button = make();
    TImageList images(nullptr);
    images.SetWidth(32);
    images.SetHeight(32);
    button->SetImages(&images);
    EXPECT_EQ(button->Width(), 32);
    EXPECT_EQ(button->Height(), 32);
    // SetImages is not called again: the button follows the list's own change notice.
    images.SetHeight(40);
    EXPECT_EQ(button->Height(), 40) << "at every change of the list";
    images.SetWidth(16);
    EXPECT_EQ(button->Width(), 32) << "it never shrinks";
    // The list is a local and is destroyed before the form and its button, so the button has to
    // let go of it first.
    button->SetImages(nullptr);
}

TEST_F(ToolButton, MenuPlacement)
{
    struct Case {
        int x, menu, button, limit, left;
    };
    // The menu keeps the button's left edge while x + menu is not above limit. 950 + 120 = 1070
    // passes 1024, so the result is 950 + 40 - 120 = 870; 904 + 120 is exactly 1024 and stays.
    const Case cases[] = {
        {100, 120, 40, 1024, 100}, // fits
        {950, 120, 40, 1024, 870}, // passes the limit: its right edge under the button's
        {904, 120, 40, 1024, 904}, // ends exactly at the limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropDownMenuLeft(c.x, c.menu, c.button, c.limit), c.left) << c.x;
}

TEST_F(ToolButton, FacesPerLook)
{
    const COLORREF highlight = ColorToRGB(clBtnHighlight);
    const COLORREF shadow = ColorToRGB(clBtnShadow);
    struct Case {
        const char* name;
        TRzVisualStyle style;
        bool flat;
        bool hot;
        bool down;
        COLORREF topLeft, bottomRight;
    };
    // The two colours are those of the button's corner pixels, (100, 10) and (124, 34). A raised
    // frame is light at the top left and dark at the bottom right, a pressed one the reverse.
    const Case cases[] = {
        {"flat idle: no frame", vsWinXP, true, false, false, kFormColor, kFormColor},
        {"flat hot", vsWinXP, true, true, false, highlight, shadow},
        {"flat down", vsClassic, true, false, true, shadow, highlight},
        {"classic raised", vsClassic, false, false, false, highlight, ColorToRGB(cl3DDkShadow)},
        {"classic down", vsClassic, false, false, true, shadow, highlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make(100);
        button->SetVisualStyle(c.style);
        button->SetFlat(c.flat);
        if (c.hot)
            button->Perform(CM_MOUSEENTER, 0, 0);
        // The button is held down while the pixels are read and let go only afterwards. The
        // release is at x = 50, outside the button, so it does not click.
        if (c.down)
            press(button, 5);
        EXPECT_EQ(pixel(100, kTop), c.topLeft);
        EXPECT_EQ(pixel(124, kTop + 24), c.bottomRight);
        if (c.down)
            release(button, 50);
        // Each case puts its button in the same place, so the old one has to go before the next is
        // drawn.
        delete button;
    }

    // The gradient look under the mouse: a box in the frame colour round a gradient.
    auto* button = make(100);
    button->SetVisualStyle(vsGradient);
    button->SetGradientColorStyle(gcsCustom);
    button->SetSelectionFrameColor(clRed);
    button->SetSelectionColorStart(clLime);
    button->SetSelectionColorStop(clBlue);
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(pixel(100, kTop), RGB(0xFF, 0, 0));
    EXPECT_EQ(pixel(124, kTop + 24), RGB(0xFF, 0, 0));
    // Rows 0 and 24 are the frame, so rows 1 and 23 are the first and last of the gradient and
    // show its pure end colours.
    EXPECT_EQ(pixel(110, kTop + 1), RGB(0, 0xFF, 0)) << "idle under the mouse: from start at the top";
    EXPECT_EQ(pixel(110, kTop + 23), RGB(0, 0, 0xFF)) << "to stop at the bottom";
    press(button, 5);
    EXPECT_EQ(pixel(110, kTop + 1), RGB(0, 0, 0xFF)) << "pressed: the other way";
    release(button, 50);
}

} // namespace
