#include <filters/imagefount/CImagefountOutputPin.h>

#include <filters/common/VideoTypes.h>
#include <filters/imagefount/CImagefount.h>

#include <algorithm>
#include <limits>

namespace {

// t snapped down to the start of its frame, in 128 bits so an unbounded stop cannot overflow.
REFERENCE_TIME SnapToFrame(REFERENCE_TIME t, LONGLONG rate, LONGLONG scale)
{
    const __int128 frames = static_cast<__int128>(t) * rate / scale;
    return static_cast<REFERENCE_TIME>(frames * scale / rate);
}

} // namespace

CImagefountOutputPin::CImagefountOutputPin(CImagefount* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CImagefountOutputPin", filter, lock, phr, u"Out", PINDIR_OUTPUT), m_pFilter(filter)
{
    m_bTryMyTypesFirst = true;
}

CImagefountOutputPin::~CImagefountOutputPin()
{
    // The pixels are the engine's: forget them instead of releasing them.
    m_Bitmap.Zero();
    SafeRelease(m_pAllocator);
    SafeRelease(m_pInputPin);
}

STDMETHODIMP CImagefountOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CImagefountOutputPin::CheckMediaType(const CMediaType* type)
{
    return CheckRgb32VideoType(type);
}

HRESULT CImagefountOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    const REFERENCE_TIME time_per_frame = m_llRate > 0 ? m_llScale / m_llRate : 0;
    return SetRgb32VideoType(type, m_Bitmap.Width(), m_Bitmap.Height(), time_per_frame);
}

HRESULT CImagefountOutputPin::CompleteConnect(IPin* receive_pin)
{
    // Only a pin of the family takes frames as this pin delivers them (one shared buffer, no clock).
    if (!AnswersFamilyMarker(receive_pin))
        return E_UNEXPECTED;
    HRESULT hr = receive_pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr))
        return hr;
    hr = m_pInputPin->GetAllocator(&m_pAllocator);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES request{1, m_nPixels * 4, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    hr = m_pAllocator->SetProperties(&request, &actual);
    if (FAILED(hr))
        return hr;
    hr = m_pInputPin->NotifyAllocator(m_pAllocator, FALSE);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CImagefountOutputPin::BreakConnect()
{
    HRESULT hr = S_OK;
    if (m_pAllocator) {
        hr = m_pAllocator->Decommit();
        SafeRelease(m_pAllocator);
    }
    SafeRelease(m_pInputPin);
    return FAILED(hr) ? hr : S_OK;
}

void CImagefountOutputPin::SetFrameRate(LONGLONG rate, LONGLONG scale)
{
    m_llRate = rate;
    m_llScale = scale;
}

int CImagefountOutputPin::SetBitmap(const CBitMapEx* bitmap)
{
    if (bitmap)
        m_Bitmap.ShareFrom(*bitmap);
    else
        m_Bitmap.Zero();
    const INT pixels = m_Bitmap.Size();
    const int changed = pixels != m_nPixels ? 1 : 0;
    m_nPixels = pixels;
    return changed;
}

STDMETHODIMP CImagefountOutputPin::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    return (*capabilities & ~kCapabilities) == 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CImagefountOutputPin::IsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CImagefountOutputPin::QueryPreferredFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetTimeFormat(GUID* format)
{
    return QueryPreferredFormat(format);
}

STDMETHODIMP CImagefountOutputPin::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

STDMETHODIMP CImagefountOutputPin::SetTimeFormat(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CImagefountOutputPin::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *duration = m_rtDuration;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *stop = m_rtStop;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop,
                                                DWORD stop_flags)
{
    const DWORD current_positioning = current_flags & AM_SEEKING_PositioningBitsMask;
    const DWORD stop_positioning = stop_flags & AM_SEEKING_PositioningBitsMask;
    if (current_flags != 0 && current_positioning != AM_SEEKING_AbsolutePositioning &&
        current_positioning != AM_SEEKING_RelativePositioning)
        return E_INVALIDARG;
    if ((stop_flags & ~DWORD{AM_SEEKING_PositioningBitsMask}) != 0)
        return E_INVALIDARG;
    if ((current_positioning != 0 && !current) || (stop_positioning != 0 && !stop))
        return E_POINTER;

    CAutoLock lock(m_pLock);
    // FIXME: a seek while the stream runs restarts the delivery worker, which is not built yet.
    if (!m_pFilter->IsStopped())
        return VFW_E_NOT_STOPPED;
    if (current_positioning == AM_SEEKING_AbsolutePositioning)
        m_rtCurrent = *current;
    else if (current_positioning == AM_SEEKING_RelativePositioning)
        m_rtCurrent += *current;
    if (stop_positioning == AM_SEEKING_AbsolutePositioning)
        m_rtStop = *stop;
    else if (stop_positioning == AM_SEEKING_RelativePositioning)
        m_rtStop += *stop;
    else if (stop_positioning == AM_SEEKING_IncrementalPositioning)
        m_rtStop = m_rtCurrent + *stop;

    // Without a frame rate there are no frames to snap to: the positions stay as given.
    if (m_llRate > 0 && m_llScale > 0) {
        m_rtCurrent = SnapToFrame(m_rtCurrent, m_llRate, m_llScale);
        m_rtStop = SnapToFrame(m_rtStop, m_llRate, m_llScale);
    }
    m_rtDuration = m_rtStop - m_rtCurrent;
    m_nFrame = 0;
    const __int128 last = m_llRate > 0 && m_llScale > 0 ? static_cast<__int128>(m_rtDuration) * m_llRate / m_llScale : 0;
    m_nLastFrame = static_cast<LONG>(std::min<__int128>(last, std::numeric_limits<LONG>::max()));
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (current)
        *current = m_rtCurrent;
    if (stop)
        *stop = m_rtStop;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = m_rtDuration;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CImagefountOutputPin::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
