// The null renderer's input pin "NullIn": accepts any type of the major type the engine named with
// SetVoidStream and drops every sample.
//
// Threads: connection and state changes on the graph's thread under the filter lock; Receive and the end of
// stream on the upstream streaming thread.
#pragma once

#include <filters/common/InputPins.h>
#include <platform/dshow/CBasePin.h>

class CNullRender;

class CNullRenderInputPin : public CBasePin, public IMemInputPin {
public:
    CNullRenderInputPin(CNullRender* filter, CCritSec* lock, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Before SetVoidStream the major type is GUID_NULL, which no real stream has: nothing connects.
    void SetMajorType(const GUID& major_type) { m_majorType = major_type; }

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT BreakConnect() override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

private:
    CNullRender* m_pFilter;
    HeldAllocator m_Allocator;
    GUID m_majorType = GUID_NULL;
};
