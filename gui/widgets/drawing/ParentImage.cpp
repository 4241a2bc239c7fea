/*
 * Gives a see-through control its background by having the parent paint itself, shifted and
 * clipped, into the control's DC. The second routine finds the children that need this by their
 * published property and invalidates them.
 */
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TCustomForm.h>

void DrawParentImage(TControl* Control, HDC DC, bool InvalidateParent)
{
    TWinControl* parent = Control->Parent();
    if (!parent)
        return;
    const int saved = SaveDC(DC);
    // For a control at (10, 5) the parent's pixel (10, 5) now lands on the DC's (0, 0). The clip
    // below is in parent coordinates, so it has to follow this shift.
    OffsetViewportOrgEx(DC, -Control->Left(), -Control->Top(), nullptr);
    const TRect client = parent->ClientRect();
    IntersectClipRect(DC, client.Left, client.Top, client.Right, client.Bottom);
    parent->Perform(WM_ERASEBKGND, WPARAM(DC), 0);
    parent->Perform(WM_PAINT, WPARAM(DC), 0);
    RestoreDC(DC, saved);
    const bool paintsItself = dynamic_cast<TCustomControl*>(parent) || dynamic_cast<TCustomForm*>(parent);
    if (InvalidateParent && !paintsItself && !Control->ComponentState().Contains(csDesigning))
        parent->Invalidate();
}

void InvalidateTransparentChildren(TWinControl* WinControl)
{
    for (int i = 0; i < WinControl->ControlCount(); ++i) {
        TControl* child = WinControl->Controls(i);
        const auto transparent = GetPropValue(*child, u"Transparent");
        if (transparent && std::holds_alternative<int64_t>(*transparent) && std::get<int64_t>(*transparent) != 0)
            child->Invalidate();
    }
}
