// The frame-time base.
#include <engine/records/FrameTime.h>

#include <platform/dshow/ReferenceTimes.h>

INT64 PLAYER_RATE_A = 10;
INT64 PLAYER_RATE_B = 10000000;
int g_MotionSpan = 50;

INT64 TimeToFrame(INT64 time)
{
    // A zero or negative divisor yields frame 0 instead of a division trap.
    if (PLAYER_RATE_B <= 0)
        return 0;
    INT64 product = 0;
    // When the product overflows, the operands' signs choose the end of the range. The division
    // still follows, so with the start-up base the largest result is 922337203685.
    if (__builtin_mul_overflow(time, PLAYER_RATE_A, &product))
        product =
            (time < 0) != (PLAYER_RATE_A < 0) ? std::numeric_limits<INT64>::min() : std::numeric_limits<INT64>::max();
    return product / PLAYER_RATE_B;
}

INT64 AddTimes(INT64 a, INT64 b)
{
    return AddReferenceTimes(a, b);
}

INT64 SubtractTimes(INT64 a, INT64 b)
{
    return SubtractReferenceTimes(a, b);
}
