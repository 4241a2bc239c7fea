// The clip edit player's graph, transport and frame callbacks.
#include <engine/preview/ClipPlayer.h>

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
#include <platform/win32/Window.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

using namespace Gdiplus;

namespace {

constexpr LONGLONG kPlayerRate = 10;
constexpr LONGLONG kPlayerScale = 10000000;
constexpr DWORD kFrameWait = 100;

struct ClipPlayerState {
    int ready = 0;
    std::atomic<int> stopping {0};
    int paused = 0;
    int editing = 0;
    int editedCaption = -1;
    MediaRec* media = nullptr;
    bool menu = false;
    HWND playWindow = nullptr;
    HWND eventWindow = nullptr;
    RECT windowRect {};
    FLOAT imageRange[4] {};
    FLOAT textScale = 1.0f;
    SIZE outputSize {};
    FLOAT sourceWidth = 0;
    FLOAT sourceHeight = 0;
    int totalFrames = 1;
    int currentFrame = 0;
    HANDLE frameEvent = nullptr;

    // The text edit window and the drag of its edited caption, in window pixels.
    HWND editWindow = nullptr;
    RectF captionBounds {};
    bool dragging = false;
    POINT dragFrom {};
    PointF dragOrigin {};

    // The bitmaps and the mask, shared by the callbacks and the GUI thread under `lock`.
    std::mutex lock;
    std::unique_ptr<Bitmap> mask;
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

ClipPlayerState s_player;

bool isVideo()
{
    return s_player.media && s_player.media->m_Type == kMediaVideo;
}

VideoParameterRec* videoParameter()
{
    return isVideo() ? static_cast<VideoParameterRec*>(s_player.media->m_Parameter) : nullptr;
}

bool isPlainColour(const MediaRec& media)
{
    return media.m_Type >= kMediaColor && media.m_File[0] == 0;
}

// Exports other than the window setters work only on a ready player that is not being ended.
bool playerReady()
{
    if (s_player.ready && !s_player.stopping)
        return true;
    PRINTF("没有初始化，或者已经终止运行,Init:%d,Stop:%d", s_player.ready, s_player.stopping.load());
    return false;
}

// A window handle for a setter: a non-NULL handle that is no window is logged and cleared.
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

// The source frame fitted into the target keeping its aspect and centred, or moved by the item's motion; then
// the captions of frame n.
void compose(CBitMapEx& frame, CBitMapEx& target, int n, bool captions)
{
    MediaRec& media = *s_player.media;
    target.ClearImage();
    if (isPlainColour(media)) {
        target.Blt(s_player.source);
    } else if (media.m_Motion != 0) {
        MotionRec motion {};
        if (GetMotionInfomation(&motion, static_cast<UINT>(media.m_Motion)))
            DrawMotionFrame(static_cast<UINT>(std::max(n, 0)), motion, target, frame,
                            static_cast<UINT>(s_player.totalFrames));
    } else if (frame.Width() > 0 && frame.Height() > 0) {
        const RectF place = FitMotionDestination(static_cast<REAL>(frame.Width()), static_cast<REAL>(frame.Height()),
                                                 static_cast<REAL>(target.Width()), static_cast<REAL>(target.Height()));
        target.Stretch(frame, place.X, place.Y, place.Width, place.Height);
    }
    if (!captions || !media.m_Texts)
        return;
    for (UINT i = 0; i < media.m_Texts->m_Count; ++i) {
        const TextRec* text = media.m_Texts->m_Items[i];
        if (text && text->m_StartFrame <= n && n <= text->m_StopFrame)
            DrawEffectText(text, &target, static_cast<UINT>(n - text->m_StartFrame),
                           static_cast<UINT>(text->m_StopFrame - text->m_StartFrame));
    }
}

// Filters, then the mask over the whole frame.
void editFrame(CBitMapEx& frame)
{
    RunFilterList(&frame, s_player.media->m_Filters);
    if (s_player.mask)
        frame.GetGraphics()->DrawImage(s_player.mask.get(), 0, 0, frame.Width(), frame.Height());
}

void computeCaptionFrames()
{
    TextList* texts = s_player.media->m_Texts;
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

void computeImageRange()
{
    MediaRec& media = *s_player.media;
    if (isPlainColour(media)) {
        s_player.imageRange[0] = s_player.imageRange[1] = 0;
        s_player.imageRange[2] = s_player.sourceWidth;
        s_player.imageRange[3] = s_player.sourceHeight;
        return;
    }
    SetStretchValue(&media.m_Stretch, static_cast<FLOAT>(media.m_Width), static_cast<FLOAT>(media.m_Height),
                    static_cast<FLOAT>(s_player.outputSize.cx), static_cast<FLOAT>(s_player.outputSize.cy));
    const VideoParameterRec* video = videoParameter();
    const FLOAT width = video ? static_cast<FLOAT>(video->m_SourceWidth) : s_player.sourceWidth;
    const FLOAT height = video ? static_cast<FLOAT>(video->m_SourceHeight) : s_player.sourceHeight;
    s_player.imageRange[0] = media.m_Stretch.m_X * width;
    s_player.imageRange[1] = media.m_Stretch.m_Y * height;
    s_player.imageRange[2] = media.m_Stretch.m_Width * width;
    s_player.imageRange[3] = media.m_Stretch.m_Height * height;
}

int reloadMask()
{
    if (!isVideo()) {
        PRINTF("VideoPlayerMaskedChanged: Only VIDEO !!");
        return 0;
    }
    const VideoParameterRec* video = videoParameter();
    std::lock_guard guard(s_player.lock);
    if (!video || video->m_Overlap[0] == 0) {
        s_player.mask.reset();
        return 1;
    }
    auto mask = std::make_unique<Bitmap>(s_player.media->m_Width, s_player.media->m_Height, PixelFormat32bppARGB);
    Image image(video->m_Overlap);
    if (const Status status = image.GetLastStatus(); status != Ok) {
        PRINTF("FAILED on image.GetLastStatus() (Status=%d) FILE:%s, LINE:%d", static_cast<int>(status), __FILE__,
               __LINE__);
        return 0;
    }
    Graphics graphics(mask.get());
    const Status status = graphics.DrawImage(&image, 0, 0, s_player.media->m_Width, s_player.media->m_Height);
    if (status != Ok) {
        PRINTF("FAILED on graphics.DrawImage(&image, 0, 0, s_pMedia->m_Width, s_pMedia->m_Height) (Status=%d) "
               "FILE:%s, LINE:%d",
               static_cast<int>(status), __FILE__, __LINE__);
        return 0;
    }
    s_player.mask = std::move(mask);
    return 1;
}

// Seeks to `time` and waits up to 100 ms for the frame of that position. S_OK or the seek's failure.
HRESULT seekAndWait(INT64 time)
{
    ResetEvent(s_player.frameEvent);
    LONGLONG position = time;
    const HRESULT hr = s_player.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&rtTime, AM_SEEKING_AbsolutePositioning, NULL, 0)");
        return hr;
    }
    WaitForSingleObject(s_player.frameEvent, kFrameWait);
    return hr;
}

// The present frame drawn again after the item changed: a seek to where the player stands.
void redraw()
{
    s_player.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    LONGLONG position = 0;
    s_player.seeking->GetCurrentPosition(&position);
    seekAndWait(position);
}

// Pause and a turn for the streaming thread, before an item change is shown.
void pauseForChange()
{
    VideoPlayerPause();
    Sleep(0);
}

HRESULT setPositions(LONGLONG start, DWORD start_flags, LONGLONG stop, DWORD stop_flags)
{
    HRESULT hr = s_player.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME)");
        return hr;
    }
    hr = s_player.seeking->SetPositions(&start, start_flags, &stop, stop_flags);
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&Current, dwCurrentFlags, &Stop, dwStopFlags)");
    return hr;
}

