// The storyboard control of the main window: a windowed control that hosts the storyboard view of the library
// Vistrand (outside/vistrand/Vistrand.h) inside its own window, wraps the library's exported functions one to one
// and turns the view's notifications into events.
//
// The control keeps no album data: every clip, transition mark and music item lives in the view, and a wrapper
// only passes its values through. The view exists exactly while the control's window exists (CreateWnd makes it
// at the control's client size, DestroyWnd destroys it; a recreated window starts with an empty view); a wrapper
// called while there is no view does what the library does then (nothing, 0 or -1). The library has one view per
// process, so one TVistrand at a time has a window.
//
// GUI thread only. The view sends its notifications with SendMessageW to the control's window; each event runs
// inside that send, so a handler may call any wrapper, also one that deletes or clears clips.
#pragma once

#include <platform/vcl/TCustomControl.h>

#include <cstdint>
#include <functional>

// Scoped: the list view's item-change kinds already use the short names.
enum class TClipType { ctNone, ctImage, ctTransition };
enum TClipChangedType { cctNone, cctTransitionTime, cctTransitionID, cctImage, cctImageTime };
enum TMusicChangedType { mctNone, mctCropBegin, mctCropEnd, mctStartTime };
enum TTextChangedType {
    tctNone,
    tctEntranceID,
    tctEntranceTime,
    tctEmphasisID,
    tctEmphasisTime,
    tctExitID,
    tctExitTime,
    tctStartTime,
    tctCaption
};
using TClipChangedTypes = Set<TClipChangedType>;
using TMusicChangedTypes = Set<TMusicChangedType>;
using TTextChangedTypes = Set<TTextChangedType>;
using LongBool = BOOL;

using TOnClipSelected = std::function<void(TObject* Sender, int Index, TClipType bsType)>;
using TOnClipMoving = std::function<void(TObject* Sender, LongBool& AllowMoved)>;
using TOnClipMoved = std::function<void(TObject* Sender, int MoveCount, int DesIndex)>;
using TOnClipDeleted = std::function<void(TObject* Sender, int DelIndex, TClipType bsType)>;
using TOnClipDBClk = std::function<void(TObject* Sender, int index, TClipType bsType)>;
using TOnClipAdded = std::function<void(TObject* Sender, int index)>;
using TOnClipChanged = std::function<void(TObject* Sender, int index, TClipChangedTypes cctTypes)>;
using TOnClearClips = std::function<void(TObject* Sender)>;
using TOnClipRBtnClk = std::function<void(TObject* Sender, int index, const TPoint& pt)>;
using TOnVideoHeaderClick = std::function<void(TObject* Sender)>;
using TOnMontionChanged = std::function<void(TObject* Sender, int index, int MotionID)>;
using TOnClipMotionClick = std::function<void(TObject* Sender, int index)>;
using TOnMusicAdded = std::function<void(TObject* Sender, int index, int TrackIndex)>;
using TOnMusicDeleted = std::function<void(TObject* Sender, int index, int TrackIndex)>;
using TOnMusicSelected = std::function<void(TObject* Sender, int index, int TrackIndex)>;
using TOnMusicChanged = std::function<void(TObject* Sender, int index, TMusicChangedTypes mctTypes, int TrackIndex)>;
using TOnMusicMoving = std::function<void(TObject* Sender, LongBool& AllowChanged)>;
using TOnMusicMoved = std::function<void(TObject* Sender, int SrcIndex, int DesIndex)>;
using TOnMusicDBClk = std::function<void(TObject* Sender, int index, int TrackIndex)>;
using TOnRBtnClk = std::function<void(TObject* Sender, int index, const TPoint& pt, int TrackIndex)>;
using TOnMusicClear = std::function<void(TObject* Sender)>;
using TOnMusicHeaderClick = std::function<void(TObject* Sender, int TrackIndex)>;
using TOnTextAdded = std::function<void(TObject* Sender, int index)>;
using TOnTextDeleted = std::function<void(TObject* Sender, int index)>;
using TOnTextSelected = std::function<void(TObject* Sender, int index)>;
using TOnTextChanged = std::function<void(TObject* Sender, int index, TTextChangedTypes tctTypes)>;
using TOnTextMoving = std::function<void(TObject* Sender, LongBool& AllowChanged)>;
using TOnTextMoved = std::function<void(TObject* Sender, int SrcIndex, int DesIndex)>;
using TOnTextDBClk = std::function<void(TObject* Sender, int index)>;
using TOnTextClear = std::function<void(TObject* Sender)>;
using TOnDropFiles = std::function<void(TObject* Sender, const String& filename, int index)>;
using TOnClipKeyDown = std::function<void(TObject* Sender, unsigned Key, TShiftState shift)>;

