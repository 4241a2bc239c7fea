/*
 * Fills the Windows system structures from sysconf, the scheduler affinity and uname, and tests
 * for root by the effective user id. The three queries share no state and can be called in any
 * order. GetSystemInfo has no way to report failure, so it falls back to the online processor
 * count when the affinity cannot be read, while GetVersionExW returns FALSE with a last error.
 */
#include <platform/win32/SystemInfo.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr DWORD kAllocationGranularity = 65536;

// The first three numbers of a kernel release, 0 where one is missing.
void ParseRelease(const char* release, DWORD (&numbers)[3])
{
    const char* cursor = release;
    for (DWORD& number : numbers) {
        char* end = nullptr;
        number = static_cast<DWORD>(std::strtoul(cursor, &end, 10));
        // Stops at the first number not followed by a dot: "6.1-rc2" gives 6 and 1, and the third
        // entry keeps the caller's value, so the array must come in zeroed.
        if (*end != '.')
            break;
        cursor = end + 1;
    }
}

} // namespace

void GetSystemInfo(LPSYSTEM_INFO info)
{
    if (!info)
        return;
    *info = SYSTEM_INFO{};
#if defined(__x86_64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(kAllocationGranularity));
    // The last address below the top 64 KiB of a 47-bit space: 0x7FFFFFFEFFFF.
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>((uintptr_t{1} << 47) - kAllocationGranularity - 1);
    info->dwAllocationGranularity = kAllocationGranularity;

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        info->dwNumberOfProcessors = static_cast<DWORD>(CPU_COUNT(&allowed));
        // The mask has room only for the lowest processors, 64 with a 64-bit DWORD_PTR, while the
        // count covers the whole set: processors 0, 2 and 3 give count 3 and mask 0xD, and
        // processor 70 would add to the count alone.
        for (unsigned cpu = 0; cpu < sizeof(DWORD_PTR) * 8; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                info->dwActiveProcessorMask |= DWORD_PTR{1} << cpu;
        }
    } else {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        info->dwNumberOfProcessors = online > 0 ? static_cast<DWORD>(online) : 1;
        // Without the affinity, processors are taken as numbered from 0: 4 online give mask 0xF.
        for (DWORD cpu = 0; cpu < info->dwNumberOfProcessors && cpu < sizeof(DWORD_PTR) * 8; ++cpu)
            info->dwActiveProcessorMask |= DWORD_PTR{1} << cpu;
    }
}

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    // The size tells which of the two structures the caller passed, so it is checked before
    // anything is written.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    utsname kernel{};
    if (uname(&kernel) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    DWORD numbers[3] = {};
    ParseRelease(kernel.release, numbers);
    info->dwMajorVersion = numbers[0];
    info->dwMinorVersion = numbers[1];
    info->dwBuildNumber = numbers[2];
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    const std::u16string text = ToUtf16(std::string(kernel.sysname) + ' ' + kernel.release + ' ' + kernel.version);
    // The limit includes the terminator, so at most 127 of the 128 units hold text.
    lstrcpynW(info->szCSDVersion, text.c_str(), static_cast<int>(std::size(info->szCSDVersion)));
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        // The EX structure starts with the same fields, so only its tail is left to fill.
        auto* extended = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
        extended->wServicePackMajor = 0;
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = 0;
        extended->wProductType = VER_NT_WORKSTATION;
        extended->wReserved = 0;
    }
    return TRUE;
}

BOOL IsUserAnAdmin()
{
    return geteuid() == 0 ? TRUE : FALSE;
}
