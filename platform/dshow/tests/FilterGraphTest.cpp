/*
 * Runs the filter graph with test sources and renderers and checks what a program sees of it:
 * connections, names, events, seeking and the building of a chain by intelligent connect. The
 * first group connects pins by hand, then pauses, runs or seeks the graph and compares the frames
 * the renderers recorded and the events the graph raised. The second group registers test classes
 * with COM and lists them with the filter mapper, then lets Render or RenderFile choose among
 * them. The two registrations are separate steps: the mapper's record makes a filter a candidate,
 * and the class object lets it be created. Those records go into a temporary registry, so what is
 * installed does not affect the choice.
 */
#include "TempRegistry.h"

#include <platform/testing/GraphFixture.h>
#include <platform/testing/TestConverter.h>
#include <platform/win32/Window.h>

namespace {

// From the range above WM_USER that is left to a window's own use, so no system message is
// mistaken for the graph's notification.
constexpr UINT kGraphNotify = WM_USER + 100;
// Wider than 32 bits: the instance data is pointer-sized.
constexpr LONG_PTR kInstance = 0x123456789AB;

// Handles nothing itself. The notifications are posted, and the test reads them straight from the
// queue with PeekMessageW.
LRESULT NotifyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Adds a window to the common graph fixture for the graph to post its event notifications to.
class FilterGraph : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.lpfnWndProc = NotifyWindowProc;
        window_class.lpszClassName = u"GraphNotifyTest";
        // The class stays registered after a test, so a later registration of the same name in
        // this process fails. The result is therefore not checked here; the window's creation
        // below shows whether the class is there.
        RegisterClassExW(&window_class);
        // HWND_MESSAGE makes a message-only window: it is never shown and gets no broadcasts, but
        // posted messages reach it.
        m_window =
            CreateWindowExW(0, u"GraphNotifyTest", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        // The graph goes first, so that it has no chance to post to a window already destroyed.
        GraphFixture::TearDown();
        DestroyWindow(m_window);
    }

    HWND m_window = nullptr;
};

TEST_F(FilterGraph, PushesFramesWithExactTimesAndRaisesOneCompleteForTwoRenderers)
{
    runWithoutClock();
    ASSERT_EQ(m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(m_window), kGraphNotify, kInstance), S_OK);
    // Two separate streams in one graph: each renderer reports its own end, and the graph has to
    // make a single event of the two reports.
    TestSource* sources[2] = {add(new TestSource, u"Source A"), add(new TestSource, u"Source B")};
    TestRenderer* renderers[2] = {add(new TestRenderer, u"Renderer A"), add(new TestRenderer, u"Renderer B")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(m_graph->ConnectDirect(pinOf(sources[i]), pinOf(renderers[i]), nullptr), S_OK);
        AM_MEDIA_TYPE agreed{};
        ASSERT_EQ(pinOf(renderers[i])->ConnectionMediaType(&agreed), S_OK);
        EXPECT_EQ(agreed.subtype, MEDIASUBTYPE_RGB32);
        // ConnectionMediaType fills in a copy whose format block belongs to the caller, so it has
        // to be freed here.
        FreeMediaType(agreed);
    }

    ASSERT_EQ(m_control->Run(), S_OK);
    LONG code = 0;
    ASSERT_EQ(m_events->WaitForCompletion(INFINITE, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // A timeout of 0 polls the queue. WaitForCompletion has taken the one event, so E_ABORT shows
    // that nothing came after it.
    EXPECT_EQ(m_events->GetEvent(&code, &param1, &param2, 0), E_ABORT) << "a second EC_COMPLETE was queued";

    // The one event was posted to the notify window, with the instance data as lParam.
    MSG message{};
    // PM_REMOVE takes the message out of the queue, so the second PeekMessageW below can find only
    // another one.
    ASSERT_TRUE(PeekMessageW(&message, m_window, kGraphNotify, kGraphNotify, PM_REMOVE));
    EXPECT_EQ(message.hwnd, m_window);
    EXPECT_EQ(message.lParam, kInstance);
    EXPECT_FALSE(PeekMessageW(&message, m_window, kGraphNotify, kGraphNotify, PM_REMOVE));

    for (TestRenderer* renderer : renderers) {
        const auto shown = renderer->rendered();
        ASSERT_EQ(shown.size(), 100u);
        // Frame i must run from i to i + 1 frame times exactly: frame 7 ends at 8 * kFrameTime,
        // where frame 8 starts. Comparing without tolerance catches rounding that would add up
        // over the 100 frames.
        for (LONG i = 0; i < 100; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].frame, i);
            EXPECT_EQ(shown[i].start, i * kFrameTime);
            EXPECT_EQ(shown[i].end, (i + 1) * kFrameTime);
        }
    }
}

