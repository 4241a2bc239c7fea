// Output runs through the engine's composition, the real frame source and encoder: the job messages the GUI
// sees, cancel, the refusals, a disc whose authoring tool is missing and the copy into a device.
#include <engine/output/tests/OutputRunFixture.h>
#include <engine/tests/DeviceDatabaseReader.h>

#include <engine/project/ProjectCheck.h>
#include <engine/project/Timeline.h>
#include <platform/base/MediaInterrupt.h>
#include <platform/testing/FileSizeLimit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/win32/TargetLock.h>

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

// Seconds of a movie's length as ffprobe reads it from the container.
double durationOf(const std::string& movie)
{
    return std::stod("0" + CommandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + movie + "'"));
}

// A folder offered to the run as a removable device with the player's database of `tracks` songs, for a project
// whose movie is copied into the device.
struct OfferedDevice {
    OfferedDevice(DiskRec& disk, int tracks)
    {
        disk.m_Setting.m_DeviceMode = 1;
        disk.m_Setting.m_SaveToDevice = 1;
        std::filesystem::create_directories(database.parent_path());
        EXPECT_EQ(WriteFixtureDatabase(database.string(), tracks), "");
    }
    TempFolder folder;
    ScopedEnvironment roots{"TOVARI_DEVICE_ROOTS", folder.root()};
    std::filesystem::path database = std::filesystem::path(folder.root()) / "iPod_Control/iTunes/iTunesDB";
};

// A movie kind: one file per album named from the album, jobs in order with progress rising to 100 in each,
// and a completion with the main output's bit.
TEST_F(OutputRun, MovieKindMakesOneFilePerAlbumWithJobsInOrder)
{
    makeProject(kOutWmv, {{u"Summer", 12}, {u"", 45}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    std::vector<UINT> sequence;
    for (const Received& r : s_received) {
        if (r.message != CM_SET_PROGRESS && r.message != CM_JOB_MESSAGE)
            sequence.push_back(r.message);
    }
    EXPECT_EQ(sequence, (std::vector<UINT>{CM_JOB_ADD_BEGIN, CM_JOB_ADD, CM_JOB_ADD, CM_JOB_ADD_END, CM_JOB_BEGIN,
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
    makeProject(kOutMp4, {{u"Long", 6000}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    cancelPast(0);

    EXPECT_TRUE(of(CM_JOB_OK).empty());
    EXPECT_FALSE(std::filesystem::exists(out("Long.MP4")));
    EXPECT_EQ(g_JobState.m_bRunning.load(), 0u);
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Canceled]"));
    EXPECT_EQ(g_pStillspring, nullptr);
}

// A cancel interrupts the media reads only until the cancelled run has let go of its graph: a reader opened before
// it elsewhere (a preview clip) reads again once the run has ended, and a cancel with no run under way holds none.
TEST_F(OutputRun, ACancelInterruptsMediaReadsOnlyUntilTheRunHasEnded)
{
    const uint64_t opened_before = MediaReadGeneration();
    makeProject(kOutMp4, {{u"Long", 6000}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    cancelPast(0);
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Canceled]"));
    EXPECT_FALSE(MediaReadsInterrupted(opened_before));

    EXPECT_TRUE(CancelProgress());
    EXPECT_FALSE(MediaReadsInterrupted(opened_before)) << "no run, nothing to interrupt";
}

// A DVD streams its album and the blank stream; when its authoring tool is missing from the program folder
// the authoring step fails with the start failure: a job failure and no main-output bit, never a success.
TEST_F(OutputRun, DvdStreamsItsAlbumsThenFailsClearlyWhenTheAuthoringToolIsMissing)
{
    makeProject(kOutDvd, {{u"Trip", 20}});
    WCHAR programFolder[MAX_PATH];
    CopyText(programFolder, FieldText(g_AppPath));
    CopyText(g_AppPath, ToUtf16(m_folder.root() + "/no-tools"));
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    CopyText(g_AppPath, FieldText(programFolder));

    EXPECT_EQ(of(CM_JOB_ADD).size(), 3u); // album, blank, authoring
    EXPECT_EQ(of(CM_JOB_OK).size(), 2u);
    const std::vector<Received> failed = of(CM_JOB_FAIL);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].wParam, 2u);
    EXPECT_EQ(failed[0].lParam, 2);
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, 0);
    EXPECT_TRUE(log.has("FAILED to CreateProcess !!!"));
    EXPECT_TRUE(mentions(log, "FAILED on PictrelleDvdauthor(), FILE:"));
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));

    // The album stream stays in the temporary folder: DVD video with 48 kHz sound (silence), three seconds.
    const std::string stream = m_folder.root() + "/project/Temp/slide1.mpg";
    EXPECT_EQ(probe(stream, "v:0", "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "mpeg2video,720,480,30000/1001,90");
    EXPECT_EQ(probe(stream, "a:0", "codec_name,sample_rate"), "mp2,48000");
}

// Without a device, or with one whose database cannot be opened, the iPod job fails and its message says why
// (the log keeps its lines); the movie itself is done.
TEST_F(OutputRun, AFailedIpodCopySaysWhyInItsJobMessage)
{
    const struct {
        const char* what;
        bool device;
        const char* line;  // the log's line of the failure
        const char* cause; // the start of the job's message
    } cases[] = {
        {"no device", false, "Write to iPod error: Can't find iPod.", "Cannot find an iPod: no removable drive holds"},
        {"no database", true, "Write to iPod error: open DB file failed: ", "Cannot open the iPod's database '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        makeProject(kOutMp4, {{u"Pod", 10}});
        m_disk->m_Setting.m_DeviceMode = 1;
        m_disk->m_Setting.m_SaveToDevice = 1;
        TempFolder device;
        if (c.device)
            std::filesystem::create_directories(std::filesystem::path(device.root()) / "iPod_Control/iTunes");
        ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", device.root());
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
        EXPECT_TRUE(mentions(log, c.line));
        EXPECT_TRUE(log.has("FAILED translate"));
        EXPECT_TRUE(std::filesystem::exists(out("Pod.MP4")));
        // The reason is the copy job's last message before its failure, and a line of the log of its own.
        const auto failure = std::find_if(s_received.begin(), s_received.end(),
                                          [](const Received& r) { return r.message == CM_JOB_FAIL; });
        const auto message = std::find_if(std::make_reverse_iterator(failure), s_received.rend(),
                                          [](const Received& r) { return r.message == CM_JOB_MESSAGE; });
        ASSERT_NE(message, s_received.rend());
        EXPECT_EQ(message->text.rfind(c.cause, 0), 0u) << message->text;
        EXPECT_TRUE(log.has(message->text));
    }
}

// With a device the movie goes into it and the device library lists it with the album's name and length.
TEST_F(OutputRun, IpodCopyPutsTheMovieIntoTheDevice)
{
    makeProject(kOutMp4, {{u"Pod", 20}});
    const OfferedDevice device(*m_disk, 1);
    const std::filesystem::path& database = device.database;
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    EXPECT_TRUE(of(CM_JOB_FAIL).empty());
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput | kResultBurnOrCopy));
    EXPECT_TRUE(log.has("Translate O.K."));
    const ReadDatabase read = ReadDeviceDatabase(database.string());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_EQ(read.tracks[1].title, "Pod");
    EXPECT_EQ(read.tracks[1].location, ":iPod_Control:Music:F23:AAAA.MP4");
    EXPECT_NEAR(read.tracks[1].lengthMs, 1000 * durationOf(out("Pod.MP4")), 1.0);
    EXPECT_TRUE(read.tracks[1].inMasterPlaylist);
    EXPECT_EQ(read.tracks[1].sizeBytes, std::filesystem::file_size(out("Pod.MP4")));
}

TEST_F(OutputRun, ASecondRunWhileOneRunsIsRefused)
{
    makeProject(kOutWmv, {{u"One", 10}});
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
    makeProject(kOutWmv, {{u"One", 10}});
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

// Ctrl-C just as the last job ends finds nothing left to stop: the run reports what it made, and the movie stays.
TEST_F(OutputRun, ACancelAfterTheLastJobLeavesTheRunDone)
{
    makeProject(kOutMp4, {{u"Short", 10}});
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilAJobIsDone();
    EXPECT_TRUE(CancelProgress());
    pumpUntilComplete();

    ASSERT_EQ(of(CM_JOB_COMPLETE).size(), 1u);
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput));
    EXPECT_TRUE(std::filesystem::exists(out("Short.MP4")));
}

// A run whose project fails its check ends before it lists a job, so it has no job to fail, even when the run
// before it was cancelled after finishing a job: each run starts its job count afresh.
TEST_F(OutputRun, ARunThatFailsItsCheckAfterACancelledRunFailsNoJob)
{
    makeProject(kOutMp4, {{u"Short", 10}, {u"Long", 6000}});
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilAJobIsDone();
    EXPECT_TRUE(CancelProgress());
    pumpUntilComplete();
    ASSERT_EQ(of(CM_JOB_COMPLETE)[0].lParam & static_cast<LPARAM>(kResultCancelled),
              static_cast<LPARAM>(kResultCancelled));

    ReleaseCurrentProject();
    FreeRec(m_disk);
    s_received.clear();
    makeProject(9, {{u"Unknown kind", 10}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    EXPECT_TRUE(of(CM_JOB_FAIL).empty());
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].message, CM_JOB_COMPLETE);
    EXPECT_EQ(s_received[0].wParam, 1u);
    EXPECT_EQ(s_received[0].lParam, 0);
    EXPECT_TRUE(log.has("ERROR OutFormat Type, OutFormat=9 !!!"));
    EXPECT_TRUE(log.has("Failed to check disk..."));
    EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));
}

