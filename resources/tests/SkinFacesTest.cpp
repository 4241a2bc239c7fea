// The skin's button faces: keyed only around the rounded corners, edges blended over the place the button
// sits on (never over the key), four states that can be told apart, the glyph pressed one pixel lower; and
// the icon set: every glyph named, drawn inside its box and unlike the others.
#include <platform/testing/GuiTestKit.h>
#include <tools/resgen/Look.h>
#include <tools/resgen/SkinFaces.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using skin::Face;
using skin::FaceState;
using skin::Glyph;

// The corners a 4-pixel radius leaves uncovered lie in these squares.
constexpr int kCorner = 4;

class SkinFaces : public ::testing::Test {
protected:
    // Words need the font database, which lives with the application object.
    static void SetUpTestSuite() { testkit::EnsureGuiApplication(); }
};

// The alpha byte is forced to opaque so that a pixel compares equal to QColor::rgb(), which always
// carries full alpha.
QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// The distance is the largest difference in one channel, from 0 to 255. Between (77, 87, 94) and
// (255, 255, 255) the channels differ by 178, 168 and 161, so the result is 178.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// For a 66x28 face this holds where x is 0 to 3 or 62 to 65 and, at the same time, y is 0 to 3 or
// 24 to 27.
bool inCorner(const QImage& image, int x, int y)
{
    return (x < kCorner || x >= image.width() - kCorner) && (y < kCorner || y >= image.height() - kCorner);
}

std::string stateName(FaceState state)
{
    switch (state) {
    case FaceState::Up:
        return "up";
    case FaceState::Hot:
        return "hot";
    case FaceState::Down:
        return "down";
    case FaceState::Disabled:
        return "disabled";
    }
    return "?";
}

// How far the glyph and words stand out from the face's fill, away from the border and the top line.
int strongestInk(const QImage& image)
{
    // Column 2 at half height has to be bare fill: it lies inside the Hot outline and must stay
    // left of the glyph and words. A layout that put ink there would turn every measurement taken
    // from this sample around.
    const QRgb fill = rgb(image, 2, image.height() / 2);
    int strongest = 0;
    // Row 0 is the border and row 1 the lit top line, so the scan starts at row 2. It also leaves
    // out the last row and the first and last columns.
    for (int y = 2; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            strongest = std::max(strongest, distance(rgb(image, x, y), fill));
    return strongest;
}

// The pixels the glyph and words cover at least half, whatever the contrast of the state.
QRect inkBounds(const QImage& image, int* count)
{
    const QRgb fill = rgb(image, 2, image.height() / 2);
    // The threshold follows the image's own contrast, so Up and Down can be compared although
    // their fills differ. If the strongest ink is 178 away from the fill, pixels more than 89 away
    // count. A face without ink gives 0, no pixel passes, and the bounds stay null.
    const int half = strongestInk(image) / 2;
    QRect bounds;
    *count = 0;
    for (int y = 2; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (distance(rgb(image, x, y), fill) > half) {
                // Uniting with a null QRect gives the other rectangle, so the first ink pixel
                // needs no case of its own.
                bounds |= QRect(x, y, 1, 1);
                ++*count;
            }
    return bounds;
}

// On the line from `behind` to `fill`, to rounding.
bool blendOf(QRgb pixel, const QColor& behind, QRgb fill)
{
    const int channels[3][3] = {{qRed(pixel), behind.red(), qRed(fill)},
                                {qGreen(pixel), behind.green(), qGreen(fill)},
                                {qBlue(pixel), behind.blue(), qBlue(fill)}};
    // The channel with the widest range gives the most exact mixing share. From behind (77, 87,
    // 94) to fill (255, 255, 255) red spans 178, so a pixel (166, 171, 175) gives t = 89 / 178 =
    // 0.5. The other channels should then be 171 and 174.5, and the pixel passes.
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(channels[c][2] - channels[c][1]) > std::abs(channels[widest][2] - channels[widest][1]))
            widest = c;
    const int span = channels[widest][2] - channels[widest][1];
    // A span of 0 means that both ends are the same colour. Taking t as 1 avoids the division by
    // zero, and the pixel must then match the fill itself.
    const double t = span == 0 ? 1.0 : double(channels[widest][0] - channels[widest][1]) / span;
    // A pixel beyond either end is no mixture of the two. The hundredth allows for rounding: with
    // a span of 178, one level past the end passes and two do not.
    if (t < -0.01 || t > 1.01)
        return false;
    for (const auto& channel : channels)
        if (std::abs(channel[0] - (channel[1] + t * (channel[2] - channel[1]))) > 2.5)
            return false;
    return true;
}

struct FaceCase {
    const char* name;
    Face face;
};

const std::vector<FaceCase>& faceCases()
{
    // The list is built on the first call, which comes from a test body and so after the fixture
    // has set up the application. One case takes the key colour as its base, to show that the face
    // itself is still not drawn in the key, and one uses another key to show that the key is taken
    // from the face.
    static const std::vector<FaceCase> cases = {
        {"dialog button without words", {{66, 28}, look::kSlateBlue, look::kSlate, Glyph::None, {}, skin::kOlive}},
        {"title close", {{21, 21}, look::kSlateLight, look::kSlate, Glyph::Close, {}, skin::kOlive}},
        {"close on a light dialog", {{20, 20}, look::kSlateLight, look::kPanel, Glyph::Close, {}, skin::kOlive}},
        {"play on a light panel", {{45, 45}, look::kSlate, look::kPanel, Glyph::Play, {}, skin::kOlive}},
        {"small light face on white", {{16, 16}, look::kPanel, look::kWhite, Glyph::Minimise, {}, skin::kOlive}},
        {"words", {{96, 30}, look::kAmber, look::kSlate, Glyph::None, "Start", skin::kOlive}},
        {"glyph and words", {{110, 32}, look::kSlateLight, look::kField, Glyph::Output, "Cancel", skin::kOlive}},
        {"the key's own colour as base", {{30, 22}, skin::kOlive, look::kSlate, Glyph::Add, {}, skin::kOlive}},
        {"magenta key", {{40, 26}, skin::kMagenta, look::kWhite, Glyph::Help, {}, skin::kMagenta}},
    };
    return cases;
}

} // namespace

