/*
 * Implements a reference-counted media sample whose state is a borrowed buffer, two lengths, a
 * flag word and an optional media type. Setters record in m_dwFlags which optional values are
 * present, and the getters test those bits before reading the fields behind them. The last Release
 * wipes this per-use state and passes the object back to its allocator. Only the reference count
 * is atomic; the other fields have no lock here.
 */
#include <platform/dshow/CMediaSample.h>

CMediaSample::CMediaSample(const char* name, IMemAllocator* allocator, HRESULT*, BYTE* buffer, LONG length)
    : m_pName(name), m_pBuffer(buffer), m_lActual(length), m_cbBuffer(length), m_pAllocator(allocator)
{
}

CMediaSample::~CMediaSample()
{
    DeleteMediaType(m_pMediaType);
}

STDMETHODIMP CMediaSample::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSample || iid == IID_IUnknown) {
        *object = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CMediaSample::Release()
{
    // Kept in a local because the member must not be read again once the allocator has the sample
    // back.
    const LONG count = --m_cRef;
    if (count == 0) {
        // Has to come before the hand-back, so that the next user does not inherit flags, a media
        // type or a shortened data length.
        ResetProperties();
        // The allocator may delete the sample here (decommitted, last one back): touch nothing after.
        m_pAllocator->ReleaseBuffer(this);
    }
    return static_cast<ULONG>(count);
}

HRESULT CMediaSample::SetFlag(DWORD flag, BOOL on)
{
    m_dwFlags = on ? (m_dwFlags | flag) : (m_dwFlags & ~flag);
    return S_OK;
}

HRESULT CMediaSample::HasFlag(DWORD flag) const
{
    // S_FALSE is a success code as well, so callers must compare with S_OK; SUCCEEDED holds for
    // both answers.
    return (m_dwFlags & flag) ? S_OK : S_FALSE;
}

void CMediaSample::ResetProperties()
{
    // This alone invalidates the times: the old values stay in their fields, but GetTime and
    // GetMediaTime refuse to return them.
    m_dwFlags = 0;
    m_lActual = m_cbBuffer;
    DeleteMediaType(m_pMediaType);
    m_pMediaType = nullptr;
}

HRESULT CMediaSample::SetPointer(BYTE* buffer, LONG length)
{
    if (length < 0)
        return E_INVALIDARG;
    if (!buffer && length > 0)
        return E_POINTER;
    m_pBuffer = buffer;
    m_cbBuffer = length;
    m_lActual = length;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_pBuffer;
    return S_OK;
}

STDMETHODIMP_(LONG) CMediaSample::GetSize()
{
    return m_cbBuffer;
}

// A sample with a start but no stop reports the shortest possible span: start 1000 gives end 1001.
STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end)
{
    if (!start || !end)
        return E_POINTER;
    if (!(m_dwFlags & Sample_TimeValid))
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_Start;
    *end = (m_dwFlags & Sample_StopValid) ? m_End : m_Start + 1;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end)
{
    // Both bits go first, so a null start leaves no time at all and a null end cannot leave an
    // earlier stop time valid.
    m_dwFlags &= ~(Sample_TimeValid | Sample_StopValid);
    if (!start)
        return S_OK;
    m_Start = *start;
    m_dwFlags |= Sample_TimeValid;
    if (end) {
        m_End = *end;
        m_dwFlags |= Sample_StopValid;
    }
    return S_OK;
}

STDMETHODIMP CMediaSample::IsSyncPoint()
{
    return HasFlag(Sample_SyncPoint);
}

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL sync_point)
{
    return SetFlag(Sample_SyncPoint, sync_point);
}

STDMETHODIMP CMediaSample::IsPreroll()
{
    return HasFlag(Sample_Preroll);
}

STDMETHODIMP CMediaSample::SetPreroll(BOOL preroll)
{
    return SetFlag(Sample_Preroll, preroll);
}

STDMETHODIMP_(LONG) CMediaSample::GetActualDataLength()
{
    return m_lActual;
}

STDMETHODIMP CMediaSample::SetActualDataLength(LONG length)
{
    // The data length may be anything from 0 to the buffer size; a negative value gets the same
    // error as one that is too large.
    if (length < 0 || length > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    m_lActual = length;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** type)
{
    if (!type)
        return E_POINTER;
    // S_FALSE with a null type means the format has not changed. Otherwise the caller receives a
    // deep copy and must free it with DeleteMediaType.
    if (!(m_dwFlags & Sample_TypeChanged) || !m_pMediaType) {
        *type = nullptr;
        return S_FALSE;
    }
    *type = CreateMediaType(m_pMediaType);
    return *type ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* type)
{
    // The old type is freed before the new one is copied, so running out of memory leaves the
    // sample with no type and the flag cleared.
    DeleteMediaType(m_pMediaType);
    m_pMediaType = nullptr;
    if (!type) {
        m_dwFlags &= ~Sample_TypeChanged;
        return S_OK;
    }
    m_pMediaType = CreateMediaType(type);
    if (!m_pMediaType) {
        m_dwFlags &= ~Sample_TypeChanged;
        return E_OUTOFMEMORY;
    }
    m_dwFlags |= Sample_TypeChanged;
    return S_OK;
}

STDMETHODIMP CMediaSample::IsDiscontinuity()
{
    return HasFlag(Sample_Discontinuity);
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL discontinuity)
{
    return SetFlag(Sample_Discontinuity, discontinuity);
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* end)
{
    if (!start || !end)
        return E_POINTER;
    if (!(m_dwFlags & Sample_MediaTimeValid))
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_MediaStart;
    *end = m_MediaStart + m_MediaEnd;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* end)
{
    if (!start) {
        m_dwFlags &= ~Sample_MediaTimeValid;
        return S_OK;
    }
    if (!end)
        return E_POINTER;
    m_MediaStart = *start;
    // The end is stored as a distance from the start, which GetMediaTime adds back: 100 to 150 is
    // kept as 100 and 50.
    m_MediaEnd = static_cast<LONG>(*end - *start);
    m_dwFlags |= Sample_MediaTimeValid;
    return S_OK;
}
