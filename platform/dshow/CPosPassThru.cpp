/*
 * Forwards seeking calls from a filter's input pin to the pin it is connected to. Each call looks
 * up the peer's IMediaSeeking afresh through GetPeerSeeking, so nothing is cached and a
 * reconnected pin is picked up at the next call. Position calls are offered through the
 * CMediaPosition base, which is given this same object as its seeking interface.
 */
#include <platform/dshow/CPosPassThru.h>

#include <platform/com/ComPtr.h>

CPosPassThru::CPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* phr, IPin* pin)
    : CUnknown(name, outer), m_pPin(pin)
{
    // The object is still constructed with a null pin, and GetPeerSeeking uses the pin unchecked,
    // so the creator must look at `phr` before using it.
    if (!pin && phr)
        *phr = E_POINTER;
}

STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Each cast selects the base whose method table the caller expects; the two interfaces sit at
    // different addresses within the object.
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    if (iid == IID_IMediaPosition)
        return GetInterface(static_cast<IMediaPosition*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

// Any ConnectedTo failure is reported as not connected, and any failed query as E_NOTIMPL, so
// callers see just these two errors from the lookup itself.
HRESULT CPosPassThru::GetPeerSeeking(IMediaSeeking** seeking)
{
    *seeking = nullptr;
    ComPtr<IPin> connected;
    if (FAILED(m_pPin->ConnectedTo(connected.put())))
        return VFW_E_NOT_CONNECTED;
    return FAILED(connected->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking))) ? E_NOTIMPL : S_OK;
}

// Declares locals and ends in a return, so it can be used once per function and nothing after it
// would run. The peer's own result is returned unchanged, and `peer` keeps the interface
// referenced during the call.
#define TOVARI_PASS_SEEKING(call)                       \
    ComPtr<IMediaSeeking> peer;                         \
    const HRESULT peer_hr = GetPeerSeeking(peer.put()); \
    if (FAILED(peer_hr))                                \
        return peer_hr;                                 \
    return peer->call

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* capabilities)
{
    TOVARI_PASS_SEEKING(GetCapabilities(capabilities));
}
STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* capabilities)
{
    TOVARI_PASS_SEEKING(CheckCapabilities(capabilities));
}
// Format questions go to the peer as well, because the formats that count are those the upstream
// object accepts.
STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* format)
{
    TOVARI_PASS_SEEKING(IsFormatSupported(format));
}
STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* format)
{
    TOVARI_PASS_SEEKING(QueryPreferredFormat(format));
}
STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* format)
{
    TOVARI_PASS_SEEKING(GetTimeFormat(format));
}
STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* format)
{
    TOVARI_PASS_SEEKING(IsUsingTimeFormat(format));
}
STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* format)
{
    TOVARI_PASS_SEEKING(SetTimeFormat(format));
}
STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* duration)
{
    TOVARI_PASS_SEEKING(GetDuration(duration));
}
STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* stop)
{
    TOVARI_PASS_SEEKING(GetStopPosition(stop));
}
// CRendererPosPassThru overrides this one and falls back to it when it has no position of its own.
STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* current)
{
    TOVARI_PASS_SEEKING(GetCurrentPosition(current));
}
STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                             const GUID* source_format)
{
    TOVARI_PASS_SEEKING(ConvertTimeFormat(target, target_format, source, source_format));
}
// The pointers are passed on as they are, so whatever the peer writes back through them reaches
// the caller directly.
STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags)
{
    TOVARI_PASS_SEEKING(SetPositions(current, current_flags, stop, stop_flags));
}
STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    TOVARI_PASS_SEEKING(GetPositions(current, stop));
}
STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    TOVARI_PASS_SEEKING(GetAvailable(earliest, latest));
}
STDMETHODIMP CPosPassThru::SetRate(double rate)
{
    TOVARI_PASS_SEEKING(SetRate(rate));
}
STDMETHODIMP CPosPassThru::GetRate(double* rate)
{
    TOVARI_PASS_SEEKING(GetRate(rate));
}
STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* preroll)
{
    TOVARI_PASS_SEEKING(GetPreroll(preroll));
}

#undef TOVARI_PASS_SEEKING
