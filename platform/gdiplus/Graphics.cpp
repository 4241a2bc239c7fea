// Graphics of the flat interface: a QPainter on a bitmap's pixels or a device context's memory, with the
// world transform, the pixel clip and the quality modes of one drawing surface.
//
// Unscaled image draws at whole-pixel positions use our own integer blend (PixelOps.cpp), so their bytes are
// fixed; scaled, turned and sheared draws go through Qt's raster engine.
#include <platform/gdiplus/GdiplusInternal.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>

#include <algorithm>
#include <cmath>

namespace {

// Negative values work as well: -3.0 is whole, while -3.5 floors to -4 and is not.
bool IsWhole(qreal value)
{
    return std::floor(value) == value;
}

// The layouts our own pixel loops write. Premultiplied and other formats have to go through the
// painter instead.
bool IsFastFormat(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
}

bool Smooths(InterpolationMode mode)
{
    return mode != InterpolationModeLowQuality && mode != InterpolationModeNearestNeighbor;
}

// Default and the two bilinear modes are left out, so they take the single painter step even for a
// strong reduction.
bool Prefilters(InterpolationMode mode)
{
    return mode == InterpolationModeHighQuality || mode == InterpolationModeBicubic ||
           mode == InterpolationModeHighQualityBicubic;
}

// A part of the picture for reading: the picture itself, or for 32-bit pixels a picture over the same rows, so a
// per-frame draw of a large picture does not copy it first.
QImage PartOf(const QImage& pixels, const QRect& part)
{
    if (part == pixels.rect())
        return pixels;
    if (pixels.depth() != 32)
        return pixels.copy(part);
    // Points at the first pixel of the part and keeps the full row stride, so each step down lands
    // in the next row. With 400 bytes per row, a part at (10, 2) starts at byte 2 * 400 + 10 * 4 =
    // 840.
    return QImage(pixels.constScanLine(part.y()) + size_t(part.x()) * 4, part.width(), part.height(),
                  pixels.bytesPerLine(), pixels.format());
}

// Draws `source_rect` of the image through `to_world` (source pixels to world coordinates).
Status DrawImageMapped(GpGraphics* graphics, GpImage* image, QRectF source_rect, const QTransform& to_world)
{
    // Must come before any use of image->image, whose size and pixels are read right below.
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    const QImage& pixels = image->image;
    // The part of the source rectangle outside the picture draws nothing: what lies under it stays as it was.
    const QRectF bounded = source_rect & QRectF(pixels.rect());
    if (bounded.isEmpty())
        return Ok;
    // Qt multiplies row vectors from the left, so this applies to_world first and the surface
    // mapping second.
    const QTransform device = to_world * graphics->worldToSurface();
    QImage& target = graphics->target();
    // A pure translation by whole pixels needs no resampling, so the interpolation mode has no
    // effect here. All four source values must be whole too, or toBounded rectangles would lose
    // fractions when turned into integers.
    if (device.type() <= QTransform::TxTranslate && IsWhole(device.dx()) && IsWhole(device.dy()) &&
        IsWhole(bounded.x()) && IsWhole(bounded.y()) && IsWhole(bounded.width()) && IsWhole(bounded.height()) &&
        IsFastFormat(target)) {
        const QRect source_pixels = bounded.toRect();
        // The painter is bypassed, so its clip does not apply and the clip goes along as an
        // argument. The target is the source corner plus the translation: a source at x = 4 drawn
        // at x = 10 has dx = 6, and 4 + 6 = 10.
        BlendUnscaled(target, pixels, source_pixels,
                      source_pixels.topLeft() + QPoint(int(device.dx()), int(device.dy())), graphics->clip);
        return Ok;
    }
    // The draw covers at most the device pixels of the source rectangle's image, and the pixels it touches.
    graphics->prepare(device, device.mapRect(bounded).toAlignedRect().adjusted(-1, -1, 1, 1));
    // Without rotation or shear m11 and m22 are the plain scale factors; beyond TxScale the sizes
    // computed below would be wrong.
    if (Prefilters(graphics->interpolation) && device.type() <= QTransform::TxScale) {
        // Large reductions: average the source down first, so the final bilinear step stays near 1:1.
        const QRect whole = bounded.toAlignedRect() & pixels.rect();
        // A mirrored draw has a negative factor, so only its magnitude sets the size and the
        // painter's transform still does the mirroring. The floor of 1 keeps a very thin result
        // from becoming an empty picture.
        const QSize reduced(std::max(1, int(std::lround(whole.width() * std::abs(device.m11())))),
                            std::max(1, int(std::lround(whole.height() * std::abs(device.m22())))));
        // True when either side shrinks below two thirds: 300 pixels to 199 gives 597 < 600 and is
        // reduced first, while 300 to 200 gives 600 and is not.
        if (reduced.width() * 3 < whole.width() * 2 || reduced.height() * 3 < whole.height() * 2) {
            const QImage smaller =
                PartOf(pixels, whole).scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The small picture is stretched over the original source rectangle, because the
            // painter's transform still shrinks that rectangle. At a factor of 0.25, 300 pixels
            // become 75, laid over 300 units that cover 75 device pixels.
            graphics->painter.drawImage(QRectF(whole), smaller);
            return Ok;
        }
    }
    // The same rectangle serves as target and source, since the painter's transform alone does the
    // placing and scaling.
    graphics->painter.drawImage(bounded, pixels, bounded);
    return Ok;
}

// The points are where the source's top-left, top-right and bottom-left corners go; the fourth
// corner follows from them. Source width and height must not be zero, because both are divisors.
QTransform RectToParallelogram(const QRectF& source, const PointF points[3])
{
    const qreal m11 = (points[1].X - points[0].X) / source.width();
    const qreal m12 = (points[1].Y - points[0].Y) / source.width();
    const qreal m21 = (points[2].X - points[0].X) / source.height();
    const qreal m22 = (points[2].Y - points[0].Y) / source.height();
    // The translation takes the source's own origin out again. For a source of (10, 0, 20, 20)
    // with its corners at (100, 50), (140, 50) and (100, 90), m11 is 2 and dx is 100 - 10 * 2 =
    // 80, so source x = 10 lands on 100.
    return QTransform(m11, m12, m21, m22, points[0].X - source.x() * m11 - source.y() * m21,
                      points[0].Y - source.x() * m12 - source.y() * m22);
}

Status DrawImageRectRect(GpGraphics* graphics, GpImage* image, QRectF destination, QRectF source, Unit unit)
{
    if (!graphics || !image)
        return InvalidParameter;
    if (unit != UnitPixel)
        return NotImplemented;
    // Refused here because RectToParallelogram divides by both.
    if (source.width() == 0 || source.height() == 0)
        return InvalidParameter;
    // The corners are not sorted: with a negative destination width the second lies left of the
    // first, m11 turns negative and the picture is mirrored.
    const PointF corners[3] = {PointF(destination.left(), destination.top()),
                               PointF(destination.left() + destination.width(), destination.top()),
                               PointF(destination.left(), destination.top() + destination.height())};
    return DrawImageMapped(graphics, image, source, RectToParallelogram(source, corners));
}

// Attributes change the picture's pixels, never the picture: the draw takes an adjusted copy.
Status DrawImageWithAttributes(GpGraphics* graphics, GpImage* image, QRectF destination, QRectF source, Unit unit,
                               const GpImageAttributes* attributes)
{
    // Null graphics or image also take this way, so DrawImageRectRect reports the error for them.
    if (!attributes || !graphics || !image)
        return DrawImageRectRect(graphics, image, destination, source, unit);
    // apply reads the pixels directly, so they have to be decoded before it runs.
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    GpImage adjusted;
    adjusted.image = attributes->apply(image->image);
    return DrawImageRectRect(graphics, &adjusted, destination, source, unit);
}

Status DrawImageAt(GpGraphics* graphics, GpImage* image, QRectF destination)
{
    if (!graphics || !image)
        return InvalidParameter;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    // A negative width is the mark for natural size that GdipDrawImage passes as -1. The size is
    // known only after decoding, hence the order. One pixel becomes one world unit, whatever
    // resolution the picture states.
    if (destination.width() < 0)
        destination.setSize(image->image.size());
    return DrawImageRectRect(graphics, image, destination, QRectF(image->image.rect()), UnitPixel);
}

// Combines a shape (already in device pixels) into the clip.
Status CombineClip(GpGraphics* graphics, const QRegion& shape, CombineMode mode)
{
    // No clip means the whole surface, which has to be made explicit before it can be combined:
    // Exclude on an unset clip leaves the surface minus the shape. The result is kept in device
    // pixels, so later changes of the world transform do not move it.
    const QRegion current = graphics->clip.value_or(QRegion(graphics->target().rect()));
    switch (mode) {
    case CombineModeReplace:
        graphics->clip = shape;
        break;
    case CombineModeIntersect:
        graphics->clip = current.intersected(shape);
        break;
    case CombineModeUnion:
        graphics->clip = current.united(shape);
        break;
    case CombineModeXor:
        graphics->clip = current.xored(shape);
        break;
    case CombineModeExclude:
        graphics->clip = current.subtracted(shape);
        break;
    case CombineModeComplement:
        graphics->clip = shape.subtracted(current);
        break;
    // An unknown mode leaves the clip as it was.
    default:
        return InvalidParameter;
    }
    return Ok;
}

Status SetClipShape(GpGraphics* graphics, const QPainterPath& shape, CombineMode mode)
{
    if (!graphics)
        return InvalidParameter;
    GpRegion region;
    // The region has to start empty so that the union below yields exactly the shape; a union with
    // an infinite start would stay infinite.
    region.startsInfinite = false;
    region.steps.push_back({CombineModeUnion, shape});
    return CombineClip(graphics, region.toPixels(graphics->worldToSurface(), graphics->target().rect()), mode);
}

// In a Qt product the left factor acts first. With a current translation by 10 and a scale by 2,
// Prepend takes x = 5 to 10 and then 20, while Append takes it to 15 and then 30.
QTransform Op(const QTransform& current, const QTransform& operation, MatrixOrder order)
{
    return order == MatrixOrderAppend ? current * operation : operation * current;
}

Status FillShape(GpGraphics* graphics, GpBrush* brush, const QPainterPath& shape)
{
    if (!graphics || !brush)
        return InvalidParameter;
    if (brush->type == BrushTypeSolidColor) {
        graphics->prepare(graphics->worldToSurface());
        graphics->painter.fillPath(shape, QColor::fromRgba(brush->color));
        return Ok;
    }
    // Gradients and hatches are computed per device pixel by our own code, then laid in through the shape.
    const QPainterPath device_shape = graphics->worldToSurface().map(shape);
    // Limiting the area to the target keeps the texture no larger than the surface, however far
    // the shape reaches beyond it.
    const QRect area = device_shape.boundingRect().toAlignedRect() & graphics->target().rect();
    if (area.isEmpty())
        return Ok;
    bool invertible = false;
    const QTransform to_brush = graphics->worldToSurface().inverted(&invertible);
    // A transform without an inverse, such as a scale by 0, flattens the shape to no area, so
    // drawing nothing counts as success.
    if (!invertible)
        return Ok;
    QImage texture(area.size(), QImage::Format_ARGB32);
    if (texture.isNull())
        return OutOfMemory;
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(texture.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const QPoint pixel(area.x() + x, area.y() + y);
            // Samples at the pixel's centre, mapped back to world coordinates: under a scale of 2,
            // device pixel 0 is sampled at 0.5 / 2 = 0.25. The brush also receives the unmapped
            // device pixel.
            row[x] = brush->colorAt(to_brush.map(QPointF(pixel.x() + 0.5, pixel.y() + 0.5)), pixel);
        }
    }
    QBrush textured(texture);
    // Texture brushes tile from the origin, so the texture is moved to put its first pixel on the
    // area's corner; without this the colours would be shifted within the shape.
    textured.setTransform(QTransform::fromTranslate(area.x(), area.y()));
    // Identity, because device_shape has already been through the world transform and must not go
    // through it twice.
    graphics->prepare(QTransform());
    graphics->painter.fillPath(device_shape, textured);
    return Ok;
}

