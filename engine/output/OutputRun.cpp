// The output run on the disc-image thread, its job list and CancelProgress.
#include <engine/output/OutputRun.h>

#include <engine/base/CreatePath.h>
#include <engine/base/EngineLog.h>
#include <engine/base/JobFailure.h>
#include <engine/base/MainWindow.h>
#include <engine/base/TextFields.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/compose/FirstPictures.h>
#include <engine/compose/FrameComposition.h>
#include <engine/compose/StreamLoader.h>
#include <engine/graph/EncoderRecords.h>
#include <engine/graph/MainGraph.h>
#include <engine/output/AuthoredOutputs.h>
#include <engine/output/DeviceCopy.h>
#include <engine/output/DiscSteps.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/project/OutputKinds.h>
#include <engine/project/ProjectCheck.h>
#include <engine/project/Timeline.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/GlobalParam.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/base/MediaInterrupt.h>
#include <platform/com/Com.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Path.h>
#include <platform/win32/Sync.h>
#include <platform/win32/TargetLock.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Time.h>

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

JobState g_JobState;
ButtonRect g_ButtonRect[kMaxButtonRects];
int g_ButtonRectCount = 0;
WCHAR g_BlankMpeg[MAX_PATH];

namespace {

constexpr size_t kJobTitleUnits = 255;
constexpr int kCancelPumpPasses = 3000;
constexpr INT64 kTimeUnitsPerSecond = 10000000;
constexpr INT64 kMinimumJobSeconds = 5;
// The blank stream a DVD's menus return to: three seconds of black.
constexpr INT64 kBlankStreamSeconds = 3;

// What the image, burn and copy jobs are announced to take: the data each writes, at a rate an ordinary machine
// and drive keep up with. Nothing is measured, and each figure errs long rather than short: a job that ends before
// its announced time reads better than one that overruns it.
//
// A second of a disc's streams in its image, at most: the DVD multiplex's 10.08 Mbit/s; a VCD's 75 CD sectors of
// 2,352 bytes, exactly what a second of its stream takes in the image; the 2.778 Mbit/s an SVCD stream may carry.
// An HD-DVD's streams take the DVD's rate for each standard-definition picture area of theirs.
constexpr UINT64 kDvdBytesPerSecond = 10080000 / 8;
constexpr UINT64 kVcdBytesPerSecond = 75 * 2352;
constexpr UINT64 kSvcdBytesPerSecond = 2778000 / 8;
constexpr UINT64 kStandardPictureArea = 720 * 576;
// A second of a portable player's movie, at most: the 2.5 Mbit/s H.264 of the iPod's largest profile with its
// 160 kbit/s sound.
constexpr UINT64 kDeviceMovieBytesPerSecond = (2500000 + 160000) / 8;
// An image is read from the disk and written back to it: about half of a hard disk's 100 MB/s.
constexpr UINT64 kImageBytesPerSecond = 50000000;
// A burn: DVDs at 4x (1x is 1,385,000 bytes a second), CDs at 16x (1x is 75 sectors of 2,352 bytes), what ordinary
// media and older drives hold over a whole disc (faster drives finish early); and the half minute a drive takes to
// spin up, write the lead-in and close the disc.
constexpr UINT64 kDvdBurnBytesPerSecond = 4 * 1385000;
constexpr UINT64 kCdBurnBytesPerSecond = 16 * 75 * 2352;
constexpr INT64 kBurnSetUpSeconds = 30;
// A copy into the player over USB 2.0, whose 30 MB/s the player's disk and file system bring down to about a
// third.
constexpr UINT64 kDeviceCopyBytesPerSecond = 10000000;

// Hint numbers of the job titles and job messages.
enum Hint {
    kHintEncodingStream = 121,
    kHintMenuButtons = 122,
    kHintDvdAuthoring = 123,
    kHintVcdImage = 124,
    kHintIsoImage = 125,
    kHintBurning = 126,
    kHintMenuJob = 132,
    kHintAlbumJob = 133,
    kHintDvdAuthoringJob = 134,
    kHintVcdImageJob = 135,
    kHintIsoJob = 138,
    kHintBurnJob = 139,
    kHintBlankJob = 141,
    kHintIpodJob = 143,
};

// The job texts are formats: a language text is taken only with the arguments these English texts take.
struct HintFormat {
    Hint id;
    const WCHAR* english;
};
constexpr HintFormat kHintFormats[] = {
    {kHintEncodingStream, u"Encoding %ls"},
    {kHintMenuButtons, u"Drawing the menu buttons of %ls"},
    {kHintDvdAuthoring, u"Authoring the DVD in %ls"},
    {kHintVcdImage, u"Making the VCD image %ls"},
    {kHintIsoImage, u"Making the %ls disc image %ls"},
    {kHintBurning, u"Burning with %ls on %ls"},
    {kHintMenuJob, u"Menu %d"},
    {kHintAlbumJob, u"Album \"%ls\""},
    {kHintDvdAuthoringJob, u"DVD authoring in %ls"},
    {kHintVcdImageJob, u"VCD image in %ls"},
    {kHintIsoJob, u"Disc image"},
    {kHintBurnJob, u"Burning the %ls disc"},
    {kHintBlankJob, u"Blank stream for the DVD menus"},
    {kHintIpodJob, u"Copy into the iPod"},
};

const WCHAR* hint(Hint id)
{
    for (const HintFormat& format : kHintFormats)
        if (format.id == id)
            return GetHintFormatW(id, format.english);
    return u"";
}

// Held by CancelProgress while it stops the graph, and by the run's end while it releases the graph, so the
// one never works on what the other releases.
std::mutex s_graphLock;
// From a run's start until its thread has released its graph; under s_graphLock. A cancel interrupts the media
// reads only of such a run, and the run's end withdraws the interruption, so readers opened before the cancel
// elsewhere (a preview clip) read again.
bool s_runHoldsGraph = false;
// 1 while the disc-image thread waits for CancelProgress to finish.
std::atomic<DWORD> s_waitingForCancel{0};
// The last run's disc-image thread, kept so the engine can wait until it is gone: it still ends after it posted
// its completion, and a process that exits under it tears down what its clean-ups use.
HANDLE s_runThread = nullptr;

void joinRunThread()
{
    if (!s_runThread)
        return;
    WaitForSingleObject(s_runThread, INFINITE);
    CloseHandle(s_runThread);
    s_runThread = nullptr;
}

bool cancelCheck(const char* file, int line)
{
    const DWORD flag = g_JobState.m_bCancel.load();
    if (flag)
        PRINTF("Cancel(%d) !! (%s:%d)", static_cast<int>(flag), file, line);
    return flag != 0;
}
#define CANCEL_CHECK() cancelCheck(__FILE__, __LINE__)

void sendJob(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    SendMessageW(g_hwndMain, message, wParam, lParam);
}

void beginJob()
{
    ClearJobFailure();
    sendJob(CM_JOB_BEGIN, static_cast<WPARAM>(g_JobState.m_nCurrentJob));
}

void setProgressZero()
{
    sendJob(CM_SET_PROGRESS, 0);
}

void jobDone(DWORD result_bit)
{
    sendJob(CM_JOB_OK, static_cast<WPARAM>(g_JobState.m_nCurrentJob));
    ++g_JobState.m_nCurrentJob;
    g_JobState.m_dwResult |= result_bit;
}

void jobFailed()
{
    sendJob(CM_JOB_FAIL, static_cast<WPARAM>(g_JobState.m_nCurrentJob), 0);
    ++g_JobState.m_nCurrentJob;
}

// An announced job's seconds from a stream's time, rounded up.
INT64 secondsOf(INT64 total_time)
{
    return AddTimes(total_time, 9990000) / kTimeUnitsPerSecond;
}

void AddJob(INT64 seconds, const WCHAR* format, ...)
{
    WCHAR title[kJobTitleUnits + 1] = {};
    va_list args;
    va_start(args, format);
    _vsnwprintf(title, kJobTitleUnits, format, args);
    va_end(args);
    title[kJobTitleUnits] = 0;
    const UINT64 announced = static_cast<UINT64>(seconds) < static_cast<UINT64>(kMinimumJobSeconds)
                                 ? static_cast<UINT64>(kMinimumJobSeconds)
                                 : static_cast<UINT64>(seconds);
    sendJob(CM_JOB_ADD, reinterpret_cast<WPARAM>(title), static_cast<LPARAM>(announced));
    ++g_JobState.m_nJobCount;
}

bool isDvd(const SettingRec& setting)
{
    return OutputClassOf(setting.m_OutFormat) == OutputClass::DvdDisc;
}

bool isVcd(const SettingRec& setting)
{
    return OutputClassOf(setting.m_OutFormat) == OutputClass::VcdDisc;
}

bool copiesToDevice(const SettingRec& setting)
{
    const OutputKind* kind = FindOutputKind(setting.m_OutFormat);
    return kind && kind->m_ToDevice && setting.m_DeviceMode && setting.m_SaveToDevice;
}

UINT menuCount(const DiskRec& disk)
{
    return HasMenus(disk) ? disk.m_Menus->m_Menus->m_Count : 0;
}

// How long the stream of an album or menu lasts, in 100-ns units: its music's length when that is longer and not
// cut, as Encode makes it.
INT64 streamTime(const MpegRec& body, const OptionRec& option)
{
    return option.m_CutAudio ? body.m_Video.m_TotalTime : MpegDuration(body);
}

// The bytes the run's streams take on its disc, or as the movies copied into a device.
UINT64 outputBytes(const DiskRec& disk)
{
    const SettingRec& setting = disk.m_Setting;
    INT64 time = 0;
    for (UINT i = 0; i < disk.m_Slides.m_Count; ++i)
        time += streamTime(disk.m_Slides.m_Items[i]->m_Body, disk.m_Slides.m_Items[i]->m_Option);
    for (UINT i = 0; i < menuCount(disk); ++i)
        time += streamTime(disk.m_Menus->m_Menus->m_Items[i]->m_Body, disk.m_Menus->m_Option);
    UINT64 per_second = kDeviceMovieBytesPerSecond;
    if (isDvd(setting)) {
        time += kBlankStreamSeconds * kTimeUnitsPerSecond;
        const UINT64 area = static_cast<UINT64>(std::max(g_MpegEncWidth, 0)) * std::max(g_MpegEncHeight, 0);
        per_second = kDvdBytesPerSecond * std::max(area, kStandardPictureArea) / kStandardPictureArea;
    } else if (isVcd(setting)) {
        per_second = setting.m_OutFormat == kOutVcd ? kVcdBytesPerSecond : kSvcdBytesPerSecond;
    }
    return static_cast<UINT64>(std::max<INT64>(time, 0) / kTimeUnitsPerSecond) * per_second;
}

// The seconds it takes to write `bytes` at `bytes_per_second`, rounded up.
INT64 writeSeconds(UINT64 bytes, UINT64 bytes_per_second)
{
    return static_cast<INT64>((bytes + bytes_per_second - 1) / bytes_per_second);
}

// A name with its separators made '_': with one, a file of that name would land outside the output folder.
std::u16string withoutSeparators(std::u16string_view name)
{
    std::u16string file_name(name);
    std::replace_if(
        file_name.begin(), file_name.end(), [](WCHAR c) { return c == u'/' || c == u'\\'; }, u'_');
    return file_name;
}

// The album's Name as a file name: a separator in it would put the movie outside the output folder.
std::u16string albumFileName(std::u16string_view name)
{
    const std::u16string file_name = withoutSeparators(name);
    if (file_name != name)
        PRINTF("Album \"%ls\": a '/' in its name is written as '_' in its movie's name", std::u16string(name).c_str());
    return file_name;
}

// The disc's name as its image's file name, kept inside the output folder as an album's movie is.
std::u16string imageFileName(std::u16string_view name)
{
    const std::u16string file_name = withoutSeparators(name);
    if (file_name != name)
        PRINTF("Disc \"%ls\": a '/' in its name is written as '_' in its image's name", std::u16string(name).c_str());
    return file_name;
}

// `path` with " (2)", " (3)" ... before its extension until no earlier stream of the run has that name.
std::u16string distinctPath(const std::u16string& path, const std::vector<std::u16string>& taken)
{
    const std::u16string extension = path::Extension(path);
    const std::u16string stem = path.substr(0, path.size() - extension.size());
    std::u16string candidate = path;
    for (int number = 2; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++number)
        candidate = stem + FormatW(u" (%d)", number) + extension;
    return candidate;
}

// The refusal of a file whose path would be cut by its field: nothing is written under a cut name.
Error pathTooLong(const std::u16string& path)
{
    return Error("write", ToUtf8(path), "the path is longer than " + std::to_string(MAX_PATH - 1) + " characters");
}

// The extensions of a disc image's files, each added to ImageFile; both have this length.
constexpr const WCHAR* kIsoExtension = u".iso";
constexpr const WCHAR* kCueExtension = u".cue";
constexpr size_t kImageExtensionUnits = 4;

// The image tool writes the image beside its name ("NAME.iso.<pid>-<n>.part") and renames it when whole; a run
// stopped while the tool writes may end the tool before it removes that file. Nothing of a cut image stays.
void removeImageWorkingFiles(const std::u16string& iso)
{
    const std::filesystem::path image(ToUtf8(iso));
    const std::string prefix = image.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(image.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 5, 5, ".part") == 0 && entry.is_regular_file(error) &&
            !entry.is_symlink(error)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
            PRINTF("Removed the cut image %s", name.c_str());
        }
    }
}

