/*
 * Draws a slider and turns mouse and keyboard input into positions within its minimum and maximum.
 * Thumb pictures come from resources or a custom strip and are cached with their measurements, so
 * changes of style, orientation or colour reload them. Track and ticks are kept in a backdrop
 * bitmap; a moving thumb restores the strip it leaves from there and is drawn straight to the
 * window, without a full repaint. Input handlers compute a candidate value and pass it through
 * SetPosition, which clamps it, asks for permission, redraws and notifies. Drawing the track also
 * records the rectangle that the mouse code tests, so hit tests depend on an earlier paint.
 */
#include <gui/widgets/TRzTrackBar.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Rects.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A null name yields the module of the process executable, so the thumb and cursor resources must
// be linked into that executable.
HINSTANCE Program()
{
    return GetModuleHandleW(nullptr);
}

// Base resource names for each orientation; mapped tells whether the pictures are recoloured
// through the palette table or loaded as they are.
struct ThumbNames {
    const char16_t* horizontal;
    const char16_t* vertical;
    bool mapped;
};

// Only the horizontal tsPointer picture depends on the pointer type; the vertical one is shared.
// tsCustom falls into the same branch, but loadThumbBitmaps handles that style before calling
// here.
ThumbNames NamesOf(TThumbStyle style, TPointerType pointer)
{
    switch (style) {
    case tsBox:
        return {u"RZTRKBAR_H_BOX", u"RZTRKBAR_V_BOX", true};
    case tsMixer:
        return {u"RZTRKBAR_H_MIXER", u"RZTRKBAR_V_MIXER", true};
    case tsFlat:
        return {u"RZTRKBAR_H_FLAT", u"RZTRKBAR_V_FLAT", true};
    case tsXPPointer:
        return {u"RZTRKBAR_H_XPPTR", u"RZTRKBAR_V_XPPTR", false};
    case tsXPBox:
        return {u"RZTRKBAR_H_XPBOX", u"RZTRKBAR_V_XPBOX", false};
    case tsPointer:
    case tsCustom:
        break;
    }
    return {pointer == ptWin95 ? u"RZTRKBAR_WIN95" : u"RZTRKBAR_H_PTR", u"RZTRKBAR_V_PTR", true};
}

// The 16-colour pictures' palette entries that take the system's and the bar's colours ($BBGGRR).
constexpr COLORREF kPalette[] = {0xC0C0C0, 0x808080, 0x008080, 0x00FFFF, 0x008000, 0xFF0000, 0x800000,
                                 0xFFFF00, 0x0000FF, 0x000080, 0xFF00FF, 0x808000, 0x800080, 0x00FF00};

} // namespace

// Translates one palette colour of a thumb picture into the colour to show. A colour without a
// case comes back unchanged, so a new entry in kPalette has no effect until it gets a case here.
TColor MapThumbColor(COLORREF palette, TColor highlight, TColor hotTrack, TRzHotTrackColorType hotType)
{
    TColor hotA;
    TColor hotB;
    TColor hotC;
    // The three hot shades come either from the given colour itself, the third blended with white,
    // or from its complementary colour and two darker versions of that.
    if (hotType == htctActual) {
        hotA = hotTrack;
        hotB = hotTrack;
        hotC = BlendColors(clWhite, hotTrack, 190);
    } else {
        const TColor c = ComplementaryColor(hotTrack, 140);
        hotC = c;
        hotB = DarkerColor(c, 30);
        hotA = DarkerColor(c, 15);
    }
    switch (palette) {
    case 0xC0C0C0:
        return clBtnFace;
    case 0x808080:
    case 0x808000:
        return clBtnShadow;
    case 0x008080:
        return cl3DDkShadow;
    case 0x00FFFF:
        return cl3DLight;
    case 0x008000:
    case 0x00FF00:
        return LighterColor(clBtnShadow, 30);
    case 0xFF0000:
        // The colour is resolved to RGB before 1 is added, because adding 1 to a system colour
        // constant would select a different system colour.
        return TColor(ColorToRGB(highlight) + 1);
    case 0x800000:
        return DarkerColor(highlight, 30);
    case 0xFFFF00:
        return LighterColor(highlight, 30);
    case 0x0000FF:
        return hotA;
    case 0x000080:
        return hotB;
    case 0xFF00FF:
        return hotC;
    case 0x800080:
        return DarkerColor(clBtnShadow, 30);
    default:
        return TColor(palette);
    }
}

