/*
 * Checks that DrainGraphEvents passes queued graph events to a handler in order, stops when the
 * handler returns false, and accepts a null event interface or no handler. A renderer in the graph
 * posts numbered events through NotifyEvent. The tests read them back through m_events, either
 * with the drain or with a direct GetEvent call that shows whether the queue is empty.
 */
#include <platform/testing/GraphFixture.h>

#include <platform/dshow/EventCodes.h>
#include <platform/dshow/GraphEvents.h>

#include <vector>

namespace {

class GraphEvents : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        m_renderer = add(new TestRenderer, u"renderer");
    }
    // Queues EC_USER + 1 ... + count, param1 the number, param2 its square.
    void queue(int count)
    {
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(m_renderer->NotifyEvent(EC_USER + i, i, i * i), S_OK);
    }

    TestRenderer* m_renderer = nullptr;
};

TEST_F(GraphEvents, HandsOverEachEventInOrderUntilTheHandlerStops)
{
    struct Event {
        LONG code;
        LONG_PTR param1;
        LONG_PTR param2;
    };
    queue(3);
    std::vector<Event> seen;
    EXPECT_FALSE(DrainGraphEvents(m_events.get(), [&](LONG code, LONG_PTR param1, LONG_PTR param2) {
        seen.push_back({code, param1, param2});
        // False comes back for the second event after it has been recorded, so two events are
        // seen, the drain reports false and EC_USER + 3 stays queued.
        return code != EC_USER + 2;
    }));
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].code, EC_USER + LONG(i) + 1);
        EXPECT_EQ(seen[i].param1, LONG_PTR(i) + 1);
        EXPECT_EQ(seen[i].param2, LONG_PTR((i + 1) * (i + 1)));
    }

    // The event after the stop is still queued; a drain to the end empties the queue.
    seen.clear();
    EXPECT_TRUE(DrainGraphEvents(m_events.get(), [&](LONG code, LONG_PTR param1, LONG_PTR param2) {
        seen.push_back({code, param1, param2});
        return true;
    }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, EC_USER + 3);
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    // The zero timeout makes GetEvent return at once; E_ABORT means no event was waiting.
    EXPECT_EQ(m_events->GetEvent(&code, &param1, &param2, 0), E_ABORT);
}

TEST_F(GraphEvents, DropsEverythingQueuedAndAcceptsNoQueue)
{
    queue(4);
    DrainGraphEvents(m_events.get());
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    EXPECT_EQ(m_events->GetEvent(&code, &param1, &param2, 0), E_ABORT);

    bool called = false;
    // The assignment records a call and also yields true, so an unexpected call shows in called
    // and not in the result.
    EXPECT_TRUE(DrainGraphEvents(nullptr, [&](LONG, LONG_PTR, LONG_PTR) { return called = true; }));
    EXPECT_FALSE(called);
}

} // namespace
