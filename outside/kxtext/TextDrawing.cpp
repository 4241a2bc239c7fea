// Texts as pictures: the measured box, the quad, shadow, glow and the art styles' fills.
#include <outside/kxtext/KxTextInternal.h>

#include <platform/win32/Numeric.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kxtext {

QString FieldText(const WCHAR* field, std::size_t capacity)
{
    const WCHAR* end = std::find(field, field + capacity, WCHAR(0));
    return QString::fromUtf16(field, end - field);
}

QColor WindowColor(uint32_t color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

bool TextEngineReady()
{
    if (!QCoreApplication::instance()) {
        // GDI+ start-up makes the offscreen application text needs when this is the main thread.
        ULONG_PTR token = 0;
        const Gdiplus::GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

namespace {

// The font as the GDI+ layer makes it for a text layer's measuring: an em of size x 96 / 72 pixels.
QFont FontOf(const TextDrawRec& block)
{
    QFont font(FieldText(block.FontName, std::size(block.FontName)));
    const int em_pixels = std::abs(MulDiv(block.Size, 96, 72));
    font.setPointSizeF(em_pixels * 72.0 / 96.0);
    font.setBold(block.Style & 1);
    font.setItalic(block.Style & 2);
    font.setUnderline(block.Style & 4);
    font.setStrikeOut(block.Style & 8);
    return font;
}

// A picture of the pixels' usual resolution, for the metrics to be those of the pictures drawn on.
const QImage& MetricsDevice()
{
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return device;
}

struct TextShape {
    QPainterPath path;
    QSize size;
};

// The text's outline in its box, the box measured as GDI+ measures a string with an empty layout rectangle,
// widened to whole pixels as the layer does.
TextShape ShapeOf(const TextDrawRec& block)
{
    const QFont font = FontOf(block);
    QString text = FieldText(block.Text, std::size(block.Text));
    text.remove(u'\r');
    const QFontMetricsF metrics(font, &MetricsDevice());
    const QRectF box =
        metrics.boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs, text);
    TextShape shape;
    shape.size = QSize(int(box.width() + 1), int(box.height() + 1));
    const QStringList lines = text.split(u'\n');
    for (qsizetype line = 0; line < lines.size(); ++line)
        shape.path.addText(0, metrics.ascent() + line * metrics.lineSpacing(), font, lines[line]);
    return shape;
}

// Maps the text's box onto the quad and moves the result to the quad's box.
void FitToQuad(TextShape& shape, const Quad& quad)
{
    const QPolygonF from(QRectF(0, 0, shape.size.width(), shape.size.height()));
    // The callers give top-left, bottom-left, top-right, bottom-right; a polygon runs around.
    const QPolygonF to({quad[0], quad[2], quad[3], quad[1]});
    QRectF bounds = to.boundingRect();
    QTransform mapping;
    if (QTransform::quadToQuad(QPolygonF(from.mid(0, 4)), to, mapping))
        shape.path = mapping.map(shape.path);
    shape.path.translate(-bounds.topLeft());
    shape.size = QSize(int(bounds.width()) + 1, int(bounds.height()) + 1);
}

// A larger picture is drawn at the largest size that fits.
void LimitSize(TextShape& shape)
{
    const int longest = std::max(shape.size.width(), shape.size.height());
    if (longest <= kMaxPictureSide)
        return;
    const double scale = double(kMaxPictureSide) / longest;
    shape.path = QTransform::fromScale(scale, scale).map(shape.path);
    shape.size = QSize(std::clamp(int(shape.size.width() * scale), 1, kMaxPictureSide),
                       std::clamp(int(shape.size.height() * scale), 1, kMaxPictureSide));
}

// Three passes of a box blur over an alpha picture: close to a Gaussian of the radius.
void Blur(QImage& alpha, int radius)
{
    if (radius <= 0)
        return;
    const int width = alpha.width();
    const int height = alpha.height();
    std::vector<int> line(std::size_t(std::max(width, height)));
    auto pass = [&](int count, int length, auto&& at) {
        for (int index = 0; index < count; ++index) {
            for (int position = 0; position < length; ++position)
                line[std::size_t(position)] = at(index, position);
            int sum = 0;
            for (int position = -radius; position < length + radius; ++position) {
                const int entering = position + radius;
                const int leaving = position - radius - 1;
                if (entering < length)
                    sum += line[std::size_t(entering)];
                if (leaving >= 0)
                    sum -= line[std::size_t(leaving)];
                if (position >= 0 && position < length)
                    at(index, position) = uchar(sum / (2 * radius + 1));
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(height, width, [&](int y, int x) -> uchar& { return alpha.scanLine(y)[x]; });
        pass(width, height, [&](int x, int y) -> uchar& { return alpha.scanLine(y)[x]; });
    }
}

QImage AlphaOf(const QPainterPath& path, QSize size, QPointF offset)
{
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    QPainter painter(&alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path.translated(offset), Qt::black);
    return alpha;
}

// Paints `color` through an alpha picture, scaled by `percent` and `gain` (for a glow that reaches out).
void PaintThrough(QPainter& painter, const QImage& alpha, QColor color, int percent, int gain)
{
    QImage layer(alpha.size(), QImage::Format_ARGB32);
    const QRgb rgb = color.rgb() & 0x00FFFFFFu;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* from = alpha.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x) {
            const int value = std::min(255, from[x] * gain) * std::clamp(percent, 0, 100) / 100;
            to[x] = rgb | QRgb(value) << 24;
        }
    }
    painter.drawImage(0, 0, layer);
}

QBrush FillOf(const ArtStyle& style, const QRectF& box)
{
    switch (style.fill) {
    case ArtStyle::Fill::Gradient: {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, WindowColor(style.colors[0]));
        gradient.setColorAt(0.5, WindowColor(style.colors[1]));
        gradient.setColorAt(1, WindowColor(style.colors[2]));
        return gradient;
    }
    case ArtStyle::Fill::Stripes:
    case ArtStyle::Fill::Marble:
    case ArtStyle::Fill::Speckle: {
        // Textures are drawn here, the same every time, so a style looks alike on every machine.
        QImage texture(32, 32, QImage::Format_RGB32);
        const QColor first = WindowColor(style.colors[0]);
        const QColor second = WindowColor(style.colors[1]);
        uint32_t seed = 12345;
        for (int y = 0; y < texture.height(); ++y) {
            for (int x = 0; x < texture.width(); ++x) {
                double mix = 0;
                if (style.fill == ArtStyle::Fill::Stripes)
                    mix = ((x + y) / 8) % 2;
                else if (style.fill == ArtStyle::Fill::Marble)
                    mix = std::pow(std::abs(std::sin((x + 8 * std::sin(y * 0.39)) * 0.196)), 6);
                else {
                    seed = seed * 1103515245u + 12345u;
                    mix = ((seed >> 16) & 0xFF) / 255.0;
                }
                texture.setPixel(x, y,
                                 qRgb(int(first.red() + (second.red() - first.red()) * mix),
                                      int(first.green() + (second.green() - first.green()) * mix),
                                      int(first.blue() + (second.blue() - first.blue()) * mix)));
            }
        }
        return QBrush(texture);
    }
    case ArtStyle::Fill::Invalid:
        break;
    }
    return QBrush(Qt::white);
}

void PaintArtText(QPainter& painter, const QPainterPath& path, const ArtStyle& style)
{
    painter.fillPath(path, FillOf(style, path.boundingRect()));
    if (style.bevel) {
        // Light from the top left: the edges the text's own shifted copy leaves uncovered.
        painter.fillPath(path.subtracted(path.translated(1.5, 1.5)), QColor(255, 255, 255, 150));
        painter.fillPath(path.subtracted(path.translated(-1.5, -1.5)), QColor(0, 0, 0, 110));
    }
    if (style.outlineWidth > 0)
        painter.strokePath(path, QPen(WindowColor(style.outlineColor), style.outlineWidth));
}

} // namespace

QImage DrawText(const TextDrawRec& block, const std::optional<Quad>& quad, const ArtStyle* style)
{
    if (!TextEngineReady())
        return QImage();
    TextShape shape = ShapeOf(block);
    if (quad)
        FitToQuad(shape, *quad);
    LimitSize(shape);

    QImage canvas(shape.size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (block.ShadowOn) {
        QImage shadow = AlphaOf(shape.path, shape.size, QPointF(block.ShadowOffsetX, block.ShadowOffsetY));
        Blur(shadow, std::clamp(block.ShadowSoftness, 0, 64) / 2);
        PaintThrough(painter, shadow, WindowColor(block.ShadowColor), block.ShadowOpacity, 1);
    }
    int glow_strength = std::clamp(block.GlowStrength, 0, 64);
    uint32_t glow_color = block.GlowColor;
    if (glow_strength == 0 && style && style->glowStrength > 0) {
        glow_strength = style->glowStrength;
        glow_color = style->glowColor;
    }
    if (glow_strength > 0) {
        QImage glow = AlphaOf(shape.path, shape.size, QPointF());
        Blur(glow, glow_strength);
        PaintThrough(painter, glow, WindowColor(glow_color), 100, 2);
    }
    if (style)
        PaintArtText(painter, shape.path, *style);
    else
        painter.fillPath(shape.path, WindowColor(block.Color));
    painter.end();
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

bool StorePicture(HDIIMAGE image, const QImage& picture)
{
    if (!image || picture.isNull() || !DISetContent(image, picture.width(), picture.height(), 32))
        return false;
    Gdiplus::BitmapData locked{};
    const Gdiplus::Rect area(0, 0, picture.width(), picture.height());
    if (image->Bitmap->LockBits(&area, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &locked) !=
        Gdiplus::Ok)
        return false;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(static_cast<uchar*>(locked.Scan0) + std::ptrdiff_t(y) * locked.Stride, picture.constScanLine(y),
                    std::size_t(picture.width()) * 4);
    image->Bitmap->UnlockBits(&locked);
    return true;
}

} // namespace kxtext
