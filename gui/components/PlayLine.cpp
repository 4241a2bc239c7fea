/*
 * Keeps the tick and both segment ends twice, as 64-bit values and as pixel columns, and draws
 * from the pixels. The value setters clamp, convert with ValueToPixel, redraw and raise events; a
 * drag goes the other way, clamping the pixel and reading the value back through PixelToValue.
 * Skin pictures become GDI+ bitmaps whose sizes drive Layout, so conversion has to come before
 * Layout, and Layout before the conversions between value and pixel mean anything. Redraw also
 * moves the rectangles that the mouse handlers test. Until CreateWnd has finished, Redraw returns
 * without drawing.
 */
#include "PlayLine.h"

#include "CommUnt.h"

#include <platform/gdi/Paint.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Messages.h>

#include <algorithm>
#include <cmath>

using GDIPOBJ01::TGPBitmap;
using GDIPOBJ01::TGPGraphics;
using GDIPOBJ01::TGPImageAttributes;
using GDIPOBJ01::TGPPen;
using GDIPOBJ01::TGPSolidBrush;

namespace {

constexpr uint32_t kStartCutPenColor = 0xFF32654Cu;
constexpr uint32_t kEndCutPenColor = 0xFF65324Bu;
// Starting key colour of both cut pictures, given as a TColor; SetKey turns it into the opaque
// ARGB form.
constexpr TColor kCutTransparency = 15198183;
constexpr int kCutLineTop = 15;
constexpr int kCutLineBottom = 20;

// ColorToRGB comes first because a TColor may name a system colour, which has no channel values
// until it is resolved.
uint32_t OpaqueArgb(TColor color)
{
    return ColorToARGB(ColorToRGB(color));
}

// TColor holds red in its lowest byte where ARGB holds blue, so the two channels change places.
TColor ColorOfArgb(uint32_t argb)
{
    return static_cast<TColor>(SwapRedBlue(argb));
}

// The right and bottom edges are outside: X = 10 with Width = 5 holds 10 to 14. A part without a
// picture has a 0 by 0 rectangle and so can't be hit.
bool Holds(const Gdiplus::Rect& rect, int x, int y)
{
    return x >= rect.X && x < rect.X + rect.Width && y >= rect.Y && y < rect.Y + rect.Height;
}

// Nearest integer, ties to even (the floating-point default rounding).
int64_t Nearest(double value)
{
    // For example 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

} // namespace

// Builds the brushes, pens and image attributes that need no window, so colours and keys can be
// set before CreateWnd runs.
TPlayLine::TPlayLine(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(Left(), Top(), 400, 40);
    m_bgBrush = std::make_unique<TGPSolidBrush>(OpaqueArgb(m_bgColor));
    m_startCutPen = std::make_unique<TGPPen>(kStartCutPenColor, 1.0f);
    m_endCutPen = std::make_unique<TGPPen>(kEndCutPenColor, 1.0f);
    m_leftBrush = std::make_unique<TGPSolidBrush>(m_leftBrushColor);
    m_rightBrush = std::make_unique<TGPSolidBrush>(m_rightBrushColor);
    // The matrix starts as all zeros, so ones on the diagonal make it the identity, which leaves
    // colours unchanged.
    for (int i = 0; i < 5; ++i)
        m_colorMatrix.m[i][i] = 1.0f;
    // Row and column 3 scale alpha: an opaque 255 is drawn as 204, letting the track show through
    // the markers.
    m_colorMatrix.m[3][3] = 0.8f;
    // The tick's attributes are left out of this list, so the tick is drawn with the alpha of its
    // own picture.
    for (TGPImageAttributes* attributes :
         {&m_segStartAttributes, &m_segEndAttributes, &m_startCutAttributes, &m_endCutAttributes})
        attributes->SetColorMatrix(m_colorMatrix);
    SetTickTransparency(clBlack);
    SetSegStartTransparency(clBlack);
    SetSegEndTransparency(clBlack);
    SetStartCutTransparency(kCutTransparency);
    SetEndCutTransparency(kCutTransparency);
}

// When DestroyWnd has run before, m_windowDC is already null and no second ReleaseDC is made.
TPlayLine::~TPlayLine()
{
    ReleaseWindowGraphics();
}

// The graphics object was made on the DC, so it goes before the DC is given back. Clearing
// m_windowCreated first makes a later Redraw return early instead of using the missing graphics.
// The back buffer stays until MakeBackBuffer replaces it.
void TPlayLine::ReleaseWindowGraphics()
{
    m_windowCreated = false;
    m_windowGraphics.reset();
    if (m_windowDC)
        ReleaseDC(m_windowDCOwner, m_windowDC);
    m_windowDC = nullptr;
    m_windowDCOwner = nullptr;
}

// Lifts the position when it falls below the new minimum: position 20 with SetMin(50) becomes 50.
// It raises no event and computes no pixels; those come with the position and segment setters.
void TPlayLine::SetMin(int64_t value)
{
    m_min = value;
    if (m_position < m_min)
        m_position = m_min;
}

// Limits the value to the range and then to the segment, so the segment decides. With range 1 to
// 1000 and segment 200 to 800, a request for 5000 is clamped to 1000 and then set to 800. The
// early return compares the unclamped request, so repeating 5000 raises the events again, while
// asking for 800 does nothing.
void TPlayLine::SetPosition(int64_t value)
{
    if (value == m_position)
        return;
    // std::clamp needs its low bound not above its high one, and m_min and m_max are set one at a
    // time, so they may be out of order for a while.
    m_position = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    if (value < m_segStartPos)
        m_position = m_segStartPos;
    if (value > m_segEndPos)
        m_position = m_segEndPos;
    m_tickX = ValueToPixel(m_position);
    Redraw();
    DoTickChange();
    DoChange();
}

// The check against the segment end comes last and wins over the minimum. A tick left of the new
// start is pushed along: start 300 with the position at 250 moves it to 300, raising OnTickChange
// and OnChange before OnStartChange and a second OnChange.
void TPlayLine::SetSegStartPos(int64_t value)
{
    if (value < m_min)
        value = m_min;
    if (value > m_segEndPos)
        value = m_segEndPos;
    // Stored before SetPosition runs, so that the handlers it calls already read the new start.
    m_segStartPos = value;
    if (m_position < value)
        SetPosition(value);
    m_segStartX = ValueToPixel(value);
    Redraw();
    DoStartChange();
    DoChange();
}

// Mirror of SetSegStartPos: the end can't pass the start, and a tick to the right of the new end
// is pulled back to it, with its own events first.
void TPlayLine::SetSegEndPos(int64_t value)
{
    if (value > m_max)
        value = m_max;
    if (value < m_segStartPos)
        value = m_segStartPos;
    m_segEndPos = value;
    if (m_position > value)
        SetPosition(value);
    m_segEndX = ValueToPixel(value);
    Redraw();
    DoEndChange();
    DoChange();
}

// Hiding and showing both send the segment back to m_min and m_max. SetPosition obeys the segment
// even while it is hidden, so an old trim would otherwise go on limiting the tick. The events of
// both setters are raised.
void TPlayLine::SetShowSegment(bool value)
{
    m_showSegment = value;
    SetSegStartPos(m_min);
    SetSegEndPos(m_max);
    Redraw();
}

void TPlayLine::SetShowCut(bool value)
{
    m_showCut = value;
    Redraw();
}

void TPlayLine::SetBGColor(TColor value)
{
    m_bgColor = value;
    m_bgBrush->SetColor(OpaqueArgb(value));
}

// The rectangle is updated directly, so drawing and hit tests follow without a Layout; the window
// shows it at the next Redraw.
void TPlayLine::SetTrackOffsetY(int value)
{
    m_trackOffsetY = value;
    m_trackRect.Y = value;
}

void TPlayLine::SetMarginOffsetX(int value)
{
    m_marginOffsetX = value;
    Layout();
    Redraw();
}

// The value goes to the brush as ARGB without conversion, unlike BGColor, so its alpha sets how
// strongly the track is shaded.
void TPlayLine::SetLeftBrushColor(uint32_t value)
{
    m_leftBrushColor = value;
    m_leftBrush = std::make_unique<TGPSolidBrush>(value);
}

void TPlayLine::SetRightBrushColor(uint32_t value)
{
    m_rightBrushColor = value;
    m_rightBrush = std::make_unique<TGPSolidBrush>(value);
}

// The keys are kept as opaque ARGB, the form the attributes take; the getters give back the TColor.
void TPlayLine::SetKey(uint32_t& key, GDIPOBJ01::TGPImageAttributes& attributes, TColor value)
{
    // The low and high ends of the key range are the same, so one exact colour turns transparent
    // and near shades are still drawn.
    key = OpaqueArgb(value);
    attributes.SetColorKey(key, key);
}

// clang-format off
TColor TPlayLine::StartCutTransparency() const { return ColorOfArgb(m_startCutKey); }
TColor TPlayLine::EndCutTransparency() const { return ColorOfArgb(m_endCutKey); }
TColor TPlayLine::SegStartTransparency() const { return ColorOfArgb(m_segStartKey); }
TColor TPlayLine::SegEndTransparency() const { return ColorOfArgb(m_segEndKey); }
TColor TPlayLine::TickTransparency() const { return ColorOfArgb(m_tickKey); }
// These setters change the attributes alone; the new key shows at the next Redraw.
void TPlayLine::SetStartCutTransparency(TColor value) { SetKey(m_startCutKey, m_startCutAttributes, value); }
void TPlayLine::SetEndCutTransparency(TColor value) { SetKey(m_endCutKey, m_endCutAttributes, value); }
void TPlayLine::SetSegStartTransparency(TColor value) { SetKey(m_segStartKey, m_segStartAttributes, value); }
void TPlayLine::SetSegEndTransparency(TColor value) { SetKey(m_segEndKey, m_segEndAttributes, value); }
void TPlayLine::SetTickTransparency(TColor value) { SetKey(m_tickKey, m_tickAttributes, value); }
// clang-format on

void TPlayLine::SetSkinPicture(SkinPicture& slot, TPicture* value)
{
    slot.picture.Assign(value);
    ConvertPicture(slot);
    // A skin applied to a form whose windows exist comes after CreateWnd laid the bar out: the parts take their
    // sizes from the pictures now, as after a resize.
    if (m_windowCreated) {
        Layout();
        Redraw();
    }
}

// Draws the graphic, whatever its format, into a plain VCL bitmap and makes the GDI+ bitmap from
// that one's handle.
void TPlayLine::ConvertPicture(SkinPicture& slot)
{
    TGraphic* graphic = slot.picture.Graphic();
    if (!graphic || graphic->Empty()) {
        // An emptied slot draws nothing, rather than the picture it held before.
        slot.bitmap.reset();
        return;
    }
    TBitmap copy;
    copy.SetSize(graphic->Width(), graphic->Height());
    copy.Canvas()->Draw(0, 0, graphic);
    // ReleaseHandle takes the handle away from copy, so copy's destructor won't free it and this
    // method has to, once the GDI+ bitmap exists.
    const HBITMAP handle = copy.ReleaseHandle();
    slot.bitmap = std::make_unique<TGPBitmap>(handle, nullptr);
    DeleteObject(handle);
}

// Counts the start marker's width for both ends. With Width 400, a marker of 10 and a margin of 5
// the track is 400 - 20 - 10 = 370 wide. Its right edge meets the end marker in Layout when both
// marker pictures are equally wide.
int TPlayLine::TrackWidth() const
{
    // A bar narrower than its two markers has no track, never a negative one.
    return std::max(0, Width() - 2 * m_segStartWidth - 2 * m_marginOffsetX);
}

// A slot without a bitmap measures 0 by 0, which keeps the sums in Layout valid when a skin leaves
// a part out.
void TPlayLine::MeasurePictures()
{
    const auto measure = [](SkinPicture& slot, int& width, int& height) {
        width = slot.bitmap ? static_cast<int>(slot.bitmap->GetWidth()) : 0;
        height = slot.bitmap ? static_cast<int>(slot.bitmap->GetHeight()) : 0;
    };
    int unused_width = 0;
    // The normal picture sets the tick's size for every state, so the pressed, hot and disabled
    // ones should match it or the hit area will differ from what is drawn.
    measure(m_tickUp, m_tickWidth, m_tickHeight);
    measure(m_segmentStart, m_segStartWidth, m_segStartHeight);
    measure(m_segmentEnd, m_segEndWidth, m_segEndHeight);
    measure(m_startCut, m_startCutWidth, m_startCutHeight);
    measure(m_endCut, m_endCutWidth, m_endCutHeight);
    measure(m_track, unused_width, m_trackHeight);
    m_trackOffsetX = m_segStartWidth;
}

// Measures first because each rectangle is built from picture sizes, and places the markers before
// the cuts that line up with them. The tick goes to the left end and the segment pixels to both
// ends of the track; the stored values are not touched.
void TPlayLine::Layout()
{
    MeasurePictures();
    m_segStartRect = Gdiplus::Rect(m_marginOffsetX, m_segOffsetY, m_segStartWidth, m_segStartHeight);
    m_trackRect = Gdiplus::Rect(m_marginOffsetX + m_segStartWidth, m_trackOffsetY, TrackWidth(), m_trackHeight);
    // X is carried over because Redraw derives it from m_tickX.
    m_tickRect = Gdiplus::Rect(m_tickRect.X, m_tickOffsetY, m_tickWidth, m_tickHeight);
    m_segEndRect =
        Gdiplus::Rect(Width() - m_segEndWidth - m_marginOffsetX, m_segOffsetY, m_segEndWidth, m_segEndHeight);
    m_startCutRect = Gdiplus::Rect(m_segStartRect.X + m_segStartRect.Width - m_startCutWidth, kCutOffsetY,
                                   m_startCutWidth, m_startCutHeight);
    m_endCutRect = Gdiplus::Rect(m_segEndRect.X, kCutOffsetY, m_endCutWidth, m_endCutHeight);
    m_tickX = m_marginOffsetX + m_segStartWidth + m_tickWidth / 2;
    m_segStartX = m_trackRect.X;
    m_segEndX = m_trackRect.X + m_trackRect.Width;
}

// With the track at X = 15, 370 wide, no offsets and a range of 1 to 1000, pixel 200 is half way:
// 0.5 * 999 + 1 = 500.5, rounded to 500. The result isn't clamped, so callers limit X to the track
// first.
int64_t TPlayLine::PixelToValue(int X) const
{
    const int usable = m_trackRect.Width - m_trackLeftOffset - m_trackRightOffset;
    if (usable <= 0)
        return m_min;
    const double fraction = static_cast<double>(X - m_trackRect.X - m_trackLeftOffset) / usable;
    return Nearest(fraction * static_cast<double>(m_max - m_min) + static_cast<double>(m_min));
}

// Inverse of PixelToValue up to rounding: in the same layout value 500 gives 499 * 370 / 999 + 15
// = 199.8, so pixel 200.
int TPlayLine::ValueToPixel(int64_t V) const
{
    const int left = m_trackRect.X + m_trackLeftOffset;
    if (m_max == m_min)
        return left;
    const int usable = m_trackRect.Width - m_trackLeftOffset - m_trackRightOffset;
    // Multiplying as integers before the division keeps the product exact; the distance from m_min
    // times the usable width has to fit in 64 bits.
    const int64_t product = (V - m_min) * usable;
    return static_cast<int>(Nearest(static_cast<double>(product) / static_cast<double>(m_max - m_min) + left));
}

// The base call comes first because GetDC needs the window. Every slot is converted again, since a
// picture filled through the pointer getters has not passed through SetSkinPicture. The flag is
// set last, so a WM_SIZE or Redraw during creation finds nothing to do.
void TPlayLine::CreateWnd()
{
    TCustomControl::CreateWnd();
    m_windowDCOwner = Handle();
    m_windowDC = GetDC(m_windowDCOwner);
    m_windowGraphics = std::make_unique<TGPGraphics>(m_windowDC);
    for (SkinPicture* slot : {&m_track, &m_tickUp, &m_tickDown, &m_tickHot, &m_tickDisable, &m_segmentStart,
                              &m_segmentEnd, &m_startCut, &m_endCut, &m_bgImage})
        ConvertPicture(*slot);
    MakeBackBuffer();
    Layout();
    m_windowCreated = true;
}

// The DC belongs to the window and is given back while that window still exists.
void TPlayLine::DestroyWnd()
{
    ReleaseWindowGraphics();
    TCustomControl::DestroyWnd();
}

void TPlayLine::WndProc(TMessage& Message)
{
    TCustomControl::WndProc(Message);
    // The base class has handled the message by now, so Width() and Height() are the new size when
    // the buffer is made.
    if (Message.Msg == WM_SIZE && m_windowCreated) {
        MakeBackBuffer();
        Layout();
        Redraw();
    }
}

// The old graphics object draws on the old bitmap, so it is dropped before that bitmap is
// replaced. GDI+ can't make a bitmap with a zero side, hence the minimum of 1 for a collapsed
// control.
void TPlayLine::MakeBackBuffer()
{
    m_backGraphics.reset();
    m_backBuffer = std::make_unique<TGPBitmap>(std::max(1, Width()), std::max(1, Height()));
    m_backGraphics = std::make_unique<TGPGraphics>(m_backBuffer.get());
}

void TPlayLine::Paint()
{
    Redraw();
}

// Source and target have the same size, so the picture isn't scaled, which would blend the key
// colour into its neighbours and leave a fringe.
void TPlayLine::DrawKeyed(TGPGraphics& graphics, SkinPicture& slot, const TGPImageAttributes& keys, int x, int y)
{
    if (!slot.bitmap)
        return;
    const INT width = static_cast<INT>(slot.bitmap->GetWidth());
    const INT height = static_cast<INT>(slot.bitmap->GetHeight());
    graphics.DrawImage(slot.bitmap.get(), Gdiplus::Rect(x, y, width, height), 0, 0, width, height, Gdiplus::UnitPixel,
                       &keys);
}

// Paints from back to front: background, track, tick, then markers, cuts and shading, so a marker
// covers the tick where they meet.
void TPlayLine::Redraw()
{
    if (!m_windowCreated || !m_backGraphics)
        return;
    TGPGraphics& graphics = *m_backGraphics;
    if (m_useBGImage && m_bgImage.bitmap)
        graphics.DrawImage(m_bgImage.bitmap.get(), 0, 0, Width(), Height());
    else
        graphics.FillRectangle(*m_bgBrush, 0, 0, Width(), Height());
    if (m_track.bitmap)
        graphics.DrawImage(m_track.bitmap.get(), m_trackRect);

    // MouseDown and MouseMove test this rectangle, so it has to follow m_tickX here and not just
    // the drawn picture.
    m_tickRect.X = m_tickX - m_tickWidth / 2;
    m_tickRect.Y = m_tickOffsetY;
    // Indexed by TickState, so the order must stay normal, pressed, hot, disabled. A state whose
    // slot is empty draws no tick.
    SkinPicture* const tick_pictures[] = {&m_tickUp, &m_tickDown, &m_tickHot, &m_tickDisable};
    DrawKeyed(graphics, *tick_pictures[m_tickState], m_tickAttributes, m_tickRect.X, m_tickRect.Y);

    if (m_showSegment) {
        const int track_right = m_trackRect.X + m_trackRect.Width;
        // ValueToPixel(m_min) includes m_trackLeftOffset; this case puts the marker of an
        // untrimmed start flush with the margin instead.
        m_segStartRect.X = m_segStartPos == m_min ? m_marginOffsetX : m_segStartX - m_segStartWidth;
        m_segStartRect.Y = m_segOffsetY;
        DrawKeyed(graphics, m_segmentStart, m_segStartAttributes, m_segStartRect.X, m_segStartRect.Y);
        if (m_showCut) {
            m_startCutRect.X = m_segStartX - m_startCutWidth;
            DrawKeyed(graphics, m_startCut, m_startCutAttributes, m_startCutRect.X, kCutOffsetY);
            // The line takes the last column before the segment, as m_segStartX itself is the
            // first kept column.
            graphics.DrawLine(*m_startCutPen, m_segStartX - 1, kCutLineTop, m_segStartX - 1, kCutLineBottom);
            // The shading stops at the marker's left edge. With the track at 15, the start at 115
            // and a marker of 10 it covers 15 to 105, 90 pixels; a start near the track's left
            // edge leaves nothing to fill.
            const int shade_right = m_segStartX - m_segStartWidth;
            if (shade_right > m_trackRect.X)
                graphics.FillRectangle(*m_leftBrush, m_trackRect.X, m_trackRect.Y, shade_right - m_trackRect.X,
                                       m_trackRect.Height);
        }
        m_segEndRect.X = m_segEndPos == m_max ? track_right : m_segEndX;
        m_segEndRect.Y = m_segOffsetY;
        DrawKeyed(graphics, m_segmentEnd, m_segEndAttributes, m_segEndRect.X, m_segEndRect.Y);
        if (m_showCut) {
            m_endCutRect.X = m_segEndX;
            DrawKeyed(graphics, m_endCut, m_endCutAttributes, m_endCutRect.X, kCutOffsetY);
            graphics.DrawLine(*m_endCutPen, m_segEndX, kCutLineTop, m_segEndX, kCutLineBottom);
            // Shading resumes after the end marker: end 300, marker 10 and track right 385 give 75
            // pixels from 310.
            const int shade_left = m_segEndX + m_segEndWidth;
            if (track_right > shade_left)
                graphics.FillRectangle(*m_rightBrush, shade_left, m_trackRect.Y, track_right - shade_left,
                                       m_trackRect.Height);
        }
    }
    m_windowGraphics->DrawImage(m_backBuffer.get(), 0, 0);
}

// Markers are tested before the tick and the tick before the track, so where they overlap the
// marker is grabbed. The grabbed part jumps to the pointer at once, but its value changes with the
// first MouseMove.
void TPlayLine::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    m_mousePressed = true;
    if (!ComponentState().Contains(csDesigning) && CanFocus())
        SetFocus();
    if (Button == mbLeft) {
        if (m_showSegment && Holds(m_segStartRect, X, Y)) {
            m_dragMode = dmSegStart;
            m_segStartState = tsPressed;
            m_segStartX = X;
            m_segStartRect.X = X - m_segStartWidth;
            DoSegStartMouseDown(Button, Shift, X, Y);
        } else if (m_showSegment && Holds(m_segEndRect, X, Y)) {
            m_dragMode = dmSegEnd;
            m_segEndState = tsPressed;
            m_segEndX = X;
            m_segEndRect.X = X;
            DoSegEndMouseDown(Button, Shift, X, Y);
        } else if (m_canDragTick && Holds(m_tickRect, X, Y)) {
            m_dragMode = dmTick;
            m_tickState = tsPressed;
            m_tickX = X;
            m_tickRect.X = X - m_tickWidth / 2;
            DoTickMouseDown(Button, Shift, X, Y);
        } else if (Holds(m_trackRect, X, Y)) {
            // A press on the bare track is just recorded; neither the tick nor the segment moves.
            m_dragMode = dmTrack;
        } else {
            m_dragMode = dmNone;
        }
    }
    Redraw();
}

