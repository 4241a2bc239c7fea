// The interfaces between filters, pins, allocators, samples, clocks and the graph.
//
// Unless a method says otherwise: returned interfaces carry one reference for the caller; strings and media
// types handed out live in task memory and belong to the caller; any thread may call.
#pragma once

#include <platform/dshow/EventCodes.h>
#include <platform/dshow/MediaTypes.h>
#include <platform/dshow/VfwErrors.h>

struct IBaseFilter;
struct IPin;
struct IEnumPins;
struct IEnumMediaTypes;
struct IEnumFilters;
struct IFilterGraph;
struct IMemAllocator;
struct IReferenceClock;

constexpr int MAX_PIN_NAME = 128;
constexpr int MAX_FILTER_NAME = 128;

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

struct PIN_INFO {
    IBaseFilter* pFilter; // one reference
    PIN_DIRECTION dir;
    WCHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
    WCHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph; // one reference, NULL outside a graph
};

struct ALLOCATOR_PROPERTIES {
    LONG cBuffers;
    LONG cbBuffer;
    LONG cbAlign;
    LONG cbPrefix;
};

enum QualityMessageType { Famine = 0, Flood = 1 };
struct Quality {
    QualityMessageType Type;
    LONG Proportion;
    REFERENCE_TIME Late;
    REFERENCE_TIME TimeStamp;
};

typedef DWORD_PTR HEVENT;
typedef DWORD_PTR HSEMAPHORE;

struct IPersist : IUnknown {
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;
};

struct IMediaFilter : IPersist {
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Pause)() PURE;
    STDMETHOD(Run)(REFERENCE_TIME start) PURE;
    // VFW_S_STATE_INTERMEDIATE while a transition has not finished within `timeout_ms`.
    STDMETHOD(GetState)(DWORD timeout_ms, FILTER_STATE* state) PURE;
    STDMETHOD(SetSyncSource)(IReferenceClock* clock) PURE;
    STDMETHOD(GetSyncSource)(IReferenceClock** clock) PURE;
};

struct IBaseFilter : IMediaFilter {
    STDMETHOD(EnumPins)(IEnumPins** pins) PURE;
    STDMETHOD(FindPin)(LPCWSTR id, IPin** pin) PURE;
    STDMETHOD(QueryFilterInfo)(FILTER_INFO* info) PURE;
    // The graph calls this when it takes (graph, name) or drops (NULL, NULL) the filter. The filter keeps
    // no reference on the graph: the graph owns the filter.
    STDMETHOD(JoinFilterGraph)(IFilterGraph* graph, LPCWSTR name) PURE;
    STDMETHOD(QueryVendorInfo)(LPWSTR* vendor_info) PURE;
};

