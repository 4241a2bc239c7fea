/*
 * Draws a progress bar into an offscreen bitmap and copies the finished picture to the screen. The
 * percentage is the one progress value painted: setting the completed parts converts them to it,
 * and setting a new total resets it. Orientation follows the control's shape on every SetBounds,
 * and some style choices reset other settings, so the order in which properties are set matters.
 * An attached frame controller can overwrite the border and colours.
 */
#include <gui/widgets/TRzCustomProgressBar.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/ProgressDrawing.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TWinControl.h>

#include <cmath>

TRzCustomProgressBar::TRzCustomProgressBar(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // Paint covers the full area from its bitmap, so nothing behind the bar needs drawing.
    m_controlStyle += TControlStyle{csOpaque};
    // The font starts in the bar's colour, and SetBarColor keeps the two equal.
    Font()->SetColor(m_barColor);
    // Goes through the override below, so 200 by 24 also settles the orientation as horizontal.
    SetBounds(0, 0, 200, 24);
}

TRzCustomProgressBar::~TRzCustomProgressBar()
{
    // Leaves the controller's care before the object is gone; Notification has nulled the pointer
    // if the controller went first.
    if (m_frameController)
        m_frameController->RemoveControl(this);
}

void TRzCustomProgressBar::SetBackColor(TColor Value)
{
    change(m_backColor, Value);
}

void TRzCustomProgressBar::SetBackColorStop(TColor Value)
{
    change(m_backColorStop, Value);
}

void TRzCustomProgressBar::SetBarColor(TColor Value)
{
    if (m_barColor == Value)
        return;
    m_barColor = Value;
    // Replaces any font colour set separately, so a different text colour has to be assigned after
    // the bar colour.
    Font()->SetColor(Value);
    Repaint();
}

void TRzCustomProgressBar::SetBarColorStop(TColor Value)
{
    change(m_barColorStop, Value);
}

void TRzCustomProgressBar::SetBarStyle(TBarStyle Value)
{
    if (m_barStyle == Value)
        return;
    m_barStyle = Value;
    // A new style resets these two settings: LED hides the percentage and gets an interior offset
    // of 1, the others show it with no offset. Set either one after the style, or it is lost. The
    // fields are written directly, so there is one repaint for all three.
    m_showPercent = Value != bsLED;
    m_interiorOffset = Value == bsLED ? 1 : 0;
    Repaint();
}

void TRzCustomProgressBar::SetBevelWidth(int Value)
{
    change(m_bevelWidth, Value);
}

void TRzCustomProgressBar::SetBorderColor(TColor Value)
{
    change(m_borderColor, Value);
}

void TRzCustomProgressBar::SetBorderInner(TFrameStyleEx Value)
{
    change(m_borderInner, Value);
}

void TRzCustomProgressBar::SetBorderOuter(TFrameStyleEx Value)
{
    change(m_borderOuter, Value);
}

void TRzCustomProgressBar::SetBorderWidth(int Value)
{
    change(m_borderWidth, Value);
}

void TRzCustomProgressBar::SetFlatColor(TColor Value)
{
    change(m_flatColor, Value, false);
}

void TRzCustomProgressBar::SetFlatColorAdjustment(int Value)
{
    change(m_flatColorAdjustment, Value, false);
}

void TRzCustomProgressBar::SetGradientDirection(TGradientDirection Value)
{
    change(m_gradientDirection, Value);
}

void TRzCustomProgressBar::SetInteriorOffset(BYTE Value)
{
    change(m_interiorOffset, Value);
}

void TRzCustomProgressBar::SetNumSegments(int Value)
{
    // A count outside the segment range would leave the bar without segments, or with segments past it.
    if (Value < 1 || Value > 100)
        return;
    change(m_numSegments, Value);
}

void TRzCustomProgressBar::SetOrientation(TOrientation Value)
{
    change(m_orientation, Value);
}

void TRzCustomProgressBar::SetShowPercent(bool Value)
{
    change(m_showPercent, Value);
}

void TRzCustomProgressBar::SetThemeAware(bool Value)
{
    change(m_themeAware, Value, false);
}

void TRzCustomProgressBar::SetPercent(WORD Value)
{
    if (m_percent == Value)
        return;
    m_percent = Value;
    // Runs after the new value is stored and before the repaint, so an OnChange handler already
    // reads the new percentage.
    PercentChanged();
    Repaint();
}

void TRzCustomProgressBar::PercentChanged()
{
    if (OnChange)
        OnChange(this, m_percent);
}

