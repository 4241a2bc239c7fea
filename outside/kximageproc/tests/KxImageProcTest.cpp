/*
 * Runs the picture operations through their C interface and checks the results pixel by pixel.
 * Pictures are made at a given size and colour, changed by one call, and read back through the
 * GDI+ Bitmap in the handle, so the checks also cover the link between that bitmap and the pixels.
 * Pixel operations and file formats are tables of cases run in a loop, with a tolerance where
 * rounding or JPEG coding may shift a channel. Tests that need files write them to a temporary
 * folder that is removed at the end. Loading at a reduced size is checked against loading the
 * whole file and shrinking it.
 */
#include <outside/kximageproc/KX_ImageProc.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frees the handle even when a failed ASSERT leaves the test early.
struct PictureDeleter {
    void operator()(DIImageRec* image) const { DIDestroy(image); }
};
using Picture = std::unique_ptr<DIImageRec, PictureDeleter>;

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one.
Picture MakePicture(int width, int height, uint32_t color)
{
    Picture picture(DICreate());
    EXPECT_TRUE(DISetContent(picture.get(), width, height, 32));
    EXPECT_TRUE(DIFillColor32Ex(picture.get(), color, 0, 0, -1, -1));
    return picture;
}

// Reads through the GDI+ Bitmap, so the picture must not be empty: its Bitmap pointer would be
// null.
uint32_t PixelAt(HDIIMAGE image, int x, int y)
{
    Gdiplus::Color color;
    EXPECT_EQ(image->Bitmap->GetPixel(x, y, &color), Gdiplus::Ok);
    return color.GetValue();
}

// A failed ASSERT here leaves only this helper; the calling test goes on with the failure
// recorded.
void SetPixelAt(HDIIMAGE image, int x, int y, uint32_t color)
{
    ASSERT_EQ(image->Bitmap->SetPixel(x, y, Gdiplus::Color(color)), Gdiplus::Ok);
}

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// Each channel of `actual` within `tolerance` of `expected`.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Channels are compared one at a time, because a difference of one level in red would be 65536
    // in the whole word.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), tolerance)
            << std::hex << "actual 0x" << actual << " expected 0x" << expected << " channel at bit " << std::dec
            << shift;
}

// Widens byte by byte, which is right for ASCII paths.
std::u16string U16(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the X letters in place and creates the folder, so the pattern has to be
        // a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kximageproc-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// One pixel to check after a case has run, with its expected ARGB word.
struct Probe {
    int x;
    int y;
    uint32_t expected;
};

// One row of the table. run hands over the destination picture, while the source pictures made
// inside it are freed before the probes are read; tolerance is in levels per channel.
struct PixelCase {
    const char* name;
    // Builds the destination picture and runs the operation on it.
    std::function<Picture()> run;
    std::vector<Probe> probes;
    int tolerance;
};

} // namespace

