// FrameResampler: a whole opaque frame scaled to another frame's size in one pass, as a smooth Stretch of the
// whole source over the whole target draws it (bilinear, pixel centres mapped onto pixel centres, edge pixels
// repeated), but with a separable filter of our own: per target row at most two source rows are blended, then
// two pixels of that row per target pixel, in byte-wide loops the compiler vectorises. A frame-sized draw
// through the raster engine is split over the engine's own pool and waited for on every frame; this one runs
// on the caller's thread, in bands of rows a caller may also hand to threads of its own.
//
// Results differ from the raster engine's by rounding: at most a level in a channel.
//
// Threads: one object per thread; Resample only reads the source and writes the target's rows of its band.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>
#include <vector>

class TOVARI_EXPORT FrameResampler {
public:
    // Whether Resample draws what target.Stretch(source) would with the interpolation mode `mode` (a
    // g_interpolationMode): both bitmaps opaque 32-bit RGB, a smooth mode, and no reduction below 2/3 on either
    // axis (where a high-quality draw averages the source down first).
    static bool Takes(const CBitMapEx& target, const CBitMapEx& source, int mode);

    // The whole of source over the whole of target; WrongState when either has no pixels, InvalidParameter when
    // they are not both 32-bit RGB.
    Gdiplus::Status Resample(CBitMapEx& target, const CBitMapEx& source);
    // Only target rows [first_row, end_row), clamped to the target: a band. Bands of one frame may run on
    // separate threads, each with its own FrameResampler.
    Gdiplus::Status Resample(CBitMapEx& target, const CBitMapEx& source, INT first_row, INT end_row);

private:
    // The two source pixels (or rows) a target pixel (or row) blends and the weight of the second, 0 to 256.
    struct Tap {
        INT first;
        INT second;
        uint16_t weight;
    };
    static std::vector<Tap> Taps(INT source_size, INT target_size);
    void Prepare(const CBitMapEx& target, const CBitMapEx& source);

    INT m_sourceWidth = 0;
    INT m_sourceHeight = 0;
    INT m_targetWidth = 0;
    INT m_targetHeight = 0;
    std::vector<Tap> m_columns;
    std::vector<Tap> m_rows;
    // Per target byte: the weight of the right-hand pixel, so the horizontal blend is one loop over bytes.
    std::vector<uint16_t> m_byteWeights;
    std::vector<uint32_t> m_blendedRow;
    std::vector<uint32_t> m_left;
    std::vector<uint32_t> m_right;
};
