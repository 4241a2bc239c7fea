// Sums and differences of reference times that come from files or other filters, which may hold any value: they
// saturate at the ends of the 64-bit range instead of overflowing.
#pragma once

#include <platform/dshow/MediaTypes.h>

#include <limits>

inline REFERENCE_TIME AddReferenceTimes(REFERENCE_TIME a, REFERENCE_TIME b)
{
    REFERENCE_TIME sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<REFERENCE_TIME>::max() : std::numeric_limits<REFERENCE_TIME>::min();
    return sum;
}

inline REFERENCE_TIME SubtractReferenceTimes(REFERENCE_TIME a, REFERENCE_TIME b)
{
    REFERENCE_TIME difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<REFERENCE_TIME>::max() : std::numeric_limits<REFERENCE_TIME>::min();
    return difference;
}
