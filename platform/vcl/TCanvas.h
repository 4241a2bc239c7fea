// Pens, brushes and the canvas: drawing on a device context with the framework's objects. The canvas selects
// its pen, brush and font into the DC before each call that uses them, and leaves the DC as it found it when
// the handle goes. A canvas is used by one thread at a time; Lock and Unlock let a worker thread draw on a
// bitmap's canvas while the GUI thread waits.
#pragma once

#include <platform/vcl/TFont.h>
#include <platform/vcl/TGraphic.h>

#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class TBitmap;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor,
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TOVARI_EXPORT TPen : public TPersistent {
public:
    ~TPen() override;
    void Assign(TPersistent* source) override;
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Width() const { return m_width; }
    void SetWidth(int width);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return m_mode; }
    void SetMode(TPenMode mode);
    // Shared with every pen that looks the same; never deleted by the caller.
    HPEN Handle();

    TNotifyEvent OnChange;

private:
    void changed();
    TColor m_color = clBlack;
    int m_width = 1;
    TPenStyle m_style = psSolid;
    TPenMode m_mode = pmCopy;
    HPEN m_handle = nullptr;
};

class TOVARI_EXPORT TBrush : public TPersistent {
public:
    ~TBrush() override;
    void Assign(TPersistent* source) override;
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style);
    // A pattern brush of the bitmap's picture as it is when the brush is next used (a 1-bit one paints in the
    // canvas's font and brush colours). The brush does not own the bitmap; null makes Style count again.
    TBitmap* Bitmap() const { return m_bitmap; }
    void SetBitmap(TBitmap* bitmap);
    // Shared with every brush that looks the same, or the brush's own pattern brush; never deleted by the
    // caller.
    HBRUSH Handle();

    TNotifyEvent OnChange;

private:
    friend class TCanvas;
    using SharedBrush = std::shared_ptr<std::remove_pointer_t<HBRUSH>>;
    void changed();
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
    TBitmap* m_bitmap = nullptr;
    HBRUSH m_handle = nullptr;
    // A canvas that selected the pattern brush holds it too, so it is deleted only once deselected.
    SharedBrush m_pattern;
};

class TOVARI_EXPORT TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The DC drawn on, with the canvas's pen, brush and font selected; the canvas does not own it. Setting
    // another one first deselects the canvas's objects. EInvalidOperation when there is none.
    HDC Handle();
    void SetHandle(HDC hdc);
    bool HandleAllocated() const { return m_handle != nullptr; }

    TPen* Pen() { return &m_pen; }
    TBrush* Brush() { return &m_brush; }
    TFont* Font() { return &m_font; }
    DWORD CopyMode() const { return m_copyMode; }
    void SetCopyMode(DWORD rop) { m_copyMode = rop; }

    TPoint PenPos();
    void SetPenPos(const TPoint& point) { MoveTo(point.X, point.Y); }
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    TRect ClipRect();

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void DrawFocusRect(const TRect& rect);
    void TextOut(int x, int y, const String& text);
    // The text clipped to `rect`, its background filled unless the brush is clear.
    void TextRect(const TRect& rect, int x, int y, const String& text);
    SIZE TextExtent(const String& text);
    int TextWidth(const String& text) { return TextExtent(text).cx; }
    int TextHeight(const String& text) { return TextExtent(text).cy; }

    // The picture at (x, y) in its own size, or stretched over `rect`.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    // `source_rect` of `source` stretched over `dest_rect`, with CopyMode.
    void CopyRect(const TRect& dest_rect, TCanvas* source, const TRect& source_rect);
    // `source_rect` of `bitmap` stretched over `dest_rect`, its pixels of `color` painted with the brush.
    void BrushCopy(const TRect& dest_rect, TBitmap* bitmap, const TRect& source_rect, TColor color);

    void Lock();
    void Unlock();

    TNotifyEvent OnChange;

protected:
    // A canvas that makes its DC on need (a control's, a bitmap's) does it here; the base has none to make.
    virtual void CreateHandle() {}
    void DeselectObjects();

private:
    enum StateItem { penValid, brushValid, fontValid };
    void require(Set<StateItem> state);
    void changed();

    HDC m_handle = nullptr;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    Set<StateItem> m_state;
    DWORD m_copyMode = 0x00CC0020; // SRCCOPY
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    TBrush::SharedBrush m_selectedPattern;
    std::recursive_mutex m_lock;
};

// Lends a DC to a canvas for one paint: the canvas is locked meanwhile and lets the DC go (its objects
// deselected) at the end, also when the paint throws.
class TOVARI_EXPORT TCanvasPaint {
public:
    TCanvasPaint(TCanvas& canvas, HDC dc);
    ~TCanvasPaint();
    TCanvasPaint(const TCanvasPaint&) = delete;
    TCanvasPaint& operator=(const TCanvasPaint&) = delete;

private:
    TCanvas& m_canvas;
};

// The classic 3-D frame: `width` rings inside `rect`, top and left in `top_color`, bottom and right in
// `bottom_color`; `rect` comes back inset by the rings.
TOVARI_EXPORT void Frame3D(TCanvas* canvas, TRect& rect, TColor top_color, TColor bottom_color, int width);
