/*
 * Drives a Win32-style message queue through sends, posts, peeks, timers, waits and quit. A
 * window's handler runs on the thread that created the window, and only while that thread is
 * inside a message call, so the tests differ mainly in what the owner does while a sender waits.
 * Where a second thread owns the window, the main thread first waits for the handle to be
 * published, and events or joins then fix the order of the remaining steps. Tests that run on the
 * main thread share its queue, so a message left behind by one can be seen by the next.
 */
#include "TestWindow.h"

#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Time.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Doubling answers this one with twice wParam, so a sender can tell a handled message from the 0
// of DefWindowProcW.
constexpr UINT kDouble = WM_USER + 1;
// Carries a value in wParam that the receiver notes, to check arrival and order.
constexpr UINT kRecord = WM_USER + 2;

// A thread that owns a window and pumps with GetMessageW until WM_QUIT.
class PumpingThread {
public:
    // Returns only after the new thread has stored its window and id. The event orders those
    // writes before the reads in hwnd() and threadId(), so the two members need no lock. The
    // window has to be created inside the thread, because the creating thread is the one that gets
    // its messages.
    explicit PumpingThread(WindowHandler handler)
    {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, ready, handler = std::move(handler)] {
            TestWindow window(handler);
            m_hwnd = window.hwnd();
            m_thread_id = GetCurrentThreadId();
            SetEvent(ready);
            MSG msg;
            // The comparison with 0 ends the loop on WM_QUIT, which gives 0, and also on an error,
            // which gives -1.
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~PumpingThread()
    {
        // PostQuitMessage would end the calling thread's loop, so the quit has to be posted by
        // thread id. It must come before the join, which would otherwise wait forever on a pump
        // that never stops.
        PostThreadMessageW(m_thread_id, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND hwnd() const { return m_hwnd; }
    DWORD threadId() const { return m_thread_id; }

private:
    std::thread m_thread;
    HWND m_hwnd = nullptr;
    DWORD m_thread_id = 0;
};

// For example, wParam 21 gives 42. Messages other than kDouble get default handling, which window
// creation and destruction rely on.
LRESULT Doubling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == kDouble ? static_cast<LRESULT>(wParam * 2) : DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

TEST(Messages, WorkerSendIsDeliveredWhileOwnerPeeksWithoutRemoving)
{
    const DWORD main_thread = GetCurrentThreadId();
    DWORD handled_on = 0;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kDouble)
            handled_on = GetCurrentThreadId();
        return Doubling(hwnd, message, wParam, lParam);
    });
    // -1 means "not answered yet". A failed send would store 0, so the loop below ends in that
    // case too and the check for 42 reports it.
    std::atomic<LRESULT> answer{-1};
    std::thread worker([&] { answer = SendMessageW(window.hwnd(), kDouble, 21, 0); });
    // The loop of an owner that waits for a worker: peek, never remove, until the worker is through.
    MSG msg;
    // The peek never returns the sent message in msg; it runs the window procedure inside the
    // call. Without a message call here the worker would stay blocked in SendMessageW and the loop
    // would not end.
    while (answer == -1)
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(handled_on, main_thread);
}

TEST(Messages, SendToOwnWindowIsADirectCall)
{
    int depth = 0;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != kDouble)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        // Counts nested calls; the innermost call, with wParam 0, returns the depth reached.
        ++depth;
        // Re-entrant: a procedure may send to its own window.
        return wParam == 0 ? depth : SendMessageW(hwnd, kDouble, wParam - 1, 0) + 10;
    });
    // The calls go down with wParam 2, 1 and 0, so depth reaches 3. The innermost returns 3 and
    // the two outer ones add 10 each, giving 23.
    EXPECT_EQ(SendMessageW(window.hwnd(), kDouble, 2, 0), 23);
}

TEST(Messages, SendsBetweenTwoThreadsThatSendBackDoNotDeadlock)
{
    // Declared before the pumping thread, so it is destroyed after that thread has been joined and
    // can no longer send to it.
    TestWindow mine([](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == kDouble ? static_cast<LRESULT>(wParam + 1000) : DefWindowProcW(hwnd, message, wParam, lParam);
    });
    const HWND main_window = mine.hwnd();
    // B's procedure, while A waits for it, sends back to A's window.
    PumpingThread other([main_window](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != kDouble)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        return SendMessageW(main_window, kDouble, wParam, 0) + 1;
    });
    // The main thread must run its own window procedure while it is blocked in this send, or both
    // threads would wait for each other. The value goes 5, then 1005 from the main window, then
    // 1006 from the other thread's procedure.
    EXPECT_EQ(SendMessageW(other.hwnd(), kDouble, 5, 0), 1006);
}

