// Importing photos into an album of the main window: `import_bench [count]` (default 1,000) makes that many JPEGs
// of 4000 x 3000 (a few distinct noisy photos behind the names), adds them with AddMediaFiles as the Add command
// does after the dialog's OK, with the storyboard showing, and prints: the time to the end of the loop, then to
// the moment the storyboard has taken every clip and the thread's queue is empty; the longest time between two
// turns of the loop's message pump, seen by a 10 ms timer (the progress window repaints at those turns); the resident
// memory before, at the end and at its peak. Beside it, in the same run, ImageMagick's `mogrify -define
// jpeg:size=256x192 -thumbnail 128x96` over copies of the same files. Not a test.
#include <gui/app/main/MainForm.h>

#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <outside/vistrand/Vistrand.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    }
    return 0;
}

std::string LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string line;
    std::getline(loadavg, line);
    return line;
}

// A timer of 10 ms runs while the import goes: its messages arrive only when the loop lets messages through, so the
// longest time between two of them is the longest the window goes without a paint.
Clock::time_point s_lastTurn;
double s_longestGap = 0;

void CALLBACK NoteTurn(HWND, UINT, UINT_PTR, DWORD)
{
    const Clock::time_point now = Clock::now();
    s_longestGap = std::max(s_longestGap, Seconds(s_lastTurn, now));
    s_lastTurn = now;
}

// The window without its life: no project is made, opened or saved.
class BenchMain : public TfrmMain {
public:
    explicit BenchMain(TComponent* owner) : TfrmMain(owner)
    {
        OnCreate = nullptr;
        OnShow = nullptr;
        OnCloseQuery = nullptr;
        OnClose = nullptr;
        OnDestroy = nullptr;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const fs::path root = fs::temp_directory_path() / "tovari-import-bench";
    fs::remove_all(root);
    fs::create_directories(root / "photos");
    fs::create_directories(root / "magick");
    fs::create_directories(root / "project");

    // Eight distinct photos, each behind count / 8 names: the decoder's work is the same for every file.
    const int distinct = 8;
    for (int i = 0; i < distinct; ++i)
        fixtures::WriteNoisyPhoto(QString::fromStdString((root / ("source" + std::to_string(i) + ".jpg")).string()),
                                  4000, 3000);
    std::vector<std::u16string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
        const fs::path photo = root / "photos" / name;
        fs::create_hard_link(root / ("source" + std::to_string(i % distinct) + ".jpg"), photo);
        fs::copy_file(photo, root / "magick" / name);
        files.push_back(ToUtf16(photo.string()));
    }

    const Clock::time_point magickStart = Clock::now();
    const int magick = std::system(
        ("mogrify -define jpeg:size=256x192 -thumbnail 128x96 '" + (root / "magick").string() + "'/*.JPG").c_str());
    const double magickSeconds = Seconds(magickStart, Clock::now());

    testkit::EnsureGuiApplication();
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    GdiplusStartup(&token, &input, nullptr);
    GDIPOBJ::RegisterGPGraphics();
    LoadSkin(ProgramResource(kResSkinFile));
    BenchMain* form = New<BenchMain>(Application);
    ApplySkin(form);
    CurrentDisk = TDisk::CreateIn(ToUtf16((root / "project").string()));
    fs::create_directories(ToUtf8(ProjectTempPath));
    CurrentDisk->AddSlide();
    form->FCurrentAlbum = 0;
    form->FViewMode = 0;
    form->FStoryboardLive = 1;
    form->Show();
    testkit::Pump();

    // The loop lets the application's messages through once per file: the longest time between two turns is the
    // longest the window goes without a paint.
    s_lastTurn = Clock::now();
    const UINT_PTR timer = SetTimer(form->Handle(), 1, 10, NoteTurn);
    const double before = StatusMegabytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    const Clock::time_point start = Clock::now();
    s_lastTurn = start;
    s_longestGap = 0;
    form->AddMediaFiles(files);
    const Clock::time_point loopEnd = Clock::now();
    while (GetVideoClipCount() < count)
        testkit::Pump();
    testkit::Pump();
    const Clock::time_point shown = Clock::now();
    KillTimer(form->Handle(), timer);

    std::printf("import of %d photos of 4000 x 3000 into the storyboard (load average %s)\n", count,
                LoadAverage().c_str());
    std::printf("  loop (AddMediaFiles)          %8.2f s\n", Seconds(start, loopEnd));
    std::printf("  to every clip on the strip    %8.2f s\n", Seconds(start, shown));
    std::printf("  longest gap between turns     %8.3f s\n", s_longestGap);
    std::printf("  resident memory before        %8.1f MB\n", before);
    std::printf("  resident memory after         %8.1f MB\n", StatusMegabytes("VmRSS:"));
    std::printf("  resident memory peak          %8.1f MB\n", StatusMegabytes("VmHWM:"));
    std::printf("  items in the album            %8d\n", CurrentDisk->Slides(0)->MediaCount());
    std::printf("mogrify -thumbnail 128x96 of the same files (exit %d) %8.2f s\n", magick, magickSeconds);
    form->Free();
    CurrentDisk.reset();
    fs::remove_all(root);
    return 0;
}
