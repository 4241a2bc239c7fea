// The slide editor's music page (a sound file, measured, trimmed, or a voice recorded on the spot) and the
// window's texts from the language file.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/editors/EdtMusic.h>
#include <gui/app/model/TDisk.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/components/CommUnt.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <gui/widgets/TRzURLLabel.h>
#include <outside/probity/Probity.h>
#include <outside/sonicle/Sonicle.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Drives.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <atomic>
#include <utility>

namespace {

// Text ids for LanguageCaption. Each call also passes an English text as its second argument, so
// an id and its wording have to be changed together.
constexpr int kTextCopyFromDrive = 5;
constexpr int kTextCopyFailed = 11;
constexpr int kTextMusicUnreadable = 21;
constexpr int kTextReplaceRecording = 3153;
constexpr char16_t kNoLength[] = u"00:00:00.00";

bool IsRemovableDrive(const std::u16string& file)
{
    // GetDriveTypeW requires a trailing backslash on the path it is given, and path::Folder alone
    // need not supply one.
    const std::u16string folder = path::WithTrailingSeparator(path::Folder(file));
    const UINT type = GetDriveTypeW(folder.c_str());
    // Network drives and CDs count too, not just removable disks, so a sound file picked from any
    // of the three leads to the copy question.
    return type == DRIVE_REMOVABLE || type == DRIVE_REMOTE || type == DRIVE_CDROM;
}

// Whether the probe opens and measures the file; `length` in 100-ns units.
bool ProbeMusicLength(const std::u16string& file, int64_t& length)
{
    // Both probe calls report success as 0. When opening fails there is nothing to measure, and
    // `length` is left as the caller set it.
    if (SetMediaFile(file.c_str()) != 0)
        return false;
    // The result is kept in a variable so that FreeMedia runs whether or not the measuring
    // succeeded.
    const bool measured = GetAudioLength(&length) == 0;
    FreeMedia();
    return measured;
}

// One fixed path shared by startRecording, which captures into it, and stopRecording, which copies
// from it. Both must go through this function, or the copy would look for a file the recorder
// never wrote.
std::u16string RecordingFile()
{
    return path::Join(WritableProgramFolder(), u"record.wav");
}

} // namespace

// Read by the timer while capture runs and by stopRecording for the final length. std::atomic_ref
// needs a non-const object, hence the cast in a const method that only loads.
int64_t TfrmPictureEditer::RecordedLength() const
{
    // The recorder writes the value from its own thread through the same kind of reference.
    return std::atomic_ref<int64_t>(const_cast<int64_t&>(m_recordedLength)).load();
}

// Both ways of getting music, picking a file and recording one, end here. An existing TMusic is
// reused and every setting made below is overwritten, so an earlier trim does not carry over to
// the new file. `length` is in 100-ns units: a 3-second sound arrives as 30,000,000 and becomes
// both the length and the stop time, with the start at 0.
void TfrmPictureEditer::setItemMusic(const std::u16string& file, int64_t length)
{
    TMusic* music = m_media->Music() ? m_media->Music() : m_media->AddMusic();
    // Clearing first keeps the effects from piling up: a second call on the same music again ends
    // with the two ramps added below, not four.
    music->RemoveVolEffects();
    music->SetFile(file);
    music->SetLength(length);
    music->SetTimeStart(0);
    music->SetMediaStart(0);
    music->SetTimeStop(length);
    music->SetVolume(100);
    // Start and end volume of each effect: the first rises from 10 to 100, the second falls from
    // 100 to 10. Both are created with start and stop at 0, so they carry volumes but no time span
    // yet.
    const std::pair<int, int> ramps[] = {{10, 100}, {100, 10}};
    for (const auto& [from, to] : ramps) {
        TVolEffect* ramp = music->AddVolEffect();
        ramp->SetStart(0);
        ramp->SetStop(0);
        ramp->SetStartVol(from);
        ramp->SetStopVol(to);
    }
    // A video keeps its own length; any other medium is made to last as long as its music.
    if (!IsVideo(*m_media))
        m_media->SetLength(length);
}

