/*
 * Draws on a GDI device context through a pen, brush and font that are selected only when a call
 * needs them. A property change drops the object's handle and fires OnChange, which clears a valid
 * flag in the canvas; the next drawing call goes through require(), which fetches the new handle
 * and selects it again. Plain pens and brushes come from a cache shared by the whole process,
 * while a bitmap pattern brush is counted by reference between the brush and the canvas that
 * selected it. The DC's own objects are remembered at the first selection and put back before the
 * canvas lets the DC go, so the DC must still exist at that point.
 */
#include <platform/vcl/TCanvas.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TBitmap.h>

#include <map>
#include <mutex>
#include <tuple>

namespace {

// Indexed by TPenStyle, so the order must follow that enum: psClear is 5 and picks PS_NULL.
constexpr int kPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
// Indexed by TPenMode in the same way: pmCopy is 4 and picks R2_COPYPEN, pmXor is 14 and picks
// R2_XORPEN.
constexpr int kPenModes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,        R2_COPYPEN,  R2_NOTCOPYPEN,
                             R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                             R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};

// Pens and brushes are shared by what they look like, as the controls repaint with a handful of colours: a
// canvas changing its brush back and forth then makes and deletes no GDI objects. The handles live as long
// as the process.
struct HandleCache {
    std::mutex lock;
    std::map<std::tuple<UINT, int, COLORREF>, HGDIOBJ> objects;
};

HandleCache& Cache()
{
    // Never deleted, so the cached handles also stay usable while static objects are destroyed at
    // exit.
    static HandleCache* cache = new HandleCache;
    return *cache;
}

// `make` runs with the cache locked and must not call Shared itself: the mutex is not recursive.
template<typename Make>
HGDIOBJ Shared(UINT kind, UINT style, int width, COLORREF color, Make make)
{
    HandleCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    // The kind takes the low byte and the style the bits above it, so a psDot pen (OBJ_PEN 1,
    // style 2) has 0x201 and cannot collide with a brush. A new entry starts as null; if `make`
    // fails it stays null and the next request tries again.
    HGDIOBJ& object = cache.objects[{kind | (style << 8), width, color}];
    if (!object)
        object = make();
    return object;
}

} // namespace

TPen::~TPen() = default;

// Writes the fields directly and calls changed() once, so the owner gets one notification instead
// of one per property. OnChange itself is not copied.
void TPen::Assign(TPersistent* source)
{
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        m_color = pen->m_color;
        m_width = pen->m_width;
        m_style = pen->m_style;
        m_mode = pen->m_mode;
        changed();
        return;
    }
    TPersistent::Assign(source);
}

void TPen::SetColor(TColor color)
{
    if (color != m_color) {
        m_color = color;
        changed();
    }
}

void TPen::SetWidth(int width)
{
    // Negative widths are ignored. Zero is accepted, and CreatePen then gives a line one pixel
    // wide.
    if (width != m_width && width >= 0) {
        m_width = width;
        changed();
    }
}

void TPen::SetStyle(TPenStyle style)
{
    if (style != m_style) {
        m_style = style;
        changed();
    }
}

// The mode is not part of the GDI pen, but it must still invalidate it: the canvas calls SetROP2
// only when it selects the pen again.
void TPen::SetMode(TPenMode mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        changed();
    }
}

HPEN TPen::Handle()
{
    if (!m_handle) {
        const COLORREF color = ColorToRGB(m_color);
        m_handle = static_cast<HPEN>(
            Shared(OBJ_PEN, m_style, m_width, color, [&] { return CreatePen(kPenStyles[m_style], m_width, color); }));
    }
    return m_handle;
}

void TPen::changed()
{
    // Only forgotten, not deleted: the cache owns the handle and other pens may be using it.
    m_handle = nullptr;
    if (OnChange)
        OnChange(this);
}

TBrush::~TBrush() = default;

void TBrush::Assign(TPersistent* source)
{
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        m_color = brush->m_color;
        m_style = brush->m_style;
        // Copies the pointer, not the picture: both brushes now depend on the same bitmap staying
        // alive.
        m_bitmap = brush->m_bitmap;
        changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBrush::SetColor(TColor color)
{
    // A clear brush goes on even when the colour is the same: SetColor(clWhite) on a white bsClear
    // brush has to make it solid.
    if (color == m_color && m_style != bsClear)
        return;
    m_color = color;
    // A colour makes a clear brush solid again, as callers that set Color after bsClear expect.
    if (m_style == bsClear)
        m_style = bsSolid;
    changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style != m_style) {
        m_style = style;
        changed();
    }
}