Status DrawShape(GpGraphics* graphics, GpPen* pen, const QPainterPath& shape)
{
    if (!graphics || !pen)
        return InvalidParameter;
    graphics->prepare(graphics->worldToSurface());
    // The painter's transform applies to the width as well: a width of 2 under a scale of 3 draws
    // 6 pixels. Qt treats width 0 as cosmetic, one pixel wide at any scale.
    QPen qt_pen(QColor::fromRgba(pen->color), pen->width);
    // Qt's default join is a bevel, which would cut off the corners of rectangles.
    qt_pen.setJoinStyle(Qt::MiterJoin);
    if (pen->dash != DashStyleSolid) {
        // Dashes in pen widths, flat-capped so that a one-pixel dotted line alternates ink and gap exactly.
        qt_pen.setCapStyle(Qt::FlatCap);
        // Lengths of ink and gap in pen widths: a dashed pen of width 2 draws 6 units and skips 2.
        qt_pen.setDashPattern(pen->dash == DashStyleDot ? QList<qreal>{1, 1} : QList<qreal>{3, 1});
    }
    graphics->painter.strokePath(shape, qt_pen);
    return Ok;
}

QPainterPath RectPath(qreal x, qreal y, qreal width, qreal height)
{
    QPainterPath path;
    path.addRect(x, y, width, height);
    return path;
}

