/*
 * Reads the calling thread's system time and minor faults from getrusage.
 */
#include <platform/base/ThreadUsage.h>

#include <sys/resource.h>

ThreadKernelShare CurrentThreadKernelShare()
{
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return {};
    // In milliseconds: 2 s and 500 us give 2000.5.
    return {1000.0 * double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1000.0, usage.ru_minflt};
}
