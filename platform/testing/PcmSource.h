// A PCM source for the renderer tests: its worker pushes 100 ms blocks of 16-bit mono at 8 kHz, each with its
// time, then end of stream.
#pragma once

#include <platform/dshow/DShow.h>
#include <platform/dshow/StreamWorker.h>

#include <atomic>
#include <cstring>

constexpr REFERENCE_TIME kBlockTime = 100 * MILLISECONDS;
constexpr DWORD kRate = 8000;
constexpr LONG kBlockBytes = 1600; // 100 ms of 16-bit mono at 8 kHz

inline CMediaType pcmType(WORD bits = 16, WORD channels = 1, WORD tag = WAVE_FORMAT_PCM)
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    auto* format = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    format->wFormatTag = tag;
    format->nChannels = channels;
    format->nSamplesPerSec = kRate;
    format->wBitsPerSample = bits;
    format->nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format->nAvgBytesPerSec = kRate * format->nBlockAlign;
    return type;
}

// Pushes `block_count` blocks of a quiet tone, then end of stream, from its worker while active.
class PcmPin : public CBaseOutputPin {
public:
    PcmPin(CBaseFilter* filter, CCritSec* lock, int block_count)
        : CBaseOutputPin("PcmPin", filter, lock, nullptr, u"Out"), m_blockCount(block_count)
    {
    }
    ~PcmPin() override { m_worker.Stop(); }

    // Once the last block is delivered, just before the end of stream is.
    bool ending() const { return m_ending; }

    HRESULT CheckMediaType(const CMediaType* type) override
    {
        return *type->Type() == MEDIATYPE_Audio ? S_OK : E_INVALIDARG;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *type = pcmType();
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = 4;
        request->cbBuffer = kBlockBytes;
        ALLOCATOR_PROPERTIES actual{};
        return allocator->SetProperties(request, &actual);
    }
    HRESULT Active() override
    {
        const HRESULT hr = CBaseOutputPin::Active();
        if (SUCCEEDED(hr))
            m_worker.Start([this] { push(); });
        return hr;
    }
    HRESULT Inactive() override
    {
        // Decommitting wakes the worker in GetDeliveryBuffer; downstream has stopped and let go of it already.
        const HRESULT hr = CBaseOutputPin::Inactive();
        m_worker.Stop();
        return hr;
    }

private:
    void push()
    {
        for (int block = 0; block < m_blockCount; ++block) {
            if (m_worker.StopRequested())
                return;
            IMediaSample* sample = nullptr;
            REFERENCE_TIME start = block * kBlockTime;
            REFERENCE_TIME end = start + kBlockTime;
            if (GetDeliveryBuffer(&sample, &start, &end, 0) != S_OK)
                return;
            BYTE* data = nullptr;
            sample->GetPointer(&data);
            for (LONG at = 0; at + 1 < kBlockBytes; at += 2) {
                const int16_t value = (at / 2) % 16 < 8 ? 1000 : -1000;
                std::memcpy(data + at, &value, sizeof value);
            }
            sample->SetActualDataLength(kBlockBytes);
            sample->SetTime(&start, &end);
            const HRESULT hr = Deliver(sample);
            sample->Release();
            if (hr != S_OK)
                return;
        }
        m_ending = true;
        DeliverEndOfStream();
    }

    int m_blockCount;
    StreamWorker m_worker;
    std::atomic<bool> m_ending{false};
};

class PcmSource : public CBaseFilter {
public:
    explicit PcmSource(int block_count)
        : CBaseFilter("PcmSource", nullptr, &m_lock, GUID_NULL), m_pin(this, &m_lock, block_count)
    {
    }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }
    bool ending() const { return m_pin.ending(); }

private:
    CCritSec m_lock;
    PcmPin m_pin;
};
