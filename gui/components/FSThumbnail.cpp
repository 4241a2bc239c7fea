// Thumbnail cells (see FSThumbnail.h), drawn on a canvas over a memory DC as the view's own drawing is.
#include <gui/components/FSThumbnail.h>

#include <gui/components/FSCommon.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/WideFiles.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TPicture.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The picture formats register once per process, from whichever thread builds first.
void EnsurePictureFormats()
{
    // The first caller runs the registration while other threads calling at the same time wait for
    // it, so no thread goes on to load a picture with the formats half registered. If the
    // registration throws, the flag stays unset and the next call tries again.
    static std::once_flag registered;
    std::call_once(registered, [] { GDIPOBJ::RegisterGPGraphics(); });
}

// A cell-sized 32-bit DIB selected into a memory DC with HALFTONE stretching, and a canvas on it.
class WorkBitmap {
public:
    WorkBitmap(int width, int height) : m_width(width), m_height(height)
    {
        // Every step here may fail without a throw; Valid() tells the caller whether the bits and
        // the canvas both exist.
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 is the top row as in
        // ThumbCell::pixels. At 32 bits a row needs no padding, and CopyTo can use one running
        // index for both buffers.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const uint32_t*>(bits);
        if (m_dc && m_bitmap) {
            // The DC's original bitmap is kept because the destructor has to select it back.
            m_previous = SelectObject(m_dc, m_bitmap);
            SetStretchBltMode(m_dc, HALFTONE);
            m_canvas.SetHandle(m_dc);
        }
    }
    ~WorkBitmap()
    {
        // The order matters: the canvas lets go of the DC first, then the old bitmap is selected
        // back, because GDI does not delete a bitmap that is still selected into a DC. The DC
        // itself goes last.
        if (m_canvas.HandleAllocated())
            m_canvas.SetHandle(nullptr);
        if (m_dc && m_bitmap)
            SelectObject(m_dc, m_previous);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
    }
    // A copy would hold the same handles and free them a second time.
    WorkBitmap(const WorkBitmap&) = delete;
    WorkBitmap& operator=(const WorkBitmap&) = delete;

    bool Valid() const { return m_bits != nullptr && m_canvas.HandleAllocated(); }
    TCanvas* Canvas() { return &m_canvas; }
    // The pixels as 0xAARRGGBB words (the DIB's B, G, R, A bytes), every one opaque.
    void CopyTo(ThumbCell& cell) const
    {
        // GDI drawing does not maintain the alpha byte of a 32-bit DIB, so it is forced here:
        // 0x00FF8040 becomes 0xFFFF8040. The loop runs over cell.pixels, which must have been
        // sized for the same width and height as this bitmap.
        for (size_t i = 0; i < cell.pixels.size(); ++i)
            cell.pixels[i] = m_bits[i] | 0xFF000000u;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    const uint32_t* m_bits = nullptr;
    TCanvas m_canvas;
};

TRect Shrunk(const TRect& rect, int by)
{
    return TRect(rect.Left + by, rect.Top + by, rect.Right - by, rect.Bottom - by);
}

// The background, the events and the picture (none for the empty cell); true when a picture was drawn.
bool DrawPicture(TCanvas* canvas, TGraphic* graphic, int width, int height, const ThumbCellStyle& style,
                 const ThumbBuildEvents& events)
{
    TRect cell(0, 0, width, height);
    TRect rect = cell;
    canvas->Brush()->SetColor(clWhite);
    bool default_draw = true;
    TRect draw_rect = rect;
    if (events.before) {
        // The hook sees a one-pixel viewColor frame already drawn and receives the area inside it:
        // for a 42 x 42 cell, (1, 1, 41, 41).
        canvas->Brush()->SetColor(TColor(style.viewColor));
        canvas->FrameRect(rect);
        rect = Shrunk(rect, 1);
        draw_rect = rect;
        events.before(canvas, draw_rect, default_draw);
    }
    if (default_draw) {
        // The default background starts again from the full cell, painting over the frame, and
        // draw_rect is then taken from it. A rectangle set by the hook is therefore used when the
        // hook also clears default_draw.
        rect = cell;
        if (style.border) {
            canvas->Pen()->SetColor(TColor(style.borderColor));
            canvas->Rectangle(rect);
            rect = Shrunk(rect, 1);
        } else {
            canvas->FillRect(rect);
        }
        draw_rect = rect;
    }
    // Margins narrow only the picture's area; `rect`, which goes to the after hook, stays as it
    // was. With a bordered 42 x 42 cell and margins of 2, (1, 1, 41, 41) becomes (3, 3, 39, 39).
    draw_rect = TRect(draw_rect.Left + style.margins.Left, draw_rect.Top + style.margins.Top,
                      draw_rect.Right - style.margins.Right, draw_rect.Bottom - style.margins.Bottom);
    bool drawn = false;
    // Declared outside the branch because `graphic` may point to it until StretchDraw has run.
    std::unique_ptr<GDIPOBJ::TGPGraphic> thumbnail;
    // A null graphic or one of another class fails the cast and skips the mode and the scaled
    // decode.
    if (auto* picture = dynamic_cast<GDIPOBJ::TGPGraphic*>(graphic)) {
        // The clamp keeps the cast within 0 to 7: -1 becomes 0 and 9 becomes 7.
        picture->InterpolationMode = Gdiplus::InterpolationMode(std::clamp(style.quality, 0, 7));
        // Small cells draw the picture's own scaled decode, the larger ones the picture itself.
        if (style.size <= ts160x120) {
            // When no thumbnail comes back, `graphic` still points to the full picture, which is
            // drawn instead.
            thumbnail = picture->CreateThumbnail(draw_rect.Right - draw_rect.Left, draw_rect.Bottom - draw_rect.Top);
            if (thumbnail) {
                // The thumbnail is a separate graphic, so the mode has to be handed on to it.
                thumbnail->InterpolationMode = picture->InterpolationMode;
                graphic = thumbnail.get();
            }
        }
    }
    if (graphic && !graphic->Empty()) {
        canvas->StretchDraw(FitRect(draw_rect, graphic->Width(), graphic->Height(), true, true, true), graphic);
        drawn = true;
    }
    if (events.after)
        events.after(canvas, rect);
    return drawn;
}

} // namespace

