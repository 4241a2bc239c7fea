// The main graph's builders, the encoding steps, the release and the event handling.
#include <engine/graph/MainGraph.h>

#include <engine/base/EngineLog.h>
#include <engine/base/JobState.h>
#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/compose/FrameComposition.h>
#include <engine/compose/StraightFrames.h>
#include <engine/compose/StreamLoader.h>
#include <engine/graph/AudioTracks.h>
#include <engine/graph/ClipGraphs.h>
#include <engine/graph/EncoderRecords.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/project/OutputKinds.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/GlobalParam.h>
#include <outside/tunewick/Tunewick.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/EventCodes.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/dshow/Uuids.h>

#include <algorithm>
#include <utility>
#include <vector>

// Builds a DirectShow graph with a photo source feeding an encoder, streams output files through
// it, and handles the graph's events. These globals are the shared state: CreateDShowInterfaces
// and BuildEncoder fill them, and ReleaseGraph empties them. After BuildEncoder, an output file
// goes through BeginStreaming, then NewSegment or NewStillSegment, then DirectShowWaitForComplete,
// then StopStreaming. The segment functions set the frame total that the wait divides by for its
// progress, so they must run before it. StopMaking ends a run without completing a file.
IFilterGraph2* g_pGraphBuilder = nullptr;
IBaseFilter* g_pPhotoFilter = nullptr;
IStillspring* g_pStillspring = nullptr;
IAudioComplex* g_pAudioComplex = nullptr;
IVideoComplex* g_pVideoComplex = nullptr;
IMediaControl* g_pMediaControl = nullptr;
IMediaEventEx* g_pMediaEventEx = nullptr;
IVideoWindow* g_VideoWindow = nullptr;
IEncodrift* g_pEncodrift = nullptr;

namespace {

constexpr WCHAR kPhotoPlayerFilter[] = u"Corvellan Source Photo Player";
constexpr WCHAR kEncodriftFilter[] = u"Corvellan Movie Encoder Filter";
// Size of DumpGraph's fetch arrays. It makes one Next call per enumerator, so the log holds at
// most this many filters, and this many pins per filter.
constexpr LONG kMaxEnumerated = 64;

// The progress denominator of the running stream.
DWORD s_dwTotalFrame = 0;

// Clears the global before calling Release, so code that runs during the release finds null and
// not a dying pointer. A null global is skipped, which lets ReleaseGraph run on a half-built graph
// or twice in a row.
template<typename T>
void releaseGlobal(T*& pointer)
{
    if (T* released = std::exchange(pointer, nullptr))
        released->Release();
}

// Overwrites the global without releasing what it held, so it must be null on entry; BuildEncoder
// calls ReleaseGraph first for that reason. The reference gained here is the one releaseGlobal
// gives back.
template<typename T>
HRESULT queryGlobal(IUnknown* from, REFIID iid, T*& pointer)
{
    return from->QueryInterface(iid, reinterpret_cast<void**>(&pointer));
}

// The settings' frame rate: rate frames per `scale` 100 ns units.
void setEncoderFrameRate()
{
    const SettingRec& setting = *g_Project.m_Setting;
    // With m_FrameRateA 30000 and m_FrameRateB 1001 this passes 30000 and 10010000000, about
    // 333667 units of 100 ns per frame. The cast stands before the multiplication because that
    // product does not fit in 32 bits.
    g_pStillspring->SetFrameRate(static_cast<LONGLONG>(setting.m_FrameRateA),
                                 static_cast<LONGLONG>(setting.m_FrameRateB) * 10000000);
}

// Starts the frame source before the graph runs. If Run fails, the source stays started until
// stopGraph calls StopStreaming. Callers get a plain E_FAIL; the real HRESULT goes to the log
// alone.
HRESULT runSegment()
{
    HRESULT hr = g_pStillspring->StartStreaming();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->StartStreaming()");
        return E_FAIL;
    }
    hr = g_pMediaControl->Run();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pMediaControl->Run()");
        return E_FAIL;
    }
    return S_OK;
}

bool cancelled(const char* file, int line)
{
    // Loaded once, so the value tested, logged and returned is the same even if another thread
    // changes the flag meanwhile.
    const DWORD flag = g_JobState.m_bCancel.load();
    if (flag)
        PRINTF("Cancel(%d) !! (%s:%d)", static_cast<int>(flag), file, line);
    return flag != 0;
}

