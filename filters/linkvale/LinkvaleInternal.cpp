#include <filters/linkvale/LinkvaleInternal.h>

#include <new>

HRESULT QueryRendererPosition(std::unique_ptr<CRendererPosPassThru>& position, CCritSec* lock, LPUNKNOWN owner,
                              IPin* pin, REFIID iid, void** object)
{
    {
        CAutoLock guard(lock);
        if (!position) {
            HRESULT hr = S_OK;
            position.reset(new (std::nothrow) CRendererPosPassThru("Renderer position", owner, &hr, pin));
            if (!position)
                return E_OUTOFMEMORY;
            if (FAILED(hr)) {
                position.reset();
                return E_NOINTERFACE;
            }
        }
    }
    return position->NonDelegatingQueryInterface(iid, object);
}

HRESULT ReceiveEach(IMemInputPin* pin, IMediaSample** samples, LONG count, LONG* processed)
{
    if (!samples || !processed)
        return E_POINTER;
    HRESULT hr = S_OK;
    *processed = 0;
    for (LONG i = 0; i < count && hr == S_OK; ++i) {
        hr = pin->Receive(samples[i]);
        if (hr == S_OK)
            ++*processed;
    }
    return hr;
}
