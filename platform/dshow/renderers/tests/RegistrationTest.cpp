// The renderers as the program meets them: registered by the build, created through CoCreateInstance and found
// by intelligent connect.
#include <platform/testing/GraphFixture.h>
#include <platform/testing/PcmSource.h>

#include <platform/dshow/CFilterMapper.h>
#include <platform/win32/Text.h>

#include <algorithm>

namespace {

using RendererRegistration = GraphFixture;

// Walks the graph's filters and returns the first whose class id matches, with a reference of its
// own. The result is null when there is no such filter or the graph cannot be enumerated.
ComPtr<IBaseFilter> filterOfClass(IFilterGraph* graph, REFCLSID clsid)
{
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(filters.put())))
        return nullptr;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        // Next hands over a reference with the pointer. adopt takes that one without adding
        // another, so a filter that does not match is released at the end of its turn.
        auto held = ComPtr<IBaseFilter>::adopt(filter);
        CLSID own{};
        if (SUCCEEDED(held->GetClassID(&own)) && own == clsid)
            return held;
    }
    return nullptr;
}

TEST_F(RendererRegistration, EveryVideoRendererIdentityCreatesTheVideoRenderer)
{
    for (const CLSID& identity : {CLSID_VideoMixingRenderer, CLSID_VideoMixingRenderer9, CLSID_VideoRendererDefault}) {
        SCOPED_TRACE(ToUtf8(GuidString(identity)));
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(CoCreateInstance(identity, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.putVoid()), S_OK);
        CLSID reported{};
        ASSERT_EQ(filter->GetClassID(&reported), S_OK);
        // The three identities share one class, so the filter has to report the one it was created
        // under and not a fixed id.
        EXPECT_EQ(reported, identity);
        EXPECT_TRUE(filter.as<IVideoWindow>(IID_IVideoWindow));
        EXPECT_TRUE(filter.as<IBasicVideo>(IID_IBasicVideo));
        EXPECT_FALSE(filter.as<IBasicAudio>(IID_IBasicAudio));
        ComPtr<IPin> input;
        ASSERT_EQ(filter->FindPin(u"In", input.put()), S_OK);
        const CMediaType rgb32 = TestVideoType();
        EXPECT_EQ(input->QueryAccept(&rgb32), S_OK);
    }
    ComPtr<IBaseFilter> audio;
    ASSERT_EQ(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, audio.putVoid()),
              S_OK);
    EXPECT_TRUE(audio.as<IBasicAudio>(IID_IBasicAudio));
    EXPECT_FALSE(audio.as<IVideoWindow>(IID_IVideoWindow));
}

TEST_F(RendererRegistration, TheMapperListsOneVideoAndOneAudioRenderer)
{
    // The floor is one above MERIT_DO_NOT_USE, the merit that intelligent connect passes over.
    const std::vector<MapperFilter> registered = CFilterMapper::Registered(MERIT_DO_NOT_USE + 1);
    const auto listed = [&](REFCLSID clsid) {
        return std::count_if(registered.begin(), registered.end(),
                             [&](const MapperFilter& f) { return f.clsid == clsid; });
    };
    EXPECT_EQ(listed(CLSID_VideoRendererDefault), 1);
    EXPECT_EQ(listed(CLSID_DSoundRender), 1);
    // The two mixing renderers have no filter setup data in the library's template table. They can
    // be created by class id, yet the mapper has nothing to list for them.
    EXPECT_EQ(listed(CLSID_VideoMixingRenderer), 0);
    EXPECT_EQ(listed(CLSID_VideoMixingRenderer9), 0);
}

// What BuildPlayer and the players rely on: rendering a pin adds the stock renderer, and the graph answers for it.
TEST_F(RendererRegistration, RenderingAPinAddsTheStockRenderer)
{
    TestSource* video = add(new TestSource(nullptr, 10), u"Video Source");
    ASSERT_EQ(m_graph->Render(pinOf(video)), S_OK);
    EXPECT_TRUE(filterOfClass(m_graph.get(), CLSID_VideoRendererDefault));
    EXPECT_TRUE(m_graph.as<IVideoWindow>(IID_IVideoWindow));

    // The sound goes into the same graph as the video. The video renderer there is already
    // connected and takes no PCM, so a second renderer has to be brought in.
    PcmSource* sound = add(new PcmSource(10), u"Sound Source");
    ASSERT_EQ(m_graph->Render(pinOf(sound)), S_OK);
    EXPECT_TRUE(filterOfClass(m_graph.get(), CLSID_DSoundRender));
    EXPECT_TRUE(m_graph.as<IBasicAudio>(IID_IBasicAudio));

    // Both play to the end on the graph's clock.
    runWithoutClock();
    ASSERT_EQ(m_control->Run(), S_OK);
    LONG code = 0;
    // One EC_COMPLETE stands for both streams: the graph holds it back until the video and the
    // audio renderer have both reported their end. The bound of 20 seconds turns a stream that
    // never ends into a failure.
    EXPECT_EQ(m_events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}

} // namespace
