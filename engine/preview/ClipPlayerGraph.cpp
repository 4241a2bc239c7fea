// The clip edit player's graph: built for one media item, its frame callbacks, and its end.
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
#include <engine/project/OutputKinds.h>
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

namespace clip_player {

// Builds, runs and takes down the graph that shows one media item. buildPlayer fills the shared
// g_clipPlayer step by step: item, sizes, graph and edit filter, source, timing, callbacks,
// window, and sets ready last. While the graph runs, ClipSourceCallback keeps an unfiltered copy
// of a clip's frame and then edits it in place; ClipOutputCallback composes the picture and
// captions into the output bitmap and sets frameEvent, for which seekAndWait waits on the other
// thread. endPlayer raises stopping before it stops the graph, then releases the interfaces, and
// clears the bitmaps last because the filters were given their addresses.
ClipPlayerState g_clipPlayer;

namespace {

// Milliseconds. The result of the wait is not looked at, so a frame that comes later costs this
// delay and fails nothing.
constexpr DWORD kFrameWait = 100;

// A colour-type item that names a file is not plain: buildSource loads it like a picture and
// compose fits or moves it like one.
bool isPlainColour(const MediaRec& media)
{
    return media.m_Type >= kMediaColor && media.m_File[0] == 0;
}

// Filters, then the mask over the whole frame.
void editFrame(CBitMapEx& frame)
{
    // The caller holds the player lock: reloadMask swaps the mask under the same lock, so the mask
    // cannot go away between the test and the drawing. The filters run first, so they do not touch
    // the mask's own pixels.
    RunFilterList(&frame, g_clipPlayer.media->m_Filters);
    if (g_clipPlayer.mask)
        frame.GetGraphics()->DrawImage(g_clipPlayer.mask.get(), 0, 0, frame.Width(), frame.Height());
}

// The player's size: the play window's client size (or the main preview's parent's), width cut to 16.
bool playerSize(HWND window, SIZE& size)
{
    // Without a play window of its own the player takes the shared preview's size, and `window` is
    // not looked at.
    if (!g_clipPlayer.playWindow)
        return GetVideoRendererParentSize(&size);
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client))
        return false;
    // Clearing the low four bits rounds down to a multiple of 16: 1000 becomes 992, and anything
    // below 16 becomes 0. The height keeps its exact value.
    size.cx = (client.right - client.left) & ~0xF;
    size.cy = client.bottom - client.top;
    return true;
}