TEST(Messages, PostedMessagesKeepTheirOrderAndThreadMessagesReachGetMessage)
{
    // Written only by the receiver thread and read after the join, so it needs no lock.
    std::vector<std::pair<HWND, WPARAM>> received;
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> window{nullptr};
    std::atomic<DWORD> thread_id{0};
    std::thread receiver([&] {
        // Stored before the window is published, so waiting for a non-null window also guarantees
        // a valid thread id.
        thread_id = GetCurrentThreadId();
        TestWindow own([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == kRecord)
                received.emplace_back(hwnd, wParam);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        });
        window = own.hwnd();
        // Nothing of this thread has touched a message function before the posts below.
        WaitForSingleObject(go, INFINITE);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            // A thread message has no window and so reaches no procedure. It has to be recorded in
            // the loop itself, before the dispatch.
            if (!msg.hwnd && msg.message == kRecord)
                received.emplace_back(nullptr, msg.wParam);
            DispatchMessageW(&msg);
        }
    });
    while (!window)
        std::this_thread::yield();
    for (WPARAM i = 0; i < 20; ++i) {
        // 0, 3, 6 and so on up to 18 go to the thread, the others to the window. Mixing the two
        // kinds shows that they share one order.
        const BOOL posted =
            i % 3 == 0 ? PostThreadMessageW(thread_id, kRecord, i, 0) : PostMessageW(window, kRecord, i, 0);
        ASSERT_TRUE(posted);
    }
    ASSERT_TRUE(PostThreadMessageW(thread_id, WM_QUIT, 0, 0));
    // Set only after the 20 posts and the quit are queued, so the receiver finds the complete
    // sequence when it first looks.
    SetEvent(go);
    receiver.join();
    CloseHandle(go);
    ASSERT_EQ(received.size(), 20u);
    for (WPARAM i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].second, i);
        EXPECT_EQ(received[i].first, i % 3 == 0 ? nullptr : window.load());
    }
    // The thread has ended: posting to it fails.
    EXPECT_FALSE(PostThreadMessageW(thread_id, kRecord, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    EXPECT_FALSE(PostMessageW(window, kRecord, 0, 0)) << "its window went with it";
}

TEST(Messages, PostThreadMessageReachesAThreadBeforeItFirstLooks)
{
    // Lives on this stack frame while the thread uses it, so the wait for the thread's end must
    // come before the test returns.
    struct State {
        HANDLE posted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WPARAM got = 0;
    } state;
    DWORD thread_id = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* state = static_cast<State*>(parameter);
            WaitForSingleObject(state->posted, INFINITE);
            MSG msg;
            GetMessageW(&msg, nullptr, 0, 0);
            state->got = msg.wParam;
            return 0;
        },
        &state, 0, &thread_id);
    ASSERT_TRUE(thread);
    // The thread is still held back by the event, or has not started at all, so the message must
    // be kept for a thread that has made no message call. If it were lost, GetMessageW would block
    // and the test would hang.
    EXPECT_TRUE(PostThreadMessageW(thread_id, kRecord, 77, 0));
    SetEvent(state.posted);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(state.got, 77u);
    CloseHandle(thread);
    CloseHandle(state.posted);
}

TEST(Messages, PeekFiltersByWindowAndRange)
{
    TestWindow first(Doubling);
    TestWindow second(Doubling);
    struct Case {
        const char* name;
        HWND filter;
        UINT min_message;
        UINT max_message;
        UINT expected; // 0: nothing found
    };
    // The queue will hold WM_USER + 10 for the first window, + 11 for the thread and + 12 for the
    // second window. A range of 0 to 0 means no range filter. "window and range" finds nothing
    // because the first window's only message, + 10, lies below the range that starts at + 11.
    const Case cases[] = {
        {"everything", nullptr, 0, 0, WM_USER + 10},
        {"one window", second.hwnd(), 0, 0, WM_USER + 12},
        {"thread messages only", HWND_THREAD_MESSAGES, 0, 0, WM_USER + 11},
        {"range", nullptr, WM_USER + 11, WM_USER + 20, WM_USER + 11},
        {"window and range", first.hwnd(), WM_USER + 11, WM_USER + 20, 0},
        {"empty range", nullptr, WM_USER + 13, WM_USER + 20, 0},
    };
    ASSERT_TRUE(PostMessageW(first.hwnd(), WM_USER + 10, 0, 0));
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 11, 0, 0));
    ASSERT_TRUE(PostMessageW(second.hwnd(), WM_USER + 12, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSG msg{};
        // The result is compared with a bool, so a message that is found must give exactly 1.
        EXPECT_EQ(PeekMessageW(&msg, c.filter, c.min_message, c.max_message, PM_NOREMOVE), c.expected != 0);
        if (c.expected) {
            EXPECT_EQ(msg.message, c.expected);
        }
    }
    MSG msg;
    int taken = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ++taken;
    EXPECT_EQ(taken, 3) << "PM_NOREMOVE left every message in place";
}

