// The main window's storyboard over an album of 1,000 photographs (24 pictures of 1024 x 768 behind 1,000
// names): how long RebuildStoryboard takes from the model to the last clip added, and one scroll of the strip
// from its first clip to its last, a page at a time, each step painted. The pictures are decoded by the
// storyboard's own workers; a scroll that runs ahead of them paints placeholders, as a user would see them.
#include "BenchMain.h"

#include <gui/app/main/MainForm.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/GDIPAPI.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Text.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kItems = 1000;
constexpr int kPictures = 24;
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "storyboard-rebuild-bench";

void WritePictures(const std::u16string& temp)
{
    using namespace Gdiplus;
    ULONG_PTR token = 0;
    const GdiplusStartupInput input;
    GdiplusStartup(&token, &input, nullptr);
    const ImageCodecInfo jpeg = GetEncoderByFormat(ImageFormatJPEG);
    for (int k = 0; k < kPictures; ++k) {
        GpBitmap* bitmap = nullptr;
        GdipCreateBitmapFromScan0(1024, 768, 0, PixelFormat32bppARGB, nullptr, &bitmap);
        GpGraphics* graphics = nullptr;
        GdipGetImageGraphicsContext(bitmap, &graphics);
        GdipGraphicsClear(graphics, 0xFF000000u | uint32_t(k * 0x0A1B2C));
        GdipDeleteGraphics(graphics);
        const std::u16string path = temp + u"photo" + ToUtf16(std::to_string(k)) + u".jpg";
        GdipSaveImageToFile(bitmap, path.c_str(), &jpeg.Clsid, nullptr);
        GdipDisposeImage(bitmap);
    }
    for (int i = 0; i < kItems; ++i) {
        const std::filesystem::path link = ToUtf8(temp) + "item" + std::to_string(i) + ".jpg";
        std::filesystem::remove(link);
        std::filesystem::create_symlink("photo" + std::to_string(i % kPictures) + ".jpg", link);
    }
}

struct World {
    World()
    {
        testkit::EnsureGuiApplication();
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directories(kFolder);
        CurrentDisk = TDisk::CreateIn(ToUtf16(kFolder.string() + "/"));
        std::filesystem::create_directories(ToUtf8(ProjectTempPath));
        WritePictures(ProjectTempPath);
        TSlide* album = CurrentDisk->AddSlide();
        for (int i = 0; i < kItems; ++i) {
            TMedia* item = album->AddMedia(kMediaPicture);
            item->SetFile(u"item" + ToUtf16(std::to_string(i)) + u".jpg");
            item->SetCaption(u"Photo " + ToUtf16(std::to_string(i)));
            item->SetLength(3 * 10'000'000LL);
            item->SetMotion(i % 7);
            item->Transition()->SetTime(2 * 10'000'000LL);
        }
        form = New<TBenchMain>(Application);
        form->FCurrentAlbum = 0;
        form->FStoryboardLive = 1;
        form->SetBounds(0, 0, 800, 600);
        form->Show();
        testkit::Pump();
    }
    TBenchMain* form = nullptr;
};

World& TheWorld()
{
    static World world;
    return world;
}

void BM_RebuildStoryboard(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        world.form->RebuildStoryboard(0);
        if (GetVideoClipCount() != kItems)
            state.SkipWithError("the rebuild did not add every clip");
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RebuildStoryboard)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the first clip to the last, one page per step, each step painted before the next.
void BM_ScrollStripEndToEnd(benchmark::State& state)
{
    World& world = TheWorld();
    if (GetVideoClipCount() != kItems)
        world.form->RebuildStoryboard(0);
    const HWND view = VistrandViewWindow();
    int steps = 0;
    for (auto _ : state) {
        SendMessageW(view, WM_HSCROLL, SB_LEFT, 0);
        UpdateWindow(view);
        int last = -1;
        for (;;) {
            SendMessageW(view, WM_HSCROLL, SB_PAGERIGHT, 0);
            UpdateWindow(view);
            const int position = GetScrollPos(view, SB_HORZ);
            if (position == last)
                break;
            last = position;
            ++steps;
        }
    }
    state.counters["pages"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_ScrollStripEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
