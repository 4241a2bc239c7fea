/*
 * Walks the pin's media types by index and hands out a separately allocated copy of each. The
 * position and the pin's media type version are the whole state. Next, Skip and Clone first
 * compare that version with the pin's current one and refuse to go on once it has changed, until
 * Reset takes the new version and starts again at index 0. The reference on the pin keeps it alive
 * as long as the enumerator.
 */
#include <platform/dshow/CEnumMediaTypes.h>

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pin, const CEnumMediaTypes* position_from)
    : m_pPin(pin), m_Version(pin->GetMediaTypeVersion())
{
    // A clone takes the version along with the position, so both describe the same list of types.
    if (position_from) {
        m_Position = position_from->m_Position;
        m_Version = position_from->m_Version;
    }
    m_pPin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes()
{
    m_pPin->Release();
}

STDMETHODIMP CEnumMediaTypes::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IEnumMediaTypes || iid == IID_IUnknown)
        return GetInterface(this, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumMediaTypes::AddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CEnumMediaTypes::Release()
{
    // The count starts at 0, so whoever creates an enumerator must take the first reference, as
    // Clone does.
    const LONG count = --m_cRef;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

BOOL CEnumMediaTypes::AreWeOutOfSync() const
{
    return m_pPin->GetMediaTypeVersion() != m_Version;
}

STDMETHODIMP CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched)
{
    if (!types || (count > 1 && !fetched))
        return E_POINTER;
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG got = 0;
    while (got < count) {
        CMediaType type;
        if (m_pPin->GetMediaType(m_Position, &type) != S_OK)
            break;
        ++m_Position;
        // The caller owns this copy and frees it with DeleteMediaType; the local type goes away at
        // the end of the pass.
        types[got] = CreateMediaType(&type);
        if (!types[got])
            break;
        ++got;
    }
    if (fetched)
        *fetched = got;
    return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG count)
{
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    m_Position += static_cast<int>(count);
    CMediaType type;
    return m_pPin->GetMediaType(m_Position - 1, &type) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Reset()
{
    m_Position = 0;
    m_Version = m_pPin->GetMediaTypeVersion();
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** clone)
{
    if (!clone)
        return E_POINTER;
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    *clone = new CEnumMediaTypes(m_pPin, this);
    (*clone)->AddRef();
    return S_OK;
}
