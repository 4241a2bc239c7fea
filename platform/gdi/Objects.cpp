// Pens, brushes, fonts and bitmaps; selecting and deleting objects.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Errors.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace gdi {
namespace {

// Bitmaps beyond this many bytes are refused as too large for memory (1 GiB).
constexpr size_t kMaxBitmapBytes = size_t(1) << 30;

// The stock flag is set before the object enters the handle table. DeleteObject then answers TRUE
// without removing the object, and SelectObject lets a stock bitmap sit in several DCs at once.
HGDIOBJ AddStock(GdiObject object)
{
    object.stock = true;
    return AddObject(std::move(object));
}

// Builds a font record from a zeroed LOGFONTW, so fields not set here stay 0. The face name is cut
// to LF_FACESIZE - 1 characters, which leaves the last element as the terminating zero.
LOGFONTW Logfont(LPCWSTR face, LONG height, LONG weight)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    const size_t length = std::min<size_t>(std::char_traits<char16_t>::length(face), LF_FACESIZE - 1);
    std::copy_n(face, length, font.lfFaceName);
    return font;
}

// Handles of the predefined objects, made together on the first call of Stock(). A slot of
// `objects` that the constructor does not fill stays null, and GetStockObject passes that null on.
struct StockObjects {
    std::array<HGDIOBJ, 20> objects{};
    // One brush for each system colour index from 0 to 30. The loop in the constructor and the
    // range check in GetSysColorBrush both depend on this size.
    std::array<HGDIOBJ, 31> sysColorBrushes{};
    HGDIOBJ defaultBitmap = nullptr;

    StockObjects()
    {
        const auto brush = [](COLORREF color, UINT style = BS_SOLID) {
            GdiObject object;
            object.kind = ObjectKind::Brush;
            object.data = BrushData{style, color, 0, nullptr};
            return AddStock(std::move(object));
        };
        const auto pen = [](COLORREF color, UINT style = PS_SOLID) {
            GdiObject object;
            object.kind = ObjectKind::Pen;
            object.data = PenData{style, 1, color};
            return AddStock(std::move(object));
        };
        const auto font = [](LOGFONTW logfont) {
            GdiObject object;
            object.kind = ObjectKind::Font;
            object.data = FontData{logfont};
            return AddStock(std::move(object));
        };
        objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = brush(0, BS_NULL);
        objects[WHITE_PEN] = pen(RGB(255, 255, 255));
        objects[BLACK_PEN] = pen(RGB(0, 0, 0));
        objects[NULL_PEN] = pen(0, PS_NULL);
        // A negative height asks for a character height and a positive one for a cell height, so
        // -13 and the 16 of the system font are measured differently.
        objects[OEM_FIXED_FONT] = font(Logfont(u"Courier New", -13, FW_NORMAL));
        // The fixed fonts share one handle, so selecting any of the three indexes selects the same
        // object.
        objects[ANSI_FIXED_FONT] = objects[OEM_FIXED_FONT];
        objects[SYSTEM_FIXED_FONT] = objects[OEM_FIXED_FONT];
        objects[ANSI_VAR_FONT] = font(Logfont(u"MS Sans Serif", -11, FW_NORMAL));
        objects[SYSTEM_FONT] = font(Logfont(u"System", 16, FW_BOLD));
        objects[DEVICE_DEFAULT_FONT] = objects[SYSTEM_FONT];
        objects[DEFAULT_GUI_FONT] = font(Logfont(u"Tahoma", -11, FW_NORMAL));
        // Each colour is read here once. A system colour that changes afterwards does not alter a
        // brush already built.
        for (int i = 0; i < 31; ++i)
            sysColorBrushes[i] = brush(GetSysColor(i));
        // A single white monochrome pixel. CreateBitmap and CreateCompatibleBitmap return this
        // bitmap when asked for a zero width or height.
        std::shared_ptr<BitmapData> bitmap = NewBitmap(1, 1, true, 0xFFFFFFFFu);
        GdiObject object;
        object.kind = ObjectKind::Bitmap;
        object.data = std::move(bitmap);
        defaultBitmap = AddStock(std::move(object));
    }
};

