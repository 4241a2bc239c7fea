#include <platform/vcl/TScreen.h>

#include <platform/win32/Input.h>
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
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    if (cursor != crDefault)
        ::SetCursor(Cursors(cursor));
}

HCURSOR TScreen::Cursors(TCursor cursor) const
{
    const auto own = m_programCursors.find(cursor);
    if (own != m_programCursors.end())
        return own->second;
    // The shapes the standard cursors have; the drag cursors of the framework take the nearest ones.
    struct Shape {
        TCursor cursor;
        LPCWSTR shape;
    };
    static const Shape kShapes[] = {
        {crNone, nullptr},          {crCross, IDC_CROSS},     {crIBeam, IDC_IBEAM},
        {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},   {crSizeNWSE, IDC_SIZENWSE},
        {crSizeWE, IDC_SIZEWE},     {crUpArrow, IDC_UPARROW}, {crHourGlass, IDC_WAIT},
        {crNoDrop, IDC_NO},         {crHSplit, IDC_SIZEWE},   {crVSplit, IDC_SIZENS},
        {crSQLWait, IDC_WAIT},      {crNo, IDC_NO},           {crAppStart, IDC_APPSTARTING},
        {crHelp, IDC_HELP},         {crHandPoint, IDC_HAND},  {crSizeAll, IDC_SIZEALL},
    };
    for (const Shape& shape : kShapes) {
        if (shape.cursor == cursor)
            return shape.shape ? LoadCursorW(nullptr, shape.shape) : nullptr;
    }
    return LoadCursorW(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(TCursor cursor, HCURSOR handle)
{
    m_programCursors[cursor] = handle;
}
