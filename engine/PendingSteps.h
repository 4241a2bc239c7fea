// The start-up and shut-down steps and the message handlers that other parts of the engine own.
//
// Start-up, shut-down and the hidden window call them by name, in their order, so each part fills its own in
// place. A step that is not built yet logs nothing and succeeds; a handler that is not built yet does nothing
// and answers 0. GUI thread only.
#pragma once

#include <platform/win32/Messages.h>

// Start-up, after the hidden window exists (in this order, with InitEffect of EffectCatalogue.h third).
BOOL InitFilter();
BOOL InitBurn();
BOOL InitVideoPlayer();
BOOL InitPreviewEffect();
// The burner tools' first commands: "Nero\kxnero.exe V", then "StarBurn\kx_burn.exe D"; results not examined.
void StartBurnerTools();

// Shut-down (in this order, among the steps that UnInitPictrelle does itself and UnInitEffect).
void UnmapShareBuffer();
void FreeAudioTools();
void FreeClipGraphs();
void ReleaseMainGraph();
void FreePreviewPictures();
void EndVideoPlayer();
void CloseBurnEvent();

// The authoring shared memory ("pictrelle_share_buffer"), mapped by the authoring part while a run needs it;
// null while it is not mapped. Tools leave their log line at kToolLogOffset, in an area of kToolLogBytes.
extern BYTE* g_pShareBuffer;
constexpr size_t kToolLogOffset = 0x1FE040;
constexpr size_t kToolLogBytes = 1024;

// The output run's cancel flag: set while a run is being cancelled.
extern volatile BOOL g_bJobCancelled;

// Message handlers of the graphs and the burner tools.
void OnVideoMakerEvent(LPARAM clip_index);
void OnGraphNotify();
LRESULT OnPlayerGraphNotify(UINT message, LPARAM lParam);
LRESULT OnBurnerReply(HWND sender, const COPYDATASTRUCT* data);
// Wakes a wait for the burner tool (a cancelled run).
void SetBurnEvent();
