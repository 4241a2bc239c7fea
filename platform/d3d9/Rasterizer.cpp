#include <platform/d3d9/Rasterizer.h>

#include <platform/base/Processor.h>
#include <platform/d3d9/D3D9Testing.h>
#include <platform/d3d9/PixelArithmetic.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <immintrin.h>

namespace d3d9 {
namespace {

// Rows start on 64-byte boundaries, as a driver's surfaces do; callers honour the pitch.
constexpr UINT kPitchAlignment = 16;

// A row pitch (in pixels) for `width` pixels: whole 64-byte lines, an odd number of them. A draw's band of rows
// reads and writes a few lines of each of some 30 to 90 rows; at an even number of lines a row (1280 pixels are
// 80), rows a few apart fall into the same sets of the first-level cache (64 sets of 64-byte lines), every fourth
// one at 80, and push each other out while lines of other sets stand idle. An odd number spreads the rows over
// every set.
UINT OddLinePitch(UINT width)
{
    const UINT pitch = (width + kPitchAlignment - 1) / kPitchAlignment * kPitchAlignment;
    return (pitch / kPitchAlignment) % 2 == 0 ? pitch + kPitchAlignment : pitch;
}

// Screen positions in fixed point with 8 sub-pixel bits; pixel (i, j) has its centre at (i + 0.5, j + 0.5).
constexpr int64_t kSubpixel = 256;
constexpr int64_t kHalfPixel = kSubpixel / 2;
// A clipped triangle has at most one vertex more per plane.
constexpr int kMaxPolygon = 3 + 6;
constexpr int kPlaneCount = 6;

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, double t)
{
    ClipVertex result;
    result.x = a.x + t * (b.x - a.x);
    result.y = a.y + t * (b.y - a.y);
    result.z = a.z + t * (b.z - a.z);
    result.w = a.w + t * (b.w - a.w);
    result.u = a.u + t * (b.u - a.u);
    result.v = a.v + t * (b.v - a.v);
    for (int c = 0; c < 4; ++c)
        result.color[c] = a.color[c] + t * (b.color[c] - a.color[c]);
    result.finite = true;
    return result;
}

// How far inside a plane of the clip volume (0 <= z <= w, -w <= x, y <= w) a vertex lies; negative outside.
double Inside(const ClipVertex& vertex, int plane)
{
    switch (plane) {
    case 0:
        return vertex.z;
    case 1:
        return vertex.w - vertex.z;
    case 2:
        return vertex.w + vertex.x;
    case 3:
        return vertex.w - vertex.x;
    case 4:
        return vertex.w + vertex.y;
    default:
        return vertex.w - vertex.y;
    }
}

// One pass of polygon clipping. Each crossing is computed from the inside vertex towards the outside one,
// so an edge that two triangles share is cut at the same point in both and the seam stays closed.
int ClipPolygon(const ClipVertex* polygon, int count, ClipVertex* clipped, int plane)
{
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = polygon[i];
        const ClipVertex& b = polygon[(i + 1) % count];
        const double inside_a = Inside(a, plane);
        const double inside_b = Inside(b, plane);
        if (inside_a >= 0)
            clipped[result++] = a;
        if ((inside_a >= 0) != (inside_b >= 0)) {
            clipped[result++] = inside_a >= 0 ? Lerp(a, b, inside_a / (inside_a - inside_b))
                                              : Lerp(b, a, inside_b / (inside_b - inside_a));
        }
    }
    return result;
}

// A vertex on screen: fixed-point position, depth, and the texture coordinates divided by w for perspective. The
// colour divided by w is worked out where the span loops need it (Attributes): a grid's draw passes some 25,000 of
// these twice a frame, and a third of a smaller vertex is a third less memory to go through.
struct ScreenVertex {
    int64_t x;
    int64_t y;
    double z;
    double q; // 1 / w
    double uq;
    double vq;
    double color[4];
};

// std::llround inline, for the screen's range (well inside 2^52): the whole part by truncation, then the fraction,
// exact as a difference of two close values, decides. Halves go away from zero.
[[gnu::always_inline]] inline int64_t RoundHalfAway(double value)
{
    const auto whole = static_cast<int64_t>(value);
    const double fraction = value - double(whole);
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}

ScreenVertex Project(const ClipVertex& vertex, UINT width, UINT height)
{
    const double q = 1.0 / vertex.w;
    // Clipping keeps x / w and y / w within -1..1 up to rounding; the clamp only keeps the conversion defined.
    const double sx = std::clamp((vertex.x * q + 1.0) * 0.5 * width, -1.0, width + 1.0);
    const double sy = std::clamp((1.0 - vertex.y * q) * 0.5 * height, -1.0, height + 1.0);
    ScreenVertex result;
    result.x = RoundHalfAway(sx * kSubpixel);
    result.y = RoundHalfAway(sy * kSubpixel);
    result.z = std::clamp(vertex.z * q, 0.0, 1.0);
    result.q = q;
    result.uq = vertex.u * q;
    result.vq = vertex.v * q;
    for (int c = 0; c < 4; ++c)
        result.color[c] = vertex.color[c];
    return result;
}

