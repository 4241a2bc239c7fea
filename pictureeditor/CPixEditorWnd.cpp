// The editor window: its messages, painting, mouse editing, scrolling, drops and crop mode.
#include <pictureeditor/CPixEditorWnd.h>

#include <pictureeditor/ArtTextLayer.h>
#include <pictureeditor/ImageLayer.h>
#include <pictureeditor/TextLayer.h>
#include <pictureeditor/Trace.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/EmbeddedCursors.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr DWORD kChildStyle = 0x56310000;
constexpr DWORD kPopupStyle = 0x96FF0000;
constexpr COLORREF kCropFrameColor = 0xC00000;
// The scroll bars beside the black surround of the picture: the dark chrome the editor sits in, with the thumb
// in the chrome's lighter slate and white arrows.
constexpr ScrollBarColors kScrollBarColors{RGB(0x20, 0x26, 0x2B), RGB(0x6B, 0x76, 0x7E), RGB(0xFF, 0xFF, 0xFF)};

// A copy of the system edit class with its own background brush. The system class exists once the host has
// started its window widgets, which may come after the first editor window, so this is tried until it succeeds.
void RegisterTransparentEdit()
{
    // The second lookup fills window_class from the system class, so apart from the brush and the
    // name the copy keeps what Edit has, its window procedure included. If the copy already
    // exists, or Edit does not exist yet, nothing is registered.
    WNDCLASSW window_class{};
    if (GetClassInfoW(nullptr, u"TransparentEdit", &window_class) || !GetClassInfoW(nullptr, u"Edit", &window_class))
        return;
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(5);
    window_class.lpszClassName = u"TransparentEdit";
    RegisterClassW(&window_class);
}

// The function-local static makes the two window classes register on the first call alone, while
// the edit copy is tried again on later calls until it takes.
void RegisterClasses()
{
    static const bool registered = [] {
        for (const WCHAR* name : {u"PixEditor", u"CutoutWindow"}) {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK; without it HandleMessage
            // would see two plain presses instead.
            window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
            window_class.lpfnWndProc = &W32Wnd::ClassWindowProc;
            window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            window_class.lpszClassName = name;
            RegisterClassExW(&window_class);
        }
        return true;
    }();
    (void)registered;
    RegisterTransparentEdit();
}

// The coordinates are read as signed values, because with the mouse captured the pointer can be
// left of or above the client area, which gives negative numbers.
POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

CPixEditorWnd::CPixEditorWnd() : m_cropPicture(NewPicture()), m_cropClean(NewPicture())
{
    m_document.Filters().Load();
    PETrace("CPixEditorWnd Create \n");
}

CPixEditorWnd::~CPixEditorWnd()
{
    // This pairs with the Load in the constructor.
    m_document.Filters().Unload();
    if (m_backBuffer) {
        // GDI does not delete a bitmap that is still selected into a device context, so the
        // original one goes back in first. RecreateBackBuffer follows the same order.
        SelectObject(m_backBuffer, m_oldBitmap);
        DeleteDC(m_backBuffer);
    }
    if (m_backBitmap)
        DeleteObject(m_backBitmap);
    PETrace("CPixEditorWnd Destroy \n");
    DestroyWnd();
}

// SendMessageW waits for the answer, so the host runs its handler in the middle of the calling
// method. State the host may ask about has to be in order before the call.
LRESULT CPixEditorWnd::Notify(int code, LPARAM value) const
{
    return SendMessageW(m_messageWindow, WM_PIXEDIT, WPARAM(code), value);
}

