/*
 * Works out boxes in whole pixels for a menu page: fits thumbnails into frames, tests overlaps and
 * margins, follows handle drags, places frame names and supplies preset layouts. Results depend on
 * the arguments alone; the only lasting data are the constant preset tables, built on first use.
 * PresetName and PresetBoxes share one index into them. A last helper shortens a folder path.
 */
#include <menudesigner/PageGeometry.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int kFrameInset = 14;
constexpr int kMinimumSide = 10;

// The edges count as inside, so boxes that merely touch overlap: 100 is inside a span that starts
// at 0 and is 100 wide.
bool Inside(int x, int y, const Box& box)
{
    return x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height;
}

// The bottom-right corner needs no test: when it is the only corner of a in b, b's top-left corner
// lies in a, and Overlaps asks both ways.
bool CornerInside(const Box& a, const Box& b)
{
    return Inside(a.x, a.y, b) || Inside(a.x, a.y + a.height, b) || Inside(a.x + a.width, a.y, b);
}

struct Preset {
    const char16_t* name;
    std::vector<Box> boxes;
};

const std::vector<Box>& FourTop()
{
    static const std::vector<Box> boxes{
        {47, 111, 152, 125}, {224, 111, 152, 125}, {409, 111, 152, 125}, {597, 111, 152, 125}};
    return boxes;
}

const std::vector<Box>& FourBottom()
{
    static const std::vector<Box> boxes{
        {47, 302, 152, 125}, {224, 302, 152, 125}, {409, 302, 152, 125}, {590, 302, 152, 125}};
    return boxes;
}

// The position in the table is the preset's number for callers, so reordering changes what a
// number means. The last entry has no boxes because PresetBoxes joins them from the two rows
// above; it must stay last.
const std::array<Preset, kPresetCount>& Presets()
{
    static const std::array<Preset, kPresetCount> presets{{
        {u"One Center", {{263, 191, 240, 180}}},
        {u"One Left Top", {{47, 81, 240, 180}}},
        {u"One Right Top", {{483, 81, 240, 180}}},
        {u"One Left Bottom", {{47, 282, 240, 180}}},
        {u"One Right Bottom", {{483, 282, 240, 180}}},
        {u"Two Top", {{110, 97, 240, 180}, {410, 97, 240, 180}}},
        {u"Two Bottom", {{110, 262, 240, 180}, {410, 262, 240, 180}}},
        {u"Two Left", {{83, 73, 240, 180}, {83, 275, 240, 180}}},
        {u"Two Right", {{449, 296, 240, 180}, {449, 93, 240, 180}}},
        {u"Two Horizontal", {{86, 127, 240, 180}, {358, 127, 240, 180}}},
        {u"Two DiagonalNW", {{99, 88, 240, 180}, {459, 291, 240, 180}}},
        {u"Two DiagonalNE", {{106, 298, 240, 180}, {452, 91, 240, 180}}},
        {u"Three DiagonalNW", {{95, 65, 182, 136}, {291, 204, 182, 136}, {486, 343, 182, 136}}},
        {u"Three DiagonalNE", {{486, 65, 182, 136}, {291, 204, 182, 136}, {95, 343, 182, 136}}},
        {u"Three Horizontal", {{29, 111, 223, 184}, {273, 111, 223, 184}, {516, 111, 223, 184}}},
        {u"Three Left", {{79, 24, 182, 136}, {79, 174, 182, 136}, {79, 325, 182, 136}}},
        {u"Three Right", {{518, 24, 182, 136}, {518, 174, 182, 136}, {518, 325, 182, 136}}},
        {u"Four Left", {{43, 111, 187, 154}, {273, 111, 187, 154}, {43, 290, 187, 154}, {273, 290, 187, 154}}},
        {u"Four Right", {{297, 111, 187, 154}, {537, 111, 187, 154}, {297, 290, 187, 154}, {537, 290, 187, 154}}},
        {u"Four Top", FourTop()},
        {u"Four Bottom", FourBottom()},
        {u"Four Center", {{158, 111, 187, 154}, {409, 111, 187, 154}, {158, 290, 187, 154}, {409, 290, 187, 154}}},
        {u"Five Center",
         {{48, 33, 187, 154}, {539, 33, 187, 154}, {539, 346, 187, 154}, {48, 346, 187, 154}, {299, 191, 187, 154}}},
        {u"Six Center",
         {{47, 111, 187, 154},
          {291, 111, 187, 154},
          {532, 111, 187, 154},
          {47, 290, 187, 154},
          {291, 290, 187, 154},
          {532, 290, 187, 154}}},
        {u"Eight Center", {}},
    }};
    return presets;
}

} // namespace