TEST(KxImageProc, OperationsGiveTheExpectedPixels)
{
    const PixelCase cases[] = {
        {"half red over opaque blue",
         [] {
             Picture target = MakePicture(4, 4, 0xFF0000FFu);
             Picture red = MakePicture(4, 4, 0xFFFF0000u);
             // Half of 255 is not a whole number, so red and blue may come out as 0x7F or 0x80;
             // the tolerance of 1 accepts both.
             EXPECT_TRUE(DIAlphaBlend(target.get(), red.get(), 0, 0, -1, -1, 0, 0, 50));
             return target;
         },
         {{1, 1, 0xFF800080u}},
         1},
        {"half red over transparent keeps the colour",
         [] {
             Picture target = MakePicture(4, 4, 0x00000000u);
             Picture red = MakePicture(4, 4, 0xFFFF0000u);
             // A transparent target has no weight, so red must stay 0xFF and only the alpha drops
             // to about half. Mixing with the target's black would darken the red instead.
             EXPECT_TRUE(DIAlphaBlendEx(target.get(), red.get(), 0, 0, -1, -1, 0, 0, 50, 100));
             return target;
         },
         {{2, 2, 0x80FF0000u}},
         1},
        {"blend lands at its position only",
         [] {
             Picture target = MakePicture(8, 8, 0xFF000000u);
             Picture white = MakePicture(2, 2, 0xFFFFFFFFu);
             // The white square covers (5, 5) to (6, 6); the probe at (4, 4) is the pixel just
             // before its corner and must stay black.
             EXPECT_TRUE(DIAlphaBlend(target.get(), white.get(), 5, 5, -1, -1, 0, 0, 100));
             return target;
         },
         {{4, 4, 0xFF000000u}},
         0},
        {"stretched alpha mask",
         [] {
             Picture target = MakePicture(8, 2, 0xFF00FF00u);
             Picture mask = MakePicture(2, 1, 0xFFFFFFFFu);
             // Makes the mask's alpha vary, 0 on the left and 255 on the right, which selects
             // alpha over luminance. The probes sit in the first and last columns, away from the
             // middle of the ramp, and the target's green must survive even where its alpha
             // becomes 0.
             SetPixelAt(mask.get(), 0, 0, 0x00FFFFFFu);
             EXPECT_TRUE(DIImageStretchMask(target.get(), mask.get(), 0, 0, -1, -1, 0, 0, -1, -1));
             return target;
         },
         {{0, 1, 0x0000FF00u}, {7, 0, 0xFF00FF00u}},
         8},
        {"an opaque grey mask gives its brightness",
         [] {
             Picture target = MakePicture(4, 4, 0xFF0000FFu);
             // Alpha is 0xFF throughout, so the mask's brightness 0x80 becomes the target's alpha
             // and the blue stays.
             Picture mask = MakePicture(1, 1, 0xFF808080u);
             EXPECT_TRUE(DIImageStretchMask(target.get(), mask.get(), 0, 0, -1, -1, 0, 0, -1, -1));
             return target;
         },
         {{3, 3, 0x800000FFu}},
         1},
        {"mask mark outside the rectangle only",
         [] {
             Picture target = MakePicture(6, 6, 0xFFFFFFFFu);
             // The right and bottom edges are exclusive: columns and rows 1 to 3 are kept, so (4,
             // 2) is already outside. Black at alpha 128 over white leaves 255 x 127 / 255 = 127,
             // or 0x7F.
             const RECT kept{1, 1, 4, 4};
             EXPECT_TRUE(DIMaskImage(target.get(), &kept, 0x80000000u));
             return target;
         },
         {{3, 3, 0xFFFFFFFFu}, {1, 1, 0xFFFFFFFFu}, {4, 2, 0xFF7F7F7Fu}, {0, 5, 0xFF7F7F7Fu}},
         1},
        {"blit copies alpha and colour exactly, inside its rectangle only",
         [] {
             Picture target = MakePicture(6, 6, 0xFF000000u);
             Picture source = MakePicture(4, 4, 0x12345678u);
             // The copy starts at source (1, 2) and lands at (1, 1), so this pixel must arrive at
             // (2, 2). Both source colours are partly transparent, so blending instead of copying
             // would show. The probe at (3, 3) lies just past the 2 x 2 rectangle.
             SetPixelAt(source.get(), 2, 3, 0x9ABCDEF0u);
             EXPECT_TRUE(DIBltImage(target.get(), source.get(), 1, 1, 2, 2, 1, 2));
             return target;
         },
         {{1, 1, 0x12345678u}, {2, 2, 0x9ABCDEF0u}, {3, 3, 0xFF000000u}, {0, 0, 0xFF000000u}},
         0},
        {"stretched draw over the destination",
         [] {
             Picture target = MakePicture(8, 8, 0xFF000000u);
             Picture source = MakePicture(2, 2, 0xFFFF0000u);
             // The 2 x 2 source is stretched over (2, 2) to (5, 5), and the probe is the last
             // corner of that area.
             EXPECT_TRUE(DIImageAlphaResize(target.get(), source.get(), 2, 2, 4, 4, 0, 0, -1, -1));
             return target;
         },
         {{5, 5, 0xFFFF0000u}},
         0},
        {"resize fills the destination",
         [] {
             Picture target = MakePicture(10, 10, 0u);
             // The source is one opaque colour, so smooth scaling has nothing to mix and the
             // result must be exact up to the last column.
             Picture source = MakePicture(3, 3, 0xFF00FF00u);
             EXPECT_TRUE(DIImageResize(target.get(), source.get(), 1));
             return target;
         },
         {{9, 0, 0xFF00FF00u}},
         0},
        {"GDI+ drawing reaches the same pixels",
         [] {
             Picture target = MakePicture(4, 4, 0u);
             // Written through the Graphics and read through the Bitmap: this passes only if both
             // use the same pixels.
             EXPECT_EQ(target->Graphics->Clear(Gdiplus::Color(0xFF204060u)), Gdiplus::Ok);
             return target;
         },
         {{3, 3, 0xFF204060u}},
         0},
    };
    for (const PixelCase& test : cases) {
        // Adds the case's name to a failure message, which would otherwise point only at the
        // shared loop.
        SCOPED_TRACE(test.name);
        const Picture result = test.run();
        for (const Probe& probe : test.probes)
            ExpectNear(PixelAt(result.get(), probe.x, probe.y), probe.expected, test.tolerance);
    }
}

