// The display device and its mode, from an installed source.
#include <platform/win32/Display.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <mutex>

namespace {

std::mutex s_lock;

DisplaySource& source()
{
    static DisplaySource installed;
    return installed;
}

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
    DEVMODEW found {};
    if (!display.current || !display.current(found)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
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
