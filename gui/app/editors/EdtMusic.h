// The music trim editor: a small modal window in which the user listens to one music item through the engine's
// single player, chooses the part of the sound file it uses (an in-point and an out-point in the file) and
// switches a 3-second fade in and fade out on or off. The music item changes only on OK. GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>
#include <gui/app/editors/EditorPlayers.h>
#include <platform/win32/Types.h>

#include <string>

class TMusic;
class TPlayLine;
class TRzCheckBox;
class TRzEdit;
class TRzLabel;
class TRzPanel;
class TTimer;

class TFrmEdtMusic : public TFrmCommParent {
public:
    // The play states, as the buttons show them.
    enum PlayState { psPlaying = 0, psStopped = 1, psPaused = 2 };

    explicit TFrmEdtMusic(TComponent* AOwner);
    ~TFrmEdtMusic() override;

    // Takes the file, its length and the part of it the music uses, and whether its fades are on, from `music`,
    // whose first two volume effects must exist (EnsureMusicFades).
    void LoadMusic(const TMusic& music);
    // Writes the chosen part and the fades into `music`: what OK does.
    void StoreMusic(TMusic& music) const;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void btnPlayClick(TObject* Sender);
    void btnPauseClick(TObject* Sender);
    void btnStopClick(TObject* Sender);
    void btnResetClick(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void tmrPlayTimer(TObject* Sender);
    void PlayLine1StartChange(TObject* Sender);
    void PlayLine1EndChange(TObject* Sender);
    void PlayLine1TickChange(TObject* Sender);
    void PlayLine1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PlayLine1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The engine's end of play while this window has the slot.
    void PlayEnd(uint32_t code);

    INT64 Length() const { return m_length; }
    INT64 InPoint() const { return m_inPoint; }
    INT64 OutPoint() const { return m_outPoint; }
    PlayState State() const { return m_state; }
    INT64 PlayingPosition() const { return m_playPos; }

    TRzPanel* RzPanel1 = nullptr;
    TRzPanel* RzPanel5 = nullptr;
    TRzPanel* PnlMsg = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzEdit* edtFileName = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TRzLabel* lbTrimLength = nullptr;
    TPlayLine* PlayLine1 = nullptr;
    TRzBmpButton* btnPlay = nullptr;
    TRzBmpButton* btnPause = nullptr;
    TRzBmpButton* btnStop = nullptr;
    TRzBmpButton* btnReset = nullptr;
    TRzCheckBox* cbFadeIn = nullptr;
    TRzCheckBox* cbFadeOut = nullptr;
    TRzBmpButton* btnOk = nullptr;
    TRzBmpButton* btnCancel = nullptr;
    TTimer* tmrPlay = nullptr;

private:
    void setState(PlayState state);
    void showTrimLength();

    INT64 m_length = 0;
    INT64 m_inPoint = 0;
    INT64 m_outPoint = 0;
    PlayState m_state = psStopped;
    PlayEndSlot m_playEnd;
    bool m_mouseDown = false;
    INT64 m_playPos = 0;
    bool m_resume = false;
    std::u16string m_path;
};

// A fade's length, and how far the timer's counter moves the playing position at each tick (a little more than
// the tick, as the player runs ahead of the timer's messages).
constexpr INT64 kMusicFadeTime = 30000000;
constexpr INT64 kMusicTimerStep = 1100000;

// Gives `music` its fade-in and fade-out volume effects when it lacks them (a project from an older version or
// edited by hand), both off (zero times), so the editors can read them. True when any was added.
bool EnsureMusicFades(TMusic& music);

// Shows the editor modally on `music`: 1 when the user confirmed with OK (the music then holds the chosen part and
// fades), 0 otherwise (the music as it was, apart from fades EnsureMusicFades added). Blocks, delivering the
// thread's messages; the window is freed before it returns, also when an exception passes.
int ShowEdtMusic(TMusic* Music);

// The window ShowEdtMusic shows now, null between calls.
extern TFrmEdtMusic* FrmEdtMusic;
