// Output runs through the engine's composition, the real frame source and encoder: the job messages the GUI
// sees, cancel, the refusals and the disc and device steps that are not available yet.
#include "LogCapture.h"
#include "ProjectFixtures.h"

#include <engine/CurrentProject.h>
#include <engine/JobState.h>
#include <engine/MainGraph.h>
#include <engine/MainWindow.h>
#include <engine/OutputRun.h>
#include <engine/Startup.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/com/Com.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <platform/testing/CommandOutput.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text; // job titles and job messages, copied while they are valid
};

std::vector<Received> s_received;
// Set once a job has reported progress above 0: the run is in the middle of an album.
bool s_underWay = false;

int recordingProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    Received received {message, wParam, lParam, {}};
    if (message == CM_SET_PROGRESS && wParam > 0)
        s_underWay = true;
    if (message == CM_JOB_MESSAGE)
        received.text = reinterpret_cast<const char*>(wParam);
    if (message == CM_JOB_ADD)
        received.text = ToUtf8(reinterpret_cast<const WCHAR*>(wParam));
    s_received.push_back(received);
    return 1;
}

// "codec_name,width,height,r_frame_rate,nb_read_frames" of the video, "codec_name,sample_rate" of the audio.
std::string probe(const std::string& file, const char* stream, const char* entries)
{
    std::string text = CommandOutput(std::string("ffprobe -v error -count_frames -select_streams ") + stream +
                           " -show_entries stream=" + entries + " -of csv=p=0 '" + file + "'");
    while (!text.empty() && (text.back() == '\n' || text.back() == ','))
        text.pop_back();
    return text;
}

bool mentions(const LogCapture& log, const std::string& text)
{
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class OutputRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_DisplayWidth = 1024;
        g_DisplayHeight = 768;
        ASSERT_TRUE(g_hwndMain || InitInstance());
        ASSERT_TRUE(LoadHintFile((ProgramFolder() + u"/pictrelle.xml").c_str(), u"pictrelle"));
    }
    void SetUp() override
    {
        s_received.clear();
        s_underWay = false;
        SetPictrelleMessageProc(recordingProc);
    }
    void TearDown() override
    {
        SetPictrelleMessageProc(nullptr);
        ReleaseCurrentProject();
        FreeRec(m_disk);
    }

    // A project of `out_format` whose albums last the given seconds, one colour item each.
    void makeProject(int out_format, const std::vector<std::pair<std::u16string, INT64>>& albums)
    {
        m_disk = NewRec<DiskRec>();
        SettingRec& s = m_disk->m_Setting;
        s.m_OutFormat = out_format;
        CopyText(s.m_Name, u"show");
        CopyText(s.m_ProjectPath, ToUtf16(m_folder.root() + "/project/"));
        CopyText(s.m_OutPath, ToUtf16(m_folder.root() + "/out/"));
        s.m_PlayMode = 0;
        if (out_format == kOutDvd) {
            s.m_DefaultFormat = 8;
            s.m_DefaultNorm = 2;
            s.m_DefaultAspect = 2;
            s.m_NoMenu = 1;
            s.m_VideoFourCC = MakeFourCC('M', 'P', 'G', '2');
            s.m_AudioFourCC = MakeFourCC('M', 'P', '2', ' ');
        } else {
            s.m_Width = 160;
            s.m_Height = 120;
            s.m_FrameRateA = 10;
            s.m_FrameRateB = 1;
            s.m_VideoFourCC = out_format == 6 ? MakeFourCC('W', 'M', 'V', '2') : MakeFourCC('H', '2', '6', '4');
            s.m_AudioFourCC = out_format == 6 ? MakeFourCC('W', 'M', 'A', ' ') : MakeFourCC('A', 'A', 'C', ' ');
        }
        for (const auto& [name, tenths] : albums) {
            SlideRec* slide = AddItem(m_disk->m_Slides);
            CopyText(slide->m_Name, name);
            MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
            item->m_Type = kMediaColor;
            item->m_Length = tenths * 1000000;
            item->m_Parameter = new ColorRec {0xFF336699u, 0, 0, 0};
        }
        SetDisk(m_disk);
    }

    // Delivers the engine's messages until the run has completed.
    static void pumpUntilComplete()
    {
        while (!completed() || g_JobState.m_bRunning.load()) {
            MSG message;
            if (GetMessageW(&message, nullptr, 0, 0) <= 0)
                return;
            DispatchMessageW(&message);
        }
    }
    static bool completed()
    {
        for (const Received& r : s_received) {
            if (r.message == CM_JOB_COMPLETE)
                return true;
        }
        return false;
    }
    static std::vector<Received> of(UINT message)
    {
        std::vector<Received> found;
        for (const Received& r : s_received) {
            if (r.message == message)
                found.push_back(r);
        }
        return found;
    }
    std::string out(const std::string& name) const { return m_folder.root() + "/out/" + name; }

    TempFolder m_folder;
    DiskRec* m_disk = nullptr;
};

