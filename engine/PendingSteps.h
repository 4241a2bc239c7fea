// The start-up and shut-down steps and the message handlers that other parts of the engine own.
//
// Start-up, shut-down and the hidden window call them by name, in their order, so each part fills its own in
// place. A step that is not built yet logs nothing and succeeds; a handler that is not built yet does nothing
// and answers 0. GUI thread only.
#pragma once

#include <outside/encodrift/IEncodrift.h>
#include <platform/win32/Messages.h>

// Start-up, after the hidden window exists (in this order, with InitEffect of EffectCatalogue.h third).
BOOL InitFilter();
BOOL InitBurn();
// The burner tools' first commands: "Nero\kxnero.exe V", then "StarBurn\kx_burn.exe D"; results not examined.
void StartBurnerTools();

// Shut-down (in this order, among the steps that UnInitPictrelle does itself and UnInitEffect).
void UnmapShareBuffer();
void ReleaseMainGraph();
void CloseBurnEvent();

// The authoring shared memory ("pictrelle_share_buffer"), mapped by the authoring part while a run needs it;
// null while it is not mapped. Tools leave their log line at kToolLogOffset, in an area of kToolLogBytes.
extern BYTE* g_pShareBuffer;
constexpr size_t kToolLogOffset = 0x1FE040;
constexpr size_t kToolLogBytes = 1024;

// Message handlers of the graphs and the burner tools.
void OnGraphNotify();
LRESULT OnPlayerGraphNotify(UINT message, LPARAM lParam);
LRESULT OnBurnerReply(HWND sender, const COPYDATASTRUCT* data);
// Wakes a wait for the burner tool (a cancelled run).
void SetBurnEvent();

// ---- The output run's steps that the authoring, burning and iPod parts own ----
// Until built, each one that would make a result logs that it is not available and fails, so a run never
// reports a disc, an image, a burn or a copy it did not make.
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
extern "C" {
// The drive's name, or NULL for an index outside the drive list.
TOVARI_EXPORT const WCHAR* GetBurnDriveName(int index);
}
// Copies a finished movie into the iPod: 1 when copied and registered.
int SaveMovieToDevice(const WCHAR* file, const WCHAR* title, int length);
