// The video clip editor: the modal window in which the user works on one video item of an album. It previews the
// item through the engine's clip player in its own video panel (with the clip's sound), trims it with the trim
// bar, sets brightness, contrast and colour, mutes the clip's own sound, and gives it background music chosen
// from a file, recorded from the sound server, or trimmed in the music editor. Every change goes straight into the
// project model (there is no cancel). GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>
#include <gui/app/editors/EditorPlayers.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <platform/win32/Types.h>

#include <cstdint>
#include <string>

class TMedia;
class TOpenDialog;
class TPlayLine;
class TRzButtonEdit;
class TRzCheckBox;
class TRzGroupBox;
class TRzLabel;
class TRzPageControl;
class TRzPanel;
class TRzTabSheet;
class TRzTrackBar;
class TSaveDialog;
class TTimer;

// Posted to the main window when the editor closes, so it refreshes the item (10939).
constexpr UINT CM_VIDEOEDIT_CLOSED = 0x2ABB;

// The trim bar runs from 0 to 100, percent of the clip's length `length` (100-ns units): a time's bar value and a
// bar value's time, each rounded to the nearest integer with halves to the even neighbour. A length of 0 gives 0.
int VideoBarValue(INT64 time, INT64 length);
INT64 VideoBarTime(int64_t value, INT64 length);

class TFrmVideoEdt : public TFrmCommParent {
public:
    // The play states, as the buttons show them.
    enum PlayState { psPlaying, psPaused, psStopped };
    // The recording states: idle (3) or recording (2).
    static constexpr int kRecordIdle = 3;
    static constexpr int kRecording = 2;

    // The editor of media item `MediaIndex` of album `AlbumIndex` of the open project. Raises Exception naming
    // the item when there is no such item or it is no video item (it has no clip parameters).
    TFrmVideoEdt(TComponent* AOwner, int MediaIndex, int AlbumIndex);
    ~TFrmVideoEdt() override;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void btnPlayClick(TObject* Sender);
    void btnPauseClick(TObject* Sender);
    void btnStopClick(TObject* Sender);
    void TimerVideoTimer(TObject* Sender);
    void plProcessChange(TObject* Sender);
    void plProcessStartChange(TObject* Sender);
    void plProcessEndChange(TObject* Sender);
    void plProcessMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void plProcessMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pgcVideoChange(TObject* Sender);
    void tkBrightnessChange(TObject* Sender);
    void tkcolorChange(TObject* Sender);
    void edtBrightnessButtonClick(TObject* Sender, TSpinButtonType Button);
    void edtColorButtonClick(TObject* Sender, TSpinButtonType Button);
    void btnResetClick(TObject* Sender);
    void EdtClipMusicButtonClick(TObject* Sender);
    void EdtClipMusicChange(TObject* Sender);
    void btnDelMusicClick(TObject* Sender);
    void btnRecordMusicClick(TObject* Sender);
    void btnPlyMsuicClick(TObject* Sender);
    void tmRecordTimer(TObject* Sender);
    void cbAudioValidClick(TObject* Sender);
    // The engine's end of play while this window has the slot.
    void PlayEnd(uint32_t code);

    // Music chosen from a file (steps after the file dialog): probes it and gives it to the item. False, with the
    // language's message shown, when the file cannot be copied from a removable drive or has no readable sound;
    // the item's music is then as it was.
    bool UseMusicFile(std::u16string path);

    TMedia* Media() const { return m_media; }
    PlayState State() const { return m_state; }
    bool SeekFlag() const { return m_seek; }
    int RecordState() const { return m_recordState; }
    // The running recording time while recording (100-ns units), written by the recorder's thread.
    INT64 RecordingTime() const;

    TRzPanel* lblVideoLength = nullptr;
    TRzPanel* RzPanel5 = nullptr;
    TRzPanel* PnlPreview = nullptr;
    TRzBmpButton* btnPlay = nullptr;
    TRzBmpButton* btnPause = nullptr;
    TRzBmpButton* btnStop = nullptr;
    TPlayLine* plProcess = nullptr;
    TRzPageControl* pgcVideo = nullptr;
    TRzTabSheet* tbsMusic = nullptr;
    TRzTabSheet* tbsFilter = nullptr;
    TRzGroupBox* OutMusic = nullptr;
    TRzButtonEdit* EdtClipMusic = nullptr;
    TRzBmpButton* btnDelMusic = nullptr;
    TRzBmpButton* btnRecordMusic = nullptr;
    TRzBmpButton* btnPlyMsuic = nullptr;
    TRzPanel* pnlRecord = nullptr;
    TRzLabel* RzLabel4 = nullptr;
    TRzLabel* lbRecordTime = nullptr;
    TRzGroupBox* gbMusicInfo = nullptr;
    TRzLabel* lbMscLen = nullptr;
    TRzLabel* lbMscLenV = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TRzCheckBox* cbAudioValid = nullptr;
    TRzTrackBar* tkBrightness = nullptr;
    TRzSpinEdit* edtBrightness = nullptr;
    TRzTrackBar* tkContrast = nullptr;
    TRzSpinEdit* edtConstrast = nullptr;
    TRzTrackBar* tkcolor = nullptr;
    TRzSpinEdit* edtColor = nullptr;
    TRzBmpButton* btnReset = nullptr;
    TOpenDialog* dlgOpenMusic = nullptr;
    TTimer* TimerVideo = nullptr;
    TTimer* tmRecord = nullptr;

private:
    void setPlayState(PlayState state);
    bool isAnimatedPicture() const;
    // The music fitting rules after the music or the trim changed: (a) an animated picture lasts as long as its
    // music; (b) other music is cut at the item's end.
    void fitMusic();
    void fitMusicToItem();
    // After a trim marker moved the clip's start or stop: the item's length, the player, the music and the lengths
    // shown follow.
    void trimMoved();
    void showLengths();
    void writeBrightness();
    void writeColour();
    void loadFilterValues();
    void giveMusic(const std::u16string& path, INT64 length);
    void finishRecording();
    void enableMusicButtons();

    TMedia* m_media = nullptr;
    int m_mediaIndex = 0;
    int m_albumIndex = 0;
    PlayEndSlot m_playEnd;
    int m_recordState = kRecordIdle;
    INT64 m_recordLength = 0;
    // Written by the recorder's thread while it records; read through std::atomic_ref.
    alignas(8) int64_t m_recordTime = 0;
    bool m_seek = false;
    bool m_loadingFilters = false;
    PlayState m_state = psStopped;
};

// What the main window's clip command does for a video item: makes the editor on item `MediaIndex` of album
// `AlbumIndex` (see the constructor) owned by `Owner`, shows it modally until the user closes it, and frees it. The
// item holds the changes. Blocks, delivering the thread's messages; raises as the constructor does.
void ShowVideoEdt(TComponent* Owner, int MediaIndex, int AlbumIndex);

// The file a recording is written to before the user saves it: "record.wav" in the writable program folder.
std::u16string RecordingFile();
