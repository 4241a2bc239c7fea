// Each filter's rule on a fixture picture: values at chosen pixels, identity at neutral parameters, the
// parameter block's absent values, and what every filter leaves alone.
#include "TintmillTestSupport.h"

#include <cstdio>

namespace {

// One filter run with one parameter block, judged at a single pixel. The whole 32-bit value is
// compared, so expected must carry the pixel's own alpha in its top byte, such as 0x80 for the
// half-transparent pixel at (2, 0).
struct PixelCase {
    const char* name;
    uint32_t row;
    // The count decides which values are used: a case with count 0 runs on the filter's defaults
    // whatever values follow, while {1, {0, 0, 0, 0}} passes a real 0.
    FilterParams params;
    int x;
    int y;
    // Example, "vignette 99 at a corner": for (3, 2) of a 4 x 3 picture the squares are 36864 and
    // 29126, together 65990; 99 * 65990 / 51200 = 127 leaves 129 of 256, so red 0x3C = 60 becomes
    // (60 * 129 + 128) >> 8 = 30 = 0x1E.
    uint32_t expected; // ARGB
};

// Expected values worked out from each row's rule by hand and by an independent model of the rules.
constexpr PixelCase kPixelCases[] = {
    {"brightness up", 0, {4, {75, 50, 0, 0}}, 2, 0, 0x80FFE3B1u},
    {"contrast 0 is flat grey", 0, {4, {50, 0, 0, 0}}, 3, 2, 0xFF808080u},
    {"contrast up", 0, {4, {50, 75, 0, 0}}, 3, 2, 0xFF0070E8u},
    {"brightness 0 is black", 0, {4, {0, 50, 0, 0}}, 1, 0, 0xFF000000u},
    {"brightness down, contrast up", 0, {4, {30, 60, 0, 0}}, 1, 0, 0xFF9F9F9Fu},
    {"saturation up", 1, {4, {50, 50, 99, 0}}, 3, 2, 0xFF0C83F9u},
    {"colour with all three", 1, {4, {60, 40, 25, 0}}, 2, 0, 0x80C49C88u},
    {"sepia full by default", 2, {0, {0, 0, 0, 0}}, 2, 0, 0x80A49068u},
    {"sepia half", 2, {4, {50, 0, 0, 0}}, 3, 2, 0xFF697D87u},
    {"blur 1 at a corner", 3, {1, {1, 0, 0, 0}}, 0, 0, 0xFF808040u},
    {"blur 1 inside", 3, {1, {1, 0, 0, 0}}, 2, 0, 0x80637F78u},
    {"blur 3 by default spans the picture", 3, {0, {0, 0, 0, 0}}, 3, 2, 0xFF767476u},
    {"sharpen 50", 4, {4, {50, 0, 0, 0}}, 3, 2, 0xFF089EA7u},
    {"sharpen 50 on a half-transparent pixel", 4, {4, {50, 0, 0, 0}}, 2, 0, 0x80FF4A00u},
    {"sharpen 99", 4, {4, {99, 0, 0, 0}}, 3, 2, 0xFF00C499u},
    {"emboss rising slope", 5, {1, {50, 0, 0, 0}}, 3, 2, 0xFFD0D0D0u},
    {"emboss clamps at white", 5, {1, {50, 0, 0, 0}}, 0, 0, 0xFFFFFFFFu},
    {"emboss falling slope", 5, {1, {50, 0, 0, 0}}, 2, 0, 0x80010101u},
    {"mosaic 2", 7, {1, {2, 0, 0, 0}}, 1, 1, 0x40808040u},
    {"mosaic 2 cut cell", 7, {1, {2, 0, 0, 0}}, 3, 2, 0xFF9E3CDAu},
    {"mosaic 3", 7, {1, {3, 0, 0, 0}}, 3, 2, 0xFF425971u},
    {"posterize 4 by default", 8, {0, {0, 0, 0, 0}}, 2, 0, 0x80FF5500u},
    {"posterize 4 by default, other pixel", 8, {0, {0, 0, 0, 0}}, 3, 2, 0xFF0055AAu},
    {"posterize 0 counts as 2", 8, {1, {0, 0, 0, 0}}, 3, 2, 0xFF0000FFu},
    {"vignette 99 near the centre", 9, {1, {99, 0, 0, 0}}, 1, 0, 0xFFBFBFBFu},
    {"vignette 99 at a corner", 9, {1, {99, 0, 0, 0}}, 3, 2, 0xFF1E3C5Bu},
    {"old photo by default", 10, {0, {0, 0, 0, 0}}, 2, 0, 0x80978764u},
    {"old photo on white", 10, {0, {0, 0, 0, 0}}, 1, 0, 0xFFDDDCC9u},
    {"hue a quarter turn", 11, {1, {75, 0, 0, 0}}, 2, 0, 0x804BC832u},
    {"hue a quarter turn, other sextant", 11, {1, {75, 0, 0, 0}}, 3, 2, 0xFFB43CB4u},
    {"hue half a turn", 11, {1, {0, 0, 0, 0}}, 3, 2, 0xFFB4783Cu},
    {"hue a tenth of a turn", 11, {1, {60, 0, 0, 0}}, 2, 0, 0x80C8BE32u},
    {"colour balance", 12, {3, {99, 50, 0, 0}}, 3, 2, 0xFFB97834u},
    {"colour balance clamps", 12, {3, {99, 50, 0, 0}}, 1, 0, 0xFFFFFF7Fu},
};

using FilterRules = TintmillLibrary;

// Comparing these strings instead of the numbers makes a failure print both pixels as AARRGGBB, so
// the wrong channel can be read off directly.
std::string Hex(uint32_t value)
{
    // The text takes 11 bytes: the prefix, eight digits and the terminating zero.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Many different colours and alphas, made the same way on every run.
std::vector<uint32_t> ColourfulPixels(int count)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    uint32_t seed = 12345;
    for (uint32_t& pixel : pixels) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on; the fixed start
        // value makes the sequence repeatable.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods (the lowest byte after 256
        // steps), so higher bits are folded in; otherwise blue would cycle through the picture.
        pixel = seed ^ (seed >> 13);
    }
    return pixels;
}