// The renderers' reports as they reach the graph: one that reports twice (its stream flushed by its source and
// ended again) does not stand in for one still playing.
TEST_F(FilterGraph, CompleteWaitsForEveryRendererNotForOneReportingTwice)
{
    runWithoutClock();
    TestRenderer* renderers[2] = {add(new TestRenderer, u"Renderer A"), add(new TestRenderer, u"Renderer B")};
    TestSource* sources[2] = {add(new TestSource, u"Source A"), add(new TestSource, u"Source B")};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(m_graph->ConnectDirect(pinOf(sources[i]), pinOf(renderers[i]), nullptr), S_OK);
    // Paused, the streams are held at their first frames and end by themselves never.
    ASSERT_TRUE(SUCCEEDED(m_control->Pause()));
    ComPtr<IMediaEventSink> sink = m_graph.as<IMediaEventSink>(IID_IMediaEventSink);
    ASSERT_TRUE(sink);
    // A renderer names itself in EC_COMPLETE by its IBaseFilter pointer. The cast to that base has
    // to come before the cast to a number, because with several bases the object's own address can
    // differ from the interface's.
    const auto name = [](TestRenderer* renderer) {
        return reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(renderer));
    };
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // Both reports come from renderer A. Counting reports would reach two here, the number of
    // renderers, and complete too early.
    ASSERT_EQ(sink->Notify(EC_COMPLETE, S_OK, name(renderers[0])), S_OK);
    ASSERT_EQ(sink->Notify(EC_COMPLETE, S_OK, name(renderers[0])), S_OK);
    EXPECT_EQ(m_events->GetEvent(&code, &param1, &param2, 0), E_ABORT) << "renderer B has not finished";
    ASSERT_EQ(sink->Notify(EC_COMPLETE, S_OK, name(renderers[1])), S_OK);
    ASSERT_EQ(m_events->GetEvent(&code, &param1, &param2, 0), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // The three reports gave one event, so the queue is empty again.
    EXPECT_EQ(m_events->GetEvent(&code, &param1, &param2, 0), E_ABORT);
}