// Worked through, 1 of 8 parts is 12.5 and becomes 12, while 3 of 8 is 37.5 and becomes 38, under
// the default rounding mode.
void TRzCustomProgressBar::SetPartsComplete(uint32_t Value)
{
    if (m_partsComplete == Value)
        return;
    // More parts than the total count as complete: 80 of 50 is stored as 50.
    m_partsComplete = std::min(Value, m_totalParts);
    // While loading, the percentage is left alone. A total of zero must stop here too, since the
    // division below needs a nonzero one.
    if (ComponentState().Contains(csLoading) || m_totalParts == 0)
        return;
    // Half a percent goes to the even neighbour.
    SetPercent(WORD(std::nearbyint(double(m_partsComplete) / double(m_totalParts) * 100.0)));
}

void TRzCustomProgressBar::SetTotalParts(uint32_t Value)
{
    if (m_totalParts == Value)
        return;
    m_totalParts = Value;
    if (ComponentState().Contains(csLoading))
        return;
    // A new total starts the count again, so set the total before the completed parts. During
    // loading the stored parts are kept.
    m_partsComplete = 0;
    SetPercent(0);
}

void TRzCustomProgressBar::SetFrameController(TRzFrameController* Value)
{
    ReferFrameController(this, m_frameController, Value);
}

void TRzCustomProgressBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // Without this the destructor would call RemoveControl on a controller that no longer exists.
    if (Operation == opRemove && AComponent == m_frameController)
        m_frameController = nullptr;
}

void TRzCustomProgressBar::CustomFramingChanged()
{
    // With no controller, or one whose frame is hidden, the bar keeps the settings it has.
    if (!m_frameController || !m_frameController->FrameVisible())
        return;
    // The frame fields are written past their setters, and the single Invalidate at the end covers
    // them together.
    if (m_notifications.Contains(fcpFrameStyle))
        m_borderOuter = m_frameController->FrameStyle();
    if (m_notifications.Contains(fcpFrameColor)) {
        m_flatColor = m_frameController->FrameColor();
        // The controller's colour is meant to show as given, so the bar's own adjustment is set to
        // zero.
        m_flatColorAdjustment = 0;
    }
    if (m_notifications.Contains(fcpColor))
        SetBackColor(m_frameController->Color());
    if (m_notifications.Contains(fcpParentColor))
        SetParentColor(m_frameController->ParentColor());
    Invalidate();
}

void TRzCustomProgressBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Uses the size the control ended up with, after the base call. A square bar counts as
    // horizontal, and an orientation set by hand lasts only until the next SetBounds.
    SetOrientation(Height() > Width() ? orVertical : orHorizontal);
}

bool TRzCustomProgressBar::UseThemes() const
{
    return VisualStylesActive() && m_themeAware;
}

void TRzCustomProgressBar::Paint()
{
    // There is nothing to draw without an area, and the bitmap would have no size.
    if (Width() <= 0 || Height() <= 0)
        return;
    // Created on the first paint and kept for later ones; only its size is brought up to date each
    // time.
    if (!m_offscreen)
        m_offscreen = std::make_unique<TBitmap>();
    m_offscreen->SetSize(Width(), Height());
    TCanvas* canvas = m_offscreen->Canvas();
    // The bitmap has a canvas of its own, which does not share the control's font.
    canvas->Font()->Assign(Font());
    TRect r(0, 0, Width(), Height());
    canvas->Brush()->SetColor(m_borderColor);
    canvas->FillRect(r);
    const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // From here on r is the room inside the borders, in which the bar itself is drawn.
    r = DrawInnerOuterBorders(canvas, r, m_borderOuter, m_borderInner, m_borderWidth, sdAllSides, m_bevelWidth,
                              m_borderColor, clBtnHighlight, clBtnShadow, m_flatColor, m_flatColorAdjustment,
                              m_backColor, parentColor, false, true);
    if (m_interiorOffset > 0) {
        canvas->Brush()->SetColor(m_backColor);
        // Each pass draws one ring in the background colour and goes on with what is left inside,
        // which sets the bar off from its border.
        for (int ring = 0; ring < m_interiorOffset; ++ring)
            r = DrawSides(canvas, r, m_backColor, m_backColor, sdAllSides);
    }
    switch (m_barStyle) {
    case bsTraditional:
        DrawTraditionalBar(canvas, r, m_orientation, false, m_showPercent, m_percent, m_backColor, m_barColor);
        break;
    case bsLED:
        // This style takes the segment count and the theme flag in place of the percentage text
        // switch.
        DrawLEDBar(canvas, r, m_orientation, false, m_themeAware, m_percent, m_numSegments, m_backColor, m_barColor);
        break;
    case bsGradient:
        // Each stop colour is passed ahead of its plain counterpart, for the background and for
        // the bar alike.
        DrawGradientBar(canvas, r, m_orientation, false, m_showPercent, m_percent, m_gradientDirection, m_backColorStop,
                        m_backColor, m_barColorStop, m_barColor);
        break;
    }
    // The screen is touched once, with the finished picture, so the steps in between do not
    // flicker.
    Canvas()->Draw(0, 0, m_offscreen.get());
}
