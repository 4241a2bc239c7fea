#include <platform/win32/Memory.h>

#include <platform/win32/Errors.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include <malloc.h>
#include <sys/resource.h>

namespace {

// Large blocks (frame bitmaps, decoded pictures) are made on one thread and freed on another. glibc raises its
// mapping threshold each time such a block is freed, after which large blocks come from per-thread arenas that
// fragment and keep their memory; the process heap the callers were written for gives every large block its
// own mapping, returned when freed. A fixed threshold keeps that behaviour for every program of ours.
const bool s_large_blocks_mapped = mallopt(M_MMAP_THRESHOLD, 512 * 1024) == 1;

struct Heap {
    std::unordered_map<void*, size_t> blocks; // block -> the size asked for
    size_t allocated_bytes = 0;
    size_t maximum_bytes = 0; // 0: growable
    bool is_process_heap = false;
};

// One lock guards every heap: heap calls are few and short next to the work done with the blocks, and a
// single lock makes HeapDestroy safe against a concurrent call on the same heap.
std::mutex s_heaps_lock;

// Heaps by handle (the Heap's address). Never destroyed, because libraries may free blocks while the
// process exits, after static destructors have run.
std::unordered_map<HANDLE, std::unique_ptr<Heap>>& HeapsLocked()
{
    static auto* heaps = new std::unordered_map<HANDLE, std::unique_ptr<Heap>>();
    return *heaps;
}

Heap* FindHeapLocked(HANDLE handle)
{
    const auto found = HeapsLocked().find(handle);
    return found == HeapsLocked().end() ? nullptr : found->second.get();
}

HANDLE AddHeapLocked(std::unique_ptr<Heap> heap)
{
    const HANDLE handle = heap.get();
    HeapsLocked().emplace(handle, std::move(heap));
    return handle;
}

bool FitsLocked(const Heap& heap, size_t released_bytes, size_t added_bytes)
{
    return heap.maximum_bytes == 0 || heap.allocated_bytes - released_bytes + added_bytes <= heap.maximum_bytes;
}

template<typename T>
T Fail(DWORD error, T result)
{
    SetLastError(error);
    return result;
}

// The "Name:   value kB" lines of a /proc file, in bytes.
std::map<std::string, uint64_t> ReadKilobyteFields(const char* path)
{
    std::map<std::string, uint64_t> fields;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || line.find(" kB", colon) == std::string::npos)
            continue;
        fields[line.substr(0, colon)] = std::strtoull(line.c_str() + colon + 1, nullptr, 10) * 1024;
    }
    return fields;
}

// The user address space of x86-64 and arm64 processes.
constexpr uint64_t kUserAddressSpaceBytes = uint64_t{1} << 47;

} // namespace

HANDLE GetProcessHeap()
{
    static const HANDLE process_heap = [] {
        auto heap = std::make_unique<Heap>();
        heap->is_process_heap = true;
        const std::lock_guard lock(s_heaps_lock);
        return AddHeapLocked(std::move(heap));
    }();
    return process_heap;
}

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T maximum_size)
{
    try {
        auto heap = std::make_unique<Heap>();
        heap->maximum_bytes = maximum_size;
        const std::lock_guard lock(s_heaps_lock);
        return AddHeapLocked(std::move(heap));
    } catch (const std::bad_alloc&) {
        return Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
}

BOOL HeapDestroy(HANDLE handle)
{
    std::unique_ptr<Heap> heap;
    {
        const std::lock_guard lock(s_heaps_lock);
        const auto found = HeapsLocked().find(handle);
        if (found == HeapsLocked().end())
            return Fail(ERROR_INVALID_HANDLE, FALSE);
        if (found->second->is_process_heap)
            return Fail(ERROR_ACCESS_DENIED, FALSE);
        heap = std::move(found->second);
        HeapsLocked().erase(found);
    }
    for (const auto& [block, size] : heap->blocks)
        std::free(block);
    return TRUE;
}

LPVOID HeapAlloc(HANDLE handle, DWORD flags, SIZE_T size)
{
    // malloc(0) may return NULL; every block, even an empty one, is a distinct allocation.
    const size_t bytes = std::max<size_t>(size, 1);
    void* block = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!block)
        return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    const std::lock_guard lock(s_heaps_lock);
    Heap* heap = FindHeapLocked(handle);
    DWORD error = !heap ? ERROR_INVALID_HANDLE : !FitsLocked(*heap, 0, size) ? ERROR_NOT_ENOUGH_MEMORY : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS) {
        try {
            heap->blocks.emplace(block, size);
            heap->allocated_bytes += size;
            return block;
        } catch (const std::bad_alloc&) {
            error = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    std::free(block);
    return Fail<LPVOID>(error, nullptr);
}

LPVOID HeapReAlloc(HANDLE handle, DWORD flags, LPVOID block, SIZE_T size)
{
    const std::lock_guard lock(s_heaps_lock);
    Heap* heap = FindHeapLocked(handle);
    if (!heap)
        return Fail<LPVOID>(ERROR_INVALID_HANDLE, nullptr);
    const auto found = heap->blocks.find(block);
    if (found == heap->blocks.end())
        return Fail<LPVOID>(ERROR_INVALID_PARAMETER, nullptr);
    const size_t old_size = found->second;
    if (!FitsLocked(*heap, old_size, size))
        return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
        if (size > old_size)
            return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        found->second = size;
        heap->allocated_bytes -= old_size - size;
        return block;
    }
    void* moved = std::realloc(block, std::max<size_t>(size, 1));
    if (!moved)
        return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    if ((flags & HEAP_ZERO_MEMORY) && size > old_size)
        std::memset(static_cast<char*>(moved) + old_size, 0, size - old_size);
    // Re-key the same node: no allocation, so the block cannot be lost once realloc has moved it.
    auto node = heap->blocks.extract(found);
    node.key() = moved;
    node.mapped() = size;
    heap->blocks.insert(std::move(node));
    heap->allocated_bytes = heap->allocated_bytes - old_size + size;
    return moved;
}