int64_t FloorDiv(int64_t numerator, int64_t denominator)
{
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

int64_t CeilDiv(int64_t numerator, int64_t denominator)
{
    return -FloorDiv(-numerator, denominator);
}

// FloorDiv and CeilDiv by kSubpixel, a power of two: an arithmetic shift rounds towards minus infinity.
constexpr int64_t FloorToPixels(int64_t subpixels)
{
    return subpixels >> 8;
}

constexpr int64_t CeilToPixels(int64_t subpixels)
{
    return -(-subpixels >> 8);
}
static_assert(kSubpixel == int64_t(1) << 8);

// An edge from a to b: E(p) = (b - a) x (p - a), positive on the inside of a clockwise (on screen) triangle.
struct Edge {
    int64_t dx;
    int64_t dy;
    int64_t ax;
    int64_t ay;
    int64_t bias; // 0 on top and left edges, which own the pixel centres lying on them; -1 elsewhere

    Edge(const ScreenVertex& a, const ScreenVertex& b)
        : dx(b.x - a.x), dy(b.y - a.y), ax(a.x), ay(a.y), bias((dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1)
    {
    }
    int64_t At(int64_t px, int64_t py) const { return dx * (py - ay) - dy * (px - ax); }
    // The change of E from one pixel to the next along a row.
    int64_t Step() const { return -dy * kSubpixel; }
};

// What a span of an affine triangle with one flat colour reads, for the pixel loop in vector lanes.
struct LaneSpan {
    const uint32_t* texels;
    size_t pitch;
    double textureWidth;
    double textureHeight;
    UINT columns;
    UINT rows;
    double w;
    double stepDepth;
    double stepU;
    double stepV;
    uint32_t diffuseAlpha; // the flat colour's alpha bits, or 0 to keep the texel's
    bool textureAlpha;     // the texel's alpha (the picture stage), else diffuseAlpha
    bool depthTested;      // LESSEQUAL, or LESS where depthLess
    bool depthLess;
    bool depthWrite;
    bool blended; // SRCALPHA / INVSRCALPHA
};

// The pixel loop four pixels at a time, for processors with AVX2: the same operations in the same order as the
// pixel loop of TriangleRasterizer, so the same bytes. Each attribute is still stepped pixel by pixel, one
// addition after another; the products, the conversions, the depth comparison and the blend are exact in lanes
// as they are one by one. Shades pixels from the first in groups of four and returns how many; `z`, `u` and
// `v` come in as the first pixel's values and go out as the last shaded pixel's.
__attribute__((target("avx2"))) int64_t ShadeLanes(const LaneSpan& span, double& z, double& u, double& v,
                                                   uint32_t* pixels, float* depths, int64_t count)
{
    const __m256d w = _mm256_set1_pd(span.w);
    const __m256d texture_width = _mm256_set1_pd(span.textureWidth);
    const __m256d texture_height = _mm256_set1_pd(span.textureHeight);
    const __m256d zero = _mm256_setzero_pd();
    const __m128i pitch = _mm_set1_epi32(int(span.pitch));
    const __m128i color_bits = _mm_set1_epi32(span.textureAlpha ? -1 : 0x00FFFFFF);
    const __m128i alpha_bits = _mm_set1_epi32(int(span.textureAlpha ? 0u : span.diffuseAlpha));
    // Each pixel's alpha into its four 16-bit channels.
    const __m256i alpha_lanes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                                 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i rounding = _mm256_set1_epi16(127);
    const __m256i one = _mm256_set1_epi16(1);
    double next_z = z, next_u = u, next_v = v;
    int64_t done = 0;
    for (; done + 4 <= count; done += 4) {
        // Built in registers: four stores read back as one vector would wait for the stores to retire.
        const double u1 = next_u + span.stepU, u2 = u1 + span.stepU, u3 = u2 + span.stepU;
        const double v1 = next_v + span.stepV, v2 = v1 + span.stepV, v3 = v2 + span.stepV;
        const __m256d us = _mm256_setr_pd(next_u, u1, u2, u3);
        const __m256d vs = _mm256_setr_pd(next_v, v1, v2, v3);
        u = u3;
        v = v3;
        next_u = u3 + span.stepU;
        next_v = v3 + span.stepV;
        __m256d zs = zero;
        if (span.depthTested) {
            const double z1 = next_z + span.stepDepth, z2 = z1 + span.stepDepth, z3 = z2 + span.stepDepth;
            zs = _mm256_setr_pd(next_z, z1, z2, z3);
            z = z3;
            next_z = z3 + span.stepDepth;
        }

        __m128i pass = _mm_set1_epi32(-1);
        if (span.depthTested) {
            const __m128 depth = _mm256_cvtpd_ps(zs);
            const __m128 stored = _mm_loadu_ps(depths + done);
            const __m128 passes =
                span.depthLess ? _mm_cmp_ps(depth, stored, _CMP_LT_OQ) : _mm_cmp_ps(depth, stored, _CMP_LE_OQ);
            if (_mm_movemask_ps(passes) == 0)
                continue;
            if (span.depthWrite)
                _mm_storeu_ps(depths + done, _mm_blendv_ps(stored, depth, passes));
            pass = _mm_castps_si128(passes);
        }
        const __m256d x = _mm256_mul_pd(_mm256_mul_pd(us, w), texture_width);
        const __m256d y = _mm256_mul_pd(_mm256_mul_pd(vs, w), texture_height);
        const __m256d inside = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GE_OQ), _mm256_cmp_pd(x, texture_width, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(y, zero, _CMP_GE_OQ), _mm256_cmp_pd(y, texture_height, _CMP_LT_OQ)));
        __m128i index;
        if (_mm256_movemask_pd(inside) == 0xF) {
            index = _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(y), pitch), _mm256_cvttpd_epi32(x));
        } else {
            alignas(32) double xs[4], ys[4];
            _mm256_store_pd(xs, x);
            _mm256_store_pd(ys, y);
            alignas(16) int32_t indices[4];
            for (int k = 0; k < 4; ++k) {
                const int64_t column = WrapWithin(xs[k], span.textureWidth, span.columns);
                const int64_t row = WrapWithin(ys[k], span.textureHeight, span.rows);
                indices[k] = int32_t(size_t(row) * span.pitch + size_t(column));
            }
            index = _mm_load_si128(reinterpret_cast<const __m128i*>(indices));
        }
        // Four loads rather than a gather instruction, which microcode guarding against data sampling makes slower
        // than loads one by one on many processors.
        alignas(16) int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
        const __m128i texels = _mm_setr_epi32(int(span.texels[at[0]]), int(span.texels[at[1]]), int(span.texels[at[2]]),
                                              int(span.texels[at[3]]));
        __m128i result = _mm_or_si128(_mm_and_si128(texels, color_bits), alpha_bits);
        auto* target = reinterpret_cast<__m128i*>(pixels + done);
        const __m128i destination = _mm_loadu_si128(target);
        if (span.blended) {
            // (s a + d (255 - a) + 127) / 255 per channel in 16-bit lanes, exact as (y + 1 + (y >> 8)) >> 8.
            const __m256i source16 = _mm256_cvtepu8_epi16(result);
            const __m256i destination16 = _mm256_cvtepu8_epi16(destination);
            const __m256i alpha = _mm256_shuffle_epi8(source16, alpha_lanes);
            __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(source16, alpha),
                                           _mm256_mullo_epi16(destination16, _mm256_sub_epi16(full, alpha)));
            sum = _mm256_add_epi16(sum, rounding);
            sum = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(sum, one), _mm256_srli_epi16(sum, 8)), 8);
            result = _mm_packus_epi16(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        }
        _mm_storeu_si128(target, _mm_blendv_epi8(destination, result, pass));
    }
    return done;
}

// Whether the spans go through ShadeLanes: on processors with AVX2, unless a test turned them off.
std::atomic<bool> s_lanesAllowed{true};

bool VectorLanesUsed()
{
    return HasAvx2() && s_lanesAllowed.load(std::memory_order_relaxed);
}

// Draws of at least this many triangles fill their small ones from a copy of the texture made at the draw
// (CopiedTexels): the grids it was measured to help, "3D Warp"'s at 1280 x 720 (51,120 triangles a draw). The
// copy costs some 0.4 ms for 1280 x 720 texels; "3D Melt" (20,000 triangles a draw) showed no gain from it.
constexpr size_t kCopiedTextureTriangles = 32768;

// The texels of `texture` copied into memory this thread keeps from draw to draw. Measured on "3D Warp" at 1280 x
// 720 (two draws of 51,000 triangles a frame, their texel reads scattered by the grid's jittered coordinates): its
// median frame fell by a fifth reading the copy instead of the texture itself, where reading the texture through
// once before the draw, prefetching its rows band by band, 2 MB pages or texels in 4 x 4 tiles made no measurable
// difference. A copy at every draw cannot go stale, whoever writes the texture between draws.
const uint32_t* CopiedTexels(const PixelPlane& texture)
{
    thread_local std::vector<uint32_t> t_texels;
    t_texels.assign(texture.values.begin(), texture.values.end());
    return t_texels.data();
}

// A triangle FillSmallTriangle fills whole: its box at most kSmallColumns wide and kSmallRows tall, flat to the
// screen with one colour, so each attribute changes by one step from pixel to pixel along a row. Within such a box
// every edge function at a pixel centre, and at the sixteen columns from the box's first, fits 32 bits: at most
// 14 x 256 sub-pixels across times 256 x 256 down, plus 256 x 256 times 30 x 256, some 7.4e8. Tall thin triangles
// (a melting grid's) are as cheap row by row as short ones.
constexpr int64_t kSmallColumns = 16;
constexpr int64_t kSmallRows = 258;

// How a small triangle's pixels get their depth: not tested, stepped along each row as the span loops step it, or
// level (the corners at one depth other than 0, as a grid flat to the screen has them): then the steps and the
// products of the set-up are zeros that leave the base's bits as they are, so every pixel's depth is the base's.
enum class SmallDepth { None, Stepped, Level };

// The pixels a small triangle covers: its box on the target and, all exact and within 32 bits there, each edge's
// function at the centre of the box's first pixel, its change along a row and down a row, and its fill-rule bias
// (Edge); with 1 / its doubled area, which turns edge functions into barycentric weights.
struct SmallShape {
    int32_t firstColumn;
    int32_t columns; // 1 to kSmallColumns
    int32_t firstRow;
    int32_t rows;
    int32_t start[3];
    int32_t columnStep[3];
    int32_t rowStep[3];
    int32_t bias[3];
    double inverseArea;
};

struct SmallTriangle {
    SmallShape shape;
    // Depth and (u / w, v / w) at a span's first pixel: base + l1 d1 + l2 d2, with l1 and l2 the edge functions of
    // vertices 1 and 2 there times inverseArea (TriangleRasterizer::AttributesAt); their steps along a row.
    double depth[4];  // base, d1, d2, step
    float levelDepth; // every pixel's depth when the triangle is level (SmallDepth::Level)
    double uv[4][2];  // base, d1, d2, step of u and v side by side
    double w;
    uint32_t diffuseAlpha; // the flat colour's alpha bits
    // Every texel coordinate the triangle reads lies inside the texture (TexelsInside): no pixel needs the test.
    bool texelsInside;
};

// What FillSmallTriangle reads of the draw: the texture and the depth test's writes.
struct SmallTriangleDraw {
    const uint32_t* texels;
    size_t pitch;
    double textureWidth;
    double textureHeight;
    UINT columns;
    UINT rows;
    bool depthWrite;
};

// BlendByAlpha with the four channels in 16-bit lanes: the same sums (each below 65536) and the same division, so the
// same bytes in half the instructions. `alpha` and `inverse` hold the source's alpha and 255 minus it in every lane.
[[gnu::always_inline]] inline uint32_t BlendByAlphaInLanes(uint32_t source, uint32_t destination, __m128i alpha,
                                                           __m128i inverse)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(source)), zero);
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(destination)), zero);
    const __m128i y =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, inverse)), _mm_set1_epi16(127));
    const __m128i result = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, _mm_set1_epi16(1)), _mm_srli_epi16(y, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(result, result)));
}

