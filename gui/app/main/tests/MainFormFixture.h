// The main window built as the program builds it, with the program folder's skin applied, on the offscreen
// screen (800 x 600); GDI+ and the picture classes are started once for the process.
#pragma once

#include <gui/app/main/MainForm.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <gui/components/tests/PictureFixtures.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The window's frame without its life (no project is made, opened or saved, and the close asks nothing); it
// keeps the system commands it is sent, then handles them as the window does.
class TRecordingMain : public TfrmMain {
public:
    explicit TRecordingMain(TComponent* AOwner) : TfrmMain(AOwner)
    {
        OnCreate = nullptr;
        OnShow = nullptr;
        OnCloseQuery = nullptr;
        OnClose = nullptr;
        OnDestroy = nullptr;
    }
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_SYSCOMMAND)
            SystemCommands.push_back(Message.WParam);
        TfrmMain::Dispatch(Message);
    }
    std::vector<WPARAM> SystemCommands;
};

// Qt's offscreen screen is 800 x 800 unless told otherwise; the window is made for an 800 x 600 screen. Only
// before the application exists (each test runs in a process of its own), and only on the offscreen platform.
inline void UseOffscreenScreen(int width, int height)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) != "offscreen")
        return;
    static const TempFolder folder;
    const std::string screen = R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": )" + std::to_string(width) +
                               R"(, "height": )" + std::to_string(height) +
                               R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const std::u16string config = folder.write("screen.json", screen);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ToUtf8(config)).c_str(), 1);
}

class MainFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseOffscreenScreen(800, 600);
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
        GDIPOBJ::RegisterGPGraphics();
        LoadSkin(ProgramResource(kResSkinFile));
    }
    void SetUp() override
    {
        FMaximized = 0;
        form = MakeForm();
        ApplySkin(form);
        // What the window's creation loads besides the skin.
        form->ImgIPOD->Picture()->LoadFromFile(ProgramResource(kResEmptyPreview));
    }
    void TearDown() override
    {
        FreeAndNil(form);
        FMaximized = 0;
        testkit::Pump();
    }

    virtual TRecordingMain* MakeForm() { return New<TRecordingMain>(Application); }

    TRecordingMain* form = nullptr;
};
