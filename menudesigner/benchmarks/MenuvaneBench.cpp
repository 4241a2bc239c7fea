// The menu designer's costs that a user feels: loading a template into the designer through a host, one
// repaint of the page, and building a nine-frame menu page from small thumbnails and from 12-megapixel photos.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./build/benchmarks/menuvane_bench
#include <menudesigner/CMenuDesignerWnd.h>
#include <menudesigner/Menuvane.h>

#include <resources/ResourcePaths.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Window.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Widens byte by byte, which is right for ASCII paths only; a multi-byte character would become
// several units.
std::u16string U16(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// Created on first use and shared by all benchmarks of the run. mkdtemp replaces the X's in place,
// hence the writable string.
const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "menuvane-bench-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

void SavePicture(const std::filesystem::path& file, int width, int height, uint32_t color)
{
    std::filesystem::create_directories(file.parent_path());
    Picture picture = NewPicture();
    DISetContent(picture.get(), width, height, 32);
    DIFillColor32Ex(picture.get(), color, 0, 0, -1, -1);
    // Some detail, so the files decode as real ones do.
    for (int y = 0; y < height; y += 64)
        DIFillColor32Ex(picture.get(), color ^ 0x00FFFFFFu, 0, y, width, 8);
    DISave(picture.get(), U16(file).c_str());
}

// A template of nine frames in a 3 x 3 grid, three buttons and two texts.
std::u16string Template()
{
    // Runs once per process; later calls only return the folder. The benchmarks call it outside
    // their timed loops, so writing the files is not measured.
    static const std::u16string folder = [] {
        // The - 1 drops the constant's closing zero. "Bench/Nine" supplies the two levels that
        // LibraryFolder cuts off.
        const std::filesystem::path root =
            Folder() / std::string(std::begin(kResTemplateFolder), std::end(kResTemplateFolder) - 1) / "Bench/Nine";
        SavePicture(root / "midbackgnd.jpg", 768, 576, 0xFF204060);
        for (const char* name : {"midprevbtn.png", "midnextbtn.png", "midplaybtn.png"})
            SavePicture(root / name, 41, 31, 0xFFFF0000);
        std::ostringstream ini;
        // Version 2 together with the "mid" names makes ReadTemplate take the pictures from this
        // folder, so no shared library is needed. There is no fill_color key, so the background
        // file must exist or reading ends with NoBackground.
        ini << "[version]\nver=2\n[main]\nbkgnd=midbackgnd.jpg\nbkgnd_color=16777215\nframe_num=9\n";
        for (int n = 0; n < 9; ++n) {
            SavePicture(root / ("midframe" + std::to_string(n) + ".png"), 220, 150, 0xFFC09040);
            // Columns step by 245 and rows by 165. Frame 5 is column 2, row 1, so it lies at
            // 510,175 and its name at 550,325, inside the frame's lower part.
            ini << "frame" << n << "=" << 20 + 245 * (n % 3) << "," << 10 + 165 * (n / 3) << ",220,150\n"
                << "frame" << n << "_image=midframe" << n << ".png\nframe" << n << "_name_visible=true\n"
                << "text" << n << "_param=" << 60 + 245 * (n % 3) << "," << 160 + 165 * (n / 3) << ",100,16\n"
                << "text" << n << "_content=SlideShow" << n + 1 << "\ntext" << n << "_font_name=DejaVu Sans\n"
                << "text" << n << "_font_size=10\ntext" << n << "_font_color=16777215\n";
        }
        ini << "[buttons]\nprevbtn=midprevbtn.png\nprevbtn_parm=521,540,41,31\nnextbtn=midnextbtn.png\n"
            << "nextbtn_parm=643,540,41,31\nplaybtn=midplaybtn.png\nplaybtn_parm=582,540,41,31\n"
            << "[items]\ntext_num=2\ntext0_param=20,520,300,40\ntext0_content=Our summer\n"
            << "text0_font_name=DejaVu Sans\ntext0_font_size=24\ntext1_param=20,500,200,20\n"
            << "text1_content=2026\ntext1_font_name=DejaVu Sans\ntext1_font_size=12\n";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a template is read from it.
        std::ofstream(root / "template.ini") << ini.str();
        return U16(root);
    }();
    return folder;
}

// Plays the host program's part in loading: the designer announces an item by message, and the
// host answers by passing a text or image record back through EditText or EditImage. Without these
// answers the announced items would not make the round trip the benchmark measures.
LRESULT Host(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MDN_ADDITEM || message == MDN_ADDFRAME) {
        const auto& item = *reinterpret_cast<const MenuItemRec*>(lParam);
        if (item.ContentType == kContentText) {
            MenuTextRec text{};
            // For a text item the Path field carries the text itself, not a file name.
            std::copy(std::begin(item.Path), std::end(item.Path), text.Text);
            text.FontSize = 12;
            text.X = item.X;
            text.Y = item.Y;
            text.Kind = item.Kind;
            text.SecondKind = item.SecondKind;
            text.FrameNumber = item.FrameNumber;
            EditText(text, 1);
        } else {
            MenuImageRec image{};
            std::copy(std::begin(item.Path), std::end(item.Path), image.Path);
            image.Kind = item.Kind;
            image.SecondKind = item.SecondKind;
            image.FrameNumber = item.FrameNumber;
            image.Width = item.Width;
            image.Height = item.Height;
            image.X = item.X;
            image.Y = item.Y;
            EditImage(image, 1, 0);
        }
        return 0;
    }
    // The default handling is also needed while the window is being created: WM_NCCREATE must be
    // answered with TRUE or CreateWindowExW fails.
    return DefWindowProcW(window, message, wParam, lParam);
}

