// Blits: every ternary raster operation computed from its index byte, mirroring by extents of different signs,
// nearest-pixel stretching (smoothed in HALFTONE mode) and the monochrome colour rules.
#include <platform/gdi/GdiInternal.h>

#include <platform/gdi/Paint.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Window.h>

#include <QImage>

#include <algorithm>
#include <cstring>

namespace gdi {

// Combines three pixels bit by bit. Each bit of index is the answer for one combination of input
// bits, numbered pattern * 4 + source * 2 + destination. 0xCC has bits 2, 3, 6 and 7 set, exactly
// the combinations whose source bit is 1, so the result is the source. The top byte of the result
// is 0xFF for every index.
uint32_t Rop3(BYTE index, uint32_t pattern, uint32_t source, uint32_t destination)
{
    // These cases give what the loop below would give, without its eight rounds. 0x44, for
    // example, has bits 2 and 6 set: source 1, destination 0, pattern either way, hence source &
    // ~destination.
    switch (index) {
    case 0x00:
        return 0xFF000000u;
    case 0xFF:
        return 0xFFFFFFFFu;
    case 0xCC:
        return source | 0xFF000000u;
    case 0xF0:
        return pattern | 0xFF000000u;
    case 0xAA:
        return destination | 0xFF000000u;
    case 0x88:
        return (source & destination) | 0xFF000000u;
    case 0xEE:
        return (source | destination) | 0xFF000000u;
    case 0x66:
        return (source ^ destination) | 0xFF000000u;
    case 0x55:
        return ~destination | 0xFF000000u;
    case 0x33:
        return ~source | 0xFF000000u;
    case 0xBB:
        return (~source | destination) | 0xFF000000u;
    case 0x44:
        return (source & ~destination) | 0xFF000000u;
    case 0x5A:
        return (pattern ^ destination) | 0xFF000000u;
    default:
        break;
    }
    uint32_t result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!((index >> bit) & 1))
            continue;
        // Selects the pixel bits whose inputs match this combination. Bit 6 is binary 110, so it
        // adds pattern & source & ~destination. The eight combinations exclude each other, so OR
        // collects them without clashes.
        result |= ((bit & 4) ? pattern : ~pattern) & ((bit & 2) ? source : ~source) &
                  ((bit & 1) ? destination : ~destination);
    }
    return result | 0xFF000000u;
}

namespace {

bool UsesSource(BYTE index)
{
    // Entries that differ only in the source bit lie two places apart; the shift lines them up and
    // 0x33 keeps one comparison of each pair. For 0xF0, 0x3C ^ 0xF0 is 0xCC, and masked that is 0:
    // the source has no influence. For 0xCC the result is 0x33, so it has.
    return (((index >> 2) ^ index) & 0x33) != 0;
}

bool UsesPattern(BYTE index)
{
    // The same test for the pattern, whose entries lie four places apart. 0x5A gives 0x05 ^ 0x5A =
    // 0x5F, masked 0x0F: the pattern matters. 0x66 gives 0x60, masked 0: it does not.
    return (((index >> 4) ^ index) & 0x0F) != 0;
}

// The source pixels one blit reads, already turned into the target's colours.
struct SourcePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    RECT present{0, 0, 0, 0}; // the part inside the source surface; the rest is not drawn
    // Coordinates count from the corner of the rectangle that was read, not from the surface;
    // right and bottom are exclusive.
    bool has(int x, int y) const
    {
        return x >= present.left && x < present.right && y >= present.top && y < present.bottom;
    }
};

