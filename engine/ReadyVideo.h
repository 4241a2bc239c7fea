// The clip side of loading a media item: a video item's current frame handed to the renderer.
#pragma once

#include <engine/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

// Puts the current frame of the clip graph that plays `media` into `target` (a byte copy of the bridge's
// bitmap, ready word set). Negative on failure; the caller logs. Streaming or loader thread.
HRESULT ReadyVideo(CBitMapEx* target, MediaRec* media);
