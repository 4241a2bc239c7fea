// One straight diagonal line across the control, with optional arrow heads, that takes the mouse only near the
// line. The end points sit a margin inside the bounds (half the arrow length). GUI thread only.
#pragma once

#include <platform/vcl/TGraphicControl.h>

enum TRzLineSlope { lsDown, lsUp };
enum TRzShowArrows { saNone, saStart, saEnd, saBoth };

class TRzLine : public TGraphicControl {
public:
    explicit TRzLine(TComponent* AOwner);

    int ArrowLength() const { return m_arrowLength; }
    virtual void SetArrowLength(int Value);
    TColor LineColor() const { return m_lineColor; }
    virtual void SetLineColor(TColor Value);
    TRzLineSlope LineSlope() const { return m_lineSlope; }
    virtual void SetLineSlope(TRzLineSlope Value);
    TPenStyle LineStyle() const { return m_lineStyle; }
    virtual void SetLineStyle(TPenStyle Value);
    int LineWidth() const { return m_lineWidth; }
    // While arrows show, an even width becomes odd: one more when it grows, one less when it shrinks.
    virtual void SetLineWidth(int Value);
    TRzShowArrows ShowArrows() const { return m_showArrows; }
    virtual void SetShowArrows(TRzShowArrows Value);

    TPoint StartPoint() const { return m_start; }
    TPoint EndPoint() const { return m_end; }
    // Whether a client point is near enough the line to take the mouse there.
    bool HitsLine(int X, int Y);

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Resize() override;

private:
    void computeEndPoints();
    void enforceMinimumSize();

    int m_arrowLength = 10;
    TColor m_lineColor = clWindowText;
    TRzLineSlope m_lineSlope = lsDown;
    TPenStyle m_lineStyle = psSolid;
    int m_lineWidth = 1;
    TRzShowArrows m_showArrows = saNone;
    int m_margin = 10;
    TPoint m_start;
    TPoint m_end;
};
