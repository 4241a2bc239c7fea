/*
 * Drives the system clock through IReferenceClock with a real Win32 event and checks when advises
 * signal, what Unadvise reports and which arguments are refused. The fixture builds a new clock
 * and event for each test. The first test runs its advises one after another on that single event,
 * so each successful wait has to use up its signal before the next advise is judged.
 */
#include <platform/dshow/CSystemClock.h>
#include <platform/dshow/DShow.h>
#include <platform/win32/Sync.h>

#include <gtest/gtest.h>

namespace {

class SystemClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        HRESULT hr = S_OK;
        CUnknown* created = CSystemClock::CreateInstance(nullptr, &hr);
        ASSERT_NE(created, nullptr);
        ASSERT_EQ(created->NonDelegatingQueryInterface(IID_IReferenceClock, m_clock.putVoid()), S_OK);
        // Auto-reset and initially unset: a successful wait clears the event, so the three
        // periodic waits need three separate signals.
        m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        ASSERT_NE(m_event, nullptr);
    }
    void TearDown() override
    {
        // The clock reference goes first, while the event handle it was given is still open.
        m_clock.reset();
        CloseHandle(m_event);
    }

    REFERENCE_TIME now()
    {
        REFERENCE_TIME time = 0;
        EXPECT_EQ(m_clock->GetTime(&time), S_OK);
        return time;
    }
    HEVENT event() const { return reinterpret_cast<HEVENT>(m_event); }

    ComPtr<IReferenceClock> m_clock;
    HANDLE m_event = nullptr;
};

// REFERENCE_TIME counts units of 100 ns, so 10000 of them make a millisecond.
constexpr REFERENCE_TIME kMillisecond = 10000;
constexpr REFERENCE_TIME kHour = 3600 * 1000 * kMillisecond;

TEST_F(SystemClock, AdvisesSetTheirEventWhenDueAndNeverAfterUnadvise)
{
    const REFERENCE_TIME start = now();
    EXPECT_GE(now(), start);

    DWORD_PTR cookie = 0;
    // Due already: set at once.
    ASSERT_EQ(m_clock->AdviseTime(start, -kMillisecond, event(), &cookie), S_OK);
    // The 5000 ms are only an upper limit; the wait ends as soon as the event is set.
    EXPECT_EQ(WaitForSingleObject(m_event, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(m_clock->Unadvise(cookie), S_FALSE) << "a one-shot advise is gone once it fired";

    // Due in an hour: cancelled before.
    ASSERT_EQ(m_clock->AdviseTime(now(), kHour, event(), &cookie), S_OK);
    EXPECT_EQ(WaitForSingleObject(m_event, 50), WAIT_TIMEOUT);
    EXPECT_EQ(m_clock->Unadvise(cookie), S_OK);
    EXPECT_EQ(m_clock->Unadvise(cookie), S_FALSE);

    // Periodic: every millisecond until unadvised.
    ASSERT_EQ(m_clock->AdvisePeriodic(now(), kMillisecond, reinterpret_cast<HSEMAPHORE>(m_event), &cookie), S_OK);
    for (int tick = 0; tick < 3; ++tick)
        ASSERT_EQ(WaitForSingleObject(m_event, 5000), WAIT_OBJECT_0) << tick;
    EXPECT_EQ(m_clock->Unadvise(cookie), S_OK);
}

TEST_F(SystemClock, RefusesBadAdvises)
{
    DWORD_PTR cookie = 0;
    struct Case {
        const char* name;
        HRESULT hr;
        HRESULT expected;
    };
    // The calls run while this table is built; the loop below only compares the stored results.
    const Case cases[] = {
        {"no event", m_clock->AdviseTime(0, 0, 0, &cookie), E_INVALIDARG},
        {"before time 0", m_clock->AdviseTime(0, -1, event(), &cookie), E_INVALIDARG},
        {"no cookie", m_clock->AdviseTime(0, 0, event(), nullptr), E_POINTER},
        {"zero period", m_clock->AdvisePeriodic(0, 0, reinterpret_cast<HSEMAPHORE>(m_event), &cookie), E_INVALIDARG},
        {"periodic before time 0",
         m_clock->AdvisePeriodic(-1, kMillisecond, reinterpret_cast<HSEMAPHORE>(m_event), &cookie), E_INVALIDARG},
        {"no time", m_clock->GetTime(nullptr), E_POINTER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hr, c.expected) << c.name;
}

} // namespace