// Creates the window on the first call. A later call leaves the existing window where it is, but
// still records the placement, resets both scroll bars and rebuilds the back buffer. The result of
// CreateWindowExW is not used: the object travels as the creation parameter, and m_window tells
// whether it worked.
HWND CPixEditorWnd::CreateEditorWindow(HWND parent, int x, int y, int width, int height)
{
    if (!m_window) {
        RegisterClasses();
        CreateWindowExW(0, u"PixEditor", u"PixEditorWnd", parent ? kChildStyle : kPopupStyle, x, y, width, height,
                        parent, nullptr, GetModuleHandleW(nullptr), this);
    }
    // In this RECT right and bottom hold the width and height, not edges. PaintCrop relies on that
    // when it fills and copies from 0, 0.
    m_placement = RECT{x, y, width, height};
    if (!m_window)
        return nullptr;
    SetScrollBarColors(m_window, &kScrollBarColors);
    // SIF_DISABLENOSCROLL keeps a bar with nothing to scroll visible but disabled. Hiding it would
    // change the client size that is read just below.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    SetScrollInfo(m_window, SB_HORZ, &info, FALSE);
    SetScrollInfo(m_window, SB_VERT, &info, FALSE);
    RECT client{};
    GetClientRect(m_window, &client);
    m_view.SetWindowSize(int(client.right), int(client.bottom));
    if (m_document.Loaded())
        m_view.Update();
    RecreateBackBuffer();
    PETrace("CPixEditorWnd CreateWindow \n");
    return m_window;
}