// The disc image's path without its extension: the project's ImageFile, a relative one taken from the project's
// folder, or the output folder and the disc's name when it gives none; its folder is made. Fails, naming the image's
// file, when that file's path would not fit: the image would land under a cut name, or without its extension. A DVD
// without an image writes none, so nothing about it can fail.
Result<void> resolveImageFile(SettingRec& setting)
{
    const bool writes_image = isVcd(setting) || setting.m_CreateImage;
    std::u16string base(FieldText(setting.m_ImageFile));
    const std::u16string project = path::Trim(FieldText(setting.m_ProjectPath));
    if (base.empty())
        base = std::u16string(FieldText(setting.m_OutPath)) + imageFileName(FieldText(setting.m_Name));
    else if (base[0] != u'/' && base[0] != u'\\' && !project.empty())
        base = path::Canonical(path::Join(project, base));
    // A tool reads a name starting with '-' as one of its options.
    if (base.starts_with(u'-'))
        base = u"./" + base;
    const bool fits = base.size() + kImageExtensionUnits < MAX_PATH && CopyWholeText(setting.m_ImageFile, base);
    if (!fits && writes_image)
        return pathTooLong(base + (isVcd(setting) ? kCueExtension : kIsoExtension));
    // The image's folder is made as the output folder is: the tools write into it, they make no folder. One that
    // cannot be made is logged, and the image step fails on it with its tool's reason.
    const std::u16string folder = path::Folder(base);
    WCHAR made[MAX_PATH] = {};
    if (writes_image && !folder.empty() && CopyWholeText(made, folder))
        CreatePath(made);
    return {};
}

