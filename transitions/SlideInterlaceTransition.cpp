// "Slide Interlace": the incoming picture slides in band by band, every band cut into 16-pixel pieces that
// slide in alternately from its two sides, while the outgoing picture stays wherever no piece lies yet.
//
// The frame is drawn as GDI+ draws it through three clip regions: two collect the pieces of every band so far,
// those sliding one way and those sliding the other, and the third is everything but those pieces; each band
// draws the outgoing picture through the third and its pieces of the incoming one through the other two. Where
// every pixel a row takes from the pictures is opaque (as the engine's pictures are), each of those draws
// replaces what it covers and the last one decides, so that row is copied straight from the pictures, piece by
// piece: the same bytes without a region, whose pixels GDI+ works out anew from all the pieces so far at every
// band. The rows from the first one that is not opaque go the clip regions' way.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <algorithm>
#include <cstring>

using namespace Gdiplus;

namespace {

constexpr int32_t kPiece = 16;

// One frame's bands: `count` bands of size b across the frame (of rows when horizontal, of columns otherwise),
// e of each piece slid in and k still to come; pieces whose number has the parity `parity` come in from the first
// side (horizontal: from the band's bottom; vertical: from its left).
struct Bands {
    bool horizontal;
    int32_t count;
    int32_t b;
    int32_t e;
    int32_t k;
    int32_t parity;
};

const uint8_t* RowOf(const CBitMapEx& picture, int32_t y)
{
    return picture.Bits() + ptrdiff_t(y) * ptrdiff_t(picture.Stride());
}

// Pixels [from, to) of the row copied from `source`'s same columns shifted by `shift`.
void CopySpan(uint8_t* out, const uint8_t* source, int32_t from, int32_t to, int32_t shift)
{
    if (to > from)
        std::memcpy(out + 4 * size_t(from), source + 4 * ptrdiff_t(from + shift), 4 * size_t(to - from));
}

// Row y of the frame copied from the pictures, when the rows it takes pixels from are opaque; false, with the row
// untouched, when one is not.
bool CopyRow(const Bands& bands, const CBitMapEx& outgoing, const CBitMapEx& incoming, int32_t width, int32_t y,
             uint8_t* out)
{
    const uint8_t* still = RowOf(outgoing, y);
    if (!IsOpaqueRow(still, width))
        return false;
    if (bands.horizontal) {
        const int32_t band = y / bands.b;
        if (band >= bands.count) {
            CopySpan(out, still, 0, width, 0);
            return true;
        }
        // First-side pieces show incoming row y - k once y is among the band's last e rows, second-side pieces
        // row y + k while y is among its first e.
        const int32_t inside = y - band * bands.b;
        const uint8_t* first = inside >= bands.k ? RowOf(incoming, y - bands.k) : still;
        const uint8_t* second = inside < bands.e ? RowOf(incoming, y + bands.k) : still;
        for (const uint8_t* row : {first, second}) {
            if (row != still && !IsOpaqueRow(row, width))
                return false;
        }
        for (int32_t x = 0; x < width; x += kPiece)
            CopySpan(out, ((x / kPiece) & 1) == bands.parity ? first : second, x, std::min(x + kPiece, width), 0);
        return true;
    }
    const uint8_t* moving = RowOf(incoming, y);
    if (bands.e > 0 && !IsOpaqueRow(moving, width))
        return false;
    // Along the row, each band's first-side piece shows incoming column x + k over the band's first e columns,
    // a second-side piece column x - k over its last e.
    const bool first_side = ((y / kPiece) & 1) == bands.parity;
    for (int32_t band = 0; band < bands.count; ++band) {
        const int32_t s = band * bands.b;
        if (first_side) {
            CopySpan(out, moving, s, s + bands.e, bands.k);
            CopySpan(out, still, s + bands.e, s + bands.b, 0);
        } else {
            CopySpan(out, still, s, s + bands.k, 0);
            CopySpan(out, moving, s + bands.k, s + bands.b, -bands.k);
        }
    }
    CopySpan(out, still, bands.count * bands.b, width, 0);
    return true;
}

// Whether rows may be copied straight: the draws are unscaled and unmoved (no world transform), and the target
// shares no pixels with the pictures (a draw would then read a copy of them).
bool MayCopyRows(const EffectFrame& effect)
{
    Matrix transform;
    if (effect.Graphics().GetTransform(&transform) != Ok || !transform.IsIdentity())
        return false;
    const auto span = [&](const CBitMapEx& bitmap) {
        const uint8_t* start = bitmap.Bits();
        return std::pair{start, start + size_t(bitmap.Stride()) * size_t(effect.Height())};
    };
    const auto [target_start, target_end] = span(effect.Target());
    for (const CBitMapEx* picture : {&effect.Outgoing(), &effect.Incoming()}) {
        const auto [start, end] = span(*picture);
        if (start < target_end && target_start < end)
            return false;
    }
    return effect.Target().Stride() > 0 && effect.Outgoing().Stride() > 0 && effect.Incoming().Stride() > 0;
}

// The frame from row `top` down through the clip regions.
void DrawThroughRegions(const EffectFrame& effect, const Bands& bands, int32_t top)
{
    const int32_t w = effect.Width();
    const int32_t h = effect.Height();
    const int32_t b = bands.b;
    const int32_t e = bands.e;
    const int32_t k = bands.k;
    const int32_t pieces = ((bands.horizontal ? w : h) + kPiece - 1) / kPiece;
    Graphics& graphics = effect.Graphics();
    CBitMapEx& target = effect.Target();
    // The rows copied already come out the same either way; the clips leave them out to spare the work.
    const auto clip_to = [&](const Region& region) {
        graphics.SetClip(&region);
        if (top > 0)
            graphics.SetClip(Rect(0, top, w, h - top), CombineModeIntersect);
    };
    Region first;
    Region second;
    Region elsewhere;
    first.MakeEmpty();
    second.MakeEmpty();
    elsewhere.MakeInfinite();
    for (int32_t band = 0; band < bands.count; ++band) {
        const int32_t s = band * b;
        for (int32_t q = 0; q < pieces; ++q) {
            const bool first_side = (q & 1) == bands.parity;
            Rect piece;
            if (bands.horizontal)
                piece = first_side ? Rect(kPiece * q, s + k, kPiece, e) : Rect(kPiece * q, s, kPiece, e);
            else
                piece = first_side ? Rect(s, kPiece * q, e, kPiece) : Rect(s + k, kPiece * q, e, kPiece);
            (first_side ? first : second).Union(piece);
            elsewhere.Exclude(piece);
        }
        // The outgoing picture everywhere but the pieces placed so far, which keep the incoming bands.
        clip_to(elsewhere);
        target.Blt(effect.Outgoing());
        graphics.ResetClip();
        clip_to(first);
        if (bands.horizontal)
            target.Blt(effect.Incoming(), 0, s + k, 0, s, w, b);
        else
            target.Blt(effect.Incoming(), s - k, 0, s, 0, b, h);
        graphics.ResetClip();
        clip_to(second);
        if (bands.horizontal)
            target.Blt(effect.Incoming(), 0, s - k, 0, s, w, b);
        else
            target.Blt(effect.Incoming(), s + k, 0, s, 0, b, h);
        graphics.ResetClip();
    }
}

} // namespace

int32_t TransitionSlideInterlace(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t w = effect.Width();
        const int32_t h = effect.Height();
        const int32_t direction = effect.Direction();
        const bool horizontal = direction % 2 != 0;
        const int32_t count = effect.Count();
        // Band size b, the part slid in e and the part still to come k.
        const int32_t b = (horizontal ? h : w) / count;
        const int32_t e = effect.MD(b);
        const int32_t parity = horizontal ? (direction != 1 ? 1 : 0) : (direction != 0 ? 1 : 0);
        CBitMapEx& target = effect.Target();
        if (b == 0) {
            // Bands of no size hold no pieces: the outgoing picture stays whole.
            target.Blt(effect.Outgoing());
            return;
        }
        const Bands bands{horizontal, count, b, e, b - e, parity};
        int32_t top = 0;
        if (MayCopyRows(effect)) {
            while (top < h && CopyRow(bands, effect.Outgoing(), effect.Incoming(), w, top,
                                      target.Bits() + ptrdiff_t(top) * ptrdiff_t(target.Stride())))
                ++top;
        }
        if (top < h)
            DrawThroughRegions(effect, bands, top);
    });
}
