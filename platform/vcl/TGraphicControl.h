// Windowless controls: painted by their parent after its own picture, in z-order, clipped to their rectangle
// (Paint on Canvas, whose DC is the parent's for the time of the paint), and found for the mouse by their
// parent. Invalidating one invalidates its rectangle of the parent.
#pragma once

#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TControl.h>

class TOVARI_EXPORT TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    TCanvas* Canvas() { return &m_canvas; }
    void Dispatch(TMessage& Message) override;

protected:
    virtual void Paint() {}

private:
    TCanvas m_canvas;
};
