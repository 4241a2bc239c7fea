// The designer window: creation, messages, display placement, painting, the mouse and the keys.
#include <menudesigner/CMenuDesignerWnd.h>

#include <outside/tarnix/Tarnix.h>

#include <platform/gdi/EmbeddedCursors.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Tooltip.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kChildStyle = 0x56000000;
constexpr DWORD kPopupStyle = 0x96CF0000;
// A COLORREF holds blue in the high byte and red in the low one, so this is blue and not red.
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kBlack = 0x000000;
// Reach of a handle box to each side of its point. With the point itself, a box is 3 + 1 + 3 = 7
// pixels wide.
constexpr int kHandleBox = 3;
constexpr BYTE kOutDevicePrecision = 5;
constexpr UINT kDragEnter = 1043;
constexpr UINT kDragOver = 1044;
constexpr UINT kDragQuery = 1045;
constexpr UINT kDragDrop = 1046;

POINT PointOf(LPARAM lParam)
{
    // The GET_ macros keep the sign. With the mouse captured, a pointer left of the window gives a
    // negative x, which an unsigned low word would turn into a value near 65535.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

HINSTANCE CursorModule()
{
    // The cursors belong to the library's own module, registered from its compiled-in pictures once.
    static const HINSTANCE module = [] {
        // The address of a function compiled into this module finds the module itself, even when
        // the running program is another one.
        const HINSTANCE self = ModuleOfAddress(reinterpret_cast<const void*>(&CursorModule));
        RegisterEmbeddedCursors(self, u"Menuvane");
        return self;
    }();
    return module;
}

void DrawSelectionFrame(HDC dc, const RECT& rect, COLORREF color, POINT origin)
{
    const int left = rect.left + origin.x, top = rect.top + origin.y;
    const int right = rect.right + origin.x, bottom = rect.bottom + origin.y;
    HPEN pen = CreatePen(PS_DOT, 1, color);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    // The first corner is repeated at the end because Polyline does not close a figure by itself.
    const POINT outline[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    Polyline(dc, outline, 5);
    // The old pen goes back before the new one is deleted, since a GDI object should not be
    // deleted while it is selected into a device context.
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    HBRUSH brush = CreateSolidBrush(color);
    const int middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
    for (const POINT point :
         {POINT{left, top}, POINT{right, top}, POINT{left, bottom}, POINT{right, bottom}, POINT{middle_x, top},
          POINT{middle_x, bottom}, POINT{left, middle_y}, POINT{right, middle_y}}) {
        // FillRect leaves out the right and bottom edges, so the + 1 keeps the box centred on its
        // point.
        const RECT box{point.x - kHandleBox, point.y - kHandleBox, point.x + kHandleBox + 1, point.y + kHandleBox + 1};
        FillRect(dc, &box, brush);
    }
    DeleteObject(brush);
}

} // namespace

// The kind is tested before the content, so a button that holds text gets the button hint and not
// the text one. A result of 0 means no hint, and ShowTooltip then switches the tip off.
int TooltipStringFor(int kind, int content_type)
{
    if (IsButtonKind(kind))
        return 3299;
    if (kind == kKindFrame)
        return 3298;
    if (kind == kKindFrameName || content_type == kContentText)
        return 3297;
    return 0;
}

// No window exists yet after construction. Methods that draw or lay out test m_window, so the page
// can be composed without one.
CMenuDesignerWnd::CMenuDesignerWnd(HWND notify, HWND parent)
    : m_notify(notify), m_parent(parent), m_page(NewPicture()), m_background(NewPicture())
{
    DISetContent(m_page.get(), kPageWidth, kPageHeight, 32);
    DISetContent(m_background.get(), kPageWidth, kPageHeight, 32);
}

CMenuDesignerWnd::~CMenuDesignerWnd()
{
    // The editor and the tooltip go first because destroying the designer window would take the
    // windows that belong to it along, and their handles would then be stale.
    m_editor.reset();
    if (m_tooltip)
        DestroyWindow(m_tooltip);
    DestroyWnd();
}

HWND CMenuDesignerWnd::CreateDesignerWindow(const RECT& placement)
{
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK. Without it, OnDoubleClick would
        // not run and text could not be opened for editing by mouse.
        window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        window_class.lpfnWndProc = &W32Wnd::ClassWindowProc;
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.lpszClassName = u"CMenuDesigner";
        return RegisterClassExW(&window_class) != 0;
    }();
    if (!registered)
        return nullptr;
    // `this` travels as the creation parameter, and the handle is read from m_window afterwards,
    // not from the return value. Without a parent the window becomes a popup.
    CreateWindowExW(0, u"CMenuDesigner", u"CMenuDesigner", m_parent ? kChildStyle : kPopupStyle, placement.left,
                    placement.top, placement.right - placement.left, placement.bottom - placement.top, m_parent,
                    nullptr, GetModuleHandleW(nullptr), this);
    LayoutDisplay();
    return m_window;
}

