// The burner tools with the real programs: a drive list with a pseudo-drive, an ISO image of a DVD folder made by
// dvdauthor, a burn onto a pseudo-drive read back with xorriso, the disc information of that drive, and the VCD
// burner's command to cdrdao (a stand-in first on PATH, since a VCD needs a real drive). The reports arrive at a
// window of this process, as they arrive at the engine's.
#include <outside/tools/BurnerProtocol.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/PeerProcess.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Report {
    uintptr_t kind;
    std::vector<int32_t> values; // the int32 kinds
    std::string text;            // the text kinds
};

std::vector<Report> s_reports;
LRESULT s_percentAnswer = 1;

LRESULT reportProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    Report report{data->dwData, {}, {}};
    const auto* bytes = static_cast<const char*>(data->lpData);
    if (report.kind == kBurnReportText || report.kind == kBurnReportDriveName || report.kind == kBurnReportReason) {
        report.text.assign(bytes, strnlen(bytes, data->cbData));
    } else {
        report.values.resize(data->cbData / sizeof(int32_t));
        if (!report.values.empty())
            std::memcpy(report.values.data(), bytes, report.values.size() * sizeof(int32_t));
    }
    s_reports.push_back(report);
    return report.kind == kBurnReportPercent ? s_percentAnswer : 1;
}

std::string readFile(const std::string& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for a pseudo-drive's file.
class ShortFolder {
public:
    ShortFolder()
    {
        char pattern[] = "/tmp/tvb-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~ShortFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

class BurnerTool : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = reportProc;
        windowClass.lpszClassName = u"BurnerToolTestWindow";
        RegisterClassExW(&windowClass);
        s_window = CreateWindowExW(0, u"BurnerToolTestWindow", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(s_window, nullptr);
        // A small PAL DVD folder, authored by dvdauthor as DvdAuthor2 does.
        s_dvd = new TempFolder();
        const std::string root = s_dvd->root();
        ASSERT_EQ(
            std::system(("cd '" + root + "' && ffmpeg -v error -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi " +
                         "-i sine -t 2 -target pal-dvd a.mpg && mkdir dvd && VIDEO_FORMAT=PAL dvdauthor -o dvd " +
                         "-t a.mpg >/dev/null 2>&1 && VIDEO_FORMAT=PAL dvdauthor -o dvd -T >/dev/null 2>&1")
                            .c_str()),
            0);
        // What else an output folder holds: the project, its photos, intermediate streams. None is on the disc.
        std::ofstream(dvd() + "/show.pxml") << "<Project/>";
        std::ofstream(dvd() + "/photo.jpg") << "a photo";
        fs::create_directories(dvd() + "/Temp");
        std::ofstream(dvd() + "/Temp/slide1.mpg") << "a stream";
    }
    static void TearDownTestSuite()
    {
        delete s_dvd;
        s_dvd = nullptr;
    }
    void SetUp() override
    {
        s_reports.clear();
        s_percentAnswer = 1;
    }

    static std::string dvd() { return s_dvd->root() + "/dvd"; }

    // Runs the tool with the window and `command`, delivering its reports until it ends; its exit code.
    static DWORD run(const char* tool, const std::string& command)
    {
        return RunDelivering(ToUtf16("\"" + std::string(tool) + "\" " +
                                     std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(s_window))) + " " +
                                     command));
    }
    // The int32 reports as "kind:op" words, the text reports left out: "8:2 3:2 9:2".
    static std::string operations()
    {
        std::string words;
        for (const Report& r : s_reports) {
            if (r.kind == kBurnReportText || r.kind == kBurnReportDriveName || r.kind == kBurnReportPercent ||
                r.kind == kBurnReportReason)
                continue;
            words += (words.empty() ? "" : " ") + std::to_string(r.kind) +
                     (r.values.empty() ? "" : ":" + std::to_string(r.values[0]));
        }
        return words;
    }
    static std::vector<std::string> texts(uintptr_t kind)
    {
        std::vector<std::string> found;
        for (const Report& r : s_reports)
            if (r.kind == kind)
                found.push_back(r.text);
        return found;
    }
    static std::string allTexts()
    {
        std::string text;
        for (const std::string& line : texts(kBurnReportText))
            text += line + "\n";
        return text;
    }
    static std::vector<int> percents()
    {
        std::vector<int> found;
        for (const Report& r : s_reports)
            if (r.kind == kBurnReportPercent)
                found.push_back(r.values.at(0));
        return found;
    }
    // What xorriso finds in an image or on a pseudo-drive: its volume id line and its files.
    static std::string readBack(const std::string& image)
    {
        return CommandOutput("xorriso -indev '" + image + "' -find / 2>&1");
    }

    // The paths of a read-back that are neither the root nor inside VIDEO_TS or AUDIO_TS.
    static std::vector<std::string> outsideDvdFolders(const std::string& found)
    {
        std::vector<std::string> outside;
        std::istringstream lines(found);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("'/", 0) != 0 || line == "'/'")
                continue;
            if (line.rfind("'/VIDEO_TS", 0) != 0 && line.rfind("'/AUDIO_TS", 0) != 0)
                outside.push_back(line);
        }
        return outside;
    }

    static inline HWND s_window = nullptr;
    static inline TempFolder* s_dvd = nullptr;
};