void TPlayLine::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // The Move methods raise no events themselves, so the part's own event is raised here,
    // followed by OnChange. OnChange also comes for moves with a button down that drag no part.
    if (m_mousePressed) {
        if (m_dragMode == dmTick) {
            MoveTickTo(X);
            DoTickChange();
        } else if (m_dragMode == dmSegStart) {
            MoveSegStartTo(X);
            DoStartChange();
        } else if (m_dragMode == dmSegEnd) {
            MoveSegEndTo(X);
            DoEndChange();
        }
        Redraw();
        DoChange();
        return;
    }
    // Same order as in MouseDown, so the tick lights up only when a press there would not go to a
    // marker.
    if (Holds(m_segStartRect, X, Y)) {
        m_segStartState = tsHot;
        m_segEndState = tsNormal;
        m_tickState = tsNormal;
    } else if (Holds(m_segEndRect, X, Y)) {
        m_segEndState = tsHot;
        m_segStartState = tsNormal;
        m_tickState = tsNormal;
    } else {
        m_tickState = Holds(m_tickRect, X, Y) ? tsHot : tsNormal;
        m_segStartState = tsNormal;
        m_segEndState = tsNormal;
    }
    Redraw();
}

// Clearing m_mousePressed ends the drag, while m_dragMode still tells which part was held and so
// which event to raise.
void TPlayLine::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    m_mousePressed = false;
    if (m_dragMode == dmTick) {
        m_tickState = tsNormal;
        DoTickMouseUp(Button, Shift, X, Y);
    } else if (m_dragMode == dmSegStart) {
        m_segStartState = tsNormal;
        DoSegStartMouseUp(Button, Shift, X, Y);
    } else if (m_dragMode == dmSegEnd) {
        m_segEndState = tsNormal;
        DoSegEndMouseUp(Button, Shift, X, Y);
    }
    Redraw();
}

