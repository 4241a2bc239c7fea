/*
 * Checks the bar's pixel arithmetic against hand-computed values and its loading against real
 * files in a temporary folder. The arithmetic tests mostly use pictures of one or two pixels, so
 * that an expected value can be followed channel by channel.
 */
#include <gui/app/preview/BarPicture.h>

#include <gui/components/tests/PictureFixtures.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

namespace {

BarPicture Single(uint32_t pixel)
{
    BarPicture picture = EmptyBarPicture(1, 1);
    picture.pixels[0] = pixel;
    return picture;
}

} // namespace

TEST(BarPicture, DrawsPremultipliedPixelsOverEachOther)
{
    struct Case {
        const char* name;
        uint32_t source, target, expected;
    };
    const Case cases[] = {
        {"opaque source replaces", 0xFF102030, 0xFF405060, 0xFF102030},
        {"transparent source keeps the target", 0x00000000, 0xFF405060, 0xFF405060},
        {"half alpha: source plus half the target", 0x80400000, 0xFF0000FF, 0xFF40007F},
        {"over nothing: the source as it is", 0x80402010, 0x00000000, 0x80402010},
    };
    // In the half alpha case the source alpha 0x80 leaves 127 of 255 for the target: blue becomes
    // 255 * 127 / 255 = 0x7F and alpha 128 + 127 = 0xFF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarPicture target = Single(c.target);
        DrawOver(target, Single(c.source), 0, 0);
        EXPECT_EQ(target.pixels[0], c.expected);
    }
}

TEST(BarPicture, DrawingOverCutsWhatFallsOutside)
{
    BarPicture target = EmptyBarPicture(3, 2);
    BarPicture source = EmptyBarPicture(2, 2);
    source.pixels.assign(4, 0xFFFFFFFF);
    // At (2, 1) just the source's top left pixel lands inside, and at (-1, -1) just its bottom
    // right one, so two target pixels change.
    DrawOver(target, source, 2, 1);
    DrawOver(target, source, -1, -1);
    EXPECT_EQ(target.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(1, 0), 0u);
    EXPECT_EQ(target.at(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(1, 1), 0u);
}

TEST(BarPicture, FadeAlphaRoundsPercentTimesTwoPointFiveFive)
{
    struct Case {
        int opacity;
        uint8_t alpha;
    };
    // The values beyond 0 and 100 check the clamping; 50 gives 127, not 128, because the product
    // falls just under 127.5.
    const Case cases[] = {{100, 255}, {90, 229}, {70, 178}, {50, 127}, {10, 26}, {0, 0}, {-10, 0}, {120, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        EXPECT_EQ(FadeAlpha(c.opacity), c.alpha);
    }
}

TEST(BarPicture, ConstantAlphaScalesColourAndAlpha)
{
    EXPECT_EQ(WithConstantAlpha(Single(0xFF8040FF), 128).pixels[0], 0x80402080u);
    EXPECT_EQ(WithConstantAlpha(Single(0xFF8040FF), 0).pixels[0], 0u);
    EXPECT_EQ(WithConstantAlpha(Single(0xFF8040FF), 255).pixels[0], 0xFF8040FFu);
}

TEST(BarPicture, FlattenedOverThePixelsUnderItIsOpaque)
{
    BarPicture picture = EmptyBarPicture(2, 1);
    picture.pixels = {0x00000000, 0x80800000};
    // The first pixel has a zero top byte, which must not keep the result from being opaque. In
    // the second, blue 254 * 127 / 255 = 126.5 rounds to 0x7F.
    const uint32_t under[] = {0x00123456, 0xFF0000FE};
    const BarPicture flat = FlattenOver(picture, under, 2);
    EXPECT_EQ(flat.at(0, 0), 0xFF123456u) << "a transparent pixel shows what lies under it";
    EXPECT_EQ(flat.at(1, 0), 0xFF80007Fu) << "half the colour under it through the bar's half alpha";
}

TEST(BarPicture, LoadsPicturesPremultipliedAndNamesOneItCannotRead)
{
    // GDI+ has to be running before LoadBarPicture makes its first call.
    StartGdiplusOnce();
    TempFolder folder;
    const Result<BarPicture> loaded = LoadBarPicture(WritePicture(folder, "half.png", 3, 2, 0x80FF0000));
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_EQ(loaded.value().width, 3);
    EXPECT_EQ(loaded.value().height, 2);
    // Red 255 at alpha 128 is stored as 128. The last column and row are read, so a wrong row step
    // would show.
    EXPECT_EQ(loaded.value().at(2, 1), 0x80800000u);

    const std::u16string broken = folder.write("broken.png", "not a picture");
    const Result<BarPicture> failed = LoadBarPicture(broken);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message().find("broken.png"), std::string::npos) << failed.error().message();
    EXPECT_FALSE(LoadBarPicture(folder.path() + u"/missing.png"));
}
