// The list view's report columns with their automatic widths, and its list-view groups.
#include <gui/components/FSComCtrls.h>

#include <algorithm>

// Divides the client width among the auto-sized columns, and keeps the column properties and
// groups in step with the native list view. Most column setters change a field and call doChange,
// which reaches TFSListColumns::Update, where the owning view refreshes one column or all of them.
// Without a window nothing is sent and the fields just keep their values. Groups are held in
// m_groups and inserted into the control too when it exists; counting and reading ids then ask the
// control first.
std::vector<int> AutomaticColumnWidths(const std::vector<AutoWidthColumn>& columns, int client_width)
{
    std::vector<int> widths;
    std::vector<size_t> sharing;
    int space = client_width;
    for (size_t i = 0; i < columns.size(); ++i) {
        widths.push_back(columns[i].width);
        if (columns[i].autoSize)
            sharing.push_back(i);
        else
            space -= columns[i].width;
    }
    // Each round deals out the space anew among the columns that no limit has stopped yet. With
    // 300 to share, three auto columns and a minimum of 150 on the first, round one fixes it at
    // 150, and round two gives the others 75 each. Every repeat has lost a column, so the loop
    // ends.
    for (bool changed = true; changed && !sharing.empty();) {
        changed = false;
        const int share = space / int(sharing.size());
        const int remainder = space % int(sharing.size());
        std::vector<size_t> still;
        for (size_t n = 0; n < sharing.size(); ++n) {
            const AutoWidthColumn& column = columns[sharing[n]];
            // The first sharing column takes what the division leaves over: 100 among three gives
            // 34, 33 and 33.
            const int wanted = share + (n == 0 ? remainder : 0);
            int clamped = wanted;
            if (column.minWidth > 0)
                clamped = std::max(clamped, column.minWidth);
            // Applied after the minimum, so the maximum wins when the two contradict each other.
            if (column.maxWidth > 0)
                clamped = std::min(clamped, column.maxWidth);
            widths[sharing[n]] = clamped;
            if (clamped != wanted) {
                // A clamped column leaves the share with its own width.
                space -= clamped;
                changed = true;
            } else {
                still.push_back(sharing[n]);
            }
        }
        sharing.swap(still);
    }
    return widths;
}

TFSListColumn::TFSListColumn(TCollection* collection) : TCollectionItem(collection) {}

TFSCustomListView* TFSListColumn::listView() const
{
    auto* columns = dynamic_cast<TFSListColumns*>(Collection());
    return columns ? columns->Owner() : nullptr;
}

void TFSListColumn::doChange()
{
    // False reports this column alone, so Update receives the item and not null, which stands for
    // all columns.
    Changed(false);
}

void TFSListColumn::SetCaption(const String& value)
{
    if (value != m_caption) {
        m_caption = value;
        doChange();
    }
}

void TFSListColumn::SetAlignment(TAlignment value)
{
    if (value != m_alignment) {
        m_alignment = value;
        doChange();
    }
}

void TFSListColumn::SetAutoSize(bool value)
{
    if (value != m_autoSize) {
        m_autoSize = value;
        if (TFSCustomListView* view = listView())
            view->applyAutoWidths();
    }
}

void TFSListColumn::SetMinWidth(int value)
{
    m_minWidth = std::max(value, 0);
    // Only a real pixel width is raised; a negative one is an automatic mode and stays.
    if (m_width >= 0 && m_minWidth > 0 && m_width < m_minWidth)
        SetWidth(m_minWidth);
}

void TFSListColumn::SetMaxWidth(int value)
{
    m_maxWidth = std::max(value, 0);
    if (m_width >= 0 && m_maxWidth > 0 && m_width > m_maxWidth)
        SetWidth(m_maxWidth);
}

void TFSListColumn::SetImageIndex(int value)
{
    if (value != m_imageIndex) {
        m_imageIndex = value;
        doChange();
    }
}

int TFSListColumn::Width()
{
    TFSCustomListView* view = listView();
    // The control is asked when no width is known, or in report view for a column without
    // auto-size, since the user may have dragged it. A stored -1 (LVSCW_AUTOSIZE) is returned as
    // it is, because the answer overwrites m_width and would end the automatic mode.
    const bool asks = view && view->HandleAllocated() &&
                      (m_width == 0 || (!m_autoSize && view->ViewStyle() == vsReport && m_width != -1));
    if (asks)
        m_width = static_cast<int>(SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, WPARAM(Index()), 0));
    return m_width;
}

