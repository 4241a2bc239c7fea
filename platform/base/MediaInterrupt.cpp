#include <platform/base/MediaInterrupt.h>

#include <atomic>

namespace {

std::atomic<uint64_t> s_generation{0};
// Readers of a generation below this one give up; 0 while no interruption is in force.
std::atomic<uint64_t> s_interruptedBelow{0};

} // namespace

uint64_t MediaReadGeneration()
{
    return s_generation.load(std::memory_order_acquire);
}

void InterruptMediaReads()
{
    const uint64_t next = s_generation.fetch_add(1, std::memory_order_acq_rel) + 1;
    // Two interruptions at once: the later one's bound holds, whichever stores last.
    uint64_t bound = s_interruptedBelow.load(std::memory_order_acquire);
    while (bound < next && !s_interruptedBelow.compare_exchange_weak(bound, next, std::memory_order_acq_rel)) {
    }
}

void ResumeMediaReads()
{
    s_interruptedBelow.store(0, std::memory_order_release);
}

bool MediaReadsInterrupted(uint64_t generation)
{
    return generation < s_interruptedBelow.load(std::memory_order_acquire);
}
