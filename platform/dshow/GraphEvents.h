// Draining a graph's event queue: the one loop every handler of a graph notification runs.
#pragma once

#include <platform/dshow/Control.h>

struct GraphEvent {
    LONG code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
};

// Takes the next event of `events`, waiting up to `timeout` milliseconds (INFINITE: until one comes or the
// wait is aborted), and frees its parameters at once: ours are plain numbers, still readable in `event`.
// GetEvent's answer.
inline HRESULT TakeGraphEvent(IMediaEvent* events, LONG timeout, GraphEvent& event)
{
    const HRESULT hr = events->GetEvent(&event.code, &event.param1, &event.param2, timeout);
    if (hr == S_OK)
        events->FreeEventParams(event.code, event.param1, event.param2);
    return hr;
}

// Takes the events queued on `events` without waiting for more; `handle(code, param1, param2)` gets each and
// returns false to stop: the events after it stay queued. True when the queue was emptied (or `events` is
// null), false when `handle` stopped. On the calling thread; pumps no messages.
template<typename Handle>
bool DrainGraphEvents(IMediaEvent* events, Handle&& handle)
{
    GraphEvent event;
    while (events && TakeGraphEvent(events, 0, event) == S_OK) {
        if (!handle(event.code, event.param1, event.param2))
            return false;
    }
    return true;
}

// Drops every queued event.
inline void DrainGraphEvents(IMediaEvent* events)
{
    DrainGraphEvents(events, [](LONG, LONG_PTR, LONG_PTR) { return true; });
}
