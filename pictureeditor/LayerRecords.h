// The records a text layer crosses the library boundary with, and their conversions to the text renderer's
// block. PictureTextRec is the project's caption layer record, shared with the engine.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/kxtext/KX_Text.h>

// A layer's kind: PEAddLayer's kind and PictureTextRec's TextType.
enum PELayerKind : int {
    PELayerClipArt = 0,
    PELayerText = 1,
    PELayerArtText = 2,
    PELayerNone = 4, // also PEGetCurrentLayerType's answer when no layer is current
    PELayerFileName = 5,
    PELayerSlideName = 6,
    PELayerOrder = 7,
    PELayerDateTaken = 8,
};

// Kinds drawn as plain text layers.
bool IsTextKind(int kind);

// The block for `record`: the text, font, colour, style and effects; the size truncated to whole points; the
// glow strength only when IsHalation is set. The record's texts are read up to their fields' ends.
TextDrawRec BlockFromRecord(const PictureTextRec& record);
// The record for `block`, every field the block does not carry zero; IsHalation set by the glow strength.
PictureTextRec RecordFromBlock(const TextDrawRec& block);
