// Integer helpers with the Windows results: MulDiv and the C runtime's classic random generator.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// (number * numerator) / denominator with a 64-bit intermediate product, rounded half away from zero
// (MulDiv(255, 25, 50) == 128, MulDiv(-1, 1, 2) == -1). Returns -1 when denominator is 0 or the result does
// not fit 32 bits; -1 is also a real result, so callers that can meet it check their inputs. Pure; any thread.
TOVARI_EXPORT int MulDiv(int number, int numerator, int denominator);
}

// The generator of the Windows C runtime, in its own namespace so that it never takes the place of the C
// library's rand for the libraries we load.
namespace crt {

// The largest value rand returns. (RAND_MAX itself is the C library's macro and differs.)
constexpr int kRandMax = 0x7FFF;

// Each thread has its own seed, 1 until it calls srand, as in the multithreaded runtime: a thread that reseeds
// never disturbs another thread's sequence.
TOVARI_EXPORT void srand(unsigned seed);
// seed = seed * 214013 + 2531011; returns (seed >> 16) & 0x7FFF. After srand(1): 41, 18467, 6334, ...
TOVARI_EXPORT int rand();

} // namespace crt