// Which of eight columns lie outside an edge, a bit per column: the three edge functions (with their bias) at the
// first of them and their changes to each of the eight.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline uint32_t ColumnsOutside(const int32_t (&values)[3],
                                                                                      const __m256i (&steps)[3])
{
    __m256i sign = _mm256_add_epi32(_mm256_set1_epi32(values[0]), steps[0]);
    sign = _mm256_or_si256(sign, _mm256_add_epi32(_mm256_set1_epi32(values[1]), steps[1]));
    sign = _mm256_or_si256(sign, _mm256_add_epi32(_mm256_set1_epi32(values[2]), steps[2]));
    return uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(sign)));
}

// The pixel loop of TriangleRasterizer for one span of a small triangle, with u and v side by side in one register:
// the same operations on each in the same order, so the same bytes.
// `kInside`: the triangle's texel coordinates are known to lie inside the texture, so the index is their whole part.
template<SmallDepth kDepth, bool kBlended, bool kTextureAlpha, bool kInside>
[[gnu::always_inline]] inline void ShadeSmallSpan(const SmallTriangleDraw& draw, const SmallTriangle& t, double l1,
                                                  double l2, uint32_t* pixels, float* depths, int32_t count)
{
    // In a local: the compiler does not take the stores through `depths` to leave the draw's flag as it was.
    const bool depth_write = draw.depthWrite;
    // The flat colour's alpha, every pixel's when the texel's is not taken.
    const uint32_t diffuse_alpha = t.diffuseAlpha >> 24;
    const __m128i alpha_lanes = _mm_set1_epi16(int16_t(diffuse_alpha));
    const __m128i inverse_lanes = _mm_set1_epi16(int16_t(255 - diffuse_alpha));
    const __m128d zero = _mm_setzero_pd();
    const __m128d size = _mm_setr_pd(draw.textureWidth, draw.textureHeight);
    const __m128d w = _mm_set1_pd(t.w);
    const __m128d step = _mm_loadu_pd(t.uv[3]);
    __m128d uv = _mm_add_pd(_mm_add_pd(_mm_loadu_pd(t.uv[0]), _mm_mul_pd(_mm_set1_pd(l1), _mm_loadu_pd(t.uv[1]))),
                            _mm_mul_pd(_mm_set1_pd(l2), _mm_loadu_pd(t.uv[2])));
    double z = kDepth == SmallDepth::Stepped ? t.depth[0] + l1 * t.depth[1] + l2 * t.depth[2] : 0.0;
    for (int32_t i = 0; i < count; ++i, uv = _mm_add_pd(uv, step)) {
        if constexpr (kDepth != SmallDepth::None) {
            if constexpr (kDepth == SmallDepth::Stepped) {
                if (i > 0)
                    z += t.depth[3];
            }
            const float depth = kDepth == SmallDepth::Level ? t.levelDepth : static_cast<float>(z);
            if (!(depth <= depths[i]))
                continue;
            if (depth_write)
                depths[i] = depth;
        }
        const __m128d xy = _mm_mul_pd(_mm_mul_pd(uv, w), size);
        size_t index;
        if (kInside || _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(xy, zero), _mm_cmplt_pd(xy, size))) == 3) {
            const __m128i texel = _mm_cvttpd_epi32(xy);
            index = size_t(uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(texel, 1)))) * draw.pitch +
                    uint32_t(_mm_cvtsi128_si32(texel));
        } else {
            alignas(16) double at[2];
            _mm_store_pd(at, xy);
            const int64_t column = WrapWithin(at[0], draw.textureWidth, draw.columns);
            const int64_t row = WrapWithin(at[1], draw.textureHeight, draw.rows);
            index = size_t(row) * draw.pitch + size_t(column);
        }
        const uint32_t texel = draw.texels[index];
        const uint32_t result = kTextureAlpha ? texel : (texel & 0x00FFFFFFu) | t.diffuseAlpha;
        if constexpr (!kBlended)
            pixels[i] = result;
        else if constexpr (kTextureAlpha)
            pixels[i] = BlendBySourceAlpha(result, pixels[i]);
        else
            pixels[i] = BlendByAlphaInLanes(result, pixels[i], alpha_lanes, inverse_lanes);
    }
}

// Fills a small triangle row by row: each row's span found for all its columns at once from the three edge
// functions in 32-bit lanes (the same exact integers as the span loops, so the same pixels), then shaded by
// ShadeSmallSpan.
template<SmallDepth kDepth, bool kBlended, bool kTextureAlpha>
__attribute__((target("avx2"))) void FillSmallTriangle(const SmallTriangleDraw& draw, const SmallTriangle& t,
                                                       PixelPlane& target, DepthPlane* depth)
{
    const SmallShape& shape = t.shape;
    const __m256i low_columns = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const bool wide = shape.columns > 8;
    __m256i low_steps[3], high_steps[3] = {};
    for (int e = 0; e < 3; ++e)
        low_steps[e] = _mm256_mullo_epi32(low_columns, _mm256_set1_epi32(shape.columnStep[e]));
    // The upper eight columns only for a box wider than eight: eight steps on from the lower eight, the same integers.
    if (wide) {
        for (int e = 0; e < 3; ++e)
            high_steps[e] = _mm256_add_epi32(low_steps[e], _mm256_set1_epi32(8 * shape.columnStep[e]));
    }
    const uint32_t columns = (1u << shape.columns) - 1;
    int32_t value[3] = {shape.start[0], shape.start[1], shape.start[2]};
    const int32_t bias[3] = {shape.bias[0], shape.bias[1], shape.bias[2]};
    const int32_t row_step[3] = {shape.rowStep[0], shape.rowStep[1], shape.rowStep[2]};
    // Where the row's first column lies in the target and in the depth, moved down a row at a time.
    uint32_t* const pixels = target.values.data();
    float* const depths = kDepth != SmallDepth::None ? depth->values.data() : nullptr;
    const size_t pixel_pitch = target.pitch;
    const size_t depth_pitch = kDepth != SmallDepth::None ? depth->width : 0;
    size_t pixel_at = size_t(shape.firstRow) * pixel_pitch + size_t(shape.firstColumn);
    size_t depth_at = size_t(shape.firstRow) * depth_pitch + size_t(shape.firstColumn);
    for (int64_t rows = shape.rows; rows > 0; --rows) {
        const int32_t biased[3] = {value[0] + bias[0], value[1] + bias[1], value[2] + bias[2]};
        uint32_t outside = ColumnsOutside(biased, low_steps);
        if (wide)
            outside |= ColumnsOutside(biased, high_steps) << 8;
        // The pixels inside all three edges on a row are one run: the intersection of three half-lines.
        const uint32_t inside = ~outside & columns;
        if (inside) {
            const int32_t first = __builtin_ctz(inside);
            const double l1 = double(value[1] + shape.columnStep[1] * first) * shape.inverseArea;
            const double l2 = double(value[2] + shape.columnStep[2] * first) * shape.inverseArea;
            uint32_t* const span_pixels = pixels + pixel_at + size_t(first);
            float* const span_depths = kDepth != SmallDepth::None ? depths + depth_at + size_t(first) : nullptr;
            if (t.texelsInside) {
                ShadeSmallSpan<kDepth, kBlended, kTextureAlpha, true>(draw, t, l1, l2, span_pixels, span_depths,
                                                                      __builtin_popcount(inside));
            } else {
                ShadeSmallSpan<kDepth, kBlended, kTextureAlpha, false>(draw, t, l1, l2, span_pixels, span_depths,
                                                                       __builtin_popcount(inside));
            }
        }
        for (int e = 0; e < 3; ++e)
            value[e] += row_step[e];
        pixel_at += pixel_pitch;
        depth_at += depth_pitch;
    }
}

using SmallTriangleFiller = void (*)(const SmallTriangleDraw&, const SmallTriangle&, PixelPlane&, DepthPlane*);

// FillSmallTriangle for a draw: by its depth, its blend and where its alpha comes from.
SmallTriangleFiller SmallTriangleFillerFor(SmallDepth depth, bool blended, bool texture_alpha)
{
    using enum SmallDepth;
    static constexpr SmallTriangleFiller kFillers[12] = {
        FillSmallTriangle<None, false, false>,    FillSmallTriangle<None, false, true>,
        FillSmallTriangle<None, true, false>,     FillSmallTriangle<None, true, true>,
        FillSmallTriangle<Stepped, false, false>, FillSmallTriangle<Stepped, false, true>,
        FillSmallTriangle<Stepped, true, false>,  FillSmallTriangle<Stepped, true, true>,
        FillSmallTriangle<Level, false, false>,   FillSmallTriangle<Level, false, true>,
        FillSmallTriangle<Level, true, false>,    FillSmallTriangle<Level, true, true>,
    };
    return kFillers[size_t(depth) * 4 | (blended ? 2 : 0) | (texture_alpha ? 1 : 0)];
}

