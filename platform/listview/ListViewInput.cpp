// The list view's mouse, keys and label editing.
#include <platform/listview/ListViewInternal.h>

#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <cstdlib>

namespace listview {

namespace {

// Turns the list view's mouse and key messages into selection, focus, check and drag changes, and
// tells the parent about them through Notify. A left press records its state in the ListView, and
// later moves and the release read it to tell a click from a drag. KeyDown first works out a
// target item, then applies anchor rules much like those of PressItem. Label editing places a
// child edit over the item; EditProc watches that window's keys and focus, and routes every ending
// it detects through EndLabelEdit.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// The item may be negative when the pointer is over empty space; the notice still goes out, with
// an lParam of 0.
LRESULT NotifyActivate(ListView& view, UINT code, int item, POINT point)
{
    NMITEMACTIVATE notice{};
    notice.iItem = item;
    notice.ptAction = point;
    notice.lParam = view.valid(item) ? view.items[size_t(item)].param : 0;
    return Notify(view, &notice.hdr, code);
}

bool Down(int key)
{
    // The high bit says the key is down; the low bit is only the toggle state and must be masked
    // off.
    return (GetKeyState(key) & 0x8000) != 0;
}

void ToggleCheck(ListView& view, int index)
{
    // Bits 12 to 15 hold the state image index, where 1 is the unchecked box and 2 the checked
    // one. A state of 0x2000 gives 2 and so becomes 1; any other index, 0 included, becomes 2.
    const UINT state_image = (view.items[size_t(index)].state >> 12) & 0xF;
    SetItemState(view, index, LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(state_image == 2 ? 1 : 2));
}

bool Checkable(const ListView& view)
{
    return (view.exStyle & LVS_EX_CHECKBOXES) != 0;
}

// Clicking: Ctrl toggles, Shift extends from the anchor, a plain press on an unselected item selects it alone
// (on a selected one, the release does, so that a press can start dragging the whole selection).
void PressItem(ListView& view, int item, bool shift, bool control)
{
    // In a single-selection list Ctrl and Shift are ignored, so the click falls through to the
    // plain cases below.
    const bool single = (view.style() & LVS_SINGLESEL) != 0;
    if (control && !single) {
        const bool selected = (view.items[size_t(item)].state & LVIS_SELECTED) != 0;
        SetItemState(view, item, LVIS_SELECTED, selected ? 0 : LVIS_SELECTED);
        view.anchor = item;
    } else if (shift && !single && view.valid(view.anchor)) {
        // The anchor stays where it is, so further Shift clicks pivot around the same item.
        SelectRange(view, view.anchor, item, false);
    } else if (view.items[size_t(item)].state & LVIS_SELECTED) {
        view.selectOnRelease = true;
        view.anchor = item;
    } else {
        SelectOnly(view, item);
        view.anchor = item;
    }
    SetFocusItem(view, item);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

LRESULT MouseMessage(ListView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed: while the mouse is captured, the pointer can be left of or above
    // the client area.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // A running edit is committed before the hit test, because new label text invalidates the
        // layout that the test depends on.
        if (view.edit)
            EndLabelEdit(view, true);
        SetFocus(view.hwnd);
        UINT flags = 0;
        const int item = HitTest(view, point, &flags);
        const bool shift = (wParam & MK_SHIFT) != 0;
        const bool control = (wParam & MK_CONTROL) != 0;
        view.selectOnRelease = false;
        if (item < 0) {
            if (!shift && !control)
                SelectOnly(view, -1);
            return 0;
        }
        // A click on the check box changes only the check: selection and focus stay put, and no
        // press is recorded that could become a drag.
        if (message == WM_LBUTTONDOWN && flags == LVHT_ONITEMSTATEICON && Checkable(view)) {
            ToggleCheck(view, item);
            return 0;
        }
        if (message == WM_RBUTTONDOWN) {
            // A right press on a selected item keeps the whole selection, so a command can apply
            // to all of it.
            if (!(view.items[size_t(item)].state & LVIS_SELECTED))
                SelectOnly(view, item);
            SetFocusItem(view, item);
            return 0;
        }
        PressItem(view, item, shift, control);
        view.pressed = true;
        view.pressAt = point;
        view.pressItem = item;
        // Capture keeps the moves and the release coming here even when the pointer leaves the
        // window.
        SetCapture(view.hwnd);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (view.pressed && view.valid(view.pressItem)) {
            const int box_x = GetSystemMetrics(SM_CXDRAG);
            const int box_y = GetSystemMetrics(SM_CYDRAG);
            // The movement must exceed the system drag distance on one axis. With a distance of 4,
            // going from x 100 to 104 is still a click, and 105 starts a drag.
            if (std::abs(point.x - view.pressAt.x) > box_x || std::abs(point.y - view.pressAt.y) > box_y) {
                const int item = view.pressItem;
                // The press is cleared before the notice, so moves that arrive while the parent
                // runs its drag cannot start a second one, and the release will not reduce the
                // selection.
                view.pressed = false;
                view.selectOnRelease = false;
                if (GetCapture() == view.hwnd)
                    ReleaseCapture();
                NMLISTVIEW notice{};
                notice.iItem = item;
                notice.ptAction = view.pressAt;
                notice.lParam = view.items[size_t(item)].param;
                Notify(view, &notice.hdr, LVN_BEGINDRAG);
            }
            return 0;
        }
        if (view.exStyle & LVS_EX_INFOTIP) {
            const int item = HitTest(view, point, nullptr);
            // The parent is asked once per item entered, not on each move. Leaving all items
            // stores a negative index, so coming back asks again.
            if (item != view.tipItem) {
                view.tipItem = item;
                if (item >= 0) {
                    char16_t buffer[1024] = {0};
                    NMLVGETINFOTIPW tip{};
                    tip.pszText = buffer;
                    tip.cchTextMax = 1024;
                    tip.iItem = item;
                    tip.lParam = view.items[size_t(item)].param;
                    Notify(view, &tip.hdr, LVN_GETINFOTIPW);
                }
            }
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        // Read this before releasing capture, since ReleaseCapture sends WM_CAPTURECHANGED, which
        // clears the flag.
        const bool was_pressed = view.pressed;
        view.pressed = false;
        if (GetCapture() == view.hwnd)
            ReleaseCapture();
        const int item = HitTest(view, point, nullptr);
        // The postponed selection happens only if the release lands on the pressed item with no
        // modifier held.
        if (was_pressed && view.selectOnRelease && item == view.pressItem && view.valid(item) &&
            !(wParam & (MK_SHIFT | MK_CONTROL)))
            SelectOnly(view, item);
        view.selectOnRelease = false;
        NotifyActivate(view, NM_CLICK, item, point);
        return 0;
    }
    case WM_RBUTTONUP:
        NotifyActivate(view, NM_RCLICK, HitTest(view, point, nullptr), point);
        return 0;
    case WM_LBUTTONDBLCLK: {
        const int item = HitTest(view, point, nullptr);
        NotifyActivate(view, NM_DBLCLK, item, point);
        if (item >= 0)
            NotifyActivate(view, LVN_ITEMACTIVATE, item, point);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing capture to another window abandons the press, so a later move does not begin a
        // drag.
        view.pressed = false;
        return 0;
    default:
        return 0;
    }
}

// Returns true when the key was used here. The parent hears of every key first, even in an empty
// list, and the item count is read only after its handler has run.
bool KeyDown(ListView& view, WPARAM key)
{
    struct NMLVKEYDOWN {
        NMHDR hdr;
        WORD wVKey;
        UINT flags;
    } notice{};
    notice.wVKey = static_cast<WORD>(key);
    Notify(view, &notice.hdr, LVN_KEYDOWN);
    if (view.count() == 0)
        return false;
    const int from = view.valid(view.focus) ? view.focus : 0;
    int to = -1;
    switch (key) {
    case VK_LEFT:
        to = NextItem(view, from, LVNI_TOLEFT);
        break;
    case VK_RIGHT:
        to = NextItem(view, from, LVNI_TORIGHT);
        break;
    case VK_UP:
        to = NextItem(view, from, LVNI_ABOVE);
        break;
    case VK_DOWN:
        to = NextItem(view, from, LVNI_BELOW);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = view.count() - 1;
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const RECT area = ClientArea(view);
        RECT bounds{};
        ItemRect(view, from, LVIR_BOUNDS, &bounds);
        // A page is the client height less one row. With a height of 200 and rows of 20 it is 180,
        // so Page Down from a row at 0 stops at the row whose top is 180, nine rows on.
        const int page = std::max<int>(area.bottom - area.top - (bounds.bottom - bounds.top), 1);
        to = from;
        // Walks one neighbour at a time and keeps the last one within a page. At the end of the
        // list the target stays at the starting item.
        for (int next = from;;) {
            next = NextItem(view, next, key == VK_NEXT ? LVNI_BELOW : LVNI_ABOVE);
            RECT other{};
            if (next < 0 || !ItemRect(view, next, LVIR_BOUNDS, &other) || std::abs(other.top - bounds.top) > page)
                break;
            to = next;
        }
        break;
    }
    // Space acts on the current item and returns early, so focus and anchor do not move. Without
    // check boxes, Ctrl toggles the selection, and plain Space adds the item to it.
    case VK_SPACE:
        if (Checkable(view)) {
            ToggleCheck(view, from);
        } else if (Down(VK_CONTROL)) {
            const bool selected = (view.items[size_t(from)].state & LVIS_SELECTED) != 0;
            SetItemState(view, from, LVIS_SELECTED, selected ? 0 : LVIS_SELECTED);
        } else {
            SetItemState(view, from, LVIS_SELECTED, LVIS_SELECTED);
        }
        return true;
    case VK_RETURN:
        NotifyActivate(view, NM_RETURN, from, POINT{0, 0});
        NotifyActivate(view, LVN_ITEMACTIVATE, from, POINT{0, 0});
        return true;
    default:
        return false;
    }
    // With no item focused, an arrow or page key focuses the first item instead of moving past it; Home and End
    // still go to their end (a click on the list's empty space leaves no item focused).
    if (!view.valid(view.focus) && key != VK_HOME && key != VK_END)
        to = from;
    // No neighbour in that direction: the key counts as handled, but nothing changes.
    if (to < 0)
        return true;
    const bool single = (view.style() & LVS_SINGLESEL) != 0;
    if (Down(VK_SHIFT) && !single) {
        // The anchor is set only if missing and then stays fixed. Starting at 3, two Shift+Down
        // presses select from 3 to 4, then from 3 to 5.
        if (!view.valid(view.anchor))
            view.anchor = from;
        SelectRange(view, view.anchor, to, Down(VK_CONTROL));
    } else if (!Down(VK_CONTROL) || single) {
        // Skipped when Ctrl alone is held in a multi-selection list, so there the focus moves
        // without touching the selection.
        SelectOnly(view, to);
        view.anchor = to;
    }
    SetFocusItem(view, to);
    EnsureVisible(view, to, false);
    return true;
}

// Returns the edit window, or null if the index is invalid, creation fails or the parent refuses.
HWND BeginLabelEdit(ListView& view, int index)
{
    if (!view.valid(index))
        return nullptr;
    if (view.edit)
        EndLabelEdit(view, true);
    // Scrolling comes first because the label rectangle read next must match the item's final
    // position.
    EnsureVisible(view, index, false);
    RECT label{};
    ItemRect(view, index, LVIR_LABEL, &label);
    // In icon view the edit gets the height of one text line plus 4, whatever the label's own
    // height; a line height of 16 gives 20.
    if (view.view() == LVS_ICON)
        label.bottom = label.top + LineHeight(view) + 4;
    const std::u16string text = DisplayText(view, index, 0);
    view.editItem = index;
    view.edit =
        CreateWindowExW(0, u"edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, label.left, label.top,
                        label.right - label.left, label.bottom - label.top, view.hwnd, nullptr, nullptr, nullptr);
    if (!view.edit) {
        view.editItem = -1;
        return nullptr;
    }
    SendMessageW(view.edit, WM_SETFONT, reinterpret_cast<WPARAM>(view.font), FALSE);
    // The edit's previous procedure is kept because EditProc must forward messages to it.
    view.editProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(view.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    // The parent may look at the edit (LVM_GETEDITCONTROL) before it shows, or refuse the edit.
    NMLVDISPINFOW info{};
    info.item.iItem = index;
    info.item.lParam = view.items[size_t(index)].param;
    // A nonzero answer refuses the edit. The index is checked again because the handler may have
    // removed items.
    if (Notify(view, &info.hdr, LVN_BEGINLABELEDITW) || !view.valid(index)) {
        const HWND edit = view.edit;
        // With closingEdit set, EditProc still forwards the window's last messages to its original
        // procedure, while the cleared edit field makes a nested EndLabelEdit return at once.
        view.closingEdit = edit;
        view.edit = nullptr;
        view.editItem = -1;
        DestroyWindow(edit);
        view.closingEdit = nullptr;
        return nullptr;
    }
    ShowWindow(view.edit, SW_SHOW);
    // The range 0 to -1 selects the whole text, so typing replaces it.
    SendMessageW(view.edit, EM_SETSEL, 0, -1);
    SetFocus(view.edit);
    return view.edit;
}

// Reads the text, destroys the edit, then lets the parent decide whether the text is kept. The
// editEnding flag stays set throughout, so a nested call from the parent's handler does nothing.
void EndLabelEdit(ListView& view, bool commit)
{
    if (!view.edit || view.editEnding)
        return;
    view.editEnding = true;
    const HWND edit = view.edit;
    const int index = view.editItem;
    const int length = static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
    // One extra character leaves room for the terminator, which the resize below drops again: 5
    // characters need a buffer of 6.
    std::u16string text(size_t(length) + 1, u'\0');
    SendMessageW(edit, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    // A null text pointer tells the parent that the edit was cancelled.
    info.item.pszText = commit ? text.data() : nullptr;
    info.item.cchTextMax = length + 1;
    info.item.lParam = view.valid(index) ? view.items[size_t(index)].param : 0;
    // Must be read before the window is destroyed. The list takes focus back only if the edit
    // still had it, so focus that has moved elsewhere is not stolen.
    const bool had_focus = GetFocus() == edit;
    view.edit = nullptr;
    view.editItem = -1;
    // Whoever subclassed the edit after us still hears of its end; our procedure passes everything on.
    view.closingEdit = edit;
    DestroyWindow(edit);
    view.closingEdit = nullptr;
    if (had_focus)
        SetFocus(view.hwnd);
    const LRESULT keep = Notify(view, &info.hdr, LVN_ENDLABELEDITW);
    // The text is stored only on a commit the parent accepted, for an item that still exists and
    // does not get its text by callback.
    if (commit && keep && view.valid(index) && !view.items[size_t(index)].textCallback) {
        view.items[size_t(index)].text = text;
        InvalidateLayout(view);
    }
    view.editEnding = false;
}

namespace {

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListView* view = FindView(GetParent(hwnd));
    if (!view || (view->edit != hwnd && view->closingEdit != hwnd))
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC original = view->editProc;
    // While the window is being destroyed its messages are only passed on, so losing focus then
    // does not end the edit a second time.
    if (view->closingEdit == hwnd)
        return CallWindowProcW(original, hwnd, message, wParam, lParam);
    // Return commits and Escape cancels. The window is gone after this call, so the message must
    // not be forwarded.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        EndLabelEdit(*view, wParam == VK_RETURN);
        return 0;
    }
    // The character messages for these two keys are swallowed, as a single-line edit would beep at
    // them.
    if (message == WM_CHAR && (wParam == u'\r' || wParam == 0x1B))
        return 0;
    // Asks for all keys, so a surrounding dialog does not take Return and Escape for its own
    // buttons.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | CallWindowProcW(original, hwnd, message, wParam, lParam);
    if (message == WM_KILLFOCUS) {
        // The original procedure handles the focus loss first, because EndLabelEdit destroys the
        // window. Clicking elsewhere therefore commits the text.
        const LRESULT result = CallWindowProcW(original, hwnd, message, wParam, lParam);
        EndLabelEdit(*view, true);
        return result;
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

} // namespace

} // namespace listview
