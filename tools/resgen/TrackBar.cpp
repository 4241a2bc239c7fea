// The track bar's thumbs and cursors. The mapped styles are pixel drawings in the sixteen palette colours the
// widget replaces (face, shadows, lights, highlight and hot shades), so one drawing takes the colours of any
// system and highlight setting; the XP styles are drawn in the house colours and are not remapped. Every state
// of a style shares one shape: only the colours change.
#include "Embedded.h"
#include "Look.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The widget's remapping table, written as the RGB colours its $BBGGRR values stand for.
enum Colour : uint8_t {
    kBlack,
    kFace,           // $C0C0C0: button face
    kShadow,         // $808080: button shadow
    kDarkShadow,     // $008080: 3-D dark shadow
    kLight,          // $00FFFF: 3-D light
    kShadowLight,    // $008000: a lighter shadow
    kHighlight,      // $FF0000: the highlight colour
    kHighlightDark,  // $800000
    kHighlightLight, // $FFFF00
    kHotA,           // $0000FF
    kHotB,           // $000080
    kHotC,           // $FF00FF
    kShadowToo,      // $808000: button shadow again
    kShadowDark,     // $800080
    kShadowLighter,  // $00FF00
    kWhite,
};

// One thumb shape in horizontal form (the pointer points down); `inside` says which pixels are thumb.
struct Shape {
    const char* name; // after "RZTRKBAR_H_" / "RZTRKBAR_V_", or the whole name when it has no vertical form
    int width;
    int height;
    std::function<bool(int x, int y)> inside;
    bool flat;   // one ring of shadow instead of the raised two-ring edge
    bool groove; // a fader's grip line across the middle
    bool vertical = true;
};

std::function<bool(int, int)> rectangle()
{
    return [](int, int) { return true; };
}

std::function<bool(int, int)> pointer(int width, int height)
{
    const int centre = width / 2;
    const int point = width / 2 + 1;
    return [=](int x, int y) { return y < height - point || std::abs(x - centre) <= height - 1 - y; };
}

enum class State { Normal, Hot, Disabled, Mask };

struct Palette {
    Colour outerLight, innerLight, body, innerShadow, outerShadow, accent;
};

Palette paletteOf(State state)
{
    switch (state) {
    case State::Hot:
        return {kWhite, kHotC, kHotA, kHotB, kDarkShadow, kHighlightLight};
    case State::Disabled:
        return {kWhite, kShadowLighter, kFace, kShadowLight, kShadow, kShadowLight};
    default:
        return {kWhite, kLight, kFace, kShadow, kDarkShadow, kHighlight};
    }
}

QImage thumb(const Shape& shape, State state, bool vertical)
{
    const int width = vertical ? shape.height : shape.width;
    const int height = vertical ? shape.width : shape.height;
    const auto in = [&](int x, int y) {
        const int hx = vertical ? y : x;
        const int hy = vertical ? x : y;
        return hx >= 0 && hy >= 0 && hx < shape.width && hy < shape.height && shape.inside(hx, hy);
    };
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(TrackBarPalette());
    const Palette colours = paletteOf(state);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Colour c = kBlack;
            if (state == State::Mask) {
                c = in(x, y) ? kBlack : kWhite;
            } else if (in(x, y)) {
                const bool outerLead = !in(x - 1, y) || !in(x, y - 1);
                const bool outerTrail = !in(x + 1, y) || !in(x, y + 1);
                const bool innerLead = !in(x - 2, y) || !in(x, y - 2);
                const bool innerTrail = !in(x + 2, y) || !in(x, y + 2);
                if (shape.flat)
                    c = outerLead || outerTrail ? colours.outerShadow : colours.body;
                else if (outerTrail)
                    c = colours.outerShadow;
                else if (outerLead)
                    c = colours.outerLight;
                else if (innerTrail)
                    c = colours.innerShadow;
                else if (innerLead)
                    c = colours.innerLight;
                else
                    c = colours.body;
                const int along = vertical ? y : x;
                const int across = vertical ? x : y;
                const int middle = (vertical ? height : width) / 2;
                if (shape.groove && along == middle && !outerLead && !outerTrail)
                    c = colours.accent;
                if (!shape.groove && !shape.flat && along == middle && across > 3 &&
                    across < (vertical ? width : height) / 2 && !innerLead && !innerTrail)
                    c = colours.accent;
            }
            image.setPixel(x, y, c);
        }
    return image;
}