// Whether small triangles go through FillSmallTriangle where the lanes are used, unless a test turned it off.
std::atomic<bool> s_smallTrianglesAllowed{true};

// What a draw knows all its vertices on screen to share: 1 / w and the colour to the bit, as a flat grid of one colour
// has them. Its triangles then skip the per-triangle tests of both.
struct SharedCorners {
    uint32_t diffuseAlpha; // TriangleRasterizer::DiffuseAlpha of any of them
};

class TriangleRasterizer {
public:
    // `many_triangles`: the draw is large enough to fill its small triangles from a copy of the texture.
    TriangleRasterizer(const DrawState& state, PixelPlane& target, DepthPlane* depth, bool many_triangles)
        : m_state(state),
          m_target(target),
          m_depth(state.depthTest ? depth : nullptr),
          m_context(state),
          m_lanes(VectorLanesUsed()),
          m_smallDraw{m_context.texels,
                      m_context.texturePitch,
                      m_context.textureWidth,
                      m_context.textureHeight,
                      state.texture ? state.texture->width : 0,
                      state.texture ? state.texture->height : 0,
                      state.depthWrite},
          m_fillSmall(nullptr),
          m_fillSmallLevel(nullptr),
          m_diffuseAlpha(m_context.stage != StageKind::Texture)
    {
        if (m_lanes && s_smallTrianglesAllowed.load(std::memory_order_relaxed) && m_context.texels &&
            m_context.stage != StageKind::General && (!state.blend || m_context.blendBySourceAlpha) &&
            (!m_depth || state.depthFunc == D3DCMP_LESSEQUAL)) {
            const bool texture_alpha = m_context.stage == StageKind::Texture;
            m_fillSmall =
                SmallTriangleFillerFor(m_depth ? SmallDepth::Stepped : SmallDepth::None, state.blend, texture_alpha);
            m_fillSmallLevel =
                m_depth ? SmallTriangleFillerFor(SmallDepth::Level, state.blend, texture_alpha) : m_fillSmall;
        }
        // A texture drawn into while it is read is read as it changes, not from a copy.
        if (m_fillSmall && many_triangles && state.texture != &target)
            m_smallDraw.texels = CopiedTexels(*state.texture);
    }

    // The alpha bits a small triangle of a flat colour with corner `s0` puts on its texels: PackColor's alpha; the
    // picture stage takes the texel's instead.
    uint32_t DiffuseAlpha(const ScreenVertex& s0) const
    {
        return m_diffuseAlpha ? uint32_t(std::clamp(std::floor(s0.color[3] + 0.5), 0.0, 255.0)) << 24 : 0;
    }

    // The signed area of a triangle as Fill takes it, clockwise on screen: `swap` says to exchange corners 1 and 2
    // first. 0 when it is culled or covers no area.
    int64_t Orient(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, bool& swap) const
    {
        const int64_t area = (s1.x - s0.x) * (s2.y - s0.y) - (s2.x - s0.x) * (s1.y - s0.y);
        // Positive area is clockwise on screen (y grows downwards).
        swap = area < 0;
        if (area < 0)
            return m_state.cull != D3DCULL_CCW ? -area : 0;
        return m_state.cull != D3DCULL_CW ? area : 0;
    }

    // The target rows whose pixel centres a triangle's bounding box covers; first > last when none.
    std::pair<int64_t, int64_t> Rows(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2) const
    {
        const int64_t min_y = std::min({s0.y, s1.y, s2.y});
        const int64_t max_y = std::max({s0.y, s1.y, s2.y});
        return {std::max<int64_t>(0, CeilToPixels(min_y - kHalfPixel)),
                std::min<int64_t>(m_target.height - 1, FloorToPixels(max_y - kHalfPixel))};
    }

    // The shape of a clockwise triangle (Orient) over all its rows on the target when FillSmallTriangle could fill
    // it (columns 0 when it could not): what Fill works out for each band again, for draws that keep their queue.
    SmallShape WholeShape(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, int64_t area) const
    {
        SmallShape shape{};
        const int64_t min_x = std::min({s0.x, s1.x, s2.x});
        const int64_t max_x = std::max({s0.x, s1.x, s2.x});
        const int64_t first_column = std::max<int64_t>(0, CeilToPixels(min_x - kHalfPixel));
        const int64_t last_column = std::min<int64_t>(m_target.width - 1, FloorToPixels(max_x - kHalfPixel));
        const auto [first_row, last_row] = Rows(s0, s1, s2);
        if (first_column > last_column || first_row > last_row || max_x - min_x > (kSmallColumns - 2) * kSubpixel ||
            std::max({s0.y, s1.y, s2.y}) - std::min({s0.y, s1.y, s2.y}) > (kSmallRows - 2) * kSubpixel)
            return shape;
        const Edge edges[3] = {Edge(s1, s2), Edge(s2, s0), Edge(s0, s1)};
        return ShapeOf(edges, Box{first_column, last_column, first_row, last_row}, area);
    }

    // Fill with the triangle's WholeShape, which has columns.
    void FillShape(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, int64_t area,
                   const SmallShape& whole, int64_t row_min, int64_t row_max, const SharedCorners* shared) const
    {
        if (!m_fillSmall || !(shared || (s1.q == s0.q && s2.q == s0.q && FlatColor(s0, s1, s2)))) {
            Fill(s0, s1, s2, area, row_min, row_max, shared);
            return;
        }
        const int64_t top = std::max<int64_t>(whole.firstRow, row_min);
        const int64_t bottom = std::min<int64_t>(whole.firstRow + whole.rows - 1, row_max);
        if (top > bottom)
            return;
        // The edge functions are linear: k rows down they have changed by k row steps, exactly.
        SmallTriangle t;
        t.shape = whole;
        t.shape.firstRow = int32_t(top);
        t.shape.rows = int32_t(bottom - top + 1);
        for (int e = 0; e < 3; ++e)
            t.shape.start[e] = int32_t(whole.start[e] + int64_t(whole.rowStep[e]) * (top - whole.firstRow));
        FillSmall(s0, s1, s2, t, shared ? shared->diffuseAlpha : DiffuseAlpha(s0));
    }

    // Fills the pixels of a clockwise triangle (Orient) on the rows from `row_min` to `row_max`. A pixel gets the
    // same value whichever rows are asked for at a time. `shared`: what the draw knows its corners share, or null.
    void Fill(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, int64_t area, int64_t row_min,
              int64_t row_max, const SharedCorners* shared) const
    {
        const Edge edges[3] = {Edge(s1, s2), Edge(s2, s0), Edge(s0, s1)};
        const int64_t min_x = std::min({s0.x, s1.x, s2.x});
        const int64_t max_x = std::max({s0.x, s1.x, s2.x});
        const int64_t first_column = std::max<int64_t>(0, CeilToPixels(min_x - kHalfPixel));
        const int64_t last_column = std::min<int64_t>(m_target.width - 1, FloorToPixels(max_x - kHalfPixel));
        const auto [first_row, last_row] = Rows(s0, s1, s2);
        const int64_t top = std::max(first_row, row_min);
        const int64_t bottom = std::min(last_row, row_max);
        if (first_column > last_column || top > bottom)
            return;

        // Within these bounds the box has at most kSmallColumns columns and every edge function fits 32 bits.
        if (m_fillSmall && max_x - min_x <= (kSmallColumns - 2) * kSubpixel &&
            std::max({s0.y, s1.y, s2.y}) - std::min({s0.y, s1.y, s2.y}) <= (kSmallRows - 2) * kSubpixel &&
            (shared || (s1.q == s0.q && s2.q == s0.q && FlatColor(s0, s1, s2)))) {
            SmallTriangle t;
            t.shape = ShapeOf(edges, Box{first_column, last_column, top, bottom}, area);
            FillSmall(s0, s1, s2, t, shared ? shared->diffuseAlpha : DiffuseAlpha(s0));
            return;
        }
        const Attributes attributes(s0, s1, s2, area, edges[1].Step(), edges[2].Step());
        static const std::array<RowFiller, 16> kRowFillers = RowFillers(std::make_index_sequence<16>());
        const RowFiller fill_rows =
            kRowFillers[(m_depth ? kDepthTested : 0) | (attributes.affine ? kAffine : 0) |
                        (attributes.count == kColor ? kFlatColor : 0) | (m_state.blend ? kBlended : 0)];
        (this->*fill_rows)(edges, attributes, Box{first_column, last_column, top, bottom});
    }

private:
    // The corners' colours the same to the bit, which the grid effects' flat colours are: equal bits are equal
    // values, and a triangle this misses (a zero of either sign) takes the span loops, which draw it the same.
    static bool FlatColor(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2)
    {
        return std::memcmp(s1.color, s0.color, sizeof s0.color) == 0 &&
               std::memcmp(s2.color, s0.color, sizeof s0.color) == 0;
    }

