// The Vettaline library: its one class; the COM server exports are those every filter library links.
#include <outside/vettaline/CVettaline.h>
#include <platform/dshow/DllSetup.h>

CFactoryTemplate g_Templates[] = {
    {u"Vettaline File Source", &CLSID_Vettaline, CVettaline::CreateInstance, nullptr, &CVettaline::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
