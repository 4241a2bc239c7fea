// The screen's monitors as the desktop lists them, and its fonts: the installed families and the interface
// font of menus and hints.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TScreen.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the global Screen against a desktop with a single monitor, and its list of font families
// against the order and uniqueness callers rely on. The tests share that one Screen and only read
// from it, so they can run in either order.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
};

TEST_F(ScreenTest, TheOneMonitorIsTheScreenAndIsFoundFromPointsAndWindows)
{
    // Stops the test here if there are more monitors, since the lookups below expect this one or
    // null.
    ASSERT_EQ(Screen->MonitorCount(), 1);
    TMonitor* monitor = Screen->Monitors(0);
    EXPECT_EQ(monitor->MonitorNum(), 0);
    EXPECT_TRUE(monitor->Primary());
    EXPECT_EQ(monitor->BoundsRect(), TRect(0, 0, Screen->Width(), Screen->Height()));
    EXPECT_EQ(monitor->WorkareaRect(), Screen->WorkAreaRect());
    EXPECT_EQ(Screen->Monitors(0), monitor) << "listed again, the same object";
    EXPECT_THROW(Screen->Monitors(1), EListError);
    EXPECT_THROW(Screen->Monitors(-1), EListError);

    struct Case {
        const char* name;
        TPoint point;
        TMonitorDefaultTo default_to;
        bool found;
    };
    // The fallback counts only for points outside the monitor: nearest and primary both give the
    // single monitor, while mdNull gives null.
    const Case cases[] = {
        {"inside", TPoint(10, 10), mdNull, true},
        {"outside, nearest", TPoint(-500, 10), mdNearest, true},
        {"outside, primary", TPoint(10, 99999), mdPrimary, true},
        {"outside, none", TPoint(-500, 10), mdNull, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Screen->MonitorFromPoint(c.point, c.default_to), c.found ? monitor : nullptr);
    }

    auto* form = New<TForm>(Application);
    form->SetBounds(20, 20, 100, 80);
    EXPECT_EQ(Screen->MonitorFromWindow(form->Handle()), monitor);
    EXPECT_EQ(Screen->MonitorFromWindow(nullptr, mdNull), nullptr);
    // The form belongs to Application, so it would outlive the test if it were not freed here.
    form->Free();
}

TEST_F(ScreenTest, FontsListEachInstalledFamilyOnceSorted)
{
    TStrings* fonts = Screen->Fonts();
    ASSERT_GT(fonts->Count(), 0);
    EXPECT_NE(fonts->IndexOf(u"DejaVu Sans"), -1);
    // Strictly less, so equal neighbours fail too. CompareText ignores case, so names differing
    // only in case count as repeats.
    for (int i = 1; i < fonts->Count(); ++i)
        EXPECT_LT(CompareText(fonts->Strings(i - 1), fonts->Strings(i)), 0) << "sorted, without repeats, at " << i;
    EXPECT_EQ(Screen->Fonts(), fonts);

    for (TFont* font : {Screen->MenuFont(), Screen->HintFont()}) {
        EXPECT_EQ(font->Name(), u"Tahoma");
        // A negative height asks for the height of the characters rather than of the whole line
        // cell.
        EXPECT_EQ(font->Height(), -11);
        EXPECT_TRUE(font->Style().Empty());
        EXPECT_NE(font->Handle(), nullptr);
    }
    EXPECT_NE(Screen->MenuFont(), Screen->HintFont()) << "each its own, for a caller that changes one";
}

} // namespace
