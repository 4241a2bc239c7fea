/*
 * Makes the source filter that turns one picture into a video stream, and holds the setup data
 * that describes it. CreateInstance starts GDI+ before it builds the filter. The filter owns its
 * single output pin, lends it the filter lock, and hands it the frame rate, the bitmap and
 * requests for the seeking interface; the streaming itself happens in the pin.
 */
#include <filters/imagefount/CImagefount.h>

#include <filters/common/LogPrint.h>
#include <outside/quorrel/Quorrel.h>

#include <new>

namespace {

const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
const AMOVIESETUP_PIN kPins[] = {
    {u"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoType},
};

} // namespace

const AMOVIESETUP_FILTER CImagefount::kSetup = {&CLSID_Imagefount, u"Corvellan Imagefount Player", MERIT_DO_NOT_USE, 1,
                                                kPins};

CUnknown* CImagefount::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    HRESULT ignored = S_OK;
    if (!phr)
        phr = &ignored;
    if (!InitGdiPlusFunctions()) {
        // The factory discards what comes back with a failure.
        *phr = E_FAIL;
        return nullptr;
    }
    auto* filter = new (std::nothrow) CImagefount(outer, phr);
    if (!filter)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CImagefount::CImagefount(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter("CImagefount", outer, &m_Lock, CLSID_Imagefount, phr)
{
    HRESULT hr = S_OK;
    m_pPin.reset(new (std::nothrow) CImagefountOutputPin(this, &m_Lock, &hr));
    if (!m_pPin)
        hr = E_OUTOFMEMORY;
    // Written on failure only, so an error the base class already left in phr is not replaced by
    // S_OK.
    if (FAILED(hr) && phr)
        *phr = hr;
}

CImagefount::~CImagefount()
{
    m_pPin.reset();
}

STDMETHODIMP CImagefount::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // A yes-or-no marker: nothing is written to object and no reference is added, so the caller
    // has nothing to release.
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IImagefount)
        return GetInterface(static_cast<IImagefount*>(this), object);
    // Seeking lives in the pin, so asking the filter for it gives the pin's interface.
    if (iid == IID_IMediaSeeking && m_pPin)
        return GetInterface(static_cast<IMediaSeeking*>(m_pPin.get()), object);
    if (iid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

CBasePin* CImagefount::GetPin(int n)
{
    return n == 0 ? m_pPin.get() : nullptr;
}

STDMETHODIMP_(void) CImagefount::SetLogCallback(LogCallback callback)
{
    SetLibraryLogCallback(callback);
}

STDMETHODIMP_(void) CImagefount::SetFrameRate(LONGLONG rate, LONGLONG scale)
{
    m_pPin->SetFrameRate(rate, scale);
}

STDMETHODIMP_(int) CImagefount::SetBitmap(const CBitMapEx* bitmap)
{
    return m_pPin->SetBitmap(bitmap);
}
