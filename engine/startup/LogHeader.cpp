// The log header: date, files, user, system, versions, locale, processor and memory.
#include <engine/startup/LogHeader.h>

#include <engine/base/AccessRights.h>
#include <engine/startup/Startup.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Cpu.h>
#include <platform/win32/FileVersion.h>
#include <platform/win32/Memory.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>
#include <platform/win32/Time.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// The engine's build time, in the form "Thu Aug 30 17:42:36 2007".
constexpr const char* kBuildStamp = __TIMESTAMP__;

// Builds the string from the length the call reports; a failure reports 0 and so gives an empty
// string. A null module means the program itself.
std::u16string moduleFile(HMODULE module)
{
    WCHAR file[4096];
    const DWORD length = GetModuleFileNameW(module, file, std::size(file));
    return std::u16string(file, length);
}

// The processor's own names, laid out as the processor description of the system registry:
// the vendor, the brand text and the family, model and stepping.
void logProcessorDescription()
{
    PRINTF("CPU INFO:");
    int leaf[4];
    __cpuid(leaf, 0);
    if (leaf[0] <= 0)
        return;
    char vendor[13] = {};
    // The vendor text comes in the register order EBX, EDX, ECX, while leaf holds EAX, EBX, ECX,
    // EDX, hence the indexes 1, 3, 2. "Genu", "ineI" and "ntel" join to "GenuineIntel", and the
    // 13th byte stays the NUL.
    std::memcpy(vendor, &leaf[1], 4);
    std::memcpy(vendor + 4, &leaf[3], 4);
    std::memcpy(vendor + 8, &leaf[2], 4);
    __cpuid(leaf, 1);
    const unsigned signature = static_cast<unsigned>(leaf[0]);
    unsigned family = (signature >> 8) & 0xF;
    unsigned model = (signature >> 4) & 0xF;
    // Family 15 is the value that calls for the extended family to be added: signature 0x00800F11
    // gives 15 + 8 = 23, with model 1 and stepping 1.
    if (family == 0xF)
        family += (signature >> 20) & 0xFF;
    // From family 6 on, the extended model supplies the upper four bits: 0x000906EA gives family
    // 6, model 14 + (9 << 4) = 158 and stepping 10.
    if (family >= 6)
        model += ((signature >> 16) & 0xF) << 4;
    char brand[49] = {};
    __cpuid(leaf, static_cast<int>(0x80000000u));
    // The brand text needs the leaves up to 0x80000004; without them the zeroed buffer is logged
    // as an empty name.
    if (static_cast<unsigned>(leaf[0]) >= 0x80000004u) {
        for (int i = 0; i < 3; ++i) {
            // Three leaves of 16 bytes fill 48 of the 49 bytes, so the last one stays the NUL.
            __cpuid(leaf, static_cast<int>(0x80000002u + i));
            std::memcpy(brand + 16 * i, leaf, 16);
        }
    }
    PRINTF("==========%ls==========", u"0");
    PRINTF("%ls = %hs Family %u Model %u Stepping %u", u"Identifier",
           std::strcmp(vendor, "GenuineIntel") == 0 ? "Intel64" : "AMD64", family, model, signature & 0xF);
    PRINTF("%ls = %hs", u"ProcessorNameString", brand);
    PRINTF("%ls = %hs", u"VendorIdentifier", vendor);
}

