/*
 * Paints a landscape pixel by pixel from a row of the table and saves it as a JPEG file. Positions
 * are fractions of the picture with y growing downwards, so the same row serves any size. Above
 * the horizon a pixel takes the colour of sky, sun or hills; below it, the colour of the mirrored
 * point above, blended with the water's. Colours stay in floating point through all the blends and
 * become whole channels only when stored.
 */
#include "DemoPictures.h"

#include <outside/quorrel/CBitMapEx.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Channels run from 0 to 255, with fractions kept between blends.
struct Rgb {
    double r, g, b;
};

// The horizon must lie strictly between 0 and 1, because the painting divides by it and by 1 minus
// it.
struct Landscape {
    const char* name;
    Rgb skyTop, skyHorizon, sun, hillNear, hillFar, water;
    double sunX, sunY, sunRadius; // fractions of the width and height
    double horizon;               // where the water starts, a fraction of the height
};

// clang-format off
constexpr Landscape kLandscapes[kDemoPictureCount] = {
    {"Dawn", {40, 50, 110}, {250, 160, 120}, {255, 230, 170}, {40, 40, 60}, {110, 90, 120}, {70, 80, 130}, 0.3, 0.62, 0.07, 0.72},
    {"Noon", {40, 110, 220}, {170, 210, 250}, {255, 255, 230}, {40, 110, 50}, {90, 150, 110}, {40, 100, 170}, 0.7, 0.18, 0.05, 0.75},
    {"Dusk", {60, 30, 80}, {250, 120, 60}, {255, 200, 100}, {30, 20, 40}, {90, 50, 70}, {120, 60, 70}, 0.55, 0.6, 0.09, 0.7},
    {"Night", {5, 10, 30}, {30, 40, 80}, {230, 230, 240}, {10, 15, 25}, {30, 35, 60}, {15, 20, 45}, 0.8, 0.2, 0.04, 0.78},
    {"Desert", {80, 150, 230}, {240, 220, 180}, {255, 250, 220}, {200, 140, 70}, {220, 180, 120}, {210, 170, 110}, 0.2, 0.2, 0.05, 0.8},
    {"Lake", {90, 160, 210}, {200, 230, 240}, {255, 255, 240}, {30, 80, 60}, {70, 120, 110}, {50, 120, 140}, 0.45, 0.25, 0.05, 0.62},
    {"Snow", {120, 150, 200}, {230, 235, 245}, {255, 250, 240}, {230, 235, 245}, {170, 180, 210}, {140, 160, 190}, 0.75, 0.3, 0.05, 0.8},
    {"Autumn", {70, 120, 190}, {230, 200, 160}, {255, 240, 200}, {150, 60, 20}, {190, 120, 50}, {90, 90, 110}, 0.35, 0.3, 0.06, 0.74},
};
// clang-format on

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    // The sun's glow passes values up to 1.35; without the clamp the blend would overshoot the sky
    // colour.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t pixel(const Rgb& c)
{
    // Clamped before the cast, since converting a negative double to an unsigned type is
    // undefined.
    const auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
    // Opaque alpha goes in the top byte: {5, 10, 30} becomes 0xFF050A1E.
    return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// The height of a ridge at x (fractions), from a few sines.
double ridge(double x, double base, double amplitude, double phase)
{
    // The weights add up to 1, so the ridge stays within `amplitude` of `base`: base 0.64 and
    // amplitude 0.06 keep it between 0.58 and 0.70.
    return base - amplitude * (0.6 * std::sin(6.0 * x + phase) + 0.3 * std::sin(17.0 * x + 2 * phase) +
                               0.1 * std::sin(41.0 * x + 3 * phase));
}

// The colour of the landscape above the water at (x, y), fractions of the picture.
Rgb land(const Landscape& l, double x, double y, double aspect)
{
    Rgb c = mix(l.skyTop, l.skyHorizon, y / l.horizon);
    // Scaling by the aspect measures dx in picture heights like dy, which keeps the sun round; d
    // then counts sun radii.
    const double dx = (x - l.sunX) * aspect;
    const double dy = y - l.sunY;
    const double d = std::sqrt(dx * dx + dy * dy) / l.sunRadius;
    // The glow starts at 35% sky at the disc's edge and is plain sky from d = 2.3 on.
    if (d < 1.0)
        c = l.sun;
    else if (d < 3.0)
        c = mix(l.sun, c, (d - 1.0) / 2.0 + 0.35);
    // Painted back to front: far hills cover sky and sun, and the near ridge, tested last, covers
    // both.
    if (y > ridge(x, l.horizon - 0.08, 0.06, 1.3))
        c = mix(l.hillFar, l.skyHorizon, 0.25);
    if (y > ridge(x, l.horizon - 0.01, 0.05, 4.1))
        c = l.hillNear;
    return c;
}

} // namespace

const char* DemoPictureName(int index)
{
    // Wraps past the end, so 8 names the first landscape again; the index must not be negative.
    return kLandscapes[index % kDemoPictureCount].name;
}

Result<void> WriteDemoPicture(int index, int width, int height, const std::string& file)
{
    const Landscape& l = kLandscapes[index % kDemoPictureCount];
    CBitMapEx picture;
    if (const Gdiplus::Status status = picture.Instance(width, height, Gdiplus::PixelFormat32bppARGB);
        status != Gdiplus::Ok)
        return Error("paint", file,
                     "no memory for a picture of " + std::to_string(width) + "x" + std::to_string(height), status);
    // The cast comes first, as whole-number division would turn 1920/1080 into 1.
    const double aspect = static_cast<double>(width) / height;
    for (int py = 0; py < height; ++py) {
        // Rows are found by the stride, which is in bytes, so the offset is added before the cast
        // to pixels.
        auto* row = reinterpret_cast<uint32_t*>(picture.Bits() + static_cast<size_t>(py) * picture.Stride());
        // Samples the pixel's centre, which keeps y strictly between 0 and 1.
        const double y = (py + 0.5) / height;
        for (int px = 0; px < width; ++px) {
            const double x = (px + 0.5) / width;
            Rgb c;
            if (y < l.horizon) {
                c = land(l, x, y, aspect);
            } else {
                // The water mirrors the land, darker and rippled further down.
                const double depth = (y - l.horizon) / (1.0 - l.horizon);
                // Shifts a whole row sideways, by at most 0.0012 of the width at the horizon and
                // 0.0052 at the bottom, about 10 pixels of 1920.
                const double ripple = 0.004 * std::sin(y * 900.0) * (0.3 + depth);
                // With the horizon at 0.72, y = 0.80 shows the land at 0.64; the water's share
                // grows from 35% to 75% downwards.
                c = mix(land(l, x + ripple, 2 * l.horizon - y, aspect), l.water, 0.35 + 0.4 * depth);
            }
            row[px] = pixel(c);
        }
    }
    if (const Gdiplus::Status status = picture.SaveToJpegFile(ToUtf16(file).c_str()); status != Gdiplus::Ok)
        return Error("write", file, "the picture could not be saved", status);
    return {};
}
