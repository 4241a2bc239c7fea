// Device-context state: origins, modes, colours, saved states and clipping.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Display.h>
#include <platform/win32/Errors.h>

#include <utility>

namespace gdi {
namespace {

// Stores a value in the state member named by the pointer and returns the old one, which is what
// most setters below have to report. If the context is not found, nothing is stored and the
// caller's failure value comes back.
template<typename Value, typename Member>
Value Exchange(HDC hdc, Member member, Value value, Value failure)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return failure;
    return std::exchange(dc->state.*member, value);
}

template<typename Value, typename Member>
Value Read(HDC hdc, Member member, Value failure)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    return dc ? dc->state.*member : failure;
}

// The old point is optional here: a null previous just means that the caller does not want it.
BOOL SetPoint(HDC hdc, POINT DcState::*member, POINT value, LPPOINT previous)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.*member;
    dc->state.*member = value;
    return TRUE;
}

BOOL GetPoint(HDC hdc, POINT DcState::*member, LPPOINT value)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // Unlike in SetPoint the pointer is required, since the point is the whole result.
    if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *value = dc->state.*member;
    return TRUE;
}

// The region that may be drawn on now, in device coordinates.
Region VisibleRegion(DeviceContext& dc)
{
    Target target;
    Region clip;
    // Without a surface to draw on the region is empty, so PtVisible and RectVisible answer FALSE.
    if (!AcquireTarget(dc, &target, &clip))
        return Region();
    return clip;
}

// The application's clip; none is the whole surface (and what the system allows).
Region CurrentClip(DeviceContext& dc)
{
    if (dc.state.clip)
        return *dc.state.clip;
    // The combining modes need a real region to work on: cutting a hole while no clip is set must
    // leave the surface minus the hole.
    Target target;
    AcquireTarget(dc, &target, nullptr);
    return Region(RECT{0, 0, target.width, target.height});
}

// Reports the type of what can really be drawn on, not of the application's clip alone.
int ClipResult(DeviceContext& dc)
{
    return RegionType(VisibleRegion(dc));
}

// Takes a region in logical coordinates, but the clip is kept in device coordinates; changing an
// origin later therefore does not move a clip already set.
int CombineClip(HDC hdc, const Region& logical_region, int mode)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    Region region = logical_region;
    // Logical to device. With window origin 10 and viewport origin 50, logical 15 becomes 15 - 10
    // + 50 = 55.
    region.offset(dc->state.viewportOrg.x - dc->state.windowOrg.x, dc->state.viewportOrg.y - dc->state.windowOrg.y);
    const Region current = CurrentClip(*dc);
    switch (mode) {
    case RGN_COPY:
        dc->state.clip = region;
        break;
    case RGN_AND:
        dc->state.clip = current.intersected(region);
        break;
    case RGN_OR:
        dc->state.clip = current.united(region);
        break;
    case RGN_XOR:
        dc->state.clip = current.combined(region, Region::Operation::Xor);
        break;
    case RGN_DIFF:
        dc->state.clip = current.subtracted(region);
        break;
    // An unknown mode leaves the clip as it was.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return ClipResult(*dc);
}

} // namespace
} // namespace gdi

using namespace gdi;

extern "C" {

// Returns the new depth, counted from 1. That number names this saved state for RestoreDC; 0 means
// failure.
int SaveDC(HDC hdc)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return 0;
    // RestoreDC replaces the state under the same lock, so the copy taken here cannot be half of
    // one state and half of another.
    std::lock_guard selection(SelectionLock());
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // A positive number is a level returned by SaveDC, a negative one counts back from the newest.
    // At depth 3, -1 means level 3 and -3 level 1; -4 gives 0 and is refused below.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (saved == 0 || target < 1 || target > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const HGDIOBJ bitmap_before = dc->state.bitmap;
    HGDIOBJ restored = nullptr;
    {
        std::lock_guard selection(SelectionLock());
        dc->state = dc->saved[static_cast<size_t>(target - 1)];
        // Drops the restored level and all those above it: going back to level 2 of 3 leaves one.
        dc->saved.resize(static_cast<size_t>(target - 1));
        // A memory context must not change its bitmap by plain assignment. The present one is put
        // back for the moment, and SelectObject makes the real change below, after the lock has
        // been released.
        if (dc->state.bitmap != bitmap_before && dc->kind == DcKind::Memory) {
            restored = dc->state.bitmap;
            dc->state.bitmap = bitmap_before;
        }
    }
    // The restored bitmap is the selected one again.
    if (restored)
        SelectObject(hdc, restored);
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPoint(hdc, &DcState::viewportOrg, POINT{x, y}, previous);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin)
{
    return GetPoint(hdc, &DcState::viewportOrg, origin);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewportOrg;
    // Relative to the present origin, so repeated calls add up.
    dc->state.viewportOrg.x += dx;
    dc->state.viewportOrg.y += dy;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPoint(hdc, &DcState::windowOrg, POINT{x, y}, previous);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin)
{
    return GetPoint(hdc, &DcState::windowOrg, origin);
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPoint(hdc, &DcState::brushOrg, POINT{x, y}, previous);
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin)
{
    return GetPoint(hdc, &DcState::brushOrg, origin);
}

