// The photo view with a thousand 12-megapixel photos (a few dozen distinct JPEGs behind 1,000 names) at 80 x 80
// cells: the time from the first paint to the first thumbnail on screen, to every thumbnail of the first
// screen, and, with the view then sized to show them all, to all of them; the peak memory against the empty
// view; and beside it a plain loop of scaled decodes of the same files on one thread, the ceiling for one
// worker. Prints the figures with the load average. Not a test: ./build/benchmarks/photoview_bench [count]
//
// The view sized to show a thousand cells is some 4000 x 2900 pixels, and every window of that size holds its
// surface (the view's, the form's and the window system's backing store) whatever it shows: that memory comes
// from the window's size, not from the photos, so the growth is also given over the empty view of the same
// size. The GUI thread waits as an idle one does; it looks at the items only when the thumbnail list grew, so
// that the watching does not take the time it measures.
#include <gui/components/FSPhotoView.h>

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Messages.h>

#include <algorithm>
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

    // Sized to show every cell (99 x 116 each): 40 columns.
    const int rows = (count + 39) / 40;
    const int all_width = 40 * 99 + 24;
    const int all_height = rows * 116 + 24;
    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    auto* view = New<TFSPhotoView>(form);
    view->SetParent(form);
    view->SetThumbnailSize(ts80x60);
    const HWND hwnd = view->Handle();
    const auto size_to = [&](int width, int height) {
        form->SetBounds(0, 0, width, height);
        view->SetBounds(0, 0, width, height);
        form->Show();
        testkit::Pump();
        UpdateWindow(hwnd);
        testkit::Pump();
    };
    size_to(all_width, all_height);
    const double empty_all_kb = StatusKilobytes("VmRSS:");
    size_to(1000, 720);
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
    // Every first thumbnail of an item adds an image to the list; only then can an answer change.
    const auto when_more_images = [&](auto done) {
        int seen = -1;
        return [&, done, seen]() mutable {
            const int images = ImageList_GetImageCount(view->ThumbImages());
            if (images == seen)
                return false;
            seen = images;
            return done();
        };
    };
    const Clock::time_point first_thumbnail =
        PaintUntil(hwnd, when_more_images([&] { return std::any_of(on_screen.begin(), on_screen.end(), built); }));
    const Clock::time_point first_screen =
        PaintUntil(hwnd, when_more_images([&] { return std::all_of(on_screen.begin(), on_screen.end(), built); }));
    const double first_screen_peak_kb = StatusKilobytes("VmHWM:");

    form->SetBounds(0, 0, all_width, all_height);
    view->SetBounds(0, 0, all_width, all_height);
    const Clock::time_point resized = Clock::now();
    const Clock::time_point all = PaintUntil(hwnd, when_more_images([&] {
                                                 for (int i = 0; i < view->Items()->Count(); ++i) {
                                                     if (!built(i))
                                                         return false;
                                                 }
                                                 return true;
                                             }));
    const double all_peak_kb = StatusKilobytes("VmHWM:");
    const double surface_mb = (empty_all_kb - empty_kb) / 1024.0;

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
    std::printf("plain loop of scaled decodes, one thread: %.0f ms (%.0f ms a photo); worker / plain: %.2f\n",
                Milliseconds(plain_start, plain_end), Milliseconds(plain_start, plain_end) / count,
                (Milliseconds(first_paint, first_screen) + Milliseconds(resized, all)) /
                    Milliseconds(plain_start, plain_end));
    std::printf("peak memory over the empty view: %.1f MB at the first screen, %.1f MB with all (of which the "
                "surfaces of the larger window %.1f MB); with all over the empty view of that size: %.1f MB\n",
                (first_screen_peak_kb - empty_kb) / 1024.0, (all_peak_kb - empty_kb) / 1024.0, surface_mb,
                (all_peak_kb - empty_all_kb) / 1024.0);
    std::printf("load average: %s\n", LoadAverage().c_str());
    delete form;
    testkit::Pump();
    GdiplusShutdown(token);
    return 0;
}
