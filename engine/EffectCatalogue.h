// What the project checks ask of the effect catalogue.
//
// FIXME: the catalogue is not built yet; until it is, every list is empty (no transition, text effect or custom
// motion), so the checks treat every nonzero transition identifier as unknown.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// The id when it names a transition of the catalogue, else 0 (0 itself gives 0).
TOVARI_EXPORT UINT CheckTransitionId(UINT id);
// Entries of the built-in transition list ("None" included).
TOVARI_EXPORT int GetTransitionCount();
TOVARI_EXPORT int GetMotionCustomCount();
TOVARI_EXPORT int GetTextEntranceEffectCount();
TOVARI_EXPORT int GetTextExitEffectCount();
TOVARI_EXPORT int GetTextEmphasisEffectCount();
}

// The default-fade flag of built-in transition `index` (0 beyond the list).
UINT TransitionDefaultFade(UINT index);