// The timer is created idle with the 200 ms delay that precedes the first paging repeat. The thumb
// is loaded here because layout and hit tests need its measurements.
TRzTrackBar::TRzTrackBar(TComponent* AOwner) : TCustomControl(AOwner), m_timer(nullptr)
{
    SetBounds(Left(), Top(), 200, 35);
    SetTabStop(true);
    m_timer.SetEnabled(false);
    m_timer.SetInterval(200);
    m_timer.SetOnTimer([this](TObject*) { timerTick(); });
    m_customThumb.OnChange = [this](TObject*) { customThumbChanged(); };
    m_horizontalCursor = LoadCursorW(Program(), reinterpret_cast<LPCWSTR>(u"RZTRKBAR_H_CURSOR"));
    m_verticalCursor = LoadCursorW(Program(), reinterpret_cast<LPCWSTR>(u"RZTRKBAR_V_CURSOR"));
    loadThumbBitmaps();
}

TRzTrackBar::~TRzTrackBar()
{
    // Detached first, so that a change raised while the members are being destroyed cannot call
    // back into a half-destroyed control.
    m_customThumb.OnChange = nullptr;
}

// Rebuilds the four thumb bitmaps and the measurements taken from them. Callers then mark the
// backdrop dirty, since the thumb length also sets where the track and ticks begin and end.
void TRzTrackBar::loadThumbBitmaps()
{
    if (m_thumbStyle == tsCustom) {
        // The custom picture is a strip of three equal cells: normal, mask, disabled. A 33-pixel
        // strip gives cells at x 0, 11 and 22; at 35 pixels the cells are still 11 wide and the
        // last two columns are ignored.
        const int w = m_customThumb.Width() / 3;
        const int h = m_customThumb.Height();
        auto cut = [&](TBitmap& image, int cell) {
            image.SetSize(w, h);
            const TRect whole(0, 0, w, h);
            if (w > 0 && h > 0)
                image.Canvas()->CopyRect(whole, m_customThumb.Canvas(), TRect(cell * w, 0, cell * w + w, h));
        };
        cut(m_normal, 0);
        // The strip has no hot cell, so a custom thumb looks the same under the mouse.
        cut(m_hot, 0);
        cut(m_mask, 1);
        cut(m_disabled, 2);
    } else {
        const ThumbNames names = NamesOf(m_thumbStyle, m_pointerType);
        const String base = m_orientation == orHorizontal ? names.horizontal : names.vertical;
        TColor from[std::size(kPalette)];
        TColor to[std::size(kPalette)];
        // The replacement colours are baked into the bitmaps at load time, which is why the colour
        // setters must reload the pictures rather than only repaint.
        for (size_t i = 0; i < std::size(kPalette); ++i) {
            from[i] = TColor(kPalette[i]);
            to[i] = MapThumbColor(kPalette[i], m_highlightColor, m_hotTrackColor, m_hotTrackColorType);
        }
        auto load = [&](TBitmap& image, const String& name, bool mapped) {
            if (mapped)
                image.SetHandle(CreateMappedRes(Program(), name, from, to, int(std::size(kPalette))));
            else
                image.LoadFromResourceName(Program(), name);
        };
        load(m_normal, base, names.mapped);
        load(m_hot, base + u"_HOT", names.mapped);
        load(m_disabled, base + u"_DISABLED", names.mapped);
        // The mask is never recoloured: DrawThumb combines it bit by bit with the backdrop, so its
        // black and white must stay exact.
        load(m_mask, base + u"_MASK", false);
    }
    // Length is measured along the track and breadth across it, so the remaining layout code can
    // treat both orientations alike.
    if (m_orientation == orHorizontal) {
        m_thumbBreadth = m_normal.Height();
        m_thumbLength = m_normal.Width();
    } else {
        m_thumbBreadth = m_normal.Width();
        m_thumbLength = m_normal.Height();
    }
    m_halfThumb = m_thumbLength / 2;
}

