// The button pictures and the spumux document of a DVD menu.
#include <outside/tools/SpuPictures.h>

#include <platform/testing/TempFolder.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Exercises the three steps behind a DVD menu's buttons: reading one button's text, writing the
// three state pictures from a plane of small palette numbers, and composing the spumux document
// that names those pictures and buttons. The tests are independent and pass results by return
// value or through a temporary folder. These twelve ARGB values form three groups of four, one
// group per picture, and no two are equal, so a colour taken from the wrong slot fails the
// comparison.
const std::array<uint32_t, 12> kPalette = {0x00000000, 0x60010101, 0x60808080, 0x20A0A0A0, 0x80FEEA83, 0xB0010101,
                                           0xB0506080, 0xB08090FF, 0x60000000, 0xD0010101, 0xD0FFC800, 0xD0D4D0C8};

TEST(SpuPictures, Buttons)
{
    struct Case {
        const char* text;
        std::optional<std::array<int, 4>> expected;
    };
    // Zero is a legal edge and a width of one is enough; the refused texts lack a number, carry a
    // trailing character, span no width or start below zero.
    const Case cases[] = {
        {"71*95-289*193", std::array<int, 4>{71, 95, 289, 193}},
        {"0*0-1*1", std::array<int, 4>{0, 0, 1, 1}},
        {"71*95-289", std::nullopt},
        {"71*95-289*193x", std::nullopt},
        {"9*9-9*20", std::nullopt}, // empty
        {"-1*0-5*5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SpuButton> button = ParseSpuButton(c.text);
        // This must be an assertion: the comparison below dereferences the expected value whenever
        // a button was parsed.
        ASSERT_EQ(button.has_value(), c.expected.has_value());
        if (button) {
            EXPECT_EQ((std::array<int, 4>{button->m_X0, button->m_Y0, button->m_X1, button->m_Y1}), *c.expected);
        }
    }
}

TEST(SpuPictures, EachPictureTakesItsFourPaletteEntries)
{
    TempFolder folder;
    const BYTE plane[5] = {0, 1, 2, 3, 7};
    std::string error;
    ASSERT_TRUE(WriteSpuPictures(plane, 5, 1, kPalette, folder.root(), error)) << error;
    const char* names[3] = {"normal.png", "highlight.png", "select.png"};
    for (int picture = 0; picture < 3; ++picture) {
        SCOPED_TRACE(names[picture]);
        // A picture that cannot be loaded is a null image, which the size check stops before any
        // pixel is read.
        const QImage image =
            QImage(QString::fromStdString(folder.root() + "/" + names[picture])).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(5, 1));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, 0), kPalette[static_cast<size_t>(4 * picture + x)]) << x;
        // A value outside 0-3 is transparent.
        EXPECT_EQ(qAlpha(image.pixel(4, 0)), 0);
    }
}

TEST(SpuPictures, DocumentNamesThePicturesAndEachButton)
{
    EXPECT_EQ(SpumuxDocument("/s", {{71, 95, 289, 193}, {359, 95, 577, 193}}),
              "<subpictures>\n<stream>\n<spu start=\"00:00:00.00\" force=\"yes\" image=\"/s/normal.png\" "
              "highlight=\"/s/highlight.png\" select=\"/s/select.png\">\n"
              "<button x0=\"71\" y0=\"95\" x1=\"289\" y1=\"193\"/>\n"
              "<button x0=\"359\" y0=\"95\" x1=\"577\" y1=\"193\"/>\n"
              "</spu>\n</stream>\n</subpictures>\n");
}

} // namespace
