// "Blur": the outgoing picture blurs and fades out while the incoming one, blurred at first, comes into focus
// beneath it.
//
// The blur is the GDI+ effect's (three box passes of half-width b each way on premultiplied pixels, edge pixels
// repeated outwards, b from the radius as the effect reckons it), made fast enough for a preview's frame time:
// a wide blur runs on the picture reduced by a whole factor, with box widths chosen so that reduction, blur and
// the bilinear enlargement together spread as far as the three full-size passes would; a narrow one runs at full
// size. The pictures are premultiplied only while they are reduced and brought back to straight alpha row by row
// as they are blended into the target, so no full-size premultiplied copy is ever made; the blur too is made row
// by row as the blend asks for rows, through a few rows' worth of memory that lives within the frame.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The largest reduction: its block sums of premultiplied bytes stay exact in a float.
constexpr int kMaxScale = 16;
// The box passes run as one kernel per axis whose sums, with half the divisor for rounding, must fit 16-bit
// lanes: the product of the three windows 2k + 1 at most 255 (255 * 255 + 127 < 65536), which allows
// half-widths up to 2, 3 and 3.
constexpr int kMaxKernelWeight = 255;
constexpr int kMaxHalfWidth = 3;

// The half-width of the effect's box passes for `radius`, as the effect computes it (about three sigma).
int BoxHalfWidth(uint32_t radius)
{
    const double sigma = double(radius) / 3.0;
    return int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
}

// How one picture is blurred: reduced `scale` times each way, then three box passes of these half-widths.
struct BlurPlan {
    int scale = 1;
    std::array<int, 3> half_widths{};
};

// Three box passes of half-width b spread a variance of b(b + 1) per axis. At scale s the reduction adds
// (s^2 - 1) / 12 and the bilinear enlargement s^2 / 6 on average, and the reduced passes are worth s^2 times their
// own k(k + 1) / 3 each. The scale is the smallest whose passes can still make up the rest (the finer the reduced
// picture, the more evenly the blur spreads); the half-widths are the three, k or k + 1 so that they keep the
// passes' bell shape, that come nearest. At full size that is b three times.
BlurPlan PlanBlur(int box)
{
    const double variance = double(box) * double(box + 1);
    const auto spread = [](int k) { return double(k) * double(k + 1) / 3.0; };
    const double widest = spread(kMaxHalfWidth - 1) + 2 * spread(kMaxHalfWidth);
    BlurPlan plan;
    double reduced = variance;
    for (plan.scale = 1; plan.scale < kMaxScale; ++plan.scale) {
        const double s2 = double(plan.scale) * double(plan.scale);
        reduced = plan.scale == 1 ? variance : (variance - (s2 - 1.0) / 12.0 - s2 / 6.0) / s2;
        if (reduced <= widest)
            break;
    }
    double best_error = 1e300;
    for (int first = 0; first <= kMaxHalfWidth; ++first) {
        for (int second = first; second <= kMaxHalfWidth; ++second) {
            for (int third = second; third <= std::min(first + 1, kMaxHalfWidth); ++third) {
                if ((2 * first + 1) * (2 * second + 1) * (2 * third + 1) > kMaxKernelWeight)
                    continue;
                const double error = std::abs(spread(first) + spread(second) + spread(third) - reduced);
                if (error < best_error) {
                    best_error = error;
                    plan.half_widths = {first, second, third};
                }
            }
        }
    }
    return plan;
}

// sums[i] += the row's premultiplied channels times 255, its alpha times 255 too, so that every channel comes
// back with one division. An opaque row (the usual one) needs no multiplication by its alphas.
void AddPremultiplied(const uint8_t* row, int width, uint32_t* sums)
{
    if (IsOpaqueRow(row, width)) {
        for (int i = 0; i < width * 4; ++i)
            sums[i] += uint32_t(row[i]) * 255u;
        return;
    }
    for (int x = 0; x < width; ++x) {
        const uint32_t alpha = row[4 * x + 3];
        for (int c = 0; c < 3; ++c)
            sums[4 * x + c] += row[4 * x + c] * alpha;
        sums[4 * x + 3] += alpha * 255u;
    }
}

