// The media sample of the bitmap library's allocators: a sample over memory its allocator chooses, which the
// allocator (or its owner) may point elsewhere with SetPointer without copying anything.
#pragma once

#include <platform/dshow/CMediaSample.h>

class TOVARI_EXPORT CGeneralSample : public CMediaSample {
public:
    // A sample without memory, times or marks; its last Release hands it back to `allocator`, which must
    // outlive it.
    explicit CGeneralSample(IMemAllocator* allocator);
};
