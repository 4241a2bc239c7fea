// Indexed bitmaps: formats, palettes, locking in both layouts and GIF writing.
#include <platform/gdiplus/GdiplusFlat.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// Owns a bitmap whose pixels the layer allocates itself, as the stride is 0 and no memory is
// passed. The creation status is kept because a constructor cannot return it.
struct Bitmap {
    Bitmap(INT width, INT height, PixelFormat format)
    {
        status = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &native);
    }
    ~Bitmap() { GdipDisposeImage(native); }
    Status status = GenericError;
    GpBitmap* native = nullptr;
};

// Asks for the size first, then fetches the palette into a block of that size: 256 entries need
// the header plus 1024 bytes.
std::vector<BYTE> PaletteBlock(GpImage* image)
{
    INT size = 0;
    EXPECT_EQ(GdipGetImagePaletteSize(image, &size), Ok);
    // A picture without entries reports the header alone, which is smaller than ColorPalette; the
    // minimum keeps the block large enough for PaletteOf to view it as a whole struct.
    std::vector<BYTE> block(size_t(std::max(size, INT(sizeof(ColorPalette)))));
    EXPECT_EQ(GdipGetImagePalette(image, reinterpret_cast<ColorPalette*>(block.data()), size), Ok);
    return block;
}

// The reference points into the block, so the caller must keep the block in a named variable for
// as long as it reads the palette.
const ColorPalette& PaletteOf(const std::vector<BYTE>& block)
{
    return *reinterpret_cast<const ColorPalette*>(block.data());
}

// Builds the variable-length palette by hand: a header, then Count colours directly behind it.
// Three colours take the header plus 12 bytes.
void SetPalette(GpImage* image, const std::vector<ARGB>& colors)
{
    std::vector<BYTE> block(size_t(ColorPaletteHeaderSize) + colors.size() * sizeof(ARGB));
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    palette->Flags = 0;
    palette->Count = UINT(colors.size());
    std::memcpy(palette->Entries, colors.data(), colors.size() * sizeof(ARGB));
    ASSERT_EQ(GdipSetImagePalette(image, palette), Ok);
}

std::u16string Wide(const QString& text)
{
    return text.toStdU16String();
}

} // namespace

TEST(IndexedBitmaps, EveryFormatOfTheBlankPictureTableIsMadeAndReported)
{
    // Indexed formats have two to the power of their bit depth entries, so 2, 16 and 256; formats
    // that store colours directly have none.
    struct Case {
        PixelFormat format;
        INT palette_entries;
    };
    const Case cases[] = {{PixelFormat1bppIndexed, 2}, {PixelFormat4bppIndexed, 16}, {PixelFormat8bppIndexed, 256},
                          {PixelFormat16bppRGB555, 0}, {PixelFormat24bppRGB, 0},     {PixelFormat32bppARGB, 0},
                          {PixelFormat48bppRGB, 0},    {PixelFormat16bppRGB565, 0},  {PixelFormat64bppARGB, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Bitmap bitmap(5, 3, c.format);
        ASSERT_EQ(bitmap.status, Ok);
        PixelFormat format = 0;
        ASSERT_EQ(GdipGetImagePixelFormat(bitmap.native, &format), Ok);
        EXPECT_EQ(format, c.format);
        INT size = 0;
        ASSERT_EQ(GdipGetImagePaletteSize(bitmap.native, &size), Ok);
        // The size is in bytes: a 1-bit picture reports the header plus 8, a direct-colour one the
        // bare header.
        EXPECT_EQ(size, ColorPaletteHeaderSize + 4 * c.palette_entries);
    }
    GpBitmap* none = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(5, 3, 0, 0x12345, nullptr, &none), InvalidParameter);
}

