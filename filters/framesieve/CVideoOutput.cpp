/*
 * Connects to a video renderer, borrows its allocator and copies the engine's bitmap into the
 * renderer's samples. SetOutputBitmap has to come before the connection, because the offered type
 * and the buffer size are both computed from its width and height. CompleteConnect takes the
 * references that BreakConnect gives back, and Active commits the allocator so that Deliver can
 * get buffers. The input pin calls Deliver for each frame, and also supplies the frame rate, the
 * seeking path and the upstream pin for quality messages.
 */
#include <filters/framesieve/CVideoOutput.h>

#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <filters/framesieve/CVideoEditFilter.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Control.h>

#include <cstring>
#include <new>

CVideoOutput::CVideoOutput(CVideoEditFilter* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CVideoOutput", filter, lock, phr, u"Out", PINDIR_OUTPUT)
{
}

CVideoOutput::~CVideoOutput()
{
    m_pPosition.reset();
    SafeRelease(m_pAllocator);
    SafeRelease(m_pInputPin);
}

STDMETHODIMP CVideoOutput::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition) {
        if (!m_pInput)
            return E_NOINTERFACE;
        if (!m_pPosition) {
            HRESULT hr = S_OK;
            // Made at the first request and kept, so later queries reach the same object. It is
            // aggregated with the pin's owner, so its identity and reference count are the
            // owner's. One whose constructor fails is dropped, and the next query tries again.
            m_pPosition.reset(new (std::nothrow) CPosPassThru("CVideoOutput position", GetOwner(), &hr, m_pInput));
            if (!m_pPosition)
                return E_OUTOFMEMORY;
            if (FAILED(hr)) {
                m_pPosition.reset();
                return E_NOINTERFACE;
            }
        }
        return m_pPosition->NonDelegatingQueryInterface(iid, object);
    }
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CVideoOutput::CheckMediaType(const CMediaType* type)
{
    return CheckRgb32VideoType(type);
}

HRESULT CVideoOutput::GetMediaType(int position, CMediaType* type)
{
    const LONGLONG rate = m_pInput ? m_pInput->Rate() : 0;
    // A scale of 10000000 at rate 25 gives 400000 units of 100 ns, or 40 ms. Without a rate the
    // time is 0, which also avoids the division.
    const REFERENCE_TIME time_per_frame = rate > 0 ? m_pInput->Scale() / rate : 0;
    return GetRgb32VideoType(position, type, m_nWidth, m_nHeight, time_per_frame);
}

HRESULT CVideoOutput::CompleteConnect(IPin* receive_pin)
{
    // A pin of the family would wait for frames this pin does not pace.
    if (AnswersFamilyMarker(receive_pin))
        return E_UNEXPECTED;
    PIN_INFO info{};
    if (FAILED(receive_pin->QueryPinInfo(&info))) {
        LogPrint("FAILED to QueryPinInfo !!");
        return E_UNEXPECTED;
    }
    if (!info.pFilter) {
        LogPrint("Info.pFilter == NULL !!!");
        return E_UNEXPECTED;
    }
    // QueryPinInfo returned the filter with a reference; adopting it releases it on each way out.
    const ComPtr<IBaseFilter> downstream = ComPtr<IBaseFilter>::adopt(info.pFilter);
    // IBasicVideo is what tells a video renderer from other filters here; a filter without it is
    // refused.
    if (!downstream.as<IBasicVideo>(IID_IBasicVideo))
        return E_UNEXPECTED;
    // The references taken from here on sit in members, so when a later step fails they are left
    // for BreakConnect or the destructor to release.
    HRESULT hr = receive_pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr))
        return hr;
    hr = m_pInputPin->GetAllocator(&m_pAllocator);
    if (FAILED(hr))
        return hr;
    // Three buffers of one picture each, byte-aligned and without a prefix: 12288 bytes each for
    // 64 x 48. The renderer may settle on other sizes, so Deliver checks each sample's own.
    ALLOCATOR_PROPERTIES request{3, m_cbImage, 1, 0};
    hr = m_pAllocator->SetProperties(&request, &m_Actual);
    if (FAILED(hr))
        return hr;
    return m_pInputPin->NotifyAllocator(m_pAllocator, FALSE);
}