// Owns the graphics until the painter has begun. On failure it is freed here and *result stays
// untouched; on success it passes to the caller, who ends it with GdipDeleteGraphics.
Status BeginGraphics(std::unique_ptr<GpGraphics> graphics, GpGraphics** result)
{
    QImage& target = graphics->target();
    if (!graphics->painter.begin(&target))
        return GenericError;
    // Counted only once the painter runs, so that each count is matched by the decrement in
    // GdipDeleteGraphics.
    if (graphics->bitmap)
        ++graphics->bitmap->graphicsCount;
    *result = graphics.release();
    return Ok;
}

} // namespace

void GpGraphics::surfaceChanged()
{
    DeviceSurfaceChanged(hdc);
}

// Makes `surface` a window onto the device context's own memory, narrowed to the part from the
// logical origin to the end of the clip box, and records in `shift` where logical (0, 0) lies
// relative to that part.
void GpGraphics::viewDevice(const DeviceSurface& now)
{
    device = now;
    POINT viewport{};
    POINT window{};
    GetViewportOrgEx(hdc, &viewport);
    GetWindowOrgEx(hdc, &window);
    // The device pixel of logical (0, 0), taking one logical unit as one pixel.
    const QPoint origin(int(viewport.x - window.x), int(viewport.y - window.y));
    const QPoint start(std::max(0, origin.x()), std::max(0, origin.y()));
    // Nonzero only where the origin is negative: an origin of (-5, 20) starts the part at (0, 20)
    // and leaves a shift of (-5, 0).
    shift = origin - start;
    // An inclusive corner, as QRect's two-point constructor expects, hence the - 1 here and below.
    QPoint far_corner(now.width - 1, now.height - 1);
    RECT box{};
    // Both an error and an empty clip box fail this test and leave the full extent. The box is in
    // logical units with an exclusive right edge: origin 10 and right 50 give 10 + 50 - 1 = 59 as
    // the last column.
    if (GetClipBox(hdc, &box) > NULLREGION)
        far_corner = QPoint(std::min(far_corner.x(), origin.x() + int(box.right) - 1),
                            std::min(far_corner.y(), origin.y() + int(box.bottom) - 1));
    const QRect part(start, far_corner);
    // A QImage without width or height is null and no painter can begin on it, so the view falls
    // back to the whole bitmap.
    if (part.isEmpty()) {
        surface = QImage(now.bits, now.width, now.height, now.stride, QImage::Format_RGB32);
        return;
    }
    // Wraps the memory without copying, so draws land directly in the device context's bitmap and
    // the view is valid only while those bits exist. The casts do the offset arithmetic in size_t
    // rather than int.
    surface = QImage(now.bits + size_t(part.y()) * size_t(now.stride) + size_t(part.x()) * 4, part.width(),
                     part.height(), now.stride, QImage::Format_RGB32);
}

