// CBitMapEx: pixel memory, hand-over, and drawing through the GDI+ objects made over it.
#include <outside/quorrel/CBitMapEx.h>

#include <outside/quorrel/Quorrel.h>

#include <platform/win32/LargeBlocks.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

using namespace Gdiplus;

namespace {

constexpr size_t kAlignment = 64;
// Keeps width x height x 4 and its offsets within INT, as GDI+ strides and sizes are.
constexpr INT kMaxSide = 1 << 15;

// Whether the rows can be drawn on; a stride of 0 becomes width x 4.
bool CheckLayout(INT width, INT height, PixelFormat format, INT& stride)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppRGB)
        return false;
    if (stride == 0)
        stride = width * 4;
    return stride >= width * 4 && stride % 4 == 0;
}

uint32_t StoredPixel(PixelFormat format, ARGB color)
{
    return format == PixelFormat32bppRGB ? (color | 0xFF000000u) : color;
}

void FillPixels(BYTE* bits, INT width, INT height, INT stride, uint32_t pixel)
{
    for (INT y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + size_t(y) * stride);
        std::fill(row, row + width, pixel);
    }
}

// Interpolation for one stretch: g_interpolationMode, put back afterwards so other draws keep their own.
class StretchQuality {
public:
    explicit StretchQuality(Gdiplus::Graphics* graphics)
        : m_graphics(graphics), m_saved(graphics->GetInterpolationMode())
    {
        m_graphics->SetInterpolationMode(InterpolationMode(g_interpolationMode));
    }
    ~StretchQuality() { m_graphics->SetInterpolationMode(m_saved); }
    StretchQuality(const StretchQuality&) = delete;
    StretchQuality& operator=(const StretchQuality&) = delete;

private:
    Gdiplus::Graphics* m_graphics;
    InterpolationMode m_saved;
};

// The status of opening a picture file and selecting its frame (or page).
Status OpenFrame(Gdiplus::Bitmap& picture, UINT frame)
{
    if (const Status status = picture.GetLastStatus(); status != Ok)
        return status;
    return frame > 0 ? picture.SelectActiveFrame(&FrameDimensionPage, frame) : Ok;
}

} // namespace

CBitMapEx::CBitMapEx()
{
    Zero();
}

CBitMapEx::~CBitMapEx()
{
    UnInstance();
}

Status CBitMapEx::Allocate(INT width, INT height, PixelFormat format, INT stride, INT extra)
{
    if (extra < 0 || !CheckLayout(width, height, format, stride)) {
        UnInstance();
        return InvalidParameter;
    }
    // The prefix sits before the first pixel and as many bytes follow the last row, for callers that address
    // the block from either end; the first pixel is aligned.
    const size_t prefix = (size_t(extra) + kAlignment - 1) / kAlignment * kAlignment;
    const size_t bytes = prefix + size_t(stride) * height + size_t(extra) + kAlignment;
    const bool reused = m_bOwner && m_pBlock && bytes <= m_nBlockBytes && bytes * 2 >= m_nBlockBytes;
    if (reused) {
        // Pixels of about the size this object held already go where those were: a block handed back to the
        // system and asked for again comes back as fresh pages, each costing the system a fault on its first
        // write, some two thousand for a photo. Held for much smaller pixels it would keep memory for nothing.
        DropViews();
        std::memset(m_pBlock, 0, bytes);
    } else {
        UnInstance();
        // Zeroed by the system without writing it: the pages of a bitmap cost memory only once drawn on, and a
        // picture decoded into its rows is written once. A photo or a full-size frame comes on 2 MB pages, a few
        // faults for its first write instead of one per 4 KB.
        m_pBlock = static_cast<BYTE*>(AllocateLargeBlock(bytes));
        if (!m_pBlock)
            return OutOfMemory;
        m_nBlockBytes = bytes;
    }
    m_pBits = m_pBlock + (kAlignment - reinterpret_cast<uintptr_t>(m_pBlock) % kAlignment) % kAlignment + prefix;
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = stride;
    m_format = format;
    m_bOwner = TRUE;
    m_dwReady = 0;
    if (format == PixelFormat32bppRGB) {
        // Opaque black goes over every pixel at once: fresh pages come in one go rather than a fault each.
        if (!reused)
            FillInPages(m_pBlock, bytes);
        FillPixels(m_pBits, width, height, stride, 0xFF000000u);
    }
    return Ok;
}

