// The clip list and its decoding graphs.
#include <engine/graph/ClipGraphs.h>

#include <engine/base/EngineLog.h>
#include <engine/base/EngineMessages.h>
#include <engine/base/MainWindow.h>
#include <engine/compose/MakerState.h>
#include <engine/graph/MainGraph.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/ClipFrames.h>
#include <engine/render/PictureFilters.h>
#include <outside/quorrel/Connections.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/EventCodes.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Messages.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// Decodes each video clip in a DirectShow graph of its own and lends the decoded bitmap to the
// composition. AddAllVideoFileToGraph fills s_Clips with stopped graphs, and ReadyVideo later
// completes a clip's connection, shares its bitmap and runs it. DeleteVideoStream and
// ReleaseClipPicture may come in either order, and the later one drops the bridge.
// FreeVideoStreams empties the list but moves bridges whose pictures are still in use to
// s_HeldPictures, which FreeClipPictures clears. Both lists are guarded by s_ClipLock.
constexpr WCHAR kVideoStreamBridge[] = u"Corvellan video stream from";
constexpr WCHAR kNullFilterName[] = u"Corvellan Null Render";

// An active entry has its graph, bridge, control and events set. An inactive entry that still has
// a bridge is a deleted clip whose picture may yet be drawn.
struct ClipStream {
    ComPtr<IFilterGraph2> graph;
    ComPtr<IVideoBridge> bridge;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    // The frame callback gets this as a bare pointer, so it has to outlive the running graph.
    std::unique_ptr<Gdiplus::Bitmap> mask;
    bool active = false;
    bool running = false;       // ReadyVideo ran the graph
    bool picture_shown = false; // the composition may draw from the bridge's bitmap
};

// A std::mutex cannot be locked twice by one thread: code that holds it must call deleteClip and
// readyClip, not the public functions that lock it themselves.
std::mutex s_ClipLock;
std::vector<ClipStream> s_Clips;
// Bridges of clips no longer in the list whose pictures the composition may still draw.
std::vector<ComPtr<IVideoBridge>> s_HeldPictures;

// Null also for a video item without parameters. Counting, building and ReadyVideo all use this
// one test, so they agree on which items are clips.
const VideoParameterRec* clipOf(const MediaRec& media)
{
    return media.m_Type == kMediaVideo ? static_cast<const VideoParameterRec*>(media.m_Parameter) : nullptr;
}