// A function-local static is built once, on first use, even when several threads arrive together.
// It is allocated and not deleted, so the table outlives the destructors of other static objects.
// The constructor must not reach Stock() itself, because re-entering the initialisation of a
// static is undefined.
StockObjects& Stock()
{
    static auto* stock = new StockObjects;
    return *stock;
}

HGDIOBJ AddPen(PenData pen)
{
    GdiObject object;
    object.kind = ObjectKind::Pen;
    object.data = pen;
    return AddObject(std::move(object));
}

// Moving the data hands the pattern bitmap's reference to the new object instead of adding another
// one.
HGDIOBJ AddBrush(BrushData brush)
{
    GdiObject object;
    object.kind = ObjectKind::Brush;
    object.data = std::move(brush);
    return AddObject(std::move(object));
}

} // namespace

// Makes pixel storage without a handle; AddBitmap gives it one. On failure it returns null with
// the last error set. Both kinds of bitmap use 32 bits a pixel, and `monochrome` is a mark that
// other calls read. A zero side is accepted and recorded as zero.
std::shared_ptr<BitmapData> NewBitmap(int width, int height, bool monochrome, uint32_t fill)
{
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A side of 0 counts as 1, so a 0 by 5 bitmap still gets a buffer of 5 pixels and `pixels` is
    // not null. Widening before the multiplication keeps the product of two ints from overflowing
    // a 64-bit size_t.
    const size_t count = size_t(std::max(width, 1)) * size_t(std::max(height, 1));
    // The limit is compared in pixels, so that count * 4 need not be computed before it is known
    // to fit. 2^30 / 4 is 268435456 pixels: 16384 by 16384 just passes, 16385 by 16384 is refused.
    if (count > kMaxBitmapBytes / 4) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapData>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->monochrome = monochrome;
    // calloc leaves untouched pages unmapped, so a large bitmap costs only what is drawn on it.
    bitmap->pixels.reset(static_cast<uint32_t*>(std::calloc(count, 4)));
    if (!bitmap->pixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // calloc has already produced a zero fill. Writing zeros again would touch every page and lose
    // the saving described above.
    if (fill)
        std::fill_n(bitmap->pixels.get(), count, fill);
    return bitmap;
}

// Passes the bitmap to the handle table. The pointer must not be null: SelectObject and GetObjectW
// use the stored one without a check, which is why callers test the result of NewBitmap first.
HGDIOBJ AddBitmap(std::shared_ptr<BitmapData> bitmap)
{
    GdiObject object;
    object.kind = ObjectKind::Bitmap;
    object.data = std::move(bitmap);
    return AddObject(std::move(object));
}

HGDIOBJ DefaultBitmap()
{
    return Stock().defaultBitmap;
}

// Frees the bitmaps a DC holds, both the current one and those in its saved states, so they can be
// selected into another DC. It has to run before the DC's handle is removed, as ForgetDc does;
// otherwise the marks would keep naming a DC that is gone and SelectObject would refuse the
// bitmaps.
void ReleaseSelections(HDC hdc, DeviceContext& dc)
{
    std::lock_guard guard(ObjectLock());
    // The mark is cleared just when it names this DC. A saved state may mention a bitmap that has
    // since been selected elsewhere, and that selection must stand.
    const auto release = [hdc](HGDIOBJ handle) {
        if (const std::shared_ptr<BitmapData> bitmap = FindBitmap(handle); bitmap && bitmap->selectedInto == hdc)
            bitmap->selectedInto = nullptr;
    };
    release(dc.state.bitmap);
    for (const DcState& saved : dc.saved)
        release(saved.bitmap);
}

// Returns a copy, so the caller can go on drawing if the pen is deleted meanwhile. A handle that
// no longer leads to a pen gives a default PenData instead of an error.
PenData SelectedPen(const DeviceContext& dc)
{
    const std::shared_ptr<GdiObject> object = FindObject(dc.state.pen);
    if (object && object->kind == ObjectKind::Pen)
        return std::get<PenData>(object->data);
    return PenData{};
}

// Works as SelectedPen does. The copy of a pattern brush shares its bitmap through the shared
// pointer, which keeps the pixels alive while the copy is in use.
BrushData SelectedBrush(const DeviceContext& dc)
{
    const std::shared_ptr<GdiObject> object = FindObject(dc.state.brush);
    if (object && object->kind == ObjectKind::Brush)
        return std::get<BrushData>(object->data);
    return BrushData{};
}

// Falls back to the stock system font, where pens and brushes fall back to default data. The
// second lookup is not checked: it relies on DeleteObject leaving stock objects in the table.
LOGFONTW SelectedFont(const DeviceContext& dc)
{
    std::shared_ptr<GdiObject> object = FindObject(dc.state.font);
    if (!object || object->kind != ObjectKind::Font)
        object = FindObject(Stock().objects[SYSTEM_FONT]);
    return std::get<FontData>(object->data).logfont;
}

} // namespace gdi

