// FrameResampler: an opaque picture, or a part of it, scaled over a whole frame in one pass, as a smooth Stretch
// draws it (bilinear, pixel centres mapped onto pixel centres, edge pixels repeated), but with a separable filter
// of our own: per target row at most two source rows are blended down (a byte loop the compiler vectorises, or 32
// bytes at a time on a processor with AVX2, 64 with AVX512BW), then two pixels of that row across, four target pixels
// at a time in vector lanes (eight with AVX2, gathered by one permutation with AVX512BW). A frame-sized draw through
// the raster engine is split over the engine's own pool and waited for on every frame; this one runs on the caller's
// thread, in bands of rows a caller may also hand to threads of its own.
//
// Results differ from the raster engine's by rounding, in any channel: at most a level for a whole picture over
// an opaque frame, two for a part at fractional offsets, three into a bitmap with alpha.
//
// Threads: one object per thread; Resample only reads the source and writes the target's rows of its band.
#pragma once

#include <outside/quorrel/CBitMapEx.h>
#include <platform/base/Processor.h>

#include <cstdint>
#include <vector>

class TOVARI_EXPORT FrameResampler {
public:
    // `lanes`: the widest vector lanes the blends down and across may use.
    explicit FrameResampler(VectorLanes lanes = VectorLanes::Widest);

    // Whether Resample draws what target.Stretch(source) would with the interpolation mode `mode` (a
    // g_interpolationMode): 32-bit bitmaps, a smooth mode, an opaque source, and no reduction near or below 2/3
    // on either axis in a mode that averages the source down first (high quality, bicubic); a bilinear draw
    // blends two pixels each way at any scale, as this one does.
    static bool Takes(const CBitMapEx& target, const CBitMapEx& source, int mode);
    // The same for the part (x, y, w, h in source pixels, inside the source) over the whole target; only the
    // pixels the part's taps read need be opaque.
    static bool Takes(const CBitMapEx& target, const CBitMapEx& source, const Gdiplus::RectF& part, int mode);
    // The same for a source the caller knows to be opaque everywhere (Opaque said so, and nothing wrote its pixels
    // since): its pixels are not read again, which for a photo drawn on every frame costs nearly as much as the draw.
    static bool Takes(const CBitMapEx& target, const CBitMapEx& source, const Gdiplus::RectF& part, int mode,
                      bool source_opaque);
    // Whether every pixel of the picture is opaque (an RGB picture always is); false without pixels.
    static bool Opaque(const CBitMapEx& source);

    // The whole of source over the whole of target; WrongState when either has no pixels, InvalidParameter when
    // one is not 32-bit or the part reaches outside the source. Every pixel drawn is opaque, as the source.
    Gdiplus::Status Resample(CBitMapEx& target, const CBitMapEx& source);
    // The whole of source over the whole of target as target.Stretch(source) draws it in the mode `mode`: by
    // Resample where Takes says it draws the same, else by the raster engine.
    Gdiplus::Status Stretch(CBitMapEx& target, CBitMapEx& source, int mode);
    // Only target rows [first_row, end_row), clamped to the target: a band. Bands of one frame may run on
    // separate threads, each with its own FrameResampler.
    Gdiplus::Status Resample(CBitMapEx& target, const CBitMapEx& source, INT first_row, INT end_row);
    Gdiplus::Status Resample(CBitMapEx& target, const CBitMapEx& source, const Gdiplus::RectF& part, INT first_row,
                             INT end_row);

private:
    // The two source pixels (or rows) a target pixel (or row) blends and the weight of the second, 0 to 256.
    struct Tap {
        INT first;
        INT second;
        uint16_t weight;
    };
    // What the taps were made for.
    struct Layout {
        INT sourceWidth = 0, sourceHeight = 0, targetWidth = 0, targetHeight = 0;
        Gdiplus::REAL x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Layout&) const = default;
    };
    static std::vector<Tap> Taps(Gdiplus::REAL offset, Gdiplus::REAL size, INT source_size, INT target_size);
    void Prepare(const CBitMapEx& target, const CBitMapEx& source, const Gdiplus::RectF& part);
    // A source row (or two blended down) blended across into one target row's bytes.
    void BlendAcross(const uint32_t* pixels, uint8_t* out);
    // The leading columns of BlendAcross eight at a time from column `from`, on a processor with AVX2; returns the
    // column it stopped at.
    size_t BlendEightAcross(const uint32_t* pixels, uint8_t* out, size_t from) const;
    // The leading columns whose eight pixel pairs lie within one row's 32 pixels, eight at a time, on a processor with
    // AVX512BW; returns how many it did.
    size_t BlendEightAcrossAvx512(const uint32_t* pixels, uint8_t* out) const;

    bool m_wideLanes;

    Layout m_layout;
    std::vector<Tap> m_columns;
    size_t m_adjacentTaps = 0; // the leading columns whose two pixels are neighbours
    std::vector<Tap> m_rows;
    // Per target byte: 128 times the weight of the right-hand pixel, so four pixels blend across in one step.
    std::vector<uint16_t> m_byteWeights;
    // Per step of eight columns taken by BlendEightAcrossAvx512: the first pixel of the 32 it loads, and where in them
    // its eight left pixels lie, then its eight right ones.
    std::vector<int32_t> m_stepFirst;
    std::vector<int32_t> m_stepPairs;
    std::vector<uint32_t> m_blendedRow;
};
