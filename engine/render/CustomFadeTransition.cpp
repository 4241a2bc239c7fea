// Fading through a mask picture.
#include <engine/render/CustomFadeTransition.h>

#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>
#include <platform/win32/Numeric.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace Gdiplus;

namespace {

constexpr ARGB kMissingMaskColor = 0xFFFF0000u;

// Where a mask picture cannot be read, the mask says so: "??" in red.
std::unique_ptr<Gdiplus::Bitmap> MissingMaskPicture(int width, int height)
{
    // Only the alpha of this picture ends up in the mask. The bitmap starts out transparent, so
    // the letters alone become bright.
    auto picture = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(picture.get());
    const Font font(u"Tahoma", REAL(height / 2), FontStyleRegular, UnitPoint);
    const SolidBrush red{Color(kMissingMaskColor)};
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    graphics.DrawString(u"??", -1, &font, RectF(0, 2, REAL(width), REAL(height)), &format, &red);
    return picture;
}

// Runs `step` over the alpha byte of every pixel of a frame-sized bitmap, with the pixel's index.
template<typename Step>
void ForEachAlpha(CBitMapEx& bitmap, Step step)
{
    // The callers index their masks by g_image_width and g_image_height, so a bitmap of another
    // size, or one without pixels, is left untouched rather than matched to the wrong mask bytes.
    if (!HasFrameSize(bitmap))
        return;
    for (int y = 0; y < g_image_height; ++y) {
        // Pixels lie in memory as blue, green, red, alpha, so the alpha byte is at offset 3. Rows
        // are Stride() bytes apart, while the index passed to the step counts pixels without
        // padding.
        uint8_t* row = bitmap.Bits() + size_t(y) * size_t(bitmap.Stride()) + 3;
        const size_t first = size_t(y) * size_t(g_image_width);
        for (int x = 0; x < g_image_width; ++x)
            row[size_t(x) * 4] = step(row[size_t(x) * 4], first + size_t(x));
    }
}

} // namespace

Rect FitAspect(int iw, int ih, int width, int height)
{
    // Comparing cross products avoids rounding, and 64 bits keep them from overflowing. A 400 x
    // 300 picture in 1920 x 1080 gives tall 576000 and wide 432000, so the height is the limit:
    // the width becomes 1080 * 400 / 300 = 1440 and the left edge (1920 - 1440) / 2 = 240.
    const int64_t tall = int64_t(ih) * width;
    const int64_t wide = int64_t(iw) * height;
    // A picture without a size cannot be fitted and takes the whole area, as does one of exactly
    // the same aspect.
    if (iw <= 0 || ih <= 0 || tall == wide)
        return Rect(0, 0, width, height);
    if (tall < wide) {
        // An extremely flat picture would round to a height of 0 and vanish; it keeps one row.
        const int fitted = std::max(1, MulDiv(width, ih, iw));
        return Rect(0, (height - fitted) >> 1, width, fitted);
    }
    const int fitted = std::max(1, MulDiv(height, iw, ih));
    return Rect((width - fitted) >> 1, 0, fitted, height);
}

HRESULT LoadMaskPicture(CBitMapEx& target, uint8_t* mask, const WCHAR* path, int rotation, bool fill, int width,
                        int height)
{
    std::unique_ptr<Gdiplus::Bitmap> picture = std::make_unique<Gdiplus::Bitmap>(path);
    if (picture->GetLastStatus() != Ok)
        picture = MissingMaskPicture(width, height);
    // The values 1 to 3 of RotateFlipType are the 90, 180 and 270 degree turns without a flip, so
    // the rotation can be cast directly. The turn must come before the fitting below, because a
    // quarter turn swaps the picture's width and height.
    if (rotation >= 1 && rotation <= 3)
        picture->RotateFlip(RotateFlipType(rotation));
    if (target.InstanceEx(width, height, PixelFormat32bppARGB) != Ok)
        return E_FAIL;
    const Rect destination = fill ? Rect(0, 0, width, height)
                                  : FitAspect(INT(picture->GetWidth()), INT(picture->GetHeight()), width, height);
    Gdiplus::Graphics* graphics = target.GetGraphics();
    if (!graphics || graphics->DrawImage(picture.get(), destination) != Ok)
        return E_FAIL;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = target.Bits() + size_t(y) * size_t(target.Stride()) + 3;
        uint8_t* out = mask + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = row[size_t(x) * 4];
    }
    return 0;
}

HRESULT InitPngFrameFade(const TransitionRec& rec, const CustomFadeRec& fade)
{
    const int width = g_image_width;
    const int height = g_image_height;
    // Reserving may reallocate both buffers, so it has to come before any pointer is taken from
    // FrameMask or WorkMask.
    if (!ReserveMasks(width, height))
        return E_FAIL;
    const int tiles = ClampTile(rec.m_Tile);
    const int rotation = ClampRotation(rec.m_Rotation);
    const bool fill = fade.m_FillScreen != 0;
    // One tile needs no copying: the picture goes straight into m_Temp, where a mixed fade looks
    // for it, and its alpha into FrameMask.
    if (tiles == 1)
        return LoadMaskPicture(g_para.m_Temp, FrameMask(), fade.m_szThunbail, rotation, fill, width, height);
    // Rounded up so that the tiles always reach the right and bottom edges: 1920 pixels in 7 tiles
    // give cells of 275, together 1925, and the frame cuts the last column by 5.
    const int cw = (width + tiles - 1) / tiles;
    const int ch = (height + tiles - 1) / tiles;
    CBitMapEx cell;
    // WorkMask is only scratch space here; a cell is never larger than the frame, so the reserved
    // buffer holds it.
    if (const HRESULT hr = LoadMaskPicture(cell, WorkMask(), fade.m_szThunbail, rotation, fill, cw, ch); hr != 0)
        return hr;
    const uint8_t* cell_mask = WorkMask();
    uint8_t* frame_mask = FrameMask();
    for (int y = 0; y < height; ++y) {
        // The remainder picks the place inside the cell: with cells 275 wide, pixel 300 reads byte
        // 25 of the cell's row.
        const uint8_t* cell_row = cell_mask + size_t(y % ch) * size_t(cw);
        uint8_t* row = frame_mask + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = cell_row[x % cw];
    }
    if (fade.m_Mixed != 0 && HasFrameSize(g_para.m_Temp)) {
        // Cells are drawn onto a cleared picture, so each lands exactly as it is.
        g_para.m_Temp.ClearImage();
        for (int row = 0; row < tiles; ++row) {
            for (int column = 0; column < tiles; ++column)
                g_para.m_Temp.Blt(cell, column * cw, row * ch);
        }
    }
    return 0;
}

