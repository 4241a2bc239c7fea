// The storyboard's colours (0xAARRGGBB), in one place so they can follow the program's palette.
#pragma once

#include <cstdint>

namespace storyboard {

constexpr uint32_t kBackground = 0xFF33363A;
constexpr uint32_t kHeader = 0xFF26282B;
constexpr uint32_t kHeaderButton = 0xFF3E4247;
constexpr uint32_t kHeaderButtonOn = 0xFF5A5F66;
constexpr uint32_t kCell = 0xFF43474D;
constexpr uint32_t kPictureWell = 0xFF1E1F22;
constexpr uint32_t kPlaceholder = 0xFF6A6F76;
constexpr uint32_t kText = 0xFFE6E6E6;
constexpr uint32_t kDimText = 0xFFA8ADB3;
constexpr uint32_t kTransitionMark = 0xFF4F6482;
constexpr uint32_t kMotionMark = 0xFF3F9FD8;
constexpr uint32_t kMusicLane = 0xFF2A2C30;
constexpr uint32_t kMusicItem = 0xFF3E7C5C;
constexpr uint32_t kMusicSpan = 0xFF5FA07E;
constexpr uint32_t kRuler = 0xFF2E3034;
constexpr uint32_t kRulerTick = 0xFF8A9097;
// The house accent (the amber of the drawn resources) marks what the user acts on: the selection and the place a
// drag will drop at.
constexpr uint32_t kSelection = 0xFFF09B14;
constexpr uint32_t kInsertionMark = 0xFFF09B14;
// The scroll bar under the strip: a track as dark as the music lane, a thumb of the header buttons' shade.
constexpr uint32_t kScrollTrack = 0xFF26282B;
constexpr uint32_t kScrollThumb = 0xFF5A5F66;
constexpr uint32_t kScrollArrow = 0xFFE6E6E6;

} // namespace storyboard
