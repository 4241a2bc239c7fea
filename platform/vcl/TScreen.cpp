/*
 * Answers questions about the desktop from Win32 calls and keeps the objects handed out for them.
 * Size and work area are asked for on each call, and the monitor list is brought up to date before
 * each monitor lookup, while the font list and the menu and hint fonts are made on first use and
 * then kept. The pointers returned belong to the screen object. Cursor numbers turn into handles
 * in Cursors, which prefers the program's own over the standard shapes.
 */
#include <platform/vcl/TScreen.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Display.h>
#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>

namespace {

// Indexed by TMonitorDefaultTo, so the order here must follow that enum.
const DWORD kMonitorDefaults[] = {MONITOR_DEFAULTTONEAREST, MONITOR_DEFAULTTONULL, MONITOR_DEFAULTTOPRIMARY};

// A font like the desktop's interface font (the stock GUI font).
std::unique_ptr<TFont> InterfaceFont()
{
    LOGFONTW logfont{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logfont, &logfont);
    auto font = std::make_unique<TFont>();
    // The search stops at LF_FACESIZE, so a name that fills the whole array without a terminator
    // is not read past its end.
    font->SetName(String(logfont.lfFaceName, std::find(logfont.lfFaceName, logfont.lfFaceName + LF_FACESIZE, u'\0')));
    font->SetHeight(logfont.lfHeight);
    TFontStyles style;
    // TFont knows only bold or not: a weight of 700 or more becomes bold, 600 does not.
    if (logfont.lfWeight >= FW_BOLD)
        style.Include(fsBold);
    if (logfont.lfItalic)
        style.Include(fsItalic);
    font->SetStyle(style);
    font->SetCharset(logfont.lfCharSet);
    return font;
}

} // namespace

// Made during static initialization, so initializers of globals in other source files cannot count
// on it being set.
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
    // Zeroed so that a failed call yields an empty rectangle rather than stray values.
    RECT rect{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
    return rect;
}

void TScreen::updateMonitors()
{
    std::vector<HMONITOR> handles;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) {
            reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&handles));
    // Matches by handle so that pointers to monitors still attached stay valid. If A and B become
    // B and C, B keeps its object and is renumbered 0, C gets a new one numbered 1, and A's object
    // is destroyed by the final assignment.
    std::vector<std::unique_ptr<TMonitor>> monitors;
    for (HMONITOR handle : handles) {
        // Entries already moved to the new list are null in the old one, hence the null test.
        const auto kept = std::find_if(m_monitors.begin(), m_monitors.end(),
                                       [&](const auto& monitor) { return monitor && monitor->Handle() == handle; });
        if (kept != m_monitors.end()) {
            (*kept)->m_monitorNum = int(monitors.size());
            monitors.push_back(std::move(*kept));
        } else {
            monitors.push_back(std::make_unique<TMonitor>(handle, int(monitors.size())));
        }
    }
    m_monitors = std::move(monitors);
}

TMonitor* TScreen::findMonitor(HMONITOR handle)
{
    // Win32 returns null when MONITOR_DEFAULTTONULL finds no monitor; the refresh is then skipped.
    if (!handle)
        return nullptr;
    updateMonitors();
    for (const auto& monitor : m_monitors) {
        if (monitor->Handle() == handle)
            return monitor.get();
    }
    return nullptr;
}

int TScreen::MonitorCount()
{
    updateMonitors();
    return int(m_monitors.size());
}

TMonitor* TScreen::Monitors(int index)
{
    // Refreshes again, so an index taken from an earlier MonitorCount can be out of range if a
    // monitor has gone since. The pointer returned lasts until a refresh finds its monitor
    // missing.
    updateMonitors();
    if (index < 0 || index >= int(m_monitors.size()))
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
    return m_monitors[size_t(index)].get();
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& point, TMonitorDefaultTo default_to)
{
    // The leading :: picks the Win32 function; without it the name would find this method.
    return findMonitor(::MonitorFromPoint(POINT{point.X, point.Y}, kMonitorDefaults[default_to]));
}

TMonitor* TScreen::MonitorFromWindow(HWND hwnd, TMonitorDefaultTo default_to)
{
    return findMonitor(::MonitorFromWindow(hwnd, kMonitorDefaults[default_to]));
}

TStrings* TScreen::Fonts()
{
    // Enumerated once, so fonts installed later do not appear.
    if (!m_fonts) {
        m_fonts = std::make_unique<TStringList>();
        const HDC screen = GetDC(nullptr);
        LOGFONTW filter{};
        filter.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(
            screen, &filter,
            [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
                const WCHAR* face = font->lfFaceName;
                reinterpret_cast<TStringList*>(list)->Add(String(face, std::find(face, face + LF_FACESIZE, u'\0')));
                // A nonzero result keeps the enumeration going.
                return 1;
            },
            reinterpret_cast<LPARAM>(m_fonts.get()), 0);
        ReleaseDC(nullptr, screen);
    }
    return m_fonts.get();
}

TFont* TScreen::MenuFont()
{
    if (!m_menuFont)
        m_menuFont = InterfaceFont();
    return m_menuFont.get();
}

TFont* TScreen::HintFont()
{
    // A separate object from MenuFont, so changing one font leaves the other alone.
    if (!m_hintFont)
        m_hintFont = InterfaceFont();
    return m_hintFont.get();
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    // For crDefault only the number is stored; the pointer keeps its shape until something else
    // sets it.
    if (cursor != crDefault)
        ::SetCursor(Cursors(cursor));
}

HCURSOR TScreen::Cursors(TCursor cursor) const
{
    // Looked up first, so a handle given for a standard number such as crHourGlass replaces the
    // standard shape.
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
        // A null shape, as crNone has, gives a null handle, with which Win32 shows no pointer.
        // crDefault is not in the table and falls through to the arrow.
        if (shape.cursor == cursor)
            return shape.shape ? LoadCursorW(nullptr, shape.shape) : nullptr;
    }
    return LoadCursorW(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(TCursor cursor, HCURSOR handle)
{
    // An earlier handle for the number is replaced, not destroyed. If that number is showing now,
    // the pointer does not change here.
    m_programCursors[cursor] = handle;
}