    // The interpolated attributes: depth, 1 / w, u / w, v / w and the four colour channels divided by w.
    static constexpr int kAttributes = 8;
    enum Attribute { kDepth, kInverseW, kU, kV, kColor };

    // Per-triangle constants of the interpolation a = a0 + l1 (a1 - a0) + l2 (a2 - a0), with l1 and l2 the
    // barycentric weights of vertices 1 and 2, and of its change from one pixel to the next along a row.
    // Attributes equal at the three corners stay exact. The span reads depth only when it is tested, 1 / w only
    // when it varies, the colour only when the corners differ.
    struct Attributes {
        double inverse_area;
        double base[kAttributes];
        double d1[kAttributes];
        double d2[kAttributes];
        double step[kAttributes];
        int count;     // the attributes that vary: the colour's only when the corners differ
        bool affine;   // 1 / w equal at the corners: no division per pixel
        double w;      // w when affine
        uint32_t flat; // the colour when the corners have one

        Attributes(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, int64_t area, int64_t step1,
                   int64_t step2)
            : inverse_area(1.0 / double(area))
        {
            const ScreenVertex* corners[3] = {&s0, &s1, &s2};
            double value[3][kAttributes];
            bool flat_color = true;
            for (int k = 0; k < 3; ++k) {
                value[k][kDepth] = corners[k]->z;
                value[k][kInverseW] = corners[k]->q;
                value[k][kU] = corners[k]->uq;
                value[k][kV] = corners[k]->vq;
                for (int c = 0; c < 4; ++c) {
                    // The colour divided by w as the projection would divide it: the same product.
                    value[k][kColor + c] = corners[k]->color[c] * corners[k]->q;
                    flat_color = flat_color && corners[k]->color[c] == s0.color[c];
                }
            }
            count = flat_color ? kColor : kAttributes;
            const double dl1 = double(step1) * inverse_area;
            const double dl2 = double(step2) * inverse_area;
            // All of them, over fixed bounds: a loop over the ones the span reads became a block copy whose start-up
            // cost more than the arithmetic it saved. What the span reads is the same either way.
            for (int i = 0; i < kAttributes; ++i) {
                base[i] = value[0][i];
                d1[i] = value[1][i] - value[0][i];
                d2[i] = value[2][i] - value[0][i];
                step[i] = dl1 * d1[i] + dl2 * d2[i];
            }
            affine = d1[kInverseW] == 0 && d2[kInverseW] == 0;
            w = 1.0 / base[kInverseW];
            flat = flat_color ? PackColor(s0.color) : 0;
        }
    };

    // How texture stage 0 combines the texel and the diffuse colour, decided once per draw.
    enum class StageKind {
        Texture,                 // colour and alpha of the texel
        TextureWithDiffuseAlpha, // the texel's colour, the diffuse alpha
        General,
    };

    // What a span's pixels need, fixed per triangle so the loop over them carries no tests it does not need.
    enum SpanFlags { kDepthTested = 1, kAffine = 2, kFlatColor = 4, kBlended = 8 };

    // The stage is chosen once per span, so each copy of the pixel loop carries only its own combination.
    template<int kFlags>
    [[gnu::always_inline]] void ShadeSpan(const Attributes& a, const double* start, uint32_t* pixels, float* depths,
                                          int64_t count) const
    {
        switch (m_context.stage) {
        case StageKind::Texture:
            ShadePixels<kFlags, StageKind::Texture>(a, start, pixels, depths, count);
            break;
        case StageKind::TextureWithDiffuseAlpha:
            ShadePixels<kFlags, StageKind::TextureWithDiffuseAlpha>(a, start, pixels, depths, count);
            break;
        default:
            ShadePixels<kFlags, StageKind::General>(a, start, pixels, depths, count);
            break;
        }
    }

    template<int kFlags, StageKind kStage>
    [[gnu::always_inline]] void ShadePixels(const Attributes& a, const double* start, uint32_t* pixels, float* depths,
                                            int64_t count) const
    {
        // Everything the loop reads of the state is held in locals: a store through `pixels` might otherwise alias
        // the state's enumerations and flags and reload them every pixel. The arithmetic per attribute is the same
        // whatever is skipped.
        const SpanContext& c = m_context;
        const uint32_t* const texels = c.texels;
        const size_t texture_pitch = c.texturePitch;
        const double texture_width = c.textureWidth;
        const double texture_height = c.textureHeight;
        const UINT texture_columns = c.texture ? c.texture->width : 0;
        const UINT texture_rows = c.texture ? c.texture->height : 0;
        const D3DCMPFUNC depth_func = c.depthFunc;
        const bool depth_write = c.depthWrite;
        const bool blend_by_source_alpha = c.blendBySourceAlpha;
        const D3DBLEND source_blend = c.sourceBlend;
        const D3DBLEND destination_blend = c.destinationBlend;
        constexpr bool kDepthOn = (kFlags & kDepthTested) != 0;
        constexpr bool kPerspective = (kFlags & kAffine) == 0;
        constexpr bool kVaryingColor = (kFlags & kFlatColor) == 0;
        double z = kDepthOn ? start[kDepth] : 0;
        double q = kPerspective ? start[kInverseW] : 0;
        double u = start[kU];
        double v = start[kV];
        double color[4] = {};
        if constexpr (kVaryingColor)
            std::copy(start + kColor, start + kAttributes, color);
        const double w_affine = a.w;
        const uint32_t flat = a.flat;
        int64_t first = 0;
        if constexpr (!kPerspective && !kVaryingColor && kStage != StageKind::General) {
            constexpr bool kBlendedSpan = (kFlags & kBlended) != 0;
            // Below eight pixels setting up the lanes costs more than it saves.
            if (count >= 8 && m_lanes && texels && (!kBlendedSpan || blend_by_source_alpha) &&
                (!kDepthOn || depth_func == D3DCMP_LESSEQUAL || depth_func == D3DCMP_LESS)) {
                const LaneSpan span = {texels,
                                       texture_pitch,
                                       texture_width,
                                       texture_height,
                                       texture_columns,
                                       texture_rows,
                                       w_affine,
                                       kDepthOn ? a.step[kDepth] : 0.0,
                                       a.step[kU],
                                       a.step[kV],
                                       flat & 0xFF000000u,
                                       kStage == StageKind::Texture,
                                       kDepthOn,
                                       kDepthOn && depth_func == D3DCMP_LESS,
                                       depth_write,
                                       kBlendedSpan};
                first = ShadeLanes(span, z, u, v, pixels, depths, count);
            }
        }
        for (int64_t i = first; i < count; ++i) {
            if (i > 0) {
                if constexpr (kDepthOn)
                    z += a.step[kDepth];
                if constexpr (kPerspective)
                    q += a.step[kInverseW];
                u += a.step[kU];
                v += a.step[kV];
                if constexpr (kVaryingColor) {
                    for (int k = 0; k < 4; ++k)
                        color[k] += a.step[kColor + k];
                }
            }
            if constexpr (kDepthOn) {
                const float depth = static_cast<float>(z);
                const bool passes =
                    depth_func == D3DCMP_LESSEQUAL ? depth <= depths[i] : DepthPasses(depth_func, depth, depths[i]);
                if (!passes)
                    continue;
                if (depth_write)
                    depths[i] = depth;
            }
            const double w = kPerspective ? 1.0 / q : w_affine;
            uint32_t diffuse = flat;
            if constexpr (kVaryingColor) {
                double shaded[4];
                for (int k = 0; k < 4; ++k)
                    shaded[k] = color[k] * w;
                diffuse = PackColor(shaded);
            }
            uint32_t texel = 0xFF000000u;
            if (texels) {
                // Inside the texture, as nearly every sample is, the index is the coordinate's whole part.
                const double x = u * w * texture_width;
                const double y = v * w * texture_height;
                const int64_t column = WrapWithin(x, texture_width, texture_columns);
                const int64_t row = WrapWithin(y, texture_height, texture_rows);
                texel = texels[size_t(row) * texture_pitch + size_t(column)];
            }
            uint32_t result;
            if constexpr (kStage == StageKind::Texture)
                result = texel;
            else if constexpr (kStage == StageKind::TextureWithDiffuseAlpha)
                result = (texel & 0x00FFFFFFu) | (diffuse & 0xFF000000u);
            else
                result = StageColor(c.stageState, diffuse, texel);
            if constexpr ((kFlags & kBlended) != 0) {
                pixels[i] = blend_by_source_alpha ? BlendBySourceAlpha(result, pixels[i])
                                                  : Blend(result, pixels[i], source_blend, destination_blend);
            } else
                pixels[i] = result;
        }
    }