// The edit filter must already be in the graph. For a clip, RenderFile builds the chain by itself
// and tries filters present in the graph first, which is how the edit filter gets between decoder
// and renderer. For a still, the chain is joined by hand: bitmap source, edit filter, renderer.
// `width` and `height` are the output's size and matter only to blank and colour items.
HRESULT buildSource(int width, int height)
{
    MediaRec& media = *g_clipPlayer.media;
    if (media.m_Type == kMediaVideo) {
        g_clipPlayer.sourceWidth = static_cast<FLOAT>(media.m_Width);
        g_clipPlayer.sourceHeight = static_cast<FLOAT>(media.m_Height);
        const VideoParameterRec* video = videoParameter();
        // A clip item that carries no parameter record has no file to render and fails with
        // E_POINTER.
        HRESULT hr = video ? g_clipPlayer.graph->RenderFile(video->m_File, nullptr) : E_POINTER;
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "s_pGraphBuilder->RenderFile(s_pMedia->m_pVideoParameter->m_File, NULL)");
            return hr;
        }
        // RenderFile chooses the route itself and can succeed with the edit filter left out. Then
        // neither callback would see a frame, so both pins are checked.
        if (!g_clipPlayer.sieve->IsConnected(INPUT_PIN) || !g_clipPlayer.sieve->IsConnected(OUTPUT_PIN)) {
            PRINTF("ERROR Connect:");
            DumpGraph(g_clipPlayer.graph.get());
            return E_FAIL;
        }
        PRINTF("Connect Successfully");
        IVideoConnecter* connecter = nullptr;
        hr = g_clipPlayer.sieve->QueryInterface(IID_IVideoConnecter, reinterpret_cast<void**>(&connecter));
        // A success code with a null pointer counts as a failure too. It is returned as E_FAIL,
        // since hr itself would read as success to the caller.
        if (FAILED(hr) || !connecter) {
            PRINTF_FAILED_HR(hr, "s_pFramesieve->QueryInterface(IID_IVideoConnecter, (void **)&pVideoConnecter)");
            return FAILED(hr) ? hr : E_FAIL;
        }
        hr = ConnectVideoConnecter(g_clipPlayer.graph.get(), connecter);
        if (FAILED(hr))
            PRINTF_FAILED_HR(hr, "ConnectVideoConnecter(s_pGraphBuilder, pVideoConnecter)");
        return hr;
    }
    if (media.m_Type == kMediaBlank) {
        // A blank item gets a bitmap of the output's size, and nothing is drawn into it here.
        g_clipPlayer.source.Instance(width, height, PixelFormat32bppARGB);
    } else if (isPlainColour(media)) {
        // The colour is drawn once, at the output's size, so compose can copy it to the output
        // without scaling.
        g_clipPlayer.source.Instance(width, height, PixelFormat32bppRGB);
        DrawColorRec(static_cast<ColorRec*>(media.m_Parameter), &g_clipPlayer.source, media.m_Type);
    } else if (!LoadSourceBitmapEx(&media, &g_clipPlayer.source, g_image_width, g_image_height)) {
        PRINTF_FAILED_ON("LoadSourceBitmapEx(s_pMedia, s_Source, g_image_width, g_image_height)");
        return E_FAIL;
    }
    // For a still these are the loaded bitmap's own measures, not those in the item's record;
    // computeImageRange and the size test in buildPlayer work with them.
    g_clipPlayer.sourceWidth = static_cast<FLOAT>(g_clipPlayer.source.Width());
    g_clipPlayer.sourceHeight = static_cast<FLOAT>(g_clipPlayer.source.Height());
    ComPtr<IBaseFilter> filter;
    HRESULT hr =
        AddFilterByCLSID(g_clipPlayer.graph.get(), CLSID_Imagefount, u"Corvellan Imagefount Player", filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr,
            "AddFilterByCLSID(s_pGraphBuilder, CLSID_Imagefount, PICTURE_PLAYER_SOURCE_FILTER, &pPictureBaseFilter)");
        return hr;
    }
    hr = filter->QueryInterface(IID_IImagefount, g_clipPlayer.fount.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pPictureBaseFilter->QueryInterface(IID_IImagefount, (void **)&s_pPictureFilter)");
        return hr;
    }
    g_clipPlayer.fount->SetLogCallback(LogMessageV);
    g_clipPlayer.fount->SetFrameRate(kPlayerRate, kPlayerScale);
    // The source filter is handed the address of the player's bitmap. That is why endPlayer
    // releases this filter before it clears the bitmap.
    g_clipPlayer.fount->SetBitmap(&g_clipPlayer.source);
    hr = g_clipPlayer.graph->Connect(g_clipPlayer.fount->GetFilterPin(), g_clipPlayer.sieve->GetFilterPin(INPUT_PIN));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr, "s_pGraphBuilder->Connect(s_pPictureFilter->GetFilterPin(), s_pFramesieve->GetFilterPin(INPUT_PIN))");
        return hr;
    }
    // The renderer, whose window the player places next.
    const HRESULT rendered = g_clipPlayer.graph->Render(g_clipPlayer.sieve->GetFilterPin(OUTPUT_PIN));
    if (FAILED(rendered))
        PRINTF_FAILED_HR(rendered, "s_pGraphBuilder->Render(s_pFramesieve->GetFilterPin(OUTPUT_PIN))");
    return S_OK;
}

