// The disc, image, burn and iPod steps, not available in this build.
#include <engine/output/DiscSteps.h>

#include <outside/kxlog/KxLog.h>

BYTE* g_pShareBuffer = nullptr;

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

BOOL InitDvdauthorShareMemory()
{
    return TRUE;
}

void FreeDvdauthorShareMemory() {}

BOOL SlideSpuMux(const WCHAR*)
{
    return notAvailable("Menu buttons (spumux)");
}

BOOL PictrelleDvdauthor()
{
    return notAvailable("DVD authoring");
}

BOOL PictrelleVcdImager()
{
    return notAvailable("The VCD image");
}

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

const WCHAR* GetBurnDriveName(int)
{
    return nullptr;
}

int SaveMovieToDevice(const WCHAR*, const WCHAR*, int)
{
    return notAvailable("The copy into an iPod");
}
