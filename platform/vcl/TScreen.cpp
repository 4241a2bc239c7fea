#include <platform/vcl/TScreen.h>

#include <platform/win32/SystemMetrics.h>

TScreen* Screen = new TScreen(nullptr);

int TScreen::Width() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

TRect TScreen::WorkAreaRect() const
{
    RECT rect{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
    return rect;
}

void TScreen::SetCursor(TCursor cursor)
{
    m_cursor = cursor;
}
