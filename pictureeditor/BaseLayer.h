// A layer of a picture document: four corners in source-picture pixels, an opacity and its own picture, the
// size of its bounding box, that the document blends over the base picture.
#pragma once

#include <outside/kximageproc/Picture.h>

#include <platform/win32/Types.h>

#include <array>

// Top-left, top-right, bottom-right, bottom-left.
using LayerCorners = std::array<POINT, 4>;

// Left and top are the smallest corner values; width and height reach the largest ones inclusively.
struct LayerBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The axis-aligned corners of a width x height rectangle whose top-left pixel is `position`.
LayerCorners RectangleCorners(POINT position, int width, int height);
LayerBox BoxOf(const LayerCorners& corners);

class BaseLayer {
public:
    explicit BaseLayer(int kind);
    virtual ~BaseLayer() = default;
    BaseLayer(const BaseLayer&) = delete;
    BaseLayer& operator=(const BaseLayer&) = delete;

    // Redraws the picture from the layer's own data into its bounding box.
    virtual void Render() = 0;
    // Stored without clamping; returns 1.
    virtual int SetOpacity(int opacity);
    virtual int GetOpacity() const { return m_opacity; }

    // Stores the corners, recomputes the bounding box and, when asked, renders.
    void SetCorners(const LayerCorners& corners, bool render);

    int Kind() const { return m_kind; }
    HDIIMAGE GetPicture() const { return m_picture.get(); }
    const LayerCorners& Corners() const { return m_corners; }
    const LayerBox& Box() const { return m_box; }
    POINT Position() const { return m_position; }
    void SetPosition(POINT position) { m_position = position; }
    // The corners relative to the bounding box as the text renderer takes them: x, y of the top-left,
    // bottom-left, top-right and bottom-right corners.
    std::array<int32_t, 8> RelativeQuad() const;

protected:
    int m_kind;
    Picture m_picture;
    LayerCorners m_corners{};
    POINT m_position{};
    LayerBox m_box;
    int m_opacity = 100;
};