// A movie kind: one file per album named from the album, jobs in order with progress rising to 100 in each,
// and a completion with the main output's bit.
TEST_F(OutputRun, MovieKindMakesOneFilePerAlbumWithJobsInOrder)
{
    makeProject(6, {{u"Summer", 12}, {u"", 45}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    std::vector<UINT> sequence;
    for (const Received& r : s_received) {
        if (r.message != CM_SET_PROGRESS && r.message != CM_JOB_MESSAGE)
            sequence.push_back(r.message);
    }
    EXPECT_EQ(sequence, (std::vector<UINT> {CM_JOB_ADD_BEGIN, CM_JOB_ADD, CM_JOB_ADD, CM_JOB_ADD_END, CM_JOB_BEGIN,
                                            CM_JOB_OK, CM_JOB_BEGIN, CM_JOB_OK, CM_JOB_COMPLETE}));
    const std::vector<Received> added = of(CM_JOB_ADD);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].text, "Album \"Summer\"");
    EXPECT_EQ(added[0].lParam, 5); // 1.2 s is announced with the minimum
    EXPECT_EQ(added[1].lParam, 5);
    EXPECT_EQ(of(CM_JOB_ADD_END)[0].wParam, 2u);
    const std::vector<Received> messages = of(CM_JOB_MESSAGE);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Encoding " + out("Summer.WMV"));
    EXPECT_EQ(messages[1].text, "Encoding " + out("slide2.WMV"));

    // Between each CM_JOB_BEGIN and its CM_JOB_OK: 0 first, then rising, ending at 100 (the window passes
    // the last frame's 103 on as 100).
    std::vector<WPARAM> progress;
    for (const Received& r : s_received) {
        if (r.message == CM_JOB_BEGIN)
            progress.clear();
        if (r.message == CM_SET_PROGRESS)
            progress.push_back(r.wParam);
        if (r.message == CM_JOB_OK) {
            SCOPED_TRACE(r.wParam);
            ASSERT_GE(progress.size(), 3u);
            EXPECT_EQ(progress.front(), 0u);
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            const auto full = std::find(progress.begin(), progress.end(), 100u);
            EXPECT_EQ(std::adjacent_find(progress.begin(), full), full);
            EXPECT_EQ(progress.back(), 100u);
        }
    }
    const Received complete = of(CM_JOB_COMPLETE)[0];
    EXPECT_EQ(complete.wParam, 1u);
    EXPECT_EQ(complete.lParam, static_cast<LPARAM>(kResultMainOutput));
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Success]"));

    // Frames 0..N with at least three seconds: 1.2 s at 10 frames/s gives 31, 4.5 s gives 46.
    EXPECT_EQ(probe(out("Summer.WMV"), "v:0", "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "wmv2,160,120,10/1,31");
    EXPECT_EQ(probe(out("slide2.WMV"), "v:0", "nb_read_frames"), "46");
    EXPECT_EQ(probe(out("slide2.WMV"), "a", "codec_name"), "");
}

// Cancelled in the middle of an album: completion with the cancelled bit, no job failure, no file left
// under the album's name, and the running mark cleared.
TEST_F(OutputRun, CancelInTheMiddleOfAnAlbum)
{
    makeProject(5, {{u"Long", 6000}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    while (!s_underWay) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    EXPECT_TRUE(CancelProgress());
    pumpUntilComplete();

    EXPECT_TRUE(of(CM_JOB_FAIL).empty());
    EXPECT_TRUE(of(CM_JOB_OK).empty());
    const Received complete = of(CM_JOB_COMPLETE)[0];
    EXPECT_EQ(complete.lParam & static_cast<LPARAM>(kResultCancelled), static_cast<LPARAM>(kResultCancelled));
    EXPECT_EQ(complete.lParam & static_cast<LPARAM>(kResultMainOutput), 0);
    EXPECT_FALSE(std::filesystem::exists(out("Long.MP4")));
    EXPECT_EQ(g_JobState.m_bRunning.load(), 0u);
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Canceled]"));
    EXPECT_EQ(g_pStillspring, nullptr);
}

// A DVD streams its album and the blank stream, then fails at the authoring step, which is not available:
// a job failure and no main-output bit, never a success.
TEST_F(OutputRun, DvdStreamsItsAlbumsThenFailsClearlyAtAuthoring)
{
    makeProject(kOutDvd, {{u"Trip", 20}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    EXPECT_EQ(of(CM_JOB_ADD).size(), 3u); // album, blank, authoring
    EXPECT_EQ(of(CM_JOB_OK).size(), 2u);
    const std::vector<Received> failed = of(CM_JOB_FAIL);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].wParam, 2u);
    EXPECT_EQ(failed[0].lParam, 2);
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, 0);
    EXPECT_TRUE(log.has("DVD authoring is not available in this build"));
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));

    // The album stream stays in the temporary folder: DVD video with 48 kHz sound (silence), three seconds.
    const std::string stream = m_folder.root() + "/project/Temp/slide1.mpg";
    EXPECT_EQ(probe(stream, "v:0", "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "mpeg2video,720,480,30000/1001,90");
    EXPECT_EQ(probe(stream, "a:0", "codec_name,sample_rate"), "mp2,48000");
}

// The copy into an iPod is not available: its job fails, the movie itself is done.
TEST_F(OutputRun, IpodCopyFailsAsAJob)
{
    makeProject(5, {{u"Pod", 10}});
    m_disk->m_Setting.m_DeviceMode = 1;
    m_disk->m_Setting.m_SaveToDevice = 1;
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    const std::vector<Received> failed = of(CM_JOB_FAIL);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].wParam, 1u);
    EXPECT_EQ(failed[0].lParam, 0);
    const Received complete = of(CM_JOB_COMPLETE)[0];
    EXPECT_EQ(complete.wParam, 1u | kResultBurnOrCopy);
    EXPECT_EQ(complete.lParam, static_cast<LPARAM>(kResultMainOutput));
    EXPECT_TRUE(log.has("The copy into an iPod is not available in this build"));
    EXPECT_TRUE(log.has("FAILED translate"));
    EXPECT_TRUE(std::filesystem::exists(out("Pod.MP4")));
}

