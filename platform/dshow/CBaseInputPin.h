// An input pin that takes samples through IMemInputPin. Receive runs on the upstream streaming thread.
#pragma once

#include <platform/dshow/CBasePin.h>

class TOVARI_EXPORT CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr, LPCWSTR pin_name);
    ~CBaseInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IMemInputPin
    // Offers a CMemAllocator of its own (made on first request).
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL read_only) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    // The base checks the streaming state (CheckStreaming) and returns its answer; derived pins process.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    // S_OK while samples may flow; S_FALSE while flushing; VFW_E_WRONG_STATE while stopped;
    // VFW_E_NOT_CONNECTED, VFW_E_RUNTIME_ERROR after a run-time error.
    virtual HRESULT CheckStreaming();
    BOOL IsFlushing() const { return m_bFlushing; }
    BOOL IsReadOnly() const { return m_bReadOnly; }

protected:
    IMemAllocator* m_pAllocator = nullptr; // one reference
    std::atomic<bool> m_bFlushing{false};
    bool m_bReadOnly = false;
};
