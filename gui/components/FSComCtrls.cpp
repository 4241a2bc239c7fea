// The list view control: its window and its rebuild, its properties, items, selection and events, scaling,
// actions and info tips. Its messages and notifications and its drag helpers are in the files beside this one.
#include <gui/components/FSComCtrls.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/THintWindow.h>
#include <platform/win32/Input.h>
#include <platform/win32/Numeric.h>
#include <platform/win32/ShellIcons.h>

#include <algorithm>

// Keeps the settings of a Win32 list view in fields and brings its window in line with them, while
// the items stay objects of their own that outlive a window. Options that are window styles
// rebuild the window when they change; the others are sent to it as messages, and without a window
// the fields wait for CreateWnd. On a rebuild DestroyWnd takes the item objects out, CreateParams
// turns the fields into style bits, and CreateWnd puts items, columns and images back. Searches
// for selected, focused or hit items ask the control for an index, which m_items turns into an
// object. User actions reach the events through small methods such as CanChange, Edit and Delete.
TFSCustomListView::TFSCustomListView(TComponent* AOwner)
    : TCustomMultiSelectListControl(AOwner),
      m_columns(std::make_unique<TFSListColumns>(this)),
      m_groups(std::make_unique<TFSListGroups>(this)),
      m_dragImages(std::make_unique<TDragImageList>(32, 32)),
      m_iconOptions(std::make_unique<TFSIconOptions>(this)),
      m_workAreas(std::make_unique<TFSWorkAreas>(this))
{
    m_items = std::make_unique<TFSListItems>(this);
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

// Items are found in one of two places: in the window, or in m_keptItems when DestroyWnd took them
// out and no new window has followed. Both are gathered, so the control may die in either state.
TFSCustomListView::~TFSCustomListView()
{
    // The window's last notices must not free the items twice: take them out first and free them here.
    std::vector<TFSListItem*> items;
    if (HandleAllocated()) {
        for (int i = 0; i < m_items->Count(); ++i)
            items.push_back(m_items->Item(i));
    }
    items.insert(items.end(), m_keptItems.begin(), m_keptItems.end());
    m_keptItems.clear();
    // Makes Delete return at once for the notices that DestroyHandle sets off; the pointers
    // gathered above stay valid until the loop below frees them.
    m_rebuilding = true;
    unhookHeader();
    DestroyHandle();
    if (m_caretBitmap)
        DeleteObject(m_caretBitmap);
    for (TFSListItem* item : items) {
        if (item) {
            // Tells Delete that the freeing is already under way, should the item's destruction
            // lead back to it.
            item->m_deleting = true;
            item->m_owner = nullptr;
            delete item;
        }
    }
}

// Replaces the list the constructor made by the one CreateListItems returns. The assignment
// destroys the old list object, so pointers to it must not be kept.
void TFSCustomListView::MakeItems()
{
    m_items = CreateListItems();
}

// The handler receives the factory by reference and may put in one that makes a derived item. The
// factory runs after the handler, with the current list as owner; it must still be callable then,
// as an empty std::function throws.
TFSListItem* TFSCustomListView::CreateListItem()
{
    std::function<TFSListItem*(TFSListItems*)> item_class = [](TFSListItems* owner) { return new TFSListItem(owner); };
    if (OnCreateItemClass)
        OnCreateItemClass(this, item_class);
    return item_class(m_items.get());
}

std::unique_ptr<TFSListItems> TFSCustomListView::CreateListItems()
{
    return std::make_unique<TFSListItems>(this);
}

// Translates the option fields into window styles. This runs when a window is created, which is
// why the setters of these options rebuild the window. Several bits are the reverse of their
// field: LVS_EDITLABELS is set when the view is not read-only, LVS_SINGLESEL when it is not
// multi-select.
void TFSCustomListView::CreateParams(TCreateParams& Params)
{
    InitCommonControls();
    TCustomMultiSelectListControl::CreateParams(Params);
    CreateSubClass(Params, WC_LISTVIEWW);
    // Indexed by m_viewStyle, so the order must match the enumeration: icon, small icon, list,
    // report.
    static constexpr DWORD kViewBits[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    // LVS_SHAREIMAGELISTS keeps the control from destroying the image lists it was given. They
    // belong to the image list components or to the system and must outlive a rebuilt window.
    Params.Style |= WS_CLIPCHILDREN | LVS_SHAREIMAGELISTS | kViewBits[m_viewStyle];
    if (m_borderStyle == bsSingleBorder) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    if (m_iconOptions->Arrangement() == iaLeft)
        Params.Style |= LVS_ALIGNLEFT;
    if (m_iconOptions->AutoArrange())
        Params.Style |= LVS_AUTOARRANGE;
    if (!m_iconOptions->WrapText())
        Params.Style |= LVS_NOLABELWRAP;
    if (!m_columnClick)
        Params.Style |= LVS_NOSORTHEADER;
    if (!m_readOnly)
        Params.Style |= LVS_EDITLABELS;
    if (!m_multiSelect)
        Params.Style |= LVS_SINGLESEL;
    if (!m_hideSelection)
        Params.Style |= LVS_SHOWSELALWAYS;
    if (!m_showColumnHeaders)
        Params.Style |= LVS_NOCOLUMNHEADER;
    if (m_noScroll)
        Params.Style |= LVS_NOSCROLL;
    if (m_ownerDraw)
        Params.Style |= LVS_OWNERDRAWFIXED;
    // With these class styles a change of size would repaint the whole window; without them the
    // control repaints what it needs to.
    Params.WindowClassStyle &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// Works out the whole set of extended styles from the fields, so a setter stores its field and
// calls this without knowing the other options.
void TFSCustomListView::sendExtendedStyles()
{
    if (!HandleAllocated())
        return;
    DWORD styles = m_checkboxes ? LVS_EX_CHECKBOXES : LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP;
    if (m_gridLines)
        styles |= LVS_EX_GRIDLINES;
    if (m_rowSelect)
        styles |= LVS_EX_FULLROWSELECT;
    if (m_fullDrag)
        styles |= LVS_EX_HEADERDRAGDROP;
    if (m_hotTrack)
        styles |= LVS_EX_TRACKSELECT;
    if (m_flatScrollBars)
        styles |= LVS_EX_FLATSB;
    if (m_showWorkAreas)
        styles |= LVS_EX_MULTIWORKAREAS;
    if (m_borderSelect)
        styles |= LVS_EX_BORDERSELECT;
    // The state images leave the control while the styles change, as the check boxes would replace them.
    if (m_stateImages)
        SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_STATE, 0);
    // A mask of 0 makes the control replace its entire set, so a style not collected above is
    // switched off.
    SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(styles));
    if (m_stateImages)
        SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_stateImages->Handle()));
}

