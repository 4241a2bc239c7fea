// The display: its device, its current mode, and the shell's window.
//
// Linux has no display modes that a program may switch, and a process may have no display at all. The current
// mode comes from a source that the Qt bridge installs for a process with a QGuiApplication (its primary
// screen, always reported as 32 bits per pixel, since the desktop composes in 32 bits whatever the screen
// depth) and that tests replace. Without a source the mode is not known. No mode is ever changed here.
#pragma once

#include <platform/win32/Types.h>

#include <functional>

constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFEu;

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x1;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x4;

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

constexpr DWORD CDS_UPDATEREGISTRY = 0x1;
constexpr DWORD CDS_TEST = 0x2;
constexpr DWORD CDS_FULLSCREEN = 0x4;
constexpr DWORD CDS_GLOBAL = 0x8;
constexpr DWORD CDS_SET_PRIMARY = 0x10;
constexpr DWORD CDS_VIDEOPARAMETERS = 0x20;

constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

struct DISPLAY_DEVICEW {
    DWORD cb;
    WCHAR DeviceName[32];
    WCHAR DeviceString[128];
    DWORD StateFlags;
    WCHAR DeviceID[128];
    WCHAR DeviceKey[128];
};

// The display fields of the Windows record; the printer fields are left out, there being no printers here.
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};

extern "C" {
// Device 0 is the one display device there is ("DISPLAY1", attached and primary), also without a display
// server, so that the current mode can then be asked and found unknown. Other devices: FALSE. `flags` ignored.
TOVARI_EXPORT BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* display_device, DWORD flags);
// ENUM_CURRENT_SETTINGS (and ENUM_REGISTRY_SETTINGS, the same here) fills width, height, bits per pixel and
// frequency from the display source. FALSE with ERROR_NOT_SUPPORTED when there is no source or it knows no
// mode; FALSE with ERROR_INVALID_PARAMETER for another mode number.
TOVARI_EXPORT BOOL EnumDisplaySettingsW(LPCWSTR device, DWORD mode_number, DEVMODEW* mode);
// Never changes the mode here: the request goes to the source, whose answer is returned (the Qt bridge's source
// answers DISP_CHANGE_SUCCESSFUL when the screen already has that size, DISP_CHANGE_BADMODE otherwise; a test's
// records it). DISP_CHANGE_FAILED without a source.
TOVARI_EXPORT LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);
// There is no shell window here: NULL.
TOVARI_EXPORT HWND GetShellWindow();
}

// Where the display facts come from. `current` fills a mode or returns false when none is known; `change`
// receives every ChangeDisplaySettingsW request and returns its result. Called on the caller's thread.
// `geometry` fills the screen and its work area (without panels) in logical pixels, or returns false.
struct DisplaySource {
    std::function<bool(DEVMODEW& mode)> current;
    std::function<LONG(const DEVMODEW& mode, DWORD flags)> change;
    std::function<bool(RECT& screen, RECT& work_area)> geometry;
};

// Monitors: there is one, the primary screen.
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
struct MONITORINFOEXW {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
    WCHAR szDevice[32];
};
typedef BOOL (*MONITORENUMPROC)(HMONITOR monitor, HDC hdc, LPRECT rect, LPARAM lParam);

extern "C" {
// The monitor holding the point, rectangle or window; outside the screen NULL with MONITOR_DEFAULTTONULL, the one
// monitor otherwise.
TOVARI_EXPORT HMONITOR MonitorFromPoint(POINT point, DWORD flags);
TOVARI_EXPORT HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
TOVARI_EXPORT HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// The screen and its work area ("DISPLAY1" for MONITORINFOEXW). FALSE with ERROR_INVALID_PARAMETER for a bad
// handle or record size.
TOVARI_EXPORT BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// Calls back once for the one monitor (when it meets `clip`); `hdc` is passed on, not used.
TOVARI_EXPORT BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC callback, LPARAM lParam);
}

// The screen and its work area in logical pixels; without a source (no display) an 800 x 600 screen, all of it
// work area, so that layout code has something to place against.
TOVARI_EXPORT void GetDisplayGeometry(RECT* screen, RECT* work_area);

// Installs the source (the Qt bridge, or a test); an empty source removes it. Install before the callers
// start asking.
TOVARI_EXPORT void SetDisplaySource(DisplaySource source);
