// The trim bar in a real window: at rest and in the middle of a drag, grabbed for a person to look at
// (build/screenshots/), with a probe of the tick's place on the screen.
#include "PlayLineFixture.h"

namespace {

using namespace playline_testing;

COLORREF ScreenPixel(const testkit::ScreenGrab& grab, int x, int y)
{
    const uint32_t pixel = grab.at(x, y);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

TEST_F(PlayLineTest, ShowsAtRestAndMidDrag)
{
    ASSERT_TRUE(testkit::WaitUntilShown(host->Handle()));
    testkit::Pump();
    // After the window system's resizes: a layout puts the parts at their home places until values move them.
    bar->SetSegStartPos(200);
    bar->SetSegEndPos(800);
    bar->SetPosition(500);
    UpdateWindow(Hwnd());
    testkit::Pump();
    const testkit::ScreenGrab rest = testkit::GrabScreen("playline-rest.png");
    // The host stands at the screen's origin and the bar at (10, 5) in it.
    EXPECT_EQ(ScreenPixel(rest, 10 + bar->TickX(), 5 + 28), kTickColor);

    // The segment end dragged in to 200, short of the tick at 158, and held there.
    Press(bar->SegEndX() + 4, 25);
    Drag(200, 25);
    testkit::Pump();
    const testkit::ScreenGrab drag = testkit::GrabScreen("playline-drag.png");
    EXPECT_EQ(bar->SegEndX(), 200);
    EXPECT_EQ(bar->SegEndPos(), bar->PixelToValue(200));
    EXPECT_EQ(bar->Position(), 500);
    EXPECT_EQ(ScreenPixel(drag, 10 + bar->TickX(), 5 + 28), kTickColor);
    // The end cut line follows the marker.
    EXPECT_EQ(ScreenPixel(drag, 10 + 200, 5 + 17), RGB(101, 50, 75));
    Release(200, 25);
}

} // namespace
