#include <platform/base/MediaInterrupt.h>

#include <atomic>

namespace {

std::atomic<uint64_t> s_generation{0};

} // namespace

uint64_t MediaReadGeneration()
{
    return s_generation.load(std::memory_order_acquire);
}

void InterruptMediaReads()
{
    s_generation.fetch_add(1, std::memory_order_acq_rel);
}