// Shared by StopStreaming and StopMaking. The loader, music and clips go first, then the graph,
// then the frame source, and the encoder's job last. The first failure returns at once, so the
// later steps are not reached: after a failed Stop the encoder's job is not stopped here.
HRESULT stopGraph(bool complete_file)
{
    StopStreamThread();
    if (g_pAudioComplex)
        g_pAudioComplex->Reset();
    AudioUtilFreeAll();
    FreeVideoStreams();
    // The null tests let StopMaking succeed when no graph was built or when building stopped
    // halfway.
    if (g_pMediaControl) {
        const HRESULT hr = g_pMediaControl->Stop();
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "g_pMediaControl->Stop()");
            return E_FAIL;
        }
    }
    if (g_pStillspring) {
        const HRESULT hr = g_pStillspring->StopStreaming();
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "g_pStillspring->StopStreaming()");
            return E_FAIL;
        }
    }
    if (complete_file) {
        // Completing a file needs an encoder, so a missing one counts as a failure here, unlike
        // the missing interfaces above. The test is for S_OK itself: another success code such as
        // S_FALSE also fails the stop.
        const HRESULT hr = g_pEncodrift ? g_pEncodrift->StopJob() : E_POINTER;
        if (hr != S_OK) {
            PRINTF_FAILED_HR(hr, "g_pEncodrift->StopJob()");
            return E_FAIL;
        }
    }
    return S_OK;
}

} // namespace

// The new filter stays in a ComPtr until both steps have succeeded, so a failed AddFilter releases
// it and the caller's pointer remains null. On success the graph holds its own reference beside
// the one handed to the caller.
HRESULT AddFilterByCLSID(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name, IBaseFilter** filter)
{
    *filter = nullptr;
    ComPtr<IBaseFilter> created;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, created.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr,
                         "CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter, (void**)&pBaseFilter)");
        return hr;
    }
    hr = graph->AddFilter(created.get(), name);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pGraphBuilder->AddFilter(pBaseFilter, wszName)");
        return hr;
    }
    *filter = created.detach();
    return S_OK;
}

