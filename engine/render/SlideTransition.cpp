// Moving a picture, whole or cell by cell, by a slide geometry.
#include <engine/render/SlideTransition.h>

#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>

#include <algorithm>

using namespace Gdiplus;

namespace {

// Where the moving piece lies, in pixels, relative to the corner of its cell; callers add the
// cell's own position.
struct SlideRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

SlideRect Geometry(SlideGeometryFn fn, const EffectParams& params, float width, float height, UINT n, UINT total)
{
    // The geometry function starts from the piece at rest, filling its cell, so a value it leaves
    // alone keeps that meaning.
    SlideRect rect{0, 0, width, height};
    fn(&params, &rect.x, &rect.y, &rect.width, &rect.height, int32_t(n), int32_t(total));
    return rect;
}

// Without a mask effect the pictures go straight to the target; with one, the moving picture is
// built in m_Temp, masked and laid over the still one.
void DrawSlide(UINT total, const TransitionRec& rec, SlideGeometryFn fn, MaskEffectFn sub, UINT n, bool out)
{
    CBitMapEx& still = out ? g_para.m_MotionB : g_para.m_MotionA;
    CBitMapEx& moving = out ? g_para.m_MotionA : g_para.m_MotionB;
    CBitMapEx& temp = g_para.m_Temp;
    CBitMapEx& target = g_para.m_Target;
    // A slide out is a slide in run backwards with the pictures exchanged: at frame 10 of 30, A is
    // drawn as it would be at frame 20 of its way in.
    const UINT progress = out ? total - n : n;
    const EffectParams params{rec.m_Tile, ClampRotation(rec.m_Rotation), 0};
    const int cells = SlideTiles(rec.m_Tile);
    if (!sub) {
        if (cells > 0)
            SlideTilesOver(fn, params, cells, still, moving, progress, total);
        else
            SlideOver(fn, params, still, moving, progress, total);
        return;
    }
    if (!HasFrameSize(temp))
        return;
    // Clears the previous frame's pixels, which would show wherever the moving picture does not
    // reach.
    temp.ClearImage();
    if (cells > 0)
        SlideTilesInto(fn, params, cells, moving, progress, total);
    else
        SlideInto(fn, params, moving, progress, total);
    FillFrameMask(rec.m_Rotation, sub, progress, total);
    ApplyFrameMask(temp, still);
    // The still picture goes first, since the masked one is laid over it.
    target.Blt(still);
    target.Blt(temp);
}

} // namespace

// 0 stands for an undivided frame; DrawSlide tests for it, so it does not reach the divisions by
// the cell count.
int SlideTiles(int tile)
{
    // Beyond 8 cells per side a slide shows nothing new, and a huge count from a file would draw for ever.
    return tile >= 1 ? std::min(tile, 8) : 0;
}

void DrawSlideInTransition(UINT total, const TransitionRec& rec, SlideGeometryFn fn, MaskEffectFn sub, UINT n)
{
    DrawSlide(total, rec, fn, sub, n, false);
}

void DrawSlideOutTransition(UINT total, const TransitionRec& rec, SlideGeometryFn fn, MaskEffectFn sub, UINT n)
{
    DrawSlide(total, rec, fn, sub, n, true);
}

void SlideInto(SlideGeometryFn fn, const EffectParams& params, CBitMapEx& moving, UINT n, UINT total)
{
    // One cell is the whole frame.
    SlideTilesInto(fn, params, 1, moving, n, total);
}

void SlideTilesInto(SlideGeometryFn fn, const EffectParams& params, int cells, CBitMapEx& moving, UINT n, UINT total)
{
    CBitMapEx& temp = g_para.m_Temp;
    Gdiplus::Graphics* graphics = temp.GetGraphics();
    if (!graphics)
        return;
    const float cw = float(g_image_width) / float(cells);
    const float ch = float(g_image_height) / float(cells);
    // Worked out once for the size of a cell, so all cells make the same movement, each with its
    // own part of the picture.
    const SlideRect rect = Geometry(fn, params, cw, ch, n, total);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // Without the clip a displaced piece would spill into the neighbouring cells.
            graphics->SetClip(RectF(i * cw, j * ch, cw, ch));
            temp.Stretch(moving, rect.x + i * cw, rect.y + j * ch, rect.width, rect.height, i * cw, j * ch, cw, ch);
            graphics->ResetClip();
        }
    }
}

void SlideOver(SlideGeometryFn fn, const EffectParams& params, CBitMapEx& still, CBitMapEx& moving, UINT n, UINT total)
{
    SlideTilesOver(fn, params, 1, still, moving, n, total);
}

void SlideTilesOver(SlideGeometryFn fn, const EffectParams& params, int cells, CBitMapEx& still, CBitMapEx& moving,
                    UINT n, UINT total)
{
    CBitMapEx& target = g_para.m_Target;
    Gdiplus::Graphics* graphics = target.GetGraphics();
    if (!graphics)
        return;
    const float width = float(g_image_width);
    const float height = float(g_image_height);
    const float cw = width / float(cells);
    const float ch = height / float(cells);
    const SlideRect rect = Geometry(fn, params, cw, ch, n, total);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const RectF cell(i * cw, j * ch, cw, ch);
            // The still picture is drawn only where the moved piece will not lie. With 4 cells on
            // a 720-pixel width and an offset of 90, the second cell shows the still picture from
            // 180 to 270 and the moving one from 270 to 360.
            Region around(RectF(0, 0, width, height));
            around.Exclude(RectF(rect.x + cell.X, rect.y + cell.Y, rect.width, rect.height));
            graphics->SetClip(&around);
            target.Blt(still, cell.X, cell.Y, cell.X, cell.Y, cw, ch);
            // Replaces the region set above, which shuts out the very area the moving piece needs.
            graphics->SetClip(cell);
            target.Stretch(moving, rect.x + cell.X, rect.y + cell.Y, rect.width, rect.height, cell.X, cell.Y, cw, ch);
            graphics->ResetClip();
        }
    }
}
