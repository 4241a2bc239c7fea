// GDI+ start-up for the bitmap library's users, the stretch quality and picture fitting.
#include <outside/quorrel/Quorrel.h>

#include <platform/win32/Numeric.h>

#include <mutex>

namespace {

std::mutex s_mutex;
// The GDI+ start-up token, read and written under s_mutex; zero means GDI+ is not started.
ULONG_PTR s_token = 0;

} // namespace

extern "C" {

int g_interpolationMode = Gdiplus::InterpolationModeLowQuality;

BOOL InitGdiPlusFunctions()
{
    std::lock_guard lock(s_mutex);
    // Calls are not counted: however many succeeded, a single UnInitGdiPlusFunctions shuts GDI+
    // down.
    if (s_token != 0)
        return TRUE;
    Gdiplus::GdiplusStartupInput input;
    return GdiplusStartup(&s_token, &input, nullptr) == Gdiplus::Ok;
}

void UnInitGdiPlusFunctions()
{
    std::lock_guard lock(s_mutex);
    if (s_token == 0)
        return;
    GdiplusShutdown(s_token);
    // Zero again, so a second shutdown does nothing and a later InitGdiPlusFunctions starts
    // afresh.
    s_token = 0;
}

} // extern "C"

void AdjustPhotoScale(INT* x, INT* y, INT* width, INT* height, INT pictureWidth, INT pictureHeight)
{
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return;
    const INT view_width = *width;
    const INT view_height = *height;
    INT fitted_width = pictureWidth;
    INT fitted_height = pictureHeight;
    // A picture that fits on both sides keeps its size and is just centred.
    if (pictureWidth > view_width || pictureHeight > view_height) {
        // Compared in 64 bits: the products of two picture sides overflow 32.
        if (int64_t(pictureWidth) * view_height > int64_t(pictureHeight) * view_width) {
            fitted_width = view_width;
            fitted_height = std::max(1, MulDiv(view_width, pictureHeight, pictureWidth));
        } else {
            // A 4000 x 3000 picture in a 1920 x 1080 view lands here, as 4,320,000 is below
            // 5,760,000: the height becomes 1080, the width 1440, and x moves right by 240.
            fitted_height = view_height;
            fitted_width = std::max(1, MulDiv(view_height, pictureWidth, pictureHeight));
        }
    }
    *x += (view_width - fitted_width) / 2;
    *y += (view_height - fitted_height) / 2;
    *width = fitted_width;
    *height = fitted_height;
}
