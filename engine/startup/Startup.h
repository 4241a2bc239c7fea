// Engine start-up and shut-down, and the engine-wide facts that start-up finds.
//
// The GUI starts the engine once, on its GUI thread, with InitPictrelle and stops it with UnInitPictrelle.
// Start-up may end the process: on an unreadable language file and when the user declines to go on after a
// failed renderer probe.
#pragma once

#include <engine/base/ProcessFacts.h>
#include <engine/render/GlobalParam.h>

constexpr UINT kDllVersion = 0x01010002;

extern "C" {
// Starts the engine: 1 when ready, 0 when a step failed (its log line or box has said which). A second call
// returns 1 at once, also after a failed first one (the GUI ends after a failure and never calls again).
TOVARI_EXPORT int InitPictrelle();
// Releases what the engine holds (players, graphs, effect libraries, bitmaps, GDI+, the log, an owned project).
// A failure on the way shows "Exception On Uninitance !!" and stops there.
TOVARI_EXPORT void UnInitPictrelle();
TOVARI_EXPORT GlobalParam* GetGlobalParam();
TOVARI_EXPORT UINT GetDllVersion();
// Stores the window and returns it; the engine does not otherwise use it.
TOVARI_EXPORT void* SetMainWnd(void* window);
}

// The start-up steps, each nonzero on success.
// Language file, log, crash and allocation handlers, log header, memory check.
BOOL InitPictrelleHint();
// Runs the renderer probe program; may end the process on the user's word.
void RunDirectXProbe();
// Heap and display size.
BOOL InitGlobalVar();
BOOL InitFunctions();