// The album stream's path into its OutPut, distinct from the streams this run made before (`taken`). `note`
// says why the name differs from the album's. Fails, naming the path, when the path does not fit.
Result<void> albumStreamPath(const SettingRec& setting, SlideRec& slide, int index,
                             const std::vector<std::u16string>& taken, std::u16string& note)
{
    std::u16string stream;
    if (IsDisk(setting)) {
        // A disc's album streams are the run's own intermediates, deleted once the disc is made: in the output
        // folder they would write over, then delete, a file of the user's that has an album's name.
        stream = FormatW(u"%lsslide%d.mpg", g_TempPath, index + 1);
    } else {
        const std::u16string built = SlideOutputName(setting, albumFileName(FieldText(slide.m_Name)), index,
                                                     AlbumFileExtension(setting.m_OutFormat));
        stream = distinctPath(built, taken);
        if (stream != built)
            note = FormatW(u"Album \"%ls\": an earlier album of this run has its movie's name, so it is written as %ls",
                           slide.m_Name, stream.c_str());
    }
    if (!CopyWholeText(slide.m_OutPut, stream))
        return pathTooLong(stream);
    return {};
}

// The output folder as the run uses it: a relative or empty one is the project file's folder's, never the folder
// the program was started from. False, logged, when the result does not fit the field.
bool resolveOutputFolder(SettingRec& setting)
{
    const std::u16string resolved = OutputFolderOf(setting);
    if (resolved == FieldText(setting.m_OutPath))
        return true;
    if (!CopyWholeText(setting.m_OutPath, resolved)) {
        PRINTF("ERROR: the output folder \"%ls\" is longer than %d characters", resolved.c_str(), MAX_PATH - 1);
        return false;
    }
    PRINTF("Output folder: %ls", setting.m_OutPath);
    return true;
}

