// The clip edit player's exports: begin and end, transport, the item's changes and the player's pictures.
#include <engine/preview/ClipPlayerInternal.h>

#include <engine/base/EngineLog.h>
#include <engine/base/EngineMessages.h>
#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/PreviewGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectCheck.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/Captions.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/FrameSize.h>
#include <engine/render/PictureFilters.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <outside/quorrel/Connections.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Uuids.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Time.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

using namespace Gdiplus;

using namespace clip_player;

// Runs the player for one media item: starting it, moving through it, taking over changes to the
// item and handing out pictures. BeginVideoPlayer ends any earlier player before it builds a new
// one. The transport and change calls test playerReady() first and return 0 if it fails. A change
// typically pauses, recomputes what depends on it and redraws. In edit mode a pause shows the edit
// window in place of the video, and playing hides it again. Pictures are built under the lock,
// since decoded frames are written to the same source copy.
int BeginVideoPlayer(int type, int index, int mediaIndex)
{
    PRINTF("Begin Video Player...");
    DirectShowStop();
    if (g_clipPlayer.ready)
        PRINTF("WARN: VideoPlayser is NOT Free !!!");
    endPlayer(true);
    g_clipPlayer.stopping = 0;
    g_clipPlayer.paused = 1;
    g_clipPlayer.editing = 0;
    if (!InitVideoPlayer())
        return 0;
    PLAYER_RATE_A = kPlayerRate;
    PLAYER_RATE_B = kPlayerScale;
    return buildPlayer(type, index, mediaIndex);
}

void EndVideoPlayer()
{
    endPlayer(false);
}

int VideoPlayerPlay()
{
    if (!playerReady())
        return 0;
    PRINTF("Video Player Play...");
    g_clipPlayer.paused = 0;
    // Edit mode stays on and the window is only hidden, so VideoPlayerPause can bring it back
    // without creating it again.
    if (g_clipPlayer.editing && g_clipPlayer.editWindow)
        ShowWindow(g_clipPlayer.editWindow, SW_HIDE);
    g_clipPlayer.videoWindow->put_Visible(OATRUE);
    const HRESULT hr = g_clipPlayer.control->Run();
    // Run returns S_FALSE while filters are still on their way to the running state; FAILED lets
    // that pass as success.
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaControl->Run()");
        return 0;
    }
    return 1;
}

int VideoPlayerPause()
{
    if (!playerReady())
        return 0;
    g_clipPlayer.paused = 1;
    const HRESULT hr = g_clipPlayer.control->Pause();
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaControl->Pause()");
    if (g_clipPlayer.editing) {
        g_clipPlayer.videoWindow->put_Visible(OAFALSE);
        if (g_clipPlayer.editWindow)
            ShowWindow(g_clipPlayer.editWindow, SW_SHOW);
        // Playing may have moved past the picked caption, so none is edited until
        // VideoPlayerSeekToForEdit names one. The repaint then draws the captions of the present
        // frame as part of the picture.
        g_clipPlayer.editedCaption = -1;
        repaintEditWindow();
    }
    // Stricter than the log test above: an S_FALSE, meaning the pause is not complete yet, is not
    // logged but still gives 0.
    return hr == S_OK ? 1 : 0;
}

int VideoPlayerGetTime(INT64* time)
{
    if (!playerReady() || !time)
        return 0;
    // Read into a local, so the caller's value stays untouched when the call fails.
    LONGLONG position = 0;
    const HRESULT hr = g_clipPlayer.seeking->GetCurrentPosition(&position);
    if (hr != S_OK) {
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->GetCurrentPosition(&rtTime)");
        return 0;
    }
    *time = position;
    return 1;
}

int VideoPlayerSeekTo(INT64 time)
{
    if (!playerReady())
        return 0;
    // Times are in units of 100 ns, so one second is 10,000,000. The format is set before a
    // position is passed, because positions are read in the current format.
    g_clipPlayer.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    if (!g_clipPlayer.editing) {
        LONGLONG position = time;
        const HRESULT hr = g_clipPlayer.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0);
        if (FAILED(hr))
            PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&rtTime, AM_SEEKING_AbsolutePositioning, NULL, 0)");
        return hr == S_OK ? 1 : 0;
    }
    const HRESULT hr = seekAndWait(time);
    repaintEditWindow();
    return hr == S_OK ? 1 : 0;
}

