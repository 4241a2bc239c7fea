// The colour edit: its swatch, keys, the read-only drop button, and the picker dropped down, accepted or
// cancelled, driven from the application's idle step.
#include "WidgetForm.h"

#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzFrameController.h>
#include <gui/widgets/TRzPopup.h>

#include <platform/vcl/TApplication.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks a colour edit whose drop-down call returns only once the picker has closed, so whatever
// happens to the open picker has to run from the application's idle handler. whileOpen() installs
// those steps and must be called before the action that opens the picker. The edit's three events
// append to log, and comparing it as one string checks their order as well as their number.
class ColorEdit : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        edit = New<TRzColorEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(20, 20, 120, 21);
        edit->ShowCustomColor = true;
        edit->OnChange = [this](TObject*) { log += "change;"; };
        edit->OnDropDown = [this](TObject*) { log += "drop;"; };
        edit->OnCloseUp = [this](TObject*) { log += "closeup;"; };
        surface = edit;
    }
    // The idle handler captures this fixture and uses edit, so it is removed before the base class
    // tears down. Alt is released so that it cannot stay down for the next test.
    void TearDown() override
    {
        Application->OnIdle = nullptr;
        SetKeyDown(VK_MENU, false);
        WidgetForm::TearDown();
    }
    // One step per idle turn while the picker is open; a picker still open afterwards is closed and fails.
    void whileOpen(std::vector<std::function<void()>> steps)
    {
        // The handler outlives this call and may be copied, so the position is shared through a
        // pointer; every copy then advances the same counter.
        auto next = std::make_shared<size_t>(0);
        Application->OnIdle = [this, steps, next](TObject*, bool& done) {
            // Leaving done false asks for another idle turn at once; otherwise the loop would wait
            // for a message and the next step might not run.
            done = false;
            if (!edit->DropPanel())
                return;
            if (*next < steps.size()) {
                // The position moves on before the step runs, so a step that leads to another idle
                // turn is not started twice.
                steps[(*next)++]();
            } else {
                ADD_FAILURE() << "the picker stayed open";
                // Without this the call that opened the picker would not return and the test would
                // hang.
                edit->DropPanel()->Close();
            }
        };
    }
    // Posted rather than sent, so the message loop takes it from the queue after the idle step has
    // returned.
    void escape() { PostMessageW(form->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }

    TRzColorEdit* edit = nullptr;
    std::string log;
};

TEST_F(ColorEdit, NoColourIsHatchedDarkerWhileFocused)
{
    const TRect client = edit->ClientRect();
    EXPECT_NE(inkBox(client, RGB(0xD4, 0xD0, 0xC8)), TRect()) << "hatched in clBtnFace";
    EXPECT_EQ(inkBox(client, RGB(0x80, 0x80, 0x80)), TRect());
    edit->SetFocus();
    edit->Invalidate();
    EXPECT_NE(inkBox(client, RGB(0x80, 0x80, 0x80)), TRect()) << "in clBtnShadow while focused";
    edit->SetSelectedColor(clRed);
    EXPECT_EQ(pixel(client.Width() / 2, client.Height() / 2), RGB(0xFF, 0, 0));
}

TEST_F(ColorEdit, TypingDoesNothingAndAltDownOpens)
{
    testkit::TypeText(edit->Handle(), u"abc");
    EXPECT_EQ(edit->Text(), u"");
    EXPECT_EQ(log, "");
    whileOpen({[this] { escape(); }});
    // Alt+Down needs both the key state and the WM_SYSKEYDOWN message. The message returns only
    // after the picker has closed, so Alt counts as held the whole time it is open.
    SetKeyDown(VK_MENU, true);
    SendMessageW(edit->Handle(), WM_SYSKEYDOWN, VK_DOWN, 0);
    SetKeyDown(VK_MENU, false);
    EXPECT_EQ(log, "drop;closeup;");
}

