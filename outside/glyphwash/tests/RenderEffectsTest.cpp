// The render effects' pixel rules: each draws the caption itself into the frame, at the first, middle and last
// frame of phases of 0, 1, 2 and 30 frames, compared with the caption drawn plainly.
#include "GlyphwashTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Runs the library's render callbacks over frames of one opaque colour and judges the pixels they
// leave. The fixture draws the caption plainly into m_plain before each test. Where an effect
// should be at rest or complete, whole frames must match that drawing; in between, the tests
// compare ink boxes, or pixels where the effect leaves the glyphs unscaled. Expected sizes and
// edges are computed here from the phase frame, independently of the library.
constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr uint32_t kBackground = 0xFFF0F0F0u;

// 14 characters, an even number, so half a phase shows exactly 7 of them in the typewriter test.
const std::u16string kCaption = u"Hello, caption";

// A frame of the engine: opaque, one colour.
class Frame {
public:
    Frame()
    {
        m_bitmap.InstanceEx(kWidth, kHeight, Gdiplus::PixelFormat32bppARGB);
        m_bitmap.ClearImage(kBackground);
    }
    CBitMapEx& Bitmap() { return m_bitmap; }
    uint32_t At(int x, int y) const
    {
        uint32_t pixel = 0;
        // The bitmap is a byte buffer with its own row stride; copying four bytes reads a pixel
        // without assuming anything about alignment.
        std::memcpy(&pixel, m_bitmap.Bits() + size_t(y) * m_bitmap.Stride() + size_t(x) * 4, 4);
        return pixel;
    }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(At(x, y));
        }
        return pixels;
    }
    // The smallest box around the pixels that are not background, or nothing.
    std::optional<Gdiplus::Rect> Ink() const
    {
        // The limits start inverted, so the first ink pixel sets all four; right is still -1
        // afterwards only if no pixel differed.
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (At(x, y) != kBackground) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0)
            return std::nullopt;
        // Both limits are inclusive, hence the + 1: ink in columns 10 to 12 is 3 wide.
        return Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1);
    }

private:
    CBitMapEx m_bitmap;
};

class RenderEffects : public GlyphwashLibrary {
protected:
    void SetUp() override
    {
        GlyphwashLibrary::SetUp();
        m_text = MakeCaption(kCaption);
        DrawPlainCaption(m_plain.Bitmap(), m_text, m_text.Length);
        // Later code dereferences the plain ink without asking. A fatal failure here keeps gtest
        // from running the test body, so that stays valid.
        ASSERT_TRUE(m_plain.Ink().has_value()) << "the plain caption draws nothing: no font?";
    }

    // Draws one phase frame of the named row into the frame. Named falls back to row 0 when the
    // name is missing, so the mode is checked before the callback is called with the render
    // signature. A failed check returns from this helper alone, leaving the frame as it was.
    void Render(const PhaseFrame& at, Frame& frame)
    {
        const CaptionEffectInfo& row = Named(at.name);
        ASSERT_EQ(row.Mode, CaptionEffectMode::Render);
        row.Callback.render(&frame.Bitmap(), &m_text, 1.0f, at.k, at.frames);
    }

    // The plain caption's ink box scaled by `factor` about the caption rectangle's centre, two pixels wider
    // on every side: glyphs hinted at another size may land a pixel further out.
    Gdiplus::Rect ScaledInk(float factor) const
    {
        // The rectangle's centre is (160, 60) in this frame. At factor 0.5 an ink edge at 100
        // moves to about 130, and the margin takes it to 128; a right edge at 220 moves to 190 and
        // then 192.
        const Gdiplus::Rect ink = *m_plain.Ink();
        const float centre_x = (m_text.Rect.X + m_text.Rect.Width / 2) * kWidth;
        const float centre_y = (m_text.Rect.Y + m_text.Rect.Height / 2) * kHeight;
        const auto left = int(centre_x + (float(ink.X) - centre_x) * factor) - 2;
        const auto top = int(centre_y + (float(ink.Y) - centre_y) * factor) - 2;
        const auto right = int(centre_x + (float(ink.X + ink.Width) - centre_x) * factor) + 2;
        const auto bottom = int(centre_y + (float(ink.Y + ink.Height) - centre_y) * factor) + 2;
        return Gdiplus::Rect(left, top, right - left, bottom - top);
    }

