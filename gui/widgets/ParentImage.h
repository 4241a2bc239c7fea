// A transparent control's background: its parent's picture under it, and the repaint of transparent children.
#pragma once

#include <platform/vcl/TWinControl.h>

// Paints the parent's background and picture under Control into DC (the control's own coordinates); nothing for
// a control without a parent. With InvalidateParent the parent is invalidated as well, unless it paints itself
// (a custom control or a form) or the control is being designed.
void DrawParentImage(TControl* Control, HDC DC, bool InvalidateParent);
// Invalidates every child whose published "Transparent" is True.
void InvalidateTransparentChildren(TWinControl* WinControl);
