// The skin at start-up and at a window's creation: LoadSkin of Skin.xml, and ApplySkin on a form made from its
// "frmMain" module (one component of the class its style names per entry, tab sheets on one page control).
//
// The skin is the program folder's when it has a "frmMain" module; otherwise one written here, shaped like the
// main window's: 122 entries of every style, each bitmap button with four faces of its own, the title, frame
// and preview pictures, two trim bars and the slide list's pictures.
#include <gui/components/GDIPAPI.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/PlayLine.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzTabSheet.h>

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A 24-bit picture with a vertical gradient inside an olive border, so that the files are not trivially small;
// BMP or PNG by the file's extension.
void WritePicture(const fs::path& file, int width, int height, int seed)
{
    using namespace Gdiplus;
    // The names passed in carry a subfolder such as frmMain/, which must exist before the picture
    // can be saved.
    fs::create_directories(file.parent_path());
    GpBitmap* bitmap = nullptr;
    // With no pixel buffer given, GDI+ allocates its own, which stays in use until the bitmap is
    // disposed of below.
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat24bppRGB, nullptr, &bitmap);
    for (int y = 0; y < height; ++y) {
        // The shade runs from 90 in the top row to 230 in the bottom one; in a picture 45 high,
        // row 22 gets 90 + 140 * 22 / 44 = 160. The max keeps a picture one row high from dividing
        // by zero.
        const int shade = 90 + 140 * y / std::max(1, height - 1);
        // Red is one, two or three thirds of the shade, green is the shade itself and blue depends
        // on the seed alone. Seed 1 at shade 160 gives 106, 160, 41. No channel can pass 255, so
        // none spills into its neighbour.
        const ARGB face =
            0xFF000000u | ARGB(shade * (seed % 3 + 1) / 3) << 16 | ARGB(shade) << 8 | ARGB(seed * 41 % 256);
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            GdipBitmapSetPixel(bitmap, x, y, border ? 0xFF808000u : face);
        }
    }
    // The encoder's Clsid decides the format written, and every extension other than .png gets
    // BMP.
    const ImageCodecInfo codec = GetEncoderByFormat(file.extension() == ".png" ? ImageFormatPNG : ImageFormatBMP);
    GdipSaveImageToFile(bitmap, ToUtf16(file.string()).c_str(), &codec.Clsid, nullptr);
    GdipDisposeImage(bitmap);
}

// Gives a colour as the decimal "r,g,b" text the skin's attributes hold, the same for the same
// seed: Color(1) is "53,97,29" and Color(5) is "9,229,145". The remainders keep each part within 0
// to 255 for seeds that are not negative.
std::string Color(int seed)
{
    return std::to_string(seed * 53 % 256) + "," + std::to_string(seed * 97 % 256) + "," +
           std::to_string(seed * 29 % 256);
}

