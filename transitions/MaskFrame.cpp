/*
 * Checks a callback's arguments and derives from frame and total the lengths, levels and
 * fixed-point steps the mask shapes use. AcceptMask is the gate: the arithmetic here divides by
 * total and by the longer side without checking, and relies on total being at least 1, the sides
 * being positive and frame lying within 0 to total. The band functions turn a C0() start and a
 * caller's step into one line's byte.
 */
#include <transitions/MaskFrame.h>

#include <platform/win32/Numeric.h>

#include <algorithm>
#include <cmath>

int32_t MaskFrame::MD(int32_t value) const
{
    // Halves round up: MD(255) at frame 1 of 2 is 127.5 and gives 128.
    return MulDiv(value, m_frame, m_total);
}

int32_t MaskFrame::C0() const
{
    // Unsigned 32-bit on purpose: the band start wraps exactly as the stored masks expect.
    const uint32_t start = static_cast<uint32_t>(m_frame) * 65536u / static_cast<uint32_t>(m_total) + 128u;
    // With frame between 0 and total the start lies between 128 and 65664, even when the product
    // wraps, so the cast to signed loses nothing.
    return static_cast<int32_t>(start);
}

double MaskFrame::Progress(double length) const
{
    // Unlike MD this keeps the fraction: length 100 at frame 1 of 3 gives 33.33, not 33.
    return static_cast<double>(static_cast<uint32_t>(m_frame)) * length /
           static_cast<double>(static_cast<uint32_t>(m_total));
}

float MaskFrame::Diagonal() const
{
    // The first factor is widened before the multiplication, because a side of 50000 squared no
    // longer fits 32 bits.
    const double squares = static_cast<double>(m_width) * m_width + static_cast<double>(m_height) * m_height;
    return static_cast<float>(std::sqrt(squares));
}

std::optional<MaskFrame> AcceptMask(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    // Keeping frame at or below total also keeps the frame of Mirrored(), total - frame, from
    // going negative.
    if (!bytes || width <= 0 || height <= 0 || total < 1 || frame < 0 || frame > total)
        return std::nullopt;
    // The random masks draw below a power of two at least the pixel count; 2^30 keeps it in 32 bits.
    if (int64_t{width} * height > (int64_t{1} << 30))
        return std::nullopt;
    return MaskFrame(bytes, width, height, frame, total);
}

LongSideSteps::LongSideSteps(const MaskFrame& mask)
{
    // The sides are held in 64 bits since side * 65536 overflows 32 bits from 32768 on. For 1920 x
    // 1080 the y step is 36864, so HalfY(100) is 56; a square takes the second branch and gets
    // 65536 for both.
    const int64_t width = mask.Width();
    const int64_t height = mask.Height();
    if (height < width) {
        m_x_step = 65536;
        m_y_step = static_cast<int32_t>(height * 65536 / width);
    } else {
        m_x_step = static_cast<int32_t>(width * 65536 / height);
        m_y_step = 65536;
    }
}

uint8_t BandLevelA(int32_t c0, int32_t step, int32_t line)
{
    // Only the top is capped. Callers must keep line * step at or below c0, because a negative
    // result would wrap in the cast and -1 would come out as 255.
    return static_cast<uint8_t>(std::min(255, (c0 - line * step) >> 7));
}

uint8_t BandLevelB(int32_t c0, int32_t step, int32_t line, int32_t cap)
{
    const int32_t value = (c0 - ((15 * step * line) >> 4)) >> 7;
    return static_cast<uint8_t>(value > cap ? 255 : value);
}