// Editing the custom picture switches the bar to tsCustom by itself, whatever style was set
// before.
void TRzTrackBar::customThumbChanged()
{
    m_thumbStyle = tsCustom;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetMin(int Value)
{
    if (m_min == Value)
        return;
    m_min = Value;
    // Minimum stays below maximum because DrawThumb and DrawTicks divide by their difference. With
    // a maximum of 10, setting 15 stores 9, and a position of 3 is then moved up to 9.
    if (m_min >= m_max)
        m_min = m_max - 1;
    if (m_min > m_position)
        SetPosition(m_min);
    // The ticks depend on the range; a stale backdrop would keep the old ones under the thumb.
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetMax(int Value)
{
    if (m_max == Value)
        return;
    m_max = Value;
    // Here the maximum gives way: with a minimum of 0, setting -5 stores 1.
    if (m_max <= m_min)
        m_max = m_min + 1;
    if (m_max < m_position)
        SetPosition(m_max);
    m_backdropDirty = true;
    Invalidate();
}

// The handler sees the clamped value and can refuse it before anything is stored. OnChange runs
// last, when the new position is already stored.
void TRzTrackBar::SetPosition(int Value)
{
    if (Value == m_position)
        return;
    const int clamped = std::clamp(Value, m_min, m_max);
    if (!Changing(clamped))
        return;
    m_position = clamped;
    // With a stale backdrop the thumb is not drawn here; the next Paint rebuilds the backdrop
    // through DrawThumb and shows the new position.
    if (!m_backdropDirty)
        thumbNow();
    Change();
}

void TRzTrackBar::Change()
{
    if (OnChange)
        OnChange(this);
}

// Without a handler the change is allowed.
bool TRzTrackBar::Changing(int NewPos)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, NewPos, allow);
    return allow;
}

// With tkOwnerDraw this event is the only source of tick marks, so no handler means no ticks.
// Location carries just the coordinate along the track; the other one is 0.
void TRzTrackBar::DrawTick(TCanvas* Canvas, TPoint Location, int Index)
{
    if (OnDrawTick)
        OnDrawTick(this, Canvas, Location, Index);
}