// The segment limits are applied last and win over the track's: with the track at 15 to 385 and
// the segment at 100 to 300, X = 390 becomes 385 and then 300. The position is written directly,
// since SetPosition would raise events and recompute the pixel.
void TPlayLine::MoveTickTo(int X)
{
    const int low = m_trackRect.X + m_trackLeftOffset;
    const int high = m_trackRect.X + m_trackRect.Width - m_trackRightOffset;
    int x = std::max(low, std::min(X, high));
    x = std::min(x, m_segEndX);
    x = std::max(x, m_segStartX);
    m_tickX = x;
    m_position = PixelToValue(x);
}

// The start stops at the end marker and pushes the tick ahead of it: with the tick at 150 and the
// end at 300, X = 200 puts both start and tick at 200. Start and end may meet, leaving an empty
// segment.
void TPlayLine::MoveSegStartTo(int X)
{
    m_segStartX = std::min(X, m_segEndX);
    if (m_segStartX > m_tickX) {
        m_tickX = m_segStartX;
        m_position = PixelToValue(m_tickX);
    }
    m_segStartX = std::max(m_segStartX, m_trackRect.X);
    m_segStartPos = PixelToValue(m_segStartX);
}

// Mirror of MoveSegStartTo: with the start at 100 and the tick at 150, X = 120 brings both end and
// tick to 120.
void TPlayLine::MoveSegEndTo(int X)
{
    m_segEndX = std::max(X, m_segStartX);
    if (m_segEndX < m_tickX) {
        m_tickX = m_segEndX;
        m_position = PixelToValue(m_tickX);
    }
    m_segEndX = std::min(m_segEndX, m_trackRect.X + m_trackRect.Width);
    m_segEndPos = PixelToValue(m_segEndX);
}

