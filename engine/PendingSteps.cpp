// The steps and handlers that later parts of the engine fill in; until then each does nothing.
#include <engine/PendingSteps.h>

BYTE* g_pShareBuffer = nullptr;
volatile BOOL g_bJobCancelled = FALSE;

BOOL InitFilter()
{
    return TRUE;
}

BOOL InitBurn()
{
    return TRUE;
}

BOOL InitVideoPlayer()
{
    return TRUE;
}

BOOL InitPreviewEffect()
{
    return TRUE;
}

void StartBurnerTools() {}

void UnmapShareBuffer() {}
void FreeAudioTools() {}
void FreeClipGraphs() {}
void ReleaseMainGraph() {}
void FreePreviewPictures() {}
void EndVideoPlayer() {}
void CloseBurnEvent() {}

void OnVideoMakerEvent(LPARAM) {}
void OnGraphNotify() {}

LRESULT OnPlayerGraphNotify(UINT, LPARAM)
{
    return 0;
}

LRESULT OnBurnerReply(HWND, const COPYDATASTRUCT*)
{
    return 0;
}

void SetBurnEvent() {}