TEST(Messages, QueueStatusTellsWhatIsWaitingAndWhatIsNew)
{
    MSG msg;
    // Empties the queue of anything earlier tests left on this thread; the check for 0 below
    // depends on it.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    const DWORD first = GetQueueStatus(QS_POSTMESSAGE);
    // The high word tells which kinds are in the queue now, the low word which have arrived since
    // the previous status call.
    EXPECT_EQ(HIWORD(first), QS_POSTMESSAGE);
    EXPECT_EQ(LOWORD(first), QS_POSTMESSAGE);
    const DWORD second = GetQueueStatus(QS_POSTMESSAGE);
    EXPECT_EQ(HIWORD(second), QS_POSTMESSAGE);
    EXPECT_EQ(LOWORD(second), 0u) << "seen by the first call";
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), 0u);
}

TEST(Messages, QuitComesAfterMessagesPostedBeforeIt)
{
    PostThreadMessageW(GetCurrentThreadId(), kRecord, 1, 0);
    // The quit is held back until no posted message is left, so record 2 is delivered first
    // although it is posted later. The exit code 3 comes back in wParam, with GetMessageW
    // returning 0.
    PostQuitMessage(3);
    PostThreadMessageW(GetCurrentThreadId(), kRecord, 2, 0);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(Messages, SendThatTimesOutIsWithdrawnAndNeverHandled)
{
    std::atomic<int> handled{0};
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> window{nullptr};
    std::thread owner([&] {
        TestWindow own([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == kDouble)
                ++handled;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        });
        window = own.hwnd();
        // This wait does not deliver sent messages, so the send cannot be answered and its 1 ms
        // limit must run out.
        WaitForSingleObject(release, INFINITE);
        MSG msg;
        // Peeking would handle any send still pending. That handled stays 0 afterwards shows the
        // send was taken back when it timed out.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    });
    while (!window)
        std::this_thread::yield();
    // Preset to a value other than 0, so the check below proves that the failing call cleared it.
    DWORD_PTR result = 99;
    EXPECT_FALSE(SendMessageTimeoutW(window, kDouble, 1, 0, SMTO_NORMAL, 1, &result));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(result, 0u);
    SetEvent(release);
    owner.join();
    CloseHandle(release);
    EXPECT_EQ(handled, 0);
}

TEST(Messages, SenderIsReleasedWhenTheOwnerThreadEnds)
{
    std::atomic<HWND> window{nullptr};
    std::thread owner([&] {
        // The window outlives its thread: nobody destroys it.
        static WindowHandler handler = Doubling;
        // Created directly instead of through a local TestWindow, whose destructor would run on
        // leaving the thread. The handler is passed by address and is static, so it stays valid
        // after the thread ends.
        window = CreateWindowExW(0, TestWindow::ClassName(), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 &handler);
        // End only once a send is waiting, without answering it.
        while (!HIWORD(GetQueueStatus(QS_SENDMESSAGE)))
            std::this_thread::yield();
    });
    while (!window)
        std::this_thread::yield();
    EXPECT_EQ(SendMessageW(window, kDouble, 4, 0), 0);
    owner.join();
    EXPECT_EQ(SendMessageW(window, kDouble, 4, 0), 0) << "a window of an ended thread answers 0";
}

TEST(Messages, MsgWaitWakesForHandlesAndInputAndDeliversSentMessages)
{
    TestWindow window(Doubling);
    // Auto-reset: the first wait that succeeds consumes the signal, so the later waits on the same
    // handle see it unset.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<LRESULT> answer{0};
    // A send arrives while the thread waits for the event: it is delivered inside the wait, which goes on.
    std::thread worker([&] {
        answer = SendMessageW(window.hwnd(), kDouble, 8, 0);
        SetEvent(event);
    });
    // The mask names posted messages only, so the delivered send does not end the wait; the event,
    // set after the answer is in, does.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_POSTMESSAGE), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(answer, 16);
    // Posted input already in the queue counts.
    PostMessageW(window.hwnd(), kRecord, 0, 0);
    // With one handle, index 1 stands for input rather than for a handle.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Nothing at all: the wait times out.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    // A post from another thread wakes a wait without handles.
    std::thread poster([&] { PostMessageW(window.hwnd(), kRecord, 0, 0); });
    // With no handles, the index that stands for input is 0, hence plain WAIT_OBJECT_0.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_POSTMESSAGE), WAIT_OBJECT_0);
    poster.join();
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    CloseHandle(event);
}

TEST(Messages, StressOfInterleavedSendsAndPosts)
{
    constexpr int kWorkers = 4;
    constexpr int kSendsEach = 250; // 1,000 cross-thread sends in all
    // Last sequence number seen per worker. Starting at -1 makes the first post, number 0, the
    // expected successor. The procedure runs on the main thread alone, so these counters need no
    // lock.
    std::vector<int> last_post(kWorkers, -1);
    int out_of_order = 0;
    int posts = 0;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kRecord) {
            const int worker = static_cast<int>(wParam);
            if (static_cast<int>(lParam) != last_post[worker] + 1)
                ++out_of_order;
            last_post[worker] = static_cast<int>(lParam);
            ++posts;
            return 0;
        }
        return Doubling(hwnd, message, wParam, lParam);
    });
    std::atomic<int> wrong_answers{0};
    std::atomic<int> finished{0};
    const DWORD main_thread = GetCurrentThreadId();
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kSendsEach; ++i) {
                // wParam names the worker and lParam is its sequence number. Only the order within
                // one worker is checked, since posts of different workers may interleave freely.
                PostMessageW(window.hwnd(), kRecord, static_cast<WPARAM>(w), i);
                if (SendMessageW(window.hwnd(), kDouble, static_cast<WPARAM>(i), 0) != 2 * i)
                    ++wrong_answers;
            }
            ++finished;
            // Wakes the main loop if it is blocked in GetMessageW with nothing left to receive.
            // The counter is raised first, so the woken loop sees it.
            PostThreadMessageW(main_thread, WM_NULL, 0, 0);
        });
    }
    MSG msg;
    // Both conditions are needed. Posts may still be queued when the last worker finishes, and a
    // worker may still be waiting for its last answer when the final post is handled. Joining at
    // that point would deadlock.
    while (finished < kWorkers || posts < kWorkers * kSendsEach) {
        ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
        DispatchMessageW(&msg);
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong_answers, 0);
    EXPECT_EQ(out_of_order, 0);
    EXPECT_EQ(posts, kWorkers * kSendsEach);
}