// Rebuilds the view when the device context has come to use different pixel memory or a different
// size since the last draw. If its surface cannot be read, the old view is kept.
void GpGraphics::followSurface()
{
    DeviceSurface now{};
    if (!GetDeviceSurface(hdc, &now))
        return;
    if (now.bits == device.bits && now.width == device.width && now.height == device.height)
        return;
    // The painter refers to `surface`, so it has to end before viewDevice replaces that image and
    // begin again on the new one. Beginning resets its state, which is why prepare calls this
    // before setting anything.
    const bool painting = painter.isActive();
    if (painting)
        painter.end();
    viewDevice(now);
    if (painting)
        painter.begin(&surface);
}

// Sets the painter state a draw relies on from scratch, so nothing carries over from the previous
// one. Call it before each painter draw, and apply exceptions, such as another composition mode,
// after it.
void GpGraphics::prepare(const QTransform& transform, const QRect& area)
{
    if (hdc)
        followSurface();
    // The clip is in device pixels and Qt maps a clip region through the transform in force when
    // it is set, so the transform is reset first and the new one installed only after the clip.
    painter.resetTransform();
    // A null area means no further limit. Otherwise the clip is cut down to the rectangle the draw
    // can touch; without a clip the area has no effect.
    if (clip)
        painter.setClipRegion(area.isNull() ? *clip : *clip & area);
    else
        painter.setClipping(false);
    painter.setTransform(transform);
    // Needed on each call because GdipGraphicsClear leaves the painter in Source mode.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing,
                          smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Smooths(interpolation));
    painter.setRenderHint(QPainter::TextAntialiasing, textHint != TextRenderingHintSingleBitPerPixel &&
                                                          textHint != TextRenderingHintSingleBitPerPixelGridFit);
}

