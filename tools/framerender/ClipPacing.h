// The clips of an album rendered without the frame source: their decoding graphs (the engine's clip graphs) register
// their video bridges here, and the renderer moves them on frame by frame as the frame source does in an output
// run, so a clip shows the same frame at the same album frame in a rendered picture and in the movie.
//
// Bridges register from the thread that builds the album's clips and end from their decoders' threads; the renderer
// paces them on its own thread. One re-entrant lock: a bridge stopped here reports its end into the same lock.
#pragma once

#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/ComPtr.h>

#include <atomic>
#include <mutex>
#include <vector>

class ClipPacing final : public IVideoComplex {
public:
    // Clips showing at once, as the frame source allows: a further one waits until one of them ends.
    static constexpr size_t kMaxActive = 4;

    // Made with one reference, the caller's.
    static ComPtr<ClipPacing> create();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // Pending until the album reaches `start`; among equal starts in the order of registration.
    STDMETHODIMP_(void) AddBridge(int id, IVideoBridge* bridge, LONGLONG start, LONGLONG stop) override;
    // The bridge of clip `id` stopped: it leaves the active clips. S_OK.
    STDMETHODIMP BridgeEndOfStream(int id) override;
    // Forgets the active bridges and stops the pending ones.
    STDMETHODIMP_(void) ClearBridges() override;

    // Before composing the album frame [frame_start, frame_stop): starts the clips due and waits until each active
    // one has converted its frame for it. 1 when one of them has a new picture, else 0.
    int prepareFrame(LONGLONG frame_start, LONGLONG frame_stop);
    // After the frame: lets the clips run on to `next_stop`, dropping those whose span is over or that stopped.
    void moveOn(LONGLONG next_stop);

private:
    ClipPacing() = default;
    ~ClipPacing() = default;

    struct Entry {
        int id;
        ComPtr<IVideoBridge> bridge;
        LONGLONG start;
        LONGLONG stop;
    };

    // With m_lock held.
    void stopActive(size_t index);

    std::atomic<ULONG> m_references{1};
    std::recursive_mutex m_lock;
    std::vector<Entry> m_active;  // in the order they started
    std::vector<Entry> m_pending; // ordered by start
};