using namespace gdi;

extern "C" {

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The mask drops the end cap, join and pen type bits, so those are accepted without effect.
    // What remains must be one of the styles up to PS_INSIDEFRAME.
    const UINT kind = static_cast<UINT>(style) & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Styled lines are one pixel wide; a wider styled pen draws solid, as a cosmetic pen cannot be wide.
    const int pixels = std::max(width, 1);
    // PS_DASH with width 3 becomes PS_SOLID with width 3, while PS_DASH with width 0 becomes width
    // 1 and stays dashed. PS_NULL and PS_INSIDEFRAME lie outside the dash range and keep their
    // style at any width. The colour keeps its low 24 bits.
    return static_cast<HPEN>(AddPen(
        PenData{pixels > 1 && kind >= PS_DASH && kind <= PS_DASHDOTDOT ? PS_SOLID : kind, pixels, color & 0xFFFFFF}));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(AddBrush(BrushData{BS_SOLID, color & 0xFFFFFF, 0, nullptr}));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBRUSH>(AddBrush(BrushData{BS_HATCHED, color & 0xFFFFFF, hatch, nullptr}));
}

// The brush gets its own copy of the pixels, so drawing on the bitmap or deleting it afterwards
// leaves the brush as it was.
HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    const std::shared_ptr<BitmapData> source = FindBitmap(bitmap);
    if (!source || source->width <= 0 || source->height <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<BitmapData> copy = NewBitmap(source->width, source->height, source->monochrome, 0);
    if (!copy)
        return nullptr;
    // Both sides are addressed through row(), so the copy does not assume that the two bitmaps lay
    // out their rows alike.
    for (int y = 0; y < source->height; ++y)
        std::copy_n(source->row(y), source->width, copy->row(y));
    return static_cast<HBRUSH>(AddBrush(BrushData{BS_PATTERN, 0, 0, std::move(copy)}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle
    // for BS_PATTERN, and ignored for the other two. The functions called here check the values
    // and set the last error.
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return static_cast<HBRUSH>(AddBrush(BrushData{BS_NULL, 0, 0, nullptr}));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiObject object;
    object.kind = ObjectKind::Font;
    FontData data{*font};
    // A caller may fill the whole face array without a terminator. Forcing the last element to
    // zero bounds every later read of the name, at the cost of a character in that place.
    data.logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    object.data = data;
    return static_cast<HFONT>(AddObject(std::move(object)));
}

// Gathers the arguments into a LOGFONTW and leaves the rest to CreateFontIndirectW. A null face
// becomes an empty name. Arguments stored in BYTE fields keep their low byte, and the character
// set replaces the default that Logfont put there.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitch_and_family, LPCWSTR face)
{
    LOGFONTW font = Logfont(face ? face : u"", height, weight);
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strike_out);
    font.lfCharSet = static_cast<BYTE>(charset);
    font.lfOutPrecision = static_cast<BYTE>(out_precision);
    font.lfClipPrecision = static_cast<BYTE>(clip_precision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    return CreateFontIndirectW(&font);
}

// Returns null for an index out of range, without setting the last error. The handles are shared
// by all callers, and deleting one has no effect.
HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= static_cast<int>(Stock().objects.size()))
        return nullptr;
    return Stock().objects[static_cast<size_t>(index)];
}