// x / 255 rounded down, for x below 65536, in 16-bit lanes.
inline uint16_t DivideBy255(uint16_t x)
{
    return uint16_t((x + 1 + (x >> 8)) >> 8);
}

// A row in premultiplied bytes; an opaque row (the usual one) is the same in both.
void Premultiply(const uint8_t* row, int width, uint8_t* out)
{
    if (IsOpaqueRow(row, width)) {
        std::memcpy(out, row, size_t(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x) {
        const uint16_t alpha = row[4 * x + 3];
        for (int c = 0; c < 3; ++c)
            out[4 * x + c] = uint8_t(DivideBy255(uint16_t(row[4 * x + c] * alpha + 127)));
        out[4 * x + 3] = uint8_t(alpha);
    }
}

// Each block of `scale` columns of the summed rows (the last may be narrower) as one byte per channel: the block's
// sums times `factor`, divided by 255 and the block's pixels, rounded.
template<class Sum>
void ReduceBlocks(const Sum* sums, uint32_t factor, int width, int scale, int rows, uint8_t* out)
{
    const int reduced_width = (width + scale - 1) / scale;
    for (int lx = 0; lx < reduced_width; ++lx) {
        const int columns = std::min(scale, width - lx * scale);
        uint32_t block[4] = {0, 0, 0, 0};
        for (int x = lx * scale; x < lx * scale + columns; ++x) {
            for (int c = 0; c < 4; ++c)
                block[c] += sums[4 * size_t(x) + size_t(c)];
        }
        // Exact in float: a block sum stays below 16^2 * 255^2 < 2^24.
        const float to_byte = 1.0f / (255.0f * float(rows * columns));
        for (int c = 0; c < 4; ++c)
            out[4 * lx + c] = uint8_t(float(block[c] * factor) * to_byte + 0.5f);
    }
}

// Row `reduced_row` of `picture` reduced by `scale` each way, in premultiplied bytes: each pixel the mean of its
// block (the last blocks of a row or column may be smaller). `sums` and `byte_sums` hold the picture's width times
// four. Opaque rows (the usual ones) are summed as they are in 16 bits (at most 16 * 255) and their blocks
// multiplied by 255 once: the same integers as the premultiplied sums, in half the room.
void ReduceRow(const CBitMapEx& picture, int scale, int reduced_row, uint32_t* sums, uint16_t* byte_sums, uint8_t* out)
{
    const int width = picture.Width();
    const int height = picture.Height();
    const auto row_of = [&](int y) { return picture.Bits() + size_t(y) * size_t(picture.Stride()); };
    if (scale == 1) {
        Premultiply(row_of(reduced_row), width, out);
        return;
    }
    const int top = reduced_row * scale;
    const int rows = std::min(scale, height - top);
    bool opaque = true;
    for (int y = top; y < top + rows && opaque; ++y)
        opaque = IsOpaqueRow(row_of(y), width);
    const size_t count = size_t(width) * 4;
    if (opaque) {
        const uint8_t* first = row_of(top);
        for (size_t i = 0; i < count; ++i)
            byte_sums[i] = first[i];
        for (int y = top + 1; y < top + rows; ++y) {
            const uint8_t* row = row_of(y);
            for (size_t i = 0; i < count; ++i)
                byte_sums[i] = uint16_t(byte_sums[i] + row[i]);
        }
        ReduceBlocks(byte_sums, 255u, width, scale, rows, out);
        return;
    }
    std::fill(sums, sums + count, 0u);
    for (int y = top; y < top + rows; ++y)
        AddPremultiplied(row_of(y), width, sums);
    ReduceBlocks(sums, 1u, width, scale, rows, out);
}

// The three box passes as one kernel: 1 + 2 (k1 + k2 + k3) weights summing to the product of the windows.
std::vector<uint16_t> ThreeBoxKernel(const std::array<int, 3>& half_widths)
{
    std::vector<uint16_t> kernel{1};
    for (const int k : half_widths) {
        std::vector<uint16_t> wider(kernel.size() + size_t(2 * k), 0);
        for (size_t i = 0; i < kernel.size(); ++i) {
            for (int j = 0; j <= 2 * k; ++j)
                wider[i + size_t(j)] = uint16_t(wider[i + size_t(j)] + kernel[i]);
        }
        kernel = std::move(wider);
    }
    return kernel;
}

// Where the processor has AVX2, the byte loops below also come in a copy for its wider lanes; the bytes are the
// same either way.
#if defined(__x86_64__)
#define WIDER_LANES __attribute__((target_clones("avx2", "default")))
#else
#define WIDER_LANES
#endif

// out = the (symmetric) kernel over `count` bytes whose taps lie at taps[j]; rounded to bytes. The sums stay
// within 16 bits, so the loops run in 16-bit vector lanes; the kernel's two halves share their weights.
WIDER_LANES void ApplyKernel(const std::vector<uint16_t>& kernel, const uint8_t* const* taps, size_t count,
                             uint16_t* sums, uint8_t* out)
{
    uint32_t divisor = 0;
    for (const uint16_t weight : kernel)
        divisor += weight;
    const size_t middle = kernel.size() / 2;
    const uint16_t centre_weight = kernel[middle];
    const uint8_t* centre = taps[middle];
    const auto half = uint16_t(divisor / 2);
    for (size_t i = 0; i < count; ++i)
        sums[i] = uint16_t(half + centre_weight * centre[i]);
    for (size_t j = 0; j < middle; ++j) {
        const uint16_t weight = kernel[j];
        const uint8_t* before = taps[j];
        const uint8_t* after = taps[kernel.size() - 1 - j];
        for (size_t i = 0; i < count; ++i)
            sums[i] = uint16_t(sums[i] + weight * uint16_t(before[i] + after[i]));
    }
    // sums / divisor rounded down, by a float product: the quotient's fraction is 0 or at least 1 / divisor, far
    // above the product's error, so the nudge lands every integer quotient on its own side.
    const float reciprocal = 1.0f / float(divisor);
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(float(sums[i]) * reciprocal + 1e-4f);
}

// out = upper and lower (in 256ths) mixed by their weights (summing to 256), rounded to bytes.
WIDER_LANES void MixRows(const uint16_t* upper, const uint16_t* lower, uint32_t upper_weight, uint32_t lower_weight,
                         size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t((upper[i] * upper_weight + lower[i] * lower_weight + 32768u) >> 16);
}

// The picture reduced and blurred by the three box passes each way, edge pixels repeated outwards, in
// premultiplied bytes, made row by row as they are asked for: each reduced row is blurred along into a ring of as
// many rows as the kernel has taps, and an asked row is blurred down from the ring. So no plane of the picture's
// size is ever made: a frame touches no fresh memory, and the rows stay in the cache between the passes.
class BlurredRows {
public:
    BlurredRows(const CBitMapEx& picture, int scale, const std::array<int, 3>& half_widths)
        : m_picture(picture),
          m_scale(scale),
          m_width((picture.Width() + scale - 1) / scale),
          m_height((picture.Height() + scale - 1) / scale),
          m_kernel(ThreeBoxKernel(half_widths)),
          m_reach(int(m_kernel.size() / 2)),
          m_rowBytes(size_t(m_width) * 4),
          m_ring(m_kernel.size() * m_rowBytes),
          m_padded(m_rowBytes + size_t(m_reach) * 8),
          m_kernelSums(m_rowBytes),
          m_taps(m_kernel.size()),
          m_out(m_rowBytes)
    {
        if (scale > 1) {
            m_reduceSums.resize(size_t(picture.Width()) * 4);
            m_reduceByteSums.resize(size_t(picture.Width()) * 4);
        }
    }

    int Width() const { return m_width; }

    // Reduced row `row`, blurred; rows are asked for top to bottom (the same one again is fine), and the row is
    // valid until the next call.
    const uint8_t* Row(int row)
    {
        if (row == m_outRow)
            return m_out.data();
        const int last = std::min(row + m_reach, m_height - 1);
        while (m_produced <= last)
            Produce();
        for (size_t j = 0; j < m_kernel.size(); ++j) {
            const int source = std::clamp(row + int(j) - m_reach, 0, m_height - 1);
            m_taps[j] = Slot(source);
        }
        ApplyKernel(m_kernel, m_taps.data(), m_rowBytes, m_kernelSums.data(), m_out.data());
        m_outRow = row;
        return m_out.data();
    }

private:
    uint8_t* Slot(int row) { return m_ring.data() + size_t(row) % m_kernel.size() * m_rowBytes; }

    // The next reduced row blurred along, into its slot of the ring, the row padded with copies of its end
    // pixels.
    void Produce()
    {
        uint8_t* middle = m_padded.data() + size_t(m_reach) * 4;
        ReduceRow(m_picture, m_scale, m_produced, m_reduceSums.data(), m_reduceByteSums.data(), middle);
        for (int i = 0; i < m_reach; ++i) {
            std::memcpy(m_padded.data() + size_t(i) * 4, middle, 4);
            std::memcpy(middle + m_rowBytes + size_t(i) * 4, middle + m_rowBytes - 4, 4);
        }
        for (size_t j = 0; j < m_kernel.size(); ++j)
            m_taps[j] = m_padded.data() + j * 4;
        ApplyKernel(m_kernel, m_taps.data(), m_rowBytes, m_kernelSums.data(), Slot(m_produced));
        ++m_produced;
    }

    const CBitMapEx& m_picture;
    int m_scale;
    int m_width;
    int m_height;
    std::vector<uint16_t> m_kernel;
    int m_reach;
    size_t m_rowBytes;
    std::vector<uint8_t> m_ring;
    int m_produced = 0;
    std::vector<uint8_t> m_padded;
    std::vector<uint32_t> m_reduceSums;
    std::vector<uint16_t> m_reduceByteSums;
    std::vector<uint16_t> m_kernelSums;
    std::vector<const uint8_t*> m_taps;
    std::vector<uint8_t> m_out;
    int m_outRow = -1;
};

// Where full-size position i falls between reduced samples: the two neighbours and the second one's weight in
// 256ths (the reduced sample j stands at the centre of its block, (j + 0.5) * scale - 0.5).
struct Between {
    int first;
    int second;
    uint32_t weight;
};

std::vector<Between> Positions(int length, int reduced_length, int scale)
{
    std::vector<Between> positions(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double at = (i + 0.5) / scale - 0.5;
        const double floor_at = std::floor(at);
        const int first = std::clamp(int(floor_at), 0, reduced_length - 1);
        const int second = std::clamp(int(floor_at) + 1, 0, reduced_length - 1);
        const auto weight = uint32_t(std::lround((at - floor_at) * 256.0));
        positions[size_t(i)] = {first, second, first == second ? 0u : weight};
    }
    return positions;
}

// A row of straight B, G, R, A bytes, and whether all of it is opaque.
struct SeenRow {
    const uint8_t* pixels;
    bool opaque;
};

// One picture as it shows in the frame: its own rows, or its blur enlarged back to full size and brought back to
// straight alpha, one row at a time and top to bottom.
class BlurredPicture {
public:
    BlurredPicture(const CBitMapEx& picture, uint32_t radius) : m_picture(picture)
    {
        const int box = BoxHalfWidth(radius);
        if (box < 1)
            return;
        const BlurPlan plan = PlanBlur(box);
        m_blurred.emplace(picture, plan.scale, plan.half_widths);
        m_straight.resize(size_t(picture.Width()) * 4);
        if (plan.scale == 1) {
            m_fullSize = true;
            return;
        }
        const int reduced_height = (picture.Height() + plan.scale - 1) / plan.scale;
        m_columns = Positions(picture.Width(), m_blurred->Width(), plan.scale);
        m_rows = Positions(picture.Height(), reduced_height, plan.scale);
        for (auto& row : m_wide)
            row.resize(size_t(picture.Width()) * 4);
        m_values.resize(size_t(picture.Width()) * 4);
    }

    // Row y; valid until the next call.
    SeenRow Row(int y)
    {
        const int width = m_picture.Width();
        if (!m_blurred) {
            const uint8_t* row = m_picture.Bits() + size_t(y) * size_t(m_picture.Stride());
            return {row, IsOpaqueRow(row, width)};
        }
        if (m_fullSize)
            return Straight(m_blurred->Row(y));
        const Between& between = m_rows[size_t(y)];
        const size_t upper_slot = Widened(between.first);
        const size_t lower_slot = Widened(between.second);
        const uint16_t* upper = m_wide[upper_slot].data();
        const uint16_t* lower = m_wide[lower_slot].data();
        const uint32_t upper_weight = 256 - between.weight;
        const uint32_t lower_weight = between.weight;
        uint8_t* out = m_straight.data();
        const size_t count = size_t(width) * 4;
        if (m_wideOpaque[upper_slot] && m_wideOpaque[lower_slot]) {
            // Alpha 255 throughout: premultiplied and straight colours are the same.
            MixRows(upper, lower, upper_weight, lower_weight, count, out);
            return {out, true};
        }
        uint32_t* values = m_values.data();
        for (size_t i = 0; i < count; ++i)
            values[i] = upper[i] * upper_weight + lower[i] * lower_weight;
        for (int x = 0; x < width; ++x) {
            // Premultiplied values in 65536ths, exact in float (below 2^24).
            const uint32_t* value = values + 4 * size_t(x);
            const float to_straight = value[3] > 0 ? 255.0f / float(value[3]) : 0.0f;
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = uint8_t(std::min(255.0f, float(value[c]) * to_straight + 0.5f));
            out[4 * x + 3] = uint8_t((value[3] + 32768u) >> 16);
        }
        return {out, IsOpaqueRow(out, width)};
    }

private:
    // A full-size row of premultiplied bytes in straight alpha; opaque rows are the same in both.
    SeenRow Straight(const uint8_t* row)
    {
        const int width = m_picture.Width();
        if (IsOpaqueRow(row, width))
            return {row, true};
        uint8_t* out = m_straight.data();
        for (int x = 0; x < width; ++x) {
            const uint8_t* in = row + 4 * x;
            const float to_straight = in[3] > 0 ? 255.0f / float(in[3]) : 0.0f;
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = uint8_t(std::min(255.0f, float(in[c]) * to_straight + 0.5f));
            out[4 * x + 3] = in[3];
        }
        return {out, false};
    }

    // The slot holding reduced row `row` widened to full width in 256ths; two are kept, as consecutive output rows
    // share them.
    size_t Widened(int row)
    {
        for (size_t slot = 0; slot < 2; ++slot) {
            if (m_wideRow[slot] == row)
                return slot;
        }
        const size_t slot = m_nextSlot;
        m_nextSlot ^= 1;
        m_wideRow[slot] = row;
        const uint8_t* in = m_blurred->Row(row);
        // Each reduced pixel spread to four 16-bit fields of one word, so a pixel mixes in two multiplications:
        // a field holds at most 255 * 256 and never carries into the next.
        m_spread.resize(size_t(m_blurred->Width()));
        for (size_t x = 0; x < m_spread.size(); ++x) {
            const uint8_t* pixel = in + 4 * x;
            m_spread[x] =
                uint64_t(pixel[0]) | uint64_t(pixel[1]) << 16 | uint64_t(pixel[2]) << 32 | uint64_t(pixel[3]) << 48;
        }
        uint16_t* out = m_wide[slot].data();
        for (size_t x = 0; x < m_columns.size(); ++x) {
            const Between& between = m_columns[x];
            const uint64_t mixed = m_spread[size_t(between.first)] * (256 - between.weight) +
                                   m_spread[size_t(between.second)] * between.weight;
            // The fields from the lowest are B, G, R, A, as the bytes were: in memory order where the word is
            // stored little-endian, in one store.
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out + 4 * x, &mixed, sizeof mixed);
            } else {
                for (int c = 0; c < 4; ++c)
                    out[4 * x + size_t(c)] = uint16_t(mixed >> (16 * c));
            }
        }
        m_wideOpaque[slot] = IsOpaqueRow(in, m_blurred->Width());
        return slot;
    }

    const CBitMapEx& m_picture;
    std::optional<BlurredRows> m_blurred;
    bool m_fullSize = false;
    std::vector<Between> m_columns;
    std::vector<Between> m_rows;
    std::vector<uint64_t> m_spread;
    std::array<std::vector<uint16_t>, 2> m_wide;
    std::array<int, 2> m_wideRow{-1, -1};
    std::array<bool, 2> m_wideOpaque{false, false};
    size_t m_nextSlot = 0;
    std::vector<uint32_t> m_values;
    std::vector<uint8_t> m_straight;
};

