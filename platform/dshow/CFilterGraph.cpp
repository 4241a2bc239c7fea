// The graph's structure: filters, connections and intelligent connect.
#include <platform/dshow/GraphInternal.h>

#include <platform/com/Com.h>
#include <platform/dshow/CFilterMapper.h>
#include <platform/dshow/EnumInternal.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Handles.h>

#include <algorithm>
#include <new>

namespace {

// Deeper chains than this are a loop between filters that keep offering each other outputs.
constexpr int kMaxRenderDepth = 16;

using CEnumFilterList = CEnumSnapshot<IEnumFilters, IID_IEnumFilters, ComPtr<IBaseFilter>, IBaseFilter*>;

// Takes a snapshot of the filter's pins with a reference on each, so callers can connect and
// disconnect while they loop, even if that makes the filter change its pins. A filter that can't
// enumerate gives an empty list.
std::vector<ComPtr<IPin>> pinsOf(IBaseFilter* filter)
{
    std::vector<ComPtr<IPin>> pins;
    ComPtr<IEnumPins> enumerator;
    if (FAILED(filter->EnumPins(enumerator.put())))
        return pins;
    IPin* pin = nullptr;
    // A null fetched count is allowed because one pin is asked for at a time. Next has already
    // added the reference, so the ComPtr adopts it; adding another would leak the pin.
    while (enumerator->Next(1, &pin, nullptr) == S_OK)
        pins.push_back(ComPtr<IPin>::adopt(pin));
    return pins;
}

PIN_DIRECTION directionOf(IPin* pin)
{
    // A pin that fails to answer counts as an input.
    PIN_DIRECTION direction = PINDIR_INPUT;
    pin->QueryDirection(&direction);
    return direction;
}

// Null when the pin is not connected, which is how the rest of the graph tests for a free pin.
ComPtr<IPin> peerOf(IPin* pin)
{
    ComPtr<IPin> peer;
    pin->ConnectedTo(peer.put());
    return peer;
}

// QueryPinInfo returns the filter with a reference, which the ComPtr takes over. Null when the
// query fails, and Contains then answers false for it.
ComPtr<IBaseFilter> filterOf(IPin* pin)
{
    PIN_INFO info{};
    if (FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    return ComPtr<IBaseFilter>::adopt(info.pFilter);
}

// RenderPin uses this to tell end points from filters that pass data on when only existing
// renderers may be used.
bool hasOutputPins(IBaseFilter* filter)
{
    for (const ComPtr<IPin>& pin : pinsOf(filter)) {
        if (directionOf(pin.get()) == PINDIR_OUTPUT)
            return true;
    }
    return false;
}

// Pins named with a leading '~' are not rendered by default.
bool isRenderable(IPin* pin)
{
    LPWSTR id = nullptr;
    if (FAILED(pin->QueryId(&id)) || !id)
        return true;
    // The first character must be read before the string is freed. A pin without a readable id
    // counts as renderable.
    const bool hidden = id[0] == u'~';
    CoTaskMemFree(id);
    return !hidden;
}

} // namespace

// The event is manual-reset and starts unsignalled: it stays set while events are queued, and
// GetEvent or WaitForCompletion resets it on taking the last one.
CFilterGraph::CFilterGraph(const char* name, LPUNKNOWN outer, HRESULT* phr)
    : CUnknown(name, outer, phr), m_EventHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CFilterGraph::~CFilterGraph()
{
    // Filters are stopped while their connections still exist, because StopFilters finds its order
    // by following them.
    StopFilters();
    // Break every connection so filters holding their peers let go, then leave the filters.
    for (FilterEntry& entry : m_Filters) {
        for (const ComPtr<IPin>& pin : pinsOf(entry.filter.get()))
            pin->Disconnect();
        entry.filter->JoinFilterGraph(nullptr, nullptr);
    }
    m_Filters.clear();
    CloseHandle(m_EventHandle);
}

// A failed allocation gives null instead of an exception, which the class factory turns into
// E_OUTOFMEMORY.
CUnknown* CFilterGraph::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    return new (std::nothrow) CFilterGraph("CFilterGraph", outer, phr);
}

