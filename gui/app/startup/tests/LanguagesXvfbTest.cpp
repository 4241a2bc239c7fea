// The program in each of its three languages: build/bin/Tovari started with the settings' LanguageIndex 0, 1 and 2,
// its main window and its About window as the language draws them. Screenshots go to build/screenshots/languages/
// (the texts' glyphs themselves are checked by resources/tests' language check, for every text of the file).
#include "ProgramRuns.h"
#include "ScreenPictures.h"

namespace {

using namespace program_runs;
using namespace screen_pictures;
namespace fs = std::filesystem;

// The Help button on the main window, the Help menu's size and its About item.
constexpr POINT kHelpMenuTitle{250, 17};
constexpr int kHelpMenuWidth = 120;
constexpr int kHelpMenuHeight = 44;
constexpr POINT kHelpAbout{40, 33};
constexpr int kAboutWidth = 455;
constexpr int kAboutHeight = 263;
// The About window's picture, above its texts.
constexpr RECT kAboutPicture{0, 0, 455, 120};

// A click where the pointer has come to rest: a menu takes an item as chosen once the pointer is on it.
void ClickAfterHover(const std::string& window, POINT place)
{
    CommandOutput("xdotool mousemove --window " + window + " " + std::to_string(place.x) + " " +
                  std::to_string(place.y));
    CommandOutput("xdotool click 1");
}

class Languages : public ProgramRuns {
protected:
    // The program started with the language of `index`: its main window saved as languages/main-<name>.png, its
    // About window (under a window manager) as languages/about-<name>.png; returns the About window's picture (empty
    // when it did not show or was not asked for).
    Picture runIn(int index, const std::string& name)
    {
        {
            std::ofstream settings(m_bin / "Ifile.cfg");
            settings << "[Generate]\nLanguageIndex=" << index << "\n";
        }
        ProgramRun run(m_bin);
        const std::string window = run.waitForWindow();
        EXPECT_FALSE(window.empty()) << name << ": the main window shows";
        if (window.empty())
            return {};
        waitForEngineIdle();
        GrabWhenPainted(window, "languages/main-" + name + ".png");
        // About closes when another window takes the focus; without a window manager nobody keeps the focus on it
        // once the menu it came from has gone, and the main window takes it back at once.
        const Picture about = testkit::UnderWindowManager() ? aboutOf(run, window, name) : Picture{};
        run.terminate();
        expectCleanEnd(run);
        EXPECT_NE(ReadFile(m_bin / "Ifile.cfg").find("LanguageIndex=" + std::to_string(index)), std::string::npos)
            << name << ": the language stays chosen for the next start";
        return about;
    }

    // Help > About of the main window, grabbed once drawn and closed again.
    static Picture aboutOf(const ProgramRun& run, const std::string& window, const std::string& name)
    {
        ClickAfterHover(window, kHelpMenuTitle);
        const std::string menu = run.waitForWindowSized(kHelpMenuWidth, kHelpMenuHeight);
        EXPECT_FALSE(menu.empty()) << name << ": the Help menu opens";
        if (menu.empty())
            return {};
        // A menu mapped but not yet drawn takes no choice.
        GrabWhenPainted(menu, "languages/help-menu-" + name + ".png");
        ClickAfterHover(menu, kHelpAbout);
        const std::string shown = run.waitForWindowSized(kAboutWidth, kAboutHeight);
        EXPECT_FALSE(shown.empty()) << name << ": About shows";
        if (shown.empty())
            return {};
        const Picture about = SettledWindow(shown, "languages/about-" + name + ".png");
        ClickAfterHover(shown, POINT{200, 60});
        return about;
    }
};

TEST_F(Languages, EachLanguageShowsTheMainWindowAndItsOwnAboutPicture)
{
    const Picture english = runIn(0, "English");
    const Picture chinese = runIn(1, "Chinese");
    const Picture traditional = runIn(2, "ChineseBIG");
    if (!testkit::UnderWindowManager())
        return;
    ASSERT_GT(english.width, 0);
    ASSERT_GT(chinese.width, 0);
    ASSERT_GT(traditional.width, 0);
    // The English picture carries the product's line of words; the Chinese ones only its name, which is not
    // translated, and they are the same picture.
    EXPECT_LT(ShareAlike(Part(english, kAboutPicture), Part(chinese, kAboutPicture)), 0.99)
        << "the Chinese languages show the English About picture";
    EXPECT_GT(ShareAlike(Part(chinese, kAboutPicture), Part(traditional, kAboutPicture)), 0.99);
}

} // namespace
