// One monitor of the desktop as the screen lists it: its number, bounds and work area, read from the desktop
// each time they are asked for.
#pragma once

#include <platform/vcl/TObject.h>

enum TMonitorDefaultTo { mdNearest, mdNull, mdPrimary };

class TOVARI_EXPORT TMonitor : public TObject {
public:
    TMonitor(HMONITOR handle, int monitor_num) : m_handle(handle), m_monitorNum(monitor_num) {}

    HMONITOR Handle() const { return m_handle; }
    // Its index in Screen->Monitors.
    int MonitorNum() const { return m_monitorNum; }
    TRect BoundsRect() const;
    TRect WorkareaRect() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    bool Primary() const;

private:
    friend class TScreen;
    HMONITOR m_handle;
    int m_monitorNum;
};
