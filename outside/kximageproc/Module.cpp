// The picture handles: life, size, copies, fills, resampling and drawing onto a device context.
#include <outside/kximageproc/ImageProcInternal.h>

#include <algorithm>
#include <cstring>

extern "C" {

HDIIMAGE DICreate()
{
    return new DIImage();
}

void DIDestroy(HDIIMAGE handle)
{
    // The cast back to DIImage matters: DIImageRec has no virtual destructor, so deleting through
    // it would skip the buffer and the GDI+ objects. Members go in reverse order, Graphics,
    // Bitmap, then pixels. A null handle does nothing.
    delete ImageOf(handle);
}

BOOL DISetContent(HDIIMAGE handle, int width, int height, int bits_per_pixel)
{
    DIImage* image = ImageOf(handle);
    // A zero side is refused here, although resize() would take it and empty the picture.
    if (!image || bits_per_pixel != 32 || width <= 0 || height <= 0)
        return FALSE;
    return image->resize(width, height);
}

int DIGetWidth(HDIIMAGE handle)
{
    const DIImage* image = ImageOf(handle);
    return image ? image->width : 0;
}

int DIGetHeight(HDIIMAGE handle)
{
    const DIImage* image = ImageOf(handle);
    return image ? image->height : 0;
}

BOOL DICopyImage(HDIIMAGE destination_handle, HDIIMAGE source_handle)
{
    DIImage* destination = ImageOf(destination_handle);
    const DIImage* source = ImageOf(source_handle);
    if (!destination || !source)
        return FALSE;
    if (destination == source)
        return TRUE;
    // With equal sizes the buffer and the GDI+ objects stay, and so do the pointers a caller
    // holds.
    if (destination->width != source->width || destination->height != source->height) {
        if (!destination->resize(source->width, source->height))
            return FALSE;
    }
    std::copy(source->pixels.begin(), source->pixels.end(), destination->pixels.begin());
    return TRUE;
}

BOOL DIFillColor32Ex(HDIIMAGE handle, DWORD color, int x, int y, int width, int height)
{
    DIImage* image = ImageOf(handle);
    if (!image || image->empty())
        return FALSE;
    // A rectangle wholly outside leaves an empty area: the loop does not run and the call still
    // succeeds.
    const QRect area = RequestedRect(*image, x, y, width, height).intersected(image->bounds());
    for (int row = area.top(); row <= area.bottom(); ++row)
        std::fill_n(image->row(row) + area.left(), area.width(), uint32_t(color));
    return TRUE;
}

BOOL DIImageResize(HDIIMAGE destination_handle, HDIIMAGE source_handle, int quality)
{
    DIImage* destination = ImageOf(destination_handle);
    const DIImage* source = ImageOf(source_handle);
    // The destination sets the target size, so it must already have one.
    if (!destination || !source || destination->empty() || source->empty() || destination == source)
        return FALSE;
    const Qt::TransformationMode mode = quality == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
    // An opaque picture (a photo) is scaled as RGB: Qt would otherwise make a premultiplied copy of it first.
    const bool opaque =
        std::all_of(source->pixels.begin(), source->pixels.end(), [](uint32_t pixel) { return pixel >= 0xFF000000u; });
    QImage view = source->constView();
    if (opaque)
        view.reinterpretAsFormat(QImage::Format_RGB32);
    // The ratio is ignored to hit the destination's size exactly. Scaling may return another
    // format, so the result is brought back to straight alpha before its rows are copied.
    const QImage scaled = view.scaled(destination->width, destination->height, Qt::IgnoreAspectRatio, mode)
                              .convertToFormat(QImage::Format_ARGB32);
    // A failed scale gives a null image, whose size differs, so no row is read from it.
    if (scaled.size() != destination->bounds().size())
        return FALSE;
    for (int y = 0; y < destination->height; ++y)
        std::memcpy(destination->row(y), scaled.constScanLine(y), std::size_t(destination->width) * 4);
    return TRUE;
}

BOOL DIBltImage(HDIIMAGE destination_handle, HDIIMAGE source_handle, int x, int y, int width, int height, int source_x,
                int source_y)
{
    DIImage* destination = ImageOf(destination_handle);
    const DIImage* source = ImageOf(source_handle);
    if (!destination || !source || destination->empty() || source->empty())
        return FALSE;
    QRect target = RequestedRect(*source, x, y, width, height);
    // Destination point p reads source point p + offset. Copying from (1, 2) to (1, 1) gives (0,
    // 1), so (2, 2) reads (2, 3).
    const QPoint offset(source_x - x, source_y - y);
    target &= destination->bounds();
    // The source bounds are moved into destination coordinates, so one rectangle is clipped
    // against both pictures.
    target &= source->bounds().translated(-offset);
    // The same picture may be both: copy rows through a scratch row so overlapping areas come out whole.
    std::vector<uint32_t> scratch(std::size_t(std::max(target.width(), 0)));
    for (int row = 0; target.isValid() && row < target.height(); ++row) {
        // Within one picture, rows moving down are copied from the bottom up. Moving rows 0 to 2
        // down by one copies 2 to 3 first; from the top, row 0 would overwrite row 1 before it was
        // read.
        const int from_row = destination == source && offset.y() < 0 ? target.height() - 1 - row : row;
        const uint32_t* from = source->row(target.top() + from_row + offset.y()) + target.left() + offset.x();
        std::copy_n(from, target.width(), scratch.begin());
        std::copy_n(scratch.begin(), target.width(), destination->row(target.top() + from_row) + target.left());
    }
    return TRUE;
}

BOOL DIBltDraw(HDIIMAGE handle, HDC dc, int x, int y, int width, int height, int source_x, int source_y,
               int source_width, int source_height)
{
    DIImage* image = ImageOf(handle);
    if (!image || image->empty() || !dc)
        return FALSE;
    // Both sizes must be zero to mean the whole picture; source_x and source_y still apply.
    if (source_width == 0 && source_height == 0) {
        source_width = image->width;
        source_height = image->height;
    }
    Gdiplus::Graphics graphics(dc);
    if (graphics.GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    return graphics.DrawImage(image->Bitmap, Gdiplus::Rect(x, y, width, height), source_x, source_y, source_width,
                              source_height, Gdiplus::UnitPixel) == Gdiplus::Ok;
}

} // extern "C"
