/*
 * Moves a selection by copying it first, since deleting loses it.
 */
#include <platform/vcl/TCustomListControl.h>

void TCustomListControl::MoveSelection(TCustomListControl* Destination)
{
    CopySelection(Destination);
    DeleteSelected();
}
