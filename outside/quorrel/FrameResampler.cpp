// FrameResampler: separable bilinear scaling of whole opaque frames.
#include <outside/quorrel/FrameResampler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Gdiplus;

namespace {

bool Has32BitPixels(const CBitMapEx& bitmap)
{
    return bitmap.Bits() && (bitmap.Format() == PixelFormat32bppRGB || bitmap.Format() == PixelFormat32bppARGB);
}

// The modes a smooth draw runs with; the others pick the nearest pixel.
bool Smooths(int mode)
{
    return mode != InterpolationModeLowQuality && mode != InterpolationModeNearestNeighbor;
}

// The high-quality draw averages a source reduced below 2/3 down first; a pixel of margin keeps clear of its
// own rounding of the sizes.
bool ReducedNearTwoThirds(REAL source_size, INT target_size)
{
    return REAL(target_size) * 3 < (source_size + 1) * 2;
}

bool InsideSource(const CBitMapEx& source, const RectF& part)
{
    return part.Width > 0 && part.Height > 0 && part.X >= 0 && part.Y >= 0 &&
           part.X + part.Width <= REAL(source.Width()) && part.Y + part.Height <= REAL(source.Height());
}

// Whether every pixel the part's taps may read is opaque: then the draw replaces the target's pixels whatever
// they were, and straight and premultiplied alpha agree.
bool PartOpaque(const CBitMapEx& source, const RectF& part)
{
    if (source.Format() == PixelFormat32bppRGB)
        return true;
    const INT left = INT(part.X);
    const INT top = INT(part.Y);
    const INT right = std::min(source.Width(), INT(std::ceil(part.X + part.Width)) + 1);
    const INT bottom = std::min(source.Height(), INT(std::ceil(part.Y + part.Height)) + 1);
    uint32_t all = 0xFFFFFFFFu;
    for (INT y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(source.Bits() + size_t(y) * size_t(source.Stride()));
        for (INT x = left; x < right; ++x)
            all &= row[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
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
    return source.Bits() && Takes(target, source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())), mode);
}

bool FrameResampler::Takes(const CBitMapEx& target, const CBitMapEx& source, const RectF& part, int mode)
{
    return Has32BitPixels(target) && Has32BitPixels(source) && Smooths(mode) && InsideSource(source, part) &&
           !ReducedNearTwoThirds(part.Width, target.Width()) && !ReducedNearTwoThirds(part.Height, target.Height()) &&
           PartOpaque(source, part);
}

std::vector<FrameResampler::Tap> FrameResampler::Taps(REAL offset, REAL size, INT source_size, INT target_size)
{
    std::vector<Tap> taps(static_cast<size_t>(target_size));
    const double scale = double(size) / double(target_size);
    const auto step = int64_t(scale * 65536.0);
    const int64_t start = int64_t((double(offset) + 0.5 * scale) * 65536.0) - 32768;
    // Pixels outside the part are never read: its edge pixels repeat, as the raster engine draws a part.
    const INT lowest = std::clamp(INT(std::floor(offset)), 0, source_size - 1);
    const INT highest = std::clamp(INT(std::ceil(offset + size)) - 1, lowest, source_size - 1);
    for (INT i = 0; i < target_size; ++i) {
        // The target pixel's centre in source pixels from the first source pixel's centre, in 1/65536 and
        // the weight in 1/256 cut off, as the raster engine's bilinear fetch has them: the frames keep their
        // bytes to within a level where they are equal.
        const int64_t position = start + i * step;
        const INT first = INT(std::clamp<int64_t>(position >> 16, lowest, highest));
        const bool inside = (position >> 16) >= lowest && first < highest;
        taps[size_t(i)] = inside ? Tap{first, first + 1, uint16_t((position & 0xFFFF) >> 8)} : Tap{first, first, 0};
    }
    return taps;
}

void FrameResampler::Prepare(const CBitMapEx& target, const CBitMapEx& source, const RectF& part)
{
    const Layout layout{source.Width(), source.Height(), target.Width(), target.Height(),
                        part.X,         part.Y,          part.Width,     part.Height};
    if (layout == m_layout)
        return;
    m_layout = layout;
    m_columns = Taps(part.X, part.Width, source.Width(), target.Width());
    m_rows = Taps(part.Y, part.Height, source.Height(), target.Height());
    m_byteWeights.resize(size_t(target.Width()) * 4);
    for (size_t x = 0; x < m_columns.size(); ++x)
        std::fill_n(m_byteWeights.begin() + std::ptrdiff_t(x * 4), 4, m_columns[x].weight);
    m_left.resize(size_t(target.Width()));
    m_right.resize(size_t(target.Width()));
    m_blendedRow.resize(size_t(source.Width()));
}

void FrameResampler::BlendAcross(const uint32_t* pixels, uint8_t* out)
{
    // The two pixels of each target pixel side by side first, so the blend runs over plain bytes.
    for (size_t x = 0; x < m_columns.size(); ++x) {
        m_left[x] = pixels[m_columns[x].first];
        m_right[x] = pixels[m_columns[x].second];
    }
    BlendBytes(reinterpret_cast<const uint8_t*>(m_left.data()), reinterpret_cast<const uint8_t*>(m_right.data()),
               m_byteWeights.data(), out, m_byteWeights.size());
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source)
{
    return Resample(target, source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())), 0, target.Height());
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source, INT first_row, INT end_row)
{
    return Resample(target, source, RectF(0, 0, REAL(source.Width()), REAL(source.Height())), first_row, end_row);
}

Status FrameResampler::Resample(CBitMapEx& target, const CBitMapEx& source, const RectF& part, INT first_row,
                                INT end_row)
{
    if (!target.Bits() || !source.Bits())
        return WrongState;
    if (!Has32BitPixels(target) || !Has32BitPixels(source) || !InsideSource(source, part))
        return InvalidParameter;
    Prepare(target, source, part);
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, target.Height());
    // The columns the taps read: only they are blended down.
    const INT left = m_columns.front().first;
    const INT right = m_columns.back().second + 1;
    for (INT y = first_row; y < end_row; ++y) {
        const Tap& row = m_rows[size_t(y)];
        const auto* pixels =
            reinterpret_cast<const uint32_t*>(source.Bits() + size_t(row.first) * size_t(source.Stride()));
        if (row.weight != 0) {
            // Down first, then across, as the raster engine rounds.
            const BYTE* below = source.Bits() + size_t(row.second) * size_t(source.Stride());
            BlendRows(reinterpret_cast<const uint8_t*>(pixels + left), below + size_t(left) * 4, row.weight,
                      reinterpret_cast<uint8_t*>(m_blendedRow.data() + left), size_t(right - left) * 4);
            pixels = m_blendedRow.data();
        }
        BlendAcross(pixels, target.Bits() + size_t(y) * size_t(target.Stride()));
    }
    return Ok;
}
