// The floating play bar offscreen, with the program folder's pictures: its looks, the messages its buttons post,
// its fade, its place over the preview panel, and its picture laid over the panel where nothing blends windows.
#include <gui/app/base/PlayBarMessages.h>
#include <gui/app/preview/PlayToolBar.h>

#include <gui/components/tests/PictureFixtures.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Messages.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each test gets its own shown main window and its own bar, made in SetUp and freed in TearDown,
// so looks, fades and attachments set in one test do not reach the next. Posted reads what the bar
// sent to the main window; Expected builds the picture that the bar should have composed.
class PlayToolBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
    }
    void SetUp() override
    {
        main = New<TForm>(Application);
        main->SetBounds(100, 50, 400, 300);
        main->Show();
        bar = New<TFrmPlayToolBar>(Application);
        testkit::Pump();
    }
    void TearDown() override
    {
        // The bar goes before the window whose handle Attach may have given it.
        FreeAndNil(bar);
        FreeAndNil(main);
        testkit::Pump();
    }
    // The messages waiting for the main window, taken from its queue.
    std::vector<UINT> Posted()
    {
        std::vector<UINT> messages;
        MSG message{};
        // The filter takes the numbers from WM_PLAYBAR_FOLLOW to WM_PLAYBAR_SHOW, so a button's
        // message has to lie in that range to be seen here. PM_REMOVE empties the range, so a
        // second call returns just what was posted since the first.
        while (PeekMessageW(&message, main->Handle(), WM_PLAYBAR_FOLLOW, WM_PLAYBAR_SHOW, PM_REMOVE))
            messages.push_back(message.message);
        return messages;
    }
    // The bar's background with `face` drawn where `panel` sits.
    BarPicture Expected(std::u16string_view face, TRzPanel* panel, const BarPicture& others)
    {
        // Works on a copy so that calls can be chained: the bare background goes in first, and
        // each result is passed as `others` for the next button's face.
        BarPicture picture = others;
        const Result<BarPicture> loaded = LoadBarPicture(ProgramResource(face));
        EXPECT_TRUE(loaded);
        DrawOver(picture, loaded.value(), panel->Left(), panel->Top());
        return picture;
    }

    TForm* main = nullptr;
    TFrmPlayToolBar* bar = nullptr;
};

using Looks = uint8_t TFrmPlayToolBar::*;
using MouseHandler = void (TFrmPlayToolBar::*)(TObject*, TMouseButton, TShiftState, int, int);
using EnterHandler = void (TFrmPlayToolBar::*)(TObject*);
// One row per button. The pointers to members let the same loop set the look, call the mouse
// handlers and find the panel of whichever button the row names.
struct Button {
    const char* name;
    Looks look;
    TRzPanel* TFrmPlayToolBar::*panel;
    EnterHandler enter;
    EnterHandler leave;
    MouseHandler down;
    MouseHandler up;
    UINT message;
    // Indexed by the look's value, so the order has to stay normal, hot, pressed, disabled, with
    // the normal look at 0.
    std::u16string_view pictures[4];
};
const Button kButtons[] = {
    {"play",
     &TFrmPlayToolBar::FPlayLook,
     &TFrmPlayToolBar::PnlPlay,
     &TFrmPlayToolBar::PnlPlayMouseEnter,
     &TFrmPlayToolBar::PnlPlayMouseLeave,
     &TFrmPlayToolBar::PnlPlayMouseDown,
     &TFrmPlayToolBar::PnlPlayMouseUp,
     WM_PLAYBAR_PLAY,
     {kResPlayButton, kResPlayButtonHot, kResPlayButtonDown, kResPlayButtonDisabled}},
    {"pause",
     &TFrmPlayToolBar::FPauseLook,
     &TFrmPlayToolBar::PnlPause,
     &TFrmPlayToolBar::PnlPauseMouseEnter,
     &TFrmPlayToolBar::PnlPauseMouseLeave,
     &TFrmPlayToolBar::PnlPauseMouseDown,
     &TFrmPlayToolBar::PnlPauseMouseUp,
     WM_PLAYBAR_PAUSE,
     {kResPauseButton, kResPauseButtonHot, kResPauseButtonDown, kResPauseButtonDisabled}},
    {"stop",
     &TFrmPlayToolBar::FStopLook,
     &TFrmPlayToolBar::PnlStop,
     &TFrmPlayToolBar::PnlStopMouseEnter,
     &TFrmPlayToolBar::PnlStopMouseLeave,
     &TFrmPlayToolBar::PnlStopMouseDown,
     &TFrmPlayToolBar::PnlStopMouseUp,
     WM_PLAYBAR_STOP,
     {kResStopButton, kResStopButtonHot, kResStopButtonDown, kResStopButtonDisabled}},
};

} // namespace