HRESULT CVideoOutput::BreakConnect()
{
    // A failed Decommit is remembered and returned only after both references are released, so it
    // leaks neither.
    HRESULT hr = S_OK;
    if (m_pAllocator) {
        hr = m_pAllocator->Decommit();
        SafeRelease(m_pAllocator);
    }
    SafeRelease(m_pInputPin);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CVideoOutput::Active()
{
    CAutoLock lock(m_pLock);
    return m_pAllocator ? m_pAllocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CVideoOutput::Inactive()
{
    CAutoLock lock(m_pLock);
    // Decommitting also wakes a GetBuffer that waits in Deliver, so the streaming thread is not
    // left blocked when the filter stops.
    if (IsConnected() && m_pAllocator)
        m_pAllocator->Decommit();
    return S_OK;
}

int CVideoOutput::SetOutputBitmap(CBitMapEx* bitmap)
{
    m_pOutputBitmap = bitmap;
    m_nWidth = bitmap ? bitmap->Width() : 0;
    m_nHeight = bitmap ? bitmap->Height() : 0;
    // Four bytes per pixel without row padding: 64 x 48 x 4 = 12288. A NULL bitmap makes all three
    // sizes 0.
    m_cbImage = m_nWidth * m_nHeight * 4;
    return m_nHeight;
}

HRESULT CVideoOutput::Deliver(REFERENCE_TIME start, REFERENCE_TIME stop, const std::function<int()>& compose)
{
    if (!m_pAllocator || !m_pInputPin)
        return E_FAIL;
    IMediaSample* out = nullptr;
    // Can block until the renderer frees a buffer, which holds the upstream thread to the
    // renderer's pace.
    HRESULT hr = m_pAllocator->GetBuffer(&out, &start, &stop, AM_GBF_PREVFRAMESKIPPED);
    if (FAILED(hr))
        return hr;
    // Adopted at once, so the buffer returns to the allocator even when compose or a later step
    // ends the frame.
    const ComPtr<IMediaSample> sample = ComPtr<IMediaSample>::adopt(out);
    if (const int result = compose(); result != 0)
        return result;
    sample->SetTime(&start, &stop);
    sample->SetDiscontinuity(TRUE);
    BYTE* data = nullptr;
    hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const LONG size = sample->GetSize();
    if (!m_pOutputBitmap || !m_pOutputBitmap->Bits() || size < m_cbImage) {
        LogPrint("ERROR Render Size: Render: %d < Data:%d !!!", static_cast<int>(size), m_cbImage);
        return E_FAIL;
    }
    const BYTE* pixels = m_pOutputBitmap->Bits();
    const size_t row = static_cast<size_t>(m_nWidth) * 4;
    // One copy will do only when neither side pads its rows: the sample is exactly the picture's
    // size and the bitmap's stride is its row length.
    if (size == m_cbImage && m_pOutputBitmap->Stride() == m_nWidth * 4) {
        std::memcpy(data, pixels, static_cast<size_t>(m_cbImage));
    } else {
        // The renderer's rows are padded: each row at its pitch.
        const size_t pitch = size == m_cbImage ? row : static_cast<size_t>(size / m_nHeight);
        // Source and target step separately, the bitmap by its stride and the sample by its pitch.
        // For 64 x 48 and a sample of 13824 bytes the pitch is 13824 / 48 = 288, so each row of
        // 256 bytes is followed by 32 that are left alone.
        for (int y = 0; y < m_nHeight; ++y)
            std::memcpy(data + y * pitch, pixels + static_cast<size_t>(y) * m_pOutputBitmap->Stride(), row);
    }
    return m_pInputPin->Receive(sample.get());
}

STDMETHODIMP CVideoOutput::Notify(IBaseFilter* sender, Quality quality)
{
    if (m_pQSink)
        return m_pQSink->Notify(static_cast<IBaseFilter*>(m_pFilter), quality);
    IPin* upstream = m_pInput ? m_pInput->GetConnected() : nullptr;
    if (!upstream)
        return VFW_E_NOT_FOUND;
    // GetConnected lends its pointer without a reference, so the temporary is constructed from it,
    // not adopted, and takes its own.
    const ComPtr<IQualityControl> control = ComPtr<IPin>(upstream).as<IQualityControl>(IID_IQualityControl);
    return control ? control->Notify(sender, quality) : VFW_E_NOT_FOUND;
}