// Writes the main window's look-alike skin into `folder` and returns its Skin.xml.
fs::path WriteMainWindowSkin(const fs::path& folder)
{
    std::string entries;
    int seed = 0;
    // Writes the file and returns its name relative to `folder`, so one call both makes the
    // picture and fills in the attribute that refers to it. The seed grows with each call, which
    // varies the colours from file to file.
    const auto picture = [&](const std::string& name, int width, int height) {
        WritePicture(folder / name, width, height, ++seed);
        return name;
    };
    // 48 icon buttons of 45 x 45 and 12 text buttons of 66 x 28, each with its four faces.
    for (int index = 0; index < 60; ++index) {
        const bool icon = index < 48;
        const std::string base = "frmMain/btn" + std::to_string(index);
        const int width = icon ? 45 : 66;
        const int height = icon ? 45 : 28;
        // The four faces are separate files told apart by suffix: none for up, then _on, _down and
        // _dis.
        entries += "<component Name=\"btn" + std::to_string(index) +
                   "\" style=\"TRzBmpButton\" FontSize=\"9\" FontColor=\"" + Color(index) + "\" btnUp=\"" +
                   picture(base + ".bmp", width, height) + "\" btnHot=\"" + picture(base + "_on.bmp", width, height) +
                   "\" btnDown=\"" + picture(base + "_down.bmp", width, height) + "\" btnDisable=\"" +
                   picture(base + "_dis.bmp", width, height) + "\"/>\n";
    }
    // The title picture and the eleven preview frame pieces.
    entries += "<component Name=\"ImgTop\" style=\"TImage\" btnUp=\"" + picture("frmMain/top.png", 1000, 32) + "\"/>\n";
    for (int index = 0; index < 11; ++index) {
        // Odd pieces are strips 320 wide, even ones only 12 wide.
        const bool edge = index % 2 == 1;
        entries += "<component Name=\"ImgPreview" + std::to_string(index) + "\" style=\"TImage\" btnUp=\"" +
                   picture("frmMain/preview" + std::to_string(index) + ".png", edge ? 320 : 12, edge ? 12 : 12) +
                   "\"/>\n";
    }
    // Panels have colours but no pictures. The second colour uses a shifted seed so that the two
    // differ: pnl0 gets "0,0,0" and "53,97,29".
    for (int index = 0; index < 16; ++index)
        entries += "<component Name=\"pnl" + std::to_string(index) + "\" style=\"TRzPanel\" flatColor=\"" +
                   Color(index) + "\" bgcolor=\"" + Color(index + 1) + "\"/>\n";
    for (int index = 0; index < 8; ++index)
        entries += "<component Name=\"pnlEx" + std::to_string(index) + "\" style=\"TRzPanelEx\" flatColor=\"" +
                   Color(index) + "\" bgcolor=\"" + Color(index + 2) + "\"/>\n";
    // The page control comes before its sheets because MakeMainForm creates components in entry
    // order and attaches a sheet to the page control made so far.
    entries += "<component Name=\"pgc\" style=\"TRzPageControl\" bgcolor=\"20,20,20\" flatColor=\"60,60,60\"/>\n";
    for (int index = 0; index < 4; ++index)
        entries += "<component Name=\"tab" + std::to_string(index) + "\" style=\"TRzTabSheet\" bgcolor=\"" +
                   Color(index + 5) + "\"/>\n";
    for (int index = 0; index < 10; ++index)
        entries += "<component Name=\"lbl" + std::to_string(index) +
                   "\" style=\"TRzLabel\" FontSize=\"9\" FontColor=\"" + Color(index + 7) + "\"/>\n";
    for (int index = 0; index < 2; ++index)
        entries += "<component Name=\"grp" + std::to_string(index) + "\" style=\"TRzGroupBox\" bgcolor=\"" +
                   Color(index) + "\"/>\n";
    entries += "<component Name=\"redNote\" style=\"TRzRichEdit\" bgcolor=\"250,250,250\"/>\n";
    // Each play line refers to eight pictures, four through the button attributes and four through
    // pic1 to pic4; the long track picture goes in btnDisable.
    for (const char* name : {"PlayLine1", "plProcess"}) {
        const std::string base = std::string("frmMain/") + name;
        entries += std::string("<component Name=\"") + name + "\" style=\"TPlayLine\" bgcolor=\"30,30,30\" btnUp=\"" +
                   picture(base + "_tick.bmp", 9, 12) + "\" btnHot=\"" + picture(base + "_tickhot.bmp", 9, 12) +
                   "\" btnDown=\"" + picture(base + "_tickdown.bmp", 9, 12) + "\" btnDisable=\"" +
                   picture(base + "_track.bmp", 1200, 6) + "\" pic1=\"" + picture(base + "_seg1.bmp", 8, 14) +
                   "\" pic2=\"" + picture(base + "_seg2.bmp", 8, 14) + "\" pic3=\"" +
                   picture(base + "_cut1.bmp", 6, 8) + "\" pic4=\"" + picture(base + "_cut2.bmp", 6, 8) + "\"/>\n";
    }
    entries += "<component Name=\"imglst\" style=\"TImageList\" btnUp=\"" + picture("frmMain/save.bmp", 16, 16) +
               "\" btnHot=\"" + picture("frmMain/save_down.bmp", 16, 16) + "\" btnDown=\"" +
               picture("frmMain/save_hot.bmp", 16, 16) + "\" btnDisable=\"" + picture("frmMain/save_dis.bmp", 16, 16) +
               "\"/>\n";

    // The stream is a temporary that closes at the end of its statement, so the XML is complete on
    // disk before the path is returned and loaded.
    const fs::path skin = folder / "Skin.xml";
    std::ofstream(skin) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<production Name=\"bench\">\n"
                        << "<module Name=\"frmMain\" bgColor=\"40,40,40\">\n"
                        << entries << "</module>\n</production>\n";
    return skin;
}

// The skin to measure: the program folder's when it describes the main window, else one written here.
String SkinFile()
{
    // The initialiser of this static runs once per process, so the search, the writing of the
    // pictures and the printed line happen on the first call and later calls only return the path.
    static const String file = [] {
        const String installed = ProgramResource(kResSkinFile);
        if (FileExists(installed)) {
            // The installed skin has to be loaded before its modules can be searched. If none is
            // called frmMain, control falls through to the skin written below.
            LoadSkin(installed);
            for (int index = 0; index < SkinDocument()->Count(); ++index) {
                if (SkinDocument()->Module(index).Name() == u"frmMain") {
                    std::printf("skin: %s\n", ToUtf8(installed).c_str());
                    return installed;
                }
            }
        }
        const fs::path folder = fs::temp_directory_path() / "tovari-skin-bench" / ToUtf8(kResSkinFolder);
        const fs::path skin = WriteMainWindowSkin(folder);
        // The entries name their pictures relative to this folder, as in frmMain/btn0.bmp, so
        // SkinPath is set to it with a closing slash. An installed skin leaves SkinPath as it
        // stands.
        SkinPath = ToUtf16(folder.string()) + u"/";
        std::printf("skin: %s (written here; the program folder's has no frmMain)\n", skin.string().c_str());
        return ToUtf16(skin.string());
    }();
    return file;
}

