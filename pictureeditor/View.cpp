#include <pictureeditor/View.h>

#include <algorithm>
#include <cmath>

namespace {

LONG RoundHalfAway(double value)
{
    return LONG(std::round(value));
}

} // namespace

bool View::SetZoom(double zoom)
{
    // Written as a negation so that NaN is refused too.
    if (!(zoom > 0))
        return false;
    m_zoom = zoom;
    return true;
}

double View::FitZoom() const
{
    if (m_documentWidth <= 0 || m_documentHeight <= 0)
        return m_zoom;
    // The tighter axis decides: a 1024 x 768 document in an 800 x 500 window gives the smaller of
    // 0.78 and 0.65.
    double zoom = double(m_windowWidth) / m_documentWidth;
    if (m_documentWidth < m_windowWidth && m_documentHeight < m_windowHeight)
        zoom = 1;
    return std::min(zoom, double(m_windowHeight) / m_documentHeight);
}

void View::SetWindowSize(int width, int height)
{
    m_windowWidth = std::max(width, 0);
    m_windowHeight = std::max(height, 0);
}

void View::SetDocumentSize(int width, int height)
{
    m_documentWidth = std::max(width, 0);
    m_documentHeight = std::max(height, 0);
}

void View::Update()
{
    const double zoomed_width = m_documentWidth * m_zoom;
    const double zoomed_height = m_documentHeight * m_zoom;
    m_horizontal.barShown = zoomed_width > m_windowWidth;
    m_vertical.barShown = zoomed_height > m_windowHeight;
    const auto place = [&](Axis& axis, double zoomed, int window, bool other_bar) {
        if (!axis.barShown) {
            // extent is the far edge, not a length: 500 zoomed pixels in a window of 600 give
            // origin 50 and extent 550. An earlier scroll position is dropped.
            axis = Axis{false, 0, 0, 0, (window - zoomed) / 2, (window - zoomed) / 2 + zoomed, 0};
            return;
        }
        axis.range = int(zoomed);
        // With both bars shown, 1000 zoomed pixels in a window of 800 leave a page of 784, and the
        // position stops at 216.
        axis.page = window - (other_bar ? m_barThickness : 0);
        axis.position = std::clamp(axis.position, 0, std::max(axis.range - axis.page, 0));
        axis.origin = 0;
        axis.extent = axis.page;
        // The position counts zoomed pixels and the offset document pixels, hence the division.
        axis.offset = axis.position / m_zoom;
    };
    place(m_horizontal, zoomed_width, m_windowWidth, m_vertical.barShown);
    place(m_vertical, zoomed_height, m_windowHeight, m_horizontal.barShown);
}

void View::ScrollTo(bool horizontal, int position)
{
    Axis& axis = horizontal ? m_horizontal : m_vertical;
    if (!axis.barShown)
        return;
    axis.position = std::clamp(position, 0, std::max(axis.range - axis.page, 0));
    axis.offset = axis.position / m_zoom;
}

POINT View::ToWindow(double x, double y) const
{
    return POINT{RoundHalfAway((x - m_horizontal.offset) * m_zoom + m_horizontal.origin),
                 RoundHalfAway((y - m_vertical.offset) * m_zoom + m_vertical.origin)};
}

POINT View::ToDocument(POINT point) const
{
    // Rounding means a round trip can shift a point: at zoom 0.5 with no offset or origin, 3 maps
    // to 2 and comes back as 4.
    return POINT{RoundHalfAway((point.x - m_horizontal.origin) / m_zoom + m_horizontal.offset),
                 RoundHalfAway((point.y - m_vertical.origin) / m_zoom + m_vertical.offset)};
}
