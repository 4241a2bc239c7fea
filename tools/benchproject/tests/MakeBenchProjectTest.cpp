// The benchmark project maker program: a quiet success (one line on standard output, nothing on standard error),
// music it cannot measure refused with the probe's own words, and FFmpeg left out of its start; and the benchmark's
// one-process slideshow, which writes the same project and makes its movie. Both save two motions into their program
// folder's registry, so they run on a program folder of its own.
#include <platform/testing/CommandOutput.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <tools/common/tests/ToolRun.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class MakeBenchProjectTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Links to what the build's program folder holds, with a registry and a log of its own.
        const fs::path built = fs::path(MAKE_BENCH_PROJECT_FILE).parent_path();
        fs::create_directories(m_program);
        for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
            const std::string name = entry.path().filename().string();
            if (name == "log")
                continue;
            if (name == "registry")
                fs::copy(entry.path(), m_program / name, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), m_program / name);
        }
        fs::create_directories(m_pictures);
        for (const char* name : {"01.jpg", "02.jpg"})
            ASSERT_EQ(CommandOutput("ffmpeg -v error -y -f lavfi -i color=c=teal:s=1920x1080 -frames:v 1 '" +
                                    (m_pictures / name).string() + "' && echo made"),
                      "made\n");
        ASSERT_EQ(
            CommandOutput("ffmpeg -v error -y -f lavfi -i sine=duration=3 '" + m_music.string() + "' && echo made"),
            "made\n");
    }
    // The slideshow program on the fixture: the project written into m_out, the movie asked for at `movie`.
    ToolRun runSlideshow(const fs::path& movie, const std::string& more = "") const
    {
        return RunTool((m_program / "BenchSlideshow").string(),
                       "--pics '" + m_pictures.string() + "' --music '" + m_music.string() +
                           "' --format dvd --count 2 " + "--out '" + m_out.string() + "' --movie '" + movie.string() +
                           "' " + more,
                       m_root.root());
    }
    ToolRun run(const fs::path& music) const
    {
        return RunTool((m_program / "MakeBenchProject").string(),
                       "--pics '" + m_pictures.string() + "' --music '" + music.string() + "' --format dvd --count 2 " +
                           "--out '" + m_out.string() + "'",
                       m_root.root());
    }

    TempFolder m_root;
    const fs::path m_program = m_root.root() + "/program";
    const fs::path m_pictures = m_root.root() + "/pics";
    const fs::path m_music = m_root.root() + "/music.wav";
    const fs::path m_out = m_root.root() + "/bench";
    ScopedEnvironment m_programFolder{"TOVARI_PROGRAM_DIR", m_program.string()};
    ScopedEnvironment m_userFolder{"TOVARI_USER_DIR", m_root.root() + "/user"};
};

} // namespace

// The project is written with one line on standard output and nothing on standard error: neither the probe's
// nor the engine's lines reach the terminal when all went well.
TEST_F(MakeBenchProjectTool, WritesTheProjectQuietly)
{
    const ToolRun result = run(m_music);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, "Bench project: " + (m_out / "Bench.xml").string() + "\n");
    EXPECT_TRUE(fs::exists(m_out / "Bench.xml"));
}

// Music the probe cannot measure: exit 4, the tool's reason and, before it, what the probe said of the file.
TEST_F(MakeBenchProjectTool, SaysWhyTheMusicCannotBeMeasured)
{
    const fs::path garbage = m_root.root() + "/noise.mp3";
    std::ofstream(garbage) << "this is no sound";
    const ToolRun result = run(garbage);
    EXPECT_EQ(result.exit_code, 4) << result.output << result.errors;
    const size_t reason = result.errors.find("the music '" + garbage.string() + "' cannot be measured (see above)");
    ASSERT_NE(reason, std::string::npos) << result.errors;
    EXPECT_LT(result.errors.find("MakeBenchProject: Probity: Cannot open '" + garbage.string() + "'"), reason)
        << result.errors;
    EXPECT_FALSE(fs::exists(m_out / "Bench.xml"));
}

// A probe that cannot be loaded (here a library file that is no library) is music that cannot be measured: exit
// 4, with the loader's words before the reason, and no project.
TEST_F(MakeBenchProjectTool, SaysWhyTheProbeCannotBeLoaded)
{
    fs::remove(m_program / "libProbity.so");
    std::ofstream(m_program / "libProbity.so") << "no library";
    const ToolRun result = run(m_music);
    EXPECT_EQ(result.exit_code, 4) << result.output << result.errors;
    const size_t reason = result.errors.find("the music '" + m_music.string() + "' cannot be measured (see above)");
    ASSERT_NE(reason, std::string::npos) << result.errors;
    const size_t loader = result.errors.find("MakeBenchProject: the probe Probity.dll cannot be used: " +
                                             (m_program / "libProbity.so").string());
    EXPECT_LT(loader, reason) << result.errors;
    EXPECT_FALSE(fs::exists(m_out / "Bench.xml"));
}

// FFmpeg's libraries (some 130 with theirs) are loaded with the probe when the music is measured, on a thread of
// their own, and Qt with the transition library, never at the program's start: an engine function that pulls the
// music tools back into the program, or an engine object with a bitmap made when the program loads, would put them
// back at its start, before main(), where nothing else can run beside them.
TEST_F(MakeBenchProjectTool, LoadsFFmpegAndQtOnlyWithThePlugIns)
{
    const std::string loaded = CommandOutput("ldd '" + std::string(MAKE_BENCH_PROJECT_FILE) + "'");
    ASSERT_NE(loaded.find("libtovari_win32.so"), std::string::npos) << loaded;
    for (const char* library : {"libProbity.so", "libTunewick.so", "libavcodec.so", "libavformat.so", "libQuorrel.so",
                                "libtovari_gdiplus.so", "libQt6Gui.so"}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(loaded.find(library), std::string::npos) << loaded;
    }
}

// The one-process slideshow writes the project and makes its movie where --movie asks: a whole MPEG-2 program
// stream of the disc size, nothing left under the album's own name in the project folder.
TEST_F(MakeBenchProjectTool, SlideshowMakesTheMovieOfTheProjectItWrites)
{
    const fs::path movie = m_root.root() + "/movie.mpg";
    const ToolRun result = runSlideshow(movie);
    ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_NE(result.output.find("Bench project: " + (m_out / "Bench.xml").string() + "\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Done: the movie is " + movie.string()), std::string::npos) << result.output;
    const std::string video = CommandOutput("ffprobe -v error -select_streams v:0 -show_entries "
                                            "stream=codec_name,width,height -of csv=p=0 '" +
                                            movie.string() + "'");
    EXPECT_EQ(video.rfind("mpeg2video,720,480", 0), 0u) << video;
    EXPECT_FALSE(fs::exists(m_out / "Bench.MPG"));
}

// A file already at --movie stops the run before it encodes unless --overwrite is given, and stays as it was.
TEST_F(MakeBenchProjectTool, SlideshowKeepsAFileAtTheMoviesNameWithoutOverwrite)
{
    const fs::path movie = m_root.root() + "/movie.mpg";
    std::ofstream(movie) << "somebody's file";
    const ToolRun result = runSlideshow(movie);
    EXPECT_EQ(result.exit_code, 6) << result.output << result.errors;
    EXPECT_NE(result.errors.find("BenchSlideshow: '" + movie.string() + "' is already there"), std::string::npos)
        << result.errors;
    std::ifstream kept(movie);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "somebody's file");
}