// A movie that another run is writing (another process holds its lock) is refused with the reason in the job's
// message and the log; the other run's movie is left alone. Once that run has ended, the same run goes through.
TEST_F(OutputRun, AMovieAnotherRunWritesIsRefused)
{
    makeProject(kOutMp4, {{u"Holiday", 10}});
    std::filesystem::create_directories(out(""));
    std::ofstream(out("Holiday.MP4")) << "the other run's movie";
    {
        Result<TargetLock> other = TargetLock::acquire(ToUtf16(out("Holiday.MP4")));
        ASSERT_TRUE(other) << other.error().message();
        LogCapture log;
        ASSERT_EQ(CreateDiskImage(), 1);
        pumpUntilComplete();

        const std::string reason = "Cannot write '" + out("Holiday.MP4") + "': another run is writing it now";
        const std::vector<Received> messages = of(CM_JOB_MESSAGE);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, reason);
        EXPECT_TRUE(log.has(reason));
        EXPECT_TRUE(of(CM_JOB_OK).empty());
        EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, 0);
        EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));
        EXPECT_EQ(ReadBytes(out("Holiday.MP4")), "the other run's movie");
    }
    s_received.clear();
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput));
    EXPECT_EQ(probe(out("Holiday.MP4"), "v:0", "nb_read_frames"), "31");
    EXPECT_FALSE(std::filesystem::exists(out("Holiday.MP4.lock")));
}

// A relative or empty output folder is the project file's folder's, never the folder the program started from.
TEST_F(OutputRun, ARelativeOutputFolderLiesInTheProjectsFolder)
{
    makeProject(kOutMp4, {{u"Holiday", 10}});
    CopyText(m_disk->m_Setting.m_OutPath, u"movies/");
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput));
    EXPECT_EQ(probe(m_folder.root() + "/project/movies/Holiday.MP4", "v:0", "nb_read_frames"), "31");
}

TEST_F(OutputRun, AnEmptyOutputFolderIsTheProjectsFolder)
{
    makeProject(kOutMp4, {{u"Holiday", 10}});
    CopyText(m_disk->m_Setting.m_OutPath, u"");
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput));
    EXPECT_EQ(probe(m_folder.root() + "/project/Holiday.MP4", "v:0", "nb_read_frames"), "31");
}