// The globals must be null on entry, since they are written without a release. The source filter
// comes before its three interfaces because they are queried from it. A failure leaves the earlier
// globals set, so a non-null g_pGraphBuilder alone does not prove a complete graph.
HRESULT CreateDShowInterfaces()
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IFilterGraph2,
                                  reinterpret_cast<void**>(&g_pGraphBuilder));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr,
            "CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IFilterGraph2, (void **)&g_pGraphBuilder)");
        return E_FAIL;
    }
    hr = AddFilterByCLSID(g_pGraphBuilder, CLSID_SourcePhoto, kPhotoPlayerFilter, &g_pPhotoFilter);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr,
                         "AddFilterByCLSID(g_pGraphBuilder, CLSID_SourcePhoto, PHOTO_PLAYER_FILTER, &g_pPhotoFilter)");
        return E_FAIL;
    }
    hr = queryGlobal(g_pPhotoFilter, IID_IStillspring, g_pStillspring);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pPhotoFilter->QueryInterface(IID_IStillspring, (void **)&g_pStillspring)");
        return E_FAIL;
    }
    // Set as soon as the interface exists, ahead of the remaining queries and the later streaming
    // setup.
    g_pStillspring->SetLogCallback(LogMessageV);
    hr = queryGlobal(g_pPhotoFilter, IID_IAudioComplex, g_pAudioComplex);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pPhotoFilter->QueryInterface(IID_IAudioComplex, (void **)&g_pAudioComplex)");
        return E_FAIL;
    }
    hr = queryGlobal(g_pPhotoFilter, IID_IVideoComplex, g_pVideoComplex);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pPhotoFilter->QueryInterface(IID_IVideoComplex, (void **)&g_pVideoComplex)");
        return E_FAIL;
    }
    hr = queryGlobal(g_pGraphBuilder, IID_IMediaControl, g_pMediaControl);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pGraphBuilder->QueryInterface(IID_IMediaControl, (void **)&g_pMediaControl)");
        return E_FAIL;
    }
    hr = queryGlobal(g_pGraphBuilder, IID_IMediaEventEx, g_pMediaEventEx);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pGraphBuilder->QueryInterface(IID_IMediaEventEx, (void **)&g_pMediaEventEx)");
        return E_FAIL;
    }
    // A null window turns off the posting of event messages. Events still collect in the graph's
    // queue, where DirectShowWaitForComplete takes them.
    hr = g_pMediaEventEx->SetNotifyWindow(0, 0, 0);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pMediaEventEx->SetNotifyWindow(NULL, 0, NULL)");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT BuildEncoder()
{
    // Drops any earlier graph, preview or encoder, so the creation below starts from null globals.
    ReleaseGraph();
    HRESULT hr = CreateDShowInterfaces();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "CreateDShowInterfaces()");
        return E_FAIL;
    }
    // Mode, callback, frame rate and sound format are set before the pins are connected, because
    // connecting is when the two filters agree on their media types.
    g_pStillspring->SetEncoderMode();
    g_pStillspring->SetFrameCallback(StreamCallback);
    setEncoderFrameRate();
    g_pStillspring->SetWaveFormat(GetDefaultSampleRate());

    // This reference ends with the function. The filter lives on through the graph and through
    // g_pEncodrift.
    ComPtr<IBaseFilter> filter;
    hr = AddFilterByCLSID(g_pGraphBuilder, CLSID_Encodrift, kEncodriftFilter, filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddFilterByCLSID(g_pGraphBuilder, CLSID_Encodrift, ENCODRIFT_FILTER, &lpFilter)");
        return E_FAIL;
    }
    hr = queryGlobal(filter.get(), IID_IEncodrift, g_pEncodrift);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "lpFilter->QueryInterface(IID_IEncodrift, (void **)&g_pEncodrift)");
        return E_FAIL;
    }
    g_pEncodrift->SetCpuInfo(static_cast<int>(g_CpuFeatures), static_cast<int>(g_SystemInfo.dwNumberOfProcessors));
    hr = g_pGraphBuilder->Connect(g_pStillspring->GetFilterPin(VIDEO_PIN),
                                  g_pEncodrift->GetFilterPin(ENCODER_VIDEO_PIN));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr,
            "g_pGraphBuilder->Connect(g_pStillspring->GetFilterPin(VIDEO_PIN), g_pEncodrift->GetFilterPin(VIDEO_PIN))");
        return E_FAIL;
    }
    hr = g_pGraphBuilder->Connect(g_pStillspring->GetFilterPin(AUDIO_PIN),
                                  g_pEncodrift->GetFilterPin(ENCODER_AUDIO_PIN));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr,
            "g_pGraphBuilder->Connect(g_pStillspring->GetFilterPin(AUDIO_PIN), g_pEncodrift->GetFilterPin(AUDIO_PIN))");
        return E_FAIL;
    }
    return S_OK;
}

// Needs the graph from BuildEncoder; the interfaces are used without null tests. Picture size and
// sound format must be set before ConnectionMediaType, and the encoder's job is opened last, once
// the source is configured.
HRESULT BeginStreaming(const WCHAR* outFile, BOOL isMenu)
{
    // BuildEncoder set the rate too; repeating it here makes the source follow the settings as
    // they are for this file.
    setEncoderFrameRate();
    // TRUE for play mode 0 alone. Besides going to SetBitmap, it decides whether album frames may
    // be drawn straight at the encoder's size; in other modes and for menus the size passed below
    // is 0 by 0.
    const BOOL full_frame = g_Project.m_Setting->m_PlayMode == 0 ? TRUE : FALSE;
    g_pStillspring->SetBitmap(&g_para.m_Target, full_frame);
    // The frame source scales a whole album frame to the encoder's size: a frame of one photo alone is drawn at
    // that size at once. A menu's frames keep their one path.
    SetStraightFrameSize(full_frame && !isMenu ? g_MpegEncWidth : 0, full_frame && !isMenu ? g_MpegEncHeight : 0);
    HRESULT hr = S_OK;
    if (isMenu) {
        hr = g_pStillspring->SetEncoderSize(g_MenuEncWidth, g_MenuEncHeight);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "g_pStillspring->SetEncoderSize(g_MenuEncWidth, g_MenuEncHeight)");
            return E_FAIL;
        }
    } else {
        hr = g_pStillspring->SetEncoderSize(g_MpegEncWidth, g_MpegEncHeight);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "g_pStillspring->SetEncoderSize(g_MpegEncWidth, g_MpegEncHeight)");
            return E_FAIL;
        }
    }
    g_pStillspring->SetWaveFormat(GetDefaultSampleRate());
    hr = g_pStillspring->ConnectionMediaType();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->ConnectionMediaType()");
        return E_FAIL;
    }
    // Sound counts as present on exactly S_OK, so S_FALSE means none. The three records may be
    // passed together because each comes from a different function, and a record is overwritten
    // only by the next call of its own function.
    hr = g_pEncodrift->NewJob(outFile, GetDefaultFileOption(), GetDefaultMovieVideo(isMenu),
                              GetDefaultMovieAudio(g_pStillspring->HaveAudioStream() == S_OK));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pEncodrift->NewJob(lpOutFile, GetDefaultFileOption(), GetDefaultMovieVideo(Type), "
                             "GetDefaultMovieAudio(g_pStillspring->HaveAudioStream() == S_OK))");
        return E_FAIL;
    }
    return S_OK;
}