// The reason a job cannot go on, in its message and in the log; the log takes it whole when the message, which
// has room for 255 characters, cuts it.
void sayWhy(const std::string& text)
{
    if (text.size() > kJobTitleUnits)
        PRINTF("%s", text.c_str());
    SendJobMessage(u"%ls", ToUtf16(text).c_str());
}

void sayWhy(const Error& reason)
{
    sayWhy(reason.message());
}

// A job that cannot even start: its begin and the reason.
void refuseJob(const Error& reason)
{
    beginJob();
    sayWhy(reason);
}

const WCHAR* driveName(int drive)
{
    const WCHAR* name = GetBurnDriveName(drive);
    return name ? name : u"";
}

// The end of an image or burn job whose tool was started (`started`) or not: the job ends well only when its
// tool reported success, and the run goes on either way. A failed job says why in its message: the tool's own
// reason, or why the tool did not start or end. `made`, when given, looks at what a tool that reported success
// made, and fails the job when that is missing. 0 when the run was cancelled meanwhile.
int endToolJob(BOOL started, const char* failed_line, DWORD result_bit,
               const std::function<Result<void>()>& made = nullptr)
{
    bool done = false;
    if (!started)
        PRINTF("%s", failed_line);
    else if (!WaitBurn())
        PRINTF("FAILED to Wait Burn !!");
    else if (!BurnOperationSucceeded() || (made && !MadeAsAsked(made())))
        PRINTF("%s", failed_line);
    else
        done = true;
    if (CANCEL_CHECK())
        return 0;
    if (done) {
        jobDone(result_bit);
        return 1;
    }
    const std::string cause = TakeJobFailure();
    sayWhy(cause.empty() ? std::string("The burner tool gave no reason; its lines are in the log") : cause);
    jobFailed();
    return 1;
}

int makeDvd(DiskRec& disk)
{
    SettingRec& setting = disk.m_Setting;
    if (CANCEL_CHECK())
        return 0;
    beginJob();
    SendJobMessage(hint(kHintDvdAuthoring), setting.m_OutPath);
    setProgressZero();
    if (!PictrelleDvdauthor()) {
        PRINTF_FAILED_ON("PictrelleDvdauthor()");
        return 0;
    }
    if (CANCEL_CHECK())
        return 0;
    jobDone(kResultMainOutput);

    if (setting.m_CreateImage) {
        if (CANCEL_CHECK())
            return 0;
        beginJob();
        SendJobMessage(hint(kHintIsoImage), FormatName(setting), setting.m_ImageFile);
        setProgressZero();
        const std::u16string iso = std::u16string(FieldText(setting.m_ImageFile)) + kIsoExtension;
        const uint64_t earlier_stamp = WriteStamp(iso);
        const std::u16string folder(FieldText(setting.m_OutPath));
        if (!endToolJob(CreateIsoImage(setting.m_OutPath, iso.c_str(), setting.m_Volume), "FAILED to Create Image !!!",
                        kResultImage, [&] { return CheckDvdImage(iso, folder, earlier_stamp); })) {
            removeImageWorkingFiles(iso);
            return 0;
        }
    }
    LogMemoryStatus(7);
    if (setting.m_BurnToDisk) {
        if (CANCEL_CHECK())
            return 0;
        beginJob();
        SendJobMessage(hint(kHintBurning), GetBurnToolLabel(setting.m_Burner), driveName(setting.m_Burn));
        setProgressZero();
        if (!endToolJob(BurnDisc(setting.m_Burn, setting.m_OutPath, setting.m_Burner, setting.m_Volume),
                        "FAILED to Burn DVD Disk !!!", kResultBurnOrCopy))
            return 0;
    }
    LogMemoryStatus(8);
    return 1;
}

int makeVcd(DiskRec& disk)
{
    SettingRec& setting = disk.m_Setting;
    const std::u16string base(FieldText(setting.m_ImageFile));
    const std::u16string cue = base + kCueExtension;
    // An earlier cue and bin stay until the new ones are whole (PictrelleVcdImager).
    PRINTF("BIN/CUE File: %ls", base.c_str());

    if (CANCEL_CHECK())
        return 0;
    beginJob();
    SendJobMessage(hint(kHintVcdImage), base.c_str());
    if (!InitDvdauthorShareMemory()) {
        PRINTF_FAILED_ON("InitDvdauthorShareMemory()");
        return 0;
    }
    setProgressZero();
    const BOOL imaged = PictrelleVcdImager();
    FreeDvdauthorShareMemory();
    if (!imaged) {
        PRINTF_FAILED_ON("PictrelleVcdImager()");
        return 0;
    }
    if (CANCEL_CHECK())
        return 0;
    jobDone(kResultMainOutput);
    LogMemoryStatus(9);

    if (setting.m_BurnToDisk) {
        if (CANCEL_CHECK())
            return 0;
        beginJob();
        SendJobMessage(hint(kHintBurning), GetBurnToolLabel(kBurnToolFox), driveName(setting.m_Burn));
        setProgressZero();
        if (!endToolJob(BurnVcdDisc(setting.m_Burn, cue.c_str()), "FAILED to Burn VCD Disk !!!", kResultBurnOrCopy))
            return 0;
        LogMemoryStatus(10);
    }
    return 1;
}

