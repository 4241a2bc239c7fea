// "Open Door", "Close Door", "Open Two Door", "Close Two Door": each tile of the moving picture as one door or
// two, stretched onto parallelograms whose far edges also move across, which reads as perspective.
//
// Integer halves (v / 2, tw / 2) and float halves (v * 0.5, tw * 0.5) are kept apart as the corner tables give
// them: they differ by half a pixel on odd values.
#include <transitions/EffectFrame.h>
#include <transitions/TiledTransitions.h>

#include <algorithm>

using namespace Gdiplus;

namespace {

// One door: the part of the moving tile it shows and the upper-left, upper-right and lower-left corners of the
// parallelogram it is drawn onto.
struct Door {
    RectF source;
    PointF corners[3];
};

struct Doors {
    Door door[2];
    int count = 0;
};

// The edge a door hangs on, numbered as the single doors' directions.
enum Hinge { kLeft = 0, kBottom = 1, kRight = 2, kTop = 3 };

// A door hinged at one edge of the tile: its free edge stands `reach` away from the hinge and has moved `lean`
// along it (down for side hinges, right for the others).
void AddDoor(Doors& doors, const Tile& t, int32_t hinge, double reach, double lean, RectF source)
{
    const double x0 = t.x0, y0 = t.y0, tw = t.width, th = t.height;
    auto at = [](double x, double y) { return PointF(Single(x), Single(y)); };
    Door& door = doors.door[doors.count++];
    door.source = source;
    if (hinge == kLeft) {
        const PointF corners[3] = {at(x0, y0), at(x0 + reach, y0 + lean), at(x0, y0 + th)};
        std::copy(corners, corners + 3, door.corners);
    } else if (hinge == kRight) {
        const PointF corners[3] = {at(x0 + tw - reach, y0 + lean), at(x0 + tw, y0),
                                   at(x0 + tw - reach, y0 + lean + th)};
        std::copy(corners, corners + 3, door.corners);
    } else if (hinge == kTop) {
        const PointF corners[3] = {at(x0, y0), at(x0 + tw, y0), at(x0 + lean, y0 + reach)};
        std::copy(corners, corners + 3, door.corners);
    } else {
        const PointF corners[3] = {at(x0 + lean, y0 + th - reach), at(x0 + tw + lean, y0 + th - reach),
                                   at(x0, y0 + th)};
        std::copy(corners, corners + 3, door.corners);
    }
}

RectF WholeTile(const Tile& tile)
{
    return RectF(REAL(tile.x0), REAL(tile.y0), REAL(tile.width), REAL(tile.height));
}

// The base picture, then the doors of every tile.
template<class Layout>
void DrawDoors(const EffectFrame& effect, CBitMapEx& base, CBitMapEx& moving, Layout layout)
{
    effect.Target().Blt(base);
    ForEachTile(effect, [&](const Tile& tile) {
        Doors doors;
        layout(tile, doors);
        for (int i = 0; i < doors.count; ++i) {
            const Door& door = doors.door[i];
            effect.StretchOnto(moving, door.corners, door.source.X, door.source.Y, door.source.Width,
                               door.source.Height);
        }
    });
}

bool IsOdd(int32_t direction)
{
    return direction % 2 != 0;
}

} // namespace

int32_t TransitionOpenDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawDoors(effect, effect.Incoming(), effect.Outgoing(), [&](const Tile& t, Doors& doors) {
            const int32_t direction = effect.Direction();
            if (direction < 0 || direction > 3)
                return;
            // The left door's far edge drops by v * 0.5, the right door's by the integer v / 2.
            const int32_t v = effect.MD(t.height / 2);
            if (direction % 2 == 0)
                AddDoor(doors, t, direction, effect.MG(t.width), direction == 0 ? v * 0.5 : v / 2, WholeTile(t));
            else
                AddDoor(doors, t, direction, effect.MG(t.height), effect.MD(t.width / 2) / 2, WholeTile(t));
        });
    });
}

int32_t TransitionCloseDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawDoors(effect, effect.Outgoing(), effect.Incoming(), [&](const Tile& t, Doors& doors) {
            const int32_t direction = effect.Direction();
            if (direction < 0 || direction > 3)
                return;
            if (direction % 2 == 0)
                AddDoor(doors, t, direction, effect.MD(t.width), effect.MG(t.height / 2) * 0.5, WholeTile(t));
            else
                AddDoor(doors, t, direction, effect.MD(t.height), effect.MG(t.width / 2) * 0.5, WholeTile(t));
        });
    });
}

int32_t TransitionOpenTwoDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawDoors(effect, effect.Incoming(), effect.Outgoing(), [&](const Tile& t, Doors& doors) {
            const REAL x0 = REAL(t.x0), y0 = REAL(t.y0), tw = REAL(t.width), th = REAL(t.height);
            const REAL half_w = REAL(t.width / 2), half_h = REAL(t.height / 2);
            if (!IsOdd(effect.Direction())) {
                const int32_t v = effect.MD(t.height / 2);
                const int32_t m = effect.MG(t.width / 2) + 1;
                AddDoor(doors, t, kLeft, m, v / 2, RectF(x0, y0, half_w, th));
                AddDoor(doors, t, kRight, m, v / 2, RectF(x0 + half_w, y0, half_w, th));
            } else {
                const int32_t w = effect.MG(t.height / 2);
                const int32_t o = effect.MD(t.width / 2) / 2;
                AddDoor(doors, t, kTop, w, o, RectF(x0, y0, tw, half_h));
                AddDoor(doors, t, kBottom, w, o, RectF(x0, y0 + half_h, tw, half_h));
            }
        });
    });
}

int32_t TransitionCloseTwoDoor(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        DrawDoors(effect, effect.Outgoing(), effect.Incoming(), [&](const Tile& t, Doors& doors) {
            const REAL x0 = REAL(t.x0), y0 = REAL(t.y0), tw = REAL(t.width), th = REAL(t.height);
            const REAL half_w = Single(t.width * 0.5), half_h = Single(t.height * 0.5);
            if (!IsOdd(effect.Direction())) {
                const int32_t q = effect.MG(t.height / 2);
                const int32_t m = effect.MD(t.width / 2) + 1;
                AddDoor(doors, t, kLeft, m, q * 0.5, RectF(x0, y0, half_w, th));
                AddDoor(doors, t, kRight, m, q * 0.5, RectF(Single(x0 + t.width * 0.5), y0, half_w, th));
            } else {
                const int32_t v = effect.MD(t.height / 2);
                const int32_t h = effect.MG(t.width / 2);
                AddDoor(doors, t, kTop, v, h * 0.5, RectF(x0, y0, tw, half_h));
                AddDoor(doors, t, kBottom, v, h * 0.5, RectF(x0, Single(y0 + t.height * 0.5), tw, half_h));
            }
        });
    });
}
