// libImagefount.so: the bitmap source of the clip edit player as a COM in-process server. The table below is
// the library's only list of classes; the class factory and the registration walk it
// (platform/dshow/ServerExports.cpp).
#include <filters/imagefount/CImagefount.h>
#include <platform/dshow/DllSetup.h>

CFactoryTemplate g_Templates[] = {
    {u"Corvellan Imagefount Player", &CLSID_Imagefount, CImagefount::CreateInstance, nullptr, &CImagefount::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
