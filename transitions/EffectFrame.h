// One frame of a two-dimensional frame effect: the three bitmaps, the progress terms and the target's Graphics.
//
// Every two-dimensional effect draws into the target through its Graphics, so world transforms and clips apply
// to the copies of CBitMapEx; a failed GDI+ call leaves its status in that Graphics object and drawing goes on.
// The effects keep nothing between frames: the transform and the clip are put back to none before the frame
// ends, since the engine draws on the same Graphics afterwards.
#pragma once

#include <transitions/Wipewerk.h>

#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>
#include <cstring>

class EffectFrame {
public:
    // bitmaps: [0] target, [1] outgoing, [2] incoming.
    EffectFrame(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total);
    // Puts the target's transform and clip back to none.
    ~EffectFrame();
    EffectFrame(const EffectFrame&) = delete;
    EffectFrame& operator=(const EffectFrame&) = delete;

    // Whether the frame can be drawn: total >= 1, frame <= total, and three bitmaps of one size with pixels.
    // The engine never calls otherwise; another caller gets an untouched target.
    bool IsDrawable() const;

    CBitMapEx& Target() const { return m_bitmaps[0]; }
    CBitMapEx& Outgoing() const { return m_bitmaps[1]; }
    CBitMapEx& Incoming() const { return m_bitmaps[2]; }
    // The target's Graphics (never null once IsDrawable()).
    Gdiplus::Graphics& Graphics() const { return *m_graphics; }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // f, T and g = T - f: unsigned, as they enter the expressions.
    uint32_t Frame() const { return m_frame; }
    uint32_t Total() const { return m_total; }
    uint32_t Remaining() const { return m_total - m_frame; }
    // MulDiv(x, f, T) and MulDiv(x, g, T), rounded to nearest.
    int32_t MD(int32_t x) const;
    int32_t MG(int32_t x) const;

    // params[0] as a count of tiles per side, strips or bands: 0 (and anything below) counts as 1.
    int32_t Count() const;
    // params[1], the direction; effects that read it draw nothing (or only their base) outside 0 to 3.
    int32_t Direction() const { return m_params->Rotation; }

    // The moving picture drawn onto the parallelogram with upper-left, upper-right and lower-left corners
    // (source rectangle sx, sy, sw, sh). A parallelogram of no area draws nothing.
    void StretchOnto(CBitMapEx& source, const Gdiplus::PointF corners[3], Gdiplus::REAL sx, Gdiplus::REAL sy,
                     Gdiplus::REAL sw, Gdiplus::REAL sh) const;

private:
    const EffectParams* m_params;
    CBitMapEx* m_bitmaps;
    uint32_t m_frame;
    uint32_t m_total;
    int32_t m_width;
    int32_t m_height;
    Gdiplus::Graphics* m_graphics;
};

// A frame effect's body: draw(effect) when the frame is drawable. Returns the callbacks' result, 0.
template<class Draw>
int32_t DrawFrameEffect(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total, Draw draw)
{
    const EffectFrame effect(params, bitmaps, frame, total);
    if (effect.IsDrawable())
        draw(effect);
    return 0;
}

// The tiles of the tiled effects: t = Count() per side, tw = W / t by th = H / t, in order row by row. Columns
// and rows left over when W or H is not a multiple of t belong to no tile. With tiles of no width or height
// (t above W or H) there is no tile at all.
struct Tile {
    int32_t x0;
    int32_t y0;
    int32_t width;
    int32_t height;
};

template<class Draw>
void ForEachTile(const EffectFrame& frame, Draw draw)
{
    const int32_t tiles = frame.Count();
    const int32_t width = frame.Width() / tiles;
    const int32_t height = frame.Height() / tiles;
    if (width == 0 || height == 0)
        return;
    for (int32_t row = 0; row < tiles; ++row) {
        for (int32_t column = 0; column < tiles; ++column)
            draw(Tile{width * column, height * row, width, height});
    }
}

// Float values rounded to single precision from the double expression, where the drawing keeps floats.
inline Gdiplus::REAL Single(double value)
{
    return static_cast<Gdiplus::REAL>(value);
}

// Whether every pixel of a row of 32-bit pixels has alpha 255 (whole pixels ANDed, which runs in vector lanes).
inline bool IsOpaqueRow(const uint8_t* row, int32_t width)
{
    uint32_t all = 0xFF000000u;
    for (int32_t x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * size_t(x), 4);
        all &= pixel;
    }
    return all == 0xFF000000u;
}
