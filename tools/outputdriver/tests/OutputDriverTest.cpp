// The output driver program: what it says and the code it exits with for each outcome, and the movies it makes
// from a fixture album (container, codecs, size, rate, frame count, and a frame that matches the frame
// renderer's picture of it).
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/encodrift/IEncodrift.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <tools/common/tests/ToolRun.h>

#include "CompositionFixture.h"
#include "DeviceDatabaseReader.h"
#include "DiscReadBack.h"
#include "ProjectFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// A shell command's standard output without its closing line breaks and commas.
std::string shell(const std::string& command)
{
    std::string output = CommandOutput(command);
    while (!output.empty() && (output.back() == '\n' || output.back() == ','))
        output.pop_back();
    return output;
}

class OutputDriverTool : public ::testing::Test {
protected:
    OutputDriverTool() { EXPECT_TRUE(InitGdiPlusFunctions()); }
    ~OutputDriverTool() override
    {
        FreeRec(m_disk);
        UnInitGdiPlusFunctions();
    }

    // The fixture album (about 8 s at 10 frames/s) as a project of the given output, saved as a file.
    fs::path saveProject(int out_format, UINT video, UINT audio, int width, int height)
    {
        m_disk = MakeFixtureAlbum(m_folder, width, height);
        SettingRec& setting = m_disk->m_Setting;
        setting.m_OutFormat = out_format;
        setting.m_VideoFourCC = video;
        setting.m_AudioFourCC = audio;
        setting.m_Quality = 2;
        setting.m_DefaultNorm = 1;
        setting.m_DefaultAspect = 2;
        CopyText(m_disk->m_Slides.m_Items[0]->m_Name, u"Fixture");
        CopyText(setting.m_OutPath, ToUtf16(m_folder + "/out/"));
        resave();
        return project();
    }
    // The fixture album as an MP4 for a portable player, copied into the device after it is made.
    fs::path saveDeviceProject()
    {
        saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
        m_disk->m_Setting.m_DeviceMode = 1;
        m_disk->m_Setting.m_SaveToDevice = 1;
        resave();
        return project();
    }
    // The fixture album of `width` x `height` pictures as a PAL DVD without a menu, with its image at ImageFile
    // "Fixture" and its burn onto drive 0 by `burner`, labelled `volume`. The output folder is the project's own,
    // as the demo and benchmark projects have it: the project file and its pictures lie beside the disc's folders.
    fs::path saveDvdProject(int width, int height, int burner, const char16_t* volume)
    {
        saveProject(kOutDvd, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), width, height);
        SettingRec& setting = m_disk->m_Setting;
        setting.m_DefaultFormat = 8;
        setting.m_NoMenu = 1;
        setting.m_CreateImage = 1;
        setting.m_BurnToDisk = 1;
        setting.m_Burn = 0;
        setting.m_Burner = burner;
        CopyText(setting.m_Volume, volume);
        CopyText(setting.m_OutPath, ToUtf16(m_folder + "/"));
        CopyText(setting.m_ImageFile, ToUtf16(m_folder + "/Fixture"));
        resave();
        return project();
    }
    // The fixture album as a PAL DVD without a menu, image or burn.
    fs::path saveDvdProjectWithoutMenu()
    {
        saveProject(kOutDvd, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 720, 576);
        m_disk->m_Setting.m_DefaultFormat = 8;
        m_disk->m_Setting.m_NoMenu = 1;
        resave();
        return project();
    }
    fs::path project() const { return m_folder + "/fixture.pss"; }
    void resave() const { saveAs(project()); }
    void saveAs(const fs::path& file) const { EXPECT_EQ(SaveDiskToXmlFile(m_disk, ToUtf16(file.string()).c_str()), 1); }

    ToolRun run(const std::string& arguments) const { return RunTool(OUTPUT_DRIVER_FILE, arguments, m_root.root()); }

    std::string out(const std::string& name) const { return m_folder + "/out/" + name; }

    TempFolder m_root;
    // The folder of the project the helpers make: the test's folder, or a folder of it for a second project.
    std::string m_folder = m_root.root();
    // The driver's user files (and its log when the program folder's is taken) stay in the test's folder.
    ScopedEnvironment m_userFolder{"TOVARI_USER_DIR", m_root.root() + "/user"};
    DiskRec* m_disk = nullptr;
};

// "format_name" of the container, then "codec_name,width,height,r_frame_rate,nb_read_frames" of the video.
std::string probeVideo(const std::string& file)
{
    return shell("ffprobe -v error -show_entries format=format_name -of default=nw=1:nk=1 '" + file + "'") + "|" +
           shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                 "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 '" +
                 file + "'");
}

// The PSNR in dB of frame `n` of the movie against a picture, brought to the movie's size first (a disc's
// pictures are composed with square pixels and stretched to the disc's size).
double psnrOfFrame(const std::string& movie, int n, const std::string& picture)
{
    const auto dimension = [&](const char* entry) {
        return shell(std::string("ffprobe -v error -select_streams v:0 -show_entries stream=") + entry +
                     " -of default=nw=1:nk=1 '" + movie + "'");
    };
    const std::string text =
        shell("ffmpeg -v info -nostats -i '" + movie + "' -i '" + picture + "' -lavfi \"[0:v]select=eq(n\\," +
              std::to_string(n) + "),format=yuv420p[a];[1:v]scale=" + dimension("width") + ":" + dimension("height") +
              ":flags=bilinear,format=yuv420p[b];[a][b]psnr\" -f null - 2>&1 | " +
              "sed -n 's/.*average:\\([0-9.inf]*\\).*/\\1/p'");
    return text == "inf" ? 100.0 : std::atof(text.c_str());
}

} // namespace

