// The display device and its mode, from an installed source.
#include <platform/win32/Display.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace {

// Guards the installed source; it is held only while the source is copied or replaced, not while
// its functions run.
std::mutex s_lock;

// The local static is built on first use, so a source may be installed during static
// initialisation of another file. The reference may be used only while s_lock is held.
DisplaySource& source()
{
    static DisplaySource installed;
    return installed;
}

// Hands out a copy, so the caller runs the source's functions without s_lock. The mutex is not
// recursive: a function that called back into GetDisplayGeometry under the lock would deadlock.
DisplaySource currentSource()
{
    std::lock_guard lock(s_lock);
    return source();
}

} // namespace

void SetDisplaySource(DisplaySource display_source)
{
    std::lock_guard lock(s_lock);
    source() = std::move(display_source);
}

void GetDisplayGeometry(RECT* screen, RECT* work_area)
{
    const DisplaySource display = currentSource();
    RECT whole{0, 0, 800, 600};
    RECT work = whole;
    // A source may have written to the rectangles before it returned false, so both are set to the
    // 800 x 600 fallback again.
    if (!display.geometry || !display.geometry(whole, work)) {
        whole = RECT{0, 0, 800, 600};
        work = whole;
    }
    if (screen)
        *screen = whole;
    if (work_area)
        *work_area = work;
}

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* display_device, DWORD)
{
    if (device || index != 0 || !display_device) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The caller's cb is kept across the clearing, which also leaves DeviceID and DeviceKey as
    // empty strings.
    const DWORD size = display_device->cb;
    *display_device = DISPLAY_DEVICEW{};
    display_device->cb = size;
    lstrcpynW(display_device->DeviceName, u"DISPLAY1", 32);
    lstrcpynW(display_device->DeviceString, u"Tovari display", 128);
    display_device->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR, DWORD mode_number, DEVMODEW* mode)
{
    if (!mode || (mode_number != ENUM_CURRENT_SETTINGS && mode_number != ENUM_REGISTRY_SETTINGS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DisplaySource display = currentSource();
    DEVMODEW found{};
    if (!display.current || !display.current(found)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // Set after the source has run, so the size, the field mask and the device name are the same
    // whatever it wrote there.
    found.dmSize = sizeof(DEVMODEW);
    found.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    lstrcpynW(found.dmDeviceName, u"DISPLAY1", 32);
    *mode = found;
    return TRUE;
}

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags)
{
    const DisplaySource display = currentSource();
    if (!display.change || !mode)
        return DISP_CHANGE_FAILED;
    return display.change(*mode, flags);
}

HWND GetShellWindow()
{
    return nullptr;
}

namespace {

// A made-up handle that is compared but never dereferenced; it only has to differ from null.
const auto kMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(1));

// Right and bottom edges are exclusive, so rectangles that merely touch do not meet: one starting
// at x = 800 misses a screen that ends at 800.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Only MONITOR_DEFAULTTONULL can give null; with another flag the sole monitor is also the nearest
// and the primary one.
HMONITOR MonitorFor(const RECT& area, DWORD flags)
{
    RECT screen{};
    GetDisplayGeometry(&screen, nullptr);
    if (Meets(area, screen) || flags != MONITOR_DEFAULTTONULL)
        return kMonitor;
    return nullptr;
}

} // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    // The point becomes a rectangle of one pixel: on an 800 x 600 screen (799, 599) is inside and
    // (800, 599) is outside.
    return MonitorFor(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return MonitorFor(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT place{};
    // Without a rectangle there is nothing to place, so the flag alone decides.
    if (!GetWindowRect(hwnd, &place))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : kMonitor;
    // An empty window counts by its corner.
    place.right = std::max(place.right, place.left + 1);
    // Without this a window of no size at (0, 0) would miss the screen, since Meets needs the
    // screen's left edge, 0, to be below the window's right edge.
    place.bottom = std::max(place.bottom, place.top + 1);
    return MonitorFor(place, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info)
{
    if (monitor != kMonitor || !info ||
        (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GetDisplayGeometry(&info->rcMonitor, &info->rcWork);
    info->dwFlags = MONITORINFOF_PRIMARY;
    // MONITORINFOEXW starts with the same fields as MONITORINFO, and cbSize is how the caller says
    // that the longer record, with room for the name, is there.
    if (info->cbSize == sizeof(MONITORINFOEXW)) {
        auto* extended = reinterpret_cast<MONITORINFOEXW*>(info);
        const std::u16string name = u"DISPLAY1";
        std::copy(name.begin(), name.end(), extended->szDevice);
        extended->szDevice[name.size()] = 0;
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC callback, LPARAM lParam)
{
    if (!callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT screen{};
    GetDisplayGeometry(&screen, nullptr);
    // A clip that misses the screen is no error: there is just nothing to call back for.
    if (clip && !Meets(*clip, screen))
        return TRUE;
    // The callback gets the whole screen, not the part of it inside the clip.
    callback(kMonitor, hdc, &screen, lParam);
    return TRUE;
}