Status CBitMapEx::Instance(INT width, INT height, PixelFormat format, INT stride, BYTE* bits, INT extra)
{
    if (!bits)
        return Allocate(width, height, format, stride, extra);
    UnInstance();
    if (!CheckLayout(width, height, format, stride))
        return InvalidParameter;
    m_pBits = bits;
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = stride;
    m_format = format;
    return Ok;
}

Status CBitMapEx::InstanceEx(INT width, INT height, PixelFormat format)
{
    if (m_bOwner && width == m_nWidth && height == m_nHeight && format == m_format && m_nStride == width * 4) {
        m_dwReady = 0;
        return ClearImage();
    }
    return Instance(width, height, format);
}

Status CBitMapEx::InstanceEx2(INT width, INT height, PixelFormat format)
{
    UnInstance();
    return Instance(width, height, format);
}

void CBitMapEx::DropViews()
{
    delete m_pGraphics;
    m_pGraphics = nullptr;
    delete m_pBitmap;
    m_pBitmap = nullptr;
}

void CBitMapEx::UnInstance()
{
    DropViews();
    if (m_bOwner)
        FreeLargeBlock(m_pBlock, m_nBlockBytes);
    Zero();
}

void CBitMapEx::Zero()
{
    m_pBits = nullptr;
    m_pBlock = nullptr;
    m_nBlockBytes = 0;
    m_pBitmap = nullptr;
    m_pGraphics = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nStride = 0;
    m_format = PixelFormatUndefined;
    m_bOwner = FALSE;
    m_dwReady = 0;
}

void CBitMapEx::TakeFrom(CBitMapEx& other)
{
    if (&other == this)
        return;
    UnInstance();
    std::memcpy(static_cast<void*>(this), &other, sizeof(CBitMapEx));
    other.Zero();
    m_dwReady = 1;
}

void CBitMapEx::ShareFrom(const CBitMapEx& other)
{
    if (&other == this)
        return;
    UnInstance();
    m_pBits = other.m_pBits;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nStride = other.m_nStride;
    m_format = other.m_format;
    m_dwReady = 1;
}

void CBitMapEx::Swap(CBitMapEx& other)
{
    std::swap(m_pBits, other.m_pBits);
    std::swap(m_pBlock, other.m_pBlock);
    std::swap(m_nBlockBytes, other.m_nBlockBytes);
    std::swap(m_pBitmap, other.m_pBitmap);
    std::swap(m_pGraphics, other.m_pGraphics);
    std::swap(m_nWidth, other.m_nWidth);
    std::swap(m_nHeight, other.m_nHeight);
    std::swap(m_nStride, other.m_nStride);
    std::swap(m_format, other.m_format);
    std::swap(m_bOwner, other.m_bOwner);
    std::swap(m_dwReady, other.m_dwReady);
}

struct CBitMapEx::DrawingSettings {
    explicit DrawingSettings(const Gdiplus::Graphics& graphics)
        : interpolation(graphics.GetInterpolationMode()), smoothing(graphics.GetSmoothingMode())
    {
        graphics.GetTransform(&transform);
    }
    void ApplyTo(Gdiplus::Graphics& graphics) const
    {
        graphics.SetInterpolationMode(interpolation);
        graphics.SetSmoothingMode(smoothing);
        graphics.SetTransform(&transform);
    }

    InterpolationMode interpolation;
    SmoothingMode smoothing;
    Gdiplus::Matrix transform;
};

void CBitMapEx::TradePixels(CBitMapEx& other)
{
    const auto settings_of = [](const Gdiplus::Graphics* graphics) {
        return graphics ? std::make_unique<DrawingSettings>(*graphics) : nullptr;
    };
    const std::unique_ptr<DrawingSettings> mine = settings_of(m_pGraphics);
    const std::unique_ptr<DrawingSettings> theirs = settings_of(other.m_pGraphics);
    // A Graphics draws onto the pixels it was made over, so it goes along with them; the settings come back.
    Swap(other);
    KeepDrawingSettings(mine.get());
    other.KeepDrawingSettings(theirs.get());
}

void CBitMapEx::KeepDrawingSettings(const DrawingSettings* settings)
{
    if (!settings) {
        delete m_pGraphics;
        m_pGraphics = nullptr;
        return;
    }
    if (Gdiplus::Graphics* graphics = GetGraphics())
        settings->ApplyTo(*graphics);
}

