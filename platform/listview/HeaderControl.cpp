// The "SysHeader32" class (see Header.h).
#include <platform/listview/ListViewInternal.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/ControlStateInternal.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace listview {

namespace {

// Reach in pixels on both sides of a divider, ends included: a right edge at 100 answers for x
// from 96 to 104.
constexpr int kDividerZone = 4;

// One column, stored at its item index. Its place on screen is not kept here but in Header::order,
// so moving a button leaves item indices alone.
struct HeaderItem {
    std::u16string text;
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = -1;
};

// State of one header window. `order` holds each item index exactly once; insert, delete, move and
// set-order keep it so, and the drawing and hit-testing code indexes `items` through it without
// checks. A press fills either `tracking` or `pressedItem`, mouse moves act on whichever is set,
// and the release or a lost capture puts both back to -1.
struct Header {
    HWND hwnd = nullptr;
    std::vector<HeaderItem> items;
    std::vector<int> order; // item index at each display place
    // The handle from WM_SETFONT, kept as given and not deleted here; null makes Paint use the
    // stock GUI font.
    HFONT font = nullptr;
    // A divider being dragged, a button held, a button being dragged to another place.
    int tracking = -1;
    // Left edge of the tracked column, taken at the press; the new width is the mouse x minus
    // this.
    int trackLeft = 0;
    int pressedItem = -1;
    // Set once the parent has agreed to HDN_BEGINDRAG; until then a held button still counts as a
    // click.
    bool dragging = false;
    POINT pressAt{0, 0};

    int count() const { return static_cast<int>(items.size()); }
};

ControlStates<Header>& Headers()
{
    // Allocated once and never deleted, so no static destructor can take the table away from
    // windows that still get messages at exit.
    static auto* headers = new ControlStates<Header>;
    return *headers;
}

// Finds an item's rectangle in client coordinates by adding up the widths displayed before it.
// With order {2, 0, 1} and widths 50, 60, 70 for items 0, 1, 2, item 0 spans 70 to 120. An index
// missing from the order gives an empty rectangle.
RECT ItemBox(const Header& header, int index)
{
    RECT client{};
    GetClientRect(header.hwnd, &client);
    int x = 0;
    for (int at : header.order) {
        const int width = header.items[size_t(at)].width;
        if (at == index)
            return RECT{x, 0, x + width, client.bottom};
        x += width;
    }
    return RECT{0, 0, 0, 0};
}

// Sends WM_NOTIFY synchronously, so the records may live on the caller's stack and the parent may
// change `item` in place before the caller reads it back. Without a parent the answer is 0, which
// the callers take as consent.
LRESULT NotifyHeader(Header& header, UINT code, int index, HDITEMW* item)
{
    NMHEADERW notice{};
    notice.hdr.hwndFrom = header.hwnd;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(header.hwnd, GWLP_ID));
    notice.hdr.code = code;
    notice.iItem = index;
    notice.pitem = item;
    const HWND parent = GetParent(header.hwnd);
    return parent ? SendMessageW(parent, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice)) : 0;
}

// The item whose right divider lies near x (-1 none), searching from the last so that a zero-width column
// can be widened again.
int DividerAt(const Header& header, int x)
{
    // With widths 100 and 0 both right edges lie at 100; walking backwards picks the zero-width
    // column, while a forward walk would stop at the first one.
    for (auto place = header.order.rbegin(); place != header.order.rend(); ++place) {
        const RECT box = ItemBox(header, *place);
        if (std::abs(x - box.right) <= kDividerZone)
            return *place;
    }
    return -1;
}

// PtInRect leaves out the right and bottom edges, so neighbouring buttons do not both claim a
// point and a zero-width column is not hit.
int ItemAt(const Header& header, POINT point)
{
    for (int index : header.order) {
        const RECT box = ItemBox(header, index);
        if (PtInRect(&box, point))
            return index;
    }
    return -1;
}

// The display place a button dropped at x takes.
int PlaceAt(const Header& header, int x)
{
    int left = 0;
    for (size_t place = 0; place < header.order.size(); ++place) {
        const int width = header.items[size_t(header.order[place])].width;
        // The middle of each button decides. For widths 100, 60 and 80 the middles are 50, 130 and
        // 200: x = 120 gives place 1, and x = 210 passes them all and gives the last place, 2.
        if (x < left + width / 2)
            return static_cast<int>(place);
        left += width;
    }
    return std::max(header.count() - 1, 0);
}

