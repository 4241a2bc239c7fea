// The effect catalogue: every transition, motion, caption effect and picture filter a slideshow can use, and
// the identifiers the project records store for them.
//
// InitEffect builds it once during the engine's start-up from three libraries loaded by file name from the
// program folder ("Wipewerk.dll" transitions, "Glyphwash.dll" caption effects, "Tintmill.dll" picture
// filters), the built-in motions and the designed effects of the registry (CustomEffects.h); UnInitEffect
// releases the lists and the libraries at shut-down. A library that is missing, lacks an export or has no
// rows leaves its lists empty, silently.
//
// Transition identifiers: 0 none; 1 .. T-1 the catalogue entry of that index; 1000 + k and 2000 + k the custom
// path transition k forwards and reversed; 3000 + k combine transition k; 4000 + k and 5000 + k custom fade k
// and its reversed ("Fade Out") form. The flat transition index lists entries 1 .. T-1 at 0 .. T-2, then the
// paths, reversed paths, combines, fades and reversed fades, each block as long as its table's count.
// Motion identifiers: 0 none, 1 .. 22 built-in, 100 + k designed; the flat motion index lists 1 .. 22 at
// 0 .. 21 and 100 + k at 22 + k.
//
// Threads: built and released on the engine's start-up and shut-down thread; read without locks in between
// by any thread. Returned pointers stay valid until UnInitEffect (custom names until their slot is saved
// again), except the "Out" names, which share one buffer.
#pragma once

#include <engine/effects/EffectsExports.h>
#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>

// Builds the catalogue; returns 1 whatever it found, so a missing library never stops the start-up.
BOOL InitEffect();
// Releases the lists and unloads the libraries. The designed-effect tables are fixed storage and stay.
void UnInitEffect();

// The steps of InitEffect and UnInitEffect. The unloaders empty their lists and return FreeLibrary's result,
// 0 when nothing was loaded.
void LoadTransitionLibrary();
void LoadFilterLibrary();
void LoadCaptionEffectLibrary();
BOOL UnloadTransitionLibrary();
BOOL UnloadFilterLibrary();
BOOL UnloadCaptionEffectLibrary();

// The frame source's word, between two transitions, that transition `id` comes next on the calling thread at
// width x height: a catalogue row that draws through Direct3D makes its device ahead and keeps it for the
// following transitions of that size (PrepareWipewerkFrames). Other identifiers, or a library without the
// export, do nothing.
void PrepareTransitionFrames(UINT id, int width, int height);
