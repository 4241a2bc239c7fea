// Colour items at their defining pixels, the checkered background, and the colour-media exports.
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/render/ColorMedia.h>
#include <platform/gdi/DeviceContext.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Gdiplus;

namespace {

// Draws colour items and the checker board into small bitmaps and device contexts, and checks the
// pixels that tell the right result from a wrong one. Gradients are probed where a colour of the
// record must appear nearly pure. Surfaces that may stay partly or wholly undrawn are cleared to
// green first, so untouched pixels can be recognised. Redrawing through a device context works
// only between BeginDrawColorMedia and EndDrawColorMedia.
constexpr uint32_t kC1 = 0xFFC80000u;
constexpr uint32_t kC2 = 0xFF00C800u;
constexpr uint32_t kC3 = 0xFF0000C8u;

// A 200 x 100 colour item.
void Draw(CBitMapEx& bitmap, int type, int style)
{
    EXPECT_EQ(bitmap.Instance(200, 100, PixelFormat32bppRGB), Ok);
    ColorRec color{kC1, kC2, kC3, style};
    EXPECT_EQ(DrawColorRec(&color, &bitmap, type), 0);
}

// Style 1 swaps the colours of a gradient, but a solid item shows Color1 whatever the style says.
TEST(ColorMedia, SolidItemIgnoresTheStyleBits)
{
    CBitMapEx plain, reversed;
    Draw(plain, kMediaColor, 0);
    Draw(reversed, kMediaColor, 1);
    EXPECT_TRUE(IsFlat(plain, kC1));
    EXPECT_TRUE(IsFlat(reversed, kC1));
}

TEST(ColorMedia, GradientsAtTheirDefiningPixels)
{
    struct Probe {
        int x, y;
        uint32_t color;
    };
    struct Case {
        const char* name;
        int type, style;
        std::vector<Probe> probes;
    };
    // The lowest bit of the style reverses the colour order and the rest picks the shape, so 9 is
    // the circle of style 8 reversed. Probes sit on the first and last pixels (199 and 99 on 200 x
    // 100) and in the middle, where three colours show Color2 and the centred shapes show their
    // first colour.
    const Case cases[] = {
        {"two colours horizontal", kMediaGradient2, 0, {{0, 50, kC1}, {199, 50, kC2}}},
        {"two colours horizontal reversed", kMediaGradient2, 1, {{0, 50, kC2}, {199, 50, kC1}}},
        {"two colours vertical", kMediaGradient2, 2, {{100, 0, kC1}, {100, 99, kC2}}},
        {"two colours diagonal", kMediaGradient2, 4, {{0, 0, kC1}, {199, 99, kC2}}},
        {"two colours other diagonal", kMediaGradient2, 6, {{199, 0, kC1}, {0, 99, kC2}}},
        {"reversed circle: centre Color2, corner Color1", kMediaGradient2, 9, {{100, 50, kC2}, {0, 0, kC1}}},
        {"rectangle: centre first, edge last", kMediaGradient2, 10, {{100, 50, kC1}, {0, 50, kC2}}},
        {"three colours horizontal", kMediaGradient3, 0, {{0, 50, kC1}, {100, 50, kC2}, {199, 50, kC3}}},
        {"three colours reversed", kMediaGradient3, 1, {{0, 50, kC3}, {100, 50, kC2}, {199, 50, kC1}}},
        {"three colours rectangle", kMediaGradient3, 10, {{100, 50, kC1}, {0, 50, kC3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx bitmap;
        Draw(bitmap, c.type, c.style);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
            // A vertical ramp covers 200 levels in 100 rows, about 2 for each row, so a pixel at
            // the end can miss the pure colour by a few levels.
            EXPECT_TRUE(NearColor(PixelAt(bitmap, probe.x, probe.y), probe.color, 8))
                << std::hex << PixelAt(bitmap, probe.x, probe.y);
        }
    }
}

TEST(ColorMedia, CheckerBoardHasExactlyTheTwoColoursInARepeatingPattern)
{
    CBitMapEx bitmap;
    ASSERT_EQ(bitmap.Instance(64, 64, PixelFormat32bppRGB), Ok);
    ASSERT_EQ(DrawBackgroundGridEx2(&bitmap), Ok);
    std::set<uint32_t> colors;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            colors.insert(PixelAt(bitmap, x, y));
    }
    EXPECT_EQ(colors, (std::set<uint32_t>{0xFFF5F4F3u, 0xFFD0CCC8u}));
    // Stops at 48 so that x + 8 and y + 8 stay inside the 64 pixels.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(PixelAt(bitmap, x, y), PixelAt(bitmap, x + 8, y + 8)) << x << "," << y;
    }
    // The repeat alone would also hold with the colours swapped or with other cell sizes, so these
    // two pixels fix the light square at the corner and the change by x = 4.
    EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xFFF5F4F3u);
    EXPECT_EQ(PixelAt(bitmap, 4, 0), 0xFFD0CCC8u);
}

TEST(ColorMedia, WrongTypesAndMissingRecordsDrawNothing)
{
    CBitMapEx bitmap;
    ASSERT_EQ(bitmap.Instance(8, 8, PixelFormat32bppRGB), Ok);
    bitmap.ClearImage(kGreen);
    ColorRec color{kC1, kC2, kC3, 0};
    LogCapture log;
    // A blank item counts as drawn, with nothing to draw, and returns 0. A type that is no colour
    // item, or a missing record, is a failure.
    EXPECT_EQ(DrawColorRec(&color, &bitmap, kMediaBlank), 0);
    EXPECT_EQ(DrawColorRec(&color, &bitmap, kMediaPicture), E_FAIL);
    EXPECT_EQ(DrawColorRec(nullptr, &bitmap, kMediaGradient2), E_FAIL);
    EXPECT_EQ(DrawColorRec(nullptr, &bitmap, kMediaColor), E_FAIL);
    EXPECT_EQ(DrawColorMediaEx2(&bitmap, 14, &color), InvalidParameter);
    EXPECT_TRUE(IsFlat(bitmap, kGreen));
    // Two calls above lack the record, yet at most one warning may appear. None is accepted too.
    EXPECT_LE(log.count("WARNING: a colour item without its colour record is not drawn"), 1u);
}