// The positions, lengths and the rendering of the still's output for the item's kind.
HRESULT setUpTiming()
{
    MediaRec& media = *g_clipPlayer.media;
    // An item whose length converts to 0 frames counts as one frame, so DrawMotionFrame does not
    // get a length of zero.
    g_clipPlayer.totalFrames = static_cast<int>(std::max<INT64>(TimeToFrame(media.m_Length), 1));
    if (const VideoParameterRec* video = videoParameter()) {
        // Only a trimmed clip needs a seek, and only the trimmed end is set, since a flag of 0
        // leaves a position as it is. With a length of 100, the range 20 to 60 sets both ends, 0
        // to 60 just the stop, 20 to 100 just the start, and 0 to 100 skips the call.
        if (video->m_MediaStop - video->m_MediaStart != video->m_Length) {
            const HRESULT hr = setPositions(
                video->m_MediaStart, video->m_MediaStart ? AM_SEEKING_AbsolutePositioning : 0, video->m_MediaStop,
                video->m_MediaStop != video->m_Length ? AM_SEEKING_AbsolutePositioning : 0);
            if (FAILED(hr))
                return hr;
        }
        // The edit filter is told the range in either case, also when the graph itself needed no
        // seek.
        g_clipPlayer.sieve->SetTimeRange(&video->m_MediaStart, &video->m_MediaStop);
        if (!reloadMask()) {
            PRINTF_FAILED_ON("_VideoPlayerMaskedChanged()");
            return E_FAIL;
        }
        return S_OK;
    }
    // A still has no range of its own, so it plays from 0 to the item's length.
    const HRESULT hr = setPositions(0, AM_SEEKING_AbsolutePositioning, media.m_Length, AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        return hr;
    // ClipSourceCallback returns early for anything but a clip, so a still's unfiltered copy is
    // taken here, once for the whole run.
    g_clipPlayer.sourceCopy.Instance(g_clipPlayer.source.Width(), g_clipPlayer.source.Height(), PixelFormat32bppRGB);
    g_clipPlayer.sourceCopy.Blt(g_clipPlayer.source);
    return S_OK;
}

// Needs the event and video window interfaces and windowRect, which buildPlayer has set by then.
// The first step that fails ends it, with the earlier ones left in place for endPlayer to undo.
HRESULT showInWindow(HWND window, SIZE size)
{
    // Graph events are posted to the main window with the event interface's pointer as lParam. The
    // message holds no reference to it, so endPlayer cancels the notice before it releases the
    // interface.
    HRESULT hr = g_clipPlayer.events->SetNotifyWindow(reinterpret_cast<OAHWND>(g_hwndMain), CM_VIDEO_PLAYER_GRAPHNOTIFY,
                                                      reinterpret_cast<LONG_PTR>(g_clipPlayer.events.get()));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaEventEx->SetNotifyWindow((OAHWND)g_hwndMain, CM_VIDEO_PLAYER_GRAPHNOTIFY, "
                             "(LONG_PTR)(IMediaEventEx *)s_pMediaEventEx)");
        return hr;
    }
    IVideoWindow* video = g_clipPlayer.videoWindow.get();
    // The owner comes before style and position: the position then counts from the corner of the
    // owner's client area, which is how windowRect was worked out.
    if ((hr = video->put_Owner(reinterpret_cast<OAHWND>(window))) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_Owner((OAHWND)(hwndParent))");
        return hr;
    }
    if ((hr = video->put_WindowStyle(static_cast<LONG>(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)");
        return hr;
    }
    if ((hr = video->SetWindowPosition(g_clipPlayer.windowRect.left, g_clipPlayer.windowRect.top, size.cx, size.cy)) <
        0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->SetWindowPosition(s_rcWindow.left, s_rcWindow.top, size.cx, size.cy)");
        return hr;
    }
    if ((hr = video->put_Visible(OATRUE)) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_Visible(OATRUE)");
        return hr;
    }
    // The video window passes its mouse and keyboard messages to the first of these handles that
    // is still a window. With a destroyed event window and a live play window, the play window
    // gets them; with none alive, null turns the forwarding off.
    HWND drain = nullptr;
    for (HWND candidate : {g_clipPlayer.eventWindow, g_clipPlayer.playWindow, g_hwndPlayParent}) {
        if (!drain && candidate && IsWindow(candidate))
            drain = candidate;
    }
    if ((hr = video->put_MessageDrain(reinterpret_cast<OAHWND>(drain))) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_MessageDrain((OAHWND)hwndEvent)");
        return hr;
    }
    return S_OK;
}

} // namespace

// False while no item is set, so it may be asked before buildPlayer and after endPlayer.
bool isVideo()
{
    return g_clipPlayer.media && g_clipPlayer.media->m_Type == kMediaVideo;
}

// m_Parameter points to a different record for each kind of item, a ColorRec for a plain colour
// for instance, so the cast is made only after the type is known. Callers must expect null, from a
// clip without parameters as well.
VideoParameterRec* videoParameter()
{
    return isVideo() ? static_cast<VideoParameterRec*>(g_clipPlayer.media->m_Parameter) : nullptr;
}

// buildPlayer sets ready as its last step and endPlayer sets stopping as its first, so the two
// flags together leave out a player that is half built or half released.
bool playerReady()
{
    if (g_clipPlayer.ready && !g_clipPlayer.stopping)
        return true;
    PRINTF("没有初始化，或者已经终止运行,Init:%d,Stop:%d", g_clipPlayer.ready, g_clipPlayer.stopping.load());
    return false;
}

// Null is accepted and answers true: it takes the stored window away. A dead handle leaves null
// stored as well but answers false, so the caller can tell the two apart.
bool acceptWindow(HWND& stored, HWND hwnd)
{
    if (hwnd && !IsWindow(hwnd)) {
        PRINTF("Invalid Window Handle !!!");
        stored = nullptr;
        return false;
    }
    stored = hwnd;
    return true;
}

// The target is drawn from nothing each time: cleared, then the picture, then the captions on top.
// Where the target or source is one of the player's bitmaps the caller must hold the lock, as
// ClipOutputCallback does.
void compose(CBitMapEx& frame, CBitMapEx& target, int n, bool captions)
{
    MediaRec& media = *g_clipPlayer.media;
    target.ClearImage();
    if (isPlainColour(media)) {
        // A plain colour comes from the player's own bitmap; `frame` is ignored.
        target.Blt(g_clipPlayer.source);
    } else if (media.m_Motion != 0) {
        MotionRec motion{};
        // A motion number that is not found leaves the target cleared. A negative n is raised to 0
        // first, because the cast would turn -1 into a huge frame number.
        if (GetMotionInfomation(&motion, static_cast<UINT>(media.m_Motion)))
            DrawMotionFrame(static_cast<UINT>(std::max(n, 0)), motion, target, frame,
                            static_cast<UINT>(g_clipPlayer.totalFrames));
    } else if (frame.Width() > 0 && frame.Height() > 0) {
        // Reached only with a frame that has both sides, as an empty one has no aspect to keep. In
        // that case the target stays clear and the captions are still drawn.
        const RectF place = FitMotionDestination(static_cast<REAL>(frame.Width()), static_cast<REAL>(frame.Height()),
                                                 static_cast<REAL>(target.Width()), static_cast<REAL>(target.Height()));
        target.Stretch(frame, place.X, place.Y, place.Width, place.Height);
    }
    if (!captions || !media.m_Texts)
        return;
    // List order is drawing order, so a later caption covers an earlier one.
    for (UINT i = 0; i < media.m_Texts->m_Count; ++i) {
        const TextRec* text = media.m_Texts->m_Items[i];
        // Both ends are included. A caption from frame 10 to 20 gets frame 5 of 10 at n = 15 and
        // frame 10 of 10 at n = 20.
        if (text && text->m_StartFrame <= n && n <= text->m_StopFrame)
            DrawEffectText(text, &target, static_cast<UINT>(n - text->m_StartFrame),
                           static_cast<UINT>(text->m_StopFrame - text->m_StartFrame));
    }
}

// Turns the captions' times into the frame numbers that compose compares with n. They are stored
// in the item's own caption records, so this has to run again after a caption's text or times have
// changed.
void computeCaptionFrames()
{
    TextList* texts = g_clipPlayer.media->m_Texts;
    for (UINT i = 0; texts && i < texts->m_Count; ++i) {
        TextRec& text = *texts->m_Items[i];
        text.m_CaptionLength = static_cast<int>(FieldText(text.m_Caption).size());
        text.m_StartFrame = static_cast<int>(TimeToFrame(text.m_Start));
        text.m_StopFrame = static_cast<int>(TimeToFrame(text.m_Stop));
        text.m_EntranceFrames = static_cast<int>(TimeToFrame(text.m_EntranceTime));
        text.m_ExitFrames = static_cast<int>(TimeToFrame(text.m_ExitTime));
        text.m_EmphasisFrames = static_cast<int>(TimeToFrame(text.m_EmphasisTime));
    }
}

// Fills imageRange with left, top, width and height, in that order, in pixels of the source. The
// stretch values are factors of the source's size: an m_X of 0.25 on a source 800 wide gives 200.
void computeImageRange()
{
    MediaRec& media = *g_clipPlayer.media;
    if (isPlainColour(media)) {
        g_clipPlayer.imageRange[0] = g_clipPlayer.imageRange[1] = 0;
        g_clipPlayer.imageRange[2] = g_clipPlayer.sourceWidth;
        g_clipPlayer.imageRange[3] = g_clipPlayer.sourceHeight;
        return;
    }
    // This goes first because it is given the address of the stretch values that the products
    // below read. It works with the output frame size, not with the size of the play window.
    SetStretchValue(&media.m_Stretch, static_cast<FLOAT>(media.m_Width), static_cast<FLOAT>(media.m_Height),
                    static_cast<FLOAT>(g_clipPlayer.outputSize.cx), static_cast<FLOAT>(g_clipPlayer.outputSize.cy));
    // A clip is measured by the source size in its parameter record, while sourceWidth and
    // sourceHeight hold the media record's size for it.
    const VideoParameterRec* video = videoParameter();
    const FLOAT width = video ? static_cast<FLOAT>(video->m_SourceWidth) : g_clipPlayer.sourceWidth;
    const FLOAT height = video ? static_cast<FLOAT>(video->m_SourceHeight) : g_clipPlayer.sourceHeight;
    g_clipPlayer.imageRange[0] = media.m_Stretch.m_X * width;
    g_clipPlayer.imageRange[1] = media.m_Stretch.m_Y * height;
    g_clipPlayer.imageRange[2] = media.m_Stretch.m_Width * width;
    g_clipPlayer.imageRange[3] = media.m_Stretch.m_Height * height;
}

// 1 means that the mask now agrees with the record, which includes having none; 0 means that the
// item is no clip or the picture could not be read or drawn. On those failures the earlier mask
// stays in use.
int reloadMask()
{
    if (!isVideo()) {
        PRINTF("VideoPlayerMaskedChanged: Only VIDEO !!");
        return 0;
    }
    const VideoParameterRec* video = videoParameter();
    // Held while the file is read, so a frame callback that needs the lock waits that long. The
    // mutex is not recursive: a caller that already holds it must not come here.
    std::lock_guard guard(g_clipPlayer.lock);
    if (!video || video->m_Overlap[0] == 0) {
        g_clipPlayer.mask.reset();
        return 1;
    }
    // Built aside at the item's size and moved into place only when it is complete. editFrame
    // stretches it over frames of another size.
    auto mask =
        std::make_unique<Bitmap>(g_clipPlayer.media->m_Width, g_clipPlayer.media->m_Height, PixelFormat32bppARGB);
    Image image(video->m_Overlap);
    if (const Status status = image.GetLastStatus(); status != Ok) {
        PRINTF("FAILED on image.GetLastStatus() (Status=%d) FILE:%s, LINE:%d", static_cast<int>(status), __FILE__,
               __LINE__);
        return 0;
    }
    Graphics graphics(mask.get());
    const Status status = graphics.DrawImage(&image, 0, 0, g_clipPlayer.media->m_Width, g_clipPlayer.media->m_Height);
    if (status != Ok) {
        PRINTF("FAILED on graphics.DrawImage(&image, 0, 0, s_pMedia->m_Width, s_pMedia->m_Height) (Status=%d) "
               "FILE:%s, LINE:%d",
               static_cast<int>(status), __FILE__, __LINE__);
        return 0;
    }
    g_clipPlayer.mask = std::move(mask);
    return 1;
}

HRESULT seekAndWait(INT64 time)
{
    // The event is manual-reset and still set from the last frame. Clearing it after the seek
    // could wipe out the signal of the new frame, and the wait would run its full time.
    ResetEvent(g_clipPlayer.frameEvent);
    LONGLONG position = time;
    const HRESULT hr = g_clipPlayer.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&rtTime, AM_SEEKING_AbsolutePositioning, NULL, 0)");
        return hr;
    }
    // Call this without the player lock: ClipOutputCallback needs the lock before it can set the
    // event, so a caller holding it would sit out the whole wait.
    WaitForSingleObject(g_clipPlayer.frameEvent, kFrameWait);
    return hr;
}

