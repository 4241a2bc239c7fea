// The output run's steps that belong to disc authoring, disc images, burning and the iPod copy, and the
// authoring tools' shared memory and replies that reach the hidden window.
//
// Until those parts are built, each step that would make a result logs that it is not available and fails,
// so a run never reports a disc, an image, a burn or a copy it did not make. Output thread, except where said.
#pragma once

#include <engine/Pictrelle.h>
#include <outside/encodrift/IEncodrift.h>
#include <platform/win32/Messages.h>

// The authoring shared memory ("pictrelle_share_buffer"), mapped by the authoring part while a run needs it;
// null while it is not mapped. Tools leave their log line at kToolLogOffset, in an area of kToolLogBytes.
extern BYTE* g_pShareBuffer;
constexpr size_t kToolLogOffset = 0x1FE040;
constexpr size_t kToolLogBytes = 1024;

BOOL InitDvdauthorShareMemory();
void FreeDvdauthorShareMemory();
BOOL SlideSpuMux(const WCHAR* menu_file);
BOOL PictrelleDvdauthor();
BOOL PictrelleVcdImager();
BOOL CreateIsoImage(const WCHAR* folder, const WCHAR* iso_file, const WCHAR* volume);
BOOL BurnDisc(int drive, const WCHAR* folder, int burner, const WCHAR* volume);
BOOL BurnVcdDisc(int drive, const WCHAR* cue_file);
// Waits for the burner tool's end report: 1 when the operation succeeded.
BOOL WaitBurn();
// Copies a finished movie into the iPod: 1 when copied and registered.
int SaveMovieToDevice(const WCHAR* file, const WCHAR* title, int length);

// The burner tool's reply (WM_COPYDATA to the hidden window). GUI thread.
LRESULT OnBurnerReply(HWND sender, const COPYDATASTRUCT* data);
// Wakes a wait for the burner tool (a cancelled run). GUI thread.
void SetBurnEvent();
