// Error diffusion for the GIF quantizer: the serpentine Stucki kernel over three rows of integer errors per
// colour component. Rows carry two spare entries at each end, so the kernel needs no bounds checks.
#pragma once

#include <platform/win32/Types.h>

#include <array>
#include <cstdint>
#include <vector>

// Maps an adjusted colour to a palette index and that palette entry's components.
class TOVARI_EXPORT TColorLookup {
public:
    virtual ~TColorLookup() = default;
    virtual int Lookup(int red, int green, int blue, int& palette_red, int& palette_green, int& palette_blue) = 0;
};

class TOVARI_EXPORT TStuckiDitherer {
public:
    static constexpr int kDivisor = 42;

    TStuckiDitherer(TColorLookup& lookup, int width);

    // The palette index of the pixel at the current x, which then moves one step in the scan direction.
    int Dither(int red, int green, int blue);
    // Rotates the error rows and reverses the direction for the next row.
    void NextLine();

    int Direction() const { return m_direction; }
    int X() const { return m_x; }

private:
    enum Component { Red, Green, Blue };
    void ApplyError(Component component, int error);

    int m_direction = 1;
    int m_x = 0;
    TColorLookup& m_lookup;
    int m_width;
    // Per component: the current row, the next row and the row after, each width + 4 entries.
    std::array<std::array<std::vector<int32_t>, 3>, 3> m_rows;
    // The entry of the current x in every row.
    size_t m_cursor = 2;
};