void probeCpu()
{
    int leaf[4];
    __cpuid(leaf, 0);
    if (leaf[0] > 0) {
        __cpuid(leaf, 1);
        const DWORD standard = static_cast<DWORD>(leaf[3]);
        // Stays 0 on a processor without extended leaves, so the 3DNow row fails its test there.
        DWORD extended = 0;
        __cpuid(leaf, static_cast<int>(0x80000000u));
        if (static_cast<DWORD>(leaf[0]) >= 0x80000000u) {
            __cpuid(leaf, static_cast<int>(0x80000001u));
            extended = static_cast<DWORD>(leaf[3]);
        }
        // MMX, SSE and SSE2 are looked up in leaf 1 and 3DNow in leaf 0x80000001. Their bits (23,
        // 25, 26 and 31) do not collide, so g_CpuFeatures can hold them together although they
        // come from two words.
        const struct {
            DWORD bits;
            DWORD bit;
            InstructionSet set;
            const char* line;
        } sets[] = {{standard, kCpuMmx, InstructionSet::Mmx, "MMX ... YES"},
                    {extended, kCpu3DNow, InstructionSet::Amd3DNow, "3DNOW ... YES"},
                    {standard, kCpuSse, InstructionSet::Sse, "SSE ... YES"},
                    {standard, kCpuSse2, InstructionSet::Sse2, "SSE2 ... YES"}};
        for (const auto& entry : sets) {
            // A feature is recorded and logged only when its CPUID bit is set and
            // RunsInstructionSet agrees.
            if ((entry.bits & entry.bit) && RunsInstructionSet(entry.set)) {
                g_CpuFeatures |= entry.bit;
                PRINTF("%s", entry.line);
            }
        }
    }
    PRINTF("");
    GetSystemInfo(&g_SystemInfo);
    const char* type = nullptr;
    switch (g_SystemInfo.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
        type = "Intel";
        break;
    case 6:
        type = "IA64";
        break;
    case PROCESSOR_ARCHITECTURE_AMD64:
        type = "AMD64";
        break;
    case PROCESSOR_ARCHITECTURE_UNKNOWN:
        type = "Unknow";
        break;
    }
    PRINTF("CPU TYPE:%s", type);
    PRINTF("AllocationGranularity=%d", static_cast<int>(g_SystemInfo.dwAllocationGranularity));
    PRINTF("NumberOfProcessors=%d", static_cast<int>(g_SystemInfo.dwNumberOfProcessors));
    PRINTF("ActiveProcessorMask=%Ix", g_SystemInfo.dwActiveProcessorMask);
}

void logMemory()
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    PRINTF("MemoryStatus:");
    PRINTF("%d percent of memory is in use.", static_cast<int>(status.dwMemoryLoad));
    // Shifting bytes right by 20 gives whole MiB, rounded down, which also makes the number small
    // enough for the int that %d takes.
    PRINTF("%dM bytes total of physical memory.", static_cast<int>(status.dwTotalPhys >> 20));
    PRINTF("%dM bytes free of physical memory.", static_cast<int>(status.dwAvailPhys >> 20));
    PRINTF("%dM bytes total of paging file.", static_cast<int>(status.dwTotalPageFile >> 20));
    PRINTF("%dM bytes free of paging file.", static_cast<int>(status.dwAvailPageFile >> 20));
    PRINTF("%dM bytes total of virtual memory.", static_cast<int>(status.dwTotalVirtual >> 20));
    PRINTF("%dM bytes free  of virtual memory.", static_cast<int>(status.dwAvailVirtual >> 20));
}

} // namespace

void WriteLogHeader()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    PRINTF("%04d-%02d-%02d %02d:%02d:%02d.%03d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
           now.wMilliseconds);
    const std::u16string program = moduleFile(nullptr);
    const std::u16string library = moduleFile(EngineModule());
    PRINTF("%ls", program.c_str());
    PRINTF("%ls", library.c_str());
    LogUserPrivileges();
    PRINTF("=======================\n");

    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    // %x on major * 256 + minor shows both numbers in one: 6.1 is 0x601 and prints as "601", 10.0
    // prints as "a00".
    PRINTF("OS version:%x.%d %d (%ls)", static_cast<unsigned>(version.dwMajorVersion * 256 + version.dwMinorVersion),
           static_cast<int>(version.dwBuildNumber), static_cast<int>(version.dwPlatformId), version.szCSDVersion);
    PRINTF("Program version:{%ls}\r\n\t\t\t\tDll version:{%ls}(%s) %s [%hs]\r\n", FileVersionText(program).c_str(),
           FileVersionText(library).c_str(), "release", "for Linux", kBuildStamp);

    // The ANSI code page is UTF-8 here. Only the character type follows the user's locale: the number rules
    // stay the C locale's for every part of the program.
    const char* answer = std::setlocale(LC_CTYPE, "");
    // setlocale answers null when the user's locale is not available, and the locale in force then
    // stays as it was. ".65001" is a fixed text, not part of the answer.
    PRINTF("Set local code page[%hs] : %hs \n", ".65001", answer ? answer : "(null)");

    logProcessorDescription();
    probeCpu();
    // InitPictrelleHint fills g_AppPath before it calls for the header; this line relies on that
    // order.
    PRINTF("Appliation path: %ls", g_AppPath);
    logMemory();
}
