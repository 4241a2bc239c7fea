/*
 * Draws strings into bitmaps over caller memory and judges the result by where the inked pixels
 * lie, not by comparing images, so the checks tolerate differences in glyph shapes. The bitmaps
 * start fully transparent, and a scan of their words for non-zero alpha gives the bounding box of
 * the ink. That box is compared with the layout rectangle, the alignment, the measured box and the
 * expected letter height. The library is started before the first test and shut down after the
 * last, and every drawing object is a local that is gone by then.
 */
#include <platform/gdiplus/Gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

using namespace Gdiplus;

namespace {

// Startup and shutdown run once for the whole suite, not per test. The token is static because the
// static set-up function receives it and the static tear-down hands it back.
class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&s_token, &input, nullptr), Ok);
    }
    static void TearDownTestSuite() { GdiplusShutdown(s_token); }
    static ULONG_PTR s_token;
};
ULONG_PTR Text::s_token = 0;

// Edges are inclusive pixel positions. The box starts inside out, with huge minimums and maximums
// of -1, so the first inked pixel sets all four edges and an untouched box is recognised by right
// being negative.
struct Ink {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool any() const { return right >= 0; }
    double centreX() const { return (left + right) / 2.0; }
};

// Expects rows packed without padding, width words each: with a width of 400, word 8450 is x 50, y
// 21. Faint antialiased pixels count as ink too, as any alpha above zero does.
Ink InkOf(const std::vector<uint32_t>& words, int width)
{
    Ink ink;
    for (size_t i = 0; i < words.size(); ++i) {
        if ((words[i] >> 24) == 0)
            continue;
        const int x = int(i % width);
        const int y = int(i / width);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
    }
    return ink;
}

Ink DrawAligned(StringAlignment align, const RectF& layout, const WCHAR* text = u"Tovari Wm")
{
    const int width = 400;
    // Declared before the bitmap and the graphics, so it is destroyed after them; both work on
    // this memory.
    std::vector<uint32_t> words(size_t(width) * 100, 0);
    Bitmap bitmap(width, 100, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(words.data()));
    Graphics graphics(&bitmap);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    Font font(u"Tahoma", 14);
    StringFormat format;
    format.SetAlignment(align);
    format.SetLineAlignment(StringAlignmentCenter);
    SolidBrush white(Color(0xFFFFFFFFu));
    // A length of -1 means the string ends at its null character. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(graphics.DrawString(text, -1, &font, layout, &format, &white), Ok);
    return InkOf(words, width);
}

TEST_F(Text, InkStaysInTheLayoutAndFollowsTheAlignment)
{
    const RectF layout(50, 20, 300, 60);
    const Ink near_ink = DrawAligned(StringAlignmentNear, layout);
    const Ink centre_ink = DrawAligned(StringAlignmentCenter, layout);
    const Ink far_ink = DrawAligned(StringAlignmentFar, layout);
    for (const Ink& ink : {near_ink, centre_ink, far_ink}) {
        ASSERT_TRUE(ink.any());
        // The layout spans 50 to 350 and 20 to 80 with the far edges excluded, so the last pixels
        // allowed are 349 and 79.
        EXPECT_GE(ink.left, 50);
        EXPECT_LE(ink.right, 349);
        EXPECT_GE(ink.top, 20);
        EXPECT_LE(ink.bottom, 79);
    }
    EXPECT_LT(near_ink.centreX(), centre_ink.centreX());
    EXPECT_LT(centre_ink.centreX(), far_ink.centreX());
    // The layout's middle is 50 + 300 / 2 = 200. Some slack is needed because glyphs have side
    // bearings and their ink is not centred exactly.
    EXPECT_NEAR(centre_ink.centreX(), 200, 6);
}

