// The process facts that start-up fills in.
#include <engine/base/ProcessFacts.h>

#include <platform/win32/Modules.h>

WCHAR g_AppPath[MAX_PATH];
DWORD g_CpuFeatures = 0;
SYSTEM_INFO g_SystemInfo;
HANDLE g_hHeap = nullptr;
int g_DisplayWidth = 0;
int g_DisplayHeight = 0;

HMODULE EngineModule()
{
    // Any function of this library names its module; this one is always linked in.
    return ModuleOfAddress(reinterpret_cast<const void*>(&EngineModule));
}