// A movie whose path would not fit its field is refused by name; nothing is written under a cut name.
TEST_F(OutputRun, AMoviePathThatDoesNotFitIsRefusedByName)
{
    makeProject(kOutMp4, {{u"Holiday", 10}});
    // 250 characters of folder: the movie's name takes it past the 259 a path may have.
    const std::string folder = m_folder.root() + "/" + std::string(248 - m_folder.root().size(), 'd') + "/";
    ASSERT_EQ(folder.size(), 250u);
    std::filesystem::create_directories(folder);
    CopyText(m_disk->m_Setting.m_OutPath, ToUtf16(folder));
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    const std::string reason = "Cannot write '" + folder + "Holiday.MP4': the path is longer than 259 characters";
    // The job's message has room for 255 characters; the log takes the reason whole.
    bool said = false;
    for (const Received& message : of(CM_JOB_MESSAGE))
        said = said || (message.text.size() == 255 && reason.starts_with(message.text));
    EXPECT_TRUE(said) << reason;
    EXPECT_TRUE(log.has(reason));
    EXPECT_TRUE(of(CM_JOB_OK).empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A disc image whose path would not fit, with its extension, is refused by name before anything is written,
// whether the project names the image or the run builds its name from the output folder and the disc's name.
TEST_F(OutputRun, ADiscImagePathThatDoesNotFitIsRefusedByName)
{
    // 256 characters: the ".iso" takes the image past the 259 a path may have, though the field holds the rest.
    const auto padded = [&](const std::string& head, const std::string& tail) {
        return head + std::string(256 - head.size() - tail.size(), 'x') + tail;
    };
    const struct {
        const char* what;
        std::string imageFile;
        std::string outPath;
    } cases[] = {
        {"named by the project", padded(m_folder.root() + "/", ""), m_folder.root() + "/out/"},
        {"built from the output folder", "", padded(m_folder.root() + "/", "/show").substr(0, 252)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        makeProject(kOutDvd, {{u"Trip", 20}});
        m_disk->m_Setting.m_CreateImage = 1;
        CopyText(m_disk->m_Setting.m_ImageFile, ToUtf16(c.imageFile));
        CopyText(m_disk->m_Setting.m_OutPath, ToUtf16(c.outPath));
        LogCapture log;
        ASSERT_EQ(CreateDiskImage(), 1);
        pumpUntilComplete();

        const std::string image = (c.imageFile.empty() ? c.outPath + "show" : c.imageFile) + ".iso";
        ASSERT_EQ(image.size(), 260u);
        const std::string reason = "Cannot write '" + image + "': the path is longer than 259 characters";
        EXPECT_TRUE(log.has(reason)) << reason;
        EXPECT_TRUE(of(CM_JOB_OK).empty());
        EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, 0);
        EXPECT_FALSE(std::filesystem::exists(m_folder.root() + "/project/Temp/slide1.mpg"));
        ReleaseCurrentProject();
        FreeRec(m_disk);
        m_disk = nullptr;
    }
}

// Albums whose movies would get one name: each later one gets " (2)", " (3)" before the extension, said in its
// job message and the log, and no movie of the run replaces another. A separator in a name stays inside the
// output folder.
TEST_F(OutputRun, AlbumsOfOneNameGetMoviesOfTheirOwn)
{
    makeProject(kOutMp4, {{u"Holiday", 10}, {u"Holiday", 20}, {u"Holiday", 40}, {u"../up", 10}});
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    ASSERT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput));

    // 1, 2 and 4 seconds at 10 frames/s, with the three-second minimum.
    const std::pair<const char*, const char*> movies[] = {
        {"Holiday.MP4", "31"}, {"Holiday (2).MP4", "31"}, {"Holiday (3).MP4", "41"}, {".._up.MP4", "31"}};
    for (const auto& [name, frames] : movies) {
        SCOPED_TRACE(name);
        EXPECT_EQ(probe(out(name), "v:0", "nb_read_frames"), frames);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out("")), std::filesystem::directory_iterator()), 4);
    EXPECT_FALSE(std::filesystem::exists(m_folder.root() + "/up.MP4"));

    const std::string renamed =
        "Album \"Holiday\": an earlier album of this run has its movie's name, so it is written as " +
        out("Holiday (3).MP4");
    const std::vector<Received> messages = of(CM_JOB_MESSAGE);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const Received& r) { return r.text == renamed; }));
    EXPECT_TRUE(log.has(renamed));
    EXPECT_TRUE(log.has("Album \"../up\": a '/' in its name is written as '_' in its movie's name"));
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

// The mean level in dB of a stretch of a file's sound, as ffmpeg's astats measures it.
double rmsLevelBetween(const std::string& file, double from_s, double to_s)
{
    const std::string text =
        CommandOutput("ffmpeg -nostdin -v info -i '" + file + "' -af atrim=" + std::to_string(from_s) + ":" +
                      std::to_string(to_s) + ",astats=measure_perchannel=none -f null - 2>&1");
    const std::string key = "RMS level dB: ";
    const size_t at = text.rfind(key);
    return at == std::string::npos ? 0.0 : std::stod(text.substr(at + key.size()));
}

// The mean level of a file's whole sound in dB.
double rmsLevelOf(const std::string& file)
{
    return rmsLevelBetween(file, 0.0, 1e6);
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
        makeProject(kOutMp4, albums);
        SlideRec& slide = *m_disk->m_Slides.m_Items[m_disk->m_Slides.m_Count - 1];
        for (int i = 0; i < 2; ++i) {
            MediaRec* item = AddItem(slide.m_Body.m_Video.m_Media);
            item->m_Type = kMediaColor;
            item->m_Length = 15000000;
            item->m_Parameter = new ColorRec{0xFF993366u, 0, 0, 0};
        }
    }
};

