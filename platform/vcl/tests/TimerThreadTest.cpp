// Timers on the fake clock, and threads that hand calls to the GUI thread while it waits for them.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/SyncObjs.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TThread.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
    // The handler installed in a test captures that test's locals by reference, so it must be
    // cleared before the shared Application object can call it again.
    void TearDown() override { Application->OnException = nullptr; }
};

TEST_F(TimerTest, TicksEveryIntervalWhileEnabled)
{
    testkit::FakeClock clock;
    auto* timer = New<TTimer>(nullptr);
    int ticks = 0;
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, timer);
        ++ticks;
    });
    clock.advance(99);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 1);
    // Ticks fall at 100, 200 and 300 ms of fake time, which makes three.
    clock.advance(100);
    clock.advance(100);
    EXPECT_EQ(ticks, 3);

    timer->SetEnabled(false);
    clock.advance(500);
    EXPECT_EQ(ticks, 3) << "disabled";
    timer->SetEnabled(true);
    // At 60 ms into the 100 ms interval it becomes 50. Time already elapsed is dropped: 40 ms
    // after the change nothing has fired, although 100 ms have passed since enabling, and the tick
    // comes at 50.
    clock.advance(60);
    timer->SetInterval(50);
    clock.advance(40);
    EXPECT_EQ(ticks, 3) << "a changed interval counts from the change";
    clock.advance(10);
    EXPECT_EQ(ticks, 4);
    // The timer is still enabled here, so only the missing handler keeps it quiet through four
    // intervals of 50 ms.
    timer->SetOnTimer(nullptr);
    clock.advance(200);
    EXPECT_EQ(ticks, 4) << "a timer without a handler does not run";
    timer->Free();
    // The clock moves on after the free, so a tick still pending for the timer would run into a
    // deleted object here.
    clock.advance(200);
}

TEST_F(TimerTest, AnExceptionFromATickIsReportedAndTheTimerGoesOn)
{
    testkit::FakeClock clock;
    std::vector<std::string> reported;
    Application->OnException = [&](TObject*, const Exception& e) { reported.push_back(e.what()); };
    auto* timer = New<TTimer>(nullptr);
    timer->SetInterval(20);
    int ticks = 0;
    timer->SetOnTimer([&](TObject*) {
        // The count rises before the throw, so the failing tick is counted too: two ticks, but one
        // report.
        if (++ticks == 1)
            throw EInvalidOperation(u"tick failed");
    });
    clock.advance(20);
    clock.advance(20);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"tick failed"}));
    timer->Free();
}

// Hands calls to the GUI thread the two ways and records on which thread each ran.
class TWorker : public TThread {
public:
    // Created suspended, so a test can set the flags and OnTerminate before Start lets Execute
    // read them. The journal has no lock, because its entries are meant to be written on the GUI
    // thread, which also reads it.
    explicit TWorker(std::vector<std::string>& journal) : TThread(true), m_journal(journal) {}
    bool UntilTerminated = false;
    bool ThrowInSynchronize = false;
    TEvent Running;

protected:
    void Execute() override
    {
        // Set before any branch, so whoever waits on it knows that Execute has been entered.
        Running.SetEvent();
        if (UntilTerminated) {
            // Each empty call blocks until the GUI thread serves it. The loop can therefore reach
            // its Terminated check only if a GUI thread that waits for this worker goes on serving
            // calls; a plain join would deadlock.
            while (!Terminated())
                Synchronize([] {});
            return;
        }
        // Queue returns at once while Synchronize waits for its call to finish, and the journal is
        // expected to keep the order in which the two were handed over.
        Queue([this] { m_journal.push_back(IsMainThread() ? "queued on main" : "queued elsewhere"); });
        Synchronize([this] { m_journal.push_back(IsMainThread() ? "synchronised on main" : "elsewhere"); });
        // The exception thrown on the GUI thread comes back out of Synchronize and leaves Execute,
        // so the return value below is not set and WaitFor gives 0 instead of 7.
        if (ThrowInSynchronize)
            Synchronize([] { throw EConvertError(u"in the GUI thread"); });
        SetReturnValue(7);
    }

private:
    std::vector<std::string>& m_journal;
};

