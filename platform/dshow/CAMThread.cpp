/*
 * Passes one DWORD at a time from a calling thread to a worker thread and brings a DWORD back.
 * CallWorker stores the request, sets the send event and sleeps on the reply event. The worker
 * reads the value through GetRequest or CheckRequest and must then call Reply, because the caller
 * waits without a timeout.
 */
#include <platform/dshow/CAMThread.h>

#include <platform/win32/Handles.h>
#include <platform/win32/Threads.h>

CAMThread::CAMThread()
    : m_EventSend(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_EventComplete(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
}

CAMThread::~CAMThread()
{
    Close();
    CloseHandle(m_EventSend);
    CloseHandle(m_EventComplete);
}

BOOL CAMThread::Create()
{
    CAutoLock lock(&m_AccessLock);
    if (ThreadExists())
        return FALSE;
    m_hThread = CreateThread(nullptr, 0, &CAMThread::InitialThreadProc, this, 0, nullptr);
    return m_hThread != nullptr;
}

DWORD CAMThread::InitialThreadProc(LPVOID self)
{
    return static_cast<CAMThread*>(self)->ThreadProc();
}

DWORD CAMThread::CallWorker(DWORD request)
{
    CAutoLock lock(&m_AccessLock);
    if (!ThreadExists())
        return static_cast<DWORD>(E_FAIL);
    m_dwParam = request;
    SetEvent(m_EventSend);
    WaitForSingleObject(m_EventComplete, INFINITE);
    return m_dwReturnVal;
}

DWORD CAMThread::GetRequest()
{
    WaitForSingleObject(m_EventSend, INFINITE);
    return m_dwParam;
}

BOOL CAMThread::CheckRequest(DWORD* request)
{
    if (WaitForSingleObject(m_EventSend, 0) != WAIT_OBJECT_0)
        return FALSE;
    if (request)
        *request = m_dwParam;
    return TRUE;
}

void CAMThread::Reply(DWORD reply)
{
    m_dwReturnVal = reply;
    // The request is withdrawn before the caller is woken. In the other order the next CallWorker
    // could set the event first, and this reset would wipe out its request.
    ResetEvent(m_EventSend);
    SetEvent(m_EventComplete);
}

void CAMThread::Close()
{
    HANDLE thread = m_hThread;
    if (!thread)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    m_hThread = nullptr;
}
