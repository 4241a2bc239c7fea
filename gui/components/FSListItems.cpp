// The list view's items and sub-items, their collection with its moves, and the stored item forms.
#include <gui/components/FSComCtrls.h>

#include <platform/vcl/Exception.h>

#include <algorithm>

namespace {

// The stored form counts texts in UTF-16 units, at most 255, never ending inside a surrogate pair.
String StoredText(const String& text)
{
    if (text.size() <= 255)
        return text;
    // If the last unit kept opens a surrogate pair, its partner would be cut off, so only 254
    // units are stored.
    size_t length = 255;
    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    return text.substr(0, length);
}

template<typename T>
void Put(TStream* stream, T value)
{
    // The value's bytes go out as they lie in memory, so T fixes the width of the field and the
    // reader must name the same type in the same order.
    stream->WriteBuffer(&value, sizeof value);
}

template<typename T>
T Take(TStream* stream)
{
    T value{};
    stream->ReadBuffer(&value, sizeof value);
    return value;
}

void PutText(TStream* stream, const String& text)
{
    // The text is cut before it is counted, so the length fits its single byte and matches the
    // units that follow.
    const String stored = StoredText(text);
    Put<uint8_t>(stream, static_cast<uint8_t>(stored.size()));
    for (char16_t unit : stored)
        Put<uint16_t>(stream, unit);
}

String TakeText(TStream* stream, bool wide)
{
    const uint8_t length = Take<uint8_t>(stream);
    String text;
    // The wide form has two bytes per unit; the other has one, taken over as the unit's number
    // without any code page.
    for (int i = 0; i < length; ++i)
        text.push_back(wide ? Take<uint16_t>(stream) : static_cast<char16_t>(Take<uint8_t>(stream)));
    return text;
}

} // namespace

void TSubItems::refresh(int index)
{
    TFSCustomListView* view = m_owner ? m_owner->ListView() : nullptr;
    const HWND hwnd = m_owner ? m_owner->handle() : nullptr;
    if (!hwnd)
        return;
    LVITEMW item{};
    // Column 0 shows the caption, so sub-item 0 belongs to column 1.
    item.iSubItem = index + 1;
    // The control keeps no copy of the text but asks for it when drawing, so the string list must
    // already hold the new value.
    item.pszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(hwnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(m_owner->Index()), reinterpret_cast<LPARAM>(&item));
    // A column sized by its contents has to be measured again after a text in it changed.
    if (view && view->ViewStyle() == vsReport && index + 1 < view->Columns()->Count() &&
        view->Columns()->Items(index + 1)->m_width == LVSCW_AUTOSIZE)
        view->updateColumn(index + 1);
}

void TSubItems::SetStrings(int index, const String& text)
{
    TStringList::SetStrings(index, text);
    refresh(index);
}

void TSubItems::Insert(int index, const String& text)
{
    TStringList::Insert(index, text);
    // m_images runs parallel to the strings, so each new text gets a slot at the same place, with
    // -1 for no image.
    m_images.insert(m_images.begin() + std::clamp<int>(index, 0, int(m_images.size())), -1);
    // The texts after the new one have each moved one column to the right, so all of them are
    // refreshed.
    for (int i = index; i < Count(); ++i)
        refresh(i);
}

int TSubItems::Add(const String& text)
{
    Insert(Count(), text);
    return Count() - 1;
}

void TSubItems::Delete(int index)
{
    TStringList::Delete(index);
    // The image slot goes with its text; otherwise the images behind it would belong to the wrong
    // sub-items.
    m_images.erase(m_images.begin() + index);
    if (m_owner)
        m_owner->Update();
}

void TSubItems::Clear()
{
    TStringList::Clear();
    m_images.clear();
}