// The XP styles: house colours, antialiased, 24-bit with a 1-bit mask (black thumb, white elsewhere).
QImage xpThumb(const Shape& shape, State state, bool vertical)
{
    const int width = vertical ? shape.height : shape.width;
    const int height = vertical ? shape.width : shape.height;
    QPainterPath outline;
    QPolygonF points;
    if (std::string(shape.name) == "XPPTR")
        points << QPointF(0.5, 0.5) << QPointF(shape.width - 0.5, 0.5)
               << QPointF(shape.width - 0.5, shape.height - shape.width / 2.0 - 0.5)
               << QPointF(shape.width / 2.0, shape.height - 0.5)
               << QPointF(0.5, shape.height - shape.width / 2.0 - 0.5);
    else
        points << QPointF(0.5, 0.5) << QPointF(shape.width - 0.5, 0.5) << QPointF(shape.width - 0.5, shape.height - 0.5)
               << QPointF(0.5, shape.height - 0.5);
    outline.addPolygon(points);
    outline.closeSubpath();
    QTransform turn;
    if (vertical)
        turn = QTransform(0, 1, 1, 0, 0, 0);
    // One coverage decides both the mask and where the picture may be other than black, so the widget's AND
    // and OR leave no fringe of the backdrop or of black at the edge.
    QImage coverage = look::canvas(width, height);
    {
        QPainter p(&coverage);
        look::prepare(p);
        p.setTransform(turn);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(outline);
    }
    const auto covered = [&](int x, int y) { return qAlpha(coverage.pixel(x, y)) >= 128; };
    if (state == State::Mask) {
        QImage mask(width, height, QImage::Format_Mono);
        mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.setPixel(x, y, covered(x, y) ? 0 : 1);
        return mask;
    }
    QImage image = look::canvas(width, height, Qt::black);
    QPainter p(&image);
    look::prepare(p);
    p.setTransform(turn);
    const QColor body = state == State::Hot        ? look::kAmber
                        : state == State::Disabled ? look::kPanel
                                                   : look::kSlateLight;
    p.setPen(look::pen(state == State::Disabled ? look::kSlateLight : look::kSlate, 1));
    p.setBrush(body);
    p.drawPath(outline);
    p.setPen(look::pen(state == State::Disabled ? look::kWhite : look::kThumbBorder, 1));
    p.drawLine(QPointF(3, 4), QPointF(shape.width - 3, 4));
    p.end();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!covered(x, y))
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

QList<QRgb> TrackBarPalette()
{
    return {qRgb(0, 0, 0),       qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80), qRgb(0x80, 0x80, 0x00),
            qRgb(0xFF, 0xFF, 0), qRgb(0, 0x80, 0),       qRgb(0, 0, 0xFF),       qRgb(0, 0, 0x80),
            qRgb(0, 0xFF, 0xFF), qRgb(0xFF, 0, 0),       qRgb(0x80, 0, 0),       qRgb(0xFF, 0, 0xFF),
            qRgb(0, 0x80, 0x80), qRgb(0x80, 0, 0x80),    qRgb(0, 0xFF, 0),       qRgb(0xFF, 0xFF, 0xFF)};
}

Pictures trackBarPictures()
{
    const std::vector<Shape> mapped = {
        {"BOX", 11, 21, rectangle(), false, false},
        {"MIXER", 21, 16, rectangle(), false, true},
        {"PTR", 11, 21, pointer(11, 21), false, false},
        {"FLAT", 10, 20, rectangle(), true, false},
        {"RZTRKBAR_WIN95", 11, 21, pointer(11, 21), false, false, false},
    };
    const std::vector<Shape> xp = {{"XPPTR", 11, 21, {}, false, false}, {"XPBOX", 11, 21, {}, false, false}};
    const std::pair<State, const char*> states[] = {
        {State::Normal, ""}, {State::Hot, "_HOT"}, {State::Disabled, "_DISABLED"}, {State::Mask, "_MASK"}};
    Pictures pictures;
    const auto add = [&](const Shape& shape, bool isXp) {
        for (const bool vertical : {false, true}) {
            if (vertical && !shape.vertical)
                continue;
            const QString base =
                shape.vertical ? QString("RZTRKBAR_%1_%2").arg(vertical ? "V" : "H").arg(shape.name) : shape.name;
            for (const auto& [state, suffix] : states)
                pictures.push_back({"widgets/" + base + suffix + ".png",
                                    isXp ? xpThumb(shape, state, vertical) : thumb(shape, state, vertical)});
        }
    };
    for (const Shape& shape : mapped)
        add(shape, false);
    for (const Shape& shape : xp)
        add(shape, true);
    // The cursor shown over the track: a double arrow along it.
    pictures.push_back({"widgets/RZTRKBAR_H_CURSOR.png", DoubleArrowCursor(0)});
    pictures.push_back({"widgets/RZTRKBAR_V_CURSOR.png", DoubleArrowCursor(90)});
    return pictures;
}
