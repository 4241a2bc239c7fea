#include <outside/quorrel/MediaSubtype.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TEST(MediaSubtype, KnowsTheRgbSubtypesTheirFormatsAndSizes)
{
    struct Case {
        const char* name;
        const GUID* subtype;
        BOOL rgb;
        BOOL alpha;
        Gdiplus::PixelFormat format;
        int bytes;
        HRESULT accepted;
    };
    const Case cases[] = {
        {"RGB32", &MEDIASUBTYPE_RGB32, TRUE, FALSE, Gdiplus::PixelFormat32bppRGB, 4, S_OK},
        {"ARGB32", &MEDIASUBTYPE_ARGB32, TRUE, TRUE, Gdiplus::PixelFormat32bppARGB, 4, S_OK},
        {"RGB24", &MEDIASUBTYPE_RGB24, TRUE, FALSE, Gdiplus::PixelFormat24bppRGB, 3, S_OK},
        {"RGB565", &MEDIASUBTYPE_RGB565, TRUE, FALSE, Gdiplus::PixelFormat16bppRGB565, 2, S_OK},
        {"RGB555", &MEDIASUBTYPE_RGB555, TRUE, FALSE, Gdiplus::PixelFormat16bppRGB555, 2, S_OK},
        {"YUY2", &MEDIASUBTYPE_YUY2, FALSE, FALSE, Gdiplus::PixelFormatUndefined, 0, S_OK},
        {"IYUV", &MEDIASUBTYPE_IYUV, FALSE, FALSE, Gdiplus::PixelFormatUndefined, 0, S_OK},
        {"PCM", &MEDIASUBTYPE_PCM, FALSE, FALSE, Gdiplus::PixelFormatUndefined, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"none", &GUID_NULL, FALSE, FALSE, Gdiplus::PixelFormatUndefined, 0, VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRgbFormat(*c.subtype), c.rgb);
        EXPECT_EQ(IsAlpbaFormat(*c.subtype), c.alpha);
        EXPECT_EQ(GetFormatGdiPlusFormat(*c.subtype), c.format);
        EXPECT_EQ(GetFormatGdiPlusBytes(*c.subtype), c.bytes);
        EXPECT_EQ(CheckVideoAcceptFormat(*c.subtype), c.accepted);
        EXPECT_EQ(GetYuv2RgbFunction(*c.subtype) != nullptr, !c.rgb && c.accepted == S_OK);
    }
}

// A frame of luma and chroma samples spread over the whole studio range and beyond it.
struct YuvFrame {
    int width;
    int height;
    bool vertical_chroma; // 4:2:0: one chroma row for two luma rows
    std::vector<BYTE> y, u, v;

    YuvFrame(int w, int h, bool subsampled_rows) : width(w), height(h), vertical_chroma(subsampled_rows)
    {
        std::srand(7);
        y.resize(static_cast<size_t>(w) * h);
        for (BYTE& sample : y)
            sample = static_cast<BYTE>(std::rand() % 256);
        u.resize(static_cast<size_t>(chromaWidth()) * chromaRows());
        v.resize(u.size());
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<BYTE>(std::rand() % 256);
            v[i] = static_cast<BYTE>(std::rand() % 256);
        }
    }
    int chromaWidth() const { return (width + 1) / 2; }
    int chromaRows() const { return vertical_chroma ? (height + 1) / 2 : height; }
    size_t chromaAt(int x, int row) const
    {
        return static_cast<size_t>(vertical_chroma ? row / 2 : row) * chromaWidth() + x / 2;
    }
};

