// The popup panel's modal loop, driven step by step from the application's idle step: Escape, Close, a click on
// the popup's own child and one elsewhere, a second popup while one is open, the events, and the placement.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzPopup.h>
#include <gui/widgets/TRzPopupPanel.h>

#include <platform/vcl/TApplication.h>
#include <platform/win32/Display.h>

#include <functional>
#include <string>
#include <vector>

// Each test that opens a popup queues its actions first, because Popup blocks until the popup
// ends. The fixture's run hands a list of steps to the application's idle handler and then calls
// Popup, so one step is carried out per idle turn while the popup is open. Popup's result tells
// acceptance from dismissal, and the event handlers append to one shared string whose text shows
// their order. The last test opens no window and checks the placement arithmetic alone.
void PrintTo(const TRect& r, std::ostream* out);

namespace {

class PopupPanel : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        anchor = edit(form, 20, 20);
        other = edit(form, 20, 120);
        other->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log += "other pressed;"; };
        panel = New<TRzPopupPanel>(form);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 150, 60);
        child = edit(panel, 5, 5);
        panel->OnPopup = [this](TObject*) { log += "popup;"; };
        panel->OnClose = [this](TObject*) { log += "close;"; };
    }
    void TearDown() override
    {
        // The application object outlives the fixture, so its handler goes before the controls it
        // could still reach are torn down.
        Application->OnIdle = nullptr;
        WidgetForm::TearDown();
    }
    TRzEdit* edit(TWinControl* parent, int x, int y)
    {
        auto* control = New<TRzEdit>(form);
        control->SetParent(parent);
        control->SetBounds(x, y, 110, 21);
        return control;
    }
    // Runs the popup with one step per idle turn; a popup still open after the steps is closed and fails.
    bool run(std::vector<std::function<void()>> steps)
    {
        size_t next = 0;
        // The steps are copied into the handler, while next is held by reference. That reference
        // stays valid because Popup returns only when its loop has ended and the handler is
        // cleared before run returns.
        Application->OnIdle = [&, steps](TObject*, bool& done) {
            // Leaving done false asks for another idle turn at once, so the next step does not
            // wait for a message to arrive.
            done = false;
            if (next < steps.size()) {
                // The index moves on before the step runs, so an idle turn nested inside a step
                // takes the following step instead of repeating this one.
                steps[next++]();
            } else if (panel->PopupWindow()) {
                ADD_FAILURE() << "the popup stayed open";
                // Without this Close the modal loop would go on and Popup would not return, so a
                // missed dismissal would hang the tests instead of failing one.
                panel->Close();
            }
        };
        const bool result = panel->Popup(anchor);
        Application->OnIdle = nullptr;
        return result;
    }
    void press(TWinControl* control)
    {
        // Posted, not sent: the press has to come through the message queue, where the modal loop
        // can examine it before the control does.
        PostMessageW(control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(3, 3));
        PostMessageW(control->Handle(), WM_LBUTTONUP, 0, MAKELONG(3, 3));
    }

    TRzEdit* anchor = nullptr;
    TRzEdit* other = nullptr;
    TRzEdit* child = nullptr;
    TRzPopupPanel* panel = nullptr;
    std::string log;
};