// Each outcome short of a movie: its exit code, and the cause on standard error in the words of the driver and,
// for a run, of the engine (the output kind the check refuses, the picture that is missing); --help and
// --version answer on standard output.
TEST_F(OutputDriverTool, SaysWhyItMakesNothingWithItsExitCode)
{
    const fs::path garbage = m_root.root() + "/garbage.pss";
    std::ofstream(garbage) << "this is no project";
    saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    const fs::path unknownKind = m_root.root() + "/unknown-kind.pss";
    m_disk->m_Setting.m_OutFormat = 42;
    saveAs(unknownKind);
    const fs::path disc = m_root.root() + "/disc.pss";
    m_disk->m_Setting.m_OutFormat = kOutDvd;
    saveAs(disc);
    const std::string missingPicture = m_root.root() + "/Temp/b.png";
    fs::remove(missingPicture);
    const std::string movie = m_root.root() + "/asked.mp4";

    const std::vector<ToolCase> cases = {
        {"help",
         "--help",
         0,
         {"usage: OutputDriver --project FILE [--overwrite] [--movie FILE]\n", "Exit codes:\n",
          "  3    the project file is missing\n", "  7    a job fails\n", "  130  cancelled with Ctrl-C\n"}},
        {"version", "--version", 0, {"OutputDriver 1.1.0.2\n"}},
        {"no arguments", "", 2, {"OutputDriver: --project is needed\n", "usage: OutputDriver --project FILE"}},
        {"unknown option",
         "--project '" + project().string() + "' --fast",
         2,
         {"OutputDriver: unknown option '--fast'\n", "usage: OutputDriver --project FILE"}},
        {"missing project",
         "--project '" + m_root.root() + "/none.pss'",
         3,
         {"there is no project file '" + m_root.root() + "/none.pss'"}},
        {"not a project", "--project '" + garbage.string() + "'", 4, {"is not a readable project file"}},
        {"check fails",
         "--project '" + unknownKind.string() + "'",
         6,
         {"the output run ended before its first job; the engine says:\n", "  ERROR OutFormat Type, OutFormat=42",
          "the whole log: "}},
        {"missing picture",
         "--project '" + project().string() + "'",
         7,
         {"the output run failed at job 1, Album \"Fixture\"; the engine says:\n", missingPicture, "the whole log: "}},
        {"missing picture, movie asked elsewhere",
         "--project '" + project().string() + "' --movie '" + movie + "'",
         7,
         {"the output run failed at job 1, Album \"Fixture\"; the engine says:\n", missingPicture}},
        {"movie asked of a disc",
         "--project '" + disc.string() + "' --movie '" + movie + "'",
         6,
         {"--movie takes the movie of a project of one album made as a movie file"}},
    };
    ExpectToolCases(OUTPUT_DRIVER_FILE, m_root.root(), cases);
    // A failed run leaves nothing where the movie was asked for.
    EXPECT_FALSE(fs::exists(fs::symlink_status(movie)));
}

// A machine hive of the registry that cannot be read leaves the engine without its filter classes: the driver
// says so as an engine that does not start, naming the hive's file and its line, rather than as the project's
// check. The program folder is a copy of links whose registry is the test's own.
TEST_F(OutputDriverTool, AnUnreadableRegistryHiveIsNamedWithItsLine)
{
    const fs::path project = saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    const fs::path program = m_root.root() + "/program";
    fs::create_directories(program);
    for (const fs::directory_entry& entry : fs::directory_iterator(ToUtf8(ProgramFolder()))) {
        const std::string name = entry.path().filename().string();
        if (name == "registry")
            fs::copy(entry.path(), program / name, fs::copy_options::recursive);
        else if (name != "log" && name != "Temp" && name != "Ifile.cfg")
            fs::create_symlink(entry.path(), program / name);
    }
    const ScopedEnvironment programFolder("TOVARI_PROGRAM_DIR", program.string());
    const fs::path classes = program / "registry/HKEY_CLASSES_ROOT.reg";
    const std::string seed = ToolFileContent(classes);
    const struct {
        const char* name;
        fs::path hive;
        std::string text;
    } cases[] = {
        {"classes", classes, "TOVARI REGISTRY 1\n[]\nthis line is broken\n"},
        {"machine", program / "registry/HKEY_LOCAL_MACHINE.reg", "TOVARI REGISTRY 1\n[Software]\n\"x\"=nothing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(classes, std::ios::binary | std::ios::trunc) << seed;
        std::ofstream(c.hive, std::ios::binary | std::ios::trunc) << c.text;
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 5) << result.output << result.errors;
        EXPECT_NE(result.errors.find("OutputDriver: the engine did not start: its registry cannot be read"),
                  std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find("registry hive '" + c.hive.string() + "' line 3 "), std::string::npos)
            << result.errors;
        EXPECT_EQ(result.output.find("Job 1"), std::string::npos) << "no job begins: " << result.output;
        fs::remove(c.hive);
    }
}

// A project beyond a fixed list (40 albums, 1,100 items in an album, 9 music tracks) is refused by name with
// the count and the limit, as an unreadable project, before any job: never 32 movies of 40 albums and "Done".
TEST_F(OutputDriverTool, AProjectBeyondAFixedListIsRefusedWithItsCountAndLimit)
{
    const auto repeat = [](int count, const std::string& element) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += element;
        return text;
    };
    const std::string album = "<Slide Name=\"a\"><MPEG></MPEG></Slide>";
    const auto write = [&](const char* name, const std::string& slides) {
        const fs::path file = m_root.root() + "/" + name + ".pss";
        std::ofstream(file, std::ios::binary) << "<PHOTOVIDEO vision=\"3\"><Setting><OutFormat>5</OutFormat><OutPath>" +
                                                     m_root.root() + "/out/</OutPath></Setting><Slides>" + slides +
                                                     "</Slides></PHOTOVIDEO>";
        return "--project '" + file.string() + "'";
    };
    const std::vector<ToolCase> cases = {
        {"40 albums", write("albums", repeat(40, album)), 4, {"The project has 40 albums; at most 32 can be made"}},
        {"1,100 items",
         write("items", "<Slide Name=\"a\"><MPEG><Video>" + repeat(1100, "<Media Length=\"10000000\"></Media>") +
                            "</Video></MPEG></Slide>"),
         4,
         {"The project has 1100 items in album 1; at most 1024 can be made"}},
        {"9 music tracks",
         write("tracks", "<Slide Name=\"a\"><MPEG><Audio>" + repeat(9, "<Track></Track>") + "</Audio></MPEG></Slide>"),
         4,
         {"The project has 9 music tracks in album 1; at most 8 can be made"}},
    };
    ExpectToolCases(OUTPUT_DRIVER_FILE, m_root.root(), cases);
    EXPECT_FALSE(fs::exists(out("a.MP4")));
}

