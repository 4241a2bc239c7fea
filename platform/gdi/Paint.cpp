// Window painting through a back buffer per paint.
#include <platform/gdi/Paint.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Window.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

std::mutex s_mutex;
// The picture under each paint's device context, until its EndPaint.
std::map<HDC, std::shared_ptr<WindowBackBuffer>> s_paints;

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    RECT client {};
    if (!IsWindow(hwnd) || !GetClientRect(hwnd, &client)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!paint || client.right <= 0 || client.bottom <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto buffer = std::make_shared<WindowBackBuffer>();
    buffer->width = client.right;
    buffer->height = client.bottom;
    buffer->pixels.assign(static_cast<size_t>(client.right) * client.bottom, 0xFF000000u);
    const HDC hdc = CreateSurfaceDC({reinterpret_cast<BYTE*>(buffer->pixels.data()), buffer->width, buffer->height,
                                     buffer->width * 4});
    if (!hdc)
        return nullptr;
    {
        std::lock_guard lock(s_mutex);
        s_paints[hdc] = buffer;
    }
    *paint = {};
    paint->hdc = hdc;
    paint->fErase = TRUE;
    paint->rcPaint = client;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    std::shared_ptr<WindowBackBuffer> buffer;
    {
        std::lock_guard lock(s_mutex);
        auto found = s_paints.find(paint->hdc);
        if (found == s_paints.end())
            return FALSE;
        buffer = std::move(found->second);
        s_paints.erase(found);
    }
    DeleteDC(paint->hdc);
    SetWindowBackBuffer(hwnd, std::move(buffer));
    return TRUE;
}
