// The slide editor on large photos: the window opened on a 4000 x 3000 JPEG and freed, the move to the next item
// and back between two such photos, and "Add slide number to all" on an album of 100 of them (the pictures drawn
// on one worker per processor). The photos are gradients written once to a temporary folder; the program folder
// is the build's. Not a test: ./build/benchmarks/slideeditor_bench
#include <gui/app/model/TDisk.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/slideeditor/AlbumCaptions.h>
#include <gui/app/slideeditor/PictureEditer.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/components/GPGraphic.h>
#include <gui/widgets/TRzBmpButton.h>
#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() / "tovari-slideeditor-bench";
        std::filesystem::create_directories(made / "project" / "Temp");
        for (const char* name : {"first.jpg", "second.jpg"}) {
            const std::filesystem::path photo = made / name;
            if (!std::filesystem::exists(photo))
                fixtures::Gradient(kWidth, kHeight, false).save(QString::fromStdString(photo.string()), "jpeg", 90);
        }
        return made;
    }();
    return folder;
}

// A project whose one album holds `count` photos, alternating between the two files.
void MakeProject(int count)
{
    CurrentDisk = TDisk::CreateIn(ToUtf16((Folder() / "project").string()));
    TSlide* album = CurrentDisk->AddSlide();
    album->SetName(u"Bench");
    for (int i = 0; i < count; ++i) {
        TMedia* item = album->AddMedia(kMediaPicture);
        item->PictureParameter()->SetOldFile(ToUtf16((Folder() / (i % 2 ? "second.jpg" : "first.jpg")).string()));
        item->PictureParameter()->SetWidth(kWidth);
        item->PictureParameter()->SetHeight(kHeight);
        *item->PictureParameter()->Cut() = RectRec{0, 0, 1, 1};
        item->SetWidth(kWidth);
        item->SetHeight(kHeight);
    }
}

void BM_OpenOnALargePhoto(benchmark::State& state)
{
    MakeProject(2);
    for (auto _ : state) {
        TfrmPictureEditer* editor = TfrmPictureEditer::CreateForClip(nullptr, 0, 0);
        editor->FormShow(editor);
        editor->Free();
    }
}
BENCHMARK(BM_OpenOnALargePhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_NextAndPreviousBetweenLargePhotos(benchmark::State& state)
{
    MakeProject(2);
    TfrmPictureEditer* editor = TfrmPictureEditer::CreateForClip(nullptr, 0, 0);
    editor->FormShow(editor);
    for (auto _ : state) {
        editor->btnPreviousClick(editor->btnNext);
        editor->btnPreviousClick(editor->BtnPrevious);
    }
    editor->Free();
    // Two moves an iteration.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_NextAndPreviousBetweenLargePhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SlideNumberOnAHundredPhotos(benchmark::State& state)
{
    const std::u16string working = ToUtf16((Folder() / "project" / "Temp").string()) + u"/";
    for (auto _ : state) {
        state.PauseTiming();
        MakeProject(100);
        PictureTextRec model = NewTextRecord(u"1", u"DejaVu Sans");
        model.m_TextType = kCaptionNumber;
        model.m_Rect = RectRec{100, 100, 900, 400};
        model.m_RectEx = model.m_Rect;
        std::vector<std::u16string> made;
        state.ResumeTiming();
        AddCaptionForAll(*Layerwell(), *CurrentDisk->Slides(0), 0, kCaptionNumber, &model, working,
                         {nullptr, [&made](const std::u16string& path, int) { made.push_back(path); }, nullptr});
        state.PauseTiming();
        for (const std::u16string& path : made)
            std::filesystem::remove(ToUtf8(path));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlideNumberOnAHundredPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    setenv("TOVARI_PROGRAM_DIR", TOVARI_BIN_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testkit::EnsureGuiApplication();
    GDIPOBJ::RegisterGPGraphics();
    RegisterEmbeddedBitmaps(GetModuleHandleW(nullptr), u"widgets");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CurrentDisk.reset();
    return 0;
}
