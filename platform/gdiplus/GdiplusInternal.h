// The objects behind the flat GDI+ handles, and the helpers the flat families share.
// Inside tovari_gdiplus only.
#pragma once

#include <platform/gdi/DeviceContext.h>
#include <platform/gdiplus/GdiplusFlat.h>

#include <QByteArray>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

using namespace Gdiplus;

struct GpImage {
    // The pixels: the decoded active frame, or a view of the caller's memory for a bitmap made over scan0.
    QImage image;
    bool decoded = true;
    // Pictures read from a file or a stream: where to decode from (the file, else the stream's bytes), the
    // codec's name and the frame count.
    QString path;
    QByteArray bytes;
    QByteArray codec;
    QSize fileSize;
    bool fileHasAlpha = true;
    int frameCount = 1;
    int activeFrame = 0;
    int graphicsCount = 0;
    // The ImageLockMode flags of the current LockBits; 0 when unlocked.
    int lockFlags = 0;
    // A lock in a layout other than the picture's own hands out this converted copy, written back on unlock.
    QImage lockCopy;
    QRect lockArea;
    // A format Qt keeps in a wider layout (4-bit indices live in 8-bit ones); undefined: the pixels' own.
    PixelFormat declaredFormat = PixelFormatUndefined;
    UINT paletteFlags = 0;

    // Facts of the file's header: the resolution (96 dpi unless the file says) and the frame delays in
    // hundredths of a second (GIF only).
    double dpiX = 96;
    double dpiY = 96;
    bool hasRealDpi = false;
    std::vector<UINT> frameDelays;

    bool hasSource() const { return !path.isEmpty() || !bytes.isEmpty(); }
    // Decodes the active frame when only the header has been read.
    Status ensureDecoded();
    PixelFormat pixelFormat() const;
};

struct GpImageAttributes {
    std::optional<std::pair<ARGB, ARGB>> colorKey;
    std::optional<ColorMatrix> matrix;

    // The pixels of `source` with the keys and the matrix applied, as straight-alpha ARGB.
    QImage apply(const QImage& source) const;
};

struct GpMatrix {
    QTransform transform;
};

struct GpPath {
    QPainterPath path;
    // The figures a path gradient measures from: a single ellipse or rectangle keeps its exact shape.
    enum class Shape { None, Ellipse, Rectangle, Other };
    Shape shape = Shape::None;
    QRectF shapeRect;
    bool figureOpen = false;
};

struct GpRegion {
    // A region is its starting state combined, in order, with shapes; it is turned into pixels only when it
    // becomes a clip or is tested, so transforms stay exact until then.
    struct Step {
        Step(CombineMode combine, QPainterPath path, std::shared_ptr<const GpRegion> region = nullptr)
            : mode(combine), shape(std::move(path)), nested(std::move(region))
        {
        }
        CombineMode mode;
        QPainterPath shape;
        // A whole region combined in as one step (shared, never changed once made).
        std::shared_ptr<const GpRegion> nested;
    };
    bool startsInfinite = true;
    std::vector<Step> steps;

    void transform(const QTransform& matrix);
    // The pixels of `bounds` that lie in the region after `device`: a pixel is inside when its centre is.
    QRegion toPixels(const QTransform& device, const QRect& bounds) const;
};

struct GpBrush {
    BrushType type = BrushTypeSolidColor;
    ARGB color = 0;
    // Hatch.
    HatchStyle hatch = HatchStyleLargeCheckerBoard;
    ARGB foreground = 0;
    ARGB background = 0;
    // Linear gradient.
    QPointF point1;
    QPointF point2;
    WrapMode wrap = WrapModeTile;
    ARGB color1 = 0;
    ARGB color2 = 0;
    // Path gradient.
    GpPath::Shape shape = GpPath::Shape::Other;
    QRectF shapeRect;
    QPolygonF boundary;
    QPainterPath area;
    QPointF center;
    ARGB centerColor = 0xFFFFFFFFu;
    ARGB surroundColor = 0xFFFFFFFFu;
    // Preset blend (both gradients); empty means the two end colours.
    std::vector<ARGB> blendColors;
    std::vector<float> blendPositions;

    // The colour at brush-space point `p`.
    ARGB colorAt(QPointF p, QPoint device_pixel) const;
};

struct GpPen {
    ARGB color = 0;
    REAL width = 1;
    DashStyle dash = DashStyleSolid;
};

struct GpFontFamily {
    QString name;
};

