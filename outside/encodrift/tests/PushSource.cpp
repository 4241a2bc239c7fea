/*
 * A two-pin source filter with no streaming thread of its own: samples move when a caller uses
 * push or pushSilence on a pin. Connecting runs through the type check and the family marker check
 * to DecideAllocator, which gives the receiver the pin's own allocator. push then takes a sample
 * from that allocator and passes it to deliver, which gives the reference back. A pin has either a
 * video or an audio allocator, and which one exists selects the path.
 */
#include "PushSource.h"

#include <outside/quorrel/FamilyFilter.h>

#include <cstring>

namespace {

const CLSID kPushSourceClass = {0x6A1D0E01, 0x2222, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

CMediaType staleVideoType()
{
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB32);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    info->bmiHeader.biSize = 40;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    return type;
}

CMediaType pcmType(const WAVEFORMATEX& wave)
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&wave), sizeof(wave));
    type.SetSampleSize(wave.nBlockAlign);
    return type;
}

} // namespace

PushPin::PushPin(PushSource* filter, CCritSec* lock, HRESULT* phr, LPCWSTR name, const CMediaType& type,
                 LONG picture_bytes)
    : CBaseOutputPin("push pin", filter, lock, phr, name), m_type(type), m_picture(size_t(picture_bytes))
{
    m_bTryMyTypesFirst = true;
    if (picture_bytes > 0) {
        m_pVideoAllocator = std::make_unique<CVideoAllocator>(this);
        // The allocator's sample lies over this memory while push writes through the vector, so
        // m_picture must never be resized.
        m_pVideoAllocator->SetPointer(m_picture.data(), picture_bytes);
    } else {
        m_pAudioAllocator = std::make_unique<CAudioAllocator>(this);
    }
}

PushPin::~PushPin()
{
    // The base would release the allocator after our members (the allocator itself) are gone; the graph has
    // disconnected us by now, so this only makes sure.
    SafeRelease(m_pAllocator);
}

HRESULT PushPin::CheckMediaType(const CMediaType* type)
{
    // Only the major type and subtype count, so the stale picture size in the format block cannot
    // refuse a connection.
    return type && type->majortype == m_type.majortype && type->subtype == m_type.subtype ? S_OK : E_INVALIDARG;
}

HRESULT PushPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = m_type;
    return S_OK;
}

HRESULT PushPin::CompleteConnect(IPin* receive_pin)
{
    // This comes before the base call because that call decides the allocator: a pin without the
    // marker is refused before it is told of one.
    if (!AnswersFamilyMarker(receive_pin))
        return E_FAIL;
    return CBaseOutputPin::CompleteConnect(receive_pin);
}

HRESULT PushPin::InitAllocator(IMemAllocator** allocator)
{
    *allocator = m_pVideoAllocator ? static_cast<IMemAllocator*>(m_pVideoAllocator.get()) : m_pAudioAllocator.get();
    (*allocator)->AddRef();
    return S_OK;
}

HRESULT PushPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    // As the frame source does: its own allocator, whatever the input pin would offer.
    SafeRelease(*allocator);
    HRESULT hr = InitAllocator(allocator);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES request{};
    hr = DecideBufferSize(*allocator, &request);
    // FALSE means the samples are not read-only, so the receiver may change them in place.
    if (SUCCEEDED(hr))
        hr = pin->NotifyAllocator(*allocator, FALSE);
    if (FAILED(hr))
        SafeRelease(*allocator);
    return hr;
}

HRESULT PushPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*)
{
    // The allocators grant their own sizes: the picture, or the audio pool's slices.
    ALLOCATOR_PROPERTIES wanted{1, static_cast<LONG>(m_picture.size()), 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(&wanted, &actual);
}

HRESULT PushPin::deliver(IMediaSample* sample)
{
    const HRESULT hr = Deliver(sample);
    // Released whether or not Deliver succeeded; otherwise the video allocator's one sample would
    // stay in use.
    sample->Release();
    return hr;
}

HRESULT PushPin::push(const void* data, size_t num_bytes)
{
    // The picture is the sample's memory, so video needs no copy after GetDeliveryBuffer. Data
    // beyond the picture's size is dropped, and shorter data leaves the old bytes at the end.
    if (m_pVideoAllocator)
        std::memcpy(m_picture.data(), data, std::min(num_bytes, m_picture.size()));
    IMediaSample* sample = nullptr;
    const HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    if (m_pAudioAllocator) {
        BYTE* memory = nullptr;
        sample->GetPointer(&memory);
        // A block larger than the pool sample is cut, not split: 5000 bytes into a sample of 4000
        // deliver 4000.
        const size_t copied = std::min<size_t>(num_bytes, static_cast<size_t>(sample->GetSize()));
        std::memcpy(memory, data, copied);
        sample->SetActualDataLength(static_cast<LONG>(copied));
    }
    return deliver(sample);
}

HRESULT PushPin::pushSilence(LONG num_bytes)
{
    IMediaSample* sample = nullptr;
    const HRESULT hr = m_pAudioAllocator ? m_pAudioAllocator->GetSilence(num_bytes, &sample) : E_UNEXPECTED;
    if (FAILED(hr))
        return hr;
    return deliver(sample);
}

PushSource::PushSource(const WAVEFORMATEX& wave, LONG picture_bytes)
    : CBaseFilter("push source", nullptr, &m_lock, kPushSourceClass)
{
    HRESULT hr = S_OK;
    // picture_bytes must be above 0, or this pin would be built with the audio allocator.
    m_video = new PushPin(this, &m_lock, &hr, u"Video Out", staleVideoType(), picture_bytes);
    m_audio = new PushPin(this, &m_lock, &hr, u"Audio Out", pcmType(wave), 0);
}

PushSource::~PushSource()
{
    // Pins pass their reference counts on to the filter, so it deletes them itself, while m_lock,
    // which they share, still exists.
    delete m_video;
    delete m_audio;
}

CBasePin* PushSource::GetPin(int n)
{
    return n == 0 ? static_cast<CBasePin*>(m_video) : n == 1 ? static_cast<CBasePin*>(m_audio) : nullptr;
}
