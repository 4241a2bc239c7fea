// "Fly In From ..." and "Fly Out To ...": the caption moves in a straight line between its place (at rest)
// and just beyond one edge of the picture (k 0), the offset growing with 1 - k / frames:
//   left:   x - (rect x + rect w) (its right edge on the picture's left edge)
//   top:    y - (rect y + rect h)
//   right:  x + (1 - rect x)      (its left edge on the picture's right edge)
//   bottom: y + (1 - rect y)
// The row gives the side; `rotation` turns it by quarter turns, left -> top -> right -> bottom -> left.
#include <outside/glyphwash/GlyphwashInternal.h>

namespace glyphwash {
namespace {

enum class Side : int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

void Fly(Side side, float* offset, const Gdiplus::RectF& rect, int32_t rotation, int32_t k, int32_t frames)
{
    if (!offset)
        return;
    const float away = 1.0f - Phase::Of(k, frames).Visibility();
    switch (Side((int32_t(side) + rotation % 4 + 4) % 4)) {
    case Side::Left:
        offset[0] -= (rect.X + rect.Width) * away;
        break;
    case Side::Top:
        offset[1] -= (rect.Y + rect.Height) * away;
        break;
    case Side::Right:
        offset[0] += (1.0f - rect.X) * away;
        break;
    case Side::Bottom:
        offset[1] += (1.0f - rect.Y) * away;
        break;
    }
}

} // namespace

void CaptionFlyLeft(float* offset, Gdiplus::RectF rect, Gdiplus::ARGB*, int32_t rotation, int32_t k, int32_t frames)
{
    Fly(Side::Left, offset, rect, rotation, k, frames);
}

void CaptionFlyTop(float* offset, Gdiplus::RectF rect, Gdiplus::ARGB*, int32_t rotation, int32_t k, int32_t frames)
{
    Fly(Side::Top, offset, rect, rotation, k, frames);
}

void CaptionFlyRight(float* offset, Gdiplus::RectF rect, Gdiplus::ARGB*, int32_t rotation, int32_t k, int32_t frames)
{
    Fly(Side::Right, offset, rect, rotation, k, frames);
}

void CaptionFlyBottom(float* offset, Gdiplus::RectF rect, Gdiplus::ARGB*, int32_t rotation, int32_t k, int32_t frames)
{
    Fly(Side::Bottom, offset, rect, rotation, k, frames);
}

} // namespace glyphwash
