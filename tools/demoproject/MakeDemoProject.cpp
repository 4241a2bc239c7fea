// MakeDemoProject --out DIR [--format mp4|mpg]: writes the demo project DIR/Demo.xml with its pictures in
// DIR/Temp/: one album of eight painted landscapes with pan-and-zoom, mask and slide transitions of the
// transition library and captions with their effects. Its movie goes to DIR/Demo.MP4 (H.264 1280x720 at 30
// frames/s) or, with --format mpg, DIR/Demo.MPG (MPEG-2 720x480 at 29.97 frames/s). The transitions come from
// the program folder's transition library ($TOVARI_PROGRAM_DIR moves it). The engine's log lines stay off the
// terminal; when the demo cannot be made, the tool says why. Ctrl-C stops it before the project file is
// written.
#include "DemoPictures.h"

#include <engine/Pictrelle.h>
#include <engine/base/TextFields.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/ProjectBuilder.h>
#include <outside/encodrift/IEncodrift.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>
#include <tools/common/CommandLine.h>
#include <tools/common/EngineLogCapture.h>
#include <tools/common/InterruptWatch.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const ToolDescription kTool{
    "MakeDemoProject",
    "--out DIR [--format mp4|mpg]",
    "Writes the demo project DIR/Demo.xml and its pictures (DIR/Temp/): one album of painted landscapes with\n"
    "pan-and-zoom, transitions and captions. Its movie is DIR/Demo.MP4 (H.264 1280x720), or with --format mpg\n"
    "DIR/Demo.MPG (MPEG-2 720x480). Ctrl-C stops it before the project file is written.",
    {
        {{"--out"}, "DIR", "the folder for the project (made when missing)", true},
        {{"--format"}, "mp4|mpg", "the movie kind (default mp4)"},
    },
    "",
    {
        {kExitDone, "the project is written"},
        {kExitUsage, "the command line is wrong"},
        {kExitNoEngine, "the transition library has no mask or slide transition with drawing"},
        {kExitFailed, "the pictures or the project cannot be written"},
        {kExitCancelled, "stopped with Ctrl-C; no project file is written"},
    },
    DottedVersion(GetDllVersion()),
};

constexpr INT64 kSecond = 10000000;
constexpr INT64 kPictureTime = 4 * kSecond;
constexpr INT64 kTransitionTime = kSecond;
constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1080;
// Pan-and-zoom of each picture, in turn: zoom in, left to right, zoom out, top to bottom, the two diagonals,
// right to left, bottom to top. All of them keep the frame filled with the picture.
constexpr int kMotions[] = {1, 3, 2, 5, 7, 4, 9, 6};
constexpr UINT kCaptionInk = 0xFFFFFFFFu;

// A movie kind takes its size and rate from the settings; the MPEG-2 kind takes them from its format row (DVD
// size, NTSC) and its codec from the format.
constexpr OutputSettings kMp4 = {
    kOutMp4, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 1280, 720, 30, 1, 1, 0, 2, 3};
constexpr OutputSettings kMpg = {
    kOutMpeg2, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 720, 480, 30000, 1001, 1, 8, 2, 2};

// The catalogue indexes of the transitions with drawing of the mask kind and of the slide kind, spread over
// the catalogue: up to `count` of them, masks and slides taking turns.
std::vector<int> pickTransitions(size_t count)
{
    std::vector<int> masks;
    std::vector<int> slides;
    for (int index = 1; index < GetTransitionCount(); ++index) {
        int kind = 0;
        const TransitionEntry* entry = GetTransitionNameEx(index, &kind);
        if (!entry)
            continue;
        if (entry->Kind == EffectKind::Mask && entry->Callback.mask)
            masks.push_back(index);
        else if ((entry->Kind == EffectKind::SlideIn || entry->Kind == EffectKind::SlideOut) && entry->Callback.slide)
            slides.push_back(index);
    }
    std::vector<int> picked;
    if (masks.empty() || slides.empty())
        return picked;
    for (size_t i = 0; picked.size() < count; ++i) {
        const std::vector<int>& from = i % 2 == 0 ? masks : slides;
        picked.push_back(from[(i / 2 * 7 + 1) % from.size()]);
    }
    return picked;
}

// The caption effect of list position `i` (0 = none when the library has none).
int effectAt(int count, int i)
{
    return count > 1 ? 1 + i % (count - 1) : 0;
}

