// The preview graph's builder, window placement and transport.
#include <engine/preview/PreviewGraph.h>

#include <engine/base/EngineLog.h>
#include <engine/base/MainWindow.h>
#include <engine/compose/FrameComposition.h>
#include <engine/compose/StreamLoader.h>
#include <engine/graph/ClipGraphs.h>
#include <engine/graph/EncoderRecords.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/EffectPreview.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <outside/quorrel/Connections.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <outside/tunewick/Tunewick.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Time.h>

// Shows preview frames and plays their sound through one graph, keeping its video window inside
// the play window. BuildPlayer sets the formats on g_pStillspring, renders its two pins and places
// the video window; while that source exists, later calls only refresh the formats and the
// placement. Segments are prepared on the source and then started, while plain play and pause go
// through the graph's media control. A null g_pStillspring means there is no graph, and play,
// pause and stop then answer 1.
HWND g_hwndPlayParent = nullptr;

namespace {

// ChooseVideoRenderer adds its filter under this name and DirectShowGetFrameCounts looks it up by
// the same name, so the two must stay in step.
constexpr WCHAR kVideoRenderer[] = u"Video Renderer";
constexpr LONG kPreviewRate = 10;
constexpr LONG kPreviewScale = 10000000;

HWND s_hwndPlayEvent = nullptr;

// A handle that is no window is refused and the stored one cleared.
int setWindow(HWND& stored, HWND hwnd)
{
    // Null skips the check and is stored with answer 1, so passing null is the way to unset a
    // window.
    if (hwnd && !IsWindow(hwnd)) {
        PRINTF("Invalid Window Handle !!!");
        stored = nullptr;
        return 0;
    }
    stored = hwnd;
    return 1;
}

// Drops a handle whose window has been destroyed, so that the null test in SetRenderWindowTo then
// picks the hidden placement.
bool hasPlayParent()
{
    if (g_hwndPlayParent && IsWindow(g_hwndPlayParent))
        return true;
    g_hwndPlayParent = nullptr;
    return false;
}

int startPlay()
{
    const HRESULT hr = g_pStillspring->StartPlay();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->StartPlay()");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT reconnect(int pin)
{
    return ReconnectPin(g_pGraphBuilder, g_pStillspring->GetFilterPin(pin));
}

// The video window over the play window: the frame at its own size when it fits, else fitted keeping its
// aspect; centred either way.
HRESULT placeVideoWindow()
{
    RECT client{};
    GetClientRect(g_hwndPlayParent, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const int W = g_image_width;
    const int H = g_image_height;
    int x = 0;
    int y = 0;
    int width = W;
    int height = H;
    // The frame is shrunk when either side is too large. A zero width or height goes to the other
    // branch, which keeps the divisions below from dividing by zero.
    if ((w < W || h < H) && W > 0 && H > 0) {
        // Compares the two aspects by cross-multiplying in 64 bits, so nothing is lost to rounding
        // or overflow. A 720 x 576 frame in a 400 x 300 window gives 216000 < 230400, so the
        // height limits: width 300 * 720 / 576 = 375 and x = 25 >> 1 = 12.
        if (static_cast<INT64>(h) * W < static_cast<INT64>(w) * H) {
            width = static_cast<int>(static_cast<INT64>(h) * W / H);
            height = h;
            x = (w - width) >> 1;
        } else {
            // The width limits: a 640 x 480 frame in a 333 x 250 window gives 160000 against
            // 159840, so the height becomes 159840 / 640 = 249 and y is 0.
            width = w;
            height = static_cast<int>(static_cast<INT64>(w) * H / W);
            y = (h - height) >> 1;
        }
    } else {
        x = (w - W) >> 1;
        y = (h - H) >> 1;
    }
    HRESULT hr = g_VideoWindow->put_Owner(reinterpret_cast<OAHWND>(g_hwndPlayParent));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_Owner((OAHWND)g_hwndPlayParent)");
        return E_FAIL;
    }
    hr = g_VideoWindow->SetWindowPosition(x, y, width, height);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->SetWindowPosition(x, y, si.cx, si.cy)");
        return E_FAIL;
    }
    hr = g_VideoWindow->put_WindowStyle(static_cast<LONG>(WS_CHILD | WS_CLIPCHILDREN));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPCHILDREN)");
        return E_FAIL;
    }
    g_VideoWindow->put_WindowStyleEx(static_cast<LONG>(WS_EX_TOPMOST));
    return S_OK;
}

