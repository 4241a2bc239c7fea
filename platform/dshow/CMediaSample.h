// A media sample over a buffer it does not own. Its reference count runs from 0 (free, in its allocator)
// to 1 when handed out; the last Release gives it back to the allocator instead of deleting it.
#pragma once

#include <platform/dshow/CMediaType.h>
#include <platform/dshow/Interfaces.h>

#include <atomic>

class TOVARI_EXPORT CMediaSample : public IMediaSample {
public:
    // `allocator` gets the sample back on its last Release; it is not counted by the sample.
    CMediaSample(const char* name, IMemAllocator* allocator, HRESULT* phr, BYTE* buffer = nullptr, LONG length = 0);
    ~CMediaSample() override;
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // Points the sample at other memory (no copy); E_POINTER for NULL with a length, E_INVALIDARG below 0.
    HRESULT SetPointer(BYTE* buffer, LONG length);

    STDMETHODIMP GetPointer(BYTE** buffer) override;
    STDMETHODIMP_(LONG) GetSize() override;
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL sync_point) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL preroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG length) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL discontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* end) override;
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* end) override;

    // Clears times, flags and the media type; the allocator calls this when the sample comes back.
    void ResetProperties();

    enum Flags : DWORD {
        Sample_SyncPoint = 0x01,
        Sample_Preroll = 0x02,
        Sample_Discontinuity = 0x04,
        Sample_TypeChanged = 0x08,
        Sample_TimeValid = 0x10,
        Sample_MediaTimeValid = 0x20,
        Sample_StopValid = 0x100,
    };

protected:
    HRESULT SetFlag(DWORD flag, BOOL on);
    HRESULT HasFlag(DWORD flag) const;

    const char* m_pName;
    DWORD m_dwFlags = 0;
    BYTE* m_pBuffer;
    LONG m_lActual;
    LONG m_cbBuffer;
    IMemAllocator* m_pAllocator;
    REFERENCE_TIME m_Start = 0;
    REFERENCE_TIME m_End = 0;
    LONGLONG m_MediaStart = 0;
    LONG m_MediaEnd = 0;
    AM_MEDIA_TYPE* m_pMediaType = nullptr;
    std::atomic<LONG> m_cRef{0};
};
