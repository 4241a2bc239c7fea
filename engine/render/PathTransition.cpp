// A picture flying along a designed path.
#include <engine/render/PathTransition.h>

#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>

using namespace Gdiplus;

// Draws one frame of the flight in a single pass: the record's start and control values give a
// rectangle, an angle and a shift for this moment, and the moving picture is stretched through
// them. Without a fade the still picture and then the moving one go straight onto the target. With
// a fade the moving picture is first drawn into g_para.m_Temp, so that the shared mask can weight
// both pictures before they are put together.
HRESULT DrawPathTransition(CBitMapEx& still, CBitMapEx& moving, const TransitionRec& rec, const PathTransitionRec& path,
                           bool /*reversed*/, UINT n, UINT total)
{
    if (n > total || total == 0)
        return 0;
    const double t = double(n) / double(total);
    // At t = 0.5 a value is 0.125 * start + 0.75 * control; at t = 1 both weights are 0.
    const double u = 1 - t;
    // Every value runs from its start through its control value to 0 (the full frame, no turn, no shift).
    const auto along = [&](float start, float control) { return u * u * u * start + 3 * t * u * control; };
    const double x = along(path.from.x, path.center.x);
    const double y = along(path.from.y, path.center.y);
    const double w = along(path.from.w, path.center.w);
    const double h = along(path.from.h, path.center.h);
    const double angle = along(path.m.x11, path.m2.x11);
    const double tx = along(path.m.x12, path.m2.x12);
    const double ty = along(path.m.x13, path.m2.x13);
    const double width = g_image_width;
    const double height = g_image_height;
    // The w and h values are offsets from full size: with a frame width of 720, w = -0.5 gives a
    // rectangle 360 wide.
    const RectF rect(REAL(width * x), REAL(height * y), REAL(width + width * w), REAL(height + height * h));
    Matrix transform;
    transform.RotateAt(REAL(angle), PointF(REAL(width / 2), REAL(height / 2)));
    // Appended, so the shift follows the turn and runs along the frame's axes, not the turned
    // ones.
    transform.Translate(REAL(width * tx), REAL(height * ty), MatrixOrderAppend);

    CBitMapEx& target = g_para.m_Target;
    if (const MaskEffectFn fade = CatalogueMask(path.m_FadeID)) {
        CBitMapEx& temp = g_para.m_Temp;
        Gdiplus::Graphics* graphics = temp.GetGraphics();
        if (!graphics)
            return 0;
        // The moving picture may cover only part of the bitmap, so an earlier frame's pixels would
        // show around it.
        temp.ClearImage();
        graphics->SetTransform(&transform);
        temp.Stretch(moving, rect.X, rect.Y, rect.Width, rect.Height);
        graphics->ResetTransform();
        FillFrameMask(rec.m_Rotation, fade, n, total);
        // Reads the WorkMask that FillFrameMask has just filled, and changes the alpha of the
        // caller's still picture in place.
        ApplyFrameMask(temp, still);
        target.Blt(still);
        target.Blt(temp);
        return 0;
    }
    Gdiplus::Graphics* graphics = target.GetGraphics();
    if (!graphics)
        return 0;
    // Drawn before the transform is set, so the still picture is not turned with the moving one.
    target.Blt(still);
    graphics->SetTransform(&transform);
    target.Stretch(moving, rect.X, rect.Y, rect.Width, rect.Height);
    graphics->ResetTransform();
    return 0;
}
