// The allocators of a video input pin (the video bridge's, the video edit filter's): for RGB input the pin's
// own CVideoAllocator, which a later sizing points at the pin's bitmap so the decoder writes the frame in
// place; for other input the platform's memory allocator.
//
// The own allocator belongs to the pin and is handed out uncounted: the decoder's AddRef and Release
// balance to nothing, and the pin deletes it. Called under the pin's lock (connection time); not
// thread-safe by itself.
#pragma once

#include <filters/common/InputPins.h>
#include <outside/quorrel/CVideoAllocator.h>

#include <memory>

class VideoInputAllocators {
public:
    // `owner` is the input pin (not counted).
    explicit VideoInputAllocators(IPin* owner) : m_pOwner(owner) {}
    VideoInputAllocators(const VideoInputAllocators&) = delete;
    VideoInputAllocators& operator=(const VideoInputAllocators&) = delete;

    // IMemInputPin::GetAllocator. RGB input: the own allocator (made on the first call), no reference
    // added. Other input: the memory allocator (made on the first call) with one reference added.
    HRESULT GetAllocator(bool rgb, IMemAllocator** allocator);
    // IMemInputPin::NotifyAllocator: the upstream's choice becomes the allocator in use. A choice other than
    // the own allocator deletes the own one. E_POINTER for NULL.
    HRESULT NotifyAllocator(IMemAllocator* allocator);
    // Decommits the allocator in use; S_OK without one.
    HRESULT Decommit();
    // The end of a connection: decommits (a failure is returned and the allocator kept), then releases the
    // allocator in use.
    HRESULT BreakConnect();

    IMemAllocator* InUse() const { return m_bOwnInUse ? m_pVideoAllocator.get() : m_Held.Get(); }
    // NULL until an RGB connection asked for it, and after the upstream chose another.
    CVideoAllocator* Own() const { return m_pVideoAllocator.get(); }

private:
    IPin* const m_pOwner;
    std::unique_ptr<CVideoAllocator> m_pVideoAllocator;
    HeldAllocator m_Held; // the memory allocator or the upstream's, never the own one
    bool m_bOwnInUse = false;
};
