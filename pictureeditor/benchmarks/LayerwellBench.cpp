// The picture document's costs that a user feels: opening a 12-megapixel photo (reduced at decode for the
// editor, whole for the off-screen render), composing 20 layers, one frame
// of a drag (move, compose from the caches, paint into a back buffer), exporting, and the off-screen render of
// a captioned 12-megapixel photo. Run with TOVARI_PROGRAM_DIR pointing at build/bin.
#include <pictureeditor/CDocumentData.h>
#include <pictureeditor/OffscreenOutput.h>

#include <engine/Pictrelle.h>
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Widens the path one char at a time, which gives the right result for ASCII paths only.
std::u16string U16(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

const std::filesystem::path& Folder()
{
    // mkdtemp writes the chosen name over the X's, so it needs a string it may change. The static
    // runs this once; the pictures and outputs all share the folder until main removes it.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "layerwell-bench-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// A 4000 x 3000 JPEG with detail in it, as a camera's photo has.
const std::u16string& Photo()
{
    // The file is drawn and saved on the first call; later calls just return the stored path.
    static const std::u16string path = [] {
        const Picture picture = NewPicture();
        DISetContent(picture.get(), 4000, 3000, 32);
        // The style holds the shape above bit 0, so this is shape 4 with its colours not swapped.
        ColorRec colors{0xFFE08040u, 0xFF2060C0u, 0xFF40C060u, 4 << 1};
        DrawColorMediaEx(picture->Graphics, 4000, 3000, kMediaGradient3, &colors);
        // The product wraps at 32 bits, which gives neighbouring bars very different colours. A
        // bar starts at x 3899 at the most, so its 100 pixels stay within the 4000.
        for (int y = 0; y < 3000; y += 7)
            DIFillColor32Ex(picture.get(), 0xFF000000u | uint32_t(y * 2654435761u), (y * 13) % 3900, y, 100, 3);
        const std::u16string photo = U16(Folder() / "photo.jpg");
        DISaveEx(picture.get(), photo.c_str(), u"image/jpeg");
        return photo;
    }();
    return path;
}

const std::u16string& Sticker()
{
    static const std::u16string path = [] {
        const Picture picture = NewPicture();
        DISetContent(picture.get(), 400, 300, 32);
        DIFillColor32Ex(picture.get(), 0xC0FF8000u, 0, 0, -1, -1);
        DIFillColor32Ex(picture.get(), 0x00000000u, 100, 75, 200, 150);
        const std::u16string sticker = U16(Folder() / "sticker.png");
        DISaveEx(picture.get(), sticker.c_str(), u"image/png");
        return sticker;
    }();
    return path;
}

// A photo item with the records it refers to in one object. media and info hold pointers to
// sibling members, so an Item has to stay where it was built: a copy would still point into the
// original.
struct Item {
    MediaRec media{};
    PictureParameterRec picture{};
    FrameInfoRec info{};
    PictureTextList texts{};
    PictureTextRec captions[3]{};
    Item()
    {
        media.m_Type = kMediaPicture;
        media.m_Parameter = &picture;
        media.m_FrameInfo = &info;
        // The crop is given in fractions of the picture, so this keeps the whole photo.
        picture.m_Cut = RectRec{0, 0, 1, 1};
        info.m_Texts = &texts;
    }
    void AddCaptions()
    {
        for (int index = 0; index < 3; ++index) {
            PictureTextRec& caption = captions[index];
            const std::u16string_view text = u"A caption on the photo";
            // The record starts zeroed, so the copied characters are already followed by a
            // terminator.
            std::copy(text.begin(), text.end(), caption.m_Caption);
            std::copy_n(u"DejaVu Sans", 11, caption.m_Font.m_Name);
            caption.m_Font.m_Size = 28;
            caption.m_Font.m_Color = 0x64FFFFFFu;
            caption.m_IsShadow = 1;
            caption.m_ShadowOpacity = 60;
            caption.m_ShadowOffsetX = caption.m_ShadowOffsetY = 3;
            caption.m_TextType = 1;
            // The three captions start at 0.1, 0.4 and 0.7 of the height.
            caption.m_Rect = RectRec{0.1f, 0.1f + 0.3f * float(index), 1, 1};
            caption.m_RectEx = RectRec{0, 0, 1, 1};
            texts.m_Items[index] = &caption;
        }
        texts.m_Count = 3;
    }
};

// A blank 1024 x 768 document with 20 half-transparent 400 x 300 layers.
void Load20Layers(CDocumentData& document, MediaRec& media)
{
    // The record belongs to the caller because the document keeps pointing to it after loading;
    // the callers declare it before the document so that it is destroyed after it.
    media = MediaRec{};
    media.m_Type = kMediaBlank;
    media.m_Width = 1024;
    media.m_Height = 768;
    document.SetDocumentData(&media, nullptr, 0);
    ClipArtRec record{};
    const std::u16string& sticker = Sticker();
    std::copy(sticker.begin(), sticker.end(), record.m_Image);
    record.m_Alpha = 80;
    for (int index = 0; index < 20; ++index)
        document.AddLayer(0, &record, false);
    for (int index = 0; index < 20; ++index) {
        BaseLayer& layer = *document.Layer(index);
        // The remainders keep x below 600 and y below 450, so a 400 x 300 layer ends within the
        // 1024 x 768 document.
        layer.SetCorners(RectangleCorners(POINT{(index * 37) % 600, (index * 53) % 450}, 400, 300), false);
    }
}

// The editor's open decodes the photo reduced; the off-screen render's decodes it whole.
void BM_OpenPhoto12Megapixels(benchmark::State& state, PhotoDecode decode)
{
    const std::u16string& photo = Photo();
    for (auto _ : state) {
        // A new record and document for each pass make it open the file again; building and
        // destroying them is part of the measured time.
        Item item;
        CDocumentData document(decode);
        benchmark::DoNotOptimize(document.SetDocumentData(&item.media, photo.c_str(), 0));
    }
}

// Loading happens before the loop and nothing moves between passes, so the time is that of Compose
// alone.
void BM_Compose20Layers(benchmark::State& state)
{
    MediaRec media;
    CDocumentData document;
    Load20Layers(document, media);
    for (auto _ : state)
        document.Compose();
}

void BM_DragFrame20Layers(benchmark::State& state)
{
    MediaRec media;
    CDocumentData document;
    Load20Layers(document, media);
    document.SetCurrentLayer(10);
    // The caches depend on which layer is current, so they are rebuilt after the selection and
    // before the loop composes from them.
    document.RebuildCaches();
    HDC back_buffer = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height asks for rows running from the top down.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 800, -600, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(back_buffer, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(back_buffer, bitmap);
    int step = 0;
    for (auto _ : state) {
        BaseLayer& layer = *document.Layer(10);
        // x runs from 200 to 249 and then starts over, while the size stays the same, so a pass is
        // a pure move within the document.
        layer.SetCorners(RectangleCorners(POINT{200 + step % 50, 200}, 400, 300), false);
        ++step;
        document.Compose();
        DIBltDraw(document.Display(), back_buffer, 0, 0, 800, 600, 0, 0, 0, 0);
    }
    // The DC goes first because GDI does not delete a bitmap that is still selected into one.
    DeleteDC(back_buffer);
    DeleteObject(bitmap);
}

// The photo is loaded once, outside the loop; each pass times only the export and writes over the
// same file.
void BM_ExportPicture(benchmark::State& state)
{
    Item item;
    CDocumentData document;
    document.SetDocumentData(&item.media, Photo().c_str(), 0);
    const std::u16string output = U16(Folder() / "export.jpg");
    for (auto _ : state)
        benchmark::DoNotOptimize(document.ExportPictureFile(output.c_str()));
}

// Unlike the export above, a pass starts from the path of the photo, so opening and decoding it
// are included along with the three captions.
void BM_OutputPictureFile12MegapixelsWithCaptions(benchmark::State& state)
{
    Item item;
    item.AddCaptions();
    const std::u16string output = U16(Folder() / "output.jpg");
    for (auto _ : state)
        benchmark::DoNotOptimize(OutputPictureFile(&item.media, Photo().c_str(), output.c_str(), 0));
}

} // namespace

// Registers the same function under two names, with the decode mode as its extra argument. Nine
// repetitions are run and only their aggregates, such as mean and median, are printed.
BENCHMARK_CAPTURE(BM_OpenPhoto12Megapixels, Shrunk, PhotoDecode::Shrunk)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_OpenPhoto12Megapixels, FullSize, PhotoDecode::FullSize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Compose20Layers)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragFrame20Layers)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportPicture)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OutputPictureFile12MegapixelsWithCaptions)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If no benchmark needed the folder, this call creates it first and then removes it.
    std::filesystem::remove_all(Folder());
    return 0;
}