struct VistrandClipRec;
struct VistrandMusicRec;

// The records the wrappers hand to the library, zero-filled and filled as the view expects them; text is cut to
// 259 UTF-16 units (never inside a surrogate pair).
void BuildClipRecord(VistrandClipRec& record, const String& path, const String& name, int kind);
void BuildMusicRecord(VistrandMusicRec& record, const String& path, int64_t length, int64_t start_time,
                      int64_t trim_start, int64_t trim_stop);
// The shift set of VM_CLIPKEYDOWN's state word.
TShiftState ClipKeyShiftState(LPARAM state);
// The view's language for the program's language index: 0, 1 and 2 as they are, anything else English (0).
int VistrandLanguage(int language_index);

class TVistrand : public TCustomControl {
public:
    // 400 x 200 until the form sizes it.
    explicit TVistrand(TComponent* AOwner);
    ~TVistrand() override;

    void SetEnabled(bool value) override;

    // ---- Wrappers, one per export, arguments in the export's order ----
    void CreateStoryBoardView(HWND parent, int x, int y, int width, int height);
    void DestroyStoryBoardView();
    void ResizeStoryBoardView();
    void EnabledStoryBoardView(BOOL enabled);
    // The new clip's index, -1 without a view.
    int AddVideoClip(const String& path, const String& name, int kind);
    int InsertVideoClip(int index, const String& path, const String& name, int kind);
    void DeleteVideoClip(int index);
    void DeleteSelectedVideoClip();
    void ClearVideoClip();
    int GetVideoClipCount();
    // Nothing for an index outside the clips.
    void GotoVideoClip(int index);
    int GetSelectedVideoImageCount();
    int GetSelectedVideoImageIndex(int i);
    int64_t GetVideoImageDuration(int index);
    void SetVideoImageDuration(int index, int64_t duration);
    int64_t GetVideoTransitionDuration(int index);
    void SetVideoTransitionDuration(int index, int64_t duration);
    void UpdateVideoImage(int index, const String& path, int reserved);
    void UpdateVideoTransition(int index, int transition_id, const String& thumbnail);
    void SetVideoClipMotionID(int index, int motion_id);
    void SetVideoClipMusic(int index, int64_t span);
    void SetCanEditVideoImageTime(int index, bool can_edit);
    // True in storyboard mode, false in timeline mode.
    bool GetStoryBoardViewMode();
    void ZoomIn();
    void ZoomOut();
    // Trim 0 .. length, placed by the view after the item before it.
    void AudioTrackAddMusic(const String& path, int track, int64_t length);
    void AudioTrackAddMusic(const String& path, int track, int64_t length, int64_t start_time, int64_t trim_start,
                            int64_t trim_stop);
    void AudioTrackInsertMusic(const String& path, int index, int track, int64_t length);
    void AudioTrackDeleteMusic(int index, int track);
    void AudioTrackClearMusic(int track);
    void AudioTrackMoveMusic(int index, int new_index, int track);
    int64_t AudioTrackGetMusicStartTime(int index, int track);
    int64_t AudioTrackGetMusicTrimStart(int index, int track);
    int64_t AudioTrackGetMusicTrimStop(int index, int track);
    void AudioTrackSetMusicStartTime(int64_t time, int index, int track);
    void AudioTrackSetMusicTrimStart(int64_t time, int index, int track);
    void AudioTrackSetMusicTrimStop(int64_t time, int index, int track);
    // The program's language index (see VistrandLanguage).
    void SetVistrandLanguageName(int language_index);