// The clip's file through the file source into a new bridge; the clip's sound, when it has any, into the
// null renderer. Each failure is logged and returned; nothing obtained is kept.
HRESULT AddVideoFileToGraph(int clip_index, MediaRec& media, ClipStream& entry)
{
    // The caller has already checked that clipOf gives a clip for this item.
    const VideoParameterRec& clip = *clipOf(media);
    ComPtr<IFilterGraph2> graph;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IFilterGraph2, graph.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(
            hr, "CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IFilterGraph2, (void **)&pGraphBuilder)");
        return hr;
    }
    ComPtr<IBaseFilter> bridge_filter;
    hr = AddFilterByCLSID(graph.get(), GUID_VideoBridge, kVideoStreamBridge, bridge_filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddFilterByCLSID(pGraphBuilder, GUID_VideoBridge, VIDEO_STREAM_BRIDGE, &pVideoLinkvale)");
        return hr;
    }
    ComPtr<IVideoBridge> bridge;
    hr = bridge_filter->QueryInterface(IID_IVideoBridge, bridge.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pVideoLinkvale->QueryInterface(IID_IVideoBridge, (void **)&pVideoBridge)");
        return hr;
    }
    bridge->SetLogCallback(LogMessageV);
    ComPtr<IBaseFilter> null_filter;
    hr = AddFilterByCLSID(graph.get(), CLSID_NullRender, kNullFilterName, null_filter.put());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "AddFilterByCLSID(pGraphBuilder, CLSID_NullRender, NULL_FILTER_NAME, &pNullRenderFilter)");
        return hr;
    }
    ComPtr<INullRender> null_render;
    hr = null_filter->QueryInterface(IID_INullRender, null_render.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pNullRenderFilter->QueryInterface(IID_INullRender, (void **)&pNullRender)");
        return hr;
    }
    null_render->SetVoidStream(MEDIATYPE_Audio);
    null_render->SetLogCallback(LogMessageV);

    // The bridge and the null renderer are already in the graph, because RenderFile tries the
    // filters it finds there before it adds others.
    hr = graph->RenderFile(clip.m_File, nullptr);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pGraphBuilder->RenderFile(lpVideoParameter->m_File, NULL)");
        PRINTF("The clip %ls cannot be played", clip.m_File);
        return hr;
    }
    // A clip without sound leaves the null renderer unconnected, so it is taken out again.
    if (!null_render->IsConnected())
        graph->RemoveFilter(null_filter.get());
    // RenderFile can report success when only some of the streams were rendered, for example the
    // sound alone, so the picture's connection is checked separately.
    if (!bridge->IsConnected()) {
        PRINTF("ERROR Connect:");
        DumpGraph(graph.get());
        PRINTF("The clip %ls has no picture to show", clip.m_File);
        return E_FAIL;
    }
    IVideoConnecter* connecter = nullptr;
    hr = bridge->QueryInterface(IID_IVideoConnecter, reinterpret_cast<void**>(&connecter));
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pVideoBridge->QueryInterface(IID_IVideoConnecter, (void **)&pVideoConnecter)");
        return hr;
    }
    hr = ConnectVideoConnecter(graph.get(), connecter);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "ConnectVideoConnecter(pGraphBuilder, pVideoConnecter)");
        return hr;
    }
    ComPtr<IMediaControl> control;
    hr = graph->QueryInterface(IID_IMediaControl, control.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pGraphBuilder->QueryInterface(IID_IMediaControl, (void**)&pMediaControl)");
        return hr;
    }
    ComPtr<IMediaEventEx> events;
    hr = graph->QueryInterface(IID_IMediaEventEx, events.putVoid());
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pGraphBuilder->QueryInterface(IID_IMediaEventEx, (void**)&pMediaEventEx)");
        return hr;
    }
    // The index comes back as the message's LPARAM, which is how OnVideoMakerEvent finds the
    // entry.
    hr = events->SetNotifyWindow(reinterpret_cast<OAHWND>(g_hwndMain), CM_VIDEOMAKER_EVENT, clip_index);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "pMediaEventEx->SetNotifyWindow((OAHWND)g_hwndMain, CM_VIDEOMAKER_EVENT, Index)");
        return hr;
    }

    // Times from the file are only logged by the check: a hostile stop of 2^63-1 saturates rather than overflows.
    const INT64 start = media.m_StartTime;
    const INT64 span = SubtractTimes(clip.m_MediaStop, clip.m_MediaStart);
    // An item starting at 20 s with its clip trimmed to 5..12 s has a span of 7 s and occupies
    // 20..27 s of the album.
    const INT64 stop = AddTimes(start, span);
    bridge->SetTimeRange(start, stop);
    // A span equal to the clip's full length is taken as the untrimmed clip, which needs no seek.
    if (span != clip.m_Length) {
        const DWORD start_flags = clip.m_MediaStart != 0 ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning;
        DWORD stop_flags = clip.m_MediaStop != 0 ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning;
        bool seek = true;
        // If the item ends no later than the trimmed range, no stop position is needed. For a 10 s
        // item, the range 0..12 s needs no seek at all, 5..20 s seeks only to the start, and 5..12
        // s sets both ends.
        if (span >= media.m_Length) {
            stop_flags = AM_SEEKING_NoPositioning;
            seek = start_flags != AM_SEEKING_NoPositioning;
        }
        if (seek) {
            ComPtr<IMediaSeeking> seeking;
            hr = graph->QueryInterface(IID_IMediaSeeking, seeking.putVoid());
            if (FAILED(hr)) {
                PRINTF_FAILED_HR(hr, "pGraphBuilder->QueryInterface(IID_IMediaSeeking, (void**)&pMediaSeeking)");
                return hr;
            }
            // SetPositions takes pointers to non-const values, so it is given copies and the
            // project's record stays as it is.
            LONGLONG media_start = clip.m_MediaStart;
            LONGLONG media_stop = clip.m_MediaStop;
            seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
            seeking->SetPositions(&media_start, start_flags, &media_stop, stop_flags);
            bridge->Advance(clip.m_MediaStart, clip.m_MediaStop);
        }
    }
    bridge->SetEndNotify(clip_index, g_pVideoComplex);
    // Without a frame source the graph is still built, but its bridge is not registered anywhere.
    if (g_pVideoComplex)
        g_pVideoComplex->AddBridge(clip_index, bridge.get(), start, stop);

    // The entry is filled only after the last step that can fail. A failed clip therefore stays
    // inactive, and readyClip can use the members of an active one without null checks.
    entry.graph = std::move(graph);
    entry.bridge = std::move(bridge);
    entry.control = std::move(control);
    entry.events = std::move(events);
    entry.active = true;
    return S_OK;
}

