// Heaps and the machine's memory figures.
//
// A heap owns every block allocated from it: HeapDestroy frees the blocks still allocated. Blocks are aligned
// to 16 bytes. A heap handle is not a kernel handle: close it with HeapDestroy, never CloseHandle. Heap
// functions are safe on any thread (HEAP_NO_SERIALIZE is accepted and ignored); a block may be freed on
// another thread than the one that allocated it. An unknown heap handle or block pointer fails cleanly
// (ERROR_INVALID_HANDLE or ERROR_INVALID_PARAMETER) and never touches memory.
#pragma once

#include <platform/win32/Types.h>

typedef ULONGLONG DWORDLONG;

constexpr DWORD HEAP_NO_SERIALIZE = 0x00000001;
constexpr DWORD HEAP_GENERATE_EXCEPTIONS = 0x00000004;
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;
constexpr DWORD HEAP_REALLOC_IN_PLACE_ONLY = 0x00000010;

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

struct MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORDLONG ullTotalPhys;
    DWORDLONG ullAvailPhys;
    DWORDLONG ullTotalPageFile;
    DWORDLONG ullAvailPageFile;
    DWORDLONG ullTotalVirtual;
    DWORDLONG ullAvailVirtual;
    DWORDLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;

extern "C" {
// The heap of the process; it lives as long as the process and cannot be destroyed.
TOVARI_EXPORT HANDLE GetProcessHeap();
// maximum_size 0 makes a growable heap; otherwise the blocks of the heap together never exceed it.
// NULL with ERROR_NOT_ENOUGH_MEMORY on failure.
TOVARI_EXPORT HANDLE HeapCreate(DWORD options, SIZE_T initial_size, SIZE_T maximum_size);
// Frees the heap and every block still allocated from it. FALSE (ERROR_ACCESS_DENIED) for the process heap.
TOVARI_EXPORT BOOL HeapDestroy(HANDLE heap);

// A block of `size` bytes (0 is allowed and gives a distinct block), zero-filled with HEAP_ZERO_MEMORY.
// NULL with ERROR_NOT_ENOUGH_MEMORY when memory or the heap's maximum runs out.
TOVARI_EXPORT LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T size);
// Resizes a block, keeping its contents; with HEAP_ZERO_MEMORY the bytes added are zero. The block may move
// unless HEAP_REALLOC_IN_PLACE_ONLY is given, which only ever shrinks in place (growing then fails). On
// failure returns NULL and the old block stays valid.
TOVARI_EXPORT LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size);
// TRUE for NULL. FALSE (ERROR_INVALID_PARAMETER) for a pointer that is not a live block of that heap.
TOVARI_EXPORT BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
// The size asked for the block; (SIZE_T)-1 when it is not a live block of that heap.
TOVARI_EXPORT SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);

// Physical memory and swap of the machine, and the address space of this process (its limit when one is set,
// else the 47-bit user space). Figures in bytes; dwMemoryLoad is the percentage of physical memory in use.
// "Available" physical memory is what can be had without swapping (MemAvailable). The page file is physical
// memory plus swap. GlobalMemoryStatusEx needs dwLength == sizeof(MEMORYSTATUSEX), else FALSE with
// ERROR_INVALID_PARAMETER.
TOVARI_EXPORT void GlobalMemoryStatus(LPMEMORYSTATUS status);
TOVARI_EXPORT BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);
}

// The test seam of the memory figures: while set, GlobalMemoryStatusEx (and so GlobalMemoryStatus) fills the
// record from figures() instead of the machine's, so tests show start-up a small machine. nullptr restores the
// real figures. Tests set it before starting the code under test.
using MemoryFigures = void (*)(MEMORYSTATUSEX& status);
TOVARI_EXPORT void SetMemoryFiguresForTesting(MemoryFigures figures);

// Global memory blocks: what the clipboard and dropped files travel in. A handle names one block until
// GlobalFree; a stale one fails with ERROR_INVALID_HANDLE. Any thread.
typedef HANDLE HGLOBAL;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
extern "C" {
TOVARI_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
TOVARI_EXPORT LPVOID GlobalLock(HGLOBAL block);
TOVARI_EXPORT BOOL GlobalUnlock(HGLOBAL block);
TOVARI_EXPORT SIZE_T GlobalSize(HGLOBAL block);
// NULL on success, the handle on failure.
TOVARI_EXPORT HGLOBAL GlobalFree(HGLOBAL block);
}