// Asks for a later WM_PAINT, so several changes in a row are merged into one painting. PaintNow is
// the direct way.
void CPixEditorWnd::Repaint() const
{
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

// Draws at once, without waiting for WM_PAINT, which Windows delivers after other queued messages.
// Drags and scrolling use it so that the picture keeps up with the mouse.
void CPixEditorWnd::PaintNow()
{
    if (!m_window)
        return;
    HDC dc = GetDC(m_window);
    if (m_cropMode)
        PaintCrop(dc);
    else
        Paint(dc);
    ReleaseDC(m_window, dc);
}

// Replaces the memory bitmap that both paint methods draw into with one of the present client
// size. It has to run after a size change, since the bitmap does not grow with the window.
void CPixEditorWnd::RecreateBackBuffer()
{
    if (!m_window)
        return;
    if (m_backBuffer) {
        SelectObject(m_backBuffer, m_oldBitmap);
        DeleteDC(m_backBuffer);
        m_backBuffer = nullptr;
    }
    if (m_backBitmap) {
        DeleteObject(m_backBitmap);
        m_backBitmap = nullptr;
    }
    RECT client{};
    GetClientRect(m_window, &client);
    HDC window_dc = GetDC(m_window);
    m_backBuffer = CreateCompatibleDC(window_dc);
    // The bitmap is made from the window's device context, because a new memory context holds a
    // monochrome bitmap and would pass that format on. The lower limit of 1 covers a client area
    // of zero width or height, as when the window is minimized.
    m_backBitmap = CreateCompatibleBitmap(window_dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    ReleaseDC(m_window, window_dc);
    if (!m_backBuffer || !m_backBitmap) {
        PETrace("InitialMemDC Faile \n");
        return;
    }
    // The bitmap that came with the context is kept, since it must be selected again before the
    // context and our bitmap are deleted.
    m_oldBitmap = SelectObject(m_backBuffer, m_backBitmap);
}

// Draws the picture, the dashed outline during a drag and the handles into the back buffer, and
// then copies the result in one step, so that the half-drawn stages do not flicker on the screen.
void CPixEditorWnd::Paint(HDC target)
{
    if (!m_backBuffer || !target)
        return;
    RECT client{};
    GetClientRect(m_window, &client);
    FillRect(m_backBuffer, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (m_document.Loaded()) {
        const View::Axis& across = m_view.Horizontal();
        const View::Axis& down = m_view.Vertical();
        const double zoom = m_view.Zoom();
        const int width = m_document.DocumentWidth();
        const int height = m_document.DocumentHeight();
        // Where a bar is shown the document is larger than the view, so just the visible part is
        // read: an extent of 800 window pixels at zoom 2 takes 400 document pixels, capped at the
        // document's width. Without a bar the whole width is drawn.
        const int source_width = across.barShown ? std::min(int(std::lround(across.extent / zoom)), width) : width;
        const int source_height = down.barShown ? std::min(int(std::lround(down.extent / zoom)), height) : height;
        const int x = int(std::lround(across.origin));
        const int y = int(std::lround(down.origin));
        // The extent serves as the far edge in the window, so the drawn width is extent minus
        // origin: origin 100 and extent 700 give 600. Both ends are rounded before the
        // subtraction, which keeps the far edge on its rounded pixel.
        DIBltDraw(m_document.Display(), m_backBuffer, x, y, int(std::lround(across.extent)) - x,
                  int(std::lround(down.extent)) - y, int(across.offset), int(down.offset), source_width, source_height);
    }
    if (m_document.Layer(m_document.CurrentLayer())) {
        const std::array<POINT, 4>& corners = m_frame.Corners();
        if (m_changedByDrag) {
            // Dashed edges in 4-pixel black and white pieces, measured along each edge.
            HPEN white = CreatePen(PS_SOLID, 1, 0xFFFFFF);
            HGDIOBJ old_pen = SelectObject(m_backBuffer, GetStockObject(BLACK_PEN));
            for (std::size_t edge = 0; edge < 4; ++edge) {
                const POINT from = corners[edge];
                const POINT to = corners[(edge + 1) % 4];
                const double length = std::hypot(double(to.x - from.x), double(to.y - from.y));
                // An edge 10 pixels long gives pieces 0, 1 and 2; the last would run from 0.8 to
                // 1.2 of the edge and is cut at 1.0. An edge of length zero draws nothing.
                for (int piece = 0; piece * 4 < length; ++piece) {
                    const double start = piece * 4 / std::max(length, 1.0);
                    const double end = std::min(1.0, (piece + 1) * 4 / std::max(length, 1.0));
                    SelectObject(m_backBuffer, piece % 2 ? white : GetStockObject(BLACK_PEN));
                    MoveToEx(m_backBuffer, int(from.x + (to.x - from.x) * start), int(from.y + (to.y - from.y) * start),
                             nullptr);
                    LineTo(m_backBuffer, int(from.x + (to.x - from.x) * end), int(from.y + (to.y - from.y) * end));
                }
            }
            // The white pen may still be selected at this point, and a selected pen cannot be
            // deleted, so the old one is put back first.
            SelectObject(m_backBuffer, old_pen);
            DeleteObject(white);
        }
        HGDIOBJ old_pen = SelectObject(m_backBuffer, GetStockObject(BLACK_PEN));
        HGDIOBJ old_brush = SelectObject(m_backBuffer, GetStockObject(WHITE_BRUSH));
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const POINT a = corners[corner];
            const POINT b = corners[(corner + 1) % 4];
            // One pass yields a corner and the middle of the edge that follows it, so four passes
            // place the eight handles.
            const POINT handles[2] = {a, POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}};
            for (const POINT& handle : handles)
                Rectangle(m_backBuffer, handle.x - 4, handle.y - 4, handle.x + 4, handle.y + 4);
        }
        SelectObject(m_backBuffer, old_pen);
        SelectObject(m_backBuffer, old_brush);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, m_backBuffer, 0, 0, SRCCOPY);
}

// Crop mode's counterpart of Paint: the picture with the crop area marked, the outline and eight
// handles, composed in the same back buffer.
void CPixEditorWnd::PaintCrop(HDC target)
{
    if (!m_backBuffer || !target)
        return;
    // The working picture is refreshed from the clean copy before it is masked. Without this the
    // masking of one painting would pile up on that of the last, and the old crop area would stay
    // visible.
    DICopyImage(m_cropPicture.get(), m_cropClean.get());
    const RECT rect = m_crop.Rect();
    const POINT origin = m_crop.Origin();
    // The crop rectangle is in window pixels and the mask works in pixels of the picture, which
    // starts at the origin: with the origin at 100, a left side of 150 becomes 50.
    const RECT relative{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
    DIMaskImage(m_cropPicture.get(), &relative, 0x80000000u);
    const RECT all{0, 0, m_placement.right, m_placement.bottom};
    FillRect(m_backBuffer, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DIBltDraw(m_cropPicture.get(), m_backBuffer, origin.x, origin.y, m_crop.Display().cx, m_crop.Display().cy, 0, 0, 0,
              0);
    HPEN pen = CreatePen(PS_SOLID, 1, kCropFrameColor);
    HBRUSH brush = CreateSolidBrush(kCropFrameColor);
    HGDIOBJ old_pen = SelectObject(m_backBuffer, pen);
    // Polyline does not close a figure, hence the fifth point equal to the first.
    const POINT outline[5] = {{rect.left, rect.top},
                              {rect.right, rect.top},
                              {rect.right, rect.bottom},
                              {rect.left, rect.bottom},
                              {rect.left, rect.top}};
    Polyline(m_backBuffer, outline, 5);
    const LONG middle_x = (rect.left + rect.right) / 2;
    const LONG middle_y = (rect.top + rect.bottom) / 2;
    // The handles lie inside the outline, 6 pixels on a side, corners first and then the middles
    // of the sides. CropRectangle::HandleAt has its own zones around the same eight places, so a
    // change of the layout concerns both.
    const RECT handles[8] = {
        {rect.left, rect.top, rect.left + 6, rect.top + 6},
        {rect.right - 6, rect.top, rect.right, rect.top + 6},
        {rect.right - 6, rect.bottom - 6, rect.right, rect.bottom},
        {rect.left, rect.bottom - 6, rect.left + 6, rect.bottom},
        {rect.left, middle_y - 3, rect.left + 6, middle_y + 3},
        {middle_x - 3, rect.top, middle_x + 3, rect.top + 6},
        {rect.right - 6, middle_y - 3, rect.right, middle_y + 3},
        {middle_x - 3, rect.bottom - 6, middle_x + 3, rect.bottom},
    };
    for (const RECT& handle : handles)
        FillRect(m_backBuffer, &handle, brush);
    // Only the pen was selected into the context; the brush was handed to FillRect directly and
    // can be deleted as it is.
    SelectObject(m_backBuffer, old_pen);
    DeleteObject(pen);
    DeleteObject(brush);
    BitBlt(target, 0, 0, m_placement.right, m_placement.bottom, m_backBuffer, 0, 0, SRCCOPY);
}

// Places the selection frame over the current layer. Layer corners count from the source picture,
// the view from the cropped area, so the crop offset comes off first: corner 300, 200 with offset
// 100, 50 is document point 200, 150. Without a layer the four corners collapse onto the
// document's origin. Call it after a change of selection, scroll position or window size, as the
// frame is kept in window pixels.
void CPixEditorWnd::FitFrame()
{
    const BaseLayer* layer = m_document.Layer(m_document.CurrentLayer());
    const POINT offset = m_document.CropOffset();
    std::array<POINT, 4> corners;
    for (std::size_t index = 0; index < 4; ++index) {
        const POINT corner = layer ? layer->Corners()[index] : offset;
        corners[index] = m_view.ToWindow(double(corner.x - offset.x), double(corner.y - offset.y));
    }
    m_frame.SetCorners(corners);
}

// The way back from FitFrame: window to document, then the crop offset added again. The render
// flag is passed on to the layer; OnMouseMove gives false for a plain move and true for the other
// drags.
void CPixEditorWnd::ApplyFrameToLayer(bool render)
{
    BaseLayer* layer = m_document.Layer(m_document.CurrentLayer());
    if (!layer)
        return;
    const POINT offset = m_document.CropOffset();
    LayerCorners corners;
    for (std::size_t index = 0; index < 4; ++index) {
        const POINT point = m_view.ToDocument(m_frame.Corners()[index]);
        corners[index] = POINT{point.x + offset.x, point.y + offset.y};
    }
    layer->SetCorners(corners, render);
}

HINSTANCE CPixEditorWnd::CursorModule()
{
    // The cursors belong to the library's own module, registered from its compiled-in pictures once.
    static const HINSTANCE module = [] {
        // The module is looked up by the address of this very function, which finds the library
        // even when it is loaded into a host program, where GetModuleHandleW(nullptr) would name
        // the program instead.
        const HINSTANCE self = ModuleOfAddress(reinterpret_cast<const void*>(&CPixEditorWnd::CursorModule));
        RegisterEmbeddedCursors(self, u"Layerwell");
        return self;
    }();
    return module;
}

void CPixEditorWnd::SetCursorResource(int resource) const
{
    // A cursor whose picture is missing shows the arrow.
    HCURSOR cursor = resource ? LoadCursorW(CursorModule(), MAKEINTRESOURCEW(resource)) : nullptr;
    SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
}

// Selects the layer under a window point, or none. The host first gets -1 while the old layer is
// still current, then the kind of the new one, or -1 again when nothing was hit.
void CPixEditorWnd::SelectAt(POINT window_point)
{
    Notify(PixEditCurrentLayer, -1);
    const POINT document_point = m_view.ToDocument(window_point);
    const int hit = m_document.HitTest(document_point);
    m_document.SetCurrentLayer(hit);
    // The caches are built around the current layer and no longer fit after a new selection.
    // Rebuilding waits for the first real drag step in OnMouseMove, so a mere click does not pay
    // for it.
    m_cachesStale = true;
    FitFrame();
    const BaseLayer* layer = m_document.Layer(hit);
    Notify(PixEditCurrentLayer, layer ? layer->Kind() : -1);
}

// Decides what the press starts: a drag of the frame, a new selection, or panning when no layer is
// hit. The selected layer's frame is tested before the layers, so its handles can be grabbed even
// where another layer lies beneath.
void CPixEditorWnd::OnButtonDown(POINT point)
{
    SendMessageW(m_messageWindow, WM_PIXEDIT_MOUSEDOWN, 0, 0);
    m_changedByDrag = false;
    SetFocus(m_window);
    // Capture keeps the moves and the release coming when the pointer leaves the window.
    // OnButtonUp gives it back.
    SetCapture(m_window);
    m_lastPoint = point;
    Notify(PixEditButtonDown, 0);
    m_buttonDown = true;
    const int code = m_frame.HitTest(point);
    if (code == FrameHitNothing) {
        SelectAt(point);
        if (m_document.CurrentLayer() < 0) {
            m_panning = true;
            SetCursorResource(kCursorPan);
        }
    } else {
        m_frame.BeginDrag(point);
        m_frame.HitTest(point);
        // A press inside the frame may belong to a different layer at that point, so the selection
        // is made afresh. SelectAt can refit the frame to other corners, and the drag started
        // above would then count from the old ones; the hit test and BeginDrag are therefore
        // repeated.
        if (code == FrameHitMove) {
            SelectAt(point);
            m_frame.HitTest(point);
            m_frame.BeginDrag(point);
        }
    }
    Repaint();
}

// Has three uses in order of precedence: dragging the current layer, panning the view, and with no
// button down choosing the cursor for the handle under the pointer.
void CPixEditorWnd::OnMouseMove(POINT point, WPARAM keys)
{
    BaseLayer* layer = m_document.Layer(m_document.CurrentLayer());
    // Windows can send a mouse move without any movement, for instance after a press. The first
    // step therefore needs a different position, so that a plain click does not count as a drag.
    if (m_buttonDown && layer && !m_panning &&
        (m_changedByDrag || point.x != m_lastPoint.x || point.y != m_lastPoint.y)) {
        if (m_cachesStale) {
            m_document.RebuildCaches();
            m_cachesStale = false;
        }
        Notify(PixEditDragging, layer->Kind());
        const POINT document_point = m_view.ToDocument(point);
        // With the pointer outside the document the step is skipped and the layer stays at its
        // last place. The host has already had its dragging message by then.
        if (document_point.x < 0 || document_point.y < 0 || document_point.x > m_document.DocumentWidth() ||
            document_point.y > m_document.DocumentHeight())
            return;
        m_frame.DragStep(point);
        ApplyFrameToLayer(m_frame.HitCode() != FrameHitMove);
        m_changedByDrag = true;
        m_lastPoint = point;
        m_document.Compose();
        PaintNow();
        return;
    }
    if (m_panning && (keys & MK_LBUTTON)) {
        // Panning reuses the scroll handler with a distance in lParam: moving from 100 to 105
        // sends -5, which scrolls back by 5. The test for a changed coordinate matters, since
        // OnScroll reads an lParam of 0 as a real scroll bar message and would jump to position 0.
        if (point.x != m_lastPoint.x && m_view.Horizontal().barShown)
            SendMessageW(m_window, WM_HSCROLL, SB_THUMBTRACK, LPARAM(m_lastPoint.x - point.x));
        if (point.y != m_lastPoint.y && m_view.Vertical().barShown)
            SendMessageW(m_window, WM_VSCROLL, SB_THUMBTRACK, LPARAM(m_lastPoint.y - point.y));
        m_lastPoint = point;
        return;
    }
    if (layer && !m_buttonDown)
        SetCursorResource(m_frame.CursorFor(m_frame.HitTest(point), point));
}

void CPixEditorWnd::OnButtonUp(POINT point)
{
    SendMessageW(m_messageWindow, WM_PIXEDIT_MOUSEUP, 0, 0);
    Notify(PixEditCropChanged, 1);
    ReleaseCapture();
    m_buttonDown = false;
    m_panning = false;
    // A drag other than a move is finished with a last step at the release point, rendered and
    // composed. This must come before m_changedByDrag is cleared; the Repaint at the end then
    // drops the dashed outline.
    if (m_changedByDrag && m_frame.HitCode() != FrameHitMove && m_document.Layer(m_document.CurrentLayer())) {
        m_frame.DragStep(point);
        ApplyFrameToLayer(true);
        m_document.Compose();
    }
    m_changedByDrag = false;
    Repaint();
}

void CPixEditorWnd::OnScroll(bool horizontal, WPARAM wParam, LPARAM lParam)
{
    const View::Axis& axis = horizontal ? m_view.Horizontal() : m_view.Vertical();
    int position = axis.position;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
        position += 1;
        break;
    case SB_PAGEUP:
        position -= axis.page;
        break;
    case SB_PAGEDOWN:
        position += axis.page;
        break;
    case SB_THUMBTRACK:
        // The window's own scroll bars send 0 in lParam and the thumb's absolute position in the
        // high word. A nonzero lParam comes from panning and is a relative distance.
        position = lParam ? position + int(lParam) : int(HIWORD(wParam));
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = axis.range;
        break;
    // Other codes, such as the one sent when the thumb is let go, change nothing, as tracking has
    // already moved the view.
    default:
        return;
    }
    m_view.ScrollTo(horizontal, position);
    // The bar is set from the axis after ScrollTo and not from the wanted position, which can lie
    // outside the range: page up at 10 with a page of 100 asks for -90.
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, axis.position, 0};
    SetScrollInfo(m_window, horizontal ? SB_HORZ : SB_VERT, &info, TRUE);
    FitFrame();
    PaintNow();
}

// Asks the host's callback what was dropped and acts on the kind it reports: 1 adds clip art, 2
// sets the mask, 3 the frame. Without a callback or a record nothing is added. The drop position
// is taken from the cursor, since lParam carries the record.
LRESULT CPixEditorWnd::OnDrop(LPARAM lParam)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(m_window, &point);
    const auto* record = reinterpret_cast<const BYTE*>(lParam);
    if (m_callback && record) {
        int32_t item = 0;
        // The item number sits 16 bytes into the record and is copied out bytewise, which needs no
        // alignment of the pointer.
        std::memcpy(&item, record + 16, sizeof item);
        WCHAR path[kDropPathLength] = {};
        int kind = 0;
        m_callback(item, path, &kind);
        // Ends the path even if the callback has filled the whole buffer.
        path[kDropPathLength - 1] = 0;
        if (kind == 1) {
            const int index = m_document.AddClipArt(path, m_view.ToDocument(point));
            Notify(PixEditLayerAdded, index);
            // A failed addition reaches the host as a negative index and leaves the selection
            // alone. On success the new layer is made current before the caches are rebuilt,
            // because they are split around the current layer, and Compose comes after both.
            if (index >= 0) {
                m_document.SetCurrentLayer(index);
                m_document.RebuildCaches();
                m_document.Compose();
                FitFrame();
                Notify(PixEditCurrentLayer, PELayerClipArt);
            }
        } else if (kind == 2 || kind == 3) {
            kind == 2 ? m_document.SetMask(path) : m_document.SetFrame(path);
            Recompose(kind == 2 ? PixEditMask : PixEditFrame, 1);
        }
    }
    Repaint();
    return 4096;
}

