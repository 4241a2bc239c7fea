/*
 * Checks CBitMapEx against pixel values and sizes worked out by hand, from allocation and blending
 * to scaling, ownership and threads. Pictures are prepared with ClearImage or SetPixelAt, changed
 * by the call under test and read back from memory with PixelAt. Stretching depends on the global
 * g_interpolationMode, so the tests that change it leave it at 1 for whichever runs next. Several
 * tests pass one pixel block between objects, where exactly one of them may release it.
 */
#include <outside/quorrel/Quorrel.h>
#include <outside/quorrel/tests/BitmapPixels.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace Gdiplus;

namespace {

// Stores the word as given, with no blending, so a colour under alpha 0 or a partial alpha reaches
// the bitmap unchanged. The bitmap must have pixels and the point must lie inside it.
void SetPixelAt(CBitMapEx& bitmap, int x, int y, uint32_t pixel)
{
    std::memcpy(bitmap.Bits() + size_t(y) * bitmap.Stride() + size_t(x) * 4, &pixel, 4);
}

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

TEST(CBitMapEx, InstanceZeroFillsAndRgbStartsOpaque)
{
    CBitMapEx argb;
    ASSERT_EQ(argb.Instance(5, 3), Ok);
    // Size counts pixels (5 x 3), while Stride counts bytes (5 x 4).
    EXPECT_EQ(argb.Size(), 15);
    EXPECT_EQ(argb.Stride(), 20);
    EXPECT_EQ(PixelAt(argb, 4, 2), 0u);
    CBitMapEx rgb;
    ASSERT_EQ(rgb.InstanceEx(5, 3), Ok);
    EXPECT_EQ(rgb.Format(), PixelFormat32bppRGB);
    EXPECT_EQ(PixelAt(rgb, 4, 2), 0xFF000000u);
    // The bytes as the engine sees them: B, G, R, A.
    ASSERT_EQ(argb.ClearImage(0x80FF0000u), Ok);
    const BYTE expected[4] = {0x00, 0x00, 0xFF, 0x80};
    EXPECT_EQ(std::memcmp(argb.Bits(), expected, 4), 0);
}

TEST(CBitMapEx, InstanceWithStridePrefixOrCallerMemory)
{
    CBitMapEx padded;
    // Three pixels need 12 bytes; the asked stride of 16 leaves 4 spare in each row. The last
    // argument reserves 40 bytes on both sides of the rows.
    ASSERT_EQ(padded.Instance(3, 2, PixelFormat32bppARGB, 16, nullptr, 40), Ok);
    EXPECT_EQ(padded.Stride(), 16);
    // The prefix before the first pixel and as many bytes after the last row are there to write.
    std::memset(padded.Bits() - 40, 0x11, 40);
    std::memset(padded.Bits() + 16 * 2, 0x22, 40);
    // 40 is not a multiple of 16, so it is the first pixel that must be aligned, not merely the
    // start of the allocation.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(padded.Bits()) % 16, 0u);

    // Six words are exactly 3 x 2 pixels. Stride 0 means tightly packed rows, so the last pixel is
    // memory[5]. The view is gone before that word is read, which would fail had it freed the
    // block.
    std::vector<uint32_t> memory(6, 0x12345678u);
    {
        CBitMapEx view;
        ASSERT_EQ(view.Instance(3, 2, PixelFormat32bppARGB, 0, reinterpret_cast<BYTE*>(memory.data())), Ok);
        ASSERT_EQ(view.ClearImage(kRed), Ok);
    }
    EXPECT_EQ(memory[5], kRed) << "the caller's memory was drawn on and not freed";

    struct Case {
        const char* name;
        INT width;
        INT height;
        PixelFormat format;
        INT stride;
    };
    // Four pixels need 16 bytes, so a stride of 12 is too short. The huge case would take 2^42
    // bytes, more than 32-bit arithmetic can hold, and must be refused, not wrapped to a small
    // size.
    const Case bad[] = {{"zero width", 0, 2, PixelFormat32bppARGB, 0},
                        {"24-bit", 2, 2, PixelFormat24bppRGB, 0},
                        {"short stride", 4, 2, PixelFormat32bppARGB, 12},
                        {"huge", 1 << 20, 1 << 20, PixelFormat32bppARGB, 0}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        CBitMapEx bitmap;
        EXPECT_EQ(bitmap.Instance(c.width, c.height, c.format, c.stride), InvalidParameter);
        EXPECT_EQ(bitmap.Bits(), nullptr);
        EXPECT_EQ(bitmap.GetGraphics(), nullptr);
    }
}

TEST(CBitMapEx, BltBlendsByTheExactRule)
{
    CBitMapEx target;
    CBitMapEx source;
    ASSERT_EQ(target.InstanceEx(4, 1, PixelFormat32bppRGB), Ok);
    ASSERT_EQ(source.Instance(4, 1), Ok);
    target.ClearImage(kBlue);
    // Alpha 0x80 is 128: red gives (255 * 128 + 127) / 255 = 128 and blue (255 * 127 + 127) / 255
    // = 127, hence 0x80 and 0x7F below.
    SetPixelAt(source, 0, 0, 0x80FF0000u);
    SetPixelAt(source, 1, 0, 0x00FFFFFFu);
    SetPixelAt(source, 2, 0, 0xFF102030u);
    SetPixelAt(source, 3, 0, 0x4D646464u);
    ASSERT_EQ(target.Blt(source), Ok);
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFF80007Fu) << "50 % red over blue";
    EXPECT_EQ(PixelAt(target, 1, 0), kBlue) << "alpha 0 leaves the target";
    EXPECT_EQ(PixelAt(target, 2, 0), 0xFF102030u) << "alpha 255 copies";
    // (100 * 77 + 0 * 178 + 127) / 255 = 30, and (100 * 77 + 255 * 178 + 127) / 255 = 208.
    EXPECT_EQ(PixelAt(target, 3, 0), 0xFF1E1ED0u);

