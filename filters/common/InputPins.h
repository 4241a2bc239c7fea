// What the input pins of the filter libraries share. Each pin derives from CBasePin and implements IMemInputPin
// itself; these are the parts that are the same in all of them.
#pragma once

#include <platform/dshow/CBasePin.h>
#include <platform/dshow/DShow.h>

// NonDelegatingQueryInterface of an input pin: S_OK for the family marker (without an object), IMemInputPin as
// `input`, everything else as the base pin answers.
HRESULT QueryInputPinInterface(CBasePin* pin, IMemInputPin* input, REFIID iid, void** object);

// GetMediaType of a pin that proposes no type (the upstream does): E_POINTER, E_INVALIDARG for a negative
// position, else VFW_S_NO_MORE_ITEMS.
HRESULT OfferNoMediaType(int position, CMediaType* type);

// IMemInputPin::ReceiveMultiple: `pin`'s Receive for each sample in order until one answers other than S_OK;
// *processed (when given) counts the S_OK answers; that answer (S_OK when all passed).
HRESULT ReceiveEach(IMemInputPin* pin, IMediaSample** samples, LONG count, LONG* processed);

// The one allocator a pin holds a reference to: the one it made, or the one the upstream chose.
class HeldAllocator {
public:
    HeldAllocator() = default;
    ~HeldAllocator() { Release(); }
    HeldAllocator(const HeldAllocator&) = delete;
    HeldAllocator& operator=(const HeldAllocator&) = delete;

    IMemAllocator* Get() const { return m_pAllocator; }
    explicit operator bool() const { return m_pAllocator != nullptr; }
    IMemAllocator* operator->() const { return m_pAllocator; }

    // Holds `allocator` (one reference added) in place of the one held before.
    void Hold(IMemAllocator* allocator);
    // The held allocator with a reference added for the caller; a memory allocator is made when none is held.
    HRESULT Share(IMemAllocator** allocator);
    // The end of a connection: decommits (a failure is returned and the allocator kept), then lets it go.
    HRESULT BreakConnect();
    void Release();

private:
    IMemAllocator* m_pAllocator = nullptr;
};