int VideoPlayerSeekToForEdit(INT64 time, int caption)
{
    // Before BeginVideoPlayer or after EndVideoPlayer there is nothing to seek.
    if (!playerReady())
        return 0;
    // Set before the repaint, which leaves this caption out of the picture and draws it outlined
    // on top. The result of the seek is not passed on: 1 means only that the player was ready.
    g_clipPlayer.editedCaption = caption;
    g_clipPlayer.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    seekAndWait(time);
    repaintEditWindow();
    return 1;
}

int VideoPlayerSetStartStop(INT64 start, INT64 stop)
{
    if (!playerReady())
        return 0;
    LONGLONG from = start;
    LONGLONG to = stop;
    const HRESULT hr =
        g_clipPlayer.seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to, AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&rtStart, AM_SEEKING_AbsolutePositioning, &rtStop, "
                             "AM_SEEKING_AbsolutePositioning)");
    return hr == S_OK ? 1 : 0;
}

int VideoPlayerStartStopChanged()
{
    if (!playerReady())
        return 0;
    const VideoParameterRec* video = videoParameter();
    if (!video) {
        PRINTF("VideoPlayerStartStopChanged: Only VIDEO !!");
        return 0;
    }
    return setPositions(video->m_MediaStart, video->m_MediaStart ? AM_SEEKING_AbsolutePositioning : 0,
                        video->m_MediaStop,
                        video->m_MediaStop != video->m_Length ? AM_SEEKING_AbsolutePositioning : 0) == S_OK
               ? 1
               : 0;
}

int VideoPlayerLengthChanged()
{
    if (!playerReady() || isVideo())
        return 0;
    // Filters normally have to be stopped before their pins can be connected, and Render below may
    // have to connect the output.
    g_clipPlayer.control->Stop();
    // At least one frame, so a length that comes to 0 frames still counts as 1.
    g_clipPlayer.totalFrames = static_cast<int>(std::max<INT64>(TimeToFrame(g_clipPlayer.media->m_Length), 1));
    setPositions(0, AM_SEEKING_AbsolutePositioning, g_clipPlayer.media->m_Length, AM_SEEKING_AbsolutePositioning);
    IPin* output = g_clipPlayer.sieve->GetFilterPin(OUTPUT_PIN);
    if (!g_clipPlayer.sieve->IsConnected(OUTPUT_PIN)) {
        const HRESULT hr = g_clipPlayer.graph->Render(output);
        if (FAILED(hr))
            PRINTF_FAILED_HR(hr, "s_pGraphBuilder->Render(s_pFramesieve->GetFilterPin(OUTPUT_PIN))");
    }
    // The edit window's paint and VideoPlayerGetBitmapEx read the source copy under the same lock.
    std::lock_guard guard(g_clipPlayer.lock);
    g_clipPlayer.sourceCopy.Blt(g_clipPlayer.source);
    return 1;
}

int VideoPlayerMotionChanged()
{
    if (!playerReady())
        return 0;
    pauseForChange();
    redraw();
    return 1;
}

int VideoPlayerMeidaFilterChanged()
{
    if (!playerReady())
        return 0;
    pauseForChange();
    if (!isVideo()) {
        PRINTF("VideoPlayerMeidaFilterChanged: Only VIDEO !!");
        return 0;
    }
    redraw();
    return 1;
}

int VideoPlayerMeidaTextListChanged()
{
    if (!playerReady())
        return 0;
    pauseForChange();
    // A list that fails the check stops here, before computeCaptionFrames and the redraw use it.
    if (!CheckText(g_clipPlayer.media->m_Texts)) {
        PRINTF_FAILED_ON("CheckText(s_pMedia->m_pTextList)");
        return 0;
    }
    computeCaptionFrames();
    redraw();
    // In edit mode the change has to show in the edit window, so the video is hidden and that
    // window repainted.
    if (g_clipPlayer.editing) {
        g_clipPlayer.videoWindow->put_Visible(OAFALSE);
        repaintEditWindow();
    }
    return 1;
}

int VideoPlayerStretchChanged()
{
    if (!playerReady())
        return 0;
    pauseForChange();
    computeImageRange();
    redraw();
    return 1;
}

int VideoPlayerMaskedChanged()
{
    if (!playerReady())
        return 0;
    pauseForChange();
    if (!reloadMask())
        return 0;
    redraw();
    return 1;
}

int VideoPlayerSetPlayWindow(HWND hwnd)
{
    // The same window again needs no work. Null does not take this shortcut, so acceptWindow gets
    // to decide on it.
    if (hwnd == g_clipPlayer.playWindow && hwnd)
        return 1;
    if (!acceptWindow(g_clipPlayer.playWindow, hwnd))
        return 0;
    if (hwnd && g_clipPlayer.videoWindow)
        return g_clipPlayer.videoWindow->put_Owner(reinterpret_cast<OAHWND>(hwnd)) == S_OK ? 1 : 0;
    return 1;
}