TEST_F(SkinFaces, KeyOnlyAroundTheCornersAndEdgesBlendedOverWhatIsBehind)
{
    for (const FaceCase& c : faceCases())
        for (const FaceState state : skin::kFaceStates) {
            SCOPED_TRACE(std::string(c.name) + ", " + stateName(state));
            const QImage image = skin::drawFace(c.face, state);
            ASSERT_EQ(image.size(), c.face.size);
            EXPECT_EQ(image.format(), QImage::Format_RGB32);
            const QRgb key = c.face.key.rgb();
            for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                        QPoint(image.width() - 1, image.height() - 1)})
                EXPECT_EQ(rgb(image, corner.x(), corner.y()), key) << "corner " << corner.x() << ", " << corner.y();
            // The Hot outline is a third colour at the edge; the other states blend their fill alone.
            const QRgb fill = rgb(image, state == FaceState::Hot ? 2 : 0, image.height() / 2);
            // This counts the blended corner pixels so that the test cannot pass merely because
            // there were none to check.
            int edges = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = rgb(image, x, y);
                    // Outside the corner squares a single key pixel is fatal, as it would be a
                    // hole in the face. Inside them the key is allowed and marks what the button
                    // does not cover.
                    if (!inCorner(image, x, y)) {
                        ASSERT_NE(pixel, key) << "inside the face at " << x << ", " << y;
                        continue;
                    }
                    if (pixel == key || state == FaceState::Hot)
                        continue;
                    ++edges;
                    // A pixel mixed with the key instead of the colour behind would no longer
                    // equal the key, so it would stay visible as a fringe around the corner.
                    EXPECT_TRUE(blendOf(pixel, c.face.behind, fill))
                        << "edge pixel " << std::hex << pixel << " at " << std::dec << x << ", " << y;
                }
            // Hot pixels are skipped before they are counted, so edges stays 0 in that state and
            // must not be checked.
            if (state != FaceState::Hot) {
                EXPECT_GT(edges, 0) << "the corners are antialiased";
            }
        }
}

