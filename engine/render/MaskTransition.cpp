// Mask buffers, turned masks and the alpha arithmetic of the transitions.
#include <engine/render/MaskTransition.h>

#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sized to the largest frame drawn so far: a preview takes its window's size, which may exceed any output.
std::vector<uint8_t> s_WorkMask;
std::vector<uint8_t> s_FrameMask;

uint8_t* AlphaRow(CBitMapEx& bitmap, int y)
{
    return bitmap.Bits() + size_t(y) * size_t(bitmap.Stride()) + 3;
}

} // namespace

uint8_t* WorkMask()
{
    return s_WorkMask.data();
}

uint8_t* FrameMask()
{
    return s_FrameMask.data();
}

bool ReserveMasks(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const size_t bytes = size_t(width) * size_t(height);
    if (s_WorkMask.size() < bytes)
        s_WorkMask.resize(bytes);
    if (s_FrameMask.size() < bytes)
        s_FrameMask.resize(bytes);
    return true;
}

int ClampTile(int tile)
{
    return std::clamp(tile, 1, 8);
}

int ClampRotation(int rotation)
{
    return rotation >= 0 && rotation <= 3 ? rotation : 0;
}

bool HasFrameSize(const CBitMapEx& bitmap)
{
    return bitmap.Bits() && bitmap.Width() == g_image_width && bitmap.Height() == g_image_height;
}

void FillTurnedMask(int rotation, MaskEffectFn fn, int mw, int mh, UINT n, UINT total)
{
    const size_t bytes = size_t(mw) * size_t(mh);
    uint8_t* work = WorkMask();
    uint8_t* turned = FrameMask();
    if (!fn || mw <= 0 || mh <= 0 || s_WorkMask.size() < bytes || s_FrameMask.size() < bytes)
        return;
    rotation = ClampRotation(rotation);
    if (rotation == 0) {
        std::memset(work, 0, bytes);
        fn(work, mw, mh, int32_t(n), int32_t(total));
        return;
    }
    std::memset(turned, 0, bytes);
    if (rotation == 2)
        fn(turned, mw, mh, int32_t(n), int32_t(total));
    else
        fn(turned, mh, mw, int32_t(n), int32_t(total));
    for (int y = 0; y < mh; ++y) {
        uint8_t* row = work + size_t(y) * mw;
        for (int x = 0; x < mw; ++x) {
            switch (rotation) {
            case 1: // rows of mh bytes, mw of them
                row[x] = turned[size_t(x) * mh + (mh - 1 - y)];
                break;
            case 2:
                row[x] = turned[size_t(mh - 1 - y) * mw + (mw - 1 - x)];
                break;
            default:
                row[x] = turned[size_t(mw - 1 - x) * mh + y];
                break;
            }
        }
    }
}

void FillFrameMask(int rotation, MaskEffectFn fn, UINT n, UINT total)
{
    if (!ReserveMasks(g_image_width, g_image_height))
        return;
    FillTurnedMask(rotation, fn, g_image_width, g_image_height, n, total);
}

void BlendTileByMask(CBitMapEx& outgoing, CBitMapEx& incoming, int tile_x, int tile_y, int tile_width, int tile_height,
                     const uint8_t* mask, int mask_width)
{
    const int width = std::min(outgoing.Width(), incoming.Width());
    const int height = std::min(outgoing.Height(), incoming.Height());
    const int left = std::max(tile_x, 0);
    const int top = std::max(tile_y, 0);
    const int right = std::min(tile_x + tile_width, width);
    const int bottom = std::min(tile_y + tile_height, height);
    // A tile whose width is not a multiple of four, or that the frame's edge cuts, still blends every pixel:
    // each pixel takes the byte of its own place in the tile's mask, whose rows are mask_width long.
    for (int y = top; y < bottom; ++y) {
        uint8_t* a_row = AlphaRow(outgoing, y);
        uint8_t* b_row = AlphaRow(incoming, y);
        const uint8_t* m_row = mask + size_t(y - tile_y) * size_t(mask_width);
        int x = left;
#if defined(__SSE2__)
        // A fade blends the whole frame this way on each of its frames: four pixels at a time, the colour bytes
        // kept. Every product fits 16 bits (255 x 256), so 16-bit multiplies of the 32-bit lanes are exact.
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i full = _mm_set1_epi32(256);
        for (; x + 4 <= right; x += 4) {
            auto* a_pixels = reinterpret_cast<__m128i*>(a_row - 3 + size_t(x) * 4);
            auto* b_pixels = reinterpret_cast<__m128i*>(b_row - 3 + size_t(x) * 4);
            const __m128i a_four = _mm_loadu_si128(a_pixels);
            const __m128i b_four = _mm_loadu_si128(b_pixels);
            int32_t mask_bytes;
            std::memcpy(&mask_bytes, m_row + (x - tile_x), 4);
            const __m128i zero = _mm_setzero_si128();
            const __m128i m = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(mask_bytes), zero), zero);
            const __m128i a = _mm_srli_epi32(a_four, 24);
            const __m128i b = _mm_srli_epi32(b_four, 24);
            const __m128i a_blended =
                _mm_or_si128(_mm_srli_epi32(_mm_mullo_epi16(a, _mm_sub_epi32(full, m)), 8), _mm_and_si128(a, b));
            const __m128i b_blended = _mm_srli_epi32(_mm_mullo_epi16(b, m), 8);
            _mm_storeu_si128(a_pixels, _mm_or_si128(_mm_and_si128(a_four, colour), _mm_slli_epi32(a_blended, 24)));
            _mm_storeu_si128(b_pixels, _mm_or_si128(_mm_and_si128(b_four, colour), _mm_slli_epi32(b_blended, 24)));
        }
