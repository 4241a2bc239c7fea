// Frame effects drawn on blocky pictures: the three bitmaps of one frame, whole-frame comparisons and checks
// against geometry worked out by hand.
//
// The outgoing and incoming pictures are made of 16 x 16 cells, every cell of both pictures a colour of its
// own, so a pixel tells which picture and which cell it came from. The target starts as a flat colour that
// neither picture holds, so pixels an effect leaves alone show.
#pragma once

#include <transitions/Wipewerk.h>

#include <outside/quorrel/CBitMapEx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr uint32_t kBackground = 0xFF00FF00u;
constexpr int32_t kCell = 16;

enum class Picture { Outgoing, Incoming };

inline uint32_t CellColour(Picture picture, int32_t x, int32_t y)
{
    const uint32_t column = uint32_t(x / kCell);
    const uint32_t row = uint32_t(y / kCell);
    const uint32_t red = (picture == Picture::Incoming ? 0x80u : 0x00u) | (row & 0x7Fu);
    const uint32_t green = column & 0xFFu;
    const uint32_t blue = (column * 37u + row * 91u + (picture == Picture::Incoming ? 128u : 0u)) & 0xFFu;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// A row under test: its callback, the picture it draws first and the picture that moves over it.
struct EffectRow {
    const char* name;
    FrameEffectFn draw;
    Picture base;
    Picture moving;
};

class FrameBitmaps {
public:
    // Blocky pictures of width x height; the target is RGB, as the engine's output frame.
    FrameBitmaps(int32_t width, int32_t height, Gdiplus::PixelFormat target_format = Gdiplus::PixelFormat32bppRGB)
        : m_width(width), m_height(height)
    {
        EXPECT_EQ(m_bitmaps[0].Instance(width, height, target_format), Gdiplus::Ok);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(m_bitmaps[i].Instance(width, height, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
            const Picture picture = i == 1 ? Picture::Outgoing : Picture::Incoming;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x)
                    Set(m_bitmaps[i], x, y, CellColour(picture, x, y));
            }
        }
    }

    // Clears the target to the background and draws one frame.
    void Draw(FrameEffectFn draw, EffectParams params, uint32_t frame, uint32_t total)
    {
        m_bitmaps[0].ClearImage(kBackground);
        draw(&params, m_bitmaps, frame, total);
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    CBitMapEx& Target() { return m_bitmaps[0]; }
    CBitMapEx& Outgoing() { return m_bitmaps[1]; }
    CBitMapEx& Incoming() { return m_bitmaps[2]; }
    CBitMapEx* All() { return m_bitmaps; }

    uint32_t At(int32_t x, int32_t y) const { return Get(m_bitmaps[0], x, y); }
    uint32_t Of(Picture picture, int32_t x, int32_t y) const
    {
        return Get(m_bitmaps[picture == Picture::Outgoing ? 1 : 2], x, y);
    }

    static uint32_t Get(const CBitMapEx& bitmap, int32_t x, int32_t y)
    {
        return reinterpret_cast<const uint32_t*>(bitmap.Bits() + size_t(y) * size_t(bitmap.Stride()))[x];
    }
    static void Set(CBitMapEx& bitmap, int32_t x, int32_t y, uint32_t pixel)
    {
        reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * size_t(bitmap.Stride()))[x] = pixel;
    }

private:
    int32_t m_width;
    int32_t m_height;
    CBitMapEx m_bitmaps[3];
};

// Every target pixel against expected(x, y); reports how many differ and the first few.
inline void ExpectFrame(const FrameBitmaps& frame, const std::function<uint32_t(int32_t, int32_t)>& expected)
{
    int64_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < frame.Height(); ++y) {
        for (int32_t x = 0; x < frame.Width(); ++x) {
            const uint32_t want = expected(x, y);
            const uint32_t got = frame.At(x, y);
            if (got == want)
                continue;
            if (++wrong <= 5) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d, %d): %08X, expected %08X;", x, y, got, want);
                first += line;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels differ:" << first;
}

// What a pixel should show: a point of a picture, or the target's own background (no picture).
struct Seen {
    std::optional<Picture> picture;
    double x = 0;
    double y = 0;
};
constexpr Seen kKept{};

// Where the hand-worked geometry puts pixel centre (x, y); nullopt for points within 2 pixels of an edge the
// effect draws, where the raster's rounding decides.
using Geometry = std::function<std::optional<Seen>(double x, double y)>;

