// The object table, device contexts and the pixels they draw on.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Errors.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace gdi {

namespace {

// Hands out numeric handles for shared graphics objects and turns a device context into the pixels
// it draws on. AddObject stores an object under a new handle, FindObject looks it up, and FindDc
// and FindBitmap narrow the result by kind. AcquireTarget gives a context's pixel pointer, size,
// signed stride and clip, and TargetChanged passes a drawn area on to the window. One lock guards
// the map and the set of contexts, but only during a lookup or change; afterwards the returned
// shared_ptr keeps the object alive, even if its handle is removed.
struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
    // The device contexts among the objects: deleting a pen, brush, font or bitmap asks each of them whether
    // it holds the object, and a window of many controls has thousands of other objects.
    std::unordered_set<uintptr_t> dcs;
    // Starting at 65536 keeps handles clear of NULL and of the values 1 to 31, which
    // BrushFromHandle reads as system colours.
    uintptr_t next = 0x10000;
};

// The table is allocated once and never freed, so it stays usable while static objects are
// destroyed at exit.
Table& Objects()
{
    static auto* table = new Table;
    return *table;
}

HDC AddDc(std::shared_ptr<DeviceContext> dc)
{
    GdiObject object;
    object.kind = ObjectKind::DeviceContext;
    object.data = dc;
    return static_cast<HDC>(AddObject(std::move(object)));
}

} // namespace

HGDIOBJ AddObject(GdiObject object)
{
    Table& table = Objects();
    std::lock_guard guard(table.lock);
    // Numbers only count up, so a stale handle finds nothing instead of a newer object.
    const uintptr_t handle = table.next++;
    // The kind must be read before the object is moved into the map. Set and map change under the
    // same lock because IsSelectedAnywhere calls objects.at() for each number in the set, which
    // throws on a missing entry.
    if (object.kind == ObjectKind::DeviceContext)
        table.dcs.insert(handle);
    table.objects[handle] = std::make_shared<GdiObject>(std::move(object));
    return reinterpret_cast<HGDIOBJ>(handle);
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle)
{
    Table& table = Objects();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveObject(HGDIOBJ handle)
{
    Table& table = Objects();
    std::lock_guard guard(table.lock);
    // Erasing a number that is not in the set does nothing, so the kind need not be checked first.
    table.dcs.erase(reinterpret_cast<uintptr_t>(handle));
    return table.objects.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
}

std::mutex& ObjectLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// IsSelectedAnywhere takes this lock while holding the table lock. Code that holds this one must
// therefore not call AddObject, FindObject or RemoveObject, or two threads could deadlock.
std::mutex& SelectionLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

bool IsSelectedAnywhere(HGDIOBJ handle)
{
    Table& table = Objects();
    std::lock_guard guard(table.lock);
    std::lock_guard selection(SelectionLock());
    // Saved states are searched as well as the current one, since they hold handles too.
    const auto holds = [handle](const DcState& state) {
        return state.pen == handle || state.brush == handle || state.font == handle || state.bitmap == handle;
    };
    for (const uintptr_t number : table.dcs) {
        const auto& dc = std::get<std::shared_ptr<DeviceContext>>(table.objects.at(number)->data);
        if (holds(dc->state) || std::any_of(dc->saved.begin(), dc->saved.end(), holds))
            return true;
    }
    return false;
}

// Sets ERROR_INVALID_HANDLE both for an unknown handle and for an object of another kind, so
// callers need only return their failure value. FindBitmap returns null without setting an error.
std::shared_ptr<DeviceContext> FindDc(HDC hdc)
{
    const std::shared_ptr<GdiObject> object = FindObject(hdc);
    if (!object || object->kind != ObjectKind::DeviceContext) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::get<std::shared_ptr<DeviceContext>>(object->data);
}

std::shared_ptr<BitmapData> FindBitmap(HGDIOBJ handle)
{
    const std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object || object->kind != ObjectKind::Bitmap)
        return nullptr;
    return std::get<std::shared_ptr<BitmapData>>(object->data);
}

// The new context has no handle until AddDc stores it. The bitmap is left for the caller to set.
std::shared_ptr<DeviceContext> NewDc(DcKind kind)
{
    auto dc = std::make_shared<DeviceContext>();
    dc->kind = kind;
    dc->state.pen = GetStockObject(BLACK_PEN);
    dc->state.brush = GetStockObject(WHITE_BRUSH);
    dc->state.font = GetStockObject(SYSTEM_FONT);
    return dc;
}

HDC CreateWindowDc(HWND hwnd, bool whole_window, std::optional<Region> system_clip)
{
    std::shared_ptr<DeviceContext> dc = NewDc(DcKind::Window);
    // Only the window handle is kept; its pixels are asked for again at each AcquireTarget, so the
    // context follows a surface that changes.
    dc->window = hwnd;
    dc->wholeWindow = whole_window;
    dc->systemClip = std::move(system_clip);
    return AddDc(std::move(dc));
}

HDC AddScreenDc()
{
    return AddDc(NewDc(DcKind::Screen));
}

