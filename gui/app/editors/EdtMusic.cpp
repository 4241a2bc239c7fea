/*
 * Lets the user trim a piece of music, switch its fades and listen to it in a modal dialog.
 * ShowEdtMusic makes sure both fade records exist, loads the music into the form, shows it and
 * writes the result back only on OK. In between, the form works on its own copies: the in and out
 * points in file time, and the position being played. The play line's markers move those points,
 * while a timer moves the play line and stops at the out point.
 */
#include <gui/app/editors/EdtMusic.h>

#include <gui/app/editors/EditorForms.h>
#include <gui/app/editors/EditorPlayers.h>
#include <gui/app/model/TMusic.h>
#include <gui/components/CommUnt.h>
#include <gui/components/ComponentClasses.h>
#include <gui/components/PlayLine.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

// Set by ShowEdtMusic for as long as its dialog exists, and null again afterwards.
TFrmEdtMusic* FrmEdtMusic = nullptr;

namespace {

using F = TFrmEdtMusic;

// clang-format off
const TFormRow kRows[] = {
//   member              name                    class               parent       bounds                 layout  caption
    {{},                 u"FrmEdtMusic",         u"TForm",           u"",         {},                    {},     u"Edit Music",
     EditorWindowProperties(439, 301),
     {{u"OnShow", u"FormShow"}, {u"OnDestroy", u"FormDestroy"}}},
    {&F::RzPanel1,       u"RzPanel1",            u"TRzPanel",        u"",         {10, 34, 419, 257},    {},     u"",
     {kRoundedBorder}},
    {&F::RzPanel5,       u"RzPanel5",            u"TRzPanel",        u"RzPanel1", {8, 8, 403, 168},      {},     u"",
     {kNoBorder}},
    {&F::PnlMsg,         u"PnlMsg",              u"TRzPanel",        u"RzPanel5", {8, 8, 387, 58},       {},     u"",
     {kNoBorder}},
    {&F::RzLabel1,       u"RzLabel1",            u"TRzLabel",        u"PnlMsg",   {8, 9},                {},     u"Sound File:",
     {{u"Transparent", true}}},
    {&F::edtFileName,    u"edtFileName",         u"TRzEdit",         u"PnlMsg",   {96, 6, 283, 21},      {},     nullptr,
     {{u"Text", u""}}},
    {&F::RzLabel2,       u"RzLabel2",            u"TRzLabel",        u"PnlMsg",   {8, 36},               {},     u"Trim Length:",
     {{u"Transparent", true}}},
    {&F::lbTrimLength,   u"lbTrimLength",        u"TRzLabel",        u"PnlMsg",   {96, 36},              {},     u"00:00:00.00",
     {{u"Transparent", true}}},
    {&F::PlayLine1,      u"PlayLine1",           u"TPlayLine",       u"RzPanel5", {0, 74, 403, 36},      {},     nullptr,
     {}, {{u"OnStartChange", u"PlayLine1StartChange"}, {u"OnEndChange", u"PlayLine1EndChange"},
          {u"OnTickChange", u"PlayLine1TickChange"}, {u"OnMouseDown", u"PlayLine1MouseDown"},
          {u"OnMouseUp", u"PlayLine1MouseUp"}}},
    {&F::btnPlay,        u"btnPlay",             u"TRzBmpButton",    u"RzPanel5", {118, 124, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnPlayClick"}}},
    {&F::btnPause,       u"btnPause",            u"TRzBmpButton",    u"RzPanel5", {158, 124, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnPauseClick"}}},
    {&F::btnStop,        u"btnStop",             u"TRzBmpButton",    u"RzPanel5", {198, 124, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnStopClick"}}},
    {&F::btnReset,       u"btnReset",            u"TRzBmpButton",    u"RzPanel5", {254, 124, 32, 32},    {},     u"",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnResetClick"}}},
    {&F::cbFadeIn,       u"cbFadeIn",            u"TRzCheckBox",     u"RzPanel1", {16, 190, 110, 17},    {},     u"Fade In"},
    {&F::cbFadeOut,      u"cbFadeOut",           u"TRzCheckBox",     u"RzPanel1", {136, 190, 110, 17},   {},     u"Fade Out"},
    {&F::btnOk,          u"btnOk",               u"TRzBmpButton",    u"RzPanel1", {236, 218, 80, 28},    {},     u"Ok",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnOKClick"}}},
    {&F::btnCancel,      u"btnCancel",           u"TRzBmpButton",    u"RzPanel1", {326, 218, 80, 28},    {},     u"Cancel",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnCancelClick"}}},
    {&F::tmrPlay,        u"tmrPlay",             u"TTimer",          u"",         {},                    {},     nullptr,
     {{u"Interval", int64_t{100}}}, {{u"OnTimer", u"tmrPlayTimer"}}},
};

// Links the handler names used in the rows above to methods; a name in a row needs its entry here.
const TFormHandler kHandlers[] = {
    {u"FormShow",               Handler(&F::FormShow)},
    {u"FormDestroy",            Handler(&F::FormDestroy)},
    {u"btnPlayClick",           Handler(&F::btnPlayClick)},
    {u"btnPauseClick",          Handler(&F::btnPauseClick)},
    {u"btnStopClick",           Handler(&F::btnStopClick)},
    {u"btnResetClick",          Handler(&F::btnResetClick)},
    {u"btnOKClick",             Handler(&F::btnOKClick)},
    {u"btnCancelClick",         Handler(&F::btnCancelClick)},
    {u"tmrPlayTimer",           Handler(&F::tmrPlayTimer)},
    {u"PlayLine1StartChange",   Handler(&F::PlayLine1StartChange)},
    {u"PlayLine1EndChange",     Handler(&F::PlayLine1EndChange)},
    {u"PlayLine1TickChange",    Handler(&F::PlayLine1TickChange)},
    {u"PlayLine1MouseDown",     Handler(&F::PlayLine1MouseDown)},
    {u"PlayLine1MouseUp",       Handler(&F::PlayLine1MouseUp)},
};
// clang-format on

} // namespace

TFrmEdtMusic::TFrmEdtMusic(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
}

TFrmEdtMusic::~TFrmEdtMusic() = default;

void TFrmEdtMusic::FormCreate(TObject* Sender)
{
    // The timer may run only during play, when btnPlayClick switches it on.
    tmrPlay->SetEnabled(false);
    btnOk->SetCaption(LanguageCaption(kTextTrimOk, u"Ok"));
    btnCancel->SetCaption(LanguageCaption(kTextTrimCancel, u"Cancel"));
    RzLabel1->SetCaption(LanguageCaption(kTextTrimSoundFile, u"Sound File:"));
    RzLabel2->SetCaption(LanguageCaption(kTextTrimLength, u"Trim Length:"));
    edtFileName->SetText(LanguageCaption(kTextTrimNoFile, u"No sound file"));
    cbFadeOut->SetCaption(LanguageCaption(kTextTrimFadeOut, u"Fade Out"));
    cbFadeIn->SetCaption(LanguageCaption(kTextTrimFadeIn, u"Fade In"));
    edtFileName->SetReadOnly(true);
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
}

// Must run before the form is shown, as FormShow takes the length, points and path from here. The
// out point is the in point plus the time the music occupies: media start 5000 with times 20000 to
// 50000 gives 5000 and 35000. A fade counts as on when its start and stop differ; a missing record
// counts as off.
void TFrmEdtMusic::LoadMusic(const TMusic& music)
{
    m_length = music.Length();
    m_inPoint = music.MediaStart();
    m_outPoint = music.MediaStart() + (music.TimeStop() - music.TimeStart());
    const TVolEffect* fade_in = music.VolEffects(0);
    const TVolEffect* fade_out = music.VolEffects(1);
    cbFadeIn->SetChecked(fade_in && fade_in->Stop() != fade_in->Start());
    cbFadeOut->SetChecked(fade_out && fade_out->Stop() != fade_out->Start());
    m_path = music.File();
    edtFileName->SetText(m_path);
    btnReset->SetEnabled(m_outPoint - m_inPoint < m_length);
}

// The reverse of LoadMusic: the music keeps its start time, and its stop follows from the trimmed
// length. Points 8000 and 30000 with a start of 20000 give a media start of 8000 and a stop of
// 42000.
void TFrmEdtMusic::StoreMusic(TMusic& music) const
{
    music.SetMediaStart(m_inPoint);
    music.SetTimeStop(music.TimeStart() + (m_outPoint - m_inPoint));
    TVolEffect* fade_in = music.VolEffects(0);
    TVolEffect* fade_out = music.VolEffects(1);
    if (fade_in) {
        fade_in->SetStart(0);
        // Equal start and stop mark the fade as off, which is how LoadMusic reads it back.
        fade_in->SetStop(cbFadeIn->Checked() ? kMusicFadeTime : 0);
    }
    if (fade_out) {
        // Taken from the stop time set above, so the fade lies at the end of the trimmed music.
        // Fade times count from the music's own start, not from the file's.
        const INT64 duration = music.TimeStop() - music.TimeStart();
        fade_out->SetStart(cbFadeOut->Checked() ? duration - kMusicFadeTime : 0);
        fade_out->SetStop(cbFadeOut->Checked() ? duration : 0);
    }
}

void TFrmEdtMusic::FormShow(TObject*)
{
    // The markers are placed one after the other, and each one's handler moves its own point; the points are
    // the music's until both are in place.
    const INT64 in_point = m_inPoint;
    // Moving a marker runs PlayLine1StartChange or PlayLine1EndChange, which overwrite these
    // fields; the copies are put back below.
    const INT64 out_point = m_outPoint;
    PlayLine1->SetMin(0);
    PlayLine1->SetMax(m_length);
    PlayLine1->SetSegEndPos(out_point);
    PlayLine1->SetSegStartPos(in_point);
    m_inPoint = in_point;
    m_outPoint = out_point;
    showTrimLength();
    setState(psStopped);
    m_resume = false;
    m_playEnd.Take([this](uint32_t code) { PlayEnd(code); });
    // Opens the whole file, not just the trimmed part, so the markers can move without opening it
    // again. The out point is enforced by the timer.
    SinglePlayer().BeginAudio(m_path.c_str(), 0, m_length);
}

// Ends the player, then returns the event slot, whose handler holds a pointer to this form.
void TFrmEdtMusic::FormDestroy(TObject*)
{
    SinglePlayer().End();
    m_playEnd.GiveBack();
}

// Keeps state and buttons in step: playing allows pause and stop, paused allows play and stop,
// stopped allows play alone.
void TFrmEdtMusic::setState(PlayState state)
{
    m_state = state;
    EnablePlayerButtons(*btnPlay, *btnPause, *btnStop, state == psPlaying, state == psStopped);
}

void TFrmEdtMusic::showTrimLength()
{
    lbTrimLength->SetCaption(FormatDuration(m_outPoint - m_inPoint));
    btnReset->SetEnabled(m_outPoint - m_inPoint < m_length);
}

void TFrmEdtMusic::btnPlayClick(TObject*)
{
    // After a pause, play goes on from the position the timer had reached; from a stop it begins
    // where the play line stands.
    if (m_state != psPaused)
        m_playPos = PlayLine1->Position();
    SinglePlayer().SeekTo(m_playPos);
    SinglePlayer().Play();
    tmrPlay->SetEnabled(true);
    setState(psPlaying);
}

void TFrmEdtMusic::btnPauseClick(TObject*)
{
    SinglePlayer().Pause();
    tmrPlay->SetEnabled(false);
    setState(psPaused);
}

// Pauses and rewinds to the in point instead of ending the player, so Play works again without
// another BeginAudio. Also called by the timer at the out point.
void TFrmEdtMusic::btnStopClick(TObject*)
{
    SinglePlayer().Pause();
    tmrPlay->SetEnabled(false);
    SinglePlayer().SeekTo(m_inPoint);
    setState(psStopped);
    // Otherwise releasing the mouse after a drag would start the sound again.
    m_resume = false;
    PlayLine1->SetPosition(PlayLine1->SegStartPos());
}

// Called by the engine through the slot taken in FormShow. The player stays open, rewound to the
// in point.
void TFrmEdtMusic::PlayEnd(uint32_t)
{
    tmrPlay->SetEnabled(false);
    setState(psStopped);
    SinglePlayer().Pause();
    SinglePlayer().SeekTo(m_inPoint);
    PlayLine1->SetPosition(PlayLine1->SegStartPos());
}

// The position is counted in steps, not asked of the player. It is shown first and advanced after:
// if the step were 100 and the out point 1000, the tick that shows 900 reaches 1000 and stops.
void TFrmEdtMusic::tmrPlayTimer(TObject*)
{
    PlayLine1->SetPosition(m_playPos);
    m_playPos += kMusicTimerStep;
    if (m_playPos >= m_outPoint)
        btnStopClick(btnStop);
}

void TFrmEdtMusic::PlayLine1StartChange(TObject*)
{
    m_inPoint = PlayLine1->SegStartPos();
    showTrimLength();
}

void TFrmEdtMusic::PlayLine1EndChange(TObject*)
{
    m_outPoint = PlayLine1->SegEndPos();
    showTrimLength();
}

// After this the trimmed length equals the full length, so showTrimLength, run by the markers'
// handlers, switches the Reset button off.
void TFrmEdtMusic::btnResetClick(TObject*)
{
    m_inPoint = 0;
    m_outPoint = m_length;
    PlayLine1->SetSegEndPos(m_length);
    PlayLine1->SetSegStartPos(0);
}

// Lets PlayLine1TickChange tell a drag by the user from the moves the timer makes.
void TFrmEdtMusic::PlayLine1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    m_mouseDown = true;
}

void TFrmEdtMusic::PlayLine1MouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    m_mouseDown = false;
    // Set only when a drag silenced the player; a plain click on a stopped line starts nothing.
    if (m_resume) {
        SinglePlayer().Play();
        m_resume = false;
    }
}

// While the user drags during play, the sound is held and the player follows the tick;
// PlayLine1MouseUp lets it go on. The state remains psPlaying throughout, so the buttons do not
// change.
void TFrmEdtMusic::PlayLine1TickChange(TObject*)
{
    if (!m_mouseDown || m_state != psPlaying)
        return;
    m_playPos = PlayLine1->Position();
    SinglePlayer().Pause();
    SinglePlayer().SeekTo(m_playPos);
    m_resume = true;
}

// Only closes the dialog; ShowEdtMusic stores the values once ShowModal has returned.
void TFrmEdtMusic::btnOKClick(TObject*)
{
    SetModalResult(mrOk);
}

void TFrmEdtMusic::btnCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

// The dialog expects the fade in at index 0 and the fade out at index 1. A missing list counts as
// empty, so two records are added; with one present, only the fade out is added. Returns whether
// anything was added. Additions stay in the music even if the dialog is then cancelled.
bool EnsureMusicFades(TMusic& music)
{
    const int count = music.VolEffects() ? music.VolEffects()->Count() : 0;
    if (count >= 2)
        return false;
    for (int i = count; i < 2; ++i) {
        TVolEffect* effect = music.AddVolEffect();
        // The second effect fades out: from full volume down.
        if (i == 1) {
            effect->SetStartVol(100);
            effect->SetStopVol(10);
        }
        // Equal times leave the new fade switched off.
        effect->SetStart(0);
        effect->SetStop(0);
    }
    Diagnose(DiagnosticLevel::Warning, "app/editors", "music %s lacked %d of its two fade records: added, switched off",
             ToUtf8(music.File()).c_str(), 2 - count);
    return true;
}

// Returns 1 after OK, and 0 for null or any other way of closing, in which case the trim is not
// written.
int ShowEdtMusic(TMusic* Music)
{
    if (!Music)
        return 0;
    EnsureMusicFades(*Music);
    // Frees the form and clears the global on every way out, including an exception while loading
    // or showing.
    struct Shown {
        Shown() { FrmEdtMusic = New<TFrmEdtMusic>(nullptr); }
        ~Shown()
        {
            FrmEdtMusic->Free();
            FrmEdtMusic = nullptr;
        }
    } shown;
    FrmEdtMusic->LoadMusic(*Music);
    if (FrmEdtMusic->ShowModal() != mrOk)
        return 0;
    // Reads the check boxes, so it has to run while `shown` still keeps the form alive.
    FrmEdtMusic->StoreMusic(*Music);
    return 1;
}
