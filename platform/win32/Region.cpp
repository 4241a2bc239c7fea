/*
 * Builds, combines and searches sets of pixels held as sorted bands of sorted spans. The polygon
 * and rounded-rectangle builders and combined() go from top to bottom and pass their rows to
 * appendBand, which drops empty bands and merges equal neighbours. combined() cuts both regions at
 * all their band edges and has CombineSpans do the same across the columns of each strip. The
 * lookups depend on this order: spansOnRow searches by binary search, and bounds() reads just the
 * outer bands and spans.
 */
#include <platform/win32/Region.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace win32 {
namespace {

int64_t CeilDiv(int64_t numerator, int64_t denominator)
{
    // denominator > 0
    const int64_t quotient = numerator / denominator;
    // Division rounds towards zero, which for a negative quotient is already upwards, so only a
    // positive remainder adds one: 7 / 2 gives 4, -7 / 2 gives -3.
    return quotient + ((numerator % denominator) > 0 ? 1 : 0);
}

// Applies `operation` to two sorted lists of spans.
std::vector<Region::Span> CombineSpans(const std::vector<Region::Span>& a, const std::vector<Region::Span>& b,
                                       Region::Operation operation)
{
    // Membership can change only at a span's edge, so testing the left end of each interval
    // decides all of it. For {0, 10} Diff {5, 15} the edges are 0, 5, 10, 15; only [0, 5) is in a
    // and not in b.
    std::vector<int> edges;
    edges.reserve((a.size() + b.size()) * 2);
    for (const auto& span : a) {
        edges.push_back(span.left);
        edges.push_back(span.right);
    }
    for (const auto& span : b) {
        edges.push_back(span.left);
        edges.push_back(span.right);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // The cursor only moves forward, so x must not decrease from call to call on the same list.
    const auto inside = [](const std::vector<Region::Span>& spans, size_t& cursor, int x) {
        while (cursor < spans.size() && spans[cursor].right <= x)
            ++cursor;
        return cursor < spans.size() && spans[cursor].left <= x;
    };
    std::vector<Region::Span> result;
    size_t cursor_a = 0;
    size_t cursor_b = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int x = edges[i];
        const bool in_a = inside(a, cursor_a, x);
        const bool in_b = inside(b, cursor_b, x);
        bool in = false;
        switch (operation) {
        case Region::Operation::And:
            in = in_a && in_b;
            break;
        case Region::Operation::Or:
            in = in_a || in_b;
            break;
        case Region::Operation::Xor:
            in = in_a != in_b;
            break;
        case Region::Operation::Diff:
            in = in_a && !in_b;
            break;
        case Region::Operation::Invalid:
            break;
        }
        if (!in)
            continue;
        // Joins intervals that touch, as spans must not: {0, 5} Or {5, 9} becomes {0, 9}.
        if (!result.empty() && result.back().right == x)
            result.back().right = edges[i + 1];
        else
            result.push_back({x, edges[i + 1]});
    }
    return result;
}

struct Crossing {
    int64_t x; // the first pixel column at or right of the crossing
    // 1 for an edge running down in the caller's point order, -1 for one running up; it counts
    // under the winding rule only.
    int direction;
};

} // namespace

Region::Region(const RECT& rect)
{
    if (rect.left < rect.right && rect.top < rect.bottom)
        m_bands.push_back(Band{rect.top, rect.bottom, {Span{rect.left, rect.right}}});
}