// Gives a fresh window what the fields hold, since nothing set by message survives the old one.
// The kept items go in before the columns, and the automatic widths are worked out once the
// columns exist.
void TFSCustomListView::CreateWnd()
{
    TCustomMultiSelectListControl::CreateWnd();
    const HWND hwnd = Handle();
    sendExtendedStyles();
    SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
    SendMessageW(hwnd, LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
    SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(Font()->Color())));
    SendMessageW(hwnd, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    // A hint for how many items to reserve memory for; it adds no items. Sent ahead of the kept
    // items, it serves their insertion too.
    SendMessageW(hwnd, LVM_SETITEMCOUNT, WPARAM(m_allocBy), 0);
    SendMessageW(hwnd, LVM_SETHOVERTIME, 0, m_hoverTime);
    if (!m_keptItems.empty()) {
        m_items->BeginUpdate();
        std::vector<TFSListItem*> kept;
        // Empties m_keptItems before the items go back in. The destructor frees both the kept
        // items and those in the window, so an item must not be found in both.
        kept.swap(m_keptItems);
        for (TFSListItem* item : kept)
            m_items->takeIn(item, -1);
        // The marks were read by DestroyWnd while the old window had check boxes, or by
        // SetCheckboxes when they were turned off.
        for (TFSListItem* item : kept)
            item->SetChecked(item->m_checked);
        m_items->EndUpdate();
        // One index is kept, that of the first selected item, so a multiple selection comes back
        // as that item alone. With 3 kept, the fourth item is selected and scrolled into view; -1
        // means nothing was selected and fails the test.
        if (m_keptSelection >= 0 && m_keptSelection < int(kept.size())) {
            kept[size_t(m_keptSelection)]->SetSelected(true);
            kept[size_t(m_keptSelection)]->MakeVisible(false);
        }
        m_keptSelection = -1;
    }
    updateColumns();
    if (m_largeImages)
        SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_largeImages->Handle()));
    if (m_smallImages)
        SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_smallImages->Handle()));
    if (m_stateImages)
        SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_stateImages->Handle()));
    sendWorkAreas();
    applyAutoWidths();
    SendMessageW(hwnd, LVM_ENABLEGROUPVIEW, m_groupView ? TRUE : FALSE, 0);
    // Unlike the direct sends above, sendImageList also falls back to the system's lists when
    // m_systemImages is set and no list is assigned.
    sendImageList(LVSIL_SMALL);
    sendImageList(LVSIL_NORMAL);
    hookHeader();
    RefreshIconSpacing();
}

