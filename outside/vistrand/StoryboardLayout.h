// Where the storyboard puts things, in the view's client coordinates at 96 dpi. One place for the painter, the
// hit tests and the tests that click on a clip's picture or mark.
#pragma once

#include <algorithm>
#include <cstdint>

namespace storyboard {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

constexpr int64_t kSecond = 10000000;

// The header across the top with the mode switch.
constexpr int kHeaderHeight = 24;
constexpr Box kStoryboardButton{4, 3, 84, 18};
constexpr Box kTimelineButton{92, 3, 72, 18};

// Storyboard mode: a slot per clip, the transition mark leading into the clip, then its cell.
constexpr int kStripLeft = 8;
constexpr int kStripTop = kHeaderHeight + 6;
constexpr int kMarkWidth = 40;
constexpr int kCellWidth = 112;
constexpr int kSlotPitch = kMarkWidth + kCellWidth;
constexpr int kPictureWidth = 104; // 4:3
constexpr int kPictureHeight = 78;

inline int slotLeft(int index, int scroll)
{
    return kStripLeft + index * kSlotPitch - scroll;
}
inline Box transitionMarkBox(int index, int scroll)
{
    return {slotLeft(index, scroll) + 4, kStripTop + 16, 32, 52};
}
inline Box transitionThumbnailBox(int index, int scroll)
{
    return {slotLeft(index, scroll) + 6, kStripTop + 20, 28, 28};
}
inline Box pictureBox(int index, int scroll)
{
    return {slotLeft(index, scroll) + kMarkWidth + 4, kStripTop + 4, kPictureWidth, kPictureHeight};
}
inline Box motionMarkBox(const Box& picture)
{
    return {picture.right() - 18, picture.y + 2, 16, 16};
}
inline Box nameBox(int index, int scroll)
{
    return {slotLeft(index, scroll) + kMarkWidth, kStripTop + 86, kCellWidth, 14};
}
inline Box durationBox(int index, int scroll)
{
    return {slotLeft(index, scroll) + kMarkWidth, kStripTop + 100, kCellWidth, 14};
}
constexpr int kStripBottom = kStripTop + 116;
// The gap nearest to x, 0 (before the first clip) to count (after the last).
inline int storyboardGapAt(int x, int scroll, int count)
{
    const int offset = x + scroll - kStripLeft - kMarkWidth / 2 + kSlotPitch / 2;
    return std::clamp(offset >= 0 ? offset / kSlotPitch : 0, 0, count);
}
inline int storyboardGapX(int gap, int scroll)
{
    return slotLeft(gap, scroll) + kMarkWidth / 2;
}
inline int storyboardContentWidth(int count)
{
    return kStripLeft * 2 + count * kSlotPitch + kMarkWidth;
}

// Timeline mode: a ruler, the transitions' row, the clips by duration, the clips' music spans.
constexpr int kLaneLeft = 64; // the lane headers
constexpr int kRulerTop = kHeaderHeight;
constexpr int kRulerHeight = 18;
constexpr int kTransitionRowTop = kRulerTop + kRulerHeight + 2;
constexpr int kTransitionRowHeight = 14;
constexpr int kClipLaneTop = kTransitionRowTop + kTransitionRowHeight + 2;
constexpr int kClipLaneHeight = 66;
constexpr int kMusicSpanTop = kClipLaneTop + kClipLaneHeight + 2;
constexpr int kMusicSpanHeight = 6;
// How near an edge a press grabs it to stretch or trim.
constexpr int kEdgeGrip = 4;

// The zoom steps: pixels for one second of the timeline.
constexpr int kZoomSteps[] = {2, 4, 8, 16, 32, 64, 128};
constexpr int kZoomStepCount = int(sizeof kZoomSteps / sizeof kZoomSteps[0]);
constexpr int kDefaultZoomStep = 4;

inline int timeToX(int64_t time, int pixels_per_second, int scroll)
{
    return kLaneLeft + int(time * pixels_per_second / kSecond) - scroll;
}
inline int64_t pixelsToTime(int pixels, int pixels_per_second)
{
    return int64_t(pixels) * kSecond / pixels_per_second;
}

// The music lane along the bottom of the client area, in both modes.
constexpr int kMusicLaneHeight = 32;
inline int musicLaneTop(int client_height)
{
    return client_height - kMusicLaneHeight;
}
inline Box musicHeaderBox(int client_height)
{
    return {0, musicLaneTop(client_height), kLaneLeft - 2, kMusicLaneHeight};
}

} // namespace storyboard
