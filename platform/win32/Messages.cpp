/*
 * Carries messages between threads and runs window procedures on the thread that owns the window.
 * A send to the calling thread's own window is a direct call; one to another thread is queued
 * there while the sender waits, still serving messages sent to itself. Posts are queued without
 * waiting and come out through GetMessageW, PeekMessageW or PumpOneMessage, all of which deliver
 * sent messages first. WaitLock() guards the queues and the answers, and is released before a
 * procedure or task runs.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/MessagePump.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Time.h>
#include <platform/win32/WindowEndpoint.h>
#include <platform/win32/WindowInternal.h>

#include <algorithm>
#include <vector>

namespace win32 {
namespace {

// Answers a sent message when it goes out of scope, so its sender is released even if the procedure throws.
class Answer {
public:
    explicit Answer(std::shared_ptr<SentMessage> sent) : m_sent(std::move(sent)) {}
    ~Answer()
    {
        std::lock_guard guard(WaitLock());
        // The result stays 0 if set() was not reached, as when the window is gone or its procedure
        // threw. It is written together with `done` under the lock, so the sender cannot see one
        // without the other.
        m_sent->result = m_result;
        m_sent->done = true;
        NotifyWaitersLocked();
    }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    void set(LRESULT result) { m_result = result; }

private:
    std::shared_ptr<SentMessage> m_sent;
    LRESULT m_result = 0;
};

bool IsOwnThread(const MessageQueue& queue)
{
    return queue.threadId() == GetCurrentThreadId();
}

// Queues the message for the window's thread and waits for its answer (see SendMessageTimeoutW).
bool SendToThread(const WindowTarget& target, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                  DWORD timeout_ms, LRESULT* result, std::function<LRESULT()> task = {})
{
    // The sender needs its own queue: two threads sending to each other would both wait forever if
    // neither handled what was sent to it meanwhile.
    const std::shared_ptr<MessageQueue> self = MessageQueue::current();
    // Shared with the owner's thread, because a sender that times out leaves while the procedure
    // may still run and later write its answer here.
    auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam, 0, false, std::move(task)});
    {
        std::lock_guard guard(WaitLock());
        if (!target.queue->sendLocked(sent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
    }
    const bool deliver = !(flags & SMTO_BLOCK);
    const Deadline deadline(timeout_ms);
    for (;;) {
        WaitForObjects({}, false, deadline.remainingMs(),
                       [&] { return sent->done || (deliver && self->hasSentLocked()); });
        {
            std::lock_guard guard(WaitLock());
            // Tested before the deadline, so an answer that arrives just at the limit still
            // counts.
            if (sent->done) {
                *result = sent->result;
                return true;
            }
            if (deadline.passed()) {
                // Not started yet: withdraw it. Started: the owner's answer is discarded.
                target.queue->withdrawSentLocked(sent);
                SetLastError(ERROR_TIMEOUT);
                return false;
            }
        }
        // Outside the lock, since this takes it again and runs procedures. Their running time
        // counts against the deadline, which is looked at again only after they return.
        if (deliver)
            DeliverSentMessages(*self);
    }
}

bool SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout_ms, LRESULT* result)
{
    *result = 0;
    // Chooses the route: another process's window, then the caller's own thread, then another
    // thread here. Flags do not apply to a direct call, nor does the time limit.
    if (!IsWindowOfThisProcess(hwnd)) {
        if (ProcessOfWindow(hwnd))
            return SendToRemoteWindow(hwnd, message, wParam, lParam, timeout_ms, result);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const WindowTarget target = FindWindowTarget(hwnd);
    // The window can be destroyed between the check above and this lookup.
    if (!target.queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (IsOwnThread(*target.queue)) {
        *result = CallWindowProcW(target.proc, hwnd, message, wParam, lParam);
        return true;
    }
    return SendToThread(target, hwnd, message, wParam, lParam, flags, timeout_ms, result);
}

bool IsValidFilter(HWND hwnd)
{
    return !hwnd || hwnd == HWND_THREAD_MESSAGES || IsWindow(hwnd);
}

} // namespace

bool DeliverOneSentMessage(MessageQueue& queue)
{
    std::shared_ptr<SentMessage> sent;
    {
        std::lock_guard guard(WaitLock());
        // Taken under the lock but run without it, so the procedure may itself send, post or wait.
        sent = queue.takeSentLocked();
        // A Qt loop that the procedure runs must still see the messages left behind this one.
        if (sent)
            queue.rearmIfInputLocked(GetTickCount());
    }
    if (!sent)
        return false;
    // Created before the window is looked up, so the sender is released with 0 even if the window
    // no longer exists.
    Answer answer(sent);
    const WindowTarget target = FindWindowTarget(sent->hwnd);
    if (target.queue)
        answer.set(sent->task ? sent->task()
                              : CallWindowProcW(target.proc, sent->hwnd, sent->message, sent->wParam, sent->lParam));
    return true;
}

bool CallOnWindowThread(HWND hwnd, std::function<LRESULT()> task, LRESULT* result)
{
    *result = 0;
    const WindowTarget target = FindWindowTarget(hwnd);
    if (!target.queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (IsOwnThread(*target.queue)) {
        *result = task();
        return true;
    }
    // WM_NULL only fills the message field; the owner's thread runs the task instead of the
    // procedure. There is no time limit, and with no flags set the caller keeps serving messages
    // sent to it.
    return SendToThread(target, hwnd, WM_NULL, 0, 0, 0, INFINITE, result, std::move(task));
}

void DeliverSentMessages(MessageQueue& queue)
{
    // Also picks up messages that arrive while earlier ones are being handled.
    while (DeliverOneSentMessage(queue)) {
    }
}

Deadline::Deadline(DWORD timeout_ms)
    : m_infinite(timeout_ms == INFINITE),
      m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(m_infinite ? 0 : timeout_ms))
{
}

DWORD Deadline::remainingMs() const
{
    if (m_infinite)
        return INFINITE;
    // Rounded up so the deadline does not pass early: 0.3 ms left counts as 1, not 0. The cap
    // below keeps a finite wait from being taken for INFINITE.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now()).count();
    return left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
}

} // namespace win32

using namespace win32;

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A failed send returns 0, the same as a procedure answering 0; the last error tells the
    // reason.
    SendTo(hwnd, message, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
    return result;
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout_ms,
                            DWORD_PTR* result)
{
    LRESULT answer = 0;
    // INFINITE is a real limit here, as on Windows; nobody waits 49 days.
    const bool completed = SendTo(hwnd, message, wParam, lParam, flags, std::min(timeout_ms, INFINITE - 1), &answer);
    // On failure the caller's variable is set to 0 rather than left as it was.
    if (result)
        *result = static_cast<DWORD_PTR>(answer);
    return completed ? TRUE : FALSE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    if (!IsWindowOfThisProcess(hwnd)) {
        if (ProcessOfWindow(hwnd))
            return PostToRemoteWindow(hwnd, message, wParam, lParam) ? TRUE : FALSE;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const WindowTarget target = FindWindowTarget(hwnd);
    std::lock_guard guard(WaitLock());
    // Posting also fails when the owner's thread ended after the lookup.
    if (!target.queue || !target.queue->postLocked(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}})) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wParam, LPARAM lParam)
{
    // forThread() takes WaitLock() itself, so it comes before the guard.
    const std::shared_ptr<MessageQueue> queue = MessageQueue::forThread(thread_id);
    std::lock_guard guard(WaitLock());
    if (!queue || !queue->postLocked(MSG{nullptr, message, wParam, lParam, GetTickCount(), {}})) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min_message, UINT max_message)
{
    if (!msg || !IsValidFilter(hwnd)) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        // An error is -1, which counts as true, so a loop must test for a result above 0 and not
        // merely for nonzero.
        return -1;
    }
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    for (;;) {
        // Repeated on each pass, because a message sent to this thread also ends the wait below
        // without giving the caller anything to return.
        DeliverSentMessages(*queue);
        DWORD sleep_ms = INFINITE;
        {
            std::lock_guard guard(WaitLock());
            if (std::optional<MSG> found = queue->peekLocked(hwnd, min_message, max_message, true, GetTickCount())) {
                *msg = *found;
                return found->message == WM_QUIT ? 0 : 1;
            }
            // A timer falling due notifies nobody, so the sleep must end by itself at the next due
            // time.
            sleep_ms = queue->timeToNextTimerLocked(GetTickCount());
        }
        WaitForObjects({}, false, sleep_ms,
                       [&] { return queue->hasMatchingInputLocked(hwnd, min_message, max_message, GetTickCount()); });
    }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min_message, UINT max_message, UINT remove_flags)
{
    if (!msg || !IsValidFilter(hwnd)) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    DeliverSentMessages(*queue);
    std::lock_guard guard(WaitLock());
    // Without PM_REMOVE the message stays and the next peek finds it again. Unlike GetMessageW,
    // finding WM_QUIT returns TRUE here.
    std::optional<MSG> found =
        queue->peekLocked(hwnd, min_message, max_message, (remove_flags & PM_REMOVE) != 0, GetTickCount());
    if (!found)
        return FALSE;
    *msg = *found;
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // peekLocked() puts a timer's callback in lParam. It is called in place of the window
    // procedure, which is how timers without a window get handled.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    // A posted key-down passes the hook as typed ones do, as the framework's loop sees every key it takes out of
    // the queue (a control posts itself VK_TAB to move the focus on).
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        // The hook works on a copy, so the caller's message stays as it was.
        MSG posted = *msg;
        if (PreTranslate(posted))
            return 0;
    }
    const WindowTarget target = FindWindowTarget(msg->hwnd);
    // A procedure runs just on the thread that owns its window; a message taken to another thread
    // is refused.
    if (!target.queue || !IsOwnThread(*target.queue)) {
        SetLastError(target.queue ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcW(target.proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*)
{
    // Reports that nothing was translated; no character message is produced from a key here.
    return FALSE;
}

DWORD GetQueueStatus(UINT flags)
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    std::lock_guard guard(WaitLock());
    return queue->statusLocked(flags, GetTickCount());
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms, DWORD wake_mask)
{
    // One fewer than the usual maximum, because the index after the last handle stands for message
    // input: with 3 handles, input returns WAIT_OBJECT_0 + 3.
    if (count > MAXIMUM_WAIT_OBJECTS - 1 || (count && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        // The shared pointers keep the objects alive for the whole wait, even if another thread
        // closes a handle.
        objects.push_back(LookupHandle(handles[i]));
        if (!objects.back())
            return WAIT_FAILED;
    }
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    // Sent messages are split off because they wake this wait whatever the mask says: their
    // senders are blocked until they are delivered.
    const UINT other_input = wake_mask & ~QS_SENDMESSAGE;
    const Deadline deadline(timeout_ms);
    for (;;) {
        DWORD wait_ms = deadline.remainingMs();
        if (other_input & QS_TIMER) {
            std::lock_guard guard(WaitLock());
            // Timers make no notification, so the wait is cut short at the next due time. The
            // timeout that follows is told apart from the caller's own by the deadline.
            wait_ms = std::min(wait_ms, queue->timeToNextTimerLocked(GetTickCount()));
        }
        const DWORD result = WaitForObjects(objects, wait_all != FALSE, wait_ms, [&] {
            return queue->hasSentLocked() || queue->hasInputLocked(other_input, GetTickCount());
        });
        if (result == WAIT_FAILED || result < WAIT_OBJECT_0 + count)
            return result;
        if (result == WAIT_TIMEOUT) {
            if (deadline.passed())
                return WAIT_TIMEOUT;
            continue; // a timer fell due
        }
        bool other_ready = false;
        {
            std::lock_guard guard(WaitLock());
            // Looked at before any delivery, so when other input is ready the call returns at once
            // and leaves sent messages to the caller's next message call.
            other_ready = queue->hasInputLocked(other_input, GetTickCount());
        }
        if (other_ready)
            return WAIT_OBJECT_0 + count;
        DeliverSentMessages(*queue);
        // If the caller did not ask about sent messages, they are delivered unseen and the wait
        // goes on with the time that is left.
        if (wake_mask & QS_SENDMESSAGE)
            return WAIT_OBJECT_0 + count;
    }
}

void PostQuitMessage(int exit_code)
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    std::lock_guard guard(WaitLock());
    queue->quitLocked(exit_code);
}

int MessageQueueWakeDescriptor()
{
    return MessageQueue::current()->wakeDescriptor();
}

PumpResult PumpOneMessage(int* exit_code)
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    // Drained before looking at the queue: input arriving afterwards makes the descriptor readable
    // again, whereas draining later could swallow that wake-up.
    queue->drainWakeDescriptor();
    // One message per call, so the outer event loop gets a turn between messages;
    // DeliverOneSentMessage() rearms the descriptor if more is waiting.
    if (DeliverOneSentMessage(*queue))
        return PumpResult::Handled;
    std::optional<MSG> msg;
    {
        std::lock_guard guard(WaitLock());
        msg = queue->peekLocked(nullptr, 0, 0, true, GetTickCount());
        // Whatever is left must wake the loop again, also a nested loop that this message's handler runs.
        queue->rearmIfInputLocked(GetTickCount());
    }
    if (!msg)
        return PumpResult::Idle;
    if (msg->message == WM_QUIT) {
        if (exit_code)
            *exit_code = static_cast<int>(msg->wParam);
        return PumpResult::Quit;
    }
    DispatchMessageW(&*msg);
    return PumpResult::Handled;
}

DWORD TimeToNextTimer()
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::current();
    std::lock_guard guard(WaitLock());
    return queue->timeToNextTimerLocked(GetTickCount());
}