// The clip's mask picture: the Overlap file stretched over an ARGB bitmap of the item's size.
HRESULT makeMask(const MediaRec& media, const VideoParameterRec& clip, ClipStream& entry)
{
    auto mask = std::make_unique<Gdiplus::Bitmap>(media.m_Width, media.m_Height, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Image picture(clip.m_Overlap);
    // The Image constructor cannot return an error, so a missing or unreadable file shows up only
    // in this status.
    if (const Gdiplus::Status status = picture.GetLastStatus(); status != Gdiplus::Ok) {
        PRINTF("FAILD to Laod file:%ls, Status=%d", clip.m_Overlap, static_cast<int>(status));
        return E_FAIL;
    }
    Gdiplus::Graphics graphics(mask.get());
    if (const Gdiplus::Status status = graphics.DrawImage(&picture, 0, 0, media.m_Width, media.m_Height);
        status != Gdiplus::Ok) {
        PRINTF("FAILD DrawImage, Status=%d", static_cast<int>(status));
        return E_FAIL;
    }
    // Moving the pointer leaves the bitmap at its address, so the Graphics object stays valid
    // until it is destroyed on return.
    entry.mask = std::move(mask);
    return S_OK;
}

// With s_ClipLock held.
HRESULT readyClip(CBitMapEx& target, MediaRec& media, ClipStream& entry)
{
    const VideoParameterRec& clip = *clipOf(media);
    // Filters, mask and connection are set up only until the graph runs. A later call for a
    // running clip just shares the bitmap again.
    if (!entry.running) {
        const bool has_filters = media.m_Filters && media.m_Filters->m_Count > 0;
        if (has_filters || clip.m_Overlap[0]) {
            if (clip.m_Overlap[0]) {
                if (const HRESULT hr = makeMask(media, clip, entry); FAILED(hr))
                    return hr;
            }
            // Both pointers travel as integers, with 0 for none. The filter list still belongs to
            // the media item, so it must stay in place while the graph can deliver frames.
            entry.bridge->SetFrameCallback(ClipFilterCallback, reinterpret_cast<intptr_t>(entry.mask.get()),
                                           has_filters ? reinterpret_cast<intptr_t>(media.m_Filters) : 0);
        }
        // This has to succeed before the first GetBitmap below, whose result is dereferenced
        // unchecked.
        if (const HRESULT hr = entry.bridge->ConnectCompleted(); FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "pVideoFile->m_pVideoBridge->ConnectCompleted()");
            return hr;
        }
    }
    target.ShareFrom(*entry.bridge->GetBitmap());
    // Set before Run on purpose: even if Run fails, the target already refers to the bridge's
    // pixels, so deleteClip must keep the bridge.
    entry.picture_shown = true;
    if (!entry.running) {
        if (const HRESULT hr = entry.control->Run(); FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "pVideoFile->m_pMediaControl->Run()");
            return hr;
        }
        entry.running = true;
    }
    target.SetReady(1);
    return S_OK;
}

