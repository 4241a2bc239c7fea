// The processor's identification and the instruction sets it runs.
#pragma once

#include <platform/win32/Types.h>

enum class InstructionSet { Invalid, Mmx, Amd3DNow, Sse, Sse2 };

extern "C" {
// The CPUID leaf `function_id` into info[0..3] (EAX, EBX, ECX, EDX). On a processor without CPUID (not x86)
// all four are 0, which reads as "no leaves, no features". Any thread.
TOVARI_EXPORT void __cpuid(int info[4], int function_id);
}

// Executes one harmless instruction of `set` (and EMMS after MMX and 3DNow!) under a guard against the
// illegal-instruction signal; true when it ran. Call it only for a set that CPUID reports: the guard is for
// processors that report a set they cannot run. False on a processor that is not x86. Any thread; it briefly
// replaces the process's SIGILL handler, so call it at start-up, before other threads run.
TOVARI_EXPORT bool RunsInstructionSet(InstructionSet set);
