// The loader thread of the frame composition: it prepares the next background, media picture and frame picture
// of the album while the current ones are on show, so the streaming thread only swaps prepared bitmaps.
//
// Hand-over: for each kind an auto-reset event, created signalled and only when the album needs loads of that
// kind. The streaming thread waits for the event, takes the prepared bitmap over and posts the loader a message
// for the next one; the loader loads into g_para.m_ReadyGround, m_ReadySource or m_ReadyFrame and signals the
// event. So one load per kind is outstanding at a time and neither thread touches a bitmap the other is using.
// A loader failure sets the error and stop flags and signals every event, so a waiting frame callback wakes.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

// Thread messages to the loader, wParam and lParam 0.
constexpr UINT CM_READY_GROUND = 1025;
constexpr UINT CM_READY_MEDIA = 1026;
constexpr UINT CM_READY_FRAME = 1027;

// Draws the background into the bitmap by its type: 0 its picture over the whole bitmap, 11 its first colour,
// 12 and 13 its gradient. 1 / 0 (logged).
int LoadGround(const GroundRec* ground, CBitMapEx* bitmap);
// The frame picture over the whole bitmap, which is cleared first so nothing of an earlier frame picture shows
// through its transparent parts. 1 / 0 (logged).
int LoadFrame(const FrameRec* frame, CBitMapEx* bitmap);

// Clears the flags, creates the events the selected album needs and starts the loader thread when any is
// needed. 1 = running or not needed (also when a loader runs already, logged), 0 = it could not be started.
int BeginStreamMaker();
// Stops the loader thread: sets the stop flag, wakes every waiter and the loader, waits until the thread has
// ended and closes the events. Nothing when no loader runs. Not on the loader thread.
void StopStreamThread();
// The loader thread's routine.
DWORD StreamThreadProc(LPVOID parameter);

// Waits for a hand-over event; returns at once for an event the album did not need (null) or one that has been
// closed meanwhile.
void WaitReady(HANDLE event);
// What a stopped stream answers: E_FAIL after a loader failure, 1 after a stop, 0 while it runs.
HRESULT StopResult();