    // ---- Events, each fired only by the notification its comment names; the rest are never fired ----
    TOnClipSelected OnClipSelected;         // VM_CLIPSELECTED
    TOnClipMoving OnClipMoving;             // VM_CLIPMOVING
    TOnClipMoved OnClipMoved;               // VM_CLIPMOVED
    TOnClipDeleted OnClipDeleted;           //
    TOnClipDBClk OnClipDBClk;               // VM_CLIPDBLCLK
    TOnClipAdded OnClipAdded;               //
    TOnClipChanged OnClipChanged;           // VM_CLIPCHANGED
    TOnClearClips OnClearClips;             //
    TOnClipRBtnClk OnClipRBtnClick;         // VM_CLIPRBTNCLICK
    TOnVideoHeaderClick OnVideoHeaderClick; // VM_VIDEOHEADERCLICK
    TOnMontionChanged OnMontionChanged;     //
    TOnClipMotionClick OnClipMotionClk;     // VM_CLIPMOTIONCLICK
    TOnMusicAdded OnMusicAdded;             //
    TOnMusicDeleted OnMusicDeleted;         //
    TOnMusicSelected OnMusicSelected;       // VM_MUSICSELECTED
    TOnMusicChanged OnMusicChanged;         // VM_MUSICCHANGED
    TOnMusicMoving OnMusicMoving;           //
    TOnMusicMoved OnMusicMoved;             //
    TOnMusicDBClk OnMusicDBClk;             // VM_MUSICDBLCLK
    TOnRBtnClk OnMusicRBtnClk;              // VM_MUSICRBTNCLICK
    TOnMusicClear OnMusicClear;             //
    TOnMusicHeaderClick OnMusicHeaderClick; // VM_MUSICHEADERCLICK
    TOnTextAdded OnTextAdded;               //
    TOnTextDeleted OnTextDeleted;           //
    TOnTextSelected OnTextSelected;         //
    TOnTextChanged OnTextChanged;           //
    TOnTextMoving OnTextMoving;             //
    TOnTextMoved OnTextMoved;               //
    TOnTextDBClk OnTextDBClk;               //
    TOnRBtnClk OnTextRBtnClk;               // the text track's right click (1188)
    TOnTextClear OnTextClear;               //
    TOnDropFiles OnDropFiles;               // VM_DROPFILES
    TOnClipKeyDown OnClipKeyDown;           // VM_CLIPKEYDOWN

    // The notifications, then what a windowed control does with every other message.
    void Dispatch(TMessage& Message) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void Resize() override;

private:
    // One handler per notification; each fires its event when it is set and leaves the message's result.
    void clipSelected(TMessage& Message);
    void clipMoving(TMessage& Message);
    void clipMoved(TMessage& Message);
    void clipDoubleClicked(TMessage& Message);
    void clipRightClicked(TMessage& Message);
    void clipChanged(TMessage& Message);
    void videoHeaderClicked(TMessage& Message);
    void clipMotionClicked(TMessage& Message);
    void musicSelected(TMessage& Message);
    void musicDoubleClicked(TMessage& Message);
    void musicRightClicked(TMessage& Message);
    void musicChanged(TMessage& Message);
    void musicHeaderClicked(TMessage& Message);
    void textRightClicked(TMessage& Message);
    void filesDropped(TMessage& Message);
    void clipKeyDown(TMessage& Message);
    // True when `Message` is one of the view's notifications (handled, also the ignored text notification).
    bool notification(TMessage& Message);
};