// A form named frmMain with one component of its style's class per entry of the skin's frmMain module.
TForm* MakeMainForm()
{
    // Fills the SkinDocument searched below. ApplySkinToTheMainWindow does no loading of its own
    // and relies on this call.
    LoadSkin(SkinFile());
    // Stays empty when no module is called frmMain; the form is then returned without components.
    std::optional<TXMLModuleType> module;
    for (int index = 0; index < SkinDocument()->Count() && !module; ++index) {
        if (SkinDocument()->Module(index).Name() == u"frmMain")
            module = SkinDocument()->Module(index);
    }
    // The form has no owner, so the caller must free it; the components are created with the form
    // as owner and go with it.
    TForm* form = New<TForm>(nullptr);
    form->SetName(u"frmMain");
    form->SetBounds(0, 0, 1000, 700);
    TRzPageControl* pages = nullptr;
    // Names a visual component, puts it on the form and returns it so that a maker can go on with
    // it. The return type is the base class, hence the casts where a page control is kept.
    const auto control = [&](TControl* made, const String& name) {
        made->SetName(name);
        made->SetParent(form);
        return made;
    };
    // Maps a style's name to the code that creates its component. TRzPanelEx entries become plain
    // TRzPanel components, and an image list gets a name but no parent because it is not a
    // control. The makers capture locals by reference, so they must not outlive this function.
    const std::map<String, std::function<void(const String&)>> makers = {
        {u"TRzBmpButton", [&](const String& name) { control(New<TRzBmpButton>(form), name); }},
        {u"TImage", [&](const String& name) { control(New<TImage>(form), name); }},
        {u"TRzPanel", [&](const String& name) { control(New<TRzPanel>(form), name); }},
        {u"TRzPanelEx", [&](const String& name) { control(New<TRzPanel>(form), name); }},
        {u"TRzPageControl",
         [&](const String& name) { pages = static_cast<TRzPageControl*>(control(New<TRzPageControl>(form), name)); }},
        {u"TRzTabSheet",
         [&](const String& name) {
             // A sheet listed before any page control gets one made for it, which later sheets
             // share until a TRzPageControl entry replaces it in `pages`.
             if (!pages)
                 pages = static_cast<TRzPageControl*>(control(New<TRzPageControl>(form), u"pgcForSheets"));
             auto* sheet = New<TRzTabSheet>(form);
             sheet->SetName(name);
             sheet->SetPageControl(pages);
         }},
        {u"TRzLabel", [&](const String& name) { control(New<TRzLabel>(form), name); }},
        {u"TRzGroupBox", [&](const String& name) { control(New<TRzGroupBox>(form), name); }},
        {u"TRzRichEdit", [&](const String& name) { control(New<TRzRichEdit>(form), name); }},
        {u"TPlayLine", [&](const String& name) { control(New<TPlayLine>(form), name)->SetBounds(0, 600, 900, 40); }},
        {u"TImageList", [&](const String& name) { New<TImageList>(form)->SetName(name); }},
    };
    for (int index = 0; module && index < module->Count(); ++index) {
        const TXMLComponentType entry = module->Component(index);
        // Entries with a style not in the map are skipped, and so are names already on the form,
        // so the first of two equal names wins and the form can hold fewer components than the
        // module has entries.
        const auto maker = makers.find(entry.Style());
        if (maker != makers.end() && !form->FindComponent(entry.Name()))
            maker->second(entry.Name());
    }
    return form;
}

void LoadSkinOfTheMainWindow(benchmark::State& state)
{
    // Called ahead of the timed loop so that choosing or writing the skin is not measured.
    const String file = SkinFile();
    for (auto _ : state)
        LoadSkin(file);
    state.counters["modules"] = SkinDocument()->Count();
}

void ApplySkinToTheMainWindow(benchmark::State& state)
{
    // Loading the skin and building the form stay outside the timing. One form serves all passes,
    // so each pass after the first applies the skin to a form that already has it.
    TForm* form = MakeMainForm();
    for (auto _ : state)
        ApplySkin(form);
    // Read before the form is freed, as the count comes from the form itself.
    state.counters["components"] = form->ComponentCount();
    FreeAndNil(form);
}

// What a start-up pays before the main window shows: both of the above.
void LoadAndApply(benchmark::State& state)
{
    const String file = SkinFile();
    // MakeMainForm loads the skin once itself, untimed; the loop then loads it anew on each pass
    // before applying it, the order a start-up follows.
    TForm* form = MakeMainForm();
    for (auto _ : state) {
        LoadSkin(file);
        ApplySkin(form);
    }
    FreeAndNil(form);
}

// These registrations run before main and only record the functions. The bodies first run inside
// RunSpecifiedBenchmarks, when the set-up in main is done.
BENCHMARK(LoadSkinOfTheMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplySkinToTheMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndApply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application, GDI+ and the picture classes must be ready before any benchmark runs, since
    // the first one may already write pictures through GDI+ and the later ones create controls.
    testkit::EnsureGuiApplication();
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    GdiplusStartup(&token, &input, nullptr);
    GDIPOBJ::RegisterGPGraphics();
    // Takes the benchmark library's own options, such as --benchmark_filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
