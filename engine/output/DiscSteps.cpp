// The image, burn and iPod steps, not available in this build.
#include <engine/output/DiscSteps.h>

#include <outside/kxlog/KxLog.h>

// The image and burn calls log that they are not available and return FALSE; the other functions
// do nothing, and those with a result give 0, FALSE or null at once.
LRESULT OnBurnerReply(HWND, const COPYDATASTRUCT*)
{
    return 0;
}

void SetBurnEvent() {}

namespace {

BOOL notAvailable(const char* step)
{
    PRINTF("%s is not available in this build", step);
    return FALSE;
}

} // namespace

BOOL CreateIsoImage(const WCHAR*, const WCHAR*, const WCHAR*)
{
    return notAvailable("The ISO image");
}

BOOL BurnDisc(int, const WCHAR*, int, const WCHAR*)
{
    return notAvailable("Burning");
}

BOOL BurnVcdDisc(int, const WCHAR*)
{
    return notAvailable("Burning");
}

BOOL WaitBurn()
{
    return FALSE;
}

// Null for whatever drive is asked.
const WCHAR* GetBurnDriveName(int)
{
    return nullptr;
}
