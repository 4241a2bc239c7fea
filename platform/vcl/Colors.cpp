/*
 * Turns a TColor into a COLORREF, asking GetSysColor only when the top byte is 0xFF.
 */
#include <platform/vcl/Colors.h>

COLORREF ColorToRGB(TColor color)
{
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == static_cast<uint32_t>(kSystemColorBase))
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}