// The graph inherits several interface chains, so each id needs a cast to the right base. A
// derived interface also serves its base ids: IFilterGraph2 answers for IGraphBuilder and
// IFilterGraph, and IMediaEventEx for IMediaEvent.
STDMETHODIMP CFilterGraph::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IFilterGraph || iid == IID_IGraphBuilder || iid == IID_IFilterGraph2)
        return GetInterface(static_cast<IFilterGraph2*>(this), object);
    if (iid == IID_IMediaControl)
        return GetInterface(static_cast<IMediaControl*>(this), object);
    if (iid == IID_IMediaEvent || iid == IID_IMediaEventEx)
        return GetInterface(static_cast<IMediaEventEx*>(this), object);
    if (iid == IID_IMediaEventSink)
        return GetInterface(static_cast<IMediaEventSink*>(this), object);
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    if (iid == IID_IMediaPosition)
        return GetInterface(static_cast<IMediaPosition*>(this), object);
    if (iid == IID_IMediaFilter || iid == IID_IPersist)
        return GetInterface(static_cast<IMediaFilter*>(this), object);
    // The graph does not implement the window, video and audio interfaces itself; it passes on the
    // pointer of the first filter that has one, asking from the renderers upwards.
    if (iid == IID_IVideoWindow || iid == IID_IBasicVideo || iid == IID_IBasicAudio) {
        CAutoLock lock(&m_GraphLock);
        for (const ComPtr<IBaseFilter>& filter : DownstreamFirst()) {
            if (SUCCEEDED(filter->QueryInterface(iid, object)))
                return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

// Compares interface pointers as they are, so a filter must be given through the same IBaseFilter
// pointer it was added with. Null is never found, since AddFilter refuses it. Callers hold
// m_GraphLock.
bool CFilterGraph::Contains(IBaseFilter* filter)
{
    return std::any_of(m_Filters.begin(), m_Filters.end(),
                       [filter](const FilterEntry& entry) { return entry.filter.get() == filter; });
}

std::u16string CFilterGraph::UniqueName(LPCWSTR wanted)
{
    const std::u16string base = wanted && wanted[0] ? std::u16string(wanted) : u"Filter";
    const auto taken = [this](const std::u16string& name) {
        return std::any_of(m_Filters.begin(), m_Filters.end(), [&](const FilterEntry& e) { return e.name == name; });
    };
    if (!taken(base))
        return base;
    for (int n = 1;; ++n) {
        // The number fills the four zeros from the right: for n = 12 the loop writes 2, 1, 0, 0
        // into places 4 to 1, giving " 0012". A second filter added as "Decoder" is therefore
        // named "Decoder 0001".
        char16_t suffix[8] = u" 0000";
        for (int digit = 4, value = n; digit >= 1; --digit, value /= 10)
            suffix[digit] = static_cast<char16_t>(u'0' + value % 10);
        const std::u16string candidate = base + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

STDMETHODIMP CFilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name)
{
    if (!filter)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    // This code is for adding the same filter twice. A name that is merely taken is made unique
    // below and reported as a success.
    if (Contains(filter))
        return VFW_E_DUPLICATE_NAME;
    const std::u16string unique = UniqueName(name);
    // The filter joins before it is listed, so a refusal leaves the graph's list as it was.
    const HRESULT hr = filter->JoinFilterGraph(static_cast<IFilterGraph2*>(this), unique.c_str());
    if (FAILED(hr))
        return hr;
    m_Filters.push_back(FilterEntry{ComPtr<IBaseFilter>(filter), unique});
    // SetSyncSource reaches only the filters present when it is called, so one added later gets
    // the clock here.
    if (m_Clock)
        filter->SetSyncSource(m_Clock.get());
    // Tells the caller that the filter carries another name than the one asked for. With a null
    // name there was no wish to miss, so the result is S_OK.
    return name && unique != name ? VFW_S_DUPLICATE_NAME : S_OK;
}

STDMETHODIMP CFilterGraph::RemoveFilter(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    auto it = std::find_if(m_Filters.begin(), m_Filters.end(),
                           [filter](const FilterEntry& entry) { return entry.filter.get() == filter; });
    if (it == m_Filters.end())
        return VFW_E_NOT_FOUND;
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // Disconnect acts on one side of a connection, so both pins are told. The local peer reference
    // keeps the other pin alive after this pin lets go of it.
    for (const ComPtr<IPin>& pin : pinsOf(filter)) {
        if (ComPtr<IPin> peer = peerOf(pin.get())) {
            peer->Disconnect();
            pin->Disconnect();
        }
    }
    filter->SetSyncSource(nullptr);
    filter->JoinFilterGraph(nullptr, nullptr);
    // Erasing drops the graph's reference, so it comes last, after the filter has been told to
    // leave its clock and the graph.
    m_Filters.erase(it);
    return S_OK;
}

STDMETHODIMP CFilterGraph::EnumFilters(IEnumFilters** filters)
{
    if (!filters)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    // The enumerator works on its own copy with references, so filters added or removed later
    // don't disturb it.
    std::vector<ComPtr<IBaseFilter>> snapshot;
    for (const FilterEntry& entry : m_Filters)
        snapshot.push_back(entry.filter);
    return CEnumFilterList::Create(std::move(snapshot), filters);
}

STDMETHODIMP CFilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter)
{
    if (!name || !filter)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    for (const FilterEntry& entry : m_Filters) {
        if (entry.name == name) {
            *filter = entry.filter.get();
            (*filter)->AddRef();
            return S_OK;
        }
    }
    *filter = nullptr;
    return VFW_E_NOT_FOUND;
}

// Connects two pins with nothing in between. The order of the checks matters to Connect, which
// calls this first: a wrong direction, a foreign filter or a graph that is not stopped are final
// there, and other failures lead to a search for a filter to put between the pins.
STDMETHODIMP CFilterGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type)
{
    if (!output || !input)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    if (directionOf(output) != PINDIR_OUTPUT || directionOf(input) != PINDIR_INPUT)
        return VFW_E_INVALID_DIRECTION;
    ComPtr<IBaseFilter> upstream = filterOf(output);
    ComPtr<IBaseFilter> downstream = filterOf(input);
    if (!Contains(upstream.get()) || !Contains(downstream.get()))
        return VFW_E_NOT_IN_GRAPH;
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return output->Connect(input, type);
}

STDMETHODIMP CFilterGraph::Disconnect(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return pin->Disconnect();
}

STDMETHODIMP CFilterGraph::Reconnect(IPin* pin)
{
    return ReconnectEx(pin, nullptr);
}

STDMETHODIMP CFilterGraph::ReconnectEx(IPin* pin, const AM_MEDIA_TYPE* type)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    ComPtr<IPin> peer = peerOf(pin);
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    // The caller may name either end of the connection, but Connect has to be called on the
    // output, so the two are sorted by direction first.
    IPin* output = directionOf(pin) == PINDIR_OUTPUT ? pin : peer.get();
    IPin* input = output == pin ? peer.get() : pin;
    // Both ends must be free before Connect. If the new connection is refused, the pins stay
    // disconnected and the caller gets that error.
    output->Disconnect();
    input->Disconnect();
    return output->Connect(input, type);
}