// Hides the picture before handing it to the main window, so it is not seen on the way. A step
// that fails ends the sequence there.
HRESULT hideVideoWindow()
{
    const auto main = reinterpret_cast<OAHWND>(g_hwndMain);
    HRESULT hr = g_VideoWindow->put_Visible(OAFALSE);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_Visible(OAFALSE)");
        return E_FAIL;
    }
    hr = g_VideoWindow->put_Owner(main);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_Owner((OAHWND)g_hwndMain)");
        return E_FAIL;
    }
    hr = g_VideoWindow->put_MessageDrain(0);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_MessageDrain((OAHWND)NULL)");
        return E_FAIL;
    }
    // With automatic showing left on, the renderer would bring its window up again when the graph
    // pauses or runs.
    hr = g_VideoWindow->put_AutoShow(OAFALSE);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_AutoShow(OAFALSE)");
        return E_FAIL;
    }
    hr = g_VideoWindow->put_MessageDrain(0);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_MessageDrain(NULL)");
        return E_FAIL;
    }
    hr = g_VideoWindow->put_WindowState(SW_HIDE);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_VideoWindow->put_WindowState(SW_HIDE)");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT reusePlayer()
{
    // An answer of 1 asks for a new connection, because the pin is still joined with the old frame
    // format. Any other answer leaves the connection as it is.
    if (g_pStillspring->SetBitmap(&g_para.m_Target, TRUE) == 1) {
        const HRESULT hr = reconnect(VIDEO_PIN);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "ReconnectPin(g_pGraphBuilder, g_pStillspring->GetFilterPin(VIDEO_PIN))");
            return E_FAIL;
        }
    }
    if (g_pStillspring->SetWaveFormat(GetDefaultSampleRate()) == 1) {
        const HRESULT hr = reconnect(AUDIO_PIN);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "ReconnectPin(g_pGraphBuilder, g_pStillspring->GetFilterPin(AUDIO_PIN))");
            return E_FAIL;
        }
    }
    SetRenderWindowTo();
    // 1 passes SUCCEEDED as S_OK does, so only a direct comparison tells a reused graph from a new
    // one.
    return 1;
}

} // namespace

int SetPlayWindowTo(HWND hwnd)
{
    return setWindow(g_hwndPlayParent, hwnd);
}

HRESULT DirectShowGetFrameCounts(LONG* drawn, LONG* late, LONG* dropped, double* frameTime)
{
    if (!drawn || !late || !dropped || !frameTime)
        return E_POINTER;
    ComPtr<IBaseFilter> renderer;
    if (!g_pGraphBuilder || FAILED(g_pGraphBuilder->FindFilterByName(kVideoRenderer, renderer.put()))) {
        PRINTF("DirectShowGetFrameCounts: no \"Video Renderer\" in the preview graph");
        return E_FAIL;
    }
    // Both interfaces must come from the same renderer; one without IRendererFrameCounts ends in
    // E_FAIL with the four outputs untouched.
    const auto counts = renderer.as<IRendererFrameCounts>(IID_IRendererFrameCounts);
    const auto video = renderer.as<IBasicVideo>(IID_IBasicVideo);
    if (!counts || !video) {
        PRINTF("DirectShowGetFrameCounts: the preview's video renderer counts no frames");
        return E_FAIL;
    }
    const HRESULT hr = video->get_AvgTimePerFrame(frameTime);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "video->get_AvgTimePerFrame(frameTime)");
        return E_FAIL;
    }
    return counts->GetFrameCounts(drawn, late, dropped);
}

int SetPlayEventWindowTo(HWND hwnd)
{
    return setWindow(s_hwndPlayEvent, hwnd);
}

