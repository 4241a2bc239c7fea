/*
 * Runs one movie output from a modal window, from the choice of the file to the report of the
 * result. A press of the start button passes the choices through ApplyOutputSettings into the open
 * project, saves the project and hands over to the engine, whose events then drive the progress
 * bar, the times and the closing message. The button's tag tells choosing from running and so
 * decides whether a press or a close must cancel. The event handlers capture the window, so
 * FormCreate installs them and the destructor takes them out again. CurrentDisk, DeviceProfile and
 * EventInstance are globals shared with other code.
 */
#include <gui/app/output/Maker.h>

#include <engine/Pictrelle.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/DeviceProfiles.h>
#include <gui/components/CommUnt.h>
#include <gui/components/ComponentClasses.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TStrings.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Format.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Time.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

#include <algorithm>
#include <cstdio>
#include <string>

TFrmMaker* FrmMaker = nullptr;

namespace {

// Empty until SetSystemShutdownHook fills it. It belongs to the process, not to a window, so a
// hook set once holds for later windows too.
SystemShutdownHook s_shutdown;

// The spelling of the extension the engine gives an MPEG4 movie, so that the path the window shows is the file
// the run makes.
constexpr char16_t kMovieExtension[] = u".MP4";
// Used by ApplyOutputSettings when nothing is left of the file name once its extension is cut off.
constexpr char16_t kDefaultName[] = u"Project 1";
constexpr char16_t kDocumentsSubfolder[] = u"iPodOutput/";
// The start button's tag: 0 before the start, 1 from the start on.
constexpr int kTagChoosing = 0;
constexpr int kTagRunning = 1;

using F = TFrmMaker;

// clang-format off
const TFormRow kRows[] = {
//   member              name              class               parent         bounds                 layout  caption
    {{},                 u"FrmMaker",      u"TForm",           u"",           {},                    {},     nullptr,
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 530}, {u"ClientHeight", 331}, {u"Color", TColor(8289131)},
      {u"Position", poMainFormCenter}}},
    {&F::RzPanel1,       u"RzPanel1",      u"TRzPanel",        u"",           {15, 30, 500, 287},    {},     u"",
     {}},
    {&F::Image1,         u"Image1",        u"TImage",          u"RzPanel1",   {0, 0, 500, 48},       {},     nullptr,
     {}},
    {&F::grbSetting,     u"grbSetting",    u"TRzGroupBox",     u"RzPanel1",   {10, 54, 480, 140},    {},     u"Output Settings",
     {}},
    {&F::Label2,         u"Label2",        u"TLabel",          u"grbSetting", {16, 30},              {},     u"File Name",
     {}},
    {&F::BtnEdtOutPath,  u"BtnEdtOutPath", u"TRzButtonEdit",   u"grbSetting", {110, 26, 350, 21},    {},     nullptr,
     {{u"Text", u""}}, {{u"OnButtonClick", u"BtnEdtOutPathButtonClick"}}},
    {&F::Label4,         u"Label4",        u"TLabel",          u"grbSetting", {16, 66},              {},     u"Resolution",
     {}},
    {&F::lsbResolution,  u"lsbResolution", u"TRzComboBox",     u"grbSetting", {110, 62, 200, 21},    {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::Label3,         u"Label3",        u"TLabel",          u"grbSetting", {16, 102},             {},     u"Sample Rate",
     {}},
    {&F::cmbSamplerate,  u"cmbSamplerate", u"TRzComboBox",     u"grbSetting", {110, 98, 200, 21},    {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::grbProgress,    u"grbProgress",   u"TRzGroupBox",     u"RzPanel1",   {10, 54, 480, 140},    {},     u"Progress",
     {{u"Visible", false}}},
    {&F::Label1,         u"Label1",        u"TLabel",          u"grbProgress", {16, 30},             {},     u"",
     {}},
    {&F::Label5,         u"Label5",        u"TLabel",          u"grbProgress", {16, 58},             {},     u"",
     {}},
    {&F::pb,             u"pb",            u"TRzProgressBar",  u"grbProgress", {16, 90, 448, 22},    {},     nullptr,
     {}},
    {&F::cbOpenFloder,   u"cbOpenFloder",  u"TRzCheckBox",     u"RzPanel1",   {14, 204, 300, 17},    {},     u"Open Output folder after generation",
     {}},
    {&F::chxShutDown,    u"chxShutDown",   u"TRzCheckBox",     u"RzPanel1",   {14, 228, 300, 17},    {},     u"Turn off computer when the tasks finish!",
     {}},
    {&F::cbSaveToDevice, u"cbSaveToDevice", u"TRzCheckBox",    u"RzPanel1",   {14, 252, 300, 17},    {},     u"Save to iPod",
     {{u"Visible", false}}},
    {&F::btnStart,       u"btnStart",      u"TRzBmpButton",    u"RzPanel1",   {372, 210, 110, 44},   {},     nullptr,
     {{u"ShowFocus", false}, {u"Tag", kTagChoosing}}, {{u"OnClick", u"btnStartClick"}}},
    {&F::Timer1,         u"Timer1",        u"TTimer",          u"",           {},                    {},     nullptr,
     {{u"Interval", 1000}, {u"Enabled", false}}, {{u"OnTimer", u"Timer1Timer"}}},
    {&F::dlgSaveImage,   u"dlgSaveImage",  u"TSaveDialog",     u"",           {},                    {},     nullptr,
     {}},
};

// The event columns of kRows name these handlers by text, so a string changed in one table has to
// be changed in the other.
const TFormHandler kHandlers[] = {
    {u"btnStartClick",             Handler(&F::btnStartClick)},
    {u"BtnEdtOutPathButtonClick",  Handler(&F::BtnEdtOutPathButtonClick)},
    {u"Timer1Timer",               Handler(&F::Timer1Timer)},
};
// clang-format on

std::u16string firstAlbumName()
{
    // No project and a project without albums both give an empty name, which makes
    // SetupOutputWindow show a bare ".MP4" after the folder.
    if (!CurrentDisk || CurrentDisk->SlideCount() == 0)
        return {};
    return CurrentDisk->Slides(0)->Name();
}

// Without a project or an album the name is dropped silently, so callers need no check of their
// own.
void setFirstAlbumName(const std::u16string& name)
{
    if (CurrentDisk && CurrentDisk->SlideCount() > 0)
        CurrentDisk->Slides(0)->SetName(name);
}

// These two names mean a folder itself and its parent, so neither can be the name of a movie file.
bool isNamedDots(const String& name)
{
    return name == u"." || name == u"..";
}

// A path that climbs out of a folder it names ("a/../b") is not one the user can read at a glance.
bool climbsUp(const String& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == String::npos)
            end = path.size();
        // The part between two slashes is compared whole: "a/.." and "../a" are caught, while
        // "a..b" passes as an ordinary name.
        if (path.compare(start, end - start, u"..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Whether a new file can be made in `folder`: a file of a name of this process's is made and removed again. It is
// made only where nothing is, so that no file of the user's is touched.
bool folderTakesFiles(const String& folder)
{
    const String probe =
        IncludeTrailingPathDelimiter(folder) + u".tovari-write-check-" + ToUtf16(std::to_string(GetCurrentProcessId()));
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file already there under the probe's name also counts as success: the folder has taken
    // such a file before, and that file is left alone.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return true;
}

// Makes the folder together with its missing parents, since CreateDirectoryW makes one level per
// call. It stops at the first level that fails, and the levels made up to then stay on the disk.
bool makeFolder(const String& folder)
{
    if (DirectoryExists(folder))
        return true;
    // Each missing folder on the way, from the top down.
    String made;
    size_t start = 0;
    while (start < folder.size()) {
        size_t end = folder.find(u'/', start);
        if (end == String::npos)
            end = folder.size();
        // For "/home/u/out/" the first cut is empty and skipped, then come "/home", "/home/u" and
        // "/home/u/out"; the closing slash leaves start at the end of the text and the loop stops.
        made = folder.substr(0, end);
        if (!made.empty() && !DirectoryExists(made) && !CreateDirectoryW(made.c_str(), nullptr))
            return false;
        start = end + 1;
    }
    // The disk is asked once more, because an empty path goes past the loop without anything being
    // made.
    return DirectoryExists(folder);
}

} // namespace

// The handlers found in the event component before this window replaced them. The type has to be
// complete ahead of the destructor below, where the unique_ptr deletes it.
struct TFrmMaker::SavedHandlers {
    TJobBegin begin;
    TSetProgress progress;
    TJobComplete complete;
    TJobFail fail;
    TJobAdd add;
    TJobOk ok;
    TJobMessage message;
};

// Minutes and seconds are padded to two digits and the hours are not, so 59 gives "0:00:59" and
// 360000 gives "100:00:00".
String FormatSeconds(int Seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d:%.2d:%.2d", Seconds / 3600, (Seconds / 60) % 60, Seconds % 60);
    return ToUtf16(text);
}

// Assumes that the rest of the job runs at the pace so far: 30000 ms at 25 percent leave 30000 *
// 75 / 25 = 90000 ms, which is 90 seconds.
uint32_t RemainingSeconds(uint32_t elapsed_ms, int32_t percent)
{
    // Keeps zero out of the divisor below, and keeps a negative percent from turning into a huge
    // unsigned factor.
    if (percent <= 0 || percent >= 100)
        return 0;
    const uint64_t left_ms = uint64_t(elapsed_ms) * uint64_t(100 - percent) / uint64_t(percent);
    // Adding half a second before the division rounds to the nearest second: 1500 ms give 2, 1499
    // ms give 1.
    return uint32_t((left_ms + 500) / 1000);
}

TFrmMaker::TFrmMaker(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
}

TFrmMaker::~TFrmMaker()
{
    // The installed lambdas hold a pointer to this window, so an engine event after this point
    // would reach a dead object if they stayed in place.
    restoreEvents();
}

void TFrmMaker::FormCreate(TObject* Sender)
{
    btnParentTLClose->OnClick = [this](TObject* Sender) { CancelAndClose(Sender); };
    grbProgress->Hide();
    grbSetting->Show();
    cbOpenFloder->SetChecked(true);
    takeOverEvents();
    SetupOutputWindow();
    ApplySkin(this);
    showStartButton(false);
    TFrmCommParent::FormCreate(Sender);
}

// Must run once per window: a second call would save the window's own lambdas as the previous
// handlers, and restoreEvents would then put those back.
void TFrmMaker::takeOverEvents()
{
    m_events = EventInstance;
    if (!m_events)
        return;
    // The values are matched to the fields of SavedHandlers by position, so both lists must keep
    // the same order.
    m_saved = std::make_unique<SavedHandlers>(
        SavedHandlers{m_events->OnJobBegin, m_events->OnSetProgress, m_events->OnJobComplete, m_events->OnJobFail,
                      m_events->OnJobAdd, m_events->OnJobOk, m_events->OnJobMessage});
    m_events->OnJobBegin = [this](int32_t index) { JobBegin(index); };
    m_events->OnSetProgress = [this](int32_t percent) { SetProgress(percent); };
    m_events->OnJobComplete = [this](uint32_t mask, uint32_t value) { JobComplete(mask, value); };
    m_events->OnJobFail = [this](int32_t index, int32_t code) { JobFail(index, code); };
    m_events->OnJobAdd = [this](const char16_t* title, uint32_t seconds) { JobAdd(title, seconds); };
    m_events->OnJobOk = [this](int32_t index) { JobOk(index); };
    m_events->OnJobMessage = [this](const char* text) { JobMessage(text); };
}

void TFrmMaker::restoreEvents()
{
    // The component goes with the main window; one that is gone has nothing to put back.
    if (!m_saved || !m_events || m_events != EventInstance)
        return;
    m_events->OnJobBegin = m_saved->begin;
    m_events->OnSetProgress = m_saved->progress;
    m_events->OnJobComplete = m_saved->complete;
    m_events->OnJobFail = m_saved->fail;
    m_events->OnJobAdd = m_saved->add;
    m_events->OnJobOk = m_saved->ok;
    m_events->OnJobMessage = m_saved->message;
    // Dropping the saved set makes a further call do nothing, so handlers installed by someone
    // else later are not overwritten.
    m_saved.reset();
}

// Fills the controls from the project. A folder "/home/u/" and an album "Trip" give
// "/home/u/Trip.MP4". Without a project the lists are still filled, but no entry is selected from
// settings.
void TFrmMaker::SetupOutputWindow()
{
    const String outPath = CurrentDisk ? CurrentDisk->Setting()->OutPath() : String();
    BtnEdtOutPath->SetText(IncludeTrailingPathDelimiter(outPath) + firstAlbumName() + kMovieExtension);
    // Replaces the global profile, so the row numbers of both lists must be read through this
    // profile, as ApplyOutputSettings does.
    DeviceProfile = MakeProfile<TMoveiPod>();
    lsbResolution->Items()->Assign(DeviceProfile->GetResolutions());
    cmbSamplerate->Items()->Assign(DeviceProfile->GetSampleRates());
    if (!CurrentDisk)
        return;
    const TMovieVideo video = CurrentDisk->Setting()->MovieVideo();
    lsbResolution->SetItemIndex(DeviceProfile->FindResolution(video.Width, video.Height));
    cmbSamplerate->SetItemIndex(DeviceProfile->FindSampleRate(CurrentDisk->Setting()->MovieAudio().Fidelity));
}

// Sets the tag along with the pictures, so this call changes what the next press of the button
// does and not just how the button looks.
void TFrmMaker::showStartButton(bool running)
{
    btnStart->SetTag(running ? kTagRunning : kTagChoosing);
    TRzButtonBitmaps* faces = btnStart->Bitmaps();
    const char16_t* up = running ? kResCancelFace : kResStartFace;
    const char16_t* hot = running ? kResCancelFaceHot : kResStartFaceHot;
    const char16_t* down = running ? kResCancelFaceDown : kResStartFaceDown;
    // A picture that is missing is logged and its face keeps what it had; the button still acts by
    // its tag.
    for (auto [face, name] :
         {std::pair{faces->Up(), up}, std::pair{faces->Hot(), hot}, std::pair{faces->Down(), down}}) {
        const String file = ProgramResource(name);
        if (FileExists(file))
            face->LoadFromFile(file);
        else
            WriteLog(2, "Output window: no button picture " + ToUtf8(file));
    }
    btnStart->Invalidate();
}

// Resets the window and not the project: a caller that has already changed the project must put it
// back itself, as btnStartClick does after a refused replacement.
void TFrmMaker::backToChoosing()
{
    Timer1->SetEnabled(false);
    showStartButton(false);
    grbProgress->Hide();
    grbSetting->Show();
}

void TFrmMaker::btnStartClick(TObject*)
{
    // A run that ended in failure comes here too, because neither JobFail nor JobComplete resets
    // the tag; the press then closes the window.
    if (btnStart->Tag() != kTagChoosing) {
        showStartButton(false);
        CancelProgress();
        Close();
        return;
    }
    if (!CurrentDisk)
        return;
    // The question below may keep the file: then the project is as it was before the press.
    const SettingRec savedSettings = *CurrentDisk->Setting()->Rec();
    // The settings record does not cover the album's name, so the name is kept and put back on its
    // own.
    const std::u16string savedName = firstAlbumName();
    showStartButton(true);
    // A refusal needs no restoring here, because ApplyOutputSettings writes to the project after
    // its last check has passed.
    if (!ApplyOutputSettings()) {
        backToChoosing();
        return;
    }
    WCHAR existing[MAX_PATH] = {};
    // The call gets no path, just a buffer for the answer, so it comes after the new folder and
    // name have gone into the project.
    if (FindFileToReplace(existing, MAX_PATH)) {
        const String question = FormatW(u"File %s already exists, do you want to repalce it?", existing);
        // An answer other than yes, including a box closed without a choice, keeps the existing
        // file.
        if (ShowGenerateMsgbox(question, kMsgboxYesNo) != IDYES) {
            *CurrentDisk->Setting()->Rec() = savedSettings;
            setFirstAlbumName(savedName);
            backToChoosing();
            return;
        }
    }
    // A project the user chose not to save has no file to write.
    if (!FProjectFile.empty())
        SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(FProjectFile).c_str());
    grbSetting->Hide();
    // The progress group takes the place of the settings group wherever that stands now, and keeps
    // its own size.
    grbProgress->SetBounds(grbSetting->Left(), grbSetting->Top(), grbProgress->Width(), grbProgress->Height());
    grbProgress->Show();
    Label1->SetCaption(u"Generate file:" + firstAlbumName());
    // What the run reports is cleared before StartOutput, since events may arrive as soon as the
    // engine starts; clearing later could lose a job already announced.
    FCompleted = 0;
    FJobsAdded = 0;
    FJobsDone = 0;
    FFailed = false;
    FFailureShown = false;
    FLastJobMessage.clear();
    StartOutput();
}

// Checks the path, then the folder, and writes to the project last, so a false return leaves the
// project unchanged. CurrentDisk must not be null.
bool TFrmMaker::ApplyOutputSettings()
{
    const String path = BtnEdtOutPath->Text();
    const String folder = ExtractFilePath(path);
    const String fileName = ExtractFileName(path);
    // "/home/u/Trip.MP4" is split into the folder "/home/u/", the file name "Trip.MP4" and the
    // name "Trip".
    String name = ChangeFileExt(fileName, u"");
    // The name is tested again without its extension because cutting it can bare the dots: "..MP4"
    // becomes ".".
    if (!IsValidName(path) || isNamedDots(fileName) || isNamedDots(name) || climbsUp(path) || folder.empty()) {
        ShowGenerateMsgbox(FormatW(u"The movie cannot be made as \"%s\": choose a file in a folder, with a name that "
                                   u"is not \".\" or \"..\", does not lead through \"..\" and has none of & < > @.",
                                   path.c_str()),
                           kMsgboxOk);
        return false;
    }
    if (!makeFolder(folder)) {
        WriteLog(3, "Failed to create directory" + ToUtf8(folder));
        ShowGenerateMsgbox(u"Failed to create file folder!", kMsgboxOk);
        // Puts a folder under the user's documents in the box as a proposal, with the same file
        // name. It takes effect when the user presses start again.
        BtnEdtOutPath->SetText(IncludeTrailingPathDelimiter(GetMyDocumentsPath()) + kDocumentsSubfolder + fileName);
        return false;
    }
    if (!folderTakesFiles(folder)) {
        WriteLog(3, "Output folder not writable: " + ToUtf8(folder));
        ShowGenerateMsgbox(
            FormatW(u"No file can be written in the folder %s: choose another folder for the movie.", folder.c_str()),
            kMsgboxOk);
        return false;
    }
    if (name.empty())
        name = kDefaultName;
    TSetting& setting = *CurrentDisk->Setting();
    setting.SetOutPath(IncludeTrailingPathDelimiter(folder));
    setFirstAlbumName(name);
    // The setting is a number and not a bool: -1 means checked, 0 unchecked.
    setting.SetSaveToDevice(cbSaveToDevice->Checked() ? -1 : 0);
    const TMovieVideo video = setting.MovieVideo();
    // Starts from the project's present size, so a list without a selection writes the same size
    // back.
    TSizePair size{video.Width, video.Height};
    DeviceProfile->GetResolution(lsbResolution->ItemIndex(), size);
    video.Width = size.first;
    video.Height = size.second;
    StoreChosen(setting.MovieAudio().Fidelity, DeviceProfile->GetSampleRate(cmbSamplerate->ItemIndex()));
    return true;
}

// True means that the run has started, not that it has worked; the outcome comes later through
// JobFail and JobComplete.
bool TFrmMaker::StartOutput()
{
    if (CreateDiskImage())
        return true;
    ShowGenerateMsgbox(LanguageCaption(kTextOutputNotStarted, u"Failed to Create Disk Image."), kMsgboxOk);
    WriteLog(1, "Failed to Create Disk Image");
    // Terminate asks the application to end and returns, so the window still has to be closed to
    // leave its modal loop.
    Application->Terminate();
    Close();
    return false;
}

// Unlike the start button, this closes the window in both states and cancels first if the tag says
// running.
void TFrmMaker::CancelAndClose(TObject*)
{
    if (btnStart->Tag() == kTagRunning)
        CancelProgress();
    Close();
}

void TFrmMaker::BtnEdtOutPathButtonClick(TObject*)
{
    dlgSaveImage->Title = u"Save file";
    dlgSaveImage->Filter = u"mp4 file (*.mp4)|*.mp4";
    dlgSaveImage->InitialDir = ExtractFilePath(BtnEdtOutPath->Text());
    dlgSaveImage->FileName = ExtractFileName(BtnEdtOutPath->Text());
    if (!dlgSaveImage->Execute())
        return;
    // The check covers the whole path, so a forbidden character in a folder's name is refused as
    // well, and the box keeps its old text.
    if (!IsValidName(dlgSaveImage->FileName)) {
        ShowGenerateMsgbox(LanguageCaption(kTextNameWithForbiddenCharacters,
                                           u"A name must not contain any of the characters & < > @."),
                           kMsgboxOk);
        return;
    }
    // Whatever extension was typed or picked gives way to the movie's own: "Trip.avi" and "Trip"
    // both become "Trip.MP4".
    BtnEdtOutPath->SetText(ChangeFileExt(dlgSaveImage->FileName, kMovieExtension));
}

void TFrmMaker::showTimes()
{
    Label5->SetCaption(u"Elapsed time " + FormatSeconds(FElapsed) + u"/Remain time " + FormatSeconds(int(FRemaining)));
}

void TFrmMaker::Timer1Timer(TObject*)
{
    ++FElapsed;
    // The label is written before the countdown step, so it shows the remaining time as
    // SetProgress or the previous tick left it.
    showTimes();
    if (FRemaining > 0)
        --FRemaining;
}

// The length is kept for the speed figure in JobOk, the count for the verdict in JobComplete.
void TFrmMaker::JobAdd(const char16_t*, uint32_t Second)
{
    FJobSeconds = Second;
    ++FJobsAdded;
}

void TFrmMaker::JobBegin(int32_t)
{
    FElapsed = 0;
    // With the last percent at 0, a first report of 0 percent counts as no change and is skipped.
    FLastPercent = 0;
    FStartTicks = GetTickCount();
    FLastJobMessage.clear();
    Timer1->SetEnabled(true);
    // Shows the new job's zero time at once instead of a second later, at the first tick.
    showTimes();
}

// Repeated percents are dropped, and so are reports that arrive after JobComplete has set
// FCompleted.
void TFrmMaker::SetProgress(int32_t nPercent)
{
    if (FCompleted == 1 || nPercent == FLastPercent)
        return;
    FLastPercent = nPercent;
    // The clamp comes before the cast, since a negative number turned into a WORD would become a
    // large one.
    pb->SetPercent(WORD(std::clamp(nPercent, 0, 100)));
    // The tick difference is unsigned, so it stays right when the tick count wraps around to zero
    // during a job. At 0 percent or below the former estimate is kept.
    if (nPercent > 0)
        FRemaining = RemainingSeconds(GetTickCount() - FStartTicks, nPercent);
}

void TFrmMaker::JobOk(int32_t)
{
    ++FJobsDone;
    // Stores the milliseconds spent per second of the job's length: 30000 ms for 60 seconds give
    // 500. A length of zero is skipped, as it would be the divisor.
    if (FJobSeconds != 0 && IniSettings)
        IniSettings->ReferenceTime = (GetTickCount() - FStartTicks) / FJobSeconds;
}

// Null and empty lines are ignored, so the last line with text remains for showFailure. The text
// is copied and the engine's buffer need not last.
void TFrmMaker::JobMessage(const char* lpMessage)
{
    if (lpMessage && lpMessage[0])
        FLastJobMessage = lpMessage;
}

void TFrmMaker::showFailure()
{
    // Set before the box opens, because a modal box goes on delivering messages and a JobComplete
    // arriving meanwhile would otherwise open a second one.
    FFailureShown = true;
    String text = u"Output failed!";
    if (!FLastJobMessage.empty())
        text += u"\n" + ToUtf16(FLastJobMessage);
    ShowGenerateMsgbox(text, kMsgboxOk);
}

// Reports the first failure at once; JobComplete later sees FFailed and FFailureShown and adds no
// second message.
void TFrmMaker::JobFail(int32_t, int32_t)
{
    Timer1->SetEnabled(false);
    FFailed = true;
    if (!FFailureShown)
        showFailure();
}

// Gives the verdict on the whole run. With two jobs announced and one done the run has failed,
// even if the main output bit is set.
void TFrmMaker::JobComplete(uint32_t, uint32_t Value)
{
    FCompleted = 1;
    Timer1->SetEnabled(false);
    // A cancelled run ends without a message; the handlers that cancel close the window
    // themselves.
    if (Value & kResultCancelled)
        return;
    // Success is every announced job done and the movie made; the cancel bit alone says nothing of a job that
    // failed, and the engine reports no failure of the first job on its own.
    const bool succeeded = !FFailed && FJobsAdded > 0 && FJobsDone >= FJobsAdded && (Value & kResultMainOutput);
    if (!succeeded) {
        FFailed = true;
        if (!FFailureShown)
            showFailure();
        return;
    }
    // This branch comes before the success message, since a box waiting for an answer would hold
    // up the shutdown.
    if (chxShutDown->Checked()) {
        // An empty std::function throws when called, so the test selects the engine's own call
        // while no hook is set.
        if (s_shutdown)
            s_shutdown();
        else
            MySystemShutdown();
        return;
    }
    ShowGenerateMsgbox(u"Output successfully!", kMsgboxOk);
    if (cbOpenFloder->Checked()) {
        const String folder = ExtractFilePath(BtnEdtOutPath->Text());
        ShellExecuteW(Handle(), u"Open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    Close();
}

// The window has no owner, so the local guard frees it and clears the global, also when ShowModal
// throws. The result is taken before the guard runs.
int ShowMaker(const std::string& projectFile)
{
    struct Shown {
        Shown() { FrmMaker = New<TFrmMaker>(nullptr); }
        ~Shown()
        {
            FrmMaker->Free();
            FrmMaker = nullptr;
        }
    } shown;
    FrmMaker->FProjectFile = projectFile;
    return FrmMaker->ShowModal();
}

// An empty hook brings back MySystemShutdown, because JobComplete tests the hook before it calls
// it.
void SetSystemShutdownHook(SystemShutdownHook hook)
{
    s_shutdown = std::move(hook);
}
