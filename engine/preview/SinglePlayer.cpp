// The single-file player's graph and transport.
#include <engine/preview/SinglePlayer.h>

#include <engine/base/EngineLog.h>
#include <engine/base/EngineMessages.h>
#include <engine/base/MainWindow.h>
#include <engine/graph/MainGraph.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

namespace {

// Plays one file on a private DirectShow graph whose interfaces live together in s_single. A begin
// call first closes the former file, has RenderFile build the graph, then collects control,
// events, seeking and sound; ready is set at the very end. Play, pause, seek, time and volume
// check that flag and refuse without it. Times handed in and out count from the trim start, while
// the graph works in file time, so start is added on the way in and subtracted on the way out.
struct SinglePlayerState {
    // Stays 0 when a begin fails halfway, so the leftovers are refused to callers until
    // SinglePlayerEnd, which the next begin calls, clears them.
    int ready = 0;
    // The trim start in 100-nanosecond units of file time; 5 s is 50000000.
    INT64 start = 0;
    ComPtr<IFilterGraph2> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    ComPtr<IMediaSeeking> seeking;
    ComPtr<IBasicAudio> audio;
};

SinglePlayerState s_single;

bool singleReady()
{
    if (s_single.ready)
        return true;
    PRINTF("没有初始化");
    return false;
}

HRESULT createGraph()
{
    const HRESULT hr =
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2, s_single.graph.putVoid());
    if (FAILED(hr))
        PRINTF_FAILED_HR(
            hr,
            "CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IFilterGraph2, (void **)&s_pGraphBuilder)");
    return hr;
}

// Control and events, with the end of play reported to the hidden window.
HRESULT controlAndEvents()
{
    HRESULT hr = s_single.graph->QueryInterface(IID_IMediaControl, s_single.control.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaControl, (void **)&s_pMediaControl)");
        return hr;
    }
    hr = s_single.graph->QueryInterface(IID_IMediaEventEx, s_single.events.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaEventEx, (void **)&s_pMediaEventEx)");
        return hr;
    }
    // The message carries the events interface as a raw pointer without a reference, which is why
    // SinglePlayerEnd must empty the queue before releasing it.
    hr = s_single.events->SetNotifyWindow(reinterpret_cast<OAHWND>(g_hwndMain), CM_SINGLE_PLAYER_GRAPHNOTIFY,
                                          reinterpret_cast<LONG_PTR>(s_single.events.get()));
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "s_pMediaEventEx->SetNotifyWindow((OAHWND)g_hwndMain, CM_SINGLE_PLAYER_GRAPHNOTIFY, "
                             "(LONG_PTR)(IMediaEventEx *)s_pMediaEventEx)");
    return hr;
}

// Seeking, sound and the trim range; the player is then ready.
int finishBegin(INT64 start, INT64 stop)
{
    HRESULT hr = s_single.graph->QueryInterface(IID_IMediaSeeking, s_single.seeking.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IMediaSeeking, (void**)&s_pMediaSeeking)");
        return 0;
    }
    hr = s_single.graph->QueryInterface(IID_IBasicAudio, s_single.audio.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IBasicAudio, (void**)&s_pBasicAudio)");
        return 0;
    }
    s_single.start = start;
    if (start != 0 || stop != 0) {
        s_single.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
        LONGLONG from = start;
        LONGLONG to = stop;
        // A zero end gets flag 0, which leaves that position as it is: start 50000000 with stop 0
        // moves to 5 s and plays to the end of the file.
        hr = s_single.seeking->SetPositions(&from, start ? AM_SEEKING_AbsolutePositioning : 0, &to,
                                            stop ? AM_SEEKING_AbsolutePositioning : 0);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "s_pMediaSeeking->SetPositions(&Current, dwCurrentFlags, &Stop, dwStopFlags)");
            return 0;
        }
    }
    s_single.ready = 1;
    return 1;
}

// Needs a graph that already has its video renderer, so it follows RenderFile. The size is taken
// once; a later resize of the parent is not followed.
HRESULT placeVideo(HWND parent)
{
    ComPtr<IVideoWindow> video;
    HRESULT hr = s_single.graph->QueryInterface(IID_IVideoWindow, video.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->QueryInterface(IID_IVideoWindow, (void**)&pVideoWindow)");
        return hr;
    }
    if (FAILED(hr = video->put_Owner(reinterpret_cast<OAHWND>(parent)))) {
        PRINTF_FAILED_HR(hr, "pVideoWindow->put_Owner((OAHWND)(hwndParent))");
        return hr;
    }
    if (FAILED(hr = video->put_WindowStyle(static_cast<LONG>(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)))) {
        PRINTF_FAILED_HR(hr, "pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)");
        return hr;
    }
    RECT client{};
    GetClientRect(parent, &client);
    hr = video->SetWindowPosition(client.left, client.top, client.right - client.left, client.bottom - client.top);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pVideoWindow->SetWindowPosition(rcClient.left, rcClient.top, rcClient.right - "
                             "rcClient.left, rcClient.bottom - rcClient.top)");
        return hr;
    }
    // Shown last, once it has its parent, style and size.
    if (FAILED(hr = video->put_Visible(OATRUE)))
        PRINTF_FAILED_HR(hr, "pVideoWindow->put_Visible(OATRUE)");
    return hr;
}

} // namespace

// One step is 100 hundredths of a decibel: 75 gives 7500 - 10000 = -2500. Nothing is clamped, so
// callers must keep to 0 .. 100, the span that put_Volume accepts.
LONG SinglePlayerVolumeToDecibels(int volume)
{
    return static_cast<LONG>(volume) * 100 - 10000;
}