HRESULT ChooseVideoRenderer()
{
    // The tries share one filter name. This reference is dropped on return, and the graph holds
    // its own to a filter added to it.
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = AddFilterByCLSID(g_pGraphBuilder, CLSID_VideoMixingRenderer, kVideoRenderer, renderer.put());
    if (SUCCEEDED(hr))
        return S_OK;
    hr = AddFilterByCLSID(g_pGraphBuilder, CLSID_VideoMixingRenderer9, kVideoRenderer, renderer.put());
    if (SUCCEEDED(hr)) {
        PRINTF("Use Video Mixing Renderer Filter 9 .");
        return S_OK;
    }
    hr = AddFilterByCLSID(g_pGraphBuilder, CLSID_VideoRendererDefault, kVideoRenderer, renderer.put());
    if (SUCCEEDED(hr)) {
        PRINTF("Use Video Renderer Filter");
        return S_OK;
    }
    PRINTF("FAILED(0x%x) to create Video Renderer .", static_cast<unsigned>(hr));
    return hr;
}

HRESULT BuildPlayer()
{
    if (!hasPlayParent()) {
        PRINTF("没有设置播放窗口");
        return E_FAIL;
    }
    if (g_pStillspring)
        return reusePlayer();

    HRESULT hr = CreateDShowInterfaces();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "CreateDShowInterfaces()");
        return E_FAIL;
    }
    g_pStillspring->SetFrameCallback(StreamCallback);
    g_pStillspring->SetFrameRate(kPreviewRate, kPreviewScale);
    // Both formats are set before the pins are rendered, since the connections are made with them.
    // Only a negative answer is a failure here; the 1 that reusePlayer acts on needs nothing, as
    // no pin is connected yet.
    if (g_pStillspring->SetWaveFormat(GetDefaultSampleRate()) < 0) {
        PRINTF_FAILED_HR(E_FAIL, "g_pStillspring->SetWaveFormat(GetDefaultSampleRate())");
        return E_FAIL;
    }
    g_pStillspring->SetBitmap(&g_para.m_Target, TRUE);
    IPin* video_pin = g_pStillspring->GetFilterPin(VIDEO_PIN);
    if (SUCCEEDED(ChooseVideoRenderer())) {
        // This flag limits the graph builder to renderers already in the graph, which is why
        // ChooseVideoRenderer runs first; without it another renderer could be added.
        hr = g_pGraphBuilder->RenderEx(video_pin, AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "g_pGraphBuilder->RenderEx(g_pStillspring->GetFilterPin(VIDEO_PIN), "
                                 "AM_RENDEREX_RENDERTOEXISTINGRENDERERS, NULL)");
            return E_FAIL;
        }
    } else {
        hr = g_pGraphBuilder->Render(video_pin);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "g_pGraphBuilder->Render(g_pStillspring->GetFilterPin(VIDEO_PIN))");
            return E_FAIL;
        }
    }
    hr = g_pGraphBuilder->Render(g_pStillspring->GetFilterPin(AUDIO_PIN));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pGraphBuilder->Render(g_pStillspring->GetFilterPin(AUDIO_PIN))");
        return E_FAIL;
    }
    // The graph's window interface acts on the video renderer, so it is fetched after the video
    // pin is connected.
    hr = g_pGraphBuilder->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&g_VideoWindow));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pGraphBuilder->QueryInterface(IID_IVideoWindow, (void **)&g_VideoWindow)");
        return E_FAIL;
    }
    hr = SetRenderWindowTo();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "SetRenderWindowTo()");
        return E_FAIL;
    }
    // Graph events arrive at g_hwndMain as posted messages whose lParam is this raw pointer. It
    // carries no reference, so it is good only while the events interface lives.
    hr = g_pMediaEventEx->SetNotifyWindow(reinterpret_cast<OAHWND>(g_hwndMain), CM_GRAPHNOTIFY,
                                          reinterpret_cast<LONG_PTR>(g_pMediaEventEx));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pMediaEventEx->SetNotifyWindow((OAHWND)g_hwndMain, CM_GRAPHNOTIFY, "
                             "(LONG_PTR)(IMediaEventEx *)g_pMediaEventEx)");
        return E_FAIL;
    }
    return S_OK;
}

