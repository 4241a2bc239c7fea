// The burner tools' command lines and what they read from the programs' output.
#include <outside/tools/BurnerPrograms.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

TEST(BurnerPrograms, DrivesFromXorrisoAndTheVariable)
{
    const struct {
        const char* line;
        std::optional<std::string> drive;
    } lines[] = {
        {"0  -dev '/dev/sr0' rwrw-- :  'HL-DT-ST' 'DVDRAM GH24NSD1'", "/dev/sr0"},
        {"1  -dev '/dev/sg3' rwrw-- :  'TSSTcorp' 'CDDVDW'", "/dev/sg3"},
        {"Beginning to scan for devices ...", std::nullopt},
        {"xorriso : SORRY : No drives found", std::nullopt},
        {"-dev ''", std::nullopt},
        {"-dev '/dev/sr0", std::nullopt},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(XorrisoDeviceName(c.line), c.drive);
    }
    EXPECT_EQ(ConfiguredDrives(nullptr), Strings{});
    EXPECT_EQ(ConfiguredDrives(""), Strings{});
    EXPECT_EQ(ConfiguredDrives(" stdio:/tmp/a.img ;;/dev/sr1; "), (Strings{"stdio:/tmp/a.img", "/dev/sr1"}));
}

// The programs' lines that say what went wrong, as against their notes, warnings and progress.
TEST(BurnerPrograms, ProblemLines)
{
    const struct {
        const char* line;
        bool problem;
    } kLines[] = {
        {"libburn : FAILURE : Cannot access '/dev/sr9' as SG_IO CDROM drive", true},
        {"libburn : SORRY : Cannot write desired amount of 32768 bytes. : No space left on device", true},
        {"ERROR: Cannot open data file \"show.bin\": No such file or directory", true},
        {"genisoimage: No such file or directory. Unable to open disc image file '/x/show.iso'.", true},
        {"xorriso : NOTE : Gave up -outdev ''", false},
        {"I: -input-charset not specified, using utf-8 (detected in locale settings)", false},
        {" 45.12% done, estimate finish Mon Dec 14 06:40:00 2026", false},
        {"WARNING: Track 2: Length is shorter than 4 seconds.", false},
        {"Total extents written = 1234", false},
    };
    for (const auto& c : kLines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(IsProblemLine(c.line), c.problem);
    }
}

// genisoimage refuses a label longer than 32 bytes: it is cut there, never inside a character.
TEST(BurnerPrograms, VolumeLabelIsCutToThirtyTwoBytes)
{
    EXPECT_EQ(VolumeLabel("MY_SHOW"), "MY_SHOW");
    EXPECT_EQ(VolumeLabel(std::string(40, 'A')), std::string(32, 'A'));
    // 31 bytes, then a two-byte character that would end past 32.
    EXPECT_EQ(VolumeLabel(std::string(31, 'A') + "\xC3\xA9" + "B"), std::string(31, 'A'));
    EXPECT_TRUE(IsPseudoDrive("stdio:/tmp/disc.img"));
    EXPECT_FALSE(IsPseudoDrive("/dev/sr0"));
}

// The image and the burn take the same genisoimage arguments, which leave out everything at the folder's top but
// VIDEO_TS and AUDIO_TS (the default image file lies there, and the project when the output folder is its folder),
// and the burn streams the image into xorriso. cdrdao runs in the cue's folder.
TEST(BurnerPrograms, CommandLines)
{
    const TempFolder temp;
    const fs::path folder = temp.root();
    fs::create_directories(folder / "VIDEO_TS");
    std::ofstream(folder / "show.iso") << "old image";
    std::ofstream(folder / "OLD.ISO") << "older image";
    std::ofstream(folder / "VIDEO_TS" / "VIDEO_TS.IFO") << "ifo";
    fs::create_directories(folder / "AUDIO_TS");
    fs::create_directories(folder / "Temp");
    std::ofstream(folder / "show.pxml") << "project";
    const std::string f = folder.string();

    const Strings image{"genisoimage", "-dvd-video", "-V", "SHOW",          "-x", f + "/OLD.ISO",
                        "-x",          f + "/Temp",  "-x", f + "/show.iso", "-x", f + "/show.pxml"};
    Strings expected = image;
    expected.insert(expected.end(), {"-o", "/out/show.iso", f});
    EXPECT_EQ(IsoImageCommand("/out/show.iso", f, "SHOW").m_Arguments, expected);
    // Names that would read as options are handed over as files of the working folder.
    expected = {"genisoimage", "-dvd-video", "-V", "SHOW", "-o", "./-x.iso", "./-out"};
    EXPECT_EQ(IsoImageCommand("-x.iso", "-out", "SHOW").m_Arguments, expected);
    EXPECT_EQ(BurnCueCommand("/dev/sr0", "-show.cue").m_Arguments,
              (Strings{"cdrdao", "write", "--device", "/dev/sr0", "./-show.cue"}));
    expected = image;
    expected.insert(expected.end(), {"-print-size", "-quiet", f});
    EXPECT_EQ(IsoImageSizeCommand(f, "SHOW").m_Arguments, expected);

    const std::vector<ChildCommand> burn = BurnDvdCommands("stdio:/tmp/disc.img", f, "SHOW", 1474560);
    ASSERT_EQ(burn.size(), 2u);
    expected = image;
    expected.push_back(f);
    EXPECT_EQ(burn[0].m_Arguments, expected);
    EXPECT_EQ(burn[1].m_Arguments, (Strings{"xorriso", "-as", "cdrecord", "-v", "dev=stdio:/tmp/disc.img",
                                            "blank=as_needed", "tsize=1474560", "-"}));

    EXPECT_EQ(ListDrivesCommand().m_Arguments, (Strings{"xorriso", "-devices"}));
    EXPECT_EQ(DiscInfoCommand("/dev/sr0").m_Arguments, (Strings{"xorriso", "-outdev", "/dev/sr0", "-toc"}));
    const ChildCommand cue = BurnCueCommand("/dev/sr0", "/out/show.cue");
    EXPECT_EQ(cue.m_Arguments, (Strings{"cdrdao", "write", "--device", "/dev/sr0", "/out/show.cue"}));
    EXPECT_EQ(cue.m_Folder, "/out");
}

} // namespace