TEST_F(SkinFaces, StatesDifferAndShowWhatTheyMean)
{
    for (const FaceCase& c : faceCases()) {
        SCOPED_TRACE(c.name);
        std::vector<QImage> images;
        for (const FaceState state : skin::kFaceStates)
            images.push_back(skin::drawFace(c.face, state));
        // Every pair is compared once: b starts after a, which makes six comparisons for four
        // states.
        for (size_t a = 0; a < images.size(); ++a)
            for (size_t b = a + 1; b < images.size(); ++b)
                EXPECT_NE(images[a], images[b])
                    << stateName(skin::kFaceStates[a]) << " and " << stateName(skin::kFaceStates[b]);
        // The indexes assume that skin::kFaceStates lists Up, Hot, Down and Disabled in this
        // order. A change of that order has to be followed here.
        const QImage& up = images[0];
        const QImage& hot = images[1];
        const QImage& down = images[2];
        const QImage& disabled = images[3];
        const int middle = up.height() / 2;
        EXPECT_LE(distance(rgb(hot, up.width() / 2, 0), look::kAmber.rgb()), 2) << "amber outline";
        EXPECT_GT(qGray(rgb(hot, 2, middle)), qGray(rgb(up, 2, middle))) << "hot is lighter";
        EXPECT_LT(qGray(rgb(down, 2, middle)), qGray(rgb(up, 2, middle))) << "down is darker";
        EXPECT_EQ(rgb(disabled, 2, middle), rgb(up, 2, middle)) << "disabled keeps the base";
        // Column kCorner is the first one outside the corner square, so on row 1 this reads the
        // top line without any corner blending.
        EXPECT_GT(qGray(rgb(up, kCorner, 1)), qGray(rgb(up, 2, middle))) << "lit top line";
    }
}