// Times the frames are counted from that overflow or are negative are refused before any job, naming the album,
// the item, the field, the value and the bound: never an empty movie reported as done, nor a run without end.
TEST_F(OutputDriverTool, ATimeOutOfBoundsIsRefusedByNameBeforeAnyJob)
{
    saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    // The number the file holds in place of the marker, for a value no 64-bit field holds.
    const auto saveWith = [&](const char* name, INT64 marker, const std::string& text) {
        const fs::path file = m_root.root() + "/" + name + ".pss";
        saveAs(file);
        std::string content = ToolFileContent(file);
        const std::string from = std::to_string(marker);
        std::string wide_from, wide_text;
        for (char c : from)
            wide_from += std::string{c, '\0'};
        for (char c : text)
            wide_text += std::string{c, '\0'};
        const bool wide = content.find(wide_from) != std::string::npos;
        const size_t at = content.find(wide ? wide_from : from);
        EXPECT_NE(at, std::string::npos) << name;
        if (at != std::string::npos)
            content.replace(at, wide ? wide_from.size() : from.size(), wide ? wide_text : text);
        std::ofstream(file, std::ios::binary) << content;
        return "--project '" + file.string() + "'";
    };
    MediaRec& item = *m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[0];
    const MediaRec before = item;
    const struct {
        const char* name;
        INT64 MediaRec::*field;
        INT64 value;
        std::string text; // what the file holds, when not the value
        const char* says;
    } cases[] = {
        {"media length 2^63 - 1", &MediaRec::m_Length, INT64_MAX, "",
         "Album 1, item 1: Media Length=9223372036854775807 is outside 0 to 3600000000000 (100 hours)"},
        {"media length 2^64 + 5", &MediaRec::m_Length, 777777777, "18446744073709551621",
         "Album 1, item 1: Media Length=9223372036854775807 is outside 0 to 3600000000000 (100 hours)"},
        {"picture length 10^16", &MediaRec::m_Length, 10000000000000000LL, "",
         "Album 1, item 1: Media Length=10000000000000000 is outside 0 to 3600000000000 (100 hours)"},
        {"picture length -2^63", &MediaRec::m_Length, INT64_MIN, "",
         "Album 1, item 1: Media Length=-9223372036854775808 is outside 0 to 3600000000000 (100 hours)"},
    };
    std::vector<ToolCase> tool_cases;
    for (const auto& c : cases) {
        item.*c.field = c.value;
        tool_cases.push_back({c.name,
                              saveWith(c.name, c.value, c.text.empty() ? std::to_string(c.value) : c.text),
                              6,
                              {"the output run ended before its first job", c.says}});
        item = before;
    }
    const struct {
        const char* name;
        INT64 value;
        const char* says;
    } transitions[] = {
        {"transition time -5 s", -5 * kSecond,
         "Album 1, item 1: Transition Time=-50000000 is outside 0 to 3600000000000 (100 hours)"},
        {"transition time 9 * 10^18", 9000000000000000000LL,
         "Album 1, item 1: Transition Time=9000000000000000000 is outside 0 to 3600000000000 (100 hours)"},
    };
    for (const auto& c : transitions) {
        item.m_Transition.m_Time = c.value;
        tool_cases.push_back({c.name,
                              saveWith(c.name, c.value, std::to_string(c.value)),
                              6,
                              {"the output run ended before its first job", c.says}});
        item = before;
    }
    ExpectToolCases(OUTPUT_DRIVER_FILE, m_root.root(), tool_cases);
    EXPECT_FALSE(fs::exists(out("Fixture.MP4")));
}

// Every movie kind: one file named after the album with the container and video codec of its kind, the output
// size and rate (an MPG of the free-size format takes the norm's rate), the album's 10 s as frames 0..N, and
// frame 25 (inside the first transition) as the frame renderer draws it.
TEST_F(OutputDriverTool, MakesEachMovieKindFromAProject)
{
    const struct {
        const char* name;
        int out_format;
        UINT video;
        UINT audio;
        int width, height;
        const char* file;
        const char* probed;
    } kinds[] = {
        {"MPG", 3, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 320, 240, "Fixture.MPG",
         "mpeg|mpeg1video,320,240,25/1,251"},
        {"MP4", 5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 320, 240, "Fixture.MP4",
         "mov,mp4,m4a,3gp,3g2,mj2|h264,320,240,10/1,101"},
        {"WMV", 6, MakeFourCC('W', 'M', 'V', '2'), MakeFourCC('W', 'M', 'A', ' '), 320, 240, "Fixture.WMV",
         "asf|wmv2,320,240,10/1,101"},
        {"AVI", 7, MakeFourCC('X', 'V', 'I', 'D'), MakeFourCC('M', 'P', '3', ' '), 320, 240, "Fixture.AVI",
         "avi|mpeg4,320,240,10/1,101"},
        {"3GP", 8, MakeFourCC('X', 'V', 'I', 'D'), MakeFourCC('A', 'A', 'C', ' '), 176, 144, "Fixture.3GP",
         "mov,mp4,m4a,3gp,3g2,mj2|mpeg4,176,144,10/1,101"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        FreeRec(m_disk);
        const fs::path project = saveProject(kind.out_format, kind.video, kind.audio, kind.width, kind.height);
        const ToolRun result = run("--project '" + project.string() + "'");
        ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
        EXPECT_EQ(result.errors, ""); // neither the engine's log nor Qt speaks on the terminal
        EXPECT_NE(result.output.find("Job 1 done: Album \"Fixture\""), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("100%"), std::string::npos);
        EXPECT_EQ(probeVideo(out(kind.file)), kind.probed);

        const std::string frames = m_root.root() + "/frames";
        const std::string render = std::string("'") + FRAME_RENDER_FILE + "' --project '" + project.string() +
                                   "' --frames 25 --out '" + frames + "' 2>/dev/null";
        ASSERT_EQ(std::system(render.c_str()), 0);
        EXPECT_GE(psnrOfFrame(out(kind.file), 25, frames + "/frame_00025.png"), 30.0);
    }
}

// The program keeps no record of the movies it made, so a file at an album's movie name (a link to someone's file,
// a stranger's file, the movie of an earlier run) stops the run before it encodes, named, unless --overwrite is
// given; with it the movie replaces what was there as a file of its own, the link's target left as it was.
TEST_F(OutputDriverTool, AFileAtAMoviesNameIsReplacedOnlyWithOverwrite)
{
    const fs::path project = saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    fs::create_directories(out(""));
    const std::string precious = m_root.root() + "/precious.txt";
    std::ofstream(precious) << "keep me";
    const struct {
        const char* name;
        bool link;
    } cases[] = {{"a stranger's file", false}, {"a link to another file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(out("Fixture.MP4"));
        if (c.link)
            fs::create_symlink(precious, out("Fixture.MP4"));
        else
            std::ofstream(out("Fixture.MP4")) << "not a movie of ours";
        const ToolRun refused = run("--project '" + project.string() + "'");
        EXPECT_EQ(refused.exit_code, 6) << refused.output << refused.errors;
        EXPECT_NE(refused.errors.find("'" + out("Fixture.MP4") + "' is already there"), std::string::npos)
            << refused.errors;
        EXPECT_NE(refused.errors.find("--overwrite"), std::string::npos) << refused.errors;
        EXPECT_EQ(refused.output.find("Job 1"), std::string::npos) << "nothing is encoded: " << refused.output;
        EXPECT_EQ(ReadBytes(c.link ? precious : out("Fixture.MP4")), c.link ? "keep me" : "not a movie of ours");

        const ToolRun replaced = run("--project '" + project.string() + "' --overwrite");
        ASSERT_EQ(replaced.exit_code, 0) << replaced.output << replaced.errors;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out("Fixture.MP4"))));
        EXPECT_EQ(probeVideo(out("Fixture.MP4")), "mov,mp4,m4a,3gp,3g2,mj2|h264,160,120,10/1,101");
        EXPECT_EQ(ReadBytes(precious), "keep me");
    }
    // Its own movie of the run before is no exception: without --overwrite the second run stops too.
    EXPECT_EQ(run("--project '" + project.string() + "'").exit_code, 6);
}