// Picks, optionally copies, probes, and only then assigns. Each early return comes before the text
// field and m_media are touched, so a cancelled or failed pick leaves the former music in place.
void TfrmPictureEditer::EdtClipMusicButtonClick(TObject*)
{
    dlgOpenMusic->Title = u"Select background music";
    dlgOpenMusic->Filter =
        u"Audio Files(*.mp3, *.wma, *.wav)|*.mp3; *.wma; *.wav; *.ra; *.rv;*.rax; *.rvx; *.rp; *.rtx; *.rt|"
        u"Video Files|*.mpg; *.mpeg; *.avi; *.wmv; *.dat; *.vob; *.mov; *.asf|Any Files|*.*";
    if (!dlgOpenMusic->Execute())
        return;
    std::u16string file = dlgOpenMusic->FileName;
    if (IsRemovableDrive(file)) {
        // Any answer but Yes ends the pick altogether; the file is not used directly from such a
        // drive.
        if (ShowGenerateMsgbox(LanguageCaption(kTextCopyFromDrive, u"Copy the music file to the computer first?"),
                               kMsgboxYesNo) != IDYES)
            return;
        const std::u16string copy = path::WithTrailingSeparator(ProjectTempPath) + path::FileName(file);
        // FALSE lets CopyFileW replace a file of the same name already in the project's temp
        // folder.
        if (!CopyFileW(file.c_str(), copy.c_str(), FALSE)) {
            ShowGenerateMsgbox(LanguageCaption(kTextCopyFailed, u"The music file could not be copied."), kMsgboxOk);
            return;
        }
        // From here on the local copy is what gets probed, shown and stored in the medium.
        file = copy;
    }
    int64_t length = 0;
    try {
        if (!ProbeMusicLength(file, length)) {
            ShowGenerateMsgbox(LanguageCaption(kTextMusicUnreadable, u"The music file cannot be opened."), kMsgboxOk);
            return;
        }
    } catch (const std::exception&) {
        WriteLog(3, "TfrmVideoPlayer.beBackAudioButtonClick Load Music Failed!");
        return;
    }
    EdtClipMusic->SetText(file);
    setItemMusic(file, length);
    ShowMusicLengths();
}

// Treats any change of the field as something to save, and lets the delete and edit buttons follow
// whether it holds text. stopRecording also calls this directly to bring the buttons back in line.
void TfrmPictureEditer::EdtClipMusicChange(TObject*)
{
    btnSave->SetEnabled(true);
    const bool has_music = !EdtClipMusic->Text().empty();
    btnDelMusic->SetEnabled(has_music);
    btnEditMusic->SetEnabled(has_music);
}

void TfrmPictureEditer::ShowMusicLengths()
{
    if (TMusic* music = m_media->Music()) {
        EdtClipMusic->SetText(music->File());
        // The length shown is the trimmed part, not the whole file: a start of 20,000,000 and a
        // stop of 50,000,000 give 30,000,000, or 3 seconds.
        lbMscLenV->SetCaption(FormatDuration(music->TimeStop() - music->TimeStart()));
    } else {
        EdtClipMusic->SetText(u"");
        lbMscLenV->SetCaption(kNoLength);
    }
    lbVideoLength->SetCaption(FormatDuration(m_media->Length()));
}

void TfrmPictureEditer::btnDelMusicClick(TObject*)
{
    if (m_media->Music())
        m_media->RemoveMusic();
    EdtClipMusic->SetText(u"");
    lbMscLenV->SetCaption(kNoLength);
    lbVideoLength->SetCaption(FormatDuration(m_media->Length()));
}

void TfrmPictureEditer::btnEditMusicClick(TObject*)
{
    TMusic* music = m_media->Music();
    if (!music)
        return;
    // The editor gets the medium's own TMusic, so the start and stop times are read again from the
    // same object afterwards.
    ShowEdtMusic(music);
    lbMscLenV->SetCaption(FormatDuration(music->TimeStop() - music->TimeStart()));
    lbVideoLength->SetCaption(FormatDuration(m_media->Length()));
    btnSave->SetEnabled(true);
    m_media->SetLength(music->TimeStop() - music->TimeStart());
}