void redraw()
{
    // GetCurrentPosition and the seek that follows both count in this format, so it is set before
    // either. The repeated seek sends the frame through the callbacks again, which is what makes
    // changed filters, masks and captions appear.
    g_clipPlayer.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    LONGLONG position = 0;
    g_clipPlayer.seeking->GetCurrentPosition(&position);
    seekAndWait(position);
}

void pauseForChange()
{
    VideoPlayerPause();
    // This only offers the rest of the time slice. A callback may still be at work afterwards, so
    // the bitmaps need the lock all the same.
    Sleep(0);
}

// A flag of 0 leaves that position unchanged, whatever value is passed for it. The format is set
// first, as the values are media times.
HRESULT setPositions(LONGLONG start, DWORD start_flags, LONGLONG stop, DWORD stop_flags)
{
    HRESULT hr = g_clipPlayer.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME)");
        return hr;
    }
    hr = g_clipPlayer.seeking->SetPositions(&start, start_flags, &stop, stop_flags);
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&Current, dwCurrentFlags, &Stop, dwStopFlags)");
    return hr;
}

// Answers 1 when the player is ready, 0 when it refuses, or the failing HRESULT. As 0 is also
// S_OK, a caller must test for 1 and not for success. A failure leaves what was made so far in
// g_clipPlayer; endPlayer tests the interfaces it calls for null and can clear a half-built
// player.
HRESULT buildPlayer(int type, int index, int mediaIndex)
{
    MpegRec* album = nullptr;
    MediaRec* media = nullptr;
    if (!GetMediaFromDisk(type, &album, mediaIndex, index, &media))
        return 0;
    if (!CheckSetting(g_Project.m_Disk)) {
        PRINTF_FAILED_ON("CheckSetting(Setting)");
        return 0;
    }
    g_clipPlayer.media = media;
    g_clipPlayer.menu = type != 0;
    // Written into the item's record itself, so compose does not take the motion branch for these
    // kinds.
    if (media->m_Type >= kMediaBlank)
        media->m_Motion = 0;

    const HWND window = g_clipPlayer.playWindow ? g_clipPlayer.playWindow : g_hwndPlayParent;
    SIZE size{};
    if (!playerSize(window, size)) {
        PRINTF_FAILED_ON("VideoPlayerGetVideoRendererSize(size)");
        return 0;
    }
    const SettingRec& setting = g_Project.m_Disk->m_Setting;
    int width = size.cx;
    int height = size.cy;
    FitToAspect(setting, width, height, g_clipPlayer.menu);
    // Tested after the fit, since the bitmaps below need both sides above zero.
    if (width <= 0 || height <= 0) {
        PRINTF("The play window (%d x %d) is too small for a preview", static_cast<int>(size.cx),
               static_cast<int>(size.cy));
        return 0;
    }
    g_clipPlayer.outputSize = SelectFrameSize(setting, g_clipPlayer.menu);
    // Captions are measured for the real output frame and have to shrink with the preview: a
    // picture 288 high for an output of 576 gives 0.5. Without an output height the scale stays 1.
    g_clipPlayer.textScale = g_clipPlayer.outputSize.cy > 0
                                 ? static_cast<FLOAT>(height) / static_cast<FLOAT>(g_clipPlayer.outputSize.cy)
                                 : 1.0f;
    // PlayText sets the same global to 1, so it is set again for each player that is built.
    g_TextScale = g_clipPlayer.textScale;
    RECT client{};
    GetClientRect(window, &client);
    // Centres the picture in the client area. A client of 810 by 600 with a picture of 800 by 450
    // gives left 5 and top 75.
    g_clipPlayer.windowRect = {(client.right - width) / 2, (client.bottom - height) / 2, 0, 0};
    g_clipPlayer.windowRect.right = g_clipPlayer.windowRect.left + width;
    g_clipPlayer.windowRect.bottom = g_clipPlayer.windowRect.top + height;

    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                  g_clipPlayer.graph.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr,
            "CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IFilterGraph2, (void **)&s_pGraphBuilder)");
        return hr;
    }
    if (FAILED(hr = g_clipPlayer.graph->QueryInterface(IID_IMediaControl, g_clipPlayer.control.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaControl, (void**)&s_pMediaControl)");
        return hr;
    }
    // A local reference is enough: the graph keeps the filter, and the player keeps the interface
    // asked from it below.
    ComPtr<IBaseFilter> filter;
    hr = AddFilterByCLSID(g_clipPlayer.graph.get(), CLSID_Framesieve, u"Corvellan Video Edit Filter", filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddFilterByCLSID(s_pGraphBuilder, CLSID_Framesieve, FRAMESIEVE, &pVideoBaseFilter)");
        return hr;
    }
    if (FAILED(hr = filter->QueryInterface(IID_IFramesieve, g_clipPlayer.sieve.putVoid()))) {
        PRINTF_FAILED_HR(hr, "pVideoBaseFilter->QueryInterface(IID_IFramesieve, (void **)&s_pFramesieve)");
        return hr;
    }
    g_clipPlayer.sieve->SetLogCallback(LogMessageV);
    g_clipPlayer.sieve->SetFrameRate(kPlayerRate, kPlayerScale);
    g_clipPlayer.sieve->SetOutputCallback(ClipOutputCallback);
    // The bitmap gets its size before the edit filter is given its address, and that address stays
    // valid until endPlayer has released the filter.
    g_clipPlayer.output.Instance(width, height, PixelFormat32bppRGB);
    g_clipPlayer.sieve->SetOutputBitmap(&g_clipPlayer.output);
    // Set before buildSource, which passes these globals on as the bounds for loading a still.
    g_image_width = width;
    g_image_height = height;

    if (FAILED(hr = buildSource(width, height)))
        return hr;
    // A still's copy was taken with its source; a clip's comes with its first frame.
    if (g_clipPlayer.sourceCopy.Width() != static_cast<INT>(g_clipPlayer.sourceWidth) ||
        g_clipPlayer.sourceCopy.Height() != static_cast<INT>(g_clipPlayer.sourceHeight))
        g_clipPlayer.sourceCopy.Instance(static_cast<INT>(g_clipPlayer.sourceWidth),
                                         static_cast<INT>(g_clipPlayer.sourceHeight), PixelFormat32bppRGB);
    if (FAILED(hr = g_clipPlayer.graph->QueryInterface(IID_IVideoWindow, g_clipPlayer.videoWindow.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IVideoWindow, (void**)&s_pVideoWindow)");
        return hr;
    }
    if (FAILED(hr = g_clipPlayer.graph->QueryInterface(IID_IMediaSeeking, g_clipPlayer.seeking.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaSeeking, (void**)&s_pMediaSeeking)");
        return hr;
    }
    if (FAILED(hr = g_clipPlayer.graph->QueryInterface(IID_IMediaEventEx, g_clipPlayer.events.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaEventEx, (void**)&s_pMediaEventEx)");
        return hr;
    }
    // The seeking interface must be there by now, because this sets positions through it. E_FAIL
    // turns into 0, a plain refusal, and other codes go on to the caller.
    if (FAILED(hr = setUpTiming()))
        return hr == E_FAIL ? 0 : hr;
    // Installed after setUpTiming has loaded the mask and before the connection is completed, so
    // the first clip frame already meets both.
    g_clipPlayer.sieve->SetInputCallback(ClipSourceCallback);
    if (FAILED(hr = g_clipPlayer.sieve->CompleteConnect())) {
        PRINTF_FAILED_HR(hr, "s_pFramesieve->CompleteConnect()");
        return 0;
    }
    // Uses the source size from buildSource and the output size chosen above, so it cannot move
    // ahead of them.
    computeImageRange();
    computeCaptionFrames();
    if (FAILED(hr = showInWindow(window, {width, height})))
        return hr;
    g_clipPlayer.ready = 1;
    return 1;
}

void endPlayer(bool keepWindows)
{
    // Comes first so that callbacks arriving from now on return at once. Neither this function nor
    // buildPlayer clears the flag again; it must be 0 before a new player can pass playerReady.
    g_clipPlayer.stopping = 1;
    // The lock is not held here: stopping waits for the streaming thread, and a callback that
    // waited for the lock in turn could not finish.
    if (g_clipPlayer.control)
        g_clipPlayer.control->Stop();
    if (g_clipPlayer.events)
        g_clipPlayer.events->SetNotifyWindow(0, 0, 0);
    if (g_clipPlayer.videoWindow) {
        // Hidden before it loses its owner, or it would stand on the screen for a moment as a
        // loose window. Both steps need the interface, which is released below.
        g_clipPlayer.videoWindow->put_Visible(OAFALSE);
        g_clipPlayer.videoWindow->put_Owner(0);
    }
    // The graph goes after the interfaces obtained from it, and the bitmaps go after the two
    // filters that were given their addresses.
    g_clipPlayer.fount = {};
    g_clipPlayer.sieve = {};
    g_clipPlayer.videoWindow = {};
    g_clipPlayer.events = {};
    g_clipPlayer.seeking = {};
    g_clipPlayer.control = {};
    g_clipPlayer.graph = {};
    {
        std::lock_guard guard(g_clipPlayer.lock);
        g_clipPlayer.mask.reset();
        for (CBitMapEx* bitmap : {&g_clipPlayer.source, &g_clipPlayer.sourceCopy, &g_clipPlayer.output,
                                  &g_clipPlayer.snapshot, &g_clipPlayer.work, &g_clipPlayer.composed})
            bitmap->UnInstance();
    }
    g_clipPlayer.ready = 0;
    g_clipPlayer.media = nullptr;
    closeEditWindow();
    g_clipPlayer.editing = 0;
    g_clipPlayer.editedCaption = -1;
    // Without its windows the next player falls back to the shared preview's parent until the
    // setters are called again.
    if (!keepWindows) {
        g_clipPlayer.playWindow = nullptr;
        g_clipPlayer.eventWindow = nullptr;
    }
}

} // namespace clip_player

using namespace clip_player;

// A second call keeps the existing event. It is manual-reset and starts out set, so a wait before
// the first seek returns at once.
BOOL InitVideoPlayer()
{
    if (!g_clipPlayer.frameEvent)
        g_clipPlayer.frameEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return g_clipPlayer.frameEvent ? TRUE : FALSE;
}

// The handle is cleared after closing, so a second call does nothing and InitVideoPlayer can make
// a new event.
void CloseVideoPlayer()
{
    if (g_clipPlayer.frameEvent)
        CloseHandle(g_clipPlayer.frameEvent);
    g_clipPlayer.frameEvent = nullptr;
}

int ClipSourceCallback(CBitMapEx* frame)
{
    if (g_clipPlayer.stopping)
        return 1;
    // A still passes unchanged; setUpTiming has already taken its copy.
    if (!isVideo())
        return 0;
    std::lock_guard guard(g_clipPlayer.lock);
    // The copy is made anew only when the frame size changes, not for each frame.
    if (g_clipPlayer.sourceCopy.Width() != frame->Width() || g_clipPlayer.sourceCopy.Height() != frame->Height())
        g_clipPlayer.sourceCopy.Instance(frame->Width(), frame->Height(), PixelFormat32bppRGB);
    // The copy must come before the edit, as the filters overwrite the frame and the unfiltered
    // pixels would be lost.
    g_clipPlayer.sourceCopy.Blt(*frame);
    editFrame(*frame);
    return 0;
}

int ClipOutputCallback(CBitMapEx* frame, int n)
{
    if (g_clipPlayer.stopping)
        return 1;
    {
        // The lock ends with this block, before the event is set, so the waiting thread does not
        // wake into a lock that this thread still holds.
        std::lock_guard guard(g_clipPlayer.lock);
        g_clipPlayer.currentFrame = n;
        compose(*frame, g_clipPlayer.output, n, true);
    }
    // Every frame wakes a seek that waits for the picture of its new position.
    SetEvent(g_clipPlayer.frameEvent);
    return 0;
}