// No real drive here: the list is the pseudo-drives of the variable, whole however long their folder's path (a
// disc file under a home folder), and a name too long for any burn command left out by name.
TEST_F(BurnerTool, DriveListHasThePseudoDrives)
{
    ShortFolder folder;
    const std::string drive = "stdio:" + folder.path() + "/d.img";
    const std::string homeDrive = "stdio:/home/someone/Videos/discs/the-summer-holiday.img";
    const std::string tooLong = "stdio:/" + std::string(300, 'x');
    ScopedEnvironment drives("TOVARI_BURN_DRIVES", drive + ";" + homeDrive + ";" + tooLong);
    EXPECT_EQ(run(KX_BURN_FILE, "D"), 0u) << allTexts();
    EXPECT_EQ(operations(), "8:0 3:0 9:0");
    const std::vector<std::string> names = texts(kBurnReportDriveName);
    EXPECT_NE(std::find(names.begin(), names.end(), drive), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), homeDrive), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), tooLong), names.end());
    EXPECT_NE(allTexts().find("drive name longer than 259 characters left out: " + tooLong), std::string::npos);
}

// The image holds the DVD folder's VIDEO_TS and AUDIO_TS with the label and the UDF descriptors players need,
// and nothing else the folder holds (an older image, the project, photos); a label longer than 32 characters is
// cut.
TEST_F(BurnerTool, ImageOfADvdFolder)
{
    std::ofstream(dvd() + "/old.iso") << "an older image";
    const std::string iso = dvd() + "/show.iso";
    const std::string label = "A_VERY_LONG_LABEL_FOR_A_SHOW_ON_DVD";
    EXPECT_EQ(run(KX_BURN_FILE, "I \"" + iso + "\" \"" + dvd() + "/\" \"" + label + "\""), 0u) << allTexts();
    fs::remove(dvd() + "/old.iso");
    EXPECT_EQ(operations(), "8:2 3:2 9:2");
    ASSERT_FALSE(percents().empty());
    EXPECT_EQ(percents().back(), 100);

    const std::string found = readBack(iso);
    EXPECT_NE(found.find("'/VIDEO_TS/VIDEO_TS.IFO'"), std::string::npos) << found;
    EXPECT_NE(found.find("Volume id    : '" + label.substr(0, 32) + "'"), std::string::npos) << found;
    EXPECT_NE(allTexts().find("kx_burn: the volume label '" + label + "' is longer than 32 bytes: the disc is " +
                              "labelled '" + label.substr(0, 32) + "'"),
              std::string::npos)
        << allTexts();
    EXPECT_NE(found.find("'/AUDIO_TS'"), std::string::npos) << found;
    EXPECT_EQ(outsideDvdFolders(found), std::vector<std::string>{}) << found;
    // The volume recognition area from sector 16: the ISO 9660 descriptors, then UDF's.
    std::ifstream image(iso, std::ios::binary);
    std::string area(8 * 2048, '\0');
    image.seekg(16 * 2048);
    image.read(area.data(), static_cast<std::streamsize>(area.size()));
    EXPECT_NE(area.find("BEA01"), std::string::npos);
    EXPECT_NE(area.find("NSR02"), std::string::npos);
    fs::remove(iso);
}

// Burning onto a pseudo-drive, by the built-in tool and by the Nero tool alike, leaves the DVD's file system in
// the drive's file, without the other files of the folder; the disc information of that drive lists its session.
TEST_F(BurnerTool, BurnOntoAPseudoDriveAndReadItsSession)
{
    for (const char* tool : {KX_BURN_FILE, KXNERO_FILE}) {
        SCOPED_TRACE(tool);
        s_reports.clear();
        ShortFolder folder;
        const std::string drive = "stdio:" + folder.path() + "/d.img";
        EXPECT_EQ(run(tool, "B \"" + drive + "\" \"" + dvd() + "\" \"MY_SHOW\""), 0u) << allTexts();
        EXPECT_EQ(operations(), "8:3 3:3 9:3");
        ASSERT_FALSE(percents().empty());
        EXPECT_EQ(percents().back(), 100);
        const std::string found = readBack(drive);
        EXPECT_NE(found.find("'/VIDEO_TS/VTS_01_1.VOB'"), std::string::npos) << found;
        EXPECT_NE(found.find("Volume id    : 'MY_SHOW'"), std::string::npos) << found;
        EXPECT_EQ(outsideDvdFolders(found), std::vector<std::string>{}) << found;

        s_reports.clear();
        EXPECT_EQ(run(KX_BURN_FILE, "C \"" + drive + "\""), 0u) << allTexts();
        EXPECT_EQ(operations(), "8:1 3:1 9:1");
        EXPECT_NE(allTexts().find("ISO session  :   1 ,"), std::string::npos) << allTexts();
    }
}

