/*
 * Holds the inputs of one two-dimensional frame from construction to cleanup. The constructor
 * accepts null bitmaps, so IsDrawable has to pass before the other methods run: they use the
 * parameters, the target or the total without checking again. When drawing is over the destructor
 * clears the transform and the clip.
 */
#include <transitions/EffectFrame.h>

#include <platform/win32/Numeric.h>

using namespace Gdiplus;

EffectFrame::EffectFrame(const EffectParams* params, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
    : m_params(params),
      m_bitmaps(bitmaps),
      m_frame(frame),
      m_total(total),
      m_width(bitmaps ? bitmaps[0].Width() : 0),
      m_height(bitmaps ? bitmaps[0].Height() : 0),
      m_graphics(bitmaps ? bitmaps[0].GetGraphics() : nullptr)
{
}

EffectFrame::~EffectFrame()
{
    if (m_graphics) {
        m_graphics->ResetTransform();
        m_graphics->ResetClip();
    }
}

bool EffectFrame::IsDrawable() const
{
    if (!m_params || !m_graphics || m_total == 0 || m_frame > m_total)
        return false;
    for (int i = 1; i < 3; ++i) {
        const CBitMapEx& picture = m_bitmaps[i];
        if (!picture.Bits() || picture.Width() != m_width || picture.Height() != m_height)
            return false;
    }
    return true;
}

int32_t EffectFrame::MD(int32_t x) const
{
    // Halves round up: for x = 100 at frame 1 of 8, MD gives 13 (12.5) and MG gives 88 (87.5), so
    // the two can add up to x + 1.
    return MulDiv(x, static_cast<int32_t>(m_frame), static_cast<int32_t>(m_total));
}

int32_t EffectFrame::MG(int32_t x) const
{
    return MulDiv(x, static_cast<int32_t>(Remaining()), static_cast<int32_t>(m_total));
}

int32_t EffectFrame::Count() const
{
    return m_params->Tile > 0 ? m_params->Tile : 1;
}

void EffectFrame::StretchOnto(CBitMapEx& source, const PointF corners[3], REAL sx, REAL sy, REAL sw, REAL sh) const
{
    const double across_x = double(corners[1].X) - corners[0].X;
    const double across_y = double(corners[1].Y) - corners[0].Y;
    const double down_x = double(corners[2].X) - corners[0].X;
    const double down_y = double(corners[2].Y) - corners[0].Y;
    // The cross product is 0 when the three corners lie on one line.
    if (across_x * down_y - across_y * down_x == 0 || sw == 0 || sh == 0)
        return;
    Target().Stretch(source, corners, 3, sx, sy, sw, sh);
}
