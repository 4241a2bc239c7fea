// The list view's messages: the control's notifications, the header's and the label edit's window procedures
// hooked in front of their own, and the view's own message handling.
#include <gui/components/FSComCtrls.h>

#include <platform/vcl/Colors.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/THintWindow.h>
#include <platform/win32/Input.h>
#include <platform/win32/Numeric.h>

#include <algorithm>

// Connects the native list view to the control's methods and events. Notifications sent back to
// the view go through Dispatch to notify, those of its header go to headerNotify, and the window
// procedures of the header and the label edit are replaced so that messages are seen before the
// originals get them. Dragging a column takes two steps: headerNotify only sets
// m_columnsReordering, and HeaderProc applies the order when the capture changes. WndProc runs
// ahead of Dispatch and decides when a mouse press may start a drag. m_clickSeen links the press,
// the control's click notification and MouseUp.
LRESULT TFSCustomListView::notify(NMHDR* header)
{
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return customDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case LVN_ITEMCHANGING: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // The comparison is exact, so a change with several bits set is reported as ctState.
        const int what = change->uChanged == LVIF_TEXT ? ctText : change->uChanged == LVIF_IMAGE ? ctImage : ctState;
        // The control reads TRUE as a refusal, hence the reversal of CanChange's result.
        return CanChange(TFSListItem::FromParam(change->lParam), what) ? FALSE : TRUE;
    }
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        TFSListItem* item = TFSListItem::FromParam(change->lParam);
        const int what = change->uChanged == LVIF_TEXT ? ctText : change->uChanged == LVIF_IMAGE ? ctImage : ctState;
        Change(item, what);
        // The exclusive or leaves only the bits that differ, so gaining or losing the focus alone
        // does not raise OnSelectItem.
        if (OnSelectItem && change->uChanged == LVIF_STATE && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            OnSelectItem(this, item, (change->uNewState & LVIS_SELECTED) != 0);
        if (Action() && !ComponentState().Contains(csDesigning))
            ActionLink()->Execute(this);
        return 0;
    }
    case LVN_INSERTITEM:
        InsertItem(TFSListItem::FromParam(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
        return 0;
    case LVN_DELETEITEM:
        Delete(TFSListItem::FromParam(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
        return 0;
    case LVN_DELETEALLITEMS:
        // The loop runs from the end, so removing an entry does not shift those still to be
        // visited.
        for (int i = m_items->Count() - 1; i >= 0; --i)
            Delete(m_items->Item(i));
        // TRUE keeps the control from sending LVN_DELETEITEM for each item as well, which would
        // run Delete twice.
        return TRUE;
    case LVN_BEGINLABELEDITW: {
        const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        if (!CanEdit(TFSListItem::FromParam(info->item.lParam)))
            return TRUE;
        // The edit control already exists at this notification, so its window procedure can be
        // replaced before the user types.
        hookEdit();
        return FALSE;
    }
    case LVN_ENDLABELEDITW: {
        const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        // The text is null when the user cancelled the edit. The answer of 0 keeps the control
        // from storing the text itself, so accepting it is left to Edit.
        if (info->item.pszText && info->item.iItem >= 0)
            Edit(info->item);
        return 0;
    }
    case LVN_COLUMNCLICK: {
        const int tag = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        // The number in the notification is matched with the column's m_orderTag, not with its
        // place in the collection.
        for (int i = 0; i < m_columns->Count(); ++i) {
            if (m_columns->Items(i)->m_orderTag == tag && OnColumnClick)
                OnColumnClick(this, m_columns->Items(i));
        }
        return 0;
    }
    case LVN_GETINFOTIPW:
        // The text comes through CM_HINTSHOW, when the application shows the hint for this control.
        if (OnInfoTip && Application) {
            Application->CancelHint();
            Application->HintMouseMessage(this);
        }
        return 0;
    case NM_CLICK:
        m_clickSeen = true;
        return 0;
    case LVN_BEGINDRAG:
        m_beginDragIndex = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
        return 0;
    case LVN_GETDISPINFOW: {
        auto& asked = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        TFSListItem* item = TFSListItem::FromParam(asked.lParam);
        if (!item)
            return 0;
        if ((asked.mask & LVIF_TEXT) && asked.pszText && asked.cchTextMax > 0) {
            // Sub-item 0 is the caption and sub-item n is string n - 1; a sub-item beyond the
            // strings shows as empty text.
            const String text = asked.iSubItem == 0 ? item->Caption()
                                : asked.iSubItem - 1 < item->SubItems()->Count()
                                    ? item->SubItems()->Strings(asked.iSubItem - 1)
                                    : String();
            // One place is kept for the closing zero: a buffer of 260 takes at most 259
            // characters.
            const size_t count = std::min(text.size(), size_t(asked.cchTextMax - 1));
            std::copy_n(text.begin(), count, asked.pszText);
            asked.pszText[count] = 0;
        }
        if (asked.mask & LVIF_IMAGE) {
            if (asked.iSubItem == 0) {
                // GetImageIndex runs before ImageIndex is read, so an index set during that call
                // is the one shown.
                GetImageIndex(item);
                asked.iImage = item->ImageIndex();
                if (m_stateImages) {
                    // State images count from 1 and 0 means none, so StateIndex -1 clears the
                    // image and 2 becomes 3 in the mask bits. The other state bits are kept.
                    asked.state = (asked.state & ~LVIS_STATEIMAGEMASK) |
                                  INDEXTOSTATEIMAGEMASK(static_cast<UINT>(item->StateIndex() + 1));
                    asked.stateMask |= LVIS_STATEIMAGEMASK;
                }
            } else if (asked.iSubItem - 1 < item->SubItems()->Count()) {
                int image = item->SubItems()->ImageIndex(asked.iSubItem - 1);
                // The stored index is passed in as the starting value, so a handler that leaves it
                // alone keeps it.
                if (OnGetSubItemImage)
                    OnGetSubItemImage(this, item, asked.iSubItem - 1, image);
                asked.iImage = image;
            }
        }
        if (asked.mask & LVIF_INDENT)
            asked.iIndent = item->Indent();
        if (asked.mask & LVIF_GROUPID)
            asked.iGroupId = item->GroupID();
        return 0;
    }
    default:
        return 0;
    }
}

void TFSCustomListView::headerNotify(NMHDR* header)
{
    if (header->code == NM_RCLICK && m_header && header->hwndFrom == m_header) {
        // The header moves with the horizontal scroll, so its own coordinates are the columns'.
        POINT cursor{};
        GetCursorPos(&cursor);
        ::ScreenToClient(m_header, &cursor);
        HDHITTESTINFO hit{};
        hit.pt = cursor;
        const int index = int(SendMessageW(m_header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (index >= 0 && index < m_columns->Count())
            ColRightClick(m_columns->Items(index), TPoint(cursor.x, cursor.y));
        return;
    }
    if (header->code == HDN_ENDDRAG) {
        // Only noted here, as the header has not taken over the new order yet; HeaderProc calls
        // applyColumnOrder later.
        m_columnsReordering = true;
        return;
    }
    if (header->code == HDN_DIVIDERDBLCLICKW) {
        // The control fits the column to its widest text; the column keeps that width.
        const int index = reinterpret_cast<NMHEADERW*>(header)->iItem;
        if (index >= 0 && index < m_columns->Count()) {
            SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, WPARAM(index), LVSCW_AUTOSIZE);
            m_columns->Items(index)->m_width = int(SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, WPARAM(index), 0));
            if (IsCustomDrawn(dtControl, cdPrePaint))
                Invalidate();
        }
        return;
    }
    // The width is corrected inside the notification, so the control uses the limited value while
    // the user drags. With limits of 50 and 200, 30 becomes 50 and 260 becomes 200. A limit of 0
    // or less does not apply, and the maximum has the last word. Only the end of the drag stores
    // the width in the column.
    if (header->code == HDN_ENDTRACKW || header->code == HDN_TRACKW) {
        auto* notice = reinterpret_cast<NMHEADERW*>(header);
        if (notice->pitem && (notice->pitem->mask & HDI_WIDTH) && notice->iItem >= 0 &&
            notice->iItem < m_columns->Count()) {
            TFSListColumn* column = m_columns->Items(notice->iItem);
            int width = notice->pitem->cxy;
            if (column->m_minWidth > 0)
                width = std::max(width, column->m_minWidth);
            if (column->m_maxWidth > 0)
                width = std::min(width, column->m_maxWidth);
            notice->pitem->cxy = width;
            if (header->code == HDN_ENDTRACKW)
                column->m_width = width;
        }
    }
}

void TFSCustomListView::ColRightClick(TFSListColumn* Column, const TPoint& Point)
{
    if (OnColumnRightClick)
        OnColumnRightClick(this, Column, Point);
}

// The order array lists column tags by place: {2, 0, 1} puts the column tagged 2 first and the one
// tagged 0 second. Tags serve as indexes here, so they must be distinct and run from 0 to the
// count less one.
void TFSCustomListView::applyColumnOrder()
{
    // The header's new order gives the columns their new places in the collection.
    m_columnsReordering = false;
    std::vector<int> order(size_t(m_columns->Count()));
    SendMessageW(Handle(), LVM_GETCOLUMNORDERARRAY, WPARAM(order.size()), reinterpret_cast<LPARAM>(order.data()));
    // The columns are collected by tag before any of them moves, because SetIndex changes what
    // Items(i) returns.
    std::vector<TFSListColumn*> by_tag(order.size());
    for (int i = 0; i < m_columns->Count(); ++i)
        by_tag[size_t(m_columns->Items(i)->m_orderTag)] = m_columns->Items(i);
    m_columns->BeginUpdate();
    // Places are filled from the front, so each later move takes a column from behind and leaves
    // the settled ones alone.
    for (size_t place = 0; place < order.size(); ++place)
        by_tag[size_t(order[place])]->SetIndex(int(place));
    m_columns->EndUpdate();
    if (OnColumnDragged)
        OnColumnDragged(this);
}

void TFSCustomListView::hookHeader()
{
    const auto header = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    // Hooking the same header twice would store HeaderProc as its own predecessor and make it call
    // itself without end.
    if (!header || header == m_header)
        return;
    m_header = header;
    m_headerProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeaderProc)));
}

