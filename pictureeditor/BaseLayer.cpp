/*
 * Converts between rectangles, inclusive corner pixels and bounding boxes, and keeps a layer's box
 * in step with its corners.
 */
#include <pictureeditor/BaseLayer.h>

#include <algorithm>

// Right and bottom are the last pixels inside: position (10, 20) with 5 x 3 gives 14 and 22, and
// BoxOf turns that back into 5 x 3. A size of 0 or less counts as 1.
LayerCorners RectangleCorners(POINT position, int width, int height)
{
    const LONG right = position.x + std::max(width, 1) - 1;
    const LONG bottom = position.y + std::max(height, 1) - 1;
    return {POINT{position.x, position.y}, POINT{right, position.y}, POINT{right, bottom}, POINT{position.x, bottom}};
}

LayerBox BoxOf(const LayerCorners& corners)
{
    const auto [min_x, max_x] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [min_y, max_y] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {int(min_x), int(min_y), int(max_x + 1 - min_x), int(max_y + 1 - min_y)};
}

BaseLayer::BaseLayer(int kind) : m_kind(kind), m_picture(NewPicture()) {}

int BaseLayer::SetOpacity(int opacity)
{
    m_opacity = opacity;
    return 1;
}

void BaseLayer::SetCorners(const LayerCorners& corners, bool render)
{
    m_corners = corners;
    // The box must be current before Render runs, because RelativeQuad measures the corners from
    // it.
    m_box = BoxOf(corners);
    if (render)
        Render();
}

std::array<int32_t, 8> BaseLayer::RelativeQuad() const
{
    const auto x = [this](int corner) { return int32_t(m_corners[std::size_t(corner)].x - m_box.left); };
    const auto y = [this](int corner) { return int32_t(m_corners[std::size_t(corner)].y - m_box.top); };
    return {x(0), y(0), x(3), y(3), x(1), y(1), x(2), y(2)};
}