// Does not go through SetPoint because a move also sets styleStep back to 0.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    dc->styleStep = 0;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position)
{
    return GetPoint(hdc, &DcState::position, position);
}

int SetBkMode(HDC hdc, int mode)
{
    // Checked before the context is looked up. Neither mode is 0, so 0 is free to report failure.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Exchange(hdc, &DcState::bkMode, mode, 0);
}

int GetBkMode(HDC hdc)
{
    return Read(hdc, &DcState::bkMode, 0);
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    // Only the 24 colour bits are kept, so a colour set here can never be mistaken for CLR_INVALID
    // when it is read back.
    return Exchange(hdc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc)
{
    return Read(hdc, &DcState::bkColor, CLR_INVALID);
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return Exchange(hdc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc)
{
    return Read(hdc, &DcState::textColor, CLR_INVALID);
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    // Failure is GDI_ERROR rather than 0, because 0 is a valid alignment: left and top.
    return Exchange(hdc, &DcState::textAlign, align, GDI_ERROR);
}

UINT GetTextAlign(HDC hdc)
{
    return Read(hdc, &DcState::textAlign, GDI_ERROR);
}

int SetROP2(HDC hdc, int mode)
{
    // The mix modes run from 1 to 16 without gaps, so a range check is enough.
    if (mode < R2_BLACK || mode > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Exchange(hdc, &DcState::rop2, mode, 0);
}

int GetROP2(HDC hdc)
{
    return Read(hdc, &DcState::rop2, 0);
}

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Exchange(hdc, &DcState::polyFillMode, mode, 0);
}

int GetPolyFillMode(HDC hdc)
{
    return Read(hdc, &DcState::polyFillMode, 0);
}

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Exchange(hdc, &DcState::stretchMode, mode, 0);
}

int GetStretchBltMode(HDC hdc)
{
    return Read(hdc, &DcState::stretchMode, 0);
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    // RGN_COPY is the one mode that accepts a null region, so passing null here removes the clip.
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN handle, int mode)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!handle) {
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        // No clip at all, rather than one of the surface's present size.
        dc->state.clip.reset();
        return ClipResult(*dc);
    }
    // Shares ownership of the region object, so the pointer stays valid until the region has been
    // copied.
    std::shared_ptr<GdiObject> keep;
    const Region* region = RegionOf(handle, &keep);
    if (!region)
        return ERROR;
    // A clip region is given in device coordinates.
    Region logical = *region;
    // Takes off in advance the shift that CombineClip adds. With window origin 10 and viewport
    // origin 50, device 60 becomes 20 here and 60 again there.
    logical.offset(dc->state.windowOrg.x - dc->state.viewportOrg.x, dc->state.windowOrg.y - dc->state.viewportOrg.y);
    return CombineClip(hdc, logical, mode);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return CombineClip(hdc, Region(RECT{left, top, right, bottom}), RGN_AND);
}

// The rectangle is in logical coordinates. If no clip was set, it is cut out of the whole surface,
// and the remainder becomes the clip.
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return CombineClip(hdc, Region(RECT{left, top, right, bottom}), RGN_DIFF);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    // Without a clip there is nothing to move, and the call only reports the visible region.
    if (dc->state.clip)
        dc->state.clip->offset(dx, dy);
    return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    const Region visible = VisibleRegion(*dc);
    RECT box = visible.bounds();
    // The way back from device to logical: with window origin 10 and viewport origin 50, device 55
    // becomes 15. An empty box is not shifted.
    const int dx = dc->state.windowOrg.x - dc->state.viewportOrg.x;
    const int dy = dc->state.windowOrg.y - dc->state.viewportOrg.y;
    if (!visible.empty())
        box = RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
    *rect = box;
    return RegionType(visible);
}

// Hands out the application's own clip, in device coordinates and without the system's limits. 1
// means it was copied, 0 that none is set and the caller's region is unchanged, -1 that the
// context or the region was not found.
int GetClipRgn(HDC hdc, HRGN handle)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return -1;
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region)
        return -1;
    if (!dc->state.clip)
        return 0;
    *region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const POINT device = ToDevice(*dc, POINT{x, y});
    return VisibleRegion(*dc).contains(device.x, device.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc || !rect) {
        if (dc)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // One shared pixel is enough; the rectangle need not be visible as a whole.
    return VisibleRegion(*dc).intersects(ToDevice(*dc, *rect)) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    // The context only has to exist; the answers are the same for every one.
    if (!FindDc(hdc))
        return 0;
    RECT screen{};
    switch (index) {
    case HORZRES:
        GetDisplayGeometry(&screen, nullptr);
        return screen.right - screen.left;
    case VERTRES:
        GetDisplayGeometry(&screen, nullptr);
        return screen.bottom - screen.top;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // With more than 8 bits per pixel Win32 gives -1 instead of a number of colours.
        return -1;
    case RASTERCAPS:
        return 0x0001 | 0x0008 | 0x0800; // RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

} // extern "C"