int copyToDevice(DiskRec& disk)
{
    PRINTF("Begin translate Movie to iPod ...");
    g_JobState.m_dwResult |= kResultMainOutput;
    if (CANCEL_CHECK())
        return 0;
    beginJob();
    bool copied = true;
    for (UINT i = 0; i < disk.m_Slides.m_Count && copied; ++i) {
        const SlideRec& slide = *disk.m_Slides.m_Items[i];
        const INT64 seconds = MpegDuration(slide.m_Body) / kTimeUnitsPerSecond;
        copied = SaveMovieToDevice(slide.m_OutPut, slide.m_Name, static_cast<int>(seconds)) != 0;
    }
    LogMemoryStatus(10);
    if (CANCEL_CHECK())
        return 0;
    if (copied) {
        jobDone(kResultBurnOrCopy);
        PRINTF("Translate O.K.");
    } else {
        // The copy's own lines name only the step that failed: the cause goes into the log and the job's message.
        const std::string cause = TakeJobFailure();
        if (!cause.empty()) {
            PRINTF("%s", cause.c_str());
            SendJobMessage(u"%ls", ToUtf16(cause).c_str());
        }
        jobFailed();
        PRINTF("FAILED translate");
    }
    return 1;
}

// The start of a stream's job, with the lock that keeps other runs from writing the same file while this one
// does: none when the run was cancelled or another run writes the file (said in the job's message).
Result<TargetLock> beginStream(const WCHAR* path, const WCHAR* note = nullptr)
{
    if (CANCEL_CHECK())
        return Error("encode", ToUtf8(path), "cancelled");
    beginJob();
    SendJobMessage(hint(kHintEncodingStream), path);
    if (note && note[0])
        SendJobMessage(u"%ls", note);
    Result<TargetLock> lock = TargetLock::acquire(path);
    if (!lock) {
        sayWhy(lock.error());
        return lock;
    }
    setProgressZero();
    return lock;
}

// The running stream's wait and stop, then `finish` (a step that belongs to the stream's job, as a menu's buttons
// do), and the end of its job.
int finishStream(const std::function<bool()>& finish)
{
    HRESULT hr = DirectShowWaitForComplete();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "DirectShowWaitForComplete()");
        return 0;
    }
    hr = StopStreaming();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "StopStreaming()");
        return 0;
    }
    if (finish && !finish())
        return 0;
    // The stream stops well only once the encoder has named the finished file: a cancel that comes now is for
    // the jobs after this one, whose first check stops the run.
    jobDone(0);
    return 1;
}

DWORD ThreadProcCreateDvdImage(LPVOID)
{
    PRINTF("Now to CreateDvdImage [ThreadProcCreateDvdImage]...");
    g_JobState.m_bRunning = 1;
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "CoInitializeEx(NULL, COINIT_APARTMENTTHREADED)");
        // The GUI waits for the completion: it always comes, with the result bits of a run that made nothing.
        PRINTF("\r\nExit CreateDvdImage [%s]. \r\n", "Error");
        {
            std::lock_guard lock(s_graphLock);
            s_runHoldsGraph = false;
            ResumeMediaReads();
        }
        g_JobState.m_bRunning = 0;
        PostMessageW(g_hwndMain, CM_JOB_COMPLETE, g_JobState.m_dwJobMask,
                     static_cast<LPARAM>(g_JobState.m_dwResult.load()));
        return 0;
    }

    const int ok = CreateDvdImage();

    bool cancelled = false;
    {
        std::lock_guard lock(s_graphLock);
        cancelled = g_JobState.m_bCancel.load() != 0;
    }
    if (cancelled) {
        // CancelProgress may still be stopping the graph: go on only once it has finished.
        s_waitingForCancel = 1;
        WaitForSingleObject(g_JobState.m_hCancelEvent, INFINITE);
        s_waitingForCancel = 0;
    }
    // A cancel that came once the last job had ended found nothing left to stop: the run made all it was asked
    // for, and says so rather than "cancelled" over the finished movie. A cancel stops a job only through a
    // check that fails the run, so a run that succeeded ran every job to its end, however late the cancel came.
    if (cancelled && ok) {
        PRINTF("The cancel came after the last job: the run is complete");
        cancelled = false;
    }
    if (!cancelled && !ok) {
        // The log holds every line, the GUI shows only job messages: the failed job says why it failed.
        const std::string cause = TakeJobFailure();
        if (!cause.empty())
            SendJobMessage(u"%hs", cause.c_str());
    }
    const char* state = cancelled ? "Canceled" : ok ? "Success" : "Error";
    if (!cancelled && ok && IsDisk(*g_Project.m_Setting)) {
        try {
            DeleteTempFiles();
        } catch (...) {
            PRINTF("Exception On Delete temporary files !!");
        }
    }
    {
        std::lock_guard lock(s_graphLock);
        try {
            StopMaking();
            ReleaseGraph();
        } catch (...) {
            PRINTF("Exception On Finsh !!");
        }
        s_runHoldsGraph = false;
        ResumeMediaReads();
    }
    CoUninitialize();
    // Logged before the completion goes out: whoever waits for it may close the log.
    PRINTF("\r\nExit CreateDvdImage [%s]. \r\n", state);
    g_JobState.m_bRunning = 0;
    if (!cancelled && !ok && g_JobState.m_nCurrentJob != 0)
        PostMessageW(g_hwndMain, CM_JOB_FAIL, static_cast<WPARAM>(g_JobState.m_nCurrentJob), 2);
    DWORD result = g_JobState.m_dwResult.load();
    if (ok)
        result &= ~kResultCancelled;
    PostMessageW(g_hwndMain, CM_JOB_COMPLETE, g_JobState.m_dwJobMask, static_cast<LPARAM>(result));
    return 0;
}

} // namespace

