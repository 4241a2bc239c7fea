#include <filters/linkvale/CAudioBridgeInputPin.h>

#include <filters/linkvale/CAudioBridge.h>

#include <cstring>

CAudioBridgeInputPin::CAudioBridgeInputPin(CAudioBridge* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CAudioBridgeInputPin", filter, lock, phr, u"In", PINDIR_INPUT)
{
}

CAudioBridgeInputPin::~CAudioBridgeInputPin()
{
    SafeRelease(m_pAllocator);
}

STDMETHODIMP CAudioBridgeInputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CAudioBridgeInputPin::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (*type->Type() != MEDIATYPE_Audio || (*type->Subtype() != MEDIASUBTYPE_PCM && *type->Subtype() != MEDIASUBTYPE_WAVE))
        return E_INVALIDARG;
    if (*type->FormatType() != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The 18-byte head of the format is all the pin compares; a shorter block is no format.
    if (!type->Format() || type->FormatLength() < sizeof(WAVEFORMATEX))
        return E_INVALIDARG;
    std::memcpy(&m_wfxConnected, type->Format(), sizeof(WAVEFORMATEX));
    if (m_wfxRequired.nSamplesPerSec == 0)
        return S_OK;
    const bool same = m_wfxConnected.wFormatTag == WAVE_FORMAT_PCM &&
                      m_wfxConnected.nChannels == m_wfxRequired.nChannels &&
                      m_wfxConnected.nSamplesPerSec == m_wfxRequired.nSamplesPerSec &&
                      m_wfxConnected.wBitsPerSample == m_wfxRequired.wBitsPerSample;
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAudioBridgeInputPin::SetMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    const HRESULT hr = CBasePin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    if (!m_pSink)
        return E_FAIL;
    return CheckMediaType(&m_mt);
}

HRESULT CAudioBridgeInputPin::GetMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    return S_OK;
}

HRESULT CAudioBridgeInputPin::BreakConnect()
{
    if (m_pAllocator) {
        const HRESULT hr = m_pAllocator->Decommit();
        if (FAILED(hr))
            return hr;
        SafeRelease(m_pAllocator);
    }
    m_wfxConnected = WAVEFORMATEX{};
    return S_OK;
}

STDMETHODIMP CAudioBridgeInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    if (!m_pSink)
        return VFW_E_NO_ALLOCATOR;
    // The frame source's audio allocator: the decoded music lands in the samples the frame source sends on.
    const HRESULT hr = m_pSink->GetAllocator(allocator);
    if (FAILED(hr))
        return hr;
    (*allocator)->AddRef();
    SafeRelease(m_pAllocator);
    m_pAllocator = *allocator;
    return S_OK;
}

STDMETHODIMP CAudioBridgeInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    allocator->AddRef();
    SafeRelease(m_pAllocator);
    m_pAllocator = allocator;
    return m_pSink ? m_pSink->NotifyAllocator(allocator, readOnly) : VFW_E_NOT_CONNECTED;
}

void CAudioBridgeInputPin::SetSink(IAudioComplex* sink)
{
    m_pSink = ComPtr<IAudioComplex>(sink);
}
