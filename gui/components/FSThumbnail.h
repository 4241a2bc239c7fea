// The photo view's thumbnail cells: their size by ThumbnailSize, and drawing one picture file into a cell.
// Drawing reads only the file and the style it is given, so a worker thread may do it while the GUI goes on;
// the build events are the one way out, and their caller decides on which thread they run.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <cstdint>
#include <functional>
#include <vector>

class TCanvas;

// The enumerators live in a namespace of this unit, as the track bar's thumb styles live in theirs: both units name
// one of them tsCustom, and a file that includes both says which it means (Fsthumbnail::tsCustom); every other
// name reads unqualified as before.
namespace Fsthumbnail {
enum TThumbnailSize { ts40x30, ts80x60, ts120x90, ts160x120, ts320x240, tsCustom };
} // namespace Fsthumbnail
using namespace Fsthumbnail;

// The cell of a size (square, whatever the names say; tsCustom takes the custom width and height); a border
// adds a pixel on every side.
TOVARI_EXPORT TPoint GetThumbSize(TThumbnailSize size, bool border, int custom_width = 0, int custom_height = 0);

struct ThumbCellStyle {
    TThumbnailSize size = ts40x30;
    int width = 42; // the cell, border included
    int height = 42;
    bool border = true;
    COLORREF borderColor = 15652042;
    COLORREF viewColor = 0xFFFFFF; // frames the cell handed to the before-build event
    TRect margins;                 // inside the border: Left and Top added, Right and Bottom taken off
    int quality = 0;               // the interpolation mode, 0 to 7
};

struct ThumbCell {
    bool loadFailed = false; // missing, unreadable or no picture
    bool drawn = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB rows, top first
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Hooks around the drawing of one cell, both on the canvas of the cell being drawn. `before` gets the cell
// inside a frame in viewColor and may change the rectangle the picture goes into and turn the default
// background off; `after` gets the cell inside its border. Either may be empty.
struct ThumbBuildEvents {
    std::function<void(TCanvas* canvas, TRect& rect, bool& default_draw)> before;
    std::function<void(TCanvas* canvas, const TRect& rect)> after;
};

// The cell's background (white, inside a border in borderColor) with the picture of `file_name` fitted into
// it, keeping its shape; cells up to 160 pixels draw a scaled decode of the picture. The picture loads as
// TPicture does, by its extension. A missing file or one that cannot be read or decoded gives the background
// alone with loadFailed set; a file another process holds locked gives nothing drawn and no failure (it is
// tried again later). `file_name` empty: the empty cell, built with the events.
TOVARI_EXPORT ThumbCell BuildThumbnailCell(const String& file_name, const ThumbCellStyle& style,
                                           const ThumbBuildEvents& events = {});