// One window serves the whole run, so the class is registered once. HWND_MESSAGE makes it
// message-only: it receives messages but is never shown.
HWND HostWindow()
{
    static const HWND host = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &Host;
        window_class.lpszClassName = u"Menuvane Bench Host";
        RegisterClassExW(&window_class);
        return CreateWindowExW(0, u"Menuvane Bench Host", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr,
                               nullptr);
    }();
    return host;
}

// The GUI application has to exist before the host window and the designer are made. Callers pair
// this with DestroyMenuDesigner(0).
void MakeDesigner()
{
    testkit::EnsureGuiApplication();
    CreateMenuDesigner(MenuDesignerCreateRec{HostWindow(), nullptr, 0, 0, 768, 576, 0});
}

// Only AddTemplate is timed, and the same designer takes the template again in each iteration.
void BM_AddTemplateIntoTheDesigner(benchmark::State& state)
{
    MakeDesigner();
    const std::u16string folder = Template();
    for (auto _ : state)
        benchmark::DoNotOptimize(AddTemplate(folder.c_str(), 0, 0));
    DestroyMenuDesigner(0);
}
BENCHMARK(BM_AddTemplateIntoTheDesigner)->Unit(benchmark::kMillisecond);

// Times composing plus painting into a memory bitmap of the page's size, with the template loaded
// beforehand.
void BM_OneRepaint(benchmark::State& state)
{
    MakeDesigner();
    AddTemplate(Template().c_str(), 0, 0);
    CMenuDesignerWnd& designer = *MenuDesigner();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and
    // one compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 768, 576);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state) {
        designer.Compose();
        designer.Paint(dc);
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyMenuDesigner(0);
}
BENCHMARK(BM_OneRepaint)->Unit(benchmark::kMillisecond);

// Sets up the page builder with nine pictures for the template's nine frames, then times only the
// building of page 0. Loading the template and adding the thumbnails stay outside the measurement.
void BuildPages(benchmark::State& state, int width, int height)
{
    testkit::EnsureGuiApplication();
    MenuDesignerCreateRec create{};
    create.PageBuilder = 1;
    CreateMenuDesigner(create);
    AddTemplate(Template().c_str(), 1, 0);
    for (int index = 0; index < 9; ++index) {
        // The width is part of the folder name, so the 160 and 4000 pixel sets stay apart.
        const std::filesystem::path file =
            Folder() / ("thumbs-" + std::to_string(width)) / ("t" + std::to_string(index) + ".jpg");
        // The library may call a benchmark function several times to settle the iteration count;
        // the files are written only the first time. The multiplier gives each picture its own
        // colour.
        if (!std::filesystem::exists(file))
            SavePicture(file, width, height, 0xFF000000u | uint32_t(0x1F3F5F * (index + 1)));
        AddSlideThumbnail(U16(file).c_str(), u"Slide");
    }
    const std::u16string page = U16(Folder() / "page.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMenuPageBMP(0, page.c_str()));
    DestroyMenuDesigner(1);
}

void BM_PageFromThumbnails(benchmark::State& state)
{
    BuildPages(state, 160, 120);
}
BENCHMARK(BM_PageFromThumbnails)->Unit(benchmark::kMillisecond);

// 4000 x 3000 is 12 million pixels, 625 times the 19,200 of the small thumbnails, so comparing the
// two shows what the source size costs.
void BM_PageFromPhotos(benchmark::State& state)
{
    BuildPages(state, 4000, 3000);
}
// A fixed count of three replaces the library's own search for an iteration count and keeps the
// slow case short.
BENCHMARK(BM_PageFromPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Supplies main; the BENCHMARK lines above have registered their functions during static
// initialisation, before it runs.
BENCHMARK_MAIN();
