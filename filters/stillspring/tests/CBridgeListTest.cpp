// The clip bridge list with scripted bridges, its events read from a real graph.
#include <filters/stillspring/CBridgeList.h>

#include <platform/dshow/DShow.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/testing/GraphFixture.h>
#include <platform/testing/SampleSink.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// A clip's bridge: records the calls, answers WaitForTime with a new frame until it is stopped, and tells its
// end to the list as the real bridge does.
class FakeBridge : public IVideoBridge {
public:
    FakeBridge(CBridgeList* list, int id) : m_list(list), m_id(id) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IVideoBridge)
            return E_NOINTERFACE;
        *object = static_cast<IVideoBridge*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }

    STDMETHODIMP_(DWORD) GetVersion() override { return 0x02000003; }
    STDMETHODIMP_(IPin*) GetFilterPin() override { return nullptr; }
    STDMETHODIMP_(int) IsConnected() override { return 0; }
    STDMETHODIMP_(void) SetLogCallback(LogCallback) override {}
    STDMETHODIMP SetEndNotify(int, IUnknown*) override { return S_OK; }
    STDMETHODIMP SetTimeRange(LONGLONG, LONGLONG) override { return S_OK; }
    STDMETHODIMP Advance(LONGLONG, LONGLONG) override { return S_OK; }
    STDMETHODIMP WaitForTime(LONGLONG) override { return m_stopped ? E_ABORT : S_OK; }
    STDMETHODIMP SetTime(LONGLONG time) override
    {
        m_times.push_back(time);
        return m_stopped ? E_ABORT : S_OK;
    }
    STDMETHODIMP StopBridge() override
    {
        if (m_stopped)
            return S_OK;
        m_stopped = true;
        ++m_stops;
        return m_list->BridgeEndOfStream(m_id);
    }
    STDMETHODIMP_(void) SetFrameCallback(BridgeFrameCallback, intptr_t, intptr_t) override {}
    STDMETHODIMP ConnectCompleted() override { return S_OK; }
    STDMETHODIMP_(CBitMapEx*) GetBitmap() override { return nullptr; }

    CBridgeList* m_list;
    int m_id;
    ULONG m_refs = 1;
    bool m_stopped = false;
    int m_stops = 0;
    std::vector<LONGLONG> m_times;
};

constexpr REFERENCE_TIME kFrame = 400000; // 25 frames a second

class BridgeList : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        // Only raises the list's events into its graph: nothing connects to it.
        m_filter = add(new SampleSink(MEDIATYPE_Video), u"Source");
        m_list = std::make_unique<CBridgeList>(m_filter);
    }
    void TearDown() override
    {
        m_list.reset();
        GraphFixture::TearDown();
    }

    FakeBridge* bridge(int id)
    {
        auto& slot = m_bridges[id];
        slot = std::make_unique<FakeBridge>(m_list.get(), id);
        return slot.get();
    }

    // Frame n as the video worker produces it: prepare, then move on to the next frame's stop.
    int frame(LONGLONG n)
    {
        const int drawn = m_list->PrepareFrame(n * kFrame, (n + 1) * kFrame);
        m_list->MoveOn((n + 2) * kFrame);
        return drawn;
    }

    // The clip ids of the 0x1001 events raised so far.
    std::vector<LONG_PTR> endedClips()
    {
        std::vector<LONG_PTR> ids;
        DrainGraphEvents(m_events.get(), [&](LONG code, LONG_PTR param1, LONG_PTR param2) {
            if (code == EC_VIDEO_BRIDGE_END) {
                ids.push_back(param1);
                EXPECT_EQ(param2, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_filter)));
            }
            return true;
        });
        return ids;
    }

    SampleSink* m_filter = nullptr;
    std::unique_ptr<CBridgeList> m_list;
    std::map<int, std::unique_ptr<FakeBridge>> m_bridges;
};

TEST_F(BridgeList, ActivatesClipsInStartOrderAndRegistrationOrderAmongEqualStarts)
{
    FakeBridge* late = bridge(1);
    FakeBridge* first = bridge(2);
    FakeBridge* second = bridge(3);
    m_list->AddBridge(1, late, 2 * kFrame, 100 * kFrame);
    m_list->AddBridge(2, first, 0, 100 * kFrame);
    m_list->AddBridge(3, second, 0, 100 * kFrame);
    // The list holds its own reference on each.
    EXPECT_EQ(late->m_refs, 2u);

    EXPECT_EQ(m_list->PrepareFrame(0, kFrame), 1);
    EXPECT_EQ(m_list->ActiveCount(), 2);
    EXPECT_EQ(m_list->PendingCount(), 1);
    // Each activation released the clip's first frame up to the frame's stop.
    EXPECT_EQ(first->m_times, std::vector<LONGLONG>{kFrame});
    EXPECT_TRUE(late->m_times.empty());

    m_list->MoveOn(2 * kFrame);
    m_list->PrepareFrame(kFrame, 2 * kFrame);
    EXPECT_EQ(m_list->ActiveCount(), 2);
    m_list->MoveOn(3 * kFrame);
    m_list->PrepareFrame(2 * kFrame, 3 * kFrame);
    EXPECT_EQ(m_list->ActiveCount(), 3);
    EXPECT_EQ(first->m_times, (std::vector<LONGLONG>{kFrame, 2 * kFrame, 3 * kFrame}));
    EXPECT_TRUE(endedClips().empty());
}