    static bool Inside(const Gdiplus::Rect& inner, const Gdiplus::Rect& outer)
    {
        // Right and bottom edges are exclusive on both sides of the comparison, so boxes that
        // share an edge still count as inside.
        return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.Width <= outer.X + outer.Width &&
               inner.Y + inner.Height <= outer.Y + outer.Height;
    }

    CaptionEffectText m_text{};
    Frame m_plain;
};

TEST_F(RenderEffects, ZoomScalesTheCaptionAboutItsCentre)
{
    for (const PhaseFrame& at : PhaseFrames({u"Zoom In", u"Zoom Out"})) {
        SCOPED_TRACE(at.Trace());
        Frame frame;
        Render(at, frame);
        // Exact comparison is sound here: k 0 gives exactly 0 and k equal to frames exactly 1. The
        // one value between them in these phases is 0.5, from 1 of 2 and 15 of 30.
        const float factor = at.Visibility();
        if (factor == 0.0f) {
            EXPECT_FALSE(frame.Ink().has_value());
        } else if (factor == 1.0f) {
            EXPECT_TRUE(frame.Pixels() == m_plain.Pixels());
        } else {
            ASSERT_TRUE(frame.Ink().has_value());
            EXPECT_TRUE(Inside(*frame.Ink(), ScaledInk(factor)));
            // The box above is only an outer limit, so the width is also required to have shrunk.
            EXPECT_LT(frame.Ink()->Width, m_plain.Ink()->Width);
        }
    }
}

TEST_F(RenderEffects, TypewriterDrawsTheFirstCharacters)
{
    for (const PhaseFrame& at : PhaseFrames({u"Typewriter"})) {
        SCOPED_TRACE(at.Trace());
        Frame frame;
        Render(at, frame);
        // Whole characters, rounded down: 14 * 15 / 30 = 7, which is "Hello, ". A phase without
        // frames shows the full text and must not reach the division.
        const int32_t shown = at.frames == 0 ? m_text.Length : m_text.Length * at.k / at.frames;
        Frame expected;
        // The shorter text is laid out by itself, so its centre alignment applies to the shown
        // characters and the line shifts as it grows.
        DrawPlainCaption(expected.Bitmap(), m_text, shown);
        EXPECT_TRUE(frame.Pixels() == expected.Pixels()) << shown << " characters";
    }
}