namespace {

// The window layer's surfaces, as the window functions publish them (see Window.h).
bool WindowTarget(const DeviceContext& dc, Target* target, RECT* area)
{
    WindowPixels pixels{};
    if (!GetWindowPixels(dc.window, &pixels))
        return false;
    const RECT part = dc.wholeWindow ? RECT{0, 0, pixels.width, pixels.height} : pixels.client;
    if (part.right <= part.left || part.bottom <= part.top)
        return false;
    // The stride remains that of the whole surface. With stride 200 and a client area of {4, 30,
    // 104, 80}, bits moves on by 200 * 30 + 4 = 6004 pixels and the target is 100 by 50.
    target->bits = pixels.bits + pixels.stride * part.top + part.left;
    target->width = part.right - part.left;
    target->height = part.bottom - part.top;
    target->stride = pixels.stride;
    target->monochrome = false;
    *area = part;
    return true;
}

} // namespace

bool AcquireTarget(DeviceContext& dc, Target* target, Region* clip)
{
    *target = Target{};
    switch (dc.kind) {
    case DcKind::Memory: {
        const std::shared_ptr<BitmapData> bitmap = FindBitmap(dc.state.bitmap);
        if (!bitmap || !bitmap->pixels)
            return false;
        target->bits = bitmap->row(0);
        target->width = bitmap->width;
        target->height = bitmap->height;
        // A bottom-up bitmap gets a negative stride: at width 10, each next row down starts 10
        // pixels earlier in memory.
        target->stride = bitmap->topDown ? bitmap->width : -bitmap->width;
        target->monochrome = bitmap->monochrome;
        break;
    }
    case DcKind::Surface:
        target->bits = reinterpret_cast<uint32_t*>(dc.surface.bits);
        target->width = dc.surface.width;
        target->height = dc.surface.height;
        // The surface counts its stride in bytes, the target in 32-bit pixels, so 1024 becomes
        // 256.
        target->stride = dc.surface.stride / 4;
        break;
    case DcKind::Window: {
        RECT area{};
        if (!WindowTarget(dc, target, &area))
            return false;
        break;
    }
    case DcKind::Screen:
    case DcKind::Invalid:
        return false;
    }
    // The clip starts as the full target and intersections can only shrink it, so a pixel inside
    // it is also inside the target. Drawing code relies on this as its bounds check.
    if (clip) {
        *clip = Region(RECT{0, 0, target->width, target->height});
        if (dc.systemClip)
            *clip = clip->intersected(*dc.systemClip);
        if (dc.state.clip)
            *clip = clip->intersected(*dc.state.clip);
    }
    return target->width > 0 && target->height > 0;
}

void TargetChanged(DeviceContext& dc, const RECT& device_rect)
{
    if (dc.kind != DcKind::Window)
        return;
    WindowPixels pixels{};
    if (!GetWindowPixels(dc.window, &pixels))
        return;
    RECT changed = device_rect;
    // A client context counts from the client corner, the window from its surface corner. With the
    // client area at (4, 30), {0, 0, 10, 10} becomes {4, 30, 14, 40}.
    if (!dc.wholeWindow) {
        changed.left += pixels.client.left;
        changed.right += pixels.client.left;
        changed.top += pixels.client.top;
        changed.bottom += pixels.client.top;
    }
    WindowPixelsChanged(dc.window, changed);
}

} // namespace gdi

using namespace gdi;

extern "C" {

HDC CreateCompatibleDC(HDC /*hdc*/)
{
    std::shared_ptr<DeviceContext> dc = NewDc(DcKind::Memory);
    dc->state.bitmap = DefaultBitmap();
    return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->kind == DcKind::Window) {
        // A window's DCs end with ReleaseDC or EndPaint.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ReleaseSelections(hdc, *dc);
    RemoveObject(hdc);
    return TRUE;
}

HBITMAP CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD /*offset*/)
{
    // Cleared first, so that every failure below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0 ||
        info->bmiHeader.biWidth > 65535 || std::abs(info->bmiHeader.biHeight) > 65535) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<BitmapData> dib = NewBitmap(info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight), false, 0);
    if (!dib)
        return nullptr;
    dib->dibSection = true;
    // The sign of biHeight gives only the row order: -20 makes 20 rows, top-down.
    dib->topDown = info->bmiHeader.biHeight < 0;
    // The address has to be taken before the bitmap is moved into AddBitmap.
    if (bits)
        *bits = dib->pixels.get();
    return static_cast<HBITMAP>(AddBitmap(std::move(dib)));
}

} // extern "C"

HDC CreateSurfaceDC(const DeviceSurface& surface)
{
    // The stride is in bytes and must cover four per pixel, which also rules out negative,
    // bottom-up strides.
    if (!surface.bits || surface.width <= 0 || surface.height <= 0 || surface.stride < surface.width * 4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<DeviceContext> dc = NewDc(DcKind::Surface);
    dc->surface = surface;
    return AddDc(std::move(dc));
}

bool GetDeviceSurface(HDC hdc, DeviceSurface* surface)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc || !surface)
        return false;
    Target target;
    // DeviceSurface describes top-down colour rows, so bottom-up and monochrome targets are
    // refused.
    if (!AcquireTarget(*dc, &target, nullptr) || target.stride <= 0 || target.monochrome)
        return false;
    // GDI+ over a DC draws in device coordinates of the DC's origin.
    *surface = DeviceSurface{reinterpret_cast<BYTE*>(target.bits), target.width, target.height,
                             static_cast<INT>(target.stride * 4)};
    return true;
}

void DeviceSurfaceChanged(HDC hdc)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    Target target;
    if (!dc || !AcquireTarget(*dc, &target, nullptr))
        return;
    TargetChanged(*dc, RECT{0, 0, target.width, target.height});
}