    // The pixels of a triangle: the columns and rows its bounding box covers on the target.
    struct Box {
        int64_t first_column;
        int64_t last_column;
        int64_t first_row;
        int64_t last_row;
    };

    // The rows of one triangle, with what its spans read fixed by kFlags.
    template<int kFlags>
    void FillRows(const Edge (&edges)[3], const Attributes& attributes, Box box) const
    {
        const int64_t first_column = box.first_column, last_column = box.last_column;
        // Below this width stepping along a row costs less than three divisions.
        const bool narrow = last_column - first_column < 24;
        // The edge functions at the first column's pixel centre, moved down a row at a time; their change along a
        // row. All exact integers, so stepping gives what evaluating afresh would.
        const int64_t column_step[3] = {edges[0].Step(), edges[1].Step(), edges[2].Step()};
        const int64_t row_step[3] = {edges[0].dx * kSubpixel, edges[1].dx * kSubpixel, edges[2].dx * kSubpixel};
        int64_t row_start[3];
        for (int e = 0; e < 3; ++e)
            row_start[e] = edges[e].At(first_column * kSubpixel + kHalfPixel, box.first_row * kSubpixel + kHalfPixel);
        for (int64_t row = box.first_row; row <= box.last_row; ++row) {
            const int64_t* start = row_start;
            // The span of the row inside all three edges. Narrow triangles walk it pixel by pixel; wide ones work
            // it out per edge from its linear form. Both give the same pixels.
            int64_t span_first = first_column;
            int64_t span_last = last_column;
            if (narrow) {
                int64_t value0 = start[0] + edges[0].bias;
                int64_t value1 = start[1] + edges[1].bias;
                int64_t value2 = start[2] + edges[2].bias;
                while (span_first <= last_column && (value0 | value1 | value2) < 0) {
                    value0 += column_step[0];
                    value1 += column_step[1];
                    value2 += column_step[2];
                    ++span_first;
                }
                span_last = span_first;
                while (span_last <= last_column && (value0 | value1 | value2) >= 0) {
                    value0 += column_step[0];
                    value1 += column_step[1];
                    value2 += column_step[2];
                    ++span_last;
                }
                --span_last;
            } else {
                for (int e = 0; e < 3; ++e) {
                    const int64_t value = start[e] + edges[e].bias;
                    const int64_t step = column_step[e];
                    if (step > 0)
                        span_first = std::max(span_first, first_column + CeilDiv(-value, step));
                    else if (step < 0)
                        span_last = std::min(span_last, first_column + FloorDiv(value, -step));
                    else if (value < 0)
                        span_last = span_first - 1;
                }
            }
            if (span_first <= span_last) {
                const int64_t offset = span_first - first_column;
                // The attributes at the span's first pixel centre, then stepped pixel by pixel along the row.
                double values[kAttributes];
                AttributesAt<kFlags>(attributes, double(start[1] + column_step[1] * offset),
                                     double(start[2] + column_step[2] * offset), values);
                uint32_t* pixels = m_target.Row(static_cast<UINT>(row)) + span_first;
                float* depths = m_depth ? m_depth->values.data() + size_t(row) * m_depth->width + span_first : nullptr;
                ShadeSpan<kFlags>(attributes, values, pixels, depths, span_last - span_first + 1);
            }
            for (int e = 0; e < 3; ++e)
                row_start[e] += row_step[e];
        }
    }

    // The shape of a small triangle over `box` (FillSmallTriangle's limits), from its edges.
    static SmallShape ShapeOf(const Edge (&edges)[3], Box box, int64_t area)
    {
        SmallShape shape;
        shape.firstColumn = int32_t(box.first_column);
        shape.columns = int32_t(box.last_column - box.first_column + 1);
        shape.firstRow = int32_t(box.first_row);
        shape.rows = int32_t(box.last_row - box.first_row + 1);
        for (int e = 0; e < 3; ++e) {
            shape.start[e] =
                int32_t(edges[e].At(box.first_column * kSubpixel + kHalfPixel, box.first_row * kSubpixel + kHalfPixel));
            shape.columnStep[e] = int32_t(edges[e].Step());
            shape.rowStep[e] = int32_t(edges[e].dx * kSubpixel);
            shape.bias[e] = int32_t(edges[e].bias);
        }
        shape.inverseArea = 1.0 / double(area);
        return shape;
    }

    // A small triangle flat to the screen with one colour, whole (FillSmallTriangle), its shape in `t`: the
    // per-triangle constants of Attributes that the pixel loop of such a triangle reads, computed the same way.
    void FillSmall(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, SmallTriangle& t,
                   uint32_t diffuse_alpha) const
    {
        const SmallShape& shape = t.shape;
        const double dl1 = double(shape.columnStep[1]) * shape.inverseArea;
        const double dl2 = double(shape.columnStep[2]) * shape.inverseArea;
        const auto constants = [&](double a0, double a1, double a2, double* base, size_t stride) {
            base[0] = a0;
            base[stride] = a1 - a0;
            base[2 * stride] = a2 - a0;
            base[3 * stride] = dl1 * base[stride] + dl2 * base[2 * stride];
        };
        constants(s0.uq, s1.uq, s2.uq, &t.uv[0][0], 2);
        constants(s0.vq, s1.vq, s2.vq, &t.uv[0][1], 2);
        // A draw flat to the screen shares 1 / w: one division for all its triangles.
        if (s0.q != m_lastInverseW) {
            m_lastInverseW = s0.q;
            m_lastW = 1.0 / s0.q;
        }
        t.w = m_lastW;
        t.texelsInside = TexelsInside(s0, s1, s2, t.w);
        t.diffuseAlpha = diffuse_alpha;
        if (!m_depth) {
            m_fillSmall(m_smallDraw, t, m_target, nullptr);
            return;
        }
        constants(s0.z, s1.z, s2.z, t.depth, 1);
        t.levelDepth = static_cast<float>(t.depth[0]);
        // A base of 0 is left to the steps: -0 plus a zero product of either sign may come out as +0.
        const bool level = t.depth[1] == 0 && t.depth[2] == 0 && t.depth[0] != 0;
        (level ? m_fillSmallLevel : m_fillSmall)(m_smallDraw, t, m_target, m_depth);
    }

    // Whether every texel coordinate a small triangle's pixels read, (u / w) w times the texture's side, lies inside
    // the texture. A covered pixel centre has barycentric weights from 0 to 1 (the edge functions are exact), so its
    // u / w lies between the corners' up to the rounding of the set-up and of some 16 steps along a row, a few units
    // in the last place; the products by w and the side are rounded monotonically. Corners half a texel inside each
    // side leave room for all of that many times over; a triangle nearer the sides takes the test at every pixel.
    // The corners are compared in u / w and v / w with the bounds for the triangle's w, which a draw flat to the
    // screen shares: worked out once, not six products a triangle.
    bool TexelsInside(const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2, double w) const
    {
        if (!(w > 0))
            return false;
        if (w != m_insideBounds.w) {
            const double width = w * m_smallDraw.textureWidth;
            const double height = w * m_smallDraw.textureHeight;
            m_insideBounds = {w, 0.5 / width, (m_smallDraw.textureWidth - 0.5) / width, 0.5 / height,
                              (m_smallDraw.textureHeight - 0.5) / height};
        }
        const InsideBounds& b = m_insideBounds;
        return std::min({s0.uq, s1.uq, s2.uq}) >= b.lowU && std::max({s0.uq, s1.uq, s2.uq}) <= b.highU &&
               std::min({s0.vq, s1.vq, s2.vq}) >= b.lowV && std::max({s0.vq, s1.vq, s2.vq}) <= b.highV;
    }

    // The attributes a span reads at the pixel centre where the edge functions of vertices 1 and 2 are e1 and e2.
    template<int kFlags>
    [[gnu::always_inline]] static void AttributesAt(const Attributes& a, double e1, double e2, double* values)
    {
        const double l1 = e1 * a.inverse_area;
        const double l2 = e2 * a.inverse_area;
        const auto at = [&](int i) { values[i] = a.base[i] + l1 * a.d1[i] + l2 * a.d2[i]; };
        if constexpr ((kFlags & kDepthTested) != 0)
            at(kDepth);
        if constexpr ((kFlags & kAffine) == 0)
            at(kInverseW);
        at(kU);
        at(kV);
        if constexpr ((kFlags & kFlatColor) == 0) {
            for (int c = 0; c < 4; ++c)
                at(kColor + c);
        }
    }