TEST_F(FilterGraph, RefusesConnectionsThatBreakTheRules)
{
    TestSource* source = add(new TestSource, u"Source");
    TestRenderer* renderer = add(new TestRenderer, u"Renderer");
    TestRenderer outside;
    // The filter lives on the stack. This extra reference keeps its count above zero when the
    // calls below take and release theirs, since reaching zero would delete an object that was not
    // allocated with new.
    outside.NonDelegatingAddRef();

    // The pins are passed the wrong way round: the first argument must be the output.
    EXPECT_EQ(m_graph->ConnectDirect(pinOf(renderer), pinOf(source), nullptr), VFW_E_INVALID_DIRECTION);
    EXPECT_EQ(m_graph->ConnectDirect(pinOf(source), pinOf(&outside), nullptr), VFW_E_NOT_IN_GRAPH);
    CMediaType audio(&MEDIATYPE_Audio);
    audio.SetSubtype(&MEDIASUBTYPE_PCM);
    audio.SetFormatType(&FORMAT_WaveFormatEx);
    // Source and renderer deal in video, so a forced audio type cannot be agreed on. The test asks
    // for a failure without fixing which code it is.
    EXPECT_TRUE(FAILED(m_graph->ConnectDirect(pinOf(source), pinOf(renderer), &audio)));
    ASSERT_EQ(m_graph->ConnectDirect(pinOf(source), pinOf(renderer), nullptr), S_OK);
    EXPECT_EQ(m_graph->ConnectDirect(pinOf(source), pinOf(renderer), nullptr), VFW_E_ALREADY_CONNECTED);

    // A paused graph already counts as not stopped, so neither the connection nor the list of
    // filters may change until Stop.
    ASSERT_TRUE(SUCCEEDED(m_control->Pause()));
    EXPECT_EQ(m_graph->Disconnect(pinOf(source)), VFW_E_NOT_STOPPED);
    EXPECT_EQ(m_graph->RemoveFilter(source), VFW_E_NOT_STOPPED);
    ASSERT_EQ(m_control->Stop(), S_OK);
    EXPECT_EQ(m_graph->RemoveFilter(source), S_OK);
    // Removing the source has to break the connection at both ends, or the renderer's pin would
    // keep pointing at a filter that has left the graph. The source pointer is not used again,
    // since the graph has given up its reference.
    EXPECT_FALSE(static_cast<CBasePin*>(pinOf(renderer))->IsConnected());
    outside.Stop();
}

