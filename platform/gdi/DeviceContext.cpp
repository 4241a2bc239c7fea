// Memory device contexts and DIB sections.
#include <platform/gdi/DeviceContext.h>

#include <platform/win32/Errors.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_set>

namespace {

struct DibSection {
    std::unique_ptr<BYTE[]> pixels;
    INT width = 0;
    INT height = 0;
    bool topDown = true;
    int selections = 0;
};

struct DeviceContext {
    DibSection* selected = nullptr;
    std::optional<DeviceSurface> ownSurface;
};

// Handles are checked against the live objects, so a stale or foreign handle fails cleanly.
std::mutex s_mutex;
std::unordered_set<DeviceContext*> s_contexts;
std::unordered_set<DibSection*> s_bitmaps;

DeviceContext* FindContext(HDC hdc)
{
    auto* context = reinterpret_cast<DeviceContext*>(hdc);
    return s_contexts.count(context) ? context : nullptr;
}

HDC AddContext(std::unique_ptr<DeviceContext> context)
{
    std::lock_guard lock(s_mutex);
    auto* raw = context.release();
    s_contexts.insert(raw);
    return reinterpret_cast<HDC>(raw);
}

} // namespace

extern "C" {

HDC CreateCompatibleDC(HDC /*hdc*/)
{
    return AddContext(std::make_unique<DeviceContext>());
}

BOOL DeleteDC(HDC hdc)
{
    std::lock_guard lock(s_mutex);
    DeviceContext* context = FindContext(hdc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (context->selected)
        --context->selected->selections;
    s_contexts.erase(context);
    delete context;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD /*offset*/)
{
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0 ||
        info->bmiHeader.biWidth > 65535 || std::abs(info->bmiHeader.biHeight) > 65535) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dib = std::make_unique<DibSection>();
    dib->width = info->bmiHeader.biWidth;
    dib->height = std::abs(info->bmiHeader.biHeight);
    dib->topDown = info->bmiHeader.biHeight < 0;
    const size_t bytes = size_t(dib->width) * size_t(dib->height) * 4;
    dib->pixels.reset(new (std::nothrow) BYTE[bytes]());
    if (!dib->pixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits)
        *bits = dib->pixels.get();
    std::lock_guard lock(s_mutex);
    auto* raw = dib.release();
    s_bitmaps.insert(raw);
    return reinterpret_cast<HBITMAP>(raw);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    std::lock_guard lock(s_mutex);
    DeviceContext* context = FindContext(hdc);
    auto* dib = static_cast<DibSection*>(object);
    if (!context || context->ownSurface || !s_bitmaps.count(dib)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DibSection* previous = context->selected;
    if (previous)
        --previous->selections;
    context->selected = dib;
    ++dib->selections;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    std::lock_guard lock(s_mutex);
    auto* dib = static_cast<DibSection*>(object);
    if (!s_bitmaps.count(dib) || dib->selections > 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    s_bitmaps.erase(dib);
    delete dib;
    return TRUE;
}

} // extern "C"

HDC CreateSurfaceDC(const DeviceSurface& surface)
{
    if (!surface.bits || surface.width <= 0 || surface.height <= 0 || surface.stride < surface.width * 4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto context = std::make_unique<DeviceContext>();
    context->ownSurface = surface;
    return AddContext(std::move(context));
}

bool GetDeviceSurface(HDC hdc, DeviceSurface* surface)
{
    std::lock_guard lock(s_mutex);
    DeviceContext* context = FindContext(hdc);
    if (!context || !surface)
        return false;
    if (context->ownSurface) {
        *surface = *context->ownSurface;
        return true;
    }
    const DibSection* dib = context->selected;
    if (!dib || !dib->topDown)
        return false;
    *surface = DeviceSurface{dib->pixels.get(), dib->width, dib->height, dib->width * 4};
    return true;
}
