// The "SysListView32" window procedure: items, columns, groups, styles and the messages that ask about them.
#include <platform/listview/ListViewInternal.h>

#include <platform/gdi/Gdi.h>
#include <platform/win32/ControlStateInternal.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace listview {

namespace {

// Table of live list views keyed by window handle. ListViewProc adds an entry at WM_NCCREATE and
// removes it at WM_NCDESTROY; FindView and every other message only look it up.
ControlStates<ListView>& Views()
{
    // Allocated once and never deleted, so the table outlives static destruction and a window
    // closed late in shutdown can still be looked up.
    static auto* views = new ControlStates<ListView>;
    return *views;
}

// Copies as much text as fits and always ends it with a zero. With "abcdef" and a capacity of 4 it
// writes "abc" and puts the terminator at index 3.
void CopyText(const std::u16string& text, LPWSTR buffer, int capacity)
{
    // LPSTR_TEXTCALLBACKW is a marker and not memory, so it must never be written to. A capacity
    // of 0 has to stop here too, as capacity - 1 would turn into a huge size_t below.
    if (!buffer || buffer == LPSTR_TEXTCALLBACKW || capacity <= 0)
        return;
    const size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
}

// Splits the incoming pointer into a text and a callback flag. The marker sets the flag and leaves
// the text empty; a null source also gives an empty text, but with the flag off.
void TakeText(LPCWSTR source, std::u16string* text, bool* callback)
{
    *callback = source == LPSTR_TEXTCALLBACKW;
    *text = (*callback || !source) ? std::u16string() : std::u16string(source);
}

// Changes text, image, param or indent of an item or a sub-item, with LVN_ITEMCHANGING / LVN_ITEMCHANGED for
// what the parent follows (text, image, state).
BOOL SetItem(ListView& view, const LVITEMW& change)
{
    if (!view.valid(change.iItem) || change.iSubItem < 0)
        return FALSE;
    Item& item = view.items[size_t(change.iItem)];
    // Sub-items carry text and image alone. They are stored without asking or telling the parent,
    // and the other mask bits are ignored on this path.
    if (change.iSubItem > 0) {
        // Sub-item 1 lives at index 0, as the item itself holds column text 0. Setting sub-item 3
        // on an item with none grows the vector to 3 entries and fills index 2; the ones between
        // stay default.
        if (item.subItems.size() < size_t(change.iSubItem))
            item.subItems.resize(size_t(change.iSubItem));
        SubItem& sub = item.subItems[size_t(change.iSubItem - 1)];
        if (change.mask & LVIF_TEXT)
            TakeText(change.pszText, &sub.text, &sub.textCallback);
        if (change.mask & LVIF_IMAGE)
            sub.image = change.iImage;
        InvalidateItem(view, change.iItem);
        return TRUE;
    }
    // Only text and image take part in this pair of notices. Param, indent and group change
    // silently, and state goes through SetItemState further down.
    const UINT followed = change.mask & (LVIF_TEXT | LVIF_IMAGE);
    if (followed) {
        NMLISTVIEW notice = ListNotice(view, change.iItem);
        notice.uChanged = followed;
        // A non-zero answer refuses the whole call. Nothing has been stored yet, so param, indent,
        // group and state are dropped along with the text.
        if (Notify(view, &notice.hdr, LVN_ITEMCHANGING))
            return FALSE;
    }
    if (change.mask & LVIF_TEXT)
        TakeText(change.pszText, &item.text, &item.textCallback);
    if (change.mask & LVIF_IMAGE)
        item.image = change.iImage;
    if (change.mask & LVIF_PARAM)
        item.param = change.lParam;
    if (change.mask & LVIF_INDENT)
        item.indent = change.iIndent;
    // Compared before the id is overwritten, so that setting the group an item already has does
    // not cost a new layout.
    const bool regroup = (change.mask & LVIF_GROUPID) && item.groupId != change.iGroupId;
    if (change.mask & LVIF_GROUPID)
        item.groupId = change.iGroupId;
    if (followed) {
        NMLISTVIEW notice = ListNotice(view, change.iItem);
        notice.uChanged = followed;
        Notify(view, &notice.hdr, LVN_ITEMCHANGED);
    }
    // State is not written here directly, so a change made through LVM_SETITEMW takes the same
    // path as one made through LVM_SETITEMSTATE.
    if (change.mask & LVIF_STATE)
        SetItemState(view, change.iItem, change.stateMask, change.state);
    // Group and indent can move things about, so they discard the layout; a new text or image only
    // repaints the item.
    if (regroup || (change.mask & LVIF_INDENT))
        InvalidateLayout(view);
    InvalidateItem(view, change.iItem);
    return TRUE;
}

// Fills just the fields named in the mask. Text and image are resolved for the given sub-item by
// DisplayText and DisplayImage, because a callback text has nothing stored; the other fields come
// from the item itself, whatever iSubItem says.
BOOL GetItem(ListView& view, LVITEMW* item)
{
    if (!item || !view.valid(item->iItem))
        return FALSE;
    const Item& stored = view.items[size_t(item->iItem)];
    if (item->mask & LVIF_TEXT)
        CopyText(DisplayText(view, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    if (item->mask & LVIF_IMAGE)
        item->iImage = DisplayImage(view, item->iItem, item->iSubItem);
    if (item->mask & LVIF_PARAM)
        item->lParam = stored.param;
    // Only the bits the caller asked about are reported; the rest read as 0.
    if (item->mask & LVIF_STATE)
        item->state = stored.state & item->stateMask;
    if (item->mask & LVIF_INDENT)
        item->iIndent = stored.indent;
    if (item->mask & LVIF_GROUPID)
        item->iGroupId = stored.groupId;
    return TRUE;
}

// Builds the item first, then inserts it, shifts the stored indices, and only then tells the
// parent. Returns the index the item really got, or -1 for a null source.
int InsertItem(ListView& view, const LVITEMW* source)
{
    if (!source)
        return -1;
    Item item;
    if (source->mask & LVIF_TEXT)
        TakeText(source->pszText, &item.text, &item.textCallback);
    if (source->mask & LVIF_IMAGE)
        item.image = source->iImage;
    if (source->mask & LVIF_PARAM)
        item.param = source->lParam;
    if (source->mask & LVIF_INDENT)
        item.indent = source->iIndent;
    if (source->mask & LVIF_GROUPID)
        item.groupId = source->iGroupId;
    // Focus and selection are held back here and applied by SetItemState at the end, once the item
    // has an index in the list.
    if (source->mask & LVIF_STATE)
        item.state = source->state & source->stateMask & ~UINT(LVIS_FOCUSED | LVIS_SELECTED);
    // An index out of range is pulled in rather than refused: with 3 items, 10 appends at 3 and -5
    // inserts at 0.
    const int index = std::clamp(source->iItem, 0, view.count());
    view.items.insert(view.items.begin() + index, std::move(item));
    // These members name items by index, so those at or after the new item move up by one. An
    // insert at 2 turns a focus of 2 into 3; -1, for none, stays as it is because index is never
    // negative.
    for (int* shifted : {&view.focus, &view.anchor}) {
        if (*shifted >= index)
            ++*shifted;
    }
    // The insertion mark stays with the item it was next to, by the same rule.
    if (view.insertMark.iItem >= index)
        ++view.insertMark.iItem;
    InvalidateLayout(view);
    NMLISTVIEW notice = ListNotice(view, index);
    Notify(view, &notice.hdr, LVN_INSERTITEM);
    // The mask is cut down to the two bits held back above; the other state bits are already in
    // the item.
    if ((source->mask & LVIF_STATE) && (source->stateMask & (LVIS_FOCUSED | LVIS_SELECTED)))
        SetItemState(view, index, source->stateMask & (LVIS_FOCUSED | LVIS_SELECTED), source->state);
    return index;
}

// Takes one item out of the indices the view remembers. When item 3 goes, a stored 3 becomes -1, 5
// becomes 4 and 2 stays. DeleteItem calls it while the item is still in the list.
void Forget(ListView& view, int index)
{
    for (int* shifted : {&view.focus, &view.anchor, &view.pressItem, &view.tipItem}) {
        if (*shifted == index)
            *shifted = -1;
        else if (*shifted > index)
            --*shifted;
    }
    if (view.insertMark.iItem == index)
        view.insertMark.iItem = -1;
    else if (view.insertMark.iItem > index)
        --view.insertMark.iItem;
    // An edit of the vanishing item is cancelled, while an edit of a later item goes on under its
    // new index.
    if (view.editItem == index)
        EndLabelEdit(view, false);
    else if (view.editItem > index)
        --view.editItem;
}

// Tells the parent, forgets the index and then erases, in that order. The parent can thus still
// read the item, its param above all, while it handles LVN_DELETEITEM.
BOOL DeleteItem(ListView& view, int index)
{
    if (!view.valid(index))
        return FALSE;
    NMLISTVIEW notice = ListNotice(view, index);
    Notify(view, &notice.hdr, LVN_DELETEITEM);
    // The parent's handler may itself have deleted items, so the index is checked again before it
    // is used to erase.
    if (!view.valid(index))
        return FALSE;
    // Must come before the erase: it may end a label edit, and that has to happen while the edited
    // item still exists.
    Forget(view, index);
    view.items.erase(view.items.begin() + index);
    InvalidateLayout(view);
    return TRUE;
}

BOOL DeleteAll(ListView& view)
{
    // The edit is closed while its item is still there to be asked about.
    if (view.editItem >= 0)
        EndLabelEdit(view, false);
    NMLISTVIEW all = ListNotice(view, -1);
    // A non-zero answer to LVN_DELETEALLITEMS spares the parent one LVN_DELETEITEM per item. It
    // does not stop the deletion, which follows either way.
    const bool each = Notify(view, &all.hdr, LVN_DELETEALLITEMS) == 0;
    if (each) {
        // The count is read anew on each pass, so a handler that removes items does not lead the
        // loop past the end.
        for (int i = 0; i < view.count(); ++i) {
            NMLISTVIEW notice = ListNotice(view, i);
            Notify(view, &notice.hdr, LVN_DELETEITEM);
        }
    }
    view.items.clear();
    // No remembered index has an item behind it any more, so all go back to -1.
    view.focus = view.anchor = view.pressItem = view.tipItem = -1;
    view.insertMark.iItem = -1;
    // Scrolling starts over at the top left, as there is no content left to be scrolled into.
    view.origin = POINT{0, 0};
    InvalidateLayout(view);
    return TRUE;
}

// Looks for an item by position, by param or by text, and returns its index or -1. Position is
// tried first and param beats text when several flags are set.
int FindItem(ListView& view, int start, const LVFINDINFOW* find)
{
    if (!find)
        return -1;
    // This search is geometric and is left wholly to NearestItem; the start index plays no part in
    // it.
    if (find->flags & LVFI_NEARESTXY)
        return NearestItem(view, find->pt, find->vkDirection);
    const int count = view.count();
    // The start item itself is skipped: a start of 4 begins at 5, and -1 begins at 0.
    const int first = std::max(start + 1, 0);
    // Wrapping visits every item once and ends with the start item. With 5 items and a start of 3
    // the order is 4, 0, 1, 2, 3; without LVFI_WRAP only 4 is looked at. A start at or past the
    // last item gives no steps.
    const int steps = (find->flags & LVFI_WRAP) ? count : count - first;
    for (int n = 0; n < steps; ++n) {
        const int i = (first + n) % std::max(count, 1);
        if (find->flags & LVFI_PARAM) {
            if (view.items[size_t(i)].param == find->lParam)
                return i;
            // Once LVFI_PARAM is set, the text flags are not considered.
            continue;
        }
        // Without a string to look for, or without either text flag, no item matches and the loop
        // runs out to -1.
        if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz) {
            // Uses the text as displayed rather than as stored, so that items with callback text
            // can be found too.
            const std::u16string text = DisplayText(view, i, 0);
            const std::u16string wanted = find->psz;
            // Both comparisons ignore case. LVFI_PARTIAL compares only as many characters as were
            // asked for, which makes it a prefix match: "re" finds "Readme", while the full
            // comparison does not.
            const bool match = (find->flags & LVFI_PARTIAL)
                                   ? _wcsnicmp(text.c_str(), wanted.c_str(), wanted.size()) == 0
                                   : _wcsicmp(text.c_str(), wanted.c_str()) == 0;
            if (match)
                return i;
        }
    }
    return -1;
}

// Width of one line of text in pixels, in the control's font. It measures on the screen's device
// context, as callers such as SetColumnWidth run outside painting and have none of their own.
int TextWidth(const ListView& view, const std::u16string& text)
{
    const HDC screen = GetDC(nullptr);
    // Before any WM_SETFONT arrives the stock GUI font stands in.
    const HGDIOBJ old =
        SelectObject(screen, view.font ? static_cast<HGDIOBJ>(view.font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    // The earlier font has to be back in the device context before that is released, so the
    // control's font is not left selected in it.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

// Copies one entry of view.columns to the header window. The view's entry is the source, so
// callers change it first and call this after; both sides use the same index.
void SyncHeaderItem(ListView& view, int index, bool insert)
{
    // The header is made in OnCreate, so there may be none to keep in step.
    if (!view.header)
        return;
    const Column& column = view.columns[size_t(index)];
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.cxy = column.width;
    // HDITEMW has one non-const pointer for both reading and writing; in these two messages the
    // text is only input.
    item.pszText = const_cast<LPWSTR>(column.text.c_str());
    // Column and header formats share the same values for left, right and centre, so those bits
    // carry over as they are. HDF_STRING makes the header show the text.
    item.fmt = (column.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    item.iImage = column.image;
    SendMessageW(view.header, insert ? HDM_INSERTITEMW : HDM_SETITEMW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

// Sets a column's width, either to a given number of pixels or to fit its contents, then updates
// the header and the layout.
BOOL SetColumnWidth(ListView& view, int index, int width)
{
    // List view has a single width for all its columns, so the index is ignored. Negative values,
    // the autosize codes included, are refused.
    if (view.view() == LVS_LIST) {
        if (width < 0)
            return FALSE;
        // Kept at 1 or more because OnGetCountPerPage divides by it.
        view.listColumnWidth = std::max(width, 1);
        InvalidateLayout(view);
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(view.columns.size()))
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // With LVSCW_AUTOSIZE_USEHEADER the title, plus 12 pixels, is the least width; otherwise
        // the items alone decide, and an empty list gives 0.
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(view, view.columns[size_t(index)].text) + 12 : 0;
        // The first column needs room for the icon as well. With a 16 pixel icon, a text 100 wide
        // asks for 124 there and for 112 in any other column.
        const int extra = index == 0 ? IconSize(view).cx + 8 : 12;
        // Every item is measured, so the cost grows with the length of the list. The text is
        // looked up by the column's subItem, which need not equal its index.
        for (int i = 0; i < view.count(); ++i)
            widest =
                std::max(widest, TextWidth(view, DisplayText(view, i, view.columns[size_t(index)].subItem)) + extra);
        width = widest;
    }
    // Negative values other than the two autosize codes end up as 0.
    view.columns[size_t(index)].width = std::max(width, 0);
    SyncHeaderItem(view, index, false);
    InvalidateLayout(view);
    return TRUE;
}

// Adds a column at the index, or at the end if the index is beyond it, and returns where it went.
// A negative index or null source gives -1.
int InsertColumn(ListView& view, int index, const LVCOLUMNW* source)
{
    if (!source || index < 0)
        return -1;
    Column column;
    if (source->mask & LVCF_FMT)
        column.fmt = source->fmt;
    if (source->mask & LVCF_WIDTH)
        column.width = std::max(source->cx, 0);
    if ((source->mask & LVCF_TEXT) && source->pszText)
        column.text = source->pszText;
    if (source->mask & LVCF_IMAGE)
        column.image = source->iImage;
    index = std::min(index, static_cast<int>(view.columns.size()));
    // Without LVCF_SUBITEM the column shows the sub-item numbered like its final position: a
    // column added at index 2 shows sub-item 2. The index must be clamped before this line for
    // that to hold.
    column.subItem = (source->mask & LVCF_SUBITEM) ? source->iSubItem : index;
    view.columns.insert(view.columns.begin() + index, column);
    // Comes after the insert, since SyncHeaderItem reads the column back out of view.columns.
    SyncHeaderItem(view, index, true);
    InvalidateLayout(view);
    return index;
}

// Changes only the fields in the mask; a null text pointer leaves the title alone. The whole
// column is then sent to the header, changed or not.
BOOL SetColumn(ListView& view, int index, const LVCOLUMNW* source)
{
    if (!source || index < 0 || index >= static_cast<int>(view.columns.size()))
        return FALSE;
    Column& column = view.columns[size_t(index)];
    if (source->mask & LVCF_FMT)
        column.fmt = source->fmt;
    if ((source->mask & LVCF_TEXT) && source->pszText)
        column.text = source->pszText;
    if (source->mask & LVCF_IMAGE)
        column.image = source->iImage;
    if (source->mask & LVCF_SUBITEM)
        column.subItem = source->iSubItem;
    if (source->mask & LVCF_WIDTH)
        column.width = std::max(source->cx, 0);
    SyncHeaderItem(view, index, false);
    InvalidateLayout(view);
    return TRUE;
}

// The counterpart of SetColumn: fills the fields the mask asks for and leaves the others
// untouched.
BOOL GetColumn(ListView& view, int index, LVCOLUMNW* column)
{
    if (!column || index < 0 || index >= static_cast<int>(view.columns.size()))
        return FALSE;
    const Column& stored = view.columns[size_t(index)];
    if (column->mask & LVCF_FMT)
        column->fmt = stored.fmt;
    if (column->mask & LVCF_WIDTH)
        column->cx = stored.width;
    if (column->mask & LVCF_TEXT)
        CopyText(stored.text, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_IMAGE)
        column->iImage = stored.image;
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = stored.subItem;
    if (column->mask & LVCF_ORDER) {
        // The column's place on screen is where its index stands in the display order. With an
        // order of 2, 0, 1, column 0 answers 1.
        const std::vector<int> order = ColumnOrder(view);
        column->iOrder = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
    }
    return TRUE;
}

// Adds a group and returns its position, or -1 if it is refused. An id is required, and a larger
// structure than LVGROUP is accepted.
int InsertGroup(ListView& view, int index, const LVGROUP* group)
{
    if (!group || group->cbSize < sizeof(LVGROUP) || !(group->mask & LVGF_GROUPID))
        return -1;
    // Ids must be unique: items refer to their group by id, and OnHasGroup and OnRemoveGroup look
    // groups up by it.
    for (const Group& kept : view.groups) {
        if (kept.id == group->iGroupId)
            return -1;
    }
    Group made;
    made.id = group->iGroupId;
    if ((group->mask & LVGF_HEADER) && group->pszHeader)
        made.header = group->pszHeader;
    if ((group->mask & LVGF_FOOTER) && group->pszFooter)
        made.footer = group->pszFooter;
    if (group->mask & LVGF_ALIGN)
        made.align = group->uAlign;
    const int count = static_cast<int>(view.groups.size());
    // Any index out of range appends, -1 included. With 2 groups, both -1 and 7 give position 2.
    const int at = index < 0 || index > count ? count : index;
    view.groups.insert(view.groups.begin() + at, made);
    InvalidateLayout(view);
    return at;
}

// Finds the group by position, not by id. The texts are copied into the caller's buffers and cut
// to the lengths given there.
BOOL GetGroupByIndex(ListView& view, int index, LVGROUP* group)
{
    if (!group || index < 0 || index >= static_cast<int>(view.groups.size()))
        return FALSE;
    const Group& kept = view.groups[size_t(index)];
    if (group->mask & LVGF_GROUPID)
        group->iGroupId = kept.id;
    if (group->mask & LVGF_ALIGN)
        group->uAlign = kept.align;
    if ((group->mask & LVGF_HEADER) && group->pszHeader)
        CopyText(kept.header, group->pszHeader, group->cchHeader);
    if ((group->mask & LVGF_FOOTER) && group->pszFooter)
        CopyText(kept.footer, group->pszFooter, group->cchFooter);
    return TRUE;
}

// Puts a new image list in the slot for its kind and hands back the one that was there, which is
// not destroyed here. An unknown kind changes nothing and answers 0, the same as a slot that was
// empty.
LRESULT SetImageList(ListView& view, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST* slot = which == LVSIL_NORMAL  ? &view.normalImages
                       : which == LVSIL_SMALL ? &view.smallImages
                       : which == LVSIL_STATE ? &view.stateImages
                                              : nullptr;
    if (!slot)
        return 0;
    const HIMAGELIST old = std::exchange(*slot, list);
    InvalidateLayout(view);
    return reinterpret_cast<LRESULT>(old);
}

// Sorts a list of indices first and moves the items afterwards, then carries the remembered
// indices over to the new order.
void Sort(ListView& view, LPARAM sort, PFNLVCOMPARE compare)
{
    // The comparison may ask the control about items (their index, their text): it sees them as they were
    // until the sort is over.
    std::vector<int> order(view.items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A stable sort, so items the callback calls equal keep their present order. The callback sees
    // the two params and the caller's own value, not the indices.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(view.items[size_t(a)].param, view.items[size_t(b)].param, sort) < 0;
    });
    std::vector<Item> sorted;
    sorted.reserve(order.size());
    // From here on view.items holds moved-from items until the sorted vector takes its place, so
    // nothing in between may ask about them.
    for (int i : order)
        sorted.push_back(std::move(view.items[size_t(i)]));
    // order[n] is the old index of the item now at n, so the new index is the place where the old
    // one is found. With an order of 2, 0, 1, a focus on item 0 moves to 1; -1 stays -1.
    const auto moved = [&](int old_index) {
        return old_index < 0 ? -1 : static_cast<int>(std::find(order.begin(), order.end(), old_index) - order.begin());
    };
    view.focus = moved(view.focus);
    view.anchor = moved(view.anchor);
    view.insertMark.iItem = moved(view.insertMark.iItem);
    view.items = std::move(sorted);
    InvalidateLayout(view);
}

// Does the list view's own work for a header notice. OnNotify calls it only when the parent
// answered 0.
void HeaderNotice(ListView& view, NMHDR* notice)
{
    if (notice->code == HDN_ITEMCHANGEDW || notice->code == HDN_ENDDRAG) {
        const auto* header = reinterpret_cast<NMHEADERW*>(notice);
        // Only a width change is copied into the column. A finished drag, or a change of something
        // else, needs no more than the new layout below.
        if (notice->code == HDN_ITEMCHANGEDW && header->pitem && (header->pitem->mask & HDI_WIDTH) &&
            header->iItem >= 0 && header->iItem < static_cast<int>(view.columns.size()))
            view.columns[size_t(header->iItem)].width = header->pitem->cxy;
        InvalidateLayout(view);
    } else if (notice->code == HDN_ITEMCLICKW && !(view.style() & LVS_NOSORTHEADER)) {
        const auto* header = reinterpret_cast<NMHEADERW*>(notice);
        // A click on the header reaches the parent as LVN_COLUMNCLICK with no item, hence the -1,
        // and the column index in iSubItem.
        NMLISTVIEW click = ListNotice(view, -1);
        click.iSubItem = header->iItem;
        Notify(view, &click.hdr, LVN_COLUMNCLICK);
    } else if (notice->code == HDN_DIVIDERDBLCLICKW) {
        const auto* header = reinterpret_cast<NMHEADERW*>(notice);
        // A double click on a divider fits the column to its items; the title is not counted in.
        SetColumnWidth(view, header->iItem, LVSCW_AUTOSIZE);
    }
}

// One handler per message, or per family of messages that share their work; ViewMessage finds it in kRoutes.
// Every handler takes the message as the window procedure received it, so that one that does not answer passes
// it on to DefWindowProcW unchanged.
using Handler = LRESULT (*)(ListView& view, UINT message, WPARAM wParam, LPARAM lParam);

// Most LVM_ messages carry an item or column index in wParam, -1 included.
int IndexOf(WPARAM wParam)
{
    // Going through the signed type keeps -1 intact: a WPARAM with all bits set comes out as -1
    // and not as a large positive number.
    return static_cast<int>(static_cast<LONG_PTR>(wParam));
}

// The window.

LRESULT OnCreate(ListView& view, UINT, WPARAM, LPARAM)
{
    // Under LVS_NOSORTHEADER the header gets no button look, which goes with HeaderNotice ignoring
    // clicks in that style.
    const DWORD header_style = WS_CHILD | HDS_HORZ | ((view.style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
    // Created with no size and without WS_VISIBLE, so it does not show until it has been placed.
    view.header = CreateWindowExW(0, WC_HEADERW, u"", header_style, 0, 0, 0, 0, view.hwnd, nullptr, nullptr, nullptr);
    MeasureOwnerRows(view);
    InvalidateLayout(view);
    return 0;
}

LRESULT OnSize(ListView& view, UINT, WPARAM, LPARAM)
{
    InvalidateLayout(view);
    return 0;
}

LRESULT OnPaint(ListView& view, UINT, WPARAM, LPARAM)
{
    Paint(view);
    return 0;
}

LRESULT OnEraseBackground(ListView&, UINT, WPARAM, LPARAM)
{
    // Tells Windows the background is dealt with, so nothing is filled in before WM_PAINT; that
    // leaves the background to Paint and avoids a flash.
    return 1;
}

// The flag is kept in the view and the message is not passed on, because DefWindowProcW would
// carry it out by changing the window's visible style.
LRESULT OnSetRedraw(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    view.redraw = wParam != 0;
    if (view.redraw) {
        // Changes made while redraw was off may have left the scroll bars behind, so they catch up
        // before the whole window is repainted.
        UpdateScrollBars(view);
        InvalidateRect(view.hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT OnSetFont(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    // The handle is kept as given and not copied. By the usual WM_SETFONT rule it stays the
    // sender's, who must keep it alive while the control uses it.
    view.font = reinterpret_cast<HFONT>(wParam);
    if (view.header)
        SendMessageW(view.header, WM_SETFONT, wParam, lParam);
    // Another font can mean another row height, so rows are measured again before the layout is
    // thrown away.
    MeasureOwnerRows(view);
    InvalidateLayout(view);
    return 0;
}

LRESULT OnGetFont(ListView& view, UINT, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(view.font);
}

LRESULT OnGetDialogCode(ListView&, UINT, WPARAM, LPARAM)
{
    // Inside a dialog, arrows and characters would otherwise be taken for moving between controls
    // and for mnemonics.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// WM_SETFOCUS, WM_KILLFOCUS.
LRESULT OnFocus(ListView& view, UINT message, WPARAM, LPARAM)
{
    NMHDR notice{};
    Notify(view, &notice, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    InvalidateRect(view.hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnNotify(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    auto* notice = reinterpret_cast<NMHDR*>(lParam);
    // Only the header's notices are passed up; those from any other child are answered with 0.
    if (notice && notice->hwndFrom == view.header) {
        // The header's news goes on to the list view's parent, which may refuse a track or a drag.
        const LRESULT answer = SendMessageW(GetParent(view.hwnd), WM_NOTIFY, wParam, lParam);
        // The parent comes first: a non-zero answer keeps the column widths and layout here
        // unchanged, and the header receives that same answer.
        if (!answer)
            HeaderNotice(view, notice);
        return answer;
    }
    return 0;
}

// WM_VSCROLL, WM_HSCROLL.
LRESULT OnScroll(ListView& view, UINT message, WPARAM wParam, LPARAM)
{
    const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    const RECT area = ClientArea(view);
    const int page = bar == SB_VERT ? area.bottom - area.top : area.right - area.left;
    // One line is half an icon cell in the large icon view and a row's height elsewhere, for both
    // scroll bars.
    const int line = view.view() == LVS_ICON ? IconSpacing(view).cy / 2 : RowHeight(view);
    const int now = bar == SB_VERT ? view.origin.y : view.origin.x;
    int to = now;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        to -= line;
        break;
    case SB_LINEDOWN:
        to += line;
        break;
    case SB_PAGEUP:
        to -= page;
        break;
    case SB_PAGEDOWN:
        to += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position comes as 16 bits in the high word and is an absolute position, unlike
        // the steps above.
        to = static_cast<short>(HIWORD(wParam));
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        // A target far beyond any content, so that the end need not be worked out here; it counts
        // on ScrollBy to stop at the end.
        to = 1 << 30;
        break;
    // Codes such as SB_ENDSCROLL leave the target at the present position, so the distance is 0.
    default:
        break;
    }
    ScrollBy(view, bar == SB_HORZ ? to - now : 0, bar == SB_VERT ? to - now : 0);
    return 0;
}

LRESULT OnMouseWheel(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const int line = view.view() == LVS_ICON ? IconSpacing(view).cy / 2 : RowHeight(view);
    // Three lines per notch, with the sign turned because rolling forward scrolls up: a delta of
    // 120 gives -3. Multiplying before dividing lets part notches count, so -60 gives 1 (1.5 cut
    // short).
    const int steps = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
    // List view and left-aligned icon views extend sideways, so the wheel moves them across
    // instead of down.
    const bool across = view.view() == LVS_LIST || (view.iconView() && view.alignLeft());
    ScrollBy(view, across ? steps * line : 0, across ? 0 : steps * line);
    return 0;
}

LRESULT OnKeyDown(ListView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (KeyDown(view, wParam))
        return 0;
    return DefWindowProcW(view.hwnd, message, wParam, lParam);
}

// Items.

LRESULT OnGetItemCount(ListView& view, UINT, WPARAM, LPARAM)
{
    return view.count();
}

LRESULT OnSetItemCount(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    // Only sets memory aside for the coming items; the number of items does not change. A negative
    // count is treated as 0.
    view.items.reserve(static_cast<size_t>(std::max(IndexOf(wParam), 0)));
    return TRUE;
}

LRESULT OnInsertItem(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    return InsertItem(view, reinterpret_cast<const LVITEMW*>(lParam));
}

LRESULT OnDeleteItem(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    return DeleteItem(view, IndexOf(wParam));
}

LRESULT OnDeleteAllItems(ListView& view, UINT, WPARAM, LPARAM)
{
    return DeleteAll(view);
}

LRESULT OnGetItem(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    return GetItem(view, reinterpret_cast<LVITEMW*>(lParam));
}

LRESULT OnSetItem(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    return lParam ? SetItem(view, *reinterpret_cast<const LVITEMW*>(lParam)) : FALSE;
}

LRESULT OnSetItemText(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    auto* item = reinterpret_cast<LVITEMW*>(lParam);
    if (!item)
        return FALSE;
    // Works on a copy, so the caller's structure stays untouched. The message takes its index from
    // wParam and means text only, so both fields are set here whatever the caller left in them.
    LVITEMW change = *item;
    change.mask = LVIF_TEXT;
    change.iItem = IndexOf(wParam);
    return SetItem(view, change);
}

LRESULT OnGetItemText(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    auto* item = reinterpret_cast<LVITEMW*>(lParam);
    if (!item || !view.valid(index))
        return 0;
    const std::u16string text = DisplayText(view, index, item->iSubItem);
    CopyText(text, item->pszText, item->cchTextMax);
    // The answer is the number of characters that fit, without the terminator: a text of 10 with
    // cchTextMax 5 answers 4, and cchTextMax 0 answers 0.
    return static_cast<LRESULT>(std::min<size_t>(text.size(), size_t(std::max(item->cchTextMax - 1, 0))));
}

LRESULT OnSetItemState(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
    if (!item)
        return FALSE;
    // An index of -1 means every item, which is how a caller selects or deselects all at once.
    if (index == -1) {
        for (int i = 0; i < view.count(); ++i)
            SetItemState(view, i, item->stateMask, item->state);
        return TRUE;
    }
    if (!view.valid(index))
        return FALSE;
    SetItemState(view, index, item->stateMask, item->state);
    return TRUE;
}

LRESULT OnGetItemState(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    // lParam is the mask of wanted bits. An index without an item answers 0, the same as an item
    // with none of them set.
    return view.valid(index) ? static_cast<LRESULT>(view.items[size_t(index)].state & static_cast<UINT>(lParam)) : 0;
}

LRESULT OnGetSelectedCount(ListView& view, UINT, WPARAM, LPARAM)
{
    // Counted afresh each time, so there is no running total that other code would have to keep
    // right.
    return std::count_if(view.items.begin(), view.items.end(),
                         [](const Item& item) { return item.state & LVIS_SELECTED; });
}

LRESULT OnGetNextItem(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return NextItem(view, IndexOf(wParam), static_cast<UINT>(lParam));
}

LRESULT OnFindItem(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return FindItem(view, IndexOf(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
}

LRESULT OnSortItems(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    if (!lParam)
        return FALSE;
    // wParam is the caller's own value, handed to each comparison; lParam is the comparison
    // function.
    Sort(view, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    return TRUE;
}

LRESULT OnRedrawItems(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    // The range is cut to the items there are: with 10 items, -3 to 50 repaints 0 to 9, and an
    // empty list repaints nothing.
    for (int i = std::max(IndexOf(wParam), 0); i <= std::min(static_cast<int>(lParam), view.count() - 1); ++i)
        InvalidateItem(view, i);
    return TRUE;
}

LRESULT OnUpdate(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    if (!view.valid(IndexOf(wParam)))
        return FALSE;
    // The index only has to be valid; the whole layout is redone, not just that item's.
    InvalidateLayout(view);
    return TRUE;
}

// LVM_EDITLABELW: an index below 0 cancels the edit under way.
LRESULT OnEditLabel(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    if (index < 0) {
        EndLabelEdit(view, false);
        return 0;
    }
    return reinterpret_cast<LRESULT>(BeginLabelEdit(view, index));
}

LRESULT OnGetEditControl(ListView& view, UINT, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(view.edit);
}

// Geometry and scrolling.

LRESULT OnGetItemRect(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    auto* rect = reinterpret_cast<RECT*>(lParam);
    // On entry rect->left holds the LVIR_ code of the part wanted. It is passed by value, so it
    // has been read before ItemRect writes the answer over it.
    return rect && ItemRect(view, IndexOf(wParam), rect->left, rect) ? TRUE : FALSE;
}

LRESULT OnGetItemPosition(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    auto* point = reinterpret_cast<POINT*>(lParam);
    RECT bounds{};
    // An item's position is the top left corner of its bounds.
    if (!point || !ItemRect(view, IndexOf(wParam), LVIR_BOUNDS, &bounds))
        return FALSE;
    *point = POINT{bounds.left, bounds.top};
    return TRUE;
}

// LVM_HITTEST, LVM_SUBITEMHITTEST.
LRESULT OnHitTest(ListView& view, UINT message, WPARAM, LPARAM lParam)
{
    auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
    if (!hit)
        return -1;
    // The flags are filled in by HitTest even if no item is hit, in which case iItem is negative.
    hit->iItem = HitTest(view, hit->pt, &hit->flags);
    hit->iSubItem = 0;
    if (message == LVM_SUBITEMHITTEST && hit->iItem >= 0 && view.view() == LVS_REPORT) {
        // The left edge of the first column shown, moved left by however far the view is scrolled.
        int x = ClientArea(view).left - view.origin.x;
        // Columns are walked as displayed, since dragging may have changed their order. With
        // column 0 at 100 wide, column 1 at 50 and an order of 1, 0, the first covers 50 to 149
        // and the second 0 to 49, so x = 60 lies in column 0.
        for (int column : ColumnOrder(view)) {
            const int width = view.columns[size_t(column)].width;
            if (hit->pt.x >= x && hit->pt.x < x + width)
                hit->iSubItem = view.columns[size_t(column)].subItem;
            x += width;
        }
    }
    return hit->iItem;
}

LRESULT OnEnsureVisible(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    if (!view.valid(index))
        return FALSE;
    // A non-zero lParam means that an item partly in view is good enough.
    EnsureVisible(view, index, lParam != 0);
    return TRUE;
}

LRESULT OnScrollBy(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return ScrollBy(view, IndexOf(wParam), static_cast<int>(lParam)) ? TRUE : FALSE;
}

LRESULT OnArrange(ListView& view, UINT, WPARAM, LPARAM)
{
    InvalidateLayout(view);
    return TRUE;
}

LRESULT OnGetTopIndex(ListView& view, UINT, WPARAM, LPARAM)
{
    // Icon views have no top row, so they answer 0.
    if (view.iconView())
        return 0;
    for (int i = 0; i < view.count(); ++i) {
        RECT bounds{};
        const RECT area = ClientArea(view);
        // The first item that reaches past the top and left edges counts, even when only part of
        // it shows.
        if (ItemRect(view, i, LVIR_BOUNDS, &bounds) && bounds.bottom > area.top && bounds.right > area.left)
            return i;
    }
    return 0;
}

LRESULT OnGetCountPerPage(ListView& view, UINT, WPARAM, LPARAM)
{
    const RECT area = ClientArea(view);
    if (view.view() == LVS_REPORT)
        return std::max<LRESULT>((area.bottom - area.top) / RowHeight(view), 0);
    // Items per list column times the columns that fit across, counting at least one: an area 500
    // wide with columns of 200 fits 2.
    if (view.view() == LVS_LIST)
        return static_cast<LRESULT>(CurrentLayout(view).columns) *
               std::max<int>((area.right - area.left) / view.listColumnWidth, 1);
    // Icon views do not page, so every item counts.
    return view.count();
}

LRESULT OnGetOrigin(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    auto* point = reinterpret_cast<POINT*>(lParam);
    if (!point)
        return FALSE;
    *point = view.origin;
    // The origin is written in any view, but the answer is TRUE only in the icon views, where it
    // has a meaning for the caller.
    return view.iconView() ? TRUE : FALSE;
}

LRESULT OnGetItemSpacing(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    // A non-zero wParam asks for the small icon spacing, which is the list column's width by the
    // row height. Width goes in the low word of the answer and height in the high word.
    const SIZE spacing = wParam ? SIZE{view.listColumnWidth, RowHeight(view)} : IconSpacing(view);
    return MAKELONG(spacing.cx, spacing.cy);
}

LRESULT OnSetIconSpacing(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    // Read before the change, because the message answers the old spacing.
    const SIZE before = IconSpacing(view);
    const int cx = static_cast<short>(LOWORD(lParam));
    const int cy = static_cast<short>(HIWORD(lParam));
    // Anything not positive is stored as -1, so an lParam of -1, with both words at -1, clears
    // both sizes.
    view.iconSpacingX = cx > 0 ? cx : -1;
    view.iconSpacingY = cy > 0 ? cy : -1;
    InvalidateLayout(view);
    return MAKELONG(before.cx, before.cy);
}

LRESULT OnSetWorkAreas(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    const auto* rects = reinterpret_cast<const RECT*>(lParam);
    // A null pointer gives an empty range and so clears the work areas, whatever count came with
    // it.
    view.workAreas.assign(rects, rects ? rects + std::max(IndexOf(wParam), 0) : rects);
    InvalidateLayout(view);
    return 0;
}

LRESULT OnGetWorkAreas(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    auto* rects = reinterpret_cast<RECT*>(lParam);
    if (rects)
        std::copy_n(view.workAreas.begin(),
                    std::min<size_t>(view.workAreas.size(), size_t(std::max(IndexOf(wParam), 0))), rects);
    return 0;
}

LRESULT OnGetNumberOfWorkAreas(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    if (lParam)
        *reinterpret_cast<UINT*>(lParam) = static_cast<UINT>(view.workAreas.size());
    return 0;
}

// Styles, colours and images.

LRESULT OnSetExtendedStyle(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    // A mask of 0 means that all bits are to be replaced, not that none are.
    const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
    const DWORD before = view.exStyle;
    // Only bits in the mask change: styles 0x21 with mask 0x01 and value 0 become 0x20.
    view.exStyle = (view.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
    if (view.header) {
        const LONG_PTR header_style = GetWindowLongPtrW(view.header, GWL_STYLE);
        // The header does the dragging of columns, so its own style has to follow the list view's
        // extended style.
        SetWindowLongPtrW(view.header, GWL_STYLE,
                          (view.exStyle & LVS_EX_HEADERDRAGDROP) ? header_style | HDS_DRAGDROP
                                                                 : header_style & ~LONG_PTR(HDS_DRAGDROP));
    }
    InvalidateLayout(view);
    return before;
}

LRESULT OnGetExtendedStyle(ListView& view, UINT, WPARAM, LPARAM)
{
    return view.exStyle;
}

// LVM_SETBKCOLOR, LVM_SETTEXTCOLOR, LVM_SETTEXTBKCOLOR: only a new background erases.
LRESULT OnSetColor(ListView& view, UINT message, WPARAM, LPARAM lParam)
{
    // A reference to the member the message names, so that one assignment serves all three.
    COLORREF& color = message == LVM_SETBKCOLOR     ? view.background
                      : message == LVM_SETTEXTCOLOR ? view.textColor
                                                    : view.textBackground;
    color = static_cast<COLORREF>(lParam);
    InvalidateRect(view.hwnd, nullptr, message == LVM_SETBKCOLOR ? TRUE : FALSE);
    return TRUE;
}

// LVM_SETOUTLINECOLOR, LVM_SETINSERTMARKCOLOR: they answer the colour they replace.
LRESULT OnSwapColor(ListView& view, UINT message, WPARAM, LPARAM lParam)
{
    COLORREF& color = message == LVM_SETOUTLINECOLOR ? view.outlineColor : view.insertMarkColor;
    return static_cast<LRESULT>(std::exchange(color, static_cast<COLORREF>(lParam)));
}

// LVM_GETTEXTCOLOR, LVM_GETTEXTBKCOLOR, LVM_GETOUTLINECOLOR, LVM_GETINSERTMARKCOLOR.
LRESULT OnGetColor(ListView& view, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case LVM_GETTEXTCOLOR:
        return view.textColor;
    case LVM_GETTEXTBKCOLOR:
        return view.textBackground;
    case LVM_GETOUTLINECOLOR:
        return view.outlineColor;
    // Stands for LVM_GETINSERTMARKCOLOR, the one routed message left. Another colour message
    // routed here needs a case of its own.
    default:
        return view.insertMarkColor;
    }
}

LRESULT OnSetImageList(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return SetImageList(view, wParam, reinterpret_cast<HIMAGELIST>(lParam));
}

LRESULT OnGetImageList(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL  ? view.normalImages
                                     : wParam == LVSIL_SMALL ? view.smallImages
                                     : wParam == LVSIL_STATE ? view.stateImages
                                                             : nullptr);
}

LRESULT OnSetHoverTime(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    return std::exchange(view.hoverTime, static_cast<int>(lParam));
}

LRESULT OnGetHoverTime(ListView& view, UINT, WPARAM, LPARAM)
{
    return view.hoverTime;
}

// Columns.

LRESULT OnGetHeader(ListView& view, UINT, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(view.header);
}

LRESULT OnInsertColumn(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return InsertColumn(view, IndexOf(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
}

LRESULT OnSetColumn(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return SetColumn(view, IndexOf(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
}

LRESULT OnGetColumn(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return GetColumn(view, IndexOf(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
}

LRESULT OnDeleteColumn(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    if (index < 0 || index >= static_cast<int>(view.columns.size()))
        return FALSE;
    // The header deletes the same index right after, since both sides number their columns alike.
    // Item texts are left alone and the other columns keep their subItem, so each goes on showing
    // the same data.
    view.columns.erase(view.columns.begin() + index);
    if (view.header)
        SendMessageW(view.header, HDM_DELETEITEM, wParam, 0);
    InvalidateLayout(view);
    return TRUE;
}

LRESULT OnGetColumnWidth(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    if (view.view() == LVS_LIST)
        return view.listColumnWidth;
    return index >= 0 && index < static_cast<int>(view.columns.size()) ? view.columns[size_t(index)].width : 0;
}

LRESULT OnSetColumnWidth(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    // The low word is read as signed so that the autosize codes survive: 0xFFFF becomes -1,
    // LVSCW_AUTOSIZE.
    return SetColumnWidth(view, IndexOf(wParam), static_cast<short>(LOWORD(lParam)));
}

// LVM_SETCOLUMNORDERARRAY, LVM_GETCOLUMNORDERARRAY: the header keeps the order.
LRESULT OnColumnOrder(ListView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The caller's array must have exactly one entry per column, because the header reads or
    // writes that many at lParam.
    if (!view.header || !lParam || wParam != view.columns.size())
        return FALSE;
    SendMessageW(view.header, message == LVM_SETCOLUMNORDERARRAY ? HDM_SETORDERARRAY : HDM_GETORDERARRAY, wParam,
                 lParam);
    if (message == LVM_SETCOLUMNORDERARRAY)
        InvalidateLayout(view);
    return TRUE;
}

// Groups.

LRESULT OnInsertGroup(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return InsertGroup(view, IndexOf(wParam), reinterpret_cast<const LVGROUP*>(lParam));
}

LRESULT OnHasGroup(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const int id = IndexOf(wParam);
    // The id is compared, not the position.
    return std::any_of(view.groups.begin(), view.groups.end(), [&](const Group& group) { return group.id == id; });
}

LRESULT OnGetGroupCount(ListView& view, UINT, WPARAM, LPARAM)
{
    return static_cast<LRESULT>(view.groups.size());
}

LRESULT OnGetGroupInfoByIndex(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    return GetGroupByIndex(view, IndexOf(wParam), reinterpret_cast<LVGROUP*>(lParam));
}

LRESULT OnRemoveGroup(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const int id = IndexOf(wParam);
    const auto found =
        std::find_if(view.groups.begin(), view.groups.end(), [&](const Group& group) { return group.id == id; });
    // Answers the position the group had, or -1 if no group has this id. Items keep the group id
    // they were given.
    if (found == view.groups.end())
        return -1;
    const LRESULT at = found - view.groups.begin();
    view.groups.erase(found);
    InvalidateLayout(view);
    return at;
}

LRESULT OnRemoveAllGroups(ListView& view, UINT, WPARAM, LPARAM)
{
    view.groups.clear();
    InvalidateLayout(view);
    return 0;
}

LRESULT OnEnableGroupView(ListView& view, UINT, WPARAM wParam, LPARAM)
{
    const bool on = wParam != 0;
    // The answer tells whether anything changed: 0 if the mode was already set, 1 if it was
    // switched.
    if (on == view.groupView)
        return 0;
    view.groupView = on;
    InvalidateLayout(view);
    return 1;
}

// The insertion mark.

LRESULT OnSetInsertMark(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    const auto* mark = reinterpret_cast<const LVINSERTMARK*>(lParam);
    if (!mark || mark->cbSize != sizeof(LVINSERTMARK))
        return FALSE;
    // The whole window is marked, which covers the mark's old and new place. Painting happens
    // later, so this may come before the fields change.
    InvalidateRect(view.hwnd, nullptr, FALSE);
    // An index without an item becomes -1, which means no mark. The other insertion mark code
    // depends on this: a stored index is either -1 or that of an item.
    view.insertMark.iItem = view.valid(mark->iItem) ? mark->iItem : -1;
    view.insertMark.dwFlags = mark->dwFlags;
    return TRUE;
}

LRESULT OnGetInsertMark(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    auto* mark = reinterpret_cast<LVINSERTMARK*>(lParam);
    if (!mark || mark->cbSize != sizeof(LVINSERTMARK))
        return FALSE;
    mark->iItem = view.insertMark.iItem;
    mark->dwFlags = view.insertMark.dwFlags;
    return TRUE;
}

LRESULT OnInsertMarkHitTest(ListView& view, UINT, WPARAM wParam, LPARAM lParam)
{
    // This message carries a pointer in wParam as well: the point comes in there, and the result
    // goes out through lParam.
    const auto* point = reinterpret_cast<const POINT*>(wParam);
    auto* mark = reinterpret_cast<LVINSERTMARK*>(lParam);
    if (!point || !mark || mark->cbSize != sizeof(LVINSERTMARK))
        return FALSE;
    bool after = false;
    mark->iItem = InsertMarkHit(view, *point, &after);
    mark->dwFlags = after ? LVIM_AFTER : 0;
    // The structure is filled in either way; the answer says whether an item was found.
    return mark->iItem >= 0;
}

LRESULT OnGetInsertMarkRect(ListView& view, UINT, WPARAM, LPARAM lParam)
{
    auto* rect = reinterpret_cast<RECT*>(lParam);
    // Without a mark there is no rectangle, and the caller's is left as it was.
    if (!rect || view.insertMark.iItem < 0)
        return 0;
    *rect = InsertMarkRect(view);
    return 1;
}

// One row of the dispatch table. ViewMessage takes the first row with a matching message.
struct Route {
    UINT message;
    Handler handler;
};

// clang-format off
constexpr Route kRoutes[] = {
    {WM_CREATE, OnCreate},
    {WM_SIZE, OnSize},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETREDRAW, OnSetRedraw},
    {WM_SETFONT, OnSetFont},
    {WM_GETFONT, OnGetFont},
    {WM_GETDLGCODE, OnGetDialogCode},
    {WM_SETFOCUS, OnFocus},
    {WM_KILLFOCUS, OnFocus},
    {WM_NOTIFY, OnNotify},
    {WM_VSCROLL, OnScroll},
    {WM_HSCROLL, OnScroll},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_KEYDOWN, OnKeyDown},
    {WM_LBUTTONDOWN, MouseMessage},
    {WM_LBUTTONUP, MouseMessage},
    {WM_LBUTTONDBLCLK, MouseMessage},
    {WM_RBUTTONDOWN, MouseMessage},
    {WM_RBUTTONUP, MouseMessage},
    {WM_MOUSEMOVE, MouseMessage},
    {WM_CAPTURECHANGED, MouseMessage},

    {LVM_GETITEMCOUNT, OnGetItemCount},
    {LVM_SETITEMCOUNT, OnSetItemCount},
    {LVM_INSERTITEMW, OnInsertItem},
    {LVM_DELETEITEM, OnDeleteItem},
    {LVM_DELETEALLITEMS, OnDeleteAllItems},
    {LVM_GETITEMW, OnGetItem},
    {LVM_SETITEMW, OnSetItem},
    {LVM_SETITEMTEXTW, OnSetItemText},
    {LVM_GETITEMTEXTW, OnGetItemText},
    {LVM_SETITEMSTATE, OnSetItemState},
    {LVM_GETITEMSTATE, OnGetItemState},
    {LVM_GETSELECTEDCOUNT, OnGetSelectedCount},
    {LVM_GETNEXTITEM, OnGetNextItem},
    {LVM_FINDITEMW, OnFindItem},
    {LVM_SORTITEMS, OnSortItems},
    {LVM_REDRAWITEMS, OnRedrawItems},
    {LVM_UPDATE, OnUpdate},
    {LVM_EDITLABELW, OnEditLabel},
    {LVM_GETEDITCONTROL, OnGetEditControl},

    {LVM_GETITEMRECT, OnGetItemRect},
    {LVM_GETITEMPOSITION, OnGetItemPosition},
    {LVM_HITTEST, OnHitTest},
    {LVM_SUBITEMHITTEST, OnHitTest},
    {LVM_ENSUREVISIBLE, OnEnsureVisible},
    {LVM_SCROLL, OnScrollBy},
    {LVM_ARRANGE, OnArrange},
    {LVM_GETTOPINDEX, OnGetTopIndex},
    {LVM_GETCOUNTPERPAGE, OnGetCountPerPage},
    {LVM_GETORIGIN, OnGetOrigin},
    {LVM_GETITEMSPACING, OnGetItemSpacing},
    {LVM_SETICONSPACING, OnSetIconSpacing},
    {LVM_SETWORKAREAS, OnSetWorkAreas},
    {LVM_GETWORKAREAS, OnGetWorkAreas},
    {LVM_GETNUMBEROFWORKAREAS, OnGetNumberOfWorkAreas},

    {LVM_SETEXTENDEDLISTVIEWSTYLE, OnSetExtendedStyle},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, OnGetExtendedStyle},
    {LVM_SETBKCOLOR, OnSetColor},
    {LVM_SETTEXTCOLOR, OnSetColor},
    {LVM_SETTEXTBKCOLOR, OnSetColor},
    {LVM_GETTEXTCOLOR, OnGetColor},
    {LVM_GETTEXTBKCOLOR, OnGetColor},
    {LVM_SETOUTLINECOLOR, OnSwapColor},
    {LVM_GETOUTLINECOLOR, OnGetColor},
    {LVM_SETINSERTMARKCOLOR, OnSwapColor},
    {LVM_GETINSERTMARKCOLOR, OnGetColor},
    {LVM_SETIMAGELIST, OnSetImageList},
    {LVM_GETIMAGELIST, OnGetImageList},
    {LVM_SETHOVERTIME, OnSetHoverTime},
    {LVM_GETHOVERTIME, OnGetHoverTime},

    {LVM_GETHEADER, OnGetHeader},
    {LVM_INSERTCOLUMNW, OnInsertColumn},
    {LVM_SETCOLUMNW, OnSetColumn},
    {LVM_GETCOLUMNW, OnGetColumn},
    {LVM_DELETECOLUMN, OnDeleteColumn},
    {LVM_GETCOLUMNWIDTH, OnGetColumnWidth},
    {LVM_SETCOLUMNWIDTH, OnSetColumnWidth},
    {LVM_SETCOLUMNORDERARRAY, OnColumnOrder},
    {LVM_GETCOLUMNORDERARRAY, OnColumnOrder},

    {LVM_INSERTGROUP, OnInsertGroup},
    {LVM_HASGROUP, OnHasGroup},
    {LVM_GETGROUPCOUNT, OnGetGroupCount},
    {LVM_GETGROUPINFOBYINDEX, OnGetGroupInfoByIndex},
    {LVM_REMOVEGROUP, OnRemoveGroup},
    {LVM_REMOVEALLGROUPS, OnRemoveAllGroups},
    {LVM_ENABLEGROUPVIEW, OnEnableGroupView},

    {LVM_SETINSERTMARK, OnSetInsertMark},
    {LVM_GETINSERTMARK, OnGetInsertMark},
    {LVM_INSERTMARKHITTEST, OnInsertMarkHitTest},
    {LVM_GETINSERTMARKRECT, OnGetInsertMarkRect},
};
// clang-format on

// A message routed twice would silently lose its second handler, where a `switch` would not compile.
constexpr bool RoutedOnce()
{
    // Compares each pair once while compiling, so the check costs nothing at run time.
    for (size_t i = 0; i < std::size(kRoutes); ++i) {
        for (size_t j = i + 1; j < std::size(kRoutes); ++j) {
            if (kRoutes[i].message == kRoutes[j].message)
                return false;
        }
    }
    return true;
}
static_assert(RoutedOnce(), "a message appears twice in kRoutes");

// To support another message, add a row to kRoutes; one without a row gets the default handling.
// WM_NCCREATE and WM_NCDESTROY never get this far, as ListViewProc deals with them itself.
LRESULT ViewMessage(ListView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const Route& route : kRoutes) {
        if (route.message == message)
            return route.handler(view, message, wParam, lParam);
    }
    return DefWindowProcW(view.hwnd, message, wParam, lParam);
}

// Ties the view's lifetime to its window: made at WM_NCCREATE, removed at WM_NCDESTROY, and handed
// to ViewMessage for whatever comes between.
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done this early so that the view is already in the table when WM_CREATE reaches OnCreate.
    if (message == WM_NCCREATE) {
        auto view = std::make_unique<ListView>();
        view->hwnd = hwnd;
        view->background = GetSysColor(COLOR_WINDOW);
        view->textColor = GetSysColor(COLOR_WINDOWTEXT);
        view->textBackground = GetSysColor(COLOR_WINDOW);
        view->outlineColor = GetSysColor(COLOR_HIGHLIGHT);
        // The table takes over ownership, so the local pointer is empty after this.
        Views().add(hwnd, std::move(view));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    ListView* view = Views().find(hwnd);
    if (message == WM_NCDESTROY) {
        if (view) {
            // Gives the parent its chance to free what the item params point to. It must happen
            // before the view is removed, as the notices are built from it.
            for (int i = 0; i < view->count(); ++i) {
                NMLISTVIEW notice = ListNotice(*view, i);
                Notify(*view, &notice.hdr, LVN_DELETEITEM);
            }
        }
        // The view is gone after this, so the pointer above must not be used again; only the
        // handle is passed on.
        Views().remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when there is no
    // view yet.
    if (!view)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return ViewMessage(*view, message, wParam, lParam);
}

} // namespace

// Gives code outside this unnamed namespace access to the view behind a window; the result is null
// if the window has none. The table still owns it, so the pointer is good only until WM_NCDESTROY.
ListView* FindView(HWND hwnd)
{
    return Views().find(hwnd);
}

} // namespace listview

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    // Only the size is checked. Which classes the caller asked for makes no difference, as they
    // are all registered together.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    InitCommonControls();
    return TRUE;
}

void InitCommonControls()
{
    // The static makes the registration run on the first call only; later calls, direct or through
    // InitCommonControlsEx, do nothing more.
    static const bool registered = [] {
        // The header class must exist before any list view is created, because OnCreate makes a
        // header window.
        listview::RegisterHeaderClass();
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        // Without CS_DBLCLKS Windows would send no WM_LBUTTONDBLCLK, and that row of kRoutes would
        // never be reached.
        window_class.style = CS_DBLCLKS;
        window_class.lpfnWndProc = listview::ListViewProc;
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.lpszClassName = WC_LISTVIEWW;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}
