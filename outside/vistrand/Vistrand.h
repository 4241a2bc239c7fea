// Vistrand: the storyboard view of an album: clip pictures with transition marks between them, a timeline with
// a time ruler, and a music lane, edited by mouse, keys and file drops.
//
// One view per process, made as a child of the host's window; every call comes from the GUI thread. The view
// tells its host what the user did by sending the VM_* messages below to the host window (SendMessageW, so the
// host's handler runs before the view goes on); the host may call any export from inside a handler, also
// one that deletes clips or destroys the view. Indexes outside the clips or music items make a call do
// nothing (queries answer 0, -1 for an index). Times are 100-ns units. Text is UTF-16.
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>
#include <cstdint>

// Notifications to the host window: wParam and lParam as given.
constexpr UINT VM_CLIPSELECTED = 1134;     // 1 picture / 2 transition mark; clip index
constexpr UINT VM_CLIPMOVING = 1135;       // -; - ; result 0 refuses the move
constexpr UINT VM_CLIPMOVED = 1136;        // number of clips moved; destination index (before the move)
constexpr UINT VM_CLIPDBLCLK = 1137;       // 1 / 2 as above, 0 on empty space; clip index or -1
constexpr UINT VM_CLIPRBTNCLICK = 1138;    // clip index or -1; x | y << 16 in the view's client area
constexpr UINT VM_CLIPCHANGED = 1139;      // bits: 0 picture time, 1 picture, 2 transition time, 3 transition; index
constexpr UINT VM_VIDEOHEADERCLICK = 1140; // -; -
constexpr UINT VM_CLIPMOTIONCLICK = 1141;  // -; clip index
constexpr UINT VM_MUSICSELECTED = 1164;    // track; music index or -1
constexpr UINT VM_MUSICDBLCLK = 1167;      // track; music index or -1
constexpr UINT VM_MUSICRBTNCLICK = 1168;   // track | index << 16 (-1 as 0xFFFF); x | y << 16
constexpr UINT VM_MUSICCHANGED = 1169;     // bits: 0 trim start, 1 trim stop, 2 start time; track | index << 16
constexpr UINT VM_MUSICHEADERCLICK = 1170; // -; track
constexpr UINT VM_DROPFILES = 1224;        // const char* UTF-8 path, valid during the call; index it goes before
constexpr UINT VM_CLIPKEYDOWN = 1225;      // virtual key; state (kKeyStateCtrl, kKeyStateAlt, kKeyStateShift)

// VM_CLIPCHANGED's bits.
constexpr WPARAM kClipChangedImageTime = 0x1;
constexpr WPARAM kClipChangedImage = 0x2;
constexpr WPARAM kClipChangedTransitionTime = 0x4;
constexpr WPARAM kClipChangedTransition = 0x8;
// VM_MUSICCHANGED's bits.
constexpr WPARAM kMusicChangedTrimStart = 0x1;
constexpr WPARAM kMusicChangedTrimStop = 0x2;
constexpr WPARAM kMusicChangedStartTime = 0x4;
// VM_CLIPKEYDOWN's state bits.
constexpr LPARAM kKeyStateCtrl = 0x01;
constexpr LPARAM kKeyStateAlt = 0x02;
constexpr LPARAM kKeyStateShift = 0x10;

// A clip as the host hands it over. Text fields hold up to 259 units and a terminator.
struct VistrandClipRec {
    WCHAR Path[260]; // the picture that shows the clip
    WCHAR Reserved1[260];
    WCHAR Name[260]; // the caption under the picture
    WCHAR Reserved2[260];
    int32_t Kind;    // kept, not shown
    int32_t Unused1; // -1
    int32_t Unused2; // -1
    int32_t Padding1;
    int64_t ImageDuration;
    int64_t TransitionDuration;
    int32_t Unused3; // 0
    int32_t Padding2;
};
static_assert(sizeof(VistrandClipRec) == 2120);
static_assert(offsetof(VistrandClipRec, Name) == 1040);
static_assert(offsetof(VistrandClipRec, Kind) == 2080);
static_assert(offsetof(VistrandClipRec, ImageDuration) == 2096);
static_assert(offsetof(VistrandClipRec, TransitionDuration) == 2104);
static_assert(offsetof(VistrandClipRec, Unused3) == 2112);

#pragma pack(push, 1)
// A music item as the host hands it over. StartTime -1 lets the view place it after the item before it.
struct VistrandMusicRec {
    WCHAR Path[260];
    int64_t Length;
    int64_t TrimStart;
    int64_t TrimStop;
    int64_t StartTime;
    uint8_t Reserved[20];
};
#pragma pack(pop)
static_assert(sizeof(VistrandMusicRec) == 572);
static_assert(offsetof(VistrandMusicRec, Length) == 520);
static_assert(offsetof(VistrandMusicRec, StartTime) == 544);

