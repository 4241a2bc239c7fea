// The effect layer's exports: the catalogue of transitions, motions, caption effects and picture filters, and the
// designed transitions and motions saved into it.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

extern "C" {

// ---- The effect catalogue: transitions, motions, caption effects, filters ----

// Transitions. Indexes at or beyond the count give NULL (GetTransitionType: -1).
TOVARI_EXPORT int GetTransitionCount();
TOVARI_EXPORT const TransitionEntry* GetTransitionName(UINT index);
// As GetTransitionName; also stores the entry's kind in *kind (nothing is stored for an unknown index).
TOVARI_EXPORT const TransitionEntry* GetTransitionNameEx(UINT index, int* kind);
TOVARI_EXPORT int GetTransitionType(UINT index);
// The id when it names a transition of the catalogue or a filled custom slot, else 0 (0 itself gives 0).
TOVARI_EXPORT UINT CheckTransitionId(UINT id);
// Identifier to flat index: 0 gives -1, and so does every id from 6000 on; within a range it is not validated.
TOVARI_EXPORT int ConvertTransitionIdToIndex(UINT id);
// Flat index to identifier; -1 beyond the last block.
TOVARI_EXPORT int ConvertTransitionIndexToId(UINT index);

// Custom transitions. Names and data exist for the filled slots only: other indexes and identifiers give NULL
// and leave the destination untouched. The two "Out" names are formatted into one buffer of 64 units, which
// the next call of either overwrites.
TOVARI_EXPORT int GetCustomFadeInTransitionCount();
TOVARI_EXPORT int GetCustomFadeOutTransitionCount();
TOVARI_EXPORT const WCHAR* GetCustomFadeInTransitionName(UINT index);
TOVARI_EXPORT const WCHAR* GetCustomFadeOutTransitionName(UINT index); // "<name> (Fade Out)"
TOVARI_EXPORT CustomFadeRec* GetCustomFadeTransitionData(CustomFadeRec* destination, UINT id);
// The next free identifier, -1 when the table is full.
TOVARI_EXPORT int GetNewCustomFadeTransitionDataId();
TOVARI_EXPORT int GetCombineTransitionCount();
TOVARI_EXPORT const WCHAR* GetCombineTransitionName(UINT index);
TOVARI_EXPORT CombineTransitionRec* GetCombineTransitionData(CombineTransitionRec* destination, UINT id);
TOVARI_EXPORT int GetNewCombineTransitionDataId();
TOVARI_EXPORT int GetPathInTransitionCount();
TOVARI_EXPORT int GetPathOutTransitionCount();
TOVARI_EXPORT const WCHAR* GetPathInTransitionName(UINT index);
TOVARI_EXPORT const WCHAR* GetPathOutTransitionName(UINT index); // "<name> 2"
TOVARI_EXPORT PathTransitionRec* GetPathTransitionData(PathTransitionRec* destination, UINT id);
TOVARI_EXPORT int GetNewPathTransitionDataId();

// Motions.
TOVARI_EXPORT int GetMotionIntramuralCount(); // 23, "None" included
TOVARI_EXPORT int GetMotionCustomCount();
// The name of motion slot `id` (empty for the slots 23..99 and the unfilled custom ones); "Ivaild Parameter"
// from 300 on.
TOVARI_EXPORT const WCHAR* GetMotionName(UINT id);
// Copies the motion of `id` when it is a built-in or filled custom slot; else NULL, destination untouched.
TOVARI_EXPORT MotionRec* GetMotionInfomation(MotionRec* destination, UINT id);
TOVARI_EXPORT int GetNewMotionInfomationId();
// The id when it names a built-in or designed motion, else 0.
TOVARI_EXPORT UINT CheckMotionId(UINT id);
TOVARI_EXPORT int ConvertMotionIdToIndex(UINT id);
TOVARI_EXPORT int ConvertMotionIndexToId(UINT index);

// Caption effects: three lists, each "None" at index 0 and then the library's effects of its kind in library
// order, or empty when the library has none of that kind. Indexes at or beyond the count give NULL.
TOVARI_EXPORT int GetTextEntranceEffectCount();
TOVARI_EXPORT int GetTextExitEffectCount();
TOVARI_EXPORT int GetTextEmphasisEffectCount();
TOVARI_EXPORT const CaptionEffectEntry* GetTextEntranceEffectName(UINT index);
TOVARI_EXPORT const CaptionEffectEntry* GetTextExitEffectName(UINT index);
TOVARI_EXPORT const CaptionEffectEntry* GetTextEmphasisEffectName(UINT index);

// Picture filters: "None" at index 0, then the library's filters; empty without the library. A FilterRec's ID is
// an index into this list.
TOVARI_EXPORT int GetFilterCount();
TOVARI_EXPORT const PictureFilterEntry* GetFilterName(UINT index);
// The parameters of filter `index`: *count (0..4, whatever the library claims), the library's 16-byte
// description and, in `defaults`, ID = index and each parameter's default (0 beyond the count). Every output
// may be NULL and is cleared first. 1, or 0 for an index at or beyond GetFilterCount().
TOVARI_EXPORT int GetFilterParaInfo(UINT index, int* count, int32_t description[4], FilterRec* defaults);

// ---- Designed transitions and motions ----

// Write `record` under `id` into the registry and then into the table, raising the table's count to cover the
// slot. 1 = saved; 0 = refused (an identifier outside base .. base + 255 of the table, or a null record) or a
// registry call failed (logged); the table is then unchanged. A text that fills its field is saved cut to the
// field's capacity - 1 units, as it reads back.
TOVARI_EXPORT BOOL SaveCustomFadeTransitionData(UINT id, const CustomFadeRec* record);
TOVARI_EXPORT BOOL SaveCombineTransitionData(UINT id, const CombineTransitionRec* record);
TOVARI_EXPORT BOOL SavePathTransitionData(UINT id, const PathTransitionRec* record);
// Identifiers 100..299 only, and record->m_ID must be `id`; each refusal is logged.
TOVARI_EXPORT BOOL SaveMotionInfomation(UINT id, const MotionRec* record);

} // extern "C"
