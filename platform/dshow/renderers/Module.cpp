// The stock renderers' library: its one template table, which the COM server exports serve.
//
// The video renderer answers to the three identities the program tries in turn, so the first one it asks for
// is there; only the default video renderer is listed with the mapper, so intelligent connect tries one video
// renderer, not the same one three times.
#include <platform/dshow/DllSetup.h>
#include <platform/dshow/Uuids.h>
#include <platform/dshow/renderers/CAudioRenderer.h>
#include <platform/dshow/renderers/CVideoRenderer.h>

namespace {

const AMOVIESETUP_MEDIATYPE kVideoTypes[] = {
    {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_ARGB32},
    {&MEDIATYPE_Video, &MEDIASUBTYPE_I420},
};
const AMOVIESETUP_PIN kVideoPins[] = {
    {u"In", TRUE, FALSE, FALSE, FALSE, nullptr, nullptr, 3, kVideoTypes},
};
const AMOVIESETUP_FILTER kVideoRenderer = {&CLSID_VideoRendererDefault, u"Video Renderer", MERIT_PREFERRED, 1,
                                           kVideoPins};

const AMOVIESETUP_MEDIATYPE kAudioTypes[] = {
    {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM},
};
const AMOVIESETUP_PIN kAudioPins[] = {
    {u"In", TRUE, FALSE, FALSE, FALSE, nullptr, nullptr, 1, kAudioTypes},
};
const AMOVIESETUP_FILTER kAudioRenderer = {&CLSID_DSoundRender, u"Audio Renderer", MERIT_PREFERRED, 1, kAudioPins};

} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Video Renderer", &CLSID_VideoRendererDefault, CVideoRenderer::CreateInstance<CLSID_VideoRendererDefault>,
     nullptr, &kVideoRenderer},
    {u"Video Mixing Renderer", &CLSID_VideoMixingRenderer, CVideoRenderer::CreateInstance<CLSID_VideoMixingRenderer>,
     nullptr, nullptr},
    {u"Video Mixing Renderer 9", &CLSID_VideoMixingRenderer9,
     CVideoRenderer::CreateInstance<CLSID_VideoMixingRenderer9>, nullptr, nullptr},
    {u"Audio Renderer", &CLSID_DSoundRender, CAudioRenderer::CreateInstance, nullptr, &kAudioRenderer},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