TEST_F(BridgeList, DropsAClipWhenItsSpanEndsWithOneEventAndItsReferenceGone)
{
    FakeBridge* clip = bridge(7);
    m_list->AddBridge(7, clip, 0, 4 * kFrame);
    for (LONGLONG n = 0; n < 3; ++n)
        EXPECT_EQ(frame(n), 1);
    // Frame 3 ends where the clip ends: it still asks the clip for its last frame.
    EXPECT_EQ(m_list->ActiveCount(), 1);
    EXPECT_EQ(frame(3), 1);
    // After frame 3 the next stop passes 4 frames: the clip leaves.
    EXPECT_EQ(m_list->ActiveCount(), 0);
    EXPECT_EQ(clip->m_stops, 1);
    EXPECT_EQ(clip->m_refs, 1u);
    EXPECT_EQ(endedClips(), std::vector<LONG_PTR>{7});
    EXPECT_EQ(frame(4), 0);
    EXPECT_TRUE(endedClips().empty());
}

TEST_F(BridgeList, StoppedBridgesLeaveWhileOthersKeepTheirOrder)
{
    FakeBridge* a = bridge(1);
    FakeBridge* b = bridge(2);
    FakeBridge* c = bridge(3);
    for (FakeBridge* clip : {a, b, c})
        m_list->AddBridge(clip->m_id, clip, 0, 100 * kFrame);
    frame(0);
    ASSERT_EQ(m_list->ActiveCount(), 3);

    // A stop from the decoder's side ends the clip at once, through the end notification.
    a->StopBridge();
    EXPECT_EQ(endedClips(), std::vector<LONG_PTR>{1});
    EXPECT_EQ(m_list->ActiveCount(), 2);
    // A bridge found stopped while asking for frames is dropped without waiting.
    b->m_stopped = true;
    EXPECT_EQ(frame(1), 1);
    EXPECT_EQ(endedClips(), std::vector<LONG_PTR>{2});
    EXPECT_EQ(m_list->ActiveCount(), 1);
    EXPECT_EQ(c->m_times.back(), 3 * kFrame);
}

TEST_F(BridgeList, KeepsAFifthClipPendingUntilOneOfFourLeaves)
{
    std::vector<FakeBridge*> clips;
    for (int id = 0; id < 5; ++id) {
        clips.push_back(bridge(id));
        m_list->AddBridge(id, clips.back(), 0, (id == 0 ? 3 : 100) * kFrame);
    }
    frame(0);
    EXPECT_EQ(m_list->ActiveCount(), 4);
    EXPECT_EQ(m_list->PendingCount(), 1);
    EXPECT_TRUE(clips[4]->m_times.empty());
    frame(1);
    frame(2); // clip 0's span ends with this frame
    EXPECT_EQ(endedClips(), std::vector<LONG_PTR>{0});
    frame(3);
    EXPECT_EQ(m_list->ActiveCount(), 4);
    EXPECT_EQ(m_list->PendingCount(), 0);
    EXPECT_EQ(clips[4]->m_times.front(), 4 * kFrame);
}

TEST_F(BridgeList, ClearStopsPendingClipsForgetsActiveOnesAndReleasesEveryReference)
{
    FakeBridge* active = bridge(1);
    FakeBridge* pending = bridge(2);
    m_list->AddBridge(1, active, 0, 100 * kFrame);
    m_list->AddBridge(2, pending, 50 * kFrame, 100 * kFrame);
    frame(0);
    m_list->ClearBridges();
    EXPECT_EQ(m_list->ActiveCount(), 0);
    EXPECT_EQ(m_list->PendingCount(), 0);
    EXPECT_EQ(pending->m_stops, 1);
    EXPECT_EQ(active->m_stops, 0);
    EXPECT_EQ(active->m_refs, 1u);
    EXPECT_EQ(pending->m_refs, 1u);
    // Neither was active when it stopped: no clip-end event.
    EXPECT_TRUE(endedClips().empty());

    // What is still listed when the list goes is released with it.
    FakeBridge* left = bridge(3);
    m_list->AddBridge(3, left, 0, kFrame);
    m_list.reset();
    EXPECT_EQ(left->m_refs, 1u);
}

} // namespace