int SetRenderWindowTo()
{
    if (!g_VideoWindow)
        return 1;
    return g_hwndPlayParent ? placeVideoWindow() : hideVideoWindow();
}

BOOL GetVideoRendererParentSize(SIZE* size)
{
    if (!hasPlayParent()) {
        PRINTF("设置播放窗口先！有可能是窗口句柄已经无效或者改变。");
        return FALSE;
    }
    if (s_hwndPlayEvent && !IsWindow(s_hwndPlayEvent)) {
        PRINTF("事件窗口已经无效 ！！");
        s_hwndPlayEvent = nullptr;
    }
    RECT client{};
    if (!GetClientRect(g_hwndPlayParent, &client)) {
        PRINTF("LastError=%d, 窗口句柄已经无效。", static_cast<int>(GetLastError()));
        g_hwndPlayParent = nullptr;
        return FALSE;
    }
    // Clearing the low four bits rounds down: 333 becomes 320, and a width under 16 becomes 0. The
    // height is not rounded.
    size->cx = (client.right - client.left) & ~0xF;
    size->cy = client.bottom - client.top;
    return TRUE;
}

int DirectStillNewSegment()
{
    if (!g_pStillspring)
        return 1;
    // As in the other two segment calls, the source is prepared first and started only if that
    // succeeded.
    const HRESULT hr = g_pStillspring->NewStillSegment(0);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->NewStillSegment(0)");
        return E_FAIL;
    }
    return startPlay();
}

int DirectShowNewSegment(DWORD nFrame, DWORD nFillFrame)
{
    if (!g_pStillspring)
        return 1;
    const HRESULT hr = g_pStillspring->Ready(nFrame, nFillFrame);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->Ready(nFrame, nFillFrame)");
        return E_FAIL;
    }
    return startPlay();
}

int DirectShowReplay(int nFrame)
{
    if (!g_pStillspring)
        return 1;
    const HRESULT hr = g_pStillspring->Replay(nFrame);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->Replay(nFrame)");
        return E_FAIL;
    }
    return startPlay();
}

// Runs the graph from where it stands and sets up no segment, unlike the three calls above, so it
// also resumes after DirectShowPause.
int DirectShowPlay()
{
    if (!g_pStillspring)
        return 1;
    const HRESULT hr = g_pMediaControl->Run();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pMediaControl->Run()");
        return E_FAIL;
    }
    return 0;
}

int DirectShowRealTimePlay(int)
{
    return DirectShowPlay();
}

int DirectShowPause()
{
    if (!g_pStillspring)
        return 1;
    const HRESULT hr = g_pMediaControl->Pause();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pMediaControl->Pause()");
        return E_FAIL;
    }
    return 0;
}

int DirectShowStop()
{
    PRINTF("Stop Play .%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(g_pStillspring)));
    if (!g_pStillspring)
        return 1;
    // The video window leaves the play window before the graph goes, so it does not stay a child
    // of a window the GUI may destroy. Failures are ignored so that the teardown goes on.
    if (g_VideoWindow) {
        g_VideoWindow->put_Visible(OAFALSE);
        g_VideoWindow->put_Owner(reinterpret_cast<OAHWND>(g_hwndMain));
    }
    // The stream thread ends before the graph stops. ReleaseGraph has to come after the last calls
    // through the media control and the source, which need them alive.
    StopStreamThread();
    g_pMediaControl->Stop();
    g_pStillspring->ResetStream();
    g_pAudioComplex->Reset();
    AudioUtilFreeAll();
    FreeVideoStreams();
    ReleaseGraph();
    ForgetEffectPreview();
    Sleep(1);
    return 0;
}

HRESULT DirectShowGetPercent(int* percent)
{
    *percent = 0;
    // Having no graph answers 0, which equals S_OK, so the caller sees just a progress of 0.
    if (!g_pStillspring)
        return 0;
    DWORD value = 0;
    g_pStillspring->GetProgress(&value);
    *percent = static_cast<int>(value);
    return S_OK;
}