// `source` over `target` for one row, by the unscaled copy's rule: alpha 0 keeps the target pixel, 255 replaces
// it, others blend in straight alpha rounded to nearest.
void BlendRow(uint8_t* target, SeenRow source, int width, bool target_has_alpha)
{
    if (source.opaque) {
        std::memcpy(target, source.pixels, size_t(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x) {
        uint8_t* out = target + 4 * x;
        const uint8_t* in = source.pixels + 4 * x;
        const uint32_t a = in[3];
        const uint32_t b = target_has_alpha ? out[3] : 255;
        if (b == 255 || a == 0 || a == 255) {
            // Over an opaque pixel the rule is (c_src a + c_dst (255 - a) + 127) / 255, which also gives the
            // target's colour for a = 0 and the source's for a = 255.
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t((in[c] * a + out[c] * (255 - a) + 127) / 255);
            if (target_has_alpha && a == 255)
                out[3] = 255;
            continue;
        }
        const uint32_t s = a * 255;
        const uint32_t t = b * (255 - a);
        const uint32_t sum = s + t;
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t((in[c] * s + out[c] * t + sum / 2) / sum);
        out[3] = uint8_t((sum + 127) / 255);
    }
}

// The source's colours at alpha 255, which replace the target's pixels.
// Every alpha byte of the row 255, a whole pixel at a time (which runs in vector lanes).
void MakeOpaque(uint8_t* row, int width)
{
    constexpr uint32_t kAlpha = std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * size_t(x), 4);
        pixel |= kAlpha;
        std::memcpy(row + 4 * size_t(x), &pixel, 4);
    }
}