Box PictureItemSize(int picture_width, int picture_height)
{
    if (picture_width > 384 || picture_height >= 289)
        return Box{0, 0, 384, 288};
    return Box{0, 0, picture_width, picture_height};
}

// The box is relative to the frame's corner. The thumbnail is fitted to the whole frame, then
// inset: 300 x 400 in a 240 x 180 frame gives d = 300 * 180 / 400 = 135, a left of 120 - 67 + 14 =
// 67 and a width of 135 - 28 = 107.
Box DesignerThumbnailBox(int frame_width, int frame_height, int thumb_width, int thumb_height)
{
    const float ratio = float(thumb_height) / float(thumb_width);
    if (ratio > 0.75f) {
        const int d = thumb_width * frame_height / thumb_height;
        return Box{frame_width / 2 - d / 2 + kFrameInset, kFrameInset, d - 2 * kFrameInset,
                   frame_height - 2 * kFrameInset};
    }
    if (ratio < 0.75f) {
        const int c = thumb_height * frame_width / thumb_width;
        return Box{kFrameInset, frame_height / 2 - c / 2 + kFrameInset, frame_width - 2 * kFrameInset,
                   c - 2 * kFrameInset};
    }
    return Box{kFrameInset, kFrameInset, frame_width - 2 * kFrameInset, frame_height - 2 * kFrameInset};
}

// Unlike the designer's fit, this one insets first and answers in page coordinates. For a 300 x
// 400 thumbnail in a 240 x 180 frame the inner area is 212 x 152, and the width becomes 300 * 152
// / 400 = 114.
Box BuilderThumbnailBox(const Box& frame, uint32_t thumb_width, uint32_t thumb_height)
{
    const uint32_t inner_width = uint32_t(frame.width - 2 * kFrameInset);
    const uint32_t inner_height = uint32_t(frame.height - 2 * kFrameInset);
    const int left = frame.x + kFrameInset;
    const int top = frame.y + kFrameInset;
    const float ratio = float(thumb_height) / float(thumb_width);
    if (ratio > 0.75f) {
        const uint32_t width = thumb_width * inner_height / thumb_height;
        return Box{left + int(inner_width / 2) - int(width / 2), top, int(width), int(inner_height)};
    }
    if (ratio < 0.75f) {
        const uint32_t height = thumb_height * inner_width / thumb_width;
        return Box{left, top + int(inner_height / 2) - int(height / 2), int(inner_width), int(height)};
    }
    return Box{left, top, int(inner_width), int(inner_height)};
}

bool Overlaps(const Box& a, const Box& b)
{
    return CornerInside(a, b) || CornerInside(b, a);
}

bool KeepsMargin(const Box& box, int page_width, int page_height)
{
    // A 768 x 576 page gives margins of 8 and 6 pixels; a box exactly on the margin passes.
    const int mx = page_width / 100 + 1;
    const int my = page_height / 100 + 1;
    return box.x >= mx && box.y >= my && box.x + box.width <= page_width - mx && box.y + box.height <= page_height - my;
}

int FontSizeForHeight(int height, int line_breaks)
{
    // A height of 100 with one line break gives 100 / 2 - 8 = 42; the result never falls below 4.
    return std::max(4, height / (line_breaks + 1) - 8);
}

