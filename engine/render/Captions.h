// Captions over the pictures: the captions of a media item over that item, the album captions over the whole
// frame, each with its entrance, exit and emphasis effects from the caption effect library.
//
// Streaming thread (frame composition), or the GUI thread for the previews; one caption is drawn at a time per
// target bitmap, and nothing here keeps state between calls except the album caption index of the stream state.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/glyphwash/Glyphwash.h>
#include <outside/quorrel/CBitMapEx.h>

// Font sizes are multiplied by it: preview height / output height in a preview, 1.0 in an output run. Set while
// no frame is being drawn.
extern float g_TextScale;

// The caption as a caption effect receives it: the text bounded by its terminating zero and 511 characters (the
// length says the same), the font name bounded likewise, the size truncated to whole points, the spare bytes
// zero.
CaptionEffectText MakeCaptionEffectText(const TextRec& text);

// Draws the caption at frame k of its N frames: in its entrance, exit or emphasis phase through that effect,
// otherwise plainly. 0.
HRESULT DrawEffectText(const TextRec* text, CBitMapEx* target, UINT k, UINT N);

// Draws the caption plainly in `colour`, its rectangle moved by `offset` (fractions of the frame). A failed draw
// is logged ("ERROR: DrawString, s=%d !!!"); the result is 0 either way.
HRESULT DrawCaption(const TextRec* text, Gdiplus::Graphics* graphics, Gdiplus::ARGB colour, const float offset[2]);

// The captions of a media item at frame n of the item (a trimmed clip's captions follow the clip's own time
// line). 0.
HRESULT MediaText(const MediaRec* media, UINT n, CBitMapEx* target);

// The album captions `texts` (null: none) at album frame n, over g_para.m_Target; `*text_index`, the first
// caption not yet over, moves past captions that are over. 0.
HRESULT StreamText(const TextList* texts, int* text_index, UINT n);
