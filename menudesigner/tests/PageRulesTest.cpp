// The page arithmetic, the records and the text item conversions, without a window.
#include "MenuFixture.h"

#include <menudesigner/MenuLayer.h>
#include <menudesigner/PageGeometry.h>

#include <platform/testing/CapturedDiagnostics.h>

#include <gtest/gtest.h>

#include <cstddef>

// Pins down the numbers that the designer and the page builder share: the byte layout of the
// records exchanged with the host, the default text style, and the arithmetic that fits, resizes
// and places boxes. The rules are plain functions, so the tests call them directly, largely from
// tables whose rows hold the input and the expected result. Boxes are written as x, y, width,
// height. Only the last test touches files, to see how a picture's path is written to the
// diagnostics.
TEST(MenuRecords, TextRecordKeepsItsStoredLayout)
{
    EXPECT_EQ(sizeof(MenuTextRec), 1316u);
    EXPECT_EQ(sizeof(MenuItemRec), 560u);
    EXPECT_EQ(sizeof(MenuImageRec), 552u);
    EXPECT_EQ(offsetof(MenuTextRec, GlowColor), 1280u);
    EXPECT_EQ(offsetof(MenuTextRec, X), 1308u);
    EXPECT_EQ(offsetof(MenuItemRec, X), 552u);
    EXPECT_EQ(offsetof(MenuImageRec, X), 544u);
}

TEST(MenuRecords, GlowStrengthComesFromTheLaterFieldAndGoesBackToBoth)
{
    MenuTextRec record{};
    // The two fields disagree on purpose: 0 in the first and 5 in the second show which one is
    // read. Writing the record back puts the 5 into both.
    record.GlowOn = 0;
    record.GlowStrength = 5;
    record.GlowColor = 0x123456;
    CTextLayer item;
    item.ApplyStyle(record);
    EXPECT_EQ(item.block.GlowStrength, 5);
    const MenuTextRec back = item.Record();
    EXPECT_EQ(back.GlowOn, 5);
    EXPECT_EQ(back.GlowStrength, 5);
    EXPECT_EQ(back.GlowColor, 0x123456u);
}

TEST(MenuRecords, NewTextItemTakesTheDefaults)
{
    const CTextLayer item;
    const MenuTextRec record = item.Record();
    EXPECT_EQ(Narrow(record.Text), "Pictrelle");
    EXPECT_EQ(Narrow(record.FontName), "Times New Roman");
    EXPECT_EQ(record.FontSize, 30);
    EXPECT_EQ(record.Color, 0xFFFFFFu);
    // The shadow is off by default, yet its offsets, opacity and softness already hold values, so
    // they are in place when it is switched on.
    EXPECT_EQ(record.ShadowOn, 0);
    EXPECT_EQ(record.ShadowOffsetX, 10);
    EXPECT_EQ(record.ShadowOffsetY, 10);
    EXPECT_EQ(record.ShadowOpacity, 20);
    EXPECT_EQ(record.ShadowSoftness, 10);
}

TEST(PageRules, PictureItemsAboveTheLimitsShrinkTo384By288)
{
    struct Case {
        int width, height, expected_width, expected_height;
    };
    // One side over its limit is enough, and the result is then exactly 384 x 288 whatever the
    // shape was: 385 x 100 even grows in height. A picture exactly at the limits, or below both,
    // keeps its size.
    for (const Case& c : {Case{1024, 768, 384, 288}, Case{384, 288, 384, 288}, Case{300, 289, 384, 288},
                          Case{385, 100, 384, 288}, Case{200, 100, 200, 100}}) {
        const Box size = PictureItemSize(c.width, c.height);
        EXPECT_EQ(size.width, c.expected_width) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.expected_height) << c.width << "x" << c.height;
    }
}

TEST(PageRules, DesignerAndBuilderFitThumbnailsEachTheirOwnWay)
{
    struct Case {
        int thumb_width, thumb_height;
        Box designer, builder;
    };
    const Box frame{100, 200, 240, 180};
    // The designer's box is relative to the frame, the builder's is in page coordinates, hence 14
    // against 114. The widths differ too. For 480 x 640 the designer's figures match a fit to the
    // whole 240 x 180 frame, 135 x 180, less 14 on each side: 107 x 152. The builder fits inside
    // the 212 x 152 box: 152 * 480 / 640 = 114.
    for (const Case& c : {Case{640, 480, {14, 14, 212, 152}, {114, 214, 212, 152}},
                          Case{480, 640, {67, 14, 107, 152}, {163, 214, 114, 152}},
                          Case{640, 360, {14, 37, 212, 107}, {114, 231, 212, 119}}}) {
        EXPECT_EQ(DesignerThumbnailBox(240, 180, c.thumb_width, c.thumb_height), c.designer) << c.thumb_width;
        EXPECT_EQ(BuilderThumbnailBox(frame, uint32_t(c.thumb_width), uint32_t(c.thumb_height)), c.builder)
            << c.thumb_width;
    }
}