// The measured box of a string holds all its ink, lies in the layout, follows the alignment and is about as
// small as the ink (a line's height, the width of its glyphs plus their side bearings).
TEST_F(Text, MeasuredBoxHoldsTheInkAtItsAlignment)
{
    const RectF layout(50, 20, 300, 60);
    for (const StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
        const int width = 400;
        std::vector<uint32_t> words(size_t(width) * 100, 0);
        Bitmap bitmap(width, 100, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(words.data()));
        Graphics graphics(&bitmap);
        Font font(u"Tahoma", 14);
        StringFormat format;
        format.SetAlignment(align);
        format.SetLineAlignment(StringAlignmentCenter);
        SolidBrush white(Color(0xFFFFFFFFu));
        ASSERT_EQ(graphics.DrawString(u"Tovari Wm", -1, &font, layout, &format, &white), Ok);
        RectF box;
        // Measured with the same font, layout and format as the drawing, otherwise box and ink
        // could not be compared.
        ASSERT_EQ(graphics.MeasureString(u"Tovari Wm", -1, &font, layout, &format, &box), Ok);
        const Ink ink = InkOf(words, width);
        ASSERT_TRUE(ink.any());
        // Ink pixel i covers [i, i + 1): the box reaches into the first and the last inked pixel.
        EXPECT_LT(box.X, ink.left + 1) << align;
        // With the last ink in pixel 130, a box ending at 130.2 passes and one ending at 130 does
        // not.
        EXPECT_GT(box.X + box.Width, ink.right) << align;
        EXPECT_LT(box.Y, ink.top + 1) << align;
        EXPECT_GT(box.Y + box.Height, ink.bottom) << align;
        EXPECT_GE(box.X, layout.X);
        EXPECT_LE(box.X + box.Width, layout.X + layout.Width);
        // These upper limits stop a box that merely repeats the 300 x 60 layout from passing.
        EXPECT_LT(box.Width, (ink.right - ink.left + 1) + 12) << align;
        EXPECT_LT(box.Height, 40);
    }
    RectF box;
    // The cast makes the null an Image pointer and so selects that constructor.
    Graphics graphics(static_cast<Image*>(nullptr));
    EXPECT_EQ(graphics.MeasureString(u"x", -1, nullptr, layout, nullptr, &box), InvalidParameter);
}

// Font sizes are points at 96 dots per inch: 72 points is an em of 96 pixels, and a capital stands about
// seven tenths of an em in any sans face (at 72 dots per inch it would stand near 52 pixels).
TEST_F(Text, PointsAreAt96DotsPerInch)
{
    const int width = 200;
    std::vector<uint32_t> words(size_t(width) * 200, 0);
    Bitmap bitmap(width, 200, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(words.data()));
    Graphics graphics(&bitmap);
    Font font(u"DejaVu Sans", 72);
    SolidBrush white(Color(0xFFFFFFFFu));
    ASSERT_EQ(graphics.DrawString(u"H", -1, &font, RectF(0, 0, 200, 200), nullptr, &white), Ok);
    const Ink ink = InkOf(words, width);
    ASSERT_TRUE(ink.any());
    const int cap_height = ink.bottom - ink.top + 1;
    // Seven tenths of 96 is about 67 pixels; the range leaves room for other faces yet excludes
    // the 52 of a 72 dots per inch scale.
    EXPECT_GE(cap_height, 60);
    EXPECT_LE(cap_height, 77);
}

TEST_F(Text, TextLongerThanTheLayoutIsClippedToIt)
{
    const Ink ink = DrawAligned(StringAlignmentNear, RectF(10, 40, 60, 20), u"a very long caption that does not fit");
    ASSERT_TRUE(ink.any());
    // The layout covers x 10 to 70 and y 40 to 60, so ink past 69 or 59 would have escaped the
    // clip.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 69);
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.bottom, 59);
}

TEST_F(Text, WorkerThreadsDrawText)
{
    std::vector<Ink> inks(2);
    std::vector<std::thread> workers;
    // The vector of results has its final size before the threads start, and each thread writes
    // its own element, so no lock is needed. The index is captured by value because the loop goes
    // on changing it. Bitmap, graphics and font are made inside DrawAligned, separately for each
    // thread.
    for (size_t i = 0; i < inks.size(); ++i)
        workers.emplace_back([&inks, i] { inks[i] = DrawAligned(StringAlignmentCenter, RectF(0, 0, 400, 100)); });
    // Joining comes first: the results may be read only once the threads have finished writing.
    for (std::thread& worker : workers)
        worker.join();
    for (const Ink& ink : inks) {
        ASSERT_TRUE(ink.any());
        EXPECT_NEAR(ink.centreX(), 200, 6);
    }
}

TEST_F(Text, BadArgumentsAreRefused)
{
    std::vector<uint32_t> words(16, 0);
    Bitmap bitmap(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(words.data()));
    Graphics graphics(&bitmap);
    Font font(u"DejaVu Sans", 10);
    SolidBrush brush(Color(0xFFFFFFFFu));
    EXPECT_EQ(graphics.DrawString(u"x", -1, nullptr, RectF(0, 0, 4, 4), nullptr, &brush), InvalidParameter);
    Font zero(u"DejaVu Sans", 0);
    // A constructor returns no status, so the font keeps its failure for GetLastStatus.
    EXPECT_EQ(zero.GetLastStatus(), InvalidParameter);
    HatchBrush hatch(HatchStyleLargeCheckerBoard, Color(0xFF000000u));
    // Font and layout are the valid ones here, which leaves the hatch brush as the reason for the
    // refusal.
    EXPECT_EQ(graphics.DrawString(u"x", -1, &font, RectF(0, 0, 4, 4), nullptr, &hatch), NotImplemented);
}

} // namespace
