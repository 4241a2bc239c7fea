// The GUI thread's wait for a TFSThread: it runs the thread's synchronised calls while it waits, gives the
// return value at the end, and gives up after WaitTimeout of the tick clock with the still-active code.
#include <gui/components/FSClasses.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<DWORD> s_ticks{1000};

DWORD FakeTicks()
{
    return s_ticks.load();
}

// Synchronises one call, moves the clock by `advance_ms`, then holds until released.
class HeldThread : public TFSThread {
public:
    HeldThread(DWORD advance_ms, bool hold) : TFSThread(true), m_advance_ms(advance_ms), m_hold(hold) {}
    bool synchronised = false;
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

protected:
    void Execute() override
    {
        Synchronize([this] { synchronised = IsMainThread(); });
        s_ticks += m_advance_ms;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_hold || m_released; });
        SetReturnValue(7);
    }

private:
    DWORD m_advance_ms;
    bool m_hold;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

class FSThreadWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        SetTickClockForTesting(FakeTicks);
    }
    void TearDown() override { SetTickClockForTesting(nullptr); }
};

TEST_F(FSThreadWait, EndsWithTheReturnValueOrGivesUpAfterTheTimeout)
{
    struct Case {
        const char* name;
        int waitTimeout;
        DWORD advance_ms;
        bool hold;
        int expected;
    };
    const Case cases[] = {
        {"ends in time", 15000, 0, false, 7},
        {"held past the 15 s", 15000, 15000, true, 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* thread = New<HeldThread>(c.advance_ms, c.hold);
        thread->WaitTimeout = c.waitTimeout;
        thread->Start();
        EXPECT_EQ(thread->WaitFor(), c.expected);
        EXPECT_TRUE(thread->synchronised) << "the wait ran the thread's synchronised call";
        thread->Release();
        EXPECT_EQ(thread->TThread::WaitFor(), 7);
        delete thread;
    }
}

} // namespace