TEST_F(OutputRun, ASecondRunWhileOneRunsIsRefused)
{
    makeProject(6, {{u"One", 10}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    EXPECT_EQ(CreateDiskImage(), 0);
    pumpUntilComplete();
    EXPECT_TRUE(log.has("An output run is already under way: the new one is refused"));
    EXPECT_EQ(of(CM_JOB_COMPLETE).size(), 1u);
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput));
}

// A thread that cannot start COM still completes, so the GUI never waits for ever.
TEST_F(OutputRun, ComFailureOnTheThreadStillCompletes)
{
    makeProject(6, {{u"One", 10}});
    LogCapture log;
    SetCoInitializeFailureForTesting(static_cast<HRESULT>(0x80010106u));
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    SetCoInitializeFailureForTesting(S_OK);

    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].message, CM_JOB_COMPLETE);
    EXPECT_EQ(s_received[0].lParam, 0);
    EXPECT_EQ(g_JobState.m_bRunning.load(), 0u);
    EXPECT_FALSE(std::filesystem::exists(out("One.WMV")));
}

TEST_F(OutputRun, WithoutAProjectNothingStarts)
{
    LogCapture log;
    EXPECT_EQ(CreateDiskImage(), 0);
    EXPECT_TRUE(log.has("NOT Load XML !!!"));
}

} // namespace

namespace {

// Seconds of a stream's duration as ffprobe reads it from the container.
double durationOf(const std::string& file, const char* stream)
{
    return std::stod("0" + probe(file, stream, "duration"));
}

// The mean level of a file's sound in dB, as ffmpeg's astats measures it.
double rmsLevelOf(const std::string& file)
{
    const std::string text = CommandOutput("ffmpeg -v info -i '" + file +
                                           "' -af astats=measure_perchannel=none -f null - 2>&1");
    const std::string key = "RMS level dB: ";
    const size_t at = text.rfind(key);
    return at == std::string::npos ? 0.0 : std::stod(text.substr(at + key.size()));
}

} // namespace

