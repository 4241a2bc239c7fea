/*
 * Hands out a filter's pins by index, each with a reference for the caller. The position is only
 * meaningful for one pin version of the filter, so Next and Skip fail with VFW_E_ENUM_OUT_OF_SYNC
 * after the filter's version changes, and Reset makes the enumerator usable again.
 */
#include <platform/dshow/CEnumPins.h>

CEnumPins::CEnumPins(CBaseFilter* filter, const CEnumPins* position_from)
    : m_pFilter(filter), m_Version(filter->GetPinVersion())
{
    if (position_from) {
        m_Position = position_from->m_Position;
        m_Version = position_from->m_Version;
    }
    m_pFilter->AddRef();
}

CEnumPins::~CEnumPins()
{
    m_pFilter->Release();
}

STDMETHODIMP CEnumPins::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IEnumPins || iid == IID_IUnknown)
        return GetInterface(this, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumPins::AddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CEnumPins::Release()
{
    const LONG count = --m_cRef;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched)
{
    if (!pins || (count > 1 && !fetched))
        return E_POINTER;
    if (m_Version != m_pFilter->GetPinVersion())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG got = 0;
    while (got < count && m_Position < m_pFilter->GetPinCount()) {
        // The position moves on even when the filter has no pin at this index, so a null is passed
        // over and does not end the enumeration or count as fetched.
        CBasePin* pin = m_pFilter->GetPin(m_Position++);
        if (!pin)
            continue;
        pins[got] = pin;
        pin->AddRef();
        ++got;
    }
    if (fetched)
        *fetched = got;
    return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count)
{
    if (m_Version != m_pFilter->GetPinVersion())
        return VFW_E_ENUM_OUT_OF_SYNC;
    // With 3 pins and position 1, 2 are left: Skip(2) ends at 3 with S_OK, Skip(3) also ends at 3
    // but returns S_FALSE.
    const int left = m_pFilter->GetPinCount() - m_Position;
    if (static_cast<int>(count) > left) {
        m_Position = m_pFilter->GetPinCount();
        return S_FALSE;
    }
    m_Position += static_cast<int>(count);
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset()
{
    m_Position = 0;
    m_Version = m_pFilter->GetPinVersion();
    return S_OK;
}

// A clone of an outdated enumerator copies the old version too, so it stays out of sync until its
// own Reset.
STDMETHODIMP CEnumPins::Clone(IEnumPins** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = new CEnumPins(m_pFilter, this);
    (*clone)->AddRef();
    return S_OK;
}