// A corner drag follows the axis that moved further, vertical on a tie, and derives the other side
// from ratio (width over height); an edge drag ignores ratio. Dragging handle 1 of {100, 100, 200,
// 100} by (-10, -20) at ratio 2 gives height 120, width 240 and the corner (60, 80), with the
// bottom-right still at (300, 200).
Box ResizeByHandle(const Box& box, int handle, int dx, int dy, float ratio)
{
    Box out = box;
    const int right = box.x + box.width;
    const int bottom = box.y + box.height;
    const bool vertical = std::abs(dy) >= std::abs(dx);
    const auto width_from_height = [&] { out.width = int(float(out.height) * ratio); };
    // A ratio of 0 cannot be divided by, so the height then stays.
    const auto height_from_width = [&] { out.height = ratio != 0 ? int(float(out.width) / ratio) : out.height; };
    switch (handle) {
    case 1:
        if (vertical) {
            out.height -= dy;
            out.y += dy;
            width_from_height();
            out.x = right - out.width;
        } else {
            out.width -= dx;
            out.x += dx;
            height_from_width();
            out.y = bottom - out.height;
        }
        break;
    case 2:
        if (vertical) {
            out.height -= dy;
            out.y += dy;
            width_from_height();
        } else {
            out.width += dx;
            height_from_width();
            out.y = bottom - out.height;
        }
        break;
    case 3:
        if (vertical) {
            out.height += dy;
            width_from_height();
        } else {
            out.width += dx;
            height_from_width();
        }
        break;
    case 4:
        if (std::abs(dx) > std::abs(dy)) {
            out.width -= dx;
            height_from_width();
        } else {
            out.height += dy;
            width_from_height();
        }
        // Both branches need this: the width is final only here, and the right edge has to stay
        // put.
        out.x = right - out.width;
        break;
    case 5:
        out.height -= dy;
        out.y += dy;
        break;
    case 6:
        out.height += dy;
        break;
    case 7:
        out.width -= dx;
        out.x += dx;
        break;
    case 8:
        out.width += dx;
        break;
    default:
        break;
    }
    out.width = std::max(out.width, kMinimumSide);
    out.height = std::max(out.height, kMinimumSide);
    return out;
}

std::u16string PresetName(int index)
{
    return index >= 0 && index < kPresetCount ? std::u16string(Presets()[std::size_t(index)].name) : u"";
}

std::vector<Box> PresetBoxes(int index)
{
    if (index < 0 || index >= kPresetCount)
        return {};
    // The top row comes first, so boxes 0 to 3 lie above and 4 to 7 below.
    if (index == kPresetCount - 1) {
        std::vector<Box> boxes = FourTop();
        boxes.insert(boxes.end(), FourBottom().begin(), FourBottom().end());
        return boxes;
    }
    return Presets()[std::size_t(index)].boxes;
}

// The name's place beside the frame decides what stays fixed as its width changes: the right edge
// when it lies to the left, the centre when it starts within the frame's width, the left edge when
// it lies to the right. A name that starts left of the frame but reaches it keeps x and width; y
// never changes.
Box PlaceFrameName(const Box& name, const Box& frame, int measured_width, int measured_height, int page_width)
{
    constexpr int kWidestName = 200;
    Box out = name;
    if (name.x + name.width < frame.x) {
        out.x = std::max(0, name.x + name.width - measured_width);
        out.width = measured_width;
    } else if (name.x >= frame.x && name.x < frame.x + frame.width) {
        const int centre = name.x + name.width / 2;
        out.width = std::min(measured_width, kWidestName);
        out.x = centre - out.width / 2;
    } else if (name.x >= frame.x + frame.width) {
        out.width = std::min(measured_width, page_width - name.x);
    }
    out.height = measured_height;
    return out;
}

// Drops everything after the second-last slash, so "/menus/blue/" becomes "/menus/". With one
// slash, a leading one alone is kept; otherwise the result is empty.
std::u16string CutParent(const std::u16string& folder)
{
    const std::size_t last = folder.rfind(u'/');
    if (last == std::u16string::npos || last == 0)
        return folder.substr(0, last == 0 ? 1 : 0);
    const std::size_t before = folder.rfind(u'/', last - 1);
    return before == std::u16string::npos ? std::u16string() : folder.substr(0, before + 1);
}
