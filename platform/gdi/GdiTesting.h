// The test seams of the GDI layer: a trace of the drawing calls, and faces with fixed metrics whose glyphs are
// plain boxes, so that text layout can be checked to the pixel. Only tests (through the GUI test kit) use them.
#pragma once

#include <platform/gdi/Gdi.h>

#include <functional>
#include <string>
#include <vector>

enum class DcTraceKind { Invalid, Text, Polygon, Line };

// One drawing call in device coordinates. Text: the top-left corner of the text's cell after alignment and
// turning, the escapement in tenths of a degree, and the text. Polygon: its points. Line: from and to.
struct DcTraceEntry {
    DcTraceKind kind = DcTraceKind::Invalid;
    HDC hdc = nullptr;
    std::u16string text;
    POINT origin{0, 0};
    int escapement = 0;
    std::vector<POINT> points;
};

// Replaces the trace (an empty function stops it). The trace is called on the drawing thread.
TOVARI_EXPORT void SetDcTraceForTesting(std::function<void(const DcTraceEntry&)> trace);

// A face whose every character advances `advance` pixels (a space too) and whose cell is `ascent` + `descent`
// high, whatever the height asked; a glyph's ink is the box from its left edge to one pixel short of the next
// character, from one pixel under the cell's top to the baseline. Registering a face again replaces it.
struct FixedMetricsFace {
    std::u16string name;
    int advance = 0;
    int ascent = 0;
    int descent = 0;
};
TOVARI_EXPORT void RegisterFixedMetricsFace(const FixedMetricsFace& face);
