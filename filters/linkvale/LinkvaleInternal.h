// What the three renderers of the library share: the seeking pass-through they hand out over their input pin.
#pragma once

#include <platform/dshow/CCritSec.h>
#include <platform/dshow/CRendererPosPassThru.h>

#include <memory>

// Answers IMediaSeeking and IMediaPosition for a renderer through `position`, made over `pin` on the first
// request (under `lock`) as part of the object `owner`. E_OUTOFMEMORY when it cannot be made, E_NOINTERFACE
// when its construction fails (it is dropped again), else the pass-through's own answer.
HRESULT QueryRendererPosition(std::unique_ptr<CRendererPosPassThru>& position, CCritSec* lock, LPUNKNOWN owner,
                              IPin* pin, REFIID iid, void** object);