TEST(IndexedBitmaps, ANewEightBitBitmapHasTheHalftonePaletteAndIndexZero)
{
    Bitmap bitmap(4, 2, PixelFormat8bppIndexed);
    const std::vector<BYTE> block = PaletteBlock(bitmap.native);
    const ColorPalette& palette = PaletteOf(block);
    EXPECT_EQ(palette.Flags, PaletteFlagsHalftone);
    // An ASSERT, because the lines below read up to entry 255 and a shorter palette would send
    // them past the block.
    ASSERT_EQ(palette.Count, 256u);
    EXPECT_EQ(palette.Entries[0], 0xFF000000u);
    EXPECT_EQ(palette.Entries[9], 0xFFFF0000u);
    EXPECT_EQ(palette.Entries[15], 0xFFFFFFFFu);
    // Entry 16 is transparent black, unlike the opaque black of entries 0 and 40.
    EXPECT_EQ(palette.Entries[16], 0u);
    // The last 216 entries are a 6 x 6 x 6 colour cube in steps of 0x33, starting at 40 with
    // black. Blue moves first, so 41 is 0x000033, and 40 + 215 = 255 is white.
    EXPECT_EQ(palette.Entries[40], 0xFF000000u);
    EXPECT_EQ(palette.Entries[41], 0xFF000033u);
    EXPECT_EQ(palette.Entries[255], 0xFFFFFFFFu);
    // Starts at a value that is not the expected one, so a call that returned Ok without writing
    // would be noticed.
    ARGB pixel = 1;
    ASSERT_EQ(GdipBitmapGetPixel(bitmap.native, 3, 1, &pixel), Ok);
    EXPECT_EQ(pixel, 0xFF000000u);
    // A palette block too small for the entries is refused.
    EXPECT_EQ(GdipGetImagePalette(bitmap.native, reinterpret_cast<ColorPalette*>(std::vector<BYTE>(64).data()), 64),
              InvalidParameter);
}

TEST(IndexedBitmaps, IndicesWrittenThroughLockBitsShowThePaletteColours)
{
    Bitmap bitmap(3, 2, PixelFormat8bppIndexed);
    SetPalette(bitmap.native, {0xFF102030u, 0xFFA0B0C0u, 0xFF00FF00u});
    BitmapData data{};
    const Rect whole{0, 0, 3, 2};
    ASSERT_EQ(GdipBitmapLockBits(bitmap.native, &whole, ImageLockModeWrite, PixelFormat8bppIndexed, &data), Ok);
    EXPECT_EQ(data.PixelFormat, PixelFormat8bppIndexed);
    auto* rows = static_cast<BYTE*>(data.Scan0);
    const BYTE indices[2][3] = {{0, 1, 2}, {2, 1, 0}};
    // Rows are copied one by one because the stride may be wider than the three index bytes of a
    // row.
    for (int y = 0; y < 2; ++y)
        std::memcpy(rows + y * data.Stride, indices[y], 3);
    ASSERT_EQ(GdipBitmapUnlockBits(bitmap.native, &data), Ok);

    // The second row holds the indices in reverse, so swapped rows or a wrong stride would show.
    const ARGB expected[2][3] = {{0xFF102030u, 0xFFA0B0C0u, 0xFF00FF00u}, {0xFF00FF00u, 0xFFA0B0C0u, 0xFF102030u}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            ARGB pixel = 0;
            ASSERT_EQ(GdipBitmapGetPixel(bitmap.native, x, y, &pixel), Ok);
            EXPECT_EQ(pixel, expected[y][x]) << x << "," << y;
        }
    }
    // The palette set is the one read back, padded to the indices with opaque black.
    const std::vector<BYTE> block = PaletteBlock(bitmap.native);
    // Three colours were set, so entry 1 is one of them and entry 200 is padding.
    EXPECT_EQ(PaletteOf(block).Entries[1], 0xFFA0B0C0u);
    EXPECT_EQ(PaletteOf(block).Entries[200], 0xFF000000u);

    // A 32-bit lock reads the colours, and what it writes goes back as the nearest palette colours.
    ASSERT_EQ(
        GdipBitmapLockBits(bitmap.native, &whole, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data),
        Ok);
    auto* argb = static_cast<ARGB*>(data.Scan0);
    EXPECT_EQ(argb[1], 0xFFA0B0C0u);
    // The stride counts bytes, so it is added to a BYTE pointer before the cast back to ARGB. The
    // first pixel of the second row has index 2, which is green.
    EXPECT_EQ(reinterpret_cast<ARGB*>(static_cast<BYTE*>(data.Scan0) + data.Stride)[0], 0xFF00FF00u);
    // This colour is not in the palette. It differs from entry 2, 0xFF00FF00, by 1, 1 and 2 in the
    // three channels and far more from the others, so after the unlock the pixel reads as pure
    // green.
    argb[0] = 0xFF01FE02u;
    ASSERT_EQ(GdipBitmapUnlockBits(bitmap.native, &data), Ok);
    ARGB pixel = 0;
    ASSERT_EQ(GdipBitmapGetPixel(bitmap.native, 0, 0, &pixel), Ok);
    EXPECT_EQ(pixel, 0xFF00FF00u);
}

