// The Vettaline library: its one class, the COM server exports and its log line.
#include <outside/vettaline/CVettaline.h>
#include <outside/vettaline/VettalineInternal.h>
#include <platform/dshow/DllSetup.h>
#include <platform/win32/Format.h>

#include <cstdarg>
#include <cstdio>

CFactoryTemplate g_Templates[] = {
    {u"Vettaline File Source", &CLSID_Vettaline, CVettaline::CreateInstance, nullptr, &CVettaline::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

void LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string line = VFormatA(format, args);
    va_end(args);
    std::fprintf(stderr, "Vettaline: %s\n", line.c_str());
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