TPoint GetThumbSize(TThumbnailSize size, bool border, int custom_width, int custom_height)
{
    static constexpr int kSides[] = {40, 80, 120, 160, 320};
    // The enumerator's value is the index into kSides, so the two must keep the same order.
    // ts160x120 is 3 and gives 160 x 160, or 162 x 162 with a border; tsCustom lies past the table
    // and never indexes it.
    TPoint cell = size == tsCustom ? TPoint(custom_width, custom_height) : TPoint(kSides[size], kSides[size]);
    if (border)
        cell = TPoint(cell.X + 2, cell.Y + 2);
    return cell;
}

ThumbCell BuildThumbnailCell(const String& file_name, const ThumbCellStyle& style, const ThumbBuildEvents& events)
{
    ThumbCell cell;
    // A negative size becomes 0, which keeps the size_t product below from wrapping to a huge
    // allocation.
    cell.width = std::max(style.width, 0);
    cell.height = std::max(style.height, 0);
    cell.pixels.assign(size_t(cell.width) * size_t(cell.height), 0xFFFFFFFFu);
    // An empty cell returns before the file is looked at, with both flags false.
    if (cell.width == 0 || cell.height == 0)
        return cell;
    WorkBitmap work(cell.width, cell.height);
    if (!work.Valid()) {
        cell.loadFailed = true;
        return cell;
    }
    TPicture picture;
    if (!file_name.empty()) {
        // Existence is tested before the lock, so a missing file counts as a failure and not as
        // one to retry.
        if (!WideFileExists(file_name)) {
            cell.loadFailed = true;
        } else if (WideFileIsLocked(file_name)) {
            // The caller gets the white pixels assigned above with drawn and loadFailed both
            // false, and can tell this case from a failure by that.
            return cell;
        } else {
            EnsurePictureFormats();
            try {
                picture.LoadFromFile(file_name);
            } catch (...) {
                // Corrupt, empty, unknown or too large: the error image stands for every such file.
                cell.loadFailed = true;
            }
        }
    }
    if (cell.loadFailed) {
        // The failure cell gets an empty set of events, so the caller's hooks do not run for it.
        DrawPicture(work.Canvas(), nullptr, cell.width, cell.height, style, ThumbBuildEvents{});
    } else {
        // An exception from the drawing or from a hook ends here as loadFailed and does not reach
        // the calling thread.
        try {
            cell.drawn = DrawPicture(work.Canvas(), picture.Graphic(), cell.width, cell.height, style, events);
        } catch (...) {
            cell.loadFailed = true;
            cell.drawn = false;
        }
    }
    work.CopyTo(cell);
    return cell;
}