void TSubItems::SetImageIndex(int index, int value)
{
    // An index without a slot throws here, before anything is sent to the control.
    m_images.at(size_t(index)) = value;
    const HWND hwnd = m_owner ? m_owner->handle() : nullptr;
    if (!hwnd)
        return;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = m_owner->Index();
    item.iSubItem = index + 1;
    item.iImage = I_IMAGECALLBACK;
    SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

TFSListItem::TFSListItem(TFSListItems* owner) : m_owner(owner), m_subItems(std::make_unique<TSubItems>(this)) {}

TFSListItem::~TFSListItem()
{
    // Set before the row is removed, so that a Delete call arriving while the control handles the
    // removal does not free the item a second time.
    m_deleting = true;
    const HWND hwnd = handle();
    if (hwnd) {
        const int index = Index();
        // A row that is already gone gives -1 and needs no message. With m_owner cleared there is
        // no handle either, which lets Delete and Clear free an item without touching the control.
        if (index >= 0)
            SendMessageW(hwnd, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    }
}

TFSCustomListView* TFSListItem::ListView() const
{
    return m_owner ? m_owner->Owner() : nullptr;
}

HWND TFSListItem::handle() const
{
    return m_owner ? m_owner->handle() : nullptr;
}

int TFSListItem::Index() const
{
    // The stored number serves only while there is nothing to search: no owner, or a list outside
    // the control that is still empty. Otherwise the position is looked up afresh, since inserts
    // and sorts move rows without updating m_index.
    if (!m_owner || (!m_owner->inControl() && m_owner->m_list.empty()))
        return m_index;
    return m_owner->IndexOf(this);
}

void TFSListItem::SetCaption(const String& value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    const HWND hwnd = handle();
    if (!hwnd)
        return;
    LVITEMW item{};
    item.pszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(hwnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&item));
    TFSCustomListView* view = ListView();
    // A negative width on the first column means automatic sizing, which depends on the captions.
    if (view->ViewStyle() == vsReport && view->Columns()->Count() > 0 && view->Columns()->Items(0)->m_width < 0)
        view->updateColumns();
    // Sorting may move this row, so a row number fetched before the call can be out of date
    // afterwards.
    if (view->SortType() == stText || view->SortType() == stBoth)
        view->AlphaSort();
}

void TFSListItem::SetData(void* value)
{
    m_data = value;
    TFSCustomListView* view = ListView();
    // A handle exists only when the item has a list with a view, so testing it first also protects
    // the use of view.
    if (handle() && (view->SortType() == stData || view->SortType() == stBoth))
        view->AlphaSort();
}

void TFSListItem::SetImage(TImageWhich which, int value)
{
    // The reference picks the field for the comparison and the store; whatever is neither image
    // nor overlay counts as state.
    int& stored = which == iwImage ? m_imageIndex : which == iwOverlay ? m_overlayIndex : m_stateIndex;
    if (stored == value)
        return;
    stored = value;
    const HWND hwnd = handle();
    if (!hwnd)
        return;
    LVITEMW item{};
    item.iItem = Index();
    if (which == iwImage) {
        item.mask = LVIF_IMAGE;
        item.iImage = value;
    } else if (which == iwOverlay) {
        item.mask = LVIF_STATE;
        item.stateMask = LVIS_OVERLAYMASK;
        // Overlay numbers start at 1 in bits 8 to 11, with 0 for none: value 0 becomes 0x100, and
        // -1 becomes 0.
        item.state = static_cast<UINT>(value + 1) << 8;
    } else {
        int state = value;
        // With check boxes, state image 0 would remove the box, so -1 is shown as state 0, which
        // gives image 1, the empty box.
        if (state == -1 && ListView()->Checkboxes())
            state = 0;
        item.mask = LVIF_STATE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(state + 1));
    }
    SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // First and last row of the range are the same, so just this row is redrawn.
    SendMessageW(hwnd, LVM_REDRAWITEMS, static_cast<WPARAM>(item.iItem), item.iItem);
}

void TFSListItem::sendField(UINT mask, int value)
{
    const HWND hwnd = handle();
    if (!hwnd)
        return;
    LVITEMW item{};
    item.mask = mask;
    item.iItem = Index();
    // The value goes into both fields, and the mask decides which of them the control reads.
    item.iIndent = value;
    item.iGroupId = value;
    SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageW(hwnd, LVM_REDRAWITEMS, static_cast<WPARAM>(item.iItem), item.iItem);
}

void TFSListItem::SetIndent(int value)
{
    if (value != m_indent) {
        m_indent = value;
        sendField(LVIF_INDENT, value);
    }
}

void TFSListItem::SetGroupID(int value)
{
    if (value != m_groupId) {
        m_groupId = value;
        sendField(LVIF_GROUPID, value);
    }
}

namespace {

UINT StateBit(TItemStateItem state)
{
    switch (state) {
    case isCut:
        return LVIS_CUT;
    case isDropHilited:
        return LVIS_DROPHILITED;
    case isFocused:
        return LVIS_FOCUSED;
    case isSelected:
        return LVIS_SELECTED;
    case isActivating:
        return LVIS_ACTIVATING;
    default:
        // Without a bit, GetState answers false and SetState changes nothing.
        return 0;
    }
}

} // namespace

