// A set of whole pixels, the value behind region handles, update regions and clip regions.
//
// A region is a list of bands from top to bottom; each band holds pixel rows [top, bottom) and the
// column spans [left, right) filled in every one of its rows. Bands never overlap, spans never touch, and
// two neighbouring bands with the same spans are merged, so equal sets of pixels have equal values.
// Integer code throughout: a polygon takes the pixels whose corner point (x, y) lies inside it.
//
// A value type with no lock: one thread at a time, like any other value.
#pragma once

#include <platform/win32/Types.h>

#include <vector>

namespace win32 {

class TOVARI_EXPORT Region {
public:
    struct Span {
        int left;
        int right;
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top;
        int bottom;
        std::vector<Span> spans;
        bool operator==(const Band&) const = default;
    };
    enum class FillRule { Invalid, Alternate, Winding };
    enum class Operation { Invalid, And, Or, Xor, Diff };

    Region() = default;
    // An empty or inverted rectangle gives the empty region.
    explicit Region(const RECT& rect);
    static Region fromPolygon(const POINT* points, int count, FillRule rule);
    // One polygon after another; `counts` gives each one's number of points.
    static Region fromPolygons(const POINT* points, const int* counts, int polygons, FillRule rule);
    // A rectangle with corners cut by quarter ellipses of the given full width and height.
    static Region fromRoundRect(const RECT& rect, int ellipse_width, int ellipse_height);
    static Region fromEllipse(const RECT& rect);

    bool empty() const { return m_bands.empty(); }
    bool contains(int x, int y) const;
    // Whether any pixel of the rectangle is in the region.
    bool intersects(const RECT& rect) const;
    // The smallest rectangle holding the region; (0, 0, 0, 0) when empty.
    RECT bounds() const;
    // One rectangle per span of every band, top to bottom, left to right.
    std::vector<RECT> rects() const;
    const std::vector<Band>& bands() const { return m_bands; }

    Region combined(const Region& other, Operation operation) const;
    Region united(const Region& other) const { return combined(other, Operation::Or); }
    Region intersected(const Region& other) const { return combined(other, Operation::And); }
    Region subtracted(const Region& other) const { return combined(other, Operation::Diff); }
    void offset(int dx, int dy);
    bool operator==(const Region&) const = default;

    // The region's spans on row y (empty when the row holds nothing).
    const std::vector<Span>* spansOnRow(int y) const;

private:
    // Takes bands in order and merges equal neighbours.
    void appendBand(int top, int bottom, std::vector<Span> spans);

    std::vector<Band> m_bands;
};

} // namespace win32
