// The timeline: every time of the project becomes a frame number at the current frame-time base.
#pragma once

#include <engine/records/ProjectRecords.h>

// Each track's Length := its last music item's TimeStop; the audio's Length := the longest track; returns it.
INT64 TimeAudio(AudioRec& audio);
// Frames of every text's times (null is allowed).
void TimeTexts(TextList* texts);
// Start and stop of every media item (overlapping by the previous item's transition), the totals, and the
// frames of grounds, items and album frames.
void TimeVideo(VideoRec& video);
// The preview base (10 frames per second, g_MotionSpan 50), then every menu and album of the current project.
void TimeDiskForPreview();
// The project's own frame rate as the base, g_MotionSpan = frames in five seconds, then every menu and album.
void TimeDiskForOutput();