void ListJobs()
{
    DiskRec& disk = *g_Project.m_Disk;
    SettingRec& setting = disk.m_Setting;
    g_JobState.m_nCurrentJob = 0;
    g_JobState.m_nJobCount = 0;
    sendJob(CM_JOB_ADD_BEGIN);
    for (UINT i = 0; i < disk.m_Slides.m_Count; ++i) {
        const SlideRec& slide = *disk.m_Slides.m_Items[i];
        AddJob(secondsOf(slide.m_Body.m_Video.m_TotalTime), hint(kHintAlbumJob), slide.m_Name);
    }
    if (isDvd(setting))
        AddJob(0, hint(kHintBlankJob));
    const UINT menus = menuCount(disk);
    for (UINT i = 0; i < menus; ++i)
        AddJob(secondsOf(disk.m_Menus->m_Menus->m_Items[i]->m_Body.m_Video.m_TotalTime), hint(kHintMenuJob),
               static_cast<int>(i + 1));
    const UINT64 bytes = outputBytes(disk);
    if (isDvd(setting)) {
        AddJob(0, hint(kHintDvdAuthoringJob), setting.m_OutPath);
        if (setting.m_CreateImage) {
            g_JobState.m_dwJobMask |= kResultImage;
            AddJob(writeSeconds(bytes, kImageBytesPerSecond), hint(kHintIsoJob));
        }
        if (setting.m_BurnToDisk) {
            g_JobState.m_dwJobMask |= kResultBurnOrCopy;
            AddJob(kBurnSetUpSeconds + writeSeconds(bytes, kDvdBurnBytesPerSecond), hint(kHintBurnJob),
                   FormatName(setting));
        }
    } else if (isVcd(setting)) {
        AddJob(writeSeconds(bytes, kImageBytesPerSecond), hint(kHintVcdImageJob), setting.m_OutPath);
        if (setting.m_BurnToDisk) {
            g_JobState.m_dwJobMask |= kResultBurnOrCopy;
            AddJob(kBurnSetUpSeconds + writeSeconds(bytes, kCdBurnBytesPerSecond), hint(kHintBurnJob),
                   FormatName(setting));
        }
    } else if (copiesToDevice(setting)) {
        g_JobState.m_dwJobMask |= kResultBurnOrCopy;
        AddJob(writeSeconds(bytes, kDeviceCopyBytesPerSecond), hint(kHintIpodJob));
    }
    sendJob(CM_JOB_ADD_END, static_cast<WPARAM>(g_JobState.m_nJobCount));
}

namespace {

// A stream's job: its encoding, then `finish` before the job ends.
int encodeStream(int type, const OptionRec& option, const MpegRec& body, const WCHAR* path, const WCHAR* note,
                 const std::function<bool()>& finish)
{
    const Result<TargetLock> lock = beginStream(path, note);
    if (!lock)
        return 0;
    // The album's first photos decode from the moment the frame size is known, beside the rest of its preparation.
    FirstPictures first;
    if (!CreateVideoImages(type, nullptr, &first)) {
        PRINTF_FAILED_ON("CreateVideoImages(Type, FALSE)");
        return 0;
    }
    // The album's clips, music and first pictures take long to load: a cancel is asked before each.
    if (!PrepareAlbumStreams([] { return cancelCheck(__FILE__, __LINE__); }, &first) || CANCEL_CHECK())
        return 0;
    HRESULT hr = BeginStreaming(path, type);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "BeginStreaming(szFileName, Type)");
        return 0;
    }
    const INT64 audio_frames = body.m_Audio ? TimeToFrame(body.m_Audio->m_Length) : 0;
    if (option.m_CutAudio || body.m_Video.m_TotalFrame >= audio_frames) {
        hr = NewSegment(static_cast<DWORD>(body.m_Video.m_TotalFrame));
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "NewSegment(maker.m_Video->m_TotalFrame)");
            return 0;
        }
    } else {
        hr = NewSegment(static_cast<DWORD>(audio_frames));
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "NewSegment(dwFrame)");
            return 0;
        }
    }
    return finishStream(finish);
}

} // namespace

int Encode(int type, const OptionRec& option, const MpegRec& body, const WCHAR* path, const WCHAR* note)
{
    return encodeStream(type, option, body, path, note, nullptr);
}