TEST_F(FilterGraph, NamesFiltersUniquelyAndFindsThemByName)
{
    add(new TestRenderer, u"Renderer");
    auto* second = new TestRenderer;
    // Takes a reference before the filter goes to the graph, so the pointer stays good for the
    // comparison below whatever AddFilter does.
    ComPtr<IBaseFilter> held(static_cast<IBaseFilter*>(second));
    // VFW_S_DUPLICATE_NAME is a success code: the filter is in the graph, but under a changed
    // name. Here the second "Renderer" becomes "Renderer 0001".
    EXPECT_EQ(m_graph->AddFilter(second, u"Renderer"), VFW_S_DUPLICATE_NAME);
    ComPtr<IBaseFilter> found;
    ASSERT_EQ(m_graph->FindFilterByName(u"Renderer 0001", found.put()), S_OK);
    EXPECT_EQ(found.get(), static_cast<IBaseFilter*>(second));
    EXPECT_EQ(m_graph->FindFilterByName(u"Missing", found.put()), VFW_E_NOT_FOUND);

    ComPtr<IEnumFilters> filters;
    ASSERT_EQ(m_graph->EnumFilters(filters.put()), S_OK);
    IBaseFilter* listed[3] = {};
    ULONG fetched = 0;
    // Asking for three where there are two gives S_FALSE with fetched at 2. Just those two entries
    // are filled, and each carries a reference that the loop below releases.
    EXPECT_EQ(filters->Next(3, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i)
        listed[i]->Release();
}

TEST_F(FilterGraph, PausedRendererHoldsOneFrameAndSeekDeliversTheNewOne)
{
    runWithoutClock();
    TestSource* source = add(new TestSource, u"Source");
    TestRenderer* renderer = add(new TestRenderer, u"Renderer");
    ASSERT_EQ(m_graph->ConnectDirect(pinOf(source), pinOf(renderer), nullptr), S_OK);

    m_control->Pause();
    OAFilterState state = State_Stopped;
    // Waits for the pause to complete, which needs the first frame at the renderer. Without the
    // wait the list of posters could still be empty.
    ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    ASSERT_EQ(renderer->posters().size(), 1u);
    EXPECT_EQ(renderer->posters()[0].frame, 0);
    // A poster is a frame held while paused. It does not count as rendered until the graph runs.
    EXPECT_TRUE(renderer->rendered().empty());

    LONGLONG position = 50 * kFrameTime;
    ASSERT_EQ(m_seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    // The seek drops the held frame, so the paused state is incomplete again until the new one
    // arrives. This waits for it before the posters are read.
    ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
    const auto posters = renderer->posters();
    ASSERT_EQ(posters.size(), 2u);
    EXPECT_EQ(posters[1].frame, 50);
    EXPECT_EQ(posters[1].start, 0) << "stream time starts again at the new position";
    // The source is to be positioned once for one SetPositions call.
    EXPECT_EQ(source->pin()->seeks(), 1);

    ASSERT_EQ(m_control->Run(), S_OK);
    LONG code = 0;
    ASSERT_EQ(m_events->WaitForCompletion(INFINITE, &code), S_OK);
    const auto shown = renderer->rendered();
    // Frames 50 to 99 make 50. Frame 50 was the poster and is rendered too once the graph runs, so
    // the seek loses none and repeats none.
    ASSERT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.front().frame, 50);
    EXPECT_EQ(shown.back().frame, 99);
}

// Makes the test filters creatable by class id for the length of one test. Which of them the
// mapper offers, and at what merit, is left to the tests, since registerClass does not list
// anything with the mapper.
class IntelligentConnect : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        registerClass(CLSID_TestRenderer, &m_renderer_template);
        registerClass(kOtherRenderer, &m_other_renderer_template);
        registerClass(TestConverter::kClsid, &m_converter_template);
        registerClass(CLSID_TestFileSource, &m_source_template);
    }
    void TearDown() override
    {
        // Takes back the class objects registered by SetUp, so that the next test can register the
        // same ids afresh.
        for (DWORD cookie : m_cookies)
            CoRevokeClassObject(cookie);
        GraphFixture::TearDown();
    }

    // Builds a class factory from a one-entry template table and registers it within the process,
    // so that CoCreateInstance finds the class with no library installed. A failed ASSERT leaves
    // this helper only; the SetUp that called it goes on.
    void registerClass(REFCLSID clsid, const CFactoryTemplate* entry)
    {
        ComPtr<IUnknown> factory;
        ASSERT_EQ(GetClassObjectFromTemplates(entry, 1, clsid, IID_IUnknown, factory.putVoid()), S_OK);
        DWORD cookie = 0;
        // REGCLS_MULTIPLEUSE lets one registration serve repeated creations, as a render may try
        // the same class more than once.
        ASSERT_EQ(CoRegisterClassObject(clsid, factory.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
        m_cookies.push_back(cookie);
    }

    // Lists a filter that has one pin: an output for a source, or an input marked as rendered for
    // a renderer. The null subtype matches any kind of video, so merit and the order of listing
    // decide between candidates, not the type.
    void registerWithMapper(REFCLSID clsid, LPCWSTR name, DWORD merit, bool output)
    {
        static const REGPINTYPES kVideo = {&MEDIATYPE_Video, &GUID_NULL};
        const REGFILTERPINS pin = {u"Pin", !output, output, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo};
        const REGFILTER2 record = {1, merit, 1, &pin};
        ComPtr<IFilterMapper2> mapper;
        ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC, IID_IFilterMapper2, mapper.putVoid()),
                  S_OK);
        ASSERT_EQ(mapper->RegisterFilter(clsid, name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &record), S_OK);
    }

    // Counts what is in the graph, sources included. The tests use it to show that a candidate
    // tried in vain was taken out again.
    size_t filterCount()
    {
        ComPtr<IEnumFilters> filters;
        m_graph->EnumFilters(filters.put());
        size_t count = 0;
        IBaseFilter* filter = nullptr;
        while (filters->Next(1, &filter, nullptr) == S_OK) {
            // Next returned a reference that is not needed for counting. Keeping it would leave
            // the filter alive after the graph has let it go.
            filter->Release();
            ++count;
        }
        return count;
    }

    // The templates are members rather than locals, so they outlive the class objects made from
    // them, which TearDown revokes before the fixture is destroyed.
    const CFactoryTemplate m_renderer_template = {u"Test Renderer", &CLSID_TestRenderer, TestRenderer::CreateInstance,
                                                  nullptr, nullptr};
    // A second renderer class, listed before the first in the registry.
    static constexpr CLSID kOtherRenderer = {0x6A1D0E00, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
    // Creates its filter with the same function as the first template. The tests therefore tell
    // the two renderers apart by the name they were listed under, which the graph gives to the
    // filter it adds.
    const CFactoryTemplate m_other_renderer_template = {u"Other Renderer", &kOtherRenderer,
                                                        TestRenderer::CreateInstance, nullptr, nullptr};
    const CFactoryTemplate m_converter_template = {u"Test Converter", &TestConverter::kClsid,
                                                   TestConverter::CreateInstance, nullptr, nullptr};
    const CFactoryTemplate m_source_template = {u"Test File Source", &CLSID_TestFileSource,
                                                TestSource::CreateFileInstance, nullptr, nullptr};
    std::vector<DWORD> m_cookies;
    // The mapper's registrations go into a registry of this test's own.
    TempRegistry m_registry;
};