// Changes a width with the parent's consent: HDN_ITEMCHANGINGW goes out first and a non-zero
// answer leaves the item as it was. HDN_ITEMCHANGEDW follows only after the width is stored, so a
// parent that queries the header then sees the new value.
void SetWidth(Header& header, int index, int width)
{
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = std::max(width, 0);
    if (NotifyHeader(header, HDN_ITEMCHANGINGW, index, &item))
        return;
    // Read from the record rather than the argument, so a width the parent wrote there during
    // HDN_ITEMCHANGINGW is the one stored.
    header.items[size_t(index)].width = item.cxy;
    InvalidateRect(header.hwnd, nullptr, FALSE);
    NotifyHeader(header, HDN_ITEMCHANGEDW, index, &item);
}

void Paint(Header& header)
{
    PAINTSTRUCT paint{};
    const HDC hdc = BeginPaint(header.hwnd, &paint);
    RECT client{};
    GetClientRect(header.hwnd, &client);
    // Covers the whole client area, which is why WM_ERASEBKGND can report the background as done
    // without drawing.
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(hdc, header.font ? static_cast<HGDIOBJ>(header.font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    int right = 0;
    for (int index : header.order) {
        RECT box = ItemBox(header, index);
        // Taken before the zero-width test, so that `right` ends as the edge of the last column
        // even when that column is hidden.
        right = box.right;
        if (box.right <= box.left)
            continue;
        // A button is drawn sunken only while it may still become a click; once a drag begins it
        // is raised again.
        const bool pressed = index == header.pressedItem && !header.dragging;
        DrawEdge(hdc, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
        const HeaderItem& item = header.items[size_t(index)];
        RECT text{box.left + 6, box.top + 2, box.right - 6, box.bottom - 2};
        if (pressed)
            OffsetRect(&text, 1, 1);
        const int justify = item.fmt & HDF_JUSTIFYMASK;
        DrawTextW(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                      (justify == HDF_RIGHT    ? DT_RIGHT
                       : justify == HDF_CENTER ? DT_CENTER
                                               : DT_LEFT));
    }
    // The space past the last column is drawn as one blank button, so the bar looks continuous.
    if (right < client.right) {
        RECT rest{right, 0, client.right, client.bottom};
        DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    EndPaint(header.hwnd, &paint);
}

// Copies just the fields named in the mask, so the same code fills a new item and updates an old
// one. The text is copied into the item's own string. HDI_ORDER is left to the callers, because
// the place belongs to the header and not to the item.
void TakeItem(HeaderItem& item, const HDITEMW& source)
{
    if (source.mask & HDI_WIDTH)
        item.width = std::max(source.cxy, 0);
    if ((source.mask & HDI_TEXT) && source.pszText)
        item.text = source.pszText;
    if (source.mask & HDI_FORMAT)
        item.fmt = source.fmt;
    if (source.mask & HDI_LPARAM)
        item.param = source.lParam;
    if (source.mask & HDI_IMAGE)
        item.image = source.iImage;
}

// The place counts after the item has been taken out, so it is the item's final place: moving item
// 0 to place 2 in {0, 1, 2, 3} leaves {1, 2, 3} and then gives {1, 2, 0, 3}. Places out of range
// go to the nearest end.
void MoveToPlace(Header& header, int index, int place)
{
    auto found = std::find(header.order.begin(), header.order.end(), index);
    if (found == header.order.end())
        return;
    header.order.erase(found);
    place = std::clamp(place, 0, static_cast<int>(header.order.size()));
    header.order.insert(header.order.begin() + place, index);
}

// One handler per message; HeaderMessage's `switch` only routes. Messages the header does not answer go on to
// DefWindowProcW unchanged.

// HDM_ messages carry an item index or a count in wParam.
int IndexOf(WPARAM wParam)
{
    // Going through the signed type keeps a -1 sent in wParam negative, so the range checks can
    // reject it.
    return static_cast<int>(static_cast<LONG_PTR>(wParam));
}

bool Valid(const Header& header, int index)
{
    return index >= 0 && index < header.count();
}

LRESULT OnSetFont(Header& header, WPARAM wParam)
{
    header.font = reinterpret_cast<HFONT>(wParam);
    InvalidateRect(header.hwnd, nullptr, FALSE);
    return 0;
}

// Inserts before `index`, or at the end when it is too large, and returns the index actually used.
// Without HDI_ORDER the display place equals that index.
LRESULT OnInsertItem(Header& header, int index, const HDITEMW* source)
{
    if (!source || index < 0)
        return -1;
    const int at = std::min(index, header.count());
    HeaderItem item;
    TakeItem(item, *source);
    header.items.insert(header.items.begin() + at, item);
    // Items from `at` on have moved up by one, so their entries must follow before the new one
    // goes in. Inserting at 1 turns {2, 0, 1} into {3, 0, 2}, and then, at place 1, into {3, 1, 0,
    // 2}.
    for (int& entry : header.order) {
        if (entry >= at)
            ++entry;
    }
    const int place = (source->mask & HDI_ORDER) ? std::clamp(source->iOrder, 0, header.count() - 1) : at;
    header.order.insert(header.order.begin() + std::min(place, static_cast<int>(header.order.size())), at);
    InvalidateRect(header.hwnd, nullptr, FALSE);
    return at;
}

LRESULT OnDeleteItem(Header& header, int index)
{
    if (!Valid(header, index))
        return FALSE;
    header.items.erase(header.items.begin() + index);
    // The search must use the old numbering, so it comes before the renumbering. Deleting item 0
    // from {2, 0, 1} leaves {2, 1}, which the loop turns into {1, 0}.
    header.order.erase(std::find(header.order.begin(), header.order.end(), index));
    for (int& entry : header.order) {
        if (entry > index)
            --entry;
    }
    InvalidateRect(header.hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnGetItem(const Header& header, int index, HDITEMW* item)
{
    if (!item || !Valid(header, index))
        return FALSE;
    const HeaderItem& stored = header.items[size_t(index)];
    if (item->mask & HDI_WIDTH)
        item->cxy = stored.width;
    // cchTextMax counts the terminator, so a size of 4 returns "Wid" for "Width". The test for a
    // positive size keeps the subtraction from going negative and turning into a huge size_t.
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
        const size_t count = std::min(stored.text.size(), size_t(item->cchTextMax - 1));
        std::copy_n(stored.text.begin(), count, item->pszText);
        item->pszText[count] = 0;
    }
    if (item->mask & HDI_FORMAT)
        item->fmt = stored.fmt;
    if (item->mask & HDI_LPARAM)
        item->lParam = stored.param;
    if (item->mask & HDI_IMAGE)
        item->iImage = stored.image;
    if (item->mask & HDI_ORDER)
        item->iOrder =
            static_cast<int>(std::find(header.order.begin(), header.order.end(), index) - header.order.begin());
    return TRUE;
}

// Content is updated by mask first, then the place if HDI_ORDER asks for it; the item's index does
// not change.
LRESULT OnSetItem(Header& header, int index, const HDITEMW* source)
{
    if (!source || !Valid(header, index))
        return FALSE;
    TakeItem(header.items[size_t(index)], *source);
    if (source->mask & HDI_ORDER)
        MoveToPlace(header, index, source->iOrder);
    InvalidateRect(header.hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnGetItemRect(const Header& header, int index, RECT* rect)
{
    if (!rect || !Valid(header, index))
        return FALSE;
    *rect = ItemBox(header, index);
    return TRUE;
}

LRESULT OnHitTest(const Header& header, HDHITTESTINFO* hit)
{
    if (!hit)
        return -1;
    // Dividers come before buttons, because the zone overlaps the buttons on both sides and would
    // otherwise be reachable only where no button lies.
    const int divider = DividerAt(header, hit->pt.x);
    hit->iItem = divider >= 0 ? divider : ItemAt(header, hit->pt);
    hit->flags = divider >= 0 ? HHT_ONDIVIDER : hit->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
    return hit->iItem;
}

// The header takes the top of the rectangle, one line of its font high.
LRESULT OnLayout(const Header& header, HDLAYOUT* layout)
{
    if (!layout || !layout->prc || !layout->pwpos)
        return FALSE;
    const int height = FontHeight(header.font) + 6;
    *layout->pwpos = WINDOWPOS{
        header.hwnd, nullptr, layout->prc->left, layout->prc->top, layout->prc->right - layout->prc->left, height, 0};
    // What remains of the rectangle is the caller's room below the header: with a height of 19, a
    // top of 0 becomes 19.
    layout->prc->top += height;
    return TRUE;
}

LRESULT OnOrderToIndex(const Header& header, int place)
{
    // A place out of range comes back unchanged instead of as an error value.
    return place >= 0 && place < static_cast<int>(header.order.size()) ? header.order[size_t(place)] : place;
}

LRESULT OnGetOrderArray(const Header& header, WPARAM count, int* order)
{
    // The count must match exactly, since the copy writes one int per item into the caller's
    // array.
    if (!order || count != header.order.size())
        return FALSE;
    std::copy(header.order.begin(), header.order.end(), order);
    return TRUE;
}

// Only a permutation of the items stands as a new order.
LRESULT OnSetOrderArray(Header& header, WPARAM count, const int* order)
{
    if (!order || count != header.order.size())
        return FALSE;
    std::vector<int> wanted(order, order + count);
    // Sorted, a valid order must read 0, 1, 2 and so on: {2, 0, 1} passes, {0, 0, 2} does not. A
    // repeated or foreign index would break the lookups that use `order` unchecked.
    std::vector<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> every(count);
    std::iota(every.begin(), every.end(), 0);
    if (sorted != every)
        return FALSE;
    header.order = wanted;
    InvalidateRect(header.hwnd, nullptr, FALSE);
    return TRUE;
}

// On a divider the press starts a track the parent may refuse; on a button it waits for the release or a drag.
LRESULT OnLeftButtonDown(Header& header, POINT point)
{
    const HWND hwnd = header.hwnd;
    const int divider = DividerAt(header, point.x);
    if (divider >= 0) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = header.items[size_t(divider)].width;
        // Asked before any state or capture is set, so a refusal leaves nothing to undo.
        if (NotifyHeader(header, HDN_BEGINTRACKW, divider, &item))
            return 0;
        header.tracking = divider;
        header.trackLeft = ItemBox(header, divider).left;
        // With the capture, moves and the release arrive even when the mouse leaves the narrow
        // bar.
        SetCapture(hwnd);
        return 0;
    }
    header.pressedItem = ItemAt(header, point);
    header.pressAt = point;
    header.dragging = false;
    // A press on the empty space past the last column takes no capture, and its release sends no
    // click.
    if (header.pressedItem >= 0) {
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return 0;
}

// The second press of a double-click comes here instead of to OnLeftButtonDown, so it starts
// neither a track nor a press, and the release after it sends no second HDN_ITEMCLICKW.
LRESULT OnLeftButtonDoubleClick(Header& header, POINT point)
{
    const int divider = DividerAt(header, point.x);
    if (divider >= 0)
        NotifyHeader(header, HDN_DIVIDERDBLCLICKW, divider, nullptr);
    return 0;
}

LRESULT OnMouseMove(Header& header, POINT point)
{
    const HWND hwnd = header.hwnd;
    if (header.tracking >= 0) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        // With the left edge at 100, x = 180 asks for 80, and x = 90 is held at 0.
        item.cxy = std::max<int>(point.x - header.trackLeft, 0);
        if (NotifyHeader(header, HDN_TRACKW, header.tracking, &item))
            return 0;
        // Only HDS_FULLDRAG resizes the column during the move; without it the parent just hears
        // HDN_TRACKW and the width changes on release.
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & HDS_FULLDRAG)
            SetWidth(header, header.tracking, item.cxy);
        return 0;
    }
    // Only horizontal travel beyond the system drag distance starts a drag. If the parent refuses,
    // `dragging` stays false: the next move asks again, and a release on the same button still
    // counts as a click.
    if (header.pressedItem >= 0 && !header.dragging && (GetWindowLongPtrW(hwnd, GWL_STYLE) & HDS_DRAGDROP) &&
        (std::abs(point.x - header.pressAt.x) > GetSystemMetrics(SM_CXDRAG))) {
        HDITEMW item{};
        if (!NotifyHeader(header, HDN_BEGINDRAG, header.pressedItem, &item)) {
            header.dragging = true;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
    }
    return 0;
}

LRESULT OnRightButtonUp(Header& header)
{
    // The notice carries no point: the receiver asks where the cursor is.
    NotifyHeader(header, NM_RCLICK, -1, nullptr);
    return 0;
}

// The release ends a track, a drag to another place, or a click on a button.
LRESULT OnLeftButtonUp(Header& header, POINT point)
{
    const HWND hwnd = header.hwnd;
    if (header.tracking >= 0) {
        // Copied and cleared first, because ReleaseCapture brings WM_CAPTURECHANGED, whose handler
        // resets `tracking` before the notices below need the index.
        const int tracked = header.tracking;
        header.tracking = -1;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = std::max<int>(point.x - header.trackLeft, 0);
        NotifyHeader(header, HDN_ENDTRACKW, tracked, &item);
        SetWidth(header, tracked, item.cxy);
        return 0;
    }
    // Local copies, since the fields are cleared here and again by OnCaptureChanged while the
    // capture is let go.
    const int pressed = header.pressedItem;
    const bool dragged = header.dragging;
    header.pressedItem = -1;
    header.dragging = false;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (pressed >= 0 && dragged) {
        HDITEMW item{};
        item.mask = HDI_ORDER;
        item.iOrder = PlaceAt(header, point.x);
        if (!NotifyHeader(header, HDN_ENDDRAG, pressed, &item)) {
            // Uses the place as it stands after HDN_ENDDRAG, so a parent may answer 0 and still
            // write a different iOrder.
            MoveToPlace(header, pressed, item.iOrder);
            HDITEMW changed{};
            changed.mask = HDI_ORDER;
            changed.iOrder = item.iOrder;
            NotifyHeader(header, HDN_ITEMCHANGEDW, pressed, &changed);
        }
    }
    // A drag lets the capture go only once its new order stands: whoever watches the capture reads it then.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (pressed < 0 || dragged)
        return 0;
    // A click needs the release on the button that was pressed, and HDS_BUTTONS. The notice goes
    // out after the capture is released, so the parent's handler does not run with the mouse still
    // held.
    if (ItemAt(header, point) == pressed && (GetWindowLongPtrW(hwnd, GWL_STYLE) & HDS_BUTTONS))
        NotifyHeader(header, HDN_ITEMCLICKW, pressed, nullptr);
    return 0;
}

// Losing the capture drops a track, a press and a drag alike.
void OnCaptureChanged(Header& header)
{
    header.tracking = -1;
    header.pressedItem = -1;
    header.dragging = false;
    // After a completed drag this also redraws the buttons in their new order, as the capture is
    // released after the move.
    InvalidateRect(header.hwnd, nullptr, FALSE);
}

LRESULT HeaderMessage(Header& header, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Decoded for every message but meaningful only for the mouse ones. The macros keep the sign,
    // so a captured mouse left of the window gives a negative x.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint(header);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        return OnSetFont(header, wParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(header.font);
    case HDM_GETITEMCOUNT:
        return header.count();
    case HDM_INSERTITEMW:
        return OnInsertItem(header, IndexOf(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM:
        return OnDeleteItem(header, IndexOf(wParam));
    case HDM_GETITEMW:
        return OnGetItem(header, IndexOf(wParam), reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW:
        return OnSetItem(header, IndexOf(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_GETITEMRECT:
        return OnGetItemRect(header, IndexOf(wParam), reinterpret_cast<RECT*>(lParam));
    case HDM_HITTEST:
        return OnHitTest(header, reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_LAYOUT:
        return OnLayout(header, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_ORDERTOINDEX:
        return OnOrderToIndex(header, IndexOf(wParam));
    case HDM_GETORDERARRAY:
        return OnGetOrderArray(header, wParam, reinterpret_cast<int*>(lParam));
    case HDM_SETORDERARRAY:
        return OnSetOrderArray(header, wParam, reinterpret_cast<const int*>(lParam));
    case WM_LBUTTONDOWN:
        return OnLeftButtonDown(header, point);
    case WM_LBUTTONDBLCLK:
        return OnLeftButtonDoubleClick(header, point);
    case WM_MOUSEMOVE:
        return OnMouseMove(header, point);
    case WM_RBUTTONUP:
        return OnRightButtonUp(header);
    case WM_LBUTTONUP:
        return OnLeftButtonUp(header, point);
    case WM_CAPTURECHANGED:
        OnCaptureChanged(header);
        return DefWindowProcW(header.hwnd, message, wParam, lParam);
    default:
        return DefWindowProcW(header.hwnd, message, wParam, lParam);
    }
}

// Ties the state to the window's life: created on WM_NCCREATE, removed on WM_NCDESTROY. A message
// outside that span finds no state and gets default handling.
LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto header = std::make_unique<Header>();
        header->hwnd = hwnd;
        Headers().add(hwnd, std::move(header));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    Header* header = Headers().find(hwnd);
    if (message == WM_NCDESTROY) {
        // This ends the Header's life in the table, so `header` must not be used past this point.
        Headers().remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (!header)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return HeaderMessage(*header, message, wParam, lParam);
}

} // namespace

void RegisterHeaderClass()
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // Without CS_DBLCLKS the window would get a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK,
    // and HDN_DIVIDERDBLCLICKW would not be sent.
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = HeaderProc;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = WC_HEADERW;
    RegisterClassExW(&window_class);
}

} // namespace listview
