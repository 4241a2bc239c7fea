// 500 clips whose pictures are a few dozen 12-megapixel photographs behind 500 names (links): how long the
// adds take to return, until the first screen and then every picture is shown, the memory that costs, and one
// scroll step's paint. Times are medians of repetitions; the machine's load average is printed with them.
#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/Vistrand.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/qt/QtApplication.h>
#include <platform/win32/Messages.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace storyboard;

namespace {

// Clip i shows photo i % kPhotos, so clip 25 shows photo 1. Each photo's file is reached through
// about twenty different names.
constexpr int kClips = 500;
constexpr int kPhotos = 24;
// The folder stays after the run, so that later runs skip the slow step of drawing and saving the
// photos.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "vistrand-bench";

// Draws the photos first and the links last, in ascending order. The last link therefore exists
// only once everything before it was made, and its presence alone stands for a complete set. After
// a change to the drawing or to kPhotos the folder has to be deleted by hand, as the old set would
// still be found.
void MakePhotos()
{
    if (std::filesystem::exists(kFolder / ("clip " + std::to_string(kClips - 1) + ".jpg")))
        return;
    std::filesystem::create_directories(kFolder);
    for (int k = 0; k < kPhotos; ++k) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 4000, 3000);
        // Each photo turns the hue by 15 degrees, so the 24 photos run from 0 to 345 without
        // repeating one.
        gradient.setColorAt(0, QColor::fromHsv(k * 15 % 360, 150, 235));
        gradient.setColorAt(1, QColor::fromHsv((k * 15 + 90) % 360, 220, 80));
        painter.fillRect(image.rect(), gradient);
        for (int i = 0; i < 300; ++i) // detail, so the file is a photograph's size
            painter.fillRect((i * 7919 + k * 31) % 4000, (i * 104729) % 3000, 40 + i % 90, 30 + i % 70,
                             QColor::fromHsv((i * 37) % 360, 200, 200));
        // Painting has to end before the image is read for saving.
        painter.end();
        image.save(QString::fromStdString((kFolder / ("photo " + std::to_string(k) + ".jpg")).string()), "JPG", 90);
    }
    for (int i = 0; i < kClips; ++i) {
        const std::filesystem::path link = kFolder / ("clip " + std::to_string(i) + ".jpg");
        // create_symlink throws when the name is taken, as it can be after an interrupted run;
        // remove does nothing for a missing name.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(kFolder / ("photo " + std::to_string(i % kPhotos) + ".jpg"), link);
    }
}

// Handles what is queued now and returns as soon as the queue is empty; it never waits for a
// message.
void Pump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The second field of statm is the number of resident pages. With pages of 4096 bytes, 25600 of
// them give 100 MB.
double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Owns the host window and, through the exports, the process's one view. The helpers are static
// because they reach the view through those exports, but they need a live Host: without a view
// AddVideoClip adds nothing.
class Host {
public:
    Host()
    {
        // A class name can be registered once per process, while each repetition makes a new Host,
        // so the registration sits in a static initialiser.
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = DefWindowProcW;
            window_class.lpszClassName = u"VistrandBenchHost";
            return RegisterClassExW(&window_class) != 0;
        }();
        (void)registered;
        m_hwnd = CreateWindowExW(0, u"VistrandBenchHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 280, nullptr, nullptr,
                                 nullptr, nullptr);
        CreateStoryBoardView(m_hwnd, 0, 0, 1000, 280);
    }
    ~Host()
    {
        // The view is a child of m_hwnd and goes first, while its parent still exists. The pump
        // then empties the queue, so the next repetition does not start with this one's messages.
        DestroyStoryBoardView();
        DestroyWindow(m_hwnd);
        Pump();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static void addClips()
    {
        for (int i = 0; i < kClips; ++i) {
            // The zeroed record supplies the terminators, since the copies below write only the
            // characters.
            VistrandClipRec record{};
            const std::u16string path = ToUtf16((kFolder / ("clip " + std::to_string(i) + ".jpg")).string());
            std::copy(path.begin(), path.end(), record.Path);
            const std::u16string name = u"clip " + ToUtf16(std::to_string(i));
            std::copy(name.begin(), name.end(), record.Name);
            record.ImageDuration = 3 * kSecond;
            record.TransitionDuration = 2 * kSecond;
            AddVideoClip(&record);
        }
    }
    // Whether every cell on the screen shows its picture (no empty well at its centre).
    static bool firstScreenShown()
    {
        const HWND view = VistrandViewWindow();
        RECT client{};
        GetClientRect(view, &client);
        HDC hdc = GetDC(view);
        bool shown = true;
        // Only cells lying wholly inside the client area count, and the loop stops at the first
        // empty one. The boxes are taken at scroll position 0, so the view must not have been
        // scrolled.
        for (int i = 0; shown && pictureBox(i, 0).right() <= client.right; ++i) {
            const Box box = pictureBox(i, 0);
            // The colour is that of an empty well. One pixel at the centre is enough, because a
            // picture of any shape covers the centre of its cell.
            shown = GetPixel(hdc, box.x + box.width / 2, box.y + box.height / 2) != RGB(0x1E, 0x1F, 0x22);
        }
        ReleaseDC(view, hdc);
        return shown;
    }
    // Tests the condition before it pumps, so a condition that already holds costs no extra round.
    // There is no time limit: `done` has to come true through the pumped messages or the work of
    // other threads.
    static void waitUntil(bool (*done)())
    {
        while (!done()) {
            Pump();
            std::this_thread::yield();
        }
    }
    // Pumps before it counts, so that messages already waiting are handled before the answer is
    // given.
    static bool allShown()
    {
        Pump();
        return VistrandPendingPictureCount() == 0;
    }

private:
    HWND m_hwnd = nullptr;
};

