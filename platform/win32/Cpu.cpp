// CPUID and the guarded test instructions.
#include <platform/win32/Cpu.h>

#include <csetjmp>
#include <cstring>

#include <signal.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
// The header's five-argument macro would swallow the Windows-shaped function of the same name.
#undef __cpuid
#endif

namespace {

sigjmp_buf s_probeJump;

void onIllegalInstruction(int)
{
    siglongjmp(s_probeJump, 1);
}

void runOne(InstructionSet set)
{
#if defined(__x86_64__) || defined(__i386__)
    switch (set) {
    case InstructionSet::Mmx:
        asm volatile("pxor %%mm0, %%mm0\n\temms" ::: "mm0");
        break;
    case InstructionSet::Amd3DNow:
        // PFRCP mm0, mm0 (0F 0F /r 96), then FEMMS; written as bytes because current assemblers may refuse it.
        asm volatile(".byte 0x0f, 0x0f, 0xc0, 0x96\n\t.byte 0x0f, 0x0e" ::: "mm0");
        break;
    case InstructionSet::Sse:
        asm volatile("xorps %%xmm0, %%xmm0\n\temms" ::: "xmm0");
        break;
    case InstructionSet::Sse2:
        asm volatile("pxor %%xmm0, %%xmm0\n\temms" ::: "xmm0");
        break;
    case InstructionSet::Invalid:
        break;
    }
#else
    (void)set;
    raise(SIGILL);
#endif
}

} // namespace

void __cpuid(int info[4], int function_id)
{
    std::memset(info, 0, 4 * sizeof(int));
#if defined(__x86_64__) || defined(__i386__)
    unsigned int registers[4] = {};
    __cpuid_count(static_cast<unsigned int>(function_id), 0, registers[0], registers[1], registers[2], registers[3]);
    std::memcpy(info, registers, sizeof registers);
#endif
}

bool RunsInstructionSet(InstructionSet set)
{
    if (set == InstructionSet::Invalid)
        return false;
    struct sigaction guard {};
    guard.sa_handler = onIllegalInstruction;
    sigemptyset(&guard.sa_mask);
    struct sigaction previous {};
    sigaction(SIGILL, &guard, &previous);
    bool ran = false;
    if (sigsetjmp(s_probeJump, 1) == 0) {
        runOne(set);
        ran = true;
    }
    sigaction(SIGILL, &previous, nullptr);
    return ran;
}