TEST_F(PopupPanel, CloseAcceptsAndEscapeDismisses)
{
    EXPECT_TRUE(run({[this] {
        EXPECT_EQ(child->Parent(), panel->PopupWindow()) << "the children are shown in the popup";
        log += "open;";
        panel->Close();
    }}));
    EXPECT_EQ(log, "popup;open;close;");
    EXPECT_EQ(child->Parent(), panel) << "and come back";
    // The key goes to the form, not to the popup's window, and must still end the popup, this time
    // with false.
    EXPECT_FALSE(run({[this] { PostMessageW(form->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }}));
}

TEST_F(PopupPanel, ClicksOnItsChildKeepItOpenAndElsewhereEndIt)
{
    bool stillOpen = false;
    EXPECT_TRUE(run(
        {[this] { press(child); }, [&] { stillOpen = panel->PopupWindow() != nullptr; }, [this] { panel->Close(); }}));
    EXPECT_TRUE(stillOpen);
    // This press is the control sample for the next one: it proves that the same messages do reach
    // the edit when no popup is open.
    press(other);
    testkit::Pump();
    ASSERT_EQ(log, "popup;close;other pressed;") << "without a popup the press arrives";
    log.clear();
    EXPECT_FALSE(run({[this] { press(other); }}));
    // A click that was only held back in the queue would be delivered here and show up in the log.
    testkit::Pump();
    EXPECT_EQ(log, "popup;close;") << "the click reaches no control";
}

TEST_F(PopupPanel, LosingTheActivationOrTheFocusOrASystemCommandDismisses)
{
    struct Case {
        const char* name;
        UINT message;
        bool toPopup;
    };
    const Case cases[] = {
        {"the application deactivated", WM_ACTIVATEAPP, false},
        {"the form deactivated", 0xB001, false},
        {"the focus lost", WM_KILLFOCUS, false},
        {"a system command", WM_SYSCOMMAND, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The target is looked up inside the step, since the popup's window exists only while the
        // popup is open.
        EXPECT_FALSE(
            run({[&] { PostMessageW(c.toPopup ? panel->PopupWindow()->Handle() : form->Handle(), c.message, 0, 0); }}));
        EXPECT_EQ(log, "popup;close;");
        EXPECT_EQ(child->Parent(), panel);
        // Messages left over from this case are handled now, so they cannot dismiss the popup of
        // the next one.
        testkit::Pump();
    }
}

TEST_F(PopupPanel, SecondPopupWhileOpenIsRefused)
{
    // Starts as true, so the final check passes only if the inner Popup call really returned
    // false.
    bool second = true;
    run({[&] { second = panel->Popup(other); }, [this] { panel->Close(); }});
    EXPECT_FALSE(second);
}

TEST_F(PopupPanel, OpensUnderItsControlOrAboveNearTheScreensBottom)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    // The anchor's right edge moves to 170 + 110 = 280, so a right-aligned popup 150 wide starts
    // at 130 within the form. At the old left of 20 it would start 20 pixels left of the form.
    anchor->SetLeft(170);
    struct Case {
        const char* name;
        int formTop;
        bool above;
    };
    // The anchor is 20 below the form's top and 21 high; the popup is 60 high.
    const Case cases[] = {{"room below", 0, false}, {"near the bottom", int(monitor.rcWork.bottom) - 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case the anchor's bottom lies 60 - 20 - 21 = 19 pixels above the work
        // area's end, too little for a popup of 60.
        form->SetTop(c.formTop);
        RECT control{};
        GetWindowRect(anchor->Handle(), &control);
        RECT popup{};
        EXPECT_TRUE(run({[&] {
            // The rectangle must be read before Close, while there is still a window to measure.
            GetWindowRect(panel->PopupWindow()->Handle(), &popup);
            panel->Close();
        }}));
        EXPECT_EQ(popup.bottom - popup.top, 60);
        EXPECT_EQ(popup.right, control.right) << "right-aligned under the control by default";
        if (c.above)
            EXPECT_EQ(popup.bottom, control.top);
        else
            EXPECT_EQ(popup.top, control.bottom);
    }
}

TEST(PopupPlacement, UnderTheControlAndAboveNearTheBottom)
{
    struct Case {
        TRect control;
        TAlignment alignment;
        TPoint expected;
    };
    const TRect work(0, 0, 800, 600);
    const SIZE size{150, 100};
    const Case cases[] = {
        {{100, 100, 220, 121}, taLeftJustify, {100, 121}}, {{100, 100, 220, 121}, taRightJustify, {70, 121}},
        {{100, 100, 220, 121}, taCenter, {85, 121}},       {{100, 550, 220, 571}, taLeftJustify, {100, 450}},
        {{700, 100, 790, 121}, taLeftJustify, {650, 121}}, {{10, 100, 60, 121}, taRightJustify, {0, 121}},
    };
    for (const Case& c : cases) {
        // Centring gives 100 + (120 - 150) / 2 = 85. At the bottom 571 + 100 passes 600, so the
        // popup goes to 550 - 100 = 450. Sideways it is pushed back inside: 700 + 150 passes 800
        // and gives 650, and 60 - 150 is negative and gives 0.
        const TPoint at = TRzPopup::Place(c.control, size, c.alignment, work);
        EXPECT_EQ(at.X, c.expected.X) << c.control.Left << ", " << c.control.Top << " alignment " << c.alignment;
        EXPECT_EQ(at.Y, c.expected.Y) << c.control.Left << ", " << c.control.Top << " alignment " << c.alignment;
    }
}

} // namespace