namespace {

// The tick clock is a plain function without state of its own, so the test moves time by changing
// this variable.
DWORD s_now_ms = 0;
DWORD FakeClock()
{
    return s_now_ms;
}

int s_timer_calls = 0;
void CountingTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ++s_timer_calls;
}

} // namespace

TEST(Messages, TimersFallDueByTheTickClock)
{
    SetTickClockForTesting(FakeClock);
    s_now_ms = 1000;
    std::vector<UINT_PTR> fired;
    TestWindow window([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_TIMER)
            fired.push_back(wParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    });
    // Time starts at 1000, so this timer is first due at 1100 and the thread timer below at 1250.
    ASSERT_EQ(SetTimer(window.hwnd(), 7, 100, nullptr), 7u);
    // Without a window the id passed in is ignored and a new one is returned, which KillTimer
    // needs later.
    const UINT_PTR thread_timer = SetTimer(nullptr, 0, 250, CountingTimer);
    ASSERT_NE(thread_timer, 0u);
    MSG msg;
    const auto pump = [&] {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    pump();
    EXPECT_TRUE(fired.empty());
    s_now_ms += 100;
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_TIMER)), QS_TIMER);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    pump();
    EXPECT_EQ(fired, std::vector<UINT_PTR>{7}) << "a due timer gives one WM_TIMER, not one per peek";
    // Time is now 1300. The jump spans two periods of the window's timer, yet it adds only one
    // message, and the thread timer due at 1250 fires once.
    s_now_ms += 200;
    pump();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(s_timer_calls, 1) << "DispatchMessageW calls the timer's procedure";
    EXPECT_TRUE(KillTimer(window.hwnd(), 7));
    EXPECT_TRUE(KillTimer(nullptr, thread_timer));
    EXPECT_FALSE(KillTimer(window.hwnd(), 7));
    // Far past both periods, so an empty queue shows that both timers are really gone.
    s_now_ms += 1000;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // The clock applies beyond this test, and later ones would otherwise run on time that stands
    // still.
    SetTickClockForTesting(nullptr);
}