std::vector<BYTE> packed(const YuvFrame& frame, int y0, int u, int y1, int v)
{
    std::vector<BYTE> bytes(static_cast<size_t>(frame.chromaWidth()) * 4 * frame.height, 16);
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; x += 2) {
            BYTE* out = &bytes[(static_cast<size_t>(row) * frame.chromaWidth() + x / 2) * 4];
            out[y0] = frame.y[static_cast<size_t>(row) * frame.width + x];
            if (x + 1 < frame.width)
                out[y1] = frame.y[static_cast<size_t>(row) * frame.width + x + 1];
            out[u] = frame.u[frame.chromaAt(x, row)];
            out[v] = frame.v[frame.chromaAt(x, row)];
        }
    }
    return bytes;
}

std::vector<BYTE> planar(const YuvFrame& frame, bool v_first)
{
    std::vector<BYTE> bytes = frame.y;
    const std::vector<BYTE>& first = v_first ? frame.v : frame.u;
    const std::vector<BYTE>& second = v_first ? frame.u : frame.v;
    bytes.insert(bytes.end(), first.begin(), first.end());
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

std::vector<BYTE> interleaved(const YuvFrame& frame)
{
    std::vector<BYTE> bytes = frame.y;
    for (size_t i = 0; i < frame.u.size(); ++i) {
        bytes.push_back(frame.u[i]);
        bytes.push_back(frame.v[i]);
    }
    return bytes;
}

// B, G, R of one pixel by the BT.601 studio-range formulas in floating point.
void reference(int y, int u, int v, double bgr[3])
{
    const double luma = 1.164 * (y - 16);
    bgr[0] = std::clamp(luma + 2.018 * (u - 128), 0.0, 255.0);
    bgr[1] = std::clamp(luma - 0.813 * (v - 128) - 0.391 * (u - 128), 0.0, 255.0);
    bgr[2] = std::clamp(luma + 1.596 * (v - 128), 0.0, 255.0);
}

TEST(MediaSubtype, YuvConvertersMatchTheBt601FormulasWithinTwo)
{
    struct Case {
        const char* name;
        const GUID* subtype;
        bool vertical_chroma;
        std::vector<BYTE> (*pack)(const YuvFrame&);
    };
    const Case cases[] = {
        {"YUY2", &MEDIASUBTYPE_YUY2, false, [](const YuvFrame& f) { return packed(f, 0, 1, 2, 3); }},
        {"UYVY", &MEDIASUBTYPE_UYVY, false, [](const YuvFrame& f) { return packed(f, 1, 0, 3, 2); }},
        {"YV12", &MEDIASUBTYPE_YV12, true, [](const YuvFrame& f) { return planar(f, true); }},
        {"I420", &MEDIASUBTYPE_I420, true, [](const YuvFrame& f) { return planar(f, false); }},
        {"NV12", &MEDIASUBTYPE_NV12, true, interleaved},
    };
    for (const Case& c : cases) {
        for (const auto& [width, height] : {std::pair{16, 8}, std::pair{7, 5}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + "x" + std::to_string(height));
            const YuvFrame frame(width, height, c.vertical_chroma);
            const std::vector<BYTE> source = c.pack(frame);
            std::vector<BYTE> target(static_cast<size_t>(width) * height * 4 + 4, 0x5A);
            GetYuv2RgbFunction (*c.subtype)(target.data(), source.data(), width, height);

            int worst = 0;
            for (int row = 0; row < height; ++row) {
                for (int x = 0; x < width; ++x) {
                    const size_t at = static_cast<size_t>(row) * width + x;
                    double bgr[3];
                    reference(frame.y[at], frame.u[frame.chromaAt(x, row)], frame.v[frame.chromaAt(x, row)], bgr);
                    for (int channel = 0; channel < 3; ++channel)
                        worst = std::max(
                            worst, static_cast<int>(std::lround(std::abs(target[at * 4 + channel] - bgr[channel]))));
                    EXPECT_EQ(target[at * 4 + 3], 0xFF);
                }
            }
            EXPECT_LE(worst, 2);
            EXPECT_EQ(target[static_cast<size_t>(width) * height * 4], 0x5A) << "nothing written past the frame";
        }
    }
}

} // namespace