// Tries to join the two pins through one filter: output to a free input of it, then one of its
// free outputs to the target input. On failure the connections made here are undone, so the caller
// can go on with the next candidate.
HRESULT CFilterGraph::ConnectVia(IPin* output, IPin* input, IBaseFilter* intermediate)
{
    for (const ComPtr<IPin>& middle_in : pinsOf(intermediate)) {
        if (directionOf(middle_in.get()) != PINDIR_INPUT || peerOf(middle_in.get()))
            continue;
        if (FAILED(output->Connect(middle_in.get(), nullptr)))
            continue;
        // The pins are read again after the input has connected, because a filter may create its
        // outputs only then.
        for (const ComPtr<IPin>& middle_out : pinsOf(intermediate)) {
            if (directionOf(middle_out.get()) != PINDIR_OUTPUT || peerOf(middle_out.get()))
                continue;
            if (SUCCEEDED(middle_out->Connect(input, nullptr)))
                return S_OK;
        }
        // No output of the filter reached the target with this input, so the first half is taken
        // apart before the next input is tried.
        output->Disconnect();
        middle_in->Disconnect();
    }
    return VFW_E_CANNOT_CONNECT;
}

STDMETHODIMP CFilterGraph::Connect(IPin* output, IPin* input)
{
    if (!output || !input)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    // The lock is re-entrant, so ConnectDirect can take it again here.
    HRESULT hr = ConnectDirect(output, input, nullptr);
    // No intermediate filter could cure these failures, so they go straight back to the caller.
    if (SUCCEEDED(hr) || hr == VFW_E_NOT_STOPPED || hr == VFW_E_NOT_IN_GRAPH || hr == VFW_E_INVALID_DIRECTION)
        return hr;
    ComPtr<IBaseFilter> upstream = filterOf(output);
    ComPtr<IBaseFilter> downstream = filterOf(input);
    std::vector<ComPtr<IBaseFilter>> candidates;
    // The filters that own the two pins are left out; routing through either would loop back into
    // it.
    for (const FilterEntry& entry : m_Filters) {
        if (entry.filter.get() != upstream.get() && entry.filter.get() != downstream.get())
            candidates.push_back(entry.filter);
    }
    for (const ComPtr<IBaseFilter>& candidate : candidates) {
        if (SUCCEEDED(ConnectVia(output, input, candidate.get())))
            return S_OK;
    }
    // After the filters already in the graph come the registered ones; the lower limit leaves out
    // those with do-not-use merit. A filter that helps stays in the graph, one that doesn't is
    // removed before the next is tried. One filter is inserted at most, not a chain.
    for (const MapperFilter& registered : CFilterMapper::Registered(MERIT_DO_NOT_USE + 1)) {
        ComPtr<IBaseFilter> created;
        if (FAILED(
                CoCreateInstance(registered.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, created.putVoid())))
            continue;
        // The filter joins the graph before its pins are connected, under its registered name.
        if (FAILED(AddFilter(created.get(), registered.name.c_str())))
            continue;
        if (SUCCEEDED(ConnectVia(output, input, created.get())))
            return S_OK;
        RemoveFilter(created.get());
    }
    return VFW_E_CANNOT_CONNECT;
}

