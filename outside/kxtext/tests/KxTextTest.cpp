/*
 * Exercises the text drawing calls through their public interface and judges them by the pixels
 * they leave. Draw sets or clears the quad, renders a block into a fresh picture and reads it back
 * as ARGB values, which the tests then compare by size, colour and ink. The quad is state of the
 * calling thread, so tests that set it directly must also leave it cleared. The remaining tests
 * cover refused input, oversized text and the list of font families.
 */
#include <outside/kxtext/KX_Text.h>

#include <platform/win32/Numeric.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct PictureDeleter {
    void operator()(DIImageRec* image) const { DIDestroy(image); }
};
using Picture = std::unique_ptr<DIImageRec, PictureDeleter>;

// A picture's pixels, read back through its GDI+ bitmap.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    // Pixels are stored row by row, so (x, y) sits at y * width + x. Nothing checks the range;
    // callers keep x and y inside the picture.
    uint32_t at(int x, int y) const { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
    int inked() const
    {
        // Any alpha above zero counts, including the faint edges of smoothed letters.
        return int(std::count_if(argb.begin(), argb.end(), [](uint32_t pixel) { return pixel >> 24 != 0; }));
    }
};

Pixels Read(HDIIMAGE image)
{
    Pixels pixels;
    pixels.width = DIGetWidth(image);
    pixels.height = DIGetHeight(image);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            Gdiplus::Color color;
            image->Bitmap->GetPixel(x, y, &color);
            pixels.argb.push_back(color.GetValue());
        }
    }
    return pixels;
}

TextDrawRec Block(std::u16string_view text, uint32_t color = 0x000000FF, int size = 24)
{
    // Zeroed first: the copies write no terminator, and the shadow and glow fields must be off
    // unless a test sets them.
    TextDrawRec block{};
    std::copy(text.begin(), text.end(), block.Text);
    const std::u16string_view font = u"DejaVu Sans";
    std::copy(font.begin(), font.end(), block.FontName);
    block.Color = color;
    block.Size = size;
    return block;
}

Pixels Draw(const TextDrawRec& block, const int32_t* quad = nullptr)
{
    Picture picture(DICreate());
    // Called even with null, which clears a quad that an earlier drawing on this thread might have
    // left.
    SetTextQuad(quad);
    EXPECT_TRUE(DrawTextImage(picture.get(), &block, nullptr));
    return Read(picture.get());
}