void CPixEditorWnd::OnCropMouse(UINT message, POINT point)
{
    if (message == WM_LBUTTONDOWN) {
        SendMessageW(m_messageWindow, WM_PIXEDIT_MOUSEDOWN, 0, 0);
        m_buttonDown = true;
        SetFocus(m_window);
        SetCapture(m_window);
        m_lastPoint = point;
        // The handle is settled at the press and kept until the release, so the drag goes on with
        // it even when the pointer runs ahead of the rectangle.
        m_cropHandle = m_crop.HandleAt(point);
        SetCursorResource(CropRectangle::CursorOf(m_cropHandle));
        Repaint();
    } else if (message == WM_MOUSEMOVE) {
        if (m_buttonDown) {
            // Drag gets the distance since the previous move. When it refuses, the rectangle stays
            // and the host hears nothing, but m_lastPoint still advances, so the refused distance
            // is not added to the next step.
            if (m_crop.Drag(m_cropHandle, int(point.x - m_lastPoint.x), int(point.y - m_lastPoint.y)))
                Notify(PixEditCropChanged, 1);
            m_lastPoint = point;
            PaintNow();
        } else {
            SetCursorResource(CropRectangle::CursorOf(m_crop.HandleAt(point)));
        }
    } else if (message == WM_LBUTTONUP) {
        SendMessageW(m_messageWindow, WM_PIXEDIT_MOUSEUP, 0, 0);
        Notify(PixEditCropChanged, 1);
        ReleaseCapture();
        m_buttonDown = false;
    }
}