// Caches the grid step of the icon views. The list and report views have no such grid and get (1,
// 1).
void TFSCustomListView::RefreshIconSpacing()
{
    if (!HandleAllocated())
        return;
    if (m_viewStyle == vsList || m_viewStyle == vsReport) {
        m_iconSpacing = TPoint(1, 1);
        return;
    }
    const LRESULT spacing = SendMessageW(Handle(), LVM_GETITEMSPACING, m_viewStyle == vsSmallIcon ? TRUE : FALSE, 0);
    // The reply packs both distances: 0x0050004B gives 75 across from the low word and 80 down
    // from the high word.
    m_iconSpacing = TPoint(LOWORD(spacing), HIWORD(spacing));
}

void TFSCustomListView::SetBorderStyle(TBorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    RecreateWnd();
}

// Tells a rebuild from the end of the component. In a rebuild the item objects are set aside for
// CreateWnd; with csDestroying set, the window simply goes.
void TFSCustomListView::DestroyWnd()
{
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        // A rebuilt window gets the same item objects back, with their check marks and the selected one.
        m_keptSelection = GetItemIndex();
        for (int i = 0; i < m_items->Count(); ++i) {
            TFSListItem* item = m_items->Item(i);
            // Has to be read before the window goes, as the new one starts without marks. Without
            // check boxes m_checked is left alone, as it may hold the marks SetCheckboxes saved.
            if (m_checkboxes)
                item->m_checked = item->Checked();
            m_keptItems.push_back(item);
        }
        // The dying window reports its items as deleted. The flag makes Delete ignore that;
        // otherwise it would free the objects m_keptItems points to.
        m_rebuilding = true;
        TCustomMultiSelectListControl::DestroyWnd();
        m_rebuilding = false;
        return;
    }
    TCustomMultiSelectListControl::DestroyWnd();
}

// Without a window there is nothing to do: CreateParams reads the changed field when one is
// created.
void TFSCustomListView::rebuild()
{
    if (HandleAllocated())
        RecreateWnd();
}

// Builds the control's columns anew in two passes: first bare columns, then their text, image and
// final width through updateColumn.
void TFSCustomListView::updateColumns()
{
    if (!HandleAllocated())
        return;
    const HWND hwnd = Handle();
    // Deletes the first column until the control reports failure, which means none is left.
    while (SendMessageW(hwnd, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (int i = 0; i < m_columns->Count(); ++i) {
        TFSListColumn* column = m_columns->Items(i);
        LVCOLUMNW entry{};
        entry.mask = LVCF_FMT | LVCF_WIDTH;
        // Negative widths stand for automatic sizing and are no valid width here; the column
        // starts at 0 and updateColumn settles it.
        entry.cx = std::max(column->m_width, 0);
        SendMessageW(hwnd, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&entry));
        // updateColumn addresses the control's column by this tag, so it must be set before the
        // second pass.
        column->m_orderTag = i;
    }
    // Runs once the columns are all in, because an automatic width of -2 makes the last column
    // fill the rest of the window, and which one is last is not known earlier.
    for (int i = 0; i < m_columns->Count(); ++i)
        updateColumn(i);
}

void TFSCustomListView::updateColumn(int index)
{
    if (!HandleAllocated() || index < 0 || index >= m_columns->Count())
        return;
    TFSListColumn* column = m_columns->Items(index);
    static constexpr int kAlign[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
    LVCOLUMNW entry{};
    entry.mask = LVCF_FMT | LVCF_TEXT | LVCF_IMAGE;
    // A list view keeps its first column left-aligned, so the alignment set for column 0 is not
    // used.
    entry.fmt = index == 0 ? LVCFMT_LEFT : kAlign[column->m_alignment];
    if (column->m_imageIndex != -1)
        entry.fmt |= LVCFMT_IMAGE | LVCFMT_COL_HAS_IMAGES;
    else
        entry.mask &= ~LVCF_IMAGE;
    entry.iImage = column->m_imageIndex;
    entry.pszText = column->m_caption.data();
    if (column->m_width >= 0) {
        entry.mask |= LVCF_WIDTH;
        entry.cx = column->m_width;
    }
    const HWND hwnd = Handle();
    SendMessageW(hwnd, LVM_SETCOLUMNW, WPARAM(column->m_orderTag), reinterpret_cast<LPARAM>(&entry));
    // A negative width is a request to the control: -1 fits the contents, -2 takes in the heading
    // as well. It follows the message above because the heading's text must be there to be
    // measured.
    if (column->m_width < 0)
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, m_viewStyle == vsList ? WPARAM(-1) : WPARAM(column->m_orderTag),
                     MAKELONG(column->m_width, 0));
}

// Passes plain copies of the columns' settings and the client width to AutomaticColumnWidths, then
// takes over the results for the columns marked autoSize. The others count in the calculation but
// keep their width.
void TFSCustomListView::applyAutoWidths()
{
    if (!HandleAllocated() || m_columns->Count() == 0)
        return;
    std::vector<AutoWidthColumn> columns;
    for (int i = 0; i < m_columns->Count(); ++i) {
        TFSListColumn* column = m_columns->Items(i);
        columns.push_back({column->m_autoSize, column->m_width, column->m_minWidth, column->m_maxWidth});
    }
    RECT client{};
    GetClientRect(Handle(), &client);
    const std::vector<int> widths = AutomaticColumnWidths(columns, client.right - client.left);
    // Brackets the direct writes to m_width, so the columns are updated together and not one by
    // one.
    m_columns->BeginUpdate();
    for (int i = 0; i < m_columns->Count(); ++i) {
        if (columns[size_t(i)].autoSize)
            m_columns->Items(i)->m_width = widths[size_t(i)];
    }
    m_columns->EndUpdate();
}

// Swaps the view bits of the living window instead of rebuilding it, so items, check marks and
// selection stay where they are.
void TFSCustomListView::SetViewStyle(TViewStyle value)
{
    m_viewStyle = value;
    if (!HandleAllocated())
        return;
    static constexpr DWORD kViewBits[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    const HWND hwnd = Handle();
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // The view is a number in the low two bits and not a set of flags, so the old value must be
    // cleared first: going from list (3) to report (1) by a plain OR would leave 3.
    SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~LONG_PTR(LVS_TYPEMASK)) | LONG_PTR(kViewBits[value]));
    updateColumns();
    if (value == vsIcon || value == vsSmallIcon)
        SendMessageW(hwnd, LVM_ARRANGE, Arrangement() == iaLeft ? LVA_ALIGNLEFT : LVA_ALIGNTOP, 0);
    // The window layer tells no style change, so the spacing is read again where the style changes.
    RefreshIconSpacing();
}

