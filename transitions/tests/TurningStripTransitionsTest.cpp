// "Rotate Door" and "Overturn": strips flat at their ends, and turned strips against their parallelograms,
// with Overturn's flip to the incoming picture once the strip has passed edge-on.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

namespace {

constexpr int32_t kW = 128;
constexpr int32_t kH = 96;

// The strips of n per frame with half-size h = b / 2 turned to hc across, hs along, as parallelograms.
struct Turn {
    double hc;
    double hs;
};

std::vector<Parallelogram> Strips(int32_t strips, int32_t direction, Turn turn, Picture picture, bool flipped,
                                  bool overturn)
{
    const bool horizontal = direction % 2 != 0;
    const int32_t b = (horizontal ? kH : kW) / strips;
    std::vector<Parallelogram> layers;
    for (int32_t i = 0; i < strips; ++i) {
        const double c = i * b + b * 0.5;
        const double hc = turn.hc;
        const double hs = turn.hs;
        Parallelogram p{};
        if (horizontal) {
            // Rotate Door leans its strips one way, Overturn the other until the flip.
            const double lean = overturn && !flipped ? -hs : hs;
            const double top = flipped ? c + hc : c - hc;
            const double bottom = flipped ? c - hc : c + hc;
            p = Parallelogram{-lean, top, kW - lean, top, lean, bottom, picture};
            p.sx = 0;
            p.sy = i * b;
            p.sw = kW;
            p.sh = b;
        } else {
            p = flipped ? Parallelogram{c + hc, hs, c - hc, -hs, c + hc, kH + hs, picture}
                        : Parallelogram{c - hc, -hs, c + hc, hs, c - hc, kH - hs, picture};
            p.sx = i * b;
            p.sy = 0;
            p.sw = b;
            p.sh = kH;
        }
        layers.push_back(p);
    }
    return layers;
}

Turn TurnBy(double radians, int32_t strips, int32_t direction)
{
    const int32_t b = (direction % 2 != 0 ? kH : kW) / strips;
    const int32_t h = b / 2;
    return {std::cos(radians) * h, std::sin(radians) * h};
}

} // namespace

TEST(TurningStripTransitions, StripsLieFlatAtTheirEnds)
{
    // Rotate Door ends with the incoming strips flat over the outgoing picture; Overturn starts with the outgoing
    // strips and ends with the incoming ones, and draws no base where strips do not reach (3 strips of 42 or 32).
    struct Case {
        const char* name;
        FrameEffectFn draw;
        uint32_t frame;
        Picture strips;
        std::optional<Picture> base;
    };
    const Case cases[] = {
        {"Rotate Door", TransitionRotateDoor, 6, Picture::Incoming, Picture::Outgoing},
        {"Overturn", TransitionOverturn, 0, Picture::Outgoing, std::nullopt},
        {"Overturn", TransitionOverturn, 6, Picture::Incoming, std::nullopt},
    };
    FrameBitmaps frame(kW, kH);
    for (const Case& c : cases) {
        for (const int32_t direction : {0, 1, 2, 3}) {
            for (const int32_t strips : {1, 2, 3}) {
                SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(c.frame) + ", direction " +
                             std::to_string(direction) + ", strips " + std::to_string(strips));
                frame.Draw(c.draw, {strips, direction, 0}, c.frame, 6);
                const bool horizontal = direction % 2 != 0;
                const int32_t covered = ((horizontal ? kH : kW) / strips) * strips;
                ExpectFrame(frame, [&](int32_t x, int32_t y) {
                    if ((horizontal ? y : x) < covered)
                        return frame.Of(c.strips, x, y);
                    return c.base ? frame.Of(*c.base, x, y) : kBackground;
                });
            }
        }
    }
}

TEST(TurningStripTransitions, RotateDoorTurnsTheIncomingStripsIntoPlace)
{
    FrameBitmaps frame(kW, kH);
    for (const int32_t direction : {0, 1, 2, 3}) {
        for (const int32_t strips : {1, 2}) {
            SCOPED_TRACE("direction " + std::to_string(direction) + ", strips " + std::to_string(strips));
            // Frame 2 of 6: the angle g * 1.5707963 / T is 60 degrees.
            frame.Draw(TransitionRotateDoor, {strips, direction, 0}, 2, 6);
            const std::vector<Parallelogram> layers = Strips(
                strips, direction, TurnBy(4 * 1.5707963 / 6, strips, direction), Picture::Incoming, false, false);
            ExpectGeometry(frame, [&](double x, double y) { return Layered(layers, Picture::Outgoing, x, y); });
        }
    }
}

TEST(TurningStripTransitions, OverturnFlipsToTheIncomingStripsPastEdgeOn)
{
    // Frame 2 of 8 turns 45 degrees (the outgoing front, hc > 0), frame 6 turns 135 degrees (hc < 0: the back,
    // the incoming strip the right way round). Outside the strips the target keeps what it held.
    struct Case {
        uint32_t frame;
        Picture picture;
        bool flipped;
    };
    const Case cases[] = {{2, Picture::Outgoing, false}, {6, Picture::Incoming, true}, {7, Picture::Incoming, true}};
    FrameBitmaps frame(kW, kH);
    for (const Case& c : cases) {
        for (const int32_t direction : {0, 1, 2, 3}) {
            for (const int32_t strips : {1, 2}) {
                SCOPED_TRACE("frame " + std::to_string(c.frame) + ", direction " + std::to_string(direction) +
                             ", strips " + std::to_string(strips));
                frame.Draw(TransitionOverturn, {strips, direction, 0}, c.frame, 8);
                const Turn turn = TurnBy(c.frame * 3.1415926 / 8, strips, direction);
                const std::vector<Parallelogram> layers = Strips(strips, direction, turn, c.picture, c.flipped, true);
                ExpectGeometry(frame, [&](double x, double y) { return Layered(layers, std::nullopt, x, y); });
            }
        }
    }
}