int writeProject(const std::filesystem::path& folder, const OutputSettings& format, const EngineLogCapture& capture)
{
    const std::filesystem::path temp = folder / "Temp";
    std::error_code error;
    std::filesystem::create_directories(temp, error);
    if (error)
        return Fail(kTool, kExitFailed, "cannot make the folder '" + temp.string() + "': " + error.message());
    const std::vector<int> transitions = pickTransitions(kDemoPictureCount - 1);
    if (transitions.empty())
        return capture.fail(kTool, kExitNoEngine,
                            "the transition library of the program folder has no mask or slide transition with "
                            "drawing",
                            0, {});

    const std::u16string root = ToUtf16(folder.string());
    DiskRec* disk = NewProject(u"Demo", format, root, root);
    MpegRec& body = AddAlbum(*disk, u"Demo")->m_Body;
    const float scale = static_cast<float>(format.m_height) / 720.0f;
    for (int i = 0; i < kDemoPictureCount; ++i) {
        const std::string name = "landscape" + std::to_string(i + 1) + ".jpg";
        if (InterruptWatch::interrupted()) {
            FreeRec(disk);
            return Fail(kTool, kExitCancelled, "stopped; no project file is written");
        }
        if (Result<void> written = WriteDemoPicture(i, kPictureWidth, kPictureHeight, (temp / name).string());
            !written) {
            FreeRec(disk);
            return Fail(kTool, kExitFailed, written.error().message());
        }
        MediaRec* media = AddPicture(body, ToUtf16(name), kPictureWidth, kPictureHeight, kPictureTime);
        // The picture is its own original, as an imported photo names the file it came from: the slide editor
        // edits the original.
        auto* original = static_cast<PictureParameterRec*>(media->m_Parameter);
        CopyText(original->m_OldFile, ToUtf16((temp / name).string()));
        original->m_Width = kPictureWidth;
        original->m_Height = kPictureHeight;
        media->m_Motion = kMotions[i];
        if (i + 1 < kDemoPictureCount)
            SetTransition(*media, transitions[static_cast<size_t>(i)], kTransitionTime);
        TextRec* caption = AddCaption(media->m_Texts, ToUtf16(DemoPictureName(i)), {0.05f, 0.78f, 0.9f, 0.15f},
                                      32.0f * scale, kCaptionInk, kSecond / 2, kPictureTime - kSecond);
        caption->m_Entrance = effectAt(GetTextEntranceEffectCount(), i);
        caption->m_Exit = effectAt(GetTextExitEffectCount(), i);
        caption->m_EntranceTime = kSecond / 2;
        caption->m_ExitTime = kSecond / 2;
    }
    TextRec* title = AddCaption(body.m_Texts, u"Tovari", {0.1f, 0.3f, 0.8f, 0.3f}, 64.0f * scale, kCaptionInk,
                                kSecond / 5, 3 * kSecond);
    title->m_Entrance = effectAt(GetTextEntranceEffectCount(), 0);
    title->m_EntranceTime = kSecond / 2;

    const std::filesystem::path file = folder / "Demo.xml";
    if (InterruptWatch::interrupted()) {
        FreeRec(disk);
        return Fail(kTool, kExitCancelled, "stopped; no project file is written");
    }
    const int saved = SaveDiskToXmlFile(disk, ToUtf16(file.string()).c_str());
    FreeRec(disk);
    if (!saved)
        return capture.fail(kTool, kExitFailed, "the project '" + file.string() + "' could not be written", 0, {});
    std::printf("Demo project: %s\n", file.c_str());
    return kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    const std::variant<CommandLine, int> parsed = CommandLine::parse(kTool, argc, argv);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const CommandLine& line = std::get<CommandLine>(parsed);
    const std::string format = line.has("--format") ? line.value("--format") : "mp4";
    if (format != "mp4" && format != "mpg")
        return UsageError(kTool, "'" + format + "' is not a movie kind of the demo (mp4 or mpg)");

    EngineLogCapture capture;
    InterruptWatch interrupt;
    // Only the two libraries it picks from: the designed effects of the registry play no part in the demo.
    InitGdiPlusFunctions();
    LoadTransitionLibrary();
    LoadCaptionEffectLibrary();
    const int code =
        writeProject(std::filesystem::absolute(line.value("--out")), format == "mp4" ? kMp4 : kMpg, capture);
    UnInitEffect();
    UnInitGdiPlusFunctions();
    return code;
}
