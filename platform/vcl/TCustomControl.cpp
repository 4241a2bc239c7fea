#include <platform/vcl/TCustomControl.h>

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

void TCustomControl::PaintWindow(HDC DC)
{
    const TCanvasPaint paint(m_canvas, DC);
    m_canvas.Font()->Assign(Font());
    m_canvas.Brush()->SetColor(Color());
    Paint();
}