// Sorts at once for any value but stNone. The kind of sort makes no difference here, as AlphaSort
// uses OnCompare or else the captions.
void TFSCustomListView::SetSortType(TSortType value)
{
    m_sortType = value;
    if (value != stNone && HandleAllocated())
        AlphaSort();
}

// Keeps the marks while the check boxes are hidden: they are saved in m_checked before the style
// goes and written back after it returns. Setting the same value again must do nothing, or an old
// saved mark could replace a newer one on screen.
void TFSCustomListView::SetCheckboxes(bool value)
{
    if (value == m_checkboxes)
        return;
    if (!value) {
        for (int i = 0; i < m_items->Count(); ++i)
            m_items->Item(i)->m_checked = m_items->Item(i)->Checked();
    }
    m_checkboxes = value;
    sendExtendedStyles();
    if (value) {
        for (int i = 0; i < m_items->Count(); ++i)
            m_items->Item(i)->SetChecked(m_items->Item(i)->m_checked);
    }
}

void TFSCustomListView::SetBorderSelect(bool value)
{
    m_borderSelect = value;
    sendExtendedStyles();
    Invalidate();
}

void TFSCustomListView::SetFullDrag(bool value)
{
    m_fullDrag = value;
    sendExtendedStyles();
}

void TFSCustomListView::SetRowSelect(bool value)
{
    m_rowSelect = value;
    sendExtendedStyles();
}

void TFSCustomListView::SetGridLines(bool value)
{
    m_gridLines = value;
    sendExtendedStyles();
}

// LVS_EDITLABELS is set in CreateParams, so a change needs a new window. The comparison matters,
// as a rebuild is costly and reduces a multiple selection to one item. The other setters that call
// rebuild work the same way.
void TFSCustomListView::SetReadOnly(bool value)
{
    if (value != m_readOnly) {
        m_readOnly = value;
        rebuild();
    }
}

void TFSCustomListView::SetHideSelection(bool value)
{
    if (value != m_hideSelection) {
        m_hideSelection = value;
        rebuild();
    }
}

void TFSCustomListView::SetNoScroll(bool value)
{
    if (value != m_noScroll) {
        m_noScroll = value;
        rebuild();
    }
}

void TFSCustomListView::SetOwnerDraw(bool value)
{
    if (value != m_ownerDraw) {
        m_ownerDraw = value;
        rebuild();
    }
}

void TFSCustomListView::SetShowColumnHeaders(bool value)
{
    if (value != m_showColumnHeaders) {
        m_showColumnHeaders = value;
        rebuild();
    }
}

void TFSCustomListView::SetShowWorkAreas(bool value)
{
    m_showWorkAreas = value;
    sendExtendedStyles();
    // The frames are painted over the view by drawWorkAreas, so a repaint is needed to show or
    // remove them.
    Invalidate();
}

void TFSCustomListView::SetHotTrack(bool value)
{
    m_hotTrack = value;
    sendExtendedStyles();
}