struct IPin : IUnknown {
    // Called on an output pin; `type` may be NULL or partly specified.
    STDMETHOD(Connect)(IPin* receive_pin, const AM_MEDIA_TYPE* type) PURE;
    // Called on an input pin by the output pin that connects to it.
    STDMETHOD(ReceiveConnection)(IPin* connector, const AM_MEDIA_TYPE* type) PURE;
    // Breaks this side only: S_OK, S_FALSE when it was not connected, VFW_E_NOT_STOPPED while active.
    STDMETHOD(Disconnect)() PURE;
    STDMETHOD(ConnectedTo)(IPin** pin) PURE;
    STDMETHOD(ConnectionMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(QueryPinInfo)(PIN_INFO* info) PURE;
    STDMETHOD(QueryDirection)(PIN_DIRECTION* direction) PURE;
    STDMETHOD(QueryId)(LPWSTR* id) PURE;
    STDMETHOD(QueryAccept)(const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(EnumMediaTypes)(IEnumMediaTypes** types) PURE;
    STDMETHOD(QueryInternalConnections)(IPin** pins, ULONG* count) PURE;
    STDMETHOD(EndOfStream)() PURE;
    STDMETHOD(BeginFlush)() PURE;
    STDMETHOD(EndFlush)() PURE;
    STDMETHOD(NewSegment)(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) PURE;
};

struct IEnumPins : IUnknown {
    // S_FALSE when fewer than `count` were left; VFW_E_ENUM_OUT_OF_SYNC when the pins changed (Reset then).
    STDMETHOD(Next)(ULONG count, IPin** pins, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumPins** clone) PURE;
};

struct IEnumMediaTypes : IUnknown {
    // Each type is CreateMediaType'd: free with DeleteMediaType.
    STDMETHOD(Next)(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumMediaTypes** clone) PURE;
};

struct IEnumFilters : IUnknown {
    STDMETHOD(Next)(ULONG count, IBaseFilter** filters, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFilters** clone) PURE;
};

struct IEnumGUID : IUnknown {
    STDMETHOD(Next)(ULONG count, GUID* guids, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumGUID** clone) PURE;
};

struct IMediaSample : IUnknown {
    STDMETHOD(GetPointer)(BYTE** buffer) PURE;
    STDMETHOD_(LONG, GetSize)() PURE;
    // VFW_E_SAMPLE_TIME_NOT_SET without times.
    STDMETHOD(GetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) PURE;
    // NULL start clears the times.
    STDMETHOD(SetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) PURE;
    STDMETHOD(IsSyncPoint)() PURE;
    STDMETHOD(SetSyncPoint)(BOOL sync_point) PURE;
    STDMETHOD(IsPreroll)() PURE;
    STDMETHOD(SetPreroll)(BOOL preroll) PURE;
    STDMETHOD_(LONG, GetActualDataLength)() PURE;
    STDMETHOD(SetActualDataLength)(LONG length) PURE;
    // S_FALSE and NULL when the type did not change since the last sample.
    STDMETHOD(GetMediaType)(AM_MEDIA_TYPE** type) PURE;
    STDMETHOD(SetMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(IsDiscontinuity)() PURE;
    STDMETHOD(SetDiscontinuity)(BOOL discontinuity) PURE;
    STDMETHOD(GetMediaTime)(LONGLONG* start, LONGLONG* end) PURE;
    STDMETHOD(SetMediaTime)(LONGLONG* start, LONGLONG* end) PURE;
};

constexpr DWORD AM_GBF_PREVFRAMESKIPPED = 1;
constexpr DWORD AM_GBF_NOTASYNCPOINT = 2;
constexpr DWORD AM_GBF_NOWAIT = 4;

struct IMemAllocator : IUnknown {
    // VFW_E_ALREADY_COMMITTED while committed; VFW_E_BADALIGN for an alignment that is not a power of two.
    STDMETHOD(SetProperties)(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) PURE;
    STDMETHOD(GetProperties)(ALLOCATOR_PROPERTIES* properties) PURE;
    // VFW_E_SIZENOTSET before SetProperties.
    STDMETHOD(Commit)() PURE;
    // Wakes every GetBuffer waiter (VFW_E_NOT_COMMITTED); memory goes when the last sample comes back.
    STDMETHOD(Decommit)() PURE;
    // Blocks until a sample is free (with AM_GBF_NOWAIT: VFW_E_TIMEOUT instead of blocking);
    // VFW_E_NOT_COMMITTED when not committed or decommitted while waiting.
    STDMETHOD(GetBuffer)(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) PURE;
    // Called by a sample whose last reference went.
    STDMETHOD(ReleaseBuffer)(IMediaSample* sample) PURE;
};

struct IMemInputPin : IUnknown {
    STDMETHOD(GetAllocator)(IMemAllocator** allocator) PURE;
    STDMETHOD(NotifyAllocator)(IMemAllocator* allocator, BOOL read_only) PURE;
    STDMETHOD(GetAllocatorRequirements)(ALLOCATOR_PROPERTIES* properties) PURE;
    // Called on the upstream streaming thread; may block (renderers hold it until the sample is due).
    STDMETHOD(Receive)(IMediaSample* sample) PURE;
    STDMETHOD(ReceiveMultiple)(IMediaSample** samples, LONG count, LONG* processed) PURE;
    STDMETHOD(ReceiveCanBlock)() PURE;
};

struct IReferenceClock : IUnknown {
    STDMETHOD(GetTime)(REFERENCE_TIME* time) PURE;
    // Sets `event` (an event HANDLE) once the clock reaches base + offset.
    STDMETHOD(AdviseTime)(REFERENCE_TIME base, REFERENCE_TIME offset, HEVENT event, DWORD_PTR* cookie) PURE;
    // Releases the semaphore-like `event` (an auto-reset event HANDLE here) every `period` from `start`.
    STDMETHOD(AdvisePeriodic)(REFERENCE_TIME start, REFERENCE_TIME period, HSEMAPHORE event, DWORD_PTR* cookie) PURE;
    STDMETHOD(Unadvise)(DWORD_PTR cookie) PURE;
};

struct IQualityControl : IUnknown {
    STDMETHOD(Notify)(IBaseFilter* self, Quality quality) PURE;
    STDMETHOD(SetSink)(IQualityControl* sink) PURE;
};

constexpr ULONG AM_FILTER_MISC_FLAGS_IS_RENDERER = 0x1;
constexpr ULONG AM_FILTER_MISC_FLAGS_IS_SOURCE = 0x2;

struct IAMFilterMiscFlags : IUnknown {
    STDMETHOD_(ULONG, GetMiscFlags)() PURE;
};

struct IMediaEventSink : IUnknown {
    STDMETHOD(Notify)(LONG event_code, LONG_PTR param1, LONG_PTR param2) PURE;
};

// Seeking.
enum AM_SEEKING_SeekingFlags {
    AM_SEEKING_NoPositioning = 0x0,
    AM_SEEKING_AbsolutePositioning = 0x1,
    AM_SEEKING_RelativePositioning = 0x2,
    AM_SEEKING_IncrementalPositioning = 0x3,
    AM_SEEKING_PositioningBitsMask = 0x3,
    AM_SEEKING_SeekToKeyFrame = 0x4,
    AM_SEEKING_ReturnTime = 0x8,
    AM_SEEKING_Segment = 0x10,
    AM_SEEKING_NoFlush = 0x20,
};
enum AM_SEEKING_SEEKING_CAPABILITIES {
    AM_SEEKING_CanSeekAbsolute = 0x1,
    AM_SEEKING_CanSeekForwards = 0x2,
    AM_SEEKING_CanSeekBackwards = 0x4,
    AM_SEEKING_CanGetCurrentPos = 0x8,
    AM_SEEKING_CanGetStopPos = 0x10,
    AM_SEEKING_CanGetDuration = 0x20,
    AM_SEEKING_CanPlayBackwards = 0x40,
    AM_SEEKING_CanDoSegments = 0x80,
    AM_SEEKING_Source = 0x100,
};

inline constexpr GUID TIME_FORMAT_NONE = GUID_NULL;
inline constexpr GUID TIME_FORMAT_FRAME = {
    0x7B785570, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};
inline constexpr GUID TIME_FORMAT_SAMPLE = {
    0x7B785572, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};
inline constexpr GUID TIME_FORMAT_MEDIA_TIME = {
    0x7B785574, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};

struct IMediaSeeking : IUnknown {
    STDMETHOD(GetCapabilities)(DWORD* capabilities) PURE;
    STDMETHOD(CheckCapabilities)(DWORD* capabilities) PURE;
    STDMETHOD(IsFormatSupported)(const GUID* format) PURE;
    STDMETHOD(QueryPreferredFormat)(GUID* format) PURE;
    STDMETHOD(GetTimeFormat)(GUID* format) PURE;
    STDMETHOD(IsUsingTimeFormat)(const GUID* format) PURE;
    STDMETHOD(SetTimeFormat)(const GUID* format) PURE;
    STDMETHOD(GetDuration)(LONGLONG* duration) PURE;
    STDMETHOD(GetStopPosition)(LONGLONG* stop) PURE;
    STDMETHOD(GetCurrentPosition)(LONGLONG* current) PURE;
    STDMETHOD(ConvertTimeFormat)
    (LONGLONG* target, const GUID* target_format, LONGLONG source, const GUID* source_format) PURE;
    STDMETHOD(SetPositions)(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) PURE;
    STDMETHOD(GetPositions)(LONGLONG* current, LONGLONG* stop) PURE;
    STDMETHOD(GetAvailable)(LONGLONG* earliest, LONGLONG* latest) PURE;
    STDMETHOD(SetRate)(double rate) PURE;
    STDMETHOD(GetRate)(double* rate) PURE;
    STDMETHOD(GetPreroll)(LONGLONG* preroll) PURE;
};

// The graph.
struct IFilterGraph : IUnknown {
    // The graph keeps one reference. A name already taken gets a number appended (VFW_S_DUPLICATE_NAME).
    STDMETHOD(AddFilter)(IBaseFilter* filter, LPCWSTR name) PURE;
    // Disconnects its pins first. Only while stopped.
    STDMETHOD(RemoveFilter)(IBaseFilter* filter) PURE;
    STDMETHOD(EnumFilters)(IEnumFilters** filters) PURE;
    STDMETHOD(FindFilterByName)(LPCWSTR name, IBaseFilter** filter) PURE;
    // Connects exactly these two pins, no filters added.
    STDMETHOD(ConnectDirect)(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(Reconnect)(IPin* pin) PURE;
    STDMETHOD(Disconnect)(IPin* pin) PURE;
    STDMETHOD(SetDefaultSyncSource)() PURE;
};

struct IGraphBuilder : IFilterGraph {
    // Direct first, then through one intermediate filter (from the graph, then the mapper).
    STDMETHOD(Connect)(IPin* output, IPin* input) PURE;
    // Connects the output pin onward until every stream ends in a renderer.
    STDMETHOD(Render)(IPin* output) PURE;
    STDMETHOD(RenderFile)(LPCWSTR file, LPCWSTR play_list) PURE;
    STDMETHOD(AddSourceFilter)(LPCWSTR file, LPCWSTR filter_name, IBaseFilter** filter) PURE;
    STDMETHOD(SetLogFile)(DWORD_PTR file) PURE;
    STDMETHOD(Abort)() PURE;
    STDMETHOD(ShouldOperationContinue)() PURE;
};

constexpr DWORD AM_RENDEREX_RENDERTOEXISTINGRENDERERS = 0x01;

struct IFilterGraph2 : IGraphBuilder {
    STDMETHOD(AddSourceFilterForMoniker)(IUnknown* moniker, IUnknown* context, LPCWSTR name, IBaseFilter** filter) PURE;
    STDMETHOD(ReconnectEx)(IPin* pin, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(RenderEx)(IPin* output, DWORD flags, DWORD* context) PURE;
};

// Filters a source can be found by for RenderFile: a file source implements this.
struct IFileSourceFilter : IUnknown {
    STDMETHOD(Load)(LPCWSTR file, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(GetCurFile)(LPWSTR* file, AM_MEDIA_TYPE* type) PURE;
};

// The filter mapper. Registered filters are found by category, merit and media types.
constexpr DWORD MERIT_PREFERRED = 0x800000;
constexpr DWORD MERIT_NORMAL = 0x600000;
constexpr DWORD MERIT_UNLIKELY = 0x400000;
constexpr DWORD MERIT_DO_NOT_USE = 0x200000;
constexpr DWORD MERIT_SW_COMPRESSOR = 0x100000;
constexpr DWORD MERIT_HW_COMPRESSOR = 0x100050;

struct REGPINTYPES {
    const CLSID* clsMajorType;
    const CLSID* clsMinorType;
};

struct REGFILTERPINS {
    LPCWSTR strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    LPCWSTR strConnectsToPin;
    UINT nMediaTypes;
    const REGPINTYPES* lpMediaType;
};

struct REGFILTER2 {
    DWORD dwVersion; // 1: the pins are REGFILTERPINS
    DWORD dwMerit;
    ULONG cPins;
    const REGFILTERPINS* rgPins;
};

struct IFilterMapper2 : IUnknown {
    STDMETHOD(CreateCategory)(REFCLSID category, DWORD merit, LPCWSTR description) PURE;
    // Replaces an earlier registration of the same class in the same category.
    STDMETHOD(RegisterFilter)
    (REFCLSID clsid, LPCWSTR name, IUnknown** moniker, const CLSID* category, LPCOLESTR instance,
     const REGFILTER2* filter) PURE;
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when it was not registered.
    STDMETHOD(UnregisterFilter)(const CLSID* category, LPCOLESTR instance, REFCLSID clsid) PURE;
    // The class ids of registered filters with merit >= `merit_at_least`, best merit first (registration order
    // among equals), that have an input pin accepting one of `input_types` (major, sub pairs; GUID_NULL
    // matches anything) when `input_needed`, and, when `render_only`, a rendered input pin.
    STDMETHOD(EnumMatchingFilters)
    (IEnumGUID** found, DWORD flags, BOOL exact_match, DWORD merit_at_least, BOOL input_needed, DWORD input_type_count,
     const GUID* input_types, const void* input_medium, const GUID* input_category, BOOL render_only,
     BOOL output_needed, DWORD output_type_count, const GUID* output_types, const void* output_medium,
     const GUID* output_category) PURE;
};

// Setup data a filter may describe itself with.
struct IAMovieSetup : IUnknown {
    STDMETHOD(Register)() PURE;
    STDMETHOD(Unregister)() PURE;
};

// Interface ids.
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumGUID = {0x0002E000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPin = {0x56A86891, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumPins = {0x56A86892, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumFilters = {0x56A86893, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBaseFilter = {0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IReferenceClock = {
    0x56A86897, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaFilter = {0x56A86899, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaSample = {0x56A8689A, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMemAllocator = {0x56A8689C, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMemInputPin = {0x56A8689D, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IFilterGraph = {0x56A8689F, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumMediaTypes = {
    0x89C31040, 0x846B, 0x11CE, {0x97, 0xD3, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr IID IID_IMediaEventSink = {
    0x56A868A2, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IQualityControl = {
    0x56A868A5, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IFileSourceFilter = {
    0x56A868A6, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IGraphBuilder = {0x56A868A9, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaSeeking = {0x36B73880, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
inline constexpr IID IID_IFilterGraph2 = {0x36B73882, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
inline constexpr IID IID_IAMFilterMiscFlags = {
    0x2DD74950, 0xA890, 0x11D1, {0xAB, 0xE8, 0x00, 0xA0, 0xC9, 0x05, 0xF3, 0x75}};
inline constexpr IID IID_IFilterMapper2 = {
    0xB79BB0B0, 0x33C1, 0x11D1, {0xAB, 0xE1, 0x00, 0xA0, 0xC9, 0x05, 0xF3, 0x75}};
inline constexpr IID IID_IAMovieSetup = {0xA3D8CEC0, 0x7E5A, 0x11CF, {0xBB, 0xC5, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x20}};