int VideoPlayerSetPlayEventWindow(HWND hwnd)
{
    if (hwnd == g_clipPlayer.eventWindow && hwnd)
        return 1;
    if (!acceptWindow(g_clipPlayer.eventWindow, hwnd))
        return 0;
    if (hwnd && g_clipPlayer.videoWindow)
        return g_clipPlayer.videoWindow->put_MessageDrain(reinterpret_cast<OAHWND>(hwnd)) == S_OK ? 1 : 0;
    return 1;
}

int VideoPlayerGetWindowPosition(RECT* rect)
{
    if (!playerReady() || !rect)
        return 0;
    *rect = g_clipPlayer.windowRect;
    return 1;
}

int VideoPlayerGetImageRange(FLOAT range[4])
{
    if (!playerReady() || !range)
        return 0;
    // The parameter is a plain pointer despite the 4 in its type, so the caller must provide room
    // for all of imageRange.
    std::copy(std::begin(g_clipPlayer.imageRange), std::end(g_clipPlayer.imageRange), range);
    return 1;
}

FLOAT VideoPlayerGetTextScale()
{
    return g_clipPlayer.textScale;
}

// Stage 0 or less gives the source frame, 1 the filtered one, 2 adds the mask, 3 gives the
// composed picture, and above 3 the same with compose's last argument true. The returned bitmap
// belongs to the player: do not delete it, and expect a later call to overwrite it. Stages 1 and 2
// return the same bitmap, which higher stages also redraw.
CBitMapEx* VideoPlayerGetBitmapEx(int stage)
{
    if (!g_clipPlayer.ready || !g_clipPlayer.media) {
        PRINTF("错误：没有初始化或者初始化失败 ！！");
        return nullptr;
    }
    std::lock_guard guard(g_clipPlayer.lock);
    // A copy: the caller reads it while the next decoded frame may already be written into the source copy.
    if (stage <= 0) {
        g_clipPlayer.snapshot.InstanceEx(g_clipPlayer.sourceCopy.Width(), g_clipPlayer.sourceCopy.Height(),
                                         PixelFormat32bppRGB);
        g_clipPlayer.snapshot.Blt(g_clipPlayer.sourceCopy);
        return &g_clipPlayer.snapshot;
    }
    g_clipPlayer.work.InstanceEx(g_clipPlayer.sourceCopy.Width(), g_clipPlayer.sourceCopy.Height(),
                                 PixelFormat32bppARGB);
    g_clipPlayer.work.Blt(g_clipPlayer.sourceCopy);
    RunFilterList(&g_clipPlayer.work, g_clipPlayer.media->m_Filters);
    if (stage == 1)
        return &g_clipPlayer.work;
    // Without a mask, stage 2 gives the same picture as stage 1.
    if (g_clipPlayer.mask)
        g_clipPlayer.work.GetGraphics()->DrawImage(g_clipPlayer.mask.get(), 0, 0, g_clipPlayer.work.Width(),
                                                   g_clipPlayer.work.Height());
    if (stage == 2)
        return &g_clipPlayer.work;
    g_clipPlayer.composed.InstanceEx(g_image_width, g_image_height, PixelFormat32bppRGB);
    compose(g_clipPlayer.work, g_clipPlayer.composed, g_clipPlayer.currentFrame, stage > 3);
    return &g_clipPlayer.composed;
}

int VideoPlayerSaveToJpegFile(const WCHAR* path)
{
    if (!playerReady())
        return 0;
    // In edit mode this also drops the edited caption, as a call to pause does.
    VideoPlayerPause();
    Sleep(0);
    if (!g_clipPlayer.paused) {
        PRINTF("错误：保存图片必须在暂停状态 ！！");
        return 0;
    }
    Sleep(10);
    // Taken straight from the sieve, so the filter, mask and compose steps of
    // VideoPlayerGetBitmapEx are not applied here.
    const Status status = g_clipPlayer.sieve->GetSourceBitmap()->SaveToJpegFile(path);
    if (status != Ok) {
        PRINTF("FAILED on s_pFramesieve->GetSourceBitmap()->SaveToJpegFile(szJpgFile) (Status=%d) FILE:%s, LINE:%d",
               static_cast<int>(status), __FILE__, __LINE__);
        return 0;
    }
    return 1;
}