    // Offsets and a source rectangle: only the named pixels move.
    CBitMapEx moved;
    ASSERT_EQ(moved.Instance(4, 1), Ok);
    // Takes two pixels from source column 2 and puts them at target column 1, so columns 0 and 3
    // stay as they were.
    ASSERT_EQ(moved.Blt(source, 1, 0, 2, 0, 2, 1), Ok);
    EXPECT_EQ(PixelAt(moved, 0, 0), 0u);
    EXPECT_EQ(PixelAt(moved, 1, 0), 0xFF102030u);
    // Over a fully transparent ARGB target the pixel arrives unchanged, its colour not scaled by
    // its alpha.
    EXPECT_EQ(PixelAt(moved, 2, 0), 0x4D646464u);

    CBitMapEx empty;
    // Missing pixels on either side are reported as a status, whether the empty bitmap is the
    // source or the target.
    EXPECT_EQ(target.Blt(empty), WrongState);
    EXPECT_EQ(empty.Blt(source), WrongState);
}

TEST(CBitMapEx, ClearAndSetAlphaAreUnblended)
{
    CBitMapEx argb;
    ASSERT_EQ(argb.Instance(2, 2), Ok);
    // Opaque green goes in first so that blending would show: drawn over it, 0x20304050 would
    // leave alpha 0xFF and a greener colour.
    argb.ClearImage(0xFF00FF00u);
    ASSERT_EQ(argb.ClearImage(0x20304050u), Ok);
    EXPECT_EQ(PixelAt(argb, 1, 1), 0x20304050u);
    // Replaces the alpha byte, 0x20 by 0x7F, and leaves the three colours alone.
    ASSERT_EQ(argb.SetAlpha(0x7F), Ok);
    EXPECT_EQ(PixelAt(argb, 0, 1), 0x7F304050u);

    CBitMapEx rgb;
    ASSERT_EQ(rgb.InstanceEx(2, 2), Ok);
    ASSERT_EQ(rgb.ClearImage(), Ok);
    EXPECT_EQ(PixelAt(rgb, 1, 1), 0xFF000000u);
    ASSERT_EQ(rgb.SetAlpha(0), Ok);
    EXPECT_EQ(PixelAt(rgb, 1, 1), 0xFF000000u) << "RGB has no alpha to set";

    CBitMapEx empty;
    EXPECT_EQ(empty.ClearImage(), WrongState);
}

