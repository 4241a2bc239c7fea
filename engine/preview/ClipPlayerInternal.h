// What the clip edit player's files share: its one state record and the steps its exports, its graph and its
// text edit window call on each other. Inside the engine's preview only.
#pragma once

#include <engine/preview/ClipPlayer.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Control.h>
#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/Window.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace clip_player {

// The player's frame time: kPlayerRate frames in kPlayerScale units of media time.
constexpr LONGLONG kPlayerRate = 10;
constexpr LONGLONG kPlayerScale = 10000000;

struct ClipPlayerState {
    int ready = 0;
    std::atomic<int> stopping{0};
    int paused = 0;
    int editing = 0;
    int editedCaption = -1;
    MediaRec* media = nullptr;
    bool menu = false;
    HWND playWindow = nullptr;
    HWND eventWindow = nullptr;
    RECT windowRect{};
    FLOAT imageRange[4]{};
    FLOAT textScale = 1.0f;
    SIZE outputSize{};
    FLOAT sourceWidth = 0;
    FLOAT sourceHeight = 0;
    int totalFrames = 1;
    int currentFrame = 0;
    HANDLE frameEvent = nullptr;

    // The text edit window and the drag of its edited caption, in window pixels.
    HWND editWindow = nullptr;
    Gdiplus::RectF captionBounds{};
    bool dragging = false;
    POINT dragFrom{};
    Gdiplus::PointF dragOrigin{};

    // The bitmaps and the mask, shared by the callbacks and the GUI thread under `lock`.
    std::mutex lock;
    std::unique_ptr<Gdiplus::Bitmap> mask;
    CBitMapEx source;     // the still or colour picture
    CBitMapEx sourceCopy; // the present source frame, unfiltered
    CBitMapEx output;     // what the video edit filter delivers
    CBitMapEx snapshot;   // stage 0 of VideoPlayerGetBitmapEx: the source copy as it stood
    CBitMapEx work;       // stages 1 and 2 of VideoPlayerGetBitmapEx
    CBitMapEx composed;   // stages 3 and 4

    ComPtr<IFilterGraph2> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaSeeking> seeking;
    ComPtr<IMediaEventEx> events;
    ComPtr<IVideoWindow> videoWindow;
    ComPtr<IFramesieve> sieve;
    ComPtr<IImagefount> fount;
};

// The one player. GUI thread, except the bitmaps and the mask, which the frame callbacks share under `lock`.
extern ClipPlayerState g_clipPlayer;

bool isVideo();
VideoParameterRec* videoParameter();
// Exports other than the window setters work only on a ready player that is not being ended (logged).
bool playerReady();
// A window handle for a setter: a non-NULL handle that is no window is logged and cleared.
bool acceptWindow(HWND& stored, HWND hwnd);
// The source frame fitted into the target keeping its aspect and centred, or moved by the item's motion; then
// the captions of frame n.
void compose(CBitMapEx& frame, CBitMapEx& target, int n, bool captions);
void computeCaptionFrames();
void computeImageRange();
int reloadMask();
// Seeks to `time` and waits up to 100 ms for the frame of that position. S_OK or the seek's failure.
HRESULT seekAndWait(INT64 time);
// The present frame drawn again after the item changed: a seek to where the player stands.
void redraw();
// Pause and a turn for the streaming thread, before an item change is shown.
void pauseForChange();
HRESULT setPositions(LONGLONG start, DWORD start_flags, LONGLONG stop, DWORD stop_flags);
// The graph for media item `mediaIndex` of album `index`.
HRESULT buildPlayer(int type, int index, int mediaIndex);
// Stops and releases the graph and the bitmaps; the windows stay when `keepWindows`.
void endPlayer(bool keepWindows);

// The text edit window (ClipEditWindow.cpp): painted again at once; closed, with any drag ended.
void repaintEditWindow();
void closeEditWindow();

} // namespace clip_player
