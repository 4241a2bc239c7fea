/*
 * Keeps one message queue per thread and decides which input a thread sees next. Posted messages,
 * sent messages, timers, paint requests and a quit code are held apart; WM_QUIT, WM_PAINT and
 * WM_TIMER are made up at the moment of a peek rather than stored as messages. A queue is created
 * by its own thread or by another thread posting to it first, and a thread-local owner ends it
 * when the thread exits. The queue map and the queue state are guarded by WaitLock(), which
 * callers of the Locked members must already hold.
 */
#include <platform/win32/KernelObject.h>
#include <platform/win32/MessageQueue.h>
#include <platform/win32/Threads.h>

#include <algorithm>
#include <map>
#include <string>

#include <sys/eventfd.h>
#include <unistd.h>

namespace win32 {
namespace {

// Every queue of the process by thread id, under WaitLock().
std::map<DWORD, std::shared_ptr<MessageQueue>>& Queues()
{
    // Never deleted, because thread-exit destructors still look themselves up here.
    static auto* queues = new std::map<DWORD, std::shared_ptr<MessageQueue>>;
    return *queues;
}

bool ThreadOfThisProcessIsAlive(DWORD thread_id)
{
    // Linux lists each thread of the process as a directory under /proc/self/task, so the path
    // exists just while the thread does.
    const std::string task = "/proc/self/task/" + std::to_string(thread_id);
    return access(task.c_str(), F_OK) == 0;
}

} // namespace

// Ends the thread's queue when the thread ends: pending senders get 0, later posts fail.
struct QueueOwner {
    // Holds the queue alive through endLocked(), which drops the map's reference to it.
    std::shared_ptr<MessageQueue> queue;
    ~QueueOwner()
    {
        if (!queue)
            return;
        std::lock_guard guard(WaitLock());
        queue->endLocked();
    }
};

namespace {
thread_local QueueOwner t_owner;
}

MessageQueue::MessageQueue(DWORD thread_id) : m_thread_id(thread_id)
{
    // Non-blocking, so that drainWakeDescriptor() stops at an empty counter instead of hanging.
    m_wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

MessageQueue::~MessageQueue()
{
    if (m_wake_fd >= 0)
        close(m_wake_fd);
}

std::shared_ptr<MessageQueue> MessageQueue::current()
{
    // After the first call the thread finds its queue here without taking the lock.
    if (t_owner.queue)
        return t_owner.queue;
    const DWORD thread_id = GetCurrentThreadId();
    std::lock_guard guard(WaitLock());
    std::shared_ptr<MessageQueue>& slot = Queues()[thread_id];
    // A queue made by PostThreadMessageW before this thread looked is adopted; one left by an ended thread
    // whose id the kernel gave out again is not.
    if (!slot || slot->m_ended || slot->m_adopted)
        slot = std::make_shared<MessageQueue>(thread_id);
    // From now on forThread() accepts this queue without asking whether the thread is alive, since
    // the thread's exit takes it out of the map.
    slot->m_adopted = true;
    t_owner.queue = slot;
    return slot;
}

std::shared_ptr<MessageQueue> MessageQueue::forThread(DWORD thread_id)
{
    // Asked before locking, which keeps the file system call out of the lock all queues share.
    const bool alive = ThreadOfThisProcessIsAlive(thread_id);
    std::lock_guard guard(WaitLock());
    auto found = Queues().find(thread_id);
    if (found != Queues().end() && (found->second->m_adopted || alive))
        return found->second;
    // This thread died without ever using its queue, so no owner will end it; the stale entry is
    // removed here.
    if (found != Queues().end())
        Queues().erase(found);
    if (!alive)
        return nullptr;
    auto queue = std::make_shared<MessageQueue>(thread_id);
    Queues()[thread_id] = queue;
    return queue;
}

void MessageQueue::drainWakeDescriptor()
{
    uint64_t count = 0;
    // Reading an eventfd returns its count and resets it to 0. After three wakes the first read
    // yields 3 and the second fails, which ends the loop.
    while (read(m_wake_fd, &count, sizeof count) == sizeof count) {
    }
}

void MessageQueue::rearmWakeDescriptor()
{
    const uint64_t one = 1;
    // The result can be ignored for a full counter: the write is refused, but the descriptor is
    // readable already.
    [[maybe_unused]] const ssize_t written = write(m_wake_fd, &one, sizeof one);
}

void MessageQueue::rearmIfInputLocked(DWORD now_ms)
{
    if (currentInputLocked(now_ms))
        rearmWakeDescriptor();
}

void MessageQueue::wakeLocked(UINT kind)
{
    // Three audiences: the kind is noted for statusLocked(), threads blocked in WaitForObjects are
    // woken, and the descriptor wakes an outside event loop. A kind of 0 wakes without reporting
    // new input.
    m_new_input |= kind;
    NotifyWaitersLocked();
    rearmWakeDescriptor();
}

bool MessageQueue::postLocked(const MSG& msg)
{
    // Checked here because a caller can still hold the queue after its thread has ended.
    if (m_ended)
        return false;
    m_posted.push_back(msg);
    wakeLocked(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    return true;
}

bool MessageQueue::sendLocked(std::shared_ptr<SentMessage> sent)
{
    if (m_ended)
        return false;
    m_sent.push_back(std::move(sent));
    wakeLocked(QS_SENDMESSAGE);
    return true;
}

std::shared_ptr<SentMessage> MessageQueue::takeSentLocked()
{
    if (m_sent.empty())
        return nullptr;
    std::shared_ptr<SentMessage> sent = std::move(m_sent.front());
    m_sent.pop_front();
    return sent;
}

bool MessageQueue::withdrawSentLocked(const std::shared_ptr<SentMessage>& sent)
{
    auto found = std::find(m_sent.begin(), m_sent.end(), sent);
    if (found == m_sent.end())
        return false;
    m_sent.erase(found);
    return true;
}

bool MessageQueue::matches(const MSG& msg, HWND filter, UINT min_message, UINT max_message)
{
    // HWND_THREAD_MESSAGES accepts just messages without a window, a null filter accepts every
    // window. A range of 0 to 0 means no range.
    if (filter == HWND_THREAD_MESSAGES ? msg.hwnd != nullptr : filter && msg.hwnd != filter)
        return false;
    return (min_message == 0 && max_message == 0) || (msg.message >= min_message && msg.message <= max_message);
}

std::optional<MSG> MessageQueue::peekLocked(HWND filter, UINT min_message, UINT max_message, bool remove, DWORD now_ms)
{
    // A peek counts as having seen the queue, even if it finds nothing, so the next status reports
    // as new only what comes later.
    m_new_input = 0;
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!matches(*it, filter, min_message, max_message))
            continue;
        MSG msg = *it;
        if (remove)
            m_posted.erase(it);
        return msg;
    }
    // Comes up once no posted message matches, and ignores the filter, so a loop with a narrow
    // filter still gets to quit.
    if (m_quit_code) {
        MSG msg{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(*m_quit_code);
        msg.time = now_ms;
        if (remove)
            m_quit_code.reset();
        return msg;
    }
    for (HWND hwnd : m_paints) {
        // WM_PAINT stays until the window is validated (BeginPaint, ValidateRect), whatever the flags.
        const MSG msg{hwnd, WM_PAINT, 0, 0, now_ms, {}};
        if (matches(msg, filter, min_message, max_message))
            return msg;
    }
    for (TimerEntry& timer : m_timers) {
        const MSG msg{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), now_ms, {}};
        // The signed difference survives the wrap of the 32-bit tick count: due at 0xFFFFFFFB and
        // now 5 gives 10, so the timer is due.
        if (static_cast<int32_t>(now_ms - timer.next_due_ms) < 0 || !matches(msg, filter, min_message, max_message))
            continue;
        // Counted from now, not from the missed time, so a late timer fires once and not in a
        // burst. Due at 100 with a 50 ms interval and seen at 230, it is next due at 280.
        if (remove)
            timer.next_due_ms = now_ms + timer.elapse_ms;
        return msg;
    }
    return std::nullopt;
}

bool MessageQueue::hasMatchingInputLocked(HWND filter, UINT min_message, UINT max_message, DWORD now_ms) const
{
    // Must agree with peekLocked(), or GetMessageW would sleep on input it could take. Sent
    // messages count whatever the filter, since GetMessageW has to deliver them.
    if (!m_sent.empty() || m_quit_code)
        return true;
    for (const MSG& msg : m_posted) {
        if (matches(msg, filter, min_message, max_message))
            return true;
    }
    for (const TimerEntry& timer : m_timers) {
        const MSG msg{timer.hwnd, WM_TIMER, timer.id, 0, 0, {}};
        if (static_cast<int32_t>(now_ms - timer.next_due_ms) >= 0 && matches(msg, filter, min_message, max_message))
            return true;
    }
    for (HWND hwnd : m_paints) {
        if (matches(MSG{hwnd, WM_PAINT, 0, 0, 0, {}}, filter, min_message, max_message))
            return true;
    }
    return false;
}

void MessageQueue::quitLocked(int exit_code)
{
    // One code, not a list: a second quit before the first is taken replaces it.
    m_quit_code = exit_code;
    wakeLocked(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

void MessageQueue::dropMessagesForLocked(HWND hwnd)
{
    // Sent messages stay queued; delivery finds the window gone and answers their senders with 0.
    std::erase_if(m_posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(m_timers, [hwnd](const TimerEntry& timer) { return timer.hwnd == hwnd; });
    std::erase(m_paints, hwnd);
}

void MessageQueue::addPaintLocked(HWND hwnd)
{
    // A window is listed once however often it is invalidated.
    if (m_ended || std::find(m_paints.begin(), m_paints.end(), hwnd) != m_paints.end())
        return;
    m_paints.push_back(hwnd);
    wakeLocked(QS_PAINT);
}

void MessageQueue::removePaintLocked(HWND hwnd)
{
    std::erase(m_paints, hwnd);
}

UINT MessageQueue::currentInputLocked(DWORD now_ms) const
{
    UINT input = 0;
    if (!m_posted.empty() || m_quit_code)
        input |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!m_sent.empty())
        input |= QS_SENDMESSAGE;
    if (timeToNextTimerLocked(now_ms) == 0)
        input |= QS_TIMER;
    if (!m_paints.empty())
        input |= QS_PAINT;
    return input;
}

DWORD MessageQueue::statusLocked(UINT flags, DWORD now_ms)
{
    const UINT now_in_queue = currentInputLocked(now_ms) & flags;
    // Input that arrived and was taken again is not new. After one fresh paint request QS_PAINT
    // stands in both halves; asked again, it stands in the high half alone.
    const UINT added = m_new_input & now_in_queue;
    m_new_input = 0;
    return (now_in_queue << 16) | added;
}

UINT_PTR MessageQueue::setTimerLocked(HWND hwnd, UINT_PTR id, UINT elapse_ms, void* proc, DWORD now_ms)
{
    if (m_ended)
        return 0;
    if (!hwnd) {
        // A timer without a window ignores the caller's id and gets a fresh one; one with a window
        // replaces the timer of the same id.
        id = m_next_thread_timer_id++;
    } else {
        killTimerLocked(hwnd, id);
    }
    // Windows clamps intervals below 10 ms to 10 ms.
    elapse_ms = std::max<UINT>(elapse_ms, 10);
    m_timers.push_back(TimerEntry{hwnd, id, elapse_ms, proc, now_ms + elapse_ms});
    // A thread blocked in GetMessageW must recompute how long it may sleep.
    wakeLocked(0);
    // 0 means failure to the caller, so a window timer with id 0 reports 1.
    return hwnd ? (id ? id : 1) : id;
}

bool MessageQueue::killTimerLocked(HWND hwnd, UINT_PTR id)
{
    // No WM_TIMER is stored anywhere, so a due but unread tick disappears with its timer.
    return std::erase_if(m_timers, [&](const TimerEntry& timer) { return timer.hwnd == hwnd && timer.id == id; }) > 0;
}

DWORD MessageQueue::timeToNextTimerLocked(DWORD now_ms) const
{
    DWORD shortest = INFINITE;
    for (const TimerEntry& timer : m_timers) {
        const int32_t remaining = static_cast<int32_t>(timer.next_due_ms - now_ms);
        shortest = std::min<DWORD>(shortest, remaining <= 0 ? 0 : static_cast<DWORD>(remaining));
    }
    return shortest;
}

void MessageQueue::endLocked()
{
    m_ended = true;
    // Releases the waiting senders, whose result is still the initial 0; the notification at the
    // end wakes them.
    for (const std::shared_ptr<SentMessage>& sent : m_sent)
        sent->done = true;
    m_sent.clear();
    m_posted.clear();
    m_timers.clear();
    m_paints.clear();
    auto found = Queues().find(m_thread_id);
    // The id may have been given to a new thread whose queue now holds the slot, so only this
    // queue's own entry is erased.
    if (found != Queues().end() && found->second.get() == this)
        Queues().erase(found);
    NotifyWaitersLocked();
}

} // namespace win32
