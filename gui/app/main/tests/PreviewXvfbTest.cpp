// The preview on a real display with the real engine and the demo project: the play bar pressed with real input
// events (xdotool), the engine's frames shown in the preview panel compared with FrameRender's frames of the
// same time, pause, stop and the bar's fading. Screenshots go to build/screenshots/preview/.
#include "MainFormFixture.h"

#include <engine/Pictrelle.h>
#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/preview/BarPicture.h>
#include <gui/app/preview/PlayToolBar.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <platform/testing/TempFolder.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Window.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A frame as 0xFFRRGGBB pixels.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Delivers messages for `ms` of real time: the engine plays in real time.
void PumpFor(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        testkit::Pump();
    }
}

// Delivers messages until `done` or 20 s of real time; whether it came.
bool PumpUntil(const std::function<bool()>& done)
{
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!done() && Clock::now() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        testkit::Pump();
    }
    return done();
}

// Moves the pointer, and clicks, as the X server's input does.
void PointerTo(POINT screen)
{
    const std::string command = "xdotool mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    testkit::Pump();
}

void ClickAt(POINT screen)
{
    PointerTo(screen);
    ASSERT_EQ(std::system("xdotool click 1"), 0);
}

POINT CentreOf(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

BOOL CALLBACK FindFramed(HWND child, LPARAM lParam)
{
    if (GetWindowBackBuffer(child)) {
        *reinterpret_cast<HWND*>(lParam) = child;
        return FALSE;
    }
    return TRUE;
}

// The engine's frame now shown in the panel: its video window's back buffer.
Frame ShownFrame(HWND panel)
{
    HWND video = nullptr;
    EnumChildWindows(panel, FindFramed, reinterpret_cast<LPARAM>(&video));
    Frame frame;
    const auto buffer = video ? GetWindowBackBuffer(video) : nullptr;
    if (!buffer)
        return frame;
    frame.width = buffer->width;
    frame.height = buffer->height;
    frame.pixels = buffer->pixels;
    return frame;
}

// `picture` box-averaged down (or sampled up) to `width` x `height`.
Frame Scaled(const BarPicture& picture, int width, int height)
{
    Frame frame{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y) {
        const int top = y * picture.height / height;
        const int bottom = std::max(top + 1, (y + 1) * picture.height / height);
        for (int x = 0; x < width; ++x) {
            const int left = x * picture.width / width;
            const int right = std::max(left + 1, (x + 1) * picture.width / width);
            uint64_t sum[3] = {0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const uint32_t pixel = picture.at(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (pixel >> (8 * c)) & 0xFF;
                }
            }
            const uint64_t count = uint64_t(bottom - top) * uint64_t(right - left);
            frame.pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | uint32_t(sum[2] / count) << 16 | uint32_t(sum[1] / count) << 8 | uint32_t(sum[0] / count);
        }
    }
    return frame;
}

// The mean absolute difference of the colour channels, 0 to 255.
double Difference(const Frame& a, const Frame& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int((a.pixels[i] >> (8 * c)) & 0xFF) - int((b.pixels[i] >> (8 * c)) & 0xFF));
    }
    return sum / double(a.pixels.size() * 3);
}

