/*
 * Checks what may connect to the encoder filter and passes samples and stream ends on to it, each
 * tagged with the pin's stream. In the other direction, backlog reports from the encode job go to
 * the upstream pin's quality control, which is held from connect to disconnect under its own
 * mutex.
 */
#include <outside/encodrift/CEncoderInputPin.h>

#include <outside/encodrift/CEncodrift.h>
#include <platform/com/ComPtr.h>

// The filter pointer takes no reference: the filter owns both pins through unique_ptr, so it
// outlives them.
CEncoderInputPin::CEncoderInputPin(CEncodrift* filter, CCritSec* lock, HRESULT* phr, EncoderStream stream)
    : CBaseInputPin(stream == EncoderStream::Video ? "Encodrift video input" : "Encodrift audio input", filter, lock,
                    phr, stream == EncoderStream::Video ? u"Video In" : u"Audio In"),
      m_pEncoder(filter),
      m_stream(stream)
{
}

STDMETHODIMP CEncoderInputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFamilyFilter)
        return S_OK;
    return CBaseInputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CEncoderInputPin::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (m_stream == EncoderStream::Video)
        return type->majortype == MEDIATYPE_Video && type->subtype == MEDIASUBTYPE_RGB32 ? S_OK
                                                                                         : VFW_E_TYPE_NOT_ACCEPTED;
    // The PCM record without its trailing cbSize (16 bytes) is as good as the full one.
    const bool pcm = type->majortype == MEDIATYPE_Audio && type->subtype == MEDIASUBTYPE_PCM &&
                     type->formattype == FORMAT_WaveFormatEx && type->pbFormat && type->cbFormat >= 16;
    return pcm ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP CEncoderInputPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    // Tests for S_OK rather than FAILED, so a success code such as S_FALSE from the base also
    // keeps the sample from the encoder.
    if (hr != S_OK)
        return hr;
    return m_pEncoder->ReceiveFrom(m_stream, sample);
}

STDMETHODIMP CEncoderInputPin::EndOfStream()
{
    return m_pEncoder->EndOfStreamFrom(m_stream);
}

HRESULT CEncoderInputPin::CompleteConnect(IPin* receive_pin)
{
    const HRESULT hr = CBaseInputPin::CompleteConnect(receive_pin);
    if (FAILED(hr) || !receive_pin)
        return hr;
    ComPtr<IQualityControl> quality = ComPtr<IPin>(receive_pin).as<IQualityControl>(IID_IQualityControl);
    std::lock_guard lock(m_qualityLock);
    m_pUpstreamQuality = std::move(quality);
    return hr;
}

HRESULT CEncoderInputPin::BreakConnect()
{
    // Declared outside the locked block, so the reference is dropped on return, after the mutex is
    // free; a final Release may run the upstream object's code.
    ComPtr<IQualityControl> released;
    {
        std::lock_guard lock(m_qualityLock);
        released = std::move(m_pUpstreamQuality);
    }
    return CBaseInputPin::BreakConnect();
}

void CEncoderInputPin::ReportBacklog(bool ahead)
{
    // A reference of its own: a disconnect meanwhile lets go of the pin's, not of this one.
    ComPtr<IQualityControl> quality;
    {
        std::lock_guard lock(m_qualityLock);
        quality = m_pUpstreamQuality;
    }
    // EncodeJob calls this with its queue lock held, so a Notify that delivered a frame before
    // returning would deadlock in queueVideo.
    if (quality)
        quality->Notify(static_cast<IBaseFilter*>(m_pEncoder), Quality{ahead ? Flood : Famine, 1000, 0, 0});
}
