// The exports that make a filter library a COM in-process server, over the library's one template table
// (g_Templates in its Module.cpp). Linked into every filter library, never into its tests.
#include <platform/dshow/DllSetup.h>

namespace {
HINSTANCE g_hInst = nullptr;
}

extern "C" TOVARI_EXPORT BOOL DllMain(HINSTANCE instance, DWORD, void*)
{
    g_hInst = instance;
    return TRUE;
}

extern "C" TOVARI_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return GetClassObjectFromTemplates(g_Templates, g_cTemplates, clsid, iid, object);
}

extern "C" TOVARI_EXPORT HRESULT DllCanUnloadNow()
{
    return CanUnloadTemplates(g_Templates);
}

extern "C" TOVARI_EXPORT HRESULT DllRegisterServer()
{
    return AMovieDllRegisterServer2(TRUE);
}

extern "C" TOVARI_EXPORT HRESULT DllUnregisterServer()
{
    return AMovieDllRegisterServer2(FALSE);
}