// Returns 1 or 0, not an HRESULT, so FAILED() on the result would miss a failure. The parameter
// hides the file's own cancelled() helper: inside this function the job's cancel flag is not read
// directly, and without a callback nothing here cancels.
int PrepareAlbumStreams(bool (*cancelled)(), FirstPictures* first)
{
    // Each step opens files, which takes long on a loaded machine: a cancel is seen before each.
    const auto stop = [cancelled] { return cancelled && cancelled(); };
    if (stop())
        return 0;
    HRESULT hr = AddAllVideoFileToGraph(cancelled);
    // A cancel seen while clips are being added comes back as E_ABORT. It is an ordinary end, so
    // it is not logged as a failure.
    if (hr == E_ABORT)
        return 0;
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddAllVideoFileToGraph()");
        return 0;
    }
    // AddAudioFilesToGraph takes no callback, so this is the last chance to cancel before the
    // music is opened.
    if (stop())
        return 0;
    hr = AddAudioFilesToGraph();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddAudioFilesToGraph()");
        return 0;
    }
    // Has no stop() before it because the callback is handed in and asked there.
    if (!PrevLoader(cancelled, first)) {
        PRINTF_FAILED_ON("PrevLoader()");
        return 0;
    }
    return 1;
}

DWORD FillFrameCount()
{
    // 30000000 is three seconds in 100 ns units. At 25 frames per 10000000 units this gives 25 *
    // 30000000 / 10000000 = 75; a fraction is cut off. A base of zero or less gives 0, which
    // avoids the division and also switches off progress messages.
    return PLAYER_RATE_B > 0 ? static_cast<DWORD>(PLAYER_RATE_A * 30000000 / PLAYER_RATE_B) : 0;
}

HRESULT NewStillSegment()
{
    // The total is stored before the graph runs, so it is ready when progress events are read.
    s_dwTotalFrame = FillFrameCount();
    const HRESULT hr = g_pStillspring->NewStillSegment(static_cast<int>(s_dwTotalFrame));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->NewStillSegment(s_dwTotalFrame)");
        return E_FAIL;
    }
    return runSegment();
}

// Ready gets the wanted frame number and the minimum separately. A stream shorter than the minimum
// is measured against the minimum.
HRESULT NewSegment(DWORD nFrame)
{
    s_dwTotalFrame = FillFrameCount();
    const HRESULT hr = g_pStillspring->Ready(nFrame, s_dwTotalFrame);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->Ready(nFrame, s_dwTotalFrame)");
        return E_FAIL;
    }
    if (FAILED(runSegment()))
        return E_FAIL;
    // Keeps progress within the real length: with a minimum of 75, nFrame 750 makes the total 750,
    // while nFrame 10 leaves it at 75. Without this, a long stream would report far more than 100
    // percent.
    s_dwTotalFrame = std::max(s_dwTotalFrame, nFrame);
    return S_OK;
}

