/*
 * Checks the Win32-style events, mutexes, threads, critical sections and interlocked operations
 * against the answers Windows callers rely on. Waits expected to time out are kept to a few
 * milliseconds, while those for something bound to happen are unlimited, so a slow machine does
 * not make them fail. Where a rule concerns more than one process, a child is started and its
 * answer comes back through a report mapping; where it concerns one thread against another, the
 * test starts a thread and joins it before looking at the results.
 */
#include "TestChild.h"

#include <platform/win32/Errors.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct EventCase {
    const char* name;
    BOOL manual_reset;
    DWORD second_wait; // what a second wait without SetEvent answers
};

TEST(Events, ResetModesDecideWhetherASignalIsConsumed)
{
    // An auto-reset event lets one wait through and is then unsignalled again; a manual-reset
    // event stays signalled until ResetEvent.
    constexpr EventCase kCases[] = {
        {"auto-reset", FALSE, WAIT_TIMEOUT},
        {"manual-reset", TRUE, WAIT_OBJECT_0},
    };
    for (const EventCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HANDLE event = CreateEventW(nullptr, c.manual_reset, FALSE, nullptr);
        ASSERT_NE(event, nullptr);
        // The event is created unsignalled, so the wait has to run out before SetEvent is called.
        EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
        EXPECT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 10), c.second_wait);
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(CloseHandle(event));
    }
}

TEST(Events, AnotherThreadWakesAnInfiniteWait)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The routine returns 7 only if SetEvent succeeded, so the exit code checked below also
    // reports on the call inside the thread.
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID e) -> DWORD { return SetEvent(static_cast<HANDLE>(e)) ? 7 : 0; }, event, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD exit_code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exit_code));
    EXPECT_EQ(exit_code, 7u);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(Events, WaitAnyReportsTheFirstSignalledAndWaitAllNeedsEvery)
{
    // Both are manual-reset, so the waits below do not use up a signal that a later one needs.
    HANDLE events[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    SetEvent(events[1]);
    // The answer carries the index of the signalled handle, here 1 for the second event.
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 10), WAIT_TIMEOUT);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST(Events, NamedEventIsSharedAndClosedHandlesFail)
{
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"tovari-test-event");
    // A successful creation also sets the last error, and that is the only way to tell a new event
    // from an existing one. It must be read before any other call.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, u"tovari-test-event");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    SetEvent(first);
    // Set through one handle and seen through the other: both stand for the same event.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
    // The closed handle must be recognised as invalid and not wait on an event that is gone.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(second));
}

// Whether a mutex of that name exists, as a process that has none of its handles sees it: the answer of a
// child that creates it.
std::string childSees(const std::u16string& name, const char16_t* how = u"")
{
    testchild::ReportMapping report(u"SyncTest.mutex");
    testchild::Run(testchild::Command(u"mutex " + report.name() + u" " + name + how));
    const std::vector<std::string> strings = report.strings();
    // The child reports its last error as text: "0" for a name it created itself, "183"
    // (ERROR_ALREADY_EXISTS) for one that was there. A child that reported nothing gets an answer
    // equal to neither.
    return strings.empty() ? "no report" : strings[0];
}

TEST(Mutex, NameExistsWhileAnyHandleOfAnyProcessIsOpen)
{
    const std::u16string name = u"SyncTest.Tovari";
    HANDLE first = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Each creation hands out a handle of its own, which is why both have to be closed before the
    // name goes.
    EXPECT_NE(first, second);
    EXPECT_EQ(childSees(name), "183");

    // The name lives on while one handle is open, and goes with the last.
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(childSees(name), "183");
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(childSees(name), "0");
    EXPECT_FALSE(CloseHandle(second));

    // Unnamed mutexes never meet.
    HANDLE unnamed = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE other = CreateMutexW(nullptr, FALSE, u"");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(unnamed);
    CloseHandle(other);
}

TEST(Mutex, ProcessThatDiesLetsGoOfItsName)
{
    const std::u16string name = u"SyncTest.crashed";
    EXPECT_EQ(childSees(name, u" crash"), "0");
    // Created again after the child has ended, the name must count as new. Otherwise a program
    // that uses it to detect a running instance could not start after a crash.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(childSees(name), "183");
    CloseHandle(mutex);
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume)
{
    static std::atomic<int> runs{0};
    // The counter is static because a lambda used as a thread routine cannot capture. It is reset
    // for runs that repeat the test in one process.
    runs = 0;
    DWORD thread_id = 0;
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return static_cast<DWORD>(++runs); }, nullptr, CREATE_SUSPENDED, &thread_id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(thread_id, 0u);
    EXPECT_NE(thread_id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD exit_code = 0;
    GetExitCodeThread(thread, &exit_code);
    EXPECT_EQ(exit_code, STILL_ACTIVE);
    EXPECT_EQ(runs.load(), 0);
    // ResumeThread answers the suspend count before the call: 1 means this call is what let the
    // thread run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(runs.load(), 1);
    CloseHandle(thread);
}

