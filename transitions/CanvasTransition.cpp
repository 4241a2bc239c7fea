// "Canvas": the outgoing picture smears into random streaks that grow to a quarter of the height by the middle
// of the transition, then clear again over the incoming picture. The streaks are drawn anew every frame.
#include <transitions/EffectFrame.h>
#include <transitions/StripTransitions.h>

#include <platform/win32/Numeric.h>
#include <platform/win32/Time.h>

using namespace Gdiplus;

namespace {

// The alpha and the colour bytes of one pixel.
constexpr uint32_t kAlpha = 0xFF000000u;
constexpr uint32_t kColour = 0x00FFFFFFu;

} // namespace

void CanvasSmear(Bitmap* bitmap, uint32_t amount, uint32_t total)
{
    if (!bitmap || total == 0)
        return;
    const int64_t width = bitmap->GetWidth();
    const int64_t height = bitmap->GetHeight();
    const auto reach = int64_t(double(amount) / (double(total) * 0.5) * (double(height) * 0.25));
    const int64_t r = reach < 1 ? 1 : reach;
    BitmapData locked{};
    if (bitmap->LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &locked) != Ok)
        return;
    crt::srand(GetTickCount());
    // The pixels as one run of pairs, which may straddle rows; a padded bitmap is addressed row by row.
    auto* first = static_cast<BYTE*>(locked.Scan0);
    const int64_t stride = locked.Stride;
    const bool packed = stride == width * 4;
    auto pixel = [&](int64_t index) {
        return reinterpret_cast<uint32_t*>(packed ? first + index * 4
                                                  : first + (index / width) * stride + (index % width) * 4);
    };
    const int64_t pairs = width * height / 2 - r;
    for (int64_t i = 0; i < pairs; ++i) {
        const int64_t from = i + crt::rand() % r;
        for (int64_t half = 0; half < 2; ++half) {
            uint32_t* own = pixel(2 * i + half);
            *own = (*own & kAlpha) | (*pixel(2 * from + half) & kColour);
        }
    }
    bitmap->UnlockBits(&locked);
}

int32_t TransitionCanvas(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return DrawFrameEffect(params, bitmaps, frame, total, [](const EffectFrame& effect) {
        const bool first_half = effect.Remaining() > effect.Total() / 2;
        effect.Target().Blt(first_half ? effect.Outgoing() : effect.Incoming());
        CanvasSmear(effect.Target().GetBitmap(), first_half ? effect.Frame() : effect.Remaining(), effect.Total());
    });
}