// The player's size: the play window's client size (or the main preview's parent's), width cut to 16.
bool playerSize(HWND window, SIZE& size)
{
    if (!s_player.playWindow)
        return GetVideoRendererParentSize(&size);
    RECT client {};
    if (!IsWindow(window) || !GetClientRect(window, &client))
        return false;
    size.cx = (client.right - client.left) & ~0xF;
    size.cy = client.bottom - client.top;
    return true;
}

HRESULT buildSource(int width, int height)
{
    MediaRec& media = *s_player.media;
    if (media.m_Type == kMediaVideo) {
        s_player.sourceWidth = static_cast<FLOAT>(media.m_Width);
        s_player.sourceHeight = static_cast<FLOAT>(media.m_Height);
        const VideoParameterRec* video = videoParameter();
        HRESULT hr = video ? s_player.graph->RenderFile(video->m_File, nullptr) : E_POINTER;
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "s_pGraphBuilder->RenderFile(s_pMedia->m_pVideoParameter->m_File, NULL)");
            return hr;
        }
        if (!s_player.sieve->IsConnected(INPUT_PIN) || !s_player.sieve->IsConnected(OUTPUT_PIN)) {
            PRINTF("ERROR Connect:");
            DumpGraph(s_player.graph.get());
            return E_FAIL;
        }
        PRINTF("Connect Successfully");
        IVideoConnecter* connecter = nullptr;
        hr = s_player.sieve->QueryInterface(IID_IVideoConnecter, reinterpret_cast<void**>(&connecter));
        if (FAILED(hr) || !connecter) {
            PRINTF_FAILED_HR(hr, "s_pFramesieve->QueryInterface(IID_IVideoConnecter, (void **)&pVideoConnecter)");
            return FAILED(hr) ? hr : E_FAIL;
        }
        hr = ConnectVideoConnecter(s_player.graph.get(), connecter);
        if (FAILED(hr))
            PRINTF_FAILED_HR(hr, "ConnectVideoConnecter(s_pGraphBuilder, pVideoConnecter)");
        return hr;
    }
    if (media.m_Type == kMediaBlank) {
        s_player.source.Instance(width, height, PixelFormat32bppARGB);
    } else if (isPlainColour(media)) {
        s_player.source.Instance(width, height, PixelFormat32bppRGB);
        DrawColorRec(static_cast<ColorRec*>(media.m_Parameter), &s_player.source, media.m_Type);
    } else if (!LoadSourceBitmapEx(&media, &s_player.source, g_image_width, g_image_height)) {
        PRINTF_FAILED_ON("LoadSourceBitmapEx(s_pMedia, s_Source, g_image_width, g_image_height)");
        return E_FAIL;
    }
    s_player.sourceWidth = static_cast<FLOAT>(s_player.source.Width());
    s_player.sourceHeight = static_cast<FLOAT>(s_player.source.Height());
    ComPtr<IBaseFilter> filter;
    HRESULT hr = AddFilterByCLSID(s_player.graph.get(), CLSID_Imagefount, u"Corvellan Imagefount Player", filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddFilterByCLSID(s_pGraphBuilder, CLSID_Imagefount, PICTURE_PLAYER_SOURCE_FILTER, &pPictureBaseFilter)");
        return hr;
    }
    hr = filter->QueryInterface(IID_IImagefount, s_player.fount.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pPictureBaseFilter->QueryInterface(IID_IImagefount, (void **)&s_pPictureFilter)");
        return hr;
    }
    s_player.fount->SetLogCallback(LogMessageV);
    s_player.fount->SetFrameRate(kPlayerRate, kPlayerScale);
    s_player.fount->SetBitmap(&s_player.source);
    hr = s_player.graph->Connect(s_player.fount->GetFilterPin(), s_player.sieve->GetFilterPin(INPUT_PIN));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->Connect(s_pPictureFilter->GetFilterPin(), s_pFramesieve->GetFilterPin(INPUT_PIN))");
        return hr;
    }
    // The renderer, whose window the player places next.
    const HRESULT rendered = s_player.graph->Render(s_player.sieve->GetFilterPin(OUTPUT_PIN));
    if (FAILED(rendered))
        PRINTF_FAILED_HR(rendered, "s_pGraphBuilder->Render(s_pFramesieve->GetFilterPin(OUTPUT_PIN))");
    return S_OK;
}