// The album's music is cut to the album's length, or looped up to it, and keeps the fixture's level; fades
// the project asks for bring it in and out at the album's ends.
TEST_F(OutputMusic, MusicRunsTheAlbumsLengthAtItsLevel)
{
    struct Case {
        const char* what;
        int seconds;
        int cut;
        int loop;
        bool fades; // in over the first second, out over the last
    };
    for (const Case& c : {Case{"6 s cut, faded at both ends", 6, 1, 0, true}, Case{"1 s looped", 1, 0, 1, false}}) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        const std::string music = m_folder.root() + "/tone" + std::to_string(c.seconds) + ".wav";
        ASSERT_EQ(
            CommandOutput("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:sample_rate=48000:duration=" +
                          std::to_string(c.seconds) + "' -af volume=0.5 '" + music + "' && echo ok"),
            "ok\n");
        makeAlbumOfThree();
        addMusic(music, c.seconds);
        SlideRec& slide = *m_disk->m_Slides.m_Items[0];
        slide.m_Option.m_CutAudio = c.cut;
        slide.m_Option.m_LoopAudio = c.loop;
        if (c.fades) {
            VolEffectList& ramps = EnsureList(slide.m_Body.m_Audio->m_Effects);
            *AddItem(ramps) = {0, 100, 0, 10000000};
            *AddItem(ramps) = {100, 0, 35000000, 45000000};
        }
        LogCapture log;
        ASSERT_EQ(CreateDiskImage(), 1);
        pumpUntilComplete();

        ASSERT_EQ(of(CM_JOB_OK).size(), 1u);
        EXPECT_TRUE(of(CM_JOB_FAIL).empty());
        const std::string movie = out("Tune.MP4");
        EXPECT_EQ(probe(movie, "a:0", "codec_name"), "aac");
        const double video = durationOf(movie, "v:0");
        EXPECT_NEAR(video, 4.6, 0.05);                     // frames 0..45 of a 4.5 s album
        EXPECT_NEAR(durationOf(movie, "a:0"), video, 0.1); // one frame at 10 frames/s
        EXPECT_NEAR(rmsLevelOf(music), -27.1, 0.5);        // lavfi's sine (1/8 of full scale) at half volume
        if (!c.fades) {
            EXPECT_NEAR(rmsLevelOf(movie), rmsLevelOf(music), 1.0);
            continue;
        }
        // Full level between the fades, about a tenth of it in the first and last fifth of a second.
        const double middle = rmsLevelBetween(movie, 1.5, 3.0);
        EXPECT_NEAR(middle, rmsLevelOf(music), 1.0);
        EXPECT_LT(rmsLevelBetween(movie, 0.0, 0.2), middle - 12.0);
        EXPECT_LT(rmsLevelBetween(movie, 4.3, 4.5), middle - 12.0);
    }
}

// A music file that cannot be loaded fails its album and ends the run with an error, the file named in the
// log; the album before it is done.
TEST_F(OutputMusic, MissingMusicFailsTheAlbum)
{
    const std::string music = m_folder.root() + "/gone.mp3";
    makeAlbumOfThree({{u"Fine", 10}});
    addMusic(music, 6);
    runWithSecondAlbumFailing("gone.mp3");
}

// Each album copied into the device is listed with its movie's own length to the millisecond, as ffprobe reads it
// from the movie: not the length of music that was cut at the album's end, nor whole seconds. The bit rate
// follows from that length.
TEST_F(OutputMusic, TheDeviceListsEachMovieWithItsOwnLength)
{
    const std::string music = m_folder.root() + "/tone6.wav";
    ASSERT_EQ(CommandOutput("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:sample_rate=48000:duration=6' "
                            "'" +
                            music + "' && echo ok"),
              "ok\n");
    makeAlbumOfThree({{u"Plain", 13}});
    addMusic(music, 6);
    const OfferedDevice device(*m_disk, 0);
    const std::filesystem::path& database = device.database;
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();

    EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, static_cast<LPARAM>(kResultMainOutput | kResultBurnOrCopy));
    const ReadDatabase read = ReadDeviceDatabase(database.string());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.tracks.size(), 2u);
    const char* movies[] = {"Plain.MP4", "Tune.MP4"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(movies[i]);
        const ReadTrack& track = read.tracks[i];
        EXPECT_NEAR(track.lengthMs, 1000 * durationOf(out(movies[i])), 1.0);
        EXPECT_NE(track.lengthMs % 1000, 0);
        EXPECT_EQ(track.bitRate, int32_t(track.sizeBytes * 8 / uint32_t(track.lengthMs)));
    }
    // The music is cut at the album's end, about 4.6 s.
    EXPECT_LT(read.tracks[1].lengthMs, 5000);
}

namespace {

// A clip of 64 x 48 frames at 10 a second whose frame k is painted flat in the colour that codes k (red, blue
// and green levels 16 + 32 x digit, the digits of k in base 8), in AVI, with a tone of `tone_hz` at half
// volume when that is above 0.
std::string makeClip(const std::string& file, int seconds, int tone_hz)
{
    std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i \"color=black:s=64x48:r=10:d=" + std::to_string(seconds) +
        ",format=gbrp,geq=r='16+32*mod(N,8)':g='16+32*floor(N/64)':b='16+32*mod(floor(N/8),8)'\" ";
    if (tone_hz > 0)
        command += "-f lavfi -i 'sine=f=" + std::to_string(tone_hz) +
                   ":sample_rate=48000:d=" + std::to_string(seconds) + "' -af volume=0.5 -c:a pcm_s16le ";
    command += "-c:v mpeg4 -q:v 2 -f avi '" + file + "' && echo ok";
    return CommandOutput(command);
}

int codeDigit(int level)
{
    return std::clamp((level - 16 + 16) / 32, 0, 7);
}

// The colour code of the centre of each frame of a movie of 160 x 120 frames.
std::vector<int> frameCodes(const std::string& movie)
{
    const std::string pixels =
        CommandOutput("ffmpeg -nostdin -v error -i '" + movie + "' -vf crop=4:4:78:58 -f rawvideo -pix_fmt rgb24 -");
    constexpr size_t kFrameBytes = 4 * 4 * 3;
    std::vector<int> codes;
    for (size_t at = 0; at + kFrameBytes <= pixels.size(); at += kFrameBytes) {
        int sums[3] = {};
        for (size_t i = 0; i < kFrameBytes; ++i)
            sums[i % 3] += static_cast<unsigned char>(pixels[at + i]);
        const int red = sums[0] / 16;
        const int green = sums[1] / 16;
        const int blue = sums[2] / 16;
        codes.push_back(codeDigit(red) + 8 * codeDigit(blue) + 64 * codeDigit(green));
    }
    return codes;
}

} // namespace

