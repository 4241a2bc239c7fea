/*
 * Turns the controls of a modal window into direct changes on one TMedia of the open project and
 * keeps the clip player in step with them. ShowVideoEdt makes the window; the constructor looks
 * the item up and builds the form from two tables, FormCreate starts the player, FormShow loads
 * the item's values, and FormDestroy ends the player. Trim marker moves pass through trimMoved,
 * which updates length, player, music and labels in that order. Filter controls end in
 * writeBrightness or writeColour, which read the track bars. Two flags hold back the change
 * handlers: m_seek for the trim bar and m_loadingFilters for the filter bars.
 */
#include <gui/app/editors/VideoEdt.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/editors/EditorForms.h>
#include <gui/app/editors/EditorPlayers.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/ComponentClasses.h>
#include <gui/components/PlayLine.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzTrackBar.h>
#include <outside/sonicle/Sonicle.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Format.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <atomic>
#include <cmath>

namespace {

using F = TFrmVideoEdt;

// clang-format off
const TFormRow kRows[] = {
//   member              name                    class               parent            bounds                 layout  caption
    {{},                 u"FrmVideoEdt",         u"TForm",           u"",              {},                    {},     u"Edit Video",
     EditorWindowProperties(676, 507),
     {{u"OnShow", u"FormShow"}, {u"OnDestroy", u"FormDestroy"}}},
    {&F::lblVideoLength, u"lblVideoLength",      u"TRzPanel",        u"",              {10, 34, 656, 463},    {},     u"",
     {kRoundedBorder}},
    {&F::RzPanel5,       u"RzPanel5",            u"TRzPanel",        u"lblVideoLength", {8, 8, 401, 447},     {},     u"", {kNoBorder}},
    {&F::PnlPreview,     u"PnlPreview",          u"TRzPanel",        u"RzPanel5",      {8, 8, 385, 293},      {},     u"", {kNoBorder}},
    {&F::plProcess,      u"plProcess",           u"TPlayLine",       u"RzPanel5",      {0, 312, 401, 36},     {},     nullptr,
     {}, {{u"OnChange", u"plProcessChange"}, {u"OnStartChange", u"plProcessStartChange"},
          {u"OnEndChange", u"plProcessEndChange"}, {u"OnMouseDown", u"plProcessMouseDown"},
          {u"OnMouseUp", u"plProcessMouseUp"}}},
    {&F::btnPlay,        u"btnPlay",             u"TRzBmpButton",    u"RzPanel5",      {136, 362, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnPlayClick"}}},
    {&F::btnPause,       u"btnPause",            u"TRzBmpButton",    u"RzPanel5",      {184, 362, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnPauseClick"}}},
    {&F::btnStop,        u"btnStop",             u"TRzBmpButton",    u"RzPanel5",      {232, 362, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnStopClick"}}},
    {&F::pgcVideo,       u"pgcVideo",            u"TRzPageControl",  u"lblVideoLength", {417, 8, 231, 447},   {},     nullptr,
     {}, {{u"OnChange", u"pgcVideoChange"}}},
    {&F::tbsMusic,       u"tbsMusic",            u"TRzTabSheet",     u"pgcVideo",      {},                    {},     u"Music"},
    {&F::OutMusic,       u"OutMusic",            u"TRzGroupBox",     u"tbsMusic",      {6, 6, 215, 190},      {},     u"Sound"},
    {&F::EdtClipMusic,   u"EdtClipMusic",        u"TRzButtonEdit",   u"OutMusic",      {8, 22, 199, 21},      {},     nullptr,
     {{u"Text", u""}, {u"ReadOnly", true}, {u"HideButtonsOnReadOnly", false}},
     {{u"OnButtonClick", u"EdtClipMusicButtonClick"}, {u"OnChange", u"EdtClipMusicChange"}}},
    {&F::btnDelMusic,    u"btnDelMusic",         u"TRzBmpButton",    u"OutMusic",      {8, 52, 28, 28},       {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnDelMusicClick"}}},
    {&F::btnRecordMusic, u"btnRecordMusic",      u"TRzBmpButton",    u"OutMusic",      {44, 52, 78, 28},      {},     u"Record",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnRecordMusicClick"}}},
    {&F::btnPlyMsuic,    u"btnPlyMsuic",         u"TRzBmpButton",    u"OutMusic",      {129, 52, 78, 28},     {},     u"Edit...",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnPlyMsuicClick"}}},
    {&F::pnlRecord,      u"pnlRecord",           u"TRzPanel",        u"OutMusic",      {8, 92, 199, 56},      {},     u"",
     {kNoBorder, {u"Visible", false}}},
    {&F::RzLabel4,       u"RzLabel4",            u"TRzLabel",        u"pnlRecord",     {8, 8},                {},     u"Recording....",
     {kSeeThrough}},
    {&F::lbRecordTime,   u"lbRecordTime",        u"TRzLabel",        u"pnlRecord",     {8, 30},               {},     u"00:00:00.00",
     {kSeeThrough}},
    {&F::gbMusicInfo,    u"gbMusicInfo",         u"TRzGroupBox",     u"tbsMusic",      {6, 204, 215, 90},     {},     u"Information"},
    {&F::lbMscLen,       u"lbMscLen",            u"TRzLabel",        u"gbMusicInfo",   {8, 24},               {},     u"Music Length: ",
     {kSeeThrough}},
    {&F::lbMscLenV,      u"lbMscLenV",           u"TRzLabel",        u"gbMusicInfo",   {110, 24},             {},     u"00:00:00.00",
     {kSeeThrough}},
    {&F::RzLabel1,       u"RzLabel1",            u"TRzLabel",        u"gbMusicInfo",   {8, 52},               {},     u"Video Length:",
     {kSeeThrough}},
    {&F::RzLabel2,       u"RzLabel2",            u"TRzLabel",        u"gbMusicInfo",   {110, 52},             {},     u"00:00:00.00",
     {kSeeThrough}},
    {&F::cbAudioValid,   u"cbAudioValid",        u"TRzCheckBox",     u"tbsMusic",      {8, 306, 213, 17},     {},     u"Mute Original Video Sound",
     {}, {{u"OnClick", u"cbAudioValidClick"}}},
    {&F::tbsFilter,      u"tbsFilter",           u"TRzTabSheet",     u"pgcVideo",      {},                    {},     u"Video Effect"},
    {&F::tkBrightness,   u"tkBrightness",        u"TRzTrackBar",     u"tbsFilter",     {8, 16, 150, 32},      {},     nullptr,
     {{u"Max", 100}, {u"Position", 50}}, {{u"OnChange", u"tkBrightnessChange"}}},
    {&F::edtBrightness,  u"edtBrightness",       u"TRzSpinEdit",     u"tbsFilter",     {164, 22, 54, 21},     {},     nullptr,
     {{u"IntegersOnly", true}, {u"Max", 100}, {u"Value", 50}}, {{u"OnButtonClick", u"edtBrightnessButtonClick"}}},
    {&F::tkContrast,     u"tkContrast",          u"TRzTrackBar",     u"tbsFilter",     {8, 64, 150, 32},      {},     nullptr,
     {{u"Max", 100}, {u"Position", 50}}, {{u"OnChange", u"tkBrightnessChange"}}},
    {&F::edtConstrast,   u"edtConstrast",        u"TRzSpinEdit",     u"tbsFilter",     {164, 70, 54, 21},     {},     nullptr,
     {{u"IntegersOnly", true}, {u"Max", 100}, {u"Value", 50}}, {{u"OnButtonClick", u"edtBrightnessButtonClick"}}},
    {&F::tkcolor,        u"tkcolor",             u"TRzTrackBar",     u"tbsFilter",     {8, 112, 150, 32},     {},     nullptr,
     {{u"Max", 100}, {u"Position", 50}}, {{u"OnChange", u"tkcolorChange"}}},
    {&F::edtColor,       u"edtColor",            u"TRzSpinEdit",     u"tbsFilter",     {164, 118, 54, 21},    {},     nullptr,
     {{u"IntegersOnly", true}, {u"Max", 100}, {u"Value", 50}}, {{u"OnButtonClick", u"edtColorButtonClick"}}},
    {&F::btnReset,       u"btnReset",            u"TRzBmpButton",    u"tbsFilter",     {70, 164, 78, 28},     {},     u"Reset",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnResetClick"}}},
    {&F::TimerVideo,     u"TimerVideo",          u"TTimer",          u"",              {},                    {},     nullptr,
     {{u"Interval", int64_t{10}}, {u"Enabled", false}}, {{u"OnTimer", u"TimerVideoTimer"}}},
    {&F::tmRecord,       u"tmRecord",            u"TTimer",          u"",              {},                    {},     nullptr,
     {{u"Interval", int64_t{100}}, {u"Enabled", false}}, {{u"OnTimer", u"tmRecordTimer"}}},
};

// The handler strings in kRows are joined to methods by these names, so a spelling such as
// btnPlyMsuicClick has to be the same in both tables. One entry can serve several controls:
// tkBrightnessChange is named by both the brightness and the contrast bar.
const TFormHandler kHandlers[] = {
    {u"FormShow",                 Handler(&F::FormShow)},
    {u"FormDestroy",              Handler(&F::FormDestroy)},
    {u"btnPlayClick",             Handler(&F::btnPlayClick)},
    {u"btnPauseClick",            Handler(&F::btnPauseClick)},
    {u"btnStopClick",             Handler(&F::btnStopClick)},
    {u"TimerVideoTimer",          Handler(&F::TimerVideoTimer)},
    {u"plProcessChange",          Handler(&F::plProcessChange)},
    {u"plProcessStartChange",     Handler(&F::plProcessStartChange)},
    {u"plProcessEndChange",       Handler(&F::plProcessEndChange)},
    {u"plProcessMouseDown",       Handler(&F::plProcessMouseDown)},
    {u"plProcessMouseUp",         Handler(&F::plProcessMouseUp)},
    {u"pgcVideoChange",           Handler(&F::pgcVideoChange)},
    {u"tkBrightnessChange",       Handler(&F::tkBrightnessChange)},
    {u"tkcolorChange",            Handler(&F::tkcolorChange)},
    {u"edtBrightnessButtonClick", Handler(&F::edtBrightnessButtonClick)},
    {u"edtColorButtonClick",      Handler(&F::edtColorButtonClick)},
    {u"btnResetClick",            Handler(&F::btnResetClick)},
    {u"EdtClipMusicButtonClick",  Handler(&F::EdtClipMusicButtonClick)},
    {u"EdtClipMusicChange",       Handler(&F::EdtClipMusicChange)},
    {u"btnDelMusicClick",         Handler(&F::btnDelMusicClick)},
    {u"btnRecordMusicClick",      Handler(&F::btnRecordMusicClick)},
    {u"btnPlyMsuicClick",         Handler(&F::btnPlyMsuicClick)},
    {u"tmRecordTimer",            Handler(&F::tmRecordTimer)},
    {u"cbAudioValidClick",        Handler(&F::cbAudioValidClick)},
};
// clang-format on

constexpr int kFilterBrightness = 1;
// These IDs tell the two filters apart in the item's filter list. The brightness filter keeps
// brightness in parameter 0 and contrast in parameter 1; the colour filter keeps its value in
// parameter 2.
constexpr int kFilterColour = 2;
// The middle of the 0 to 100 bars, and the same 50 that kRows gives them as their starting
// position.
constexpr int kNeutral = 50;

// The item of the open project the editor works on; raises naming the item when there is none or it is no clip.
TMedia* VideoItem(int media_index, int album_index)
{
    // A missing project, a bad album index and a bad item index each end as a null pointer, so the
    // single test on media below covers them all. Each index is checked before it is used for a
    // lookup.
    TSlide* album = CurrentDisk && album_index >= 0 && album_index < CurrentDisk->SlideCount()
                        ? CurrentDisk->Slides(album_index)
                        : nullptr;
    TMedia* media =
        album && media_index >= 0 && media_index < album->MediaCount() ? album->Medias(media_index) : nullptr;
    if (!media)
        throw Exception(
            FormatW(u"The clip editor found no item %d in album %d of the project.", media_index, album_index));
    // The rest of the editor uses VideoParameter() without testing it for null, so an item that
    // has none has to be turned away here.
    if (!media->VideoParameter())
        throw Exception(FormatW(u"The clip editor edits video clips only: item %d of album %d is not one.", media_index,
                                album_index));
    return media;
}

} // namespace

int VideoBarValue(INT64 time, INT64 length)
{
    // An empty length would otherwise be a division by zero.
    if (length == 0)
        return 0;
    // The division is done in floating point because an integer one would give 0 for a time below
    // the length. A time of 30 s in a 120 s clip gives 25. The result is not clamped: a time past
    // the length gives more than 100.
    return int(std::nearbyint(static_cast<long double>(time) / static_cast<long double>(length) * 100.0L));
}

INT64 VideoBarTime(int64_t value, INT64 length)
{
    // One bar step is one percent of the clip, so a time does not always survive the trip to the
    // bar and back. In a 60 s clip, 10 s is 16.67 percent and shows as 17, and 17 turns back into
    // 10.2 s.
    return INT64(std::nearbyint(static_cast<long double>(length) * static_cast<long double>(value) / 100.0L));
}

// VideoItem runs in the initialiser list, so a wrong index raises before the form is built, and
// m_media is not null once the body starts. The item belongs to the project; the editor only keeps
// a pointer to it, which must stay valid while the window lives.
TFrmVideoEdt::TFrmVideoEdt(TComponent* AOwner, int MediaIndex, int AlbumIndex)
    : TFrmCommParent(AOwner),
      m_media(VideoItem(MediaIndex, AlbumIndex)),
      m_mediaIndex(MediaIndex),
      m_albumIndex(AlbumIndex)
{
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
    // The file dialog has no row in kRows, so it is made by hand, with the window as its owner.
    dlgOpenMusic = New<TOpenDialog>(this);
}

TFrmVideoEdt::~TFrmVideoEdt() = default;

INT64 TFrmVideoEdt::RecordingTime() const
{
    // The recorder's thread may store a new value while the GUI thread reads, so the read has to
    // be atomic. The alignas(8) on m_recordTime is there for atomic_ref, which needs a suitably
    // aligned object, and the type is const because this method is.
    return std::atomic_ref<const int64_t>(m_recordTime).load(std::memory_order_acquire);
}

bool TFrmVideoEdt::isAnimatedPicture() const
{
    const std::u16string file = m_media->VideoParameter()->File();
    // The size test comes first because size() - 4 on a shorter name would wrap round to a huge
    // position, and compare would throw out_of_range.
    return file.size() >= 4 && file.compare(file.size() - 4, 4, u".gif") == 0;
}

void TFrmVideoEdt::FormCreate(TObject* Sender)
{
    m_loadingFilters = false;
    m_recordState = kRecordIdle;
    ApplySkin(this);
    // The slot is taken before Begin, so the handler is in place by the time the player has a
    // clip. The lambda holds this, which is why FormDestroy has to give the slot back.
    m_playEnd.Take([this](uint32_t code) { PlayEnd(code); });
    // The player is given the preview panel's window before Begin opens the clip.
    VideoPlayer().SetPlayWindow(PnlPreview->Handle());
    if (VideoPlayer().Begin(0, m_albumIndex, m_mediaIndex) != 1) {
        // The item is still edited: its trim, filters and music need no preview.
        const std::u16string text = FormatW(u"The clip %s cannot be played here; it can still be trimmed and given "
                                            u"music, without its preview.",
                                            m_media->VideoParameter()->File().c_str());
        ShowGenerateMsgbox(text, kMsgboxOk);
    }
    // An animated picture takes its length from its music, in fitMusic, so the cut and segment
    // marks are turned off for it.
    if (isAnimatedPicture()) {
        plProcess->SetShowCut(false);
        plProcess->SetShowSegment(false);
    }
    TFrmCommParent::FormCreate(Sender);
}

void TFrmVideoEdt::FormShow(TObject*)
{
    pgcVideo->SetActivePage(tbsMusic);
    TVideoParameter* clip = m_media->VideoParameter();
    const INT64 length = clip->Length();
    plProcess->SetMin(0);
    // The bar counts in percent, the scale that VideoBarValue and VideoBarTime convert to and
    // from.
    plProcess->SetMax(100);
    if (m_media->Music())
        EdtClipMusic->SetText(m_media->Music()->File());
    // A MediaStop of 0 means that no stop has been set and the clip runs to its end, so the end
    // marker goes to 100; converting the 0 would put it at the start of the bar. Both markers are
    // placed while m_seek still has its initial false, so the marker handlers cannot write rounded
    // times back into the clip.
    plProcess->SetSegEndPos(clip->MediaStop() == 0 ? 100 : VideoBarValue(clip->MediaStop(), length));
    plProcess->SetSegStartPos(VideoBarValue(clip->MediaStart(), length));
    // This has to follow the markers, because it sets m_seek and from then on marker moves change
    // the clip.
    setPlayState(psStopped);
    enableMusicButtons();
    showLengths();
    // The box means mute, so it is the reverse of the sound's Use(): checked when Use() is 0. A
    // clip without a sound of its own leaves it unchecked and disabled.
    cbAudioValid->SetChecked(clip->VideoAudio() && clip->VideoAudio()->Use() == 0);
    cbAudioValid->SetEnabled(clip->VideoAudio() != nullptr);
    loadFilterValues();
    OutMusic->SetCaption(LanguageCaption(kTextVideoSound, u"Sound"));
    btnRecordMusic->SetCaption(LanguageCaption(kTextVideoRecordMusic, u"Record"));
    btnPlyMsuic->SetCaption(LanguageCaption(kTextVideoEditMusic, u"Edit..."));
    gbMusicInfo->SetCaption(LanguageCaption(kTextVideoMusicInformation, u"Information"));
    lbMscLen->SetCaption(LanguageCaption(kTextVideoMusicLength, u"Music Length: "));
    RzLabel1->SetCaption(LanguageCaption(kTextVideoLength, u"Video Length:"));
    cbAudioValid->SetCaption(LanguageCaption(kTextVideoMuteOriginal, u"Mute Original Video Sound"));
    RzLabel4->SetCaption(LanguageCaption(kTextVideoRecording, u"Recording...."));
    lbRecordTime->SetCaption(LanguageCaption(kTextVideoRecordTime, u"00:00:00.00"));
    for (TRzTrackBar* bar : {tkBrightness, tkContrast, tkcolor}) {
        bar->SetMin(0);
        bar->SetMax(100);
    }
}

void TFrmVideoEdt::loadFilterValues()
{
    // Moving a bar runs its change handler, which would write the filter and set the paused state.
    // The flag keeps loading from changing the item.
    m_loadingFilters = true;
    for (int i = 0; i < m_media->FilterCount(); ++i) {
        TFilter* filter = m_media->Filters()->Items(i);
        // A brightness filter with parameters 60 and 40 puts 60 in the brightness controls and 40
        // in the contrast controls. If two filters share an ID, the later one decides what is
        // shown; with no filter the controls keep their values.
        if (filter->ID() == kFilterBrightness) {
            tkBrightness->SetPosition(filter->Params(0));
            edtBrightness->SetIntValue(filter->Params(0));
            tkContrast->SetPosition(filter->Params(1));
            edtConstrast->SetIntValue(filter->Params(1));
        } else if (filter->ID() == kFilterColour) {
            tkcolor->SetPosition(filter->Params(2));
            edtColor->SetIntValue(filter->Params(2));
        }
    }
    m_loadingFilters = false;
}

void TFrmVideoEdt::FormDestroy(TObject*)
{
    // A window going away asks nothing more: the recording is completed where the recorder writes it.
    if (m_recordState == kRecording) {
        // The capture is stopped before the state goes back to idle. No question is put to the
        // user here, and the file stays where RecordingFile() names it.
        SoundCaptureStop();
        tmRecord->SetEnabled(false);
        m_recordState = kRecordIdle;
        Diagnose(DiagnosticLevel::Info, "app/editors", "the clip editor closed while recording; the sound is in %s",
                 ToUtf8(RecordingFile()).c_str());
    }
    // The message is posted, not sent, so closing does not wait for the main window to handle it.
    // Nothing is posted when the editor is itself the main form.
    if (Application && Application->MainForm() && Application->MainForm() != this)
        PostMessageW(Application->MainForm()->Handle(), CM_VIDEOEDIT_CLOSED, 0, 0);
    VideoPlayer().End();
    // The slot is released after the player has ended, so the handler stays in place through
    // End(). It must not outlive the window, because its lambda uses this.
    m_playEnd.GiveBack();
}

// Brings the buttons, the timer and m_seek in line with the given state. It sends the player no
// play, pause or seek command of its own; the three button handlers do that before they call it.
void TFrmVideoEdt::setPlayState(PlayState state)
{
    m_state = state;
    EnablePlayerButtons(*btnPlay, *btnPause, *btnStop, state == psPlaying, state == psStopped);
    TimerVideo->SetEnabled(state == psPlaying);
    // While the clip plays, the timer moves the bar, and those moves must not turn into seeks. In
    // the other two states a move of the bar is taken as a wish to seek or trim.
    m_seek = state != psPlaying;
    // Stopped means resting at the trim start, not at the clip's beginning: with a start of 30 s
    // in a 120 s clip the bar goes to 25. Paused leaves the bar where it is.
    if (state == psStopped)
        plProcess->SetPosition(
            VideoBarValue(m_media->VideoParameter()->MediaStart(), m_media->VideoParameter()->Length()));
}

void TFrmVideoEdt::showLengths()
{
    TMusic* music = m_media->Music();
    // Shows the part of the music that is used, not the file's length: music trimmed from 5 s to
    // 25 s shows 20 s. Without music it shows zero.
    lbMscLenV->SetCaption(FormatDuration(music ? music->TimeStop() - music->TimeStart() : 0));
    // This is the item's length after trimming, which trimMoved sets, and not the clip's full
    // length.
    RzLabel2->SetCaption(FormatDuration(m_media->Length()));
}

void TFrmVideoEdt::btnPlayClick(TObject*)
{
    VideoPlayer().Play();
    setPlayState(psPlaying);
}

void TFrmVideoEdt::btnPauseClick(TObject*)
{
    VideoPlayer().Pause();
    setPlayState(psPaused);
}

void TFrmVideoEdt::btnStopClick(TObject*)
{
    VideoPlayer().Pause();
    // The seek goes to the trim start, so the next Play begins there and leaves out the part that
    // was cut off.
    VideoPlayer().SeekTo(m_media->VideoParameter()->MediaStart());
    setPlayState(psStopped);
}

// Runs through the slot taken in FormCreate. The code is ignored, so whatever the reason for the
// end, the window lands in the same state as after the Stop button.
void TFrmVideoEdt::PlayEnd(uint32_t)
{
    TimerVideo->SetEnabled(false);
    setPlayState(psStopped);
    btnStopClick(btnStop);
}

// Runs at the TimerVideo interval of 10 ms while the clip plays. Since m_seek is false then,
// moving the bar here does not make plProcessChange seek the player back to a rounded time.
void TFrmVideoEdt::TimerVideoTimer(TObject*)
{
    INT64 time = 0;
    VideoPlayer().GetTime(&time);
    TVideoParameter* clip = m_media->VideoParameter();
    plProcess->SetPosition(VideoBarValue(time, clip->Length()));
    // The trim stop is enforced by polling, so playback passes it slightly before the next tick
    // notices and goes back to the trim start.
    if (time > clip->MediaStop())
        btnStopClick(btnStop);
}

// Pressing the mouse on the bar during play hands the bar to the user: m_seek lets the drag seek,
// and the stopped timer cannot pull the bar back to the playing position.
void TFrmVideoEdt::plProcessMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    m_seek = true;
    TimerVideo->SetEnabled(false);
}

void TFrmVideoEdt::plProcessMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    m_seek = false;
    TimerVideo->SetEnabled(true);
}

void TFrmVideoEdt::plProcessChange(TObject*)
{
    if (!m_seek)
        return;
    // Seeks land on whole percents of the clip: position 33 of a 120 s clip is 39.6 s.
    VideoPlayer().SeekTo(VideoBarTime(plProcess->Position(), m_media->VideoParameter()->Length()));
}

void TFrmVideoEdt::plProcessEndChange(TObject*)
{
    if (!m_seek)
        return;
    VideoPlayer().Pause();
    setPlayState(psPaused);
    TVideoParameter* clip = m_media->VideoParameter();
    const INT64 stop = VideoBarTime(plProcess->SegEndPos(), clip->Length());
    // A marker at 0 gives a stop of 0, which elsewhere means that no stop is set, so the full
    // length is stored in its place. In a 120 s clip, a marker at 75 stores 90 s.
    clip->SetMediaStop(stop == 0 ? clip->Length() : stop);
    trimMoved();
}

void TFrmVideoEdt::plProcessStartChange(TObject*)
{
    if (!m_seek)
        return;
    VideoPlayer().Pause();
    setPlayState(psPaused);
    TVideoParameter* clip = m_media->VideoParameter();
    clip->SetMediaStart(VideoBarTime(plProcess->SegStartPos(), clip->Length()));
    // trimMoved subtracts start from stop, so an unset stop has to become a real time first. With
    // a start of 30 s in a 120 s clip, a stop left at 0 would give a length of -30 s; filled in,
    // it gives 90 s.
    if (clip->MediaStop() == 0)
        clip->SetMediaStop(clip->Length());
    trimMoved();
}

// Needs a MediaStop that is already a real time, which both marker handlers see to. The item's
// length is set first because fitMusicToItem and showLengths read it.
void TFrmVideoEdt::trimMoved()
{
    TVideoParameter* clip = m_media->VideoParameter();
    m_media->SetLength(clip->MediaStop() - clip->MediaStart());
    VideoPlayer().StartStopChanged();
    fitMusicToItem();
    showLengths();
}

void TFrmVideoEdt::fitMusic()
{
    TMusic* music = m_media->Music();
    if (!music)
        return;
    // The picture, its clip and its trim stop all get the length of the music that is used, so the
    // three agree. Music from 2 s to 7 s makes the picture last 5 s, or 50,000,000 units.
    if (isAnimatedPicture()) {
        const INT64 length = music->TimeStop() - music->TimeStart();
        m_media->SetLength(length);
        m_media->VideoParameter()->SetLength(length);
        m_media->VideoParameter()->SetMediaStop(length);
        return;
    }
    fitMusicToItem();
}

// trimMoved calls this without going through fitMusic, so the test for an animated picture is made
// here too. Such a picture follows its music, and the music is not cut to fit it.
void TFrmVideoEdt::fitMusicToItem()
{
    TMusic* music = m_media->Music();
    if (music && !isAnimatedPicture() && music->TimeStop() > m_media->Length())
        music->SetTimeStop(music->TimeStart() + m_media->Length());
}

// The track bars are the source: the spin edits and the filter both take their values from them,
// so a caller has to set the bars first. Brightness and contrast share one filter and are written
// together, even when only one has changed.
void TFrmVideoEdt::writeBrightness()
{
    edtBrightness->SetIntValue(tkBrightness->Position());
    edtConstrast->SetIntValue(tkContrast->Position());
    bool found = false;
    for (int i = 0; i < m_media->FilterCount(); ++i) {
        TFilter* filter = m_media->Filters()->Items(i);
        if (filter->ID() != kFilterBrightness)
            continue;
        filter->SetParams(0, tkBrightness->Position());
        filter->SetParams(1, tkContrast->Position());
        found = true;
    }
    // An item gets its brightness filter at the first write. With brightness at 70 and contrast at
    // 50 the new record is {1, 70, 50, 0, 0}; later writes change that filter and do not add
    // another.
    if (!found)
        m_media->AddFilterCopy(FilterRec{kFilterBrightness, tkBrightness->Position(), tkContrast->Position(), 0, 0});
    // The player is told after the item's filter has been written, not before.
    VideoPlayer().FilterChanged();
}

void TFrmVideoEdt::writeColour()
{
    edtColor->SetIntValue(tkcolor->Position());
    bool found = false;
    for (int i = 0; i < m_media->FilterCount(); ++i) {
        TFilter* filter = m_media->Filters()->Items(i);
        if (filter->ID() != kFilterColour)
            continue;
        // Only parameter 2 is touched, so an existing colour filter keeps its other parameters.
        filter->SetParams(2, tkcolor->Position());
        found = true;
    }
    // A new colour filter starts with the neutral 50 in parameters 0 and 1, which the colour bar
    // does not control: a bar at 80 adds {2, 50, 50, 80, 0}.
    if (!found)
        m_media->AddFilterCopy(FilterRec{kFilterColour, kNeutral, kNeutral, tkcolor->Position(), 0});
    VideoPlayer().FilterChanged();
}

// Serves both the brightness and the contrast bar. It also runs when code moves a bar, so methods
// that only want to place the bars set m_loadingFilters around the move.
void TFrmVideoEdt::tkBrightnessChange(TObject*)
{
    if (m_loadingFilters)
        return;
    setPlayState(psPaused);
    writeBrightness();
}

void TFrmVideoEdt::tkcolorChange(TObject*)
{
    if (m_loadingFilters)
        return;
    setPlayState(psPaused);
    writeColour();
}

// Serves both spin edits. Their values are copied to the bars first because writeBrightness reads
// the bars and then sets the spin edits from them.
void TFrmVideoEdt::edtBrightnessButtonClick(TObject*, TSpinButtonType)
{
    // The track bars' own change handlers would write the filter at each of the two moves; it is written once.
    m_loadingFilters = true;
    tkBrightness->SetPosition(edtBrightness->IntValue());
    tkContrast->SetPosition(edtConstrast->IntValue());
    m_loadingFilters = false;
    writeBrightness();
    setPlayState(psPaused);
}

void TFrmVideoEdt::edtColorButtonClick(TObject*, TSpinButtonType)
{
    m_loadingFilters = true;
    tkcolor->SetPosition(edtColor->IntValue());
    m_loadingFilters = false;
    writeColour();
    setPlayState(psPaused);
}

void TFrmVideoEdt::btnResetClick(TObject*)
{
    // With the handlers held back, the three moves write nothing, and the two calls below write
    // each filter once.
    m_loadingFilters = true;
    tkBrightness->SetPosition(kNeutral);
    tkContrast->SetPosition(kNeutral);
    tkcolor->SetPosition(kNeutral);
    m_loadingFilters = false;
    // Reset does not remove filters. Afterwards the item holds both a brightness and a colour
    // filter at 50, even if it had none before.
    writeBrightness();
    writeColour();
    setPlayState(psPaused);
}

void TFrmVideoEdt::pgcVideoChange(TObject*)
{
    if (pgcVideo->ActivePage() != tbsFilter)
        return;
    if (m_media->FilterCount() == 0) {
        // Placing the bars must not write anything here, or merely opening this page would add
        // filters to an item that has none.
        m_loadingFilters = true;
        for (TRzTrackBar* bar : {tkBrightness, tkContrast, tkcolor})
            bar->SetPosition(kNeutral);
        m_loadingFilters = false;
        return;
    }
    for (int i = 0; i < m_media->FilterCount(); ++i) {
        TFilter* filter = m_media->Filters()->Items(i);
        // Each move writes the filter back through the change handlers: both values are read before either moves.
        const int first = filter->Params(0);
        const int second = filter->Params(1);
        const int third = filter->Params(2);
        if (filter->ID() == kFilterBrightness) {
            // Take a filter with 70 and 30 while the contrast bar stands at 50. This move writes
            // 70 and 50 into the filter, and the next one puts the saved 30 back; read only now,
            // the contrast would come out as 50.
            tkBrightness->SetPosition(first);
            tkContrast->SetPosition(second);
        } else {
            tkcolor->SetPosition(third);
        }
    }
}

void ShowVideoEdt(TComponent* Owner, int MediaIndex, int AlbumIndex)
{
    // Frees the editor in a destructor, so it also goes away when ShowModal raises. If the
    // editor's constructor raises, no Shown is made and there is nothing to free here.
    struct Shown {
        explicit Shown(TFrmVideoEdt* made) : editor(made) {}
        ~Shown() { editor->Free(); }
        TFrmVideoEdt* editor;
    } shown(New<TFrmVideoEdt>(Owner, MediaIndex, AlbumIndex));
    shown.editor->ShowModal();
}