// SendMessageW returns after the receiver has handled the message. That is why callers may pass
// the address of a local record or point in lParam, and why a receiver has to copy what it wants
// to keep. With no window to notify, the result is 0.
LRESULT CMenuDesignerWnd::Notify(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_notify ? SendMessageW(m_notify, message, wParam, lParam) : 0;
}

void CMenuDesignerWnd::NotifyItemChanged()
{
    // The receiver tells the cases apart by the parameters: 0 and 0 for no current item,
    // kContentText with a record for text, and the bare content type for the rest.
    if (!m_current) {
        Notify(MDN_ITEMCHANGED, 0, 0);
        return;
    }
    if (m_current->IsText()) {
        MenuTextRec record = static_cast<CTextLayer*>(m_current)->Record();
        Notify(MDN_ITEMCHANGED, kContentText, reinterpret_cast<LPARAM>(&record));
        return;
    }
    Notify(MDN_ITEMCHANGED, WPARAM(m_current->contentType), 0);
}

void CMenuDesignerWnd::ReportSelection()
{
    const bool multi = m_selection.size() >= 2;
    // A message goes out just when the selection crosses between fewer than two items and two or
    // more. Going from 1 to 2 sends 1, from 2 to 3 sends nothing, and from 3 to 1 sends 0.
    if (multi == m_multi)
        return;
    m_multi = multi;
    Notify(MDN_MULTISELECT, 0, multi ? 1 : 0);
}