class OutputClips : public OutputMusic {
protected:
    // A clip item of the last album showing `file` from `media_start` for `seconds`; its own sound is mixed
    // in when `sound`.
    MediaRec* addClip(const std::string& file, int clip_seconds, double media_start, double seconds, bool sound)
    {
        SlideRec& slide = *m_disk->m_Slides.m_Items[m_disk->m_Slides.m_Count - 1];
        MediaRec* item = AddItem(slide.m_Body.m_Video.m_Media);
        item->m_Type = kMediaVideo;
        item->m_Width = 64;
        item->m_Height = 48;
        item->m_Length = static_cast<INT64>(seconds * 10000000);
        auto* clip = NewRec<VideoParameterRec>();
        CopyText(clip->m_File, ToUtf16(file));
        clip->m_Length = INT64(clip_seconds) * 10000000;
        clip->m_MediaStart = static_cast<INT64>(media_start * 10000000);
        clip->m_MediaStop = clip->m_MediaStart + item->m_Length;
        if (sound) {
            clip->m_Audio = NewRec<VideoAudioRec>();
            clip->m_Audio->m_Use = 1;
            clip->m_Audio->m_Length = clip->m_Length;
            clip->m_Audio->m_Volume = 100;
        }
        item->m_Parameter = clip;
        return item;
    }
    void addColour(double seconds)
    {
        SlideRec& slide = *m_disk->m_Slides.m_Items[m_disk->m_Slides.m_Count - 1];
        MediaRec* item = AddItem(slide.m_Body.m_Video.m_Media);
        item->m_Type = kMediaColor;
        item->m_Length = static_cast<INT64>(seconds * 10000000);
        item->m_Parameter = new ColorRec{0xFF993366u, 0, 0, 0};
    }
    std::string clipFile(const std::string& name, int seconds, int tone_hz)
    {
        const std::string file = m_folder.root() + "/" + name;
        EXPECT_EQ(makeClip(file, seconds, tone_hz), "ok\n");
        return file;
    }
};

// Each album frame over a clip shows the next clip frame, from the clip's start or from its trim; the clip's
// sound is mixed with the album's music while the clip shows.
TEST_F(OutputClips, ClipFramesFollowTheAlbumFromTheirTrimAndTheirSoundMixesWithTheMusic)
{
    const std::string clip = clipFile("clip.avi", 2, 1000);
    const std::string music = m_folder.root() + "/tone.wav";
    ASSERT_EQ(CommandOutput("ffmpeg -nostdin -v error -f lavfi -i 'sine=frequency=440:sample_rate=48000:duration=5' "
                            "-af volume=0.5 '" +
                            music + "' && echo ok"),
              "ok\n");
    makeProject(kOutMp4, {{u"Clips", 10}});
    addClip(clip, 2, 0.0, 2.0, true);
    addClip(clip, 2, 1.0, 1.0, false);
    addColour(1.0);
    addMusic(music, 5);
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    ASSERT_EQ(of(CM_JOB_OK).size(), 1u);

    const std::string movie = out("Clips.MP4");
    const std::vector<int> codes = frameCodes(movie);
    ASSERT_EQ(codes.size(), 51u); // frames 0..50 of a 5 s album
    for (int m = 0; m < 20; ++m) {
        SCOPED_TRACE("album frame " + std::to_string(10 + m));
        EXPECT_EQ(codes[10 + m], m);
    }
    for (int m = 0; m < 10; ++m) {
        SCOPED_TRACE("album frame " + std::to_string(30 + m));
        EXPECT_EQ(codes[30 + m], 10 + m);
    }
    // The clip's tone and the music at the same level add up to twice the power: 3 dB more.
    const double music_alone = rmsLevelBetween(movie, 0.2, 0.8);
    EXPECT_NEAR(music_alone, -27.1, 1.0);
    EXPECT_NEAR(rmsLevelBetween(movie, 1.2, 2.8), music_alone + 3.0, 1.0);
    EXPECT_NEAR(rmsLevelBetween(movie, 3.2, 3.8), music_alone, 1.0);
}

// Cancelled while a clip is being decoded into the album: completion with the cancelled bit, nothing left
// under the album's name, the clip's graph gone.
TEST_F(OutputClips, CancelDuringAClipCompletesWithTheCancelBit)
{
    const std::string clip = clipFile("long.avi", 20, 0);
    makeProject(kOutMp4, {{u"Long", 5}});
    addClip(clip, 20, 0.0, 20.0, false);
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    // Past the half second of colour: inside the clip.
    cancelPast(5);

    EXPECT_FALSE(std::filesystem::exists(out("Long.MP4")));
    EXPECT_TRUE(log.has("Delete Video Stream 0 Success..."));
    EXPECT_EQ(ClipStreamCount(), 0);
}

// Records the engine log's lines and holds the thread that writes the first line starting with `prefix` until
// the run is cancelled, so the cancel comes at a known step of the run.
class CancelAtLine {
public:
    explicit CancelAtLine(std::string prefix) : m_prefix(std::move(prefix))
    {
        m_previous = SetKxLogSink([this](std::string_view line) {
            std::unique_lock lock(m_mutex);
            m_lines.emplace_back(line);
            if (m_held || line.rfind(m_prefix, 0) != 0)
                return;
            m_held = true;
            while (!g_JobState.m_bCancel.load())
                m_cancelled.wait_for(lock, std::chrono::milliseconds(1));
        });
        m_previousDiagnostics = SetDiagnosticSink(LogDiagnostic);
    }
    ~CancelAtLine()
    {
        SetDiagnosticSink(std::move(m_previousDiagnostics));
        SetKxLogSink(m_previous);
    }
    CancelAtLine(const CancelAtLine&) = delete;
    CancelAtLine& operator=(const CancelAtLine&) = delete;