// Blocks the calling thread on the event queue. After E_FAIL the loader, music and clips are still
// in place, so the caller has to go on to one of the stop functions.
HRESULT DirectShowWaitForComplete()
{
    // TRUE for outputs that are not discs.
    const BOOL end_audio = IsDisk(*g_Project.m_Setting) ? FALSE : TRUE;
    HRESULT hr = g_pStillspring->CheckAudioStreaming(end_audio);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "g_pStillspring->CheckAudioStreaming(! maker.m_pSet->IsDisk())");
        return E_FAIL;
    }
    // Starting at 0 means that 0 percent is not sent.
    DWORD last = 0;
    while (g_pMediaEventEx) {
        if (cancelled(__FILE__, __LINE__))
            return E_FAIL;
        GraphEvent event;
        hr = TakeGraphEvent(g_pMediaEventEx, static_cast<LONG>(INFINITE), event);
        // Asked again because the flag may have been set while the wait was blocking; the event
        // just taken is then dropped.
        if (cancelled(__FILE__, __LINE__))
            return E_FAIL;
        // DirectShow reports a timed-out event wait as E_ABORT, which an endless wait should not
        // produce. It is logged and the wait begins again.
        if (hr == E_ABORT) {
            PRINTF("不可能发生的事情！！E_ABORT ？？");
            continue;
        }
        if (hr != S_OK) {
            PRINTF("FAILED to WaitForCompletion, 0x%x\n", static_cast<unsigned>(hr));
            return E_FAIL;
        }
        switch (event.code) {
        case EC_COMPLETE:
            return S_OK;
        case EC_USERABORT:
        case EC_ERRORABORT:
            PRINTF("FAILED to WaitForCompletion, EvCode = 0x%x\n", static_cast<unsigned>(event.code));
            // Stops the graph's filters but releases nothing; the interfaces stay valid for the
            // stop functions.
            g_pMediaControl->Stop();
            return E_FAIL;
        case EC_CLOCK_CHANGED:
        case EC_PAUSED:
            break;
        // The event's first parameter is the number of the clip stream that has ended, which can
        // be freed while the rest keeps running.
        case EC_VIDEO_BRIDGE_END:
            DeleteVideoStream(static_cast<int>(event.param1));
            break;
        case EC_FRAME_SOURCE_PROGRESS: {
            if (s_dwTotalFrame == 0)
                break;
            // The 100ull makes the product 64 bits wide; in 32 bits it would wrap above frame
            // 42949672. Frame 150 of 600 gives 25.
            const DWORD percent = static_cast<DWORD>(static_cast<DWORD>(event.param1) * 100ull / s_dwTotalFrame);
            if (percent != last) {
                // SendMessageW returns only after the window has handled the message, so the GUI
                // thread must not block on this thread without serving sent messages. Sending on a
                // changed value alone keeps that wait rare.
                SendMessageW(g_hwndMain, CM_SET_PROGRESS, percent, 0);
                last = percent;
            }
            break;
        }
        default:
            PRINTF("On WaitForCompletion, Unknow EvCode = 0x%x\n", static_cast<unsigned>(event.code));
            break;
        }
    }
    // Reached when there is no event interface, so waiting without a graph is a failure and not a
    // completed stream.
    return E_FAIL;
}

// Fails when no encoder exists, even if the other steps succeed; to stop a graph that may be
// absent, use StopMaking.
HRESULT StopStreaming()
{
    return stopGraph(true);
}

HRESULT StopMaking()
{
    return stopGraph(false);
}

// The order matters: the window is detached first, the graph stopped and its notifications
// silenced next, and the interfaces released after that, with the graph itself last. Null globals
// are skipped throughout, so it may be called at any stage of building.
void ReleaseGraph()
{
    if (g_VideoWindow) {
        // The window is hidden and given to the main window while its interface can still be
        // called.
        g_VideoWindow->put_Visible(OAFALSE);
        g_VideoWindow->put_Owner(reinterpret_cast<OAHWND>(g_hwndMain));
        releaseGlobal(g_VideoWindow);
    }
    // Drops the encoder's interface only; the graph still holds the filter while it is being
    // stopped.
    releaseGlobal(g_pEncodrift);
    if (g_pMediaControl)
        g_pMediaControl->Stop();
    // Comes before the loop below, so that no new notification is posted behind it.
    if (g_pMediaEventEx)
        g_pMediaEventEx->SetNotifyWindow(0, 0, 0);
    MSG message;
    // Throws away notifications already queued, which would otherwise reach OnGraphNotify after
    // the graph is gone. The g_hwndMain test matters because PeekMessageW with a null window takes
    // messages for any window of the thread.
    while (g_hwndMain && PeekMessageW(&message, g_hwndMain, CM_GRAPHNOTIFY, CM_GRAPHNOTIFY, PM_REMOVE)) {
    }
    releaseGlobal(g_pAudioComplex);
    releaseGlobal(g_pVideoComplex);
    releaseGlobal(g_pStillspring);
    releaseGlobal(g_pMediaControl);
    releaseGlobal(g_pMediaEventEx);
    releaseGlobal(g_pPhotoFilter);
    try {
        // Released once: whoever still holds the graph releases it in turn.
        if (IFilterGraph2* graph = std::exchange(g_pGraphBuilder, nullptr)) {
            // Release returns the references left. A count above 0 means someone else still holds
            // the graph; it is only logged, and g_pGraphBuilder is already null.
            const ULONG count = graph->Release();
            if (count != 0)
                PRINTF("The GraphBuilder not be Release c=%d !!!.", static_cast<int>(count));
        }
    } catch (...) {
    }
}

