// The authoring shared memory.
#include <engine/output/ShareBuffer.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Format.h>
#include <platform/win32/Processes.h>

#include <cstring>
#include <string>

// Creates a named block of shared memory, backed by the paging file, that other processes can open
// by name, and keeps one writable view of it for this process. A non-null g_pShareBuffer marks the
// block as mapped: InitDvdauthorShareMemory sets it, FreeDvdauthorShareMemory clears it, and
// WriteButtonPalette writes through it, so it must run between the two.
BYTE* g_pShareBuffer = nullptr;

const UINT kButtonPalette[12] = {0x00000000, 0x60010101, 0x60808080, 0x20A0A0A0, 0x80FEEA83, 0xB0010101,
                                 0xB0506080, 0xB08090FF, 0x60000000, 0xD0010101, 0xD0FFC800, 0xD0D4D0C8};

namespace {

HANDLE s_mapping = nullptr;

} // namespace

const WCHAR* ShareBufferName()
{
    // Built once, so the returned pointer stays valid for later calls; the process id keeps two
    // running instances from sharing a block.
    static const std::u16string name =
        FormatW(u"%ls.%u", kShareBufferName, static_cast<unsigned>(GetCurrentProcessId()));
    return name.c_str();
}

BOOL InitDvdauthorShareMemory()
{
    if (g_pShareBuffer)
        return TRUE;
    // The creating handle owns the name: it stays open while the block is mapped, so the tools can open it.
    s_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                   static_cast<DWORD>(kShareBufferBytes), ShareBufferName());
    if (!s_mapping) {
        PRINTF("FAILED(%d) to CreateFileMapping !", static_cast<int>(GetLastError()));
        return FALSE;
    }
    g_pShareBuffer = static_cast<BYTE*>(MapViewOfFile(s_mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!g_pShareBuffer) {
        // Read before CloseHandle, which may overwrite the last error.
        const DWORD error = GetLastError();
        CloseHandle(s_mapping);
        s_mapping = nullptr;
        PRINTF("FAILED(%d) to MapViewOfFile !", static_cast<int>(error));
        return FALSE;
    }
    return TRUE;
}

BOOL FreeDvdauthorShareMemory()
{
    // A second call, or one after a failed init, ends here and releases nothing.
    if (!g_pShareBuffer)
        return FALSE;
    BYTE* view = g_pShareBuffer;
    // The hidden window reads the log area through this pointer: it goes before the view does.
    g_pShareBuffer = nullptr;
    UnmapViewOfFile(view);
    CloseHandle(s_mapping);
    s_mapping = nullptr;
    return TRUE;
}

void WriteButtonPalette()
{
    for (size_t i = 0; i < std::size(kButtonPalette); ++i) {
        const UINT value = kButtonPalette[i];
        // Low byte first: entry 4, 0x80FEEA83, lands at offset 16 as 83 EA FE 80.
        const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                               static_cast<BYTE>(value >> 24)};
        std::memcpy(g_pShareBuffer + 4 * i, bytes, 4);
    }
}
