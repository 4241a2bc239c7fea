// What the filters of this library share: the pixel view, parameter resolution, the filter record behind each
// row and the integer helpers whose rounding every rule is written in.
#pragma once

#include <outside/tintmill/Tintmill.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tintmill {

// The pixels of a CBitMapEx as the filters see them; empty when there is nothing to filter.
struct PixelView {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;

    bool Empty() const { return bits == nullptr; }
    uint8_t* Row(int32_t y) const { return bits + int64_t(y) * stride; }
    uint8_t* Pixel(int32_t x, int32_t y) const { return Row(y) + int64_t(x) * 4; }
};

PixelView ViewOf(CBitMapEx* bitmap);

// The four resolved parameter values of one call (absent ones replaced by their defaults).
struct FilterValues {
    int32_t value[4] = {};
};

// A filter: its parameter count and defaults, and its rule over a non-empty view.
struct FilterSpec {
    int32_t count;
    int32_t defaults[4];
    void (*run)(const PixelView& view, const FilterValues& values);
};

FilterValues Resolve(const FilterSpec& filter, const FilterParams* params);

// The row callbacks made from a filter record.
template<const FilterSpec& filter>
void Apply(CBitMapEx* bitmap, const FilterParams* params)
{
    const PixelView view = ViewOf(bitmap);
    if (!view.Empty())
        filter.run(view, Resolve(filter, params));
}

template<const FilterSpec& filter>
void ParamInfo(int32_t* count, int32_t description[4], int32_t values[5])
{
    if (count)
        *count = filter.count;
    for (int32_t k = 0; k < 4; ++k) {
        if (description)
            description[k] = k < filter.count ? 100 : 0;
        if (values)
            values[k + 1] = k < filter.count ? filter.defaults[k] : 0;
    }
}

// Byte order of a pixel.
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;

inline uint8_t Clamp255(int64_t value)
{
    return uint8_t(std::clamp<int64_t>(value, 0, 255));
}

// Division rounding towards minus infinity, for rules over signed differences.
inline int64_t FloorDiv(int64_t numerator, int64_t denominator)
{
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

// numerator / denominator rounded to nearest, halves upwards (denominator > 0).
inline int64_t RoundDiv(int64_t numerator, int64_t denominator)
{
    return FloorDiv(2 * numerator + denominator, 2 * denominator);
}

// Luma of a pixel: (77 R + 150 G + 29 B + 128) / 256, truncated; the weights add up to 256.
inline int32_t Luma(const uint8_t* pixel)
{
    return (77 * pixel[kRed] + 150 * pixel[kGreen] + 29 * pixel[kBlue] + 128) >> 8;
}

// (a (100 - weight) + b weight + 50) / 100: a at weight 0, b at weight 100.
inline uint8_t Mix(int32_t a, int32_t b, int32_t weight)
{
    return uint8_t((a * (100 - weight) + b * weight + 50) / 100);
}

// f(pixel) for every pixel of the view; f changes B, G, R through the pointer and leaves byte 3 alone.
template<typename PixelRule>
void ForEachPixel(const PixelView& view, PixelRule rule)
{
    for (int32_t y = 0; y < view.height; ++y) {
        uint8_t* pixel = view.Row(y);
        for (int32_t x = 0; x < view.width; ++x, pixel += 4)
            rule(pixel);
    }
}

// The same with the pixel's position.
template<typename PixelRule>
void ForEachPixelAt(const PixelView& view, PixelRule rule)
{
    for (int32_t y = 0; y < view.height; ++y) {
        uint8_t* pixel = view.Row(y);
        for (int32_t x = 0; x < view.width; ++x, pixel += 4)
            rule(pixel, x, y);
    }
}

// The pixels as they were before a filter that reads neighbours writes, packed (width x 4 per row).
class Snapshot {
public:
    explicit Snapshot(const PixelView& view);
    // The pixel at (x, y), coordinates clamped into the picture (edges repeat).
    const uint8_t* At(int32_t x, int32_t y) const;

private:
    std::vector<uint8_t> m_bytes;
    int32_t m_width;
    int32_t m_height;
};

// The tone curve of brightness and contrast, shared by "Brightness and Contrast" and "Color".
struct ToneTable {
    uint8_t level[256];
};
ToneTable MakeToneTable(int32_t brightness, int32_t contrast);

// The sepia tone of a pixel: its luma L as (R, G, B) = (L + 40, L + 20, L - 20), clamped.
void SepiaTone(const uint8_t* pixel, uint8_t tone[3]);

// The vignette's darkening at each position of a picture, in 256ths, for a strength of 0 to 100.
class VignetteShape {
public:
    VignetteShape(int32_t width, int32_t height, int32_t strength);
    // Scales B, G, R of the pixel at (x, y) by (256 - darkening) / 256, rounded.
    void Darken(uint8_t* pixel, int32_t x, int32_t y) const;

private:
    std::vector<int32_t> m_column;
    std::vector<int32_t> m_row;
    int32_t m_strength;
};

// The filters, one per row, each defined beside its rule.
extern const FilterSpec kBrightnessContrast;
extern const FilterSpec kColor;
extern const FilterSpec kSepia;
extern const FilterSpec kBlur;
extern const FilterSpec kSharpen;
extern const FilterSpec kEmboss;
extern const FilterSpec kNegative;
extern const FilterSpec kMosaic;
extern const FilterSpec kPosterize;
extern const FilterSpec kVignette;
extern const FilterSpec kOldPhoto;
extern const FilterSpec kHue;
extern const FilterSpec kColorBalance;

} // namespace tintmill
