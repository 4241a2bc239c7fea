// Test filters: a source whose worker thread pushes numbered frames, and a renderer that records them.
#pragma once

#include <platform/dshow/CMediaTimeSeeking.h>
#include <platform/dshow/DShow.h>
#include <platform/dshow/StreamWorker.h>

#include <mutex>
#include <vector>

// In units of 100 ns, so a frame lasts 40 ms and the default 100 frames last 40000000, or four
// seconds.
inline constexpr REFERENCE_TIME kFrameTime = 400000; // 25 frames a second

// The test class ids differ only in the last byte. TestConverter uses 0x04 of the same series, so
// a new filter needs another value.
inline constexpr CLSID CLSID_TestSource = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
inline constexpr CLSID CLSID_TestRenderer = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
inline constexpr CLSID CLSID_TestFileSource = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};

// A frame: its number in the first four bytes.
CMediaType TestVideoType();

class TestSource;

// An output pin that runs its own thread between Active and Inactive and answers seeking itself. A
// seek made while the thread runs restarts it at the new frame.
class TestSourcePin : public CBaseOutputPin, public CMediaTimeSeeking {
public:
    TestSourcePin(TestSource* filter, CCritSec* lock, LONG frame_count);
    ~TestSourcePin() override;

    // Both bases derive from IUnknown; the macro supplies the one set of its methods that serves
    // them and forwards to the owner.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // IMediaSeeking: absolute positions in media time, at frame boundaries.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    // Equal to the duration, since SetPositions takes no stop position.
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    // Frames are stamped for normal speed only, so any other rate is refused.
    STDMETHODIMP SetRate(double rate) override { return rate == 1.0 ? S_OK : E_INVALIDARG; }
    STDMETHODIMP GetRate(double* rate) override
    {
        *rate = 1.0;
        return S_OK;
    }
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override
    {
        *preroll = 0;
        return S_OK;
    }

    // Counts the absolute seeks accepted, whether or not the pin was streaming.
    int seeks() const { return m_seeks; }

private:
    // The worker: numbered frames from the first until the count, then the end of stream.
    void Stream();
    void StartWorker();
    // Called on deactivation, during a seek and from the destructor, so it must cope with a worker
    // that is not running.
    void StopWorker();

    LONG m_frameCount;
    // Atomic because the worker and position queries read it from different threads. SetPositions
    // changes it only while no worker runs.
    std::atomic<LONG> m_firstFrame{0};
    std::atomic<int> m_seeks{0};
    // Declared last, so it is destroyed before the fields its thread reads.
    StreamWorker m_worker;
};

// A source filter with a single output pin. The class id given to the constructor decides whether
// it also shows IFileSourceFilter.
class TestSource : public CBaseFilter, public IAMFilterMiscFlags, public IFileSourceFilter {
public:
    explicit TestSource(LPUNKNOWN outer = nullptr, LONG frame_count = 100, REFCLSID clsid = CLSID_TestSource);
    ~TestSource() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }
    // Accepts any file name ending in ".test"; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) otherwise.
    STDMETHODIMP Load(LPCWSTR file, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPWSTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

    int GetPinCount() override { return 1; }
    // The pointer is lent, without a reference added; the filter keeps ownership.
    CBasePin* GetPin(int n) override { return n == 0 ? m_pin : nullptr; }
    TestSourcePin* pin() { return m_pin; }

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CreateFileInstance(LPUNKNOWN outer, HRESULT* phr);

private:
    // Shared with the pin, which receives its address in the constructor.
    CCritSec m_lock;
    // Owned; created in the constructor and deleted in the destructor.
    TestSourcePin* m_pin;
};

// Accepts video of any subtype and keeps two records: samples rendered, and first samples received
// while paused.
class TestRenderer : public CBaseRenderer {
public:
    explicit TestRenderer(LPUNKNOWN outer = nullptr);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;

    // The times are the sample's own, so with TestSource they restart from 0 after a seek.
    struct Shown {
        LONG frame;
        REFERENCE_TIME start;
        REFERENCE_TIME end;
    };
    std::vector<Shown> rendered();
    std::vector<Shown> posters();

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);

private:
    static Shown describe(IMediaSample* sample);

    // Guards both lists, which the streaming side fills while a test reads them.
    std::mutex m_lock;
    std::vector<Shown> m_rendered;
    std::vector<Shown> m_posters;
};