// --movie puts the album's movie at the named path once it is complete, and leaves none under the album's name. A
// file already there (a stranger's, or a link, whose target stays as it was) stops the run before it encodes unless
// --overwrite is given, as one at the album's name does; a path the movie cannot be moved to fails the run, the
// movie left whole under the album's name.
TEST_F(OutputDriverTool, MovieNamesWhereTheMovieGoes)
{
    const fs::path project = saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    const std::string precious = m_root.root() + "/precious.txt";
    std::ofstream(precious) << "keep me";
    const std::string asked = m_root.root() + "/asked.mp4";
    const struct {
        const char* name;
        const char* there; // what is at the asked path before the run: "" nothing, "file", "link"
        bool overwrite;
        int exit_code;
    } cases[] = {
        {"a new file", "", false, 0},          {"a stranger's file, refused", "file", false, 6},
        {"a link, refused", "link", false, 6}, {"a stranger's file, replaced", "file", true, 0},
        {"a link, replaced", "link", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(asked);
        fs::remove(out("Fixture.MP4"));
        if (c.there == std::string("file"))
            std::ofstream(asked) << "not a movie of ours";
        else if (c.there == std::string("link"))
            fs::create_symlink(precious, asked);
        const ToolRun result =
            run("--project '" + project.string() + "' --movie '" + asked + "'" + (c.overwrite ? " --overwrite" : ""));
        EXPECT_EQ(result.exit_code, c.exit_code) << result.output << result.errors;
        EXPECT_EQ(ReadBytes(precious), "keep me");
        EXPECT_FALSE(fs::exists(out("Fixture.MP4")));
        if (c.exit_code != 0) {
            EXPECT_NE(result.errors.find("'" + asked + "' is already there"), std::string::npos) << result.errors;
            EXPECT_EQ(result.output.find("Job 1"), std::string::npos) << "nothing is encoded: " << result.output;
            EXPECT_EQ(fs::is_symlink(asked), c.there == std::string("link"));
            continue;
        }
        EXPECT_NE(result.output.find("Done: the movie is " + asked + "\n"), std::string::npos) << result.output;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(asked)));
        EXPECT_EQ(probeVideo(asked), "mov,mp4,m4a,3gp,3g2,mj2|h264,160,120,10/1,101");
    }

    const std::string nowhere = m_root.root() + "/no-such-folder/asked.mp4";
    const ToolRun failed = run("--project '" + project.string() + "' --movie '" + nowhere + "'");
    EXPECT_EQ(failed.exit_code, 7) << failed.output << failed.errors;
    EXPECT_NE(failed.errors.find("the movie '" + out("Fixture.MP4") + "' cannot be moved to '" + nowhere + "'"),
              std::string::npos)
        << failed.errors;
    EXPECT_EQ(probeVideo(out("Fixture.MP4")), "mov,mp4,m4a,3gp,3g2,mj2|h264,160,120,10/1,101");
}

// A relative output folder in the project file is taken from the project file's folder: run from another working
// folder, with the project named relative to it, the movie lands in the project's out/, nothing lands where the
// command started, and the driver names the folder the movie is in.
TEST_F(OutputDriverTool, ARelativeOutputFolderIsInTheProjectFilesFolder)
{
    saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    CopyText(m_disk->m_Setting.m_OutPath, u"out/");
    resave();
    const fs::path elsewhere = m_root.root() + "/elsewhere";
    fs::create_directories(elsewhere);
    const ToolRun result = RunTool(
        "sh", "-c 'cd \"" + elsewhere.string() + "\" && exec \"" + OUTPUT_DRIVER_FILE + "\" --project ../fixture.pss'",
        m_root.root());
    ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_EQ(probeVideo(out("Fixture.MP4")), "mov,mp4,m4a,3gp,3g2,mj2|h264,160,120,10/1,101");
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_NE(result.output.find("Done: the outputs are in " + out("") + "\n"), std::string::npos) << result.output;
}