TEST(Thread, SynchronizeAndQueueRunOnTheGuiThreadWhileItWaits)
{
    testkit::EnsureGuiApplication();
    std::vector<std::string> journal;
    auto* worker = New<TWorker>(journal);
    worker->OnTerminate = [&](TObject*) { journal.push_back(IsMainThread() ? "terminated on main" : "elsewhere"); };
    worker->Start();
    EXPECT_THROW(worker->Start(), EThread);
    // Nothing else pumps messages in this test, so the three journal entries must have run inside
    // this wait.
    EXPECT_EQ(worker->WaitFor(), 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"queued on main", "synchronised on main", "terminated on main"}));
    EXPECT_FALSE(worker->FatalException());
    worker->Free();
}

TEST(Thread, AnExceptionInASynchronisedCallEndsTheThread)
{
    testkit::EnsureGuiApplication();
    std::vector<std::string> journal;
    auto* worker = New<TWorker>(journal);
    worker->ThrowInSynchronize = true;
    worker->Start();
    EXPECT_EQ(worker->WaitFor(), 0);
    // Must stop the test on failure, because rethrowing a null exception pointer is undefined.
    ASSERT_TRUE(worker->FatalException());
    EXPECT_THROW(std::rethrow_exception(worker->FatalException()), EConvertError);
    worker->Free();
}

TEST(Thread, FreeingARunningThreadTerminatesAndWaitsForIt)
{
    testkit::EnsureGuiApplication();
    std::vector<std::string> journal;
    auto* worker = New<TWorker>(journal);
    worker->UntilTerminated = true;
    worker->Start();
    // Makes sure that Free meets a thread already inside Execute rather than one that has yet to
    // begin.
    EXPECT_EQ(worker->Running.WaitFor(5000), wrSignaled);
    worker->Free();

    // Never started: freeing it runs nothing.
    auto* idle = New<TWorker>(journal);
    idle->Free();
    EXPECT_TRUE(journal.empty());
}

TEST(Thread, FreeOnTerminateFreesItAfterOnTerminate)
{
    testkit::EnsureGuiApplication();
    // The object deletes itself, so its end is recorded in a local of the test, and the pointer is
    // not used after Start.
    struct TSelfFreeing : TThread {
        TSelfFreeing(bool& freed) : TThread(true), m_freed(freed) { FreeOnTerminate = true; }
        ~TSelfFreeing() override { m_freed = true; }
        void Execute() override {}
        bool& m_freed;
    };
    bool freed = false;
    bool terminated = false;
    auto* thread = New<TSelfFreeing>(freed);
    thread->OnTerminate = [&](TObject*) { terminated = true; };
    thread->Start();
    // The thread posts its end to the GUI thread when it gets to it: wait for that message, within bounds.
    for (int i = 0; i < 1000 && !freed; ++i) {
        // Waits on no handles, only for messages, at most 10 ms a round; 1000 rounds bound the
        // test at about ten seconds.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Application->ProcessMessages();
    }
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(freed);
}

TEST(SyncObjects, EventsAndLocksWorkAcrossThreads)
{
    TEvent automatic(false, false);
    EXPECT_EQ(automatic.WaitFor(0), wrTimeout);
    automatic.SetEvent();
    EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
    EXPECT_EQ(automatic.WaitFor(0), wrTimeout) << "reset by the wait";

    TCriticalSection section;
    TMultiReadExclusiveWriteSynchronizer guard;
    int counter = 0;
    // A lambda passed to CreateThread cannot capture, so the shared objects travel through one
    // pointer. They live on this stack frame, which is why both threads are joined before it ends.
    struct Args {
        TCriticalSection* section;
        TMultiReadExclusiveWriteSynchronizer* guard;
        int* counter;
    } args{&section, &guard, &counter};
    auto body = [](LPVOID parameter) -> DWORD {
        auto* a = static_cast<Args*>(parameter);
        for (int i = 0; i < 1000; ++i) {
            a->section->Enter();
            // The second Enter by the same thread must not block, and each Enter needs its own
            // Leave before the other thread gets in.
            a->section->Enter();
            // A plain increment: only the section makes 2 times 1000 rounds add up to exactly
            // 2000.
            ++*a->counter;
            a->section->Leave();
            a->section->Leave();
            a->guard->BeginWrite();
            a->guard->EndWrite();
        }
        return 0;
    };
    HANDLE threads[2] = {CreateThread(nullptr, 0, body, &args, 0, nullptr),
                         CreateThread(nullptr, 0, body, &args, 0, nullptr)};
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    // Would block if a BeginWrite had been left without its EndWrite.
    guard.BeginRead();
    EXPECT_EQ(counter, 2000);
    guard.EndRead();
}

} // namespace