TEST(KxImageProc, CopiesAndSizes)
{
    Picture source = MakePicture(5, 3, 0xFF112233u);
    Picture copy(DICreate());
    // A new picture is 0 x 0 with no GDI+ objects; the copy below has to give it both.
    EXPECT_EQ(DIGetWidth(copy.get()), 0);
    EXPECT_EQ(copy->Bitmap, nullptr);
    ASSERT_TRUE(DICopyImage(copy.get(), source.get()));
    EXPECT_EQ(DIGetWidth(copy.get()), 5);
    EXPECT_EQ(DIGetHeight(copy.get()), 3);
    EXPECT_EQ(PixelAt(copy.get(), 4, 2), 0xFF112233u);

    // Refusals: no handle, no pixels, sizes that cannot be allocated.
    EXPECT_FALSE(DISetContent(nullptr, 4, 4, 32));
    // The refusals come one after another on the same picture, so the width check after them shows
    // that none of them changed it.
    EXPECT_FALSE(DISetContent(copy.get(), 0, 4, 32));
    EXPECT_FALSE(DISetContent(copy.get(), 4, 4, 24));
    // 100000 is above the side limit of 65535, so this is refused before any memory is asked for.
    EXPECT_FALSE(DISetContent(copy.get(), 100000, 100000, 32));
    EXPECT_EQ(DIGetWidth(copy.get()), 5) << "a refused size keeps the picture";
    EXPECT_EQ(DIGetWidth(nullptr), 0);
    Picture empty(DICreate());
    EXPECT_FALSE(DIAlphaBlend(source.get(), empty.get(), 0, 0, -1, -1, 0, 0, 100));
    EXPECT_FALSE(DIFillColor32Ex(empty.get(), 0, 0, 0, -1, -1));
    EXPECT_FALSE(DIMaskImage(source.get(), nullptr, 0x80000000u));
    // Rectangles reaching out of either picture are clipped, not written past the pixels.
    EXPECT_TRUE(DIFillColor32Ex(source.get(), 0xFFFFFFFFu, -3, -3, 100, 100));
    // Placed at (-4, -4), the 5 x 3 copy reaches only row -2, so nothing overlaps. The call must
    // still succeed.
    EXPECT_TRUE(DIAlphaBlend(source.get(), copy.get(), -4, -4, 40, 40, 0, 0, 100));
    // Source (0, 0) would land at (5, 3), just past the last pixel (4, 2), so nothing is copied
    // and the white from the fill stays.
    EXPECT_TRUE(DIBltImage(source.get(), copy.get(), 3, 1, 10, 10, -2, -2));
    EXPECT_EQ(PixelAt(source.get(), 4, 2), 0xFFFFFFFFu) << "only pixels inside both pictures are copied";
    // Now the copy covers columns 3 to 4 and rows 1 to 2: (4, 2) takes source pixel (1, 1), while
    // (2, 2) lies left of the area and stays white.
    EXPECT_TRUE(DIBltImage(source.get(), copy.get(), 3, 1, 10, 10, 0, 0));
    EXPECT_EQ(PixelAt(source.get(), 4, 2), 0xFF112233u);
    EXPECT_EQ(PixelAt(source.get(), 2, 2), 0xFFFFFFFFu);
}