// One button serves both ways: it starts when m_recordingState is kIdle and stops in any other
// state.
void TfrmPictureEditer::btnRecordMusicClick(TObject*)
{
    if (m_recordingState == kIdle)
        startRecording();
    else
        stopRecording();
}

void TfrmPictureEditer::startRecording()
{
    // Remembered so that stopRecording can put back what was there: a Previous button that was
    // disabled before recording stays disabled after it.
    m_previousWasEnabled = BtnPrevious->Enabled();
    m_nextWasEnabled = btnNext->Enabled();
    for (TControl* control : std::initializer_list<TControl*>{BtnPrevious, btnNext, tkZoom, btnEditMusic})
        control->SetEnabled(false);
    m_recordingState = kRecording;
    const std::u16string file = RecordingFile();
    // The recorder keeps the address of m_recordedLength and writes to it from its own thread, so
    // this form must outlive the capture; SoundCaptureStop has to come before it is destroyed.
    SoundCaptureOpen(44100, file.c_str(), 0, &m_recordedLength);
    SoundCaptureStart();
    pnlRecord->SetVisible(true);
    btnRecordMusic->SetCaption(u"Stop");
    btnDelMusic->SetEnabled(false);
    tmRecord->SetEnabled(true);
}

// Ends the capture first, then asks where to keep the result. If the dialog is cancelled, the
// medium keeps its former music and the sound stays only in the working file, but the controls are
// restored all the same.
void TfrmPictureEditer::stopRecording()
{
    SoundCaptureStop();
    auto* dialog = New<TSaveDialog>(this);
    dialog->Title = u"Save Record Music";
    dialog->Filter = u"Audio File(*.wav)|*.wav";
    dialog->OnCanClose = [this](TObject* Sender, bool& CanClose) { RecordSaveCanClose(Sender, CanClose); };
    if (dialog->Execute()) {
        // The extension is forced to match the recorded format: a typed "voice.mp3" is saved as
        // "voice.wav".
        const std::u16string file = path::ReplaceExtension(dialog->FileName, u".wav");
        EdtClipMusic->SetText(file);
        btnDelMusic->SetEnabled(false);
        const std::u16string recording = RecordingFile();
        if (!CopyFileW(recording.c_str(), file.c_str(), FALSE))
            Diagnose(DiagnosticLevel::Error, "app/slideeditor", "the recording could not be copied to %s",
                     ToUtf8(file).c_str());
        dialog->Free();
        // Cleared because the shared clean-up below frees any dialog still set; without this the
        // accepted path would free it twice.
        dialog = nullptr;
        const int64_t length = RecordedLength();
        lbMscLenV->SetCaption(FormatDuration(length));
        setItemMusic(file, length);
        ShowMusicLengths();
    }
    if (dialog)
        dialog->Free();
    // Runs after a cancel as well. It sets the delete and edit buttons, both switched off by
    // startRecording, according to the text now in the field.
    EdtClipMusicChange(EdtClipMusic);
    m_recordingState = kIdle;
    btnRecordMusic->SetCaption(u"Record");
    BtnPrevious->SetEnabled(m_previousWasEnabled);
    btnNext->SetEnabled(m_nextWasEnabled);
    tkZoom->SetEnabled(true);
    pnlRecord->SetVisible(false);
    tmRecord->SetEnabled(false);
}

// Stops without offering to save: no dialog, no copy and no change to m_media. The button
// captions, the panel and the disabled controls are left as they are, unlike in stopRecording.
void TfrmPictureEditer::abandonRecording()
{
    SoundCaptureStop();
    tmRecord->SetEnabled(false);
    m_recordingState = kIdle;
}

// startRecording enables the timer and both ways of stopping disable it, so the running time is
// refreshed only during a capture.
void TfrmPictureEditer::tmRecordTimer(TObject*)
{
    lbRecordTime->SetCaption(FormatDuration(RecordedLength()));
}