void TRzTrackBar::SetOrientation(TOrientation Value)
{
    if (m_orientation == Value)
        return;
    m_orientation = Value;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetThumbStyle(TThumbStyle Value)
{
    if (m_thumbStyle == Value)
        return;
    m_thumbStyle = Value;
    // Picking a style also resets the track width to suit it, but not during loading, where that
    // would overwrite a width already read from the stream.
    if (!ComponentState().Contains(csLoading))
        m_trackWidth = Value == tsMixer || Value == tsFlat ? 6 : 8;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetPointerType(TPointerType Value)
{
    if (m_pointerType == Value)
        return;
    m_pointerType = Value;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetHighlightColor(TColor Value)
{
    if (m_highlightColor == Value)
        return;
    m_highlightColor = Value;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetHotTrackColor(TColor Value)
{
    if (m_hotTrackColor == Value)
        return;
    m_hotTrackColor = Value;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetHotTrackColorType(TRzHotTrackColorType Value)
{
    if (m_hotTrackColorType == Value)
        return;
    m_hotTrackColorType = Value;
    loadThumbBitmaps();
    m_backdropDirty = true;
    Invalidate();
}

void TRzTrackBar::SetTickStep(int Value)
{
    // Steps below 1 are ignored because DrawTicks divides the range by the step.
    if (Value < 1)
        return;
    appearance(m_tickStep, Value);
}

void TRzTrackBar::SetTrackWidth(int Value)
{
    appearance(m_trackWidth, std::max(Value, 4));
}

// The distance the thumb can travel: the extent less the thumb itself and a margin at each end.
// Position is scaled to this length, not to the full width or height.
int TRzTrackBar::UsableLength() const
{
    const int extent = m_orientation == orHorizontal ? Width() : Height();
    return extent - m_thumbLength - 2 * kMargin;
}

// The track is inset by half a thumb at each end, so its ends lie under the thumb's centre at the
// minimum and maximum. m_trackRect is kept for the mouse code.
void TRzTrackBar::DrawTrack(TCanvas* Canvas)
{
    if (m_orientation == orHorizontal)
        m_trackRect =
            TRect(kMargin + m_halfThumb, m_trackOffset, Width() - kMargin - m_halfThumb, m_trackOffset + m_trackWidth);
    else
        m_trackRect =
            TRect(m_trackOffset, kMargin + m_halfThumb, m_trackOffset + m_trackWidth, Height() - kMargin - m_halfThumb);
    Canvas->Brush()->SetColor(Enabled() ? m_trackColor : clBtnFace);
    Canvas->FillRect(m_trackRect);
    if (m_trackFrame == fsFlat)
        DrawSides(Canvas, m_trackRect, m_trackFrameColor, m_trackFrameColor, sdAllSides);
    else
        DrawBorder(Canvas, m_trackRect, m_trackFrame);
}

// Places ticks along the thumb's travel, computing in 64 bits so that wide ranges do not overflow.
void TRzTrackBar::DrawTicks(TCanvas* Canvas)
{
    Canvas->Pen()->SetColor(m_tickColor);
    const int length = UsableLength();
    const int64_t range = int64_t(m_max) - m_min;
    const int64_t count = range / m_tickStep;
    // Ticks follow the step only while they can stay two pixels apart on average; otherwise one is
    // drawn every second pixel. For a length of 180 and step 1, a range of 10 puts tick 3 at 54,
    // while a range of 1000 gives offsets 0, 2, 4 up to 180.
    const bool everyStep = 2 * count <= length;
    const int64_t last = everyStep ? count : length / 2;
    const bool pointer = m_thumbStyle == tsPointer;
    for (int64_t i = 0; i <= last; ++i) {
        const int t = everyStep ? int(int64_t(length) * i * m_tickStep / range) : int(2 * i);
        if (m_orientation == orHorizontal) {
            const int x = m_halfThumb + kMargin + t;
            if (m_tickStyle == tkOwnerDraw) {
                DrawTick(Canvas, TPoint(x, 0), int(i));
                continue;
            }
            // Pointer thumbs get ticks on one side only: with ptWin95 the upper row is left out,
            // with ptStandard and tsXPPointer the lower one. Box-like thumbs get both rows.
            if (!(pointer && m_pointerType == ptWin95)) {
                Canvas->MoveTo(x, kMargin);
                Canvas->LineTo(x, 10);
            }
            if (!((pointer && m_pointerType == ptStandard) || m_thumbStyle == tsXPPointer)) {
                Canvas->MoveTo(x, Height() - 10);
                Canvas->LineTo(x, Height() - kMargin);
            }
        } else {
            // Vertical values grow upwards, so offset 0 falls on the thumb's centre at the bottom
            // end.
            const int y = m_halfThumb + Height() - m_thumbLength - t - kMargin;
            if (m_tickStyle == tkOwnerDraw) {
                DrawTick(Canvas, TPoint(0, y), int(i));
                continue;
            }
            Canvas->MoveTo(kMargin, y);
            Canvas->LineTo(10, y);
            if (!(pointer || m_thumbStyle == tsXPPointer)) {
                Canvas->MoveTo(Width() - 10, y);
                Canvas->LineTo(Width() - kMargin, y);
            }
        }
    }
}

// Renders what lies beneath the thumb: parent image or plain colour, then track, then ticks. The
// thumb is left out, so any part of this bitmap can be copied back when the thumb moves away.
void TRzTrackBar::updateBackground()
{
    const int width = Width();
    const int height = Height();
    m_backdrop.SetSize(width, height);
    TCanvas* canvas = m_backdrop.Canvas();
    if (m_transparent) {
        DrawParentImage(this, canvas->Handle(), false);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(TRect(0, 0, width, height));
    }
    DrawTrack(canvas);
    if (m_showTicks)
        DrawTicks(canvas);
    m_backdropDirty = false;
}

void TRzTrackBar::DrawThumb(TCanvas* Canvas)
{
    const TRect old = m_thumbRect;
    const int length = UsableLength();
    // Maps the position to pixels of travel: length 180, range 0 to 10 and position 5 give 90. The
    // product is formed in 64 bits before the division.
    const int d = int(int64_t(length) * (int64_t(m_position) - m_min) / (int64_t(m_max) - m_min));
    const bool pointer = m_thumbStyle == tsPointer || m_thumbStyle == tsXPPointer;
    const int shift = pointer && (m_orientation == orVertical || m_pointerType == ptStandard) ? 2 : 0;
    // Centres the thumb across the track; a track of 8 and a thumb of 20 start it 6 pixels before
    // the track. Pointer pictures may be moved 2 pixels further up or left.
    const int across = (m_trackWidth - m_thumbBreadth) / 2 + m_trackOffset - shift;
    if (m_orientation == orHorizontal) {
        m_thumbRect = TRect(kMargin + d, across, kMargin + d + m_thumbLength, across + m_thumbBreadth);
    } else {
        const int bottom = Height() - d - kMargin;
        m_thumbRect = TRect(across, bottom - m_thumbLength, across + m_thumbBreadth, bottom);
    }
    // The backdrop must be current before the copies below, which read from it.
    if (m_backdropDirty)
        updateBackground();
    RECT uncovered{};
    const RECT oldRect = old;
    const RECT newRect = m_thumbRect;
    // Restores only what the thumb no longer covers: moving from 10–20 to 14–24 copies back 10–14.
    // This precedes drawing the thumb, because the rectangle can be the whole old area when the
    // two overlap only at a corner.
    if (SubtractRect(&uncovered, &oldRect, &newRect)) {
        const TRect part(uncovered.left, uncovered.top, uncovered.right, uncovered.bottom);
        Canvas->CopyRect(part, m_backdrop.Canvas(), part);
    }
    const int w = m_normal.Width();
    const int h = m_normal.Height();
    if (w <= 0 || h <= 0)
        return;
    // The thumb is assembled off screen and copied in one step, so the bare backdrop never flashes
    // in its place.
    TBitmap composed;
    composed.SetSize(w, h);
    const HDC dc = composed.Canvas()->Handle();
    BitBlt(dc, 0, 0, w, h, m_backdrop.Canvas()->Handle(), m_thumbRect.Left, m_thumbRect.Top, SRCCOPY);
    // White mask pixels keep the backdrop and black ones clear it; the picture is then OR-ed in.
    // Pictures must therefore be black wherever their mask is white.
    BitBlt(dc, 0, 0, w, h, m_mask.Canvas()->Handle(), 0, 0, SRCAND);
    TBitmap* image = &m_normal;
    if (!Enabled())
        image = &m_disabled;
    else if (m_hotThumb && !ComponentState().Contains(csDesigning))
        image = &m_hot;
    BitBlt(dc, 0, 0, w, h, image->Canvas()->Handle(), 0, 0, SRCPAINT);
    BitBlt(Canvas->Handle(), m_thumbRect.Left, m_thumbRect.Top, w, h, dc, 0, 0, SRCCOPY);
}

// Draws the thumb at once, outside the paint cycle. Without a window it does nothing, so setting a
// position early does not create one.
void TRzTrackBar::thumbNow()
{
    if (!HandleAllocated())
        return;
    const HWND window = Handle();
    const HDC dc = GetDC(window);
    {
        // The inner block ends the canvas's use of this device context before it is released.
        const TCanvasPaint paint(*Canvas(), dc);
        DrawThumb(Canvas());
    }
    ReleaseDC(window, dc);
}

void TRzTrackBar::Paint()
{
    TCanvas* canvas = Canvas();
    if (Focused() && m_showFocusRect)
        canvas->DrawFocusRect(ClientRect());
    DrawTrack(canvas);
    if (m_showTicks)
        DrawTicks(canvas);
    DrawThumb(canvas);
}

bool TRzTrackBar::inThumb(int X, int Y) const
{
    return X >= m_thumbRect.Left && X < m_thumbRect.Right && Y >= m_thumbRect.Top && Y < m_thumbRect.Bottom;
}

// Handles real presses and also the timer's repeats of a press on the track. A hit on the thumb
// starts a drag; a hit on the track moves by one page; elsewhere nothing moves.
void TRzTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!ComponentState().Contains(csDesigning) && CanFocus())
        SetFocus();
    if (Button != mbLeft)
        return;
    if (inThumb(X, Y)) {
        // During paging the thumb has arrived under the mouse. MouseUp stops the timer and clears
        // the latch, and the press continues as a drag.
        if (m_latched)
            MouseUp(Button, Shift, X, Y);
        SetMouseCapture(true);
        m_dragging = true;
        // Remembers how far from the thumb's centre it was grabbed, so it does not jump on the
        // first move. A thumb at 50 to 61 grabbed at 57 has its centre at 55 and an offset of 2.
        m_dragOffsetX = X - (m_thumbRect.Left + m_thumbRect.Width() / 2);
        m_dragOffsetY = Y - (m_thumbRect.Top + m_thumbRect.Height() / 2);
        return;
    }
    if (!(X >= m_trackRect.Left && X < m_trackRect.Right && Y >= m_trackRect.Top && Y < m_trackRect.Bottom))
        return;
    m_timer.SetEnabled(true);
    m_pressPoint = TPoint(X, Y);
    const double scale = double(UsableLength()) / (double(m_max) - m_min);
    bool up;
    if (m_orientation == orHorizontal) {
        // Compares the press with the thumb's leading edge. With a travel of 180, range 0 to 10
        // and position 5, that edge is 90 pixels past the margin, and a press at 120 past it pages
        // up.
        const int p = kMargin + int(std::trunc((double(m_position) - m_min) * scale));
        up = X >= p;
    } else {
        const int p = kMargin + int(std::trunc((double(m_max) - m_position) * scale));
        up = Y < p;
    }
    // The first press fixes the paging direction; later repeats are compared with it.
    if (!m_latched) {
        m_latched = true;
        m_latchedUp = up;
    }
    if (up != m_latchedUp) {
        // The thumb has passed the press point: paging stops there.
        MouseUp(Button, Shift, X, Y);
        return;
    }
    // The page may overshoot the range, since SetPosition clamps it.
    const int next = up ? m_position + m_pageSize : m_position - m_pageSize;
    if (CanChange(next))
        SetPosition(next);
}

// Repeats the stored press while the button is held, every 100 ms after the longer first delay.
// Without mouse capture the tick does nothing.
void TRzTrackBar::timerTick()
{
    m_timer.SetInterval(100);
    if (!MouseCapture())
        return;
    try {
        MouseDown(mbLeft, TShiftState{}, m_pressPoint.X, m_pressPoint.Y);
    } catch (...) {
        // A throwing event handler would otherwise be called again on the next tick, so repetition
        // stops before the exception travels on.
        m_timer.SetEnabled(false);
        m_timer.SetInterval(200);
        throw;
    }
}

// Without a drag this only updates the hot look; during one it converts the mouse place, corrected
// by the grab offset, into a value.
void TRzTrackBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!m_dragging) {
        m_hotThumb = inThumb(X, Y);
        thumbNow();
        return;
    }
    double fraction;
    if (m_orientation == orHorizontal) {
        const int track = m_trackRect.Right - m_trackRect.Left;
        if (track <= 0)
            return;
        fraction = double(X - m_trackRect.Left - m_dragOffsetX) / track;
    } else {
        const int track = m_trackRect.Bottom - m_trackRect.Top;
        if (track <= 0)
            return;
        fraction = double(m_trackRect.Bottom - Y + m_dragOffsetY) / track;
    }
    // Rounded to the nearest integer, a half to the even neighbour.
    const double value = std::nearbyint(fraction * (double(m_max) - m_min) + m_min);
    // Clamped while still a double, because a mouse far outside the track could give a value that
    // does not fit an int. A fraction of 0.26 over 0 to 10 gives 2.6, hence 3.
    const int next = int(std::clamp(value, double(m_min), double(m_max)));
    if (CanChange(next))
        SetPosition(next);
}

// Ends paging for whichever button is released, but a drag only for the left one. MouseDown also
// calls it to stop its own repeats.
void TRzTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    m_timer.SetEnabled(false);
    m_timer.SetInterval(200);
    m_latched = false;
    if (m_dragging && Button == mbLeft) {
        m_dragging = false;
        SetMouseCapture(false);
        m_hotThumb = false;
        thumbNow();
    }
}