bool TFSListItem::GetState(TItemStateItem state) const
{
    const HWND hwnd = handle();
    // These states live in the control alone, so without a window the answer is false.
    return hwnd && (SendMessageW(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), StateBit(state)) != 0);
}

void TFSListItem::SetState(TItemStateItem state, bool value)
{
    const HWND hwnd = handle();
    if (!hwnd)
        return;
    LVITEMW item{};
    // The mask limits the change to this one bit; the row's other states stay as they are.
    item.stateMask = StateBit(state);
    item.state = value ? item.stateMask : 0;
    SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&item));
}

bool TFSListItem::Checked() const
{
    const HWND hwnd = handle();
    // The state image number sits in bits 12 to 15, where 1 is the empty box and 2 the ticked one:
    // 0x2000 >> 12 is 2. Without a window or check boxes the stored flag answers.
    if (hwnd && ListView()->Checkboxes())
        return (SendMessageW(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), LVIS_STATEIMAGEMASK) >> 12) == 2;
    return m_checked;
}

void TFSListItem::SetChecked(bool value)
{
    // Stored in either case, so the value is kept while there is no window or no check boxes.
    m_checked = value;
    const HWND hwnd = handle();
    if (!hwnd || !ListView()->Checkboxes())
        return;
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(value ? 2 : 1);
    SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&item));
}

void TFSListItem::MakeVisible(bool PartialOK)
{
    if (const HWND hwnd = handle())
        SendMessageW(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(Index()), PartialOK ? TRUE : FALSE);
}

TRect TFSListItem::DisplayRect(TDisplayCode code) const
{
    // LVM_GETITEMRECT reads the wanted part of the row from the left field and then overwrites it
    // with the result.
    RECT rect{static_cast<LONG>(code), 0, 0, 0};
    const HWND hwnd = handle();
    if (!hwnd || !SendMessageW(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&rect)))
        return TRect();
    return TRect(rect.left, rect.top, rect.right, rect.bottom);
}

void TFSListItem::Update()
{
    if (const HWND hwnd = handle())
        SendMessageW(hwnd, LVM_UPDATE, static_cast<WPARAM>(Index()), 0);
}

void TFSListItem::Delete()
{
    // Does nothing once the destructor has started. After an effective call the object is gone, so
    // the caller must not use it again.
    if (!m_deleting)
        delete this;
}

void TFSListItem::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TFSListItem*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The setters are used so that a row already in the control follows each change.
    SetCaption(other->m_caption);
    SetData(other->m_data);
    SetImageIndex(other->m_imageIndex);
    SetOverlayIndex(other->m_overlayIndex);
    SetStateIndex(other->m_stateIndex);
    SetIndent(other->m_indent);
    m_subItems->Clear();
    for (int i = 0; i < other->m_subItems->Count(); ++i) {
        // Add also creates the image slot that the next line fills.
        m_subItems->Add(other->m_subItems->Strings(i));
        m_subItems->SetImageIndex(i, other->m_subItems->ImageIndex(i));
    }
    // Asked through the method, because the source's tick may live in its control and not in
    // m_checked.
    SetChecked(other->Checked());
    SetGroupID(other->m_groupId);
}

TFSListItems::TFSListItems(TFSCustomListView* owner, bool owns_objects) : m_ownsObjects(owns_objects), m_owner(owner) {}

TFSListItems::~TFSListItems()
{
    // A list with a view frees nothing here; its rows are left to the control.
    if (!m_owner)
        Clear();
}

HWND TFSListItems::handle() const
{
    return m_owner && m_owner->HandleAllocated() ? const_cast<TFSCustomListView*>(m_owner)->Handle() : nullptr;
}

