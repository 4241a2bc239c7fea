// The peer benchmark's slideshow written as our project (BenchProject.h).
#include "BenchProject.h"

#include <engine/Pictrelle.h>
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/ProjectBuilder.h>
#include <outside/encodrift/IEncodrift.h>
#include <outside/probity/Probity.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

constexpr INT64 kMillisecond = 10000;
constexpr INT64 kSecond = 1000 * kMillisecond;
constexpr int kPictureCount = 12;
constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1080;
constexpr float kSixth = 1.0f / 6.0f;

// The audio FourCC of the DVD kind picks AC-3 over MPEG audio; format row 8 (DVD), NTSC, 16:9.
constexpr OutputSettings kDvd = {
    kOutMpeg2, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('A', 'C', '3', ' '), 720, 480, 30000, 1001, 1, 8, 2, 3};
constexpr OutputSettings kH264 = {
    kOutMp4, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 1280, 720, 30, 1, 1, 0, 2, 3};

int transitionId(std::u16string_view name)
{
    for (int id = 1; id < GetTransitionCount(); ++id) {
        if (name == GetTransitionName(UINT(id))->Name)
            return id;
    }
    return 0;
}

// A straight pan-and-zoom between two parts of the picture, given as (x, y, w, h) in fractions of it; a
// designed motion runs over all the frames of its item.
BOOL saveMotion(UINT id, const char16_t* name, EffectRect from, EffectRect to)
{
    MotionRec motion{};
    motion.m_ID = id;
    CopyText(motion.m_szName, name);
    motion.m_Type = 1;
    // The record holds the offset from the whole picture: a part (x, y, w, h) is (x, y, w - 1, h - 1).
    motion.from = {from.x, from.y, from.w - 1.0f, from.h - 1.0f};
    motion.to = {to.x, to.y, to.w - 1.0f, to.h - 1.0f};
    return SaveMotionInfomation(id, &motion);
}

// What the probe said while measuring the music: it speaks of every file it opens, and a success is quiet.
std::vector<std::string> s_probeLines;

void keepProbeLine(const char* text)
{
    s_probeLines.emplace_back(text);
}

// The probe's calls, bound by name.
struct ProbeCalls {
    decltype(&SetProbityLogProc) setLogProc = nullptr;
    decltype(&SetMediaFile) setMediaFile = nullptr;
    decltype(&GetAudioLength) getAudioLength = nullptr;
    decltype(&FreeMedia) freeMedia = nullptr;
};

// The probe loaded as the program loads a plug-in, rather than linked: its FFmpeg libraries (some 130 with
// theirs) take longer to load than all the rest of this program's work, so they load on the measuring thread
// while the main thread saves the motions. It stays loaded until the process ends: unloading that many libraries
// would only add to the run. False (and the loader's words in s_probeLines) when it cannot be loaded or bound.
bool loadProbe(ProbeCalls& calls)
{
    const HMODULE probe = LoadLibraryW(u"Probity.dll");
    if (probe) {
        calls.setLogProc = reinterpret_cast<decltype(&SetProbityLogProc)>(GetProcAddress(probe, "SetProbityLogProc"));
        calls.setMediaFile = reinterpret_cast<decltype(&SetMediaFile)>(GetProcAddress(probe, "SetMediaFile"));
        calls.getAudioLength = reinterpret_cast<decltype(&GetAudioLength)>(GetProcAddress(probe, "GetAudioLength"));
        calls.freeMedia = reinterpret_cast<decltype(&FreeMedia)>(GetProcAddress(probe, "FreeMedia"));
        if (calls.setLogProc && calls.setMediaFile && calls.getAudioLength && calls.freeMedia)
            return true;
    }
    s_probeLines.push_back("the probe Probity.dll cannot be used: " + LastModuleError());
    return false;
}

// The sound's length in 100-ns units, 0 when the probe cannot tell (then what it said is on standard error).
INT64 musicLength(const std::string& tool_name, const std::string& path)
{
    s_probeLines.clear();
    ProbeCalls probe;
    int64_t length = 0;
    bool measured = false;
    if (loadProbe(probe)) {
        probe.setLogProc(keepProbeLine);
        measured = probe.setMediaFile(ToUtf16(path).c_str()) == 0 && probe.getAudioLength(&length) == 0;
        probe.freeMedia();
        probe.setLogProc(nullptr);
    }
    if (!measured) {
        for (const std::string& line : s_probeLines)
            std::fprintf(stderr, "%s: %s\n", tool_name.c_str(), line.c_str());
    }
    return measured ? length : 0;
}

// Releases the transition library and the motions the writing loaded.
struct EffectsReleased {
    ~EffectsReleased() { UnInitEffect(); }
};

} // namespace

std::vector<ToolOption> BenchProjectOptions()
{
    return {
        {{"--pics"}, "DIR", "the folder with 01.jpg .. 12.jpg (1920x1080)", true},
        {{"--music"}, "FILE", "the music of the album", true},
        {{"--format"}, "dvd|h264", "the movie kind", true},
        {{"--out"}, "DIR", "the folder for the project (made when missing)", true},
        {{"--count"}, "N", "pictures in the album, the twelve taken in turn (default 12)"},
    };
}