TEST(PageRules, OverlapCountsCornersOnEdges)
{
    struct Case {
        Box a, b;
        bool overlaps;
    };
    const Box frame{100, 100, 200, 100};
    for (const Case& c : {Case{frame, {150, 150, 50, 20}, true},  // inside
                          Case{frame, {300, 200, 40, 40}, true},  // corner on the bottom-right corner
                          Case{frame, {301, 100, 40, 40}, false}, // one pixel right
                          Case{frame, {50, 50, 300, 300}, true},  // around it
                          Case{frame, {100, 201, 200, 50}, false}}) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.b.x << "," << c.b.y;
        // Asked both ways round, because a box that surrounds the other has none of its own
        // corners inside it; a test of one box's corners alone would miss that.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.b.x << "," << c.b.y;
    }
}

TEST(PageRules, ResizeByHandle)
{
    struct Case {
        int handle, dx, dy;
        Box expected;
    };
    const Box box{100, 100, 200, 100};
    // Edge handles change one side only. In the corner rows the longer movement sets the size and
    // the ratio gives the other side: handle 3 moved by (40, 10) makes the width 240 and the
    // height 240 / 2 = 120. Handle 1 moved down by 20 makes the height 80 and the width 160, so x
    // becomes 300 - 160 = 140.
    for (const Case& c : {Case{8, 30, 0, {100, 100, 230, 100}}, // the right edge keeps no ratio
                          Case{7, 196, 0, {296, 100, 10, 100}}, // width 4 becomes 10
                          Case{6, 0, 25, {100, 100, 200, 125}}, Case{5, 0, -10, {100, 90, 200, 110}},
                          Case{3, 40, 10, {100, 100, 240, 120}}, // corner keeps 2:1
                          Case{1, 0, 20, {140, 120, 160, 80}},   // top-left: the right edge stays
                          Case{4, -20, 5, {80, 100, 220, 110}}}) {
        EXPECT_EQ(ResizeByHandle(box, c.handle, c.dx, c.dy, 2.0f), c.expected) << "handle " << c.handle;
    }
}

TEST(PageRules, FontSizeFollowsTheHeightPerLine)
{
    EXPECT_EQ(FontSizeForHeight(60, 1), 22);
    EXPECT_EQ(FontSizeForHeight(20, 1), 4);
    // A line count of 0 still has to give a usable size.
    EXPECT_EQ(FontSizeForHeight(40, 0), 32);
}

TEST(PageRules, MarginIsAHundredthOfThePagePlusOne)
{
    // On a 768 x 576 page the margins are 7 + 1 = 8 across and 5 + 1 = 6 down, and a box exactly
    // on them passes. In the last check the right edge is 521 + 240 = 761, one past 768 - 8 = 760.
    EXPECT_FALSE(KeepsMargin(Box{5, 100, 240, 180}, 768, 576));
    EXPECT_TRUE(KeepsMargin(Box{8, 6, 240, 180}, 768, 576));
    EXPECT_FALSE(KeepsMargin(Box{521, 100, 240, 180}, 768, 576));
}