void TFSCustomListView::SetFlatScrollBars(bool value)
{
    m_flatScrollBars = value;
    sendExtendedStyles();
}

void TFSCustomListView::SetColumnClick(bool value)
{
    if (value != m_columnClick) {
        m_columnClick = value;
        rebuild();
    }
}

// Asks the window when there is one and stores the answer, so a later window starts with the value
// last read.
int TFSCustomListView::HoverTime()
{
    if (HandleAllocated())
        m_hoverTime = static_cast<int>(SendMessageW(Handle(), LVM_GETHOVERTIME, 0, 0));
    return m_hoverTime;
}

void TFSCustomListView::SetHoverTime(int value)
{
    m_hoverTime = value;
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_SETHOVERTIME, 0, value);
}

void TFSCustomListView::SetAllocBy(int value)
{
    m_allocBy = value;
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_SETITEMCOUNT, WPARAM(value), 0);
}

void TFSCustomListView::SetSmallImages(TCustomImageList* value)
{
    m_smallImages = value;
    sendImageList(LVSIL_SMALL);
}

// Both lists are sent again, so a size without an assigned list gains the system's list or loses
// it at once.
void TFSCustomListView::SetSystemImages(bool value)
{
    m_systemImages = value;
    sendImageList(LVSIL_SMALL);
    sendImageList(LVSIL_NORMAL);
}

// An assigned list comes first, then the system's list if m_systemImages is set. With neither,
// null is sent, which takes the control's current list away.
void TFSCustomListView::sendImageList(WPARAM which)
{
    if (!HandleAllocated())
        return;
    const bool small = which == LVSIL_SMALL;
    TCustomImageList* assigned = small ? m_smallImages : m_largeImages;
    HIMAGELIST list = assigned ? assigned->Handle() : nullptr;
    if (!assigned && m_systemImages) {
        // A reference to the cached handle of the wanted size, so the shell is asked again only
        // while that handle is still null.
        HIMAGELIST& system = small ? m_systemSmall : m_systemLarge;
        if (!system) {
            SHFILEINFOW info{};
            // With SHGFI_SYSICONINDEX the return value is the handle of the system's shared image
            // list. It is not ours to destroy.
            system = reinterpret_cast<HIMAGELIST>(
                SHGetFileInfoW(u"", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : 0)));
        }
        list = system;
    }
    SendMessageW(Handle(), LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list));
}

void TFSCustomListView::SetStateImages(TCustomImageList* value)
{
    m_stateImages = value;
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_STATE,
                     reinterpret_cast<LPARAM>(value ? value->Handle() : nullptr));
}

// Sends the complete set of areas each time; a count of 0 removes the areas from the control.
void TFSCustomListView::sendWorkAreas()
{
    if (!HandleAllocated())
        return;
    std::vector<RECT> rects;
    for (int i = 0; i < m_workAreas->Count(); ++i) {
        const TRect area = m_workAreas->Items(i)->Rect();
        rects.push_back(RECT{area.Left, area.Top, area.Right, area.Bottom});
    }
    SendMessageW(Handle(), LVM_SETWORKAREAS, WPARAM(rects.size()), reinterpret_cast<LPARAM>(rects.data()));
}

// Outlines the work areas directly on the window, in the two icon views, with the name below each
// area that has one.
void TFSCustomListView::drawWorkAreas()
{
    if (!m_showWorkAreas || (m_viewStyle != vsIcon && m_viewStyle != vsSmallIcon) || !HandleAllocated())
        return;
    const HWND hwnd = Handle();
    POINT origin{};
    // The areas are in view coordinates, which scroll. Taking the origin off gives client
    // coordinates: a left edge at 100 with the view scrolled by 30 is drawn at 70.
    SendMessageW(hwnd, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    const HDC dc = GetDC(hwnd);
    // Without a brush Rectangle draws just the outline; a filled one would cover the icons.
    const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int i = 0; i < m_workAreas->Count(); ++i) {
        const TFSWorkArea* area = m_workAreas->Items(i);
        const TRect rect = area->Rect();
        const HPEN pen = CreatePen(PS_DOT, 1, ColorToRGB(area->Color));
        const HGDIOBJ old_pen = SelectObject(dc, pen);
        Rectangle(dc, rect.Left - origin.x, rect.Top - origin.y, rect.Right - origin.x, rect.Bottom - origin.y);
        // The pen has to leave the device context before it is deleted, as GDI objects must not be
        // deleted while selected.
        SelectObject(dc, old_pen);
        DeleteObject(pen);
        if (!area->DisplayName.empty()) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ColorToRGB(area->Color));
            RECT text{rect.Left - origin.x, rect.Bottom - origin.y, rect.Right - origin.x, rect.Bottom - origin.y + 20};
            DrawTextW(dc, area->DisplayName.c_str(), int(area->DisplayName.size()), &text, DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    SelectObject(dc, old_brush);
    ReleaseDC(hwnd, dc);
}

TFSIconOptions::TFSIconOptions(TFSCustomListView* owner) : m_owner(owner)
{
    if (!owner)
        throw Exception(u"Invalid owner");
}

void TFSIconOptions::SetArrangement(TIconArrangement value)
{
    if (value != m_arrangement) {
        m_arrangement = value;
        m_owner->rebuild();
    }
}

void TFSIconOptions::SetAutoArrange(bool value)
{
    if (value != m_autoArrange) {
        m_autoArrange = value;
        m_owner->rebuild();
    }
}

void TFSIconOptions::SetWrapText(bool value)
{
    if (value != m_wrapText) {
        m_wrapText = value;
        m_owner->rebuild();
    }
}

// A source of another type goes to the base class. Otherwise the setters are used, so an option
// that differs rebuilds the owner's window and equal ones cost nothing.
void TFSIconOptions::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TFSIconOptions*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    SetArrangement(other->m_arrangement);
    SetAutoArrange(other->m_autoArrange);
    SetWrapText(other->m_wrapText);
}