// Hands out the shared stock brush for a system colour, so callers such as PaintFrame use it
// without deleting it.
HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index > 30)
        return nullptr;
    return static_cast<HBRUSH>(Stock().sysColorBrushes[static_cast<size_t>(index)]);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    // A zero size gives the shared stock bitmap, while a negative one goes on to NewBitmap, which
    // refuses it.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(DefaultBitmap());
    bool monochrome = false;
    // A memory DC takes its format from the bitmap selected into it: with a monochrome one
    // selected, the result is monochrome too. For the other kinds of DC the result is a colour
    // bitmap.
    if (dc->kind == DcKind::Memory) {
        const std::shared_ptr<BitmapData> selected = FindBitmap(dc->state.bitmap);
        monochrome = selected && selected->monochrome;
    }
    std::shared_ptr<BitmapData> bitmap = NewBitmap(width, height, monochrome, monochrome ? 0xFF000000u : 0xFF000000u);
    return bitmap ? static_cast<HBITMAP>(AddBitmap(std::move(bitmap))) : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits)
{
    // One plane of 1 or 32 bits a pixel is accepted; any other depth fails instead of being
    // converted.
    if (width < 0 || height < 0 || planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(DefaultBitmap());
    const bool monochrome = bits_per_pixel == 1;
    std::shared_ptr<BitmapData> bitmap = NewBitmap(width, height, monochrome, 0xFF000000u);
    if (!bitmap)
        return nullptr;
    if (bits) {
        const auto* bytes = static_cast<const BYTE*>(bits);
        // Monochrome input rows are padded to 16 bits: a width of 16 takes 2 bytes and a width of
        // 17 takes (17 + 15) / 16 * 2 = 4. NewBitmap has already bounded the width, so adding 15
        // cannot overflow.
        const size_t row_bytes = monochrome ? size_t((width + 15) / 16) * 2 : size_t(width) * 4;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bytes + row_bytes * size_t(y);
            uint32_t* out = bitmap->row(y);
            for (int x = 0; x < width; ++x) {
                if (monochrome) {
                    // The leftmost pixel is the highest bit of its byte. For x = 10 this reads
                    // byte 1 and shifts by 7 - 2 = 5. A 1 bit becomes opaque white and a 0 bit
                    // opaque black.
                    out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
                } else {
                    uint32_t pixel = 0;
                    // The caller's buffer need not be aligned for 32-bit reads, so the pixel is
                    // copied out bytewise. Its top byte is then overwritten, which discards any
                    // alpha in the input.
                    std::memcpy(&pixel, row + size_t(x) * 4, 4);
                    out[x] = pixel | 0xFF000000u;
                }
            }
        }
    }
    return static_cast<HBITMAP>(AddBitmap(std::move(bitmap)));
}

