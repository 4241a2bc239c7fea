/*
 * Puts a filter around one input pin: the object answers interface queries and hands the sink, the
 * required format and the start signal to the pin. A caller sets the sink and the format before
 * the music graph connects, runs the filter and then calls Start, which opens the pin's gate. The
 * pin may be missing, so each forwarding method tests it first.
 */
#include <filters/linkvale/CAudioBridge.h>

#include <filters/common/LogPrint.h>
#include <filters/linkvale/LinkvaleInternal.h>

#include <new>

namespace {

const AMOVIESETUP_MEDIATYPE kAudioType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};
const AMOVIESETUP_PIN kPins[] = {
    {u"In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kAudioType},
};

} // namespace

const AMOVIESETUP_FILTER CAudioBridge::kSetup = {&GUID_AudioBridge, u"Corvellan audio stream from", MERIT_DO_NOT_USE, 1,
                                                 kPins};

CUnknown* CAudioBridge::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    auto* filter = new (std::nothrow) CAudioBridge(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CAudioBridge::CAudioBridge(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter("CAudioBridge", outer, &m_Lock, GUID_AudioBridge, phr)
{
    // Without its pin the filter still exists; GetFilterPin then answers NULL.
    HRESULT hr = S_OK;
    m_pPin.reset(new (std::nothrow) CAudioBridgeInputPin(this, &m_Lock, &hr));
}

CAudioBridge::~CAudioBridge()
{
    // Members are destroyed in reverse order of declaration, which would take the pin first; the
    // position object was set up with the pin's pointer, so it has to go before it.
    m_pPosition.reset();
    m_pPin.reset();
}

STDMETHODIMP CAudioBridge::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // Tested before the null check: the marker writes nothing to object, so null is fine and no
    // reference is taken.
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IAudioBridge)
        return GetInterface(static_cast<IAudioBridge*>(this), object);
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)
        return QueryRendererPosition(m_pPosition, &m_Lock, GetOwner(), m_pPin.get(), iid, object);
    if (iid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CAudioBridge::GetPin(int n)
{
    return n == 0 ? m_pPin.get() : nullptr;
}

STDMETHODIMP_(void) CAudioBridge::SetLogCallback(LogCallback callback)
{
    SetLibraryLogCallback(callback);
}

STDMETHODIMP CAudioBridge::SetBridge(IAudioComplex* sink)
{
    if (m_pPin)
        m_pPin->SetSink(sink);
    return S_OK;
}

STDMETHODIMP_(void) CAudioBridge::SetFormat(const WAVEFORMATEX* format)
{
    // A format with a sample rate of 0 lifts the restriction, as the pin reads that as no format
    // set.
    if (m_pPin && format)
        m_pPin->SetRequiredFormat(*format);
}

STDMETHODIMP_(void) CAudioBridge::GetFormat(WAVEFORMATEX* format)
{
    if (format)
        *format = m_pPin ? m_pPin->ConnectedFormat() : WAVEFORMATEX{};
}

STDMETHODIMP CAudioBridge::Start()
{
    // Refused while stopped or paused, which leaves the gate closed; a later call can still open
    // it.
    if (m_State != State_Running) {
        LogPrint("AudioBridge: ** NOT ** Running ** !!! ");
        return E_FAIL;
    }
    if (m_pPin)
        m_pPin->OpenStartGate();
    return S_OK;
}
