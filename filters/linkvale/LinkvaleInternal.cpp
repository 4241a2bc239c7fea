/*
 * Builds a renderer's seeking pass-through on demand and keeps it, so simultaneous first queries
 * share one object.
 */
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
            // Dropping the failed object lets the next query try again.
            if (FAILED(hr)) {
                position.reset();
                return E_NOINTERFACE;
            }
        }
    }
    // A delegating query would go to `owner`, which sends these interfaces back here.
    return position->NonDelegatingQueryInterface(iid, object);
}