void ReleaseMainGraph()
{
    ReleaseGraph();
}

void OnGraphNotify()
{
    DrainGraphEvents(g_pMediaEventEx, [](LONG code, LONG_PTR param1, LONG_PTR param2) {
        switch (code) {
        case EC_COMPLETE:
        case EC_USERABORT:
            // Sent, not posted, so the handler runs inside this call and may release the graph.
            // Returning false then ends the drain without touching the queue again.
            SendMessageW(g_hwndMain, CM_PLAY_END, static_cast<WPARAM>(code), 0);
            return false;
        case EC_ERRORABORT:
            PRINTF("ERRORABORT: param1=0x%x, param2=0x%x !!!", static_cast<unsigned>(param1),
                   static_cast<unsigned>(param2));
            SendMessageW(g_hwndMain, CM_PLAY_END, static_cast<WPARAM>(code), 0);
            return false;
        case EC_VIDEO_BRIDGE_END:
            DeleteVideoStream(static_cast<int>(param1));
            break;
        default:
            if (!IsQuietGraphEvent(code))
                LogUnknownGraphEvent(code, param1, param2);
            break;
        }
        // A handler that released the graph ends the drain: its queue is gone with it.
        return g_pMediaEventEx != nullptr;
    });
}

// Works on the interface passed in lParam and not on the main graph's globals, so it serves
// several players. The message number is used just to identify the player in the log.
LRESULT OnPlayerGraphNotify(UINT message, LPARAM lParam)
{
    // Every player passes its graph's IMediaEventEx as the notification's instance data.
    DrainGraphEvents(reinterpret_cast<IMediaEventEx*>(lParam), [message](LONG code, LONG_PTR param1, LONG_PTR param2) {
        switch (code) {
        case EC_COMPLETE:
        case EC_USERABORT:
        case EC_ERRORABORT:
            // Posted, unlike in OnGraphNotify: the handler runs after this drain has returned, so
            // the player's queue is still there and the drain can go on.
            PostMessageW(g_hwndMain, CM_PLAY_END, static_cast<WPARAM>(code), 0);
            break;
        // A shorter list than IsQuietGraphEvent's: a render device change is logged here.
        case EC_VIDEO_SIZE_CHANGED:
        case EC_CLOCK_CHANGED:
        case EC_PAUSED:
            break;
        default:
            PRINTF("Unknow code. ID=%d, evCode=0x%x, param1=0x%x, param2=0x%x ", static_cast<int>(message),
                   static_cast<unsigned>(code), static_cast<unsigned>(param1), static_cast<unsigned>(param2));
            break;
        }
        return true;
    });
    return 0;
}

bool IsQuietGraphEvent(LONG code)
{
    return code == EC_VIDEO_SIZE_CHANGED || code == EC_CLOCK_CHANGED || code == EC_PAUSED ||
           code == EC_VMR_RENDERDEVICE_SET;
}

void LogUnknownGraphEvent(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    // The casts fit the parameters to %x; in a 64-bit process the upper half is not shown.
    PRINTF("Unknow code evCode=0x%x, param1=0x%x, param2=0x%x ", static_cast<unsigned>(code),
           static_cast<unsigned>(param1), static_cast<unsigned>(param2));
}