// Reads device_rect, given in the source's device coordinates with its edges already sorted. It
// may reach beyond the surface: those pixels stay 0 and are left out of present, so callers have
// to ask has() before using them.
SourcePixels ReadSource(Canvas& source, Canvas& target, RECT device_rect)
{
    SourcePixels read;
    read.width = device_rect.right - device_rect.left;
    read.height = device_rect.bottom - device_rect.top;
    read.pixels.assign(size_t(read.width) * size_t(read.height), 0);
    const Target& from = source.target();
    const bool to_monochrome = target.target().monochrome;
    const uint32_t text = PixelOf(target.dc().state.textColor);
    const uint32_t background = PixelOf(target.dc().state.bkColor);
    // The top byte is cut off because the comparison below looks at the colour bits alone.
    const uint32_t source_background = PixelOf(source.dc().state.bkColor) & 0xFFFFFF;
    // Cuts the rectangle to the surface, in the rectangle's own coordinates. With left -3, width
    // 10 and a surface 5 wide, present runs from 3 to min(10, 5 + 3) = 8.
    read.present = RECT{std::max<LONG>(0, -device_rect.left), std::max<LONG>(0, -device_rect.top),
                        std::min<LONG>(read.width, from.width - device_rect.left),
                        std::min<LONG>(read.height, from.height - device_rect.top)};
    for (int y = 0; y < read.height; ++y) {
        const int sy = device_rect.top + y;
        if (sy < 0 || sy >= from.height)
            continue;
        const uint32_t* row = from.row(sy);
        for (int x = 0; x < read.width; ++x) {
            const int sx = device_rect.left + x;
            if (sx < 0 || sx >= from.width)
                continue;
            // Monochrome to colour: nonzero pixels take the target's background colour and zero
            // pixels its text colour. Colour to monochrome: pixels equal to the source's
            // background colour turn white, all others black. Between surfaces of the same kind
            // the colour stays as it is.
            uint32_t pixel = row[sx] | 0xFF000000u;
            if (from.monochrome && !to_monochrome)
                pixel = (pixel & 0xFFFFFF) ? background : text;
            else if (!from.monochrome && to_monochrome)
                pixel = (pixel & 0xFFFFFF) == source_background ? 0xFFFFFFFFu : 0xFF000000u;
            read.pixels[size_t(y) * size_t(read.width) + size_t(x)] = pixel;
        }
    }
    return read;
}

// Smooths the source to the target's size, for HALFTONE.
SourcePixels Smoothed(const SourcePixels& source, int width, int height)
{
    // Copied row by row through scanLine, so that the image's own row layout is respected on the
    // way in and on the way out.
    QImage image(source.width, source.height, QImage::Format_RGB32);
    for (int y = 0; y < source.height; ++y)
        std::copy_n(source.pixels.data() + size_t(y) * size_t(source.width), source.width,
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    const QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    SourcePixels result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t(width) * size_t(height));
    result.present = RECT{0, 0, width, height};
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(scaled.constScanLine(y)), width,
                    result.pixels.data() + size_t(y) * size_t(width));
    return result;
}