void TFSCustomListView::unhookHeader()
{
    // The header may have been destroyed already, so the window is checked before its procedure is
    // put back.
    if (m_header && IsWindow(m_header))
        SetWindowLongPtrW(m_header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_headerProc));
    m_header = nullptr;
    m_headerProc = nullptr;
}

LRESULT CALLBACK TFSCustomListView::HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The header is a child of the list view, so the view is found through the parent window.
    // Without a match the saved procedure is unknown and the default one answers.
    auto* view = dynamic_cast<TFSCustomListView*>(FindControl(GetParent(hwnd)));
    if (!view || view->m_header != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Copied before the switch, because WM_NCDESTROY clears m_headerProc through unhookHeader and
    // the message must still reach the original procedure.
    const WNDPROC own = view->m_headerProc;
    switch (message) {
    case WM_NCHITTEST:
        // At design time HTTRANSPARENT lets mouse messages pass through the header to the view
        // beneath it.
        if (view->ComponentState().Contains(csDesigning))
            return HTTRANSPARENT;
        break;
    case WM_CAPTURECHANGED:
        // The header lets the capture go once a dragged column stands in its new place.
        if (view->m_columnsReordering)
            view->applyColumnOrder();
        break;
    case WM_NCDESTROY:
        view->unhookHeader();
        break;
    default:
        break;
    }
    return CallWindowProcW(own, hwnd, message, wParam, lParam);
}

