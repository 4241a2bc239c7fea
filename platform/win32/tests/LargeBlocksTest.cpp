#include <platform/win32/LargeBlocks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

size_t PageBytes()
{
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The mapping of /proc/self/smaps that starts at `start` (start 0 when none does).
struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    bool huge_pages_allowed = false;
};

Mapping MappingAt(const void* start)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0;
        uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            if (inside)
                break;
            inside = from == reinterpret_cast<uintptr_t>(start);
            if (inside) {
                found.start = from;
                found.end = to;
            }
        } else if (inside && line.rfind("THPeligible:", 0) == 0) {
            found.huge_pages_allowed = line.find('1') != std::string::npos;
        }
    }
    return found;
}

size_t ResidentPages(const void* block, size_t bytes)
{
    std::vector<unsigned char> resident((bytes + PageBytes() - 1) / PageBytes());
    if (mincore(const_cast<void*>(block), bytes, resident.data()) != 0)
        return 0;
    return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

bool SystemOffersHugePages()
{
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

} // namespace

TEST(LargeBlocks, AreZeroedWritableAndTheirOwnSize)
{
    struct Case {
        const char* name;
        size_t bytes;
        bool mapped_alone;
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"a byte", 1, false},
        {"a frame of 720 x 480", 720 * 480 * 4, false},
        {"one byte short of a huge page", kHugePageBytes - 1, false},
        {"exactly a huge page", kHugePageBytes, true},
        {"a huge page and a byte", kHugePageBytes + 1, true},
        {"a photo of 1920 x 1080 with a margin", 1920 * 1080 * 4 + 192, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(c.bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(std::all_of(block, block + c.bytes, [](unsigned char b) { return b == 0; }));
        std::memset(block, 0xA5, c.bytes);
        if (c.mapped_alone) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePageBytes, 0u);
            // Never rounded up to whole huge pages: the mapping ends at the block's last 4 KB page.
            const Mapping mapping = MappingAt(block);
            EXPECT_EQ(mapping.start, reinterpret_cast<uintptr_t>(block));
            EXPECT_EQ(mapping.end - mapping.start, (c.bytes + PageBytes() - 1) / PageBytes() * PageBytes());
        }
        FreeLargeBlock(block, c.bytes);
        if (c.mapped_alone) {
            EXPECT_EQ(MappingAt(block).start, 0u) << "the block's memory stays with the process after its release";
        }
    }
    FreeLargeBlock(nullptr, kHugePageBytes);
}

// A large block asks for huge pages, and gets them by the process's rule; under HugePages::Never neither it nor a
// library's block that asks on its own (x264's frames) does, so a block costs only the pages written.
TEST(LargeBlocks, HugePagesGoOnlyWhereTheRuleAllows)
{
    if (!SystemOffersHugePages())
        GTEST_SKIP() << "this system has transparent huge pages off";
    const size_t bytes = 2 * kHugePageBytes;
    if (SetHugePages(HugePages::WhereAsked) == HugePages::WhereAsked) {
        void* block = AllocateLargeBlock(bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(MappingAt(block).huge_pages_allowed);
        FreeLargeBlock(block, bytes);
    }

    ASSERT_EQ(SetHugePages(HugePages::Never), HugePages::Never);
    auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(MappingAt(block).huge_pages_allowed);
    FreeLargeBlock(block, bytes);

    void* mapped = mmap(nullptr, 2 * kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(mapped) + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    auto* asking = reinterpret_cast<unsigned char*>(start);
    EXPECT_EQ(madvise(asking, kHugePageBytes, MADV_HUGEPAGE), 0);
    asking[0] = 1;
    EXPECT_EQ(ResidentPages(asking, kHugePageBytes), 1u);
    munmap(mapped, 2 * kHugePageBytes);
    SetHugePages(HugePages::WhereAsked);
}

// The pages a block is about to be written over come in at once, whole pages only, with what they hold kept.
TEST(LargeBlocks, FillInPagesGivesTheWholePagesAndKeepsTheirBytes)
{
    const size_t page = PageBytes();
    const size_t bytes = 64 * page;
    void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    auto* base = static_cast<unsigned char*>(region);
    // Written: the first page holds bytes to keep.
    std::memset(base, 0x5A, page);
    ASSERT_EQ(ResidentPages(base, bytes), 1u);
    // From the middle of the first page to the middle of the last: the pages between come in, the last (only
    // part of it asked for) stays out.
    FillInPages(base + page / 2, bytes - page);
    EXPECT_EQ(ResidentPages(base, bytes), 63u);
    EXPECT_EQ(ResidentPages(base + 63 * page, page), 0u);
    EXPECT_TRUE(std::all_of(base, base + page, [](unsigned char b) { return b == 0x5A; }));
    EXPECT_TRUE(std::all_of(base + page, base + bytes, [](unsigned char b) { return b == 0; }));
    munmap(region, bytes);
    FillInPages(nullptr, 0);
}
