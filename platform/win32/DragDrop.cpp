/*
 * Packs dropped paths into one global memory block and reads them back. Delivery builds the block
 * and posts its handle to a window that has the accepting style; from then on the receiver owns
 * it, queries it and ends with DragFinish. Each query parses the whole block again, so nothing is
 * remembered between calls.
 */
#include <platform/win32/DragDrop.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Memory.h>
#include <platform/win32/Messages.h>

#include <algorithm>
#include <cstring>

namespace {

// The block's paths, or false when the handle is no drop.
bool ReadDrop(HDROP drop, std::vector<std::u16string>* files, DROPFILES* header)
{
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(drop));
    const size_t size = GlobalSize(drop);
    if (!bytes || size < sizeof(DROPFILES)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::memcpy(header, bytes, sizeof *header);
    // Only UTF-16 lists are read, and the paths must start behind the header and inside the block.
    if (!header->fWide || header->pFiles < sizeof(DROPFILES) || header->pFiles >= size)
        return false;
    std::u16string current;
    // The bound keeps both bytes of a unit inside the block. Units are copied out bytewise because
    // pFiles may be odd.
    for (size_t at = header->pFiles; at + 1 < size; at += 2) {
        char16_t unit = 0;
        std::memcpy(&unit, bytes + at, 2);
        if (unit) {
            current.push_back(unit);
            continue;
        }
        // A 0 with no path before it is the end of the list; the block may be larger than its
        // text.
        if (current.empty())
            break;
        files->push_back(std::move(current));
        // A moved-from string has no specified content, so it is emptied before the next path.
        current.clear();
    }
    return true;
}

} // namespace

HDROP MakeDropHandle(const std::vector<std::u16string>& files, POINT client_point)
{
    // Starts at 1 for the 0 that ends the list: "ab" and "c" take 1 + 3 + 2 = 6 units. An empty
    // path would read back as the end of the list.
    size_t units = 1;
    for (const std::u16string& file : files)
        units += file.size() + 1;
    const HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(char16_t));
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes)
        return nullptr;
    const DROPFILES header{static_cast<DWORD>(sizeof(DROPFILES)), client_point, FALSE, TRUE};
    std::memcpy(bytes, &header, sizeof header);
    auto* text = reinterpret_cast<char16_t*>(bytes + sizeof(DROPFILES));
    for (const std::u16string& file : files) {
        std::copy(file.begin(), file.end(), text);
        text += file.size();
        *text++ = 0;
    }
    *text = 0;
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    // The other extended style bits are read first and written back unchanged.
    const LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      accept ? (ex_style | WS_EX_ACCEPTFILES) : (ex_style & ~LONG_PTR(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size)
{
    std::vector<std::u16string> files;
    DROPFILES header{};
    if (!ReadDrop(drop, &files, &header))
        return 0;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(files.size());
    if (index >= files.size())
        return 0;
    const std::u16string& path = files[index];
    if (!file || !size)
        return static_cast<UINT>(path.size());
    // One unit is kept for the ending 0: a path of 10 units with size 4 gives 3 units and returns
    // 3.
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    std::copy_n(path.data(), copied, file);
    file[copied] = 0;
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point)
{
    std::vector<std::u16string> files;
    DROPFILES header{};
    if (!ReadDrop(drop, &files, &header) || !point)
        return FALSE;
    *point = header.pt;
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop)
{
    GlobalFree(drop);
}

BOOL DeliverDroppedFiles(HWND hwnd, const std::vector<std::u16string>& files, POINT client_point)
{
    if (!(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) || files.empty())
        return FALSE;
    const HDROP handle = MakeDropHandle(files, client_point);
    if (!handle)
        return FALSE;
    // If the post fails no receiver will free the block, so it is freed here.
    if (!PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0)) {
        DragFinish(handle);
        return FALSE;
    }
    return TRUE;
}