void TFSCustomListView::hookEdit()
{
    const auto edit = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETEDITCONTROL, 0, 0));
    if (!edit)
        return;
    m_edit = edit;
    m_editProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
}

LRESULT CALLBACK TFSCustomListView::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = dynamic_cast<TFSCustomListView*>(FindControl(GetParent(hwnd)));
    if (!view || view->m_edit != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC own = view->m_editProc;
    // The key handlers work on this copy of the message and can change WParam; a true result means
    // the key is used up and the edit never sees it.
    TMessage key{message, wParam, lParam, 0};
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (view->doKey(key, true))
            return 0;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (view->doKey(key, false))
            return 0;
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (view->doKeyPress(key))
            return 0;
        break;
    // These notifications, sent to the edit's window, are handed to the view, whose result goes
    // back to the sender.
    case CN_KEYDOWN:
    case CN_CHAR:
    case CN_SYSKEYDOWN:
    case CN_SYSCHAR:
        view->WndProc(key);
        return key.Result;
    case WM_NCDESTROY:
        // The original procedure is put back and the fields are cleared before the last message is
        // passed on, so the next label edit starts afresh.
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        view->m_edit = nullptr;
        view->m_editProc = nullptr;
        break;
    default:
        break;
    }
    // A handler may have changed the key it let through.
    return CallWindowProcW(own, hwnd, message, key.WParam, lParam);
}