TEST(CBitMapEx, RgbStaysOpaqueUnderBlendedStretches)
{
    CBitMapEx target;
    CBitMapEx source;
    ASSERT_EQ(target.InstanceEx(32, 32), Ok);
    ASSERT_EQ(source.Instance(8, 8), Ok);
    // Half-transparent red, which could lower the target's alpha if the fourth byte were blended
    // like a colour.
    source.ClearImage(0x80FF0000u);
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        g_interpolationMode = mode;
        // The fractional position leaves the edge pixels partly covered, another place where alpha
        // could slip below 255. That is why the whole target is scanned, not just the middle.
        ASSERT_EQ(target.Stretch(source, 1.5f, 2.25f, 27, 19), Ok);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(PixelAt(target, x, y) >> 24, 0xFFu) << x << "," << y;
    }
    // The mode is global and would otherwise carry over into later tests.
    g_interpolationMode = 1;
    EXPECT_EQ(target.GetGraphics()->GetInterpolationMode(), InterpolationModeDefault)
        << "a stretch does not change the graphics' own mode";
}

TEST(CBitMapEx, StretchFromOutsideThePictureLeavesTheRest)
{
    CBitMapEx picture;
    CBitMapEx target;
    ASSERT_EQ(picture.Instance(10, 10), Ok);
    ASSERT_EQ(target.InstanceEx(40, 40), Ok);
    picture.ClearImage(kRed);
    target.ClearImage(kGreen);
    g_interpolationMode = 3;
    ASSERT_EQ(target.Stretch(picture, 0, 0, 40, 40, -5, -5, 20, 20), Ok);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(PixelAt(target, i, 5), kGreen) << i;
        EXPECT_EQ(PixelAt(target, 5, i), kGreen) << i;
        EXPECT_EQ(PixelAt(target, i, 35), kGreen) << i;
    }
    EXPECT_EQ(PixelAt(target, 20, 20), kRed);
    EXPECT_EQ(PixelAt(target, 11, 11), kRed);
    EXPECT_EQ(PixelAt(target, 28, 28), kRed);

    // StretchEx: a part of the source over the whole target.
    CBitMapEx quarter;
    ASSERT_EQ(quarter.Instance(20, 20), Ok);
    SetPixelAt(picture, 9, 9, kBlue);
    g_interpolationMode = 1;
    // Two source pixels each way fill 20, so each covers about 10 x 10. The opposite corners are
    // checked because they lie farthest from the blend between neighbours.
    ASSERT_EQ(quarter.StretchEx(picture, 8, 8, 2, 2), Ok);
    EXPECT_EQ(PixelAt(quarter, 0, 0), kRed);
    EXPECT_EQ(PixelAt(quarter, 19, 19), kBlue);
}

TEST(CBitMapEx, ParallelogramStretchPlacesCellCentres)
{
    CBitMapEx picture;
    ASSERT_EQ(picture.Instance(20, 20), Ok);
    // Four 10 x 10 squares of different colours, so a swapped axis or a mirrored mapping puts the
    // wrong colour at some centre.
    const uint32_t cells[2][2] = {{kRed, kGreen}, {kBlue, 0xFFFFFF00u}};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            SetPixelAt(picture, x, y, cells[y / 10][x / 10]);
    CBitMapEx target;
    ASSERT_EQ(target.InstanceEx(100, 100), Ok);
    g_interpolationMode = 1;
    // A door leaf: upper-left, upper-right, lower-left.
    const PointF points[3] = {PointF(10, 10), PointF(60, 30), PointF(10, 90)};
    ASSERT_EQ(target.Stretch(picture, points, 3, 0, 0, 20, 20), Ok);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // u and v are the centre of a square as fractions of the picture: 0.25 or 0.75.
            const double u = (5.0 + 10 * column) / 20;
            const double v = (5.0 + 10 * row) / 20;
            // The top edge runs (50, 20) from the first point and the left edge (0, 80), so a
            // point is the first corner plus u times one and v times the other. Column 1, row 0
            // gives x = 10 + 37.5, cut to 47, and y = 10 + 15 + 20 = 45.
            const int x = int(10 + u * 50);
            const int y = int(10 + u * 20 + v * 80);
            EXPECT_EQ(PixelAt(target, x, y), cells[row][column]) << column << "," << row;
        }
    }
}

