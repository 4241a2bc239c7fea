// For layers that run their own event loop on a thread (the Qt bridge): the thread's message queue, one
// message at a time. Callers of the Windows interface use Messages.h instead.
#pragma once

#include <platform/win32/Types.h>

enum class PumpResult {
    Idle,    // nothing was waiting
    Handled, // one sent message was delivered or one posted message dispatched
    Quit,    // WM_QUIT was taken; *exit_code holds its code
};

// An eventfd of the calling thread's queue: readable whenever input may be waiting. PumpOneMessage reads it
// empty and makes it readable again while input is left, so an event loop that watches it (a nested loop
// too) keeps pumping until the queue is empty.
TOVARI_EXPORT int MessageQueueWakeDescriptor();
// Delivers the oldest sent message, or else removes and dispatches the oldest posted message (thread
// messages are dropped), or a due WM_TIMER. Runs window procedures on the calling thread.
TOVARI_EXPORT PumpResult PumpOneMessage(int* exit_code);
// Milliseconds until the calling thread's next timer is due (0: one is due), INFINITE without timers.
TOVARI_EXPORT DWORD TimeToNextTimer();