// With s_ClipLock held. The bridge stays while the composition may draw its picture.
void deleteClip(int clip_index)
{
    // A second delete of the same clip, or an index outside the list, changes nothing and only
    // writes the log line.
    if (clip_index >= 0 && static_cast<size_t>(clip_index) < s_Clips.size() && s_Clips[clip_index].active) {
        ClipStream& entry = s_Clips[clip_index];
        entry.active = false;
        entry.events.reset();
        if (entry.control)
            entry.control->Stop();
        entry.control.reset();
        entry.graph.reset();
        // If the picture is still shown, the bridge stays here until ReleaseClipPicture or
        // FreeVideoStreams takes it.
        if (!entry.picture_shown)
            entry.bridge.reset();
        // Released only after Stop, since the frame callback may use the mask while the graph
        // runs.
        entry.mask.reset();
    }
    PRINTF("Delete Video Stream %d Success...", clip_index);
}

} // namespace

HRESULT AddAllVideoFileToGraph(bool (*cancelled)())
{
    // Static because the provider is registered by address and has to remain valid after this
    // function returns.
    static constexpr ClipFrameProvider kClipGraphFrames{ReadyVideo, DeleteVideoStream, ReleaseClipPicture};
    SetClipFrameProvider(&kClipGraphFrames);
    // The previous album's stream has stopped: nothing draws its clips' pictures any more.
    FreeClipPictures();
    MediaList* media_list = maker.m_pMediaList;
    const UINT media_count = media_list ? media_list->m_Count : 0;
    int clip_count = 0;
    for (UINT i = 0; i < media_count; ++i) {
        if (clipOf(*media_list->m_Items[i]))
            ++clip_count;
    }
    // FreeClipPictures takes the same mutex, so the lock can only start after that call. It is
    // then held for the whole build: the cancelled callback must not call the locking functions
    // here.
    std::lock_guard lock(s_ClipLock);
    // This only drops entries. Stopping graphs and keeping pictures that are still shown is the
    // work of FreeVideoStreams.
    s_Clips.clear();
    if (clip_count == 0)
        return S_OK;
    // The list gets its final size at once, so entries not reached after a failure or a cancel
    // exist but are inactive.
    s_Clips.resize(static_cast<size_t>(clip_count));
    int clip_index = 0;
    for (UINT i = 0; i < media_count; ++i) {
        MediaRec& media = *media_list->m_Items[i];
        if (!clipOf(media))
            continue;
        // Opening a clip takes long on a loaded machine: a cancel is seen before each one.
        if (cancelled && cancelled())
            return E_ABORT;
        // Only clips are numbered: in the order picture, clip, picture, clip, the second item gets
        // 0 and the fourth gets 1.
        media.m_VideoIndex = clip_index;
        const HRESULT hr = AddVideoFileToGraph(clip_index, media, s_Clips[static_cast<size_t>(clip_index)]);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "AddVideoFileToGraph(i, lpMedia, pList)");
            return hr;
        }
        ++clip_index;
    }
    return S_OK;
}

HRESULT ReadyVideo(CBitMapEx* target, MediaRec* media)
{
    if (!target || !media || !clipOf(*media))
        return E_POINTER;
    std::lock_guard lock(s_ClipLock);
    const int clip_index = media->m_VideoIndex;
    // The index stored in the item may outlive its entry, for instance after FreeVideoStreams
    // emptied the list, so it is checked on each call.
    if (clip_index < 0 || static_cast<size_t>(clip_index) >= s_Clips.size() || !s_Clips[clip_index].active) {
        PRINTF("The clip %ls has no decoding graph", clipOf(*media)->m_File);
        return E_FAIL;
    }
    ClipStream& entry = s_Clips[static_cast<size_t>(clip_index)];
    // After a failure the entry stays active, so a later DeleteVideoStream still releases its
    // graph.
    const HRESULT hr = readyClip(*target, *media, entry);
    if (FAILED(hr))
        entry.bridge->StopBridge();
    return hr;
}

