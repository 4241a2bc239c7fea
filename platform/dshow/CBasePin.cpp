/*
 * Carries out the pin connection handshake and answers the questions other code asks about a pin.
 * Connect takes the shared lock, refuses a pin that is already connected, and lets AgreeMediaType
 * choose whose media types are tried; TryMediaTypes walks one list and AttemptConnection makes
 * each attempt, calling ReceiveConnection on the other pin. m_Connected and m_mt describe the
 * connection together: both are filled during an attempt and both are cleared when it fails or
 * when the pin disconnects. Derived pins take part through CheckConnect, CheckMediaType,
 * SetMediaType, CompleteConnect and BreakConnect.
 */
#include <platform/dshow/CBasePin.h>

#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CEnumMediaTypes.h>

#include <algorithm>
#include <cstring>

namespace {

// The copy includes the terminating zero. The receiver owns it and frees it with CoTaskMemFree;
// null means the allocation failed.
LPWSTR copyToTaskMemory(const std::u16string& text)
{
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy)
        std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return copy;
}

} // namespace

CBasePin::CBasePin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT*, LPCWSTR pin_name,
                   PIN_DIRECTION direction)
    : CUnknown(object_name, nullptr),
      m_pName(pin_name ? pin_name : u""),
      m_dir(direction),
      m_pLock(lock),
      m_pFilter(filter)
{
}

