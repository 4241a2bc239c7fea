/*
 * Checks the decoder's format, lends it the sink's allocator and passes its samples on, with one
 * manual-reset event deciding when the streaming thread may proceed. Receive, both flushes and
 * EndOfStream wait on that event before they reach the sink; NewSegment does not. SetSink has to
 * come before the connection, since SetMediaType and GetAllocator fail without a sink.
 * m_nStreamingFlag moves from not streaming to active to end passed, and keeps a repeated end of
 * stream from the sink.
 */
#include <filters/linkvale/CAudioBridgeInputPin.h>

#include <filters/linkvale/CAudioBridge.h>

#include <filters/common/LogPrint.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Sync.h>

#include <cstring>

CAudioBridgeInputPin::CAudioBridgeInputPin(CAudioBridge* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin("CAudioBridgeInputPin", filter, lock, phr, u"In", PINDIR_INPUT),
      m_pFilter(filter),
      m_hStartGate(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (!m_hStartGate && phr)
        *phr = E_OUTOFMEMORY;
}

CAudioBridgeInputPin::~CAudioBridgeInputPin()
{
    if (m_hStartGate)
        CloseHandle(m_hStartGate);
}

STDMETHODIMP CAudioBridgeInputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    return QueryInputPinInterface(this, this, iid, object);
}

HRESULT CAudioBridgeInputPin::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (*type->Type() != MEDIATYPE_Audio ||
        (*type->Subtype() != MEDIASUBTYPE_PCM && *type->Subtype() != MEDIASUBTYPE_WAVE))
        return E_INVALIDARG;
    if (*type->FormatType() != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The 18-byte head of the format is all the pin compares; a shorter block is no format.
    if (!type->Format() || type->FormatLength() < sizeof(WAVEFORMATEX))
        return E_INVALIDARG;
    std::memcpy(&m_wfxConnected, type->Format(), sizeof(WAVEFORMATEX));
    // A required rate of 0 means that no format was set, so whatever got this far passes.
    // Otherwise tag, channels, rate and bits must all match: with 44100 Hz stereo 16-bit required,
    // 48000 Hz stereo 16-bit is refused.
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
    // Checking the stored type again copies its format head into m_wfxConnected, which the check
    // of another proposal may have filled in the meantime.
    return CheckMediaType(&m_mt);
}

HRESULT CAudioBridgeInputPin::GetMediaType(int position, CMediaType* type)
{
    if (!type)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    // Only position 0 exists. It names audio and PCM but no rate or channel count, which the
    // decoder's own proposal must bring; position 1 already ends the list.
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    return S_OK;
}

HRESULT CAudioBridgeInputPin::BreakConnect()
{
    const HRESULT hr = m_Allocator.BreakConnect();
    if (FAILED(hr))
        return hr;
    m_wfxConnected = WAVEFORMATEX{};
    m_nStreamingFlag = kNotStreaming;
    return S_OK;
}

HRESULT CAudioBridgeInputPin::Active()
{
    HRESULT hr = S_OK;
    if (m_Allocator)
        hr = m_Allocator->Commit();
    m_nStreamingFlag = kActive;
    return hr;
}

HRESULT CAudioBridgeInputPin::Inactive()
{
    if (!m_Allocator)
        return VFW_E_NO_ALLOCATOR;
    // The flag changes before the gate opens, so an EndOfStream that wakes here finds
    // kNotStreaming and not kActive.
    m_nStreamingFlag = kNotStreaming;
    // Stopping the audio graph must never leave its streaming thread blocked at the gate.
    SetEvent(m_hStartGate);
    return m_Allocator->Decommit();
}

void CAudioBridgeInputPin::OpenStartGate()
{
    // The warnings do not hold the gate back: with no sample waiting, the second one logs 0 and
    // the gate still opens.
    if (m_nStreamingFlag != kActive)
        LogPrint("Warnning: StreamingFlag=%d !!! ", m_nStreamingFlag.load());
    if (m_nReceive != 1)
        LogPrint("Warnning: m_Receive=%d !!! ", m_nReceive.load());
    SetEvent(m_hStartGate);
}

void CAudioBridgeInputPin::WaitForStartGate()
{
    WaitForSingleObject(m_hStartGate, INFINITE);
}

CRendererPosPassThru* CAudioBridgeInputPin::Position() const
{
    return m_pFilter->m_pPosition.get();
}

STDMETHODIMP CAudioBridgeInputPin::BeginFlush()
{
    WaitForStartGate();
    return m_pSink ? m_pSink->BeginFlush() : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CAudioBridgeInputPin::EndFlush()
{
    WaitForStartGate();
    if (CRendererPosPassThru* position = Position())
        position->ResetMediaTime();
    return m_pSink ? m_pSink->EndFlush() : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CAudioBridgeInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // Does not wait at the gate, so the sink learns the segment while the first sample is still
    // held.
    CBasePin::NewSegment(start, stop, rate);
    return m_pSink ? m_pSink->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CAudioBridgeInputPin::EndOfStream()
{
    WaitForStartGate();
    if (CRendererPosPassThru* position = Position())
        position->EOS();
    // EC_COMPLETE goes to the graph on each call, before the flag is looked at; the flag guards
    // the sink alone.
    m_pFilter->NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
    const int flag = m_nStreamingFlag;
    if (flag != kActive)
        LogPrint("CAudioBridgeInputPin::EndOfStream : The Stream NOT Begin !!");
    // A repeated end logs both messages and stops here. With kNotStreaming only the first message
    // is logged, and the end still goes to the sink.
    if (flag == kEndPassed) {
        LogPrint("CAudioBridgeInputPin::EndOfStream : The Stream Is End !!.");
        return S_OK;
    }
    m_nStreamingFlag = kEndPassed;
    return m_pSink ? m_pSink->EndOfStream() : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CAudioBridgeInputPin::Receive(IMediaSample* sample)
{
    // Counted before the wait, so that OpenStartGate sees the sample held at the gate: one held
    // sample gives 1 and no warning.
    ++m_nReceive;
    WaitForStartGate();
    if (CRendererPosPassThru* position = Position())
        position->RegisterMediaTime(sample);
    return m_pSink ? m_pSink->Receive(sample) : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CAudioBridgeInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    return ReceiveEach(this, samples, count, processed);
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
    // Kept so that Active can commit it and Inactive can decommit it.
    m_Allocator.Hold(*allocator);
    return S_OK;
}

STDMETHODIMP CAudioBridgeInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // Takes the place of the allocator kept by GetAllocator, as the decoder may have settled on
    // another one.
    m_Allocator.Hold(allocator);
    return m_pSink ? m_pSink->NotifyAllocator(allocator, readOnly) : VFW_E_NOT_CONNECTED;
}

void CAudioBridgeInputPin::SetSink(IAudioComplex* sink)
{
    m_pSink = ComPtr<IAudioComplex>(sink);
}