// A 0 answer to a percent stops the tool: failure, end, and the cancelled exit code.
TEST_F(BurnerTool, ACancelledRunReportsFailureAndEnd)
{
    ShortFolder folder;
    s_percentAnswer = 0;
    EXPECT_EQ(run(KX_BURN_FILE, "B \"stdio:" + folder.path() + "/d.img\" \"" + dvd() + "\" \"SHOW\""), 5u);
    EXPECT_EQ(operations(), "8:3 4:3 9:3");
}

// The VCD burner hands cdrdao the drive and the cue, and refuses a pseudo-drive clearly; Nero has no version.
TEST_F(BurnerTool, VcdBurnerAndNeroVersion)
{
    TempFolder bin;
    const std::string recorded = bin.root() + "/arguments";
    const std::string fake = bin.root() + "/cdrdao";
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << recorded
                        << "'\necho 'Wrote 1 of 2 MB (Buffers 100%  98%).'\n";
    fs::permissions(fake, fs::perms::owner_all);
    ScopedEnvironment path("PATH", bin.root() + ":" + std::getenv("PATH"));

    const std::string cue = bin.root() + "/show.cue";
    EXPECT_EQ(run(KX_BURNER_FILE, "B \"/dev/sr9\" \"" + cue + "\""), 0u) << allTexts();
    EXPECT_EQ(operations(), "8:3 3:3 9:3");
    EXPECT_EQ(readFile(recorded), "write\n--device\n/dev/sr9\n" + cue + "\n");
    EXPECT_EQ(percents(), (std::vector<int>{50, 100}));

    s_reports.clear();
    fs::remove(recorded);
    EXPECT_EQ(run(KX_BURNER_FILE, "B \"stdio:/tmp/d.img\" \"/discs/show.cue\""), 4u);
    EXPECT_EQ(operations(), "8:3 4:3 9:3");
    EXPECT_NE(allTexts().find("stdio:/tmp/d.img is a pseudo-drive"), std::string::npos) << allTexts();
    EXPECT_FALSE(fs::exists(recorded));

    s_reports.clear();
    EXPECT_EQ(run(KXNERO_FILE, "V"), 0u);
    EXPECT_EQ(operations(), "9:100");
}

