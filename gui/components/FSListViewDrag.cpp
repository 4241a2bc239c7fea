// Dragging over and out of the list view: the drop index and insert mark, the drag images, the drop highlight
// and automatic scrolling near the edges.
#include <gui/components/FSComCtrls.h>

#include <gui/components/FSCommon.h>

#include <platform/gdi/Gdi.h>
#include <platform/win32/Input.h>

#include <algorithm>

namespace {

// Turns pointer positions during a drag into a drop index, an insert mark, a highlighted drop
// target and automatic scrolling. DragOver stores the scroll step in m_autoScroll and starts or
// stops the timer; the window's timer handling scrolls by that stored step, so scrolling goes on
// while the pointer rests. The mark is either the control's own or a caret with a drawn bitmap,
// and both record their place in m_insertMarkIndex. The highlight is not cached here: DropTarget
// asks the control for it each time.
constexpr UINT kScrollTickMs = 25;
constexpr int kScrollZone = 40;

} // namespace

// Gives -1 when there is no window, nothing is hit or the index lies beyond the items. After is
// meaningful only together with a valid index: it says on which side of that item the drop falls.
int TFSCustomListView::GetDropIndex(int X, int Y, bool& After)
{
    After = false;
    if (!HandleAllocated())
        return -1;
    const HWND hwnd = Handle();
    int index = -1;
    if (!m_groupView) {
        const POINT point{X, Y};
        LVINSERTMARK mark{sizeof(LVINSERTMARK), 0, -1, 0};
        if (!SendMessageW(hwnd, LVM_INSERTMARKHITTEST, reinterpret_cast<WPARAM>(&point),
                          reinterpret_cast<LPARAM>(&mark)))
            return -1;
        index = mark.iItem;
        After = (mark.dwFlags & LVIM_AFTER) != 0;
    } else {
        TFSListItem* under = GetItemAt(X, Y);
        const int under_index = under ? under->Index() : -1;
        TFSListItem* nearest = GetNearestItem(TPoint(X, Y), TSearchDirection::sdAll);
        const int nearest_index = nearest ? nearest->Index() : -1;
        // The nearest item wins when nothing lies under the point or when it comes earlier in the
        // list. With 5 under the point and 3 nearest the answer is 3, after it; with 3 under and 5
        // nearest it is 3, before it.
        if (nearest_index >= 0 && (under_index < 0 || under_index > nearest_index)) {
            index = nearest_index;
            After = true;
        } else {
            index = under_index;
        }
    }
    return index >= m_items->Count() ? -1 : index;
}

// The picture is 8 pixels thick and `length` long: a length of 100 gives 100 by 8 for iaLeft and 8
// by 100 otherwise.
CaretPicture InsertCaretPicture(TIconArrangement arrangement, int length)
{
    constexpr uint32_t kCyan = 0xFF00FFFFu;
    CaretPicture picture;
    const bool across = arrangement == iaLeft;
    picture.width = across ? length : 8;
    picture.height = across ? 8 : length;
    // A negative length gives a negative product, which must not turn into a huge unsigned size.
    picture.pixels.assign(size_t(std::max(picture.width * picture.height, 0)), 0);
    // Along the flow `a`, across it `b` (0..7).
    const auto set = [&](int a, int b) {
        const int x = across ? a : b;
        const int y = across ? b : a;
        // Points outside the picture are dropped. The loops below rely on this: with i = 0 the
        // caps reach b = 8, and a short length puts cap points beyond either end.
        if (x >= 0 && x < picture.width && y >= 0 && y < picture.height)
            picture.pixels[size_t(y * picture.width + x)] = kCyan;
    };
    // Both ends taper inwards over three steps, covering b from 0, 1 and 2, and meet the two-pixel
    // stem that starts at a = 3.
    for (int i = 0; i < 3; ++i) {
        for (int b = i; b <= 8 - i; ++b) {
            set(i, b);
            set(length - 1 - i, b);
        }
    }
    for (int a = 3; a < length - 3; ++a) {
        set(a, 3);
        set(a, 4);
    }
    return picture;
}

