#include "GraphFixture.h"

namespace {

using GraphStress = GraphFixture;

// The source's worker is inside the renderer's Receive (held as poster while paused, waiting for its time
// on the system clock while running) whenever Stop comes; Stop must release it, never wait for it.
TEST_F(GraphStress, StopFromPausedAndRunningNeverDeadlocks)
{
    TestSource* source = add(new TestSource(nullptr, 1000000), u"Source");
    TestRenderer* renderer = add(new TestRenderer, u"Renderer");
    ASSERT_EQ(m_graph->ConnectDirect(pinOf(source), pinOf(renderer), nullptr), S_OK);

    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        const HRESULT paused = m_control->Pause();
        ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
        if (i % 2 == 1) {
            OAFilterState state;
            ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
            ASSERT_EQ(m_control->Run(), S_OK);
        }
        ASSERT_EQ(m_control->Stop(), S_OK);
    }
    EXPECT_FALSE(renderer->posters().empty());
}

} // namespace