// cdrdao reads the cue, and the data file the cue names without a folder, before it opens the drive: from a
// working folder other than the cue's it must still find the data file and go on to the (missing) drive.
TEST_F(BurnerTool, VcdBurnerFindsTheDataFileTheCueNames)
{
    TempFolder disc;
    ASSERT_EQ(std::system(("cd '" + disc.root() + "' && ffmpeg -v error -f lavfi -i testsrc=size=352x288:rate=25 " +
                           "-f lavfi -i sine -t 5 -target pal-vcd a.mpg && vcdimager -t vcd2 -c show.cue -b show.bin " +
                           "a.mpg >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_NE(readFile(disc.root() + "/show.cue").find("FILE \"show.bin\""), std::string::npos);
    ASSERT_NE(fs::current_path(), fs::path(disc.root()));

    EXPECT_EQ(run(KX_BURNER_FILE, "B \"/dev/tovari-no-drive\" \"" + disc.root() + "/show.cue\""), 4u);
    EXPECT_EQ(operations(), "8:3 4:3 9:3");
    EXPECT_EQ(allTexts().find("Cannot open data file"), std::string::npos) << allTexts();
    EXPECT_NE(allTexts().find("Unable to open SCSI device /dev/tovari-no-drive"), std::string::npos) << allTexts();
}

// A failed image or burn says why, in one reason report before its failure: what could not be done and the
// programs' own first word on it (or why they did not run). Real programs where they fail by themselves; stand-ins
// for a missing program and a disc too small.
TEST_F(BurnerTool, FailuresSayWhy)
{
    TempFolder bin;
    const std::string onlyGenisoimage = bin.root() + "/only-genisoimage";
    fs::create_directories(onlyGenisoimage);
    fs::create_symlink(CommandOutput("command -v genisoimage | tr -d '\\n'"), onlyGenisoimage + "/genisoimage");
    const std::string smallDisc = bin.root() + "/small-disc";
    fs::create_directories(smallDisc);
    std::ofstream(smallDisc + "/xorriso") << "#!/bin/sh\ncat > /dev/null\n"
                                          << "echo 'libburn : SORRY : Image size 1234s exceeds free space on media "
                                             "1000s' >&2\nexit 1\n";
    fs::permissions(smallDisc + "/xorriso", fs::perms::owner_all);
    // A genisoimage that hangs, and one that writes without end.
    const auto standIn = [&](const std::string& name, const char* script) {
        const std::string folder = bin.root() + "/" + name;
        fs::create_directories(folder);
        std::ofstream(folder + "/genisoimage") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(folder + "/genisoimage", fs::perms::owner_all);
        return folder + ":" + std::getenv("PATH");
    };
    const std::string hanging = standIn("hanging", "exec sleep 1000");
    const std::string flooding = standIn("flooding", "exec yes 'Scanning garbage'");
    const std::string path = std::getenv("PATH");
    ShortFolder folder;
    const std::string drive = "stdio:" + folder.path() + "/d.img";

    const struct {
        const char* name;
        std::string path;
        std::string command;
        const char* operations;
        std::string reason;      // its start: the programs' own words run on
        const char* scale = "1"; // of the programs' time limits: a hanging program meets its limit at once
    } kCases[] = {
        {"image into a missing folder", path, "I \"/tovari-missing/show.iso\" \"" + dvd() + "\" \"SHOW\"",
         "8:2 4:2 9:2",
         "Cannot make the image '/tovari-missing/show.iso': genisoimage: No such file or directory. Unable to open "
         "disc image file '/tovari-missing/show.iso'"},
        {"no genisoimage", bin.root(), "I \"" + folder.path() + "/show.iso\" \"" + dvd() + "\" \"SHOW\"", "8:2 4:2 9:2",
         "Cannot make the image '" + folder.path() + "/show.iso': cannot start genisoimage: No such file or directory"},
        {"no xorriso", onlyGenisoimage, "B \"" + drive + "\" \"" + dvd() + "\" \"SHOW\"", "8:3 4:3 9:3",
         "Cannot burn the DVD onto '" + drive + "': cannot start xorriso: No such file or directory"},
        {"a drive that cannot be acquired", path, "B \"/dev/tovari-no-drive\" \"" + dvd() + "\" \"SHOW\"",
         "8:3 4:3 9:3",
         "Cannot burn the DVD onto '/dev/tovari-no-drive': xorriso : FAILURE : Drive address '/dev/tovari-no-drive'"},
        {"a disc too small", smallDisc + ":" + path, "B \"" + drive + "\" \"" + dvd() + "\" \"SHOW\"", "8:3 4:3 9:3",
         "Cannot burn the DVD onto '" + drive +
             "': libburn : SORRY : Image size 1234s exceeds free space on media "
             "1000s"},
        {"a genisoimage that hangs", hanging, "I \"" + folder.path() + "/show.iso\" \"" + dvd() + "\" \"SHOW\"",
         "8:2 4:2 9:2",
         "Cannot make the image '" + folder.path() +
             "/show.iso': genisoimage did not end within its time limit of 1.2 s",
         "0.02"},
        {"a genisoimage that writes without end", flooding,
         "I \"" + folder.path() + "/show.iso\" \"" + dvd() + "\" \"SHOW\"", "8:2 4:2 9:2",
         "Cannot make the image '" + folder.path() +
             "/show.iso': genisoimage did not end within its time limit of 1.2 s",
         "0.02"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        s_reports.clear();
        ScopedEnvironment programs("PATH", c.path);
        ScopedEnvironment scale("TOVARI_TOOL_TIME_SCALE", c.scale);
        EXPECT_EQ(run(KX_BURN_FILE, c.command), 4u) << allTexts();
        EXPECT_EQ(operations(), c.operations);
        const std::vector<std::string> reasons = texts(kBurnReportReason);
        ASSERT_EQ(reasons.size(), 1u) << allTexts();
        EXPECT_EQ(reasons[0].substr(0, c.reason.size()), c.reason);
        EXPECT_FALSE(fs::exists(folder.path() + "/show.iso"));
    }
    // The tool's memory stayed bounded whatever its programs wrote.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kB at the peak of the largest tool";

    // A cancelled run has no reason to give.
    s_reports.clear();
    s_percentAnswer = 0;
    EXPECT_EQ(run(KX_BURN_FILE, "B \"" + drive + "\" \"" + dvd() + "\" \"SHOW\""), 5u);
    EXPECT_EQ(texts(kBurnReportReason), std::vector<std::string>{});
}

} // namespace
