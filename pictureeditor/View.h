// How the document sits in the editor window: zoom, scroll offset, placement and the mapping between
// document and window pixels (rounded half away from zero). Pure arithmetic: the window reads the scroll bars
// and sizes into it.
#pragma once

#include <platform/win32/Types.h>

class View {
public:
    struct Axis {
        bool barShown = false;
        int range = 0;    // the zoomed document, when the bar is shown
        int page = 0;     // the visible part, when the bar is shown
        int position = 0; // the bar's position
        double origin = 0;
        double extent = 0;
        double offset = 0; // document pixel at the origin
    };

    // Values at or below 0 are ignored (false).
    bool SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    // The zoom that shows the whole document: 1 for a document smaller than the window both ways.
    double FitZoom() const;

    void SetWindowSize(int width, int height);
    void SetDocumentSize(int width, int height);
    // Places the document for the present zoom and sizes: centred on an axis where it fits, else scrolled.
    void Update();
    // Moves a scroll bar (clamped to its range) and the offset with it.
    void ScrollTo(bool horizontal, int position);

    POINT ToWindow(double x, double y) const;
    POINT ToDocument(POINT point) const;

    const Axis& Horizontal() const { return m_horizontal; }
    const Axis& Vertical() const { return m_vertical; }

private:
    double m_zoom = 1;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    int m_documentWidth = 0;
    int m_documentHeight = 0;
    int m_barThickness = 16;
    Axis m_horizontal;
    Axis m_vertical;
};