int EncodeBlank()
{
    if (g_BlankMpeg[0])
        return 1;
    const std::u16string blank = FormatW(u"%lsblank.mpg", g_TempPath);
    if (!CopyWholeText(g_BlankMpeg, blank)) {
        refuseJob(pathTooLong(blank));
        return 0;
    }
    const Result<TargetLock> lock = beginStream(g_BlankMpeg);
    if (!lock)
        return 0;
    if (!CreateVideoImages(1, nullptr)) {
        PRINTF_FAILED_ON("CreateVideoImages(1, FALSE)");
        return 0;
    }
    if (CANCEL_CHECK())
        return 0;
    // The blank stream is three seconds of black.
    g_para.m_Target.ClearImage(0xFF000000);
    HRESULT hr = BeginStreaming(g_BlankMpeg, FALSE);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "BeginStreaming( g_BlankMpeg, 0)");
        return 0;
    }
    hr = NewStillSegment();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "NewStillSegment()");
        return 0;
    }
    return finishStream(nullptr);
}

void DeleteTempFiles()
{
    DiskRec& disk = *g_Project.m_Disk;
    if (g_BlankMpeg[0]) {
        PRINTF("Delete Blank File ...");
        DeleteFileW(g_BlankMpeg);
        PRINTF("File:%ls.", g_BlankMpeg);
        g_BlankMpeg[0] = 0;
    }
    const UINT menus = menuCount(disk);
    for (UINT i = 0; i < menus; ++i) {
        PRINTF("Delete Menu%d Files ...", static_cast<int>(i));
        WCHAR path[MAX_PATH];
        GetMenuFileName(path, i + 1);
        DeleteFileW(path);
        PRINTF("File:%ls.", path);
        // The stream before its buttons, which spumux read: a menu without buttons has none.
        const std::u16string before_buttons = SpuMuxInput(path);
        if (GetFileAttributesW(before_buttons.c_str()) != INVALID_FILE_ATTRIBUTES) {
            DeleteFileW(before_buttons.c_str());
            PRINTF("File:%ls.", before_buttons.c_str());
        }
    }
    for (UINT i = 0; i < disk.m_Slides.m_Count; ++i) {
        PRINTF("Delete SlideShow%d Files ...", static_cast<int>(i));
        DeleteFileW(disk.m_Slides.m_Items[i]->m_OutPut);
        PRINTF("File:%ls.", disk.m_Slides.m_Items[i]->m_OutPut);
    }
}

void GetMenuFileName(WCHAR (&path)[MAX_PATH], UINT number)
{
    _snwprintf(path, MAX_PATH, u"%lsmenu%d.mpg", g_TempPath, static_cast<int>(number));
    path[MAX_PATH - 1] = 0;
}

const WCHAR* OutputJobHint(int number)
{
    return hint(static_cast<Hint>(number));
}

int CreateDvdImage()
{
    DiskRec& disk = *g_Project.m_Disk;
    SettingRec& setting = disk.m_Setting;
    LogMemoryStatus(1);
    if (!CheckDisk(&disk, 0)) {
        PRINTF("Failed to check disk...");
        PRINTF_FAILED_ON("StartDisk()");
        return 0;
    }
    PRINTF("Succeed to check Disk...");
    TimeDiskForOutput();
    if (isDvd(setting)) {
        if (!InitDvdauthorShareMemory()) {
            PRINTF_FAILED_ON("InitDvdauthorShareMemory()");
            return 0;
        }
        WriteButtonPalette();
    }
    PRINTF("Account total progress ...");
    ListJobs();
    if (IsDisk(setting)) {
        const Result<void> image = resolveImageFile(setting);
        if (!image) {
            refuseJob(image.error());
            return 0;
        }
        // A burn that cannot happen is said before the encoding, not after it.
        if (setting.m_BurnToDisk) {
            WaitForBurnDrives();
            const std::string problem = BurnDriveProblem(setting.m_Burn);
            if (!problem.empty()) {
                refuseJob(Error("burn the disc onto drive", std::to_string(setting.m_Burn), problem));
                return 0;
            }
        }
    }
    PRINTF("Encoder ...");
    const HRESULT hr = BuildEncoder();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "BuildEncoder()");
        return 0;
    }
    LogMemoryStatus(2);

    std::vector<std::u16string> streams;
    for (UINT i = 0; i < disk.m_Slides.m_Count; ++i) {
        if (!SlelectMpeg(0, static_cast<int>(i)))
            return 0;
        SlideRec& slide = *disk.m_Slides.m_Items[i];
        std::u16string note;
        const Result<void> named = albumStreamPath(setting, slide, static_cast<int>(i), streams, note);
        if (!named) {
            refuseJob(named.error());
            return 0;
        }
        streams.emplace_back(FieldText(slide.m_OutPut));
        if (!Encode(0, slide.m_Option, slide.m_Body, slide.m_OutPut, note.c_str())) {
            PRINTF_FAILED_ON("Encode(lpSlide->m_OutPut, 0)");
            return 0;
        }
        LogMemoryStatus(3);
    }

    if (IsDisk(setting)) {
        if (isDvd(setting) && !EncodeBlank()) {
            PRINTF_FAILED_ON("EncodeBlank()");
            return 0;
        }
        const UINT menus = menuCount(disk);
        for (UINT i = 0; i < menus; ++i) {
            SlelectMpeg(1, static_cast<int>(i));
            WCHAR path[MAX_PATH];
            GetMenuFileName(path, i + 1);
            // A DVD menu's buttons are part of its job: the job is not done while they may still fail.
            bool buttons_failed = false;
            const auto buttons = [&] {
                buttons_failed = isDvd(setting) && !SlideSpuMux(path);
                return !buttons_failed;
            };
            if (!encodeStream(1, disk.m_Menus->m_Option, disk.m_Menus->m_Menus->m_Items[i]->m_Body, path, nullptr,
                              buttons)) {
                if (buttons_failed)
                    PRINTF_FAILED_ON("SlideSpuMux(t)");
                else
                    PRINTF_FAILED_ON("Encode(GetMenuFileName(t, i), 1)");
                return 0;
            }
            LogMemoryStatus(5);
        }
    }

    if (isDvd(setting))
        return makeDvd(disk);
    if (isVcd(setting))
        return makeVcd(disk);
    if (copiesToDevice(setting))
        return copyToDevice(disk);
    g_JobState.m_dwResult |= kResultMainOutput;
    return 1;
}

