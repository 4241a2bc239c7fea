// The output run's steps that belong to disc authoring, disc images, burning and the iPod copy, and the
// replies of the burner tools that reach the hidden window.
//
// The authoring steps are built (menu buttons, DVD and VCD authoring). Until the image, burn and iPod parts
// are built, each of those steps logs that it is not available and fails, so a run never reports an image, a
// burn or a copy it did not make. Output thread, except where said.
#pragma once

#include <engine/Pictrelle.h>
#include <engine/output/DvdAuthoring.h>
#include <engine/output/MenuButtons.h>
#include <engine/output/ShareBuffer.h>
#include <engine/output/VcdAuthoring.h>
#include <outside/encodrift/IEncodrift.h>
#include <platform/win32/Messages.h>

BOOL CreateIsoImage(const WCHAR* folder, const WCHAR* iso_file, const WCHAR* volume);
BOOL BurnDisc(int drive, const WCHAR* folder, int burner, const WCHAR* volume);
BOOL BurnVcdDisc(int drive, const WCHAR* cue_file);
// Waits for the burner tool's end report: 1 when the operation succeeded.
BOOL WaitBurn();

// The burner tool's reply (WM_COPYDATA to the hidden window). GUI thread.
LRESULT OnBurnerReply(HWND sender, const COPYDATASTRUCT* data);
// Wakes a wait for the burner tool (a cancelled run). GUI thread.
void SetBurnEvent();
