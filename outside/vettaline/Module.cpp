// The Vettaline library: its one class and its log line; the COM server exports are those every filter library links.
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
