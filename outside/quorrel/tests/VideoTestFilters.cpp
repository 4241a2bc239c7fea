#include "VideoTestFilters.h"

#include <outside/quorrel/MediaSubtype.h>

#include <cstdlib>
#include <cstring>

namespace {
constexpr CLSID kDecoderClass = {0x6A1D0E01, 0x2222, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr CLSID kSinkClass = {0x6A1D0E01, 0x2222, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

const BITMAPINFOHEADER* HeaderOf(const CMediaType& type)
{
    if (type.formattype != FORMAT_VideoInfo || type.cbFormat < sizeof(VIDEOINFOHEADER))
        return nullptr;
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
}
} // namespace

CMediaType DecodedType(const GUID& subtype, LONG width, LONG height)
{
    const bool rgb = subtype == MEDIASUBTYPE_RGB32;
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = rgb ? 1 : 3;
    info->bmiHeader.biBitCount = rgb ? 32 : 12;
    info->bmiHeader.biCompression = rgb ? BI_RGB : subtype.Data1;
    info->bmiHeader.biSizeImage = static_cast<DWORD>(width * std::abs(height) * (rgb ? 4 : 3) / (rgb ? 1 : 2));
    type.SetSampleSize(info->bmiHeader.biSizeImage);
    return type;
}

TestDecoderPin::TestDecoderPin(TestDecoder* filter, CCritSec* lock)
    : CBaseOutputPin("TestDecoderPin", filter, lock, nullptr, u"Video")
{
}

HRESULT TestDecoderPin::CheckMediaType(const CMediaType* type)
{
    const BITMAPINFOHEADER* header = HeaderOf(*type);
    if (*type->Type() != MEDIATYPE_Video || !header || header->biWidth != m_width)
        return E_INVALIDARG;
    if (*type->Subtype() == MEDIASUBTYPE_I420)
        return header->biHeight == m_height ? S_OK : E_INVALIDARG;
    if (*type->Subtype() != MEDIASUBTYPE_RGB32)
        return E_INVALIDARG;
    return header->biHeight == m_height || (m_writes_top_down && header->biHeight == -m_height) ? S_OK : E_INVALIDARG;
}

HRESULT TestDecoderPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 1)
        return VFW_S_NO_MORE_ITEMS;
    *type = DecodedType(position == 0 ? MEDIASUBTYPE_I420 : MEDIASUBTYPE_RGB32, m_width, m_height);
    return S_OK;
}

HRESULT TestDecoderPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    request->cBuffers = 2;
    request->cbBuffer = static_cast<LONG>(HeaderOf(m_mt)->biSizeImage);
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

HRESULT TestDecoderPin::Deliver(BYTE value, BYTE** written)
{
    IMediaSample* sample = nullptr;
    HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    sample->GetPointer(written);
    std::memset(*written, value, static_cast<size_t>(sample->GetSize()));
    hr = CBaseOutputPin::Deliver(sample);
    sample->Release();
    return hr;
}

TestDecoder::TestDecoder()
    : CBaseFilter("TestDecoder", nullptr, &m_lock, kDecoderClass), m_pin(new TestDecoderPin(this, &m_lock))
{
}

TestDecoder::~TestDecoder()
{
    delete m_pin;
}

TestVideoSinkPin::TestVideoSinkPin(TestVideoSink* filter, CCritSec* lock)
    : CBaseInputPin("TestVideoSinkPin", filter, lock, nullptr, u"In")
{
}

TestVideoSinkPin::~TestVideoSinkPin()
{
    // The base releases the allocator it was told of: not the own one, which goes with this pin.
    if (m_video && m_pAllocator == m_video.get())
        m_pAllocator = nullptr;
}

HRESULT TestVideoSinkPin::CheckMediaType(const CMediaType* type)
{
    return *type->Type() == MEDIATYPE_Video && CheckVideoAcceptFormat(*type->Subtype()) == S_OK && HeaderOf(*type)
               ? S_OK
               : E_INVALIDARG;
}

HRESULT TestVideoSinkPin::GetMediaType(int position, CMediaType*)
{
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

STDMETHODIMP TestVideoSinkPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (!IsRgbFormat(m_mt.subtype))
        return CBaseInputPin::GetAllocator(allocator);
    if (!m_video) {
        m_video = std::make_unique<CVideoAllocator>(this);
        m_video->m_bUncounted = TRUE;
    }
    *allocator = m_video.get();
    return S_OK;
}

STDMETHODIMP TestVideoSinkPin::NotifyAllocator(IMemAllocator* allocator, BOOL read_only)
{
    const HRESULT hr = CBaseInputPin::NotifyAllocator(allocator, read_only);
    CAutoLock lock(m_pLock);
    if (m_video && allocator != m_video.get())
        m_video.reset();
    return hr;
}

HRESULT TestVideoSinkPin::CompleteConnect(IPin* receive_pin)
{
    ++m_connections;
    return CBaseInputPin::CompleteConnect(receive_pin);
}

STDMETHODIMP TestVideoSinkPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return sample->GetPointer(&m_received);
}

TestVideoSink::TestVideoSink()
    : CBaseFilter("TestVideoSink", nullptr, &m_lock, kSinkClass), m_pin(new TestVideoSinkPin(this, &m_lock))
{
}

TestVideoSink::~TestVideoSink()
{
    delete m_pin;
}
