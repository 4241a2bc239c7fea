// A region: any area, empty or infinite, built from rectangles, paths and other regions.
#pragma once

#include <platform/gdiplus/GraphicsPath.h>

namespace Gdiplus {

class Graphics;

// Owns one native region, which the destructor frees. The drawing operations are forwarded to the
// flat functions, and SetStatus takes in each result, so a failure shows in the returned status.
class Region : public GdiplusBase {
public:
    Region() { SetStatus(GdipCreateRegion(&m_native)); }
    explicit Region(const RectF& rect) { SetStatus(GdipCreateRegionRect(&rect, &m_native)); }
    explicit Region(const Rect& rect) { SetStatus(GdipCreateRegionRectI(&rect, &m_native)); }
    // The path must not be null: its native handle is read here, before the flat function can
    // check anything.
    explicit Region(const GraphicsPath* path) { SetStatus(GdipCreateRegionPath(path->native(), &m_native)); }
    ~Region() { GdipDeleteRegion(m_native); }

    // The copy gets its own native region and belongs to the caller, who must delete it. On
    // failure the result is null and the status stays with this object, not with the copy.
    Region* Clone() const
    {
        GpRegion* clone = nullptr;
        if (SetStatus(GdipCloneRegion(m_native, &clone)) != Ok)
            return nullptr;
        return new Region(clone);
    }

    Status MakeInfinite() { return SetStatus(GdipSetInfinite(m_native)); }
    Status MakeEmpty() { return SetStatus(GdipSetEmpty(m_native)); }
    Status Intersect(const RectF& rect)
    {
        return SetStatus(GdipCombineRegionRect(m_native, &rect, CombineModeIntersect));
    }
    Status Union(const RectF& rect) { return SetStatus(GdipCombineRegionRect(m_native, &rect, CombineModeUnion)); }
    Status Union(const Rect& rect) { return SetStatus(GdipCombineRegionRectI(m_native, &rect, CombineModeUnion)); }
    Status Xor(const RectF& rect) { return SetStatus(GdipCombineRegionRect(m_native, &rect, CombineModeXor)); }
    Status Exclude(const RectF& rect) { return SetStatus(GdipCombineRegionRect(m_native, &rect, CombineModeExclude)); }
    Status Exclude(const Rect& rect) { return SetStatus(GdipCombineRegionRectI(m_native, &rect, CombineModeExclude)); }
    // Keeps what lies in the rectangle but not in the region, the reverse of Exclude. With a
    // region from x = 0 to 10 and a rectangle from 5 to 15, Complement leaves 10 to 15 and Exclude
    // leaves 0 to 5.
    Status Complement(const RectF& rect)
    {
        return SetStatus(GdipCombineRegionRect(m_native, &rect, CombineModeComplement));
    }
    Status Intersect(const GraphicsPath* path)
    {
        return SetStatus(GdipCombineRegionPath(m_native, path->native(), CombineModeIntersect));
    }
    Status Union(const GraphicsPath* path)
    {
        return SetStatus(GdipCombineRegionPath(m_native, path->native(), CombineModeUnion));
    }
    Status Exclude(const GraphicsPath* path)
    {
        return SetStatus(GdipCombineRegionPath(m_native, path->native(), CombineModeExclude));
    }
    // The other region is copied as it is now, so changing or deleting it afterwards leaves this
    // one alone. Passing this region itself works too.
    Status Union(const Region* region)
    {
        return SetStatus(GdipCombineRegionRegion(m_native, region->m_native, CombineModeUnion));
    }
    Status Exclude(const Region* region)
    {
        return SetStatus(GdipCombineRegionRegion(m_native, region->m_native, CombineModeExclude));
    }
    Status Intersect(const Region* region)
    {
        return SetStatus(GdipCombineRegionRegion(m_native, region->m_native, CombineModeIntersect));
    }
    Status Transform(const Matrix* matrix) { return SetStatus(GdipTransformRegion(m_native, matrix->native())); }
    Status Translate(REAL dx, REAL dy) { return SetStatus(GdipTranslateRegion(m_native, dx, dy)); }
    // Whether the pixel under (x, y) lies in the region, through the graphics' transform when given.
    BOOL IsVisible(REAL x, REAL y, const Graphics* graphics = nullptr) const;

    // The handle stays owned by this object; a caller must not delete it or keep it longer.
    GpRegion* native() const { return m_native; }

private:
    // Takes over a handle that already exists, for Clone; the destructor will free it.
    explicit Region(GpRegion* native) : m_native(native) {}

    GpRegion* m_native = nullptr;
};

} // namespace Gdiplus
