/*
 * Ties a media sample without memory to its allocator.
 */
#include <outside/quorrel/CGeneralSample.h>

CGeneralSample::CGeneralSample(IMemAllocator* allocator) : CMediaSample("CGeneralSample", allocator, nullptr) {}
