#include <outside/encodrift/PictureConversion.h>
#include <platform/base/Processor.h>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// Planes whose rows may be followed by `padding` bytes each, filled with `fill`.
struct Picture {
    int width;
    int height;
    int padding;
    std::vector<uint8_t> y, u, v;

    Picture(int w, int h, int pad = 0, uint8_t fill = 0)
        : width(w),
          height(h),
          padding(pad),
          y(size_t(w + pad) * h, fill),
          u(size_t((w + 1) / 2 + pad) * ((h + 1) / 2), fill),
          v(u.size(), fill)
    {
    }
    YuvPlanes planes()
    {
        return YuvPlanes{{y.data(), u.data(), v.data()},
                         {width + padding, (width + 1) / 2 + padding, (width + 1) / 2 + padding}};
    }
};

// Noise in the top half (every neighbour differs), steep gradients below, opaque.
std::vector<uint8_t> TestPicture(int width, int height)
{
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                state = state * 1664525u + 1013904223u;
                p[c] = y < height / 2 ? uint8_t(state >> 24) : uint8_t(x * 3 + y * 5 + c * 70);
            }
            p[3] = 0xFF;
        }
    }
    return bgra;
}

// The same picture through the FFmpeg scaling library as the encoder set it up before: bilinear, full-range
// BGRA in, limited-range 4:2:0 out.
Picture Scaled(const std::vector<uint8_t>& bgra, int width, int height, bool hd)
{
    std::unique_ptr<SwsContext, void (*)(SwsContext*)> sws(sws_alloc_context(), sws_freeContext);
    av_opt_set_int(sws.get(), "srcw", width, 0);
    av_opt_set_int(sws.get(), "srch", height, 0);
    av_opt_set_int(sws.get(), "src_format", AV_PIX_FMT_BGRA, 0);
    av_opt_set_int(sws.get(), "dstw", width, 0);
    av_opt_set_int(sws.get(), "dsth", height, 0);
    av_opt_set_int(sws.get(), "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(sws.get(), "sws_flags", SWS_BILINEAR, 0);
    EXPECT_GE(sws_init_context(sws.get(), nullptr, nullptr), 0);
    sws_setColorspaceDetails(sws.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             sws_getCoefficients(hd ? SWS_CS_ITU709 : SWS_CS_ITU601), 0, 0, 1 << 16, 1 << 16);
    Picture out(width, height);
    const uint8_t* source[1] = {bgra.data()};
    const int source_stride[1] = {width * 4};
    YuvPlanes planes = out.planes();
    sws_scale(sws.get(), source, source_stride, 0, height, planes.data, planes.linesize);
    return out;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Within a level of the scaling library's conversion, for both colour models, at the output sizes and at one
// whose rows end in pixels the four-wide steps leave over.
TEST(PictureConversion, MatchesTheScalingLibraryToALevel)
{
    struct Case {
        int width, height;
        bool hd;
    };
    for (const Case c : {Case{720, 480, false}, Case{1280, 720, true}, Case{720, 576, true}, Case{46, 26, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.hd ? " BT.709" : " BT.601"));
        const std::vector<uint8_t> bgra = TestPicture(c.width, c.height);
        Picture ours(c.width, c.height);
        ConvertBgraToYuv420(bgra.data(), c.width * 4, c.width, c.height, c.hd, ours.planes());
        const Picture theirs = Scaled(bgra, c.width, c.height, c.hd);
        EXPECT_LE(LargestDifference(ours.y, theirs.y), 1);
        EXPECT_LE(LargestDifference(ours.u, theirs.u), 1);
        EXPECT_LE(LargestDifference(ours.v, theirs.v), 1);
    }
}

// Pure colours land on their standard values; a picture of odd size, whose rows are followed by other bytes,
// stays one colour to its last row and column (nothing past a row's end is read).
TEST(PictureConversion, ColoursLandOnTheirValuesToTheEdges)
{
    struct Case {
        const char* name;
        uint8_t r, g, b;
        bool hd;
        uint8_t y, u, v;
    };
    const Case cases[] = {
        {"black", 0, 0, 0, false, 16, 128, 128},         {"white", 255, 255, 255, false, 235, 128, 128},
        {"red", 255, 0, 0, false, 81, 90, 240},          {"green", 0, 255, 0, false, 145, 54, 34},
        {"blue", 0, 0, 255, false, 41, 240, 110},        {"red, BT.709", 255, 0, 0, true, 63, 102, 240},
        {"green, BT.709", 0, 255, 0, true, 173, 42, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr int kWidth = 37;
        constexpr int kHeight = 19;
        constexpr int kStride = kWidth * 4 + 12;
        std::vector<uint8_t> bgra(size_t(kStride) * kHeight, 0x5A);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &bgra[size_t(y) * kStride + size_t(x) * 4];
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
                p[3] = 0xFF;
            }
        }
        Picture ours(kWidth, kHeight);
        ConvertBgraToYuv420(bgra.data(), kStride, kWidth, kHeight, c.hd, ours.planes());
        EXPECT_EQ(ours.y, std::vector<uint8_t>(ours.y.size(), c.y));
        EXPECT_EQ(ours.u, std::vector<uint8_t>(ours.u.size(), c.u));
        EXPECT_EQ(ours.v, std::vector<uint8_t>(ours.v.size(), c.v));
    }
}

// The 256-bit lanes give the very bytes of the 128-bit ones, on random pixels with random alpha: at the output
// sizes, at widths that leave pixels over after steps of 32, 16 and 8 and chroma samples after steps of 8 and 4,
// at odd sizes, and with rows followed by random bytes in the picture and by marked ones in the planes, so that a
// read past a row's end changes a sample and a write past it changes a mark.
TEST(PictureConversion, WideLanesGiveTheBytesOfNarrowOnes)
{
    if (!HasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    struct Case {
        int width, height;
        int padding; // bytes after each row, of the picture and of each plane
        bool hd;
    };
    const Case cases[] = {
        {720, 480, 0, false}, {1280, 720, 0, true}, {720, 480, 12, true}, {1280, 720, 36, false}, {46, 26, 0, false},
        {46, 26, 20, true},   {2, 2, 0, true},      {2, 2, 8, false},     {1, 1, 4, false},       {37, 19, 12, true},
        {63, 5, 4, false},    {719, 479, 28, true}, {33, 3, 0, true},     {17, 1, 8, false},      {96, 7, 0, false},
    };
    std::mt19937 random(20260613);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " padded by " << c.padding
                                        << (c.hd ? " BT.709" : " BT.601"));
        const int stride = c.width * 4 + c.padding;
        std::vector<uint8_t> bgra(size_t(stride) * c.height);
        for (uint8_t& byte : bgra)
            byte = uint8_t(random());
        Picture narrow(c.width, c.height, c.padding, 0xA5);
        Picture wide(c.width, c.height, c.padding, 0xA5);
        ConvertBgraToYuv420(bgra.data(), stride, c.width, c.height, c.hd, narrow.planes(), VectorLanes::Sse2);
        ConvertBgraToYuv420(bgra.data(), stride, c.width, c.height, c.hd, wide.planes(), VectorLanes::Widest);
        EXPECT_EQ(LargestDifference(wide.y, narrow.y), 0);
        EXPECT_EQ(LargestDifference(wide.u, narrow.u), 0);
        EXPECT_EQ(LargestDifference(wide.v, narrow.v), 0);
    }
}

} // namespace
