// A renderer for the frame source's tests: one input pin of a chosen major type that records every sample and
// the end of stream, and that answers the family marker or not.
#pragma once

#include <outside/quorrel/FamilyFilter.h>
#include <platform/dshow/DShow.h>

#include <mutex>
#include <vector>

inline constexpr CLSID CLSID_FamilyRenderer = {0x5E0C1A11, 0x2222, 0x4B4B, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

struct ReceivedSample {
    REFERENCE_TIME start = -1;
    REFERENCE_TIME stop = -1;
    bool timed = false;
    LONG length = 0;
    DWORD middle_pixel = 0;
    bool all_zero = false;
};

class FamilyRenderer;

class FamilyRendererPin : public CBaseInputPin {
public:
    FamilyRendererPin(FamilyRenderer* filter, CCritSec* lock, const GUID& major_type, bool answers_marker);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    FamilyRenderer* m_filter;
    GUID m_major_type;
    bool m_answers_marker;
};

class FamilyRenderer : public CBaseFilter {
public:
    FamilyRenderer(const GUID& major_type, bool answers_marker);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }
    IPin* pin() { return &m_pin; }

    std::vector<ReceivedSample> samples();
    int endsOfStream();
    IMemAllocator* notifiedAllocator() const { return m_notified; }

private:
    friend class FamilyRendererPin;

    CCritSec m_filter_lock;
    FamilyRendererPin m_pin;
    std::mutex m_lock;
    std::vector<ReceivedSample> m_samples;
    int m_ends = 0;
    IMemAllocator* m_notified = nullptr;
};
