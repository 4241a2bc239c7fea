/*
 * Keeps the crop rectangle in window pixels over a picture scaled to fit an area, and converts
 * between it and fractions or pixel margins of the source. Layout comes first: it sets the origin,
 * display size and source size on which dragging, margin input and the conversion back rest. Drag
 * and SetCutPos work on local copies and store them at the end, so a refused change leaves the
 * rectangle as it was. A ratio above zero ties width to height, and a change of one side then
 * moves a second one too.
 */
#include <pictureeditor/CropRectangle.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Counted in display pixels: when the picture is shown at half size, 10 here are 20 pixels of the
// source.
constexpr int kMinimumSide = 10;
// The reach to either side of a handle's point, both ends included, which gives a square of 13 by
// 13 pixels.
constexpr int kHandleZone = 6;

} // namespace

// Fits the source into the area, centred and without enlarging it. A source of 1600 x 800 in an
// area of 800 x 600 is limited by the width and shown at 800 x 400 with its origin at 0, 100; one
// of 400 x 200 keeps its size.
bool CropRectangle::Layout(SIZE area, SIZE source, const CropRect& crop)
{
    if (source.cx <= 0 || source.cy <= 0 || area.cx <= 0 || area.cy <= 0)
        return false;
    const double aspect = double(source.cx) / double(source.cy);
    SIZE display{};
    if (double(area.cx) / double(area.cy) < aspect) {
        display.cx = std::min(area.cx, source.cx);
        display.cy = LONG(display.cx / aspect);
    } else {
        display.cy = std::min(area.cy, source.cy);
        display.cx = LONG(aspect * display.cy);
    }
    // Cutting off the fraction can leave nothing of a very thin picture: 5000 x 2 in 800 x 600
    // gives a height of 0. The earlier layout is still intact here, as the members are set below.
    if (display.cx <= 0 || display.cy <= 0)
        return false;
    m_source = source;
    m_display = display;
    m_origin = POINT{LONG((area.cx - display.cx) * 0.5), LONG((area.cy - display.cy) * 0.5)};
    m_left = LONG(m_origin.x + crop.x * display.cx);
    m_right = LONG(m_left + crop.width * display.cx);
    m_top = LONG(m_origin.y + crop.y * display.cy);
    m_bottom = LONG(m_top + crop.height * display.cy);
    return true;
}

// Sets the size from a fixed top left corner. With a ratio, the side that is too long is cut down:
// at ratio 2, 300 x 300 becomes 300 x 150 and 300 x 100 becomes 200 x 100.
void CropRectangle::ApplySize(int width, int height)
{
    width = std::max(width, kMinimumSide);
    height = std::max(height, kMinimumSide);
    if (m_ratio > 0) {
        if (m_ratio > double(width) / height)
            height = int(width / m_ratio);
        else
            width = int(m_ratio * height);
    }
    m_right = m_left + width;
    m_bottom = m_top + height;
}

void CropRectangle::Whole()
{
    m_left = m_origin.x;
    m_top = m_origin.y;
    ApplySize(int(m_display.cx), int(m_display.cy));
}

