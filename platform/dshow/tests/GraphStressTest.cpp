#include <platform/testing/GraphFixture.h>

namespace {

using GraphStress = GraphFixture;

// Stop must release a source's worker wherever it is, never wait for it: on its way to the renderer just after
// Pause, held inside the renderer's Receive as the poster of a finished pause, or inside Receive waiting for
// its time on the system clock while running. The rounds take the three turns.
TEST_F(GraphStress, StopFromPausedAndRunningNeverDeadlocks)
{
    TestSource* source = add(new TestSource(nullptr, 1000000), u"Source");
    TestRenderer* renderer = add(new TestRenderer, u"Renderer");
    ASSERT_EQ(m_graph->ConnectDirect(pinOf(source), pinOf(renderer), nullptr), S_OK);

    enum Round { kStopAtOnce, kStopHoldingThePoster, kStopWhileRunning };
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        const Round round = Round(i % 3);
        const HRESULT paused = m_control->Pause();
        ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
        if (round != kStopAtOnce) {
            OAFilterState state = State_Stopped;
            ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
            ASSERT_EQ(state, State_Paused);
        }
        if (round == kStopWhileRunning) {
            ASSERT_EQ(m_control->Run(), S_OK);
        }
        ASSERT_EQ(m_control->Stop(), S_OK);
    }
    // Every round that waited for its pause to complete found a poster held.
    EXPECT_GE(renderer->posters().size(), 666u);
}

} // namespace
