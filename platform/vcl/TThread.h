// Threads: Execute runs on a thread of its own; Synchronize and Queue hand calls to the GUI thread (the thread
// that loaded the framework), which runs them from its message loop, from CheckSynchronize, and while it waits
// in WaitFor. OnTerminate runs on the GUI thread when Execute has returned.
//
// A thread made suspended starts with Start (Resume); otherwise it starts once made with New<T> (its
// constructor has finished). Freeing a running thread terminates it and waits for it. With FreeOnTerminate
// the thread frees itself after OnTerminate. An exception that leaves Execute ends the thread and is kept
// in FatalException.
#pragma once

#include <platform/vcl/Exception.h>
#include <platform/vcl/TObject.h>

#include <atomic>
#include <exception>
#include <functional>

using TThreadMethod = std::function<void()>;

class TOVARI_EXPORT TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    void AfterConstruction() override;
    // EThread ("Cannot call Start on a running or suspended thread") when started already.
    void Start();
    void Resume() { Start(); }
    void Terminate() { m_terminated = true; }
    bool Terminated() const { return m_terminated; }
    // Blocks until Execute has returned, then gives ReturnValue. On the GUI thread it delivers sent messages
    // and the calls other threads synchronise meanwhile (nothing else), so a thread that synchronises while
    // the GUI waits for it cannot deadlock. EThread when called from the thread itself.
    int WaitFor();
    bool Finished() const { return m_finished; }
    bool FreeOnTerminate = false;
    int ReturnValue() const { return m_returnValue; }
    DWORD ThreadID() const { return m_threadId; }
    // The system thread; signalled once it has ended. Owned by this object.
    HANDLE Handle() const { return m_handle; }
    std::exception_ptr FatalException() const { return m_fatal; }

    TNotifyEvent OnTerminate;

    // Runs `method` on the GUI thread and waits for it (at once when called there); an exception it throws is
    // raised again in the caller.
    static void Synchronize(TThread* thread, const TThreadMethod& method);
    // Runs `method` on the GUI thread later, without waiting (at once when called there); its exceptions go
    // to the application's handling.
    static void Queue(TThread* thread, TThreadMethod method);

protected:
    virtual void Execute() = 0;
    void Synchronize(const TThreadMethod& method) { Synchronize(this, method); }
    void Queue(TThreadMethod method) { Queue(this, std::move(method)); }
    virtual void DoTerminate();
    void SetReturnValue(int value) { m_returnValue = value; }

private:
    static DWORD run(LPVOID parameter);

    HANDLE m_handle = nullptr;
    DWORD m_threadId = 0;
    bool m_createSuspended;
    bool m_started = false;
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_finished{false};
    int m_returnValue = 0;
    std::exception_ptr m_fatal;
};

// Runs the calls other threads synchronised or queued; on the GUI thread. True when it ran any.
TOVARI_EXPORT bool CheckSynchronize();
// Set while synchronised or queued calls wait for CheckSynchronize, so a wait of the GUI thread can wake for them.
TOVARI_EXPORT HANDLE SyncEvent();
// Whether the calling thread is the GUI thread.
TOVARI_EXPORT bool IsMainThread();
