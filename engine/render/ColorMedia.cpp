// Colour items through GDI+ brushes, and the checkered background.
#include <engine/render/ColorMedia.h>

#include <engine/base/LogOnce.h>

#include <cmath>
#include <utility>

using namespace Gdiplus;

namespace {

constexpr ARGB kGridForeground = 0xFFF5F4F3u;
constexpr ARGB kGridBackground = 0xFFD0CCC8u;

LogOnce s_noColorRecord;
CBitMapEx s_ColorMedia;

// The order is part of the record format: FillGradient casts m_Style >> 1 straight to this enum,
// so moving an entry changes the shape of existing items.
enum class Geometry { Horizontal, Vertical, Diagonal, OtherDiagonal, Circle, Rectangle };

// The outline a circular or rectangular gradient runs from, towards its centre.
void AddOutline(GraphicsPath& path, Geometry geometry, int width, int height)
{
    if (geometry == Geometry::Circle) {
        // The diameter is the frame's diagonal, so the circle passes through the corners and the
        // gradient covers the whole frame; a path gradient paints nothing outside its path. For
        // 640 x 480 it is 800, and the ellipse starts at (-80, -160).
        const int diameter = int(std::sqrt(double(width) * width + double(height) * height) + 0.5);
        path.AddEllipse(REAL((width - diameter) / 2), REAL((height - diameter) / 2), REAL(diameter), REAL(diameter));
    } else {
        path.AddRectangle(RectF(0, 0, REAL(width), REAL(height)));
    }
}

// The first point takes the first colour. The default case is OtherDiagonal, from the top right to
// the bottom left; FillGradient handles circles and rectangles before it gets here.
std::pair<PointF, PointF> LineEnds(Geometry geometry, int width, int height)
{
    const REAL w = REAL(width);
    const REAL h = REAL(height);
    switch (geometry) {
    case Geometry::Horizontal:
        return {PointF(0, 0), PointF(w, 0)};
    case Geometry::Vertical:
        return {PointF(0, 0), PointF(0, h)};
    case Geometry::Diagonal:
        return {PointF(0, 0), PointF(w, h)};
    default:
        return {PointF(w, 0), PointF(0, h)};
    }
}

// Colours run first -> last along a line, and from the outline (last) to the centre (first) on a path; a
// middle colour sits halfway on a line and at 0.4 from the outline on a path.
Status FillGradient(Gdiplus::Graphics& graphics, int width, int height, const ColorRec& color, bool three)
{
    // Bit 0 of the style is the direction and the bits above it the shape: style 5 is shape 2
    // (Diagonal) with its colours reversed. The unsigned shift turns a negative style into a huge
    // shape, which the range check below refuses along with styles above 11.
    const UINT shape = UINT(color.m_Style) >> 1;
    if (shape > 5)
        return InvalidParameter;
    const auto geometry = static_cast<Geometry>(shape);
    Color first(color.m_Color1);
    // With three colours m_Color2 becomes the middle one, so the far end comes from m_Color3.
    Color last(three ? color.m_Color3 : color.m_Color2);
    const Color middle(color.m_Color2);
    // Only the ends trade places; the middle colour keeps its position, which on a path stays
    // nearer the outline than the centre.
    if (color.m_Style & 1)
        std::swap(first, last);
    const RectF area(0, 0, REAL(width), REAL(height));
    if (geometry == Geometry::Circle || geometry == Geometry::Rectangle) {
        GraphicsPath path;
        AddOutline(path, geometry, width, height);
        PathGradientBrush brush(&path);
        if (three) {
            // Position 0 of a path gradient is its outline and 1 its centre, so this array runs
            // the opposite way to the one for lines below.
            const Color colors[] = {last, middle, first};
            const REAL positions[] = {0.0f, 0.4f, 1.0f};
            brush.SetInterpolationColors(colors, positions, 3);
        } else {
            brush.SetCenterColor(first);
            // A single surround colour applies to the whole outline; GDI+ takes the count by
            // pointer because it also writes back how many it used.
            INT count = 1;
            brush.SetSurroundColors(&last, &count);
        }
        // The brush keeps a failure from its construction or from setting its colours, so one
        // check here covers both.
        if (const Status status = brush.GetLastStatus(); status != Ok)
            return status;
        return graphics.FillRectangle(&brush, area);
    }
    const auto [start, end] = LineEnds(geometry, width, height);
    // The two end colours given here hold for a two-colour gradient; for three colours the
    // interpolation table replaces them.
    LinearGradientBrush brush(start, end, first, last);
    if (three) {
        const Color colors[] = {first, middle, last};
        const REAL positions[] = {0.0f, 0.5f, 1.0f};
        brush.SetInterpolationColors(colors, positions, 3);
    }
    if (const Status status = brush.GetLastStatus(); status != Ok)
        return status;
    return graphics.FillRectangle(&brush, area);
}

} // namespace

