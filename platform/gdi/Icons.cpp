// Icons: a table of copied bitmap pairs under one lock, which also makes drawing one icon from two threads
// safe (a bitmap is selected into one DC at a time).
#include <platform/gdi/Icons.h>

#include <platform/gdi/Gdi.h>
#include <platform/win32/Errors.h>

#include <map>
#include <mutex>

namespace {

// Keeps icons and cursors as private pairs of a colour bitmap and a 1-bit mask, filed in a
// process-wide table under numeric handles. Creation checks and copies the caller's bitmaps before
// the table is locked; queries, drawing and destruction look the handle up and do their work under
// that lock. Copying an icon is a query followed by a creation, so it takes the lock twice in
// turn. Drawing selects the stored bitmaps into short-lived memory DCs and combines them with the
// destination by raster operations.
struct Icon {
    bool isIcon = true;
    POINT hotSpot{0, 0};
    int width = 0;
    int height = 0;
    HBITMAP color = nullptr;
    HBITMAP mask = nullptr;
};

struct IconTable {
    std::mutex lock;
    std::map<HICON, Icon> icons;
    // Starts at 1 so that no handle is null, and only counts up, so a destroyed icon's handle is
    // not given to a later one.
    uintptr_t next = 1;
};

// The table is created on first use and never deleted, so it stays usable while other static
// objects are destroyed at exit.
IconTable& Table()
{
    static IconTable* table = new IconTable;
    return *table;
}

// A copy of `bitmap` as a bitmap of its own depth (1 or 32 bits).
HBITMAP CopyBitmap(HBITMAP bitmap, const BITMAP& info)
{
    const HBITMAP copy = CreateBitmap(info.bmWidth, info.bmHeight, 1, info.bmBitsPixel == 1 ? 1 : 32, nullptr);
    if (!copy)
        return nullptr;
    const HDC source = CreateCompatibleDC(nullptr);
    const HDC target = CreateCompatibleDC(nullptr);
    const HGDIOBJ old_source = SelectObject(source, bitmap);
    const HGDIOBJ old_target = SelectObject(target, copy);
    BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // Both bitmaps leave their DCs before these are deleted, so the copy can be selected elsewhere
    // afterwards.
    SelectObject(source, old_source);
    SelectObject(target, old_target);
    DeleteDC(source);
    DeleteDC(target);
    return copy;
}

// The icon's entry, with the table locked by `guard`; null (and ERROR_INVALID_HANDLE) when there is none.
Icon* Find(HICON handle)
{
    IconTable& table = Table();
    const auto found = table.icons.find(handle);
    if (found == table.icons.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Points into the map, so it holds only while the caller keeps the lock and the entry is not
    // erased.
    return &found->second;
}

HICON Add(Icon icon)
{
    IconTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto handle = reinterpret_cast<HICON>(table.next++);
    table.icons.emplace(handle, icon);
    return handle;
}

void Blit(HDC hdc, int x, int y, int width, int height, HBITMAP bitmap, const Icon& icon, DWORD rop)
{
    const HDC source = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(source, bitmap);
    StretchBlt(hdc, x, y, width, height, source, 0, 0, icon.width, icon.height, rop);
    SelectObject(source, old);
    DeleteDC(source);
}

} // namespace

extern "C" {

HICON CreateIconIndirect(const ICONINFO* info)
{
    BITMAP color{};
    BITMAP mask{};
    // Equal sizes matter because one stored width and height later serves as the source rectangle
    // for both bitmaps.
    if (!info || !info->hbmColor || !info->hbmMask || GetObjectW(info->hbmColor, sizeof color, &color) == 0 ||
        GetObjectW(info->hbmMask, sizeof mask, &mask) == 0 || mask.bmBitsPixel != 1 || mask.bmWidth != color.bmWidth ||
        mask.bmHeight != color.bmHeight) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Icon icon;
    icon.isIcon = info->fIcon != FALSE;
    // An icon's hot spot is its centre, whatever the caller passed: 32 x 32 gives (16, 16). Only a
    // cursor keeps the given one.
    icon.hotSpot =
        icon.isIcon ? POINT{color.bmWidth / 2, color.bmHeight / 2} : POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
    icon.width = color.bmWidth;
    icon.height = color.bmHeight;
    icon.color = CopyBitmap(info->hbmColor, color);
    icon.mask = CopyBitmap(info->hbmMask, mask);
    // One copy may have succeeded alone, so both are released; the error is set last so that the
    // cleanup cannot replace it.
    if (!icon.color || !icon.mask) {
        DeleteObject(icon.color);
        DeleteObject(icon.mask);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return Add(icon);
}

BOOL GetIconInfo(HICON handle, PICONINFO info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(Table().lock);
    const Icon* icon = Find(handle);
    if (!icon)
        return FALSE;
    BITMAP color{};
    BITMAP mask{};
    GetObjectW(icon->color, sizeof color, &color);
    GetObjectW(icon->mask, sizeof mask, &mask);
    info->fIcon = icon->isIcon ? TRUE : FALSE;
    info->xHotspot = DWORD(icon->hotSpot.x);
    info->yHotspot = DWORD(icon->hotSpot.y);
    info->hbmColor = CopyBitmap(icon->color, color);
    info->hbmMask = CopyBitmap(icon->mask, mask);
    return TRUE;
}

// Must not hold the table's lock itself: both calls below take it, and the mutex is not recursive.
// The intermediate bitmaps belong to this function, since creation makes its own copies.
HICON CopyIcon(HICON handle)
{
    ICONINFO info{};
    if (!GetIconInfo(handle, &info))
        return nullptr;
    const HICON copy = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return copy;
}

BOOL DestroyIcon(HICON handle)
{
    IconTable& table = Table();
    std::lock_guard guard(table.lock);
    const Icon* icon = Find(handle);
    if (!icon)
        return FALSE;
    // Deleted under the lock, so no drawing call has them selected at that moment.
    DeleteObject(icon->color);
    DeleteObject(icon->mask);
    table.icons.erase(handle);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT /*step*/,
                HBRUSH /*flicker_free_brush*/, UINT flags)
{
    std::lock_guard guard(Table().lock);
    const Icon* icon = Find(handle);
    if (!icon)
        return FALSE;
    // Each zero is replaced on its own: a 32 x 32 icon asked for at 64 x 0 is drawn 64 x 32.
    if (width == 0)
        width = icon->width;
    if (height == 0)
        height = icon->height;
    // A 1-bit source takes the DC's text colour for 0 and background colour for 1: black and white make the
    // mask's bits all zeros and all ones.
    const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(hdc, RGB(255, 255, 255));
    // DI_NORMAL is both bits (3), so the whole value is compared; a plain "and" would also accept
    // DI_MASK or DI_IMAGE alone. With neither bit nothing is drawn, yet the result is TRUE.
    if ((flags & DI_NORMAL) == DI_NORMAL) {
        // Where the mask is 1, white keeps the destination and a black colour pixel leaves it so;
        // where it is 0, the destination becomes 0 and the xor puts in the colour itself. The mask
        // must therefore go first.
        Blit(hdc, x, y, width, height, icon->mask, *icon, SRCAND);
        Blit(hdc, x, y, width, height, icon->color, *icon, SRCINVERT);
    } else if (flags & DI_MASK) {
        Blit(hdc, x, y, width, height, icon->mask, *icon, SRCCOPY);
    } else if (flags & DI_IMAGE) {
        Blit(hdc, x, y, width, height, icon->color, *icon, SRCCOPY);
    }
    SetTextColor(hdc, text);
    SetBkColor(hdc, back);
    return TRUE;
}

} // extern "C"