#endif
        for (; x < right; ++x) {
            const unsigned m = m_row[x - tile_x];
            const unsigned a = a_row[size_t(x) * 4];
            const unsigned b = b_row[size_t(x) * 4];
            a_row[size_t(x) * 4] = uint8_t(((a * (256 - m)) >> 8) | (a & b));
            b_row[size_t(x) * 4] = uint8_t((b * m) >> 8);
        }
    }
}

void ApplyFrameMask(CBitMapEx& top, CBitMapEx& bottom)
{
    if (!HasFrameSize(top) || !HasFrameSize(bottom) || s_WorkMask.size() < size_t(g_image_width) * g_image_height)
        return;
    const uint8_t* mask = WorkMask();
    for (int y = 0; y < g_image_height; ++y) {
        uint8_t* top_row = AlphaRow(top, y);
        uint8_t* bottom_row = AlphaRow(bottom, y);
        const uint8_t* m_row = mask + size_t(y) * size_t(g_image_width);
        for (int x = 0; x < g_image_width; ++x) {
            const unsigned m = m_row[x];
            bottom_row[size_t(x) * 4] = uint8_t(((255 - m) * bottom_row[size_t(x) * 4]) >> 8);
            top_row[size_t(x) * 4] = uint8_t((top_row[size_t(x) * 4] * m) >> 8);
        }
    }
}

namespace {

// The record's tiles across the frame, and one tile's mask (mw x mh) of frame n into WorkMask, turned by the
// record's rotation. The mask buffers must hold the whole frame.
struct TileMask {
    int tiles, mw, mh;
};

TileMask FillTileMask(MaskEffectFn fn, const TransitionRec& rec, UINT n, UINT total)
{
    const int tiles = ClampTile(rec.m_Tile);
    const TileMask tile{tiles, (g_image_width + tiles - 1) / tiles, (g_image_height + tiles - 1) / tiles};
    FillTurnedMask(rec.m_Rotation, fn, tile.mw, tile.mh, n, total);
    return tile;
}

} // namespace

void DrawMaskTransition(MaskEffectFn fn, const TransitionRec& rec, UINT n, UINT total)
{
    CBitMapEx& outgoing = g_para.m_MotionA;
    CBitMapEx& incoming = g_para.m_MotionB;
    if (!HasFrameSize(outgoing) || !HasFrameSize(incoming) || !ReserveMasks(g_image_width, g_image_height))
        return;
    const TileMask tile = FillTileMask(fn, rec, n, total);
    for (int row = 0; row < tile.tiles; ++row) {
        for (int column = 0; column < tile.tiles; ++column)
            BlendTileByMask(outgoing, incoming, column * tile.mw, row * tile.mh, tile.mw, tile.mh, WorkMask(), tile.mw);
    }
    g_para.m_Target.Blt(outgoing);
    g_para.m_Target.Blt(incoming);
}

bool UniformMaskLevel(const TransitionRec& rec, UINT n, UINT total, uint8_t* level)
{
    const UINT id = UINT(rec.m_ID);
    if (total == 0 || n > total || id >= kPathTransitionBase)
        return false;
    const MaskEffectFn fn = CatalogueMask(id);
    if (!fn || !ReserveMasks(g_image_width, g_image_height))
        return false;
    const TileMask tile = FillTileMask(fn, rec, n, total);
    const uint8_t* mask = WorkMask();
    const size_t bytes = size_t(tile.mw) * size_t(tile.mh);
    if (std::find_if(mask, mask + bytes, [&](uint8_t m) { return m != mask[0]; }) != mask + bytes)
        return false;
    *level = mask[0];
    return true;
}

void BlendUniformMask(CBitMapEx& outgoing_target, CBitMapEx& incoming, uint8_t level)
{
    // One row of the level serves every row: the mask's rows are read 0 bytes apart.
    const std::vector<uint8_t> row(size_t(std::max(incoming.Width(), 0)), level);
    BlendTileByMask(outgoing_target, incoming, 0, 0, incoming.Width(), incoming.Height(), row.data(), 0);
    outgoing_target.Blt(incoming);
}

MaskEffectFn CatalogueMask(UINT id)
{
    const TransitionEntry* entry = GetTransitionName(id);
    return entry && entry->Kind == EffectKind::Mask ? entry->Callback.mask : nullptr;
}
