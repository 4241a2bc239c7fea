// The crop mode's rectangle over the whole source picture fitted into the window: its layout, the host's
// numeric edges, the optional width-to-height ratio, handle drags and the crop it stands for. Pure integer
// arithmetic in window pixels; the window drives it and paints it.
#pragma once

#include <pictureeditor/CDocumentData.h>

#include <platform/win32/Types.h>

class CropRectangle {
public:
    // Fits a source of `source` pixels into the area (width, height) and sets the rectangle from the crop.
    // False (and nothing set) when the source or the area has no size.
    bool Layout(SIZE area, SIZE source, const CropRect& crop);
    bool Ready() const { return m_source.cx > 0 && m_source.cy > 0 && m_display.cx > 0 && m_display.cy > 0; }

    // Width to height, 0 free; in effect at once through ApplySize.
    void SetRatio(double ratio) { m_ratio = ratio; }
    double Ratio() const { return m_ratio; }
    // Each side at least 10; with a ratio the longer way is cut to it.
    void ApplySize(int width, int height);
    // The rectangle over the whole display picture.
    void Whole();
    // Moves one edge to a source position (1 left, 2 top: from the picture's start; 3 right, 4 bottom: from its
    // end); false when refused, and nothing changes. Other sides re-apply the size.
    bool SetCutPos(int side, int value);

    // The handle at a window point (1 to 8), 0 elsewhere, and its cursor resource.
    int HandleAt(POINT point) const;
    static int CursorOf(int handle);
    // Drags a handle by (dx, dy); false when the step is refused.
    bool Drag(int handle, int dx, int dy);

    // The rectangle as crop fractions of the source, kept inside the picture.
    CropRect Fractions() const;
    // Margins left, top, right, bottom in source pixels for `crop`, with the host's rounding.
    static void Margins(const CropRect& crop, SIZE source, float margins[4]);

    RECT Rect() const { return {m_left, m_top, m_right, m_bottom}; }
    POINT Origin() const { return m_origin; }
    SIZE Display() const { return m_display; }

private:
    LONG m_left = 0;
    LONG m_top = 0;
    LONG m_right = 0;
    LONG m_bottom = 0;
    POINT m_origin{};
    SIZE m_display{};
    SIZE m_source{};
    double m_ratio = 0;
};