int FindFileToReplace(WCHAR* path, int size)
{
    if (!g_Project.m_Disk || !path || size <= 0)
        return 0;
    const DiskRec& disk = *g_Project.m_Disk;
    // A disc's album streams are the run's own intermediates, never written in the output folder.
    SettingRec setting = disk.m_Setting;
    if (IsDisk(setting) || !CopyWholeText(setting.m_OutPath, OutputFolderOf(setting)))
        return 0;
    // Named as the run names them, albums of one name included.
    std::vector<std::u16string> movies;
    for (UINT i = 0; i < disk.m_Slides.m_Count; ++i) {
        const std::u16string built =
            SlideOutputName(setting, withoutSeparators(FieldText(disk.m_Slides.m_Items[i]->m_Name)),
                            static_cast<int>(i), AlbumFileExtension(setting.m_OutFormat));
        movies.push_back(distinctPath(built, movies));
        std::error_code error;
        // A link counts as a file there, whether or not it leads anywhere.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path::ToNative(movies.back()), error)))
            continue;
        if (movies.back().size() >= static_cast<size_t>(size))
            return 0;
        std::copy(movies.back().begin(), movies.back().end(), path);
        path[movies.back().size()] = 0;
        return 1;
    }
    return 0;
}

int CreateDiskImage()
{
    if (!g_Project.m_Disk) {
        PRINTF("NOT Load XML !!!");
        return 0;
    }
    if (!resolveOutputFolder(*g_Project.m_Setting))
        return 0;
    // One run at a time: a second would share the job state and the graph with the first.
    DWORD idle = 0;
    if (!g_JobState.m_bRunning.compare_exchange_strong(idle, 1)) {
        PRINTF("An output run is already under way: the new one is refused");
        return 0;
    }
    PRINTF("Now to CreateDvdImage ...");
    ClearJobFailure();
    g_JobState.m_bCancel = 0;
    // A run that fails before it lists its jobs must not report the previous run's current job as failed.
    g_JobState.m_nCurrentJob = 0;
    g_JobState.m_nJobCount = 0;
    g_JobState.m_dwJobMask = 1;
    g_JobState.m_dwResult = 0;
    g_BlankMpeg[0] = 0;
    if (!g_JobState.m_hCancelEvent)
        g_JobState.m_hCancelEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    SetEvent(g_JobState.m_hCancelEvent);
    CreatePath(g_Project.m_Setting->m_OutPath);
    CreatePath(g_TempPath);
    // The previous run's thread, already past its completion, is gone before its handle is replaced.
    joinRunThread();
    {
        std::lock_guard lock(s_graphLock);
        s_runHoldsGraph = true;
    }
    s_runThread = CreateThread(nullptr, 0, ThreadProcCreateDvdImage, nullptr, 0, nullptr);
    if (!s_runThread) {
        PRINTF("FAILED to  CreateThread : %d", static_cast<int>(GetLastError()));
        std::lock_guard lock(s_graphLock);
        s_runHoldsGraph = false;
        g_JobState.m_bRunning = 0;
        return 0;
    }
    return 1;
}

void WaitForOutputRunEnd()
{
    // A run under way may be waiting for this thread to answer a message it sent: waiting here could be for ever.
    if (!g_JobState.m_bRunning.load())
        joinRunThread();
}

BOOL CancelProgress()
{
    {
        std::lock_guard lock(s_graphLock);
        ResetEvent(g_JobState.m_hCancelEvent);
        g_JobState.m_dwResult |= kResultCancelled;
        g_JobState.m_bCancel = 1;
        const bool movie = g_Project.m_Setting && IsMovieKind(g_Project.m_Setting->m_OutFormat);
        if (!movie)
            StopStreamThread();
        if (g_pMediaControl)
            g_pMediaControl->Stop();
        if (movie)
            StopStreamThread();
        if (g_pStillspring)
            g_pStillspring->Abort();
        if (g_pEncodrift)
            g_pEncodrift->AbortJob();
        // A clip or music file being opened or read for the run gives up at once, until the run has ended.
        if (s_runHoldsGraph)
            InterruptMediaReads();
    }
    // The run may be waiting for the answer to a message it sent here: deliver those until it has stopped its
    // work and waits for the cancel to finish, or has ended.
    for (int pass = 0; pass < kCancelPumpPasses && g_JobState.m_bRunning && !s_waitingForCancel; ++pass) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(1);
    }
    if (HIWORD(GetQueueStatus(QS_POSTMESSAGE)))
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    return SetEvent(g_JobState.m_hCancelEvent);
}
