// Region objects.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Errors.h>

namespace gdi {

// Keeps GDI regions behind handles and lets callers create, combine, move and query them. Creation
// wraps a Region in an object through AddRegion; the other entry points go back from handle to
// Region through RegionOf. The pointer RegionOf returns refers into the shared object, so the
// caller must hold the `keep` pointer for as long as it uses the region. Functions that change or
// measure a region answer with RegionType, or ERROR on failure.
Region* RegionOf(HGDIOBJ handle, std::shared_ptr<GdiObject>* keep)
{
    *keep = FindObject(handle);
    if (!*keep || (*keep)->kind != ObjectKind::Region) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &std::get<RegionData>((*keep)->data).region;
}

int RegionType(const Region& region)
{
    // Tested first because front() below needs at least one band.
    if (region.empty())
        return NULLREGION;
    // One band with one span is a plain rectangle. Two spans side by side or two stacked bands, as
    // in an L shape, already make the region complex.
    return region.bands().size() == 1 && region.bands().front().spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN AddRegion(Region region)
{
    GdiObject object;
    object.kind = ObjectKind::Region;
    object.data = RegionData{std::move(region)};
    return static_cast<HRGN>(AddObject(std::move(object)));
}

} // namespace gdi

using namespace gdi;

extern "C" {

// Corners (10, 20, 0, 5) become the rectangle (0, 5, 10, 20).
HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Windows orders the corners.
    return AddRegion(
        Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height)
{
    return AddRegion(Region::fromRoundRect(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}, ellipse_width,
        ellipse_height));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Region::fromEllipse(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode)
{
    // Null `points` is accepted as long as `count` is not positive, since nothing is read then.
    if ((!points && count > 0) || (fill_mode != ALTERNATE && fill_mode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Fewer than three points enclose no area. The caller still gets a valid handle, to an empty
    // region, and a negative count ends here too.
    if (count < 3)
        return AddRegion(Region());
    return AddRegion(Region::fromPolygon(
        points, count, fill_mode == WINDING ? Region::FillRule::Winding : Region::FillRule::Alternate));
}

// The target must already be a region, and its old content is replaced. It may also be one of the
// sources, because the combination is computed as a new value before it is assigned.
int CombineRgn(HRGN target, HRGN source1, HRGN source2, int mode)
{
    std::shared_ptr<GdiObject> keep_target;
    std::shared_ptr<GdiObject> keep1;
    std::shared_ptr<GdiObject> keep2;
    Region* result = RegionOf(target, &keep_target);
    Region* first = RegionOf(source1, &keep1);
    if (!result || !first)
        return ERROR;
    // Copying is handled before the second source is looked up, so `source2` may be NULL or stale
    // in this mode.
    if (mode == RGN_COPY) {
        *result = *first;
        return RegionType(*result);
    }
    Region* second = RegionOf(source2, &keep2);
    if (!second)
        return ERROR;
    Region::Operation operation = Region::Operation::Invalid;
    switch (mode) {
    case RGN_AND:
        operation = Region::Operation::And;
        break;
    case RGN_OR:
        operation = Region::Operation::Or;
        break;
    case RGN_XOR:
        operation = Region::Operation::Xor;
        break;
    case RGN_DIFF:
        operation = Region::Operation::Diff;
        break;
    // An unknown mode returns before the assignment, so the target keeps its content.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    *result = first->combined(*second, operation);
    return RegionType(*result);
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region)
        return ERROR;
    region->offset(dx, dy);
    return RegionType(*region);
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    return region && region->contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region || !rect) {
        // With a bad handle RegionOf has already set ERROR_INVALID_HANDLE, which must not be
        // overwritten.
        if (region)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return region->intersects(*rect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region)
        return ERROR;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    *rect = region->bounds();
    return RegionType(*region);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    std::shared_ptr<GdiObject> keep_a;
    std::shared_ptr<GdiObject> keep_b;
    Region* first = RegionOf(a, &keep_a);
    Region* second = RegionOf(b, &keep_b);
    return first && second && *first == *second ? TRUE : FALSE;
}

// Replaces the shape inside the existing object, so the handle stays the same. The corners may
// come in either order.
BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region)
        return FALSE;
    *region = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

} // extern "C"
