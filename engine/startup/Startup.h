// Engine start-up and shut-down, and the engine-wide facts that start-up finds.
//
// The GUI starts the engine once, on its GUI thread, with InitPictrelle and stops it with UnInitPictrelle.
// Start-up may end the process: on an unreadable language file and when the user declines to go on after a
// failed renderer probe.
#pragma once

#include <engine/base/ProcessFacts.h>
#include <engine/render/GlobalParam.h>
#include <engine/startup/StartupExports.h>

// The start-up steps, each nonzero on success.
// Language file, log, crash and allocation handlers, log header, memory check.
BOOL InitPictrelleHint();
// Starts the renderer probe program, which runs while the steps after this one go on.
BOOL StartDirectXProbe();
// The last step: waits for the probe, logs what it said and, when it failed, asks whether to go on; may end the
// process on the user's word.
BOOL FinishDirectXProbe();
// Heap and display size.
BOOL InitGlobalVar();
BOOL InitFunctions();
