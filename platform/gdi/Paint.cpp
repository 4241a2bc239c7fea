// Window painting on the retained surfaces, and DefWindowProcW's drawing.
#include <platform/gdi/Paint.h>

#include <platform/gdi/GdiInternal.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <map>

namespace gdi {
namespace {

// Guards s_windowDcs. It is held just for the map access and let go before ForgetDc calls into the
// object table, so it does not nest with the object locks there.
std::mutex s_lock;
// Each window DC with its window, until ReleaseDC or EndPaint.
std::map<HDC, HWND> s_windowDcs;

// Records a new DC and returns it, so that creation can be wrapped in one expression. A null DC
// passes through unrecorded. A screen DC is stored with a null window.
HDC RememberDc(HWND hwnd, HDC hdc)
{
    if (hdc) {
        std::lock_guard guard(s_lock);
        s_windowDcs[hdc] = hwnd;
    }
    return hdc;
}

// Ends a window DC. It fails if the DC is not recorded or belongs to another window; a null `hwnd`
// matches any. Erasing the entry under the lock means that of two releases of the same DC just one
// succeeds.
bool ForgetDc(HWND hwnd, HDC hdc)
{
    {
        std::lock_guard guard(s_lock);
        auto found = s_windowDcs.find(hdc);
        if (found == s_windowDcs.end() || (hwnd && found->second != hwnd))
            return false;
        s_windowDcs.erase(found);
    }
    // The selected bitmaps are freed while the handle still leads to the DC; after RemoveObject
    // the lookup would find nothing.
    if (const std::shared_ptr<DeviceContext> dc = FindDc(hdc))
        ReleaseSelections(hdc, *dc);
    RemoveObject(hdc);
    return true;
}

HBRUSH BackgroundBrush(HWND hwnd)
{
    return reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
}

void EraseWith(HWND hwnd, HDC hdc)
{
    const HBRUSH brush = BackgroundBrush(hwnd);
    RECT client{};
    if (brush && GetClientRect(hwnd, &client))
        FillRect(hdc, &client, brush);
}

// The classic frame of a child window: its border, its client edge, and the corner between two scroll bars.
void PaintFrame(HWND hwnd)
{
    const HDC hdc = GetWindowDC(hwnd);
    if (!hdc)
        return;
    RECT window{};
    GetWindowRect(hwnd, &window);
    // A window DC has its origin at the window's corner, so the screen rectangle is moved to (0,
    // 0): 100,50 to 300,200 becomes 0,0 to 200,150.
    RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    const bool child = (style & WS_CHILD) != 0;
    // A top-level window with a dialog or sizing frame gets no thin border here. WS_CAPTION
    // contains WS_DLGFRAME, so this covers captioned windows too.
    if ((style & WS_BORDER) && (child || !(style & (WS_DLGFRAME | WS_THICKFRAME)))) {
        FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&rect, -1, -1);
    }
    // BF_ADJUST shrinks `rect` by the edge drawn, so each later part lands inside the earlier
    // ones. The order must stay border, client edge, static edge, corner.
    if (ex_style & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (ex_style & WS_EX_STATICEDGE)
        DrawEdge(hdc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        // Measured from what the edges left over. With `rect` ending at 200,150 and bars 17 wide,
        // the corner is 183,133 to 200,150.
        const RECT corner{rect.right - GetSystemMetrics(SM_CXVSCROLL), rect.bottom - GetSystemMetrics(SM_CYHSCROLL),
                          rect.right, rect.bottom};
        // The corner goes with the bars: in their track colour when the window gave them colours.
        ScrollBarState bars;
        if (GetScrollBarState(hwnd, SB_VERT, &bars) && bars.colors) {
            // This brush is made for the one fill and must be deleted, unlike the stock brush in
            // the other branch.
            const HBRUSH track = CreateSolidBrush(bars.colors->track);
            FillRect(hdc, &corner, track);
            DeleteObject(track);
        } else {
            FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
        }
    }
    ReleaseDC(hwnd, hdc);
}

LRESULT DefaultPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // Nothing is drawn, but BeginPaint takes the update region and sends the frame and erase
        // messages.
        if (BeginPaint(hwnd, &paint))
            EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        if (lParam == -1) {
            // Erasing now (RDW_ERASENOW, GetUpdateRect): the background of the update region, which stays to
            // be painted.
            win32::Region update;
            GetUpdateRegion(hwnd, &update);
            const HDC hdc = RememberDc(hwnd, CreateWindowDc(hwnd, false, update));
            // The message is sent again with a real DC, so a window that handles WM_ERASEBKGND
            // itself gets its turn. The lParam of 0 keeps it from coming back into this branch.
            SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            ForgetDc(hwnd, hdc);
            return 1;
        }
        // A result of 0 says that nothing was erased; BeginPaint turns it into fErase, which
        // leaves the background to the painter.
        if (!BackgroundBrush(hwnd))
            return 0;
        EraseWith(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    }
    case WM_NCPAINT:
        PaintFrame(hwnd);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        const auto hdc = reinterpret_cast<HDC>(wParam);
        // Static controls take the dialog face colour, edits and list boxes the window colour. The
        // text background and the returned brush use the same index, so text blends with the fill.
        const int background = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(background));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    default:
        return 0;
    }
}