void TBrush::SetBitmap(TBitmap* bitmap)
{
    if (bitmap != m_bitmap) {
        m_bitmap = bitmap;
        changed();
    }
}

HBRUSH TBrush::Handle()
{
    if (!m_handle && m_bitmap) {
        // The deleter tests for null because shared_ptr also runs it for a null pointer given with
        // a deleter. On failure m_handle stays null, so a later call tries again.
        m_pattern = SharedBrush(CreatePatternBrush(m_bitmap->Handle()), [](HBRUSH brush) {
            if (brush)
                DeleteObject(brush);
        });
        if (!m_pattern.get())
            throw EOutOfResources(u"Out of system resources");
        m_handle = m_pattern.get();
    }
    if (!m_handle) {
        LOGBRUSH brush{};
        brush.lbColor = ColorToRGB(m_color);
        if (m_style == bsSolid) {
            brush.lbStyle = BS_SOLID;
        } else if (m_style == bsClear) {
            brush.lbStyle = BS_NULL;
        } else {
            brush.lbStyle = BS_HATCHED;
            // Relies on the hatched styles being in the order of the HS_ constants: bsHorizontal
            // gives 0 (HS_HORIZONTAL), bsDiagCross gives 7 - 2 = 5 (HS_DIAGCROSS).
            brush.lbHatch = ULONG_PTR(m_style - bsHorizontal);
        }
        m_handle = static_cast<HBRUSH>(
            Shared(OBJ_BRUSH, m_style, 0, brush.lbColor, [&] { return CreateBrushIndirect(&brush); }));
    }
    return m_handle;
}

void TBrush::changed()
{
    m_handle = nullptr;
    // Gives up only the brush's own reference; a canvas with the pattern still selected keeps it
    // alive through m_selectedPattern.
    m_pattern.reset();
    if (OnChange)
        OnChange(this);
}

TCanvas::TCanvas()
{
    // These handlers are the only link from a changed object back to the canvas. Replacing one
    // from outside would leave the old object selected in the DC.
    m_pen.OnChange = [this](TObject*) { m_state.Exclude(penValid); };
    m_brush.OnChange = [this](TObject*) { m_state.Exclude(brushValid); };
    m_font.OnChange = [this](TObject*) { m_state.Exclude(fontValid); };
}

TCanvas::~TCanvas()
{
    DeselectObjects();
}

HDC TCanvas::Handle()
{
    // Callers draw on the handle directly (DrawText), so it comes with the canvas's objects selected.
    require({penValid, brushValid, fontValid});
    return m_handle;
}

void TCanvas::SetHandle(HDC hdc)
{
    // The same handle keeps the current selection state, so set null before releasing a DC whose
    // handle value might come back for a new one.
    if (hdc == m_handle)
        return;
    DeselectObjects();
    m_handle = hdc;
}

// The old objects go back in before m_selectedPattern is released, as GDI does not delete a brush
// that is still selected. Clearing m_state makes the next DC get a full selection.
void TCanvas::DeselectObjects()
{
    if (m_handle) {
        if (m_oldPen)
            SelectObject(m_handle, m_oldPen);
        if (m_oldBrush)
            SelectObject(m_handle, m_oldBrush);
        if (m_oldFont)
            SelectObject(m_handle, m_oldFont);
    }
    m_oldPen = m_oldBrush = m_oldFont = nullptr;
    m_selectedPattern.reset();
    m_state = {};
}

