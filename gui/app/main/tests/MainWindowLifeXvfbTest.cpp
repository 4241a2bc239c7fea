// The main window as its first showing leaves it, on a real display, grabbed for a person to look at
// (build/screenshots/lifecycle/).
#include "MainWindowFixture.h"

#include <filesystem>

namespace {

class MainWindowLifeXvfb : public MainWindowFixture {};

TEST_F(MainWindowLifeXvfb, TheFirstShowing)
{
    std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/lifecycle");
    open();
    ASSERT_TRUE(testkit::WaitUntilShown(m_window->Handle()));
    UpdateWindow(m_window->Handle());
    testkit::Pump();
    const testkit::ScreenGrab grab = testkit::GrabScreen("lifecycle/first-showing.png");
    EXPECT_GT(grab.width, 0);
    EXPECT_TRUE(exists(workingFile()));
}

} // namespace