Gdiplus::Bitmap* CBitMapEx::GetBitmap()
{
    if (!m_pBits)
        return nullptr;
    if (!m_pBitmap) {
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(m_nWidth, m_nHeight, m_nStride, m_format, m_pBits);
        if (bitmap->GetLastStatus() != Ok)
            return nullptr;
        m_pBitmap = bitmap.release();
    }
    return m_pBitmap;
}

Gdiplus::Graphics* CBitMapEx::GetGraphics()
{
    if (!m_pGraphics) {
        Gdiplus::Bitmap* bitmap = GetBitmap();
        if (!bitmap)
            return nullptr;
        auto graphics = std::make_unique<Gdiplus::Graphics>(bitmap);
        if (graphics->GetLastStatus() != Ok)
            return nullptr;
        m_pGraphics = graphics.release();
    }
    return m_pGraphics;
}

Status CBitMapEx::Blt(CBitMapEx& source)
{
    return Blt(source, 0, 0);
}

Status CBitMapEx::Blt(CBitMapEx& source, INT x, INT y)
{
    Gdiplus::Graphics* graphics = GetGraphics();
    Gdiplus::Bitmap* picture = source.GetBitmap();
    if (!graphics || !picture)
        return WrongState;
    return graphics->DrawImage(picture, x, y);
}

Status CBitMapEx::Blt(CBitMapEx& source, INT dx, INT dy, INT sx, INT sy, INT w, INT h)
{
    Gdiplus::Graphics* graphics = GetGraphics();
    Gdiplus::Bitmap* picture = source.GetBitmap();
    if (!graphics || !picture)
        return WrongState;
    return graphics->DrawImage(picture, dx, dy, sx, sy, w, h, UnitPixel);
}

Status CBitMapEx::Blt(CBitMapEx& source, REAL dx, REAL dy, REAL sx, REAL sy, REAL w, REAL h)
{
    Gdiplus::Graphics* graphics = GetGraphics();
    Gdiplus::Bitmap* picture = source.GetBitmap();
    if (!graphics || !picture)
        return WrongState;
    return graphics->DrawImage(picture, dx, dy, sx, sy, w, h, UnitPixel);
}

Status CBitMapEx::DrawScaled(CBitMapEx& source, const RectF& destination, const RectF& part)
{
    Gdiplus::Graphics* graphics = GetGraphics();
    Gdiplus::Bitmap* picture = source.GetBitmap();
    if (!graphics || !picture)
        return WrongState;
    const StretchQuality quality(graphics);
    return graphics->DrawImage(picture, destination, part.X, part.Y, part.Width, part.Height, UnitPixel);
}

Status CBitMapEx::Stretch(CBitMapEx& source)
{
    return DrawScaled(source, RectF(0, 0, REAL(m_nWidth), REAL(m_nHeight)),
                      RectF(0, 0, REAL(source.m_nWidth), REAL(source.m_nHeight)));
}

Status CBitMapEx::Stretch(CBitMapEx& source, REAL x, REAL y, REAL w, REAL h)
{
    return DrawScaled(source, RectF(x, y, w, h), RectF(0, 0, REAL(source.m_nWidth), REAL(source.m_nHeight)));
}

Status CBitMapEx::Stretch(CBitMapEx& source, REAL x, REAL y, REAL w, REAL h, REAL sx, REAL sy, REAL sw, REAL sh)
{
    return DrawScaled(source, RectF(x, y, w, h), RectF(sx, sy, sw, sh));
}

Status CBitMapEx::Stretch(CBitMapEx& source, const PointF* points, INT count, REAL sx, REAL sy, REAL sw, REAL sh)
{
    Gdiplus::Graphics* graphics = GetGraphics();
    Gdiplus::Bitmap* picture = source.GetBitmap();
    if (!graphics || !picture)
        return WrongState;
    const StretchQuality quality(graphics);
    return graphics->DrawImage(picture, points, count, sx, sy, sw, sh, UnitPixel);
}

Status CBitMapEx::StretchEx(CBitMapEx& source, REAL x, REAL y, REAL w, REAL h)
{
    return DrawScaled(source, RectF(0, 0, REAL(m_nWidth), REAL(m_nHeight)), RectF(x, y, w, h));
}