void CMenuDesignerWnd::LayoutDisplay()
{
    // The page fitted into the window, keeping its aspect, and centred.
    RECT client{0, 0, m_pageWidth, m_pageHeight};
    if (m_window)
        GetClientRect(m_window, &client);
    // A minimised window has an empty client area. The limits to 1 here and below keep the display
    // size above zero, as ToPageX and ToPageY divide by it.
    const int window_width = std::max<int>(1, int(client.right));
    const int window_height = std::max<int>(1, int(client.bottom));
    int width = window_width;
    // The full width is tried first, and the height decides if that is too tall. A 1000 by 500
    // page in an 800 by 600 window becomes 800 by 400. In an 800 by 300 window, 400 is too high,
    // so it becomes 600 by 300.
    int height = int(int64_t(window_width) * m_pageHeight / m_pageWidth);
    if (height > window_height) {
        height = window_height;
        width = int(int64_t(window_height) * m_pageWidth / m_pageHeight);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The right and bottom members hold the width and height of the shown page, not its edges. The
    // 800 by 400 page in the 800 by 600 window gives {0, 100, 800, 400}. Code that treats
    // m_display as an ordinary rectangle would go wrong.
    m_display = RECT{(window_width - width) / 2, (window_height - height) / 2, width, height};
    UpdateFrames();
}

POINT CMenuDesignerWnd::ToDisplay(POINT window_point) const
{
    // This shifts without clipping, so points in the strips beside the page come out negative or
    // past the display size.
    return POINT{window_point.x - m_display.left, window_point.y - m_display.top};
}

int CMenuDesignerWnd::ToPageX(int display_x) const
{
    // The product is formed in 64 bits, and the division drops the fraction: with a page of 1000
    // shown 400 wide, display x 3 becomes 7.
    return int(int64_t(display_x) * m_pageWidth / m_display.right);
}

int CMenuDesignerWnd::ToPageY(int display_y) const
{
    return int(int64_t(display_y) * m_pageHeight / m_display.bottom);
}

POINT CMenuDesignerWnd::ToPage(POINT display_point) const
{
    return POINT{ToPageX(display_point.x), ToPageY(display_point.y)};
}

void CMenuDesignerWnd::UpdateFrames()
{
    for (const auto& item : m_items) {
        // The current item takes its box from CurrentBox(), because during a drag its own x and y
        // still hold the place where the drag began.
        const Box box = item.get() == m_current ? CurrentBox() : item->Bounds();
        const auto x = [&](int page_x) { return int(int64_t(page_x) * m_display.right / m_pageWidth); };
        const auto y = [&](int page_y) { return int(int64_t(page_y) * m_display.bottom / m_pageHeight); };
        // Both edges are scaled, not the size. Two items that touch on the page therefore get the
        // same rounded edge and stay in contact on display.
        item->frame->Set(x(box.x), y(box.y), x(box.x + box.width), y(box.y + box.height));
    }
}

void CMenuDesignerWnd::Compose()
{
    // Copying the background over the page wipes the previous composition, so the items can be
    // drawn afresh each time.
    DICopyImage(m_page.get(), m_background.get());
    std::vector<CLayer*> order;
    for (const auto& item : m_items)
        order.push_back(item.get());
    // A lower secondKind is drawn earlier and so lies underneath. The stable sort keeps items of
    // equal secondKind in the order of m_items, which stops them from swapping places between
    // redraws.
    std::stable_sort(order.begin(), order.end(),
                     [](const CLayer* a, const CLayer* b) { return a->secondKind < b->secondKind; });
    for (CLayer* item : order) {
        Box box = item == m_current ? CurrentBox() : item->Bounds();
        // The minimum of 10 applies to this drawing alone. The stored size of the item and its
        // frame stay as they are.
        box.width = std::max(box.width, 10);
        box.height = std::max(box.height, 10);
        DIImageAlphaResize(m_page.get(), item->picture.get(), box.x, box.y, box.width, box.height, 0, 0, -1, -1);
    }
    UpdateFrames();
}

void CMenuDesignerWnd::Redraw()
{
    // While m_pending is set, the page is not recomposed and the frames are not recalculated from
    // here.
    if (m_pending)
        return;
    Compose();
    if (m_window) {
        InvalidateRect(m_window, nullptr, FALSE);
        // UpdateWindow paints before it returns, so the window shows the new state while a drag is
        // still sending mouse messages.
        UpdateWindow(m_window);
    }
}

void CMenuDesignerWnd::Paint(HDC dc)
{
    // The page at display size and its selection frames are put together off screen, then shown at once.
    const int width = int(m_display.right), height = int(m_display.bottom);
    // Declared outside the branch because `source` may point into it until the copy below is done.
    // At full size the page is used directly and this stays unused.
    Picture shown;
    HDIIMAGE source = m_page.get();
    if (width != m_pageWidth || height != m_pageHeight) {
        shown = NewPicture();
        DISetContent(shown.get(), width, height, 32);
        DIImageResize(shown.get(), m_page.get(), 1);
        source = shown.get();
    }
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old_bitmap = SelectObject(buffer, bitmap);
    DIBltDraw(source, buffer, 0, 0, width, height, 0, 0, 0, 0);
    const POINT origin{0, 0};
    // Later frames cover earlier ones: hover in black, then the selection, then the current item.
    // The frames are in display coordinates and the buffer starts at the corner of the page, so
    // the origin is zero. The display offset comes in with the final BitBlt.
    if (m_hovered && m_hovered != m_current)
        DrawSelectionFrame(buffer, m_hovered->frame->Rect(), kBlack, origin);
    for (CLayer* item : m_selection)
        if (item != m_current)
            DrawSelectionFrame(buffer, item->frame->Rect(), kBlue, origin);
    // An open editor covers the current item, so its frame is left out until the editor has gone.
    if (m_current && !m_editor)
        DrawSelectionFrame(buffer, m_current->frame->Rect(), kBlue, origin);
    BitBlt(dc, m_display.left, m_display.top, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

void CMenuDesignerWnd::DrawMarquee(const RECT& rect)
{
    if (!m_window)
        return;
    HDC dc = GetDC(m_window);
    // In this mode, drawing the same rectangle twice restores the pixels. The old marquee is
    // therefore removed by drawing it again, with no repaint. m_marqueeDrawn has to match what is
    // on screen, or a stray outline remains.
    const int old_mode = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const auto draw = [&](const RECT& r) {
        // An empty rectangle is skipped, which covers the first call after a press, when nothing
        // has been drawn yet.
        if (r.right > r.left || r.bottom > r.top)
            Rectangle(dc, r.left + m_display.left, r.top + m_display.top, r.right + m_display.left,
                      r.bottom + m_display.top);
    };
    draw(m_marqueeDrawn);
    draw(rect);
    m_marqueeDrawn = rect;
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    SetROP2(dc, old_mode);
    ReleaseDC(m_window, dc);
}

void CMenuDesignerWnd::SetCursorFor(int handle) const
{
    int resource = 0;
    // Handle 0 is the body of an item, where dragging moves it. The handles 1 to 8 share four
    // cursors in pairs, and other numbers leave the cursor alone.
    switch (handle) {
    case 0:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return;
    case 2:
    case 4:
        resource = 107;
        break;
    case 5:
    case 6:
        resource = 108;
        break;
    case 7:
    case 8:
        resource = 110;
        break;
    case 1:
    case 3:
        resource = 109;
        break;
    default:
        return;
    }
    // A cursor whose picture is missing shows the arrow.
    HCURSOR cursor = LoadCursorW(CursorModule(), MAKEINTRESOURCEW(resource));
    SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
}

std::pair<CLayer*, int> CMenuDesignerWnd::HitTest(POINT display_point)
{
    CLayer* best = nullptr;
    for (const auto& item : m_items) {
        // Besides finding the hit, this refreshes the hovered flag of each frame, so the loop has
        // to run through to the end.
        item->frame->hovered = item->frame->Contains(display_point);
        if (!item->frame->hovered)
            continue;
        const Box box = item->Bounds();
        // Of overlapping items the narrowest wins, and the height decides between equal widths.
        // The area plays no part: an 80 by 300 item beats one of 100 by 20. With equal boxes the
        // earlier item in m_items stays.
        if (!best || box.width < best->width || (box.width == best->width && box.height < best->height))
            best = item.get();
    }
    if (!best)
        return {nullptr, 0};
    // A negative answer from the frame counts as 0, a hit on the body.
    return {best, std::max(0, best->frame->HitTest(display_point))};
}

void CMenuDesignerWnd::TakeCurrent(CLayer* item)
{
    // Null is allowed and leaves the stored box as it was. StoreCurrentBox itself needs a current
    // item.
    m_current = item;
    if (item)
        StoreCurrentBox();
}

void CMenuDesignerWnd::StoreCurrentBox()
{
    m_curX = m_current->x;
    m_curY = m_current->y;
    m_curWidth = m_current->width;
    m_curHeight = m_current->height;
}

void CMenuDesignerWnd::CommitOpenEditor()
{
    if (m_editor)
        CommitText(m_editor->Text());
}

void CMenuDesignerWnd::PressOnEmptySpace(POINT display_point)
{
    // The selection is emptied before ReportSelection so that the end of a multiple selection is
    // announced. Left and right presses share this method, but the marquee itself is started by
    // the left one.
    m_selection.clear();
    ReportSelection();
    m_current = nullptr;
    m_drag = false;
    m_handle = 0;
    m_marqueeStart = display_point;
    Notify(MDN_ITEMCHANGED, 0, 0);
    Notify(MDN_CANCOPY, 0, 0);
    Redraw();
}

void CMenuDesignerWnd::OnLeftDown(POINT window_point, WPARAM keys)
{
    const POINT p = ToDisplay(window_point);
    // Committing comes before the hit test because an emptied text deletes its item, which must
    // not be found as the hit afterwards.
    CommitOpenEditor();
    m_marqueeDrawn = RECT{};
    m_marqueeRect = RECT{};
    // m_drag can still be set here after a release that was refused: the item keeps following the
    // pointer, and the next press must not pick something else.
    if (m_placing || m_imageChange || m_drag)
        return;
    auto [hit, handle] = HitTest(p);
    m_handle = handle;
    POINT pressed = ToPage(POINT{p.x, p.y + 2});
    Notify(MDN_PRESSED, 0, reinterpret_cast<LPARAM>(&pressed));
    if (!hit) {
        // An item that overlaps another cannot be left by pressing on empty space. It stays
        // current until it has been moved clear.
        if (m_current && OverlapsAnother(*m_current, CurrentBox())) {
            Notify(MDN_REFUSED, 0, kRefuseOverlap);
            return;
        }
        PressOnEmptySpace(p);
        m_marquee = true;
        if (m_window)
            SetCapture(m_window);
        return;
    }
    // Pressing the label of a frame acts on the frame itself, as a move and not a resize,
    // whichever handle of the label was hit.
    if (hit->kind == kKindFrameLabel) {
        if (CLayer* frame = FindItem(kKindFrame, hit->frameNumber)) {
            hit = frame;
            m_handle = 0;
        }
    }
    // A plain click makes an item current without listing it in m_selection. Adding it here lets
    // the first Ctrl click on a second item give a selection of two.
    if (m_selection.empty() && m_current)
        m_selection.push_back(m_current);
    const auto selected = std::find(m_selection.begin(), m_selection.end(), hit);
    // Ctrl on a selected item takes it out again. If it was the current one, the first item left
    // takes over. The method ends before a drag or capture begins.
    if ((keys & MK_CONTROL) && selected != m_selection.end()) {
        m_selection.erase(selected);
        if (m_selection.empty()) {
            m_current = nullptr;
            Notify(MDN_ITEMCHANGED, kContentPicture, 0);
            Redraw();
        } else if (hit == m_current) {
            TakeCurrent(m_selection.front());
            Redraw();
        }
        ReportSelection();
        return;
    }
    if (!(keys & MK_CONTROL))
        m_selection.clear();
    TakeCurrent(hit);
    m_last = p;
    if (m_handle == 0)
        m_drag = true;
    else
        SetCursorFor(m_handle);
    const bool fixed = hit->kind == kKindFrameName || IsButtonKind(hit->kind);
    Notify(MDN_CANCOPY, 0, fixed ? 0 : 1);
    // The aspect ratio at the time of the press is kept for the whole resize, and a height of zero
    // falls back to 1.
    m_ratio = m_curHeight ? float(m_curWidth) / float(m_curHeight) : 1.0f;
    if ((keys & MK_CONTROL) || m_key == VK_CONTROL) {
        if (std::find(m_selection.begin(), m_selection.end(), hit) == m_selection.end())
            m_selection.push_back(hit);
    }
    Redraw();
    ReportSelection();
    Notify(MDN_CLICKED, 0, 0);
    if (m_window) {
        SetFocus(m_window);
        // Capture keeps move and release messages coming when the pointer leaves the window.
        // OnLeftUp gives it back.
        SetCapture(m_window);
    }
}

void CMenuDesignerWnd::OnMouseMove(POINT window_point)
{
    const POINT p = ToDisplay(window_point);
    if (!m_drag && m_handle == 0) {
        if (m_marquee) {
            // The corners are sorted because a marquee can be pulled in any direction: from (50,
            // 40) to (20, 60) gives {20, 40, 50, 60}.
            m_marqueeRect = RECT{std::min(m_marqueeStart.x, p.x), std::min(m_marqueeStart.y, p.y),
                                 std::max(m_marqueeStart.x, p.x), std::max(m_marqueeStart.y, p.y)};
            DrawMarquee(m_marqueeRect);
        } else if (m_key != VK_CONTROL && m_selection.empty() && !m_placing) {
            const auto [hit, handle] = HitTest(p);
            if (!hit || hit->kind == kKindFrameLabel) {
                if (m_tooltip && m_tooltipShown)
                    SendMessageW(m_tooltip, TTM_ACTIVATE, FALSE, 0);
                m_tooltipShown = false;
                if (m_hovered) {
                    m_hovered = nullptr;
                    Redraw();
                }
            } else {
                if (handle != 0)
                    SetCursorFor(handle);
                // Redrawing just on a change of item avoids composing the whole page for each
                // movement inside the same one.
                if (hit != m_hovered) {
                    m_hovered = hit;
                    Redraw();
                    ShowTooltip(*hit, p);
                }
            }
        }
        m_last = p;
        return;
    }
    if (!m_current) {
        m_last = p;
        return;
    }
    // Both ends are converted before subtracting, so rounding does not add up over many small
    // moves. At 2.5 page units per pixel, two steps of one pixel give 2 and 3, together 5.
    // Converting each difference would give 2 and 2.
    const int dx = ToPageX(p.x) - ToPageX(m_last.x);
    const int dy = ToPageY(p.y) - ToPageY(m_last.y);
    if (m_drag) {
        m_curX += dx;
        m_curY += dy;
        if (dx || dy)
            Notify(MDN_ITEMMOVED, WPARAM(m_curX), m_curY);
    } else {
        ResizeCurrent(dx, dy);
        SetCursorFor(m_handle);
    }
    m_last = p;
    // The label of a frame is kept 20 units in from the corner of the frame while that is moved or
    // resized.
    if (m_current->kind == kKindFrame) {
        if (CLayer* label = FrameLabel(m_current->frameNumber)) {
            label->x = m_curX + 20;
            label->y = m_curY + 20;
        }
    }
    Redraw();
}

void CMenuDesignerWnd::ResizeCurrent(int dx, int dy)
{
    const Box box = ResizeByHandle(CurrentBox(), m_handle, dx, dy, m_ratio);
    m_curX = box.x;
    m_curY = box.y;
    m_curWidth = box.width;
    m_curHeight = box.height;
    // For these texts the new height sets the font size, with the line breaks taken into account,
    // and the text is rendered again at that size.
    if ((m_current->kind == 0 && m_current->IsText()) || m_current->kind == kKindFrameName) {
        auto* text = static_cast<CTextLayer*>(m_current);
        const std::u16string content = text->Text();
        const int breaks = int(std::count(content.begin(), content.end(), u'\n'));
        text->block.Size = FontSizeForHeight(m_curHeight, breaks);
        text->Render();
        Notify(MDN_FONTSIZE, WPARAM(text->block.Size), 0);
    }
    // Written after Render, so the box that was dragged stands whatever rendering did to the size
    // of the item.
    m_current->x = m_curX;
    m_current->y = m_curY;
    m_current->width = m_curWidth;
    m_current->height = m_curHeight;
}

bool CMenuDesignerWnd::OverlapRefused()
{
    if (!m_current || !OverlapsAnother(*m_current, CurrentBox()))
        return false;
    Notify(MDN_REFUSED, m_imageChange ? 1 : 0, m_placing || m_imageChange ? kRefuseOverlapPlacing : kRefuseOverlap);
    return true;
}

void CMenuDesignerWnd::OnLeftUp(POINT window_point)
{
    const POINT p = ToDisplay(window_point);
    // Returning here leaves the drag state and the capture in place, so the item goes on following
    // the pointer until it is released where it overlaps nothing.
    if (OverlapRefused())
        return;
    if (m_current && (m_drag || m_handle != 0)) {
        // The margin is demanded of frames and buttons. Other kinds pass without the test.
        const bool keeps_margin = !(m_current->kind == kKindFrame || IsButtonKind(m_current->kind)) ||
                                  KeepsMargin(CurrentBox(), m_pageWidth, m_pageHeight);
        if (!keeps_margin) {
            // A refused resize goes on as a move, because OnMouseMove looks at m_drag first.
            m_drag = true;
            Notify(MDN_REFUSED, m_imageChange ? 1 : 0,
                   m_placing || m_imageChange ? kRefuseOutsidePlacing : kRefuseOutside);
            return;
        }
        if (m_handle != 0 && !m_drag) {
            Notify(MDN_ITEMRESIZED, WPARAM(m_curWidth), m_curHeight);
            m_handle = 0;
        }
        m_drag = false;
        // During a move just the working box changed, so this is where the new place reaches the
        // item itself.
        m_current->x = m_curX;
        m_current->y = m_curY;
        m_current->width = m_curWidth;
        m_current->height = m_curHeight;
        m_last = p;
    }
    m_placing = false;
    if (m_imageChange && m_current)
        MakeImageChangeFinal();
    if (m_current)
        NotifyItemChanged();
    Redraw();
    if (m_marquee) {
        // The marquee takes whatever it touches, not just what it encloses. Frame labels are left
        // out, since they follow their frames.
        m_selection.clear();
        for (const auto& item : m_items)
            if (item->kind != kKindFrameLabel && item->frame->Intersects(m_marqueeRect))
                m_selection.push_back(item.get());
        m_marqueeRect = RECT{};
        ReportSelection();
        m_marquee = false;
        if (m_window)
            InvalidateRect(m_window, nullptr, FALSE);
    }
    ReleaseCapture();
}

void CMenuDesignerWnd::OnRightDown(POINT window_point)
{
    const POINT p = ToDisplay(window_point);
    CommitOpenEditor();
    POINT pressed = ToPage(POINT{p.x, p.y + 2});
    Notify(MDN_PRESSED, 0, reinterpret_cast<LPARAM>(&pressed));
    const auto [hit, handle] = HitTest(p);
    m_handle = handle;
    if (!hit) {
        PressOnEmptySpace(p);
        Notify(MDN_COPYSTATE, 0, -1);
        return;
    }
    if (hit->IsText()) {
        MenuTextRec record = static_cast<CTextLayer*>(hit)->Record();
        Notify(MDN_ITEMCHANGED, kContentText, reinterpret_cast<LPARAM>(&record));
    } else {
        Notify(MDN_ITEMCHANGED, WPARAM(hit->contentType), 0);
    }
    // A label does not become current on a right press. The second message takes back the report
    // just sent for it by naming the kind of the item that is still current.
    if (hit->kind == kKindFrameLabel) {
        if (m_current)
            Notify(MDN_ITEMCHANGED, WPARAM(m_current->kind), 0);
        return;
    }
    TakeCurrent(hit);
    Redraw();
    // A frame name or button under the pointer decides the copy state, even if the hit test chose
    // another item lying there.
    for (const auto& item : m_items) {
        if (!item->frame->Contains(p))
            continue;
        if (item->kind == kKindFrameName || IsButtonKind(item->kind)) {
            Notify(MDN_COPYSTATE, 0, item->kind);
            return;
        }
    }
    Notify(MDN_COPYSTATE, 0, m_current->kind);
}

void CMenuDesignerWnd::OnDoubleClick(POINT window_point)
{
    const POINT p = ToDisplay(window_point);
    const auto [hit, handle] = HitTest(p);
    (void)handle;
    if (!hit) {
        Notify(MDN_EDITNOTHING, 0, 0);
        return;
    }
    if (hit->IsText() && hit->kind != kKindFrameLabel) {
        Notify(MDN_EDITSTART, 0, 0);
        OpenEditor(*static_cast<CTextLayer*>(hit));
        Notify(MDN_CLICKED, 0, 0);
        Redraw();
        return;
    }
    if (hit->kind == kKindFrame || IsButtonKind(hit->kind)) {
        MenuItemRec record = ItemRecord(*hit);
        Notify(MDN_EDITPICTURE, 0, reinterpret_cast<LPARAM>(&record));
    }
}

void CMenuDesignerWnd::OpenEditor(CTextLayer& item)
{
    m_editor.reset();
    m_edited = &item;
    if (!m_window)
        return;
    LOGFONTW font{};
    const RECT frame = item.frame->Rect();
    // The font's height is the measured height of "w" at the item's size, scaled as the page is shown.
    CTextLayer probe;
    probe.block = item.block;
    probe.SetText(u"w");
    const SIZE w = probe.Measure();
    // A "w" measured 40 high on a page of 1000 shown 500 high gives 20.
    font.lfHeight = LONG(int64_t(w.cy) * m_display.bottom / m_pageHeight);
    font.lfWeight = item.bold ? 700 : 0;
    font.lfItalic = BYTE(item.italic ? 1 : 0);
    font.lfUnderline = BYTE(item.underline ? 1 : 0);
    font.lfStrikeOut = BYTE(item.strikeout ? 1 : 0);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = kOutDevicePrecision;
    // The face name field has 32 characters. Copying at most 31 into the zeroed structure keeps
    // the terminating zero.
    std::copy_n(item.block.FontName, std::min<std::size_t>(31, std::size(item.block.FontName)), font.lfFaceName);
    const RECT rect{frame.left + m_display.left, frame.top + m_display.top, frame.right + m_display.left,
                    frame.bottom + m_display.top};
    m_editor = std::make_unique<CTextEditor>();
    m_editor->Open(m_window, rect, item.Text(), font);
}

void CMenuDesignerWnd::CommitText(const std::u16string& text)
{
    CTextLayer* item = m_edited;
    // The item may have been removed while the editor was open. The text is then dropped.
    if (!Holds(item)) {
        m_editor.reset();
        m_edited = nullptr;
        return;
    }
    m_edited = nullptr;
    bool set = false;
    // Committing empty text removes the item. It is made current first because DeleteCurrent works
    // on the current one. `set` stays false, so the pointer is not followed after the deletion.
    if (text.empty()) {
        TakeCurrent(item);
        DeleteCurrent(false);
    } else {
        item->SetText(text);
        item->Render();
        set = true;
        // Rendering can change the size, and the working box has to follow, or the item would be
        // drawn with its old one.
        if (m_current == item)
            StoreCurrentBox();
    }
    if (set && item->kind == kKindFrameName)
        Notify(MDN_TEXTCOMMITTED, WPARAM(item->frameNumber), reinterpret_cast<LPARAM>(text.c_str()));
    Notify(MDN_ITEMMOVED, 0, 0);
    NotifyItemChanged();
    // Released after the last use of `text`, which comes from the editor, and before Redraw, so
    // that Paint draws the current frame again.
    m_editor.reset();
    Redraw();
}

void CMenuDesignerWnd::ShowTooltip(const CLayer& item, POINT display_point)
{
    const int string_id = TooltipStringFor(item.kind, item.contentType);
    if (!m_tooltip)
        return;
    if (!string_id) {
        SendMessageW(m_tooltip, TTM_ACTIVATE, FALSE, 0);
        m_tooltipShown = false;
        return;
    }
    const WCHAR* text = GetHintStringW(string_id);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_CENTERTIP | TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.hwnd = m_window;
    GetClientRect(m_window, &tool.rect);
    tool.lpszText = const_cast<LPWSTR>(text ? text : u"");
    (void)display_point;
    SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tooltip, TTM_ACTIVATE, TRUE, 0);
    m_tooltipShown = true;
}

void CMenuDesignerWnd::OnKeyDown(WPARAM key)
{
    // The mouse handlers read m_key to see whether Ctrl is held. GetKeyState covers a Ctrl that
    // went down while another window had the focus.
    m_key = key;
    if (key == VK_CONTROL)
        m_controlDown = true;
    const bool control = m_controlDown || GetKeyState(VK_CONTROL) < 0;
    if (!control)
        return;
    if (key == 'C' || key == 0x63) {
        const bool fixed = m_current && (m_current->kind == kKindFrameName || IsButtonKind(m_current->kind));
        if (m_current && !fixed)
            CopyItems();
        Notify(MDN_COPYSTATE, 1, 0);
    } else if (key == 'V' || key == 0x76) {
        PasteItems();
    } else if (key == VK_LEFT && m_current) {
        // The item and the working box move together by one page unit. Otherwise the drawn place
        // and the stored one would part.
        --m_current->x;
        --m_curX;
        if (m_current->kind == kKindFrame)
            if (CLayer* label = FrameLabel(m_current->frameNumber))
                --label->x;
        Redraw();
    }
}

void CMenuDesignerWnd::OnKeyUp(WPARAM key)
{
    if (key == VK_DELETE)
        DeleteCurrent(false);
    if (key == VK_CONTROL)
        m_controlDown = false;
    // Releasing any key clears m_key, while m_controlDown waits for Ctrl itself.
    m_key = 0;
}

void CMenuDesignerWnd::Drop(POINT window_point, const uint8_t* drag_record)
{
    int32_t index = 0, type = 0;
    if (drag_record) {
        // The fields are copied out bytewise, so the record needs no particular alignment. Without
        // a record both stay 0, and the drop is taken as a picture with index 0.
        std::memcpy(&index, drag_record + 16, sizeof index);
        std::memcpy(&type, drag_record + 24, sizeof type);
    }
    if (type == 1) {
        Notify(MDN_DROPITEM, WPARAM(index), 0);
        return;
    }
    const POINT p = ToDisplay(window_point);
    MenuItemRec record{};
    record.ContentType = kContentPicture;
    // The index counts from 0 and HostItem from 1, so index 4 is sent as 5.
    record.HostItem = index + 1;
    record.X = ToPageX(p.x);
    record.Y = ToPageY(p.y);
    Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&record));
}

