// Inside this library only: the message queue of one thread.
//
// All state of every queue is guarded by win32::WaitLock() (the *Locked members), and every change that can
// satisfy a wait announces itself through NotifyWaitersLocked() and the queue's wake descriptor. One lock for
// queues and kernel objects means a thread can wait for "my send was answered, or a message was sent to me,
// or this event is set" in one WaitForObjects call with no wake-up lost between the checks.
#pragma once

#include <platform/win32/Messages.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace win32 {

// A message sent from another thread (or process), waiting for or holding its answer.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    // Runs on the window's thread in place of its procedure when set (see CallOnWindowThread).
    std::function<LRESULT()> task;
};

struct TimerEntry {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse_ms = 0;
    void* proc = nullptr; // TIMERPROC
    DWORD next_due_ms = 0;
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD thread_id);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread's queue, made on first use; it ends with the thread.
    static std::shared_ptr<MessageQueue> current();
    // The queue of a thread of this process: made for a live thread that has none yet, null when no thread of
    // this process has the id.
    static std::shared_ptr<MessageQueue> forThread(DWORD thread_id);

    DWORD threadId() const { return m_thread_id; }
    // An eventfd that becomes readable whenever input arrives; the Qt bridge watches it.
    int wakeDescriptor() const { return m_wake_fd; }
    void drainWakeDescriptor();
    // Makes the wake descriptor readable again (more input is pending than one pass handled).
    void rearmWakeDescriptor();
    // After a wait that drained the descriptor itself: makes it readable again when input is left.
    void rearmIfInputLocked(DWORD now_ms);

    // False when the thread has ended.
    bool postLocked(const MSG& msg);
    bool sendLocked(std::shared_ptr<SentMessage> sent);
    std::shared_ptr<SentMessage> takeSentLocked();
    bool hasSentLocked() const { return !m_sent.empty(); }
    // Takes a message that timed out back out of the queue; false when the owner already took it.
    bool withdrawSentLocked(const std::shared_ptr<SentMessage>& sent);
    // The first posted message for the filter (see PeekMessageW), then WM_QUIT, then a due timer.
    std::optional<MSG> peekLocked(HWND filter, UINT min_message, UINT max_message, bool remove, DWORD now_ms);
    void quitLocked(int exit_code);
    void dropMessagesForLocked(HWND hwnd);
    DWORD statusLocked(UINT flags, DWORD now_ms);
    void clearNewInputLocked() { m_new_input = 0; }
    // Input of a kind in `mask` (QS_*) is in the queue now.
    bool hasInputLocked(UINT mask, DWORD now_ms) const { return (currentInputLocked(now_ms) & mask) != 0; }
    bool hasMatchingInputLocked(HWND filter, UINT min_message, UINT max_message, DWORD now_ms) const;

    // Windows of this thread with something to paint: WM_PAINT comes up for them when nothing else is posted.
    void addPaintLocked(HWND hwnd);
    void removePaintLocked(HWND hwnd);

    UINT_PTR setTimerLocked(HWND hwnd, UINT_PTR id, UINT elapse_ms, void* proc, DWORD now_ms);
    bool killTimerLocked(HWND hwnd, UINT_PTR id);
    // Milliseconds until the next timer is due (0 when one is due), INFINITE without timers.
    DWORD timeToNextTimerLocked(DWORD now_ms) const;

private:
    friend struct QueueOwner;
    void endLocked();
    void wakeLocked(UINT kind);
    UINT currentInputLocked(DWORD now_ms) const;
    static bool matches(const MSG& msg, HWND filter, UINT min_message, UINT max_message);

    const DWORD m_thread_id;
    int m_wake_fd = -1;
    bool m_ended = false;
    bool m_adopted = false; // its thread has used the queue (so it ends with the thread)
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::vector<TimerEntry> m_timers;
    std::vector<HWND> m_paints;
    std::optional<int> m_quit_code;
    UINT m_new_input = 0;
    UINT_PTR m_next_thread_timer_id = 1;
};

// Delivers every message waiting in `queue` (the calling thread's own), oldest first.
void DeliverSentMessages(MessageQueue& queue);
// Delivers the oldest one; false when none was waiting.
bool DeliverOneSentMessage(MessageQueue& queue);

// A time limit for waits: INFINITE never passes.
class Deadline {
public:
    explicit Deadline(DWORD timeout_ms);
    bool passed() const { return remainingMs() == 0; }
    DWORD remainingMs() const;

private:
    bool m_infinite;
    std::chrono::steady_clock::time_point m_end;
};

} // namespace win32
