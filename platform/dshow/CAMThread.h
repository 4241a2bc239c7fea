// A worker thread driven by requests: the owner sends a request and waits for the worker's reply.
//
// The send event is manual-reset, so a request stays visible to CheckRequest until the worker replies;
// the reply event is auto-reset. One request at a time: the access lock serialises callers.
#pragma once

#include <platform/dshow/CCritSec.h>

class TOVARI_EXPORT CAMThread {
public:
    CAMThread();
    // Waits for the worker to end: the owner must have told it to exit.
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Starts the worker running ThreadProc; FALSE when one is already running or it cannot start.
    BOOL Create();
    // Sends `request` and blocks until the worker calls Reply; returns the reply. Any thread but the worker.
    DWORD CallWorker(DWORD request);
    // Worker side: blocks until a request arrives and returns it.
    DWORD GetRequest();
    // Worker side: TRUE (and the request in *request when not NULL) when one is waiting; never blocks.
    BOOL CheckRequest(DWORD* request);
    // Worker side: answers the current request.
    void Reply(DWORD reply);
    BOOL ThreadExists() const { return m_hThread != nullptr; }
    // Waits for the worker to return and forgets it.
    void Close();

    // The event the worker may wait on together with its own objects.
    HANDLE GetRequestHandle() const { return m_EventSend; }

    CCritSec m_AccessLock;
    CCritSec m_WorkerLock;

protected:
    virtual DWORD ThreadProc() = 0;

private:
    static DWORD InitialThreadProc(LPVOID self);

    HANDLE m_hThread = nullptr;
    HANDLE m_EventSend;
    HANDLE m_EventComplete;
    DWORD m_dwParam = 0;
    DWORD m_dwReturnVal = 0;
};
