// The frame source's list of clip bridges: clips registered with the album time span in which they show wait
// in a pending list ordered by start; the video worker activates them when the album reaches them (at most
// four at once), asks them for a frame before each drawn album frame, moves them on after each delivered
// frame and drops them when their span is over or they stopped. Each clip yields one event 0x1001.
//
// The list holds one reference on every bridge it knows, from AddBridge until the bridge leaves it.
// Locking: one re-entrant lock. The worker holds it while it calls a bridge; a bridge that stops calls
// BridgeEndOfStream from its decoder thread, which waits for the lock (the bridge must have left its own
// time lock first) or, when the worker itself stopped the bridge, re-enters it and finds nothing to remove.
#pragma once

#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CCritSec.h>

#include <vector>

class CBaseFilter;

class CBridgeList {
public:
    static constexpr size_t kMaxActive = 4;

    // `filter` raises the clip-end events; it outlives the list.
    explicit CBridgeList(CBaseFilter* filter);
    ~CBridgeList();
    CBridgeList(const CBridgeList&) = delete;
    CBridgeList& operator=(const CBridgeList&) = delete;

    // Engine or decoder threads.
    // Pending until the album reaches `start`; among equal starts in the order of registration.
    void AddBridge(int id, IVideoBridge* bridge, REFERENCE_TIME start, REFERENCE_TIME stop);
    // The bridge of clip `id` stopped: an active entry leaves with its event. S_OK.
    HRESULT BridgeEndOfStream(int id);
    // Forgets the active bridges (their graphs are stopped by the engine) and stops the pending ones.
    void ClearBridges();

    // Video worker. All times are album times of the frame being produced.
    // Activates the due clips and asks every active one for its frame: 1 when one has a new frame, else 0.
    // A fifth clip due while four are active stays pending until one of them leaves.
    int PrepareFrame(REFERENCE_TIME frame_start, REFERENCE_TIME frame_stop);
    // After a delivered frame: lets the clips run to `next_stop`, dropping those whose span is over.
    void MoveOn(REFERENCE_TIME next_stop);

    int ActiveCount();
    int PendingCount();

private:
    struct Entry {
        int m_nId;
        ComPtr<IVideoBridge> m_pVideoBridge;
        REFERENCE_TIME m_rtStart;
        REFERENCE_TIME m_rtStop;
    };

    // With m_BridgeLock held.
    void RemoveActive(size_t index);

    CBaseFilter* m_pFilter;
    CCritSec m_BridgeLock;
    std::vector<Entry> m_BridgeList;     // active, in the order of activation, at most kMaxActive
    std::vector<Entry> m_PendingBridges; // ordered by start
};