TEST_F(RenderEffects, WipeRevealsTheCaptionFromTheLeft)
{
    for (const PhaseFrame& at : PhaseFrames({u"Wipe In", u"Wipe Out"})) {
        SCOPED_TRACE(at.Trace());
        Frame frame;
        Render(at, frame);
        const float shown = at.Visibility();
        if (shown == 0.0f) {
            EXPECT_FALSE(frame.Ink().has_value());
            continue;
        }
        if (shown == 1.0f) {
            EXPECT_TRUE(frame.Pixels() == m_plain.Pixels());
            continue;
        }
        // Halfway, (0.05 + 0.9 * 0.5) * 320 puts the edge at about column 160. Entrance and exit
        // share the rule, since both are written over k.
        const int edge = int((m_text.Rect.X + m_text.Rect.Width * shown) * kWidth);
        ASSERT_TRUE(frame.Ink().has_value());
        // X + Width is the first column after the ink, so it may equal the edge.
        EXPECT_LE(frame.Ink()->X + frame.Ink()->Width, edge);
        // Left of the edge, exactly the caption as it is drawn plainly.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < edge; ++x)
                ASSERT_EQ(frame.At(x, y), m_plain.At(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(RenderEffects, PulseSwellsInTheMiddleAndRestsAtTheEnds)
{
    for (const PhaseFrame& at : PhaseFrames({u"Pulse"})) {
        SCOPED_TRACE(at.Trace());
        Frame frame;
        Render(at, frame);
        if (at.frames == 0 || at.k == 0 || at.k == at.frames) {
            EXPECT_TRUE(frame.Pixels() == m_plain.Pixels());
            continue;
        }
        // A peak of 1.25 in the middle, falling evenly to 1 at both ends: k 15 of 30 gives |30 -
        // 30| = 0 and so 1.25, k 0 gives 30 / 30 and so 1.
        const float factor = 1.0f + 0.25f * (1.0f - float(std::abs(2 * at.k - at.frames)) / float(at.frames));
        ASSERT_TRUE(frame.Ink().has_value());
        EXPECT_TRUE(Inside(*frame.Ink(), ScaledInk(factor)));
        EXPECT_GT(frame.Ink()->Width, m_plain.Ink()->Width);
    }
    // The longest phase swells in its middle as well.
    Frame frame;
    // Here 2 * k is 2^31, one more than int32_t holds. The effect has to work in a wider type to
    // find itself in the middle of the phase.
    Render({u"Pulse", 0x40000000, 0x7FFFFFFF}, frame);
    ASSERT_TRUE(frame.Ink().has_value());
    EXPECT_GT(frame.Ink()->Width, m_plain.Ink()->Width);
}

TEST_F(RenderEffects, LeaveTheFramesTransformAsTheyFoundIt)
{
    for (const char16_t* name : {u"Zoom In", u"Pulse", u"Wipe In", u"Typewriter"}) {
        SCOPED_TRACE(Utf8(name));
        Frame frame;
        // A transform other than identity tells an effect that restores the old one from an effect
        // that merely resets it. Frame 1 of 2 is midway, where zoom and pulse have a scale to
        // apply.
        frame.Bitmap().GetGraphics()->TranslateTransform(3, 4);
        Render({name, 1, 2}, frame);
        Gdiplus::Matrix after;
        frame.Bitmap().GetGraphics()->GetTransform(&after);
        Gdiplus::REAL elements[6] = {};
        after.GetElements(elements);
        // GDI+ orders the elements m11, m12, m21, m22, dx, dy: 0 and 3 are the scales, 4 and 5 the
        // offset set above.
        EXPECT_EQ(elements[0], 1.0f);
        EXPECT_EQ(elements[3], 1.0f);
        EXPECT_EQ(elements[4], 3.0f);
        EXPECT_EQ(elements[5], 4.0f);
    }
}

TEST_F(RenderEffects, BadInputDrawsNothingOrStaysInBounds)
{
    CaptionEffectText endless = m_text;
    // Neither the text nor the font name has a terminator, so an effect must bound its reads by
    // the array sizes.
    std::fill(std::begin(endless.Text), std::end(endless.Text), u'W');
    endless.Length = 100000;
    std::fill(std::begin(endless.FontName), std::end(endless.FontName), u'x');
    CaptionEffectText tiny = m_text;
    tiny.FontSize = 0;
    CaptionEffectText negative = m_text;
    negative.Length = -4;
    CaptionEffectText wild = m_text;
    // Huge and NaN coordinates cannot be converted to int meaningfully; an effect has to cope
    // before it derives pixel positions from them.
    wild.Rect = Gdiplus::RectF(1e30f, -1e30f, std::nanf(""), 1e30f);
    CBitMapEx empty;
    for (uint32_t index = 0; index < uint32_t(m_count()); ++index) {
        const CaptionEffectInfo& row = *m_info(index);
        if (row.Mode != CaptionEffectMode::Render)
            continue;
        SCOPED_TRACE(Utf8(row.Name));
        // Before, within and past a phase of 10 frames. What these calls draw is not compared;
        // they have to return without a crash.
        for (const int32_t k : {-5, 3, 50}) {
            Frame frame;
            row.Callback.render(&frame.Bitmap(), &endless, 1.0f, k, 10);
            row.Callback.render(&frame.Bitmap(), &m_text, 1.0f, k, -3);
            row.Callback.render(&frame.Bitmap(), &wild, 1.0f, k, 10);
        }
        // One frame collects the four calls that must draw nothing: font size 0, negative length,
        // a third argument of 0 and no text. A single changed pixel from any of them fails the
        // check.
        Frame untouched;
        row.Callback.render(&untouched.Bitmap(), &tiny, 1.0f, 5, 10);
        row.Callback.render(&untouched.Bitmap(), &negative, 1.0f, 5, 10);
        row.Callback.render(&untouched.Bitmap(), &m_text, 0.0f, 5, 10);
        row.Callback.render(&untouched.Bitmap(), nullptr, 1.0f, 5, 10);
        EXPECT_FALSE(untouched.Ink().has_value());
        // Without a bitmap, or with one that was never given a size, there are no pixels to
        // compare, so returning is the whole test.
        row.Callback.render(nullptr, &m_text, 1.0f, 5, 10);
        row.Callback.render(&empty, &m_text, 1.0f, 5, 10);
    }
}

} // namespace