class PreviewXvfbTest : public MainFormTest {
protected:
    static void SetUpTestSuite()
    {
        MainFormTest::SetUpTestSuite();
        ASSERT_EQ(InitPictrelle(), 1);
    }
    void SetUp() override
    {
        MainFormTest::SetUp();
        std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/preview");
        const std::string bin = ToUtf8(ProgramFolder());
        const std::string make = bin + "/MakeDemoProject --out " + demo.root() + " > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        std::unique_ptr<TDisk> previous;
        ASSERT_TRUE(OpenDisk(demo.root() + "/Demo.xml", previous));
        const TMovieVideo video = CurrentDisk->Setting()->MovieVideo();
        frames_per_second = double(video.FrameRateA) / double(std::max(video.FrameRateB, 1));
        form->FCurrentAlbum = 0;
        form->FSelectedClip = 0;
        form->FPlayBarAllowed = 1;
        // What the opened project's refresh does: the empty preview's picture goes, the still shows.
        form->UpdateControls();
        form->SetBounds(0, 0, 800, 600);
        form->Show();
        ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
        form->CreatePlayBarWindow();
        testkit::Pump();
    }
    void TearDown() override
    {
        if (form->FPlayState != 2)
            SendMessageW(form->Handle(), WM_PLAYBAR_STOP, 0, 0);
        form->FreePlayBarWindow();
        MainFormTest::TearDown();
        CurrentDisk.reset();
    }
    // FrameRender's frames of the album from `first_s` to `last_s` seconds, every 1/10 s.
    std::vector<std::pair<double, BarPicture>> Rendered(double first_s, double last_s)
    {
        std::string list;
        std::vector<double> times;
        for (double t = first_s; t <= last_s + 1e-9; t += 0.1) {
            const int frame = int(std::lround(std::max(t, 0.0) * frames_per_second));
            list += (list.empty() ? "" : ",") + std::to_string(frame);
            times.push_back(t);
        }
        const std::string out = demo.root() + "/frames";
        const std::string command = ToUtf8(ProgramFolder()) + "/FrameRender --project " + demo.root() +
                                    "/Demo.xml --frames " + list + " --out " + out + " > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::pair<double, BarPicture>> rendered;
        for (double t : times) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%05d.png", int(std::lround(std::max(t, 0.0) * frames_per_second)));
            Result<BarPicture> picture = LoadBarPicture(ToUtf16(out + name));
            if (picture)
                rendered.emplace_back(t, std::move(picture.value()));
        }
        return rendered;
    }
    // The best match of `shown` among FrameRender's frames around `time_s`.
    double BestDifference(const Frame& shown, double time_s)
    {
        double best = 255;
        for (const auto& [t, picture] : Rendered(time_s - 0.5, time_s + 0.5))
            best = std::min(best, Difference(shown, Scaled(picture, shown.width, shown.height)));
        return best;
    }

    TempFolder demo;
    double frames_per_second = 30;
};

} // namespace

// A frame of the panel matches FrameRender's frame of the same time when the colour channels differ by less
// than this on average (0 to 255): the preview draws at its own size and rate, so the reference is scaled to the
// panel, and the frame compared is the closest of those within half a second of the time it was captured.
constexpr double kFrameTolerance = 12.0;

TEST_F(PreviewXvfbTest, PlaysTheAlbumUnderItsPlayBar)
{
    HWND panel = form->pnlPreviewWnd->Handle();
    // The pointer over the preview brings the bar.
    PointerTo(CentreOf(panel));
    ASSERT_TRUE(PumpUntil([] { return PlayBarWindow->Visible() && PlayBarWindow->FShown == 1; }));
    testkit::GrabScreen("preview/stopped.png");

    ClickAt(CentreOf(PlayBarWindow->PnlPlay->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return form->FPlayState == 0 && !ShownFrame(panel).pixels.empty(); }))
        << "the play button's release starts the preview";
    const auto started = Clock::now();
    const auto since_start = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    PumpFor(500);
    const double early_s = since_start();
    const Frame early = ShownFrame(panel);
    testkit::GrabScreen("preview/playing-early.png");
    PumpFor(int(std::max(0.0, 3.0 - since_start()) * 1000));
    const double late_s = since_start();
    const Frame late = ShownFrame(panel);
    testkit::GrabScreen("preview/playing-late.png");
    ASSERT_FALSE(early.pixels.empty());
    ASSERT_FALSE(late.pixels.empty());
    EXPECT_GT(Difference(early, late), 2.0) << "the picture moves between 0.5 s and 3 s";
    EXPECT_LT(BestDifference(early, early_s), kFrameTolerance) << "at " << early_s << " s";
    EXPECT_LT(BestDifference(late, late_s), kFrameTolerance) << "at " << late_s << " s";

    // Pause holds the frame.
    PointerTo(CentreOf(panel));
    PumpUntil([] { return PlayBarWindow->Visible(); });
    ClickAt(CentreOf(PlayBarWindow->PnlPause->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return form->FPlayState == 1; }));
    PumpFor(300);
    const Frame paused = ShownFrame(panel);
    PumpFor(1000);
    EXPECT_EQ(Difference(paused, ShownFrame(panel)), 0.0) << "a paused preview holds its frame for a second";
    testkit::GrabScreen("preview/paused.png");

    // Stop brings back the still of the selected item.
    ClickAt(CentreOf(PlayBarWindow->PnlStop->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return form->FPlayState == 2; }));
    PumpFor(300);
    const testkit::ScreenGrab stopped = testkit::GrabScreen("preview/stopped-again.png");
    form->PaintPreviewStill(form->pnlPreviewWnd);
    testkit::ExpectShownAsDrawn(stopped, panel, {POINT{40, 40}, POINT{150, 120}, POINT{250, 200}});
}