// Changed reports to the collection, whose Update sends the whole set of areas to the control
// again, whichever item changed.
void TFSWorkArea::SetRect(const TRect& value)
{
    m_rect = value;
    Changed(false);
}

TFSWorkAreas::TFSWorkAreas(TFSCustomListView* owner)
    : TOwnedCollection(owner, TCollection::ItemClassOf<TFSWorkArea>()), m_view(owner)
{
}

void TFSWorkAreas::Update(TCollectionItem*)
{
    m_view->sendWorkAreas();
}

void TFSCustomListView::SetMultiSelect(bool value)
{
    if (value != m_multiSelect) {
        m_multiSelect = value;
        rebuild();
    }
}

void TFSCustomListView::SetGroupView(bool value)
{
    m_groupView = value;
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_ENABLEGROUPVIEW, value ? TRUE : FALSE, 0);
}

void TFSCustomListView::SetLargeImages(TCustomImageList* value)
{
    m_largeImages = value;
    sendImageList(LVSIL_NORMAL);
}

int TFSCustomListView::GetCount()
{
    return m_items->Count();
}

int TFSCustomListView::GetItemIndex()
{
    TFSListItem* item = Selected();
    return item ? item->Index() : -1;
}

// A value of -1 deselects the first selected item. An index for which the list returns no item is
// ignored.
void TFSCustomListView::SetItemIndex(int value)
{
    if (value == -1) {
        if (TFSListItem* item = Selected())
            item->SetSelected(false);
    } else if (TFSListItem* item = m_items->Item(value)) {
        item->SetSelected(true);
    }
}