class OutputMusic : public OutputRun {
protected:
    // One music item of `file`, placed from 0 to `seconds`, in the last album's one music track.
    void addMusic(const std::string& file, double seconds)
    {
        SlideRec& slide = *m_disk->m_Slides.m_Items[m_disk->m_Slides.m_Count - 1];
        slide.m_Option.m_CutAudio = 1;
        slide.m_Body.m_Audio = NewRec<AudioRec>();
        TrackRec* track = AddItem(slide.m_Body.m_Audio->m_Tracks);
        MusicRec* music = AddItem(track->m_Music);
        CopyText(music->m_File, ToUtf16(file));
        music->m_Length = static_cast<INT64>(seconds * 10000000);
        music->m_TimeStop = music->m_Length;
        music->m_Volume = 100;
    }
    // Albums of one colour item each, the last one with three items of 1.5 s each.
    void makeAlbumOfThree(std::vector<std::pair<std::u16string, INT64>> albums = {})
    {
        albums.emplace_back(u"Tune", 15);
        makeProject(5, albums);
        SlideRec& slide = *m_disk->m_Slides.m_Items[m_disk->m_Slides.m_Count - 1];
        for (int i = 0; i < 2; ++i) {
            MediaRec* item = AddItem(slide.m_Body.m_Video.m_Media);
            item->m_Type = kMediaColor;
            item->m_Length = 15000000;
            item->m_Parameter = new ColorRec {0xFF993366u, 0, 0, 0};
        }
    }
};

// The album's music is cut to the album's length, or looped up to it, and keeps the fixture's level.
TEST_F(OutputMusic, MusicRunsTheAlbumsLengthAtItsLevel)
{
    struct Case {
        const char* what;
        int seconds;
        int cut;
        int loop;
    };
    for (const Case& c : {Case {"6 s cut", 6, 1, 0}, Case {"1 s looped", 1, 0, 1}}) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        const std::string music = m_folder.root() + "/tone" + std::to_string(c.seconds) + ".wav";
        ASSERT_EQ(CommandOutput("ffmpeg -v error -f lavfi -i 'sine=frequency=440:sample_rate=48000:duration=" +
                                std::to_string(c.seconds) + "' -af volume=0.5 '" + music + "' && echo ok"),
                  "ok\n");
        makeAlbumOfThree();
        addMusic(music, c.seconds);
        SlideRec& slide = *m_disk->m_Slides.m_Items[0];
        slide.m_Option.m_CutAudio = c.cut;
        slide.m_Option.m_LoopAudio = c.loop;
        LogCapture log;
        ASSERT_EQ(CreateDiskImage(), 1);
        pumpUntilComplete();

        ASSERT_EQ(of(CM_JOB_OK).size(), 1u);
        EXPECT_TRUE(of(CM_JOB_FAIL).empty());
        const std::string movie = out("Tune.MP4");
        EXPECT_EQ(probe(movie, "a:0", "codec_name"), "aac");
        const double video = durationOf(movie, "v:0");
        EXPECT_NEAR(video, 4.6, 0.05); // frames 0..45 of a 4.5 s album
        EXPECT_NEAR(durationOf(movie, "a:0"), video, 0.1); // one frame at 10 frames/s
        EXPECT_NEAR(rmsLevelOf(music), -27.1, 0.5); // lavfi's sine (1/8 of full scale) at half volume
        EXPECT_NEAR(rmsLevelOf(movie), rmsLevelOf(music), 1.0);
    }
}

// A music file that cannot be loaded fails its album and ends the run with an error, the file named in the
// log; the album before it is done.
TEST_F(OutputMusic, MissingMusicFailsTheAlbum)
{
    const std::string music = m_folder.root() + "/gone.mp3";
    makeAlbumOfThree({{u"Fine", 10}});
    addMusic(music, 6);
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    EXPECT_EQ(of(CM_JOB_OK).size(), 1u);
    const std::vector<Received> failed = of(CM_JOB_FAIL);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].wParam, 1u);
    EXPECT_EQ(failed[0].lParam, 2);
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, 0);
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));
    EXPECT_TRUE(mentions(log, "gone.mp3"));
    EXPECT_TRUE(mentions(log, "FAILED(hr=0x"));
}
