// The list view's notifications to its parent and the state of its items: focus, selection and the text and
// images the parent supplies through callbacks.
#include <platform/listview/ListViewInternal.h>

#include <platform/win32/Rects.h>

#include <algorithm>
#include <string>
#include <vector>

namespace listview {

// Starts from a zeroed structure and adds the index and its param; an index outside the list
// leaves lParam at 0 instead of reading past the items.
NMLISTVIEW ListNotice(const ListView& view, int index)
{
    NMLISTVIEW notice{};
    notice.iItem = index;
    notice.lParam = view.valid(index) ? view.items[size_t(index)].param : 0;
    return notice;
}

// Fills the header in place and sends it synchronously, so whatever the parent writes into the
// enclosing structure is there for the caller on return. With no parent the answer is 0, which
// SetItemState takes as consent.
LRESULT Notify(const ListView& view, NMHDR* header, UINT code)
{
    header->hwndFrom = view.hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(view.hwnd, GWLP_ID));
    header->code = code;
    const HWND parent = GetParent(view.hwnd);
    return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

// Returns true only when the new state was stored. The parent is asked first, then other items
// give up the focus or a single selection, and then the state is stored and announced. Bits
// outside mask survive: state 1 with mask 2 and value 2 becomes (1 & ~2) | 2 = 3.
bool SetItemState(ListView& view, int index, UINT mask, UINT value)
{
    if (!view.valid(index))
        return false;
    const UINT old_state = view.items[size_t(index)].state;
    UINT new_state = (old_state & ~mask) | (value & mask);
    if (new_state == old_state)
        return false;
    NMLISTVIEW notice = ListNotice(view, index);
    notice.uChanged = LVIF_STATE;
    notice.uOldState = old_state;
    notice.uNewState = new_state;
    if (Notify(view, &notice.hdr, LVN_ITEMCHANGING))
        return false;
    // The parent ran its own code during the notice and may have removed items, so the index is
    // checked again.
    if (!view.valid(index))
        return false;
    // One item has the focus; with LVS_SINGLESEL one at most is selected.
    if ((new_state & ~old_state & LVIS_FOCUSED) && view.valid(view.focus) && view.focus != index)
        SetItemState(view, view.focus, LVIS_FOCUSED, 0);
    // Just a newly gained selection clears the others. The nested calls pass a value of 0, gain no
    // bit and so recurse no further.
    if ((new_state & ~old_state & LVIS_SELECTED) && (view.style() & LVS_SINGLESEL)) {
        for (int i = 0; i < view.count(); ++i) {
            if (i != index && (view.items[size_t(i)].state & LVIS_SELECTED))
                SetItemState(view, i, LVIS_SELECTED, 0);
        }
    }
    // The nested calls notified the parent as well, so the index may have gone stale once more.
    if (!view.valid(index))
        return false;
    view.items[size_t(index)].state = new_state;
    // view.focus follows the stored bit, and -1 means that no item has the focus.
    if (new_state & LVIS_FOCUSED)
        view.focus = index;
    else if (view.focus == index)
        view.focus = -1;
    // Built afresh, since the parent had a writable pointer to the first notice.
    notice = ListNotice(view, index);
    notice.uChanged = LVIF_STATE;
    notice.uOldState = old_state;
    notice.uNewState = new_state;
    Notify(view, &notice.hdr, LVN_ITEMCHANGED);
    InvalidateItem(view, index);
    return true;
}

void SetFocusItem(ListView& view, int index)
{
    if (view.valid(index))
        SetItemState(view, index, LVIS_FOCUSED, LVIS_FOCUSED);
}

// An index outside the list, such as -1, simply clears the selection.
void SelectOnly(ListView& view, int index)
{
    for (int i = 0; i < view.count(); ++i) {
        if (i != index && (view.items[size_t(i)].state & LVIS_SELECTED))
            SetItemState(view, i, LVIS_SELECTED, 0);
    }
    if (view.valid(index))
        SetItemState(view, index, LVIS_SELECTED, LVIS_SELECTED);
}

// The ends may come in either order: from 5 to 2 selects 2, 3, 4 and 5. Ends beyond the list do no
// harm, as the loop visits existing items.
void SelectRange(ListView& view, int from, int to, bool keep_others)
{
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int i = 0; i < view.count(); ++i) {
        const bool inside = i >= low && i <= high;
        if (inside)
            SetItemState(view, i, LVIS_SELECTED, LVIS_SELECTED);
        else if (!keep_others)
            SetItemState(view, i, LVIS_SELECTED, 0);
    }
}

void InvalidateItem(ListView& view, int index)
{
    RECT bounds{};
    if (view.redraw && ItemRect(view, index, LVIR_BOUNDS, &bounds)) {
        // A margin of 3 pixels is repainted too: (10, 10, 50, 50) becomes (7, 7, 53, 53).
        InflateRect(&bounds, 3, 3);
        InvalidateRect(view.hwnd, &bounds, FALSE);
    }
}

std::u16string DisplayText(ListView& view, int index, int sub_item)
{
    if (!view.valid(index))
        return {};
    const Item& item = view.items[size_t(index)];
    bool callback = item.textCallback;
    std::u16string text = item.text;
    if (sub_item > 0) {
        // Sub-item n is stored at n - 1, so sub-item 2 needs two entries and reads entry 1. One
        // that isn't held has empty text and asks nothing.
        const bool held = size_t(sub_item) <= item.subItems.size();
        callback = held && item.subItems[size_t(sub_item - 1)].textCallback;
        text = held ? item.subItems[size_t(sub_item - 1)].text : std::u16string();
    }
    if (!callback)
        return text;
    // Zeroed, so a parent that writes nothing gives an empty string.
    std::vector<char16_t> buffer(1024, 0);
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.iSubItem = sub_item;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size());
    info.item.lParam = item.param;
    Notify(view, &info.hdr, LVN_GETDISPINFOW);
    // The parent may replace the pointer instead of filling the buffer, so the result is read
    // through pszText and not from the buffer.
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACKW)
        return {};
    return std::u16string(info.item.pszText);
}

int DisplayImage(ListView& view, int index, int sub_item)
{
    if (!view.valid(index))
        return -1;
    const Item& item = view.items[size_t(index)];
    int image = item.image;
    if (sub_item > 0)
        image = size_t(sub_item) <= item.subItems.size() ? item.subItems[size_t(sub_item - 1)].image : -1;
    if (image != I_IMAGECALLBACK)
        return image;
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = index;
    info.item.iSubItem = sub_item;
    // This value is what the caller gets back if the parent leaves the request unanswered.
    info.item.iImage = I_IMAGECALLBACK;
    info.item.lParam = item.param;
    Notify(view, &info.hdr, LVN_GETDISPINFOW);
    return info.item.iImage;
}

} // namespace listview