TEST_F(FilterRules, GiveTheRuleValuesAtChosenPixels)
{
    for (const PixelCase& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        // Apply works in place, so each case needs a fresh picture; a shared one would feed one
        // filter's output to the next.
        Picture picture(kFixtureWidth, kFixtureHeight, FixturePixels());
        Row(c.row).Apply(picture.Bitmap(), &c.params);
        EXPECT_EQ(Hex(picture.At(c.x, c.y)), Hex(c.expected));
    }
}

TEST_F(FilterRules, NeutralParametersGiveThePictureBack)
{
    struct Neutral {
        const char* name;
        uint32_t row;
        FilterParams params;
    };
    // A neutral 0 has to lie within the count: with count 0, sepia would run at its default of 100
    // instead of leaving the picture alone. The entries with 100 or -1 reach neutral the other
    // way, through defaults of 50.
    const Neutral neutrals[] = {
        {"brightness and contrast 50, 50", 0, {4, {50, 50, 0, 0}}},
        {"brightness and contrast by default", 0, {0, {0, 0, 0, 0}}},
        {"colour 50, 50, 50", 1, {4, {50, 50, 50, 0}}},
        {"colour with absent values", 1, {4, {50, 50, 100, 100}}},
        {"sepia 0", 2, {1, {0, 0, 0, 0}}},
        {"blur 0", 3, {1, {0, 0, 0, 0}}},
        {"sharpen 0", 4, {1, {0, 0, 0, 0}}},
        {"mosaic 0", 7, {1, {0, 0, 0, 0}}},
        {"mosaic 1", 7, {1, {1, 0, 0, 0}}},
        {"vignette 0", 9, {1, {0, 0, 0, 0}}},
        {"hue 50", 11, {1, {50, 0, 0, 0}}},
        {"hue by default", 11, {0, {0, 0, 0, 0}}},
        {"colour balance 50, 50, 50", 12, {4, {50, 50, 50, -1}}},
    };
    const std::vector<uint32_t> colourful = ColourfulPixels(37 * 23);
    for (const Neutral& c : neutrals) {
        SCOPED_TRACE(c.name);
        Picture picture(37, 23, colourful);
        Row(c.row).Apply(picture.Bitmap(), &c.params);
        // The comparison covers all pixels with their alpha. As a plain truth value it keeps a
        // failure short, and the trace names the case.
        EXPECT_TRUE(picture.Pixels() == colourful);
    }
}

