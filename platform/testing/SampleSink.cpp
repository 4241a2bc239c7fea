/*
 * Records what reaches one input pin so a test can look at it while samples may still arrive on
 * another thread. The pin checks the media type, boils each accepted sample down to a short
 * summary and passes it to the filter, which stores it under m_lock. Readers take the same lock
 * and get copies of the lists. An end of stream raises a count and wakes whoever waits for it.
 */
#include <platform/testing/SampleSink.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr CLSID kSampleSinkClass = {0x5E0C1A11, 0x2222, 0x4B4B, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
} // namespace

SampleSinkPin::SampleSinkPin(SampleSink* filter, CCritSec* lock, const GUID& major_type, const GUID& subtype)
    : CBaseInputPin("SampleSinkPin", filter, lock, nullptr, u"In"),
      m_filter(filter),
      m_majorType(major_type),
      m_subtype(subtype)
{
}

STDMETHODIMP SampleSinkPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // The GUID_NULL test keeps an unset marker from matching. `object` is left untouched.
    if (iid != GUID_NULL && iid == m_filter->m_marker)
        return S_OK;
    return CBaseInputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT SampleSinkPin::CheckMediaType(const CMediaType* type)
{
    if (*type->Type() != m_majorType)
        return E_INVALIDARG;
    return m_subtype == GUID_NULL || *type->Subtype() == m_subtype ? S_OK : E_INVALIDARG;
}

STDMETHODIMP SampleSinkPin::Receive(IMediaSample* sample)
{
    // The base class decides first; any answer but S_OK, such as S_FALSE while flushing, goes back
    // upstream with nothing recorded.
    const HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    ReceivedSample received;
    received.timed = SUCCEEDED(sample->GetTime(&received.start, &received.stop));
    received.length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // Half the length rounded down to a multiple of four: 10 bytes give offset 4, so bytes 4 to 7
    // are read. Shorter data leaves 0.
    if (data && received.length >= 4)
        std::memcpy(&received.middle_pixel, data + (received.length / 2 & ~3), 4);
    received.all_zero = data && std::all_of(data, data + received.length, [](BYTE b) { return b == 0; });
    return m_filter->record(received, data, m_pAllocator);
}

STDMETHODIMP SampleSinkPin::EndOfStream()
{
    // Counted before the graph is told, so a test woken by EC_COMPLETE already sees this end.
    m_filter->recordEnd();
    // Outside a graph there is no one to tell.
    return m_filter->m_pSink ? m_filter->NotifyEvent(EC_COMPLETE, S_OK, 0) : S_OK;
}

SampleSink::SampleSink(const GUID& major_type, const GUID& subtype)
    : CBaseFilter("SampleSink", nullptr, &m_filterLock, kSampleSinkClass),
      m_pin(this, &m_filterLock, major_type, subtype)
{
}

void SampleSink::refuseAfter(size_t count, HRESULT hr)
{
    std::lock_guard guard(m_lock);
    m_refuseAfter = count;
    m_refusal = hr;
}

HRESULT SampleSink::record(const ReceivedSample& received, const BYTE* data, IMemAllocator* allocator)
{
    std::lock_guard guard(m_lock);
    // Compares with the samples already stored: a count of 2 keeps two and refuses the third.
    // Refused ones are not stored, so the refusal lasts.
    if (m_samples.size() >= m_refuseAfter)
        return m_refusal;
    m_samples.push_back(received);
    if (m_keepBytes && data)
        m_bytes.insert(m_bytes.end(), data, data + received.length);
    m_notified = allocator;
    return S_OK;
}

void SampleSink::recordEnd()
{
    std::lock_guard guard(m_lock);
    ++m_ends;
    m_ended.notify_all();
}

std::vector<ReceivedSample> SampleSink::samples()
{
    std::lock_guard guard(m_lock);
    return m_samples;
}

std::vector<BYTE> SampleSink::bytes()
{
    std::lock_guard guard(m_lock);
    return m_bytes;
}

int SampleSink::endsOfStream()
{
    std::lock_guard guard(m_lock);
    return m_ends;
}

bool SampleSink::waitForEnd(std::chrono::milliseconds limit)
{
    std::unique_lock hold(m_lock);
    // An end that came before the call returns true at once.
    return m_ended.wait_for(hold, limit, [this] { return m_ends > 0; });
}

IMemAllocator* SampleSink::notifiedAllocator()
{
    std::lock_guard guard(m_lock);
    return m_notified;
}
