#include <platform/base/ThreadUsage.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(ThreadUsage, CountsTheCallingThreadsOwnFirstTouchesOfMemory)
{
    // Eight megabytes touched afresh: at least four page faults even where the kernel hands out 2 MB pages.
    constexpr size_t kBytes = size_t(8) << 20;
    const ThreadKernelShare before = CurrentThreadKernelShare();
    const auto bytes = std::make_unique<char[]>(kBytes);
    for (size_t i = 0; i < kBytes; i += 4096)
        bytes[i] = char(i);
    const ThreadKernelShare after = CurrentThreadKernelShare();
    EXPECT_GE(after.minorFaults - before.minorFaults, 4) << "first touches of 8 MB";
    EXPECT_GE(after.systemMs, before.systemMs);
    // A thread just started has not made the faults this one made above: the figures are the thread's own, not
    // the process's.
    ThreadKernelShare fresh;
    std::thread([&] { fresh = CurrentThreadKernelShare(); }).join();
    EXPECT_LT(fresh.minorFaults, after.minorFaults - before.minorFaults);
}
