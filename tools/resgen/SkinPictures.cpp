#include "SkinPictures.h"

#include "Look.h"
#include "SkinFaces.h"
#include "SkinXml.h"

#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <map>

namespace skin {

namespace {

// The dialog frame: a title strip above the dialog's content (whose first controls start 35 pixels down and
// 14 pixels in), thin borders elsewhere; the window region's 41 x 41 corner ellipses have a radius of 20.5,
// so each corner piece is at least 21 pixels each way.
constexpr int kTitleHeight = 34;
constexpr int kBorder = 4;
constexpr int kCornerWidth = 24;
constexpr int kBottomCornerHeight = 24;
constexpr int kEdgeLength = 8; // the stretched pieces' own length
constexpr double kRegionRadius = 20.5;

// The preview bezel: a dark rim with a rounded outside and a thin light line inside.
constexpr int kBezel = 8;
constexpr int kBezelCorner = 12;
constexpr double kBezelRadius = 8;

const QColor kTitleTop = look::kSlate.lighter(118);
const QColor kTitleBottom = look::kSlate;
const QColor kTitleLine = look::kSlate.lighter(150);
const QColor kTitleEdge = look::kSlate.darker(130);
const QColor kBezelRim = look::kInk;
const QColor kBezelLine = look::kSlateLight;

QColor mix(const QColor& from, const QColor& to, double amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

// The title strip's colour on row `y`: a light first line, a soft gradient, a dark last line that parts it from
// the content. Corner and edge pieces paint the same rows, so they join at any stretch.
QColor titleRow(int y, int height)
{
    if (y == 0)
        return kTitleLine;
    if (y == height - 1)
        return kTitleEdge;
    return mix(kTitleTop, kTitleBottom, double(y) / (height - 2));
}

QImage titleStrip(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), width, titleRow(y, height).rgb());
    return image;
}

QImage filled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A bottom corner of the dialog frame, drawn for the left side; the right one is its mirror. The content's
// colour fills the inside of a quarter circle that follows the window's rounded edge at the border's distance.
QImage bottomCorner(const QColor& inside)
{
    QImage image = filled(kCornerWidth, kBottomCornerHeight, look::kSlate);
    QPainter painter(&image);
    look::prepare(painter);
    const double radius = kRegionRadius - kBorder;
    QPainterPath content;
    content.moveTo(kBorder, 0);
    content.lineTo(kCornerWidth, 0);
    content.lineTo(kCornerWidth, kBottomCornerHeight - kBorder);
    content.lineTo(kBorder + radius, kBottomCornerHeight - kBorder);
    content.arcTo(QRectF(kBorder, kBottomCornerHeight - kBorder - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    content.closeSubpath();
    painter.fillPath(content, inside);
    return image;
}

QImage topCorner()
{
    return titleStrip(kCornerWidth, kTitleHeight);
}

QImage mirrored(const QImage& image)
{
    return image.mirrored(true, false);
}

// The bottom-left corner stands one pixel left of the window, so its first column is never seen.
QImage shiftedRight(const QImage& image)
{
    QImage shifted(image.width() + 1, image.height(), QImage::Format_RGB32);
    QPainter painter(&shifted);
    painter.drawImage(1, 0, image);
    painter.drawImage(QRect(0, 0, 1, image.height()), image, QRect(0, 0, 1, image.height()));
    return shifted;
}

// The preview bezel's top-left corner; the others are its mirrors.
QImage bezelCorner(const QColor& behind)
{
    QImage image = filled(kBezelCorner, kBezelCorner, behind);
    QPainter painter(&image);
    look::prepare(painter);
    QPainterPath rim;
    rim.addRoundedRect(QRectF(0, 0, kBezelCorner * 3, kBezelCorner * 3), kBezelRadius, kBezelRadius);
    painter.fillPath(rim, kBezelRim);
    painter.fillRect(QRect(kBezel - 1, kBezel - 1, kBezelCorner, 1), kBezelLine);
    painter.fillRect(QRect(kBezel - 1, kBezel - 1, 1, kBezelCorner), kBezelLine);
    return image;
}

// The bezel's top edge; the others are its turns.
QImage bezelEdge()
{
    QImage image = filled(kEdgeLength, kBezelCorner, kBezelRim);
    for (int y = kBezel - 1; y < kBezelCorner; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), kEdgeLength,
                    (y == kBezel - 1 ? kBezelLine : kBezelRim).rgb());
    return image.copy(0, 0, kEdgeLength, kBezel);
}

// The trim bar's layout, as the bar lays out its pictures: the cut marks from row 5, the tick and the markers
// from row 17, the track from row 20; the cut lines run from row 15 to 20 beside the marks.
constexpr int kTrimCutTop = 5;
constexpr int kTrimMarkerTop = 17;
constexpr int kTrimTrackTop = 20;
constexpr int kTrackHeight = 6;
constexpr QSize kTickSize{11, 16};
constexpr QSize kMarkerSize{7, 16};
constexpr QSize kCutSize{7, 10};
const QColor kTrack = look::kSlate;
const QColor kStartCutInk{50, 101, 76}; // the colours of the bar's own cut lines
const QColor kEndCutInk{101, 50, 75};

// A shape drawn with alpha made into a keyed 24-bit picture: uncovered pixels become the key, partly covered
// ones are blended over what the bar shows on that row (its track or its background), and a covered pixel that
// happens to equal the key is nudged off it.
QImage keyed(const QImage& shape, const QColor& key, const std::function<QColor(int row)>& behind)
{
    QImage result(shape.size(), QImage::Format_RGB32);
    const QImage straight = shape.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            const QColor pixel = straight.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                result.setPixelColor(x, y, key);
                continue;
            }
            QColor shown = mix(behind(y), QColor(pixel.red(), pixel.green(), pixel.blue()), pixel.alphaF());
            if (shown.rgb() == key.rgb())
                shown.setBlue(key.blue() ^ 1);
            result.setPixelColor(x, y, shown);
        }
    return result;
}

