// The subpicture of a DVD menu for spumux: three pictures (at rest, highlighted, selected) drawn from the
// engine's button plane and palette, and the spumux document that names them with the buttons.
#pragma once

#include <platform/win32/Types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SpuButton {
    int m_X0;
    int m_Y0;
    int m_X1;
    int m_Y1;
};

// "x0*y0-x1*y1" as the engine writes it after -b; null for anything else, or an empty rectangle.
std::optional<SpuButton> ParseSpuButton(const std::string& text);

// The straight-alpha colour (0xAARRGGBB) of plane value `value` in picture `picture` (0 rest, 1 highlight,
// 2 select): palette entry 4 x picture + value; values above 3 are transparent.
uint32_t SpuColour(const std::array<uint32_t, 12>& palette, int picture, BYTE value);

// Writes "normal.png", "highlight.png" and "select.png" of the width x height plane into `folder`.
bool WriteSpuPictures(const BYTE* plane, int width, int height, const std::array<uint32_t, 12>& palette,
                      const std::string& folder, std::string& error);

// The spumux document: one forced subpicture from the start, naming the three pictures in `folder`, with one
// button per rectangle.
std::string SpumuxDocument(const std::string& folder, const std::vector<SpuButton>& buttons);
