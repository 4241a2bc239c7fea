// Draining a graph's event queue: the one loop every handler of a graph notification runs.
#pragma once

#include <platform/dshow/Control.h>

// Takes the events queued on `events` without waiting for more. Each event's parameters are freed first (ours
// are plain numbers, still readable), then `handle(code, param1, param2)` gets it and returns false to stop: the
// events after it stay queued. True when the queue was emptied (or `events` is null), false when `handle`
// stopped. On the calling thread; pumps no messages.
template<typename Handle>
bool DrainGraphEvents(IMediaEvent* events, Handle&& handle)
{
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    while (events && events->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        events->FreeEventParams(code, param1, param2);
        if (!handle(code, param1, param2))
            return false;
    }
    return true;
}

// Drops every queued event.
inline void DrainGraphEvents(IMediaEvent* events)
{
    DrainGraphEvents(events, [](LONG, LONG_PTR, LONG_PTR) { return true; });
}