// Selects those of the requested objects that are not valid yet. m_handle is private, so a
// CreateHandle override has to deliver its DC through SetHandle.
void TCanvas::require(Set<StateItem> state)
{
    if (!m_handle)
        CreateHandle();
    if (!m_handle)
        throw EInvalidOperation(u"Canvas does not allow drawing");
    const HDC hdc = m_handle;
    if (state.Contains(penValid) && !m_state.Contains(penValid)) {
        const HGDIOBJ old = SelectObject(hdc, m_pen.Handle());
        // Only the first object replaced belongs to the DC; later ones are the canvas's own
        // earlier pens and must not overwrite it.
        if (!m_oldPen)
            m_oldPen = old;
        SetROP2(hdc, kPenModes[m_pen.Mode()]);
        m_state.Include(penValid);
    }
    if (state.Contains(brushValid) && !m_state.Contains(brushValid)) {
        const HGDIOBJ old = SelectObject(hdc, m_brush.Handle());
        if (!m_oldBrush)
            m_oldBrush = old;
        // Assigned after SelectObject, so a previous pattern brush is freed only once it is out of
        // the DC.
        m_selectedPattern = m_brush.m_pattern;
        // The brush also sets the background for text and for the gaps in dashed lines, which is
        // why line and text calls ask for brushValid too.
        SetBkColor(hdc, ColorToRGB(m_brush.Color()));
        SetBkMode(hdc, m_brush.Style() == bsSolid ? OPAQUE : TRANSPARENT);
        m_state.Include(brushValid);
    }
    if (state.Contains(fontValid) && !m_state.Contains(fontValid)) {
        const HGDIOBJ old = SelectObject(hdc, m_font.Handle());
        if (!m_oldFont)
            m_oldFont = old;
        SetTextColor(hdc, ColorToRGB(m_font.Color()));
        m_state.Include(fontValid);
    }
}

void TCanvas::changed()
{
    if (OnChange)
        OnChange(this);
}

TPoint TCanvas::PenPos()
{
    POINT point{};
    GetCurrentPositionEx(Handle(), &point);
    return point;
}