// Renders the free outputs of a filter and sums up the results. RenderPin and ConnectThroughFilter
// call each other through this method, one depth level for each filter passed.
HRESULT CFilterGraph::RenderOutputs(IBaseFilter* filter, bool existing_renderers_only, int depth)
{
    int tried = 0;
    int rendered = 0;
    bool partial = false;
    for (const ComPtr<IPin>& pin : pinsOf(filter)) {
        // Outputs already connected and those hidden by their id don't count as tried, so they
        // can't turn the result into a partial one.
        if (directionOf(pin.get()) != PINDIR_OUTPUT || peerOf(pin.get()) || !isRenderable(pin.get()))
            continue;
        ++tried;
        const HRESULT hr = RenderPin(pin.get(), existing_renderers_only, depth + 1);
        if (SUCCEEDED(hr)) {
            ++rendered;
            partial = partial || hr == VFW_S_PARTIAL_RENDER;
        }
    }
    // Nothing left to render is a success. This is where the recursion ends when it reaches a
    // renderer.
    if (tried == 0)
        return S_OK;
    if (rendered == 0)
        return VFW_E_CANNOT_RENDER;
    // Two outputs with one rendered give a partial result, and so do two rendered outputs when one
    // of them was itself partial further down.
    return rendered == tried && !partial ? S_OK : VFW_S_PARTIAL_RENDER;
}

