// The designed effects: custom path, combine and fade transitions and custom motions, kept in the local
// machine's registry (one key per effect) and mirrored in fixed tables from start-up on.
//
// Keys: HKEY_LOCAL_MACHINE "SOFTWARE\Corvellan\mvq\Transition\<id>" for the transitions and
// "SOFTWARE\Corvellan\mvq\Motion\<id>" for the motions; numbers and floats are REG_DWORD (a float as its bit
// pattern), texts REG_SZ. Every failed registry call is logged with its result code.
//
// Threads: the tables are filled by InitEffect on the start-up thread and read without locks afterwards;
// only the save exports (on the caller's thread, in this system none) change them.
#pragma once

#include <engine/effects/EffectsExports.h>
#include <engine/records/EffectRecords.h>

// A table of designed records filled from slot 0 up without gaps: slot k holds identifier base + k.
template<typename Rec, UINT Slots>
struct CustomTable {
    static constexpr UINT kSlots = Slots;
    Rec m_Slots[Slots];
    UINT m_Count;
};

constexpr UINT kPathTransitionBase = 1000;
constexpr UINT kPathTransitionReversedBase = 2000;
constexpr UINT kCombineTransitionBase = 3000;
constexpr UINT kCustomFadeBase = 4000;
constexpr UINT kCustomFadeReversedBase = 5000;
constexpr UINT kBuiltInMotionCount = 23; // slots 0..22, "None" included
constexpr UINT kCustomMotionBase = 100;
constexpr UINT kMotionSlots = 300;

struct CustomEffectTables {
    CustomTable<PathTransitionRec, 256> m_Path;
    CustomTable<CombineTransitionRec, 256> m_Combine;
    CustomTable<CustomFadeRec, 256> m_Fade;
    // Indexed by the motion identifier: the built-in motions in 0..22, designed ones from 100 on (m_MotionCount
    // of them); 23..99 stay zero.
    MotionRec m_Motions[kMotionSlots];
    UINT m_MotionCount;
};

// The one set of tables of the engine.
CustomEffectTables& CustomEffects();

// The built-in motions, slot = identifier.
const MotionRec (&BuiltInMotions())[kBuiltInMotionCount];

// Read the record of `id` from the registry into `destination` (cleared first): 1 = read, 0 = not (the failed
// call is logged; what was read before it stays in the destination). Texts come back terminated.
BOOL LoadCustomFadeRecord(UINT id, CustomFadeRec* destination);
BOOL LoadCombineRecord(UINT id, CombineTransitionRec* destination);
BOOL LoadPathRecord(UINT id, PathTransitionRec* destination);
BOOL LoadMotionRecord(UINT id, MotionRec* destination);

// Fill the tables from the registry, each up to its first identifier that cannot be read.
void LoadCustomMotions();
void LoadCustomTransitions();