// Every pixel whose centre the geometry places, and whose source point lies at least 2 pixels inside its
// cell, shows that cell's colour. At least `minimum` pixels must be checked.
inline void ExpectGeometry(const FrameBitmaps& frame, const Geometry& geometry, int64_t minimum = 100)
{
    int64_t checked = 0;
    int64_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < frame.Height(); ++y) {
        for (int32_t x = 0; x < frame.Width(); ++x) {
            const std::optional<Seen> seen = geometry(x + 0.5, y + 0.5);
            if (!seen)
                continue;
            uint32_t want = kBackground;
            if (seen->picture) {
                const double in_x = std::fmod(seen->x, kCell);
                const double in_y = std::fmod(seen->y, kCell);
                if (seen->x < 0 || seen->y < 0 || seen->x >= frame.Width() || seen->y >= frame.Height() || in_x < 2 ||
                    in_x > kCell - 2 || in_y < 2 || in_y > kCell - 2)
                    continue;
                want = CellColour(*seen->picture, int32_t(seen->x), int32_t(seen->y));
            }
            ++checked;
            if (frame.At(x, y) == want)
                continue;
            if (++wrong <= 5) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d, %d): %08X, expected %08X;", x, y, frame.At(x, y), want);
                first += line;
            }
        }
    }
    EXPECT_GE(checked, minimum) << "too few pixels placed by the geometry";
    EXPECT_EQ(wrong, 0) << "pixels differ from the geometry:" << first;
}

// Whether v lies at least `margin` inside [low, high].
inline bool Inside(double v, double low, double high, double margin = 2)
{
    return v >= low + margin && v <= high - margin;
}
// Whether v lies within `margin` of [low, high]'s edges (or of the interval at all when outside it).
inline bool NearEdge(double v, double low, double high, double margin = 2)
{
    return std::abs(v - low) < margin || std::abs(v - high) < margin;
}

// A picture drawn onto the parallelogram with upper-left, upper-right and lower-left corners, from the source
// rectangle (sx, sy, sw, sh); `in_place` pictures are clipped to it instead and show their own pixels.
struct Parallelogram {
    double ulx, uly, urx, ury, llx, lly;
    Picture picture;
    double sx = 0, sy = 0, sw = 0, sh = 0;
    bool in_place = false;
};

enum class Where { Inside, Outside, Edge };

// Where pixel centre (x, y) lies against the parallelogram, with a margin of 2 pixels either side of its edges;
// `seen` is the point of the picture it shows when inside.
inline Where Place(const Parallelogram& p, double x, double y, Seen& seen)
{
    const double ax = p.urx - p.ulx, ay = p.ury - p.uly;
    const double bx = p.llx - p.ulx, by = p.lly - p.uly;
    const double det = ax * by - ay * bx;
    if (det == 0)
        return Where::Outside;
    const double dx = x - p.ulx, dy = y - p.uly;
    const double s = (dx * by - dy * bx) / det;
    const double t = (ax * dy - ay * dx) / det;
    const double margin_s = 2 * std::hypot(bx, by) / std::abs(det);
    const double margin_t = 2 * std::hypot(ax, ay) / std::abs(det);
    if (s < -margin_s || s > 1 + margin_s || t < -margin_t || t > 1 + margin_t)
        return Where::Outside;
    if (s < margin_s || s > 1 - margin_s || t < margin_t || t > 1 - margin_t)
        return Where::Edge;
    seen.picture = p.picture;
    seen.x = p.in_place ? x : p.sx + s * p.sw;
    seen.y = p.in_place ? y : p.sy + t * p.sh;
    return Where::Inside;
}

// Parallelograms drawn in order over a base picture (or over the kept target when there is none): the last one
// a pixel lies inside decides it.
inline std::optional<Seen> Layered(const std::vector<Parallelogram>& layers, std::optional<Picture> base, double x,
                                   double y)
{
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        Seen seen;
        const Where where = Place(*layer, x, y, seen);
        if (where == Where::Inside)
            return seen;
        if (where == Where::Edge)
            return std::nullopt;
    }
    if (!base)
        return kKept;
    return Seen{base, x, y};
}

// The rectangle (left, top, width, height) of a frame whose origin lies at (origin_x, origin_y), turned by
// `degrees` clockwise on the screen about that origin; the caller sets the source or in_place.
inline Parallelogram Turned(double origin_x, double origin_y, double left, double top, double width, double height,
                            double degrees, Picture picture)
{
    const double radians = degrees * 3.14159265358979323846 / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    auto x = [&](double u, double v) { return origin_x + u * c - v * s; };
    auto y = [&](double u, double v) { return origin_y + u * s + v * c; };
    return Parallelogram{
        x(left, top),          y(left, top), x(left + width, top), y(left + width, top), x(left, top + height),
        y(left, top + height), picture};
}

// The tiles of a frame as the tiled effects cut it: t per side (0 counting as 1), leftovers in no tile.
struct TileBox {
    int32_t x0, y0, width, height;
};
inline std::vector<TileBox> TilesOf(int32_t width, int32_t height, int32_t tiles)
{
    const int32_t t = tiles > 0 ? tiles : 1;
    std::vector<TileBox> boxes;
    for (int32_t i = 0; i < t * t; ++i)
        boxes.push_back({width / t * (i % t), height / t * (i / t), width / t, height / t});
    return boxes;
}
inline bool InTiles(int32_t width, int32_t height, int32_t tiles, int32_t x, int32_t y)
{
    const int32_t t = tiles > 0 ? tiles : 1;
    return x < width / t * t && y < height / t * t;
}