// Twice the signed area of the triangle (a, b, p): which side of a-b the point p lies on.
double Side(double ax, double ay, double bx, double by, double px, double py)
{
    // Divided by the length of a-b this is the distance from the line. For the quad's top edge,
    // (10, 0) to (110, 12), the length is about 100.7, so a limit of -150 lets a point lie about
    // 1.5 pixels outside. With y pointing down, points inside a clockwise outline give positive
    // values.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

TEST(KxText, PlainTextFillsTheBoxGdiplusMeasures)
{
    const TextDrawRec block = Block(u"Measured\nTwo lines", 0x000000FF, 20);
    const Pixels pixels = Draw(block);

    Gdiplus::Bitmap surface(4, 4);
    Gdiplus::Graphics graphics(&surface);
    const Gdiplus::FontFamily family(u"DejaVu Sans");
    // Point sizes become pixels at 96 dpi: 20 points give 20 * 96 / 72 = 26.67, which MulDiv
    // rounds to 27.
    const Gdiplus::Font font(&family, Gdiplus::REAL(MulDiv(20, 96, 72)), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::RectF measured;
    ASSERT_EQ(graphics.MeasureString(block.Text, -1, &font, Gdiplus::RectF(), nullptr, &measured), Gdiplus::Ok);
    // One is added before the fraction is cut off, so a measured width of 120.4 means a picture
    // 121 wide.
    EXPECT_EQ(pixels.width, int(measured.Width + 1));
    EXPECT_EQ(pixels.height, int(measured.Height + 1));
    EXPECT_GT(pixels.inked(), 100);
}

TEST(KxText, ColourIsAWindowColourWhateverTheTopByte)
{
    // The top byte must neither become alpha nor shift the colour: 0x500000FF has to draw the same
    // red as 0x000000FF.
    for (const uint32_t top : {0x00u, 0x50u, 0x64u, 0xFFu}) {
        SCOPED_TRACE(top);
        const Pixels pixels = Draw(Block(u"HHH", top << 24 | 0x0000FFu, 30));
        // Smoothed edges have partial alpha, so the colour is judged on the first fully opaque
        // pixel.
        const auto solid =
            std::find_if(pixels.argb.begin(), pixels.argb.end(), [](uint32_t pixel) { return pixel >> 24 == 0xFF; });
        ASSERT_NE(solid, pixels.argb.end()) << "the text is drawn opaque";
        EXPECT_EQ(*solid, 0xFFFF0000u) << "pure red";
    }
}

TEST(KxText, QuadBendsTheNextDrawingOnlyAndKeepsInkInside)
{
    // Top-left, bottom-left, top-right, bottom-right.
    const int32_t quad[8] = {10, 0, 0, 40, 110, 12, 100, 52};
    const TextDrawRec block = Block(u"Quad", 0x00FFFFFF, 28);
    const Pixels bent = Draw(block, quad);
    // The largest x in the quad is 110 and the largest y is 52; both count as pixels, which gives
    // 111 x 53.
    ASSERT_EQ(bent.width, 111);
    ASSERT_EQ(bent.height, 53);
    int outside = 0;
    // Starting from opposite ends makes a picture without ink fail: the span is then 0 - 111, far
    // below the 60 asked for further down.
    int left_most = bent.width;
    int right_most = 0;
    for (int y = 0; y < bent.height; ++y) {
        for (int x = 0; x < bent.width; ++x) {
            if (bent.alpha(x, y) < 128)
                continue;
            left_most = std::min(left_most, x);
            right_most = std::max(right_most, x);
            const double px = x + 0.5;
            const double py = y + 0.5;
            // Inside the quad: on the inner side of its four edges (clockwise in screen space), within a pixel.
            const bool inside = Side(10, 0, 110, 12, px, py) >= -150 && Side(110, 12, 100, 52, px, py) >= -150 &&
                                Side(100, 52, 0, 40, px, py) >= -150 && Side(0, 40, 10, 0, px, py) >= -150;
            outside += inside ? 0 : 1;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(right_most - left_most, 60) << "the text spans the quad";

    // The quad was used up: the next drawing, on this thread or another, has the text's own size.
    const Pixels plain = Draw(block);
    Picture picture(DICreate());
    ASSERT_TRUE(DrawTextImage(picture.get(), &block, nullptr));
    EXPECT_EQ(DIGetWidth(picture.get()), plain.width);
    EXPECT_EQ(DIGetHeight(picture.get()), plain.height);
    EXPECT_NE(plain.width, bent.width);
    // Set on this thread but drawn on another, which must not see it. The join comes before the
    // width is read, so the value is complete by then.
    SetTextQuad(quad);
    int other_thread_width = 0;
    std::thread([&] {
        Picture other(DICreate());
        DrawTextImage(other.get(), &block, nullptr);
        other_thread_width = DIGetWidth(other.get());
    }).join();
    EXPECT_EQ(other_thread_width, plain.width) << "a quad belongs to the thread that set it";
    // The other thread did not use up this thread's quad, so it is removed before a later test can
    // draw with it.
    SetTextQuad(nullptr);
}

TEST(KxText, ShadowAndGlow)
{
    const TextDrawRec plain_block = Block(u"Shade", 0x000000FF, 30);
    const Pixels plain = Draw(plain_block);

    TextDrawRec shadow_block = plain_block;
    shadow_block.ShadowOn = 1;
    shadow_block.ShadowColor = 0x00FF0000; // blue
    shadow_block.ShadowOffsetX = 5;
    shadow_block.ShadowOffsetY = 4;
    shadow_block.ShadowOpacity = 100;
    const Pixels shadowed = Draw(shadow_block);
    // The shadow must not enlarge the picture; the loop below also relies on equal sizes, because
    // it uses the same coordinates in both.
    ASSERT_EQ(shadowed.width, plain.width);
    int checked = 0;
    for (int y = 0; y + 4 < plain.height; ++y) {
        for (int x = 0; x + 5 < plain.width; ++x) {
            // Looks only where a solid letter pixel casts its shadow on a spot the plain text
            // leaves empty. There the shadow colour stands unmixed, so 0x00FF0000 with red in the
            // low byte must read back as opaque blue, 0xFF0000FF.
            if (plain.alpha(x, y) != 255 || plain.alpha(x + 5, y + 4) != 0)
                continue;
            ++checked;
            EXPECT_EQ(shadowed.at(x + 5, y + 4), 0xFF0000FFu) << "shadow at " << x + 5 << ", " << y + 4;
        }
    }
    // Without this the test would pass when the loop found no pixel to compare.
    EXPECT_GT(checked, 20);

    TextDrawRec glow_block = plain_block;
    glow_block.GlowStrength = 4;
    glow_block.GlowColor = 0x0000FF00;
    const Pixels glowing = Draw(glow_block);
    // If the plain text inks 400 pixels, the glowing one must ink more than 600.
    EXPECT_GT(glowing.inked(), plain.inked() * 3 / 2) << "the glow reaches around the letters";
}

TEST(KxText, BadInputAndHugeText)
{
    Picture picture(DICreate());
    const TextDrawRec block = Block(u"x");
    EXPECT_FALSE(DrawTextImage(nullptr, &block, nullptr));
    EXPECT_FALSE(DrawTextImage(picture.get(), nullptr, nullptr));
    EXPECT_FALSE(DrawArtTextImage(picture.get(), nullptr));

    // Every field filled to its end without a zero; the text too long for the largest picture.
    TextDrawRec full{};
    // With no zero in the array, reading has to stop at the array's own end.
    std::fill(std::begin(full.Text), std::end(full.Text), u'W');
    std::fill(std::begin(full.FontName), std::end(full.FontName), u'Q');
    full.Size = 400;
    ASSERT_TRUE(DrawTextImage(picture.get(), &full, nullptr));
    EXPECT_LE(DIGetWidth(picture.get()), 8192);
    EXPECT_LE(DIGetHeight(picture.get()), 8192);
    // Together with the limits above, this accepts widths from 8001 to 8192: the text must be
    // shrunk to fit, but not much further than needed.
    EXPECT_GT(DIGetWidth(picture.get()), 8000) << "drawn at the largest size that fits";
}

TEST(KxText, FontFamiliesAreListedOnce)
{
    const int count = GetTextFontCount();
    ASSERT_GT(count, 0);
    std::set<std::u16string> names;
    WCHAR name[kMaxFontNameLength + 1];
    for (int index = 0; index < count; ++index) {
        ASSERT_TRUE(GetTextFontName(index, name));
        // The insertion reports false when the name is already in the set.
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
    }
    EXPECT_TRUE(names.count(u"DejaVu Sans"));
    EXPECT_FALSE(GetTextFontName(-1, name));
    // Valid indices end at count - 1, so count itself is the first one refused.
    EXPECT_FALSE(GetTextFontName(count, name));
    EXPECT_FALSE(GetTextFontName(0, nullptr));
}
