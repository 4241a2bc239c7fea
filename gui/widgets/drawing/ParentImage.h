// A transparent control's background: its parent's picture under it, and the repaint of transparent children.
#pragma once

#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TWinControl.h>

// Paints the parent's background and picture under Control into DC (the control's own coordinates); nothing for
// a control without a parent. With InvalidateParent the parent is invalidated as well, unless it paints itself
// (a custom control or a form) or the control is being designed.
void DrawParentImage(TControl* Control, HDC DC, bool InvalidateParent);
// Invalidates every child whose published "Transparent" is True.
void InvalidateTransparentChildren(TWinControl* WinControl);

// The published "Transparent" of a class T with Transparent() and SetTransparent(bool), alone in its table.
template<typename T>
const TPropertyTable* TransparentPropertyTable()
{
    static const TPropertyTable table(
        nullptr,
        {{u"Transparent",
          [](const TPersistent& o) -> TPropValue { return int64_t{static_cast<const T&>(o).Transparent()}; },
          [](TPersistent& o, const TPropValue& v) { static_cast<T&>(o).SetTransparent(std::get<int64_t>(v) != 0); }}});
    return &table;
}