TEST_F(FilterRules, ColourWithSaturationZeroIsGreyByLuma)
{
    const std::vector<uint32_t> colourful = ColourfulPixels(64 * 16);
    // Three spellings of one request: the row has three parameters, so the fourth value may be 0,
    // absent at 100 or beyond the count without changing the result.
    for (const FilterParams& params :
         {FilterParams{4, {50, 50, 0, 0}}, FilterParams{4, {50, 50, 0, 100}}, FilterParams{3, {50, 50, 0, 0}}}) {
        SCOPED_TRACE("count " + std::to_string(params.Count));
        Picture picture(64, 16, colourful);
        Row(1).Apply(picture.Bitmap(), &params);
        for (size_t i = 0; i < colourful.size(); ++i) {
            const uint32_t before = colourful[i];
            // The luma is computed here again rather than through the library's helper. For
            // 0xFF3C78B4: (77 * 60 + 150 * 120 + 29 * 180 + 128) >> 8 = 109 = 0x6D.
            const uint32_t luma =
                (77 * ((before >> 16) & 0xFF) + 150 * ((before >> 8) & 0xFF) + 29 * (before & 0xFF) + 128) >> 8;
            // Multiplying by 0x010101 copies the luma into R, G and B; it is at most 255, so
            // nothing carries into the neighbouring byte. The assertion ends the test at the first
            // wrong pixel instead of reporting hundreds.
            ASSERT_EQ(Hex(picture.Pixels()[i]), Hex((before & 0xFF000000u) | luma * 0x010101u)) << "pixel " << i;
        }
    }
    // Darker and grey still.
    Picture picture(64, 16, colourful);
    // With brightness and contrast moved as well, only equality of the three channels is required,
    // not a particular level.
    const FilterParams darker = {4, {20, 70, 0, 0}};
    Row(1).Apply(picture.Bitmap(), &darker);
    for (const uint32_t pixel : picture.Pixels()) {
        EXPECT_EQ((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF);
        EXPECT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF);
    }
}

TEST_F(FilterRules, NegativeInvertsExactlyAndTwiceIsTheOriginal)
{
    const std::vector<uint32_t> colourful = ColourfulPixels(29 * 31);
    Picture picture(29, 31, colourful);
    // The row takes no parameters, so these values must have no influence; the null block below
    // has to undo exactly what this one did.
    const FilterParams ignored = {4, {1, 2, 3, 4}};
    Row(6).Apply(picture.Bitmap(), &ignored);
    for (size_t i = 0; i < colourful.size(); ++i)
        ASSERT_EQ(Hex(picture.Pixels()[i]), Hex(colourful[i] ^ 0x00FFFFFFu)) << "pixel " << i;
    Row(6).Apply(picture.Bitmap(), nullptr);
    EXPECT_TRUE(picture.Pixels() == colourful);
}

TEST_F(FilterRules, NoFilterChangesAlpha)
{
    const std::vector<uint32_t> colourful = ColourfulPixels(19 * 11);
    const FilterParams strong = {4, {99, 99, 99, 99}};
    // The bound comes from the library, so a row appended later is covered without touching this
    // test.
    for (uint32_t row = 0; row < uint32_t(m_count()); ++row) {
        SCOPED_TRACE(Utf8(Row(row).Name));
        // Null runs each filter at its defaults. The cast gives both list elements the same type,
        // without which the list's type could not be deduced.
        for (const FilterParams* params : {static_cast<const FilterParams*>(nullptr), &strong}) {
            Picture picture(19, 11, colourful);
            Row(row).Apply(picture.Bitmap(), params);
            for (size_t i = 0; i < colourful.size(); ++i)
                ASSERT_EQ(picture.Pixels()[i] >> 24, colourful[i] >> 24) << "pixel " << i;
        }
    }
}