using Clock = std::chrono::steady_clock;

void BM_AddClips(benchmark::State& state)
{
    // One iteration per repetition, because the adds need an empty view each time. Manual time
    // leaves the making and destroying of the Host out of the figure.
    for (auto _ : state) {
        Host host;
        const auto start = Clock::now();
        Host::addClips();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_AddClips)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_FirstScreenOfPictures(benchmark::State& state)
{
    for (auto _ : state) {
        Host host;
        const auto start = Clock::now();
        Host::addClips();
        Host::waitUntil(Host::firstScreenShown);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Runs after the time was taken: the view is then destroyed with no picture pending, and
        // this repetition's decoding does not compete with the next one's.
        Host::waitUntil(Host::allShown);
    }
}
BENCHMARK(BM_FirstScreenOfPictures)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_AllPictures(benchmark::State& state)
{
    for (auto _ : state) {
        // Read before the Host exists, so the growth includes the window and the view as well as
        // the pictures. Memory that the process keeps from an earlier repetition can make a later
        // growth smaller.
        const double before = ResidentMegabytes();
        Host host;
        const auto start = Clock::now();
        Host::addClips();
        Host::waitUntil(Host::firstScreenShown);
        Host::waitUntil(Host::allShown);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["memory_growth_MB"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(BM_AllPictures)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state)
{
    // The set-up stands outside the timed loop, and every picture is decoded before the first
    // step, so a step measures scrolling and painting alone.
    Host host;
    Host::addClips();
    Host::waitUntil(Host::firstScreenShown);
    Host::waitUntil(Host::allShown);
    const HWND view = VistrandViewWindow();
    int steps = 0;
    for (auto _ : state) {
        // Goes back to the left end every 200 steps, with the clock stopped, so that the steps do
        // not pile up at the right end, where scrolling would move nothing.
        if (++steps % 200 == 0) {
            state.PauseTiming();
            SendMessageW(view, WM_HSCROLL, SB_LEFT, 0);
            UpdateWindow(view);
            state.ResumeTiming();
        }
        SendMessageW(view, WM_HSCROLL, SB_LINERIGHT, 0);
        // Paints at once, inside the measured step; otherwise the paint would wait in the queue
        // and several steps could share one.
        UpdateWindow(view);
    }
}
BENCHMARK(BM_ScrollStep)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform the caller has already set. Qt reads the variable when
    // the application is made, so this comes first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets an argument list of its own, so the benchmark flags in argv reach only
    // benchmark::Initialize. QApplication keeps referring to its argc and argv, which is why both
    // live in main until the end.
    int qt_argc = 1;
    char program[] = "vistrand_bench";
    char* qt_argv[] = {program, nullptr};
    MakeQtApplication(qt_argc, qt_argv);
    MakePhotos();
    double load[3] = {};
    // getloadavg returns how many averages it filled in, so nothing is printed unless all three
    // are there.
    if (getloadavg(load, 3) == 3)
        std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
