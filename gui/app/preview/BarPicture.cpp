/*
 * Loads picture files into premultiplied pixels and does the blending arithmetic for the play bar.
 * Loading multiplies the colours by their alpha once, so blending later needs no division by
 * alpha: the source is added to what its remaining transparency lets through. DrawOver and
 * FlattenOver share that one formula, and fading scales colour and alpha together so that the
 * result stays premultiplied.
 */
#include <gui/app/preview/BarPicture.h>

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// x * a / 255 rounded to the nearest, exact for every 8-bit x and a.
uint32_t Scale(uint32_t x, uint32_t a)
{
    // Adding t >> 8 makes the shift divide by 255 rather than 256: 64 * 127 gives t = 8256, then
    // 8256 + 32 = 8288, and 8288 >> 8 = 32 for the true 31.87.
    const uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    return (a << 24) | (Scale((argb >> 16) & 0xFF, a) << 16) | (Scale((argb >> 8) & 0xFF, a) << 8) |
           Scale(argb & 0xFF, a);
}

// Premultiplied source over premultiplied destination.
uint32_t Over(uint32_t source, uint32_t destination)
{
    const uint32_t inverse = 255 - (source >> 24);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = ((source >> shift) & 0xFF) + Scale((destination >> shift) & 0xFF, inverse);
        // A colour larger than its own alpha could push the sum past 255; the cap keeps it from
        // carrying into the next channel.
        result |= std::min<uint32_t>(channel, 255) << shift;
    }
    return result;
}

struct ImageDeleter {
    void operator()(GpBitmap* bitmap) const { GdipDisposeImage(bitmap); }
};

} // namespace

BarPicture EmptyBarPicture(int width, int height)
{
    BarPicture picture;
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);
    return picture;
}

Result<BarPicture> LoadBarPicture(const std::u16string& path)
{
    GpBitmap* native = nullptr;
    const GpStatus opened = GdipCreateBitmapFromFile(path.c_str(), &native);
    // Owns the bitmap from here on, so the error returns dispose of it as well as the normal one.
    std::unique_ptr<GpBitmap, ImageDeleter> bitmap(native);
    if (opened != Gdiplus::Ok || !bitmap)
        return Error("read the picture", ToUtf8(path), "not a picture that can be read", long(opened));
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(bitmap.get(), &width);
    GdipGetImageHeight(bitmap.get(), &height);
    BarPicture picture = EmptyBarPicture(int(width), int(height));
    const Gdiplus::Rect all(0, 0, INT(width), INT(height));
    Gdiplus::BitmapData locked{};
    const GpStatus status =
        GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &locked);
    if (status != Gdiplus::Ok)
        return Error("read the pixels of", ToUtf8(path), "the picture cannot be locked", long(status));
    for (UINT y = 0; y < height; ++y) {
        // Stride is signed and counts bytes, so the row is found on a byte pointer before the cast
        // to pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.Scan0) + ptrdiff_t(y) * locked.Stride);
        for (UINT x = 0; x < width; ++x)
            picture.pixels[size_t(y) * width + x] = Premultiplied(row[x]);
    }
    GdipBitmapUnlockBits(bitmap.get(), &locked);
    return picture;
}

void DrawOver(BarPicture& target, const BarPicture& source, int x, int y)
{
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // A source 2 wide at x = 2 on a target 3 wide covers column 2 alone; at x = -1 it covers
    // column 0, read from source column 1.
    const int right = std::min(x + source.width, target.width);
    const int bottom = std::min(y + source.height, target.height);
    for (int ty = top; ty < bottom; ++ty) {
        for (int tx = left; tx < right; ++tx) {
            uint32_t& pixel = target.pixels[size_t(ty) * size_t(target.width) + size_t(tx)];
            pixel = Over(source.at(tx - x, ty - y), pixel);
        }
    }
}

BarPicture WithConstantAlpha(const BarPicture& picture, uint8_t alpha)
{
    BarPicture faded = picture;
    for (uint32_t& pixel : faded.pixels) {
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= Scale((pixel >> shift) & 0xFF, alpha) << shift;
        pixel = result;
    }
    return faded;
}

BarPicture FlattenOver(const BarPicture& picture, const uint32_t* under, size_t under_stride)
{
    BarPicture flat = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t& pixel = flat.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            pixel = Over(pixel, under[size_t(y) * under_stride + size_t(x)] | 0xFF000000u) | 0xFF000000u;
        }
    }
    return flat;
}

uint8_t FadeAlpha(int opacity)
{
    const int clamped = std::clamp(opacity, 0, 100);
    // The double nearest 2.55 lies just below it, so 50 percent gives slightly less than 127.5 and
    // becomes 127; computing 50 * 255 / 100.0 instead would give 128.
    return uint8_t(std::nearbyint(clamped * 2.55));
}
