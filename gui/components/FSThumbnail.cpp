// Thumbnail cells (see FSThumbnail.h), drawn with GDI+.
#include <gui/components/FSThumbnail.h>

#include <gui/components/FSCommon.h>

#include <platform/gdiplus/GdiplusFlat.h>

#include <algorithm>
#include <memory>

using namespace Gdiplus;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Opaque(COLORREF color)
{
    return 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

struct ImageDeleter {
    void operator()(GpImage* image) const { GdipDisposeImage(image); }
};
using ImagePtr = std::unique_ptr<GpImage, ImageDeleter>;

struct GraphicsDeleter {
    void operator()(GpGraphics* graphics) const { GdipDeleteGraphics(graphics); }
};

// Draws `image` (width x height) fitted into `area` of the cell.
bool DrawFitted(ThumbCell& cell, GpImage* image, UINT width, UINT height, const TRect& area,
                const ThumbCellStyle& style)
{
    const TRect fit = FitRect(area, int(width), int(height), true, true, true);
    const int fit_width = fit.Right - fit.Left;
    const int fit_height = fit.Bottom - fit.Top;
    if (fit_width < 1 || fit_height < 1)
        return false;
    ImagePtr scaled;
    GpImage* source = image;
    // Small cells draw the picture's own scaled decode, the larger ones the picture itself.
    if (style.size <= ts160x120) {
        GpImage* thumbnail = nullptr;
        if (GdipGetImageThumbnail(image, UINT(fit_width), UINT(fit_height), &thumbnail, nullptr, nullptr) == Ok) {
            scaled.reset(thumbnail);
            source = thumbnail;
        }
    }
    GpBitmap* canvas = nullptr;
    if (GdipCreateBitmapFromScan0(fit_width, fit_height, 0, PixelFormat32bppARGB, nullptr, &canvas) != Ok)
        return false;
    ImagePtr canvas_owner(canvas);
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(canvas, &graphics) != Ok)
        return false;
    std::unique_ptr<GpGraphics, GraphicsDeleter> graphics_owner(graphics);
    GdipGraphicsClear(graphics, kWhite);
    GdipSetInterpolationMode(graphics, InterpolationMode(std::clamp(style.quality, 0, 7)));
    if (GdipDrawImageRectI(graphics, source, 0, 0, fit_width, fit_height) != Ok)
        return false;
    graphics_owner.reset();
    for (int y = 0; y < fit_height; ++y) {
        for (int x = 0; x < fit_width; ++x) {
            ARGB color = kWhite;
            GdipBitmapGetPixel(canvas, x, y, &color);
            const int cx = fit.Left + x;
            const int cy = fit.Top + y;
            if (cx >= 0 && cx < cell.width && cy >= 0 && cy < cell.height)
                cell.pixels[size_t(cy) * size_t(cell.width) + size_t(cx)] = color | 0xFF000000u;
        }
    }
    return true;
}

} // namespace

TPoint GetThumbSize(TThumbnailSize size, bool border, int custom_width, int custom_height)
{
    static constexpr int kSides[] = {40, 80, 120, 160, 320};
    TPoint cell = size == tsCustom ? TPoint(custom_width, custom_height) : TPoint(kSides[size], kSides[size]);
    if (border)
        cell = TPoint(cell.X + 2, cell.Y + 2);
    return cell;
}

ThumbCell BuildThumbnailCell(const String& file_name, const ThumbCellStyle& style)
{
    ThumbCell cell;
    cell.width = std::max(style.width, 0);
    cell.height = std::max(style.height, 0);
    cell.pixels.assign(size_t(cell.width) * size_t(cell.height), kWhite);
    TRect area(0, 0, cell.width, cell.height);
    if (style.border && cell.width > 0 && cell.height > 0) {
        const uint32_t border = Opaque(style.borderColor);
        for (int x = 0; x < cell.width; ++x) {
            cell.pixels[size_t(x)] = border;
            cell.pixels[size_t(cell.height - 1) * size_t(cell.width) + size_t(x)] = border;
        }
        for (int y = 0; y < cell.height; ++y) {
            cell.pixels[size_t(y) * size_t(cell.width)] = border;
            cell.pixels[size_t(y) * size_t(cell.width) + size_t(cell.width - 1)] = border;
        }
        area = TRect(1, 1, cell.width - 1, cell.height - 1);
    }
    area = TRect(area.Left + style.margins.Left, area.Top + style.margins.Top, area.Right - style.margins.Right,
                 area.Bottom - style.margins.Bottom);
    if (file_name.empty())
        return cell;
    GpImage* image = nullptr;
    if (GdipLoadImageFromFile(file_name.c_str(), &image) != Ok || !image) {
        cell.loadFailed = true;
        return cell;
    }
    ImagePtr owner(image);
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(image, &width);
    GdipGetImageHeight(image, &height);
    if (width == 0 || height == 0) {
        cell.loadFailed = true;
        return cell;
    }
    cell.drawn = DrawFitted(cell, image, width, height, area, style);
    return cell;
}
