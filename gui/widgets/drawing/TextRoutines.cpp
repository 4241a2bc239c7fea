/*
 * Builds rotated fonts, measures text and fonts, strips accelerator marks and answers questions
 * about monitors. The measuring routines borrow the screen DC, select the font, and select the old
 * one back before releasing it, so they work without a canvas. The monitor routines each fill a
 * MONITORINFO and pick out one of its rectangles.
 */
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Display.h>

#include <algorithm>

namespace {

// The LOGFONT fields the GDI layer leaves to their defaults, named as the platform names them.
constexpr BYTE kDefaultPrecision = 0;
constexpr BYTE kDefaultQuality = 0;
constexpr BYTE kDefaultPitch = 0;
constexpr BYTE kFixedPitch = 1;
constexpr BYTE kVariablePitch = 2;

// The metrics start zeroed, so a failed query gives a height of 0 and no flags. The old font goes
// back before the release because the DC is shared screen state.
TEXTMETRICW ScreenTextMetrics(TFont* font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics;
}

} // namespace

HFONT CreateRotatedFont(TFont* Font, int Angle)
{
    // Degrees become tenths: 45 turns into 450.
    return CreateEscapedFont(Font, Angle * 10);
}

HFONT CreateEscapedFont(TFont* Font, int Escapement)
{
    LOGFONTW font{};
    // The height keeps its sign, which GDI reads as a cell height when positive and a character
    // height when negative.
    font.lfHeight = Font->Height();
    font.lfWidth = 0;
    font.lfEscapement = Escapement;
    // In GDI's compatible graphics mode the escapement sets the angle of the characters as well as
    // that of the line, so 0 here does not leave them upright.
    font.lfOrientation = 0;
    font.lfWeight = Font->Style().Contains(fsBold) ? 700 : 400;
    font.lfItalic = Font->Style().Contains(fsItalic);
    font.lfUnderline = Font->Style().Contains(fsUnderline);
    font.lfStrikeOut = Font->Style().Contains(fsStrikeOut);
    font.lfCharSet = Font->Charset();
    font.lfOutPrecision = kDefaultPrecision;
    font.lfClipPrecision = kDefaultPrecision;
    font.lfQuality = kDefaultQuality;
    font.lfPitchAndFamily = Font->Pitch() == fpFixed      ? kFixedPitch
                            : Font->Pitch() == fpVariable ? kVariablePitch
                                                          : kDefaultPitch;
    const String& name = Font->Name();
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed structure supplies the
    // terminator.
    const size_t length = std::min(name.size(), size_t(LF_FACESIZE - 1));
    std::copy_n(name.begin(), length, font.lfFaceName);
    return CreateFontIndirectW(&font);
}

SIZE ScreenTextExtent(TFont* Font, const String& Text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, Text.c_str(), int(Text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

bool IsTrueTypeFont(TFont* Font)
{
    return (ScreenTextMetrics(Font).tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

int GetMinFontHeight(TFont* Font)
{
    return ScreenTextMetrics(Font).tmHeight + 2;
}

String RemoveAccelerators(const String& Text)
{
    String result;
    for (size_t i = 0; i < Text.size(); ++i) {
        // The character after a mark is appended without being tested itself, which is how the
        // second '&' of "A&&B" survives. A mark at the very end has nothing to skip to and stays.
        if (Text[i] == u'&' && i + 1 < Text.size())
            ++i;
        result += Text[i];
    }
    return result;
}

bool RunningUnder(int)
{
    // Every platform here answers as a current system, newer than all of the versions asked about.
    return false;
}

// A size larger than Rect hangs over both sides: width 8 in 0..4 gives -2..6.
TRect CenterRect(const TRect& Rect, int Width, int Height)
{
    const int left = (Rect.Left + Rect.Right - Width) / 2;
    const int top = (Rect.Top + Rect.Bottom - Height) / 2;
    return TRect(left, top, left + Width, top + Height);
}

TRect GetMonitorWorkArea(TMonitor* Monitor)
{
    MONITORINFO info{};
    // GetMonitorInfoW fails unless cbSize is set first; the zeroed structure would then give an
    // empty rectangle.
    info.cbSize = sizeof(info);
    GetMonitorInfoW(Monitor->Handle(), &info);
    return info.rcWork;
}

TRect GetMonitorBounds(TMonitor* Monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(Monitor->Handle(), &info);
    return info.rcMonitor;
}

TMonitor* FindMonitorAt(const TPoint& Point)
{
    for (int i = 0; i < Screen->MonitorCount(); ++i) {
        TMonitor* monitor = Screen->Monitors(i);
        if (GetMonitorBounds(monitor).Contains(Point))
            return monitor;
    }
    return nullptr;
}

int GetMonitorWidth(HWND Handle)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // A window lying off every monitor is measured against the nearest one. The width is that of
    // the full bounds, not of the work area.
    GetMonitorInfoW(MonitorFromWindow(Handle, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor.right - info.rcMonitor.left;
}
