// The video edit filter's output pin "Out": delivers the engine's composed picture as 32-bit top-down RGB
// into a video renderer outside the filter family (a family pin would wait for frames this pin never
// times), through the renderer's own allocator.
//
// Threads: connection and state changes on the graph's thread under the filter lock.
#pragma once

#include <outside/quorrel/CBitMapEx.h>
#include <platform/dshow/CBasePin.h>
#include <platform/dshow/CPosPassThru.h>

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

private:
    CVideoInput* m_pInput = nullptr;
    IMemAllocator* m_pAllocator = nullptr; // one reference while connected
    IMemInputPin* m_pInputPin = nullptr; // one reference while connected
    std::unique_ptr<CPosPassThru> m_pPosition;
    INT m_nWidth = 0;
    INT m_nHeight = 0;
    INT m_cbImage = 0;
    CBitMapEx* m_pOutputBitmap = nullptr;
    ALLOCATOR_PROPERTIES m_Actual{};
};
