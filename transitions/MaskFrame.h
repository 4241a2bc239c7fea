// One mask transition frame: the caller's byte buffer and the progress terms every mask shape shares.
#pragma once

#include <cstdint>
#include <optional>

// The mask of one frame: width * height bytes, row-major, 0 = outgoing picture, 255 = incoming picture.
// It does not own the bytes. Set() ignores coordinates outside the mask, so the shapes may draw freely.
class MaskFrame {
public:
    MaskFrame(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
        : m_bytes(bytes), m_width(width), m_height(height), m_frame(frame), m_total(total)
    {
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Frame() const { return m_frame; }
    int32_t Total() const { return m_total; }
    int32_t CenterX() const { return m_width / 2; }
    int32_t CenterY() const { return m_height / 2; }
    int32_t LongSide() const { return m_height < m_width ? m_width : m_height; }

    void Set(int32_t x, int32_t y, uint8_t value)
    {
        if (x >= 0 && x < m_width && y >= 0 && y < m_height)
            m_bytes[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = value;
    }
    uint8_t Get(int32_t x, int32_t y) const
    {
        return m_bytes[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    }
    uint8_t* Row(int32_t y) { return m_bytes + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    size_t ByteCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }

    // MD(x) = MulDiv(x, frame, total), rounded to nearest.
    int32_t MD(int32_t value) const;
    // The uniform level of the "Fade" variants: MD(255).
    uint8_t Level() const { return static_cast<uint8_t>(MD(255)); }
    // The 16.16 start value of the soft bands: (frame * 65536) / total + 128 in unsigned 32-bit arithmetic.
    int32_t C0() const;
    // frame * length / total in double precision, frame and total taken as unsigned.
    double Progress(double length) const;
    // The square root of width^2 + height^2, rounded to single precision.
    float Diagonal() const;
    // The same buffer at frame total - frame: the core of the mirrored shapes.
    MaskFrame Mirrored() const { return MaskFrame(m_bytes, m_width, m_height, m_total - m_frame, m_total); }

private:
    uint8_t* m_bytes;
    int32_t m_width;
    int32_t m_height;
    int32_t m_frame;
    int32_t m_total;
};

// The frame for a mask callback's arguments, or nothing when they break the callback contract (no buffer,
// an empty mask or one of more than 2^30 bytes, total < 1, frame outside 0..total): the callback then leaves the buffer
// alone.
std::optional<MaskFrame> AcceptMask(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total);

// Shapes that grow in both directions step one pixel per step along the longer side and proportionally along
// the shorter one, in 16.16 fixed point.
class LongSideSteps {
public:
    explicit LongSideSteps(const MaskFrame& mask);
    int32_t HalfX(int32_t step) const { return static_cast<int32_t>((int64_t{step} * m_x_step) >> 16); }
    int32_t HalfY(int32_t step) const { return static_cast<int32_t>((int64_t{step} * m_y_step) >> 16); }

private:
    int32_t m_x_step;
    int32_t m_y_step;
};

// Soft band of kind A: line k of a band starting at c0 with step s; min(255, (c0 - k*s) >> 7).
uint8_t BandLevelA(int32_t c0, int32_t step, int32_t line);
// Soft band of kind B: (c0 - ((15*s*k) >> 4)) >> 7; values above `cap` become 255.
uint8_t BandLevelB(int32_t c0, int32_t step, int32_t line, int32_t cap);