void TFSListColumn::SetWidth(int value)
{
    // Negative values are the control's automatic modes and pass the limits untouched.
    if (value >= 0) {
        if (m_minWidth > 0 && value < m_minWidth)
            value = m_minWidth;
        if (m_maxWidth > 0 && value > m_maxWidth)
            value = m_maxWidth;
    }
    // Compared after clamping: with minimum and width both 50, a request for 20 becomes 50 and
    // sends nothing.
    if (value == m_width)
        return;
    m_width = value;
    doChange();
}

void TFSListColumn::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TFSListColumn*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    // The fields are copied directly and not through the setters, so the control is updated once,
    // with the complete set.
    m_alignment = other->m_alignment;
    m_autoSize = other->m_autoSize;
    m_caption = other->m_caption;
    m_maxWidth = other->m_maxWidth;
    m_minWidth = other->m_minWidth;
    m_imageIndex = other->m_imageIndex;
    m_width = other->m_width;
    Tag = other->Tag;
    doChange();
}

TFSListColumns::TFSListColumns(TFSCustomListView* owner)
    : TCollection(TCollection::ItemClassOf<TFSListColumn>()), m_owner(owner)
{
}

TPersistent* TFSListColumns::GetOwner() const
{
    return m_owner;
}

void TFSListColumns::Update(TCollectionItem* item)
{
    if (!m_owner || !m_owner->HandleAllocated())
        return;
    if (item)
        m_owner->updateColumn(item->Index());
    else
        m_owner->updateColumns();
}

TFSListGroup* TFSListGroups::Add(int group_id, const String& header, const String& footer)
{
    return Insert(-1, group_id, header, footer);
}

TFSListGroup* TFSListGroups::Insert(int index, int group_id, const String& header, const String& footer)
{
    const HWND hwnd = m_owner && m_owner->HandleAllocated() ? m_owner->Handle() : nullptr;
    const int kept = IndexOf(group_id);
    // An id is inserted once. A repeat returns the group kept here, or null when only the control
    // knows it.
    if (kept >= 0 || (hwnd && SendMessageW(hwnd, LVM_HASGROUP, WPARAM(group_id), 0)))
        return kept >= 0 ? m_groups[size_t(kept)].get() : nullptr;
    // LVGROUP takes pointers to writable text, which the const parameters cannot give.
    String header_text = header;
    String footer_text = footer;
    LVGROUP group{};
    group.cbSize = sizeof(LVGROUP);
    group.mask = LVGF_HEADER | LVGF_FOOTER | LVGF_GROUPID;
    group.pszHeader = header_text.data();
    group.cchHeader = int(header_text.size());
    group.pszFooter = footer_text.data();
    group.cchFooter = int(footer_text.size());
    group.iGroupId = group_id;
    if (hwnd)
        SendMessageW(hwnd, LVM_INSERTGROUP, WPARAM(static_cast<LONG_PTR>(index)), reinterpret_cast<LPARAM>(&group));
    auto made = std::make_unique<TFSListGroup>();
    made->GroupID = group_id;
    made->Header = header;
    made->Footer = footer;
    // With three groups, both -1 and 7 append at position 3.
    const int at = index < 0 || index > int(m_groups.size()) ? int(m_groups.size()) : index;
    m_groups.insert(m_groups.begin() + at, std::move(made));
    return m_groups[size_t(at)].get();
}

int TFSListGroups::Count() const
{
    if (m_owner && m_owner->HandleAllocated())
        return static_cast<int>(SendMessageW(m_owner->Handle(), LVM_GETGROUPCOUNT, 0, 0));
    return int(m_groups.size());
}

int TFSListGroups::GetGroupID(int index) const
{
    if (m_owner && m_owner->HandleAllocated()) {
        LVGROUP group{};
        group.cbSize = sizeof(LVGROUP);
        group.mask = LVGF_GROUPID;
        // When the control gives no answer, the kept list below is tried.
        if (SendMessageW(m_owner->Handle(), LVM_GETGROUPINFOBYINDEX, WPARAM(index), reinterpret_cast<LPARAM>(&group)))
            return group.iGroupId;
    }
    return index >= 0 && index < int(m_groups.size()) ? m_groups[size_t(index)]->GroupID : -1;
}

int TFSListGroups::IndexOf(int group_id) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->GroupID == group_id)
            return int(i);
    }
    return -1;
}