struct GpFont {
    QString family;
    REAL emSize = 0;
    INT style = 0;
    Unit unit = UnitPoint;
    QFont toQFont() const;
};

struct GpStringFormat {
    INT flags = 0;
    StringAlignment align = StringAlignmentNear;
    StringAlignment lineAlign = StringAlignmentNear;
};

struct CGpEffect {
    BlurParams blur{0, FALSE};
};

struct GpGraphics {
    // The pixels drawn on: a bitmap's image, or a view of a device context's memory.
    GpImage* bitmap = nullptr;
    QImage surface;
    // A graphics of a device context follows the DC's pixels, which a window replaces when it is resized.
    HDC hdc = nullptr;
    // The DC's pixels last seen. `surface` shows the part of them from the DC's logical (0, 0) to the far edges
    // of its clip box, as the DC had them when its pixels were last taken (the graphics made, the window
    // resized), so a picture that a parent paints for a windowless control into its own DC lands on the control.
    DeviceSurface device{};
    void viewDevice(const DeviceSurface& now);
    // Where the device pixels of `world` lie in `surface`: at its corner, unless the DC's logical (0, 0) lies
    // left of or above the DC's pixels (a control painting its parent's background through its own DC), where no
    // view can start.
    QPoint shift;
    // World coordinates to the pixels of `surface`.
    QTransform worldToSurface() const { return world * QTransform::fromTranslate(shift.x(), shift.y()); }
    // The pixels a draw is about to change. A window's DC is told at once: its widget repaints later, in the
    // event loop, after the draw has ended.
    QImage& target()
    {
        if (hdc) {
            followSurface();
            surfaceChanged();
        }
        return bitmap ? bitmap->image : surface;
    }
    void surfaceChanged();
    void followSurface();

    QPainter painter;
    QTransform world;
    // The clip in device pixels; none means unclipped.
    std::optional<QRegion> clip;
    InterpolationMode interpolation = InterpolationModeDefault;
    SmoothingMode smoothing = SmoothingModeDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;

    // Loads the state into the painter for one draw: the given transform, the clip and the hints. A draw that
    // stays inside `area` (device pixels) gets only that part of the clip, which Qt takes much faster when the
    // clip is large and complex.
    void prepare(const QTransform& transform, const QRect& area = QRect());
};

// Pixel formats: the Qt layout a format is kept in, Invalid for one not made here.
QImage::Format QtFormatOf(PixelFormat format);
PixelFormat PixelFormatOf(QImage::Format format);
// A picture in one of the two formats the drawing code works on (ARGB or RGB, 32-bit), converting if needed.
QImage::Format WorkingFormatOf(const QImage& image);

// Reads the header of a picture whose path or bytes are set; the pixels are decoded when first needed.
Status LoadPicture(std::unique_ptr<GpImage> image, GpImage** result);
// The header facts that Qt's readers do not give without decoding (see GpImage).
void ReadHeaderFacts(GpImage& image);
// The picture encoded by the encoder of `encoder` into `device`.
Status EncodePicture(GpImage* image, const CLSID* encoder, const EncoderParameters* parameters, QIODevice& device);

// The palette of a new 8-bit picture: the 16 system colours, 24 empty entries, then the 6 x 6 x 6 colour cube.
const QList<QRgb>& DefaultPalette();
// Writes the picture as a single-image GIF: an 8-bit picture with its own palette, anything else reduced to the
// default palette first.
Status WriteGif(const QImage& image, QIODevice& device);

// Unscaled draw of `source_rect` of `source` with its top-left corner at `destination`, in device pixels,
// limited to `clip` when given. Source-over with straight alpha, in integers:
//   alpha 0 leaves the target pixel; alpha 255 replaces it;
//   otherwise, with a = source alpha, b = target alpha (255 for an RGB target), s = 255a, t = b(255 - a):
//   out alpha = round((s + t) / 255), out colour = round((c_src s + c_dst t) / (s + t)).
// An RGB target keeps alpha 0xFF; an RGB source counts as alpha 255.
void BlendUnscaled(QImage& target, const QImage& source, QRect source_rect, QPoint destination,
                   const std::optional<QRegion>& clip);
// Fills every pixel of the target (within `clip` when given) with `color`, unblended; RGB targets keep 0xFF.
void FillUnblended(QImage& target, ARGB color, const std::optional<QRegion>& clip);

// The Qt text of a UTF-16 argument.
QString QStringOf(const WCHAR* text, qsizetype length = -1);
// Whether the process has the application object that text drawing needs.
bool TextIsAvailable();
