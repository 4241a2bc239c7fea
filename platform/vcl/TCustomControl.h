// Windowed controls that paint themselves: Paint draws on Canvas, which holds the DC of the paint under way
// (the window's, or the one a WM_PAINT brings in wParam).
#pragma once

#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TWinControl.h>

class TOVARI_EXPORT TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    TCanvas* Canvas() { return &m_canvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    TCanvas m_canvas;
};
