// "Slide Interlace": the incoming picture slides in band by band, every band cut into 16-pixel pieces that
// slide in alternately from its two sides, while the outgoing picture stays wherever no piece lies yet.
//
// Three clip regions keep the bookkeeping: two collect the pieces of every band so far, those sliding one way
// and those sliding the other, and the third is everything but those pieces.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

using namespace Gdiplus;

namespace {

constexpr int32_t kPiece = 16;

} // namespace

int32_t TransitionSlideInterlace(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const int32_t w = effect.Width();
        const int32_t h = effect.Height();
        const int32_t direction = effect.Direction();
        const bool horizontal = direction % 2 != 0;
        const int32_t bands = effect.Count();
        // Band size b, the part slid in e and the part still to come k.
        const int32_t b = (horizontal ? h : w) / bands;
        const int32_t e = effect.MD(b);
        const int32_t k = b - e;
        const int32_t pieces = ((horizontal ? w : h) + kPiece - 1) / kPiece;
        const int32_t parity = horizontal ? (direction != 1 ? 1 : 0) : (direction != 0 ? 1 : 0);
        Graphics& graphics = effect.Graphics();
        CBitMapEx& target = effect.Target();
        if (b == 0) {
            // Bands of no size hold no pieces: the outgoing picture stays whole.
            target.Blt(effect.Outgoing());
            return;
        }

        Region first;
        Region second;
        Region elsewhere;
        first.MakeEmpty();
        second.MakeEmpty();
        elsewhere.MakeInfinite();
        for (int32_t band = 0; band < bands; ++band) {
            const int32_t s = band * b;
            for (int32_t q = 0; q < pieces; ++q) {
                const bool first_side = (q & 1) == parity;
                Rect piece;
                if (horizontal)
                    piece = first_side ? Rect(kPiece * q, s + k, kPiece, e) : Rect(kPiece * q, s, kPiece, e);
                else
                    piece = first_side ? Rect(s, kPiece * q, e, kPiece) : Rect(s + k, kPiece * q, e, kPiece);
                (first_side ? first : second).Union(piece);
                elsewhere.Exclude(piece);
            }
            // The outgoing picture everywhere but the pieces placed so far, which keep the incoming bands.
            graphics.SetClip(&elsewhere);
            target.Blt(effect.Outgoing());
            graphics.ResetClip();
            graphics.SetClip(&first);
            if (horizontal)
                target.Blt(effect.Incoming(), 0, s + k, 0, s, w, b);
            else
                target.Blt(effect.Incoming(), s - k, 0, s, 0, b, h);
            graphics.ResetClip();
            graphics.SetClip(&second);
            if (horizontal)
                target.Blt(effect.Incoming(), 0, s - k, 0, s, w, b);
            else
                target.Blt(effect.Incoming(), s + k, 0, s, 0, b, h);
            graphics.ResetClip();
        }
    });
}
