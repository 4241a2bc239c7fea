#include <platform/vcl/VclTypes.h>

TShortCut ShortCut(WORD key, TShiftState shift)
{
    if ((key & 0xFF00) != 0)
        return scNone;
    TShortCut result = key;
    if (shift.Contains(ssShift))
        result |= scShift;
    if (shift.Contains(ssCtrl))
        result |= scCtrl;
    if (shift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortcut, WORD& key, TShiftState& shift)
{
    key = shortcut & 0xFF;
    shift = TShiftState();
    if (shortcut & scShift)
        shift.Include(ssShift);
    if (shortcut & scCtrl)
        shift.Include(ssCtrl);
    if (shortcut & scAlt)
        shift.Include(ssAlt);
}
