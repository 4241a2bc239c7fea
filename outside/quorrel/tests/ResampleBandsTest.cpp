#include <outside/quorrel/Quorrel.h>
#include <outside/quorrel/ResampleBands.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Gdiplus;

namespace {

// Every pixel different from its neighbours in every channel, so a band drawn from the wrong rows shows.
void Paint(CBitMapEx& bitmap)
{
    for (INT y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * bitmap.Stride());
        for (INT x = 0; x < bitmap.Width(); ++x)
            row[x] = 0xFF000000u | (((uint32_t(x * 31 + y * 7) & 0xFFFFFFu) ^ (uint32_t(y * 113) << 8)) & 0xFFFFFFu);
    }
}

bool SamePixels(const CBitMapEx& a, const CBitMapEx& b)
{
    for (INT y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Bits() + size_t(y) * a.Stride(), b.Bits() + size_t(y) * b.Stride(), size_t(a.Width()) * 4))
            return false;
    }
    return true;
}

TEST(ResampleBands, DrawsTheBytesOfOneDrawInEveryBandAndFrameAfterFrame)
{
    ASSERT_TRUE(InitGdiPlusFunctions());
    CBitMapEx photo;
    ASSERT_EQ(photo.Instance(1920, 1080), Ok);
    Paint(photo);
    // A pan and zoom's parts at fractional offsets, one reaching the edge by a rounding error; target heights that
    // do not divide by the bands, and fewer rows than bands.
    const struct {
        RectF part;
        INT width, height;
    } frames[] = {
        {RectF(0, 0, 1920, 1080), 852, 480},
        {RectF(3.5754f, 2.25f, 1916.4247f, 1077.75f), 852, 481},
        {RectF(320.3f, 179.7f, 1599.5f, 900), 720, 479},
        {RectF(10, 10, 300, 200), 100, 2},
    };
    for (size_t bands : {size_t(1), size_t(2), size_t(3), size_t(4)}) {
        ResampleBands banded(bands);
        ASSERT_EQ(banded.Bands(), bands);
        for (const auto& frame : frames) {
            SCOPED_TRACE(testing::Message() << bands << " bands, " << frame.width << "x" << frame.height);
            CBitMapEx one;
            CBitMapEx split;
            ASSERT_EQ(one.InstanceEx(frame.width, frame.height), Ok);
            ASSERT_EQ(split.InstanceEx(frame.width, frame.height), Ok);
            FrameResampler resampler;
            ASSERT_EQ(resampler.Resample(one, photo, frame.part, 0, frame.height), Ok);
            ASSERT_EQ(banded.Resample(split, photo, frame.part), Ok);
            EXPECT_TRUE(SamePixels(one, split));
        }
    }
}

TEST(ResampleBands, ReportsTheFailureOfAnyBand)
{
    ASSERT_TRUE(InitGdiPlusFunctions());
    CBitMapEx photo;
    ASSERT_EQ(photo.Instance(200, 100), Ok);
    CBitMapEx frame;
    ASSERT_EQ(frame.InstanceEx(100, 50), Ok);
    CBitMapEx empty;
    ResampleBands banded(3);
    EXPECT_EQ(banded.Resample(frame, photo, RectF(150, 0, 100, 100)), InvalidParameter);
    EXPECT_EQ(banded.Resample(frame, empty, RectF(0, 0, 100, 100)), WrongState);
    EXPECT_EQ(banded.Resample(frame, photo, RectF(0, 0, 200, 100)), Ok);
}

TEST(ResampleBands, SplitsOnlyWhereCoresAreLeftBesideTheEncoder)
{
    const struct {
        size_t processors, bands;
    } cases[] = {{1, 1}, {2, 1}, {4, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {12, 4}, {64, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(ResampleBands::ForProcessors(c.processors), c.bands) << c.processors << " processors";
}

} // namespace
