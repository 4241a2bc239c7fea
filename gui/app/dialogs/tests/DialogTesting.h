// What the dialogs' tests share: the program's skin and language file as the build leaves them, acting on a modal
// dialog from inside its message loop, mouse presses, and dialogs that note the moves they ask the desktop for.
#pragma once

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <gui/components/tests/PictureFixtures.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dialog_testing {

// The offscreen application with the program's skin, language texts and picture formats.
inline void StartProgramLook()
{
    testkit::EnsureGuiApplication();
    StartGdiplusOnce();
    static const bool loaded = [] {
        GDIPOBJ::RegisterGPGraphics();
        LoadSkin(ProgramResource(kResSkinFile));
        SelectHintLanguage(u"English");
        return LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot) != 0;
    }();
    ASSERT_TRUE(loaded) << "the language file of the program folder";
    ASSERT_NE(SkinDocument(), nullptr) << "the skin of the program folder";
}

// Runs `act` once on `form()` from inside the modal loop that shows it: the first time the loop idles with the
// form visible. The act is dropped when the scope ends, whether or not it ran.
class WhileShown {
public:
    WhileShown(std::function<TCustomForm*()> form, std::function<void()> act)
    {
        Application->OnIdle = [form = std::move(form), act = std::move(act), this](TObject*, bool&) {
            TCustomForm* shown = form();
            if (m_done || !shown || !shown->Visible())
                return;
            m_done = true;
            act();
            // The loop waits for a message after its idle step; one wakes it to see what the act did.
            PostMessageW(shown->Handle(), WM_NULL, 0, 0);
        };
    }
    ~WhileShown() { Application->OnIdle = nullptr; }
    WhileShown(const WhileShown&) = delete;
    WhileShown& operator=(const WhileShown&) = delete;
    bool ran() const { return m_done; }

private:
    bool m_done = false;
};

// The form of class `Form` on the screen, or null.
template<class Form>
Form* FormOnScreen()
{
    for (int i = 0; i < Screen->FormCount(); ++i) {
        if (auto* found = dynamic_cast<Form*>(Screen->Forms(i)))
            return found;
    }
    return nullptr;
}

// A press and release of a mouse button (left unless said) at a client point of a window, as the mouse gives them.
inline void Press(HWND hwnd, POINT point, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP, WPARAM keys = MK_LBUTTON)
{
    SendMessageW(hwnd, down, keys, MAKELONG(point.x, point.y));
    SendMessageW(hwnd, up, 0, MAKELONG(point.x, point.y));
    testkit::Pump();
}

inline void Click(TWinControl* control)
{
    Press(control->Handle(), POINT{control->Width() / 2, control->Height() / 2});
}

// A dialog that notes each WM_SYSCOMMAND it receives instead of handing it to the desktop.
template<class Dialog>
class NotingMoves : public Dialog {
public:
    using Dialog::Dialog;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_SYSCOMMAND) {
            commands.push_back(Message.WParam);
            return;
        }
        Dialog::Dispatch(Message);
    }
    std::vector<WPARAM> commands;
};

} // namespace dialog_testing
