/*
 * Paints through a canvas bound to the paint's DC, and can have the parent paint itself behind the
 * control.
 */
#include <platform/vcl/TCustomControl.h>

#include <platform/gdi/Gdi.h>

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

void TCustomControl::PaintWindow(HDC DC)
{
    const TCanvasPaint paint(m_canvas, DC);
    m_canvas.Font()->Assign(Font());
    m_canvas.Brush()->SetColor(Color());
    Paint();
}

bool TCustomControl::EraseWithParentPicture(HDC DC)
{
    if (!Parent())
        return false;
    POINT old{};
    // For a control at 30, 40 the parent's origin moves to -30, -40, so its picture lines up.
    OffsetViewportOrgEx(DC, -Left(), -Top(), &old);
    Parent()->Perform(WM_ERASEBKGND, WPARAM(DC), 0);
    Parent()->Perform(WM_PAINT, WPARAM(DC), 0);
    SetViewportOrgEx(DC, old.x, old.y, nullptr);
    return true;
}