    using RowFiller = void (TriangleRasterizer::*)(const Edge (&)[3], const Attributes&, Box) const;
    template<size_t... kFlags>
    static constexpr std::array<RowFiller, sizeof...(kFlags)> RowFillers(std::index_sequence<kFlags...>)
    {
        return {&TriangleRasterizer::FillRows<int(kFlags)>...};
    }

    // What the span shader reads of the draw's state, copied once per draw.
    struct SpanContext {
        const PixelPlane* texture;
        const uint32_t* texels; // null: no texture, opaque black
        size_t texturePitch;
        double textureWidth;
        double textureHeight;
        StageKind stage;
        StageState stageState;
        D3DCMPFUNC depthFunc;
        bool depthWrite;
        D3DBLEND sourceBlend;
        D3DBLEND destinationBlend;
        bool blendBySourceAlpha; // SRCALPHA / INVSRCALPHA, the blend the transitions use

        explicit SpanContext(const DrawState& state)
            : texture(state.texture),
              texels(state.texture ? state.texture->values.data() : nullptr),
              texturePitch(state.texture ? state.texture->pitch : 0),
              textureWidth(state.texture ? double(state.texture->width) : 0),
              textureHeight(state.texture ? double(state.texture->height) : 0),
              stage(KindOf(state.stage)),
              stageState(state.stage),
              depthFunc(state.depthFunc),
              depthWrite(state.depthWrite),
              sourceBlend(state.sourceBlend),
              destinationBlend(state.destinationBlend),
              blendBySourceAlpha(state.sourceBlend == D3DBLEND_SRCALPHA &&
                                 state.destinationBlend == D3DBLEND_INVSRCALPHA)
        {
        }

        static StageKind KindOf(const StageState& stage)
        {
            const bool texture_color = stage.colorOp == D3DTOP_SELECTARG1 && stage.colorArg1 == D3DTA_TEXTURE;
            if (!texture_color || stage.alphaOp != D3DTOP_SELECTARG1)
                return StageKind::General;
            if (stage.alphaArg1 == D3DTA_TEXTURE)
                return StageKind::Texture;
            return StageKind::TextureWithDiffuseAlpha;
        }
    };

    const DrawState& m_state;
    PixelPlane& m_target;
    DepthPlane* m_depth;
    SpanContext m_context;
    bool m_lanes; // ShadeLanes for the spans it takes
    SmallTriangleDraw m_smallDraw;
    SmallTriangleFiller m_fillSmall;      // for the small triangles, when the draw's state allows
    SmallTriangleFiller m_fillSmallLevel; // for those of them whose corners have one depth
    bool m_diffuseAlpha;                  // the stage takes the diffuse alpha
    // The u / w and v / w whose texels lie half a texel or more inside the texture at one w (TexelsInside).
    struct InsideBounds {
        double w = 0; // none yet
        double lowU = 0, highU = 0, lowV = 0, highV = 0;
    };
    mutable InsideBounds m_insideBounds;
    // The last 1 / w a small triangle had (none yet: no 1 / w equals NaN), and w from it.
    mutable double m_lastInverseW = std::numeric_limits<double>::quiet_NaN();
    mutable double m_lastW = 0;
};

// Rows filled together. A grid's triangles come column by column, so what a band works on at any moment is a strip
// of a few cells across its height: at 256 rows some 320 rows of the texture a few lines wide and 256 lines of the
// target, well inside the second-level cache. Each band reads the texture rows its triangles reach, its own and as
// far again as the grid's texture coordinates stray ("3D Warp" some 30 rows each way): bands of 32 rows read each
// texture row about three times a draw from the levels below, 256 rows about 1.2 times. "3D Warp" at 1280 x 720
// (median frame, core 2, interleaved runs): some 15 ms at 32 rows, 13.5 at 128, 12 to 12.5 at 256 and 512, 13.5 with
// the whole target as one band.
constexpr int64_t kBandRows = 256;

// A triangle waiting for its bands: corner ids (screen vertices, then clipped corners), clockwise, and its area. The
// ids fit 32 bits: a draw's vertices are counted in 32 bits, and 2^32 corners would take hundreds of gigabytes.
struct QueuedTriangle {
    uint32_t corner[3];
    int64_t area;
};

// A draw's working memory, kept per thread from draw to draw: each vertex's planes outside and its place on screen
// when it lies inside them all (a grid shares each vertex among six triangles); the clipped triangles' corners (ids
// from the vertex count on), the triangles to fill and each band's of them.
struct DrawScratch {
    std::vector<uint8_t> outside;
    std::vector<ScreenVertex> screen;
    std::vector<ScreenVertex> clippedScreen;
    std::vector<QueuedTriangle> queued;
    std::vector<std::vector<uint32_t>> bands;
    // What the queue and the bands were made from. A draw that puts every vertex on screen where the last one did,
    // to the sub-pixel, with the same triangles, cull mode and target height, would queue the same triangles into
    // the same bands: "3D Warp" draws its two grids at one set of positions frame after frame.
    std::vector<uint32_t> queuedTriangles;
    size_t queuedVertices = 0;
    int64_t queuedHeight = -1;
    D3DCULL queuedCull = D3DCULL_NONE;
    bool queueKept = false; // the last draw had every vertex on screen and its queue is whole
    UINT queuedWidth = 0;
    // Each queued triangle's WholeShape, worked out at the first draw that takes the queue as it is.
    std::vector<SmallShape> shapes;
    bool shapesKept = false;
};

// Out of line, so a draw asks the runtime for the thread-local's address once: inlined, the compiler may ask again
// wherever it needs the address, as it did at every triangle.
[[gnu::noinline]] DrawScratch& ThreadScratch()
{
    thread_local DrawScratch t_scratch;
    return t_scratch;
}

void Transform(const D3DMATRIX& matrix, double& x, double& y, double& z, double& w)
{
    const double in[4] = {x, y, z, w};
    double out[4];
    for (int column = 0; column < 4; ++column) {
        out[column] = in[0] * matrix.m[0][column] + in[1] * matrix.m[1][column] + in[2] * matrix.m[2][column] +
                      in[3] * matrix.m[3][column];
    }
    x = out[0];
    y = out[1];
    z = out[2];
    w = out[3];
}

// Fills the queued triangles band by band of rows, each band's in drawing order, so every pixel sees the same
// triangles in the same order as drawn one by one. Corner ids from `vertex_count` on name the clipped corners.
// `shapes`: each queued triangle's WholeShape, or null.
void FillBands(const TriangleRasterizer& rasterizer, const std::vector<ScreenVertex>& screen, size_t vertex_count,
               const SharedCorners* on_screen_shared, const std::vector<QueuedTriangle>& queued,
               const std::vector<std::vector<uint32_t>>& bands, size_t band_count,
               const std::vector<SmallShape>* shapes)
{
    const std::vector<ScreenVertex>& clipped_screen = ThreadScratch().clippedScreen;
    const auto vertex = [&](size_t id) -> const ScreenVertex& {
        return id < vertex_count ? screen[id] : clipped_screen[id - vertex_count];
    };
    for (size_t band = 0; band < band_count; ++band) {
        const int64_t top = int64_t(band) * kBandRows;
        for (const uint32_t id : bands[band]) {
            const QueuedTriangle& triangle = queued[id];
            const bool on_screen =
                std::max({triangle.corner[0], triangle.corner[1], triangle.corner[2]}) < vertex_count;
            if (shapes && (*shapes)[id].columns > 0) {
                rasterizer.FillShape(screen[triangle.corner[0]], screen[triangle.corner[1]], screen[triangle.corner[2]],
                                     triangle.area, (*shapes)[id], top, top + kBandRows - 1,
                                     on_screen ? on_screen_shared : nullptr);
                continue;
            }
            rasterizer.Fill(vertex(triangle.corner[0]), vertex(triangle.corner[1]), vertex(triangle.corner[2]),
                            triangle.area, top, top + kBandRows - 1, on_screen ? on_screen_shared : nullptr);
        }
    }
}

} // namespace

std::shared_ptr<PixelPlane> PixelPlane::Make(UINT width, UINT height)
{
    auto plane = std::make_shared<PixelPlane>();
    plane->width = width;
    plane->height = height;
    plane->pitch = OddLinePitch(width);
    plane->values.assign(size_t(plane->pitch) * height, 0);
    return plane;
}