extern "C" {
// Makes the view as a child window of `parent` at (x, y) with the size given; a view that exists is destroyed
// first.
TOVARI_EXPORT void CreateStoryBoardView(HWND parent, int x, int y, int width, int height);
TOVARI_EXPORT void DestroyStoryBoardView();
// Fits the view to its parent's client area (right and bottom edges).
TOVARI_EXPORT void ResizeStoryBoardView();
// Nonzero enables; a disabled view takes no input and sends nothing.
TOVARI_EXPORT void EnabledStoryBoardView(BOOL enabled);

// The record is copied. Returns the new clip's index, -1 without a view or for an index beyond the end
// (InsertVideoClip at the clip count appends).
TOVARI_EXPORT int AddVideoClip(const VistrandClipRec* record);
TOVARI_EXPORT int InsertVideoClip(int index, const VistrandClipRec* record);
TOVARI_EXPORT void DeleteVideoClip(int index);
TOVARI_EXPORT void DeleteSelectedVideoClip();
TOVARI_EXPORT void ClearVideoClip();
TOVARI_EXPORT int GetVideoClipCount();
// Selects that clip alone and scrolls it into view.
TOVARI_EXPORT void GotoVideoClip(int index);
// The selected clips in ascending order of index.
TOVARI_EXPORT int GetSelectedVideoImageCount();
TOVARI_EXPORT int GetSelectedVideoImageIndex(int k);

TOVARI_EXPORT int64_t GetVideoImageDuration(int index);
TOVARI_EXPORT void SetVideoImageDuration(int index, int64_t duration);
TOVARI_EXPORT int64_t GetVideoTransitionDuration(int index);
TOVARI_EXPORT void SetVideoTransitionDuration(int index, int64_t duration);
// A new picture for the clip (`reserved` is ignored).
TOVARI_EXPORT void UpdateVideoImage(int index, const WCHAR* path, int reserved);
// The transition leading into the clip: its identifier and the thumbnail shown on its mark.
TOVARI_EXPORT void UpdateVideoTransition(int index, int transition_id, const WCHAR* thumbnail);
// A motion mark for identifiers above 0; 0 and -1 remove it.
TOVARI_EXPORT void SetVideoClipMotionID(int index, int motion_id);
// The span of the music attached to the clip, shown under it on the timeline; 0 for none.
TOVARI_EXPORT void SetVideoClipMusic(int index, int64_t span);
// Whether the user may stretch the clip's picture time.
TOVARI_EXPORT void SetCanEditVideoImageTime(int index, BOOL can_edit);

// Nonzero in storyboard mode, 0 in timeline mode.
TOVARI_EXPORT BOOL GetStoryBoardViewMode();
// One step in (nonzero) or out on the time scale.
TOVARI_EXPORT void ZoomInOrZoomOut(BOOL zoom_in);

// Music: only track 0 exists; calls for other tracks do nothing and answer 0.
TOVARI_EXPORT void AudioTrackAddMusic(const VistrandMusicRec* record, int track);
TOVARI_EXPORT void AudioTrackInsertMusic(const VistrandMusicRec* record, int index, int track);
TOVARI_EXPORT void AudioTrackDeleteMusic(int index, int track);
TOVARI_EXPORT void AudioTrackClearMusic(int track);
// Moves the item at `index` so that it ends up at `new_index`.
TOVARI_EXPORT void AudioTrackMoveMusic(int index, int new_index, int track);
TOVARI_EXPORT int64_t AudioTrackGetMusicStartTime(int index, int track);
TOVARI_EXPORT int64_t AudioTrackGetMusicTrimStart(int index, int track);
TOVARI_EXPORT int64_t AudioTrackGetMusicTrimStop(int index, int track);
TOVARI_EXPORT void AudioTrackSetMusicStartTime(int64_t time, int index, int track);
TOVARI_EXPORT void AudioTrackSetMusicTrimStart(int64_t time, int index, int track);
TOVARI_EXPORT void AudioTrackSetMusicTrimStop(int64_t time, int index, int track);

// 0 English, 1 Chinese, 2 Traditional Chinese; other values select English. The view's few labels read
// the same in each.
TOVARI_EXPORT void SetVistrandLanguageName(int language);

// For tests and benchmarks: the pictures still to be decoded for the clips; 0 without a view.
TOVARI_EXPORT int VistrandPendingPictureCount();
// For tests: the view's window, NULL without one.
TOVARI_EXPORT HWND VistrandViewWindow();
}
