// The movie made from the output window as a user makes it: build/bin/Tovari started on a fixture project with the
// automatic output switch, the output window's Start pressed with the pointer, and the movie probed with ffprobe;
// and a run cancelled from the same button. Screenshots go to build/screenshots/output-*.png.
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectBuilder.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Text.h>

#include "CompositionFixture.h"
#include "ProgramRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

// The output window, its "open the folder" box and its start (and cancel) button.
constexpr int kMakerWidth = 530;
constexpr int kMakerHeight = 331;
constexpr POINT kOpenFolderBox{36, 242};
constexpr POINT kStartButton{442, 262};
// The OK button of a message box of one button, and the Yes of a Yes/No box.
constexpr POINT kOkOfOk{200, 145};
constexpr POINT kYesOfYesNo{159, 145};
constexpr int kMessageBoxWidth = 399;
constexpr int kMessageBoxHeight = 216;

constexpr UINT fourcc(const char (&code)[5])
{
    return UINT(uint8_t(code[0])) | UINT(uint8_t(code[1])) << 8 | UINT(uint8_t(code[2])) << 16 |
           UINT(uint8_t(code[3])) << 24;
}

std::string shell(const std::string& command)
{
    std::string output = CommandOutput(command);
    while (!output.empty() && (output.back() == '\n' || output.back() == ','))
        output.pop_back();
    return output;
}

// The fixture album of 320 x 240 pictures at 10 frames/s with 12 s of a tone as its music, `extra` more pictures of
// 2 s each after it, as an MPEG4 movie project named "Fixture" whose movie goes to `folder`/out/.
class OutputRuns : public ProgramRuns {
protected:
    void SetUp() override
    {
        ProgramRuns::SetUp();
        ASSERT_TRUE(InitGdiPlusFunctions());
    }
    void TearDown() override
    {
        FreeRec(m_disk);
        UnInitGdiPlusFunctions();
        ProgramRuns::TearDown();
    }

    fs::path saveProject(int extra)
    {
        m_disk = MakeFixtureAlbum(m_folder.root(), 320, 240);
        MpegRec& body = m_disk->m_Slides.m_Items[0]->m_Body;
        for (int i = 0; i < extra; ++i)
            AddPicture(body, i % 2 ? u"a.png" : u"b.png", 320, 240, 2 * kSecond);
        const std::string tone = m_folder.root() + "/tone.wav";
        EXPECT_EQ(
            std::system(("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=12 -ar 44100 -ac 2 '" + tone + "'")
                            .c_str()),
            0);
        AddMusic(body, ToUtf16(tone), 12 * kSecond, 0);
        SettingRec& setting = m_disk->m_Setting;
        setting.m_OutFormat = 5;
        setting.m_DeviceMode = 1;
        setting.m_VideoFourCC = fourcc("H264");
        setting.m_AudioFourCC = fourcc("AAC ");
        setting.m_Width = 320;
        setting.m_Height = 240;
        setting.m_Quality = 1;
        setting.m_Fidelity = 1;
        CopyText(m_disk->m_Slides.m_Items[0]->m_Name, u"Fixture");
        CopyText(setting.m_OutPath, ToUtf16(m_folder.root() + "/out/"));
        const fs::path project = m_folder.root() + "/fixture.pss";
        EXPECT_EQ(SaveDiskToXmlFile(m_disk, ToUtf16(project.string()).c_str()), 1);
        return project;
    }
    INT64 albumFrames() const { return MpegDuration(m_disk->m_Slides.m_Items[0]->m_Body) * 10 / kSecond; }
    std::string movie() const { return m_folder.root() + "/out/Fixture.MP4"; }

    // The output window of the run, painted, with its folder box cleared (no file manager opens on the display).
    std::string openMaker(const ProgramRun& run, const std::string& screenshot)
    {
        const std::string maker = run.waitForWindowSized(kMakerWidth, kMakerHeight);
        if (maker.empty())
            return maker;
        GrabWhenPainted(maker, screenshot);
        ProgramRun::click(maker, kOpenFolderBox.x, kOpenFolderBox.y);
        return maker;
    }
    // Whether the window has gone within `timeout_s` seconds (half a minute unless said).
    static bool waitUntilGone(const std::string& window, int timeout_s = 30)
    {
        return shell("timeout " + std::to_string(timeout_s) + " sh -c 'while xdotool getwindowgeometry " + window +
                     " >/dev/null 2>&1 && xdotool search --onlyvisible . 2>/dev/null | grep -qx " + window +
                     "; do sleep 0.1; done; echo gone'") == "gone";
    }