void SetAlphaFromMask(CBitMapEx& bitmap, const uint8_t* mask, unsigned level)
{
    // The product is at most 255 * 255 = 65025, so the shifted value fits a byte; full mask at
    // full level gives 254, not 255. ScaleAlpha and MaskAlpha round the same way.
    ForEachAlpha(bitmap, [&](uint8_t, size_t i) { return uint8_t((mask[i] * level) >> 8); });
}

void ScaleAlpha(CBitMapEx& bitmap, unsigned level)
{
    ForEachAlpha(bitmap, [&](uint8_t alpha, size_t) { return uint8_t((alpha * level) >> 8); });
}

void MaskAlpha(CBitMapEx& bitmap, const uint8_t* mask)
{
    ForEachAlpha(bitmap, [&](uint8_t alpha, size_t i) { return uint8_t((alpha * mask[i]) >> 8); });
}

void DrawCustomFadeFrame(const TransitionRec& /*rec*/, CBitMapEx& outgoing, CBitMapEx& incoming,
                         const CustomFadeRec& fade, UINT n, UINT total)
{
    const int width = g_image_width;
    const int height = g_image_height;
    if (total == 0 || !HasFrameSize(outgoing) || !HasFrameSize(incoming) || !ReserveMasks(width, height))
        return;
    // MulDiv works on signed ints, so the total is capped at the largest one, and a frame number
    // past the end counts as the last frame.
    const int frames = int(std::min<UINT>(total, 0x7FFFFFFF));
    const int frame = int(std::min(n, UINT(frames)));
    const int half = frames >> 1;
    if (fade.m_Mixed != 0) {
        // The strength climbs to the middle of the transition and falls back. With 20 frames, k is
        // 5 at frames 5 and 15 and 10 at frame 10, where a strength of 200 gives level 200 * 10 /
        // 11 = 182. Dividing by half + 1 also keeps the divisor above zero when there is a single
        // frame.
        const int k = frame < half ? frame : frames - frame;
        // A strength above 255 would overflow the byte arithmetic: the picture is then simply at full strength.
        const int mixed = int(std::min<UINT>(fade.m_Mixed, 255));
        const int level = std::clamp(MulDiv(mixed, k, half + 1), 0, 255);
        // The alpha is set afresh from FrameMask rather than scaled from the last frame's, so the
        // picture made at frame 0 serves the whole transition. It is drawn into the incoming
        // picture before that is masked below, and so appears together with it.
        SetAlphaFromMask(g_para.m_Temp, FrameMask(), unsigned(level));
        if (HasFrameSize(g_para.m_Temp))
            incoming.Blt(g_para.m_Temp);
    }
    const size_t bytes = size_t(width) * size_t(height);
    uint8_t* work = WorkMask();
    const uint8_t* frame_mask = FrameMask();
    // The ramp depends on the mask value only: one MulDiv per value, not per pixel.
    uint8_t ramp[256];
    // Bright mask values finish at half time and dark ones at the end. At frame 10 of 20 the value
    // 255 gives 510 * 10 / 20 = 255, already full, while 0 gives 128 and reaches 255 only at frame
    // 20.
    for (int value = 0; value < 256; ++value)
        ramp[value] = uint8_t(std::min(255, MulDiv(value + 255, frame, frames)));
    // The result goes to WorkMask because FrameMask must stay as frame 0 left it for the frames
    // still to come.
    for (size_t i = 0; i < bytes; ++i)
        work[i] = ramp[frame_mask[i]];
    const bool blackness = fade.m_Blackness != 0;
    // With blackness the two pictures do not share their alpha: the incoming one follows the ramp
    // alone, while the outgoing one falls evenly to nothing by half time, from 255 at frame 0 to
    // 128 at frame 5 of 20. The division by half is reached only when frame < half, so half is not
    // zero there.
    if (blackness) {
        MaskAlpha(incoming, work);
        if (frame < half)
            ScaleAlpha(outgoing, unsigned(MulDiv(255, half - frame, half)));
    } else {
        // The whole frame counts as one tile, so the mask rows are exactly `width` bytes long.
        BlendTileByMask(outgoing, incoming, 0, 0, width, height, work, width);
    }
    // From half time on, a blackness fade leaves the outgoing picture out altogether, so what
    // m_Target already holds shows behind the incoming one. The incoming picture is drawn last, on
    // top.
    if (!blackness || frame < half)
        g_para.m_Target.Blt(outgoing);
    g_para.m_Target.Blt(incoming);
}
