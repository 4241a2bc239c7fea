// The picture filter library's interface: the filter row, the two callbacks and the exports.
//
// The engine and the picture editor each load "Tintmill.dll" (libTintmill.so in the program folder), bind
// GetTintmillCount and GetTintmillInfo by name and copy the rows field by field. Rows 0, 1 and 6 are fixed by
// the editors (brightness and contrast, colour with saturation, negative); the order is the catalogue's
// identity because projects store row numbers, so rows are only ever appended.
//
// The pixel view. Both callers hand Apply a CBitMapEx: the engine its frame or picture bitmap as it is; the
// picture editor wraps its image handle's pixels in a CBitMapEx that does not own them
// (CBitMapEx::Instance(width, height, PixelFormat32bppARGB, stride, bits)), which costs no copy. A filter
// reads only Bits(), Width(), Height() and Stride() of that object: rows top-down, 4 bytes per pixel in the
// order B, G, R, A. It changes B, G and R in place and never the alpha byte, never the size, never any byte
// outside width x 4 of each of the height rows, and never touches the object's GDI+ objects. So one callback
// type serves both callers, the editor's straight-alpha ARGB images and the engine's RGB frames (alpha 0xFF)
// alike. CBitMapEx was chosen over a separate {bits, width, height, stride} record because the engine's
// callback type is already fixed to it and the editor needs only a one-line wrapper.
//
// Parameters. FilterParams holds a count and up to four values. Parameter k takes Value[k] when k is below
// the count (taken as 0 to 4) and Value[k], compared unsigned, is below 100; otherwise it is absent and
// takes the filter's default. So the engine's blocks (count 4, the FilterRec's four values) and the editor's
// (count lowered for each value of 100 or more) mean the same, and -1 or 100 ask for the default.
//
// Threads: the callbacks keep no state; any thread may run them, on separate bitmaps at once.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>

// The parameter block both callers fill: Count (the engine always 4), then the values Param0 to Param3.
struct FilterParams {
    int32_t Count;
    int32_t Value[4];
};
static_assert(sizeof(FilterParams) == 20);

// Filters `bitmap` in place by the row's rule (see the pixel view above). A null bitmap, one without pixels or
// a null block (all defaults) is accepted; nothing outside the picture is written.
typedef void (*FilterApplyFn)(CBitMapEx* bitmap, const FilterParams* params);

// *count = the number of parameters (0 to 4); description[k] = the top of parameter k's range, whose bottom is
// always 0 (100 for each parameter: a value there counts as absent, so the top of a slider means the
// default), 0 beyond the count; values[k + 1] = parameter k's default (0 beyond the count); values[0] is not
// written. Any of the three may be null.
typedef void (*FilterParamInfoFn)(int32_t* count, int32_t description[4], int32_t values[5]);

// One catalogue row. The callbacks are native pointers: name at 0, Apply at 128 and ParamInfo at 136 on
// x86-64, so callers copy the row field by field and take its size from sizeof.
struct PictureFilterInfo {
    char16_t Name[64]; // zero-terminated, zero-padded
    FilterApplyFn Apply;
    FilterParamInfoFn ParamInfo;
};

extern "C" {
// The number of rows.
TOVARI_EXPORT int32_t GetTintmillCount();
// The row at `index`, or null from GetTintmillCount() on. Rows are constant and live as long as the library.
TOVARI_EXPORT const PictureFilterInfo* GetTintmillInfo(uint32_t index);
}
