/*
 * Checks how a filter record's four parameters become a counted block, and how a table runs a list
 * of records on a picture. The second test uses one 4 x 4 picture throughout, so each expected
 * pixel depends on the runs before it.
 */
#include <pictureeditor/FilterTable.h>

#include <outside/kximageproc/Picture.h>

#include <gtest/gtest.h>

TEST(FilterTable, ParameterBlock)
{
    struct Case {
        int params[4];
        FilterParams expected;
    };
    // Slots past the expected count must read zero. In the last case the three zeros count as
    // parameters and the -1 does not.
    const Case cases[] = {
        {{50, 200, 30, 200}, {2, {50, 200, 0, 0}}}, {{10, 20, 30, 40}, {4, {10, 20, 30, 40}}},
        {{-1, -1, -1, -1}, {0, {0, 0, 0, 0}}},      {{99, 100, 100, 100}, {1, {99, 0, 0, 0}}},
        {{0, 0, 0, -1}, {3, {0, 0, 0, 0}}},
    };
    for (const Case& test : cases) {
        FilterRec record{1, {test.params[0], test.params[1], test.params[2], test.params[3]}};
        const FilterParams block = ParameterBlock(record);
        SCOPED_TRACE(testing::PrintToString(test.params));
        EXPECT_EQ(block.Count, test.expected.Count);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(block.Value[slot], test.expected.Value[slot]) << "slot " << slot;
    }
}

TEST(FilterTable, RunsTheFilterLibrarysRows)
{
    const Picture picture = NewPicture();
    DISetContent(picture.get(), 4, 4, 32);
    DIFillColor32Ex(picture.get(), 0x80102030u, 0, 0, -1, -1);
    // Reads the bitmap anew at each call, so it shows the state after the latest run.
    const auto pixel = [&] {
        Gdiplus::Color color;
        picture->Bitmap->GetPixel(1, 1, &color);
        return color.GetValue();
    };

    // Without the library: no rows, and every identifier is skipped.
    FilterTable none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.Row(0), nullptr);
    none.Run(picture.get(), {FilterRec{0, {50, 50, 0, 0}}, FilterRec{6, {}}});
    EXPECT_EQ(pixel(), 0x80102030u);

    FilterTable table;
    table.Load();
    // Seven rows make index 6 valid; the test stops here otherwise, as Row(6) is dereferenced
    // below.
    ASSERT_GE(table.Count(), 7);
    EXPECT_EQ(table.Row(unsigned(table.Count())), nullptr);
    EXPECT_NE(std::u16string(table.Row(6)->Name), u"");
    table.Run(picture.get(), {FilterRec{0, {50, 50, 100, 100}}});
    EXPECT_EQ(pixel(), 0x80102030u) << "brightness and contrast at 50, 50 leave the picture";
    // Colour bytes 10, 20, 30 become EF, DF, CF, each 0xFF less the old value, while alpha stays
    // 80. The identifiers 1000 and -5 must change nothing.
    table.Run(picture.get(), {FilterRec{6, {-1, -1, -1, -1}}, FilterRec{1000, {}}, FilterRec{-5, {}}});
    EXPECT_EQ(pixel(), 0x80EFDFCFu) << "the negative inverts colour, never alpha";
}
