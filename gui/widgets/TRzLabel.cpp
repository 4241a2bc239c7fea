/*
 * Measures, frames and draws a caption in one of three ways: straight through DrawTextW, turned as
 * a whole, or letter by letter along an ellipse. Paint draws the borders and background, then
 * hands over to one painter, which lays an enabled caption over the passes from styledPasses. The
 * text colour is m_currentColor, not the font's own; Loaded and Dispatch copy the font's colour
 * into it, and BlinkPhase switches it between the normal and the blink colour. AdjustBounds
 * measures an AutoSize label with the flags the straight painter also uses. While csLoading is set
 * the setters leave the font alone, and Loaded catches up.
 */
#include <gui/widgets/TRzLabel.h>

#include <gui/widgets/TRzBlinkingControlsList.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TWinControl.h>

#include <cmath>
#include <numbers>

namespace {

// Indexed directly by Alignment(), so the order must stay that of TAlignment: left, right, centre.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

// How much a border adds to an automatically sized label: the bold and rounded flat borders add nothing.
int SizeWidthOf(TFrameStyleEx style, int bevel_width)
{
    return style == fsFlatBold || style == fsFlatRounded ? 0 : BorderReach(style, bevel_width);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// A font selected into a DC for a scope, deleted afterwards.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_old(SelectObject(dc, font)) {}
    ~SelectedFont()
    {
        // The old font goes back first, because GDI must not be asked to delete a font that is
        // still selected into a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }
    // A copy would restore and delete the same font a second time.
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

// The DC's current text alignment decides what x and y mean: the top left, the top centre or a
// point on the baseline. A null clip draws without clipping.
void TextAt(HDC dc, int x, int y, const TRect* clip, const String& text, TColor color)
{
    SetTextColor(dc, ColorToRGB(color));
    RECT r = clip ? RECT(*clip) : RECT{};
    ExtTextOutW(dc, x, y, clip ? ETO_CLIPPED : 0, clip ? &r : nullptr, text.c_str(), UINT(text.size()), nullptr);
}

} // namespace

TRzLabel::TRzLabel(TComponent* AOwner) : TCustomLabel(AOwner)
{
    m_controlStyle += TControlStyle{csOpaque};
    RegisterBlinkingControl(this);
    // Dispatch drops CM_PARENTCOLORCHANGED while this flag is set, so the two colour calls below
    // cannot set off that handling in a half-built label.
    m_constructing = true;
    SetColor(clBtnFace);
    SetParentColor(true);
    m_constructing = false;
    m_normalColor = m_currentColor = Font()->Color();
}

TRzLabel::~TRzLabel()
{
    // Both registrations must end here, or the controller and the blink list would keep a pointer
    // to a destroyed label.
    if (m_frameController)
        m_frameController->RemoveControl(this);
    UnregisterBlinkingControl(this);
}

// The table is built on the first call and shared by all labels. Transparent travels as an
// int64_t, where any nonzero value means true. The notification set has a getter but a null
// setter.
const TPropertyTable* TRzLabel::PublishedProperties() const
{
    static const TPropertyTable table(
        nullptr,
        {{u"Transparent",
          [](const TPersistent& o) -> TPropValue { return int64_t{static_cast<const TRzLabel&>(o).Transparent()}; },
          [](TPersistent& o, const TPropValue& v) {
              static_cast<TRzLabel&>(o).SetTransparent(std::get<int64_t>(v) != 0);
          }},
         {u"FrameControllerNotifications",
          [](const TPersistent& o) -> TPropValue {
              return int64_t(static_cast<const TRzLabel&>(o).m_notifications.Bits());
          },
          nullptr}});
    return &table;
}

void TRzLabel::useTrueTypeFont()
{
    if (!IsTrueTypeFont(Font()))
        Font()->SetName(u"Verdana");
}

void TRzLabel::Loaded()
{
    TCustomLabel::Loaded();
    if (m_rotation == roNone && m_angle != 0)
        m_rotation = roFlat;
    // SetAngle and SetRotation do not touch the font during loading, so the change to a TrueType
    // face is made here, once the streamed font is known.
    if (m_rotation != roNone)
        useTrueTypeFont();
    // CM_FONTCHANGED is not evaluated during loading either, so the caption would otherwise keep
    // the colour it got in the constructor.
    m_normalColor = m_currentColor = Font()->Color();
    if (ComponentState().Contains(csDesigning))
        Invalidate();
}

void TRzLabel::SetAngle(int Value)
{
    if (m_angle == Value)
        return;
    // Whole turns are dropped from a positive angle: 450 becomes 90 and 360 becomes 0.
    m_angle = Value < 0 ? 360 + Value : Value % 360;
    const bool loading = ComponentState().Contains(csLoading);
    // GDI can turn TrueType faces but not raster ones, so the font is settled before the label is
    // measured and painted at the new angle.
    if (!loading && m_angle != 0)
        useTrueTypeFont();
    if (m_angle != 0 && m_rotation == roNone)
        m_rotation = roFlat;
    // A turned caption covers a different box, so an AutoSize label is measured again before it is
    // repainted.
    AdjustBounds();
    Repaint();
}

void TRzLabel::SetRotation(TRotation Value)
{
    // This early return also protects an angle: SetAngle(45) on a straight label has already made
    // it roFlat, so a following SetRotation(roFlat) changes nothing and the 45 stays. Coming from
    // roCurve, the same call resets the angle to 0.
    if (m_rotation == Value)
        return;
    m_rotation = Value;
    if (!ComponentState().Contains(csLoading) && Value != roNone)
        useTrueTypeFont();
    if (Value == roNone || Value == roFlat)
        m_angle = 0;
    if (Value == roFlat)
        m_centerPoint = cpCenter;
    Invalidate();
}

// Switching on changes no colour by itself; the next CM_BLINK does. Switching off may come in the
// middle of an on phase, so the normal colour is put back at once.
void TRzLabel::SetBlinking(bool Value)
{
    if (m_blinking == Value)
        return;
    m_blinking = Value;
    if (!Value) {
        m_currentColor = m_normalColor;
        Repaint();
    }
}

void TRzLabel::SetBlinkColor(TColor Value)
{
    // During an on phase the old colour stays in m_currentColor until the next BlinkPhase(true)
    // fetches the new one.
    change(m_blinkColor, Value);
}

WORD TRzLabel::BlinkIntervalOff() const
{
    return BlinkingControlsList()->BlinkIntervalOff();
}

void TRzLabel::SetBlinkIntervalOff(WORD Value)
{
    BlinkingControlsList()->SetBlinkIntervalOff(Value);
}

WORD TRzLabel::BlinkIntervalOn() const
{
    return BlinkingControlsList()->BlinkIntervalOn();
}

void TRzLabel::SetBlinkIntervalOn(WORD Value)
{
    BlinkingControlsList()->SetBlinkIntervalOn(Value);
}

void TRzLabel::SetBevelWidth(int Value)
{
    change(m_bevelWidth, Value);
}

void TRzLabel::SetBorderColor(TColor Value)
{
    change(m_borderColor, Value);
}

void TRzLabel::SetBorderInner(TFrameStyleEx Value)
{
    change(m_borderInner, Value);
}

void TRzLabel::SetBorderOuter(TFrameStyleEx Value)
{
    change(m_borderOuter, Value);
}

void TRzLabel::SetBorderSides(TSides Value)
{
    change(m_borderSides, Value);
}

void TRzLabel::SetBorderHighlight(TColor Value)
{
    change(m_borderHighlight, Value);
}

void TRzLabel::SetBorderShadow(TColor Value)
{
    change(m_borderShadow, Value);
}

void TRzLabel::SetBorderWidth(int Value)
{
    change(m_borderWidth, Value);
}

void TRzLabel::SetCondenseCaption(TRzCondenseCaption Value)
{
    if (m_condenseCaption == Value)
        return;
    m_condenseCaption = Value;
    if (Value != ccNone)
        SetAutoSize(false);
    Invalidate();
}

void TRzLabel::SetFlatColor(TColor Value)
{
    change(m_flatColor, Value);
}

void TRzLabel::SetFlatColorAdjustment(int Value)
{
    change(m_flatColorAdjustment, Value);
}

void TRzLabel::SetFrameController(TRzFrameController* Value)
{
    ReferFrameController(this, m_frameController, Value);
}

void TRzLabel::SetCenterPoint(TCenterPoint Value)
{
    change(m_centerPoint, Value);
}

void TRzLabel::SetFlyByColor(TColor Value)
{
    change(m_flyByColor, Value);
}

void TRzLabel::SetFlyByEnabled(bool Value)
{
    if (m_flyByEnabled == Value)
        return;
    m_flyByEnabled = Value;
    if (!Value)
        Font()->SetColor(m_flyByRemembered);
    Invalidate();
}

void TRzLabel::SetLightTextStyle(bool Value)
{
    change(m_lightTextStyle, Value);
}

void TRzLabel::SetTextMargin(int Value)
{
    change(m_textMargin, Value);
}

void TRzLabel::SetTextStyle(TTextStyle Value)
{
    change(m_textStyle, Value);
}

void TRzLabel::SetHighlightColor(TColor Value)
{
    change(m_highlightColor, Value);
}

void TRzLabel::SetShadowColor(TColor Value)
{
    change(m_shadowColor, Value);
}

void TRzLabel::SetShadowDepth(int Value)
{
    change(m_shadowDepth, Value);
}

void TRzLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomLabel::Notification(AComponent, Operation);
    // The controller is going away, so the pointer is cleared; the destructor would otherwise call
    // RemoveControl on a freed object.
    if (Operation == opRemove && AComponent == m_frameController)
        m_frameController = nullptr;
}

// Only m_currentColor changes. The font and m_normalColor stay untouched, so the off phase has a
// colour to return to.
void TRzLabel::BlinkPhase(bool On)
{
    m_currentColor = On ? m_blinkColor : m_normalColor;
    Invalidate();
}

void TRzLabel::CustomFramingChanged()
{
    CopyControllerFraming(
        m_frameController, m_notifications, this,
        {m_borderOuter, m_borderSides, m_flatColor, m_flatColorAdjustment, m_borderHighlight, m_borderShadow});
}

// The band comes off all four edges before the borders do: with m_borderWidth 3, a 100 by 20
// rectangle is 94 by 14 when it reaches InsideBorders.
void TRzLabel::AdjustClientRectForBorders(TRect& Rect, bool IncludeBorderWidth)
{
    if (IncludeBorderWidth)
        Rect = TRect(Rect.Left + m_borderWidth, Rect.Top + m_borderWidth, Rect.Right - m_borderWidth,
                     Rect.Bottom - m_borderWidth);
    Rect = InsideBorders(Rect, m_borderOuter, m_borderInner, m_borderSides, m_bevelWidth);
}

void TRzLabel::AdjustSizeForBorders(SIZE& Size)
{
    // The thickness of one framed side, then counted once for each side that is switched on. With
    // both borders fsFlatBold and a border width of 2 it is 2: all four sides add 4 to width and
    // height, the left side alone adds 2 to the width.
    const int perSide =
        SizeWidthOf(m_borderOuter, m_bevelWidth) + m_borderWidth + SizeWidthOf(m_borderInner, m_bevelWidth);
    Size.cx += perSide * (int(m_borderSides.Contains(sdLeft)) + int(m_borderSides.Contains(sdRight)));
    Size.cy += perSide * (int(m_borderSides.Contains(sdTop)) + int(m_borderSides.Contains(sdBottom)));
    if (m_rotation == roNone && m_textStyle == tsShadow) {
        Size.cx += m_shadowDepth;
        Size.cy += m_shadowDepth;
    }
    // At 0 and 180 degrees the text keeps its width and height, so only the other angles need a
    // new box. Half the shadow depth is added here because paintRotated works with half the depth.
    if (m_rotation == roFlat && m_angle != 0 && m_angle != 180) {
        if (m_textStyle == tsShadow) {
            Size.cx += m_shadowDepth / 2;
            Size.cy += m_shadowDepth / 2;
        }
        // The remainder is 0 at 90 and 270 degrees, which would leave the box unturned. The
        // quarter turn added below swaps the sides instead: 80 by 16 becomes 16 by 80.
        double a = (m_angle % 90) * std::numbers::pi / 180;
        if (m_angle == 90 || m_angle == 270)
            a += std::numbers::pi / 2;
        // Both sides are copied first, since Size.cx is overwritten before Size.cy is worked out.
        // At 30 degrees 80 by 16 becomes 77 by 54: 80 * 0.866 + 16 * 0.5 across, and 80 * 0.5 + 16
        // * 0.866 down.
        const double w = Size.cx;
        const double h = Size.cy;
        Size.cx = Round(w * std::cos(a) + h * std::sin(a));
        Size.cy = Round(w * std::sin(a) + h * std::cos(a));
    }
}

// Measuring and straight painting share these flags, so that lines break in the same places in
// both. Without DT_NOPREFIX, DrawTextW takes an ampersand as the mark of an accelerator key and
// does not print it.
UINT TRzLabel::textFlags() const
{
    UINT flags = kAlignments[Alignment()] | DT_EXPANDTABS;
    if (WordWrap())
        flags |= DT_WORDBREAK;
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    if (m_condenseCaption == ccAtEnd)
        flags |= DT_END_ELLIPSIS;
    else if (m_condenseCaption == ccWithinPath)
        flags |= DT_PATH_ELLIPSIS;
    return flags;
}

void TRzLabel::AdjustBounds()
{
    // During loading the font, borders and caption may be only partly read, and a size taken from
    // them would overwrite the streamed one.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) || !AutoSize())
        return;
    TRect rect = ClientRect();
    AdjustClientRectForBorders(rect, true);
    // The present inner width is the limit for DT_WORDBREAK, so a wrapping label grows downwards.
    // Borders wider than the label would give a negative width or height, hence the zero floor.
    RECT r{0, 0, std::max<LONG>(rect.Width(), 0), std::max<LONG>(rect.Height(), 0)};
    // An empty caption still measures one line high.
    const String text = Caption().empty() ? String(1, u' ') : Caption();
    // With the right and centre flags removed the measured rectangle stays anchored at 0, so
    // r.right and r.bottom can be read as the width and height.
    const UINT flags = (textFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT;
    const HDC dc = GetDC(nullptr);
    // The font is selected only for the measurement and must be out of the DC again before the DC
    // is released.
    const HGDIOBJ old = SelectObject(dc, Font()->Handle());
    DrawTextW(dc, text.c_str(), int(text.size()), &r, flags);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SIZE size{r.right, r.bottom};
    AdjustSizeForBorders(size);
    int left = Left();
    // A right-justified label keeps its right edge: at left 100 and width 50, a new width of 70
    // moves it to left 80, and the edge stays at 150.
    if (Alignment() == taRightJustify)
        left += Width() - size.cx;
    SetBounds(left, Top(), size.cx, size.cy);
}

void TRzLabel::Paint()
{
    TCanvas* canvas = Canvas();
    const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    const TRect inside =
        DrawInnerOuterBorders(canvas, TRect(0, 0, Width(), Height()), m_borderOuter, m_borderInner, m_borderWidth,
                              m_borderSides, m_bevelWidth, m_borderColor, m_borderHighlight, m_borderShadow,
                              m_flatColor, m_flatColorAdjustment, Color(), parentColor, Transparent(), false);
    if (!Transparent()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(inside);
    }
    canvas->Brush()->SetStyle(bsClear);
    // The painters measure and draw with the canvas font, so it has to be set before any of them
    // runs. The transparent mode below keeps one text pass from wiping out the one beneath it.
    canvas->Font()->Assign(Font());
    SetBkMode(canvas->Handle(), TRANSPARENT);
    if (m_rotation == roCurve)
        paintCurved(canvas);
    else if (m_rotation == roFlat)
        paintRotated(canvas);
    else
        paintStraight(canvas);
}

// Later passes cover earlier ones, so the order matters, and the caller draws the caption last.
// The light style leaves out the shadow-coloured pass of raised and recessed text; tsNormal makes
// no pass at all. The offset is a parameter because the rotated painter uses a smaller one than
// the others.
void TRzLabel::styledPasses(const std::function<void(int, int, TColor)>& pass, int shadow_offset) const
{
    switch (m_textStyle) {
    case tsRaised:
        if (!m_lightTextStyle)
            pass(1, 1, m_shadowColor);
        pass(-1, -1, m_highlightColor);
        break;
    case tsRecessed:
        pass(1, 1, m_highlightColor);
        if (!m_lightTextStyle)
            pass(-1, -1, m_shadowColor);
        break;
    case tsShadow:
        pass(shadow_offset, shadow_offset, m_shadowColor);
        break;
    case tsNormal:
        break;
    }
}

void TRzLabel::paintStraight(TCanvas* canvas)
{
    TRect r = ClientRect();
    AdjustClientRectForBorders(r, true);
    r = TRect(r.Left + m_textMargin, r.Top + m_textMargin, r.Right - m_textMargin, r.Bottom - m_textMargin);
    const UINT flags = textFlags();
    const String& text = Caption();
    const HDC dc = canvas->Handle();
    // DrawTextW aligns vertically only for single-line text, so the rectangle is moved by hand. A
    // text 16 high in a space of 40 leaves 24 spare: 12 down for tlCenter, 24 for tlBottom. If the
    // text is taller than the space, the shift is negative and the caption starts higher.
    if (TTextLayout layout = Layout(); layout != tlTop) {
        RECT calc = r;
        DrawTextW(dc, text.c_str(), int(text.size()), &calc, flags | DT_CALCRECT);
        const int spare = r.Height() - (calc.bottom - calc.top);
        const int shift = layout == tlCenter ? spare / 2 : spare;
        r.Top += shift;
        r.Bottom += shift;
    }
    // The shadow falls to the lower right. A caption lying against the right or bottom edge is
    // moved back by the depth, so that the shadow ends at that edge instead.
    if (m_textStyle == tsShadow) {
        if (Alignment() == taRightJustify) {
            r.Left -= m_shadowDepth;
            r.Right -= m_shadowDepth;
        }
        if (Layout() == tlBottom) {
            r.Top -= m_shadowDepth;
            r.Bottom -= m_shadowDepth;
        }
    }
    // The whole rectangle moves and keeps its size, so each pass wraps and shortens the text
    // alike.
    auto pass = [&](int dx, int dy, TColor color) {
        RECT moved{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
        SetTextColor(dc, ColorToRGB(color));
        DrawTextW(dc, text.c_str(), int(text.size()), &moved, flags);
    };
    // A disabled caption gets a fixed engraved look, whatever the text style and the blink or
    // fly-by colour.
    if (!Enabled()) {
        pass(1, 1, clBtnHighlight);
        pass(0, 0, clBtnShadow);
        return;
    }
    styledPasses(pass, m_shadowDepth);
    pass(0, 0, m_currentColor);
}

void TRzLabel::paintRotated(TCanvas* canvas)
{
    TRect r = ClientRect();
    AdjustClientRectForBorders(r, true);
    r = TRect(r.Left + m_textMargin, r.Top + m_textMargin, r.Right - m_textMargin, r.Bottom - m_textMargin);
    const String& text = Caption();
    // The depth is split around the anchor: with a depth of 4 the shadow is drawn 2 to the lower
    // right and the caption 2 to the upper left. For the other styles s is 0 and the caption stays
    // on the anchor.
    const int s = m_textStyle == tsShadow ? m_shadowDepth / 2 : 0;
    const int tw = canvas->TextWidth(text) + s;
    const int pp = canvas->TextHeight(u"Pp");
    const int th = pp + s;
    // Baseline-aligned text would stand on the centre line, so the anchor moves a quarter of the
    // text height across the reading direction. With a height of 16, q is 4: at 90 degrees
    // cos(theta) is -1 and the anchor goes 4 to the right, at 270 it goes 4 to the left.
    const double q = pp / 4.0;
    const double theta = m_angle * std::numbers::pi / 180 + std::numbers::pi / 2;
    const TAlignment alignment = Alignment();
    TPoint p(Width() / 2, Height() / 2);
    UINT textAlign = TA_TOP | TA_LEFT;
    // The four right angles follow Alignment, each with its own edge as the start of the line. Any
    // other angle ignores it and centres the caption.
    switch (m_angle) {
    case 0:
        if (alignment == taCenter)
            textAlign = TA_CENTER | TA_TOP;
        else if (alignment == taRightJustify)
            p.X = r.Right - tw - s;
        else
            p.X = r.Left + s;
        p.Y -= th / 2;
        break;
    case 90:
        p.X -= Round(q * std::cos(theta));
        // The text runs upwards from p.Y, so left-justified text starts at the bottom. Centred,
        // with r.Bottom 100 and a text width of 60, it starts at 80 and ends at 20.
        p.Y = alignment == taCenter         ? r.Bottom - (r.Bottom - tw) / 2
              : alignment == taRightJustify ? r.Top + tw + s
                                            : r.Bottom - s;
        textAlign = TA_BASELINE;
        break;
    case 180:
        // Upside down the text runs to the left, so left-justified text starts at the right edge.
        p.X = alignment == taCenter         ? r.Right - (r.Right - tw) / 2
              : alignment == taRightJustify ? r.Left + tw
                                            : r.Right - s;
        p.Y -= th / 4;
        textAlign = TA_BASELINE;
        break;
    case 270:
        p.X -= Round(q * std::cos(theta));
        p.Y = alignment == taCenter ? (r.Bottom - tw) / 2 : alignment == taRightJustify ? r.Bottom - tw - s : r.Top + s;
        textAlign = TA_BASELINE;
        break;
    default:
        p.X -= Round(q * std::cos(theta));
        p.Y += Round(q * std::sin(theta));
        textAlign = TA_BASELINE | TA_CENTER;
        break;
    }
    const HDC dc = canvas->Handle();
    const UINT oldAlign = SetTextAlign(dc, textAlign);
    {
        // Created after the measuring above, which needs the unturned font. The inner block ends
        // its life before the DC's alignment is restored.
        const SelectedFont rotated(dc, CreateRotatedFont(Font(), m_angle));
        auto pass = [&](int dx, int dy, TColor color) {
            // The raised and recessed passes move their clip along; the shadow keeps the text's.
            const bool moveClip = m_textStyle != tsShadow;
            const TRect clip = moveClip ? TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy) : r;
            TextAt(dc, p.X + dx, p.Y + dy, &clip, text, color);
        };
        if (!Enabled()) {
            TextAt(dc, p.X + 1, p.Y + 1, &r, text, clBtnHighlight);
            TextAt(dc, p.X, p.Y, &r, text, clBtnShadow);
        } else {
            styledPasses(pass, s);
            TextAt(dc, p.X - s, p.Y - s, &r, text, m_currentColor);
        }
    }
    SetTextAlign(dc, oldAlign);
}

void TRzLabel::paintCurved(TCanvas* canvas)
{
    const int bw = m_borderWidth;
    const int w = Width();
    const int h = Height();
    const int d = 2 * bw;
    TPoint c;
    int rx = 0;
    int ry = 0;
    // The ellipse's centre sits at the named corner, edge or middle, and the radii reach from
    // there across the label. With cpCenter, a 200 by 100 label and no border width, the centre is
    // (100, 50) and the radii are 100 and 50.
    switch (m_centerPoint) {
    case cpUpperLeft:
        c = TPoint(bw, bw), rx = w - d, ry = h - d;
        break;
    case cpUpperCenter:
        c = TPoint(w / 2, bw), rx = w / 2 - d, ry = h - d;
        break;
    case cpUpperRight:
        c = TPoint(w, bw), rx = w - d, ry = h - d;
        break;
    case cpLeftCenter:
        c = TPoint(bw, h / 2), rx = w - d, ry = h / 2 - d;
        break;
    case cpCenter:
        c = TPoint(w / 2, h / 2), rx = w / 2 - d, ry = h / 2 - d;
        break;
    case cpRightCenter:
        c = TPoint(w - bw, h / 2), rx = w - d, ry = h / 2 - d;
        break;
    case cpLowerLeft:
        c = TPoint(bw, h - bw), rx = w - d, ry = h - d;
        break;
    case cpLowerCenter:
        c = TPoint(w / 2, h - bw), rx = w / 2 - d, ry = h - d;
        break;
    case cpLowerRight:
        c = TPoint(w - bw, h - bw), rx = w - d, ry = h - d;
        break;
    }
    // Each character advances by an arc of the horizontal radius: without one there is no ellipse to follow.
    if (rx == 0)
        return;
    const HDC dc = canvas->Handle();
    const UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    const int yy = canvas->TextHeight(u"Yy");
    // The angle in radians between letters, the same for wide and narrow ones: a "w" 10 wide on a
    // radius of 100 gives 0.12, about 7 degrees.
    const double step = (canvas->TextWidth(u"w") + 2) / double(rx);
    // Angle 0 is the top of the ellipse and 90 its left end. Taking the step off after each letter
    // moves the text clockwise, so it reads from left to right over the top.
    double theta = m_angle * std::numbers::pi / 180;
    for (char16_t character : Caption()) {
        const String glyph(1, character);
        // Both radii are shortened by the text height, which leaves room for the letters between
        // the baseline and the full ellipse.
        const int x = c.X - Round((rx - yy) * std::sin(theta));
        const int y = c.Y - Round((ry - yy) * std::cos(theta));
        // Each letter needs its own font, turned along the curve; the escapement is in tenths of a
        // degree, so 45 degrees is passed as 450. The font is deleted at the end of each round.
        const SelectedFont turned(dc, CreateEscapedFont(Font(), Round(theta * 1800 / std::numbers::pi)));
        styledPasses([&](int dx, int dy, TColor color) { TextAt(dc, x + dx, y + dy, nullptr, glyph, color); },
                     m_shadowDepth);
        if (Enabled()) {
            TextAt(dc, x, y, nullptr, glyph, m_currentColor);
        } else {
            TextAt(dc, x + 1, y + 1, nullptr, glyph, clBtnHighlight);
            TextAt(dc, x, y, nullptr, glyph, clBtnShadow);
        }
        theta -= step;
    }
    SetTextAlign(dc, oldAlign);
}

void TRzLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_BLINKQUERY:
        Message.Result = m_blinking ? 1 : 0;
        return;
    case CM_BLINK:
        // A label that does not blink ignores the phase, so its caption stays in the normal
        // colour.
        if (m_blinking)
            BlinkPhase(Message.WParam != 0);
        return;
    // The painters read m_currentColor, so a change of the font's colour must be copied there. The
    // fly-by colour reaches the caption this way too.
    case CM_FONTCHANGED:
        if (!ComponentState().Contains(csLoading)) {
            if (!m_blinking)
                m_normalColor = m_currentColor = Font()->Color();
            // A face that cannot be turned takes the angle back to 0.
            if (m_angle != 0 && !IsTrueTypeFont(Font()))
                m_angle = 0;
        }
        TCustomLabel::Dispatch(Message);
        return;
    case CM_TEXTCHANGED:
        TCustomLabel::Dispatch(Message);
        Repaint();
        return;
    case CM_MOUSEENTER:
        if (!ComponentState().Contains(csDesigning) && m_flyByEnabled) {
            // Saved before the next line overwrites it; CM_MOUSELEAVE puts this colour back.
            m_flyByRemembered = Font()->Color();
            Font()->SetColor(m_flyByColor);
        }
        TCustomLabel::Dispatch(Message);
        return;
    case CM_MOUSELEAVE:
        if (m_flyByEnabled)
            Font()->SetColor(m_flyByRemembered);
        TCustomLabel::Dispatch(Message);
        return;
    case CM_PARENTCOLORCHANGED:
        if (m_constructing)
            return;
        TCustomLabel::Dispatch(Message);
        return;
    default:
        TCustomLabel::Dispatch(Message);
    }
}
