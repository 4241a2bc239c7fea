// The frame around the current layer in window pixels: its handles, the cursor each one shows and the
// arithmetic of a drag step (move, turn about the centre, an edge along its normal, a corner in proportion).
// Pure geometry: no window, no layer.
#pragma once

#include <platform/win32/Types.h>

#include <array>

// Hit codes, in the order they are tested.
enum FrameHit : int {
    FrameHitCornerA = 0, // A top-left, B bottom-left, C bottom-right, D top-right, turned with the layer
    FrameHitEdgeAB = 1,
    FrameHitCornerB = 2,
    FrameHitEdgeBC = 3,
    FrameHitCornerC = 4,
    FrameHitEdgeCD = 5,
    FrameHitCornerD = 6,
    FrameHitEdgeDA = 7,
    FrameHitMove = 8,
    FrameHitRotateA = 9,
    FrameHitRotateB = 10,
    FrameHitRotateD = 11,
    FrameHitRotateC = 12,
    FrameHitNothing = 13,
};

// The library's cursor resources the frame asks for; 0 is the arrow.
constexpr int kCursorMove = 108;
constexpr int kCursorPan = 107;

class SelectionFrame {
public:
    struct Point {
        double x;
        double y;
    };

    // The layer's corners in window pixels, in the layer's order top-left, top-right, bottom-right, bottom-left.
    void SetCorners(const std::array<POINT, 4>& corners);
    const std::array<POINT, 4>& Corners() const { return m_corners; }
    Point Centre() const { return m_centre; }

    // The handle under a window point (also kept as the frame's hit code).
    int HitTest(POINT point);
    int HitCode() const { return m_hitCode; }
    // The cursor resource for the hit code with the mouse at `point`, 0 for the arrow.
    int CursorFor(int hit_code, POINT point) const;

    // The angle from the rightward horizontal through `centre` to `point`, 0 to 360 degrees, clockwise on the
    // screen; 0 when the point is on the centre.
    static double AngleDegrees(Point centre, Point point);
    static int RotateCursor(double degrees);
    static int ResizeCursor(double degrees);

    // Starts a drag at `point`.
    void BeginDrag(POINT point);
    // One drag step to `point` by the hit code; the corners end on whole pixels.
    void DragStep(POINT point);

private:
    // A, B, C, D as the arithmetic names them.
    std::array<Point, 4> Quad() const { return m_quad; }
    void SetQuad(const std::array<Point, 4>& quad);
    void MoveEdge(int first, int second, Point by);
    void ScaleFromCorner(int corner, Point mouse);

    std::array<POINT, 4> m_corners{};
    std::array<Point, 4> m_quad{}; // A, B, C, D
    Point m_centre{};
    Point m_dragOrigin{};
    int m_hitCode = FrameHitNothing;
};