// The window layer draws through the canvas once it is loaded.
const bool s_installed = [] {
    SetDefaultPaintProc(DefaultPaint);
    return true;
}();

// Turns a region handle into a value. A null handle sets `whole` and means the entire window. A
// handle that does not resolve gives an empty region with `whole` false, so a wrong handle does
// not widen the area to everything.
win32::Region RegionOrAll(HRGN handle, bool* whole)
{
    *whole = handle == nullptr;
    if (!handle)
        return {};
    std::shared_ptr<GdiObject> keep;
    const Region* region = RegionOf(handle, &keep);
    return region ? *region : Region();
}

} // namespace
} // namespace gdi

using namespace gdi;

// Takes the pending update region, has the frame drawn, makes a DC for that region and then has
// the background erased. Each successful call needs an EndPaint, which shows the caret hidden here
// and frees the DC.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HideCaret(hwnd);
    Region update;
    bool erase = false;
    bool frame = false;
    TakeUpdateRegion(hwnd, &update, &erase, &frame);
    if (frame)
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    const HDC hdc = RememberDc(hwnd, CreateWindowDc(hwnd, false, update));
    *paint = {};
    paint->hdc = hdc;
    paint->rcPaint = update.bounds();
    // TRUE when erasing was due and the window's handler returned 0, so the caller still has to
    // paint the background.
    paint->fErase = erase ? (SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0) : FALSE;
    return hdc;
}

// The caret is shown again just when the DC was really released, so a repeated EndPaint cannot
// show it once too often.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint || !ForgetDc(hwnd, paint->hdc))
        return FALSE;
    ShowCaret(hwnd);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!hwnd)
        return RememberDc(nullptr, AddScreenDc());
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // nullopt means that no update region applies, whereas BeginPaint passes the region it took.
    return RememberDc(hwnd, CreateWindowDc(hwnd, false, std::nullopt));
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return GetDC(nullptr);
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return RememberDc(hwnd, CreateWindowDc(hwnd, true, std::nullopt));
}

// A DC from BeginPaint belongs to EndPaint instead: releasing it here would leave the caret
// hidden.
int ReleaseDC(HWND hwnd, HDC hdc)
{
    return ForgetDc(hwnd, hdc) ? 1 : 0;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    if (!hwnd)
        return TRUE;
    bool whole = false;
    Region area = RegionOrAll(region, &whole);
    // The region wins when both are given. With neither, `whole` stays true and the null area
    // stands for the entire window.
    if (whole && rect) {
        area = Region(*rect);
        whole = false;
    }
    return RedrawWindowArea(hwnd, whole ? nullptr : &area, flags);
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE);
}

