/*
 * Exercises the heap calls, the memory status calls and the system information calls, and compares
 * the reported figures with what sysconf, uname and mallinfo2 say. Heap tests that need a plain
 * growable heap take one from the HeapTest fixture; the others create their own or use the process
 * heap. Failures are reported by the return value together with a last-error code, so tests set
 * that code to 0 before a call whose error they check, which shows that the code came from that
 * call.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Memory.h>
#include <platform/win32/SystemInfo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Also true for a size of 0, as there is no byte to differ.
bool AllBytesAre(const void* block, size_t size, unsigned char value)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    return std::all_of(bytes, bytes + size, [value](unsigned char byte) { return byte == value; });
}

// Creates a growable heap for one test and destroys it afterwards.
class HeapTest : public ::testing::Test {
protected:
    // The third argument is the maximum size, and 0 means no fixed limit. A failed assertion here
    // keeps the test body from running with a null heap.
    void SetUp() override { ASSERT_NE(m_heap = HeapCreate(0, 0, 0), nullptr); }
    void TearDown() override { EXPECT_TRUE(HeapDestroy(m_heap)); }
    HANDLE m_heap = nullptr;
};

TEST_F(HeapTest, ZeroMemoryFillsNewBlocksAndTheGrowthOfResizedOnes)
{
    // Dirty the memory malloc will hand out again, so zero-filling is what makes the bytes 0.
    void* dirty = HeapAlloc(m_heap, 0, 4096);
    std::memset(dirty, 0xAB, 4096);
    ASSERT_TRUE(HeapFree(m_heap, 0, dirty));

    // Asks for the size just freed, which makes it likely that the allocator returns the same
    // dirty memory.
    void* block = HeapAlloc(m_heap, HEAP_ZERO_MEMORY, 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllBytesAre(block, 4096, 0));
    EXPECT_EQ(HeapSize(m_heap, 0, block), 4096u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);

    std::memset(block, 0xCD, 4096);
    // The flag clears only the bytes past the old size. The first 4096 keep 0xCD, and the rest of
    // the 1 MiB must read as zero, even where the allocator had spare room behind the old block.
    void* grown = HeapReAlloc(m_heap, HEAP_ZERO_MEMORY, block, 1 << 20);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(AllBytesAre(grown, 4096, 0xCD)) << "contents are kept";
    EXPECT_TRUE(AllBytesAre(static_cast<char*>(grown) + 4096, (1 << 20) - 4096, 0)) << "growth is zero";
    EXPECT_EQ(HeapSize(m_heap, 0, grown), size_t{1} << 20);
    EXPECT_TRUE(HeapFree(m_heap, 0, grown));
}

// With HEAP_REALLOC_IN_PLACE_ONLY a resize either returns the same address or fails; a caller may
// hold other pointers into the block.
TEST_F(HeapTest, InPlaceOnlyShrinksButNeverMoves)
{
    void* block = HeapAlloc(m_heap, 0, 256);
    std::memset(block, 0x11, 256);
    EXPECT_EQ(HeapReAlloc(m_heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 64), block);
    EXPECT_EQ(HeapSize(m_heap, 0, block), 64u);
    SetLastError(0);
    EXPECT_EQ(HeapReAlloc(m_heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 1 << 20), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // After the failure the block still has its 64 bytes and still belongs to the caller, who has
    // to free it.
    EXPECT_TRUE(AllBytesAre(block, 64, 0x11)) << "a failed resize leaves the block as it was";
    EXPECT_TRUE(HeapFree(m_heap, 0, block));
}

// Each call checks that the block belongs to the given heap before using it. A refused block stays
// with its owner, which is why `foreign` can still be freed through `other` afterwards.
TEST_F(HeapTest, ForeignAndFreedPointersFailWithoutTouchingMemory)
{
    const HANDLE other = HeapCreate(0, 0, 0);
    void* foreign = HeapAlloc(other, 0, 32);
    int on_the_stack = 0;
    struct Row {
        const char* name;
        void* block;
    };
    for (const Row& row : {Row{"block of another heap", foreign}, Row{"stack address", &on_the_stack}}) {
        SCOPED_TRACE(row.name);
        SetLastError(0);
        EXPECT_FALSE(HeapFree(m_heap, 0, row.block));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        // HeapSize has no room for a separate error result, so failure is the largest SIZE_T; 0 is
        // a valid size.
        EXPECT_EQ(HeapSize(m_heap, 0, row.block), static_cast<SIZE_T>(-1));
        EXPECT_EQ(HeapReAlloc(m_heap, 0, row.block, 64), nullptr);
    }
    // Freeing null succeeds and does nothing, as with free.
    EXPECT_TRUE(HeapFree(m_heap, 0, nullptr));
    EXPECT_TRUE(HeapFree(other, 0, foreign));
    EXPECT_FALSE(HeapFree(other, 0, foreign)) << "a double free is refused";
    EXPECT_TRUE(HeapDestroy(other));
    SetLastError(0);
    EXPECT_EQ(HeapAlloc(other, 0, 8), nullptr) << "a destroyed heap is gone";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The limit counts what is in use: 4000 + 200 is more than 4096 and is refused, and so is growing
// the block to 5000. The refused resize leaves the block valid, so it can be freed, and then the
// 200 bytes fit.
TEST(Heap, AFixedSizeHeapRefusesToGrowPastItsMaximum)
{
    const HANDLE heap = HeapCreate(0, 0, 4096);
    void* most = HeapAlloc(heap, 0, 4000);
    ASSERT_NE(most, nullptr);
    SetLastError(0);
    EXPECT_EQ(HeapAlloc(heap, 0, 200), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(HeapReAlloc(heap, 0, most, 5000), nullptr);
    EXPECT_TRUE(HeapFree(heap, 0, most));
    EXPECT_NE(HeapAlloc(heap, 0, 200), nullptr) << "freed room can be used again";
    EXPECT_TRUE(HeapDestroy(heap));
}

// Leaves 64 blocks of 1 MiB allocated and checks through the allocator's own figures that
// destroying the heap gives them all back.
TEST(Heap, DestroyFreesEveryBlockStillAllocated)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The plain build and AddressSanitizer's leak check cover it; the thread sanitizer runs these tests for the
    // events, threads and critical sections.
    GTEST_SKIP() << "the sanitizer's allocator is not seen by mallinfo2";
#else
    constexpr size_t kBlockBytes = 1 << 20;
    constexpr int kBlocks = 64;
    const auto in_use = [] {
        // glibc may serve a block of this size from an arena or by a mapping of its own, and
        // counts the two separately, so both figures are added.
        const struct mallinfo2 figures = mallinfo2();
        return figures.uordblks + figures.hblkhd; // the arena and the separately mapped blocks
    };
    const size_t before = in_use();
    const HANDLE heap = HeapCreate(0, 0, 0);
    // Alternates the flag so that zeroed and plain blocks are both among those left for
    // HeapDestroy.
    for (int i = 0; i < kBlocks; ++i)
        ASSERT_NE(HeapAlloc(heap, i % 2 ? HEAP_ZERO_MEMORY : 0, kBlockBytes), nullptr);
    EXPECT_GE(in_use(), before + kBlocks * kBlockBytes);
    EXPECT_TRUE(HeapDestroy(heap));
    // The 64 KiB of slack is far below one block, so even a single 1 MiB block left behind fails
    // the test.
    EXPECT_LE(in_use(), before + 64 * 1024) << "more than bookkeeping is left after HeapDestroy";
#endif
}

// The process heap is shared by the whole process: each call returns the same handle, and
// HeapDestroy refuses it with ERROR_ACCESS_DENIED.
TEST(Heap, TheProcessHeapWorksAndCannotBeDestroyed)
{
    const HANDLE heap = GetProcessHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(GetProcessHeap(), heap);
    void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, 0);
    ASSERT_NE(block, nullptr) << "an empty block is still a block";
    EXPECT_EQ(HeapSize(heap, 0, block), 0u);
    EXPECT_TRUE(HeapFree(heap, 0, block));
    SetLastError(0);
    EXPECT_FALSE(HeapDestroy(heap));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(MemoryStatus, ReportsTheMachinesMemory)
{
    // The structure starts zeroed, so dwLength is 0 and the first call must fail; the caller
    // states the size before the call fills anything in.
    MEMORYSTATUSEX status{};
    SetLastError(0);
    EXPECT_FALSE(GlobalMemoryStatusEx(&status)) << "dwLength must be set";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    const uint64_t physical = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    EXPECT_EQ(status.ullTotalPhys, physical);
    EXPECT_GT(status.ullAvailPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
    EXPECT_GT(status.ullAvailVirtual, 0u);
    EXPECT_LT(status.ullAvailVirtual, status.ullTotalVirtual) << "this process uses some of its address space";

    // The older call needs no size beforehand and sets dwLength itself. Equal totals show that its
    // fields are wide enough for the machine's memory.
    MEMORYSTATUS old_status{};
    GlobalMemoryStatus(&old_status);
    EXPECT_EQ(old_status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(old_status.dwTotalPhys, status.ullTotalPhys);
    EXPECT_EQ(old_status.dwTotalVirtual, status.ullTotalVirtual);
}

TEST(SystemInfo, ReportsProcessorsAndPages)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(info.dwAllocationGranularity, 65536u);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    // Only bounds are checked, because a process may be allowed fewer processors than the machine
    // has configured.
    EXPECT_LE(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_CONF)));
    // The mask has one bit for each processor and room for 64, so its bit count can match the
    // number only up to there.
    if (info.dwNumberOfProcessors <= 64) {
        EXPECT_EQ(static_cast<DWORD>(std::popcount(info.dwActiveProcessorMask)), info.dwNumberOfProcessors);
    }
    EXPECT_LT(info.lpMinimumApplicationAddress, info.lpMaximumApplicationAddress);
#if defined(__x86_64__)
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#endif
}

TEST(SystemInfo, VersionReportsTheRunningKernel)
{
    utsname kernel{};
    ASSERT_EQ(uname(&kernel), 0);
    unsigned major = 0;
    unsigned minor = 0;
    // Takes the two leading numbers of the release string: "6.1.0-x" gives 6 and 1 and ignores the
    // rest.
    ASSERT_EQ(std::sscanf(kernel.release, "%u.%u", &major, &minor), 2);

    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // The extended structure begins with the fields of the plain one, so the cast is possible, and
    // dwOSVersionInfoSize tells the call which of the two it was given.
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
    EXPECT_EQ(info.dwMajorVersion, major);
    EXPECT_EQ(info.dwMinorVersion, minor);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.wProductType, VER_NT_WORKSTATION);
    const std::u16string text(info.szCSDVersion);
    const std::string release(kernel.release);
    // "Linux " has 6 characters, so the comparison covers that prefix and the whole release string
    // and leaves open what may follow.
    EXPECT_EQ(text.substr(0, 6 + release.size()), u"Linux " + std::u16string(release.begin(), release.end()));
    EXPECT_LT(text.size(), std::size(info.szCSDVersion));

    OSVERSIONINFOW plain{};
    plain.dwOSVersionInfoSize = sizeof(plain);
    EXPECT_TRUE(GetVersionExW(&plain));
    EXPECT_EQ(plain.dwBuildNumber, info.dwBuildNumber);
    // 12 bytes match neither structure, so the call must fail rather than write past the size it
    // was told.
    plain.dwOSVersionInfoSize = 12;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExW(&plain));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

} // namespace