BOOL HeapFree(HANDLE handle, DWORD, LPVOID block)
{
    if (!block)
        return TRUE;
    {
        const std::lock_guard lock(s_heaps_lock);
        Heap* heap = FindHeapLocked(handle);
        if (!heap)
            return Fail(ERROR_INVALID_HANDLE, FALSE);
        const auto found = heap->blocks.find(block);
        if (found == heap->blocks.end())
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        heap->allocated_bytes -= found->second;
        heap->blocks.erase(found);
    }
    std::free(block);
    return TRUE;
}

SIZE_T HeapSize(HANDLE handle, DWORD, LPCVOID block)
{
    const std::lock_guard lock(s_heaps_lock);
    Heap* heap = FindHeapLocked(handle);
    if (!heap)
        return Fail(ERROR_INVALID_HANDLE, static_cast<SIZE_T>(-1));
    const auto found = heap->blocks.find(const_cast<LPVOID>(block));
    if (found == heap->blocks.end())
        return Fail(ERROR_INVALID_PARAMETER, static_cast<SIZE_T>(-1));
    return found->second;
}

namespace {
std::atomic<MemoryFigures> s_testFigures{nullptr};
}

void SetMemoryFiguresForTesting(MemoryFigures figures)
{
    s_testFigures = figures;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status)
{
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX))
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (const MemoryFigures figures = s_testFigures.load()) {
        figures(*status);
        status->dwLength = sizeof(MEMORYSTATUSEX);
        return TRUE;
    }
    const auto memory = ReadKilobyteFields("/proc/meminfo");
    const auto field = [&memory](const char* name) {
        const auto found = memory.find(name);
        return found == memory.end() ? uint64_t{0} : found->second;
    };
    const uint64_t total = field("MemTotal");
    if (total == 0)
        return Fail(ERROR_GEN_FAILURE, FALSE);
    const uint64_t available = std::min(total, memory.count("MemAvailable") ? field("MemAvailable") : field("MemFree"));

    rlimit address_space{};
    uint64_t total_virtual = kUserAddressSpaceBytes;
    if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
        total_virtual = std::min<uint64_t>(total_virtual, address_space.rlim_cur);
    const auto self = ReadKilobyteFields("/proc/self/status");
    const auto used_virtual = self.find("VmSize");
    const uint64_t used = used_virtual == self.end() ? 0 : used_virtual->second;

    status->dwMemoryLoad = static_cast<DWORD>((total - available) * 100 / total);
    status->ullTotalPhys = total;
    status->ullAvailPhys = available;
    status->ullTotalPageFile = total + field("SwapTotal");
    status->ullAvailPageFile = available + field("SwapFree");
    status->ullTotalVirtual = total_virtual;
    status->ullAvailVirtual = total_virtual > used ? total_virtual - used : 0;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status)
{
    if (!status)
        return;
    MEMORYSTATUSEX figures{};
    figures.dwLength = sizeof(figures);
    const bool known = GlobalMemoryStatusEx(&figures);
    // The function has no way to fail: without figures every count reads 0.
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof(MEMORYSTATUS);
    if (!known)
        return;
    status->dwMemoryLoad = figures.dwMemoryLoad;
    status->dwTotalPhys = figures.ullTotalPhys;
    status->dwAvailPhys = figures.ullAvailPhys;
    status->dwTotalPageFile = figures.ullTotalPageFile;
    status->dwAvailPageFile = figures.ullAvailPageFile;
    status->dwTotalVirtual = figures.ullTotalVirtual;
    status->dwAvailVirtual = figures.ullAvailVirtual;
}