void TfrmPictureEditer::RecordSaveCanClose(TObject* Sender, bool& CanClose)
{
    CanClose = true;
    const std::u16string file = static_cast<TOpenDialog*>(Sender)->FileName;
    // No attributes means nothing was found at that path, so there is nothing to replace and the
    // dialog may close without a question.
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    if (ShowGenerateMsgbox(LanguageCaption(kTextReplaceRecording, u"The file exists. Replace it?"), kMsgboxYesNo) ==
        IDNO)
        CanClose = false;
}

void TfrmPictureEditer::ApplyLanguage()
{
    // One row per text. `hint` selects the control's hint instead of its caption, which is why
    // lblClipOpacity (654, 655) and btnRestore (724, 725) appear twice.
    struct Text {
        int id;
        TControl* control;
        bool hint;
    };
    // The ids have gaps, for instance after 694 and 700, so each row states its own id and a new
    // row must not be numbered by its position.
    const Text controls[] = {
        {651, tsClips, false},        {652, lblType, false},        {653, RzLabel4, false},
        {654, lblClipOpacity, false}, {655, lblClipOpacity, true},  {656, RzURLLabel2, false},
        {657, btnAddClip, false},     {658, btndeleteClips, false}, {659, btnOtherClip, false},
        {660, tsText, false},         {661, lblTransparent, false}, {662, lblFontColor, false},
        {663, lblFontSize, false},    {664, lblFontName, false},    {665, lblText, false},
        {666, lblStytle, false},      {667, btnTextAdvance, false}, {668, tsMasks, false},
        {669, RzURLLabel1, false},    {670, btnSetMask, false},     {671, btnDelMask, false},
        {672, Label2, false},         {673, RzLabel2, false},       {674, tsFrames, false},
        {675, Label3, false},         {676, RzLabel3, false},       {677, lblSourceLink, false},
        {678, btnDelFrame, false},    {679, btnSetFrame, false},    {680, tsCut, false},
        {681, RzGroupBox1, false},    {682, RzLabel8, false},       {683, RzGroupBox2, false},
        {684, RzLabel7, false},       {685, RzLabel6, false},       {686, RzLabel5, false},
        {687, lblTop, false},         {688, RzGroupBox3, false},    {689, RzLabel9, false},
        {690, lblSourceSize, false},  {691, lblinfoSize, false},    {692, lblCutsize, false},
        {693, btnCutCancel, false},   {694, btnCutOk, false},       {699, lblPageText, false},
        {700, lblPageClipart, false}, {702, lblPageFrame, false},   {704, tsFilter, false},
        {709, tsMusicPage, false},    {710, RzLabel15, false},      {711, btnRecordMusic, false},
        {712, btnEditMusic, false},   {713, RzGroupBox4, false},    {714, lbNscBegin, false},
        {715, lbMscLen, false},       {716, lbMscLenV, false},      {717, lbVideoLength, false},
        {718, RzLabel1, false},       {719, lbRecordTime, false},   {720, btnHomePage, false},
        {723, btnSave, false},        {724, btnRestore, false},     {725, btnRestore, true},
    };
    // The control's present text is passed along with the id, in the place where other calls give
    // their English wording.
    for (const Text& text : controls) {
        if (text.hint)
            text.control->SetHint(LanguageCaption(text.id, text.control->Hint()));
        else
            text.control->SetCaption(LanguageCaption(text.id, text.control->Caption()));
    }
    // Menu items need a table of their own, since the one above holds TControl pointers; they have
    // captions only, so no hint flag.
    const std::pair<int, TMenuItem*> items[] = {
        {726, mniAddText},
        {727, mniDelLayer},
        {728, mniDelMask},
        {729, mniDelFrame},
        {730, miMoveUp},
        {731, miMoveDown},
        {732, miAddFilename},
        {733, miAddSlidename},
        {734, mi_Addordernumber},
        {735, mi_TakeTime},
        {736, miAddfilenameAll},
        {737, miAddSlidenameAll},
        {738, mi_Addordernumberforall},
        {739, mi_AllTakeTime},
        {740, mi_Deletefilenameforall},
        {741, mi_Deleteslidenameforall},
        {742, mi_Deleteslidenumberforall},
        {743, mi_DeleteTakeTimeForAll},
    };
    for (const auto& [id, item] : items)
        item->SetCaption(LanguageCaption(id, item->Caption()));
}
