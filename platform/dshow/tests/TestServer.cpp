// A filter library for the server tests: the test renderer and the test file source as COM classes with
// registration records, served through the exports every filter library has.
#include <platform/testing/TestFilters.h>

#include <platform/dshow/DllSetup.h>

namespace {

const AMOVIESETUP_MEDIATYPE kVideo = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kRendererPin = {u"In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo};
const AMOVIESETUP_PIN kSourcePin = {u"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo};
const AMOVIESETUP_FILTER kRenderer = {&CLSID_TestRenderer, u"Served Renderer", MERIT_NORMAL, 1, &kRendererPin};
const AMOVIESETUP_FILTER kSource = {&CLSID_TestFileSource, u"Served File Source", MERIT_NORMAL, 1, &kSourcePin};

} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Served Renderer", &CLSID_TestRenderer, TestRenderer::CreateInstance, nullptr, &kRenderer},
    {u"Served File Source", &CLSID_TestFileSource, TestSource::CreateFileInstance, nullptr, &kSource},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