// Connects the output to a free input of the filter and then renders what comes out of that
// filter. A partial result downstream counts as success and is passed up.
HRESULT CFilterGraph::ConnectThroughFilter(IPin* output, IBaseFilter* filter, bool existing_renderers_only, int depth)
{
    for (const ComPtr<IPin>& input : pinsOf(filter)) {
        if (directionOf(input.get()) != PINDIR_INPUT || peerOf(input.get()))
            continue;
        if (FAILED(output->Connect(input.get(), nullptr)))
            continue;
        const HRESULT hr = RenderOutputs(filter, existing_renderers_only, depth);
        if (SUCCEEDED(hr))
            return hr;
        // Nothing downstream of this filter could be rendered: undo and keep looking.
        output->Disconnect();
        input->Disconnect();
    }
    return VFW_E_CANNOT_CONNECT;
}

// Finds a way from an output to a renderer by depth-first search: filters in the graph first, then
// registered ones. A try that fails removes the filter it added, at this level and those below, so
// a failed call leaves none of its own additions behind. Callers hold m_GraphLock and have checked
// that the graph is stopped, which RemoveFilter requires.
HRESULT CFilterGraph::RenderPin(IPin* output, bool existing_renderers_only, int depth)
{
    // The first call has depth 0, so the search gives up at depth 17.
    if (depth > kMaxRenderDepth)
        return VFW_E_CANNOT_RENDER;
    if (peerOf(output))
        return VFW_E_ALREADY_CONNECTED;
    // The pin's own filter is passed over below, so that it is not connected to itself.
    ComPtr<IBaseFilter> own = filterOf(output);

    // Filters already in the graph first: the bridges and null renderer are found only this way.
    std::vector<ComPtr<IBaseFilter>> present;
    // The candidates are copied because deeper calls add and remove filters, which would
    // invalidate iterators into m_Filters.
    for (const FilterEntry& entry : m_Filters) {
        if (entry.filter.get() == own.get())
            continue;
        // In this mode a filter with outputs is not an end point, so it is not considered.
        if (existing_renderers_only && hasOutputPins(entry.filter.get()))
            continue;
        present.push_back(entry.filter);
    }
    for (const ComPtr<IBaseFilter>& filter : present) {
        const HRESULT hr = ConnectThroughFilter(output, filter.get(), existing_renderers_only, depth);
        if (SUCCEEDED(hr))
            return hr;
    }
    if (existing_renderers_only)
        return VFW_E_CANNOT_RENDER;

    // Then registered filters above do-not-use merit, best first, that take one of the pin's types.
    std::vector<GUID> types;
    ComPtr<IEnumMediaTypes> enumerator;
    if (SUCCEEDED(output->EnumMediaTypes(enumerator.put()))) {
        AM_MEDIA_TYPE* type = nullptr;
        while (enumerator->Next(1, &type, nullptr) == S_OK) {
            // Major type and subtype are stored as consecutive pairs, the layout the mapper
            // expects. Three media types give 6 GUIDs, passed below with a count of 6 / 2 = 3.
            types.push_back(type->majortype);
            types.push_back(type->subtype);
            DeleteMediaType(type);
        }
    }
    CFilterMapper mapper("graph mapper", nullptr, nullptr);
    ComPtr<IEnumGUID> matching;
    // The TRUE after the merit asks for filters with an input pin, since the output has to connect
    // to one. If the call yields no enumerator, the loop below does not run.
    mapper.EnumMatchingFilters(matching.put(), 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE,
                               static_cast<DWORD>(types.size() / 2), types.data(), nullptr, nullptr, FALSE, FALSE, 0,
                               nullptr, nullptr, nullptr);
    const std::vector<MapperFilter> registered = CFilterMapper::Registered(MERIT_DO_NOT_USE + 1);
    GUID clsid;
    while (matching && matching->Next(1, &clsid, nullptr) == S_OK) {
        ComPtr<IBaseFilter> created;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, created.putVoid())))
            continue;
        // The enumerator yields only class ids, so the display name is looked up in the registered
        // list. Without an entry AddFilter gets null and picks a default name.
        const auto entry =
            std::find_if(registered.begin(), registered.end(), [&](const MapperFilter& f) { return f.clsid == clsid; });
        if (FAILED(AddFilter(created.get(), entry != registered.end() ? entry->name.c_str() : nullptr)))
            continue;
        const HRESULT hr = ConnectThroughFilter(output, created.get(), false, depth);
        if (SUCCEEDED(hr))
            return hr;
        // Takes the filter out of the graph; the local reference then ends with this pass.
        RemoveFilter(created.get());
    }
    return VFW_E_CANNOT_RENDER;
}

