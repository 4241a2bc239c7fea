// How the renderer and the composition reach the frames of the album's clips without knowing where they come
// from. The clip graphs (ClipGraphs.h) provide them: building an album's clip list installs their functions.
//
// Threads: ReadyClipFrame runs on the loader or streaming thread, EndClipFrames and ReleaseClipFrame on the
// streaming thread; the provider is installed on the thread that builds the album while no frame is composed.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

struct ClipFrameProvider {
    // Lets `target` draw the current frame of the clip that plays `media` (shared, never owned); negative on
    // failure, logged by the provider.
    HRESULT (*m_ready)(CBitMapEx* target, MediaRec* media);
    // The clip's item is over: its decoding may stop (its last picture may still be drawn until released).
    void (*m_end)(int clip_index);
    // The composition no longer draws the clip's picture: the provider may let its pixels go.
    void (*m_release)(int clip_index);
};

// Installs the provider (static storage; null removes it).
void SetClipFrameProvider(const ClipFrameProvider* provider);

// The installed provider's calls. Without one, a clip has no frame: ReadyClipFrame logs the clip's file and fails,
// EndClipFrames and ReleaseClipFrame do nothing.
HRESULT ReadyClipFrame(CBitMapEx* target, MediaRec* media);
void EndClipFrames(int clip_index);
void ReleaseClipFrame(int clip_index);
