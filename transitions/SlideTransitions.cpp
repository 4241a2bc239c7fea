/*
 * Computes where the incoming rectangle stands at a given frame, by moving it, scaling it or both.
 * On entry width and height hold the full area size, and the results are written back through the
 * same pointers, so each function must read the old size before overwriting it. At frame equal to
 * total the scaling factors reach 1 and the offsets 0. Functions that read Rotation leave the
 * rectangle as it was for values outside 0 to 3.
 */
#include <transitions/SlideTransitions.h>

// Frame and total count as unsigned. Compound expressions are evaluated in double precision and rounded to
// single precision where the result is stored, as the stored positions expect.
namespace {

double Unsigned(int32_t value)
{
    // Going through uint32_t makes a negative value wrap: -1 becomes 4294967295.
    return static_cast<double>(static_cast<uint32_t>(value));
}

// frame / total, rounded to single precision.
float Share(int32_t frame, int32_t total)
{
    // The ratio is rounded before callers multiply by it, whereas Part rounds only the finished
    // product, so exchanging them can change the last bits of a position.
    return static_cast<float>(Unsigned(frame) / Unsigned(total));
}

// length * frame / total, rounded to single precision.
float Part(float length, int32_t frame, int32_t total)
{
    return static_cast<float>(static_cast<double>(length) * Unsigned(frame) / Unsigned(total));
}

// length * frame / total with frame and total first converted to single precision: the corner geometries.
float CornerPart(float length, int32_t frame, int32_t total)
{
    const float single_frame = static_cast<float>(static_cast<uint32_t>(frame));
    const float single_total = static_cast<float>(static_cast<uint32_t>(total));
    return static_cast<float>(static_cast<double>(length) * single_frame / single_total);
}

// The geometries that read the direction do nothing without one of the four.
bool IsDirection(int32_t direction)
{
    return direction >= 0 && direction <= 3;
}

} // namespace

void TransitionSlide(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                     int32_t total)
{
    const float area_width = *width;
    const float area_height = *height;
    switch (params->Rotation) {
    // The full-size rectangle enters from the left, top, right or bottom for 0 to 3, and only the
    // coordinate on that axis is written. With width 800 at frame 1 of 4, case 0 gives x = 200 -
    // 800 = -600 and case 2 gives 600.
    case 0:
        *x = Part(area_width, frame, total) - area_width;
        break;
    case 1:
        *y = Part(area_height, frame, total) - area_height;
        break;
    case 2:
        *x = area_width - Part(area_width, frame, total);
        break;
    case 3:
        *y = area_height - Part(area_height, frame, total);
        break;
    default:
        break;
    }
}

void TransitionSlideZoomOutFade(const EffectParams*, float* x, float* y, float* width, float* height, int32_t frame,
                                int32_t total)
{
    const uint32_t three_totals = 3u * static_cast<uint32_t>(total);
    // q falls from one third to 0, so the rectangle starts at five thirds of its size and shrinks
    // about its centre. A width of 300 at frame 0 gives grow_x = 100, x moved left by 100 and a
    // width of 500.
    const float q = static_cast<float>(Unsigned(total - frame) / static_cast<double>(three_totals));
    const float grow_x = *width * q;
    const float grow_y = *height * q;
    *x = *x - grow_x;
    *y = *y - grow_y;
    *width = *width + 2 * grow_x;
    *height = *height + 2 * grow_y;
}

void TransitionSlideZoomIn(const EffectParams*, float* x, float* y, float* width, float* height, int32_t frame,
                           int32_t total)
{
    const float share = Share(frame, total);
    // The unscaled size is kept because the centring below needs it; x and y are set from an
    // origin of 0, whatever they held before.
    const float area_width = *width;
    const float area_height = *height;
    *width = area_width * share;
    *height = area_height * share;
    *x = (area_width - *width) * 0.5f;
    *y = (area_height - *height) * 0.5f;
}

void TransitionSlideCrushIn(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                            int32_t total)
{
    const float share = Share(frame, total);
    // Cases 0 and 1 leave x and y alone, so the left or top edge stays fixed. Cases 2 and 3 move
    // the origin to hold the right or bottom edge: width 200 at share 0.25 gives crushed = 50 and
    // x = 150.
    switch (params->Rotation) {
    case 0:
        *width = *width * share;
        break;
    case 1:
        *height = *height * share;
        break;
    case 2: {
        const float crushed = *width * share;
        *x = *width - crushed;
        *width = crushed;
        break;
    }
    case 3: {
        const float crushed = *height * share;
        *y = *height - crushed;
        *height = crushed;
        break;
    }
    default:
        break;
    }
}

void TransitionSlideCornerCrushIn(const EffectParams* params, float* x, float* y, float* width, float* height,
                                  int32_t frame, int32_t total)
{
    const int32_t direction = params->Rotation;
    if (!IsDirection(direction))
        return;
    const float grown_x = CornerPart(*width, frame, total);
    const float grown_y = CornerPart(*height, frame, total);
    // Directions 0 to 3 hold the top-left, top-right, bottom-left and bottom-right corner in
    // place. The offsets must be taken before width and height are replaced.
    if (direction == 1 || direction == 3)
        *x = *width - grown_x;
    if (direction == 2 || direction == 3)
        *y = *height - grown_y;
    *width = grown_x;
    *height = grown_y;
}

void TransitionSlideCorner(const EffectParams* params, float* x, float* y, float* width, float* height, int32_t frame,
                           int32_t total)
{
    const int32_t direction = params->Rotation;
    if (!IsDirection(direction))
        return;
    // The size stays whole here; the grown parts only set how far the rectangle has come in from
    // the corner. Direction 1 with width 100 at frame 1 of 4 gives x = 100 - 25 = 75, while y
    // rises from -height to 0.
    const float grown_x = CornerPart(*width, frame, total);
    const float grown_y = CornerPart(*height, frame, total);
    *x = (direction == 0 || direction == 2) ? grown_x - *width : *width - grown_x;
    *y = (direction == 0 || direction == 1) ? grown_y - *height : *height - grown_y;
}
