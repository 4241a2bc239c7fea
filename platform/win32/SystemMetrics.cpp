/*
 * Answers queries about colours, sizes and settings from constants, asking the display only for
 * the screen and work-area rectangles. Nothing is stored between calls, so they need no order. The
 * desktop is described as a single monitor at the origin, with virtual-screen metrics equal to the
 * screen's; a change to one of these cases has to keep the others in step.
 */
#include <platform/win32/Display.h>
#include <platform/win32/Errors.h>
#include <platform/win32/SystemMetrics.h>

namespace {

// The classic colours, RGB by index.
constexpr DWORD kSystemColours[31] = {
    0xD4D0C8, 0x3A6EA5, 0x0A246A, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xD4D0C8,
    0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8, 0x808080, 0x808080, 0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040,
    0xD4D0C8, 0x000000, 0xFFFFE1, 0x000000, 0x000080, 0xA6CAF0, 0xC0C0C0, 0x0A246A, 0xD4D0C8,
};

} // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index > 30)
        return 0;
    const DWORD rgb = kSystemColours[index];
    // RGB keeps the low byte of each argument and puts red lowest, which reverses the table's
    // order: index 1, 0x3A6EA5, is returned as 0x00A56E3A.
    return RGB(rgb >> 16, rgb >> 8, rgb);
}

int GetSystemMetrics(int index)
{
    RECT screen{};
    RECT work{};
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
        GetDisplayGeometry(&screen, &work);
        return index == SM_CXFULLSCREEN ? work.right - work.left : screen.right - screen.left;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        GetDisplayGeometry(&screen, nullptr);
        return screen.bottom - screen.top;
    case SM_CYFULLSCREEN:
        GetDisplayGeometry(nullptr, &work);
        // A further 18 comes off the height: a work area from 0 to 1040 gives 1022.
        return work.bottom - work.top - 18;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CYMENU:
        return 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CMONITORS:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    // SM_CXDLGFRAME and SM_CYDLGFRAME have the same values and land here too; cases of their own
    // would not compile.
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
        return 3;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    default:
        // Some known metrics, such as SM_SWAPBUTTON, are 0 as well, so this result does not tell a
        // caller that the index is unknown.
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT)
{
    // The served actions all write through `param`, so one check covers them; the action decides
    // whether it must point to a RECT, a UINT or a BOOL.
    if (!param) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (action) {
    case SPI_GETWORKAREA:
        GetDisplayGeometry(nullptr, static_cast<RECT*>(param));
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        *static_cast<UINT*>(param) = 3;
        return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
        *static_cast<UINT*>(param) = 4;
        return TRUE;
    case SPI_GETMOUSEHOVERTIME:
        *static_cast<UINT*>(param) = kHoverTimeMs;
        return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
        *static_cast<BOOL*>(param) = TRUE;
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

UINT GetDoubleClickTime()
{
    return kDoubleClickTimeMs;
}

UINT GetCaretBlinkTime()
{
    return kCaretBlinkTimeMs;
}
