// What the kernel has spent on the calling thread, for timings that must tell the thread's own work from the
// kernel's: its system time and its minor page faults (each first touch of fresh memory is one).
#pragma once

#include <platform/base/Export.h>

struct ThreadKernelShare {
    double systemMs = 0;
    long minorFaults = 0;
};

// The calling thread's totals since it started; zeros where the system does not say.
TOVARI_EXPORT ThreadKernelShare CurrentThreadKernelShare();
