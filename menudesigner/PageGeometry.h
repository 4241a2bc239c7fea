// The arithmetic of menu pages: item sizes, thumbnail fitting, overlaps, resizing by handle, the layout
// presets and the placement of frame names. Pure functions, no pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle as the templates store it: x, y, width, height in page pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The size a picture item without a size of its own takes: 384 x 288 when the picture is wider than 384 or
// at least 289 high, else the picture's size.
Box PictureItemSize(int picture_width, int picture_height);

// Where the designer's preview stretches a thumbnail inside a frame picture of frame_width x frame_height
// (signed arithmetic, quotients truncated).
Box DesignerThumbnailBox(int frame_width, int frame_height, int thumb_width, int thumb_height);

// Where the page builder fits a thumbnail into a frame's inner box (the frame less 14 pixels each side),
// with unsigned 32-bit arithmetic.
Box BuilderThumbnailBox(const Box& frame, uint32_t thumb_width, uint32_t thumb_height);

// The overlap rule of frames and buttons: a top-left, bottom-left or top-right corner of either rectangle
// lies inside the other, edges included.
bool Overlaps(const Box& a, const Box& b);

// Whether a frame or button keeps the margin of page div 100 + 1 pixels from every page edge.
bool KeepsMargin(const Box& box, int page_width, int page_height);

// The font size a text takes from its height: height div (line breaks + 1) - 8, at least 4.
int FontSizeForHeight(int height, int line_breaks);

// Resizing by handle code 1 to 8 (corners keep `ratio` = width / height, edges change one side); dx and dy in
// page pixels; neither side ends below 10.
Box ResizeByHandle(const Box& box, int handle, int dx, int dy, float ratio);

// The layout presets.
constexpr int kPresetCount = 25;
std::u16string PresetName(int index);
// The frame rectangles of a preset in their order; empty for an index outside the table.
std::vector<Box> PresetBoxes(int index);

// Where a frame name of `name` goes once it measures `measured_width` x `measured_height`, by where it lay
// relative to its frame (the page builder's rule).
Box PlaceFrameName(const Box& name, const Box& frame, int measured_width, int measured_height, int page_width);

// One parent cut of a template folder: the text before the last '/' up to and including the '/' before that.
std::u16string CutParent(const std::u16string& folder);
