// libStillspring.so: the frame source as a COM in-process server. The table below is the library's only list
// of classes; the class factory and the registration walk it (platform/dshow/ServerExports.cpp).
#include <filters/stillspring/CStreamFormat.h>
#include <platform/dshow/DllSetup.h>

CFactoryTemplate g_Templates[] = {
    {u"Corvellan Source Photo Player", &CLSID_SourcePhoto, CStreamFormat::CreateInstance, nullptr,
     &CStreamFormat::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
