// The preview layer's exports: the album preview, the effect previews, the clip edit player, the single-file
// player and the music preview.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

extern "C" {

// ---- The album preview: transport and windows ----

// Runs, pauses or stops the main graph: 0, 1 when there is no main graph, E_FAIL after logging the failure.
// Stop also releases the graph.
TOVARI_EXPORT int DirectShowPlay();
TOVARI_EXPORT int DirectShowRealTimePlay(int ignored);
TOVARI_EXPORT int DirectShowPause();
TOVARI_EXPORT int DirectShowStop();
// *percent := the running stream's progress; 0 when there is no main graph.
TOVARI_EXPORT HRESULT DirectShowGetPercent(int* percent);
// The window the preview is shown in (NULL: none) and the window told about play events. A handle that is no
// window is logged and cleared (0); otherwise 1.
TOVARI_EXPORT int SetPlayWindowTo(HWND hwnd);
TOVARI_EXPORT int SetPlayEventWindowTo(HWND hwnd);
// How the preview's video renderer kept up since play started: frames drawn, drawn late, never drawn, and the
// time of one frame in seconds. E_FAIL (logged) while there is no preview graph or its renderer counts nothing.
TOVARI_EXPORT HRESULT DirectShowGetFrameCounts(LONG* drawn, LONG* late, LONG* dropped, double* frameTime);

// ---- The album preview: what it plays ----

// Checks the current project: 1 valid, 0 not (logged).
TOVARI_EXPORT int StartDisk();
// Stops any preview, checks the project and times it for previews: 1, or 0 when the check failed.
TOVARI_EXPORT int PlayDisk();
// Stops any preview and previews slide (type 0) or menu (type 1) `index`: 1 started, 0 failed.
TOVARI_EXPORT int GotoSlide(int type, int index);
// As GotoSlide, timing the album's pictures and captions first.
TOVARI_EXPORT int PlayMpeg(int type, int index);

// ---- Effect previews ----

// Results: 1 playing, 0 not started (the failed step is logged).
// The catalogue transition `rec->m_ID` (an index below GetTransitionCount) from begin.jpg to end.jpg over 25
// frames. The caller's record is normalised in place: Tile down to 0, 2, 4 or 8, and SubID 1 for an entry with
// the default fade.
TOVARI_EXPORT int PlayTransition(TransitionRec* rec);
// The transition of media item `iMedia` of album `index` (type 0 slide, 1 menu) from its picture to the next
// item's (an empty picture after the last item).
TOVARI_EXPORT int PlayTransitionEx(int type, int index, int iMedia);
// A custom fade, combine or path transition being designed, from Transit.jpg to Motion.jpg over 25 frames.
TOVARI_EXPORT int PlayPngTransition(CustomFadeRec* rec, BOOL reversed);
TOVARI_EXPORT int PlayCombineTransition(CombineTransitionRec* rec);
TOVARI_EXPORT int PlayPathTransition(PathTransitionRec* rec, BOOL reversed);
// Motion `id` (1 .. 299) over begin.jpg for 25 frames.
TOVARI_EXPORT int PlayMotion(UINT id);
// The motion of a media item over its own picture; 1 without playing when the item has no motion.
TOVARI_EXPORT int PlayMotionEx(int type, int index, int iMedia);
// A motion being designed over Motion.jpg for 25 frames.
TOVARI_EXPORT int PlayMotion2(MotionRec* rec);
// The caption with its entrance, emphasis and exit played one after the other over the checkered background,
// at the menu's (menu) or the slides' aspect of `setting`.
TOVARI_EXPORT int PlayText(BOOL menu, TextRec* text, SettingRec* setting);

// ---- The clip edit player ----

// Builds the player for media item `mediaIndex` of album `index` (type 0 slide, 1 menu); the main preview is
// stopped first. 1 ready, 0 or an error HRESULT (logged) when it failed; what was built waits for the end.
TOVARI_EXPORT int BeginVideoPlayer(int type, int index, int mediaIndex);
// Stops and releases the player; the play and event windows are forgotten.
TOVARI_EXPORT void EndVideoPlayer();
TOVARI_EXPORT int VideoPlayerPlay();
TOVARI_EXPORT int VideoPlayerPause();
// The position in media time.
TOVARI_EXPORT int VideoPlayerGetTime(INT64* time);
TOVARI_EXPORT int VideoPlayerSeekTo(INT64 time);
// A seek that waits up to 100 ms for the frame of the new position, for editing caption `caption`.
TOVARI_EXPORT int VideoPlayerSeekToForEdit(INT64 time, int caption);
TOVARI_EXPORT int VideoPlayerSetStartStop(INT64 start, INT64 stop);
// The item changed while the player shows it: its trim (clips), length (others), motion, filters (clips),
// captions, stretch or mask (clips). Each pauses and redraws the present frame.
TOVARI_EXPORT int VideoPlayerStartStopChanged();
TOVARI_EXPORT int VideoPlayerLengthChanged();
TOVARI_EXPORT int VideoPlayerMotionChanged();
TOVARI_EXPORT int VideoPlayerMeidaFilterChanged();
TOVARI_EXPORT int VideoPlayerMeidaTextListChanged();
TOVARI_EXPORT int VideoPlayerStretchChanged();
TOVARI_EXPORT int VideoPlayerMaskedChanged();
// The text edit window: the paused frame, its captions, and the caption chosen by VideoPlayerSeekToForEdit
// outlined to be dragged with the mouse; the video window is hidden while it is open. BeginEdit: 1 open.
TOVARI_EXPORT int VideoPlayerBeginEdit();
TOVARI_EXPORT void VideoPlayerEndEdit();
// The window the player shows in and the window its mouse and key messages go to. A handle that is no window is
// logged and cleared (0).
TOVARI_EXPORT int VideoPlayerSetPlayWindow(HWND hwnd);
TOVARI_EXPORT int VideoPlayerSetPlayEventWindow(HWND hwnd);
// The picture's rectangle in the play window; the item's stretch rectangle in source pixels (x, y, w, h); the
// font scale of its captions.
TOVARI_EXPORT int VideoPlayerGetWindowPosition(RECT* rect);
TOVARI_EXPORT int VideoPlayerGetImageRange(FLOAT range[4]);
TOVARI_EXPORT FLOAT VideoPlayerGetTextScale();
// The player's picture at a stage: 0 the source frame, 1 filtered, 2 with the mask, 3 composed at the player's
// size, 4 and above with the captions. NULL (logged) before BeginVideoPlayer.
TOVARI_EXPORT CBitMapEx* VideoPlayerGetBitmapEx(int stage);
// Pauses and saves the decoded frame as a JPEG file: 1 saved.
TOVARI_EXPORT int VideoPlayerSaveToJpegFile(const WCHAR* path);

// ---- The single-file player ----

// Opens the file in a video window over the parent's client area (or its sound alone), positioned at start
// (100 ns units, 0 = its beginning) and ending at stop (0 = its end). 1, or 0 / an error HRESULT (logged).
TOVARI_EXPORT int SinglePlayerBeginVideo(HWND parent, const WCHAR* file, INT64 start, INT64 stop);
TOVARI_EXPORT int SinglePlayerBeginAudio(const WCHAR* file, INT64 start, INT64 stop);
TOVARI_EXPORT int SinglePlayerPlay();
TOVARI_EXPORT int SinglePlayerPause();
// Times are counted from the start given to the begin.
TOVARI_EXPORT int SinglePlayerSeekTo(INT64 time);
TOVARI_EXPORT int SinglePlayerGetTime(INT64* time);
// Volume 0 .. 100: 100 full, 0 silent (-10000 hundredths of a decibel).
TOVARI_EXPORT int SinglePlayerSetVolume(int volume);
TOVARI_EXPORT int SinglePlayerGetVolume(int* volume);
// Stops and releases the player.
TOVARI_EXPORT void SinglePlayerEnd();

// ---- The music preview ----

// Plays the sound of media item `media` of album or menu `index` (type 0 album, 1 menu). 1 when it plays; 0
// after a logged failure: no such item, no sound, a file that cannot be loaded, no audio output.
TOVARI_EXPORT int AudioPlayerBeginMedia(int type, int index, int media);
// Plays the sound of album or menu `index` as the output would mix it, unfitted to the album's length. 1 when
// it plays, 0 otherwise (logged).
TOVARI_EXPORT int AudioPlayerBeginMpeg(int type, int index);

} // extern "C"