// The disc kinds stream their album as compliant streams (DVD: MPEG-2 with 48 kHz sound; VCD: MPEG-1 at 352x288
// and 25 frames/s with MP2 at 44.1 kHz), whose frames match the frame renderer's. A plain file stands where the
// authoring needs a folder (the DVD's VIDEO_TS, the VCD image's folder), so the authoring step fails and the
// streams stay to be looked at: the driver says which job failed and exits with 7, never with success.
TEST_F(OutputDriverTool, DiscKindsStreamTheirAlbumThenFailClearlyWhenTheDiscCannotBeWritten)
{
    const struct {
        const char* name;
        int out_format;
        UINT video;
        int width, height;
        std::string stream;
        const char* probed;
        const char* sound;
    } kinds[] = {
        {"DVD", kOutDvd, MakeFourCC('M', 'P', 'G', '2'), 720, 576, "/Temp/slide1.mpg",
         "mpeg|mpeg2video,720,576,25/1,251", "mp2,48000"},
        {"VCD", kOutVcd, MakeFourCC('M', 'P', 'G', '1'), 352, 288, "/Temp/slide1.mpg",
         "mpeg|mpeg1video,352,288,25/1,251", "mp2,44100"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        FreeRec(m_disk);
        const fs::path project =
            saveProject(kind.out_format, kind.video, MakeFourCC('M', 'P', '2', ' '), kind.width, kind.height);
        m_disk->m_Setting.m_DefaultFormat = kind.out_format == kOutVcd ? 1 : 8;
        m_disk->m_Setting.m_NoMenu = 1;
        const std::string obstacle = out(kind.out_format == kOutVcd ? "blocked" : "VIDEO_TS");
        CopyText(m_disk->m_Setting.m_ImageFile, ToUtf16(out("blocked/Fixture")));
        resave();
        fs::create_directories(out(""));
        std::ofstream(obstacle) << "not a folder";
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 7) << result.output << result.errors;
        EXPECT_NE(result.output.find("Job 1 done: Album \"Fixture\""), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("FAILED"), std::string::npos) << result.output;
        EXPECT_NE(result.errors.find("the output run failed at job "), std::string::npos) << result.errors;
        const std::string stream = m_root.root() + kind.stream;
        EXPECT_EQ(probeVideo(stream), kind.probed); // PAL: the fixture's norm
        EXPECT_EQ(
            shell("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate -of csv=p=0 '" +
                  stream + "'"),
            kind.sound);

        const std::string frames = m_root.root() + "/frames";
        const std::string render = std::string("'") + FRAME_RENDER_FILE + "' --project '" + project.string() +
                                   "' --frames 25 --out '" + frames + "' 2>/dev/null";
        ASSERT_EQ(std::system(render.c_str()), 0);
        EXPECT_GE(psnrOfFrame(stream, 25, frames + "/frame_00025.png"), 30.0);
    }
}

// A dvdauthor that ends with 0 without writing the DVD, or writing it into the folder above the one it was given,
// first on the PATH: the authoring job fails, saying that dvdauthor left the output folder without its VIDEO_TS,
// the driver exits with 7, and neither the job nor the run is reported done.
TEST_F(OutputDriverTool, ADvdauthorThatWritesNoDvdWhereAskedFailsItsJob)
{
    const std::string realDvdauthor = shell("command -v dvdauthor");
    ASSERT_FALSE(realDvdauthor.empty());
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"writes nothing", "exit 0"},
        {"writes above its folder", "sed 's|dest=\"\\([^\"]*\\)\"|dest=\"\\1/..\"|' \"$2\" > \"$2.moved\" && exec '" +
                                        realDvdauthor + "' -x \"$2.moved\""},
    };
    const fs::path project =
        saveProject(kOutDvd, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 720, 576);
    m_disk->m_Setting.m_DefaultFormat = 8;
    m_disk->m_Setting.m_NoMenu = 1;
    resave();
    const std::string bin = m_root.root() + "/stand-ins";
    fs::create_directories(bin);
    ScopedEnvironment path("PATH", bin + ":" + std::getenv("PATH"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out(""));
        std::ofstream(bin + "/dvdauthor") << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(bin + "/dvdauthor", fs::perms::owner_all);
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 7) << result.output << result.errors;
        const std::string why = "Cannot author the DVD with dvdauthor in '" + m_root.root() +
                                "/out': it ended without an error, but it holds no VIDEO_TS folder";
        EXPECT_NE(result.output.find("  " + why + "\nJob 3 FAILED: DVD authoring"), std::string::npos) << result.output;
        EXPECT_NE(result.errors.find("the output run failed at job 3, DVD authoring"), std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find(why), std::string::npos) << result.errors;
        EXPECT_EQ(result.output.find("done: DVD authoring"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("Done: the outputs are in"), std::string::npos) << result.output;
    }
}

// A copy of the program folder in `copy`: links to what the program folder holds, with its own registry and log,
// and without the tool folder `left_out`.
void copyProgramFolder(const fs::path& copy, const std::string& left_out)
{
    fs::create_directories(copy);
    for (const fs::directory_entry& entry : fs::directory_iterator(ToUtf8(ProgramFolder()))) {
        const std::string name = entry.path().filename().string();
        if (name == "log" || name == left_out)
            continue;
        if (name == "registry")
            fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), copy / name);
    }
}

// A DVD with its disc image and its burn onto a pseudo-drive (drive 0, the one the drive list names): every job
// done, the image at ImageFile with ".iso", and the drive's file holding the DVD's file system without that image.
// With the burner tool missing, only the burn job fails, and the run itself still ends as a success.
TEST_F(OutputDriverTool, DvdWithItsImageAndItsBurnOntoAPseudoDrive)
{
    char drive_folder[] = "/tmp/tvo-XXXXXX";
    ASSERT_NE(mkdtemp(drive_folder), nullptr);
    const std::string drive = std::string("stdio:") + drive_folder + "/d.img";
    ScopedEnvironment drives("TOVARI_BURN_DRIVES", drive);
    const fs::path project = saveDvdProject(720, 576, 1, u"SHOW_DISC");
    SettingRec& setting = m_disk->m_Setting;
    // The project file, its pictures and anything else lying in the output folder stay off the disc, and stay as
    // they were.
    const std::string projectFolder = m_root.root();
    std::ofstream(projectFolder + "/notes.txt") << "not for the disc";

    const std::string whole = m_root.root() + "/whole";
    copyProgramFolder(whole, "");
    {
        ScopedEnvironment folder("TOVARI_PROGRAM_DIR", whole);
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
        EXPECT_EQ(result.output.find("FAILED"), std::string::npos) << result.output;
    }
    const std::vector<std::string> dvd = FolderListing(projectFolder, {"AUDIO_TS", "VIDEO_TS"});
    for (const char* file : {"/VIDEO_TS/VIDEO_TS.IFO", "/VIDEO_TS/VTS_01_1.VOB"})
        EXPECT_NE(std::find(dvd.begin(), dvd.end(), file), dvd.end()) << file;
    const DiscListing image = ReadDiscListing(projectFolder + "/Fixture.iso");
    EXPECT_EQ(image.paths, dvd) << image.report;
    EXPECT_EQ(image.volume, "SHOW_DISC") << image.report;
    // The volume recognition area from sector 16 holds UDF's descriptors, which DVD players read.
    const std::string iso = ToolFileContent(projectFolder + "/Fixture.iso");
    const std::string area = iso.size() > 24 * 2048 ? iso.substr(16 * 2048, 8 * 2048) : std::string();
    EXPECT_NE(area.find("BEA01"), std::string::npos);
    EXPECT_NE(area.find("NSR02"), std::string::npos);
    const DiscListing disc = ReadDiscListing(drive);
    EXPECT_EQ(disc.paths, dvd) << disc.report;
    EXPECT_EQ(disc.volume, "SHOW_DISC") << disc.report;
    EXPECT_EQ(ToolFileContent(projectFolder + "/notes.txt"), "not for the disc");

    const std::string withoutNero = m_root.root() + "/without-nero";
    copyProgramFolder(withoutNero, "Nero");
    fs::remove(projectFolder + "/Fixture.iso");
    {
        ScopedEnvironment folder("TOVARI_PROGRAM_DIR", withoutNero);
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 7) << result.output << result.errors;
        EXPECT_NE(result.output.find("done: Disc image"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("FAILED: Burning the DVD disc"), std::string::npos) << result.output;
        // Why, in the job's message and on standard error.
        const std::string why = "Cannot start the burner tool '" + withoutNero + "/Nero/kxnero.exe': error 3";
        EXPECT_NE(result.output.find("  " + why + "\n"), std::string::npos) << result.output;
        EXPECT_NE(result.errors.find(why), std::string::npos) << result.errors;
    }
    EXPECT_TRUE(fs::exists(projectFolder + "/Fixture.iso"));
    const std::string log = ToolFileContent(withoutNero + "/log/Log_0.log");
    EXPECT_NE(log.find("FAILED to Burn DVD Disk !!!"), std::string::npos);
    EXPECT_NE(log.find("Exit CreateDvdImage [Success]"), std::string::npos);

    // A drive the list does not have fails the run before it encodes, naming the drives found.
    setting.m_Burn = 3;
    resave();
    {
        ScopedEnvironment folder("TOVARI_PROGRAM_DIR", whole);
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 7) << result.output << result.errors;
        EXPECT_EQ(result.output.find("done:"), std::string::npos) << result.output;
        const std::string why = "Cannot burn the disc onto drive '3': the project's Burn 3 names no drive; the drives "
                                "found are ";
        EXPECT_NE(result.errors.find(why), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find("'" + drive + "'"), std::string::npos) << result.errors;
    }
    fs::remove_all(drive_folder);
}