TEST(PageRules, PresetsAsTabled)
{
    EXPECT_EQ(kPresetCount, 25);
    EXPECT_EQ(PresetName(0), u"One Center");
    EXPECT_EQ(PresetName(24), u"Eight Center");
    EXPECT_EQ(PresetBoxes(0), (std::vector<Box>{{263, 191, 240, 180}}));
    // "Two Right" lists its lower rectangle first.
    EXPECT_EQ(PresetName(8), u"Two Right");
    EXPECT_EQ(PresetBoxes(8), (std::vector<Box>{{449, 296, 240, 180}, {449, 93, 240, 180}}));
    EXPECT_EQ(PresetBoxes(22).back(), (Box{299, 191, 187, 154}));
    const std::vector<Box> eight = PresetBoxes(24);
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight[3], (Box{597, 111, 152, 125}));
    EXPECT_EQ(eight[7], (Box{590, 302, 152, 125}));
    // An index outside the table, on either side, gives an empty list.
    EXPECT_TRUE(PresetBoxes(25).empty());
    EXPECT_TRUE(PresetBoxes(-1).empty());
    std::size_t total = 0;
    for (int index = 0; index < kPresetCount; ++index)
        total += PresetBoxes(index).size();
    // Each product is a number of presets times the boxes in each. The presets add up to 25 and
    // the boxes to 73, so a box lost from any preset shows here.
    EXPECT_EQ(total, 5u * 1 + 7u * 2 + 5u * 3 + 5u * 4 + 5 + 6 + 8);
}

TEST(PageRules, FrameNamesKeepTheirPlaceAroundTheirFrame)
{
    struct Case {
        Box name;
        int measured;
        Box expected;
    };
    const Box frame{100, 100, 240, 180};
    // The first centre is 150 + 50 = 200, so the capped width of 200 starts at 100. The second has
    // its right edge at 80; 80 - 90 would be negative, so x stops at 0. The third has 768 - 700 =
    // 68 pixels left. The fourth crosses the frame's left edge at 100 and takes over only the new
    // height.
    for (const Case& c : {Case{{150, 290, 100, 20}, 260, {100, 290, 200, 16}}, // under it: centre stays, 200 at most
                          Case{{20, 150, 60, 20}, 90, {0, 150, 90, 16}},       // left: right edge stays, x >= 0
                          Case{{700, 150, 40, 20}, 120, {700, 150, 68, 16}},   // right: cut at the page edge
                          Case{{90, 290, 40, 20}, 120, {90, 290, 40, 16}}}) {  // across the left edge: stays
        EXPECT_EQ(PlaceFrameName(c.name, frame, c.measured, 16, 768), c.expected) << c.name.x;
    }
}

TEST(PageRules, TwoParentCutsWithAndWithoutATrailingSeparator)
{
    EXPECT_EQ(CutParent(u"/p/Resource/Templates/Test/Blue/"), u"/p/Resource/Templates/Test/");
    EXPECT_EQ(CutParent(CutParent(u"/p/Resource/Templates/Test/Blue/")), u"/p/Resource/Templates/");
    // Without the trailing separator a single cut removes two levels, Blue and Test, so callers
    // have to know which form they hold.
    EXPECT_EQ(CutParent(u"/p/Resource/Templates/Test/Blue"), u"/p/Resource/Templates/");
    EXPECT_EQ(CutParent(CutParent(u"/p/Resource/Templates/Test/Blue")), u"/p/Resource/");
    EXPECT_EQ(CutParent(u"Blue"), u"");
}

TEST(PageRules, TooltipTextByKind)
{
    // Text content decides by itself, whatever the kind; for pictures the kind decides, and a
    // plain picture has no tooltip, which is 0.
    EXPECT_EQ(TooltipStringFor(0, kContentText), 3297);
    EXPECT_EQ(TooltipStringFor(kKindFrameName, kContentText), 3297);
    EXPECT_EQ(TooltipStringFor(kKindFrame, kContentPicture), 3298);
    for (int kind : {kKindPlayButton, kKindNextButton, kKindPreviousButton})
        EXPECT_EQ(TooltipStringFor(kind, kContentPicture), 3299);
    EXPECT_EQ(TooltipStringFor(0, kContentPicture), 0);
}

TEST(PageRules, PicturePathsAreTracedAsText)
{
    MenuFixture fixture;
    // The two escaped bytes are one non-ASCII letter in UTF-8. The path is held as UTF-16 in
    // between, and the same bytes must come out in the trace.
    const std::u16string file = fixture.SavePicture("Bilder/\xC3\xA4pfel.png", 20, 10, 0xFF00FF00);
    // Capturing starts after the picture is written, so the collected lines come from loading it.
    CapturedDiagnostics captured;
    CLayer item;
    const bool loaded = item.LoadPicture(file);
    std::string traced;
    for (const CapturedDiagnostic& line : captured.lines())
        traced += line.m_text;
    ASSERT_TRUE(loaded);
    EXPECT_NE(traced.find("Bilder/\xC3\xA4pfel.png"), std::string::npos) << traced;
}