Status CBitMapEx::ClearImage(ARGB color)
{
    if (!m_pBits)
        return WrongState;
    FillPixels(m_pBits, m_nWidth, m_nHeight, m_nStride, StoredPixel(m_format, color));
    return Ok;
}

Status CBitMapEx::SetAlpha(BYTE alpha)
{
    if (!m_pBits)
        return WrongState;
    if (m_format == PixelFormat32bppRGB)
        return Ok;
    for (INT y = 0; y < m_nHeight; ++y) {
        BYTE* row = m_pBits + size_t(y) * m_nStride;
        for (INT x = 0; x < m_nWidth; ++x)
            row[x * 4 + 3] = alpha;
    }
    return Ok;
}

Status CBitMapEx::LoadFile(const WCHAR* path, UINT frame)
{
    Gdiplus::Bitmap picture(path);
    if (const Status status = OpenFrame(picture, frame); status != Ok)
        return status;
    const UINT width = picture.GetWidth();
    const UINT height = picture.GetHeight();
    if (const Status status = Instance(INT(width), INT(height), PixelFormat32bppARGB); status != Ok)
        return status;
    // Decoded straight into our rows: a photo is never held twice, as it would be when decoded and then drawn.
    const Rect whole(0, 0, INT(width), INT(height));
    BitmapData rows{};
    rows.Stride = m_nStride;
    rows.Scan0 = m_pBits;
    const Status status =
        picture.LockBits(&whole, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &rows);
    if (status != Ok)
        return status;
    picture.UnlockBits(&rows);
    // A draw onto transparent pixels, which this load stands for, leaves fully transparent ones at zero.
    if (picture.GetPixelFormat() != PixelFormat32bppRGB) {
        for (INT y = 0; y < m_nHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(m_pBits + size_t(y) * m_nStride);
            for (INT x = 0; x < m_nWidth; ++x) {
                if ((row[x] >> 24) == 0)
                    row[x] = 0;
            }
        }
    }
    m_dwReady = 1;
    return Ok;
}

Status CBitMapEx::LoadFileEx(const WCHAR* path, INT width, INT height, UINT frame)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    Gdiplus::Bitmap picture(path);
    if (const Status status = OpenFrame(picture, frame); status != Ok)
        return status;
    std::unique_ptr<Image> fitted(picture.GetThumbnailImage(UINT(width), UINT(height)));
    if (const Status status = picture.GetLastStatus(); status != Ok)
        return status;
    if (const Status status = Instance(width, height, PixelFormat32bppARGB); status != Ok)
        return status;
    return GetGraphics()->DrawImage(fitted.get(), 0, 0);
}

Status CBitMapEx::LoadFileEx2(const WCHAR* path, UINT frame)
{
    Gdiplus::Bitmap picture(path);
    if (const Status status = OpenFrame(picture, frame); status != Ok)
        return status;
    const INT width = INT(picture.GetWidth());
    const INT height = INT(picture.GetHeight());
    const PixelFormat format =
        picture.GetPixelFormat() == PixelFormat32bppRGB ? PixelFormat32bppRGB : PixelFormat32bppARGB;
    if (!m_pBits) {
        if (const Status status = Instance(width, height, format); status != Ok)
            return status;
    } else {
        ClearImage();
    }
    const bool full_size = width == m_nWidth && height == m_nHeight;
    std::unique_ptr<Image> fitted;
    Image* drawn = &picture;
    if (!full_size) {
        fitted.reset(picture.GetThumbnailImage(UINT(m_nWidth), UINT(m_nHeight)));
        if (const Status status = picture.GetLastStatus(); status != Ok)
            return status;
        drawn = fitted.get();
    }
    const Status status = GetGraphics()->DrawImage(drawn, 0, 0);
    if (status == Ok && full_size)
        m_dwReady = 1;
    return status;
}

Status CBitMapEx::Save(const WCHAR* path, const CLSID& encoder)
{
    Gdiplus::Bitmap* bitmap = GetBitmap();
    if (!bitmap)
        return WrongState;
    return bitmap->Save(path, &encoder);
}

Status CBitMapEx::SaveToJpegFile(const WCHAR* path)
{
    return Save(path, EncoderJpegClsid);
}

Status CBitMapEx::SaveToPngFile(const WCHAR* path)
{
    return Save(path, EncoderPngClsid);
}
