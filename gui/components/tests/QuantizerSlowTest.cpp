// A flat picture large enough that one leaf's colour sums pass 32 bits (more than 2^32 / 255 pixels).
#include <gui/components/Quantizer.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(QuantizerSlowTest, LargeFlatPictureKeepsItsColour)
{
    constexpr int kSide = 4200;
    const std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide, 0xFFFFFFFFu);
    const QuantizedPicture result = QuantizeArgb(pixels.data(), kSide, kSide, kSide, 255, 8);
    EXPECT_EQ(result.palette[0], 0xFFFFFFFFu);
    EXPECT_TRUE(std::all_of(result.indices.begin(), result.indices.end(), [](uint8_t index) { return index == 0; }));
}

} // namespace