// An unassigned event is skipped, here and in the methods below.
void TPlayLine::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TPlayLine::DoStartChange()
{
    if (OnStartChange)
        OnStartChange(this);
}

void TPlayLine::DoEndChange()
{
    if (OnEndChange)
        OnEndChange(this);
}

void TPlayLine::DoTickChange()
{
    if (OnTickChange)
        OnTickChange(this);
}

// Runs before the Redraw that closes MouseDown, so what a handler changes appears in the same
// drawing.
void TPlayLine::DoTickMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnTickMouseDown)
        OnTickMouseDown(this, Button, Shift, X, Y);
}

// By now m_mousePressed is false and the tick is back to tsNormal, so a handler sees the drag as
// finished.
void TPlayLine::DoTickMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnTickMouseUp)
        OnTickMouseUp(this, Button, Shift, X, Y);
}

void TPlayLine::DoSegStartMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnSegStartMouseDown)
        OnSegStartMouseDown(this, Button, Shift, X, Y);
}

void TPlayLine::DoSegStartMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnSegStartMouseUp)
        OnSegStartMouseUp(this, Button, Shift, X, Y);
}

void TPlayLine::DoSegEndMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnSegendMouseDown)
        OnSegendMouseDown(this, Button, Shift, X, Y);
}

void TPlayLine::DoSegEndMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnSegEndMouseUp)
        OnSegEndMouseUp(this, Button, Shift, X, Y);
}