void TFSCustomListView::ShowInsertMark(int Index, DWORD Flags)
{
    if (!HandleAllocated())
        return;
    const HWND hwnd = Handle();
    // The control's own mark serves only outside group view and when CaretInsertMark is off; here
    // an Index of -1 takes the mark away.
    if (!m_groupView && !CaretInsertMark) {
        LVINSERTMARK mark{sizeof(LVINSERTMARK), Flags, Index, 0};
        SendMessageW(hwnd, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
        m_insertMarkIndex = Index;
        return;
    }
    if (Index < 0) {
        hideCaretMark();
        return;
    }
    const bool left = Arrangement() == iaLeft;
    // The caret is made once and then only moved. Its length comes from item 0 and stays until
    // hideCaretMark destroys it.
    if (!m_caretMade) {
        // LVM_GETITEMRECT reads the wanted kind of rectangle from `left` before it overwrites the
        // structure.
        RECT first{LVIR_SELECTBOUNDS, 0, 0, 0};
        SendMessageW(hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        const CaretPicture picture =
            InsertCaretPicture(Arrangement(), left ? first.right - first.left : first.bottom - first.top);
        m_caretBitmap = CreateBitmap(picture.width, picture.height, 1, 32, picture.pixels.data());
        CreateCaret(hwnd, m_caretBitmap, 0, 0);
        m_caretMade = true;
    }
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(hwnd, LVM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&bounds));
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT at{};
    if (!(Flags & LVIM_AFTER)) {
        // The mark stands 5 pixels before the item unless that would leave the client area: a top
        // of 20 gives 15, a top of 3 stays 3.
        at = left ? POINT{bounds.left, bounds.top >= 5 ? bounds.top - 5 : bounds.top}
                  : POINT{bounds.left >= 5 ? bounds.left - 5 : bounds.left, bounds.top};
    } else if (left) {
        at = bounds.bottom + 5 < client.bottom ? POINT{bounds.left, bounds.bottom + 5}
                                               : POINT{bounds.left, bounds.bottom};
    } else {
        at = bounds.right + 5 < client.right ? POINT{bounds.right + 5, bounds.top} : POINT{bounds.right, bounds.top};
    }
    const bool moved = Index != m_insertMarkIndex;
    // The caret is hidden at its old place before it moves to another item, and the window is
    // repainted at once afterwards.
    if (moved)
        HideCaret(hwnd);
    SetCaretPos(at.x, at.y);
    ShowCaret(hwnd);
    m_insertMarkIndex = Index;
    if (moved)
        UpdateWindow(hwnd);
}

void TFSCustomListView::hideCaretMark()
{
    // The index is reset even when no caret exists, so a later ShowInsertMark counts as a move.
    m_insertMarkIndex = -1;
    if (!m_caretMade || !HandleAllocated())
        return;
    HideCaret(Handle());
    DestroyCaret();
    m_caretMade = false;
    UpdateWindow(Handle());
}

TDragImageList* TFSCustomListView::GetDragImages()
{
    return GetSelCount() == 1 ? m_dragImages.get() : nullptr;
}

// The step grows with the depth inside the edge zone, and its sign gives the direction. In a view
// 300 high, Y = 10 gives -30 and Y = 290 gives 30, while Y = 40 to 260 gives no scrolling. Without
// a scroll bar along the flow the step is zero.
TPoint TFSCustomListView::AutoScrollStep(int X, int Y)
{
    if (!HandleAllocated())
        return TPoint(0, 0);
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    RECT client{};
    GetClientRect(Handle(), &client);
    if (Arrangement() == iaTop && (style & WS_VSCROLL)) {
        if (Y < kScrollZone)
            return TPoint(0, Y - kScrollZone);
        if (Y > client.bottom - kScrollZone)
            return TPoint(0, Y - client.bottom + kScrollZone);
    }
    if (Arrangement() == iaLeft && (style & WS_HSCROLL)) {
        if (X < kScrollZone)
            return TPoint(X - kScrollZone, 0);
        if (X > client.right - kScrollZone)
            return TPoint(X - client.right + kScrollZone, 0);
    }
    return TPoint(0, 0);
}

TFSListItem* TFSCustomListView::DropTarget()
{
    if (!HandleAllocated())
        return nullptr;
    const int index = int(SendMessageW(Handle(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_ALL | LVNI_DROPHILITED));
    return index >= 0 && index < m_items->Count() ? m_items->Item(index) : nullptr;
}

void TFSCustomListView::SetDropTarget(TFSListItem* item)
{
    if (!HandleAllocated())
        return;
    if (item) {
        item->SetState(isDropHilited, true);
    } else if (TFSListItem* current = DropTarget()) {
        current->SetState(isDropHilited, false);
    }
}

void TFSCustomListView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    TCustomMultiSelectListControl::DragOver(Source, X, Y, State, Accept);
    // Leaving the view forces a zero step, whatever the last position was, and so ends the
    // scrolling below.
    m_autoScroll = State == dsDragLeave ? TPoint(0, 0) : AutoScrollStep(X, Y);
    if (m_autoScroll.X == 0 && m_autoScroll.Y == 0) {
        stopAutoScroll();
        return;
    }
    // A running timer is kept; further moves only change the step it will use.
    if (!m_scrollTimer)
        m_scrollTimer = SetTimer(Handle(), kScrollTimer, kScrollTickMs, nullptr) != 0;
}

void TFSCustomListView::dragMessage(TDragMessage message, const TDragRec& drag, bool accepted)
{
    if (!HandleAllocated())
        return;
    // The drag image floats over the view: hidden while the highlight changes, so that no trace of it is
    // painted into the items.
    TDragImageList* images = drag.Source ? drag.Source->GetDragImages() : nullptr;
    const auto with_image_hidden = [&](const std::function<void()>& change) {
        if (images)
            images->HideDragImage();
        change();
        if (images)
            images->ShowDragImage();
    };
    switch (message) {
    case dmDragEnter:
    case dmDragLeave:
        with_image_hidden([&] {
            SetDropTarget(nullptr);
            Update();
        });
        break;
    case dmDragMove: {
        TFSListItem* under = GetItemAt(drag.Pos.X, drag.Pos.Y);
        TFSListItem* target = accepted ? under : nullptr;
        TFSListItem* current = DropTarget();
        // An unchanged target needs no repaint, so the drag image is not hidden and shown on every
        // mouse move.
        if (target == current)
            break;
        with_image_hidden([&] {
            if (current)
                current->SetState(isDropHilited, false);
            if (target)
                target->SetState(isDropHilited, true);
            Update();
        });
        break;
    }
    default:
        break;
    }
}

void TFSCustomListView::stopAutoScroll()
{
    if (m_scrollTimer && HandleAllocated())
        KillTimer(Handle(), kScrollTimer);
    // The flag is cleared even when the window is gone, so that the next drag can start a new
    // timer.
    m_scrollTimer = false;
}

void TFSCustomListView::DoEndDrag(TObject* Target, int X, int Y)
{
    TCustomMultiSelectListControl::DoEndDrag(Target, X, Y);
    stopAutoScroll();
}

void TFSCustomListView::DoStartDrag()
{
    RegisterCursors();
    // The cursor is chosen by the selection at the start of the drag: two or more items take
    // crDragMulti, none or one takes crDrag.
    SetDragCursor(GetSelCount() >= 2 ? crDragMulti : crDrag);
    TCustomMultiSelectListControl::DoStartDrag();
}