extern "C" {

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    if (!image || !graphics)
        return InvalidParameter;
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    // Nothing draws into indices.
    if (image->image.colorCount() > 0)
        return OutOfMemory;
    auto created = std::make_unique<GpGraphics>();
    // Kept as a pointer and used again by GdipDeleteGraphics, so the picture must outlive the
    // graphics.
    created->bitmap = image;
    return BeginGraphics(std::move(created), graphics);
}

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics)
{
    DeviceSurface surface{};
    if (!graphics || !GetDeviceSurface(hdc, &surface))
        return InvalidParameter;
    auto created = std::make_unique<GpGraphics>();
    created->hdc = hdc;
    // Has to run before BeginGraphics, which starts the painter on the surface set up here.
    created->viewDevice(surface);
    return BeginGraphics(std::move(created), graphics);
}

GpStatus GdipSetPageUnit(GpGraphics* graphics, Unit unit)
{
    if (!graphics)
        return InvalidParameter;
    // The accepted units all mean one pixel here, so there is nothing to store.
    return unit == UnitPixel || unit == UnitDisplay || unit == UnitWorld ? Ok : NotImplemented;
}

// A graphics made from a device context returns that same context. One on a bitmap gets a new
// context over the bitmap's own pixels at each call, which the caller must give back through
// GdipReleaseDC.
GpStatus GdipGetDC(GpGraphics* graphics, HDC* hdc)
{
    if (!graphics || !hdc)
        return InvalidParameter;
    if (graphics->hdc) {
        *hdc = graphics->hdc;
        return Ok;
    }
    QImage& target = graphics->target();
    *hdc = CreateSurfaceDC(DeviceSurface{target.bits(), target.width(), target.height(), int(target.bytesPerLine())});
    return *hdc ? Ok : OutOfMemory;
}

GpStatus GdipReleaseDC(GpGraphics* graphics, HDC hdc)
{
    if (!graphics || !hdc)
        return InvalidParameter;
    // Deletes only a context made by GdipGetDC; the one the graphics was created from belongs to
    // the caller.
    if (hdc != graphics->hdc)
        DeleteDC(hdc);
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics)
        return InvalidParameter;
    // The painter must let go of its target before the count drops and the graphics, with any
    // surface it holds, is destroyed.
    graphics->painter.end();
    if (graphics->bitmap)
        --graphics->bitmap->graphicsCount;
    delete graphics;
    return Ok;
}

GpStatus GdipFlush(GpGraphics* graphics, INT /*intention*/)
{
    return graphics ? Ok : InvalidParameter;
}

GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode)
{
    if (!graphics || mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return InvalidParameter;
    graphics->interpolation = mode;
    return Ok;
}

GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode)
{
    if (!graphics || !mode)
        return InvalidParameter;
    *mode = graphics->interpolation;
    return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode)
{
    if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias)
        return InvalidParameter;
    graphics->smoothing = mode;
    return Ok;
}

GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode)
{
    if (!graphics || !mode)
        return InvalidParameter;
    *mode = graphics->smoothing;
    return Ok;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint)
{
    if (!graphics || hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return InvalidParameter;
    graphics->textHint = hint;
    return Ok;
}

// Copies the values, so changing or deleting the matrix afterwards does not affect the graphics.
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix)
{
    if (!graphics || !matrix)
        return InvalidParameter;
    graphics->world = matrix->transform;
    return Ok;
}

GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix)
{
    if (!graphics || !matrix)
        return InvalidParameter;
    matrix->transform = graphics->world;
    return Ok;
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics)
{
    if (!graphics)
        return InvalidParameter;
    graphics->world.reset();
    return Ok;
}

GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, MatrixOrder order)
{
    if (!graphics || !matrix)
        return InvalidParameter;
    graphics->world = Op(graphics->world, matrix->transform, order);
    return Ok;
}

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order)
{
    if (!graphics)
        return InvalidParameter;
    graphics->world = Op(graphics->world, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order)
{
    if (!graphics)
        return InvalidParameter;
    // The angle is in degrees and turns clockwise on a surface whose y grows downwards: 90 takes
    // (1, 0) to (0, 1).
    graphics->world = Op(graphics->world, QTransform().rotate(angle), order);
    return Ok;
}

GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order)
{
    if (!graphics)
        return InvalidParameter;
    graphics->world = Op(graphics->world, QTransform::fromScale(sx, sy), order);
    return Ok;
}

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode)
{
    return SetClipShape(graphics, RectPath(x, y, width, height), mode);
}

GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode)
{
    return SetClipShape(graphics, RectPath(x, y, width, height), mode);
}

// The region is turned into pixels now, under the current world transform; later changes to either
// leave the clip as it is.
GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode)
{
    if (!graphics || !region)
        return InvalidParameter;
    return CombineClip(graphics, region->toPixels(graphics->worldToSurface(), graphics->target().rect()), mode);
}

GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode)
{
    if (!path)
        return InvalidParameter;
    return SetClipShape(graphics, path->path, mode);
}

GpStatus GdipResetClip(GpGraphics* graphics)
{
    if (!graphics)
        return InvalidParameter;
    // Removes the clip altogether, which is not the same as an empty clip: that one lets nothing
    // be drawn.
    graphics->clip.reset();
    return Ok;
}

// An unset clip counts as not empty; only a clip that is set and contains no pixels gives TRUE.
GpStatus GdipIsClipEmpty(GpGraphics* graphics, BOOL* result)
{
    if (!graphics || !result)
        return InvalidParameter;
    *result = graphics->clip && graphics->clip->isEmpty();
    return Ok;
}

// Replaces pixels instead of blending, so a clear with alpha 0 leaves an ARGB surface transparent.
// It respects the clip but ignores the world transform.
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color)
{
    if (!graphics)
        return InvalidParameter;
    QImage& target = graphics->target();
    if (IsFastFormat(target)) {
        FillUnblended(target, color, graphics->clip);
        return Ok;
    }
    graphics->prepare(QTransform());
    // Must follow prepare, which would set the mode back to SourceOver and blend the colour in.
    graphics->painter.setCompositionMode(QPainter::CompositionMode_Source);
    graphics->painter.fillRect(target.rect(), QColor::fromRgba(color));
    return Ok;
}

GpStatus GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y)
{
    // The size of -1 asks DrawImageAt for the picture's natural size.
    return DrawImageAt(graphics, image, QRectF(x, y, -1, -1));
}

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y)
{
    return DrawImageAt(graphics, image, QRectF(x, y, -1, -1));
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height)
{
    return DrawImageAt(graphics, image, QRectF(x, y, width, height));
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height)
{
    return DrawImageAt(graphics, image, QRectF(x, y, width, height));
}

GpStatus GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcx, REAL srcy,
                                REAL srcwidth, REAL srcheight, Unit srcUnit)
{
    // The destination takes the source's size, so the scale is 1; at whole positions, with no
    // scaling or rotation in the world transform, this can use the integer blend.
    return DrawImageRectRect(graphics, image, QRectF(x, y, srcwidth, srcheight),
                             QRectF(srcx, srcy, srcwidth, srcheight), srcUnit);
}

GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth,
                                 INT srcheight, Unit srcUnit)
{
    return DrawImageRectRect(graphics, image, QRectF(x, y, srcwidth, srcheight),
                             QRectF(srcx, srcy, srcwidth, srcheight), srcUnit);
}

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                               REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit,
                               const GpImageAttributes* attributes, DrawImageAbort /*callback*/, void* /*data*/)
{
    return DrawImageWithAttributes(graphics, image, QRectF(dstx, dsty, dstwidth, dstheight),
                                   QRectF(srcx, srcy, srcwidth, srcheight), srcUnit, attributes);
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth, INT dstheight,
                                INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                                const GpImageAttributes* attributes, DrawImageAbort /*callback*/, void* /*data*/)
{
    return DrawImageWithAttributes(graphics, image, QRectF(dstx, dsty, dstwidth, dstheight),
                                   QRectF(srcx, srcy, srcwidth, srcheight), srcUnit, attributes);
}

GpStatus GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const PointF* points, INT count, REAL srcx,
                                 REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit,
                                 const GpImageAttributes* attributes, DrawImageAbort /*callback*/, void* /*data*/)
{
    // This path skips DrawImageRectRect, so it repeats the checks made there, including the zero
    // sizes that RectToParallelogram would divide by. Only the three-point form is handled.
    if (!graphics || !image || !points || count != 3 || srcwidth == 0 || srcheight == 0)
        return InvalidParameter;
    if (srcUnit != UnitPixel)
        return NotImplemented;
    const QRectF source(srcx, srcy, srcwidth, srcheight);
    if (!attributes)
        return DrawImageMapped(graphics, image, source, RectToParallelogram(source, points));
    if (const Status status = image->ensureDecoded(); status != Ok)
        return status;
    GpImage adjusted;
    adjusted.image = attributes->apply(image->image);
    return DrawImageMapped(graphics, &adjusted, source, RectToParallelogram(source, points));
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillShape(graphics, brush, RectPath(x, y, width, height));
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    return FillShape(graphics, brush, RectPath(x, y, width, height));
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    QPainterPath path;
    path.addEllipse(x, y, width, height);
    return FillShape(graphics, brush, path);
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path)
{
    if (!path)
        return InvalidParameter;
    return FillShape(graphics, brush, path->path);
}

GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region)
{
    if (!graphics || !region)
        return InvalidParameter;
    // The region's pixels, as a path in device space, drawn through the inverse world transform.
    QPainterPath pixels;
    // FillShape maps its path to the surface again, which undoes the inverse below and returns
    // these same pixels, while the brush is still evaluated in world coordinates.
    pixels.addRegion(region->toPixels(graphics->worldToSurface(), graphics->target().rect()));
    bool invertible = false;
    const QTransform back = graphics->worldToSurface().inverted(&invertible);
    if (!invertible)
        return Ok;
    return FillShape(graphics, brush, back.map(pixels));
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    QPainterPath path(QPointF(x1, y1));
    path.lineTo(x2, y2);
    return DrawShape(graphics, pen, path);
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawShape(graphics, pen, RectPath(x, y, width, height));
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height)
{
    return DrawShape(graphics, pen, RectPath(x, y, width, height));
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path)
{
    if (!path)
        return InvalidParameter;
    return DrawShape(graphics, pen, path->path);
}

// The caller owns the new pen and frees it with GdipDeletePen. Width 0 is accepted; only negative
// widths are refused.
GpStatus GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen)
{
    if (!pen || width < 0)
        return InvalidParameter;
    if (unit != UnitWorld && unit != UnitPixel)
        return NotImplemented;
    *pen = new GpPen{color, width};
    return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, DashStyle style)
{
    if (!pen || style < DashStyleSolid || style > DashStyleDot)
        return InvalidParameter;
    pen->dash = style;
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen)
{
    if (!pen)
        return InvalidParameter;
    // Draws copy the pen's values into a QPen of their own, so a pen may be deleted as soon as the
    // draw returns.
    delete pen;
    return Ok;
}

} // extern "C"