int TFSListItems::Count() const
{
    if (!inControl())
        return int(m_list.size());
    const HWND hwnd = handle();
    return hwnd ? static_cast<int>(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

TFSListItem* TFSListItems::Item(int index) const
{
    if (!inControl())
        return index >= 0 && index < int(m_list.size()) ? m_list[size_t(index)] : nullptr;
    const HWND hwnd = handle();
    if (!hwnd || index < 0)
        return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessageW(hwnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    // Each row carries its item's address in lParam. A row whose lParam was set to 0 gives null.
    return reinterpret_cast<TFSListItem*>(item.lParam);
}

int TFSListItems::IndexOf(const TFSListItem* item) const
{
    if (!inControl()) {
        const auto found = std::find(m_list.begin(), m_list.end(), item);
        return found == m_list.end() ? -1 : int(found - m_list.begin());
    }
    const HWND hwnd = handle();
    if (!hwnd)
        return -1;
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(item);
    // Starting at -1 includes row 0 in the search; the control also answers -1 when no row carries
    // this item.
    return static_cast<int>(
        SendMessageW(hwnd, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void TFSListItems::takeIn(TFSListItem* item, int index)
{
    // A list that does not own its items (a selection snapshot) leaves them with their collection.
    if (m_ownsObjects || inControl())
        item->m_owner = this;
    if (!inControl()) {
        // Any position outside the list appends.
        const int at = index < 0 || index > int(m_list.size()) ? int(m_list.size()) : index;
        m_list.insert(m_list.begin() + at, item);
        item->m_index = at;
        return;
    }
    const HWND hwnd = m_owner->Handle();
    LVITEMW entry{};
    entry.mask = LVIF_PARAM | LVIF_IMAGE | LVIF_GROUPID;
    entry.iItem = index < 0 ? Count() : index;
    entry.lParam = reinterpret_cast<LPARAM>(item);
    entry.iImage = I_IMAGECALLBACK;
    // A group id set before the item had a row was only stored, so it is handed over with the
    // insertion.
    entry.iGroupId = item->m_groupId;
    if (!item->m_caption.empty()) {
        entry.mask |= LVIF_TEXT;
        entry.pszText = LPSTR_TEXTCALLBACKW;
    }
    // The control reports the row it really used, which can differ from the one requested when it
    // sorts.
    item->m_index = static_cast<int>(SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry)));
    // The sub-items need the row to exist, because refresh addresses it through the item's index.
    for (int i = 0; i < item->m_subItems->Count(); ++i)
        item->m_subItems->refresh(i);
}

TFSListItem* TFSListItems::AddItem(TFSListItem* item, int index)
{
    // The view creates the item when there is one, so it can choose the class; a list without a
    // view makes a plain item.
    if (!item)
        item = m_owner ? m_owner->CreateListItem() : new TFSListItem(this);
    takeIn(item, index);
    return item;
}

TFSListItem* TFSListItems::Insert(int index, TFSListItem* item)
{
    // Worked out before the insertion, which raises Count by one.
    const bool in_place = index >= 0 && index <= Count();
    TFSListItem* result = AddItem(item, index);
    if (in_place && inControl())
        resortByIndex();
    return result;
}

void TFSListItems::Delete(int index)
{
    TFSListItem* item = Item(index);
    if (!item)
        return;
    if (!inControl()) {
        m_list.erase(m_list.begin() + index);
        if (m_ownsObjects) {
            // Without an owner the destructor finds no window and sends no delete message for an
            // item that is no longer listed.
            item->m_owner = nullptr;
            delete item;
        }
        return;
    }
    // The destructor removes the row from the control itself.
    delete item;
}

TFSListItem* TFSListItems::Extract(TFSListItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    if (!inControl()) {
        m_list.erase(m_list.begin() + index);
        return item;
    }
    const HWND hwnd = handle();
    LVITEMW entry{};
    entry.mask = LVIF_PARAM;
    entry.iItem = index;
    // The row lets go of the item before it is deleted, so the object outlives its row and passes
    // to the caller.
    entry.lParam = 0;
    SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
    SendMessageW(hwnd, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    return item;
}

void TFSListItems::Move(int from, int to)
{
    if (!inControl()) {
        if (from < 0 || from >= int(m_list.size()))
            return;
        TFSListItem* item = m_list[size_t(from)];
        m_list.erase(m_list.begin() + from);
        // The target counts after the removal: moving 0 to 1 in A, B, C gives B, A, C.
        const int at = to < 0 || to > int(m_list.size()) ? int(m_list.size()) : to;
        m_list.insert(m_list.begin() + at, item);
        return;
    }
    if (from != to) {
        TFSListItem* item = Item(from);
        if (!item)
            return;
        // The copy goes into a new item object: the moved one is freed (a thumbnail worker must let go of it).
        TFSListItem copy(nullptr);
        // The copy has no owner, so its setters only store. It must be filled before Delete frees
        // the original.
        copy.Assign(item);
        Delete(from);
        // The count has already dropped by one: with five rows, a move to 9 lands on row 4, the
        // last.
        TFSListItem* moved = AddItem(nullptr, std::min(to, Count()));
        moved->Assign(&copy);
        copy.m_subItems->Clear();
    }
    resortByIndex();
}

void TFSListItems::MoveSelected(int index)
{
    if (!inControl())
        return;
    const int count = Count();
    // A position outside the rows means the end.
    if (index < 0 || index >= count)
        index = -1;
    std::vector<TFSListItem*> chosen;
    int target = index;
    for (int i = 0; i < count; ++i) {
        if (TFSListItem* item = Item(i); item && item->Selected()) {
            chosen.push_back(item);
            // Each chosen row above the target will be gone when the rows are put back. With rows
            // 1 and 2 chosen and index 4, the target becomes 2, and the order ends as 0, 3, 1, 2,
            // 4, 5.
            if (index >= 0 && i < index)
                --target;
        }
    }
    if (!chosen.empty()) {
        m_owner->ClearSelection();
        // All rows are taken out before the first returns, as the target was computed for the list
        // without them.
        for (TFSListItem* item : chosen)
            Extract(item);
        if (target < 0) {
            for (TFSListItem* item : chosen)
                AddItem(item, -1);
        } else {
            // Inserting at one fixed position pushes earlier arrivals down, so going backwards
            // keeps the rows in their old order.
            for (auto item = chosen.rbegin(); item != chosen.rend(); ++item)
                AddItem(*item, target);
        }
        // Selection belonged to the rows that were removed, so the new ones must be selected
        // again.
        for (TFSListItem* item : chosen)
            item->SetSelected(true);
    }
    resortByIndex();
}

namespace {

int CompareStoredIndex(LPARAM first, LPARAM second, LPARAM)
{
    const auto* a = reinterpret_cast<const TFSListItem*>(first);
    const auto* b = reinterpret_cast<const TFSListItem*>(second);
    return (a ? a->Index() : 0) - (b ? b->Index() : 0);
}

} // namespace

void TFSListItems::resortByIndex()
{
    // The control hands the comparison the lParam values of two rows, which are item pointers.
    if (const HWND hwnd = handle())
        SendMessageW(hwnd, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareStoredIndex));
}

void TFSListItems::Clear()
{
    if (!inControl()) {
        std::vector<TFSListItem*> items;
        // The list is emptied before the first item is freed, so it never holds an address that is
        // already dead.
        items.swap(m_list);
        for (TFSListItem* item : items) {
            if (!m_ownsObjects)
                continue;
            item->m_owner = nullptr;
            delete item;
        }
        return;
    }
    if (const HWND hwnd = handle())
        SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0);
}

void TFSListItems::BeginUpdate()
{
    // Calls may nest, and the outermost one does the work. The counter rises even without a view,
    // so EndUpdate must still match.
    if (m_updateCount++ > 0 || !m_owner)
        return;
    m_savedSort = m_owner->m_sortType;
    // Written straight to the field; while it is stNone, changed captions and data start no sort.
    m_owner->m_sortType = stNone;
    for (int i = 0; i < m_owner->Columns()->Count(); ++i) {
        TFSListColumn* column = m_owner->Columns()->Items(i);
        if (column->m_width < 0) {
            // An automatic width is put aside and replaced by the current pixel width, so that a
            // caption change in the meantime does not measure the columns each time.
            column->m_savedWidth = column->m_width;
            const HWND hwnd = handle();
            column->m_width = hwnd ? static_cast<int>(SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, WPARAM(i), 0)) : 0;
        }
    }
    if (const HWND hwnd = handle())
        SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
}

void TFSListItems::EndUpdate()
{
    // An EndUpdate without a BeginUpdate returns before the counter could fall below zero.
    if (m_updateCount == 0 || --m_updateCount > 0 || !m_owner)
        return;
    // The saved order replaces any sort type set during the update.
    m_owner->SetSortType(m_savedSort);
    for (int i = 0; i < m_owner->Columns()->Count(); ++i) {
        TFSListColumn* column = m_owner->Columns()->Items(i);
        // Zero means nothing was put aside, so columns with a fixed width keep theirs.
        if (column->m_savedWidth < 0) {
            column->m_width = column->m_savedWidth;
            column->m_savedWidth = 0;
        }
    }
    if (const HWND hwnd = handle()) {
        m_noRedraw = true;
        SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        // Changes made while drawing was off left the window stale, so all of it is invalidated.
        InvalidateRect(hwnd, nullptr, TRUE);
        m_noRedraw = false;
    }
}

void TFSListItems::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TFSListItems*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    Clear();
    // New items receive the values; the source keeps its own objects.
    for (int i = 0; i < other->Count(); ++i)
        Add()->Assign(other->Item(i));
    EndUpdate();
}

void TFSListItems::WriteItemData(TStream* stream) const
{
    const int count = Count();
    int32_t size = 0;
    for (int i = 0; i < count; ++i) {
        TFSListItem* item = Item(i);
        size += 22 + 2 * int(StoredText(item->m_caption).size());
        // Beyond its units, each sub-item takes 3 bytes: one for the length and two for the image
        // number.
        for (int s = 0; s < item->m_subItems->Count(); ++s)
            size += 3 + 2 * int(StoredText(item->m_subItems->Strings(s)).size());
    }
    // ReadItemData accepts the stream only when it starts with this 1.
    Put<uint8_t>(stream, 1);
    Put<int32_t>(stream, size);
    Put<int32_t>(stream, count);
    for (int i = 0; i < count; ++i) {
        TFSListItem* item = Item(i);
        Put<int32_t>(stream, item->m_imageIndex);
        Put<int32_t>(stream, item->m_stateIndex);
        Put<int32_t>(stream, item->m_overlayIndex);
        // The count comes before the texts, because the reader has nothing else to tell it where
        // an item ends.
        Put<int32_t>(stream, item->m_subItems->Count());
        // The stored field is 4 bytes: a pointer's low half, as the form has always kept it.
        Put<int32_t>(stream, static_cast<int32_t>(reinterpret_cast<uintptr_t>(item->m_data)));
        PutText(stream, item->m_caption);
        for (int s = 0; s < item->m_subItems->Count(); ++s)
            PutText(stream, item->m_subItems->Strings(s));
    }
    // The images follow after all items, in the same item and sub-item order, so a reader can
    // treat them as an optional tail.
    for (int i = 0; i < count; ++i) {
        TFSListItem* item = Item(i);
        for (int s = 0; s < item->m_subItems->Count(); ++s)
            Put<int16_t>(stream, static_cast<int16_t>(item->m_subItems->ImageIndex(s)));
    }
}

void TFSListItems::readItems(TStream* stream, bool wide)
{
    const int32_t count = Take<int32_t>(stream);
    std::vector<TFSListItem*> read;
    for (int i = 0; i < count; ++i) {
        TFSListItem* item = Add();
        item->SetImageIndex(Take<int32_t>(stream));
        item->SetStateIndex(Take<int32_t>(stream));
        item->SetOverlayIndex(Take<int32_t>(stream));
        const int32_t subs = Take<int32_t>(stream);
        // Set directly and not through SetData, which could sort the view before the item is
        // complete.
        item->m_data = reinterpret_cast<void*>(static_cast<intptr_t>(Take<int32_t>(stream)));
        item->SetCaption(TakeText(stream, wide));
        for (int s = 0; s < subs; ++s)
            item->m_subItems->Add(TakeText(stream, wide));
        // Items are remembered by pointer in stream order, since setting a caption may sort the
        // view and move rows before the images are read.
        read.push_back(item);
    }
    // The sub-item images follow when the stream still holds them (the older form may end before).
    if (stream->Position() >= stream->Size())
        return;
    for (TFSListItem* item : read) {
        for (int s = 0; s < item->m_subItems->Count(); ++s)
            item->m_subItems->SetImageIndex(s, Take<int16_t>(stream));
    }
}

void TFSListItems::ReadItemData(TStream* stream)
{
    // Cleared before the first byte is checked, so a stream in another form leaves the list empty.
    Clear();
    if (Take<uint8_t>(stream) != 1)
        return;
    // The size is read just to step over it; the item count controls the reading.
    Take<int32_t>(stream);
    readItems(stream, true);
}

void TFSListItems::ReadData(TStream* stream)
{
    Clear();
    // This form has no leading byte and starts with the size, which is skipped; its texts have one
    // byte per character.
    Take<int32_t>(stream);
    readItems(stream, false);
}
