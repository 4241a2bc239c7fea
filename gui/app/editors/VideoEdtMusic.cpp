// The clip editor's music: choosing a file, recording one, trimming it in the music editor, removing it, and the
// clip's own sound.
#include <gui/app/editors/VideoEdt.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/editors/EdtMusic.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/probity/Probity.h>
#include <outside/sonicle/Sonicle.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Drives.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Format.h>
#include <resources/TextIds.h>

#include <optional>

namespace {

constexpr int kRecordingRate = 44100;
// Label and patterns alternate, split by bars. The last pair admits a file of whatever kind, so
// the choice is settled by ProbeAudioLength and not by the extension.
constexpr char16_t kMusicFilter[] =
    u"Audio File(*.mp3, *.wma, *.wav)|*.mp3; *.wma; *.wav; *.ra; *.rv;*.rax; *.rvx; *.rp; *.rtx; *.rt|Video "
    u"File|*.mpg; *.mpeg; *.avi; *.wmv; *.dat; *.vob; *.mov; *.asf|Any File|*.*";

void Tell(int text_id, const std::u16string& english)
{
    ShowGenerateMsgbox(LanguageCaption(text_id, english), kMsgboxOk);
}

// Keeps the closing slash: "/media/usb/a.mp3" gives "/media/usb/". A bare name gives ".", so the
// drive type is then asked of the current folder.
std::u16string FolderOf(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? u"." : path.substr(0, slash + 1);
}

std::u16string NamePart(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Files on other drive types, a fixed disk among them, are used where they lie.
bool OnDriveToCopyFrom(const std::u16string& path)
{
    const UINT type = GetDriveTypeW(FolderOf(path).c_str());
    return type == DRIVE_REMOVABLE || type == DRIVE_REMOTE || type == DRIVE_CDROM;
}

// The sound's length, or none when the file cannot be opened or has no sound.
std::optional<INT64> ProbeAudioLength(const std::u16string& path)
{
    if (SetMediaFile(path.c_str()) != 0)
        return std::nullopt;
    int64_t length = 0;
    const int result = GetAudioLength(&length);
    // Released before the result is looked at, so a file without sound is closed too. A file that
    // failed to open returns above and has nothing to release.
    FreeMedia();
    if (result != 0)
        return std::nullopt;
    return INT64(length);
}

} // namespace

// The name is fixed, so finishRecording finds the very file that btnRecordMusicClick gave to the
// recorder.
std::u16string RecordingFile()
{
    return WritableProgramFolder() + u"/record.wav";
}

void TFrmVideoEdt::enableMusicButtons()
{
    // The path shown in the edit decides, not the clip's music item. The play button then copies
    // the state of the delete button.
    btnDelMusic->SetEnabled(!EdtClipMusic->Text().empty());
    btnPlyMsuic->SetEnabled(btnDelMusic->Enabled());
}

void TFrmVideoEdt::EdtClipMusicChange(TObject*)
{
    enableMusicButtons();
}

void TFrmVideoEdt::EdtClipMusicButtonClick(TObject*)
{
    dlgOpenMusic->Title = u"Select background music";
    dlgOpenMusic->Filter = kMusicFilter;
    if (!dlgOpenMusic->Execute())
        return;
    UseMusicFile(dlgOpenMusic->FileName);
}

// Each return of false comes before the clip, the edit or the labels are touched, so a refused
// file leaves the former music in place. The path is taken by value because the copy's path may
// replace it.
bool TFrmVideoEdt::UseMusicFile(std::u16string path)
{
    if (OnDriveToCopyFrom(path)) {
        const std::u16string question = LanguageCaption(
            kTextCopyFromRemovableDrive,
            u"This file is on a removable, network or CD drive. Copy it to the project and use the copy?");
        if (ShowGenerateMsgbox(question, kMsgboxYesNo) != IDYES)
            return false;
        const std::u16string copy = ProjectTempPath + NamePart(path);
        // FALSE lets the copy overwrite a file of the same name already in the project's temp
        // folder.
        if (!CopyFileW(path.c_str(), copy.c_str(), FALSE)) {
            Tell(kTextCopyFailed, u"The file could not be copied.");
            return false;
        }
        path = copy;
    }
    std::optional<INT64> length;
    // An exception from the probe ends in the log with no box, while a file without readable sound
    // gets the message below.
    try {
        length = ProbeAudioLength(path);
    } catch (...) {
        WriteLog(3, "TfrmVideoPlayer.beBackAudioButtonClick Load Music Failed!");
        return false;
    }
    if (!length) {
        Tell(kTextMusicUnreadable, u"This music file cannot be opened or has no sound.");
        return false;
    }
    EdtClipMusic->SetText(path);
    // An existing item is reused, so choosing again replaces the music rather than adding a second
    // one. The item must exist before giveMusic, which uses it without a null check.
    TMusic* music = m_media->Music() ? m_media->Music() : m_media->AddMusic();
    music->SetFile(path);
    music->SetTimeStart(0);
    music->SetTimeStop(*length);
    // The range starts as the whole file and is cut when the clip is shorter: a 40-second tune on
    // a 20-second clip stops at 20 s, while a 10-second tune keeps its stop at 10 s.
    if (isAnimatedPicture())
        fitMusic();
    else if (m_media->Length() < *length)
        music->SetTimeStop(m_media->Length());
    giveMusic(path, *length);
    return true;
}

// The music's length, start in the file, volume and its fade in and fade out, as every new music gets them.
void TFrmVideoEdt::giveMusic(const std::u16string&, INT64 length)
{
    TMusic* music = m_media->Music();
    music->SetLength(length);
    music->SetMediaStart(0);
    music->SetVolume(100);
    // Old effects go first, so a reused item ends up with exactly two. Their order matters: the
    // music editor takes effect 0 as the fade in and effect 1 as the fade out. Volumes are set
    // here, but no start or stop times.
    music->RemoveVolEffects();
    TVolEffect* fade_in = music->AddVolEffect();
    fade_in->SetStartVol(10);
    fade_in->SetStopVol(100);
    TVolEffect* fade_out = music->AddVolEffect();
    fade_out->SetStartVol(100);
    fade_out->SetStopVol(10);
    showLengths();
}

void TFrmVideoEdt::btnDelMusicClick(TObject*)
{
    m_media->RemoveMusic();
    EdtClipMusic->SetText(u"");
    lbMscLenV->SetCaption(u"00:00:00.00");
    btnDelMusic->SetEnabled(false);
    btnPlyMsuic->SetEnabled(false);
}

void TFrmVideoEdt::btnPlyMsuicClick(TObject*)
{
    if (!m_media->Music())
        return;
    // Returns once the editor is closed. Its answer is not used, so the fitting and the labels are
    // also redone after Cancel.
    ShowEdtMusic(m_media->Music());
    fitMusic();
    showLengths();
}

void TFrmVideoEdt::cbAudioValidClick(TObject*)
{
    // A clip may have no sound record; the click then changes nothing.
    if (TVideoAudio* sound = m_media->VideoParameter()->VideoAudio())
        sound->SetUse(cbAudioValid->Checked() ? 0 : -1);
}

void TFrmVideoEdt::tmRecordTimer(TObject*)
{
    lbRecordTime->SetCaption(FormatDuration(RecordingTime()));
}

// One button both starts and stops: m_recordState tells which. The state changes once the capture
// runs, so after a failed start the next click tries again.
void TFrmVideoEdt::btnRecordMusicClick(TObject*)
{
    if (m_recordState == kRecording) {
        finishRecording();
        return;
    }
    const std::u16string file = RecordingFile();
    // Zero means success, and the start is not tried when the open fails. Either failure leads to
    // the same stop call and message.
    if (SoundCaptureOpen(kRecordingRate, file.c_str(), 0, &m_recordTime) != 0 || SoundCaptureStart() != 0) {
        SoundCaptureStop();
        ShowGenerateMsgbox(
            FormatW(u"The sound cannot be recorded: the recording device cannot be opened for %s.", file.c_str()),
            kMsgboxOk);
        return;
    }
    m_recordState = kRecording;
    pnlRecord->SetVisible(true);
    btnRecordMusic->SetCaption(u"Stop");
    btnDelMusic->SetEnabled(false);
    btnPlyMsuic->SetEnabled(false);
    tmRecord->SetEnabled(true);
}

// Stops the capture, asks where to keep it and puts the saved copy on the clip. The steps after
// the dialog run whether the user saved, cancelled or the copy failed, so the form returns to idle
// each time.
void TFrmVideoEdt::finishRecording()
{
    SoundCaptureStop();
    m_recordLength = RecordingTime();
    TSaveDialog save(nullptr);
    save.Title = u"Save Record Music";
    save.Filter = u"Audio File(*.wav)|*.wav";
    save.OnCanClose = [&save](TObject*, bool& can_close) {
        // No such file yet: can_close keeps the value it came with. For an existing file,
        // answering No keeps the dialog open for another name.
        if (GetFileAttributesW(save.FileName.c_str()) == INVALID_FILE_ATTRIBUTES)
            return;
        const std::u16string question =
            LanguageCaption(kTextReplaceClipRecording, u"The file already exists. Do you want to replace it?");
        can_close = ShowGenerateMsgbox(question, kMsgboxYesNo) == IDYES;
    };
    if (save.Execute()) {
        std::u16string path = save.FileName;
        // The size is tested first because size() - 4 would wrap round for a shorter name. "tune"
        // becomes "tune.wav"; the comparison is case-sensitive.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, u".wav") != 0)
            path += u".wav";
        if (CopyFileW(RecordingFile().c_str(), path.c_str(), FALSE)) {
            EdtClipMusic->SetText(path);
            lbMscLenV->SetCaption(FormatDuration(m_recordLength));
            TMusic* music = m_media->Music() ? m_media->Music() : m_media->AddMusic();
            music->RemoveVolEffects();
            music->SetFile(path);
            music->SetLength(m_recordLength);
            music->SetTimeStart(0);
            music->SetTimeStop(m_recordLength);
            fitMusic();
            giveMusic(path, m_recordLength);
        } else {
            Tell(kTextCopyFailed, u"The file could not be copied.");
        }
    }
    // The buttons were switched off for the recording. They now follow the edit's text again,
    // which still names the former music if nothing was saved.
    enableMusicButtons();
    m_recordState = kRecordIdle;
    btnRecordMusic->SetCaption(LanguageCaption(kTextVideoRecordMusic, u"Record"));
    pnlRecord->SetVisible(false);
    tmRecord->SetEnabled(false);
}
