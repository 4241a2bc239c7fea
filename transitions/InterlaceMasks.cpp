/*
 * Wipes horizontal bands in from alternating sides, so that neighbouring bands move against each
 * other. The callbacks pass checked arguments to one of two cores: DrawInterlace fills a
 * hard-edged run with one byte, for both the plain and the fading callback, and
 * DrawSmoothInterlace computes a level for each pixel it reaches. Both choose the side of a row
 * through IsEvenBand and write through Row(), which has no bounds check, so their column limits
 * must stay inside the width.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskTransitions.h>

#include <algorithm>
#include <cstring>

namespace {

// Bands of 16 rows: the even bands fill from the left, the odd ones from the right.
bool IsEvenBand(int32_t y)
{
    // Rows 0 to 15 give 0 and rows 16 to 31 give 1. The last band is simply cut short when the
    // height is no multiple of 16.
    return ((y >> 4) & 1) == 0;
}

void DrawInterlace(MaskFrame& mask, uint8_t fill)
{
    const int32_t width = mask.Width();
    // AcceptMask keeps frame at or below total, so the length never exceeds the width and the
    // offset width - length stays non-negative. Width 100 at frame 3 of 10 gives 30: columns 0 to
    // 29 in even bands, 70 to 99 in odd ones.
    const int32_t length = mask.MD(width);
    if (length <= 0)
        return;
    for (int32_t y = 0; y < mask.Height(); ++y) {
        uint8_t* row = mask.Row(y);
        std::memset(IsEvenBand(y) ? row : row + (width - length), fill, static_cast<size_t>(length));
    }
}

// The edge of each band is a ramp rising by 2 per pixel.
void DrawSmoothInterlace(MaskFrame& mask)
{
    const int32_t width = mask.Width();
    // The extra 128 pixels carry the whole ramp past the far edge by the last frame: there the
    // farthest pixel of either kind of band is at least 128 pixels behind the front, and 2 * 128
    // is capped to 255. Without them the far side would end partly transparent.
    const int32_t reach = mask.MD(width + 128);
    for (int32_t y = 0; y < mask.Height(); ++y) {
        uint8_t* row = mask.Row(y);
        if (IsEvenBand(y)) {
            // Width 100 at frame 5 of 10 has a reach of 114, so column 0 gets 228 and column 99
            // gets 30. The limit of min(width, reach) keeps the level positive and the write
            // inside the row.
            for (int32_t x = 0; x < std::min(width, reach); ++x)
                row[x] = static_cast<uint8_t>(std::min(255, 2 * (reach - x)));
        } else {
            // The start is held at 0 because reach can exceed the width. With width 100 and reach
            // 114, column 0 gets 28 and column 99 gets 226.
            for (int32_t x = std::max(width - reach, 0); x < width; ++x)
                row[x] = static_cast<uint8_t>(std::min(255, 2 * (reach + x - width)));
        }
    }
}

} // namespace

void TransitionInterlace(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawInterlace(*mask, 255);
}

void TransitionFadeInterlace(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawInterlace(*mask, mask->Level());
}

void TransitionSmoothInterlace(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        DrawSmoothInterlace(*mask);
}