// What the bar shows behind a picture whose top is `top`, on the picture's row `row`.
std::function<QColor(int)> barBehind(int top, const QColor& background)
{
    return [=](int row) {
        const int y = top + row;
        return y >= kTrimTrackTop && y < kTrimTrackTop + kTrackHeight ? kTrack : background;
    };
}

QImage trimTick(const QColor& body, const QColor& rim, const QColor& background)
{
    QImage shape = look::canvas(kTickSize.width(), kTickSize.height());
    QPainter painter(&shape);
    look::prepare(painter);
    painter.setPen(look::pen(rim, 1));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(1.5, 0.5, kTickSize.width() - 3, kTickSize.height() - 1), 3, 3);
    painter.drawLine(QPointF(kTickSize.width() / 2.0, 4), QPointF(kTickSize.width() / 2.0, kTickSize.height() - 4));
    painter.end();
    return keyed(shape, kTickKey, barBehind(kTrimMarkerTop, background));
}

// The segment-start marker: a bracket opening towards the kept part; the end marker is its mirror.
QImage trimMarker(const QColor& background, bool end)
{
    QImage shape = look::canvas(kMarkerSize.width(), kMarkerSize.height());
    QPainter painter(&shape);
    look::prepare(painter);
    QPainterPath bracket;
    bracket.addRoundedRect(QRectF(kMarkerSize.width() - 3, 0, 3, kMarkerSize.height()), 1, 1);
    bracket.addRect(QRectF(0, 0, kMarkerSize.width() - 1, 2));
    bracket.addRect(QRectF(0, kMarkerSize.height() - 2, kMarkerSize.width() - 1, 2));
    painter.fillPath(bracket.simplified(), look::kAmber);
    painter.end();
    const QImage marker = keyed(shape, kMarkerKey, barBehind(kTrimMarkerTop, background));
    return end ? marker : marker.mirrored(true, false);
}

// A cut mark: a pin pointing down at the cut line, its straight side on the line.
QImage trimCut(const QColor& ink, const QColor& background, bool end)
{
    QImage shape = look::canvas(kCutSize.width(), kCutSize.height());
    QPainter painter(&shape);
    look::prepare(painter);
    QPainterPath pin;
    pin.moveTo(kCutSize.width(), 0);
    pin.lineTo(0, 0);
    pin.lineTo(kCutSize.width(), kCutSize.height());
    pin.closeSubpath();
    painter.fillPath(pin, ink);
    painter.end();
    const QImage cut = keyed(shape, kCutKey, barBehind(kTrimCutTop, background));
    return end ? cut.mirrored(true, false) : cut;
}

// The track: a groove as wide as the widest bar. The bar draws only as much of it as its track is long,
// from the left, so the groove has no ends of its own: the markers cover both.
QImage trimTrack(int width)
{
    QImage image = filled(width, kTrackHeight, kTrack);
    std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(0)), width, kTrack.darker(130).rgb());
    std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(kTrackHeight - 1)), width, kTrack.lighter(115).rgb());
    return image;
}

using Recipe = std::function<QImage(const SkinEntry&, const QColor& behind)>;