std::filesystem::path BenchProjectFile(const CommandLine& line)
{
    return std::filesystem::absolute(line.value("--out")) / "Bench.xml";
}

int WriteBenchProject(const ToolDescription& tool, const CommandLine& line, const EngineLogCapture& capture)
{
    // Whatever the outcome: a program that goes on to run the project starts the engine afresh, motions included.
    const EffectsReleased released;
    const std::filesystem::path pictures = std::filesystem::absolute(line.value("--pics"));
    const std::filesystem::path file = BenchProjectFile(line);
    const std::filesystem::path folder = file.parent_path();
    const std::string format = line.value("--format");
    if (format != "dvd" && format != "h264")
        return UsageError(tool, "'" + format + "' is not an output of the benchmark (dvd or h264)");
    const int count = line.has("--count") ? std::atoi(line.value("--count").c_str()) : kPictureCount;
    if (count < 1 || count > 1000)
        return UsageError(tool, "--count takes 1 to 1000 pictures");
    const std::string music = std::filesystem::absolute(line.value("--music")).string();
    // The music is measured on a thread of its own, which first loads the probe and FFmpeg's libraries; the main
    // thread saves the motions meanwhile (most of that is waiting for the disk), then loads the transition
    // library. The two loads take turns (the dynamic loader lets one load run at a time), so the probe's, the
    // longer, goes first. Music that cannot be measured, or a transition library without "Fade", therefore stops
    // the program after the motions are saved, as a missing picture does; the project is never written then.
    std::future<INT64> measuring = std::async(std::launch::async, musicLength, tool.name, music);
    LoadCustomMotions();
    const int zoom_in = GetNewMotionInfomationId();
    if (zoom_in < 0 ||
        !saveMotion(UINT(zoom_in), u"Bench zoom in", {0, 0, 1, 1}, {kSixth, kSixth, 5 * kSixth, 5 * kSixth}) ||
        !saveMotion(UINT(zoom_in + 1), u"Bench zoom out", {kSixth, 0, 5 * kSixth, 5 * kSixth}, {0, 0, 1, 1}))
        return capture.fail(tool, kExitFailed, "the two pan-and-zoom motions could not be saved", 0, {});
    LoadTransitionLibrary();
    const INT64 music_length = measuring.get();
    if (music_length <= 0)
        return Fail(tool, kExitUnreadable, "the music '" + music + "' cannot be measured (see above)");
    const int fade = transitionId(u"Fade");
    if (fade == 0)
        return capture.fail(tool, kExitNoEngine, "the transition library of the program folder has no \"Fade\"", 0, {});

    const std::filesystem::path temp = folder / "Temp";
    std::error_code error;
    std::filesystem::create_directories(temp, error);
    if (error)
        return Fail(tool, kExitFailed, "cannot make the folder '" + temp.string() + "': " + error.message());
    const std::u16string root = ToUtf16(folder.string());
    DiskRec* disk = NewProject(u"Bench", format == "dvd" ? kDvd : kH264, root, root);
    // Progressive pictures; sound at 44.1 kHz and its highest level: AAC at 192 kbit/s as the benchmark asks,
    // AC-3 at 384 (its nearest to 448).
    disk->m_Setting.m_Progressive = 1;
    disk->m_Setting.m_Fidelity = 1;
    disk->m_Setting.m_AudioQuality = 2;
    MpegRec& body = AddAlbum(*disk, u"Bench")->m_Body;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.jpg", i % kPictureCount + 1);
        const std::filesystem::path source = pictures / name;
        if (!std::filesystem::is_regular_file(source, error)) {
            FreeRec(disk);
            return Fail(tool, kExitMissing, "there is no picture '" + source.string() + "'");
        }
        // Pictures are read from the project's temporary folder; a link there costs no copy.
        const std::string linked = std::to_string(i) + "-" + name;
        std::filesystem::create_symlink(source, temp / linked, error);
        if (error) {
            FreeRec(disk);
            return Fail(tool, kExitFailed, "cannot link '" + (temp / linked).string() + "': " + error.message());
        }
        // The first picture is alone for 5 s, every later one 4 s between two fades; each item runs on
        // through its own fade, which the next one overlaps.
        const bool last = i + 1 == count;
        MediaRec* media = AddPicture(body, ToUtf16(linked), kPictureWidth, kPictureHeight, (i == 0 ? 5 : 4) * kSecond);
        media->m_Motion = zoom_in + i % 2;
        if (!last)
            SetTransition(*media, fade, kSecond);
    }
    AddMusic(body, ToUtf16(music), music_length, 0);

    const int saved = SaveDiskToXmlFile(disk, ToUtf16(file.string()).c_str());
    FreeRec(disk);
    if (!saved)
        return capture.fail(tool, kExitFailed, "the project '" + file.string() + "' could not be written", 0, {});
    std::printf("Bench project: %s\n", file.c_str());
    return kExitDone;
}
