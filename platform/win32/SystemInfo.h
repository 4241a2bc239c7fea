// Facts about the machine and the operating system, reported as what they are on Linux.
#pragma once

#include <platform/win32/Types.h>

constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;
constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;
constexpr DWORD PROCESSOR_AMD_X8664 = 8664;

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr BYTE VER_NT_WORKSTATION = 1;

struct SYSTEM_INFO {
    union {
        DWORD dwOemId;
        struct {
            WORD wProcessorArchitecture;
            WORD wReserved;
        };
    };
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
typedef OSVERSIONINFOEXW* LPOSVERSIONINFOEXW;

static_assert(sizeof(OSVERSIONINFOW) == 276);
static_assert(sizeof(OSVERSIONINFOEXW) == 284);

extern "C" {
// dwNumberOfProcessors and dwActiveProcessorMask count the processors this process may run on (its affinity,
// which containers and taskset narrow), the page size is the kernel's, the allocation granularity 65536.
// wProcessorLevel and wProcessorRevision are 0. Any thread.
TOVARI_EXPORT void GetSystemInfo(LPSYSTEM_INFO info);

// The running kernel: major, minor and build are the first three numbers of its release ("6.1.76-amd64"
// gives 6, 1, 76), the platform is VER_PLATFORM_WIN32_NT and szCSDVersion holds the kernel's own text
// ("Linux <release> <version>", cut to fit). The caller sets dwOSVersionInfoSize to the size of
// OSVERSIONINFOW or OSVERSIONINFOEXW (the EX fields then read: no service pack, a workstation); any other
// size fails with ERROR_INSUFFICIENT_BUFFER. Any thread.
TOVARI_EXPORT BOOL GetVersionExW(LPOSVERSIONINFOW info);
// TRUE when the process runs with the administrator's rights: as root (effective user 0). Any thread.
TOVARI_EXPORT BOOL IsUserAnAdmin();
}