// A DVD of two albums and a menu, made as a user makes one from the project's own folder, which also holds the
// project file, its pictures and a file of the user's: its image and its burn onto a `stdio:` drive named by a path
// of the folder (longer than drive names once could be) hold the authored VIDEO_TS and AUDIO_TS and nothing else,
// under the whole label the project gives; the burned disc plays as a DVD of two titles whose menu has a button
// for each; the user's file is untouched, and the temporary folder holds only the pictures it held before.
TEST_F(OutputDriverTool, TwoAlbumDvdWithAMenuIsImagedAndBurnedAlone)
{
    const std::string folder = m_root.root();
    const std::string drive = "stdio:" + folder + "/burner/disc.img";
    fs::create_directories(folder + "/burner");
    ScopedEnvironment drives("TOVARI_BURN_DRIVES", drive);
    saveDvdProject(160, 120, 0, u"ALPS_AND_SEA_26");
    m_disk->m_Setting.m_NoMenu = 0;
    SlideRec* second = AddAlbum(*m_disk, u"Second");
    SetTransition(*AddPicture(second->m_Body, u"a.png", 160, 120, kSecond), 1, kSecond / 2);
    AddPicture(second->m_Body, u"b.png", 160, 120, kSecond);
    AddTwoButtonMenu(*m_disk);
    resave();

    const std::string notes = folder + "/notes.txt";
    std::ofstream(notes) << "not for the disc";
    const fs::file_time_type noted = fs::last_write_time(notes) - std::chrono::hours(24);
    fs::last_write_time(notes, noted);
    fs::create_directories(folder + "/user");
    const auto namesIn = [](const std::string& path) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> expectedFolder = namesIn(folder);
    const std::vector<std::string> pictures = namesIn(folder + "/Temp");
    ASSERT_EQ(pictures, (std::vector<std::string>{"a.png", "b.png", "d.png"}));

    const ToolRun result = run("--project '" + project().string() + "'");
    ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_EQ(result.errors, "");
    for (const char* done :
         {"done: Album \"Fixture\"", "done: Album \"Second\"", "done: Disc image", "done: Burning the DVD disc"})
        EXPECT_NE(result.output.find(done), std::string::npos) << done << "\n" << result.output;

    const std::vector<std::string> dvd = FolderListing(folder, {"AUDIO_TS", "VIDEO_TS"});
    for (const char* file : {"/VIDEO_TS/VIDEO_TS.IFO", "/VIDEO_TS/VTS_01_0.VOB", "/VIDEO_TS/VTS_01_1.VOB"})
        EXPECT_NE(std::find(dvd.begin(), dvd.end(), file), dvd.end()) << file;
    for (const std::string& medium : {folder + "/Fixture.iso", drive}) {
        SCOPED_TRACE(medium);
        const DiscListing disc = ReadDiscListing(medium);
        EXPECT_EQ(disc.paths, dvd) << disc.report;
        EXPECT_EQ(disc.volume, "ALPS_AND_SEA_26") << disc.report;
    }
    const TempFolder readBack;
    const std::string played = ReadDvdDocument(drive.substr(std::string("stdio:").size()), readBack.root());
    EXPECT_NE(played.find("<titlemap titleset=\"1\" title=\"2\"/>"), std::string::npos) << played;
    EXPECT_NE(played.find("<button name=\"2\">"), std::string::npos) << played;
    EXPECT_EQ(played.find("<button name=\"3\">"), std::string::npos) << played;

    EXPECT_EQ(ToolFileContent(notes), "not for the disc");
    EXPECT_EQ(fs::last_write_time(notes), noted);
    // Beside the disc's folders and its image, only the files the test's run keeps of the driver's output.
    for (const char* made : {"AUDIO_TS", "Fixture.iso", "VIDEO_TS", "tool-errors.txt", "tool-output.txt"})
        expectedFolder.push_back(made);
    std::sort(expectedFolder.begin(), expectedFolder.end());
    EXPECT_EQ(namesIn(folder), expectedFolder);
    EXPECT_EQ(namesIn(folder + "/Temp"), pictures);
}