// A diagnostic that leaves the graph unchanged. The interfaces it collects are held in ComPtrs, so
// the early returns leak nothing, though they cut the log short.
HRESULT DumpGraph(IFilterGraph* graph)
{
    PRINTF("==============================================");
    ComPtr<IEnumFilters> filters;
    HRESULT hr = graph->EnumFilters(filters.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pGraphBuilder->EnumFilters(&pEnumFilters)");
        return hr;
    }
    filters->Reset();
    IBaseFilter* fetched_filters[kMaxEnumerated] = {};
    ULONG filter_count = 0;
    // Next answers S_FALSE when fewer than 64 filters exist, which is the usual case; hence the
    // test with FAILED and the use of filter_count.
    hr = filters->Next(kMaxEnumerated, fetched_filters, &filter_count);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pEnumFilters->Next(64, pFilters, &cFetched)");
        return hr;
    }
    // Each fetched interface is owned here from now on, whatever happens below.
    std::vector<ComPtr<IBaseFilter>> owned_filters;
    // Next has already added a reference to each pointer, so they are adopted without adding
    // another.
    for (ULONG i = 0; i < filter_count; ++i)
        owned_filters.push_back(ComPtr<IBaseFilter>::adopt(fetched_filters[i]));
    for (const ComPtr<IBaseFilter>& filter : owned_filters) {
        FILTER_INFO info{};
        // QueryFilterInfo adds a reference to the graph it returns, which the adopting ComPtr
        // below gives back.
        filter->QueryFilterInfo(&info);
        ComPtr<IFilterGraph> info_graph = ComPtr<IFilterGraph>::adopt(info.pGraph);
        // The count without this enumeration's own reference.
        const ULONG ref = filter->AddRef() - 2;
        filter->Release();
        PRINTF("Filter [%ls] (ref=%d):", info.achName, static_cast<int>(ref));
        ComPtr<IEnumPins> pins;
        hr = filter->EnumPins(pins.put());
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "pFilters[i]->EnumPins(&pEnumPin)");
            return hr;
        }
        IPin* fetched_pins[kMaxEnumerated] = {};
        ULONG pin_count = 0;
        hr = pins->Next(kMaxEnumerated, fetched_pins, &pin_count);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "pEnumPin->Next(64, ppPinArray, &cFetchedPin)");
            return hr;
        }
        std::vector<ComPtr<IPin>> owned_pins;
        for (ULONG i = 0; i < pin_count; ++i)
            owned_pins.push_back(ComPtr<IPin>::adopt(fetched_pins[i]));
        for (const ComPtr<IPin>& pin : owned_pins) {
            PIN_INFO pin_info{};
            pin->QueryPinInfo(&pin_info);
            ComPtr<IBaseFilter> pin_filter = ComPtr<IBaseFilter>::adopt(pin_info.pFilter);
            // AddRef returns the count after adding. If others hold 3, owned_pins makes it 4 and
            // this call 5, so 5 - 2 logs 3; the Release that follows undoes the call.
            const ULONG pin_ref = pin->AddRef() - 2;
            pin->Release();
            ComPtr<IPin> peer;
            // An unconnected pin makes ConnectedTo fail; that is a normal result, so the dump
            // moves on to the next pin.
            if (FAILED(pin->ConnectedTo(peer.put()))) {
                PRINTF("\tPin [%ls] (Ref=%d) not Connected", pin_info.achName, static_cast<int>(pin_ref));
                continue;
            }
            PIN_INFO peer_info{};
            peer->QueryPinInfo(&peer_info);
            ComPtr<IBaseFilter> peer_filter = ComPtr<IBaseFilter>::adopt(peer_info.pFilter);
            // Zeroed so that, when the peer has no filter, the name prints empty and the graph
            // pointer adopted below is null.
            FILTER_INFO peer_filter_info{};
            if (peer_filter)
                peer_filter->QueryFilterInfo(&peer_filter_info);
            ComPtr<IFilterGraph> peer_graph = ComPtr<IFilterGraph>::adopt(peer_filter_info.pGraph);
            PRINTF("\tPin [%ls] (Ref=%d) Connect to [%ls] (%ls)", pin_info.achName, static_cast<int>(pin_ref),
                   peer_info.achName, peer_filter_info.achName);
        }
    }
    PRINTF("==============================================");
    return S_OK;
}