// Callers pass bands from top to bottom without overlap, each with sorted spans that do not touch;
// nothing here checks it.
void Region::appendBand(int top, int bottom, std::vector<Span> spans)
{
    // No band without spans is ever stored, so empty() need only look at the list and bounds() may
    // use front() and back().
    if (top >= bottom || spans.empty())
        return;
    // Equal spans alone are not enough: with a gap of rows between them the bands must stay apart.
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::fromPolygon(const POINT* points, int count, FillRule rule)
{
    return fromPolygons(points, &count, 1, rule);
}

Region Region::fromPolygons(const POINT* points, const int* counts, int polygons, FillRule rule)
{
    Region region;
    if (!points || !counts || polygons <= 0)
        return region;
    struct Edge {
        int64_t x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    int64_t top = INT64_MAX;
    int64_t bottom = INT64_MIN;
    const POINT* first = points;
    for (int p = 0; p < polygons; ++p) {
        const int count = counts[p];
        if (count >= 3) {
            for (int i = 0; i < count; ++i) {
                const POINT& a = first[i];
                const POINT& b = first[(i + 1) % count];
                // Each point is `a` once, so looking at `a` alone covers the whole outline.
                top = std::min<int64_t>(top, a.y);
                bottom = std::max<int64_t>(bottom, a.y);
                // A horizontal edge crosses no row, and its zero height would be the divisor
                // below. The others are stored top end first, which keeps that divisor positive.
                if (a.y == b.y)
                    continue;
                if (a.y < b.y)
                    edges.push_back(Edge{a.x, a.y, b.x, b.y, 1});
                else
                    edges.push_back(Edge{b.x, b.y, a.x, a.y, -1});
            }
        }
        // Polygons with too few points are stepped over too, so the next one starts at its own
        // first point.
        first += std::max(count, 0);
    }
    if (edges.empty())
        return region;
    std::vector<Crossing> crossings;
    for (int64_t y = top; y < bottom; ++y) {
        crossings.clear();
        for (const Edge& edge : edges) {
            // Top end in, bottom end out: every row meets a closed outline an even number of times.
            if (y < edge.y0 || y >= edge.y1)
                continue;
            const int64_t dy = edge.y1 - edge.y0;
            // The crossing is one exact fraction, rounded once. An edge from (0, 0) to (3, 2)
            // meets row 1 at 3 / 2, so its first column is 2.
            crossings.push_back({CeilDiv(edge.x0 * dy + (y - edge.y0) * (edge.x1 - edge.x0), dy), edge.direction});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        std::vector<Span> spans;
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Inside two nested squares drawn in the same direction the winding is 2 and the
            // pixels are filled; the alternate rule counts two crossings, an even number, and
            // leaves a hole.
            winding += rule == FillRule::Winding ? crossings[i].direction : 1;
            const bool inside = rule == FillRule::Winding ? winding != 0 : (winding % 2) != 0;
            const int left = static_cast<int>(crossings[i].x);
            const int right = static_cast<int>(crossings[i + 1].x);
            // Two crossings that round to the same column have no pixel between them.
            if (!inside || left >= right)
                continue;
            // Under the winding rule neighbouring intervals can both be inside, for example at
            // winding 1 and then 2, and have to become one span.
            if (!spans.empty() && spans.back().right >= left)
                spans.back().right = std::max(spans.back().right, right);
            else
                spans.push_back({left, right});
        }
        region.appendBand(static_cast<int>(y), static_cast<int>(y + 1), std::move(spans));
    }
    return region;
}

Region Region::fromRoundRect(const RECT& rect, int ellipse_width, int ellipse_height)
{
    Region region;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return region;
    // Half axes, limited so that opposite corners cannot overlap. The early return above
    // guarantees the valid range that std::clamp needs.
    const double a = std::clamp(ellipse_width, 0, width) / 2.0;
    const double b = std::clamp(ellipse_height, 0, height) / 2.0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Each row is measured at its middle. For a 10 by 10 circle row 0 lies 4.5 above the
        // centre line, the half width there is about 2.18 of 5, and the inset rounds to 3: columns
        // 3 to 7.
        const double centre_y = y + 0.5;
        double dy = 0;
        if (centre_y < rect.top + b)
            dy = rect.top + b - centre_y;
        else if (centre_y > rect.bottom - b)
            dy = centre_y - (rect.bottom - b);
        int inset = 0;
        if (dy > 0 && b > 0 && a > 0) {
            const double ratio = std::min(1.0, dy / b);
            const double dx = a * std::sqrt(1.0 - ratio * ratio);
            inset = static_cast<int>(std::lround(a - dx));
        }
        if (rect.left + inset < rect.right - inset)
            region.appendBand(y, y + 1, {Span{rect.left + inset, rect.right - inset}});
    }
    return region;
}

Region Region::fromEllipse(const RECT& rect)
{
    return fromRoundRect(rect, rect.right - rect.left, rect.bottom - rect.top);
}

// A row without spans gives a null pointer, not an empty list. Otherwise the pointer leads into
// this region and lasts only until the region changes or goes away.
const std::vector<Region::Span>* Region::spansOnRow(int y) const
{
    // Finds the first band that ends below y; if that band starts below y too, the row lies in a
    // gap.
    auto found = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                                  [](int row, const Band& band) { return row < band.bottom; });
    if (found == m_bands.end() || y < found->top)
        return nullptr;
    return &found->spans;
}

bool Region::contains(int x, int y) const
{
    const std::vector<Span>* spans = spansOnRow(y);
    if (!spans)
        return false;
    for (const Span& span : *spans) {
        // Spans are sorted, so x lies in the gap before this one and no later span can hold it.
        if (x < span.left)
            return false;
        if (x < span.right)
            return true;
    }
    return false;
}

bool Region::intersects(const RECT& rect) const
{
    return !intersected(Region(rect)).empty();
}

RECT Region::bounds() const
{
    if (m_bands.empty())
        return RECT{0, 0, 0, 0};
    RECT box{INT32_MAX, m_bands.front().top, INT32_MIN, m_bands.back().bottom};
    for (const Band& band : m_bands) {
        box.left = std::min<LONG>(box.left, band.spans.front().left);
        box.right = std::max<LONG>(box.right, band.spans.back().right);
    }
    return box;
}

std::vector<RECT> Region::rects() const
{
    std::vector<RECT> result;
    for (const Band& band : m_bands) {
        for (const Span& span : band.spans)
            result.push_back(RECT{span.left, band.top, span.right, band.bottom});
    }
    return result;
}

Region Region::combined(const Region& other, Operation operation) const
{
    std::vector<int> rows;
    for (const Band& band : m_bands) {
        rows.push_back(band.top);
        rows.push_back(band.bottom);
    }
    for (const Band& band : other.m_bands) {
        rows.push_back(band.top);
        rows.push_back(band.bottom);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    static const std::vector<Span> kNone;
    Region result;
    size_t cursor_a = 0;
    size_t cursor_b = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int y = rows[i];
        while (cursor_a < m_bands.size() && m_bands[cursor_a].bottom <= y)
            ++cursor_a;
        while (cursor_b < other.m_bands.size() && other.m_bands[cursor_b].bottom <= y)
            ++cursor_b;
        const bool in_a = cursor_a < m_bands.size() && m_bands[cursor_a].top <= y;
        const bool in_b = cursor_b < other.m_bands.size() && other.m_bands[cursor_b].top <= y;
        // None of the operations fills pixels that are in neither region.
        if (!in_a && !in_b)
            continue;
        result.appendBand(y, rows[i + 1],
                          CombineSpans(in_a ? m_bands[cursor_a].spans : kNone,
                                       in_b ? other.m_bands[cursor_b].spans : kNone, operation));
    }
    return result;
}

void Region::offset(int dx, int dy)
{
    // Everything moves by the same amount, so order, gaps and merged bands stay right without
    // rebuilding.
    for (Band& band : m_bands) {
        band.top += dy;
        band.bottom += dy;
        for (Span& span : band.spans) {
            span.left += dx;
            span.right += dx;
        }
    }
}

} // namespace win32