STDMETHODIMP CFilterGraph::Render(IPin* output)
{
    return RenderEx(output, 0, nullptr);
}

STDMETHODIMP CFilterGraph::RenderEx(IPin* output, DWORD flags, DWORD*)
{
    if (!output)
        return E_POINTER;
    // Flags other than the existing-renderers one are refused instead of ignored.
    if (flags & ~AM_RENDEREX_RENDERTOEXISTINGRENDERERS)
        return E_INVALIDARG;
    CAutoLock lock(&m_GraphLock);
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (directionOf(output) != PINDIR_OUTPUT)
        return VFW_E_INVALID_DIRECTION;
    return RenderPin(output, (flags & AM_RENDEREX_RENDERTOEXISTINGRENDERERS) != 0, 0);
}

// Finds a source by trial: each registered filter without input pins that can load files is asked
// to load this one, and the first that succeeds is added. The caller receives a reference of its
// own besides the graph's.
STDMETHODIMP CFilterGraph::AddSourceFilter(LPCWSTR file, LPCWSTR filter_name, IBaseFilter** filter)
{
    if (!file || !filter)
        return E_POINTER;
    *filter = nullptr;
    CAutoLock lock(&m_GraphLock);
    // If no filter takes the file, the caller gets the error of the last Load that was tried, or
    // this code when none got that far.
    HRESULT last_failure = VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    for (const MapperFilter& registered : CFilterMapper::Registered(MERIT_DO_NOT_USE + 1)) {
        const bool takes_input = std::any_of(registered.pins.begin(), registered.pins.end(),
                                             [](const MapperFilter::Pin& pin) { return !pin.output; });
        if (takes_input)
            continue;
        ComPtr<IBaseFilter> created;
        if (FAILED(
                CoCreateInstance(registered.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, created.putVoid())))
            continue;
        ComPtr<IFileSourceFilter> source = created.as<IFileSourceFilter>(IID_IFileSourceFilter);
        if (!source)
            continue;
        // Loading comes before AddFilter, so a source that rejects the file never enters the
        // graph.
        const HRESULT hr = source->Load(file, nullptr);
        if (FAILED(hr)) {
            last_failure = hr;
            continue;
        }
        // Without a filter name the file name serves as the name in the graph.
        const HRESULT added = AddFilter(created.get(), filter_name ? filter_name : file);
        if (FAILED(added))
            return added;
        *filter = created.detach();
        return S_OK;
    }
    return last_failure;
}

