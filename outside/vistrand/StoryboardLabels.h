// The words the storyboard draws itself, in each language the host selects (SetVistrandLanguageName: 0 English,
// 1 Chinese, 2 ChineseBIG). Each has to fit the header it labels in the view's label font.
#pragma once

namespace storyboard {

// The font every label of the view is drawn with.
inline constexpr char16_t kLabelFamily[] = u"DejaVu Sans";
inline constexpr int kLabelPixelSize = 11;

struct HeaderLabels {
    const char16_t* storyboard = nullptr;
    const char16_t* timeline = nullptr;
    const char16_t* music = nullptr; // the music lane's header
};

inline constexpr HeaderLabels kHeaderLabels[] = {
    {u"Storyboard", u"Timeline", u"Music"},
    {u"故事板", u"时间线", u"音乐"},
    {u"分鏡", u"時間軸", u"音樂"},
};

} // namespace storyboard