TEST_F(PlayToolBarTest, IsMadeWithItsThreeButtonsInTheirNormalLook)
{
    EXPECT_EQ(bar->ClientWidth(), 177);
    EXPECT_EQ(bar->ClientHeight(), 66);
    EXPECT_EQ(bar->FSkinFolder, u"Res_iPod");
    EXPECT_EQ(bar->TimerFade->Interval(), 50u);
    EXPECT_FALSE(bar->TimerFade->Enabled());
    // With AC_SRC_ALPHA the picture's own alpha counts per pixel, and SourceConstantAlpha scales
    // the whole bar on top of it.
    EXPECT_EQ(bar->FBlend.AlphaFormat, AC_SRC_ALPHA);
    BarPicture expected = LoadBarPicture(ProgramResource(kResPlayBar)).value();
    for (const Button& button : kButtons)
        expected = Expected(button.pictures[0], bar->*button.panel, expected);
    // The test never calls DrawBar itself, so this picture has to come from making the bar.
    EXPECT_EQ(bar->LastPicture().pixels, expected.pixels);
    EXPECT_NE(GetWindowLongPtrW(bar->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "drawn as a layered window";
    EXPECT_NE(GetWindowLongPtrW(bar->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "over the main window";
}

TEST_F(PlayToolBarTest, EachLookShowsItsOwnPicture)
{
    for (const Button& button : kButtons) {
        for (uint8_t look = kLookNormal; look <= kLookDisabled; ++look) {
            SCOPED_TRACE(std::string(button.name) + " look " + std::to_string(look));
            // All three looks are reset first, because the previous round left one button in
            // another look; only the button under test may differ from normal.
            bar->FPlayLook = bar->FPauseLook = bar->FStopLook = kLookNormal;
            bar->*button.look = look;
            bar->DrawBar(100);
            BarPicture expected = LoadBarPicture(ProgramResource(kResPlayBar)).value();
            // The row's address tells the button under test from the other two: it gets the face
            // of `look`, the others face 0.
            for (const Button& other : kButtons)
                expected = Expected(other.pictures[&other == &button ? look : 0], bar->*other.panel, expected);
            EXPECT_EQ(bar->LastPicture().pixels, expected.pixels);
            EXPECT_EQ(bar->FBlend.SourceConstantAlpha, 255);
        }
    }
}

TEST_F(PlayToolBarTest, ButtonsFollowTheMouseAndPostOnReleaseUnlessDisabled)
{
    // The first handle receives the button messages, which is why Posted reads the main window's
    // queue. The second is the window the bar is placed over; its position does not matter here,
    // so the main window serves for both.
    bar->Attach(main->Handle(), main->Handle());
    for (const Button& button : kButtons) {
        SCOPED_TRACE(button.name);
        TRzPanel* panel = bar->*button.panel;
        bar->*button.look = kLookNormal;
        (bar->*button.enter)(panel);
        EXPECT_EQ(bar->*button.look, kLookHot);
        (bar->*button.down)(panel, mbLeft, {}, 5, 5);
        EXPECT_EQ(bar->*button.look, kLookPressed);
        EXPECT_TRUE(Posted().empty()) << "a press posts nothing";
        (bar->*button.up)(panel, mbLeft, {}, 5, 5);
        // A release goes back to the normal look, not to the hot one, although no leave has come
        // yet.
        EXPECT_EQ(bar->*button.look, kLookNormal);
        // Comparing whole lists also catches a message posted twice, or another play bar message
        // sent along with it.
        EXPECT_EQ(Posted(), std::vector<UINT>{button.message});
        (bar->*button.leave)(panel);
        EXPECT_EQ(bar->*button.look, kLookNormal);

        bar->*button.look = kLookDisabled;
        (bar->*button.enter)(panel);
        (bar->*button.down)(panel, mbLeft, {}, 5, 5);
        (bar->*button.up)(panel, mbLeft, {}, 5, 5);
        (bar->*button.leave)(panel);
        EXPECT_EQ(bar->*button.look, kLookDisabled) << "a disabled button ignores the mouse";
        EXPECT_TRUE(Posted().empty()) << "a disabled button posts nothing";
    }
}

TEST_F(PlayToolBarTest, FadesOutInTenStepsOfFiftyMilliseconds)
{
    // Made before the fade starts, so that the timer's ticks come from advance and the test waits
    // for no real time.
    testkit::FakeClock clock;
    bar->ShowBar();
    EXPECT_EQ(bar->FShown, 1);
    EXPECT_TRUE(bar->Visible());
    bar->StartFade();
    EXPECT_EQ(bar->FShown, 0);
    // The exact bytes matter: 90 percent of 255 is 229.5 and gives 229, while 10 percent is 25.5
    // and gives 26. Neither cutting the fraction off nor rounding halves up yields the whole row.
    const uint8_t alphas[] = {229, 204, 178, 153, 127, 102, 76, 51, 26, 0};
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE(step);
        clock.advance(50);
        EXPECT_EQ(bar->FOpacity, 90 - 10 * step);
        EXPECT_EQ(bar->FBlend.SourceConstantAlpha, alphas[step]);
    }
    EXPECT_TRUE(bar->TimerFade->Enabled()) << "the tenth step drew the bar at alpha 0";
    // The eleventh tick finds the opacity already at 0; it draws no further step but stops the
    // timer and hides the bar.
    clock.advance(50);
    EXPECT_FALSE(bar->TimerFade->Enabled()) << "half a second after the start the fade is over";
    EXPECT_FALSE(bar->Visible());

    bar->StartFade();
    // 120 ms ends between two ticks of 50 ms, so ShowBar is called at a moment when no tick is
    // due.
    clock.advance(120);
    bar->ShowBar();
    EXPECT_FALSE(bar->TimerFade->Enabled()) << "showing stops a fade under way";
    EXPECT_EQ(bar->FBlend.SourceConstantAlpha, 255);
}

TEST_F(PlayToolBarTest, HidingDrawsOnlyTheBackgroundAtAlphaZero)
{
    bar->ShowBar();
    bar->HideBar();
    EXPECT_EQ(bar->FShown, 0);
    EXPECT_EQ(bar->FBlend.SourceConstantAlpha, 0);
    // The pixels equal the bare background although the bar is drawn at alpha 0: the opacity is
    // kept in SourceConstantAlpha and is not multiplied into the picture.
    EXPECT_EQ(bar->LastPicture().pixels, LoadBarPicture(ProgramResource(kResPlayBar)).value().pixels);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(PlayToolBarTest, SitsCentredOnThePreviewPanelsBottomEdgeAndFollowsIt)
{
    auto* panel = New<TRzPanel>(main);
    panel->SetParent(main);
    panel->SetBounds(40, 30, 326, 260);
    testkit::Pump();
    bar->Attach(main->Handle(), panel->Handle());
    RECT place{};
    GetWindowRect(panel->Handle(), &place);
    // Attach places the bar at once, with no message pumped in between. Both sides are screen
    // coordinates, and the odd remainder is cut off: (326 - 177) / 2 is 74.
    EXPECT_EQ(bar->Left(), place.left + (326 - 177) / 2);
    EXPECT_EQ(bar->Top(), place.bottom - 66);

    panel->SetBounds(10, 20, 508, 420);
    // Moving the panel does not tell the bar; this message does. It is posted, not sent, so the
    // position may be read only after Pump.
    PostMessageW(bar->Handle(), WM_PLAYBAR_FOLLOW, 0, 0);
    testkit::Pump();
    GetWindowRect(panel->Handle(), &place);
    EXPECT_EQ(bar->Left(), place.left + (508 - 177) / 2);
    EXPECT_EQ(bar->Top(), place.bottom - 66);
}

TEST_F(PlayToolBarTest, WithoutBlendingWindowsTheBarIsLaidOpaqueOverThePanel)
{
    auto* panel = New<TRzPanel>(main);
    panel->SetParent(main);
    panel->SetBounds(40, 30, 326, 260);
    panel->SetColor(static_cast<TColor>(0x00336699));
    // The bar lies on the panel's bottom edge, so a border would show through its transparent
    // pixels in place of the plain colour checked below.
    panel->SetBorderOuter(fsNone);
    testkit::Pump();
    bar->Attach(main->Handle(), panel->Handle());
    bar->ShowBar();
    testkit::Pump();
    ASSERT_TRUE(bar->DrawnOpaque()) << "nothing blends windows offscreen";
    const BarPicture& composed = bar->LastPicture();
    WindowPixels shown{};
    ASSERT_TRUE(GetWindowPixels(bar->RzPanel1->Handle(), &shown));
    int transparent = 0;
    for (int y = 0; y < composed.height; ++y) {
        for (int x = 0; x < composed.width; ++x) {
            // Alpha is the top byte. Only fully transparent pixels must show the panel's colour
            // unchanged; the others carry the bar's own picture.
            if (composed.at(x, y) >> 24 != 0)
                continue;
            ++transparent;
            // The panel's colour as a window colour, 0x00BBGGRR, is 0xRRGGBB = 0x996633 on the surface.
            ASSERT_EQ(shown.bits[shown.stride * y + x], 0xFF996633u) << "at " << x << ", " << y;
        }
    }
    // Without this count the loop above would also pass on a picture with no transparent pixel at
    // all.
    EXPECT_GT(transparent, 0) << "the bar's background has transparent corners";
    for (uint32_t pixel : std::vector<uint32_t>(shown.bits, shown.bits + shown.width))
        EXPECT_EQ(pixel >> 24, 0xFFu) << "every pixel opaque";
}