int TFSCustomListView::GetSelCount()
{
    return HandleAllocated() ? static_cast<int>(SendMessageW(Handle(), LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

void TFSCustomListView::AddItem(const String& Item, TObject* AObject)
{
    TFSListItem* item = m_items->Add();
    item->SetCaption(Item);
    item->SetData(AObject);
}

void TFSCustomListView::Clear()
{
    m_items->BeginUpdate();
    m_items->Clear();
    m_items->EndUpdate();
}

void TFSCustomListView::ClearSelection()
{
    for (int i = 0; i < m_items->Count(); ++i)
        m_items->Item(i)->SetSelected(false);
}

// The data pointer is handed on as a TObject, so items copied this way must hold a TObject pointer
// or null.
void TFSCustomListView::CopySelection(TCustomListControl* Destination)
{
    for (int i = 0; i < m_items->Count(); ++i) {
        TFSListItem* item = m_items->Item(i);
        if (item->Selected())
            Destination->AddItem(item->Caption(), static_cast<TObject*>(item->Data()));
    }
}

void TFSCustomListView::DeleteSelected()
{
    m_items->BeginUpdate();
    // Goes from the end because a deletion moves the later items down. Going up with 2 and 3
    // selected, deleting 2 would move the other to 2 and the loop would go on at 3, missing it.
    for (int i = m_items->Count() - 1; i >= 0; --i) {
        if (m_items->Item(i)->Selected())
            m_items->Delete(i);
    }
    m_items->EndUpdate();
}

void TFSCustomListView::SelectAll()
{
    for (int i = 0; i < m_items->Count(); ++i)
        m_items->Item(i)->SetSelected(true);
}

TFSListItem* TFSCustomListView::Selected()
{
    return GetNextItem(nullptr, TSearchDirection::sdAll, Set<TItemStateItem>{isSelected});
}

void TFSCustomListView::SetSelected(TFSListItem* item)
{
    if (item)
        item->SetSelected(true);
    else
        ClearSelection();
}

TFSListItem* TFSCustomListView::ItemFocused()
{
    return GetNextItem(nullptr, TSearchDirection::sdAll, Set<TItemStateItem>{isFocused});
}

// Takes client coordinates. The control answers -1 where there is no item, which becomes null.
TFSListItem* TFSCustomListView::GetItemAt(int X, int Y)
{
    if (!HandleAllocated())
        return nullptr;
    LVHITTESTINFO hit{POINT{X, Y}, 0, -1, 0};
    const int index = static_cast<int>(SendMessageW(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return index >= 0 ? m_items->Item(index) : nullptr;
}

// Searches from the item after start, or from the first one when start is null. The states are
// combined: an item must have each of the requested ones to be found.
TFSListItem* TFSCustomListView::GetNextItem(TFSListItem* start, TSearchDirection direction, Set<TItemStateItem> states)
{
    if (!HandleAllocated())
        return nullptr;
    // In the order of TSearchDirection. The closing 0 is for sdAll, a plain search by index.
    static constexpr UINT kDirections[] = {LVNI_TOLEFT, LVNI_TORIGHT, LVNI_ABOVE, LVNI_BELOW, 0};
    UINT flags = kDirections[static_cast<int>(direction)];
    if (states.Contains(isCut))
        flags |= LVNI_CUT;
    if (states.Contains(isDropHilited))
        flags |= LVNI_DROPHILITED;
    if (states.Contains(isFocused))
        flags |= LVNI_FOCUSED;
    if (states.Contains(isSelected))
        flags |= LVNI_SELECTED;
    const int from = start ? start->Index() : -1;
    // The cast through LONG_PTR keeps the sign, so that -1, meaning before the first item, arrives
    // as -1 in 64-bit programs too.
    const int index =
        static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, WPARAM(static_cast<LONG_PTR>(from)), flags));
    return index >= 0 ? m_items->Item(index) : nullptr;
}

// Searches by position for the item closest to the point in the given direction. The control
// supports this search in the icon and small icon views.
TFSListItem* TFSCustomListView::GetNearestItem(TPoint point, TSearchDirection direction)
{
    if (!HandleAllocated())
        return nullptr;
    static constexpr UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 0};
    LVFINDINFOW find{};
    find.flags = LVFI_NEARESTXY;
    find.pt = point;
    find.vkDirection = kKeys[static_cast<int>(direction)];
    const int index =
        static_cast<int>(SendMessageW(Handle(), LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
    return index >= 0 ? m_items->Item(index) : nullptr;
}

namespace {

// What AlphaSort hands to the comparison. It may live on the stack, because SendMessageW returns
// after the sort has ended.
struct SortContext {
    TFSCustomListView* view;
    TFSLVCompareEvent* compare;
};

// Called by the control with the item values of two entries, which FromParam turns back into
// objects. A negative result puts the first one ahead. A handler that leaves the result at 0
// declares the two equal.
int CompareItems(LPARAM first, LPARAM second, LPARAM context)
{
    const auto* sort = reinterpret_cast<SortContext*>(context);
    TFSListItem* a = TFSListItem::FromParam(first);
    TFSListItem* b = TFSListItem::FromParam(second);
    if (*sort->compare) {
        int result = 0;
        (*sort->compare)(sort->view, a, b, 0, result);
        return result;
    }
    return a->Caption().compare(b->Caption());
}

} // namespace

bool TFSCustomListView::AlphaSort()
{
    if (!HandleAllocated())
        return false;
    SortContext context{this, &OnCompare};
    return SendMessageW(Handle(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                        reinterpret_cast<LPARAM>(&CompareItems)) != 0;
}

void TFSCustomListView::UpdateItems(int first, int last)
{
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_REDRAWITEMS, WPARAM(first), last);
}

void TFSCustomListView::GetImageIndex(TFSListItem* Item)
{
    if (OnGetImageIndex)
        OnGetImageIndex(this, Item);
}

bool TFSCustomListView::CanChange(TFSListItem* Item, int Change)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, Item, TItemChange(Change), allow);
    return allow;
}

void TFSCustomListView::Change(TFSListItem* Item, int Change)
{
    if (OnChange)
        OnChange(this, Item, TItemChange(Change));
}

// Reached when an item leaves the control. m_notified limits OnDeletion to one call per item, and
// m_deleting prevents a second delete. Both are set before the step they guard, so a nested call
// for the same item finds them set.
void TFSCustomListView::Delete(TFSListItem* Item)
{
    // A rebuilt window gives its items back: they are neither told nor freed.
    if (!Item || m_rebuilding)
        return;
    if (!Item->m_notified) {
        Item->m_notified = true;
        if (OnDeletion)
            OnDeletion(this, Item);
    }
    if (!Item->m_deleting) {
        Item->m_deleting = true;
        delete Item;
    }
}

void TFSCustomListView::InsertItem(TFSListItem* Item)
{
    if (OnInsert)
        OnInsert(this, Item);
}

bool TFSCustomListView::CanEdit(TFSListItem* Item)
{
    bool allow = true;
    if (OnEditing)
        OnEditing(this, Item, allow);
    return allow;
}

// The handler gets the typed text by reference and may change it; what it leaves becomes the
// caption.
void TFSCustomListView::Edit(const LVITEMW& Item)
{
    TFSListItem* item = m_items->Item(Item.iItem);
    if (!item)
        return;
    String text = Item.pszText;
    if (OnEdited)
        OnEdited(this, item, text);
    item->SetCaption(text);
}

void TFSCustomListView::Resize()
{
    TCustomMultiSelectListControl::Resize();
    // While the component is being loaded its columns may not be complete, so the widths are left
    // alone.
    if (!ComponentState().Contains(csLoading))
        applyAutoWidths();
}

// The icon views have no top item. In an empty list the control may answer 0, so the index is also
// checked against the count.
TFSListItem* TFSCustomListView::GetTopItem()
{
    if (!HandleAllocated() || m_viewStyle == vsIcon || m_viewStyle == vsSmallIcon)
        return nullptr;
    const int index = int(SendMessageW(Handle(), LVM_GETTOPINDEX, 0, 0));
    return index >= 0 && index < m_items->Count() ? m_items->Item(index) : nullptr;
}

// Scales the column widths along with the control: from 96 to 120 dots per inch (M 120, D 96) a
// width of 100 becomes 125. Equal values return early and leave the columns untouched.
void TFSCustomListView::ChangeScale(int M, int D)
{
    TCustomMultiSelectListControl::ChangeScale(M, D);
    if (M == D)
        return;
    m_columns->BeginUpdate();
    for (int i = 0; i < m_columns->Count(); ++i) {
        TFSListColumn* column = m_columns->Items(i);
        column->SetWidth(MulDiv(column->Width(), M, D));
    }
    m_columns->EndUpdate();
}

// With CheckDefaults the action fills in only what the view lacks: images when no small list is
// assigned, the index when nothing is selected. Without it the action's values replace the view's.
void TFSCustomListView::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TCustomMultiSelectListControl::ActionChange(Sender, CheckDefaults);
    const auto* action = dynamic_cast<TStaticListAction*>(Sender);
    if (!action)
        return;
    if (!CheckDefaults || !m_smallImages)
        SetSmallImages(action->Images());
    if (!CheckDefaults || GetItemIndex() < 0)
        SetItemIndex(action->ItemIndex());
}

// The link of this view's own type lets a list action add its items and images through the view's
// methods.
std::unique_ptr<TControlActionLink> TFSCustomListView::CreateActionLink()
{
    return std::make_unique<TFSListViewActionLink>(this);
}

void TFSListViewActionLink::AddItem(const String& Caption, int ImageIndex, void* Data)
{
    TFSListItem* item = m_view->Items()->Add();
    item->SetCaption(Caption);
    item->SetImageIndex(ImageIndex);
    item->SetData(Data);
}

void TFSListViewActionLink::AddItem(const TListControlItem& Item)
{
    AddItem(Item.Caption, Item.ImageIndex, Item.Data);
}

void TFSListViewActionLink::SetImages(TCustomImageList* Images)
{
    m_view->SetSmallImages(Images);
}

void TFSCustomListView::DoInfoTip(TFSListItem* Item, String& InfoTip)
{
    if (OnInfoTip)
        OnInfoTip(this, Item, InfoTip);
}

// Fills in the hint for the item under the cursor. The caption is the starting text, which
// OnInfoTip may replace. False means there is no item at that point, and info is left unchanged.
bool TFSCustomListView::showInfoTip(THintInfo& info)
{
    TFSListItem* item = GetItemAt(info.CursorPos.X, info.CursorPos.Y);
    if (!item)
        return false;
    String tip = item->Caption();
    DoInfoTip(item, tip);
    info.HintStr = tip;
    info.CursorRect = item->DisplayRect(drBounds);
    const TPoint corner = ClientToScreen(TPoint(info.CursorRect.Left, info.CursorRect.Top));
    // In screen coordinates, a cursor's size away from the item's corner: a corner at (200, 100)
    // and a 32 by 32 cursor put the hint at (232, 132).
    info.HintPos = TPoint(corner.X + GetSystemMetrics(SM_CXCURSOR), corner.Y + GetSystemMetrics(SM_CYCURSOR));
    info.HintMaxWidth = ClientWidth();
    return true;
}