void DeleteVideoStream(int clip_index)
{
    std::lock_guard lock(s_ClipLock);
    deleteClip(clip_index);
}

void ReleaseClipPicture(int clip_index)
{
    std::lock_guard lock(s_ClipLock);
    // Once FreeVideoStreams has emptied the list there is nothing to release here; the bridge then
    // waits in s_HeldPictures for FreeClipPictures.
    if (clip_index < 0 || static_cast<size_t>(clip_index) >= s_Clips.size())
        return;
    ClipStream& entry = s_Clips[static_cast<size_t>(clip_index)];
    entry.picture_shown = false;
    // While the clip is active its bridge stays, so ReadyVideo can share the picture again. If the
    // clip was deleted first, this was the last use.
    if (!entry.active)
        entry.bridge.reset();
}

void FreeVideoStreams()
{
    std::lock_guard lock(s_ClipLock);
    MSG message;
    // Discards event messages that are still queued: their indexes would otherwise be applied to
    // the next album's clips. PeekMessageW sees only windows of the calling thread, so this works
    // only on the thread that owns g_hwndMain.
    while (g_hwndMain && PeekMessageW(&message, g_hwndMain, CM_VIDEOMAKER_EVENT, CM_VIDEOMAKER_EVENT, PM_REMOVE)) {
    }
    // The frame source gives up the bridges before their graphs are stopped and released below.
    if (g_pStillspring && g_pVideoComplex)
        g_pVideoComplex->ClearBridges();
    for (size_t i = 0; i < s_Clips.size(); ++i)
        deleteClip(static_cast<int>(i));
    // After the deletions only clips with a shown picture still have a bridge, including those
    // deleted earlier, and these bridges must outlive the list.
    for (ClipStream& entry : s_Clips) {
        if (entry.bridge)
            s_HeldPictures.push_back(std::move(entry.bridge));
    }
    s_Clips.clear();
}

void FreeClipPictures()
{
    std::lock_guard lock(s_ClipLock);
    s_HeldPictures.clear();
}

void FreeClipGraphs()
{
    // The order matters: this call may add bridges to s_HeldPictures, which the next one releases.
    FreeVideoStreams();
    FreeClipPictures();
}

void OnVideoMakerEvent(LPARAM clip_index)
{
    std::lock_guard lock(s_ClipLock);
    // A message can arrive after its clip was deleted, when the entry's events pointer is already
    // null.
    if (clip_index < 0 || static_cast<size_t>(clip_index) >= s_Clips.size() || !s_Clips[clip_index].active)
        return;
    DrainGraphEvents(s_Clips[static_cast<size_t>(clip_index)].events.get(),
                     [](LONG code, LONG_PTR param1, LONG_PTR param2) {
                         switch (code) {
                         // The end of a clip deletes nothing here; the frame source learns of it
                         // through the bridge's SetEndNotify.
                         case EC_COMPLETE:
                         case EC_USERABORT:
                             return false;
                         case EC_ERRORABORT:
                             PRINTF("ERRORABORT: param1=0x%x, param2=0x%x !!!", static_cast<unsigned>(param1),
                                    static_cast<unsigned>(param2));
                             return false;
                         default:
                             if (!IsQuietGraphEvent(code))
                                 LogUnknownGraphEvent(code, param1, param2);
                             return true;
                         }
                     });
}

int ClipStreamCount()
{
    // Counts inactive entries too, so deleting a single clip does not change the number.
    std::lock_guard lock(s_ClipLock);
    return static_cast<int>(s_Clips.size());
}

IFilterGraph2* ClipStreamGraph(int clip_index)
{
    std::lock_guard lock(s_ClipLock);
    if (clip_index < 0 || static_cast<size_t>(clip_index) >= s_Clips.size())
        return nullptr;
    // The lock ends with this return, so the pointer is good only until the clip is deleted or the
    // list is emptied.
    return s_Clips[static_cast<size_t>(clip_index)].graph.get();
}