HRESULT DrawColorRec(ColorRec* color, CBitMapEx* bitmap, int type)
{
    // Tested before the bitmap and the record, so a blank item succeeds even when both are null.
    if (type == kMediaBlank)
        return 0;
    if (type < kMediaColor || type > kMediaGradient3 || !bitmap)
        return E_FAIL;
    if (!color) {
        s_noColorRecord("WARNING: a colour item without its colour record is not drawn");
        return E_FAIL;
    }
    if (type == kMediaColor)
        return bitmap->ClearImage(color->m_Color1) == Ok ? 0 : E_FAIL;
    // Gradient colours may be translucent and are filled over what is there, so earlier pixels
    // would show through without this clear.
    if (bitmap->ClearImage(0) != Ok)
        return E_FAIL;
    return DrawColorMediaEx2(bitmap, type, color) == Ok ? 0 : E_FAIL;
}

Status DrawColorMediaEx(Gdiplus::Graphics* graphics, int width, int height, int type, ColorRec* color)
{
    if (!graphics)
        return InvalidParameter;
    if (type < kMediaColor || type > kMediaGradient3)
        return InvalidParameter;
    if (!color) {
        s_noColorRecord("WARNING: a colour item without its colour record is not drawn");
        return InvalidParameter;
    }
    if (type == kMediaColor) {
        const SolidBrush brush{Color(color->m_Color1)};
        return graphics->FillRectangle(&brush, RectF(0, 0, REAL(width), REAL(height)));
    }
    return FillGradient(*graphics, width, height, *color, type == kMediaGradient3);
}

Status DrawColorMediaEx2(CBitMapEx* bitmap, int type, ColorRec* color)
{
    if (!bitmap)
        return InvalidParameter;
    return DrawColorMediaEx(bitmap->GetGraphics(), bitmap->Width(), bitmap->Height(), type, color);
}

Status DrawColorMedia(HDC hdc, int width, int height, int type, ColorRec* color)
{
    // A device context that GDI+ cannot use shows up only in the status of the new object, hence
    // the check before drawing.
    Gdiplus::Graphics graphics(hdc);
    if (const Status status = graphics.GetLastStatus(); status != Ok)
        return status;
    return DrawColorMediaEx(&graphics, width, height, type, color);
}

int SaveColorMediaAsPicture(int width, int height, int type, ColorRec* color, const WCHAR* path)
{
    if (!path)
        return 0;
    CBitMapEx picture;
    // JPEG stores no alpha, so the picture is made without an alpha channel too.
    if (picture.Instance(width, height, PixelFormat32bppRGB) != Ok)
        return 0;
    DrawColorMediaEx2(&picture, type, color);
    return picture.SaveToJpegFile(path) == Ok ? 1 : 0;
}

// Must succeed before RedrawColorMedia draws anything; the size given here is the size of each
// redraw until EndDrawColorMedia.
int BeginDrawColorMedia(int width, int height)
{
    return s_ColorMedia.Instance(width, height, PixelFormat32bppRGB) == Ok ? 1 : 0;
}

void EndDrawColorMedia()
{
    s_ColorMedia.UnInstance();
}

void RedrawColorMedia(HDC hdc, int type, ColorRec* color)
{
    // No pixels means that BeginDrawColorMedia has not succeeded or EndDrawColorMedia has already
    // run.
    if (!s_ColorMedia.Bits())
        return;
    // The grid goes first: it paints over the previous item, and it shows through wherever the new
    // item's colours are translucent.
    DrawBackgroundGridEx2(&s_ColorMedia);
    DrawColorMediaEx2(&s_ColorMedia, type, color);
    // Grid and item are put together off screen and reach the window in one draw, so the bare grid
    // does not flash up between them.
    Gdiplus::Graphics graphics(hdc);
    if (graphics.GetLastStatus() == Ok)
        graphics.DrawImage(s_ColorMedia.GetBitmap(), 0, 0);
}

Status DrawBackgroundGrid(HDC hdc, int width, int height)
{
    Gdiplus::Graphics graphics(hdc);
    if (const Status status = graphics.GetLastStatus(); status != Ok)
        return status;
    return DrawBackgroundGridEx(&graphics, width, height);
}

Status DrawBackgroundGridEx(Gdiplus::Graphics* graphics, int width, int height)
{
    if (!graphics)
        return InvalidParameter;
    // Both hatch colours are opaque, so the grid replaces whatever the area held before.
    const HatchBrush brush(HatchStyleLargeCheckerBoard, Color(kGridForeground), Color(kGridBackground));
    return graphics->FillRectangle(&brush, RectF(0, 0, REAL(width), REAL(height)));
}

Status DrawBackgroundGridEx2(CBitMapEx* bitmap)
{
    if (!bitmap)
        return InvalidParameter;
    return DrawBackgroundGridEx(bitmap->GetGraphics(), bitmap->Width(), bitmap->Height());
}