    // Delivers the run's messages until a thread is held at the line; false when the run completed first.
    bool waitUntilHeld()
    {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_held)
                    return true;
            }
            if (std::any_of(s_received.begin(), s_received.end(),
                            [](const Received& r) { return r.message == CM_JOB_COMPLETE; }))
                return false;
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<std::string> lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    std::string m_prefix;
    std::mutex m_mutex;
    std::condition_variable m_cancelled;
    std::vector<std::string> m_lines;
    bool m_held = false;
    KxLogSink m_previous;
    DiagnosticSink m_previousDiagnostics;
};

// A cancel before the album's first picture, at each step that builds what the album needs (its work pictures,
// the graph of each clip, its music), ends the run before the next step: completion with the cancelled bit, no
// job failure, nothing under the movie's name. The next step would say so: a soundless clip's graph lets go of
// its null renderer, a clip that cannot be played and music that is missing are named.
TEST_F(OutputClips, ACancelBeforeTheFirstPictureEndsTheRunBeforeTheNextStep)
{
    const std::string clip = clipFile("clip.avi", 2, 0);
    const std::string broken = m_folder.root() + "/broken.avi";
    std::ofstream(broken) << "not a clip";
    const std::string music = m_folder.root() + "/gone.mp3";
    const std::string clip_graph = "Bridge WARN : NullRender";
    struct Step {
        const char* what;
        bool broken_second_clip;
        std::string held_at; // the run is held and cancelled at the first line starting with this
        std::string never;   // what the next step would write
    };
    const Step steps[] = {
        {"work pictures", true, "Encoding ", clip_graph},
        {"between two clips", true, clip_graph, "broken.avi"},
        {"between the clips and the music", false, clip_graph, "gone.mp3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s_received.clear();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        makeProject(kOutMp4, {{u"Album", 20}});
        addClip(clip, 2, 0.0, 1.0, false);
        if (step.broken_second_clip)
            addClip(broken, 2, 0.0, 1.0, false);
        addMusic(music, 2);
        SetDisk(m_disk);
        CancelAtLine gate(step.held_at);
        ASSERT_EQ(CreateDiskImage(), 1);
        ASSERT_TRUE(gate.waitUntilHeld());
        cancelNow();
        EXPECT_FALSE(std::filesystem::exists(out("Album.MP4")));
        const std::vector<std::string> lines = gate.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Exit CreateDvdImage [Canceled]") != std::string::npos;
        }));
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(step.never) != std::string::npos;
        })) << "the run went on to the next step";
    }
}

// A clip that cannot be played fails its album with the file named in the log; the run does not hang, and the
// album before it is done.
TEST_F(OutputClips, AClipThatCannotBePlayedFailsItsAlbum)
{
    const std::string broken = m_folder.root() + "/broken.avi";
    std::ofstream(broken) << "not a clip";
    makeProject(kOutMp4, {{u"Fine", 10}, {u"Broken", 10}});
    addClip(broken, 2, 0.0, 2.0, false);
    runWithSecondAlbumFailing("broken.avi");
}

// A clip whose sound is on but whose file has no sound (a project made before the clip was replaced, or edited by
// hand) plays silent with a warning naming it; the album is made with the clip's frames, alone or over music.
TEST_F(OutputClips, AClipWithoutSoundPlaysSilentWithAWarning)
{
    const std::string silent = clipFile("silent.avi", 2, 0);
    const std::string music = m_folder.root() + "/tone.wav";
    ASSERT_EQ(CommandOutput("ffmpeg -nostdin -v error -f lavfi -i 'sine=frequency=440:sample_rate=48000:duration=3' "
                            "-af volume=0.5 '" +
                            music + "' && echo ok"),
              "ok\n");
    makeProject(kOutMp4, {{u"Alone", 10}, {u"Music", 10}});
    m_disk->m_Slides.m_Count = 1;
    addClip(silent, 2, 0.0, 2.0, true);
    m_disk->m_Slides.m_Count = 2;
    addClip(silent, 2, 0.0, 2.0, true);
    addMusic(music, 3);
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    EXPECT_EQ(of(CM_JOB_OK).size(), 2u);
    EXPECT_TRUE(of(CM_JOB_FAIL).empty());
    for (const char* movie : {"Alone.MP4", "Music.MP4"}) {
        SCOPED_TRACE(movie);
        const std::vector<int> codes = frameCodes(out(movie));
        ASSERT_GE(codes.size(), 20u);
        EXPECT_EQ(codes[10], 0) << "the clip's first frame";
    }
    EXPECT_NEAR(rmsLevelBetween(out("Music.MP4"), 1.2, 1.8), -27.1, 1.0) << "the music alone under the clip";
    EXPECT_EQ(log.count("WARNING: the clip " + silent + " has no sound: it plays silent"), 2u);
}