TEST_F(SkinFaces, DownDropsTheGlyphOnePixelAndDisabledDimsIt)
{
    for (const FaceCase& c : faceCases()) {
        // Without glyph and words there is no ink to measure, and the check below that upCount is
        // above 0 would fail.
        if (c.face.glyph == Glyph::None && c.face.words.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        int upCount = 0;
        int downCount = 0;
        const QImage up = skin::drawFace(c.face, FaceState::Up);
        const QRect upInk = inkBounds(up, &upCount);
        const QRect downInk = inkBounds(skin::drawFace(c.face, FaceState::Down), &downCount);
        ASSERT_GT(upCount, 0);
        // Equal bounds after the shift mean that the ink kept its size as well as its column: rows
        // 8 to 19 must become rows 9 to 20.
        EXPECT_EQ(downInk, upInk.translated(0, 1));
        // Blended edge pixels can fall on either side of the half threshold when the fill changes,
        // so a tenth plus one is allowed: 13 for a count of 120.
        EXPECT_NEAR(downCount, upCount, upCount / 10 + 1);
        // The dimmed ink may reach at most half of Up's contrast, rounded down: with 178 for Up,
        // 89 passes and 90 fails.
        EXPECT_LT(strongestInk(skin::drawFace(c.face, FaceState::Disabled)), strongestInk(up) / 2 + 1);
        // The glyph keeps its colour: light on every state's face, or dark on every one.
        std::set<bool> lightInk;
        for (const FaceState state : {FaceState::Up, FaceState::Hot, FaceState::Down}) {
            const QImage image = skin::drawFace(c.face, state);
            const QRgb fill = rgb(image, 2, image.height() / 2);
            // Starting from the fill, whose distance to itself is 0, the loop ends with the pixel
            // that stands out most. Whether it is lighter or darker than the fill goes into the
            // set, which holds two values if the ink changes sides between states.
            QRgb ink = fill;
            for (int y = 2; y < image.height() - 1; ++y)
                for (int x = 1; x < image.width() - 1; ++x)
                    if (distance(rgb(image, x, y), fill) > distance(ink, fill))
                        ink = rgb(image, x, y);
            lightInk.insert(qGray(ink) > qGray(fill));
        }
        EXPECT_EQ(lightInk.size(), 1u);
    }
}

TEST_F(SkinFaces, EveryGlyphHasANameAndAShapeOfItsOwn)
{
    std::vector<Glyph> glyphs;
    // The loop needs the enumerators from Play to Close to have consecutive values. A glyph
    // declared after Close would not be visited, and one added between them changes the count
    // checked below.
    for (int value = static_cast<int>(Glyph::Play); value <= static_cast<int>(Glyph::Close); ++value)
        glyphs.push_back(static_cast<Glyph>(value));
    EXPECT_EQ(glyphs.size(), 18u);
    // The set lives across all three sizes, so repeated names collapse and the final comparison
    // shows that no two glyphs share a name.
    std::set<QString> names;
    for (const int side : {16, 24, 45}) {
        std::vector<QImage> drawings;
        for (const Glyph glyph : glyphs) {
            const QString name = skin::glyphName(glyph);
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(side));
            EXPECT_EQ(name, name.toLower());
            EXPECT_EQ(skin::glyphNamed(name), glyph);
            names.insert(name);
            // A box in the middle of a larger canvas: nothing may spill out of it.
            QImage canvas = look::canvas(side + 8, side + 8);
            QPainter painter(&canvas);
            skin::drawGlyph(painter, glyph, QRectF(4, 4, side, side), Qt::black);
            painter.end();
            int inside = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    // Any alpha above 0 counts as drawn, which needs a canvas that starts fully
                    // transparent. At side 16 the box covers 4 to 19 of a 24-pixel canvas, leaving
                    // a margin of four pixels on each side.
                    const bool drawn = qAlpha(canvas.pixel(x, y)) > 0;
                    if (QRect(4, 4, side, side).contains(x, y))
                        inside += drawn;
                    else
                        ASSERT_FALSE(drawn) << "outside the box at " << x << ", " << y;
                }
            EXPECT_GT(inside, side / 2) << "the glyph shows";
            // Only drawings of the same size are compared, as the list starts empty for each side.
            // The new one is added after the loop so that it never meets itself.
            for (const QImage& other : drawings)
                EXPECT_NE(canvas, other);
            drawings.push_back(canvas);
        }
    }
    EXPECT_EQ(names.size(), glyphs.size());
    // Names match with their case, so "Play" is unknown, and "none" is no name either. Both give
    // Glyph::None, as the empty text does.
    for (const char* unknown : {"", "Play", "none", "shuffle"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(skin::glyphNamed(unknown), Glyph::None);
    }
    QImage blank = look::canvas(20, 20);
    QPainter painter(&blank);
    skin::drawGlyph(painter, Glyph::None, QRectF(0, 0, 20, 20), Qt::black);
    painter.end();
    EXPECT_EQ(blank, look::canvas(20, 20)) << "no glyph draws nothing";
}

// A dimmed glyph is one even tint: where its strokes and fills overlap, they must not add up.
TEST_F(SkinFaces, TranslucentInkCoversEvenly)
{
    for (int value = static_cast<int>(Glyph::Play); value <= static_cast<int>(Glyph::Close); ++value) {
        const Glyph glyph = static_cast<Glyph>(value);
        SCOPED_TRACE(skin::glyphName(glyph).toStdString());
        QImage canvas = look::canvas(33, 33);
        QPainter painter(&canvas);
        skin::drawGlyph(painter, glyph, QRectF(4, 4, 24, 24), QColor(255, 255, 255, 100));
        painter.end();
        int strongest = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                strongest = std::max(strongest, qAlpha(canvas.pixel(x, y)));
        EXPECT_GT(strongest, 50) << "the glyph shows";
        // The ink has alpha 100, and one level is left for rounding. Two strokes painted over each
        // other would give about 100 + 100 * 155 / 255 = 161 and fail.
        EXPECT_LE(strongest, 101);
    }
}
