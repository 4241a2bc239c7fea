/*
 * Lets a test push samples downstream by hand. Connecting settles on the one media type given and
 * sizes the allocator; after that each send fills a buffer from that allocator, stamps it and
 * delivers it before returning. The pin must be connected and its allocator committed first, or no
 * buffer is handed out.
 */
#include <platform/testing/SampleSource.h>

#include <cstring>
#include <vector>

SampleSourcePin::SampleSourcePin(SampleSource* filter, CCritSec* lock, const CMediaType& type, LONG buffer_bytes)
    : CBaseOutputPin("SampleSourcePin", filter, lock, nullptr, u"Out"), m_type(type), m_bufferBytes(buffer_bytes)
{
}

HRESULT SampleSourcePin::CheckMediaType(const CMediaType* type)
{
    return *type == m_type ? S_OK : E_INVALIDARG;
}

HRESULT SampleSourcePin::GetMediaType(int position, CMediaType* type)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = m_type;
    return S_OK;
}

HRESULT SampleSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // With a single buffer, the next send waits for as long as something downstream still holds
    // the previous sample.
    request->cBuffers = 1;
    request->cbBuffer = m_bufferBytes;
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

HRESULT SampleSourcePin::send(REFERENCE_TIME start, REFERENCE_TIME stop, BYTE fill, LONG length)
{
    // Always a full buffer's worth, so a shorter `length` just uses its beginning; 0 sends an
    // empty sample.
    const std::vector<BYTE> bytes(static_cast<size_t>(m_bufferBytes), fill);
    return sendBytes(start, stop, bytes.data(), length < 0 ? m_bufferBytes : length);
}

HRESULT SampleSourcePin::sendBytes(REFERENCE_TIME start, REFERENCE_TIME stop, const BYTE* bytes, LONG length)
{
    ComPtr<IMediaSample> sample;
    const HRESULT hr = GetDeliveryBuffer(sample.put(), nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, bytes, static_cast<size_t>(length));
    sample->SetTime(&start, &stop);
    sample->SetActualDataLength(length);
    // The ComPtr drops this reference on return; a downstream filter that keeps the sample needs
    // its own.
    return Deliver(sample.get());
}

SampleSource::SampleSource(const CMediaType& type, LONG buffer_bytes)
    : CBaseFilter("SampleSource", nullptr, &m_lock, CLSID_NULL, nullptr), m_pin(this, &m_lock, type, buffer_bytes)
{
}
