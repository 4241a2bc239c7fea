/*
 * Turns a WM_PAINT carrying a DC in WParam into a Paint call on the canvas; other messages go to
 * TControl.
 */
#include <platform/vcl/TGraphicControl.h>

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

void TGraphicControl::Dispatch(TMessage& Message)
{
    if (Message.Msg != WM_PAINT || Message.WParam == 0) {
        TControl::Dispatch(Message);
        return;
    }
    const TCanvasPaint paint(m_canvas, reinterpret_cast<HDC>(Message.WParam));
    m_canvas.Font()->Assign(Font());
    Paint();
}
