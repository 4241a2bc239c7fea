// A sink the test reads: one input pin of a chosen major type (and subtype, when given) that records each
// sample it receives and each end of stream, and tells its graph of the end as a renderer does. It answers a
// marker interface when asked to, so a test can stand it where a filter of a family is expected or refused.
#pragma once

#include <platform/dshow/DShow.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct ReceivedSample {
    REFERENCE_TIME start = -1;
    REFERENCE_TIME stop = -1;
    bool timed = false;
    LONG length = 0;
    // The four bytes at the middle of the data (four-byte aligned): a pixel of a picture.
    DWORD middle_pixel = 0;
    bool all_zero = false;
};

class SampleSink;

class SampleSinkPin : public CBaseInputPin {
public:
    SampleSinkPin(SampleSink* filter, CCritSec* lock, const GUID& major_type, const GUID& subtype);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    SampleSink* m_filter;
    GUID m_majorType;
    GUID m_subtype;
};

class SampleSink : public CBaseFilter {
public:
    // GUID_NULL as `subtype` takes any subtype of `major_type`.
    explicit SampleSink(const GUID& major_type, const GUID& subtype = GUID_NULL);

    // The pin answers `marker` with S_OK and no object, as a family's filters do; GUID_NULL answers none.
    void answerMarker(const GUID& marker) { m_marker = marker; }
    // Also keep every byte received, in order (off by default: a long video run would hold every frame).
    void keepBytes() { m_keepBytes = true; }
    // From the `count`th sample on, Receive answers `hr` and records nothing.
    void refuseAfter(size_t count, HRESULT hr);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }
    SampleSinkPin* pin() { return &m_pin; }

    std::vector<ReceivedSample> samples();
    std::vector<BYTE> bytes();
    int endsOfStream();
    // Waits up to `limit` for the first end of stream; false if none came.
    bool waitForEnd(std::chrono::milliseconds limit);
    // The allocator the upstream pin settled on, as of the last sample.
    IMemAllocator* notifiedAllocator();

private:
    friend class SampleSinkPin;

    HRESULT record(const ReceivedSample& received, const BYTE* data, IMemAllocator* allocator);
    void recordEnd();

    CCritSec m_filterLock;
    SampleSinkPin m_pin;
    GUID m_marker = GUID_NULL;
    bool m_keepBytes = false;
    std::mutex m_lock;
    std::condition_variable m_ended;
    std::vector<ReceivedSample> m_samples;
    std::vector<BYTE> m_bytes;
    int m_ends = 0;
    size_t m_refuseAfter = SIZE_MAX;
    HRESULT m_refusal = S_OK;
    IMemAllocator* m_notified = nullptr;
};
