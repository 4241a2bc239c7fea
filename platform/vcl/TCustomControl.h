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
    // For a control without a background of its own: answers WM_ERASEBKGND by painting the parent's picture
    // (its background and its own painting) into the control's DC, so the parent shows through. True when it
    // did, for a control that has a parent.
    bool EraseWithParentPicture(HDC DC);
    void PaintWindow(HDC DC) override;

private:
    TCanvas m_canvas;
};