int GetUpdateRgn(HWND hwnd, HRGN handle, BOOL erase)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region)
        return ERROR;
    if (!GetUpdateRegion(hwnd, region))
        return ERROR;
    // The caller's region is filled first, then the background is erased through GetUpdateRect.
    if (erase && !region->empty())
        GetUpdateRect(hwnd, nullptr, TRUE);
    return RegionType(*region);
}

int SetWindowRgn(HWND hwnd, HRGN handle, BOOL redraw)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    bool whole = false;
    const Region shape = RegionOrAll(handle, &whole);
    // On failure the function returns before the deletion below, so the caller still owns the
    // handle. A null handle removes the window's shape.
    if (!SetWindowShape(hwnd, whole ? nullptr : &shape))
        return 0;
    // The window owns the region from now on.
    if (handle)
        DeleteObject(handle);
    if (redraw)
        RedrawWindowArea(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN handle)
{
    std::shared_ptr<GdiObject> keep;
    Region* region = RegionOf(handle, &keep);
    if (!region)
        return ERROR;
    // Read into a local first, so the caller's region keeps its contents if the window has no
    // shape to give.
    Region shape;
    if (!GetWindowShape(hwnd, &shape))
        return ERROR;
    *region = shape;
    return RegionType(shape);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    WindowLayering layering;
    GetWindowLayering(hwnd, &layering);
    layering.perPixelAlpha = false;
    // Attributes not named in `flags` are reset, not kept: a call with LWA_COLORKEY alone also
    // makes the window fully opaque.
    layering.alpha = (flags & LWA_ALPHA) ? alpha : 255;
    layering.colorKeyed = (flags & LWA_COLORKEY) != 0;
    layering.colorKey = key & 0xFFFFFF;
    return SetWindowLayering(hwnd, layering);
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* position, SIZE* size, HDC source, POINT* source_position, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags)
{
    WindowLayering layering;
    if (!GetWindowLayering(hwnd, &layering)) {
        SetLastError(IsWindow(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Done before the pixels are copied, because GetWindowPixels must describe the surface at its
    // new size. A missing position or size is filled from the current place.
    if (position || size) {
        RECT place{};
        GetWindowRect(hwnd, &place);
        SetWindowPos(hwnd, nullptr, position ? position->x : place.left, position ? position->y : place.top,
                     size ? size->cx : place.right - place.left, size ? size->cy : place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | (position ? 0 : SWP_NOMOVE) |
                         (size ? 0 : SWP_NOSIZE));
    }
    layering.perPixelAlpha = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
    layering.alpha = blend ? blend->SourceConstantAlpha : 255;
    layering.colorKeyed = (flags & ULW_COLORKEY) != 0;
    layering.colorKey = key & 0xFFFFFF;
    if (source) {
        Canvas from(source);
        WindowPixels pixels{};
        if (!from.drawable() || !GetWindowPixels(hwnd, &pixels)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        const POINT start = source_position ? *source_position : POINT{0, 0};
        const POINT device = ToDevice(from.dc(), start);
        for (int y = 0; y < pixels.height; ++y) {
            const int sy = device.y + y;
            // The stride counts pixels, not bytes, since it is added to a pointer to 32-bit
            // values.
            uint32_t* row = pixels.bits + pixels.stride * y;
            for (int x = 0; x < pixels.width; ++x) {
                const int sx = device.x + x;
                // Pixels beyond the source become 0. With a start of x = 10 and a source 12 wide,
                // columns 0 and 1 are copied and the rest are cleared. That is transparent with
                // per-pixel alpha; otherwise the next step makes it opaque black.
                const bool inside = sx >= 0 && sy >= 0 && sx < from.target().width && sy < from.target().height;
                // Layered pixels keep their (premultiplied) alpha.
                row[x] = inside ? from.target().row(sy)[sx] : 0;
                if (!layering.perPixelAlpha)
                    row[x] |= 0xFF000000u;
            }
        }
        WindowPixelsChanged(hwnd, RECT{0, 0, pixels.width, pixels.height});
    }
    // The layering is stored last, after any new pixels, and also when no source was given, so a
    // call can change the alpha or colour key alone.
    return SetWindowLayering(hwnd, layering);
}
