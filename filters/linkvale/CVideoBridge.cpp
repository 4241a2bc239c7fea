/*
 * Wraps the video input pin as a filter and forwards the bridge calls to it, so the time range,
 * the frame callback, waiting and stopping are all handled by the pin. The filter itself adds the
 * interface queries, the position object and the state changes: Stop, and Pause from running, stop
 * the pin's bridge before the base class acts. A filter whose pin could not be made still answers
 * these calls, with a result that depends on the method.
 */
#include <filters/linkvale/CVideoBridge.h>

#include <filters/common/LogPrint.h>
#include <filters/linkvale/LinkvaleInternal.h>

#include <new>

namespace {

// GUID_NULL as the subtype registers the pin for any video format; which of them connects is up to
// the pin.
const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoType},
};

} // namespace

const AMOVIESETUP_FILTER CVideoBridge::kSetup = {&GUID_VideoBridge, u"Corvellan video stream from", MERIT_DO_NOT_USE, 1,
                                                 kPins};

CUnknown* CVideoBridge::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    auto* filter = new (std::nothrow) CVideoBridge(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CVideoBridge::CVideoBridge(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter("CVideoBridge", outer, &m_Lock, GUID_VideoBridge, phr)
{
    // Without its pin the filter still exists; GetFilterPin then answers NULL.
    HRESULT hr = S_OK;
    m_pPin.reset(new (std::nothrow) CVideoBridgeInputPin(this, &m_Lock, &hr));
}

CVideoBridge::~CVideoBridge()
{
    // The position object goes first because it was set up with the pin's pointer.
    m_pPosition.reset();
    m_pPin.reset();
}

STDMETHODIMP CVideoBridge::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // Answers yes and nothing more: object is neither checked nor written, so the caller has
    // nothing to release.
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    // Without a pin the answer is still S_OK but with a null pointer, so a caller has to test the
    // pointer as well as the result.
    if (iid == IID_IVideoConnecter) {
        // The accessor belongs to the pin and has no reference count.
        *object = m_pPin ? m_pPin->Connecter() : nullptr;
        return S_OK;
    }
    if (iid == IID_IVideoBridge)
        return GetInterface(static_cast<IVideoBridge*>(this), object);
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)
        return QueryRendererPosition(m_pPosition, &m_Lock, GetOwner(), m_pPin.get(), iid, object);
    if (iid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CVideoBridge::GetPin(int n)
{
    return n == 0 ? m_pPin.get() : nullptr;
}

STDMETHODIMP_(void) CVideoBridge::SetLogCallback(LogCallback callback)
{
    SetLibraryLogCallback(callback);
}

STDMETHODIMP CVideoBridge::SetEndNotify(int id, IUnknown* sink)
{
    // The setters that return a result report a missing pin as E_UNEXPECTED; SetFrameCallback
    // returns nothing and drops the call.
    if (!m_pPin)
        return E_UNEXPECTED;
    m_pPin->SetEndNotify(id, sink);
    return S_OK;
}

STDMETHODIMP CVideoBridge::SetTimeRange(LONGLONG start, LONGLONG stop)
{
    if (!m_pPin)
        return E_UNEXPECTED;
    m_pPin->SetTimeRange(start, stop);
    return S_OK;
}

STDMETHODIMP CVideoBridge::Advance(LONGLONG delta, LONGLONG until)
{
    if (!m_pPin)
        return E_UNEXPECTED;
    m_pPin->Advance(delta, until);
    return S_OK;
}

STDMETHODIMP_(void) CVideoBridge::SetFrameCallback(BridgeFrameCallback callback, intptr_t user1, intptr_t user2)
{
    if (m_pPin)
        m_pPin->SetFrameCallback(callback, user1, user2);
}

STDMETHODIMP CVideoBridge::Stop()
{
    if (m_pPin)
        m_pPin->StopBridge();
    return CBaseFilter::Stop();
}

STDMETHODIMP CVideoBridge::Pause()
{
    // m_State still holds the old state here, so only the step from running to paused stops the
    // bridge; going from stopped to paused leaves it alone. The test would fail after the base
    // class call.
    if (m_pPin && m_State == State_Running)
        m_pPin->StopBridge();
    return CBaseFilter::Pause();
}

STDMETHODIMP CVideoBridge::SetTime(LONGLONG time)
{
    // Without a pin the two timed calls answer E_ABORT, unlike the setters above.
    return m_pPin ? m_pPin->SetTime(time) : E_ABORT;
}

STDMETHODIMP CVideoBridge::WaitForTime(LONGLONG time)
{
    return m_pPin ? m_pPin->WaitForTime(time) : E_ABORT;
}

STDMETHODIMP CVideoBridge::StopBridge()
{
    // With no pin there is nothing to stop, which counts as success.
    return m_pPin ? m_pPin->StopBridge() : S_OK;
}

STDMETHODIMP CVideoBridge::ConnectCompleted()
{
    return m_pPin ? m_pPin->ConnectCompleted() : E_UNEXPECTED;
}