void CopyRowOpaque(uint8_t* target, const uint8_t* source, int width)
{
    std::memcpy(target, source, size_t(width) * 4);
    MakeOpaque(target, width);
}

// The source's colours at alpha `alpha` (1 to 254) over the target, by the same rule. Over an opaque row the
// blend is the same for every byte, so it runs in vector lanes.
void BlendRowAt(uint8_t* target, const uint8_t* source, int width, uint32_t alpha, bool target_has_alpha)
{
    if (!target_has_alpha || IsOpaqueRow(target, width)) {
        const auto source_weight = uint16_t(alpha);
        const auto target_weight = uint16_t(255 - alpha);
        for (int i = 0; i < width * 4; ++i)
            target[i] = uint8_t(DivideBy255(uint16_t(source[i] * source_weight + target[i] * target_weight + 127)));
        // The alpha bytes stay opaque.
        MakeOpaque(target, width);
        return;
    }
    for (int x = 0; x < width; ++x) {
        uint8_t* out = target + 4 * x;
        const uint32_t t = out[3] * (255 - alpha);
        const uint32_t s = alpha * 255;
        const uint32_t sum = s + t;
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t((source[4 * x + c] * s + out[c] * t + sum / 2) / sum);
        out[3] = uint8_t((sum + 127) / 255);
    }
}

} // namespace

