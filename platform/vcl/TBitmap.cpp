/*
 * Keeps a picture as a GDI bitmap, either 32-bit or monochrome, and gives it a canvas, resizing,
 * conversion, loading and transparent drawing. Pixel changes of size or format build a new bitmap,
 * copy into it and hand it to replace, which frees the old one. The canvas keeps the bitmap
 * selected in a memory DC between uses, so that DC is released before the bitmap is deleted or
 * given away. A process-wide store, guarded by its own lock, holds the named program bitmaps that
 * the loading functions copy from.
 */
#include <platform/base/Diagnostics.h>
#include <platform/vcl/TBitmap.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/GraphicInternal.h>
#include <platform/win32/Text.h>

#include <QDirIterator>
#include <QImage>
#include <QString>

#include <cstring>
#include <map>
#include <mutex>

namespace {

// Pixels lie row by row from the top, m_width to a row, as 0xAARRGGBB or with the top byte unused.
struct ProgramBitmap {
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// The module is part of the key, so two modules can use the same name. m_lock is held for every
// access to the map.
struct ProgramBitmaps {
    std::mutex m_lock;
    std::map<std::pair<HINSTANCE, String>, ProgramBitmap> m_bitmaps;
};

// Made on the first call, so a registration that runs during static initialization finds the store
// ready.
ProgramBitmaps& Bitmaps()
{
    static ProgramBitmaps bitmaps;
    return bitmaps;
}

// COLORREF has red in the low byte, the bitmap's pixels have it in the third: RGB(255, 0, 0) is
// 0x000000FF and becomes 0x00FF0000.
uint32_t ToPixel(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    return (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

// A program bitmap as a 32-bit bitmap; null when there is none.
HBITMAP LoadProgramBitmap(HINSTANCE instance, const String& name, uint32_t** bits, int* width, int* height)
{
    ProgramBitmaps& store = Bitmaps();
    std::lock_guard guard(store.m_lock);
    const auto found = store.m_bitmaps.find({instance, name});
    if (found == store.m_bitmaps.end()) {
        Diagnose(DiagnosticLevel::Warning, "vcl", "no bitmap resource '%s'", ToUtf8(name).c_str());
        return nullptr;
    }
    const ProgramBitmap& source = found->second;
    // The caller gets its own copy, which it must free or hand on; bits must not be null here, as
    // the loop writes through it.
    const HBITMAP bitmap = MakeBitmap(source.m_width, source.m_height, bits);
    // The top byte is cleared so that pixels compare equal to ToPixel's results in
    // CreateMappedRes.
    for (size_t i = 0; i < source.m_pixels.size(); ++i)
        (*bits)[i] = source.m_pixels[i] & 0x00FFFFFFu;
    *width = source.m_width;
    *height = source.m_height;
    return bitmap;
}

} // namespace

// The bitmap's canvas draws on a memory DC that holds the bitmap, made on need.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner) : m_owner(owner) {}
    ~BitmapCanvas() override { release(); }
    void release()
    {
        if (!m_dc)
            return;
        // The canvas lets go of the DC first, then the old object goes back in, since GDI does not
        // delete a bitmap that is still selected. The next use of the canvas makes a new DC.
        SetHandle(nullptr);
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        m_dc = nullptr;
    }

protected:
    void CreateHandle() override
    {
        // A canvas needs something to draw on even when the bitmap has no size: a 0 x 0 bitmap
        // gets a 1 x 1 surface here while its recorded size stays 0 x 0.
        if (!m_owner.m_handle)
            m_owner.replace(MakeBitmap(std::max(1, m_owner.m_width), std::max(1, m_owner.m_height), nullptr),
                            m_owner.m_width, m_owner.m_height, false);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_owner.m_handle);
        SetHandle(m_dc);
    }

private:
    TBitmap& m_owner;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Makes a white 32-bit bitmap that the caller owns. The pointer in bits is valid only as long as
// the bitmap is; failure raises EOutOfResources.
HBITMAP MakeBitmap(int width, int height, uint32_t** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first. Rows of 32-bit pixels need no padding, so pixel
    // (x, y) is at index y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (!bitmap)
        throw EOutOfResources(u"Out of system resources");
    auto* pixels = static_cast<uint32_t*>(memory);
    std::fill(pixels, pixels + size_t(width) * size_t(height), 0x00FFFFFFu);
    if (bits)
        *bits = pixels;
    return bitmap;
}

// Gives an 8 x 8 checkerboard of the two colours, made once for each pair. The cache owns it, so
// callers must not free or alter it.
TBitmap* AllocPatternBitmap(TColor back_color, TColor fore_color)
{
    static std::mutex lock;
    // The map is never destroyed, so the returned pointers hold until the process ends.
    static auto* patterns = new std::map<std::pair<COLORREF, COLORREF>, std::unique_ptr<TBitmap>>;
    // System colours are resolved before the lookup, so a changed colour scheme leads to another
    // entry rather than an outdated pattern.
    const COLORREF back = ColorToRGB(back_color);
    const COLORREF fore = ColorToRGB(fore_color);
    std::lock_guard guard(lock);
    std::unique_ptr<TBitmap>& pattern = (*patterns)[{back, fore}];
    if (!pattern) {
        pattern = std::make_unique<TBitmap>();
        uint32_t* bits = nullptr;
        const HBITMAP bitmap = MakeBitmap(8, 8, &bits);
        // Pixel (0, 0) has the back colour, (1, 0) and (0, 1) the fore colour, (1, 1) the back
        // colour again.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits[y * 8 + x] = ToPixel(TColor((x + y) % 2 == 0 ? back : fore));
        pattern->SetHandle(bitmap);
    }
    return pattern.get();
}

void RegisterProgramBitmap(HINSTANCE instance, const String& name, int width, int height, std::vector<uint32_t> pixels)
{
    ProgramBitmaps& store = Bitmaps();
    std::lock_guard guard(store.m_lock);
    // A second registration under the same module and name replaces the first; bitmaps already
    // loaded are copies and do not change.
    store.m_bitmaps[{instance, name}] = ProgramBitmap{width, height, std::move(pixels)};
}

// Registers the images of one Qt resource folder, without its subfolders, and returns how many.
// The name of each is the file name with its extension, which LoadFromResourceName must then be
// given.
int RegisterEmbeddedBitmaps(HINSTANCE instance, const char16_t* folder)
{
    if (!folder)
        return 0;
    int registered = 0;
    QDirIterator files(":/" + QString::fromUtf16(folder), QDir::Files, QDirIterator::NoIteratorFlags);
    while (files.hasNext()) {
        const QImage image = QImage(files.next()).convertToFormat(QImage::Format_ARGB32);
        // A file that Qt cannot read as an image is passed over and not counted.
        if (image.isNull())
            continue;
        std::vector<uint32_t> pixels(size_t(image.width()) * size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(pixels.data() + size_t(y) * size_t(image.width()), image.constScanLine(y),
                        size_t(image.width()) * 4);
        RegisterProgramBitmap(instance, String(files.fileName().toStdU16String()), image.width(), image.height(),
                              std::move(pixels));
        ++registered;
    }
    return registered;
}

// Loads a program bitmap with some colours exchanged, such as fixed greys for the system's. The
// caller owns the result; null means there is no such bitmap. Both colour arrays must have count
// entries.
HBITMAP CreateMappedRes(HINSTANCE instance, const String& name, const TColor* old_colors, const TColor* new_colors,
                        int count)
{
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    const HBITMAP bitmap = LoadProgramBitmap(instance, name, &bits, &width, &height);
    if (!bitmap)
        return nullptr;
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        for (int c = 0; c < count; ++c) {
            if (bits[i] == ToPixel(old_colors[c])) {
                bits[i] = ToPixel(new_colors[c]);
                // Stopping at the first match keeps a pixel from being mapped twice: with A to B
                // and B to C, a pixel of colour A ends as B.
                break;
            }
        }
    }
    return bitmap;
}

void TransparentStretchBlt(HDC dest, const TRect& dest_rect, HDC source, const TRect& source_rect, HDC mask)
{
    // When a monochrome bitmap is copied to a colour DC, its 0 bits take the text colour and its 1
    // bits the back colour. Black and white thus turn the mask into all-zero and all-one pixels
    // for the SRCAND step.
    const COLORREF text = SetTextColor(dest, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dest, RGB(255, 255, 255));
    const int dw = dest_rect.Width(), dh = dest_rect.Height();
    const int sw = source_rect.Width(), sh = source_rect.Height();
    // dest ^ source, kept only where the mask is 1 (transparent), ^ source again: the destination where
    // transparent, the source elsewhere.
    StretchBlt(dest, dest_rect.Left, dest_rect.Top, dw, dh, source, source_rect.Left, source_rect.Top, sw, sh,
               SRCINVERT);
    // For a destination byte 0x0F and a source byte 0x35 the first step leaves 0x3A. Where the
    // mask is 1 this stays, and the last step gives 0x3A ^ 0x35 = 0x0F, the destination; where it
    // is 0 the last step gives 0x35, the source.
    StretchBlt(dest, dest_rect.Left, dest_rect.Top, dw, dh, mask, source_rect.Left, source_rect.Top, sw, sh, SRCAND);
    StretchBlt(dest, dest_rect.Left, dest_rect.Top, dw, dh, source, source_rect.Left, source_rect.Top, sw, sh,
               SRCINVERT);
    SetTextColor(dest, text);
    SetBkColor(dest, back);
}

TBitmap::TBitmap() : m_canvas(std::make_unique<BitmapCanvas>(*this))
{
    // Drawing on the canvas thus counts as a change of the bitmap.
    m_canvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::~TBitmap()
{
    // The canvas goes first because its DC may still hold the bitmap.
    m_canvas.reset();
    if (m_handle)
        DeleteObject(m_handle);
}

void TBitmap::Changed()
{
    TGraphic::Changed();
}

// Takes ownership of the new bitmap and frees the old one; passing the current handle again keeps
// it. It does not call Changed, which is left to the callers.
void TBitmap::replace(HBITMAP bitmap, int width, int height, bool monochrome)
{
    m_canvas->release();
    if (m_handle && m_handle != bitmap)
        DeleteObject(m_handle);
    m_handle = bitmap;
    m_width = width;
    m_height = height;
    m_monochrome = monochrome;
}

HDC TBitmap::memoryDC()
{
    return m_canvas->Handle();
}

TCanvas* TBitmap::Canvas()
{
    return m_canvas.get();
}

HBITMAP TBitmap::Handle()
{
    if (!m_handle && m_width > 0 && m_height > 0)
        replace(MakeBitmap(m_width, m_height, nullptr), m_width, m_height, false);
    return m_handle;
}

void TBitmap::SetHandle(HBITMAP bitmap)
{
    // The zeroed structure makes a null handle give an empty 0 x 0 bitmap. An invalid handle
    // raises before replace, so the present picture is kept.
    BITMAP info{};
    if (bitmap && GetObjectW(bitmap, sizeof info, &info) == 0)
        throw EInvalidGraphic(u"Bitmap image is not valid");
    replace(bitmap, info.bmWidth, info.bmHeight, bitmap && info.bmBitsPixel == 1);
    Changed();
}

// Hands the bitmap to the caller, who must delete it; the canvas is released first so that no DC
// still holds it.
HBITMAP TBitmap::ReleaseHandle()
{
    m_canvas->release();
    const HBITMAP bitmap = m_handle;
    m_handle = nullptr;
    m_width = m_height = 0;
    return bitmap;
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == m_width && height == m_height)
        return;
    // With either side zero there are no pixels to keep, but the other side is remembered:
    // SetSize(0, 5) leaves a size of 0 x 5 and no bitmap.
    if (width == 0 || height == 0) {
        replace(nullptr, width, height, m_monochrome);
        Changed();
        return;
    }
    HBITMAP bitmap = m_monochrome ? CreateBitmap(width, height, 1, 1, nullptr) : MakeBitmap(width, height, nullptr);
    if (m_handle) {
        const HDC target = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(target, bitmap);
        // CreateBitmap without data leaves the bits undefined, while MakeBitmap has already filled
        // its pixels with white.
        if (m_monochrome)
            PatBlt(target, 0, 0, width, height, WHITENESS);
        // Keeps the top left part: going from 10 to 16 pixels wide copies 10 columns and leaves 6
        // white, going from 16 to 10 cuts off 6.
        BitBlt(target, 0, 0, std::min(width, m_width), std::min(height, m_height), memoryDC(), 0, 0, SRCCOPY);
        SelectObject(target, old);
        DeleteDC(target);
    }
    replace(bitmap, width, height, m_monochrome);
    Changed();
}

void TBitmap::SetMonochrome(bool value)
{
    if (value == m_monochrome)
        return;
    // With no pixels to convert, only the format is noted, for SetSize to use when it makes the
    // bitmap.
    if (!m_handle) {
        m_monochrome = value;
        return;
    }
    const HBITMAP bitmap =
        value ? CreateBitmap(m_width, m_height, 1, 1, nullptr) : MakeBitmap(m_width, m_height, nullptr);
    const HDC target = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(target, bitmap);
    const HDC source = memoryDC();
    // Going to monochrome, pixels equal to the source's back colour become 1 and all others 0, so
    // only pure white stays white and a light grey turns black. Going to colour, the target's two
    // colours turn 0 into black and 1 into white.
    SetBkColor(source, RGB(255, 255, 255));
    SetTextColor(target, RGB(0, 0, 0));
    SetBkColor(target, RGB(255, 255, 255));
    BitBlt(target, 0, 0, m_width, m_height, source, 0, 0, SRCCOPY);
    SelectObject(target, old);
    DeleteDC(target);
    replace(bitmap, m_width, m_height, value);
    Changed();
}

TColor TBitmap::TransparentColor()
{
    if (m_transparentMode == tmFixed && m_transparentColor != clDefault)
        return m_transparentColor;
    if (Empty())
        return clDefault;
    // In automatic mode the bottom left pixel decides, so the answer can change whenever the
    // picture does.
    return m_canvas->Pixels(0, m_height - 1);
}

void TBitmap::SetTransparentColor(TColor color)
{
    m_transparentColor = color;
    // Setting clDefault returns to the automatic choice.
    m_transparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::Assign(TPersistent* source)
{
    auto* bitmap = dynamic_cast<TBitmap*>(source);
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    if (bitmap == this)
        return;
    HBITMAP copy = nullptr;
    // The pixels are copied, so the two bitmaps are independent afterwards. A source without a
    // bitmap passes on only its size and settings.
    if (bitmap->m_handle) {
        copy = bitmap->m_monochrome ? CreateBitmap(bitmap->m_width, bitmap->m_height, 1, 1, nullptr)
                                    : MakeBitmap(bitmap->m_width, bitmap->m_height, nullptr);
        const HDC target = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(target, copy);
        BitBlt(target, 0, 0, bitmap->m_width, bitmap->m_height, bitmap->memoryDC(), 0, 0, SRCCOPY);
        SelectObject(target, old);
        DeleteDC(target);
    }
    replace(copy, bitmap->m_width, bitmap->m_height, bitmap->m_monochrome);
    m_transparentColor = bitmap->m_transparentColor;
    m_transparentMode = bitmap->m_transparentMode;
    SetTransparent(bitmap->Transparent());
    Changed();
}

void TBitmap::LoadFromFile(const String& file_name)
{
    // Reading comes before replace, so an exception here leaves the present picture in place.
    const QImage image = ReadPictureFile(file_name, u"Bitmap image is not valid").convertToFormat(QImage::Format_RGB32);
    uint32_t* bits = nullptr;
    const HBITMAP bitmap = MakeBitmap(image.width(), image.height(), &bits);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            bits[size_t(y) * size_t(image.width()) + size_t(x)] = row[x] & 0x00FFFFFFu;
    }
    replace(bitmap, image.width(), image.height(), false);
    Changed();
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const String& name)
{
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    const HBITMAP bitmap = LoadProgramBitmap(instance, name, &bits, &width, &height);
    // An unknown name empties the bitmap, after a logged warning, instead of raising an exception.
    replace(bitmap, bitmap ? width : 0, bitmap ? height : 0, false);
    Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    if (Empty())
        return;
    const HDC dest = canvas->Handle();
    const HDC source = memoryDC();
    const TRect source_rect(0, 0, m_width, m_height);
    // CopyMode applies only to this opaque path; the transparent one needs its own fixed raster
    // operations.
    if (!Transparent()) {
        StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, m_width, m_height,
                   canvas->CopyMode());
        return;
    }
    // The mask is 1 where the source has the transparent colour.
    const HBITMAP mask_bitmap = CreateBitmap(m_width, m_height, 1, 1, nullptr);
    const HDC mask = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(mask, mask_bitmap);
    // For a colour source, GDI sets a monochrome pixel to 1 where the source equals the source
    // DC's back colour, which builds the mask in a single copy.
    const COLORREF back = SetBkColor(source, ColorToRGB(TransparentColor()));
    BitBlt(mask, 0, 0, m_width, m_height, source, 0, 0, SRCCOPY);
    // This DC belongs to the bitmap's canvas and lives on after the call, so its colour is put
    // back.
    SetBkColor(source, back);
    TransparentStretchBlt(dest, rect, source, source_rect, mask);
    SelectObject(mask, old);
    DeleteDC(mask);
    DeleteObject(mask_bitmap);
}