TEST(KxImageProc, DrawsTheWholePictureOntoADeviceContextForAZeroSource)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the rows run top-down, so the pixel at (x, y) is words[y * 8 + x].
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, dib);
    Picture picture = MakePicture(2, 2, 0xFF0000FFu);
    SetPixelAt(picture.get(), 1, 1, 0xFFFF0000u);
    // The 2 x 2 picture is stretched to 8 x 8, so each of its pixels covers about a 4 x 4 block.
    ASSERT_TRUE(DIBltDraw(picture.get(), dc, 0, 0, 8, 8, 0, 0, 0, 0));
    const auto* words = static_cast<const uint32_t*>(bits);
    // The two checks lie in the top left and bottom right blocks. The top byte is masked off
    // because it carries no colour in a BI_RGB bitmap.
    EXPECT_EQ(words[1 * 8 + 1] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(words[6 * 8 + 6] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_FALSE(DIBltDraw(picture.get(), nullptr, 0, 0, 8, 8, 0, 0, 0, 0));
    // The context goes first, because GDI does not delete a bitmap that is still selected into
    // one.
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(KxImageProc, FilesRoundTrip)
{
    TempFolder folder;
    Picture picture = MakePicture(16, 8, 0xFF3060C0u);
    SetPixelAt(picture.get(), 0, 0, 0x00000000u);
    // Partly transparent with three different channels, so lost alpha, premultiplied rounding or
    // swapped channels would show after loading.
    SetPixelAt(picture.get(), 5, 3, 0x7F10E020u);

    struct FileCase {
        const char* name;
        const char* file;
        const char16_t* mime; // null: DISave by the name
        int tolerance;
        bool keepsAlpha;
    };
    const FileCase cases[] = {
        {"PNG by MIME type", "a.png", u"image/png", 0, true},
        {"PNG data under a .jpg name", "b.jpg", u"image/png", 0, true},
        {"PNG by name", "c.png", nullptr, 0, true},
        // JPEG quantises colour; flat areas stay within a few levels.
        {"JPEG by MIME type", "d.jpeg", u"image/jpeg", 6, false},
        {"JPEG by name", "e.jpg", nullptr, 6, false},
    };
    for (const FileCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::u16string path = U16(folder.path() / test.file);
        // A null MIME type selects DISave, which takes the format from the file name.
        ASSERT_TRUE(test.mime ? DISaveEx(picture.get(), path.c_str(), test.mime) : DISave(picture.get(), path.c_str()));
        Picture loaded(DICreate());
        ASSERT_TRUE(DILoadImage32B(loaded.get(), path.c_str()));
        ASSERT_EQ(DIGetWidth(loaded.get()), 16);
        ASSERT_EQ(DIGetHeight(loaded.get()), 8);
        // A pixel of the flat area, away from the two changed above, where JPEG stays within the
        // tolerance.
        ExpectNear(PixelAt(loaded.get(), 12, 6), 0xFF3060C0u, test.tolerance);
        if (test.keepsAlpha) {
            // Only the alpha of the fully transparent pixel is compared, not its colour.
            EXPECT_EQ(PixelAt(loaded.get(), 0, 0) >> 24, 0u);
            EXPECT_EQ(PixelAt(loaded.get(), 5, 3), 0x7F10E020u);
        } else {
            // JPEG stores no alpha, so even the transparent pixel must come back opaque.
            EXPECT_EQ(PixelAt(loaded.get(), 0, 0) >> 24, 0xFFu);
        }
    }

    // No file is created under this name. It serves as a missing file to load and then as the
    // target of two saves that must fail.
    const std::u16string missing = U16(folder.path() / "missing.png");
    const std::u16string folder_name = U16(folder.path());
    const std::u16string garbage = U16(folder.path() / "garbage.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(folder.path() / "garbage.png") << "not a picture";
    Picture target(DICreate());
    EXPECT_FALSE(DILoadImage32B(target.get(), missing.c_str()));
    EXPECT_FALSE(DILoadImage32B(target.get(), garbage.c_str()));
    EXPECT_FALSE(DISaveEx(picture.get(), folder_name.c_str(), u"image/png")) << "a folder stands there";
    EXPECT_FALSE(DISaveEx(picture.get(), missing.c_str(), u"image/gif"));
    // target is still empty here, since both loads into it failed.
    EXPECT_FALSE(DISave(target.get(), missing.c_str())) << "an empty picture is not written";
    // Shows that the refused saves did not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.png"));
}

namespace {

// A photo-like picture: blocks of many colours, so a shift, a flip or swapped channels changes most pixels.
Picture MakeBlocks(int width, int height, int block, uint32_t alpha)
{
    Picture picture = MakePicture(width, height, 0);
    for (int y = 0; y < height; y += block)
        for (int x = 0; x < width; x += block) {
            // Each block's colour depends only on its column and row, so every run gives the same
            // picture. The unsigned products wrap around, and the low 24 bits become the colour.
            const uint32_t seed = uint32_t(x / block) * 2654435761u ^ uint32_t(y / block) * 40503u;
            // Blocks at the right and bottom edges are clipped by the fill, so the size need not
            // be a multiple of the block: at width 4401 the last block of 120 keeps 81 columns.
            DIFillColor32Ex(picture.get(), (alpha << 24) | (seed & 0x00FFFFFFu), x, y, block, block);
        }
    return picture;
}

// The mean shows a shift of the whole picture, the largest value a single wrong pixel the mean
// would hide.
struct Difference {
    double mean = 0;
    int largest = 0;
};

// Both pictures must have the same size, above 0 x 0: the loops follow the first one, and the mean
// divides by its pixel count. Alpha counts as a fourth channel.
Difference Compare(HDIIMAGE a, HDIIMAGE b)
{
    Difference difference;
    const int width = DIGetWidth(a);
    const int height = DIGetHeight(a);
    int64_t sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pa = PixelAt(a, x, y);
            const uint32_t pb = PixelAt(b, x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const int channel = std::abs(Channel(pa, shift) - Channel(pb, shift));
                difference.largest = std::max(difference.largest, channel);
                sum += channel;
            }
        }
    difference.mean = double(sum) / (double(width) * height * 4);
    return difference;
}

} // namespace

TEST(KxImageProc, FitLoadMatchesTheWholeLoadShrunk)
{
    TempFolder folder;
    struct FitCase {
        const char* name;
        int width;
        int height;
        uint32_t alpha;
        const char16_t* mime;
        int expectedWidth;
        int expectedHeight;
        double meanTolerance;
        int largestTolerance;
    };
    // JPEGs large enough are decoded at a DCT reduction, whose pixels differ from an area average of the whole
    // decode only a little, and mostly along the blocks' edges (a picture stretched or shifted by a pixel is off
    // by more than 1 on average); everything else resamples the same decode.
    const FitCase cases[] = {
        {"JPEG decoded at a half", 2400, 1800, 0xFF, u"image/jpeg", 1024, 768, 0.75, 64},
        {"JPEG decoded at a quarter, sides it does not divide", 4401, 2001, 0xFF, u"image/jpeg", 1024, 465, 0.75, 64},
        {"JPEG decoded at an eighth", 8800, 1600, 0xFF, u"image/jpeg", 1024, 186, 0.75, 64},
        {"JPEG too small to reduce", 1600, 1200, 0xFF, u"image/jpeg", 1024, 768, 0, 0},
        {"JPEG that fits", 1000, 700, 0xFF, u"image/jpeg", 1000, 700, 0, 0},
        {"tall PNG with alpha", 900, 2000, 0x80, u"image/png", 345, 768, 0, 0},
    };
    // The JPEG cases follow from the 1024 x 768 box. 2400 x 1800 halves to 1200 x 900, still large
    // enough, while a quarter would be too small. 1600 x 1200 halves to 800 x 600, below the box,
    // so it is decoded whole and must match exactly.
    for (const FitCase& test : cases) {
        SCOPED_TRACE(test.name);
        // PNG data goes under a ".jpg" name too: the content decides, as for the whole load.
        const std::u16string path = U16(folder.path() / "photo.jpg");
        // Each case overwrites the same file. The temporary picture lives until the end of the
        // statement, so it outlasts the save.
        ASSERT_TRUE(DISaveEx(MakeBlocks(test.width, test.height, 120, test.alpha).get(), path.c_str(), test.mime));

        Picture fitted(DICreate());
        ASSERT_TRUE(DILoadImage32BFit(fitted.get(), path.c_str(), 1024, 768));
        // Sizes are cut, not rounded: 4401 / 2001 is about 2.199, and 1024 / 2.199 gives 465.6, so
        // 465. For the tall PNG, 0.45 x 768 = 345.6 gives 345.
        ASSERT_EQ(DIGetWidth(fitted.get()), test.expectedWidth);
        ASSERT_EQ(DIGetHeight(fitted.get()), test.expectedHeight);

        Picture whole(DICreate());
        ASSERT_TRUE(DILoadImage32B(whole.get(), path.c_str()));
        // The reference is the whole decode shrunk with smooth resampling to the same size; cases
        // with zero tolerance must equal it in every channel.
        Picture shrunk = MakePicture(test.expectedWidth, test.expectedHeight, 0);
        ASSERT_TRUE(DIImageResize(shrunk.get(), whole.get(), 1));
        const Difference difference = Compare(fitted.get(), shrunk.get());
        EXPECT_LE(difference.mean, test.meanTolerance);
        EXPECT_LE(difference.largest, test.largestTolerance);
    }
}

TEST(KxImageProc, FitLoadRefusesWhatTheWholeLoadRefuses)
{
    TempFolder folder;
    std::ofstream(folder.path() / "garbage.jpg") << "not a picture";
    const std::u16string garbage = U16(folder.path() / "garbage.jpg");
    const std::u16string missing = U16(folder.path() / "missing.jpg");
    const std::u16string good = U16(folder.path() / "good.png");
    ASSERT_TRUE(DISaveEx(MakePicture(20, 10, 0xFF102030u).get(), good.c_str(), u"image/png"));
    // Its size of 3 x 3 differs from the good file's 20 x 10, so a load that changed it before
    // failing would be noticed.
    Picture target = MakePicture(3, 3, 0xFF0000FFu);
    EXPECT_FALSE(DILoadImage32BFit(target.get(), missing.c_str(), 1024, 768));
    EXPECT_FALSE(DILoadImage32BFit(target.get(), garbage.c_str(), 1024, 768));
    EXPECT_FALSE(DILoadImage32BFit(target.get(), good.c_str(), 0, 768)) << "an empty box";
    EXPECT_FALSE(DILoadImage32BFit(nullptr, good.c_str(), 1024, 768));
    EXPECT_EQ(DIGetWidth(target.get()), 3) << "a failed load leaves the picture as it was";
    // 20 x 10 already fits the box, so it must not be enlarged: (19, 9) is its last pixel, and PNG
    // keeps the colour exact.
    ASSERT_TRUE(DILoadImage32BFit(target.get(), good.c_str(), 1024, 768));
    EXPECT_EQ(PixelAt(target.get(), 19, 9), 0xFF102030u);
}
