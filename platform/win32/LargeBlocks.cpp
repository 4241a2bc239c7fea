#include <platform/win32/LargeBlocks.h>

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;
// Kernels from 6.18 on keep huge pages for the blocks that ask for them while refusing them to the rest; older ones
// refuse this word with EINVAL.
constexpr unsigned long kExceptWhereAsked = 1ul << 1;

size_t PageBytes()
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The bytes a large block is mapped with: the same for its allocation and its release.
size_t MappedBytes(size_t bytes)
{
    return (bytes + PageBytes() - 1) / PageBytes() * PageBytes();
}

// A huge page is resident whole, 2 MB, once any byte of it is written. Given to every block by the system's
// default, or to every block that asks, they cost memory for no speed that could be measured where a library asks
// for them for blocks it writes in part: x264's frames at 1280x720 with nine threads took 8 MB more than the pages
// it wrote. So they go to no block that does not ask. Set before any block exists; the programs a process starts
// inherit it.
const HugePages s_hugePages = SetHugePages(HugePages::WhereAsked);

} // namespace

void* AllocateLargeBlock(size_t bytes)
{
    if (bytes < kHugePageBytes)
        return std::calloc(1, bytes == 0 ? 1 : bytes);
    const size_t mapped = MappedBytes(bytes);
    // Mapped with room to move the start up to a 2 MB boundary; the parts before and after are handed back.
    const size_t reserved = mapped + kHugePageBytes - PageBytes();
    void* region = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(region);
    const uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    if (aligned > start)
        munmap(region, aligned - start);
    if (const size_t after = start + reserved - (aligned + mapped); after > 0)
        munmap(reinterpret_cast<void*>(aligned + mapped), after);
    // A system without transparent huge pages refuses the advice; the block then works on small pages.
    madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLargeBlock(void* block, size_t bytes)
{
    if (!block)
        return;
    if (bytes < kHugePageBytes)
        std::free(block);
    else
        munmap(block, MappedBytes(bytes));
}

void FillInPages(void* block, size_t bytes)
{
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + PageBytes() - 1) / PageBytes() * PageBytes();
    const uintptr_t end = (start + bytes) / PageBytes() * PageBytes();
    // Kernels before 5.14 refuse the advice; the pages then come one fault at a time.
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

HugePages SetHugePages(HugePages rule)
{
    if (rule == HugePages::WhereAsked && prctl(PR_SET_THP_DISABLE, 1, kExceptWhereAsked, 0, 0) == 0)
        return HugePages::WhereAsked;
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    return HugePages::Never;
}