TEST(ColorMedia, SavedPictureDecodesAtItsSizeAndColour)
{
    TempFolder folder;
    const std::u16string path = folder.path("colour.jpg");
    ColorRec color{0xFF3060A0u, 0, 0, 0};
    ASSERT_EQ(SaveColorMediaAsPicture(96, 64, kMediaColor, &color, path.c_str()), 1);
    CBitMapEx decoded;
    ASSERT_EQ(decoded.LoadFile(path.c_str()), Ok);
    EXPECT_EQ(decoded.Width(), 96);
    EXPECT_EQ(decoded.Height(), 64);
    // JPEG is lossy, so the colour is compared with some room and in the middle of the picture.
    EXPECT_TRUE(NearColor(PixelAt(decoded, 48, 32), 0xFF3060A0u, 6));
    // Here 1 means saved and 0 failed, unlike the drawing calls, where 0 is success. The folder in
    // this path does not exist.
    EXPECT_EQ(SaveColorMediaAsPicture(96, 64, kMediaColor, &color, folder.path("no/such/folder.jpg").c_str()), 0);
}

TEST(ColorMedia, RedrawNeedsTheWorkBitmapAndDrawsGridThenItem)
{
    CBitMapEx surface;
    ASSERT_EQ(surface.Instance(40, 30, PixelFormat32bppRGB), Ok);
    surface.ClearImage(kGreen);
    // The device context draws straight into the bitmap's memory, so the results can be read back
    // with PixelAt, and the bitmap must outlive it.
    const HDC hdc = CreateSurfaceDC({surface.Bits(), 40, 30, surface.Stride()});
    ASSERT_NE(hdc, nullptr);
    // Alpha 0x80 over the light square F5F4F3 gives red (255 * 128 + 245 * 127) / 255 = 250 and
    // green 244 * 127 / 255, about 122. The dark square gives about 232 and 102, which the
    // tolerance of 30 below lets through as well, so the check does not depend on which square
    // lies at the probe.
    ColorRec half_transparent{0x80FF0000u, 0, 0, 0};
    RedrawColorMedia(hdc, kMediaColor, &half_transparent);
    EXPECT_TRUE(IsFlat(surface, kGreen));

    // The work bitmap is 20 x 10, so the pixel at 5, 5 is redrawn and the one at 30, 20 must stay
    // green.
    ASSERT_EQ(BeginDrawColorMedia(20, 10), 1);
    RedrawColorMedia(hdc, kMediaColor, &half_transparent);
    EndDrawColorMedia();
    // Half red over the checker board, not over the device context's green.
    EXPECT_TRUE(NearColor(PixelAt(surface, 5, 5), 0xFFFA7A79u, 30)) << std::hex << PixelAt(surface, 5, 5);
    EXPECT_EQ(PixelAt(surface, 30, 20), kGreen);
    RedrawColorMedia(hdc, kMediaColor, &half_transparent);
    EXPECT_EQ(PixelAt(surface, 30, 20), kGreen);
    DeleteDC(hdc);
}

TEST(ColorMedia, DeviceContextFormsDrawTheirAreaLikeTheBitmapForms)
{
    // The item and the checker board drawn into the top-left 30 x 20 of a 40 x 30 surface match the same drawn
    // over a 30 x 20 bitmap, and leave the rest of the surface alone.
    ColorRec color{kC1, kC2, kC3, 0};
    struct Case {
        const char* name;
        Status (*draw_dc)(HDC, ColorRec*);
        Status (*draw_bitmap)(CBitMapEx*, ColorRec*);
    };
    const Case cases[] = {
        {"gradient", [](HDC hdc, ColorRec* c) { return DrawColorMedia(hdc, 30, 20, kMediaGradient2, c); },
         [](CBitMapEx* b, ColorRec* c) { return DrawColorMediaEx2(b, kMediaGradient2, c); }},
        {"checker board", [](HDC hdc, ColorRec*) { return DrawBackgroundGrid(hdc, 30, 20); },
         [](CBitMapEx* b, ColorRec*) { return DrawBackgroundGridEx2(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx surface, expected;
        ASSERT_EQ(surface.Instance(40, 30, PixelFormat32bppRGB), Ok);
        surface.ClearImage(kGreen);
        // Must be the size written in the draw_dc calls above, or a gradient would be stretched
        // differently in the two pictures.
        ASSERT_EQ(expected.Instance(30, 20, PixelFormat32bppRGB), Ok);
        expected.ClearImage(kGreen);
        const HDC hdc = CreateSurfaceDC({surface.Bits(), 40, 30, surface.Stride()});
        ASSERT_NE(hdc, nullptr);
        EXPECT_EQ(c.draw_dc(hdc, &color), Ok);
        DeleteDC(hdc);
        ASSERT_EQ(c.draw_bitmap(&expected, &color), Ok);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The size test comes first, so the smaller expected bitmap is read only inside
                // its own area.
                const uint32_t wanted = x < 30 && y < 20 ? PixelAt(expected, x, y) : kGreen;
                ASSERT_TRUE(NearColor(PixelAt(surface, x, y), wanted, 1)) << x << "," << y;
            }
        }
    }
}

} // namespace
