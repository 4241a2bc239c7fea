// A source the test drives: one output pin that offers a single media type and delivers each sample on the
// caller's thread, as a decoder's streaming thread does, so a test decides what arrives downstream and when.
#pragma once

#include <platform/dshow/DShow.h>

class SampleSource;

class SampleSourcePin : public CBaseOutputPin {
public:
    // Buffers of `buffer_bytes` bytes, one at a time.
    SampleSourcePin(SampleSource* filter, CCritSec* lock, const CMediaType& type, LONG buffer_bytes);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // One sample with every byte `fill`, stamped [start, stop), `length` bytes long (-1: the buffer size the
    // pin asked for). Returns the downstream pin's answer, or the failure to get a buffer.
    HRESULT send(REFERENCE_TIME start, REFERENCE_TIME stop, BYTE fill, LONG length = -1);
    // The same with the given bytes; `length` must not exceed the buffer size.
    HRESULT sendBytes(REFERENCE_TIME start, REFERENCE_TIME stop, const BYTE* bytes, LONG length);

private:
    CMediaType m_type;
    LONG m_bufferBytes;
};

class SampleSource : public CBaseFilter {
public:
    SampleSource(const CMediaType& type, LONG buffer_bytes);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }
    SampleSourcePin& pin() { return m_pin; }

private:
    CCritSec m_lock;
    SampleSourcePin m_pin;
};
