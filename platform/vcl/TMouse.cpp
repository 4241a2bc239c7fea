/*
 * Passes cursor, capture and wheel requests straight to the system, keeping no copy of the
 * answers.
 */
#include <platform/vcl/TMouse.h>

#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>

TMouse* Mouse = new TMouse;

TPoint TMouse::CursorPos() const
{
    POINT point{};
    GetCursorPos(&point);
    return point;
}

void TMouse::SetCursorPos(const TPoint& point)
{
    ::SetCursorPos(point.X, point.Y);
}

HWND TMouse::Capture() const
{
    return GetCapture();
}

void TMouse::SetCapture(HWND hwnd)
{
    if (hwnd)
        ::SetCapture(hwnd);
    else
        ReleaseCapture();
}

int TMouse::WheelScrollLines() const
{
    // Stands if the query fails. The system's page-scrolling setting, WHEEL_PAGESCROLL, comes out
    // as -1 after the cast.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return int(lines);
}