// The common case, done row by row without a copy of the source: same size, no mirroring, colour to colour.
bool BlitOneToOne(Canvas& target, Canvas& source, const RECT& area, int source_x, int source_y, int width, int height,
                  int source_width, int source_height, BYTE index)
{
    const Target& in = source.target();
    const Target& out = target.target();
    // Refuses before anything is drawn, so the caller can still take the general path. Operations
    // that use the pattern are refused too, which is why Rop3 below can be given 0 for it.
    if (width != source_width || height != source_height || width < 0 || height < 0 || in.monochrome ||
        out.monochrome || UsesPattern(index))
        return false;
    const POINT from = ToDevice(source.dc(), POINT{source_x, source_y});
    // The offset from a target pixel to its source pixel. If the area starts at 10 and the source
    // at 4, dx is -6: target column 10 reads source column 4.
    const int dx = from.x - area.left;
    const int dy = from.y - area.top;
    // The last rectangle is the whole source surface moved into target coordinates. Target pixels
    // without a source pixel thus drop out here, and the loops below need no bounds checks.
    const Region drawn =
        Region(area).intersected(target.clip()).intersected(Region(RECT{-dx, -dy, in.width - dx, in.height - dy}));
    // A blit within one surface reads what it has not yet written.
    std::vector<uint32_t> copy;
    // Counted in pixels, not bytes, as it is added to a uint32_t pointer.
    ptrdiff_t stride = in.stride;
    const uint32_t* base = in.bits;
    // Equal bits mean that both contexts draw on one surface. Only the bounding box of what will
    // be drawn is copied.
    if (in.bits == out.bits && !drawn.empty()) {
        const RECT box = drawn.bounds();
        const int w = box.right - box.left;
        copy.resize(size_t(w) * size_t(box.bottom - box.top));
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(in.row(y + dy) + box.left + dx, w, copy.data() + size_t(y - box.top) * size_t(w));
        stride = w;
        // Shifts the base so that the address formula in the loop below serves the copy as well.
        // With w 5, box corner (10, 20), dx 2 and dy 1 the base is copy - (21 * 5 + 12); pixel
        // (10, 20) adds 5 * 21 + 2 + 10 and lands on copy element 0.
        base = copy.data() - (ptrdiff_t(box.top + dy) * stride + box.left + dx);
    }
    for (const Region::Band& band : drawn.bands()) {
        for (int y = band.top; y < band.bottom; ++y) {
            const uint32_t* source_row = base + stride * (y + dy) + dx;
            uint32_t* row = out.row(y);
            for (const Region::Span& span : band.spans) {
                const uint32_t* s = source_row + span.left;
                uint32_t* d = row + span.left;
                const int n = span.right - span.left;
                // Chosen once per span, so the pixel loops of the common operations contain no
                // branch on the index.
                switch (index) {
                case 0xCC:
                    // A copy takes the whole pixel, its fourth byte too, as GDI does.
                    std::memmove(d, s, size_t(n) * 4);
                    break;
                case 0x88:
                    for (int i = 0; i < n; ++i)
                        d[i] = (s[i] & d[i]) | 0xFF000000u;
                    break;
                case 0xEE:
                    for (int i = 0; i < n; ++i)
                        d[i] = (s[i] | d[i]) | 0xFF000000u;
                    break;
                case 0x66:
                    for (int i = 0; i < n; ++i)
                        d[i] = (s[i] ^ d[i]) | 0xFF000000u;
                    break;
                default:
                    for (int i = 0; i < n; ++i)
                        d[i] = Rop3(index, 0, s[i], d[i]);
                    break;
                }
            }
        }
    }
    target.touched(drawn.bounds());
    return true;
}

// Declared ahead because the two functions call each other: Blit hands a screen context to
// BlitToScreen, which calls Blit again for the context of each window.
BOOL Blit(HDC target_dc, int x, int y, int width, int height, HDC source_dc, int source_x, int source_y,
          int source_width, int source_height, DWORD rop, bool stretch);

