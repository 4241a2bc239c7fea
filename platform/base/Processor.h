// What the processor offers beyond the x86-64 baseline, for loops that choose wider vector lanes at run time.
#pragma once

// The widest vector lanes such a loop may use: 256-bit where the processor has AVX2 (512-bit in a loop written for
// AVX512BW too, where the processor has it) unless Sse2 holds it to 128-bit. Either gives the same bytes; only the
// tests and the benchmarks choose, to compare the two.
enum class VectorLanes { Widest, Sse2 };

// Whether the processor has AVX2. Asked once, as the answer holds for the whole run; it does not rely on any
// library's start-up code having run. False on a build for a processor without SSE2 (not x86-64).
inline bool HasAvx2()
{
#if defined(__SSE2__)
    static const bool s_hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return s_hasAvx2;
#else
    return false;
#endif
}

// Whether the processor has AVX-512 with byte and word lanes (AVX512BW), asked once as HasAvx2.
inline bool HasAvx512Bw()
{
#if defined(__SSE2__)
    static const bool s_hasAvx512Bw = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0;
    }();
    return s_hasAvx512Bw;
#else
    return false;
#endif
}
