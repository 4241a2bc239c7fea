// "Blur": the outgoing picture blurs and fades out while the incoming one, blurred at first, comes into focus
// beneath it. The blurred copies are temporary bitmaps of the frame.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <cstring>

using namespace Gdiplus;

namespace {

// A copy of `picture` in ARGB blurred with `radius` (0 leaves it as it is); false when it cannot be made.
bool MakeBlurredCopy(CBitMapEx& copy, const CBitMapEx& picture, uint32_t radius)
{
    if (copy.Instance(picture.Width(), picture.Height(), PixelFormat32bppARGB) != Ok)
        return false;
    for (INT y = 0; y < picture.Height(); ++y) {
        std::memcpy(copy.Bits() + size_t(y) * size_t(copy.Stride()),
                    picture.Bits() + size_t(y) * size_t(picture.Stride()), size_t(picture.Width()) * 4);
    }
    if (radius > 0) {
        Blur blur;
        const BlurParams parameters{REAL(radius), FALSE};
        blur.SetParameters(&parameters);
        copy.GetBitmap()->ApplyEffect(&blur, nullptr);
    }
    return true;
}

} // namespace

int32_t TransitionBlur(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const uint32_t f = effect.Frame();
        const uint32_t g = effect.Remaining();
        const uint32_t t = effect.Total();
        const BYTE fade = BYTE(g * 255 / t);
        CBitMapEx& target = effect.Target();
        // The outgoing copy hides the incoming one wholly at alpha 255 and shows nothing at alpha 0, so the first
        // and last frames make only the copy that shows.
        CBitMapEx focusing;
        if (fade < 255 && MakeBlurredCopy(focusing, effect.Incoming(), g * 100 / t))
            target.Blt(focusing);
        CBitMapEx fading;
        if (fade > 0 && MakeBlurredCopy(fading, effect.Outgoing(), f * 100 / t)) {
            fading.SetAlpha(fade);
            target.Blt(fading);
        }
    });
}