// The screen has no pixels of its own: a blit onto it lands on the windows of this process under the
// rectangle, each window and each of its children in its own pixels (parts a child hides included, so that an
// inverting blit done twice leaves every window as it was).
BOOL BlitToScreen(const POINT& corner, int width, int height, HDC source_dc, int source_x, int source_y,
                  int source_width, int source_height, DWORD rop, bool stretch)
{
    // A negative extent runs left or up from the corner: corner 100 with width -30 covers 70 to
    // 100.
    const RECT area{std::min(corner.x, corner.x + width), std::min(corner.y, corner.y + height),
                    std::max(corner.x, corner.x + width), std::max(corner.y, corner.y + height)};
    if (area.right <= area.left || area.bottom <= area.top)
        return TRUE;
    std::vector<HWND> windows;
    // The four corners and the middle. Right and bottom are exclusive, so the far probes sit one
    // pixel inside: an area from 0 to 100 is probed at 0, 50 and 99.
    const POINT probes[] = {{area.left, area.top},
                            {area.right - 1, area.top},
                            {area.left, area.bottom - 1},
                            {area.right - 1, area.bottom - 1},
                            {(area.left + area.right) / 2, (area.top + area.bottom) / 2}};
    for (const POINT& probe : probes) {
        HWND top = WindowFromPoint(probe);
        while (top && GetParent(top))
            top = GetParent(top);
        // Several probes often hit the same window. Listed twice it would be drawn twice, and an
        // inverting blit would cancel itself out.
        if (!top || std::find(windows.begin(), windows.end(), top) != windows.end())
            continue;
        windows.push_back(top);
        // Lists the descendants at every depth. The lambda captures nothing, as a Win32 callback
        // needs a plain function pointer, so the list travels in the LPARAM; returning TRUE keeps
        // the enumeration going.
        EnumChildWindows(
            top,
            [](HWND child, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
    }
    for (HWND hwnd : windows) {
        RECT place{};
        // Hidden windows and those that do not overlap the area are passed over; edges that merely
        // touch are no overlap.
        if (!IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &place) || place.right <= area.left ||
            area.right <= place.left || place.bottom <= area.top || area.bottom <= place.top)
            continue;
        // A window DC starts at the window's outer corner, frame included, so subtracting place
        // turns screen coordinates into its own. Width and height go on with their signs, which
        // keeps any mirroring.
        const HDC dc = GetWindowDC(hwnd);
        Blit(dc, corner.x - place.left, corner.y - place.top, width, height, source_dc, source_x, source_y,
             source_width, source_height, rop, stretch);
        ReleaseDC(hwnd, dc);
    }
    return TRUE;
}

// The common path of all blits. A screen context goes to BlitToScreen; otherwise BlitOneToOne is
// tried first, and what it refuses is read by ReadSource, perhaps smoothed, and combined pixel by
// pixel with Rop3 inside the clip. FALSE is returned only for an invalid target or an invalid
// source that the operation needs; having nothing to draw counts as success.
BOOL Blit(HDC target_dc, int x, int y, int width, int height, HDC source_dc, int source_x, int source_y,
          int source_width, int source_height, DWORD rop, bool stretch)
{
    if (const std::shared_ptr<DeviceContext> screen = FindDc(target_dc); screen && screen->kind == DcKind::Screen)
        return BlitToScreen(ToDevice(*screen, POINT{x, y}), width, height, source_dc, source_x, source_y, source_width,
                            source_height, rop, stretch);
    Canvas target(target_dc);
    if (!target.valid())
        return FALSE;
    // The operation's index is the third byte of the code: SRCCOPY, 0x00CC0020, gives 0xCC.
    const BYTE index = static_cast<BYTE>((rop >> 16) & 0xFF);
    const bool uses_source = UsesSource(index);
    std::optional<Canvas> source;
    // The source context is looked at only if the result depends on it, so a pattern fill may pass
    // a null one.
    if (uses_source) {
        source.emplace(source_dc);
        if (!source->valid())
            return FALSE;
    }
    // Must come before the scaling below, which divides by the target's extents and needs at least
    // one source pixel to pick from.
    if (width == 0 || height == 0 || (uses_source && (source_width == 0 || source_height == 0)))
        return TRUE;
    // Only a stretching blit mirrors; a plain one with a negative extent succeeds without drawing.
    if (!stretch && (width < 0 || height < 0))
        return TRUE;
    if (!target.drawable() || (source && !source->drawable()))
        return TRUE;
    DeviceContext& dc = target.dc();
    const POINT corner = ToDevice(dc, POINT{x, y});
    const RECT area{std::min(corner.x, corner.x + width), std::min(corner.y, corner.y + height),
                    std::max(corner.x, corner.x + width), std::max(corner.y, corner.y + height)};
    const int out_width = area.right - area.left;
    const int out_height = area.bottom - area.top;
    if (source &&
        BlitOneToOne(target, *source, area, source_x, source_y, width, height, source_width, source_height, index))
        return TRUE;
    SourcePixels read;
    bool mirror_x = false;
    bool mirror_y = false;
    if (source) {
        const POINT source_corner = ToDevice(source->dc(), POINT{source_x, source_y});
        const RECT source_area{std::min(source_corner.x, source_corner.x + source_width),
                               std::min(source_corner.y, source_corner.y + source_height),
                               std::max(source_corner.x, source_corner.x + source_width),
                               std::max(source_corner.y, source_corner.y + source_height)};
        read = ReadSource(*source, target, source_area);
        // Mirrored only when the signs differ: -10 onto -10 flips twice and comes out upright, -10
        // onto 10 is reversed.
        mirror_x = (width < 0) != (source_width < 0);
        mirror_y = (height < 0) != (source_height < 0);
        // Once smoothed, the source has the target's size, so the mapping below sends each pixel
        // to itself and only mirroring is left to do.
        if (dc.state.stretchMode == HALFTONE && (read.width != out_width || read.height != out_height))
            read = Smoothed(read, out_width, out_height);
    }
    const BrushPainter brush(SelectedBrush(dc), dc, target.target().monochrome);
    const bool uses_pattern = UsesPattern(index);
    const Region drawn = Region(area).intersected(target.clip());
    const Target& out = target.target();
    std::vector<int> columns(size_t(out_width), 0);
    if (source) {
        for (int i = 0; i < out_width; ++i) {
            // Takes the source pixel under the middle of the target pixel. Shrinking 4 to 2 picks
            // columns 1 and 3; enlarging 2 to 4 picks 0, 0, 1, 1. The quotient stays below
            // read.width even for the last column, and the product is formed in 64 bits so that
            // large extents do not overflow it.
            int j = int((int64_t(2 * i + 1) * read.width) / (int64_t(2) * out_width));
            // Counted from the far edge when mirrored: in a width of 4, column 1 becomes 2.
            columns[size_t(i)] = mirror_x ? read.width - 1 - j : j;
        }
    }
    for (const Region::Band& band : drawn.bands()) {
        for (int row_y = band.top; row_y < band.bottom; ++row_y) {
            uint32_t* row = out.row(row_y);
            const uint32_t* source_row = nullptr;
            int source_y = 0;
            if (source) {
                // Rows are scaled from the top of the unclipped area, so clipping does not change
                // which source row a target row gets.
                const int i = row_y - area.top;
                source_y = int((int64_t(2 * i + 1) * read.height) / (int64_t(2) * out_height));
                if (mirror_y)
                    source_y = read.height - 1 - source_y;
                source_row = read.pixels.data() + size_t(source_y) * size_t(read.width);
            }
            for (const Region::Span& span : band.spans) {
                // has() vouches for the row, and the two present checks vouch for every column of
                // it, so no pixel needs testing. A monochrome target is excluded because its
                // results still have to pass through MonochromeOf.
                if (source && index == 0xCC && !out.monochrome && read.has(0, source_y) && read.present.left == 0 &&
                    read.present.right == read.width) {
                    // A stretched copy: the nearest source pixel, nothing else to combine.
                    for (int column = span.left; column < span.right; ++column)
                        row[column] = source_row[columns[size_t(column - area.left)]] | 0xFF000000u;
                    continue;
                }
                for (int column = span.left; column < span.right; ++column) {
                    uint32_t s = 0;
                    if (source) {
                        const int source_x = columns[size_t(column - area.left)];
                        // No source pixel here: the target keeps its colour.
                        if (!read.has(source_x, source_y))
                            continue;
                        s = source_row[source_x];
                    }
                    uint32_t p = 0;
                    // Where the brush supplies no pixel the background colour stands in; a hollow
                    // brush leaves the pattern at 0.
                    if (uses_pattern && !brush.hollow() && !brush.at(column, row_y, &p))
                        p = PixelOf(dc.state.bkColor);
                    // An unused s or p stays 0, which cannot show, because the index then gives
                    // the same result for either value.
                    uint32_t result = Rop3(index, p, s, row[column]);
                    if (out.monochrome)
                        result = MonochromeOf(result);
                    row[column] = result;
                }
            }
        }
    }
    target.touched(drawn.bounds());
    return TRUE;
}

} // namespace
} // namespace gdi

using namespace gdi;

extern "C" {

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop)
{
    // The source extents repeat the target's, so nothing is scaled here.
    return Blit(target, x, y, width, height, source, source_x, source_y, width, height, rop, false);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height, DWORD rop)
{
    return Blit(target, x, y, width, height, source, source_x, source_y, source_width, source_height, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    // A pattern blit takes its rectangle in either direction.
    if (width < 0) {
        // The same pixels with a positive extent: x 100 and width -30 become x 70 and width 30.
        // Without this Blit would draw nothing, as it is called with stretch false.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    const BYTE index = static_cast<BYTE>((rop >> 16) & 0xFF);
    // There is no source context to read from, so an operation that depends on one is refused
    // before Blit sees it.
    if (UsesSource(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Blit(hdc, x, y, width, height, nullptr, 0, 0, width, height, rop, false);
}

} // extern "C"
