/*
 * Spreads the difference between each wanted colour and the palette colour chosen for it over
 * pixels not yet visited. Dither adds the stored error to its input, asks the lookup for an index
 * and lets ApplyError store the remainder. The caller makes exactly one Dither call per pixel of
 * the row, then calls NextLine; further calls would run the cursor off the rows.
 */
#include "Ditherer.h"

#include <algorithm>

TStuckiDitherer::TStuckiDitherer(TColorLookup& lookup, int width) : m_lookup(lookup), m_width(width)
{
    for (auto& component : m_rows) {
        for (auto& row : component)
            row.assign(static_cast<size_t>(width) + 4, 0);
    }
}

int TStuckiDitherer::Dither(int red, int green, int blue)
{
    constexpr int kHalf = kDivisor / 2;
    // A stored sum of 100 adds (100 + 21) / 42 = 2, while -100 adds -79 / 42 = -1.
    const auto adjust = [this](Component component, int value) {
        // Signed division truncates toward zero, as the stored rule does.
        return std::clamp((m_rows[component][0][m_cursor] + kHalf) / kDivisor + value, 0, 255);
    };
    const int adjusted_red = adjust(Red, red);
    const int adjusted_green = adjust(Green, green);
    const int adjusted_blue = adjust(Blue, blue);
    int palette_red = 0;
    int palette_green = 0;
    int palette_blue = 0;
    const int index =
        m_lookup.Lookup(adjusted_red, adjusted_green, adjusted_blue, palette_red, palette_green, palette_blue);
    // The error is taken from the clamped value, so whatever the clamp cut off is not carried on.
    ApplyError(Red, adjusted_red - palette_red);
    ApplyError(Green, adjusted_green - palette_green);
    ApplyError(Blue, adjusted_blue - palette_blue);
    m_cursor = static_cast<size_t>(static_cast<std::ptrdiff_t>(m_cursor) + m_direction);
    m_x += m_direction;
    return index;
}

void TStuckiDitherer::ApplyError(Component component, int error)
{
    if (error == 0)
        return;
    auto& rows = m_rows[component];
    // Multiplying by the direction mirrors the kernel on rows scanned leftwards.
    const auto at = [this](int offset) {
        return static_cast<size_t>(static_cast<std::ptrdiff_t>(m_cursor) + offset * m_direction);
    };
    // The Stucki weights, 42 in all, ahead of the pixel on its own row and around it on the next two.
    rows[0][at(1)] += 8 * error;
    rows[0][at(2)] += 4 * error;
    rows[1][at(-2)] += 2 * error;
    rows[1][at(-1)] += 4 * error;
    rows[1][at(0)] += 8 * error;
    rows[1][at(1)] += 4 * error;
    rows[1][at(2)] += 2 * error;
    rows[2][at(-2)] += 1 * error;
    rows[2][at(-1)] += 2 * error;
    rows[2][at(0)] += 4 * error;
    rows[2][at(1)] += 2 * error;
    rows[2][at(2)] += 1 * error;
}

void TStuckiDitherer::NextLine()
{
    for (auto& rows : m_rows) {
        // The finished row is cleared and rotated to the end, where it becomes the empty row two
        // below.
        std::fill(rows[0].begin(), rows[0].end(), 0);
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    }
    m_direction = -m_direction;
    m_x = m_direction > 0 ? 0 : m_width - 1;
    m_cursor = static_cast<size_t>(m_x) + 2;
}
