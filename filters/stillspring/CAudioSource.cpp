/*
 * Offers a single PCM type, checks on connection that the peer suits the current mode, and pushes
 * samples into the peer's memory input. Deliver and FillSilence add to the same byte count, so
 * silence covers only what the music left short of ExpectedBytes. Active starts the audio bridge,
 * if there is one, or in a preview without music ends the stream at once.
 */
#include <filters/stillspring/CAudioSource.h>

#include <filters/common/LogPrint.h>
#include <filters/stillspring/CStreamFormat.h>
#include <platform/dshow/Control.h>

#include <algorithm>

CAudioSource::CAudioSource(CStreamFormat* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CAudioSource", filter, lock, phr, u"Audio Out", PINDIR_OUTPUT),
      m_pFilter(filter),
      m_pAudioAllocator(std::make_unique<CAudioAllocator>(this))
{
    // Makes the base class propose the type from GetMediaType before it tries those of the
    // receiving pin.
    m_bTryMyTypesFirst = true;
}

CAudioSource::~CAudioSource()
{
    // The worker uses this pin's members, so it has to finish before they are destroyed.
    if (ThreadExists())
        Close();
    SafeRelease(m_pInputPin);
}

// Looks at the major type and subtype only; channels, rate and sample size are not compared with
// m_WaveFormat.
HRESULT CAudioSource::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    return *type->Type() == MEDIATYPE_Audio && *type->Subtype() == MEDIASUBTYPE_PCM ? S_OK : E_INVALIDARG;
}

HRESULT CAudioSource::GetMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (!type->SetFormat(reinterpret_cast<const BYTE*>(&m_WaveFormat), sizeof(WAVEFORMATEX)))
        return E_OUTOFMEMORY;
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    type->SetTemporalCompression(FALSE);
    // A block alignment of zero, as in the initial empty format, gives no fixed sample size to
    // declare.
    if (m_WaveFormat.nBlockAlign != 0)
        type->SetSampleSize(m_WaveFormat.nBlockAlign);
    else
        type->SetVariableSize();
    return S_OK;
}

HRESULT CAudioSource::CompleteConnect(IPin* receive_pin)
{
    HRESULT hr = receive_pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr))
        return hr;
    // FALSE tells the receiver that the samples are not read-only.
    hr = m_pInputPin->NotifyAllocator(m_pAudioAllocator.get(), FALSE);
    if (FAILED(hr))
        return hr;
    // Encoder mode accepts only a peer that answers the family marker. A preview instead requires
    // the peer's filter to offer IBasicAudio, as audio renderers do.
    if (m_pFilter->m_bEncoderMode)
        return AnswersFamilyMarker(receive_pin) ? hr : E_UNEXPECTED;

    PIN_INFO info{};
    if (FAILED(receive_pin->QueryPinInfo(&info))) {
        LogPrint("FAILED to QueryPinInfo !!");
        return E_UNEXPECTED;
    }
    if (!info.pFilter) {
        LogPrint("Info.pFilter == NULL !!!");
        return E_UNEXPECTED;
    }
    // QueryPinInfo returns the filter with a reference already added; adopting it releases that
    // one on return.
    const ComPtr<IBaseFilter> downstream = ComPtr<IBaseFilter>::adopt(info.pFilter);
    return downstream.as<IBasicAudio>(IID_IBasicAudio) ? hr : E_UNEXPECTED;
}

HRESULT CAudioSource::BreakConnect()
{
    SafeRelease(m_pInputPin);
    return S_OK;
}

HRESULT CAudioSource::Active()
{
    CAutoLock lock(m_pLock);
    m_pAudioAllocator->Commit();
    if (m_bRelat || m_pFilter->m_bEncoderMode) {
        if (IAudioBridge* bridge = m_pFilter->m_pAudioBridge.get()) {
            const HRESULT hr = bridge->Start();
            if (FAILED(hr)) {
                LogPrint("Failed to OpenStream !!");
                return hr;
            }
        }
        return S_OK;
    }
    // A preview without music ends its sound at once, so the renderer does not wait for it.
    LogPrint("Audio Source Stream End...");
    return m_Connected && SUCCEEDED(m_Connected->EndOfStream()) ? S_OK : E_FAIL;
}

HRESULT CAudioSource::Inactive()
{
    CAutoLock lock(m_pLock);
    m_pAudioAllocator->Decommit();
    m_bCopySamples = 0;
    if (IsConnected() && ThreadExists())
        Close();
    return S_OK;
}

// Stereo 16-bit sound at 44100 Hz gives 1411200 bits, or 176400 bytes, a second. A video of
// 10000100 units of 100 ns then needs 176401 bytes after the division, rounded up to 176404. The
// product is taken in 64 bits, since bytes times time soon exceeds 32.
DWORD CAudioSource::ExpectedBytes() const
{
    const uint32_t bits_per_second =
        static_cast<uint32_t>(m_WaveFormat.nChannels) * m_WaveFormat.wBitsPerSample * m_WaveFormat.nSamplesPerSec;
    const LONGLONG bytes = static_cast<LONGLONG>(bits_per_second >> 3) * m_pFilter->VideoTotalTime() / UNITS;
    return static_cast<DWORD>((bytes + 3) & ~LONGLONG{3});
}

HRESULT CAudioSource::FillSilence()
{
    if (!m_pFilter->m_bEncoderMode)
        return E_FAIL;
    if (m_pFilter->m_bAbort) {
        LogPrint("Quit ...");
        return E_FAIL;
    }
    if (!m_pInputPin)
        return VFW_E_NOT_CONNECTED;
    const DWORD expected = ExpectedBytes();
    const DWORD delivered = m_cbDelivered;
    // The comparison guards an unsigned subtraction that would wrap when the music ran longer than
    // the video. In that case nothing remains, and only the end of stream is sent.
    DWORD remaining = expected > delivered ? (expected - delivered + 3) & ~DWORD{3} : 0;
    while (remaining > 0) {
        if (m_pFilter->m_bAbort) {
            LogPrint("Quit ...");
            return E_FAIL;
        }
        const LONG chunk = static_cast<LONG>(std::min<DWORD>(remaining, kMaxSilenceBytes));
        IMediaSample* sample = nullptr;
        HRESULT hr = m_pAudioAllocator->GetSilence(chunk, &sample);
        if (FAILED(hr))
            return hr;
        hr = m_pInputPin->Receive(sample);
        sample->Release();
        // S_FALSE from Receive also means the peer wants no more, so anything but S_OK stops here,
        // before the chunk is counted and without an end of stream.
        if (hr != S_OK)
            return hr;
        m_cbDelivered += static_cast<DWORD>(chunk);
        remaining -= static_cast<DWORD>(chunk);
    }
    return m_Connected ? m_Connected->EndOfStream() : VFW_E_NOT_CONNECTED;
}

DWORD CAudioSource::ThreadProc()
{
    FillSilence();
    return 0;
}

HRESULT CAudioSource::Deliver(IMediaSample* sample)
{
    // Counted before the delivery, so a sample that fails downstream still shortens the silence.
    m_cbDelivered += static_cast<DWORD>(sample->GetActualDataLength());
    const HRESULT hr = m_pInputPin ? m_pInputPin->Receive(sample) : E_FAIL;
    if (FAILED(hr))
        LogPrint("FAILED(0x%x) to deliver AUDIO sample", static_cast<unsigned>(hr));
    return hr;
}