// A bitmap that trades its pixels goes on drawing as it was set up to (a movie's frame is set up once per run and
// traded for a free picture after each frame), while its draws land on the pixels it now holds; one without a
// Graphics of its own gets a fresh one, not the other's settings.
TEST(CBitMapEx, TradePixelsKeepsEachObjectsWayOfDrawing)
{
    struct Case {
        const char* name;
        bool first_drew;
        bool second_drew;
    };
    const Case cases[] = {
        {"both drew", true, true},
        {"only the first drew", true, false},
        {"only the second drew", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx first;
        CBitMapEx second;
        ASSERT_EQ(first.Instance(8, 8, PixelFormat32bppRGB), Ok);
        ASSERT_EQ(second.Instance(8, 8, PixelFormat32bppRGB), Ok);
        // Asking for the Graphics and changing it stands for having drawn. The settings are ones a
        // new Graphics is compared against below, and the shift by 2 lets a later draw tell whose
        // Graphics was used.
        if (c.first_drew) {
            first.GetGraphics()->SetInterpolationMode(InterpolationModeNearestNeighbor);
            first.GetGraphics()->SetSmoothingMode(SmoothingModeHighQuality);
            first.GetGraphics()->TranslateTransform(2, 0);
        }
        if (c.second_drew)
            second.GetGraphics()->SetInterpolationMode(InterpolationModeHighQualityBicubic);
        // The clear must cover the whole bitmap despite the shift by 2 set above; pixel (0, 0) is
        // read after the trade to confirm it.
        first.ClearImage(kRed);
        second.ClearImage(kGreen);
        // Noted before the trade, because the check is that the addresses themselves change hands
        // and nothing is copied.
        const BYTE* first_pixels = first.Bits();
        const BYTE* second_pixels = second.Bits();

        first.TradePixels(second);

        EXPECT_EQ(first.Bits(), second_pixels);
        EXPECT_EQ(second.Bits(), first_pixels);
        EXPECT_EQ(PixelAt(first, 0, 0), kGreen);
        EXPECT_EQ(PixelAt(second, 0, 0), kRed);
        ASSERT_NE(first.GetGraphics(), nullptr);
        ASSERT_NE(second.GetGraphics(), nullptr);
        // Supplies the default settings for comparison, so the test doesn't hard-code them.
        CBitMapEx fresh;
        ASSERT_EQ(fresh.Instance(8, 8, PixelFormat32bppRGB), Ok);
        EXPECT_EQ(first.GetGraphics()->GetInterpolationMode(),
                  c.first_drew ? InterpolationModeNearestNeighbor : fresh.GetGraphics()->GetInterpolationMode());
        EXPECT_EQ(first.GetGraphics()->GetSmoothingMode(),
                  c.first_drew ? SmoothingModeHighQuality : fresh.GetGraphics()->GetSmoothingMode());
        EXPECT_EQ(second.GetGraphics()->GetInterpolationMode(),
                  c.second_drew ? InterpolationModeHighQualityBicubic : fresh.GetGraphics()->GetInterpolationMode());

        // A draw through the first's Graphics lands on its new pixels, moved by its own transform.
        CBitMapEx dot;
        ASSERT_EQ(dot.Instance(1, 1), Ok);
        ASSERT_EQ(dot.ClearImage(kBlue), Ok);
        ASSERT_EQ(first.Blt(dot, 3, 3), Ok);
        // With the first's own shift the dot asked for at 3 lands at 3 + 2 = 5; a fresh Graphics
        // leaves it at 3.
        EXPECT_EQ(PixelAt(first, c.first_drew ? 5 : 3, 3), kBlue);
        // Neither possible landing place may change in the second bitmap, which now owns the
        // pixels the first used to draw on.
        EXPECT_EQ(PixelAt(second, 3, 3), kRed);
        EXPECT_EQ(PixelAt(second, 5, 3), kRed);
    }
}

TEST(CBitMapEx, HandOverShareAndSwapNeverFreeTwice)
{
    CBitMapEx ready;
    ASSERT_EQ(ready.Instance(8, 8), Ok);
    ready.ClearImage(kRed);
    // Creates the Graphics before the hand-over, so that it is passed on along with the pixels.
    ready.GetGraphics();

    // The engine's hand-over: a byte copy, then Zero() of the source.
    CBitMapEx shown;
    // After the copy both objects hold the same pointers. Zero() makes the source forget them
    // without releasing, leaving shown as the one owner; without it both destructors would free
    // the same block. The target is a new, empty object, so the copy overwrites nothing that
    // needed releasing.
    std::memcpy(static_cast<void*>(&shown), &ready, sizeof(CBitMapEx));
    ready.Zero();
    shown.SetReady(1);
    EXPECT_EQ(ready.Bits(), nullptr);
    EXPECT_EQ(PixelAt(shown, 7, 7), kRed);
    EXPECT_EQ(shown.Ready(), 1u);

    // Sharing: the sharer draws on the pixels and releases nothing.
    {
        CBitMapEx sharer;
        sharer.ShareFrom(shown);
        EXPECT_EQ(sharer.Ready(), 1u);
        ASSERT_EQ(sharer.ClearImage(kGreen), Ok);
        CBitMapEx dot;
        dot.Instance(1, 1);
        dot.ClearImage(kBlue);
        ASSERT_EQ(sharer.Blt(dot, 3, 3), Ok);
        // Releases explicitly, and the destructor follows at the end of the block. Neither may
        // touch the pixels, which are read through shown afterwards.
        sharer.UnInstance();
    }
    EXPECT_EQ(PixelAt(shown, 0, 0), kGreen);
    EXPECT_EQ(PixelAt(shown, 3, 3), kBlue);

    // Take-over and swap.
    CBitMapEx taken;
    // Moves ownership in one call, leaving the source empty as the copy followed by Zero() did.
    taken.TakeFrom(shown);
    EXPECT_EQ(shown.Bits(), nullptr);
    EXPECT_EQ(PixelAt(taken, 0, 0), kGreen);
    CBitMapEx other;
    other.Instance(2, 2);
    taken.Swap(other);
    EXPECT_EQ(taken.Width(), 2);
    EXPECT_EQ(other.Width(), 8);
    // After the swap taken holds the zeroed 2 x 2 picture. Blending its transparent pixels changes
    // nothing, so the blue dot must still be there.
    ASSERT_EQ(other.Blt(taken), Ok) << "the swapped graphics still draws on its own pixels";
    EXPECT_EQ(PixelAt(other, 3, 3), kBlue);

    // UnInstance keeps the object usable.
    other.UnInstance();
    // Without pixels the width is 0 and no Graphics is made; a new InstanceEx brings both back.
    EXPECT_EQ(other.Width(), 0);
    EXPECT_EQ(other.GetGraphics(), nullptr);
    ASSERT_EQ(other.InstanceEx(3, 3), Ok);
    EXPECT_NE(other.GetGraphics(), nullptr);
}

TEST(CBitMapEx, InstanceExReusesAMatchingAllocation)
{
    CBitMapEx bitmap;
    ASSERT_EQ(bitmap.InstanceEx(4, 4, PixelFormat32bppARGB), Ok);
    BYTE* first = bitmap.Bits();
    bitmap.ClearImage(kRed);
    // Same size and format: the address stays, but the red must be gone, because reuse still
    // zeroes the pixels.
    ASSERT_EQ(bitmap.InstanceEx(4, 4, PixelFormat32bppARGB), Ok);
    EXPECT_EQ(bitmap.Bits(), first);
    EXPECT_EQ(PixelAt(bitmap, 2, 2), 0u);
    // The address is not checked for the new width, since either reusing or replacing the memory
    // would do.
    ASSERT_EQ(bitmap.InstanceEx(5, 4, PixelFormat32bppARGB), Ok);
    EXPECT_EQ(bitmap.Width(), 5);
}

// A bitmap made again over its own memory must come back as clean as a fresh one: zeroed (RGB opaque black), the
// bytes around the rows zeroed as well, and a Graphics that draws onto the new layout, not the old one.
TEST(CBitMapEx, InstanceOverItsOwnMemoryComesBackClean)
{
    struct Case {
        const char* name;
        INT width;
        INT height;
        PixelFormat format;
        INT extra;
    };
    // From 10 x 8 ARGB with 64 bytes around its rows, drawn red all over.
    const Case cases[] = {{"the same size", 10, 8, PixelFormat32bppARGB, 64},
                          {"a little narrower, RGB", 8, 8, PixelFormat32bppRGB, 64},
                          {"turned, no bytes around", 8, 10, PixelFormat32bppARGB, 0},
                          {"far smaller", 2, 2, PixelFormat32bppRGB, 0},
                          {"larger", 16, 12, PixelFormat32bppARGB, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx bitmap;
        ASSERT_EQ(bitmap.Instance(10, 8, PixelFormat32bppARGB, 0, nullptr, 64), Ok);
        // Creates a Graphics over the old layout, so that the next Instance has a stale one to
        // deal with.
        ASSERT_NE(bitmap.GetGraphics(), nullptr);
        // Fills the 64 bytes before the rows, the 10 x 8 x 4 = 320 bytes of pixels and the 64
        // after them, so any byte left uncleaned shows as 0x5A.
        std::memset(bitmap.Bits() - 64, 0x5A, 64 + 10 * 8 * 4 + 64);
        ASSERT_EQ(bitmap.Instance(c.width, c.height, c.format, 0, nullptr, c.extra), Ok);
        ASSERT_EQ(bitmap.Width(), c.width);
        ASSERT_EQ(bitmap.Stride(), c.width * 4);
        const uint32_t blank = c.format == PixelFormat32bppRGB ? 0xFF000000u : 0u;
        for (INT y = 0; y < c.height; ++y) {
            for (INT x = 0; x < c.width; ++x)
                ASSERT_EQ(PixelAt(bitmap, x, y), blank) << x << "," << y;
        }
        // Where extra is 0 this is empty and both comparisons pass without reading a byte.
        const std::vector<BYTE> zeros(size_t(c.extra), 0);
        EXPECT_EQ(std::memcmp(bitmap.Bits() - c.extra, zeros.data(), zeros.size()), 0);
        EXPECT_EQ(std::memcmp(bitmap.Bits() + c.width * c.height * 4, zeros.data(), zeros.size()), 0);
        // A Graphics over the old rows would fill 10 x 8 pixels of the old stride.
        Graphics* graphics = bitmap.GetGraphics();
        ASSERT_NE(graphics, nullptr);
        // The arguments are alpha, red, green and blue, which makes this the same colour as kBlue.
        SolidBrush brush(Color(0xFF, 0, 0, 0xFF));
        ASSERT_EQ(graphics->FillRectangle(&brush, 0, 0, c.width, c.height), Ok);
        EXPECT_EQ(PixelAt(bitmap, c.width - 1, c.height - 1), kBlue);
        // The fill must end with the last row: the bytes after it are still zero.
        EXPECT_EQ(std::memcmp(bitmap.Bits() + c.width * c.height * 4, zeros.data(), zeros.size()), 0);
    }
    // Pixels of about the old size reuse its memory, saving the system fresh pages.
    CBitMapEx frame;
    // 852 x 480 takes 1635840 bytes and 720 x 480 takes 1382400, so the second picture fits in the
    // first's memory and must keep its address.
    ASSERT_EQ(frame.Instance(852, 480, PixelFormat32bppRGB), Ok);
    BYTE* const wide = frame.Bits();
    ASSERT_EQ(frame.Instance(720, 480, PixelFormat32bppRGB), Ok);
    EXPECT_EQ(frame.Bits(), wide);
    // An invalid layout leaves no pixels, as on a fresh object.
    EXPECT_EQ(frame.Instance(720, 480, PixelFormat24bppRGB), InvalidParameter);
    // The refused call has already let go of the earlier pixels, so callers can't go on using the
    // old picture after a failure.
    EXPECT_EQ(frame.Bits(), nullptr);
}

TEST(CBitMapEx, RenderingThreadsDrawTheirOwnBitmapsAtOnce)
{
    // Each thread scales its own picture; the results match a single-threaded run.
    auto render = [](CBitMapEx& target, uint32_t colour) {
        CBitMapEx source;
        source.Instance(64, 48);
        source.ClearImage(colour);
        // One half-transparent pixel makes the stretch and the Blt really blend instead of just
        // copying one colour.
        SetPixelAt(source, 10, 10, 0x80FFFFFFu);
        target.InstanceEx(160, 120);
        for (int i = 0; i < 20; ++i) {
            // Without the reset the angles would add up across the passes, to 0 + 1 + ... + 19 =
            // 190 degrees by the last.
            target.GetGraphics()->ResetTransform();
            target.GetGraphics()->RotateTransform(REAL(i));
            target.Stretch(source, 10, 10, 140, 100);
            target.Blt(source, 5, 5);
        }
    };
    // Sized once and never grown, so the references held by the threads stay valid. Each thread
    // writes to its own element.
    std::vector<CBitMapEx> results(4);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads are starting. It
    // also picks the colour, such as 0xFFC06030 for 3, so a result drawn into the wrong bitmap
    // would differ.
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { render(results[i], 0xFF000000u | uint32_t(i * 0x402010)); });
    // The results may be read only after the threads have finished.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < results.size(); ++i) {
        CBitMapEx expected;
        render(expected, 0xFF000000u | uint32_t(i * 0x402010));
        // Renders the same picture again on this thread and compares every byte; rows are packed,
        // so Size() * 4 spans the whole bitmap.
        EXPECT_EQ(std::memcmp(expected.Bits(), results[i].Bits(), size_t(expected.Size()) * 4), 0) << i;
    }
}

} // namespace