TEST_F(ColorEdit, ReadOnlyHasNoDropButton)
{
    ASSERT_TRUE(edit->DropButtonVisible());
    const int withButton = edit->ClientRect().Width();
    edit->SetReadOnly(true);
    EXPECT_FALSE(edit->DropButtonVisible());
    EXPECT_GT(edit->ClientRect().Width(), withButton) << "the column is gone";
    SendMessageW(edit->Handle(), WM_NCHITTEST, 0, 0);
    SendMessageW(edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessageW(edit->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
    SetKeyDown(VK_MENU, true);
    SendMessageW(edit->Handle(), WM_SYSKEYDOWN, VK_DOWN, 0);
    SetKeyDown(VK_MENU, false);
    EXPECT_EQ(log, "") << "clicks and Alt+Down drop nothing down";
    edit->SetReadOnly(false);
    EXPECT_TRUE(edit->DropButtonVisible());
    EXPECT_EQ(edit->ClientRect().Width(), withButton);
}

TEST_F(ColorEdit, AcceptSetsTheColourCancelChangesNothing)
{
    edit->SetSelectedColor(clRed);
    whileOpen({[this] { escape(); }});
    edit->DropDown();
    EXPECT_EQ(edit->SelectedColor(), clRed);
    EXPECT_EQ(log, "drop;closeup;") << "cancelled: no change";

    log.clear();
    whileOpen({[this] {
        EXPECT_EQ(edit->DropPicker()->SelectedColor(), clRed) << "the picker starts on the edit's colour";
        // Choosing a colour is what closes the picker, so no further step follows. The change is
        // reported before the close-up.
        edit->DropPicker()->SetSelectedColor(clBlue);
    }});
    edit->DropDown();
    EXPECT_EQ(edit->SelectedColor(), clBlue);
    EXPECT_EQ(log, "drop;change;closeup;");
}

TEST_F(ColorEdit, AClickOnTheEditOpensAndAClickOnACellChooses)
{
    whileOpen({[this] {
        TRzColorPicker* picker = edit->DropPicker();
        const TRect red = picker->CellRect(16);
        // CellRect is relative to the picker, while the message goes to the popup window, so the
        // picker's own position is added; 5 pixels further in lies within the cell.
        const TPoint at(picker->Left() + red.Left + 5, picker->Top() + red.Top + 5);
        PostMessageW(edit->DropPanel()->PopupWindow()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(at.X, at.Y));
    }});
    // Anywhere on the edit acts as its button.
    SendMessageW(edit->Handle(), WM_NCHITTEST, 0, 0);
    SendMessageW(edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    EXPECT_EQ(edit->SelectedColor(), clRed);
    EXPECT_EQ(log, "drop;change;closeup;");
    EXPECT_FALSE(edit->MouseCapture());
}

TEST_F(ColorEdit, FrameControllerReachesItsDropButton)
{
    auto* controller = New<TRzFrameController>(form);
    controller->SetFlatButtonColor(clRed);
    edit->SetFrameController(controller);
    EXPECT_TRUE(edit->FlatButtons()) << "the controller's default";
    EXPECT_EQ(edit->FlatButtonColor(), clRed);
}

TEST_F(ColorEdit, FlatBoldFrameMakesTheFlatPicker)
{
    edit->SetFrameColor(clNavy);
    edit->SetFrameStyle(fsFlatBold);
    // Both start with values other than the expected ones, so the test fails if the step never
    // runs. They are read after the picker has closed, when it can no longer be asked.
    TFrameStyleEx outer = fsNone;
    TColor flat = clNone;
    whileOpen({[&] {
        outer = edit->DropPicker()->BorderOuter();
        flat = edit->DropPicker()->FlatColor();
        escape();
    }});
    edit->DropDown();
    EXPECT_EQ(outer, fsFlat);
    EXPECT_EQ(flat, clNavy);
}

} // namespace
