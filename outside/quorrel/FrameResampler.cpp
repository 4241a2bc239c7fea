// FrameResampler: separable bilinear scaling of whole opaque frames.
#include <outside/quorrel/FrameResampler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Gdiplus;

namespace {

bool IsOpaque32(const CBitMapEx& bitmap)
{
    return bitmap.Bits() && bitmap.Format() == PixelFormat32bppRGB;
}

// The modes a smooth draw runs with; the others pick the nearest pixel.
bool Smooths(int mode)
{
    return mode != InterpolationModeLowQuality && mode != InterpolationModeNearestNeighbor;
}

// The high-quality draw averages a source reduced below 2/3 down first (the same test as its own).
bool ReducedBelowTwoThirds(INT source_size, INT target_size)
{
    return target_size * 3 < source_size * 2;
}

// Byte-wide blends of a and b by b's weight out of 256, cut off as the raster engine's; loops of this shape
// vectorise.
void BlendRows(const uint8_t* a, const uint8_t* b, uint16_t weight, uint8_t* out, size_t count)
{
    const uint16_t keep = uint16_t(256 - weight);
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t((a[i] * keep + b[i] * weight) >> 8);
}

void BlendBytes(const uint8_t* a, const uint8_t* b, const uint16_t* weights, uint8_t* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t((a[i] * uint16_t(256 - weights[i]) + b[i] * weights[i]) >> 8);
}

} // namespace

bool FrameResampler::Takes(const CBitMapEx& target, const CBitMapEx& source, int mode)
{
    return IsOpaque32(target) && IsOpaque32(source) && Smooths(mode) &&
           !ReducedBelowTwoThirds(source.Width(), target.Width()) &&
           !ReducedBelowTwoThirds(source.Height(), target.Height());
}

std::vector<FrameResampler::Tap> FrameResampler::Taps(INT source_size, INT target_size)
{
    std::vector<Tap> taps(static_cast<size_t>(target_size));
    const double scale = double(source_size) / double(target_size);
    const auto step = int64_t(scale * 65536.0);
    const int64_t start = int64_t(0.5 * scale * 65536.0) - 32768;
    for (INT i = 0; i < target_size; ++i) {
        // The target pixel's centre in source pixels from the first source pixel's centre, in 1/65536 and
        // the weight in 1/256 cut off, as the raster engine's bilinear fetch has them: the frames keep their
        // bytes to within a level where they are equal.
        const int64_t position = start + i * step;
        const INT first = INT(std::clamp<int64_t>(position >> 16, 0, source_size - 1));
        const bool inside = position >= 0 && first < source_size - 1;
        taps[size_t(i)] = inside ? Tap{first, first + 1, uint16_t((position & 0xFFFF) >> 8)} : Tap{first, first, 0};
    }
    return taps;
}

void FrameResampler::Prepare(const CBitMapEx& target, const CBitMapEx& source)
{
    if (m_sourceWidth == source.Width() && m_sourceHeight == source.Height() && m_targetWidth == target.Width() &&
        m_targetHeight == target.Height())
        return;
    m_sourceWidth = source.Width();
    m_sourceHeight = source.Height();
    m_targetWidth = target.Width();
    m_targetHeight = target.Height();
    m_columns = Taps(m_sourceWidth, m_targetWidth);
    m_rows = Taps(m_sourceHeight, m_targetHeight);
    m_byteWeights.resize(size_t(m_targetWidth) * 4);
    for (size_t x = 0; x < m_columns.size(); ++x)
        std::fill_n(m_byteWeights.begin() + std::ptrdiff_t(x * 4), 4, m_columns[x].weight);
    m_blendedRow.resize(size_t(m_sourceWidth));
    m_left.resize(size_t(m_targetWidth));
    m_right.resize(size_t(m_targetWidth));
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source)
{
    return Resample(target, source, 0, target.Height());
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source, INT first_row, INT end_row)
{
    if (!target.Bits() || !source.Bits())
        return WrongState;
    if (!IsOpaque32(target) || !IsOpaque32(source))
        return InvalidParameter;
    Prepare(target, source);
    const size_t row_bytes = size_t(m_targetWidth) * 4;
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, m_targetHeight);
    for (INT y = first_row; y < end_row; ++y) {
        const Tap& row = m_rows[size_t(y)];
        const auto* pixels =
            reinterpret_cast<const uint32_t*>(source.Bits() + size_t(row.first) * size_t(source.Stride()));
        if (row.weight != 0) {
            BlendRows(reinterpret_cast<const uint8_t*>(pixels),
                      source.Bits() + size_t(row.second) * size_t(source.Stride()), row.weight,
                      reinterpret_cast<uint8_t*>(m_blendedRow.data()), m_blendedRow.size() * 4);
            pixels = m_blendedRow.data();
        }
        // The two pixels of each target pixel side by side first, so the blend runs over plain bytes.
        for (size_t x = 0; x < m_columns.size(); ++x) {
            m_left[x] = pixels[m_columns[x].first];
            m_right[x] = pixels[m_columns[x].second];
        }
        BlendBytes(reinterpret_cast<const uint8_t*>(m_left.data()), reinterpret_cast<const uint8_t*>(m_right.data()),
                   m_byteWeights.data(), target.Bits() + size_t(y) * size_t(target.Stride()), row_bytes);
    }
    return Ok;
}