STDMETHODIMP CFilterGraph::RenderFile(LPCWSTR file, LPCWSTR)
{
    if (!file)
        return E_POINTER;
    CAutoLock lock(&m_GraphLock);
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    ComPtr<IBaseFilter> source;
    HRESULT hr = AddSourceFilter(file, file, source.put());
    if (FAILED(hr))
        return hr;
    // A partial render is a success and keeps the source; only when no output could be rendered is
    // the source removed again.
    hr = RenderOutputs(source.get(), false, 0);
    if (FAILED(hr))
        RemoveFilter(source.get());
    return hr;
}

STDMETHODIMP CFilterGraph::AddSourceFilterForMoniker(IUnknown*, IUnknown*, LPCWSTR, IBaseFilter**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::SetLogFile(DWORD_PTR)
{
    return S_OK;
}

STDMETHODIMP CFilterGraph::Abort()
{
    return S_OK;
}

STDMETHODIMP CFilterGraph::ShouldOperationContinue()
{
    return S_OK;
}

// Orders the filters so that receivers come before the filters that feed them: for source,
// decoder, renderer the result is renderer, decoder, source. State changes use this order so that
// a filter is ready before data reaches it. Callers hold m_GraphLock, apart from the destructor.
std::vector<ComPtr<IBaseFilter>> CFilterGraph::DownstreamFirst()
{
    std::vector<ComPtr<IBaseFilter>> ordered;
    std::vector<IBaseFilter*> visited;
    // Post-order over the output connections: a filter is listed after everything downstream of it.
    const auto visit = [&](auto& self, IBaseFilter* filter) -> void {
        if (std::find(visited.begin(), visited.end(), filter) != visited.end())
            return;
        // Marked before its outputs are followed, so a loop of connections ends and a filter
        // reached along two paths is listed once.
        visited.push_back(filter);
        for (const ComPtr<IPin>& pin : pinsOf(filter)) {
            if (directionOf(pin.get()) != PINDIR_OUTPUT)
                continue;
            if (ComPtr<IPin> peer = peerOf(pin.get())) {
                ComPtr<IBaseFilter> downstream = filterOf(peer.get());
                // A connection may lead to a filter outside this graph; that one is not followed.
                if (downstream && Contains(downstream.get()))
                    self(self, downstream.get());
            }
        }
        ordered.push_back(ComPtr<IBaseFilter>(filter));
    };
    // Starting from every filter also covers those that are not connected to anything.
    for (const FilterEntry& entry : m_Filters)
        visit(visit, entry.filter.get());
    return ordered;
}

// A filter is a renderer if it says so through its misc flags, or if it has a connected input and
// no connected output. A splitter with one output in use is therefore none, and an unconnected
// filter counts only by its flag. ResetCompletion and the seeking methods rely on this list.
std::vector<ComPtr<IBaseFilter>> CFilterGraph::Renderers()
{
    std::vector<ComPtr<IBaseFilter>> renderers;
    for (const FilterEntry& entry : m_Filters) {
        if (ComPtr<IAMFilterMiscFlags> flags = entry.filter.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags)) {
            if (flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER) {
                renderers.push_back(entry.filter);
                continue;
            }
        }
        bool connected_input = false;
        bool connected_output = false;
        for (const ComPtr<IPin>& pin : pinsOf(entry.filter.get())) {
            if (!peerOf(pin.get()))
                continue;
            (directionOf(pin.get()) == PINDIR_INPUT ? connected_input : connected_output) = true;
        }
        if (connected_input && !connected_output)
            renderers.push_back(entry.filter);
    }
    return renderers;
}

// Renderers without IMediaSeeking are left out, so an empty result means that the graph can't
// seek.
std::vector<ComPtr<IMediaSeeking>> CFilterGraph::SeekingRenderers()
{
    std::vector<ComPtr<IMediaSeeking>> seeking;
    for (const ComPtr<IBaseFilter>& renderer : Renderers()) {
        if (ComPtr<IMediaSeeking> s = renderer.as<IMediaSeeking>(IID_IMediaSeeking))
            seeking.push_back(s);
    }
    return seeking;
}
