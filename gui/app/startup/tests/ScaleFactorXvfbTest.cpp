// The program on a high-density screen: build/bin/Tovari run with Qt's scale factor 2 beside a run at 1, on the
// demo project (photos in the storyboard, one in the preview). Each window comes out twice the size and laid out
// as at 1x; the pictures (skin faces, thumbnails, the preview) are the 1x pictures enlarged once, pixel for
// pixel, never smoothed a second time on the way to the screen. Screenshots go to build/screenshots/hidpi/.
#include "ProgramRuns.h"
#include "ScreenPictures.h"

namespace {

using namespace program_runs;
using namespace screen_pictures;
namespace fs = std::filesystem;

// Places in the windows' own logical pixels (the same at every scale).
// The main window's zoom button, which the window's start maximised takes back to the designed 800 x 600.
constexpr int kZoomButtonFromRight = 48;
constexpr int kZoomButtonY = 17;
constexpr POINT kOutputButton{733, 346};
constexpr int kOutputWidth = 530;
constexpr int kOutputHeight = 331;
constexpr POINT kOutputClose{504, 19};
// Pictures inside them: the add button's skin face, the first photo's thumbnail, the output window's Start face.
constexpr RECT kAddButtonFace{12, 38, 40, 64};
constexpr RECT kFirstThumbnail{70, 455, 160, 510};
constexpr RECT kStartFace{387, 240, 483, 270};

// One run's screens, each the window's part of the screen.
struct RunScreens {
    Picture main;
    Picture output;
    Picture project;
};

class ScaleFactor : public ProgramRuns {
protected:
    void SetUp() override
    {
        ProgramRuns::SetUp();
        const std::string made =
            CommandOutput("'" + (m_bin / "MakeDemoProject").string() + "' --out '" + m_project.root() + "' 2>&1");
        ASSERT_TRUE(fs::exists(fs::path(m_project.root()) / "Demo.xml")) << made;
        fs::copy_file(fs::path(m_project.root()) / "Demo.xml", fs::path(m_project.root()) / "Demo.pss");
    }

    // The demo project's main window, shown maximised and brought to its designed size by its zoom button; empty
    // when it did not show.
    std::string mainWindowAtDesignedSize(ProgramRun& run, int scale)
    {
        const std::string window = run.waitForWindow();
        EXPECT_FALSE(window.empty()) << "the main window shows at scale " << scale;
        if (window.empty())
            return window;
        waitForEngineIdle();
        const RECT maximised = ScreenRectOf(window);
        ProgramRun::click(window, int(maximised.right - maximised.left) - kZoomButtonFromRight * scale,
                          kZoomButtonY * scale);
        EXPECT_EQ(run.waitForWindowSized(800 * scale, 600 * scale), window) << "the window takes its designed size";
        return window;
    }

    // The program at the scale factor given: the main window with its storyboard, the output window and the
    // project dialog, each grabbed once drawn and saved as hidpi/<what>-<scale>x.png.
    RunScreens runAt(int scale)
    {
        ScopedEnvironment factor("QT_SCALE_FACTOR", std::to_string(scale));
        const std::string tag = "-" + std::to_string(scale) + "x.png";
        RunScreens screens;
        ProgramRun run(m_bin, u"\"" + ToUtf16(m_project.root() + "/Demo.pss") + u"\"");
        const std::string window = mainWindowAtDesignedSize(run, scale);
        if (window.empty())
            return screens;
        screens.main = SettledWindow(window, "hidpi/main" + tag);

        ProgramRun::click(window, kOutputButton.x * scale, kOutputButton.y * scale);
        const std::string output = run.waitForWindowSized(kOutputWidth * scale, kOutputHeight * scale);
        EXPECT_FALSE(output.empty()) << "the output window shows at scale " << scale;
        if (!output.empty()) {
            screens.output = SettledWindow(output, "hidpi/output" + tag);
            ProgramRun::click(output, kOutputClose.x * scale, kOutputClose.y * scale);
            EXPECT_TRUE(run.waitForWindowGone(output)) << "the output window closes at scale " << scale;
        }

        ProgramRun::click(window, kFileMenuTitle.x * scale, kFileMenuTitle.y * scale);
        const std::string menu = run.waitForWindowSized(kFileMenuWidth * scale, kFileMenuHeight * scale);
        EXPECT_FALSE(menu.empty()) << "the File menu opens at scale " << scale;
        if (menu.empty())
            testkit::GrabScreen("hidpi/no-file-menu" + tag);
        if (!menu.empty()) {
            ProgramRun::click(menu, kFileSaveAs.x * scale, kFileSaveAs.y * scale);
            const std::string dialog =
                run.waitForWindowSized(kProjectDialogWidth * scale, kProjectDialogHeight * scale);
            EXPECT_FALSE(dialog.empty()) << "Save As shows the project dialog at scale " << scale;
            if (!dialog.empty()) {
                screens.project = SettledWindow(dialog, "hidpi/project-dialog" + tag);
                ProgramRun::click(dialog, kProjectCancel.x * scale, kProjectCancel.y * scale);
            }
        }
        run.terminate();
        expectCleanEnd(run);
        return screens;
    }

