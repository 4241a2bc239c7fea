// The start-up layer's exports: starting and stopping the engine, its global parameters, and the
// procedure that receives the engine's messages to the GUI.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/base/EngineMessages.h>
#include <engine/render/GlobalParam.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

extern "C" {

// ---- Start-up and shut-down ----

// Starts the engine: 1 when ready, 0 when a step failed (its log line or box has said which). A second call
// returns 1 at once, also after a failed first one (the GUI ends after a failure and never calls again).
TOVARI_EXPORT int InitPictrelle();
// Releases what the engine holds (players, graphs, effect libraries, bitmaps, GDI+, the log, an owned project).
// A failure on the way shows "Exception On Uninitance !!" and stops there.
TOVARI_EXPORT void UnInitPictrelle();
TOVARI_EXPORT GlobalParam* GetGlobalParam();
// Stores the window and returns it; the engine does not otherwise use it.
TOVARI_EXPORT void* SetMainWnd(void* window);

// ---- Messages to the GUI ----

// Registers the GUI's procedure (NULL removes it) and returns `proc`. GUI thread.
TOVARI_EXPORT PictrelleMessageProc SetPictrelleMessageProc(PictrelleMessageProc proc);

} // extern "C"