TEST_F(IntelligentConnect, RenderUsesTheDoNotUseRendererAlreadyInTheGraph)
{
    // Listed as the system's bridges are, beside a renderer the mapper would offer.
    registerWithMapper(CLSID_TestRenderer, u"Bridge", MERIT_DO_NOT_USE, false);
    registerWithMapper(kOtherRenderer, u"Mapped Renderer", MERIT_NORMAL, false);
    TestSource* source = add(new TestSource, u"Source");
    // Merit governs the mapper's candidates, not the filters already in the graph. Those are tried
    // first, so this one gets the stream although its class is listed as not to be used.
    TestRenderer* bridge = add(new TestRenderer, u"Bridge");

    ASSERT_EQ(m_graph->Render(pinOf(source)), S_OK);
    EXPECT_TRUE(static_cast<CBasePin*>(pinOf(bridge))->IsConnected());
    EXPECT_EQ(filterCount(), 2u) << "no mapper filter may be added while one in the graph takes the stream";
}

TEST_F(IntelligentConnect, RenderFallsBackToTheMapperByMerit)
{
    // A lesser renderer that would take the stream just as well, listed first in the registry.
    registerWithMapper(kOtherRenderer, u"Lesser Renderer", MERIT_UNLIKELY, false);
    registerWithMapper(CLSID_TestRenderer, u"Mapped Renderer", MERIT_NORMAL, false);
    TestSource* source = add(new TestSource, u"Source");

    // With this flag the mapper is not asked, and the source is alone in the graph, so nothing can
    // take the stream. It shows that the success below comes from the mapper.
    EXPECT_EQ(m_graph->RenderEx(pinOf(source), AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr), VFW_E_CANNOT_RENDER);
    ASSERT_EQ(m_graph->Render(pinOf(source)), S_OK);
    ComPtr<IBaseFilter> mapped;
    ASSERT_EQ(m_graph->FindFilterByName(u"Mapped Renderer", mapped.put()), S_OK);
    CLSID clsid{};
    mapped->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_TestRenderer);
    ComPtr<IBaseFilter> passed_over;
    // The name is the telling check, because both listed classes create the same kind of renderer.
    EXPECT_EQ(m_graph->FindFilterByName(u"Lesser Renderer", passed_over.put()), VFW_E_NOT_FOUND);
    EXPECT_EQ(filterCount(), 2u);
}