void TRzTrackBar::KeyDown(WORD& Key, TShiftState Shift)
{
    // The inherited call comes first and receives Key by reference; if it changes the key, the
    // switch below acts on the changed one.
    TCustomControl::KeyDown(Key, Shift);
    const bool vertical = m_orientation == orVertical;
    int next = m_position;
    switch (Key) {
    case VK_PRIOR:
        next = m_position + m_pageSize;
        break;
    case VK_NEXT:
        next = m_position - m_pageSize;
        break;
    case VK_HOME:
        // In a vertical bar the maximum is at the top, so Home goes to the maximum and End to the
        // minimum.
        next = vertical ? m_max : m_min;
        break;
    case VK_END:
        next = vertical ? m_min : m_max;
        break;
    case VK_UP:
    case VK_RIGHT:
    case VK_ADD:
        if (m_position < m_max)
            next = m_position + 1;
        break;
    case VK_LEFT:
    case VK_DOWN:
    case VK_SUBTRACT:
        if (m_position > m_min)
            next = m_position - 1;
        break;
    default:
        break;
    }
    // Unhandled keys arrive here with the current position, which SetPosition ignores.
    if (CanChange(next))
        SetPosition(next);
}

void TRzTrackBar::KeyPress(char16_t& Key)
{
    if (m_tabOnEnter && Key == u'\r') {
        // Enter is swallowed and replaced by a posted Tab key press, which moves the focus on like
        // a real one.
        Key = 0;
        PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TCustomControl::KeyPress(Key);
}

void TRzTrackBar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        if (!m_transparent) {
            TCustomControl::Dispatch(Message);
            return;
        }
        // The parent's picture takes the place of the erased background; result 1 tells Windows
        // that erasing is done.
        DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam), true);
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        // Asks for the arrow keys, which dialog navigation would otherwise use to move the focus.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SIZE:
        TCustomControl::Dispatch(Message);
        // Orientation follows the shape at each resize: 35 by 200 becomes vertical, while 200 by
        // 35 or a square is horizontal. The backdrop is marked dirty separately, because
        // SetOrientation returns early when nothing changes although the size did.
        SetOrientation(Height() > Width() ? orVertical : orHorizontal);
        m_backdropDirty = true;
        return;
    case WM_SETCURSOR: {
        POINT cursor{};
        GetCursorPos(&cursor);
        const TPoint at = ScreenToClient(TPoint(cursor.x, cursor.y));
        const HCURSOR shape = m_orientation == orVertical ? m_verticalCursor : m_horizontalCursor;
        // The special cursor shows only over the thumb; if its resource did not load, the
        // inherited handling applies there too.
        if (shape && inThumb(at.X, at.Y)) {
            ::SetCursor(shape);
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        // The focus rectangle is drawn in Paint, so gaining or losing focus needs a repaint.
        Repaint();
        return;
    case CM_ENABLEDCHANGED:
    case CM_PARENTCOLORCHANGED:
    case CM_COLORCHANGED:
        TCustomControl::Dispatch(Message);
        // The backdrop contains the bar's colour and the track, whose fill depends on the enabled
        // state.
        m_backdropDirty = true;
        Invalidate();
        return;
    case CM_DESIGNHITTEST: {
        const TPoint at(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        // Answering 1 lets the form designer pass the mouse to the control, so the thumb can be
        // dragged at design time.
        Message.Result = m_dragging || inThumb(at.X, at.Y) ? 1 : 0;
        return;
    }
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        // During a drag the mouse may leave the control, and the thumb keeps its look until
        // MouseUp.
        if (!m_dragging) {
            m_hotThumb = false;
            thumbNow();
        }
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

const TPropertyTable* TRzTrackBar::PublishedProperties() const
{
    return TransparentPropertyTable<TRzTrackBar>();
}