BOOL CMenuDesignerWnd::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                                     int reserved)
{
    // FALSE marks a message as not handled, and in this case the result is left untouched.
    if (reserved)
        return FALSE;
    *result = 0;
    switch (message) {
    case WM_CREATE:
        m_tooltip =
            CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, 0x80000003, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (m_tooltip) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_CENTERTIP | TTF_SUBCLASS | TTF_TRANSPARENT;
            tool.hwnd = window;
            tool.lpszText = const_cast<LPWSTR>(u"");
            SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        return TRUE;
    case WM_SIZE:
        LayoutDisplay();
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region. Without it Windows would go on sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        Paint(dc);
        EndPaint(window, &paint);
        return TRUE;
    }
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return TRUE;
    case WM_KEYUP:
        OnKeyUp(wParam);
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        OnLeftDown(PointOf(lParam), wParam);
        return TRUE;
    case WM_LBUTTONUP:
        OnLeftUp(PointOf(lParam));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(PointOf(lParam));
        return TRUE;
    case WM_RBUTTONDOWN:
        OnRightDown(PointOf(lParam));
        return TRUE;
    case kDragEnter:
    case kDragOver:
        *result = 4096;
        return TRUE;
    case kDragQuery:
        *result = 8192;
        return TRUE;
    case kDragDrop: {
        POINT cursor{};
        // lParam carries the drag record here, not a position, so the drop point is taken from the
        // cursor.
        GetCursorPos(&cursor);
        ScreenToClient(window, &cursor);
        Drop(cursor, reinterpret_cast<const uint8_t*>(lParam));
        *result = 8192;
        return TRUE;
    }
    case WM_MENUTEXT_COMMIT:
        // The editor may already have been committed by a mouse press before this message arrives.
        if (m_editor)
            CommitText(m_editor->Text());
        return TRUE;
    default:
        return FALSE;
    }
}
