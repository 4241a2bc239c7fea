// Two filters around the bitmap library's video helpers: a decoder that offers I420 and bottom-up RGB32 and
// may write top-down RGB32, and a video sink whose input pin works like the family's bridges: it offers no
// type, takes its own CVideoAllocator for RGB input (handed out without a reference) and an accessor for
// ConnectVideoConnecter.
#pragma once

#include <outside/quorrel/CVideoAllocator.h>
#include <outside/quorrel/IVideoConnecter.h>
#include <platform/dshow/DShow.h>

#include <memory>

// Frames of a decoder: I420 or RGB32 with a VIDEOINFOHEADER; a negative height means top-down rows.
CMediaType DecodedType(const GUID& subtype, LONG width, LONG height);

class TestDecoder;

class TestDecoderPin : public CBaseOutputPin {
public:
    TestDecoderPin(TestDecoder* filter, CCritSec* lock);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // Fills one sample from the allocator with `value` and delivers it; the pointer it wrote to goes to `written`.
    HRESULT Deliver(BYTE value, BYTE** written);

    LONG m_width = 8;
    LONG m_height = 4;
    bool m_writes_top_down = true;
};

class TestDecoder : public CBaseFilter {
public:
    TestDecoder();
    ~TestDecoder() override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pin : nullptr; }
    TestDecoderPin* pin() { return m_pin; }

private:
    CCritSec m_lock;
    TestDecoderPin* m_pin;
};

class TestVideoSink;

class TestVideoSinkPin : public CBaseInputPin, private IVideoConnecter {
public:
    TestVideoSinkPin(TestVideoSink* filter, CCritSec* lock);
    ~TestVideoSinkPin() override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL read_only) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;

    IVideoConnecter* connecter() { return this; }
    // The own allocator while the upstream uses it, else NULL.
    CVideoAllocator* videoAllocator() { return m_video.get(); }
    BYTE* m_received = nullptr;
    int m_connections = 0;

private:
    STDMETHODIMP_(IPin*) GetPin() override { return this; }
    STDMETHODIMP_(IPin*) GetConnectedPin() override { return GetConnected(); }
    STDMETHODIMP_(AM_MEDIA_TYPE*) GetMediaType() override { return IsConnected() ? &m_mt : nullptr; }

    std::unique_ptr<CVideoAllocator> m_video;
};

class TestVideoSink : public CBaseFilter {
public:
    TestVideoSink();
    ~TestVideoSink() override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pin : nullptr; }
    TestVideoSinkPin* pin() { return m_pin; }

private:
    CCritSec m_lock;
    TestVideoSinkPin* m_pin;
};
