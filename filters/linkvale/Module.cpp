// libLinkvale.so: the clip and music bridges and the null renderer as a COM in-process server. The table
// below is the library's only list of classes; the class factory and the registration walk it
// (platform/dshow/ServerExports.cpp).
#include <filters/linkvale/CAudioBridge.h>
#include <filters/linkvale/CNullRender.h>
#include <filters/linkvale/CVideoBridge.h>
#include <platform/dshow/DllSetup.h>

CFactoryTemplate g_Templates[] = {
    {u"Corvellan Null Render", &CLSID_NullRender, CNullRender::CreateInstance, nullptr, &CNullRender::kSetup},
    {u"Corvellan audio stream from", &GUID_AudioBridge, CAudioBridge::CreateInstance, nullptr, &CAudioBridge::kSetup},
    {u"Corvellan video stream from", &GUID_VideoBridge, CVideoBridge::CreateInstance, nullptr, &CVideoBridge::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
