// The video edit filter's output pin "Out": delivers the engine's composed picture as 32-bit top-down RGB
// into a video renderer outside the filter family (a family pin would wait for frames this pin never
// times), through the renderer's own allocator.
//
// Threads: connection and state changes on the graph's thread under the filter lock.
#pragma once

#include <outside/quorrel/CBitMapEx.h>
#include <platform/dshow/CBasePin.h>
#include <platform/dshow/CPosPassThru.h>

#include <functional>
#include <memory>

class CVideoEditFilter;
class CVideoInput;

class CVideoOutput : public CBasePin {
public:
    CVideoOutput(CVideoEditFilter* filter, CCritSec* lock, HRESULT* phr);
    ~CVideoOutput() override;

    // The input pin, once the filter made it (the output pin is made first).
    void SetInput(CVideoInput* input) { m_pInput = input; }

    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

    // The engine's output bitmap (not owned); returns its height.
    int SetOutputBitmap(CBitMapEx* bitmap);

    // Takes a sample of the renderer's allocator, lets `compose` draw the output bitmap (a nonzero answer is
    // returned and nothing delivered), copies the bitmap into the sample with the times given and delivers it.
    // E_FAIL without a connection or for samples smaller than the bitmap (logged). Upstream streaming thread.
    HRESULT Deliver(REFERENCE_TIME start, REFERENCE_TIME stop, const std::function<int()>& compose);

    // IQualityControl: to the sink set on the pin, else to the pin upstream of "In".
    STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

private:
    CVideoInput* m_pInput = nullptr;
    IMemAllocator* m_pAllocator = nullptr; // one reference while connected
    IMemInputPin* m_pInputPin = nullptr;   // one reference while connected
    std::unique_ptr<CPosPassThru> m_pPosition;
    INT m_nWidth = 0;
    INT m_nHeight = 0;
    INT m_cbImage = 0;
    CBitMapEx* m_pOutputBitmap = nullptr;
    ALLOCATOR_PROPERTIES m_Actual{};
};