// The better filter the mapper offers is a converter: render goes on from its output, where a second converter
// cannot take the stream and is taken out again, and ends in the renderer.
TEST_F(IntelligentConnect, RenderGoesOnFromAFilterJustConnected)
{
    registerWithMapper(kOtherRenderer, u"Mapped Renderer", MERIT_UNLIKELY, false);
    static const REGPINTYPES kVideo = {&MEDIATYPE_Video, &GUID_NULL};
    const REGFILTERPINS pins[] = {{u"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo},
                                  {u"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo}};
    // The converter's merit is above the renderer's, so it is tried first although the renderer
    // could take the source directly. Its input is not marked as rendered, and it has an output
    // from which rendering must go on.
    const REGFILTER2 converter = {1, MERIT_NORMAL, 2, pins};
    ComPtr<IFilterMapper2> mapper;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC, IID_IFilterMapper2, mapper.putVoid()),
              S_OK);
    ASSERT_EQ(mapper->RegisterFilter(TestConverter::kClsid, u"Converter", nullptr, &CLSID_LegacyAmFilterCategory,
                                     nullptr, &converter),
              S_OK);
    TestSource* source = add(new TestSource, u"Source");

    ASSERT_EQ(m_graph->Render(pinOf(source)), S_OK);
    // Source, converter and renderer. A second converter left behind after its failed try would
    // make four.
    EXPECT_EQ(filterCount(), 3u);
    ComPtr<IBaseFilter> found;
    ASSERT_EQ(m_graph->FindFilterByName(u"Converter", found.put()), S_OK);
    // The cast goes down through CBaseFilter and is not checked at run time. It is right only
    // because the name just looked up belongs to the converter.
    auto* converter_filter = static_cast<TestConverter*>(static_cast<CBaseFilter*>(found.get()));
    ComPtr<IPin> converter_input;
    ASSERT_EQ(pinOf(source)->ConnectedTo(converter_input.put()), S_OK);
    EXPECT_EQ(converter_input.get(), static_cast<IPin*>(converter_filter->GetPin(0)));
    ComPtr<IPin> renderer_input;
    ASSERT_EQ(converter_filter->GetPin(1)->ConnectedTo(renderer_input.put()), S_OK);
    PIN_INFO info{};
    ASSERT_EQ(renderer_input->QueryPinInfo(&info), S_OK);
    // QueryPinInfo hands out a reference to the filter with the pin's data. adopt takes it over,
    // so it is released at the end of the test.
    const ComPtr<IBaseFilter> renderer = ComPtr<IBaseFilter>::adopt(info.pFilter);
    ASSERT_EQ(m_graph->FindFilterByName(u"Mapped Renderer", found.put()), S_OK);
    EXPECT_EQ(renderer.get(), found.get());
}

TEST_F(IntelligentConnect, RenderSkipsMapperFiltersAtDoNotUseMerit)
{
    registerWithMapper(CLSID_TestRenderer, u"Mapped Renderer", MERIT_DO_NOT_USE, false);
    TestSource* source = add(new TestSource, u"Source");
    // The class can be created and would accept the stream, as the other tests show, so its merit
    // is the one thing that keeps it out.
    EXPECT_EQ(m_graph->Render(pinOf(source)), VFW_E_CANNOT_RENDER);
    EXPECT_EQ(filterCount(), 1u);
}

TEST_F(IntelligentConnect, RenderFileLoadsARegisteredSourceAndRendersIt)
{
    registerWithMapper(CLSID_TestFileSource, u"Test File Source", MERIT_NORMAL, true);
    TestRenderer* bridge = add(new TestRenderer, u"Bridge");

    // No source is registered for this name, and the answer is the system's file-not-found error
    // as an HRESULT.
    EXPECT_EQ(m_graph->RenderFile(u"clip.other", nullptr), HRESULT_FROM_WIN32(2));
    ASSERT_EQ(m_graph->RenderFile(u"clip.test", nullptr), S_OK);
    // No renderer is listed with the mapper in this test, so the loaded source can only have been
    // joined to the one put in the graph beforehand.
    EXPECT_TRUE(static_cast<CBasePin*>(pinOf(bridge))->IsConnected());
    ComPtr<IBaseFilter> source;
    // The source goes into the graph under the name of the file, not under the name its class is
    // listed by.
    EXPECT_EQ(m_graph->FindFilterByName(u"clip.test", source.put()), S_OK);
}

} // namespace