    TempFolder m_folder;
    DiskRec* m_disk = nullptr;
};

TEST_F(OutputRuns, StartMakesTheMovieAndSaysSo)
{
    const fs::path project = saveProject(0);
    ProgramRun run(m_bin, u"\"" + ToUtf16(project.string()) + u"\" /P:01");
    const std::string maker = openMaker(run, "output-window.png");
    ASSERT_FALSE(maker.empty()) << "the output window opens on the automatic output";
    ProgramRun::click(maker, kStartButton.x, kStartButton.y);
    ASSERT_TRUE(waitForLog("Now to CreateDvdImage")) << "the run starts";
    testkit::GrabScreen("output-running.png");

    const std::string box = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(box.empty()) << "the run's outcome is told";
    testkit::GrabScreen("output-done.png");
    EXPECT_NE(log().find("Exit CreateDvdImage [Success]"), std::string::npos);
    ProgramRun::click(box, kOkOfOk.x, kOkOfOk.y);
    EXPECT_TRUE(waitUntilGone(maker)) << "the window closes after the success message";
    run.terminate();
    EXPECT_TRUE(run.waitForExit().has_value());

    ASSERT_TRUE(fs::exists(movie()));
    EXPECT_EQ(shell("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height,r_frame_rate "
                    "-of csv=p=0 '" +
                    movie() + "'"),
              "h264,320,240,10/1");
    const INT64 frames = std::atoll(
        shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 '" +
              movie() + "'")
            .c_str());
    EXPECT_LE(std::llabs(frames - albumFrames()), 1) << frames << " frames for " << albumFrames();
    EXPECT_EQ(shell("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels "
                    "-of csv=p=0 '" +
                    movie() + "'"),
              "aac,44100,2");
}

TEST_F(OutputRuns, ACancelledRunLeavesNoMovieAndNoSuccess)
{
    // Long enough that the cancel comes while the movie is being encoded.
    const fs::path project = saveProject(60);
    ProgramRun run(m_bin, u"\"" + ToUtf16(project.string()) + u"\" /P:01");
    const std::string maker = openMaker(run, "output-cancel-window.png");
    ASSERT_FALSE(maker.empty());
    ProgramRun::click(maker, kStartButton.x, kStartButton.y);
    ASSERT_TRUE(waitForLog("Now to CreateDvdImage"));
    testkit::GrabScreen("output-cancel-running.png");
    ProgramRun::click(maker, kStartButton.x, kStartButton.y);
    EXPECT_TRUE(waitUntilGone(maker)) << "cancel closes the window";
    EXPECT_TRUE(waitForLog("Exit CreateDvdImage [Canceled]"));
    EXPECT_EQ(run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight, 2), "") << "no message after a cancel";
    run.terminate();
    EXPECT_TRUE(run.waitForExit().has_value());
    EXPECT_FALSE(fs::exists(movie())) << "nothing under the movie's name";
}

// A folder where the movie should go makes the engine's job fail after the user agreed to replace "the file": the
// window says so, with the engine's reason, stays open, and never tells success.
TEST_F(OutputRuns, AFailedRunIsToldAndNeverCalledASuccess)
{
    const fs::path project = saveProject(0);
    fs::create_directories(movie());
    ProgramRun run(m_bin, u"\"" + ToUtf16(project.string()) + u"\" /P:01");
    const std::string maker = openMaker(run, "output-fail-window.png");
    ASSERT_FALSE(maker.empty());
    ProgramRun::click(maker, kStartButton.x, kStartButton.y);
    const std::string question = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(question.empty()) << "the replace question";
    ProgramRun::click(question, kYesOfYesNo.x, kYesOfYesNo.y);
    ASSERT_TRUE(waitForLog("Exit CreateDvdImage [Error]"));
    const std::string failure = run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight);
    ASSERT_FALSE(failure.empty()) << "the failure is told";
    testkit::GrabScreen("output-failed.png");
    ProgramRun::click(failure, kOkOfOk.x, kOkOfOk.y);
    EXPECT_EQ(run.waitForWindowSized(kMessageBoxWidth, kMessageBoxHeight, 2), "") << "one message, no success after it";
    EXPECT_FALSE(waitUntilGone(maker, 2)) << "the window stays after a failure";
    EXPECT_TRUE(fs::is_directory(movie())) << "what was there is there";
    run.kill();
}

} // namespace
