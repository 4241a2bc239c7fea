// The main window's preview, maximised (508 x 420), playing the demo project's album for up to 60 s on a real
// display: how many frames its video renderer drew, how many of them after their time had passed (the next frame
// was already due) and how many it never drew, counted by the renderer against the graph's clock. The audio
// renderer is no clock of its own, so there is no sound clock to measure the picture's drift against.
// Another project's first album plays instead with --project FILE (MakeBenchProject makes a 20-photo album with
// --count 20). Usage, under an X server, the program folder named:
//   TOVARI_PROGRAM_DIR=build/bin xvfb-run -a ./build/benchmarks/preview_frames_bench [seconds] [--project FILE]
#include "BenchMain.h"

#include <engine/Pictrelle.h>
#include <engine/preview/PreviewExports.h>
#include <gui/app/base/PlayBarMessages.h>
#include <gui/app/main/MainForm.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <gui/components/tests/PictureFixtures.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PumpFor(std::chrono::milliseconds span)
{
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        testkit::Pump();
    }
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 60;
    std::string project;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--project" && i + 1 < argc)
            project = argv[++i];
        else
            seconds = std::max(1, std::atoi(argv[i]));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testkit::EnsureGuiApplication();
    StartGdiplusOnce();
    GDIPOBJ::RegisterGPGraphics();
    LoadSkin(ProgramResource(kResSkinFile));
    if (InitPictrelle() != 1) {
        std::fprintf(stderr, "preview_frames_bench: the engine does not start\n");
        return 1;
    }
    const TempFolder demo;
    if (project.empty()) {
        const std::string make = ToUtf8(ProgramFolder()) + "/MakeDemoProject --out " + demo.root() + " > /dev/null";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "preview_frames_bench: %s failed\n", make.c_str());
            return 1;
        }
        project = demo.root() + "/Demo.xml";
    }
    std::unique_ptr<TDisk> previous;
    if (!OpenDisk(project, previous)) {
        std::fprintf(stderr, "preview_frames_bench: cannot open the project %s\n", project.c_str());
        return 1;
    }

    auto* form = New<TBenchMain>(Application);
    ApplySkin(form);
    form->ImgIPOD->Picture()->LoadFromFile(ProgramResource(kResEmptyPreview));
    form->FCurrentAlbum = 0;
    form->FSelectedClip = 0;
    form->FPlayBarAllowed = 1;
    form->UpdateControls();
    form->SetBounds(0, 0, 800, 600);
    form->Show();
    testkit::WaitUntilShown(form->Handle());
    form->BtnZoomInOutClick(nullptr);
    PumpFor(std::chrono::milliseconds(500));
    const int panel_width = form->pnlPreviewWnd->Width();
    const int panel_height = form->pnlPreviewWnd->Height();

    const std::string load_before = LoadAverage();
    SendMessageW(form->Handle(), WM_PLAYBAR_PLAY, 0, 0);
    const auto started = Clock::now();
    // The graph goes when the album ends: the counts are read while it plays, the last of them kept.
    double frame_time = 0;
    LONG drawn = 0, late = 0, dropped = 0;
    bool counted = false;
    double played = 0;
    while (form->FPlayState != 2 && Clock::now() - started < std::chrono::seconds(seconds)) {
        PumpFor(std::chrono::milliseconds(100));
        LONG now_drawn = 0, now_late = 0, now_dropped = 0;
        if (SUCCEEDED(DirectShowGetFrameCounts(&now_drawn, &now_late, &now_dropped, &frame_time))) {
            drawn = now_drawn;
            late = now_late;
            dropped = now_dropped;
            counted = true;
            played = std::chrono::duration<double>(Clock::now() - started).count();
        }
    }
    if (!counted) {
        std::fprintf(stderr, "preview_frames_bench: the preview's renderer gave no counts\n");
        return 1;
    }
    const std::string load_after = LoadAverage();
    const bool to_the_end = form->FPlayState == 2;
    if (!to_the_end)
        SendMessageW(form->Handle(), WM_PLAYBAR_STOP, 0, 0);
    testkit::Pump();

    const double rate = frame_time > 0 ? 1.0 / frame_time : 0;
    const TMovieVideo video = CurrentDisk->Setting()->MovieVideo();
    std::printf("%s\npreview panel %d x %d, project %d x %d at %.2f frames/s, preview graph at %.2f frames/s\n",
                project.c_str(), panel_width, panel_height, video.Width, video.Height,
                double(video.FrameRateA) / double(std::max(video.FrameRateB, 1)), rate);
    std::printf("played %.1f s (%s): %.0f frames due, %ld drawn, %ld late, %ld dropped, %.2f%% on time\n", played,
                to_the_end ? "to the album's end" : "cut", played * rate, long(drawn), long(late), long(dropped),
                drawn > 0 ? 100.0 * double(drawn - late) / double(drawn) : 0.0);
    std::printf("load average before: %s, after: %s\n", load_before.c_str(), load_after.c_str());
    std::printf("sound drift: not measured, the audio renderer gives no clock of its own\n");
    FreeAndNil(form);
    CurrentDisk.reset();
    return 0;
}