// A thread's handle is signalled only after the thread's own clean-ups at its end (thread-specific data, as
// Qt's per-thread caches are), so a waiter that goes on to end the process never races them.
TEST(Threads, HandleIsSignalledAfterTheThreadsCleanUps)
{
    static std::atomic<bool> cleaned{false};
    // Static, so that the thread's routine can reach it without a capture.
    static pthread_key_t key;
    ASSERT_EQ(pthread_key_create(&key,
                                 [](void*) {
                                     // Slow enough that a handle signalled when the routine returns is caught.
                                     std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                     cleaned = true;
                                 }),
              0);
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            // The clean-up runs only for threads whose value is not null; the address serves
            // merely as such a value.
            pthread_setspecific(key, &cleaned);
            return 7;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // If the handle were signalled as soon as the routine returned, this would be read during the
    // 200 milliseconds of sleep and still be false.
    EXPECT_TRUE(cleaned.load());
    DWORD exit_code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exit_code));
    EXPECT_EQ(exit_code, 7u);
    CloseHandle(thread);
    pthread_key_delete(key);
}

// Each priority lowers the calling thread alone to its nice value; the other threads keep theirs.
TEST(Threads, PriorityLowersTheCallingThreadAlone)
{
    // On Linux the nice value belongs to the thread, and passing a thread id reads that thread's
    // alone.
    const int main_nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    struct Case {
        int priority;
        int nice_value;
    };
    const Case cases[] = {
        {THREAD_PRIORITY_BELOW_NORMAL, 5},
        {THREAD_PRIORITY_LOWEST, 10},
        {THREAD_PRIORITY_IDLE, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        // Outside the range of nice values, -20 to 19, so a thread that never got this far is
        // noticed.
        int seen = -100;
        int level = THREAD_PRIORITY_ERROR_RETURN;
        BOOL done = FALSE;
        // Each case gets a new thread, because lowering a nice value again needs a privilege the
        // test may not have.
        std::thread([&] {
            done = SetThreadPriority(GetCurrentThread(), c.priority);
            seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            level = GetThreadPriority(GetCurrentThread());
        }).join();
        EXPECT_TRUE(done);
        EXPECT_EQ(seen, c.nice_value);
        EXPECT_EQ(level, c.priority);
        EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), main_nice);
    }
}

TEST(Threads, PriorityRefusesAnotherThreadAndUnknownLevels)
{
    struct Case {
        const char* name;
        HANDLE thread;
        int priority;
        DWORD error;
    };
    const Case cases[] = {
        {"another handle", reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)), THREAD_PRIORITY_IDLE,
         ERROR_INVALID_HANDLE},
        {"no handle", nullptr, THREAD_PRIORITY_IDLE, ERROR_INVALID_HANDLE},
        {"above normal", GetCurrentThread(), 1, ERROR_INVALID_PARAMETER},
        {"between the levels", GetCurrentThread(), -7, ERROR_INVALID_PARAMETER},
    };
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the code read below comes from this call and not from the case before.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SetThreadPriority(c.thread, c.priority));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // None of the refused calls may have changed the calling thread on the way.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1))), THREAD_PRIORITY_ERROR_RETURN);
}

TEST(CriticalSection, IsReentrantForItsOwnerAndKeepsOtherThreadsOut)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    // Tries from a new thread, since the owner itself would get in again. If the attempt succeeds,
    // that thread leaves at once, so the section is as it was before.
    const auto other_thread_enters = [&section] {
        BOOL entered = FALSE;
        std::thread([&] {
            entered = TryEnterCriticalSection(&section);
            if (entered)
                LeaveCriticalSection(&section);
        }).join();
        return entered != FALSE;
    };
    EnterCriticalSection(&section);
    // The second entry by the same thread, so two calls to leave are needed before others get in.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    EXPECT_FALSE(other_thread_enters());
    LeaveCriticalSection(&section);
    EXPECT_FALSE(other_thread_enters()) << "entered twice, left once: still owned";
    LeaveCriticalSection(&section);
    EXPECT_TRUE(other_thread_enters());

    // A thread that enters waits until the owner has left.
    std::atomic<bool> owner_left{false};
    std::atomic<bool> entered_too_early{false};
    EnterCriticalSection(&section);
    std::thread waiter([&] {
        EnterCriticalSection(&section);
        // Read while holding the section: if the flag is still false, this thread got in before
        // the owner left.
        entered_too_early = !owner_left;
        LeaveCriticalSection(&section);
    });
    // Gives the waiter time to reach the section. If it is slower than that, the test still passes
    // but does not see it wait.
    Sleep(20);
    // Must be set before leaving. In the other order the waiter could enter rightly and still find
    // the flag false.
    owner_left = true;
    LeaveCriticalSection(&section);
    waiter.join();
    EXPECT_FALSE(entered_too_early);
    DeleteCriticalSection(&section);
}

TEST(Interlocked, ReturnsTheValuesWindowsReturns)
{
    LONG value = 5;
    // Increment and decrement answer the new value, while the exchanging and adding calls below
    // answer the old one.
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    // The value is 9 and not the expected 3, so nothing is stored; the next call expects 9 and
    // stores 1. Both answer 9, so only the comparison with the expected value tells success from
    // failure.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 3), 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 4), 1);
    EXPECT_EQ(value, 5);
}

} // namespace
