// Blends, stretched blends, masks as alpha and the crop display's mark.
#include <outside/kximageproc/ImageProcInternal.h>

#include <algorithm>

namespace {

// The source rectangle stretched to width x height in straight alpha, or a null image.
QImage StretchedPart(const DIImage& source, int source_x, int source_y, int source_width, int source_height, int width,
                     int height)
{
    const QRect part = RequestedRect(source, source_x, source_y, source_width, source_height);
    // The part must lie wholly inside the source, because QImage::copy would fill what lies
    // outside with transparent pixels. The product is taken in 64 bits so that it cannot overflow
    // before it is compared.
    if (!part.isValid() || !source.bounds().contains(part) || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide || int64_t(width) * height > kMaxPixels)
        return QImage();
    // Cutting the part out before scaling keeps the smooth filter from mixing in pixels beside it.
    // The conversion comes last because smooth scaling may return premultiplied pixels, while the
    // callers blend with straight alpha.
    return source.constView()
        .copy(part)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// Alpha 0 to 255 from a source alpha scaled by two percentages.
uint32_t ScaledAlpha(uint32_t pixel, int opacity, int percent)
{
    // Both percentages must already be within 0 to 100. The 5000 rounds to nearest: alpha 255 at
    // 50 and 100 percent is 1280000 / 10000 = 128. The largest sum, 2555000, fits easily in 32
    // bits.
    return ((pixel >> 24) * uint32_t(opacity) * uint32_t(percent) + 5000) / 10000;
}

// Blends without stretching: the area is clipped to both pictures, then each pixel is mixed by its
// own alpha scaled by opacity and percent. An area with no overlap counts as success, while null
// or empty pictures and a picture blended onto itself give FALSE.
BOOL Blend(HDIIMAGE destination_handle, HDIIMAGE source_handle, int x, int y, int width, int height, int source_x,
           int source_y, int opacity, int percent)
{
    DIImage* destination = ImageOf(destination_handle);
    const DIImage* source = ImageOf(source_handle);
    if (!destination || !source || destination->empty() || source->empty())
        return FALSE;
    opacity = std::clamp(opacity, 0, 100);
    percent = std::clamp(percent, 0, 100);
    // Added to a destination position, this gives the source position. With x 10 and source_x 30
    // it is 20, so a source 100 wide covers destination columns -20 to 79.
    const QPoint offset(source_x - x, source_y - y);
    // Sizes of -1 are resolved against the source here; StretchOnto resolves its target against
    // the destination.
    QRect target = RequestedRect(*source, x, y, width, height) & destination->bounds();
    target &= source->bounds().translated(-offset);
    if (destination == source || !target.isValid())
        return destination != source;
    for (int row = target.top(); row <= target.bottom(); ++row) {
        uint32_t* to = destination->row(row) + target.left();
        // The clipping above keeps these shifted rows and columns inside the source, so the loop
        // needs no checks of its own.
        const uint32_t* from = source->row(row + offset.y()) + target.left() + offset.x();
        for (int column = 0; column < target.width(); ++column)
            to[column] = BlendPixel(to[column], from[column], ScaledAlpha(from[column], opacity, percent));
    }
    return TRUE;
}

// Stretches the source rectangle over the destination rectangle (sizes -1 meaning the whole picture) and
// combines each stretched pixel with the destination pixel under it.
template<typename Combine>
BOOL StretchOnto(HDIIMAGE destination_handle, HDIIMAGE source_handle, QRect target, QRect part, Combine combine)
{
    DIImage* destination = ImageOf(destination_handle);
    const DIImage* source = ImageOf(source_handle);
    if (!destination || !source || destination->empty() || source->empty())
        return FALSE;
    target = RequestedRect(*destination, target.x(), target.y(), target.width(), target.height());
    // The stretched pixels are a separate copy, so source and destination may be the same picture
    // here, unlike in Blend.
    const QImage stretched =
        StretchedPart(*source, part.x(), part.y(), part.width(), part.height(), target.width(), target.height());
    if (stretched.isNull())
        return FALSE;
    // Clipping after the stretch keeps the scale of a target that hangs over the edge. With
    // target.left() at -10, column 0 takes stretched pixel 10.
    const QRect visible = target & destination->bounds();
    for (int row = visible.top(); row <= visible.bottom(); ++row) {
        uint32_t* to = destination->row(row);
        const auto* from = reinterpret_cast<const uint32_t*>(stretched.constScanLine(row - target.top()));
        for (int column = visible.left(); column <= visible.right(); ++column)
            to[column] = combine(to[column], from[column - target.left()]);
    }
    return TRUE;
}

} // namespace

extern "C" {

BOOL DIAlphaBlend(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height, int source_x,
                  int source_y, int opacity)
{
    return Blend(destination, source, x, y, width, height, source_x, source_y, opacity, 100);
}

// The two percentages multiply: 50 and 50 leave a quarter of the source alpha, 255 becoming 64.
BOOL DIAlphaBlendEx(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height, int source_x,
                    int source_y, int opacity, int percent)
{
    return Blend(destination, source, x, y, width, height, source_x, source_y, opacity, percent);
}

BOOL DIImageAlphaResize(HDIIMAGE destination, HDIIMAGE source, int x, int y, int width, int height, int source_x,
                        int source_y, int source_width, int source_height)
{
    return StretchOnto(destination, source, QRect(x, y, width, height),
                       QRect(source_x, source_y, source_width, source_height),
                       [](uint32_t target, uint32_t pixel) { return BlendPixel(target, pixel, pixel >> 24); });
}

BOOL DIImageStretchMask(HDIIMAGE destination, HDIIMAGE mask_handle, int x, int y, int width, int height, int source_x,
                        int source_y, int source_width, int source_height)
{
    const DIImage* mask = ImageOf(mask_handle);
    if (!mask || mask->empty())
        return FALSE;
    // A mask drawn with transparency says what to keep by its alpha; a plain grey picture by its brightness.
    const uint32_t first_alpha = mask->pixels.front() >> 24;
    const bool by_alpha = std::any_of(mask->pixels.begin(), mask->pixels.end(),
                                      [first_alpha](uint32_t pixel) { return pixel >> 24 != first_alpha; });
    return StretchOnto(destination, mask_handle, QRect(x, y, width, height),
                       QRect(source_x, source_y, source_width, source_height),
                       [by_alpha](uint32_t target, uint32_t pixel) {
                           const uint32_t alpha = by_alpha ? pixel >> 24 : uint32_t(qGray(pixel));
                           // The mask replaces the destination's alpha instead of multiplying it,
                           // and the colour bits stay as they were.
                           return (target & 0x00FFFFFFu) | (alpha << 24);
                       });
}

// Blends the colour over everything outside the rectangle, with the colour's top byte as strength.
// The rectangle is only compared against, not used to address pixels, so it may reach beyond the
// picture.
BOOL DIMaskImage(HDIIMAGE handle, const RECT* rect, DWORD color)
{
    DIImage* image = ImageOf(handle);
    if (!image || image->empty() || !rect)
        return FALSE;
    // RECT excludes its right and bottom edges while QRect's corners are inclusive, hence the - 1:
    // left 10 and right 20 keep columns 10 to 19. With right equal to left no column is kept and
    // the whole picture is blended.
    const QRect kept(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    const uint32_t alpha = color >> 24;
    for (int row = 0; row < image->height; ++row) {
        uint32_t* pixels = image->row(row);
        const bool row_kept = row >= kept.top() && row <= kept.bottom();
        for (int column = 0; column < image->width; ++column) {
            if (row_kept && column >= kept.left() && column <= kept.right())
                continue;
            pixels[column] = BlendPixel(pixels[column], color, alpha);
        }
    }
    return TRUE;
}

} // extern "C"
