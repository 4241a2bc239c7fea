/*
 * Answers questions about a monitor from a fresh GetMonitorInfoW call.
 */
#include <platform/vcl/TMonitor.h>

#include <platform/win32/Display.h>

namespace {

MONITORINFO InfoOf(HMONITOR monitor)
{
    MONITORINFO info{};
    // The call needs the size filled in beforehand to know which structure it was given.
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    return info;
}

} // namespace

TRect TMonitor::BoundsRect() const
{
    return InfoOf(m_handle).rcMonitor;
}

TRect TMonitor::WorkareaRect() const
{
    return InfoOf(m_handle).rcWork;
}

bool TMonitor::Primary() const
{
    return (InfoOf(m_handle).dwFlags & MONITORINFOF_PRIMARY) != 0;
}
