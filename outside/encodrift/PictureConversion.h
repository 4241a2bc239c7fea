// A composed picture (32-bit BGRA, alpha ignored) as planar YUV 4:2:0 of limited range, with the BT.601 or the
// BT.709 colour model: luma per pixel; chroma of each pair of columns summed, then filtered down over four rows
// with the weights 1, 3, 3, 1, the edge rows and the last column repeated. That is the bilinear conversion the
// FFmpeg scaling library makes, to within a level of each sample, in one pass over the picture, in vector lanes
// four pixels wide (eight on a processor with AVX2), and without its demand for aligned rows.
#pragma once

#include <platform/base/Processor.h>

#include <cstddef>
#include <cstdint>

struct YuvPlanes {
    uint8_t* data[3]; // Y, U, V
    int linesize[3];  // bytes from one row to the next, per plane
};

// Converts the `width` x `height` picture at `bgra` (rows `stride` bytes apart) into `planes`, whose chroma planes
// hold (width + 1) / 2 x (height + 1) / 2 samples. `hd_colours` picks BT.709, else BT.601; `lanes` the widest vector
// lanes it may use.
void ConvertBgraToYuv420(const uint8_t* bgra, ptrdiff_t stride, int width, int height, bool hd_colours,
                         const YuvPlanes& planes, VectorLanes lanes = VectorLanes::Widest);
