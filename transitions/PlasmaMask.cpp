/*
 * Fills a mask from a fixed wave pattern. Each pixel has a palette value that stays the same from
 * frame to frame; a ceiling that rises from 0 to 512 as frame nears total, less that value and
 * clamped to a byte, becomes the mask.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskTransitions.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct PlasmaTables {
    std::array<int32_t, 256> sine;
    std::array<int32_t, 256> cosine;
    std::array<uint8_t, 256> palette;
};

PlasmaTables BuildPlasmaTables()
{
    PlasmaTables tables{};
    for (int32_t i = 0; i < 256; ++i) {
        // A turn a little short of 2 pi: the stored patterns were made with this constant.
        const double angle = i * 6.2831852 * 0.00390625;
        // The sum can reach 256, which the & 255 wraps: cosine[0] is 128 + 128 and is stored as 0.
        tables.sine[i] = (128 + static_cast<int32_t>(128 * std::sin(angle))) & 255;
        tables.cosine[i] = (128 + static_cast<int32_t>(128 * std::cos(angle))) & 255;
    }
    // The palette runs through 13 control values in 16.16 steps of 3084, snapping near the controls.
    constexpr std::array<int32_t, 13> controls = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    for (int32_t entry = 0; entry < 255; ++entry) {
        const int32_t position = entry * 3084;
        const int32_t j = position >> 16;
        const int32_t k = std::min(j + 1, 12);
        const int32_t u = position & 65535;
        const int32_t w = 65536 - u;
        int32_t value;
        // Within half a step of a control its exact value is taken. Entry 30 falls between:
        // position 92520 gives j = 1 and w = 38552, so the value is 255 * 38552 >> 16 = 150.
        if (w < 1542)
            value = controls[k];
        else if (u < 1542)
            value = controls[j];
        else
            value = (controls[j] * w + controls[k] * u) >> 16;
        tables.palette[entry] = static_cast<uint8_t>(value);
    }
    // Replaces the 242 that the loop leaves in this entry, so it has to follow the loop.
    tables.palette[254] = 255;
    tables.palette[255] = 0;
    return tables;
}

const PlasmaTables& Plasma()
{
    // Built on the first call, then shared read-only.
    static const PlasmaTables tables = BuildPlasmaTables();
    return tables;
}

void DrawPlasma(MaskFrame& mask)
{
    const PlasmaTables& tables = Plasma();
    // Keeping 23 bits of the frame holds the product within 32 bits. Halfway the ceiling is 256,
    // so palette 0 gives 255 and palette 255 gives 1; at 512 every pixel reaches 255.
    const int32_t ceiling = static_cast<int32_t>(((static_cast<uint32_t>(mask.Frame()) & 0x7FFFFFu) * 512u) /
                                                 static_cast<uint32_t>(mask.Total()));
    for (int32_t y = 0; y < mask.Height(); ++y) {
        const int32_t a = tables.sine[y & 255];
        const int32_t b = tables.cosine[y & 255];
        uint8_t* row = mask.Row(y);
        for (int32_t x = 0; x < mask.Width(); ++x) {
            // The indices wrap at 256, so the pattern repeats every 256 pixels both ways.
            const int32_t value = ceiling - tables.palette[(b + tables.sine[(a + x) & 255]) & 255];
            row[x] = static_cast<uint8_t>(std::clamp(value, 0, 255));
        }
    }
}

} // namespace

void TransitionPlasma(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawPlasma(*mask);
}