// Two DVDs and a VCD made at once from one program folder, as two projects or the window and the driver make them,
// with everything a user's runs share (the program folder, the named objects' suffix): no run meets another's
// shared block, so each ends with a disc the readers take, a DVD's titles as dvdunauthor reads them and the VCD's
// label as vcd-info reads it.
TEST_F(OutputDriverTool, DvdsAndAVcdMadeAtOnceAllEndWhole)
{
    const std::vector<std::string> dvds = {m_root.root() + "/dvd-a", m_root.root() + "/dvd-b"};
    std::vector<std::future<ToolRun>> runs;
    const auto start = [&runs](const fs::path& project, const std::string& folder) {
        runs.push_back(std::async(std::launch::async, [=] {
            return RunTool(OUTPUT_DRIVER_FILE, "--project '" + project.string() + "'", folder);
        }));
    };
    std::vector<fs::path> projects;
    for (const std::string& folder : dvds) {
        m_folder = folder;
        projects.push_back(saveDvdProject(160, 120, 0, u"DVD_AT_ONCE"));
        m_disk->m_Setting.m_CreateImage = 0;
        m_disk->m_Setting.m_BurnToDisk = 0;
        // The second DVD is the longer, so the first one ends while the second one still has its authoring ahead.
        if (folder != dvds.front())
            m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[3]->m_Length = 12 * kSecond;
        resave();
        FreeRec(m_disk);
    }
    m_folder = m_root.root() + "/vcd";
    projects.push_back(saveProject(kOutVcd, MakeFourCC('M', 'P', 'G', '1'), MakeFourCC('M', 'P', '2', ' '), 352, 288));
    SettingRec& setting = m_disk->m_Setting;
    setting.m_DefaultFormat = 1;
    setting.m_NoMenu = 1;
    CopyText(setting.m_Volume, u"VCD_AT_ONCE");
    CopyText(setting.m_ImageFile, ToUtf16(out("AtOnce")));
    resave();

    for (const fs::path& project : projects)
        start(project, project.parent_path().string());
    for (std::future<ToolRun>& run : runs) {
        const ToolRun result = run.get();
        EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
        EXPECT_EQ(result.output.find("FAILED"), std::string::npos) << result.output;
        EXPECT_EQ(result.errors, "");
    }

    for (const std::string& folder : dvds) {
        SCOPED_TRACE(folder);
        const TempFolder readBack;
        const std::string played = ReadDvdDocument(folder + "/VIDEO_TS", readBack.root());
        EXPECT_NE(played.find("<titles>"), std::string::npos) << played;
        EXPECT_NE(played.find("<vob file="), std::string::npos) << played;
    }
    const std::string info = CommandOutput("vcd-info --no-banner --cue-file '" + out("AtOnce.cue") + "' 2>&1");
    EXPECT_NE(info.find("volume id: `VCD_AT_ONCE'"), std::string::npos) << info;
}

// A stand-in `dvdauthor` first on the PATH, that runs `script` (sh).
class StandInDvdauthor {
public:
    StandInDvdauthor(const std::string& folder, const std::string& script)
        : m_path("PATH", folder + ":" + std::getenv("PATH"))
    {
        const std::string program = folder + "/dvdauthor";
        std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }

private:
    ScopedEnvironment m_path;
};

// The peak resident memory of the largest child this test waited for (the driver, its tools, their programs).
long childrenPeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// A dvdauthor that hangs, writes without end, writes one line of 50 MB or 10 MB of garbage lines: the authoring job
// fails within the tool's time limit (scaled down here) naming dvdauthor and why, in its message, nothing after
// the album is reported done, and the driver's memory stays bounded.
TEST_F(OutputDriverTool, ADvdauthorThatHangsOrFloodsFailsItsJobWithinItsLimit)
{
    const fs::path project = saveDvdProjectWithoutMenu();
    ScopedEnvironment scale("TOVARI_TOOL_TIME_SCALE", "0.02");
    const struct {
        const char* name;
        const char* script;
        const char* reason;
    } kCases[] = {
        {"hangs", "exec sleep 1000", "dvdauthor did not end within its time limit of "},
        {"writes without end", "exec yes 'STAT: VOBU 1 at 0MB, 1 PGCs'",
         "dvdauthor did not end within its time limit of "},
        {"one line of 50 MB", "head -c 50000000 /dev/zero | tr '\\0' x; exit 1",
         "dvdauthor failed with exit code 1; its first line: 'xxx"},
        {"10 MB of garbage lines", "head -c 10000000 /dev/urandom; exit 1", "dvdauthor failed with exit code 1"},
    };
    constexpr long kBoundKb = 200 * 1024;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path bin = m_root.root() + "/bin";
        fs::create_directories(bin);
        const StandInDvdauthor dvdauthor(bin.string(), c.script);
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_EQ(result.exit_code, 7) << result.output << result.errors;
        EXPECT_NE(result.output.find("Job 1 done: Album \"Fixture\""), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("Job 3 FAILED: DVD authoring"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("Done: the outputs are in"), std::string::npos) << result.output;
        EXPECT_NE(result.errors.find("the output run failed at job 3, DVD authoring"), std::string::npos)
            << result.errors;
        // The job's message, which the window shows.
        EXPECT_NE(result.output.find("  " + std::string(c.reason)), std::string::npos) << result.output;
        EXPECT_LT(childrenPeakMemoryKb(), kBoundKb);
    }
}

