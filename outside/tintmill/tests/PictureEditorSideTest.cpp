// The picture editor's side of the callback: its picture is a GDI+ bitmap behind an image handle; it locks
// the pixels, wraps them in a CBitMapEx that does not own them, builds its parameter block by its own rule
// and calls the row's Apply, as the engine does with its bitmaps.
#include "TintmillTestSupport.h"

#include <platform/gdiplus/Gdiplus.h>

namespace {

using namespace Gdiplus;

// The editor's parameter block for a filter record: count 4; each value of 100 or more (unsigned) lowers the
// count; then the first count slots take Param0, Param1, ... in order and the rest are 0.
FilterParams EditorBlock(const int32_t (&record)[4])
{
    FilterParams block = {4, {0, 0, 0, 0}};
    for (const int32_t value : record) {
        if (uint32_t(value) >= 100u)
            --block.Count;
    }
    for (int32_t k = 0; k < block.Count; ++k)
        block.Value[k] = record[k];
    return block;
}

// What the editor does to run one filter over its picture.
void ApplyToEditorPicture(const PictureFilterInfo& row, Bitmap& picture, const int32_t (&record)[4])
{
    const Gdiplus::Rect whole(0, 0, INT(picture.GetWidth()), INT(picture.GetHeight()));
    BitmapData locked{};
    ASSERT_EQ(picture.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                               &locked),
              Gdiplus::Ok);
    {
        CBitMapEx view;
        ASSERT_EQ(view.Instance(INT(locked.Width), INT(locked.Height), PixelFormat32bppARGB, locked.Stride,
                                static_cast<BYTE*>(locked.Scan0)),
                  Gdiplus::Ok);
        const FilterParams block = EditorBlock(record);
        row.Apply(&view, &block);
    }
    ASSERT_EQ(picture.UnlockBits(&locked), Gdiplus::Ok);
}

ARGB PixelOf(Bitmap& picture, int x, int y)
{
    Color color;
    picture.GetPixel(x, y, &color);
    return color.GetValue();
}

// The fixture as the editor holds it.
void PaintFixture(Bitmap& picture)
{
    const std::vector<uint32_t> pixels = FixturePixels();
    for (int y = 0; y < kFixtureHeight; ++y) {
        for (int x = 0; x < kFixtureWidth; ++x)
            picture.SetPixel(x, y, Color(pixels[size_t(y) * kFixtureWidth + x]));
    }
}

using PictureEditorSide = TintmillLibrary;

TEST(PictureEditorBlock, DropsValuesOfAHundredAndMore)
{
    const FilterParams trailing = EditorBlock({50, 200, 30, 200});
    EXPECT_EQ(trailing.Count, 2);
    EXPECT_EQ(trailing.Value[0], 50);
    EXPECT_EQ(trailing.Value[1], 200);
    EXPECT_EQ(trailing.Value[2], 0);
    EXPECT_EQ(EditorBlock({10, 20, 30, -1}).Count, 3);
}

TEST_F(PictureEditorSide, SliderRowsWorkOnTheEditorsPicture)
{
    struct Case {
        const char* name;
        uint32_t row;
        int32_t record[4];
        int x;
        int y;
        ARGB expected;
    };
    // The slide editor's own records: its brightness and contrast {0, b, c}, "Black and White" {1, 50, 50, 0}
    // and "Negative" {6}, with its unused parameters at 100 or above.
    const Case cases[] = {
        {"brightness and contrast neutral", 0, {50, 50, 100, 100}, 3, 2, 0xFF3C78B4u},
        {"brightness up", 0, {75, 50, 100, 100}, 2, 0, 0x80FFE3B1u},
        {"black and white", 1, {50, 50, 0, 100}, 3, 2, 0xFF6D6D6Du},
        {"black and white keeps alpha", 1, {50, 50, 0, 100}, 2, 0, 0x807C7C7Cu},
        {"negative", 6, {100, 100, 100, 100}, 3, 2, 0xFFC3874Bu},
        {"negative keeps a transparent pixel transparent", 6, {100, 100, 100, 100}, 0, 2, 0x000000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap picture(kFixtureWidth, kFixtureHeight, PixelFormat32bppARGB);
        PaintFixture(picture);
        ApplyToEditorPicture(Row(c.row), picture, c.record);
        EXPECT_EQ(PixelOf(picture, c.x, c.y), c.expected);
    }
}

TEST_F(PictureEditorSide, BothCallersGetTheSamePixels)
{
    // The engine's block for the same record: count 4, all four values.
    const int32_t record[4] = {60, 40, 25, 0};
    const FilterParams engine_block = {4, {60, 40, 25, 0}};
    Picture engine_picture(kFixtureWidth, kFixtureHeight, FixturePixels());
    Row(1).Apply(engine_picture.Bitmap(), &engine_block);
    Bitmap editor_picture(kFixtureWidth, kFixtureHeight, PixelFormat32bppARGB);
    PaintFixture(editor_picture);
    ApplyToEditorPicture(Row(1), editor_picture, record);
    for (int y = 0; y < kFixtureHeight; ++y) {
        for (int x = 0; x < kFixtureWidth; ++x)
            EXPECT_EQ(PixelOf(editor_picture, x, y), engine_picture.At(x, y)) << x << ", " << y;
    }
}

} // namespace
