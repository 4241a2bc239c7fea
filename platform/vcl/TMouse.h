// The mouse as the framework sees it: where it is, which window has it captured, how far it must move before
// a drag starts and how many lines a wheel notch scrolls. GUI thread only.
#pragma once

#include <platform/vcl/VclTypes.h>

class TOVARI_EXPORT TMouse {
public:
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& point);
    HWND Capture() const;
    void SetCapture(HWND hwnd);
    int DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(int pixels) { m_dragThreshold = pixels; }
    int WheelScrollLines() const;

private:
    int m_dragThreshold = 5;
};

TOVARI_EXPORT extern TMouse* Mouse;