// Moves one side to a margin given in source pixels: 1 left, 2 top, 3 right, 4 bottom. With a
// display width of 800 for a source of 1600, a value of 200 is 100 pixels on the screen. The
// product is formed in 64 bits so that a large value cannot overflow it.
bool CropRectangle::SetCutPos(int side, int value)
{
    // Without a source the sides cannot be mapped to the display (a division by its size).
    if (!Ready())
        return false;
    LONG left = m_left;
    LONG top = m_top;
    int width = int(m_right - m_left);
    int height = int(m_bottom - m_top);
    switch (side) {
    case 1: {
        const LONG x = LONG(int64_t(value) * m_display.cx / m_source.cx + m_origin.x);
        // The right side stays, so the width takes up the shift. With a ratio the bottom stays as
        // well: moving left from 100 to 200 turns 400 x 200 at ratio 2 into 300 x 150, and top
        // goes down by 50. Case 2 does the same with the axes exchanged.
        width += int(left - x);
        if (m_ratio > 0) {
            const int new_height = int(width / m_ratio);
            top += height - new_height;
            if (top < m_origin.y)
                return false;
            height = new_height;
        }
        left = x;
        break;
    }
    case 2: {
        const LONG y = LONG(int64_t(value) * m_display.cy / m_source.cy + m_origin.y);
        height += int(top - y);
        if (m_ratio > 0) {
            const int new_width = int(m_ratio * height);
            left += width - new_width;
            if (left < m_origin.x)
                return false;
            width = new_width;
        }
        top = y;
        break;
    }
    case 3:
        // The margin counts from the picture's right edge. Left and top stay, so with a ratio the
        // rectangle grows downwards and is refused if it would pass the picture's bottom.
        width = int(m_display.cx + m_origin.x - int64_t(value) * m_display.cx / m_source.cx - left);
        if (m_ratio > 0) {
            height = int(width / m_ratio);
            if (top + height > m_origin.y + m_display.cy)
                return false;
        }
        break;
    case 4:
        height = int(m_display.cy + m_origin.y - int64_t(value) * m_display.cy / m_source.cy - top);
        if (m_ratio > 0) {
            width = int(m_ratio * height);
            if (left + width > m_origin.x + m_display.cx)
                return false;
        }
        break;
    default:
        break;
    }
    m_left = left;
    m_top = top;
    ApplySize(width, height);
    return true;
}

// Corners are numbered 1 to 4 clockwise from the top left, then 5 top, 6 bottom, 7 left and 8
// right. Corners come first in the list, so they win where the zones of a small rectangle overlap.
int CropRectangle::HandleAt(POINT point) const
{
    const LONG middle_x = (m_left + m_right) / 2;
    const LONG middle_y = (m_top + m_bottom) / 2;
    const std::pair<POINT, int> handles[] = {
        {{m_left, m_top}, 1},   {{m_left, m_bottom}, 4}, {{m_right, m_top}, 2},    {{m_right, m_bottom}, 3},
        {{middle_x, m_top}, 5}, {{m_left, middle_y}, 7}, {{m_right, middle_y}, 8}, {{middle_x, m_bottom}, 6},
    };
    for (const auto& [where, handle] : handles) {
        if (std::abs(point.x - where.x) <= kHandleZone && std::abs(point.y - where.y) <= kHandleZone)
            return handle;
    }
    // Everywhere else, even outside the rectangle, the answer is 0, which Drag takes as moving the
    // whole.
    return 0;
}

int CropRectangle::CursorOf(int handle)
{
    switch (handle) {
    case 1:
    case 3:
        return 103;
    case 2:
    case 4:
        return 104;
    case 5:
    case 6:
        return 101;
    case 7:
    case 8:
        return 102;
    case 0:
        return 108;
    default:
        return 0;
    }
}

