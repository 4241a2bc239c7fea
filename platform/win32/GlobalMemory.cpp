/*
 * Keeps memory blocks in a map behind one mutex, each under a handle that is the address of its
 * first byte. The other functions look the handle up before they act and report an unknown one
 * through the last error, except GlobalSize, which just returns 0. GlobalLock keeps no count and
 * returns the same address until GlobalFree.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Memory.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

std::mutex s_lock;
std::map<HGLOBAL, std::unique_ptr<std::vector<BYTE>>>& Blocks()
{
    static auto* blocks = new std::map<HGLOBAL, std::unique_ptr<std::vector<BYTE>>>;
    return *blocks;
}

// The caller must hold s_lock.
std::vector<BYTE>* Find(HGLOBAL block)
{
    auto found = Blocks().find(block);
    return found == Blocks().end() ? nullptr : found->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes)
{
    auto block = std::unique_ptr<std::vector<BYTE>>(new (std::nothrow) std::vector<BYTE>());
    // A request for 0 bytes gets 1, so that there is an address to serve as the handle.
    try {
        // Zeroed whatever the flags: no caller may rely on garbage.
        block->assign(bytes ? bytes : 1, 0);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const HGLOBAL handle = block->data();
    std::lock_guard guard(s_lock);
    // Moving the owner leaves the bytes where they are, so the handle taken above stays valid.
    Blocks()[handle] = std::move(block);
    return handle;
}

LPVOID GlobalLock(HGLOBAL block)
{
    std::lock_guard guard(s_lock);
    std::vector<BYTE>* found = Find(block);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    std::lock_guard guard(s_lock);
    if (!Find(block))
        SetLastError(ERROR_INVALID_HANDLE);
    // Never locked more than once at a time here: the count is 0 after every unlock.
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL block)
{
    std::lock_guard guard(s_lock);
    std::vector<BYTE>* found = Find(block);
    return found ? found->size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    std::lock_guard guard(s_lock);
    if (!block || !Blocks().erase(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return block;
    }
    return nullptr;
}