const std::map<QString, Recipe>& recipes()
{
    static const std::map<QString, Recipe> table = {
        {"frame-lt", [](const SkinEntry&, const QColor&) { return topCorner(); }},
        {"frame-top", [](const SkinEntry&, const QColor&) { return titleStrip(kEdgeLength, kTitleHeight); }},
        {"frame-rt", [](const SkinEntry&, const QColor&) { return mirrored(topCorner()); }},
        {"frame-left", [](const SkinEntry&, const QColor&) { return filled(kBorder, kEdgeLength, look::kSlate); }},
        {"frame-right", [](const SkinEntry&, const QColor&) { return filled(kBorder, kEdgeLength, look::kSlate); }},
        {"frame-bottom", [](const SkinEntry&, const QColor&) { return filled(kEdgeLength, kBorder, look::kSlate); }},
        {"frame-lb", [](const SkinEntry&, const QColor& behind) { return shiftedRight(bottomCorner(behind)); }},
        {"frame-rb", [](const SkinEntry&, const QColor& behind) { return mirrored(bottomCorner(behind)); }},
        {"title",
         [](const SkinEntry& entry, const QColor&) {
             const QSize size = ParseSkinSize(entry.key("size"));
             QImage image = titleStrip(size.width(), size.height());
             if (const Glyph glyph = glyphNamed(entry.key("glyph")); glyph != Glyph::None) {
                 // The sign takes the middle of a square at the left end, as an icon button would hold it.
                 const double side = size.height() * 0.6;
                 const double margin = (size.height() - side) / 2;
                 QPainter painter(&image);
                 painter.setRenderHint(QPainter::Antialiasing);
                 drawGlyph(painter, glyph, QRectF(margin, margin, side, side), look::kWhite);
             }
             return image;
         }},
        {"preview-lt", [](const SkinEntry&, const QColor& behind) { return bezelCorner(behind); }},
        {"preview-rt", [](const SkinEntry&, const QColor& behind) { return mirrored(bezelCorner(behind)); }},
        {"preview-lb",
         [](const SkinEntry&, const QColor& behind) { return bezelCorner(behind).mirrored(false, true); }},
        {"preview-rb", [](const SkinEntry&, const QColor& behind) { return bezelCorner(behind).mirrored(true, true); }},
        {"preview-top", [](const SkinEntry&, const QColor&) { return bezelEdge(); }},
        {"preview-bottom", [](const SkinEntry&, const QColor&) { return bezelEdge().mirrored(false, true); }},
        {"preview-left",
         [](const SkinEntry&, const QColor&) { return bezelEdge().transformed(QTransform().rotate(-90)); }},
        {"preview-right",
         [](const SkinEntry&, const QColor&) { return bezelEdge().transformed(QTransform().rotate(90)); }},
    };
    return table;
}

class Drawer {
public:
    explicit Drawer(const SkinDescription& description) : m_description(description) {}

    Result<void> draw(const SkinModule& module, const SkinEntry& entry);
    std::vector<SkinPicture> take() { return std::move(m_pictures); }

private:
    Error fault(const SkinEntry& entry, const QString& what) const
    {
        return Error("draw", entry.where.toStdString(), what.toStdString());
    }
    Result<void> drawFaces(const SkinEntry& entry, const QString& owner);
    Result<void> drawTrim(const SkinEntry& entry, const QString& owner);
    // Adds a picture unless the same path was drawn already; the same path drawn differently is a fault.
    Result<void> add(const SkinEntry& entry, SkinPicture picture);

    const SkinDescription& m_description;
    std::vector<SkinPicture> m_pictures;
    std::map<QString, size_t> m_byPath;
};

Result<void> Drawer::add(const SkinEntry& entry, SkinPicture picture)
{
    const auto found = m_byPath.find(picture.path);
    if (found == m_byPath.end()) {
        m_byPath[picture.path] = m_pictures.size();
        m_pictures.push_back(std::move(picture));
        return {};
    }
    if (m_pictures[found->second].image != picture.image)
        return fault(entry, "'" + picture.path + "' is drawn differently by " + m_pictures[found->second].owner);
    return {};
}

