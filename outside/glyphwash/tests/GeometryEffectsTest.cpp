// The geometry effects' rules on the offset and colour the engine then draws the caption with, at the first,
// middle and last frame of phases of 0, 1, 2 and 30 frames.
#include "GlyphwashTestSupport.h"

#include <cstdio>

namespace {

using Gdiplus::ARGB;
using Gdiplus::RectF;

const RectF kRect(0.25f, 0.6f, 0.5f, 0.2f);
// The three channels differ, so a colour turned the wrong way round shows up, and the alpha is
// neither 0 nor full, so scaling it is visible.
constexpr ARGB kColour = 0xC0C86400u; // alpha 0xC0, (200, 100, 0)

struct Result {
    float x = 0;
    float y = 0;
    // Starts as the input colour because the callbacks change it in place; an effect that leaves
    // the colour alone returns kColour.
    ARGB colour = kColour;
};

std::string Hex(ARGB value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

class GeometryEffects : public GlyphwashLibrary {
protected:
    Result Run(const std::u16string& name, int32_t k, int32_t frames, int32_t rotation = 0) const
    {
        // The mode is checked because Callback is a union, and geometry is the member meant only
        // for mode 1.
        const CaptionEffectInfo& row = Named(name);
        EXPECT_EQ(row.Mode, CaptionEffectMode::Geometry);
        // The callbacks add to the offset, so starting from zero makes the result the effect's own
        // share.
        float offset[2] = {0, 0};
        Result result;
        row.Callback.geometry(offset, kRect, &result.colour, rotation, k, frames);
        result.x = offset[0];
        result.y = offset[1];
        return result;
    }
};

TEST_F(GeometryEffects, FadeScalesTheAlphaByTheVisibility)
{
    for (const PhaseFrame& at : PhaseFrames({u"Fade In", u"Fade Out"})) {
        SCOPED_TRACE(at.Trace());
        const Result result = Run(at.name, at.k, at.frames);
        // Multiplies before dividing, as the callback does, so both truncate alike: 192 * 15 / 30
        // = 96. A phase of 0 frames is at rest and keeps the full alpha.
        const ARGB alpha = at.frames == 0 ? 0xC0 : 0xC0 * ARGB(at.k) / ARGB(at.frames);
        EXPECT_EQ(Hex(result.colour), Hex((alpha << 24) | 0x00C86400u));
        EXPECT_EQ(result.x, 0.0f);
        EXPECT_EQ(result.y, 0.0f);
    }
    // The ends in full: invisible before the entrance and after the exit, as it is at rest.
    EXPECT_EQ(Run(u"Fade In", 0, 30).colour >> 24, 0u);
    // An exit counts k down, so 30 of 30 is its first frame, not its last.
    EXPECT_EQ(Run(u"Fade Out", 30, 30).colour, kColour);
}

TEST_F(GeometryEffects, FlyMovesFromJustBeyondItsEdge)
{
    struct Side {
        const char16_t* entrance;
        const char16_t* exit;
        float dx; // the offset at k 0
        float dy;
    };
    const Side sides[] = {
        {u"Fly In From Left", u"Fly Out To Left", -(0.25f + 0.5f), 0},
        {u"Fly In From Top", u"Fly Out To Top", 0, -(0.6f + 0.2f)},
        {u"Fly In From Right", u"Fly Out To Right", 1 - 0.25f, 0},
        {u"Fly In From Bottom", u"Fly Out To Bottom", 0, 1 - 0.6f},
    };
    for (const Side& side : sides) {
        for (const PhaseFrame& at : PhaseFrames({side.entrance, side.exit})) {
            SCOPED_TRACE(at.Trace());
            const Result result = Run(at.name, at.k, at.frames);
            // The offset shrinks in a straight line: the left side's -0.75 is -0.375 at frame 15
            // of 30.
            const float away = 1.0f - at.Visibility();
            EXPECT_FLOAT_EQ(result.x, side.dx * away);
            EXPECT_FLOAT_EQ(result.y, side.dy * away);
            EXPECT_EQ(result.colour, kColour);
        }
    }
}

TEST_F(GeometryEffects, FlyTurnsItsSideByTheRotation)
{
    // From the left, turned a quarter, comes from the top; turned back a quarter, from the bottom.
    const Result top = Run(u"Fly In From Left", 0, 10, 1);
    EXPECT_FLOAT_EQ(top.x, 0.0f);
    EXPECT_FLOAT_EQ(top.y, -(0.6f + 0.2f));
    // The side is (0 - 1 + 4) % 4 = 3, the bottom; adding 4 keeps a negative turn from giving a
    // negative side.
    const Result bottom = Run(u"Fly In From Left", 0, 10, -1);
    EXPECT_FLOAT_EQ(bottom.y, 1 - 0.6f);
    // Two quarter turns from the right give (2 + 2 + 4) % 4 = 0, the left.
    const Result left = Run(u"Fly Out To Right", 0, 10, 2);
    EXPECT_FLOAT_EQ(left.x, -(0.25f + 0.5f));
}

TEST_F(GeometryEffects, BlinkHidesInTheOddSixthsAndShowsAtTheEnds)
{
    for (const PhaseFrame& at : PhaseFrames({u"Blink"})) {
        SCOPED_TRACE(at.Trace());
        // Hiding clears the alpha and leaves the RGB bits, hence 0x00C86400 below. Frame 1 of 2
        // gives 6 / 2 = 3, which is odd, so it is hidden.
        const bool hidden = at.frames > 0 && (at.k * 6 / at.frames) % 2 == 1;
        EXPECT_EQ(Hex(Run(at.name, at.k, at.frames).colour), Hex(hidden ? 0x00C86400u : kColour));
    }
    // Three blinks: shown, hidden, shown, hidden, shown, hidden, shown over 30 frames.
    EXPECT_EQ(Run(u"Blink", 4, 30).colour, kColour);
    // 5 * 6 / 30 = 1 is the first odd sixth, while frame 4 still truncates to 0. Frame 29 gives
    // 174 / 30 = 5, so the caption is hidden until the very last frame.
    EXPECT_EQ(Run(u"Blink", 5, 30).colour >> 24, 0u);
    EXPECT_EQ(Run(u"Blink", 29, 30).colour >> 24, 0u);
}

TEST_F(GeometryEffects, ShakeJumpsSidewaysAndRestsAtTheEnds)
{
    for (const PhaseFrame& at : PhaseFrames({u"Shake"})) {
        SCOPED_TRACE(at.Trace());
        // The rest rule matters where the pattern alone would not end at 0: in a phase of 1 frame,
        // k = 1 would pick +1 and leave the caption displaced.
        const bool rest = at.frames == 0 || at.k == 0 || at.k == at.frames;
        constexpr float kPattern[4] = {0, 1, 0, -1};
        const Result result = Run(at.name, at.k, at.frames);
        EXPECT_FLOAT_EQ(result.x, rest ? 0.0f : 0.5f * 0.05f * kPattern[at.k % 4]);
        EXPECT_EQ(result.y, 0.0f);
        EXPECT_EQ(result.colour, kColour);
    }
    EXPECT_FLOAT_EQ(Run(u"Shake", 1, 2).x, 0.025f);
    // 15 % 4 = 3 picks -1, and a twentieth of the width 0.5 is 0.025.
    EXPECT_FLOAT_EQ(Run(u"Shake", 15, 30).x, -0.025f);
}

TEST_F(GeometryEffects, ColorCycleTurnsTheChannelsRoundAndBack)
{
    for (const PhaseFrame& at : PhaseFrames({u"Color Cycle"})) {
        // Only the ends share one expected colour; the frames between are checked below with
        // worked values.
        if (at.k == 0 || at.k == at.frames) {
            SCOPED_TRACE(at.Trace());
            EXPECT_EQ(Hex(Run(at.name, at.k, at.frames).colour), Hex(kColour));
        }
    }
    // Halfway: halfway between (B, R, G) = (0, 200, 100) and (G, B, R) = (100, 0, 200), alpha kept.
    EXPECT_EQ(Hex(Run(u"Color Cycle", 1, 2).colour), Hex(0xC0326496u));
    // 15 * 3 = 45 gives segment 1 and rest 15 of 30, so the channels mix by half: 0 to 100 is 50,
    // 200 to 0 is 100, 100 to 200 is 150, together 0x326496.
    EXPECT_EQ(Hex(Run(u"Color Cycle", 15, 30).colour), Hex(0xC0326496u));
    // A third of the way: exactly (B, R, G).
    EXPECT_EQ(Hex(Run(u"Color Cycle", 10, 30).colour), Hex(0xC000C864u));
    // A single frame: its middle is its start.
    EXPECT_EQ(Hex(Run(u"Color Cycle", 0, 1).colour), Hex(kColour));
}

// What the engine then draws: nothing before an entrance (after an exit) of a fade or a fly, the plain
// caption at rest.
TEST_F(GeometryEffects, DrawnTheyHideAtTheOuterEndAndRestAsThePlainCaption)
{
    CaptionEffectText text = MakeCaption(u"Geometry");
    text.Rect = kRect;
    // Draws on a new bitmap each time, so no earlier caption shows through, and returns a copy of
    // the pixels because the bitmap ends with the call.
    auto draw = [&](const float offset[2], ARGB colour) {
        CBitMapEx frame;
        frame.InstanceEx(200, 100, Gdiplus::PixelFormat32bppARGB);
        CaptionEffectText coloured = text;
        coloured.Color = colour;
        DrawPlainCaption(frame, coloured, coloured.Length, offset);
        return std::vector<uint8_t>(frame.Bits(), frame.Bits() + frame.Stride() * frame.Height());
    };
    const float no_offset[2] = {0, 0};
    const std::vector<uint8_t> plain = draw(no_offset, text.Color);
    const std::vector<uint8_t> nothing(plain.size(), 0);
    // If the plain caption drew nothing, the two comparisons below could not tell shown from
    // hidden, so the test stops here.
    ASSERT_NE(plain, nothing);
    // Walks the library's table rather than a list of names, so geometry rows appended later are
    // tested too.
    for (uint32_t index = 0; index < uint32_t(m_count()); ++index) {
        const CaptionEffectInfo& row = *m_info(index);
        if (row.Mode != CaptionEffectMode::Geometry)
            continue;
        for (const PhaseFrame& at : PhaseFrames({row.Name})) {
            SCOPED_TRACE(at.Trace());
            float offset[2] = {0, 0};
            ARGB colour = text.Color;
            row.Callback.geometry(offset, text.Rect, &colour, 0, at.k, at.frames);
            const std::vector<uint8_t> drawn = draw(offset, colour);
            // An emphasis is at rest at k 0 as well, so only entrances and exits must leave the
            // picture empty there.
            const bool fades_or_flies = row.Kind != CaptionEffectKind::Emphasis;
            if (at.Visibility() == 1.0f) {
                EXPECT_TRUE(drawn == plain);
            } else if (fades_or_flies && at.Visibility() == 0.0f) {
                EXPECT_TRUE(drawn == nothing);
            }
        }
    }
}

TEST_F(GeometryEffects, LongPhasesKeepTheirRules)
{
    // The largest int32_t: k * 6 or k * 3 no longer fits 32 bits here, so these checks fail if an
    // effect loses its 64-bit arithmetic.
    constexpr int32_t kLongest = 0x7FFFFFFF;
    // One frame short of the end, 192 * k / frames lies just below 192 and truncates to 191, 0xBF.
    // Just under half way it truncates to 95, 0x5F.
    EXPECT_EQ(Hex(Run(u"Fade In", kLongest - 1, kLongest).colour), Hex(0xBFC86400u));
    EXPECT_EQ(Hex(Run(u"Fade In", kLongest / 2, kLongest).colour), Hex(0x5FC86400u));
    // Just under half way, k * 6 / frames is slightly below 3 and truncates to 2, which is even,
    // so the caption is shown.
    EXPECT_EQ(Run(u"Blink", kLongest / 2, kLongest).colour, kColour);
    EXPECT_EQ(Hex(Run(u"Color Cycle", kLongest, kLongest).colour), Hex(kColour));
    EXPECT_FLOAT_EQ(Run(u"Fly In From Left", 0, kLongest).x, -(0.25f + 0.5f));
}

TEST_F(GeometryEffects, FramesOutsideThePhaseCountAsItsEnds)
{
    for (uint32_t index = 0; index < uint32_t(m_count()); ++index) {
        const CaptionEffectInfo& row = *m_info(index);
        if (row.Mode != CaptionEffectMode::Geometry)
            continue;
        SCOPED_TRACE(Utf8(row.Name));
        // Clamping turns -5 into 0 and, further down, 15 into 10 before any arithmetic, so the
        // results must be exactly equal, without a tolerance.
        const Result before = Run(row.Name, -5, 10);
        const Result first = Run(row.Name, 0, 10);
        EXPECT_EQ(before.x, first.x);
        EXPECT_EQ(before.y, first.y);
        EXPECT_EQ(before.colour, first.colour);
        const Result after = Run(row.Name, 15, 10);
        const Result last = Run(row.Name, 10, 10);
        EXPECT_EQ(after.x, last.x);
        EXPECT_EQ(after.y, last.y);
        EXPECT_EQ(after.colour, last.colour);
        // Null outputs are skipped.
        row.Callback.geometry(nullptr, kRect, nullptr, 0, 3, 10);
    }
}

} // namespace
