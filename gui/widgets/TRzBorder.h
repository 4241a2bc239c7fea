// A framed windowless control: an outer and an inner border round a band, and a client rectangle inside them.
// The colour picker is built on it.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/Colors.h>
#include <platform/vcl/TGraphicControl.h>

class TRzBorder : public TGraphicControl {
public:
    explicit TRzBorder(TComponent* AOwner);

    int BevelWidth() const { return m_bevelWidth; }
    // Like the other setters it only stores and invalidates. Nothing derived from the field is
    // cached, so the next ClientRect or Paint call picks the new value up.
    virtual void SetBevelWidth(int Value) { repaint(m_bevelWidth, Value); }
    int BorderWidth() const { return m_borderWidth; }
    virtual void SetBorderWidth(int Value) { repaint(m_borderWidth, Value); }
    TColor BorderColor() const { return m_borderColor; }
    virtual void SetBorderColor(TColor Value) { repaint(m_borderColor, Value); }
    TColor BorderHighlight() const { return m_borderHighlight; }
    virtual void SetBorderHighlight(TColor Value) { repaint(m_borderHighlight, Value); }
    TColor BorderShadow() const { return m_borderShadow; }
    virtual void SetBorderShadow(TColor Value) { repaint(m_borderShadow, Value); }
    TFrameStyleEx BorderInner() const { return m_borderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value) { repaint(m_borderInner, Value); }
    TFrameStyleEx BorderOuter() const { return m_borderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value) { repaint(m_borderOuter, Value); }
    TSides BorderSides() const { return m_borderSides; }
    virtual void SetBorderSides(TSides Value) { repaint(m_borderSides, Value); }
    TColor FlatColor() const { return m_flatColor; }
    virtual void SetFlatColor(TColor Value) { repaint(m_flatColor, Value); }
    int FlatColorAdjustment() const { return m_flatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value) { repaint(m_flatColorAdjustment, Value); }

    // Rect less the band and both borders; inside out becomes (0, 0, 0, 0).
    virtual void GetInnerRect(TRect& Rect);
    // The colour under rounded borders.
    virtual TColor GetFillColor() { return Color(); }
    // Worked out anew from the current size on each call. It goes through the virtual
    // GetInnerRect, so an override there changes the client rectangle too.
    TRect ClientRect() override;

protected:
    void Paint() override;

private:
    // The shared body of the setters: an equal value returns early and costs no repaint. T is
    // deduced from both arguments, so field and value must have exactly the same type.
    template<typename T>
    void repaint(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }

    int m_bevelWidth = 1;
    // Taken off all four edges, even those missing from m_borderSides: a width of 3 turns (0, 0,
    // 50, 50) into (3, 3, 47, 47) before the borders themselves are counted.
    int m_borderWidth = 0;
    TColor m_borderColor = clBtnFace;
    TColor m_borderHighlight = clBtnHighlight;
    TColor m_borderShadow = clBtnShadow;
    TFrameStyleEx m_borderInner = fsNone;
    TFrameStyleEx m_borderOuter = fsGroove;
    TSides m_borderSides = sdAllSides;
    TColor m_flatColor = clBtnShadow;
    int m_flatColorAdjustment = 30;
};