TColor TCanvas::Pixels(int x, int y)
{
    return TColor(GetPixel(Handle(), x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    SetPixel(Handle(), x, y, ColorToRGB(color));
    changed();
}

TRect TCanvas::ClipRect()
{
    RECT rect{};
    GetClipBox(Handle(), &rect);
    return rect;
}

void TCanvas::MoveTo(int x, int y)
{
    MoveToEx(Handle(), x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    require({penValid, brushValid});
    ::LineTo(m_handle, x, y);
    changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    // The cast below needs TPoint to have the same memory layout as POINT.
    require({penValid, brushValid});
    ::Polyline(m_handle, reinterpret_cast<const POINT*>(points.data()), int(points.size()));
    changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    require({penValid, brushValid});
    ::Polygon(m_handle, reinterpret_cast<const POINT*>(points.data()), int(points.size()));
    changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    require({penValid, brushValid});
    ::Rectangle(m_handle, left, top, right, bottom);
    changed();
}

void TCanvas::FillRect(const TRect& rect)
{
    require({brushValid});
    const RECT r = rect;
    ::FillRect(m_handle, &r, m_brush.Handle());
    changed();
}

void TCanvas::FrameRect(const TRect& rect)
{
    require({brushValid});
    const RECT r = rect;
    ::FrameRect(m_handle, &r, m_brush.Handle());
    changed();
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    // GDI draws the focus rectangle by XOR, so a second call with the same rectangle removes it.
    require({brushValid});
    const RECT r = rect;
    ::DrawFocusRect(m_handle, &r);
    changed();
}

void TCanvas::TextOut(int x, int y, const String& text)
{
    require({fontValid, brushValid});
    ExtTextOutW(m_handle, x, y, 0, nullptr, text.c_str(), UINT(text.size()), nullptr);
    changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const String& text)
{
    require({fontValid, brushValid});
    const RECT r = rect;
    UINT options = ETO_CLIPPED;
    // ETO_OPAQUE fills the whole rectangle with the background colour, so a hatched brush gives a
    // plain fill in its colour here.
    if (m_brush.Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutW(m_handle, x, y, options, &r, text.c_str(), UINT(text.size()), nullptr);
    changed();
}

SIZE TCanvas::TextExtent(const String& text)
{
    require({fontValid});
    SIZE size{};
    GetTextExtentPoint32W(m_handle, text.c_str(), int(text.size()), &size);
    return size;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    // A null or empty graphic draws nothing and does not fire OnChange.
    if (graphic && !graphic->Empty()) {
        graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
        changed();
    }
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic && !graphic->Empty()) {
        graphic->Draw(this, rect);
        changed();
    }
}

void TCanvas::CopyRect(const TRect& dest_rect, TCanvas* source, const TRect& source_rect)
{
    StretchBlt(Handle(), dest_rect.Left, dest_rect.Top, dest_rect.Width(), dest_rect.Height(), source->Handle(),
               source_rect.Left, source_rect.Top, source_rect.Width(), source_rect.Height(), m_copyMode);
    changed();
}

void TCanvas::BrushCopy(const TRect& dest_rect, TBitmap* bitmap, const TRect& source_rect, TColor color)
{
    if (!bitmap || bitmap->Empty())
        return;
    require({brushValid});
    const HDC source = bitmap->Canvas()->Handle();
    const int width = source_rect.Width();
    const int height = source_rect.Height();
    // The mask is 1 where the bitmap has `color`: a colour-to-monochrome copy by the source's background.
    const HBITMAP mask_bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    const HDC mask = CreateCompatibleDC(nullptr);
    const HGDIOBJ old_mask = SelectObject(mask, mask_bitmap);
    // Put back right after the copy, because the bitmap's canvas still counts its brush state as
    // valid and would not set the colour again.
    const COLORREF source_back = SetBkColor(source, ColorToRGB(color));
    BitBlt(mask, 0, 0, width, height, source, source_rect.Left, source_rect.Top, SRCCOPY);
    SetBkColor(source, source_back);

    StretchBlt(m_handle, dest_rect.Left, dest_rect.Top, dest_rect.Width(), dest_rect.Height(), source, source_rect.Left,
               source_rect.Top, width, height, SRCCOPY);
    // The brush where the mask is 1, the copy where it is 0 (raster operation "DSPDxax").
    const COLORREF text = SetTextColor(m_handle, RGB(0, 0, 0));
    // Stretching the 1-bit mask turns 0 into the text colour and 1 into the background colour, so
    // black and white give all-zero and all-one source bits. The operation is D ^ (S & (P ^ D)):
    // with S = 1 it yields the brush P, with S = 0 it leaves D. The mask is read from (0, 0), as
    // it holds only the source rectangle.
    const COLORREF back = SetBkColor(m_handle, RGB(255, 255, 255));
    StretchBlt(m_handle, dest_rect.Left, dest_rect.Top, dest_rect.Width(), dest_rect.Height(), mask, 0, 0, width,
               height, 0x00E20746);
    SetTextColor(m_handle, text);
    SetBkColor(m_handle, back);

    // The mask bitmap has to leave its DC before it can be deleted.
    SelectObject(mask, old_mask);
    DeleteDC(mask);
    DeleteObject(mask_bitmap);
    changed();
}

// Recursive, so a thread may lock again as long as each Lock has its Unlock. The drawing methods
// do not lock by themselves.
void TCanvas::Lock()
{
    m_lock.lock();
}

void TCanvas::Unlock()
{
    m_lock.unlock();
}

TCanvasPaint::TCanvasPaint(TCanvas& canvas, HDC dc) : m_canvas(canvas)
{
    // Locked before the DC is set, so a thread drawing under Lock does not have its DC swapped
    // midway.
    m_canvas.Lock();
    m_canvas.SetHandle(dc);
}

TCanvasPaint::~TCanvasPaint()
{
    // Deselects while the lock is held and the DC still exists, so the DC must outlive this
    // object. The canvas ends up without a DC, whatever it had before.
    m_canvas.SetHandle(nullptr);
    m_canvas.Unlock();
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor top_color, TColor bottom_color, int width)
{
    canvas->Pen()->SetWidth(1);
    // Polyline draws on the coordinates themselves, while Right and Bottom lie one past the
    // rectangle. With (0, 0, 10, 10) and width 1 the ring runs from 0 to 9, and the rectangle
    // comes back as (1, 1, 9, 9).
    --rect.Bottom;
    --rect.Right;
    for (; width > 0; --width) {
        canvas->Pen()->SetColor(top_color);
        canvas->Polyline({TPoint(rect.Left, rect.Bottom), TPoint(rect.Left, rect.Top), TPoint(rect.Right, rect.Top)});
        canvas->Pen()->SetColor(bottom_color);
        // Polyline leaves out its last point, so ending at Left - 1 is what paints the bottom-left
        // corner, in `bottom_color`.
        canvas->Polyline(
            {TPoint(rect.Right, rect.Top), TPoint(rect.Right, rect.Bottom), TPoint(rect.Left - 1, rect.Bottom)});
        rect = TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    }
    ++rect.Bottom;
    ++rect.Right;
}
