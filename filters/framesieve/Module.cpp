// libFramesieve.so: the video edit filter of the clip edit player as a COM in-process server. The table below
// is the library's only list of classes; the class factory and the registration walk it
// (platform/dshow/ServerExports.cpp).
#include <filters/framesieve/CVideoEditFilter.h>
#include <platform/dshow/DllSetup.h>

CFactoryTemplate g_Templates[] = {
    {u"Corvellan Video Edit Filter", &CLSID_Framesieve, CVideoEditFilter::CreateInstance, nullptr,
     &CVideoEditFilter::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