// Puts an object into the DC and returns the handle it replaces, which the caller selects back
// before deleting its own. For a region the result is a region type instead.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    const std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!dc || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (object->kind) {
    case ObjectKind::Pen: {
        // The old handle is read and the new one stored under one lock, so two threads selecting
        // at once cannot both receive the same previous pen.
        std::lock_guard selection(SelectionLock());
        return std::exchange(dc->state.pen, handle);
    }
    case ObjectKind::Brush: {
        std::lock_guard selection(SelectionLock());
        return std::exchange(dc->state.brush, handle);
    }
    case ObjectKind::Font: {
        std::lock_guard selection(SelectionLock());
        return std::exchange(dc->state.font, handle);
    }
    case ObjectKind::Region:
        // SelectClipRgn's integer result is passed back as a handle. It must not be selected again
        // or deleted.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    case ObjectKind::Bitmap: {
        if (dc->kind != DcKind::Memory) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // Held from the check of `selectedInto` until it is set, so two DCs cannot both claim the
        // bitmap. SelectionLock is taken inside this lock; code needing both must keep that order
        // or risk a deadlock.
        std::lock_guard guard(ObjectLock());
        const auto& bitmap = std::get<std::shared_ptr<BitmapData>>(object->data);
        // A bitmap lives in one DC at a time; the stock bitmap in any number.
        if (!object->stock && bitmap->selectedInto && bitmap->selectedInto != hdc) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        const HGDIOBJ previous = dc->state.bitmap;
        // The old bitmap is unmarked before the new one is marked. If the same bitmap is selected
        // again, it ends up marked; the reverse order would leave it unmarked while still in the
        // DC.
        if (const std::shared_ptr<BitmapData> old = FindBitmap(previous); old && old->selectedInto == hdc)
            old->selectedInto = nullptr;
        if (!object->stock)
            bitmap->selectedInto = hdc;
        std::lock_guard selection(SelectionLock());
        dc->state.bitmap = handle;
        return previous;
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
}

// Removes the handle from the table. It fails for a DC, and for an object still selected in some
// DC, so the caller has to select something else there first. Code that already holds a shared
// pointer to the object can finish using it.
BOOL DeleteObject(HGDIOBJ handle)
{
    const std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object || object->kind == ObjectKind::DeviceContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock)
        return TRUE;
    // Regions are copied into a DC, never selected, so only the other kinds need the search of every DC.
    if (object->kind != ObjectKind::Region && IsSelectedAnywhere(handle))
        return FALSE;
    RemoveObject(handle);
    return TRUE;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer)
{
    const std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Follows the GetObject convention. A null buffer asks for the size needed, and a short buffer
    // receives the first part of the record: with size 4 a LOGPEN yields just its style and the
    // result is 4.
    const auto give = [&](const auto& record) -> int {
        const int needed = static_cast<int>(sizeof record);
        if (!buffer)
            return needed;
        const int copied = std::min(size, needed);
        if (copied <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::memcpy(buffer, &record, static_cast<size_t>(copied));
        return copied;
    };
    switch (object->kind) {
    case ObjectKind::Pen: {
        const auto& pen = std::get<PenData>(object->data);
        // LOGPEN keeps the width in the x of a POINT; y carries nothing.
        return give(LOGPEN{pen.style, POINT{pen.width, 0}, pen.color});
    }
    case ObjectKind::Brush: {
        const auto& brush = std::get<BrushData>(object->data);
        return give(LOGBRUSH{brush.style, brush.color, static_cast<ULONG_PTR>(brush.hatch)});
    }
    case ObjectKind::Font:
        return give(std::get<FontData>(object->data).logfont);
    case ObjectKind::Bitmap: {
        const auto& bitmap = std::get<std::shared_ptr<BitmapData>>(object->data);
        const WORD bits = bitmap->monochrome ? 1 : 32;
        // Reports the packed row size that CreateBitmap reads, not the 32-bit storage: a width of
        // 17 gives 4 bytes for a monochrome bitmap and 68 for a colour one.
        const LONG row_bytes = bitmap->monochrome ? (bitmap->width + 15) / 16 * 2 : bitmap->width * 4;
        // The pixel pointer is given out for DIB sections alone; for other bitmaps it is null. It
        // points into the bitmap's own storage and lasts no longer than that.
        return give(BITMAP{0, bitmap->width, bitmap->height, row_bytes, 1, bits,
                           bitmap->dibSection ? bitmap->pixels.get() : nullptr});
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ handle)
{
    const std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::DeviceContext:
        // All DCs share one object kind, so the DC itself must be asked whether it draws into
        // memory.
        return std::get<std::shared_ptr<DeviceContext>>(object->data)->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

// Returns the selected handle without changing the selection. The caller does not come to own it.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

} // extern "C"
