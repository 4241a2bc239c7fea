#include <engine/compose/StraightFrames.h>

#include <engine/render/FrameSize.h>

namespace {

INT s_width = 0;
INT s_height = 0;
// The work frame's pixels of the size it does not hold now; none until the first straight frame.
CBitMapEx s_other;
// The incoming photo of a transition frame drawn straight; none until the first.
CBitMapEx s_incoming;

bool HoldsStraightSize(const CBitMapEx& frame)
{
    return frame.Width() == s_width && frame.Height() == s_height;
}

} // namespace

void SetStraightFrameSize(INT width, INT height)
{
    const bool own_size = width == g_image_width && height == g_image_height;
    s_width = width > 0 && height > 0 && !own_size ? width : 0;
    s_height = s_width > 0 ? height : 0;
}

bool StraightFramesOn()
{
    return s_width > 0;
}

Gdiplus::Status ShapeWorkFrame(CBitMapEx& frame, bool straight)
{
    if (!StraightFramesOn() || HoldsStraightSize(frame) == straight)
        return Gdiplus::Ok;
    if (!s_other.Bits()) {
        // Only a frame of the work size comes here first: the straight pixels are the ones missing.
        if (const Gdiplus::Status status = s_other.InstanceEx(s_width, s_height, frame.Format()); status != Gdiplus::Ok)
            return status;
    }
    frame.TradePixels(s_other);
    return Gdiplus::Ok;
}

CBitMapEx* StraightIncoming(const CBitMapEx& like)
{
    if (!StraightFramesOn())
        return nullptr;
    if (!HoldsStraightSize(s_incoming) || s_incoming.Format() != like.Format()) {
        if (s_incoming.InstanceEx(s_width, s_height, like.Format()) != Gdiplus::Ok)
            return nullptr;
    }
    return &s_incoming;
}

void ForgetStraightFrames()
{
    s_other.UnInstance();
    s_incoming.UnInstance();
    s_width = 0;
    s_height = 0;
}
