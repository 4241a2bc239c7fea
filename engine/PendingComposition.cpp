// The frame composition's steps of the output run, until the composition part fills them in. Kept in a
// library of its own so a test can link its own composition instead.
#include <engine/PendingSteps.h>

#include <outside/kxlog/KxLog.h>

BOOL CreateVideoImages(int, BOOL)
{
    PRINTF("Frame composition is not available in this build");
    return FALSE;
}

BOOL PrevLoader()
{
    return FALSE;
}

void StopStreamThread() {}

int StreamCallback(DWORD, int*)
{
    return E_FAIL;
}