// Ctrl-C while a dvdauthor that hangs is authoring, under its full time limit: the run is cancelled and the
// hanging program is gone.
TEST_F(OutputDriverTool, InterruptEndsAHangingDvdauthorAtOnce)
{
    const fs::path project = saveDvdProjectWithoutMenu();
    const fs::path bin = m_root.root() + "/bin";
    fs::create_directories(bin);
    const std::string pidFile = m_root.root() + "/dvdauthor.pid";
    const StandInDvdauthor dvdauthor(bin.string(), "echo $$ > '" + pidFile + "'; exec sleep 1000");

    const ToolRun result = InterruptAtFirstProgress(OUTPUT_DRIVER_FILE, "--project \"" + project.string() + "\"",
                                                    SIGINT, "Authoring the DVD");
    EXPECT_EQ(result.exit_code, 130) << result.output;
    EXPECT_NE(result.output.find("cancelled"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Done: the outputs are in"), std::string::npos) << result.output;
    const pid_t hanging = static_cast<pid_t>(std::atoi(ToolFileContent(pidFile).c_str()));
    ASSERT_GT(hanging, 0) << "the stand-in dvdauthor did not start";
    EXPECT_NE(kill(hanging, 0), 0) << "the stand-in dvdauthor still runs";
}

// Ctrl-C, SIGTERM or SIGHUP in the middle of a long album cancels the run: exit 130, nothing left under the
// album's name, not even a partial file or a lock.
TEST_F(OutputDriverTool, InterruptCancelsTheRun)
{
    const fs::path project = saveProject(5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120);
    m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[3]->m_Length = 600 * kSecond;
    resave();

    const std::pair<const char*, int> signals[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& [name, stop_signal] : signals) {
        SCOPED_TRACE(name);
        const ToolRun result =
            InterruptAtFirstProgress(OUTPUT_DRIVER_FILE, "--project \"" + project.string() + "\"", stop_signal);
        EXPECT_EQ(result.exit_code, 130) << result.output;
        EXPECT_NE(result.output.find("Cancelling the run"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("cancelled"), std::string::npos) << result.output;
        ASSERT_TRUE(fs::is_directory(out("")));
        for (const auto& entry : fs::directory_iterator(out("")))
            EXPECT_NE(entry.path().filename().string().rfind("Fixture.MP4", 0), 0u) << entry.path();
    }
}

// Every movie kind keeps the promise that nothing unfinished is left under an output's name: a run cancelled with
// Ctrl-C in the middle of its album, and one whose disk fills up while it encodes (a file size limit on the driver,
// whose writes then fail as on a full disk), leave no file of the album's name, neither the movie nor its partial
// file or lock.
TEST_F(OutputDriverTool, NoMovieKindLeavesAnUnfinishedFileUnderItsName)
{
    const struct {
        const char* name;
        int out_format;
        UINT video;
        UINT audio;
        int width, height;
        int default_format;
        bool device;
    } kinds[] = {
        {"MPEG1", 3, MakeFourCC('M', 'P', 'G', '1'), MakeFourCC('M', 'P', '2', ' '), 320, 240, 0, false},
        {"MPEG2", 4, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 720, 576, 8, false},
        {"MP4", 5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 320, 240, 0, false},
        {"MP4 for a portable player", 5, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 320, 240, 0,
         true},
        {"WMV", 6, MakeFourCC('W', 'M', 'V', '2'), MakeFourCC('W', 'M', 'A', ' '), 320, 240, 0, false},
        {"AVI", 7, MakeFourCC('X', 'V', 'I', 'D'), MakeFourCC('M', 'P', '3', ' '), 320, 240, 0, false},
        {"3GP", 8, MakeFourCC('X', 'V', 'I', 'D'), MakeFourCC('A', 'A', 'C', ' '), 176, 144, 0, false},
    };
    const auto leftUnderTheName = [&] {
        std::vector<std::string> left;
        if (fs::is_directory(out("")))
            for (const auto& entry : fs::directory_iterator(out("")))
                if (entry.path().filename().string().rfind("Fixture", 0) == 0)
                    left.push_back(entry.path().filename().string());
        return left;
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        FreeRec(m_disk);
        const fs::path project = saveProject(kind.out_format, kind.video, kind.audio, kind.width, kind.height);
        m_disk->m_Setting.m_DefaultFormat = kind.default_format;
        m_disk->m_Setting.m_DeviceMode = kind.device ? 1 : 0;
        m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[3]->m_Length = 120 * kSecond;
        resave();

        const ToolRun cancelled =
            InterruptAtFirstProgress(OUTPUT_DRIVER_FILE, "--project \"" + project.string() + "\"", SIGINT);
        EXPECT_EQ(cancelled.exit_code, 130) << cancelled.output;
        EXPECT_EQ(leftUnderTheName(), std::vector<std::string>{}) << "cancelled";

        // 20 blocks: what the run writes before it encodes fits, the two minutes of movie do not.
        const std::string errors = m_root.root() + "/full-disk-errors.txt";
        const int status =
            std::system(("trap '' XFSZ; ulimit -f 20; exec env -u XDG_RUNTIME_DIR '" + std::string(OUTPUT_DRIVER_FILE) +
                         "' --project '" + project.string() + "' > /dev/null 2> '" + errors + "'")
                            .c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 7) << ToolFileContent(errors);
        EXPECT_EQ(leftUnderTheName(), std::vector<std::string>{}) << "disk full: " << ToolFileContent(errors);
        fs::remove_all(out(""));
    }
}

// An MP4 project for a device, with an iPod folder among the drives: the movie goes into the device, and the
// device library lists it in its database.
TEST_F(OutputDriverTool, CopiesTheMovieIntoAnIpod)
{
    const fs::path project = saveDeviceProject();
    const fs::path device = m_root.root() + "/device";
    fs::create_directories(device / "iPod_Control" / "iTunes");
    ASSERT_EQ(WriteFixtureDatabase((device / "iPod_Control" / "iTunes" / "iTunesDB").string(), 0), "");
    ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", device.string());

    const ToolRun result = run("--project '" + project.string() + "'");
    ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
    const ReadDatabase read = ReadDeviceDatabase((device / "iPod_Control" / "iTunes" / "iTunesDB").string());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.tracks.size(), 1u);
    EXPECT_EQ(read.tracks[0].title, "Fixture");
    EXPECT_EQ(read.tracks[0].location, ":iPod_Control:Music:F23:AAAA.MP4");
    EXPECT_TRUE(read.tracks[0].inMasterPlaylist);
    EXPECT_EQ(fs::file_size(device / "iPod_Control" / "Music" / "F23" / "AAAA.MP4"), fs::file_size(out("Fixture.MP4")));
}

// A copy into an iPod that fails says why on standard error (no iPod, or one whose database cannot be opened) and
// in the copy job's message; the movie itself is made.
TEST_F(OutputDriverTool, AFailedIpodCopySaysWhyOnStandardError)
{
    const fs::path project = saveDeviceProject();
    const fs::path device = m_root.root() + "/device";
    const std::string database = (device / "iPod_Control" / "iTunes" / "iTunesDB").string();
    const struct {
        const char* what;
        bool folders;
        std::string cause;
    } cases[] = {
        {"no iPod", false, "Cannot find an iPod: no removable drive holds the folder iPod_Control/iTunes"},
        {"no database", true, "Cannot open the iPod's database '" + database + "': the file does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(device);
        // The case before made the movie, which a run replaces only when told to.
        fs::remove(out("Fixture.MP4"));
        fs::create_directories(c.folders ? device / "iPod_Control" / "iTunes" : device);
        ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", device.string());
        const ToolRun result = run("--project '" + project.string() + "'");
        EXPECT_NE(result.exit_code, 0);
        EXPECT_NE(result.errors.find("failed at job 2, Copy into the iPod"), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find("  " + c.cause + "\n"), std::string::npos) << result.errors;
        EXPECT_NE(result.output.find("  " + c.cause + "\nJob 2 FAILED"), std::string::npos) << result.output;
        EXPECT_TRUE(fs::exists(out("Fixture.MP4")));
    }
}