// A pipe or a network address as a clip or as music is never opened: the album fails at once with the name in
// the log, as a missing file fails it. Cancelled while its only album would open one, the run completes and leaves
// no movie.
TEST_F(OutputClips, APipeOrAnAddressAsClipOrMusicFailsItsAlbumAtOnce)
{
    const std::string pipe = m_folder.root() + "/pipe.avi";
    ASSERT_EQ(CommandOutput("mkfifo '" + pipe + "' && echo ok"), "ok\n");
    const std::string address = "tcp://127.0.0.1:9/tune.mp3";
    struct Case {
        const char* what;
        std::string file;
        bool music;
        bool cancel;
    };
    const Case cases[] = {
        {"pipe as clip", pipe, false, false},           {"address as clip", address, false, false},
        {"pipe as music", pipe, true, false},           {"address as music", address, true, false},
        {"pipe as clip, cancelled", pipe, false, true}, {"pipe as music, cancelled", pipe, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        std::vector<std::pair<std::u16string, INT64>> albums;
        if (!c.cancel)
            albums.emplace_back(u"Fine", 10);
        if (c.music) {
            makeAlbumOfThree(albums);
            addMusic(c.file, 6);
        } else {
            albums.emplace_back(u"Hostile", 10);
            makeProject(kOutMp4, albums);
            addClip(c.file, 2, 0.0, 2.0, false);
        }
        if (!c.cancel) {
            runWithSecondAlbumFailing(c.file);
            continue;
        }
        LogCapture log;
        ASSERT_EQ(CreateDiskImage(), 1);
        EXPECT_TRUE(CancelProgress());
        pumpUntilComplete();
        EXPECT_EQ(of(CM_JOB_COMPLETE).size(), 1u);
        EXPECT_FALSE(g_JobState.m_bRunning.load());
        EXPECT_FALSE(std::filesystem::exists(out(c.music ? "Tune.MP4" : "Hostile.MP4")));
    }
}

// A movie the system refuses to write (a full disk, an output folder that is a file) fails its job with the
// system's reason in the log and in the job's message, and leaves nothing under the movie's name.
TEST_F(OutputRun, AnUnwritableMovieFailsItsJobWithTheSystemsReason)
{
    struct Case {
        const char* what;
        uint64_t file_size_limit;
        bool folder_is_a_file;
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", 1024, false, "File too large"},
        {"output folder that is a file", UINT64_MAX / 2, true, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        std::filesystem::remove_all(m_folder.root() + "/out");
        if (c.folder_is_a_file)
            std::ofstream(m_folder.root() + "/out") << "a file";
        makeProject(kOutMp4, {{u"Unwritable", 20}});
        LogCapture log;
        {
            const ScopedFileSizeLimit limit(c.file_size_limit);
            ASSERT_EQ(CreateDiskImage(), 1);
            pumpUntilComplete();
        }
        EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));
        EXPECT_TRUE(mentions(log, c.reason));
        const std::vector<Received> messages = of(CM_JOB_MESSAGE);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const Received& r) {
            return r.text.find(c.reason) != std::string::npos;
        })) << "the failed job's message says why";
        EXPECT_FALSE(std::filesystem::exists(out("Unwritable.MP4")));
        std::filesystem::remove_all(m_folder.root() + "/out");
    }
}

// A picture that cannot be decoded fails its album, named in the log and in the job's message; a picture cut short
// is shown as far as it goes, with a warning naming it, and its album is done.
TEST_F(OutputRun, ADamagedPictureIsNamedAndOneCutShortIsShownWithAWarning)
{
    const std::string whole = m_folder.root() + "/whole.jpg";
    ASSERT_EQ(CommandOutput("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240 -frames:v 1 '" + whole +
                            "' && echo ok"),
              "ok\n");
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged = m_folder.root() + "/damaged.jpg";
    std::ofstream(damaged, std::ios::binary) << std::string(4000, '\x5A');
    const std::string cut = m_folder.root() + "/cut.jpg";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    auto addPicture = [this](const std::string& file) {
        SlideRec& slide = *m_disk->m_Slides.m_Items[m_disk->m_Slides.m_Count - 1];
        MediaRec* item = AddItem(slide.m_Body.m_Video.m_Media);
        item->m_Type = kMediaPicture;
        item->m_Width = 320;
        item->m_Height = 240;
        item->m_Length = 10000000;
        auto* picture = NewRec<PictureParameterRec>();
        CopyText(picture->m_OldFile, ToUtf16(file));
        picture->m_Width = 320;
        picture->m_Height = 240;
        item->m_Parameter = picture;
    };

    makeProject(kOutMp4, {{u"Fine", 10}, {u"Damaged", 10}});
    addPicture(damaged);
    // A picture is loaded, not called through an interface: its failure line carries no HRESULT.
    runWithSecondAlbumFailing("The picture " + damaged + " cannot be read: it is damaged or no picture", false);
    const std::vector<Received> messages = of(CM_JOB_MESSAGE);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const Received& r) {
        return r.text.find("damaged.jpg") != std::string::npos;
    })) << "the failed job's message names the picture";

    s_received.clear();
    ReleaseCurrentProject();
    FreeRec(m_disk);
    makeProject(kOutMp4, {{u"Cut", 10}});
    addPicture(cut);
    LogCapture log;
    ASSERT_EQ(CreateDiskImage(), 1);
    pumpUntilComplete();
    EXPECT_EQ(of(CM_JOB_OK).size(), 1u);
    EXPECT_TRUE(of(CM_JOB_FAIL).empty());
    EXPECT_TRUE(mentions(log, "The picture '" + cut + "' is cut short"));
    EXPECT_TRUE(std::filesystem::exists(out("Cut.MP4")));
}

// One decoding graph per clip in media order, each item's VideoIndex its place; a clip without sound keeps no
// null renderer; a clip trimmed at its end only is seeked to that end, an untrimmed one not at all, one trimmed
// at its start to that start; each graph's events reach the hidden window with the clip's index.
TEST_F(OutputClips, OneGraphPerClipInMediaOrder)
{
    const std::string with_sound = clipFile("sound.avi", 1, 1000);
    const std::string silent = clipFile("silent.avi", 1, 0);
    makeProject(kOutMp4, {{u"List", 10}});
    // Half a second of the clip, shown for a second.
    addClip(with_sound, 1, 0.0, 0.5, true)->m_Length = 10000000;
    addClip(silent, 1, 0.0, 1.0, false);
    addClip(silent, 1, 0.5, 0.5, false);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(SlelectMpeg(0, 0), 1);
    LogCapture log;
    ASSERT_EQ(AddAllVideoFileToGraph(), S_OK);

    ASSERT_EQ(ClipStreamCount(), 3);
    const MediaList& media = m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media;
    for (int clip = 0; clip < 3; ++clip)
        EXPECT_EQ(media.m_Items[1 + clip]->m_VideoIndex, clip);
    struct Seek {
        LONGLONG current;
        LONGLONG stop;
    };
    const Seek seeks[] = {{0, 5000000}, {0, 10000000}, {5000000, 10000000}};
    for (int clip = 0; clip < 3; ++clip) {
        SCOPED_TRACE(clip);
        IFilterGraph2* graph = ClipStreamGraph(clip);
        ASSERT_NE(graph, nullptr);
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(graph->FindFilterByName(u"Corvellan video stream from", filter.put()), S_OK);
        EXPECT_EQ(graph->FindFilterByName(u"Corvellan Null Render", filter.put()) == S_OK, clip == 0);
        Seek seek{-1, -1};
        ComPtr<IFilterGraph2>(graph).as<IMediaSeeking>(IID_IMediaSeeking)->GetPositions(&seek.current, &seek.stop);
        EXPECT_EQ(seek.current, seeks[clip].current);
        EXPECT_NEAR(static_cast<double>(seek.stop), static_cast<double>(seeks[clip].stop), 10000.0);

        ComPtr<IMediaEventSink> sink = ComPtr<IFilterGraph2>(graph).as<IMediaEventSink>(IID_IMediaEventSink);
        ASSERT_EQ(sink->Notify(0x8000 + clip, 0, 0), S_OK);
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, g_hwndMain, CM_VIDEOMAKER_EVENT, CM_VIDEOMAKER_EVENT, PM_REMOVE));
        EXPECT_EQ(message.lParam, clip);
        DispatchMessageW(&message);
        char line[96];
        std::snprintf(line, sizeof line, "Unknow code evCode=0x%x, param1=0x0, param2=0x0 ", 0x8000 + clip);
        EXPECT_TRUE(log.has(line));
    }
    FreeVideoStreams();
    EXPECT_EQ(ClipStreamCount(), 0);
    EXPECT_TRUE(log.has("Delete Video Stream 2 Success..."));
    CoUninitialize();
}

