/*
 * Turns each sample the base pin accepts into a ReceivedSample in the filter's list, which tests
 * read as a copy. The pin writes into the filter's fields under m_lock, which is separate from the
 * m_filter_lock given to the base classes.
 */
#include "FamilyRenderer.h"

#include <algorithm>
#include <cstring>

FamilyRendererPin::FamilyRendererPin(FamilyRenderer* filter, CCritSec* lock, const GUID& major_type,
                                     bool answers_marker)
    : CBaseInputPin("FamilyRendererPin", filter, lock, nullptr, u"In"),
      m_filter(filter),
      m_major_type(major_type),
      m_answers_marker(answers_marker)
{
}

STDMETHODIMP FamilyRendererPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    // The return code alone is the answer: object is not written and no reference is added, so
    // there is nothing to release.
    if (iid == IID_IFamilyFilter)
        return m_answers_marker ? S_OK : E_NOINTERFACE;
    return CBaseInputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT FamilyRendererPin::CheckMediaType(const CMediaType* type)
{
    return *type->Type() == m_major_type ? S_OK : E_INVALIDARG;
}

STDMETHODIMP FamilyRendererPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    ReceivedSample received;
    received.timed = SUCCEEDED(sample->GetTime(&received.start, &received.stop));
    received.length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // The offset is half the length rounded down to a multiple of 4, so four bytes always fit:
    // length 512 gives 256, length 6 gives 0.
    if (data && received.length >= 4)
        std::memcpy(&received.middle_pixel, data + (received.length / 2 & ~3), 4);
    received.all_zero = data && std::all_of(data, data + received.length, [](BYTE b) { return b == 0; });
    std::lock_guard guard(m_filter->m_lock);
    m_filter->m_samples.push_back(received);
    m_filter->m_notified = m_pAllocator;
    return S_OK;
}

STDMETHODIMP FamilyRendererPin::EndOfStream()
{
    {
        // Counted before EC_COMPLETE goes out, so a test woken by it sees the count; the scope
        // ends first so NotifyEvent runs without the lock.
        std::lock_guard guard(m_filter->m_lock);
        ++m_filter->m_ends;
    }
    return m_filter->NotifyEvent(EC_COMPLETE, S_OK, 0);
}

FamilyRenderer::FamilyRenderer(const GUID& major_type, bool answers_marker)
    : CBaseFilter("FamilyRenderer", nullptr, &m_filter_lock, CLSID_FamilyRenderer),
      m_pin(this, &m_filter_lock, major_type, answers_marker)
{
}

std::vector<ReceivedSample> FamilyRenderer::samples()
{
    std::lock_guard guard(m_lock);
    return m_samples;
}

int FamilyRenderer::endsOfStream()
{
    std::lock_guard guard(m_lock);
    return m_ends;
}