// A value of 100 or more (unsigned: -1 too), or one beyond the count, is absent and takes the default; the
// count itself is taken as 0 to 4. So the engine's blocks and the picture editor's mean the same.
TEST_F(FilterRules, AbsentParametersTakeTheirDefaults)
{
    const FilterParams reference = {4, {75, 50, 0, 0}};
    Picture expected(kFixtureWidth, kFixtureHeight, FixturePixels());
    Row(0).Apply(expected.Bitmap(), &reference);
    // Guards the comparisons below: if the reference left the fixture unchanged, a block that was
    // wholly ignored would match it too.
    ASSERT_NE(expected.Pixels(), FixturePixels());

    struct Block {
        const char* name;
        FilterParams params;
    };
    // Each block must resolve to 75 and 50. In "contrast beyond the count" the 20 lies at index 1,
    // not below count 1, so the default 50 replaces it; count 9 is cut to 4, which keeps the
    // reading inside Value.
    const Block same[] = {
        {"the editor's block for 75, 200", {1, {75, 0, 0, 0}}},
        {"count 2", {2, {75, 50, 0, 0}}},
        {"contrast beyond the count", {1, {75, 20, 0, 0}}},
        {"contrast 100", {4, {75, 100, 0, 0}}},
        {"contrast -1", {4, {75, -1, 0, 0}}},
        {"contrast huge", {4, {75, 0x7FFFFFFF, 0, 0}}},
        {"count above 4", {9, {75, 50, 0, 0}}},
    };
    for (const Block& c : same) {
        SCOPED_TRACE(c.name);
        Picture picture(kFixtureWidth, kFixtureHeight, FixturePixels());
        Row(0).Apply(picture.Bitmap(), &c.params);
        EXPECT_TRUE(picture.Pixels() == expected.Pixels());
    }

    // Here brightness falls back too, so both parameters are 50 and the fixture must come back
    // unchanged; a negative count is raised to 0.
    const Block neutral[] = {
        {"count 0", {0, {75, 20, 0, 0}}},
        {"negative count", {-3, {75, 20, 0, 0}}},
        {"both 100", {4, {100, 100, 0, 0}}},
    };
    for (const Block& c : neutral) {
        SCOPED_TRACE(c.name);
        Picture picture(kFixtureWidth, kFixtureHeight, FixturePixels());
        Row(0).Apply(picture.Bitmap(), &c.params);
        EXPECT_TRUE(picture.Pixels() == FixturePixels());
    }
}

// The calls in the loop have no expectations: returning normally is the result. An empty view
// makes Apply return before it resolves parameters or runs the rule.
TEST_F(FilterRules, MissingPicturesAndBlocksAreHarmless)
{
    const FilterParams params = {4, {70, 70, 70, 70}};
    CBitMapEx empty;
    for (uint32_t row = 0; row < uint32_t(m_count()); ++row) {
        SCOPED_TRACE(Utf8(Row(row).Name));
        Row(row).Apply(nullptr, &params);
        Row(row).Apply(&empty, &params);
        Row(row).Apply(nullptr, nullptr);
    }
    // No block means every default: full sepia.
    Picture picture(kFixtureWidth, kFixtureHeight, FixturePixels());
    Row(2).Apply(picture.Bitmap(), nullptr);
    // The pixel's luma is 124, so the full tone is (164, 144, 104) = A4, 90, 68, the same value
    // the table expects for a block with count 0.
    EXPECT_EQ(Hex(picture.At(2, 0)), Hex(0x80A49068u));
}

} // namespace
