// The Encodrift library: its one class; the COM server exports come from the filter layer.
#include <outside/encodrift/CEncodrift.h>
#include <platform/dshow/DllSetup.h>

CFactoryTemplate g_Templates[] = {
    {u"Corvellan Movie Encoder Filter", &CLSID_Encodrift, CEncodrift::CreateInstance, nullptr, &CEncodrift::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