void TFSCustomListView::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_HINTSHOW:
        // When showInfoTip declines, the message falls through to the inherited hint handling.
        if (OnInfoTip && showInfoTip(*reinterpret_cast<THintInfo*>(Message.LParam))) {
            Message.Result = 0;
            return;
        }
        break;
    case CN_NOTIFY:
        Message.Result = notify(reinterpret_cast<NMHDR*>(Message.LParam));
        return;
    case CN_DRAWITEM:
        drawItemMessage(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
        // A result of 1 tells the sender that the item has been drawn.
        Message.Result = 1;
        return;
    case WM_NOTIFY:
        // The column limits must be applied before the inherited handling passes the notification
        // on to the control.
        headerNotify(reinterpret_cast<NMHDR*>(Message.LParam));
        TCustomMultiSelectListControl::Dispatch(Message);
        return;
    case WM_PAINT:
        TCustomMultiSelectListControl::Dispatch(Message);
        // Work areas are drawn after the inherited painting, which would otherwise cover them.
        drawWorkAreas();
        return;
    case WM_DESTROY:
        // Group view is switched off while the window still exists and before the inherited
        // handling goes on with its destruction.
        if (m_groupView)
            SendMessageW(Handle(), LVM_ENABLEGROUPVIEW, FALSE, 0);
        break;
    case CM_COLORCHANGED:
        TCustomMultiSelectListControl::Dispatch(Message);
        if (HandleAllocated()) {
            // The control keeps its own copies of the background and text background colours, so
            // both are sent again before the repaint.
            SendMessageW(Handle(), LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
            SendMessageW(Handle(), LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
            Invalidate();
        }
        return;
    case CM_CTL3DCHANGED:
        TCustomMultiSelectListControl::Dispatch(Message);
        // The sunken edge or the flat border is chosen when the window is made.
        if (m_borderStyle == bsSingleBorder && HandleAllocated())
            RecreateWnd();
        return;
    case CM_FONTCHANGED:
        TCustomMultiSelectListControl::Dispatch(Message);
        if (HandleAllocated()) {
            SendMessageW(Handle(), LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(Font()->Color())));
            if (m_header)
                InvalidateRect(m_header, nullptr, TRUE);
            Invalidate();
        }
        return;
    case CM_DRAG:
        // The inherited handling comes first because its result says whether the drag is accepted,
        // and dragMessage highlights an item only then.
        TCustomMultiSelectListControl::Dispatch(Message);
        dragMessage(TDragMessage(Message.WParam), *reinterpret_cast<TDragRec*>(Message.LParam), Message.Result != 0);
        return;
    case WM_TIMER:
        if (Message.WParam == kScrollTimer) {
            // Scrolls by the step DragOver stored last. A failed scroll ends the timer; timers
            // with other ids go on to the inherited handling.
            if (!SendMessageW(Handle(), LVM_SCROLL, WPARAM(m_autoScroll.X), m_autoScroll.Y))
                stopAutoScroll();
            return;
        }
        break;
    default:
        break;
    }
    TCustomMultiSelectListControl::Dispatch(Message);
}

void TFSCustomListView::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (Message.Msg == WM_LBUTTONDOWN) {
            if (CanFocus())
                SetFocus();
            // Reset before the inherited call, because the control can report a click or the start
            // of a drag while it is still handling the press.
            m_clickSeen = false;
            m_beginDragIndex = -1;
        }
        // The control's own press handling decides about dragging, not the generic one of every control.
        const bool automatic = DragMode() == dmAutomatic;
        // Manual mode lasts only for the inherited call, so that it does not begin a drag by
        // itself; the former mode is needed again right after.
        SetDragMode(dmManual);
        TCustomMultiSelectListControl::WndProc(Message);
        SetDragMode(automatic ? dmAutomatic : dmManual);
        if (Message.Msg != WM_LBUTTONDOWN || !automatic || Dragging() || !HandleAllocated())
            return;
        const TPoint point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        const TShiftState shift = MouseShiftState(Message.WParam);
        TFSListItem* item = GetItemAt(point.X, point.Y);
        // A drag starts only on an item that is selected once the press has been handled. In a
        // multiple selection, Shift and Ctrl are left to extending or changing the selection.
        if (item && item->Selected() && (!MultiSelect() || !(shift.Contains(ssShift) || shift.Contains(ssCtrl))))
            BeginDrag(false);
        return;
    }
    case WM_CONTEXTMENU:
        if (CanFocus())
            SetFocus();
        // A position of -1 means the menu was asked for by keyboard. The middle of the selected
        // item is used instead, in screen coordinates: bounds from 10, 20 to 110, 40 give the
        // client point 60, 30.
        if (Message.LParam == -1 && HandleAllocated()) {
            if (TFSListItem* item = Selected()) {
                const TRect bounds = item->DisplayRect(drSelectBounds);
                const TPoint centre =
                    ClientToScreen(TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2));
                Message.LParam = MAKELONG(centre.X, centre.Y);
            }
        }
        break;
    default:
        break;
    }
    TCustomMultiSelectListControl::WndProc(Message);
}

void TFSCustomListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Over an item the release is always passed on. Over empty space it is passed on only if no
    // NM_CLICK has arrived since the last press.
    if (GetItemAt(X, Y) || !m_clickSeen)
        TCustomMultiSelectListControl::MouseUp(Button, Shift, X, Y);
}
