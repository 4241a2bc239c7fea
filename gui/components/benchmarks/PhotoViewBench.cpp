// The photo view with a thousand 12-megapixel photos (a few dozen distinct JPEGs behind 1,000 names) at 80 x 80
// cells: the time from the first paint to the first thumbnail on screen, to every thumbnail of the first
// screen, and, with the view then sized to show them all, to all of them; the peak memory against the empty
// view; and beside it a plain loop of scaled decodes of the same files on one thread, the ceiling for one
// worker. Prints the figures with the load average. Not a test: ./build/benchmarks/photoview_bench [count]
#include <gui/components/FSPhotoView.h>

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Messages.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size()));
    }
    return 0;
}

// Starts the peak resident memory again from the current one.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string line;
    std::getline(loadavg, line);
    return line;
}

// Waits for the worker's messages as an idle GUI thread does, pumping and painting, until `done` holds; the
// time it first held.
template<typename Done>
Clock::time_point PaintUntil(HWND hwnd, Done done)
{
    while (!done()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        testkit::Pump();
        UpdateWindow(hwnd);
    }
    return Clock::now();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    constexpr int kDistinct = 24;
    testkit::EnsureGuiApplication();
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    GdiplusStartup(&token, &input, nullptr);

    const auto folder = std::filesystem::temp_directory_path() / "tovari-photoview-bench";
    std::filesystem::create_directories(folder);
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
        const auto photo = folder / ("photo" + std::to_string(i % kDistinct) + ".jpg");
        if (i < kDistinct && !std::filesystem::exists(photo))
            fixtures::WriteNoisyPhoto(QString::fromStdString(photo.string()), 4000, 3000);
        const auto name = folder / ("name" + std::to_string(i) + ".jpg");
        if (!std::filesystem::exists(std::filesystem::symlink_status(name)))
            std::filesystem::create_symlink(photo, name);
        names.push_back(QString::fromStdString(name.string()).toStdU16String());
    }

    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1000, 720);
    auto* view = New<TFSPhotoView>(form);
    view->SetParent(form);
    view->SetBounds(0, 0, 1000, 720);
    view->SetThumbnailSize(ts80x60);
    form->Show();
    const HWND hwnd = view->Handle();
    testkit::Pump();
    UpdateWindow(hwnd);
    testkit::Pump();
    ResetPeak();
    const double empty_kb = StatusKilobytes("VmRSS:");

    view->Items()->BeginUpdate();
    for (const std::u16string& name : names)
        view->Items()->AddFile(name);
    view->Items()->EndUpdate();
    const Clock::time_point first_paint = Clock::now();
    UpdateWindow(hwnd);
    std::vector<int> on_screen;
    RECT client{};
    GetClientRect(hwnd, &client);
    for (int i = 0; i < view->Items()->Count(); ++i) {
        const TRect cell = view->Items()->GetItem(i)->DisplayRect(drBounds);
        if (cell.Bottom > 0 && cell.Top < client.bottom && cell.Right > 0 && cell.Left < client.right)
            on_screen.push_back(i);
    }
    const auto built = [&](int i) { return view->Items()->GetItem(i)->ImageIndex() >= 2; };
    const Clock::time_point first_thumbnail = PaintUntil(hwnd, [&] {
        for (int i : on_screen) {
            if (built(i))
                return true;
        }
        return false;
    });
    const Clock::time_point first_screen = PaintUntil(hwnd, [&] {
        for (int i : on_screen) {
            if (!built(i))
                return false;
        }
        return true;
    });
    const double first_screen_peak_kb = StatusKilobytes("VmHWM:");

    // Sized to show every cell (99 x 116 each): 40 columns.
    const int rows = (count + 39) / 40;
    form->SetBounds(0, 0, 40 * 99 + 24, rows * 116 + 24);
    view->SetBounds(0, 0, 40 * 99 + 24, rows * 116 + 24);
    const Clock::time_point resized = Clock::now();
    const Clock::time_point all = PaintUntil(hwnd, [&] {
        for (int i = 0; i < view->Items()->Count(); ++i) {
            if (!built(i))
                return false;
        }
        return true;
    });
    const double all_peak_kb = StatusKilobytes("VmHWM:");
    const double surface_mb = double(40 * 99 + 24) * double(rows * 116 + 24) * 4 / (1024.0 * 1024.0);

    const Clock::time_point plain_start = Clock::now();
    for (const std::u16string& name : names)
        fixtures::DecodeWithQt(QString::fromStdU16String(name), QSize(80, 60));
    const Clock::time_point plain_end = Clock::now();

    std::printf("photos: %d (%d distinct 4000 x 3000 JPEGs), cells 82 x 82, %zu on the first screen\n", count,
                kDistinct, on_screen.size());
    std::printf("first paint -> first thumbnail on screen: %.0f ms\n", Milliseconds(first_paint, first_thumbnail));
    std::printf("first paint -> whole first screen: %.0f ms\n", Milliseconds(first_paint, first_screen));
    std::printf("view sized to show all -> all %d built: %.0f ms (from the first paint: %.0f ms)\n", count,
                Milliseconds(resized, all), Milliseconds(first_paint, all));
    std::printf("plain loop of scaled decodes, one thread: %.0f ms; worker / plain: %.2f\n",
                Milliseconds(plain_start, plain_end),
                (Milliseconds(first_paint, first_screen) + Milliseconds(resized, all)) /
                    Milliseconds(plain_start, plain_end));
    std::printf("peak memory over the empty view: %.1f MB at the first screen, %.1f MB with all (of which the "
                "window's surface %.1f MB)\n",
                (first_screen_peak_kb - empty_kb) / 1024.0, (all_peak_kb - empty_kb) / 1024.0, surface_mb);
    std::printf("load average: %s\n", LoadAverage().c_str());
    delete form;
    testkit::Pump();
    GdiplusShutdown(token);
    return 0;
}