    TempFolder m_project;
};

// The 2x window against the 1x one: twice the size within a few pixels, and the same picture where the 1x one,
// enlarged pixel for pixel, is laid over it (text, which Qt draws anew at 2x, is the part that may differ).
void ExpectTwiceTheSizeLaidOutAlike(const Picture& once, const Picture& twice, const std::string& what)
{
    ASSERT_GT(once.width, 0) << what;
    EXPECT_NEAR(twice.width, 2 * once.width, 4) << what;
    EXPECT_NEAR(twice.height, 2 * once.height, 4) << what;
    EXPECT_GT(ShareAlike(Enlarged(once, 2), twice), 0.95) << what << ": laid out otherwise than at 1x";
}

// A picture of the 2x window as sharp as the 1x one enlarged pixel for pixel: a picture smoothed on its way
// (drawn at 1x, then scaled by the painter with filtering) loses about half its edges' energy.
void ExpectSharp(const Picture& once, const Picture& twice, RECT place, const std::string& what)
{
    const RECT doubled{place.left * 2, place.top * 2, place.right * 2, place.bottom * 2};
    const double reference = EdgeEnergy(Enlarged(Part(once, place), 2));
    ASSERT_GT(reference, 0) << what << ": the 1x picture is flat; the place is wrong";
    EXPECT_GT(EdgeEnergy(Part(twice, doubled)) / reference, 0.8) << what << " is blurred at 2x";
}

// The measure itself, on a small hard-edged picture: enlarged pixel for pixel it keeps its edges' energy; enlarged
// with filtering (each new pixel between two old ones their mean, as a smoothing painter draws it) it fails.
TEST(ScaleFactorMeasure, ASmoothedEnlargementIsTold)
{
    Picture squares{8, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            squares.pixels.push_back(((x / 2 + y / 2) % 2) ? 0xFFFFFFFF : 0xFF203040);
    const Picture crisp = Enlarged(squares, 2);
    Picture smoothed = crisp;
    for (int y = 0; y < crisp.height; ++y)
        for (int x = 1; x + 1 < crisp.width; x += 2) {
            uint32_t mean = 0xFF000000;
            for (int shift : {0, 8, 16})
                mean |= ((((crisp.at(x, y) >> shift) & 0xFF) + ((crisp.at(x + 1, y) >> shift) & 0xFF)) / 2) << shift;
            smoothed.pixels[size_t(y) * size_t(crisp.width) + size_t(x)] = mean;
        }
    EXPECT_GT(EdgeEnergy(crisp) / EdgeEnergy(Enlarged(squares, 2)), 0.99);
    EXPECT_LT(EdgeEnergy(smoothed) / EdgeEnergy(Enlarged(squares, 2)), 0.8);
    EXPECT_GT(ShareAlike(crisp, Enlarged(squares, 2)), 0.99);
    EXPECT_LT(ShareAlike(smoothed, Enlarged(squares, 2)), 0.95);
}

TEST_F(ScaleFactor, WindowsAtScaleTwoAreTwiceTheSizeAndTheirPicturesCrisp)
{
    const RunScreens once = runAt(1);
    const RunScreens twice = runAt(2);
    ExpectTwiceTheSizeLaidOutAlike(once.main, twice.main, "the main window");
    ExpectTwiceTheSizeLaidOutAlike(once.output, twice.output, "the output window");
    ExpectTwiceTheSizeLaidOutAlike(once.project, twice.project, "the project dialog");
    if (once.main.width > 0 && twice.main.width > 0) {
        ExpectSharp(once.main, twice.main, kAddButtonFace, "the add button's face");
        ExpectSharp(once.main, twice.main, kFirstThumbnail, "the storyboard's first thumbnail");
    }
    if (once.output.width > 0 && twice.output.width > 0)
        ExpectSharp(once.output, twice.output, kStartFace, "the output window's Start face");
}

// A user's first click on File right after the output window has closed opens the menu: the closed window
// left nothing behind (a grab, a window coming back, an activation on its way) that takes the click or shuts
// the popup it opened. The cycle runs several times, as the loss came now and then.
TEST_F(ScaleFactor, TheFirstClickOnFileAfterTheOutputWindowOpensTheMenu)
{
    ProgramRun run(m_bin, u"\"" + ToUtf16(m_project.root() + "/Demo.pss") + u"\"");
    const std::string window = mainWindowAtDesignedSize(run, 1);
    ASSERT_FALSE(HasFailure()) << "the main window shows at its designed size";
    constexpr int kCycles = 10;
    int opened = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ProgramRun::click(window, kOutputButton.x, kOutputButton.y);
        const std::string output = run.waitForWindowSized(kOutputWidth, kOutputHeight);
        ASSERT_FALSE(output.empty()) << "the output window shows";
        ProgramRun::click(output, kOutputClose.x, kOutputClose.y);
        ASSERT_TRUE(run.waitForWindowGone(output)) << "the output window closes";
        ProgramRun::click(window, kFileMenuTitle.x, kFileMenuTitle.y);
        const std::string menu = run.waitForWindowSized(kFileMenuWidth, kFileMenuHeight, 5);
        if (menu.empty()) {
            testkit::GrabScreen("hidpi/no-file-menu-" + std::to_string(cycle) + ".png");
            continue;
        }
        ++opened;
        CommandOutput("xdotool key --clearmodifiers Escape");
        EXPECT_TRUE(run.waitForWindowGone(menu)) << "Escape closes the menu";
    }
    EXPECT_EQ(opened, kCycles) << "a first click on File showed no menu";
    run.terminate();
    expectCleanEnd(run);
}

} // namespace