TEST(IndexedBitmaps, WhatIndicesCannotDoIsRefused)
{
    Bitmap indexed(2, 2, PixelFormat8bppIndexed);
    Bitmap argb(2, 2, PixelFormat32bppARGB);
    BitmapData data{};
    // A direct-colour picture has no indices to hand out, and 4-bit indices are not widened to
    // 8-bit ones.
    EXPECT_EQ(GdipBitmapLockBits(argb.native, nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &data),
              InvalidParameter);
    Bitmap four(2, 2, PixelFormat4bppIndexed);
    EXPECT_EQ(GdipBitmapLockBits(four.native, nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &data),
              InvalidParameter);
    GpGraphics* graphics = nullptr;
    // Asking for a graphics on an indexed picture gives OutOfMemory, not the InvalidParameter of
    // the other refusals here; callers that test the status depend on the difference.
    EXPECT_EQ(GdipGetImageGraphicsContext(indexed.native, &graphics), OutOfMemory);
    EXPECT_EQ(GdipBitmapSetPixel(indexed.native, 0, 0, 0xFFFFFFFFu), InvalidParameter);
    // A palette on a picture without indices is kept nowhere.
    SetPalette(argb.native, {0xFF00FF00u});
    // SetPalette has already checked that the call returns Ok; the size still being the bare
    // header shows that no entry was stored.
    INT size = 0;
    ASSERT_EQ(GdipGetImagePaletteSize(argb.native, &size), Ok);
    EXPECT_EQ(size, ColorPaletteHeaderSize);
    EXPECT_EQ(GdipSetImagePalette(indexed.native, nullptr), InvalidParameter);
}

TEST(IndexedBitmaps, AnIndexedBitmapDrawsItsPaletteColours)
{
    Bitmap indexed(2, 1, PixelFormat8bppIndexed);
    SetPalette(indexed.native, {0xFF112233u, 0xFF445566u});
    BitmapData data{};
    ASSERT_EQ(GdipBitmapLockBits(indexed.native, nullptr, ImageLockModeWrite, PixelFormat8bppIndexed, &data), Ok);
    // Index 1 goes to the right pixel alone. The left one is expected to keep the index 0 a new
    // bitmap starts with, and so to draw the first palette colour.
    static_cast<BYTE*>(data.Scan0)[1] = 1;
    ASSERT_EQ(GdipBitmapUnlockBits(indexed.native, &data), Ok);
    // The target stores colours directly, since an indexed bitmap gives no graphics to draw with.
    Bitmap target(2, 1, PixelFormat32bppARGB);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(target.native, &graphics), Ok);
    ASSERT_EQ(GdipDrawImageRectI(graphics, indexed.native, 0, 0, 2, 1), Ok);
    GdipDeleteGraphics(graphics);
    ARGB left = 0;
    ARGB right = 0;
    GdipBitmapGetPixel(target.native, 0, 0, &left);
    GdipBitmapGetPixel(target.native, 1, 0, &right);
    EXPECT_EQ(left, 0xFF112233u);
    EXPECT_EQ(right, 0xFF445566u);
}

