// An output pin that pushes samples into the connected pin's IMemInputPin, over an allocator agreed at
// connection time (the input pin's when it offers one, else a CMemAllocator of ours).
#pragma once

#include <platform/dshow/CBasePin.h>

class TOVARI_EXPORT CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr, LPCWSTR pin_name);
    ~CBaseOutputPin() override;

    // Needs IMemInputPin on the other side.
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    // Commits the allocator.
    HRESULT Active() override;
    // Decommits it, which wakes a thread waiting in GetDeliveryBuffer.
    HRESULT Inactive() override;

    // The buffer count and size this pin needs, written into the allocator.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
    virtual HRESULT InitAllocator(IMemAllocator** allocator);

    // Streaming thread calls.
    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags);
    virtual HRESULT Deliver(IMediaSample* sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // An output pin is never given these.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

protected:
    IMemAllocator* m_pAllocator = nullptr; // one reference while connected
    IMemInputPin* m_pInputPin = nullptr;   // one reference while connected
};