ClipVertex TransformVertex(const DrawState& state, const StreamVertex& vertex)
{
    ClipVertex result;
    result.x = vertex.x;
    result.y = vertex.y;
    result.z = vertex.z;
    result.w = 1.0;
    Transform(state.world, result.x, result.y, result.z, result.w);
    Transform(state.view, result.x, result.y, result.z, result.w);
    Transform(state.projection, result.x, result.y, result.z, result.w);
    SetVertexAttributes(result, vertex);
    return result;
}

void SetVertexAttributes(ClipVertex& result, const StreamVertex& vertex)
{
    result.u = vertex.u;
    result.v = vertex.v;
    for (int c = 0; c < 4; ++c)
        result.color[c] = Channel(vertex.diffuse, 8 * c);
    result.finite = std::isfinite(result.x) && std::isfinite(result.y) && std::isfinite(result.z) &&
                    std::isfinite(result.w) && std::isfinite(result.u) && std::isfinite(result.v);
}

void DrawTriangles(const DrawState& state, PixelPlane& target, DepthPlane* depth, const ClipVertex* vertices,
                   size_t vertex_count, const std::vector<uint32_t>& triangles)
{
    constexpr uint8_t kNotFinite = 0x80;
    DrawScratch& scratch = ThreadScratch();
    std::vector<uint8_t>& outside_planes = scratch.outside;
    std::vector<ScreenVertex>& screen = scratch.screen;
    std::vector<ScreenVertex>& clipped_screen = scratch.clippedScreen;
    std::vector<QueuedTriangle>& queued = scratch.queued;
    std::vector<std::vector<uint32_t>>& bands = scratch.bands;
    if (outside_planes.size() < vertex_count) {
        outside_planes.resize(vertex_count);
        screen.resize(vertex_count);
    }
    // The last draw's positions are still in `screen` when it had as many vertices, all on screen.
    bool same_positions = scratch.queueKept && scratch.queuedVertices == vertex_count;
    bool all_on_screen = true;
    // Corners clipping makes are interpolated between vertices and may differ in their last bits: only triangles of
    // three vertices on screen use what these share. Found in the same pass as the places, which leaves each vertex
    // in the caches for it.
    const ScreenVertex* shared_vertex = nullptr;
    bool shared = true;
    for (size_t i = 0; i < vertex_count; ++i) {
        uint8_t outside = 0;
        if (!vertices[i].finite) {
            outside = kNotFinite;
        } else {
            const ClipVertex& v = vertices[i];
            // Inside(v, plane) < 0 for each plane in turn.
            outside = uint8_t((v.z < 0 ? 1 : 0) | (v.w - v.z < 0 ? 2 : 0) | (v.w + v.x < 0 ? 4 : 0) |
                              (v.w - v.x < 0 ? 8 : 0) | (v.w + v.y < 0 ? 16 : 0) | (v.w - v.y < 0 ? 32 : 0));
        }
        if (!outside) {
            // Inside every plane w is positive, but for a vertex at the eye itself (w = 0), which draws nothing.
            if (vertices[i].w > 0) {
                const ScreenVertex projected = Project(vertices[i], target.width, target.height);
                same_positions = same_positions && projected.x == screen[i].x && projected.y == screen[i].y;
                screen[i] = projected;
                if (!shared_vertex)
                    shared_vertex = &screen[i];
                else if (shared)
                    shared = projected.q == shared_vertex->q &&
                             std::memcmp(projected.color, shared_vertex->color, sizeof projected.color) == 0;
            } else {
                outside = kNotFinite;
            }
        }
        all_on_screen = all_on_screen && !outside;
        outside_planes[i] = outside;
    }

    // The triangles are filled band by band of rows, each band's in drawing order, so every pixel sees the same
    // triangles in the same order as drawn one by one. A grid's triangles come column by column; a band keeps the
    // rows they touch in the caches and the address translation buffers, which whole-height columns of a large
    // target do not fit.
    const TriangleRasterizer rasterizer(state, target, depth, triangles.size() / 3 >= kCopiedTextureTriangles);
    const SharedCorners shared_corners = {shared_vertex ? rasterizer.DiffuseAlpha(*shared_vertex) : 0};
    const SharedCorners* const on_screen_shared = shared && shared_vertex ? &shared_corners : nullptr;
    const size_t band_count = (size_t(target.height) + kBandRows - 1) / kBandRows;
    clipped_screen.clear();
    if (all_on_screen && same_positions && scratch.queuedCull == state.cull && scratch.queuedWidth == target.width &&
        scratch.queuedHeight == int64_t(target.height) && triangles == scratch.queuedTriangles) {
        if (!scratch.shapesKept) {
            scratch.shapes.resize(queued.size());
            for (size_t id = 0; id < queued.size(); ++id) {
                const QueuedTriangle& triangle = queued[id];
                scratch.shapes[id] = rasterizer.WholeShape(screen[triangle.corner[0]], screen[triangle.corner[1]],
                                                           screen[triangle.corner[2]], triangle.area);
            }
            scratch.shapesKept = true;
        }
        FillBands(rasterizer, screen, vertex_count, on_screen_shared, queued, bands, band_count, &scratch.shapes);
        return;
    }
    if (bands.size() < band_count)
        bands.resize(band_count);
    for (size_t band = 0; band < band_count; ++band)
        bands[band].clear();
    queued.clear();
    scratch.queueKept = false;
    scratch.shapesKept = false;
    const auto vertex = [&](size_t id) -> const ScreenVertex& {
        return id < vertex_count ? screen[id] : clipped_screen[id - vertex_count];
    };
    const auto queue = [&](size_t a, size_t b, size_t c) {
        bool swap = false;
        const int64_t area = rasterizer.Orient(vertex(a), vertex(b), vertex(c), swap);
        if (area == 0)
            return;
        if (swap)
            std::swap(b, c);
        const auto [first_row, last_row] = rasterizer.Rows(vertex(a), vertex(b), vertex(c));
        if (first_row > last_row)
            return;
        const auto id = uint32_t(queued.size());
        queued.push_back({{uint32_t(a), uint32_t(b), uint32_t(c)}, area});
        for (int64_t band = first_row / kBandRows; band <= last_row / kBandRows; ++band)
            bands[size_t(band)].push_back(id);
    };

    ClipVertex polygon[kMaxPolygon];
    ClipVertex clipped[kMaxPolygon];
    for (size_t first = 0; first + 2 < triangles.size(); first += 3) {
        const uint32_t corners[3] = {triangles[first], triangles[first + 1], triangles[first + 2]};
        const uint8_t outside[3] = {outside_planes[corners[0]], outside_planes[corners[1]], outside_planes[corners[2]]};
        if ((outside[0] | outside[1] | outside[2]) & kNotFinite)
            continue;
        if ((outside[0] | outside[1] | outside[2]) == 0) {
            queue(corners[0], corners[1], corners[2]);
            continue;
        }
        // All three beyond one plane: nothing of it is left.
        if (outside[0] & outside[1] & outside[2])
            continue;
        int count = 3;
        for (int i = 0; i < 3; ++i)
            polygon[i] = vertices[corners[i]];
        for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane) {
            count = ClipPolygon(polygon, count, clipped, plane);
            std::copy(clipped, clipped + count, polygon);
        }
        if (count < 3)
            continue;
        bool visible = true;
        for (int i = 0; i < count && visible; ++i)
            visible = polygon[i].w > 0;
        if (!visible)
            continue;
        const size_t base = vertex_count + clipped_screen.size();
        for (int i = 0; i < count; ++i)
            clipped_screen.push_back(Project(polygon[i], target.width, target.height));
        for (int i = 1; i + 1 < count; ++i)
            queue(base, base + size_t(i), base + size_t(i) + 1);
    }

    if (all_on_screen) {
        scratch.queuedTriangles.assign(triangles.begin(), triangles.end());
        scratch.queuedVertices = vertex_count;
        scratch.queuedHeight = int64_t(target.height);
        scratch.queuedWidth = target.width;
        scratch.queuedCull = state.cull;
        scratch.queueKept = true;
    }
    FillBands(rasterizer, screen, vertex_count, on_screen_shared, queued, bands, band_count, nullptr);
}

} // namespace d3d9

void d3d9_testing::SetVectorLanes(bool allowed)
{
    d3d9::s_lanesAllowed.store(allowed, std::memory_order_relaxed);
}

void d3d9_testing::SetSmallTriangleLanes(bool allowed)
{
    d3d9::s_smallTrianglesAllowed.store(allowed, std::memory_order_relaxed);
}