Result<void> Drawer::draw(const SkinModule& module, const SkinEntry& entry)
{
    const QString owner = module.name + '.' + entry.name;
    if (entry.style == "TImage") {
        const auto recipe = recipes().find(entry.key("draw"));
        if (recipe == recipes().end())
            return fault(entry, "unknown recipe '" + entry.key("draw") + "'");
        const bool sized = entry.key("draw") == "title";
        if (sized != !entry.key("size").isEmpty())
            return fault(entry,
                         sized ? "the title needs a size" : "the recipe '" + entry.key("draw") + "' has its own size");
        if (const QString glyph = entry.key("glyph"); !glyph.isEmpty()) {
            if (!sized)
                return fault(entry, "only a title carries a glyph");
            if (glyphNamed(glyph) == Glyph::None)
                return fault(entry, "unknown glyph '" + glyph + "'");
        }
        // Only the rounded corners show what lies behind or inside them.
        static const QStringList kCorners = {"frame-lb",   "frame-rb",   "preview-lt",
                                             "preview-rt", "preview-lb", "preview-rb"};
        const bool needsBehind = kCorners.contains(entry.key("draw"));
        if (needsBehind == entry.key("behind").isEmpty())
            return fault(entry, "the recipe '" + entry.key("draw") + (needsBehind ? "' needs" : "' takes no") +
                                    " behind colour");
        const QColor behind = needsBehind ? m_description.colour(entry, "behind") : module.background;
        const QString& path = entry.key("picture");
        TRY_VOID(add(entry, {path, recipe->second(entry, behind), owner, behind, QColor(), path}));
        return {};
    }
    if ((entry.style == "TRzBmpButton" || entry.style == "TImageList") && !entry.key("face").isEmpty())
        return drawFaces(entry, owner);
    if (entry.style == "TPlayLine")
        return drawTrim(entry, owner);
    return {};
}

Result<void> Drawer::drawTrim(const SkinEntry& entry, const QString& owner)
{
    const QColor background = m_description.colour(entry, "bg");
    const int width = ParseSkinSize(entry.key("size")).width();
    if (!background.isValid() || width == 0)
        return fault(entry, "a trim bar needs its bg colour and its size");
    const QImage pictures[kTrimParts] = {
        trimTick(look::kWhite, look::kSlate, background),
        trimTick(look::kAmberLight, look::kSlate, background),
        trimTick(look::kAmber.darker(115), look::kInk, background),
        trimTrack(width),
        trimMarker(background, false),
        trimMarker(background, true),
        trimCut(kStartCutInk, background, false),
        trimCut(kEndCutInk, background, true),
    };
    const QColor keys[kTrimParts] = {kTickKey, kTickKey, kTickKey, QColor(), kMarkerKey, kMarkerKey, kCutKey, kCutKey};
    for (int part = 0; part < kTrimParts; ++part)
        TRY_VOID(add(entry, {TrimPath(entry.key("trim"), part), pictures[part], owner, background, keys[part],
                             entry.key("trim")}));
    return {};
}

Result<void> Drawer::drawFaces(const SkinEntry& entry, const QString& owner)
{
    Face face;
    face.size = ParseSkinSize(entry.key("size"));
    face.base = m_description.colour(entry, "base");
    face.behind = m_description.colour(entry, "behind");
    if (const QString glyph = entry.key("glyph"); !glyph.isEmpty()) {
        face.glyph = glyphNamed(glyph);
        if (face.glyph == Glyph::None && glyph != glyphName(Glyph::None))
            return fault(entry, "unknown glyph '" + glyph + "'");
    }
    // The applier keys this one button magenta whatever its bitmaps say, so its faces must say so too.
    if ((entry.name == "btnHomePage") != (entry.key("key") == "magenta"))
        return fault(entry, "only btnHomePage, and it always, is keyed magenta");
    if (entry.key("key") == "magenta")
        face.key = kMagenta;
    if (face.size.isEmpty() || !face.base.isValid() || !face.behind.isValid())
        return fault(entry, "a face needs a size, a base and a behind colour");
    const bool flip = entry.key("flip") == "yes";
    const QString& stem = entry.key("face");
    for (int state = 0; state < 4; ++state) {
        const QImage image = drawFace(face, kFaceStates[state]);
        TRY_VOID(add(entry, {FacePath(stem, state), flip ? image.mirrored(true, false) : image, owner, face.behind,
                             face.key, stem}));
    }
    return {};
}

} // namespace

Result<std::vector<SkinPicture>> DrawSkinPictures(const SkinDescription& description)
{
    Drawer drawer(description);
    // A look's pictures first, so a shared face is named after its look in the sheets.
    const SkinModule noWindow{"look", look::kSlate, {}, {}};
    for (const auto& [name, look] : description.looks)
        if (!look.key("face").isEmpty() || !look.key("trim").isEmpty() || !look.key("picture").isEmpty())
            TRY_VOID(drawer.draw(noWindow, look));
    for (const SkinModule& module : description.modules)
        for (const SkinEntry& entry : module.entries)
            TRY_VOID(drawer.draw(module, entry));
    return drawer.take();
}

} // namespace skin