// Only the peer's reference is dropped. A virtual call made here would not reach a derived
// BreakConnect, because the derived part is already destroyed.
CBasePin::~CBasePin()
{
    SafeRelease(m_Connected);
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), object);
    if (iid == IID_IQualityControl)
        return GetInterface(static_cast<IQualityControl*>(this), object);
    // IUnknown is inherited through more than one interface, so one fixed cast is used: COM
    // identity needs the same pointer on every query.
    if (iid == IID_IUnknown)
        return GetInterface(static_cast<IPin*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef()
{
    // An outside reference to the pin therefore keeps the whole filter alive, and releasing the
    // pin never deletes the pin by itself.
    return m_pFilter->AddRef();
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease()
{
    return m_pFilter->Release();
}

BOOL CBasePin::IsStopped() const
{
    return m_pFilter->IsStopped();
}

HRESULT CBasePin::CheckConnect(IPin* pin)
{
    PIN_DIRECTION direction;
    const HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    return direction == m_dir ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType* type)
{
    return m_mt.Set(*type) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBasePin::GetMediaType(int position, CMediaType*)
{
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::DisconnectInternal()
{
    // S_FALSE is a success code, so disconnecting an unconnected pin does not count as a failure,
    // and BreakConnect is not called.
    if (!m_Connected)
        return S_FALSE;
    // Runs while m_Connected and m_mt are still set, so a derived pin can use them. If it fails,
    // the pin stays connected.
    const HRESULT hr = BreakConnect();
    if (FAILED(hr))
        return hr;
    SafeRelease(m_Connected);
    m_mt = CMediaType();
    return S_OK;
}

STDMETHODIMP CBasePin::Connect(IPin* receive_pin, const AM_MEDIA_TYPE* type)
{
    if (!receive_pin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    // A null type becomes a default CMediaType. AgreeMediaType applies no filter when the type it
    // gets is not valid.
    const CMediaType partial = type ? CMediaType(*type) : CMediaType();
    return AgreeMediaType(receive_pin, &partial);
}

// Makes one complete attempt with one type and undoes it on failure, so TryMediaTypes can go
// straight on to its next candidate.
HRESULT CBasePin::AttemptConnection(IPin* receive_pin, const CMediaType* type)
{
    HRESULT hr = CheckConnect(receive_pin);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    hr = CheckMediaType(type);
    // Only S_OK accepts. S_FALSE is also a refusal and is turned into VFW_E_TYPE_NOT_ACCEPTED, so
    // the caller does not take it for success.
    if (hr != S_OK) {
        BreakConnect();
        return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Set before the other pin is called, so that code running inside ReceiveConnection or
    // CompleteConnect already sees this pin's peer.
    m_Connected = receive_pin;
    m_Connected->AddRef();
    hr = SetMediaType(type);
    if (SUCCEEDED(hr)) {
        hr = receive_pin->ReceiveConnection(static_cast<IPin*>(this), type);
        if (SUCCEEDED(hr)) {
            hr = CompleteConnect(receive_pin);
            if (SUCCEEDED(hr))
                return S_OK;
            // The other pin has already accepted at this point, so it must be told to let go as
            // well.
            receive_pin->Disconnect();
        }
    }
    SafeRelease(m_Connected);
    m_mt = CMediaType();
    // Here BreakConnect runs after m_Connected is cleared, unlike in DisconnectInternal, and
    // possibly without a CompleteConnect before it. Overrides have to cope with both.
    BreakConnect();
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CBasePin::TryMediaTypes(IPin* receive_pin, const CMediaType* partial, IEnumMediaTypes* enumerator)
{
    if (FAILED(enumerator->Reset()))
        return VFW_E_NO_ACCEPTABLE_TYPES;
    // Example: refusals of E_FAIL, VFW_E_NO_TRANSPORT and E_OUTOFMEMORY, in that order, end in
    // VFW_E_NO_TRANSPORT.
    HRESULT first_failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;) {
        AM_MEDIA_TYPE* candidate = nullptr;
        ULONG fetched = 0;
        if (enumerator->Next(1, &candidate, &fetched) != S_OK || fetched != 1)
            return first_failure;
        const CMediaType type(*candidate);
        // The local copy is enough from here on; freeing the candidate now covers the skip,
        // success and failure paths alike.
        DeleteMediaType(candidate);
        if (partial && !type.MatchesPartial(partial))
            continue;
        const HRESULT hr = AttemptConnection(receive_pin, &type);
        if (SUCCEEDED(hr))
            return hr;
        // The first specific refusal says more than the generic one.
        if (first_failure == VFW_E_NO_ACCEPTABLE_TYPES && hr != E_FAIL && hr != E_INVALIDARG &&
            hr != VFW_E_TYPE_NOT_ACCEPTED)
            first_failure = hr;
    }
}

HRESULT CBasePin::AgreeMediaType(IPin* receive_pin, const CMediaType* partial)
{
    if (partial->IsValid() && !partial->IsPartiallySpecified())
        return AttemptConnection(receive_pin, partial);

    HRESULT hr = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int round = 0; round < 2; ++round) {
        // With m_bTryMyTypesFirst false, round 0 uses the other pin's types and round 1 our own;
        // with it true the order is swapped.
        const bool own_types = (round == 0) == m_bTryMyTypesFirst;
        ComPtr<IEnumMediaTypes> enumerator;
        const HRESULT enum_hr =
            own_types ? EnumMediaTypes(enumerator.put()) : receive_pin->EnumMediaTypes(enumerator.put());
        if (FAILED(enum_hr) || !enumerator)
            continue;
        hr = TryMediaTypes(receive_pin, partial->IsValid() ? partial : nullptr, enumerator.get());
        if (SUCCEEDED(hr))
            return hr;
    }
    return hr;
}

// The accepting half of AttemptConnection. It undoes only this pin's state on failure; the
// connector undoes its own when it sees the error.
STDMETHODIMP CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    if (!connector || !type)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(connector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    const CMediaType offered(*type);
    hr = CheckMediaType(&offered);
    if (hr != S_OK) {
        BreakConnect();
        return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    }
    m_Connected = connector;
    m_Connected->AddRef();
    hr = SetMediaType(&offered);
    if (SUCCEEDED(hr))
        hr = CompleteConnect(connector);
    if (FAILED(hr)) {
        SafeRelease(m_Connected);
        m_mt = CMediaType();
        BreakConnect();
    }
    return hr;
}

STDMETHODIMP CBasePin::Disconnect()
{
    CAutoLock lock(m_pLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    // Breaks this side only. The peer keeps its own reference until Disconnect is called on it
    // too.
    return DisconnectInternal();
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pin)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *pin = m_Connected;
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (!m_Connected) {
        *type = CMediaType();
        type->bFixedSizeSamples = FALSE;
        type->lSampleSize = 0;
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(type, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info)
{
    if (!info)
        return E_POINTER;
    info->pFilter = m_pFilter;
    if (m_pFilter)
        m_pFilter->AddRef();
    // Longer names are cut so that the terminating zero still fits.
    const size_t length = std::min<size_t>(m_pName.size(), MAX_PIN_NAME - 1);
    std::memcpy(info->achName, m_pName.data(), length * sizeof(WCHAR));
    info->achName[length] = 0;
    info->dir = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction)
{
    if (!direction)
        return E_POINTER;
    *direction = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id)
{
    if (!id)
        return E_POINTER;
    *id = copyToTaskMemory(m_pName);
    return *id ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    const CMediaType offered(*type);
    const HRESULT hr = CheckMediaType(&offered);
    // A refusal is an answer here, not an error, so failure codes become S_FALSE.
    return FAILED(hr) ? S_FALSE : hr;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types)
{
    if (!types)
        return E_POINTER;
    *types = new CEnumMediaTypes(this, nullptr);
    (*types)->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    // By DirectShow convention this means that every input pin is connected to every output pin
    // inside the filter.
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::EndOfStream()
{
    return S_OK;
}

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    m_tStart = start;
    m_tStop = stop;
    m_dRate = rate;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::SetSink(IQualityControl* sink)
{
    CAutoLock lock(m_pLock);
    // No reference is taken, so the sink must outlive its use here or be replaced first.
    m_pQSink = sink;
    return S_OK;
}
