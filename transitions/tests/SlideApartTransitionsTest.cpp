// "Four Cross", "Bar", "BarnDoor" byte for byte: the outgoing parts slid apart over the incoming picture.
#include <transitions/StripTransitions.h>

#include "FrameEffectTestSupport.h"

#include <platform/win32/Numeric.h>

namespace {

constexpr int32_t kW = 100;
constexpr int32_t kH = 60;

// The outgoing pixel that lands on (x, y), or the incoming one where no part lies.
using Slide = std::function<std::optional<std::pair<int32_t, int32_t>>(int32_t x, int32_t y, int32_t f, int32_t t)>;

// Quarters of 50 x 30 move a = MD(50) and b = MD(30) towards their corners, keeping their inner parts.
const Slide kFourCross = [](int32_t x, int32_t y, int32_t f, int32_t t) -> std::optional<std::pair<int32_t, int32_t>> {
    const int32_t a = MulDiv(50, f, t);
    const int32_t b = MulDiv(30, f, t);
    const bool left = x < 50 - a;
    const bool right = x >= 50 + a;
    const bool top = y < 30 - b;
    const bool bottom = y >= 30 + b;
    if ((left || right) && (top || bottom))
        return std::pair{left ? x + a : x - a, top ? y + b : y - b};
    return std::nullopt;
};

// The top half moves left by a = MD(100), the bottom half right.
const Slide kBar = [](int32_t x, int32_t y, int32_t f, int32_t t) -> std::optional<std::pair<int32_t, int32_t>> {
    const int32_t a = MulDiv(kW, f, t);
    if (y < kH / 2 && x < kW - a)
        return std::pair{x + a, y};
    if (y >= kH / 2 && x >= a)
        return std::pair{x - a, y};
    return std::nullopt;
};

// The left half moves left by a = MD(50), the right half right.
const Slide kBarnDoor = [](int32_t x, int32_t y, int32_t f, int32_t t) -> std::optional<std::pair<int32_t, int32_t>> {
    const int32_t a = MulDiv(kW / 2, f, t);
    if (x < kW / 2 - a)
        return std::pair{x + a, y};
    if (x >= kW / 2 + a)
        return std::pair{x - a, y};
    return std::nullopt;
};

} // namespace

TEST(SlideApartTransitions, PartsSlideApartOverTheIncomingPicture)
{
    struct Row {
        const char* name;
        FrameEffectFn draw;
        Slide slide;
    };
    const Row rows[] = {
        {"Four Cross", TransitionFourCross, kFourCross},
        {"Bar", TransitionBar, kBar},
        {"BarnDoor", TransitionBarnDoor, kBarnDoor},
    };
    FrameBitmaps frame(kW, kH);
    for (const Row& row : rows) {
        for (const int32_t f : {0, 1, 3, 6, 7}) {
            SCOPED_TRACE(std::string(row.name) + " frame " + std::to_string(f));
            frame.Draw(row.draw, {1, 0, 0}, uint32_t(f), 7);
            ExpectFrame(frame, [&](int32_t x, int32_t y) {
                const auto from = row.slide(x, y, f, 7);
                return from ? frame.Of(Picture::Outgoing, from->first, from->second)
                            : frame.Of(Picture::Incoming, x, y);
            });
        }
    }
}