// The music preview plays an item's own sound or an album's; an item without sound, with a file that cannot be
// loaded or that does not exist fails with its line and leaves nothing loaded to play.
TEST_F(OutputClips, MusicPreviewPlaysAnItemsOrAnAlbumsSoundOrSaysWhyNot)
{
    const std::string clip = clipFile("sound.avi", 1, 1000);
    makeProject(kOutMp4, {{u"Missing", 10}, {u"Clip", 10}});
    MediaRec& missing = *m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[0];
    missing.m_Music = NewRec<MusicRec>();
    CopyText(missing.m_Music->m_File, ToUtf16(m_folder.root() + "/gone.mp3"));
    missing.m_Music->m_TimeStop = 10000000;
    addClip(clip, 1, 0.0, 1.0, true);
    SetDisk(m_disk);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    struct Case {
        const char* what;
        int (*begin)();
        int expected;
        const char* line;
    };
    const Case cases[] = {
        {"missing music file", [] { return AudioPlayerBeginMedia(0, 0, 0); }, 0, "FAILED(0x80070002) to Load Music"},
        {"clip sound", [] { return AudioPlayerBeginMedia(0, 1, 1); }, 1, nullptr},
        {"no sound", [] { return AudioPlayerBeginMedia(0, 1, 0); }, 0, "Music NOT defined !"},
        {"no such item", [] { return AudioPlayerBeginMedia(0, 1, 7); }, 0, "FAILED(0x1) to Load Music"},
        {"album with a missing file", [] { return AudioPlayerBeginMpeg(0, 0); }, 0,
         "in CreateAudioTracks(pMpeg, GetDefaultSampleRate())"},
        {"album with clip sound", [] { return AudioPlayerBeginMpeg(0, 1); }, 1, nullptr},
        {"no such album", [] { return AudioPlayerBeginMpeg(0, 3); }, 0, "FAILED(0x80004005) to Load Music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(c.begin(), c.expected);
        if (c.line) {
            EXPECT_TRUE(mentions(log, c.line));
        }
        // A failure leaves nothing that could still play.
        if (c.expected == 0) {
            EXPECT_EQ(AudioUtilOutputPlay(), E_UNEXPECTED);
        }
    }
    AudioUtilFreeAll();
    CoUninitialize();
}

// The image, burn and copy jobs are announced from the data they write: a disc of an hour takes several times as
// long as one of ten minutes, and each within what a user's machine and drive plausibly take for it.
TEST_F(OutputRun, ImageBurnAndCopyJobsAreAnnouncedFromTheirSize)
{
    struct Case {
        const char* what;
        int out_format;
        INT64 tenths;
        const char* title;
        LPARAM at_least;
        LPARAM at_most;
    };
    // A DVD's hour is about 4.5 GB: its image is written in well under ten minutes, its burn takes from about 8 to
    // 30 minutes, from 16x to 4x. A VCD's ten minutes are 106 MB: a burn of about a minute. An iPod copy of ten
    // minutes is at most a few hundred MB over USB.
    const Case cases[] = {
        {"DVD, 10 min, image", kOutDvd, 6000, "Disc image", 6, 60},
        {"DVD, 10 min, burn", kOutDvd, 6000, "Burning the DVD disc", 90, 360},
        {"DVD, 1 h, image", kOutDvd, 36000, "Disc image", 40, 600},
        {"DVD, 1 h, burn", kOutDvd, 36000, "Burning the DVD disc", 480, 1800},
        {"VCD, 10 min, burn", kOutVcd, 6000, "Burning the VCD disc", 40, 180},
        {"VCD, 1 h, image", kOutVcd, 36000, "VCD image in ", 6, 120},
        {"iPod, 1 h, copy", kOutMp4, 36000, "Copy into the iPod", 30, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_received.clear();
        FreeRec(m_disk);
        makeProject(c.out_format == kOutVcd ? kOutDvd : c.out_format, {{u"Long", c.tenths}});
        SettingRec& s = m_disk->m_Setting;
        if (c.out_format == kOutVcd) {
            s.m_OutFormat = kOutVcd;
            s.m_DefaultFormat = 1;
            s.m_VideoFourCC = MakeFourCC('M', 'P', 'G', '1');
        }
        s.m_DeviceMode = 1;
        s.m_SaveToDevice = 1;
        s.m_CreateImage = 1;
        s.m_BurnToDisk = 1;
        ASSERT_TRUE(CheckDisk(m_disk, 0));
        TimeDiskForOutput();
        ListJobs();
        LPARAM announced = -1;
        for (const Received& job : of(CM_JOB_ADD))
            if (job.text.rfind(c.title, 0) == 0)
                announced = job.lParam;
        EXPECT_GE(announced, c.at_least);
        EXPECT_LE(announced, c.at_most);
    }
}
