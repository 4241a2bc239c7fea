/*
 * Serves audio samples out of one pool allocated at construction. Alloc lays one sample over each
 * equal slice and records it, so that SliceOf can find the slice again. GetSilence takes a free
 * sample and stretches it over the pool's start; ReleaseBuffer undoes that before the sample can
 * be taken again.
 */
#include <filters/stillspring/OwnAudioAllocator.h>

#include <cstring>
#include <new>

OwnAudioAllocator::OwnAudioAllocator()
    : CBaseAllocator("OwnAudioAllocator", nullptr, nullptr),
      m_pPool(new BYTE[kPoolBytes]()),
      m_pSamples(new CMediaSample*[kBufferCount]())
{
    // SetProperties ignores the request, so the base class gets its sizes here.
    m_lCount = kBufferCount;
    m_lSize = kBufferBytes;
    m_lAlignment = 1;
}

OwnAudioAllocator::~OwnAudioAllocator()
{
    // Free has to run here: once the base destructor runs, this override is no longer reachable.
    std::lock_guard guard(m_lock);
    if (m_lAllocated != 0)
        Free();
}

STDMETHODIMP OwnAudioAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    return GetProperties(actual);
}

BYTE* OwnAudioAllocator::SliceOf(IMediaSample* sample) const
{
    // Sample 3, for example, starts at 3 x 1,638,400 = 4,915,200 bytes.
    for (LONG i = 0; i < kBufferCount; ++i)
        if (m_pSamples[i] == sample)
            return m_pPool.get() + static_cast<size_t>(i) * kBufferBytes;
    return nullptr;
}

STDMETHODIMP OwnAudioAllocator::ReleaseBuffer(IMediaSample* sample)
{
    // A silence sample goes back to its own slice of the pool.
    if (BYTE* slice = SliceOf(sample))
        static_cast<CMediaSample*>(sample)->SetPointer(slice, kBufferBytes);
    return CBaseAllocator::ReleaseBuffer(sample);
}

HRESULT OwnAudioAllocator::GetSilence(LONG length, IMediaSample** sample)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    if (length <= 0 || length > kPoolBytes)
        return E_INVALIDARG;
    IMediaSample* taken = nullptr;
    const HRESULT hr = GetBuffer(&taken, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    // A length of 1,920,000 bytes covers slice 0 and 281,600 bytes of slice 1, so music still held
    // there would be wiped.
    std::memset(m_pPool.get(), 0, static_cast<size_t>(length));
    static_cast<CMediaSample*>(taken)->SetPointer(m_pPool.get(), length);
    taken->SetActualDataLength(length);
    *sample = taken;
    return S_OK;
}

HRESULT OwnAudioAllocator::Alloc()
{
    for (LONG i = 0; i < kBufferCount; ++i) {
        auto* sample = new (std::nothrow) CMediaSample("OwnAudioAllocator sample", this, nullptr,
                                                       m_pPool.get() + static_cast<size_t>(i) * kBufferBytes, kBufferBytes);
        if (!sample) {
            // The samples made so far are already in m_lFree, so Free deletes them and resets the
            // count.
            Free();
            return E_OUTOFMEMORY;
        }
        m_pSamples[i] = sample;
        m_lFree.push_back(sample);
        ++m_lAllocated;
    }
    return S_OK;
}

void OwnAudioAllocator::Free()
{
    for (CMediaSample* sample : m_lFree)
        delete sample;
    m_lFree.clear();
    for (LONG i = 0; i < kBufferCount; ++i)
        m_pSamples[i] = nullptr;
    m_lAllocated = 0;
}