BOOL CPixEditorWnd::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                                  int reserved)
{
    if (reserved != 0)
        return FALSE;
    switch (message) {
    case WM_SIZE: {
        RECT client{};
        GetClientRect(window, &client);
        // The view needs the new size before Update, and the frame is refitted last because its
        // corners depend on the updated view.
        m_view.SetWindowSize(int(client.right), int(client.bottom));
        m_view.Update();
        RecreateBackBuffer();
        if (m_document.Layer(m_document.CurrentLayer()))
            FitFrame();
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        m_cropMode ? PaintCrop(dc) : Paint(dc);
        EndPaint(window, &paint);
        return TRUE;
    }
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && m_document.Layer(m_document.CurrentLayer()))
            DeleteLayer(-1);
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(message == WM_HSCROLL, wParam, lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // In crop mode the mouse belongs to the crop rectangle, and layers can be neither selected
        // nor dragged.
        if (m_cropMode) {
            OnCropMouse(message, PointOf(lParam));
            return FALSE;
        }
        if (message == WM_LBUTTONDOWN)
            OnButtonDown(PointOf(lParam));
        else if (message == WM_MOUSEMOVE)
            OnMouseMove(PointOf(lParam), wParam);
        else
            OnButtonUp(PointOf(lParam));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        // The first press of the double click has already run OnButtonDown and may have selected a
        // layer, so the host is told just of double clicks that leave none selected.
        if (!m_document.Layer(m_document.CurrentLayer()))
            Notify(PixEditDoubleClick, -1);
        return TRUE;
    case WM_RBUTTONDOWN:
        if (!m_cropMode)
            Notify(PixEditRightButton, CurrentLayerType(-1) == PELayerNone ? -1 : CurrentLayerType(-1));
        return TRUE;
    case WM_PHOTODRAG_ENTER:
    case WM_PHOTODRAG_OVER:
        *result = 4096;
        return TRUE;
    case WM_PHOTODRAG_QUERY:
        *result = 8192;
        return TRUE;
    case WM_PHOTODRAG_DROP:
        *result = OnDrop(lParam);
        return TRUE;
    default:
        return FALSE;
    }
}