int32_t TransitionBlur(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const uint32_t f = effect.Frame();
        const uint32_t g = effect.Remaining();
        const uint32_t t = effect.Total();
        const int fade = int(g * 255 / t);
        CBitMapEx& target = effect.Target();
        const bool target_has_alpha = target.Format() != Gdiplus::PixelFormat32bppRGB;
        // The outgoing picture hides the incoming one wholly at alpha 255 and shows nothing at alpha 0, so the
        // first and last frames blur only the picture that shows.
        const bool focusing_shows = fade < 255;
        const bool fading_shows = fade > 0;
        BlurredPicture focusing(effect.Incoming(), focusing_shows ? g * 100 / t : 0);
        BlurredPicture fading(effect.Outgoing(), fading_shows ? f * 100 / t : 0);
        for (int y = 0; y < effect.Height(); ++y) {
            uint8_t* row = target.Bits() + size_t(y) * size_t(target.Stride());
            if (focusing_shows)
                BlendRow(row, focusing.Row(y), effect.Width(), target_has_alpha);
            if (fade == 255)
                CopyRowOpaque(row, fading.Row(y).pixels, effect.Width());
            else if (fading_shows)
                BlendRowAt(row, fading.Row(y).pixels, effect.Width(), uint32_t(fade), target_has_alpha);
        }
    });
}
