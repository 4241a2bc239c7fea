// The frame-time base of the engine: reference times (100 ns units) become frame numbers through it.
//
// Set by the timeline passes and the previews while no stream runs; read by every renderer thread.
#pragma once

#include <platform/win32/Types.h>

// Frame-rate numerator and time units per second: 10 / 10,000,000 (10 frames per second) at start-up.
extern INT64 PLAYER_RATE_A;
extern INT64 PLAYER_RATE_B;
// Frames in five seconds for the built-in motions: 50 at start-up and in previews.
extern int g_MotionSpan;

// t x PLAYER_RATE_A / PLAYER_RATE_B, truncated toward zero. A product beyond 64 bits saturates instead of
// wrapping (times are checked only by logging, so a hostile file may hold any value).
INT64 TimeToFrame(INT64 time);

// Sums and differences of times from files saturate at the ends of the 64-bit range instead of overflowing (such
// times are only logged, so a hostile file may hold any value).
INT64 AddTimes(INT64 a, INT64 b);
INT64 SubtractTimes(INT64 a, INT64 b);