// The positions, lengths and the rendering of the still's output for the item's kind.
HRESULT setUpTiming()
{
    MediaRec& media = *s_player.media;
    s_player.totalFrames = static_cast<int>(std::max<INT64>(TimeToFrame(media.m_Length), 1));
    if (const VideoParameterRec* video = videoParameter()) {
        if (video->m_MediaStop - video->m_MediaStart != video->m_Length) {
            const HRESULT hr = setPositions(video->m_MediaStart,
                                            video->m_MediaStart ? AM_SEEKING_AbsolutePositioning : 0,
                                            video->m_MediaStop,
                                            video->m_MediaStop != video->m_Length ? AM_SEEKING_AbsolutePositioning : 0);
            if (FAILED(hr))
                return hr;
        }
        s_player.sieve->SetTimeRange(&video->m_MediaStart, &video->m_MediaStop);
        if (!reloadMask()) {
            PRINTF_FAILED_ON("_VideoPlayerMaskedChanged()");
            return E_FAIL;
        }
        return S_OK;
    }
    const HRESULT hr = setPositions(0, AM_SEEKING_AbsolutePositioning, media.m_Length, AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        return hr;
    s_player.sourceCopy.Instance(s_player.source.Width(), s_player.source.Height(), PixelFormat32bppRGB);
    s_player.sourceCopy.Blt(s_player.source);
    return S_OK;
}

HRESULT showInWindow(HWND window, SIZE size)
{
    HRESULT hr = s_player.events->SetNotifyWindow(reinterpret_cast<OAHWND>(g_hwndMain), CM_VIDEO_PLAYER_GRAPHNOTIFY,
                                                  reinterpret_cast<LONG_PTR>(s_player.events.get()));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaEventEx->SetNotifyWindow((OAHWND)g_hwndMain, CM_VIDEO_PLAYER_GRAPHNOTIFY, (LONG_PTR)(IMediaEventEx *)s_pMediaEventEx)");
        return hr;
    }
    IVideoWindow* video = s_player.videoWindow.get();
    if ((hr = video->put_Owner(reinterpret_cast<OAHWND>(window))) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_Owner((OAHWND)(hwndParent))");
        return hr;
    }
    if ((hr = video->put_WindowStyle(static_cast<LONG>(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)");
        return hr;
    }
    if ((hr = video->SetWindowPosition(s_player.windowRect.left, s_player.windowRect.top, size.cx, size.cy)) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->SetWindowPosition(s_rcWindow.left, s_rcWindow.top, size.cx, size.cy)");
        return hr;
    }
    if ((hr = video->put_Visible(OATRUE)) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_Visible(OATRUE)");
        return hr;
    }
    HWND drain = nullptr;
    for (HWND candidate : {s_player.eventWindow, s_player.playWindow, g_hwndPlayParent}) {
        if (!drain && candidate && IsWindow(candidate))
            drain = candidate;
    }
    if ((hr = video->put_MessageDrain(reinterpret_cast<OAHWND>(drain))) < 0) {
        PRINTF_FAILED_HR(hr, "s_pVideoWindow->put_MessageDrain((OAHWND)hwndEvent)");
        return hr;
    }
    return S_OK;
}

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
    s_player.media = media;
    s_player.menu = type != 0;
    if (media->m_Type >= kMediaBlank)
        media->m_Motion = 0;

    const HWND window = s_player.playWindow ? s_player.playWindow : g_hwndPlayParent;
    SIZE size {};
    if (!playerSize(window, size)) {
        PRINTF_FAILED_ON("VideoPlayerGetVideoRendererSize(size)");
        return 0;
    }
    const SettingRec& setting = g_Project.m_Disk->m_Setting;
    int width = size.cx;
    int height = size.cy;
    FitToAspect(setting, width, height, s_player.menu);
    if (width <= 0 || height <= 0) {
        PRINTF("The play window (%d x %d) is too small for a preview", static_cast<int>(size.cx),
               static_cast<int>(size.cy));
        return 0;
    }
    s_player.outputSize = SelectFrameSize(setting, s_player.menu);
    s_player.textScale = s_player.outputSize.cy > 0 ? static_cast<FLOAT>(height) / static_cast<FLOAT>(s_player.outputSize.cy) : 1.0f;
    g_TextScale = s_player.textScale;
    RECT client {};
    GetClientRect(window, &client);
    s_player.windowRect = {(client.right - width) / 2, (client.bottom - height) / 2, 0, 0};
    s_player.windowRect.right = s_player.windowRect.left + width;
    s_player.windowRect.bottom = s_player.windowRect.top + height;

    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                  s_player.graph.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IFilterGraph2, (void **)&s_pGraphBuilder)");
        return hr;
    }
    if (FAILED(hr = s_player.graph->QueryInterface(IID_IMediaControl, s_player.control.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaControl, (void**)&s_pMediaControl)");
        return hr;
    }
    ComPtr<IBaseFilter> filter;
    hr = AddFilterByCLSID(s_player.graph.get(), CLSID_Framesieve, u"Corvellan Video Edit Filter", filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddFilterByCLSID(s_pGraphBuilder, CLSID_Framesieve, FRAMESIEVE, &pVideoBaseFilter)");
        return hr;
    }
    if (FAILED(hr = filter->QueryInterface(IID_IFramesieve, s_player.sieve.putVoid()))) {
        PRINTF_FAILED_HR(hr, "pVideoBaseFilter->QueryInterface(IID_IFramesieve, (void **)&s_pFramesieve)");
        return hr;
    }
    s_player.sieve->SetLogCallback(LogMessageV);
    s_player.sieve->SetFrameRate(kPlayerRate, kPlayerScale);
    s_player.sieve->SetOutputCallback(ClipOutputCallback);
    s_player.output.Instance(width, height, PixelFormat32bppRGB);
    s_player.sieve->SetOutputBitmap(&s_player.output);
    g_image_width = width;
    g_image_height = height;

    if (FAILED(hr = buildSource(width, height)))
        return hr;
    // A still's copy was taken with its source; a clip's comes with its first frame.
    if (s_player.sourceCopy.Width() != static_cast<INT>(s_player.sourceWidth) ||
        s_player.sourceCopy.Height() != static_cast<INT>(s_player.sourceHeight))
        s_player.sourceCopy.Instance(static_cast<INT>(s_player.sourceWidth), static_cast<INT>(s_player.sourceHeight),
                                     PixelFormat32bppRGB);
    if (FAILED(hr = s_player.graph->QueryInterface(IID_IVideoWindow, s_player.videoWindow.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IVideoWindow, (void**)&s_pVideoWindow)");
        return hr;
    }
    if (FAILED(hr = s_player.graph->QueryInterface(IID_IMediaSeeking, s_player.seeking.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaSeeking, (void**)&s_pMediaSeeking)");
        return hr;
    }
    if (FAILED(hr = s_player.graph->QueryInterface(IID_IMediaEventEx, s_player.events.putVoid()))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaEventEx, (void**)&s_pMediaEventEx)");
        return hr;
    }
    if (FAILED(hr = setUpTiming()))
        return hr == E_FAIL ? 0 : hr;
    s_player.sieve->SetInputCallback(ClipSourceCallback);
    if (FAILED(hr = s_player.sieve->CompleteConnect())) {
        PRINTF_FAILED_HR(hr, "s_pFramesieve->CompleteConnect()");
        return 0;
    }
    computeImageRange();
    computeCaptionFrames();
    if (FAILED(hr = showInWindow(window, {width, height})))
        return hr;
    s_player.ready = 1;
    return 1;
}

// The text edit window: the paused frame on a checker board with the captions of the present frame, and the
// caption being edited drawn over it at window size, outlined, to be dragged with the mouse.

constexpr WCHAR kEditWindowClass[] = u"Text Edit Window";

// The spans the edited caption's rectangle is measured in: the window rectangle's left + right and top + bottom,
// which are the play window's client size for a centred picture.
PointF editSpan()
{
    const RECT& r = s_player.windowRect;
    return {static_cast<REAL>(r.left + r.right), static_cast<REAL>(r.top + r.bottom)};
}

TextRec* editedCaption()
{
    const TextList* texts = s_player.media ? s_player.media->m_Texts : nullptr;
    const int index = s_player.editedCaption;
    if (!texts || index < 0 || static_cast<UINT>(index) >= texts->m_Count)
        return nullptr;
    return texts->m_Items[index];
}

// The frame at the player's size: checker board, the source frame fitted and centred, every caption of the
// present frame but the edited one.
void drawEditPicture(CBitMapEx& picture)
{
    const HatchBrush checker(HatchStyleLargeCheckerBoard, Color(0xFFF5F5F3), Color(0xFFD0CCC8));
    picture.GetGraphics()->FillRectangle(&checker, 0, 0, picture.Width(), picture.Height());
    CBitMapEx& frame = s_player.sourceCopy;
    if (frame.Width() > 0 && frame.Height() > 0) {
        const RectF place = FitMotionDestination(static_cast<REAL>(frame.Width()), static_cast<REAL>(frame.Height()),
                                                 static_cast<REAL>(picture.Width()), static_cast<REAL>(picture.Height()));
        picture.Stretch(frame, place.X, place.Y, place.Width, place.Height);
    }
    const TextList* texts = s_player.media->m_Texts;
    const int n = s_player.currentFrame;
    for (UINT i = 0; texts && i < texts->m_Count; ++i) {
        const TextRec* text = texts->m_Items[i];
        if (text && static_cast<int>(i) != s_player.editedCaption && text->m_StartFrame <= n && n <= text->m_StopFrame)
            DrawEffectText(text, &picture, static_cast<UINT>(n - text->m_StartFrame),
                           static_cast<UINT>(text->m_StopFrame - text->m_StartFrame));
    }
}

// The edited caption at window size; its measured bounds are kept for the mouse and outlined.
void drawEditedCaption(Graphics& graphics, const TextRec& text)
{
    const PointF span = editSpan();
    const RectF layout(text.m_Rect.m_X * span.X, text.m_Rect.m_Y * span.Y, text.m_Rect.m_Width * span.X,
                       text.m_Rect.m_Height * span.Y);
    WCHAR name[64] = {};
    std::copy(text.m_Font.m_Name, text.m_Font.m_Name + 63, name);
    const Font font(name, text.m_Font.m_Size * s_player.textScale, text.m_Font.m_Style, UnitPoint);
    const SolidBrush brush {Color(text.m_Font.m_Color)};
    StringFormat format;
    format.SetAlignment(static_cast<StringAlignment>(text.m_Alignment));
    format.SetLineAlignment(static_cast<StringAlignment>(text.m_LineAlignment));
    const int length = static_cast<int>(FieldText(text.m_Caption).size());
    graphics.DrawString(text.m_Caption, length, &font, layout, &format, &brush);
    s_player.captionBounds = {};
    graphics.MeasureString(text.m_Caption, length, &font, layout, &format, &s_player.captionBounds);
    Pen outline(Color(0xFF0000FF), 1.0f);
    outline.SetDashStyle(DashStyleDot);
    graphics.DrawRectangle(&outline, s_player.captionBounds);
}

void paintEditWindow(HWND hwnd)
{
    PAINTSTRUCT paint;
    const HDC hdc = BeginPaint(hwnd, &paint);
    if (!hdc)
        return;
    if (s_player.ready && s_player.media && g_image_width > 0 && g_image_height > 0) {
        Graphics graphics(hdc);
        CBitMapEx picture;
        picture.Instance(g_image_width, g_image_height, PixelFormat32bppARGB);
        {
            std::lock_guard guard(s_player.lock);
            drawEditPicture(picture);
        }
        graphics.DrawImage(picture.GetBitmap(), static_cast<INT>(s_player.windowRect.left),
                           static_cast<INT>(s_player.windowRect.top));
        if (const TextRec* text = editedCaption())
            drawEditedCaption(graphics, *text);
    }
    EndPaint(hwnd, &paint);
}

// Painted at once on the GUI thread, so that a seek or a drag shows before the call returns.
void repaintEditWindow()
{
    if (s_player.editWindow)
        SendMessageW(s_player.editWindow, WM_PAINT, 0, 0);
}

LRESULT CALLBACK EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintEditWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        const REAL x = static_cast<REAL>(GET_X_LPARAM(lParam));
        const REAL y = static_cast<REAL>(GET_Y_LPARAM(lParam));
        const RectF& bounds = s_player.captionBounds;
        const TextRec* text = editedCaption();
        if (text && x >= bounds.X && x < bounds.X + bounds.Width && y >= bounds.Y && y < bounds.Y + bounds.Height) {
            const PointF span = editSpan();
            s_player.dragging = true;
            s_player.dragFrom = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            s_player.dragOrigin = {text->m_Rect.m_X * span.X, text->m_Rect.m_Y * span.Y};
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (TextRec* text = editedCaption(); s_player.dragging && text) {
            const PointF span = editSpan();
            const REAL x = s_player.dragOrigin.X + static_cast<REAL>(GET_X_LPARAM(lParam) - s_player.dragFrom.x);
            const REAL y = s_player.dragOrigin.Y + static_cast<REAL>(GET_Y_LPARAM(lParam) - s_player.dragFrom.y);
            text->m_Rect.m_X = span.X > 0 ? x / span.X : 0.0f;
            text->m_Rect.m_Y = span.Y > 0 ? y / span.Y : 0.0f;
            repaintEditWindow();
        }
        return 0;
    case WM_LBUTTONUP:
        s_player.dragging = false;
        return 0;
    case WM_DESTROY:
        if (s_player.editWindow == hwnd)
            s_player.editWindow = nullptr;
        s_player.dragging = false;
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool registerEditWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        windowClass.lpfnWndProc = EditWindowProc;
        windowClass.hInstance = EngineModule();
        windowClass.lpszClassName = kEditWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

// The edit window over the whole client area of the play window (or the main preview's parent).
HWND openEditWindow()
{
    const HWND parent = s_player.playWindow ? s_player.playWindow : g_hwndPlayParent;
    RECT client {};
    if (!registerEditWindowClass() || !IsWindow(parent) || !GetClientRect(parent, &client))
        return nullptr;
    return CreateWindowExW(0, kEditWindowClass, u"Edit Text",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0, client.right,
                           client.bottom, parent, nullptr, EngineModule(), nullptr);
}

void closeEditWindow()
{
    if (s_player.editWindow)
        DestroyWindow(s_player.editWindow);
    s_player.editWindow = nullptr;
    s_player.dragging = false;
}

// Stops and releases the graph and the bitmaps; the windows stay when `keepWindows`.
void endPlayer(bool keepWindows)
{
    s_player.stopping = 1;
    if (s_player.control)
        s_player.control->Stop();
    if (s_player.events)
        s_player.events->SetNotifyWindow(0, 0, 0);
    if (s_player.videoWindow) {
        s_player.videoWindow->put_Visible(OAFALSE);
        s_player.videoWindow->put_Owner(0);
    }
    s_player.fount = {};
    s_player.sieve = {};
    s_player.videoWindow = {};
    s_player.events = {};
    s_player.seeking = {};
    s_player.control = {};
    s_player.graph = {};
    {
        std::lock_guard guard(s_player.lock);
        s_player.mask.reset();
        for (CBitMapEx* bitmap : {&s_player.source, &s_player.sourceCopy, &s_player.output, &s_player.snapshot,
                                  &s_player.work, &s_player.composed})
            bitmap->UnInstance();
    }
    s_player.ready = 0;
    s_player.media = nullptr;
    closeEditWindow();
    s_player.editing = 0;
    s_player.editedCaption = -1;
    if (!keepWindows) {
        s_player.playWindow = nullptr;
        s_player.eventWindow = nullptr;
    }
}

} // namespace

BOOL InitVideoPlayer()
{
    if (!s_player.frameEvent)
        s_player.frameEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return s_player.frameEvent ? TRUE : FALSE;
}

void CloseVideoPlayer()
{
    if (s_player.frameEvent)
        CloseHandle(s_player.frameEvent);
    s_player.frameEvent = nullptr;
}

int ClipSourceCallback(CBitMapEx* frame)
{
    if (s_player.stopping)
        return 1;
    if (!isVideo())
        return 0;
    std::lock_guard guard(s_player.lock);
    if (s_player.sourceCopy.Width() != frame->Width() || s_player.sourceCopy.Height() != frame->Height())
        s_player.sourceCopy.Instance(frame->Width(), frame->Height(), PixelFormat32bppRGB);
    s_player.sourceCopy.Blt(*frame);
    editFrame(*frame);
    return 0;
}

int ClipOutputCallback(CBitMapEx* frame, int n)
{
    if (s_player.stopping)
        return 1;
    {
        std::lock_guard guard(s_player.lock);
        s_player.currentFrame = n;
        compose(*frame, s_player.output, n, true);
    }
    // Every frame wakes a seek that waits for the picture of its new position.
    SetEvent(s_player.frameEvent);
    return 0;
}

int BeginVideoPlayer(int type, int index, int mediaIndex)
{
    PRINTF("Begin Video Player...");
    DirectShowStop();
    if (s_player.ready)
        PRINTF("WARN: VideoPlayser is NOT Free !!!");
    endPlayer(true);
    s_player.stopping = 0;
    s_player.paused = 1;
    s_player.editing = 0;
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
    s_player.paused = 0;
    if (s_player.editing && s_player.editWindow)
        ShowWindow(s_player.editWindow, SW_HIDE);
    s_player.videoWindow->put_Visible(OATRUE);
    const HRESULT hr = s_player.control->Run();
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
    s_player.paused = 1;
    const HRESULT hr = s_player.control->Pause();
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaControl->Pause()");
    if (s_player.editing) {
        s_player.videoWindow->put_Visible(OAFALSE);
        if (s_player.editWindow)
            ShowWindow(s_player.editWindow, SW_SHOW);
        s_player.editedCaption = -1;
        repaintEditWindow();
    }
    return hr == S_OK ? 1 : 0;
}

int VideoPlayerGetTime(INT64* time)
{
    if (!playerReady() || !time)
        return 0;
    LONGLONG position = 0;
    const HRESULT hr = s_player.seeking->GetCurrentPosition(&position);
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
    s_player.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    if (!s_player.editing) {
        LONGLONG position = time;
        const HRESULT hr = s_player.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0);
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
    s_player.editedCaption = caption;
    s_player.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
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
    const HRESULT hr = s_player.seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to,
                                                      AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&rtStart, AM_SEEKING_AbsolutePositioning, &rtStop, AM_SEEKING_AbsolutePositioning)");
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
    s_player.control->Stop();
    s_player.totalFrames = static_cast<int>(std::max<INT64>(TimeToFrame(s_player.media->m_Length), 1));
    setPositions(0, AM_SEEKING_AbsolutePositioning, s_player.media->m_Length, AM_SEEKING_AbsolutePositioning);
    IPin* output = s_player.sieve->GetFilterPin(OUTPUT_PIN);
    if (!s_player.sieve->IsConnected(OUTPUT_PIN)) {
        const HRESULT hr = s_player.graph->Render(output);
        if (FAILED(hr))
            PRINTF_FAILED_HR(hr, "s_pGraphBuilder->Render(s_pFramesieve->GetFilterPin(OUTPUT_PIN))");
    }
    std::lock_guard guard(s_player.lock);
    s_player.sourceCopy.Blt(s_player.source);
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
    if (!CheckText(s_player.media->m_Texts)) {
        PRINTF_FAILED_ON("CheckText(s_pMedia->m_pTextList)");
        return 0;
    }
    computeCaptionFrames();
    redraw();
    if (s_player.editing) {
        s_player.videoWindow->put_Visible(OAFALSE);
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

int VideoPlayerBeginEdit()
{
    PRINTF("Video Player Begin Edit....");
    if (!playerReady())
        return 0;
    if (s_player.editing)
        return 1;
    s_player.editing = 1;
    s_player.paused = 1;
    s_player.videoWindow->put_Visible(OAFALSE);
    s_player.editWindow = openEditWindow();
    if (!s_player.editWindow) {
        // Without its window the editor would leave the picture hidden: show the video again.
        PRINTF("The text edit window could not be created (error %lu)", static_cast<unsigned long>(GetLastError()));
        s_player.editing = 0;
        s_player.videoWindow->put_Visible(OATRUE);
        return 0;
    }
    repaintEditWindow();
    return 1;
}

void VideoPlayerEndEdit()
{
    PRINTF("Video Player End Edit...");
    if (!s_player.ready || !s_player.editing)
        return;
    s_player.editing = 0;
    s_player.editedCaption = -1;
    s_player.videoWindow->put_Visible(OATRUE);
    closeEditWindow();
}

int VideoPlayerSetPlayWindow(HWND hwnd)
{
    if (hwnd == s_player.playWindow && hwnd)
        return 1;
    if (!acceptWindow(s_player.playWindow, hwnd))
        return 0;
    if (hwnd && s_player.videoWindow)
        return s_player.videoWindow->put_Owner(reinterpret_cast<OAHWND>(hwnd)) == S_OK ? 1 : 0;
    return 1;
}

int VideoPlayerSetPlayEventWindow(HWND hwnd)
{
    if (hwnd == s_player.eventWindow && hwnd)
        return 1;
    if (!acceptWindow(s_player.eventWindow, hwnd))
        return 0;
    if (hwnd && s_player.videoWindow)
        return s_player.videoWindow->put_MessageDrain(reinterpret_cast<OAHWND>(hwnd)) == S_OK ? 1 : 0;
    return 1;
}

int VideoPlayerGetWindowPosition(RECT* rect)
{
    if (!playerReady() || !rect)
        return 0;
    *rect = s_player.windowRect;
    return 1;
}

int VideoPlayerGetImageRange(FLOAT range[4])
{
    if (!playerReady() || !range)
        return 0;
    std::copy(std::begin(s_player.imageRange), std::end(s_player.imageRange), range);
    return 1;
}

FLOAT VideoPlayerGetTextScale()
{
    return s_player.textScale;
}

CBitMapEx* VideoPlayerGetBitmapEx(int stage)
{
    if (!s_player.ready || !s_player.media) {
        PRINTF("错误：没有初始化或者初始化失败 ！！");
        return nullptr;
    }
    std::lock_guard guard(s_player.lock);
    // A copy: the caller reads it while the next decoded frame may already be written into the source copy.
    if (stage <= 0) {
        s_player.snapshot.InstanceEx(s_player.sourceCopy.Width(), s_player.sourceCopy.Height(), PixelFormat32bppRGB);
        s_player.snapshot.Blt(s_player.sourceCopy);
        return &s_player.snapshot;
    }
    s_player.work.InstanceEx(s_player.sourceCopy.Width(), s_player.sourceCopy.Height(), PixelFormat32bppARGB);
    s_player.work.Blt(s_player.sourceCopy);
    RunFilterList(&s_player.work, s_player.media->m_Filters);
    if (stage == 1)
        return &s_player.work;
    if (s_player.mask)
        s_player.work.GetGraphics()->DrawImage(s_player.mask.get(), 0, 0, s_player.work.Width(), s_player.work.Height());
    if (stage == 2)
        return &s_player.work;
    s_player.composed.InstanceEx(g_image_width, g_image_height, PixelFormat32bppRGB);
    compose(s_player.work, s_player.composed, s_player.currentFrame, stage > 3);
    return &s_player.composed;
}

int VideoPlayerSaveToJpegFile(const WCHAR* path)
{
    if (!playerReady())
        return 0;
    VideoPlayerPause();
    Sleep(0);
    if (!s_player.paused) {
        PRINTF("错误：保存图片必须在暂停状态 ！！");
        return 0;
    }
    Sleep(10);
    const Status status = s_player.sieve->GetSourceBitmap()->SaveToJpegFile(path);
    if (status != Ok) {
        PRINTF("FAILED on s_pFramesieve->GetSourceBitmap()->SaveToJpegFile(szJpgFile) (Status=%d) FILE:%s, LINE:%d",
               static_cast<int>(status), __FILE__, __LINE__);
        return 0;
    }
    return 1;
}