bool CropRectangle::Drag(int handle, int dx, int dy)
{
    const LONG old_left = m_left;
    const LONG old_top = m_top;
    const LONG right = m_right;
    const LONG bottom = m_bottom;
    const int old_width = int(m_right - m_left);
    const int old_height = int(m_bottom - m_top);
    LONG left = old_left;
    LONG top = old_top;
    int width = old_width;
    int height = old_height;
    const bool ratio = m_ratio > 0;
    // The width leads when the drag is mostly sideways (integer quotient of the two moves above 1).
    const bool width_led = dy == 0 || std::abs(dx / dy) > 1;
    // The sides opposite the handle stay put. With a ratio on a corner, dx 6 and dy 3 let the
    // width lead, while dx 5 and dy 3 give a quotient of 1 and let the height lead; a dy of 0 is
    // tested first, which avoids dividing by it.
    switch (handle) {
    case 0:
        left += dx;
        top += dy;
        break;
    case 1:
        if (!ratio) {
            left += dx;
            top += dy;
            width -= dx;
            height -= dy;
        } else if (width_led) {
            // At ratio 2, dragging a 200 x 100 rectangle by dx -20 gives 220 x 110; top is then
            // derived from the fixed bottom and moves up by 10.
            width = old_width - dx;
            height = int(width / m_ratio);
            left += dx;
            top = bottom - height;
        } else {
            height = old_height - dy;
            width = int(m_ratio * height);
            left = right - width;
            top += dy;
        }
        break;
    case 2:
        if (!ratio) {
            width += dx;
            height -= dy;
            top += dy;
        } else if (width_led) {
            width = old_width + dx;
            height = int(width / m_ratio);
            top = bottom - height;
        } else {
            height = old_height - dy;
            width = int(m_ratio * height);
            top += dy;
        }
        break;
    case 3:
        if (!ratio) {
            width += dx;
            height += dy;
        } else if (width_led) {
            width = old_width + dx;
            height = int(width / m_ratio);
        } else {
            height = old_height + dy;
            width = int(m_ratio * height);
        }
        break;
    case 4:
        if (!ratio) {
            left += dx;
            width -= dx;
            height += dy;
        } else if (width_led) {
            width = old_width - dx;
            height = int(width / m_ratio);
            left += dx;
        } else {
            height = old_height + dy;
            width = int(m_ratio * height);
            left = right - width;
        }
        break;
    case 5:
        top += dy;
        height -= dy;
        // A middle handle on the top has no sideways movement of its own, so the width follows the
        // height and the right side is the one kept.
        if (ratio) {
            width = int(m_ratio * height);
            left = right - width;
        }
        break;
    case 6:
        height += dy;
        if (ratio)
            width = int(m_ratio * height);
        break;
    case 7:
        left += dx;
        width -= dx;
        if (ratio) {
            height = int(width / m_ratio);
            top = bottom - height;
        }
        break;
    case 8:
        width += dx;
        if (ratio)
            height = int(width / m_ratio);
        break;
    default:
        return false;
    }
    // With a ratio, holding back one axis alone would break the proportion, so the whole step is
    // refused. Without one, or when moving, just the axis that leaves the picture falls back, and
    // the rectangle slides along the edge.
    const bool strict = ratio && handle != 0;
    if (left < m_origin.x || left + width > m_origin.x + m_display.cx) {
        if (strict)
            return false;
        left = old_left;
        width = old_width;
    }
    if (top < m_origin.y || top + height > m_origin.y + m_display.cy) {
        if (strict)
            return false;
        top = old_top;
        height = old_height;
    }
    // This stops left or top from coming too near the old right or bottom. Shrinking from the
    // right or bottom leaves them unmoved and is held at the minimum by the two std::max calls
    // below.
    if (right - left < kMinimumSide || bottom - top < kMinimumSide)
        return false;
    m_left = left;
    m_top = top;
    m_right = left + std::max(width, kMinimumSide);
    m_bottom = top + std::max(height, kMinimumSide);
    return true;
}

CropRect CropRectangle::Fractions() const
{
    if (!Ready())
        return CropRect{};
    CropRect crop;
    crop.x = std::max(0.0f, float(m_left - m_origin.x) / float(m_display.cx));
    crop.y = std::max(0.0f, float(m_top - m_origin.y) / float(m_display.cy));
    crop.width = std::min(float(m_right - m_left) / float(m_display.cx), 1 - crop.x);
    crop.height = std::min(float(m_bottom - m_top) / float(m_display.cy), 1 - crop.y);
    return crop;
}

// Gives left, top, right and bottom in source pixels. The far margins are what remains: for a
// width of 1600, x 0.25 and width 0.5 leave 1600 - 800 - 400 = 400 on the right.
void CropRectangle::Margins(const CropRect& crop, SIZE source, float margins[4])
{
    const float width = float(source.cx);
    const float height = float(source.cy);
    margins[0] = width * crop.x;
    margins[1] = height * crop.y;
    margins[2] = width - width * crop.width - margins[0];
    margins[3] = height - height * crop.height - margins[1];
    for (int side = 0; side < 4; ++side) {
        // A margin just above a whole number is counted up to the next one; a half or more stays as it is.
        const float nearest = std::round(margins[side]);
        // So 10.3 becomes 11, while 10.6, whose nearest whole number is 11, stays 10.6.
        if (margins[side] > nearest)
            margins[side] = nearest + 1;
    }
}