TEST(IndexedBitmaps, GifFilesKeepThePaletteColoursOrTheDefaultPalette)
{
    // The folder and the files written into it are removed when this object is destroyed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An 8-bit bitmap with its own palette decodes to exactly its colours.
    Bitmap indexed(16, 4, PixelFormat8bppIndexed);
    // Sixteen distinct colours: red climbs by 0x0F per index while green falls by as much and blue
    // stays 0x37. Index 0 is 0xFF00E137, index 1 is 0xFF0FD237 and index 15 is 0xFFE10037, so a
    // mixed-up index is seen as a wrong colour.
    std::vector<ARGB> colors;
    for (ARGB index = 0; index < 16; ++index)
        colors.push_back(0xFF000000u | (index * 0x0F0000u) | ((15 - index) * 0x0F00u) | 0x37u);
    SetPalette(indexed.native, colors);
    BitmapData data{};
    ASSERT_EQ(GdipBitmapLockBits(indexed.native, nullptr, ImageLockModeWrite, PixelFormat8bppIndexed, &data), Ok);
    // Each row is the one above shifted by one index, so diagonals share a colour and a row
    // written at the wrong offset would not match.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x)
            static_cast<BYTE*>(data.Scan0)[y * data.Stride + x] = BYTE((x + y) % 16);
    }
    ASSERT_EQ(GdipBitmapUnlockBits(indexed.native, &data), Ok);
    const QString indexed_path = folder.filePath("indexed.gif");
    // The temporary string made by Wide lives until the end of the full expression, so its pointer
    // stays valid during the call.
    ASSERT_EQ(GdipSaveImageToFile(indexed.native, reinterpret_cast<const WCHAR*>(Wide(indexed_path).c_str()),
                                  &EncoderGifClsid, nullptr),
              Ok);
    // Qt reads the file back, so the check does not lean on the layer that wrote it. GIF
    // compression loses nothing, hence the exact comparison.
    const QImage decoded(indexed_path, "gif");
    ASSERT_EQ(decoded.size(), QSize(16, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(decoded.pixel(x, y), colors[size_t((x + y) % 16)]) << x << "," << y;
    }

    // A 32-bit picture goes through the default palette: its pure colours stay exact.
    Bitmap argb(3, 1, PixelFormat32bppARGB);
    // These colours lie on the 0x33 grid of the default palette: 0x33, 0x66 and 0xCC are one, two
    // and four steps. A colour off the grid could come back changed.
    GdipBitmapSetPixel(argb.native, 0, 0, 0xFFFF0000u);
    GdipBitmapSetPixel(argb.native, 1, 0, 0xFF3366CCu);
    GdipBitmapSetPixel(argb.native, 2, 0, 0xFFFFFFFFu);
    const QString argb_path = folder.filePath("argb.gif");
    ASSERT_EQ(GdipSaveImageToFile(argb.native, reinterpret_cast<const WCHAR*>(Wide(argb_path).c_str()),
                                  &EncoderGifClsid, nullptr),
              Ok);
    const QImage reduced(argb_path, "gif");
    ASSERT_EQ(reduced.size(), QSize(3, 1));
    EXPECT_EQ(reduced.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(reduced.pixel(1, 0), 0xFF3366CCu);
    EXPECT_EQ(reduced.pixel(2, 0), 0xFFFFFFFFu);

    // A folder where the file should go fails without leaving anything.
    const QString blocked = folder.filePath("missing/argb.gif");
    // The folder named in the path was never created, so the file cannot be opened. Any status but
    // Ok is accepted.
    EXPECT_NE(GdipSaveImageToFile(argb.native, reinterpret_cast<const WCHAR*>(Wide(blocked).c_str()), &EncoderGifClsid,
                                  nullptr),
              Ok);
}