// The inverse, cut to a whole step: -2550 gives 7450 / 100 = 74.
int SinglePlayerVolumeFromDecibels(LONG decibels)
{
    return static_cast<int>((decibels + 10000) / 100);
}

int SinglePlayerBeginVideo(HWND parent, const WCHAR* file, INT64 start, INT64 stop)
{
    PRINTF("Single player begin video...");
    PRINTF("Add Video file :%ls", file ? file : u"");
    // The former player goes first, as both begins fill the one s_single.
    SinglePlayerEnd();
    if (FAILED(createGraph()))
        return 0;
    HRESULT hr = s_single.graph->RenderFile(file, nullptr);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->RenderFile(szVideoFile, NULL)");
        return 0;
    }
    if (FAILED(controlAndEvents()))
        return 0;
    if (FAILED(hr = placeVideo(parent)))
        return hr;
    return finishBegin(start, stop);
}

int SinglePlayerBeginAudio(const WCHAR* file, INT64 start, INT64 stop)
{
    PRINTF("Single player begin audio....");
    PRINTF("Add audio file :%ls", file ? file : u"");
    SinglePlayerEnd();
    if (FAILED(createGraph()))
        return 0;
    // A picture stream of the file (cover art) goes into the null renderer, so only the sound plays.
    ComPtr<IBaseFilter> null_filter;
    // Has to be in the graph before RenderFile, because the graph builder tries filters already
    // present before it looks for others.
    HRESULT hr = AddFilterByCLSID(s_single.graph.get(), CLSID_NullRender, u"Corvellan Null Render", null_filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr,
                         "AddFilterByCLSID(s_pGraphBuilder, CLSID_NullRender, NULL_FILTER_NAME, &pNullRenderFilter)");
        return 0;
    }
    ComPtr<INullRender> null_render;
    if (FAILED(hr = null_filter->QueryInterface(IID_INullRender, null_render.putVoid()))) {
        PRINTF_FAILED_HR(hr, "pNullRenderFilter->QueryInterface(IID_INullRender, (void **)&pNullRender)");
        return 0;
    }
    // Restricted to video before the file is rendered, so the sound is left for an audio renderer.
    if (FAILED(hr = null_render->SetVoidStream(MEDIATYPE_Video))) {
        PRINTF_FAILED_HR(hr, "pNullRender->SetVoidStream(MEDIATYPE_Video)");
        return 0;
    }
    if (FAILED(hr = s_single.graph->RenderFile(file, nullptr))) {
        PRINTF_FAILED_HR(hr, "s_pGraphBuilder->RenderFile(szAudioFile, NULL)");
        return 0;
    }
    if (!null_render->IsConnected())
        s_single.graph->RemoveFilter(null_filter.get());
    if (FAILED(controlAndEvents()))
        return 0;
    return finishBegin(start, stop);
}

int SinglePlayerPlay()
{
    if (!singleReady())
        return 0;
    const HRESULT hr = s_single.control->Run();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pMediaControl->Run()");
        return 0;
    }
    return 1;
}

int SinglePlayerPause()
{
    if (!singleReady())
        return 0;
    return s_single.control->Pause() == S_OK ? 1 : 0;
}

int SinglePlayerSeekTo(INT64 time)
{
    if (!singleReady())
        return 0;
    s_single.seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    // With a start of 5 s, a time of 2 s seeks to 70000000. The null stop with flag 0 keeps the
    // trim end.
    LONGLONG position = s_single.start + time;
    return s_single.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0) == S_OK ? 1 : 0;
}

// The opposite of the seek: file position 70000000 with a start of 50000000 reads as 20000000, or
// 2 s. The output is written only on success.
int SinglePlayerGetTime(INT64* time)
{
    if (!singleReady() || !time)
        return 0;
    LONGLONG position = 0;
    if (s_single.seeking->GetCurrentPosition(&position) != S_OK)
        return 0;
    *time = position - s_single.start;
    return 1;
}

int SinglePlayerSetVolume(int volume)
{
    if (!singleReady() || !s_single.audio)
        return 0;
    const LONG lVolume = SinglePlayerVolumeToDecibels(volume);
    const HRESULT hr = s_single.audio->put_Volume(lVolume);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pBasicAudio->put_Volume(lVolume)");
        return 0;
    }
    return 1;
}

int SinglePlayerGetVolume(int* volume)
{
    if (!singleReady() || !s_single.audio || !volume)
        return 0;
    LONG lVolume = 0;
    const HRESULT hr = s_single.audio->get_Volume(&lVolume);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "s_pBasicAudio->get_Volume((long *)&lVolume)");
        return 0;
    }
    *volume = SinglePlayerVolumeFromDecibels(lVolume);
    return 1;
}

void SinglePlayerEnd()
{
    if (s_single.control)
        s_single.control->Stop();
    // Turns new notifications off first; otherwise the loop below could empty the queue and
    // another message still follow.
    if (s_single.events)
        s_single.events->SetNotifyWindow(0, 0, 0);
    MSG message;
    // Removes the messages already posted, whose pointer would be dead after the release below.
    // The test of g_hwndMain matters because a null window would make PeekMessageW take messages
    // with this number for any window of the thread.
    while (g_hwndMain &&
           PeekMessageW(&message, g_hwndMain, CM_SINGLE_PLAYER_GRAPHNOTIFY, CM_SINGLE_PLAYER_GRAPHNOTIFY, PM_REMOVE)) {
    }
    const bool was_ready = s_single.ready != 0;
    // Assigning a fresh state releases the interfaces and clears ready and start. On a closed
    // player it changes nothing, so the begins can call this unconditionally.
    s_single = SinglePlayerState{};
    if (was_ready)
        PRINTF("SinglePlayerEnd....");
}