TEST_F(PreviewXvfbTest, TheBarFadesWithoutThePointerAndComesBackOverThePreview)
{
    HWND panel = form->pnlPreviewWnd->Handle();
    PointerTo(CentreOf(panel));
    ASSERT_TRUE(PumpUntil([] { return PlayBarWindow->Visible(); }));
    ClickAt(CentreOf(PlayBarWindow->PnlPlay->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return form->FPlayState == 0; }));
    // Away from the window: nothing brings the bar back.
    PointerTo(POINT{1200, 1000});
    PumpFor(1500);
    EXPECT_TRUE(PlayBarWindow->Visible()) << "not before three seconds";
    ASSERT_TRUE(PumpUntil([] { return !PlayBarWindow->Visible(); })) << "the bar fades out after three seconds";
    testkit::GrabScreen("preview/bar-faded.png");
    // The engine's video window covers the panel: the pointer coming back crosses the preview's frame first.
    const TPoint bezel = form->ImgPreviewBottom->ClientToScreen(
        Point(form->ImgPreviewBottom->Width() / 2, form->ImgPreviewBottom->Height() / 2));
    PointerTo(POINT{bezel.X, bezel.Y});
    PointerTo(POINT{bezel.X + 10, bezel.Y});
    ASSERT_TRUE(PumpUntil([] { return PlayBarWindow->Visible() && PlayBarWindow->FShown == 1; }))
        << "the pointer moving over the preview brings it back";
    testkit::GrabScreen("preview/bar-back.png");
}

namespace {

// The same window where the sound device cannot be opened.
class PreviewWithoutSoundXvfbTest : public PreviewXvfbTest {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
        PreviewXvfbTest::SetUpTestSuite();
    }
};

} // namespace

TEST_F(PreviewWithoutSoundXvfbTest, PlaysSilentAndStopsWhenNoSoundDeviceOpens)
{
    HWND panel = form->pnlPreviewWnd->Handle();
    PointerTo(CentreOf(panel));
    ASSERT_TRUE(PumpUntil([] { return PlayBarWindow->Visible(); }));
    ClickAt(CentreOf(PlayBarWindow->PnlPlay->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return form->FPlayState == 0 && !ShownFrame(panel).pixels.empty(); }));
    const Frame first = ShownFrame(panel);
    ASSERT_TRUE(PumpUntil([&] { return Difference(first, ShownFrame(panel)) > 2.0; })) << "the picture moves on";
    PointerTo(CentreOf(panel));
    PumpUntil([] { return PlayBarWindow->Visible(); });
    ClickAt(CentreOf(PlayBarWindow->PnlStop->Handle()));
    EXPECT_TRUE(PumpUntil([&] { return form->FPlayState == 2; })) << "the window answers: stop works";
}
