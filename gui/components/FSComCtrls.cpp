// The list view control: its window, notifications, custom draw, window rebuild and drag helpers.
#include <gui/components/FSComCtrls.h>

#include <gui/components/FSCommon.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/THintWindow.h>
#include <platform/win32/Input.h>
#include <platform/win32/Numeric.h>
#include <platform/win32/ShellIcons.h>

#include <algorithm>

namespace {

constexpr UINT_PTR kScrollTimer = 11;
constexpr UINT kScrollTickMs = 25;
constexpr int kScrollZone = 40;

TFSListItem* ItemOf(LPARAM param)
{
    return reinterpret_cast<TFSListItem*>(param);
}

} // namespace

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
    m_rebuilding = true;
    unhookHeader();
    DestroyHandle();
    if (m_caretBitmap)
        DeleteObject(m_caretBitmap);
    for (TFSListItem* item : items) {
        if (item) {
            item->m_deleting = true;
            item->m_owner = nullptr;
            delete item;
        }
    }
}

void TFSCustomListView::MakeItems()
{
    m_items = CreateListItems();
}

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

void TFSCustomListView::CreateParams(TCreateParams& Params)
{
    InitCommonControls();
    TCustomMultiSelectListControl::CreateParams(Params);
    CreateSubClass(Params, WC_LISTVIEWW);
    static constexpr DWORD kViewBits[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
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
    Params.WindowClassStyle &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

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
    SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(styles));
    if (m_stateImages)
        SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_stateImages->Handle()));
}

void TFSCustomListView::CreateWnd()
{
    TCustomMultiSelectListControl::CreateWnd();
    const HWND hwnd = Handle();
    sendExtendedStyles();
    SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
    SendMessageW(hwnd, LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
    SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(Font()->Color())));
    SendMessageW(hwnd, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    SendMessageW(hwnd, LVM_SETITEMCOUNT, WPARAM(m_allocBy), 0);
    SendMessageW(hwnd, LVM_SETHOVERTIME, 0, m_hoverTime);
    if (!m_keptItems.empty()) {
        m_items->BeginUpdate();
        std::vector<TFSListItem*> kept;
        kept.swap(m_keptItems);
        for (TFSListItem* item : kept)
            m_items->takeIn(item, -1);
        for (TFSListItem* item : kept)
            item->SetChecked(item->m_checked);
        m_items->EndUpdate();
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
    sendImageList(LVSIL_SMALL);
    sendImageList(LVSIL_NORMAL);
    hookHeader();
    RefreshIconSpacing();
}

void TFSCustomListView::RefreshIconSpacing()
{
    if (!HandleAllocated())
        return;
    if (m_viewStyle == vsList || m_viewStyle == vsReport) {
        m_iconSpacing = TPoint(1, 1);
        return;
    }
    const LRESULT spacing = SendMessageW(Handle(), LVM_GETITEMSPACING, m_viewStyle == vsSmallIcon ? TRUE : FALSE, 0);
    m_iconSpacing = TPoint(LOWORD(spacing), HIWORD(spacing));
}

void TFSCustomListView::SetBorderStyle(TBorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    RecreateWnd();
}

void TFSCustomListView::DestroyWnd()
{
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        // A rebuilt window gets the same item objects back, with their check marks and the selected one.
        m_keptSelection = GetItemIndex();
        for (int i = 0; i < m_items->Count(); ++i) {
            TFSListItem* item = m_items->Item(i);
            if (m_checkboxes)
                item->m_checked = item->Checked();
            m_keptItems.push_back(item);
        }
        m_rebuilding = true;
        TCustomMultiSelectListControl::DestroyWnd();
        m_rebuilding = false;
        return;
    }
    TCustomMultiSelectListControl::DestroyWnd();
}

void TFSCustomListView::rebuild()
{
    if (HandleAllocated())
        RecreateWnd();
}

void TFSCustomListView::updateColumns()
{
    if (!HandleAllocated())
        return;
    const HWND hwnd = Handle();
    while (SendMessageW(hwnd, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (int i = 0; i < m_columns->Count(); ++i) {
        TFSListColumn* column = m_columns->Items(i);
        LVCOLUMNW entry{};
        entry.mask = LVCF_FMT | LVCF_WIDTH;
        entry.cx = std::max(column->m_width, 0);
        SendMessageW(hwnd, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&entry));
        column->m_orderTag = i;
    }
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
    if (column->m_width < 0)
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, m_viewStyle == vsList ? WPARAM(-1) : WPARAM(column->m_orderTag),
                     MAKELONG(column->m_width, 0));
}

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
    m_columns->BeginUpdate();
    for (int i = 0; i < m_columns->Count(); ++i) {
        if (columns[size_t(i)].autoSize)
            m_columns->Items(i)->m_width = widths[size_t(i)];
    }
    m_columns->EndUpdate();
}

void TFSCustomListView::SetViewStyle(TViewStyle value)
{
    m_viewStyle = value;
    if (!HandleAllocated())
        return;
    static constexpr DWORD kViewBits[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    const HWND hwnd = Handle();
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~LONG_PTR(LVS_TYPEMASK)) | LONG_PTR(kViewBits[value]));
    updateColumns();
    if (value == vsIcon || value == vsSmallIcon)
        SendMessageW(hwnd, LVM_ARRANGE, Arrangement() == iaLeft ? LVA_ALIGNLEFT : LVA_ALIGNTOP, 0);
    // The window layer tells no style change, so the spacing is read again where the style changes.
    RefreshIconSpacing();
}

void TFSCustomListView::SetSortType(TSortType value)
{
    m_sortType = value;
    if (value != stNone && HandleAllocated())
        AlphaSort();
}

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

void TFSCustomListView::SetSystemImages(bool value)
{
    m_systemImages = value;
    sendImageList(LVSIL_SMALL);
    sendImageList(LVSIL_NORMAL);
}

void TFSCustomListView::sendImageList(WPARAM which)
{
    if (!HandleAllocated())
        return;
    const bool small = which == LVSIL_SMALL;
    TCustomImageList* assigned = small ? m_smallImages : m_largeImages;
    HIMAGELIST list = assigned ? assigned->Handle() : nullptr;
    if (!assigned && m_systemImages) {
        HIMAGELIST& system = small ? m_systemSmall : m_systemLarge;
        if (!system) {
            SHFILEINFOW info{};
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

void TFSCustomListView::drawWorkAreas()
{
    if (!m_showWorkAreas || (m_viewStyle != vsIcon && m_viewStyle != vsSmallIcon) || !HandleAllocated())
        return;
    const HWND hwnd = Handle();
    POINT origin{};
    SendMessageW(hwnd, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    const HDC dc = GetDC(hwnd);
    const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int i = 0; i < m_workAreas->Count(); ++i) {
        const TFSWorkArea* area = m_workAreas->Items(i);
        const TRect rect = area->Rect();
        const HPEN pen = CreatePen(PS_DOT, 1, ColorToRGB(area->Color));
        const HGDIOBJ old_pen = SelectObject(dc, pen);
        Rectangle(dc, rect.Left - origin.x, rect.Top - origin.y, rect.Right - origin.x, rect.Bottom - origin.y);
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

CaretPicture InsertCaretPicture(TIconArrangement arrangement, int length)
{
    constexpr uint32_t kCyan = 0xFF00FFFFu;
    CaretPicture picture;
    const bool across = arrangement == iaLeft;
    picture.width = across ? length : 8;
    picture.height = across ? 8 : length;
    picture.pixels.assign(size_t(std::max(picture.width * picture.height, 0)), 0);
    // Along the flow `a`, across it `b` (0..7).
    const auto set = [&](int a, int b) {
        const int x = across ? a : b;
        const int y = across ? b : a;
        if (x >= 0 && x < picture.width && y >= 0 && y < picture.height)
            picture.pixels[size_t(y * picture.width + x)] = kCyan;
    };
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

TFSListItem* TFSCustomListView::GetItemAt(int X, int Y)
{
    if (!HandleAllocated())
        return nullptr;
    LVHITTESTINFO hit{POINT{X, Y}, 0, -1, 0};
    const int index = static_cast<int>(SendMessageW(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return index >= 0 ? m_items->Item(index) : nullptr;
}

TFSListItem* TFSCustomListView::GetNextItem(TFSListItem* start, TSearchDirection direction, Set<TItemStateItem> states)
{
    if (!HandleAllocated())
        return nullptr;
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
    const int index =
        static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, WPARAM(static_cast<LONG_PTR>(from)), flags));
    return index >= 0 ? m_items->Item(index) : nullptr;
}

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

struct SortContext {
    TFSCustomListView* view;
    TFSLVCompareEvent* compare;
};

int CompareItems(LPARAM first, LPARAM second, LPARAM context)
{
    const auto* sort = reinterpret_cast<SortContext*>(context);
    TFSListItem* a = ItemOf(first);
    TFSListItem* b = ItemOf(second);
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
        if (nearest_index >= 0 && (under_index < 0 || under_index > nearest_index)) {
            index = nearest_index;
            After = true;
        } else {
            index = under_index;
        }
    }
    return index >= m_items->Count() ? -1 : index;
}

void TFSCustomListView::ShowInsertMark(int Index, DWORD Flags)
{
    if (!HandleAllocated())
        return;
    const HWND hwnd = Handle();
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
    if (!m_caretMade) {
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
        at = left ? POINT{bounds.left, bounds.top >= 5 ? bounds.top - 5 : bounds.top}
                  : POINT{bounds.left >= 5 ? bounds.left - 5 : bounds.left, bounds.top};
    } else if (left) {
        at = bounds.bottom + 5 < client.bottom ? POINT{bounds.left, bounds.bottom + 5}
                                               : POINT{bounds.left, bounds.bottom};
    } else {
        at = bounds.right + 5 < client.right ? POINT{bounds.right + 5, bounds.top} : POINT{bounds.right, bounds.top};
    }
    const bool moved = Index != m_insertMarkIndex;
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

LRESULT TFSCustomListView::notify(NMHDR* header)
{
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return customDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case LVN_ITEMCHANGING: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        const int what = change->uChanged == LVIF_TEXT ? ctText : change->uChanged == LVIF_IMAGE ? ctImage : ctState;
        return CanChange(ItemOf(change->lParam), what) ? FALSE : TRUE;
    }
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        TFSListItem* item = ItemOf(change->lParam);
        const int what = change->uChanged == LVIF_TEXT ? ctText : change->uChanged == LVIF_IMAGE ? ctImage : ctState;
        Change(item, what);
        if (OnSelectItem && change->uChanged == LVIF_STATE && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            OnSelectItem(this, item, (change->uNewState & LVIS_SELECTED) != 0);
        if (Action() && !ComponentState().Contains(csDesigning))
            ActionLink()->Execute(this);
        return 0;
    }
    case LVN_INSERTITEM:
        InsertItem(ItemOf(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
        return 0;
    case LVN_DELETEITEM:
        Delete(ItemOf(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
        return 0;
    case LVN_DELETEALLITEMS:
        for (int i = m_items->Count() - 1; i >= 0; --i)
            Delete(m_items->Item(i));
        return TRUE;
    case LVN_BEGINLABELEDITW: {
        const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        if (!CanEdit(ItemOf(info->item.lParam)))
            return TRUE;
        hookEdit();
        return FALSE;
    }
    case LVN_ENDLABELEDITW: {
        const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        if (info->item.pszText && info->item.iItem >= 0)
            Edit(info->item);
        return 0;
    }
    case LVN_COLUMNCLICK: {
        const int tag = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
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
        TFSListItem* item = ItemOf(asked.lParam);
        if (!item)
            return 0;
        if ((asked.mask & LVIF_TEXT) && asked.pszText && asked.cchTextMax > 0) {
            const String text = asked.iSubItem == 0 ? item->Caption()
                                : asked.iSubItem - 1 < item->SubItems()->Count()
                                    ? item->SubItems()->Strings(asked.iSubItem - 1)
                                    : String();
            const size_t count = std::min(text.size(), size_t(asked.cchTextMax - 1));
            std::copy_n(text.begin(), count, asked.pszText);
            asked.pszText[count] = 0;
        }
        if (asked.mask & LVIF_IMAGE) {
            if (asked.iSubItem == 0) {
                GetImageIndex(item);
                asked.iImage = item->ImageIndex();
                if (m_stateImages) {
                    asked.state = (asked.state & ~LVIS_STATEIMAGEMASK) |
                                  INDEXTOSTATEIMAGEMASK(static_cast<UINT>(item->StateIndex() + 1));
                    asked.stateMask |= LVIS_STATEIMAGEMASK;
                }
            } else if (asked.iSubItem - 1 < item->SubItems()->Count()) {
                int image = item->SubItems()->ImageIndex(asked.iSubItem - 1);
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

void TFSCustomListView::applyColumnOrder()
{
    // The header's new order gives the columns their new places in the collection.
    m_columnsReordering = false;
    std::vector<int> order(size_t(m_columns->Count()));
    SendMessageW(Handle(), LVM_GETCOLUMNORDERARRAY, WPARAM(order.size()), reinterpret_cast<LPARAM>(order.data()));
    std::vector<TFSListColumn*> by_tag(order.size());
    for (int i = 0; i < m_columns->Count(); ++i)
        by_tag[size_t(m_columns->Items(i)->m_orderTag)] = m_columns->Items(i);
    m_columns->BeginUpdate();
    for (size_t place = 0; place < order.size(); ++place)
        by_tag[size_t(order[place])]->SetIndex(int(place));
    m_columns->EndUpdate();
    if (OnColumnDragged)
        OnColumnDragged(this);
}

void TFSCustomListView::hookHeader()
{
    const auto header = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    if (!header || header == m_header)
        return;
    m_header = header;
    m_headerProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeaderProc)));
}

void TFSCustomListView::unhookHeader()
{
    if (m_header && IsWindow(m_header))
        SetWindowLongPtrW(m_header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_headerProc));
    m_header = nullptr;
    m_headerProc = nullptr;
}

LRESULT CALLBACK TFSCustomListView::HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = dynamic_cast<TFSCustomListView*>(FindControl(GetParent(hwnd)));
    if (!view || view->m_header != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC own = view->m_headerProc;
    switch (message) {
    case WM_NCHITTEST:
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
    case CN_KEYDOWN:
    case CN_CHAR:
    case CN_SYSKEYDOWN:
    case CN_SYSCHAR:
        view->WndProc(key);
        return key.Result;
    case WM_NCDESTROY:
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
        Message.Result = 1;
        return;
    case WM_NOTIFY:
        headerNotify(reinterpret_cast<NMHDR*>(Message.LParam));
        TCustomMultiSelectListControl::Dispatch(Message);
        return;
    case WM_PAINT:
        TCustomMultiSelectListControl::Dispatch(Message);
        drawWorkAreas();
        return;
    case WM_DESTROY:
        if (m_groupView)
            SendMessageW(Handle(), LVM_ENABLEGROUPVIEW, FALSE, 0);
        break;
    case CM_COLORCHANGED:
        TCustomMultiSelectListControl::Dispatch(Message);
        if (HandleAllocated()) {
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
        TCustomMultiSelectListControl::Dispatch(Message);
        dragMessage(TDragMessage(Message.WParam), *reinterpret_cast<TDragRec*>(Message.LParam), Message.Result != 0);
        return;
    case WM_TIMER:
        if (Message.WParam == kScrollTimer) {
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

void TFSCustomListView::Resize()
{
    TCustomMultiSelectListControl::Resize();
    if (!ComponentState().Contains(csLoading))
        applyAutoWidths();
}

TFSListItem* TFSCustomListView::GetTopItem()
{
    if (!HandleAllocated() || m_viewStyle == vsIcon || m_viewStyle == vsSmallIcon)
        return nullptr;
    const int index = int(SendMessageW(Handle(), LVM_GETTOPINDEX, 0, 0));
    return index >= 0 && index < m_items->Count() ? m_items->Item(index) : nullptr;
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
    info.HintPos = TPoint(corner.X + GetSystemMetrics(SM_CXCURSOR), corner.Y + GetSystemMetrics(SM_CYCURSOR));
    info.HintMaxWidth = ClientWidth();
    return true;
}

void TFSCustomListView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    TCustomMultiSelectListControl::DragOver(Source, X, Y, State, Accept);
    m_autoScroll = State == dsDragLeave ? TPoint(0, 0) : AutoScrollStep(X, Y);
    if (m_autoScroll.X == 0 && m_autoScroll.Y == 0) {
        stopAutoScroll();
        return;
    }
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
    m_scrollTimer = false;
}

void TFSCustomListView::DoEndDrag(TObject* Target, int X, int Y)
{
    TCustomMultiSelectListControl::DoEndDrag(Target, X, Y);
    stopAutoScroll();
}

void TFSCustomListView::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (Message.Msg == WM_LBUTTONDOWN) {
            if (CanFocus())
                SetFocus();
            m_clickSeen = false;
            m_beginDragIndex = -1;
        }
        // The control's own press handling decides about dragging, not the generic one of every control.
        const bool automatic = DragMode() == dmAutomatic;
        SetDragMode(dmManual);
        TCustomMultiSelectListControl::WndProc(Message);
        SetDragMode(automatic ? dmAutomatic : dmManual);
        if (Message.Msg != WM_LBUTTONDOWN || !automatic || Dragging() || !HandleAllocated())
            return;
        const TPoint point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        const TShiftState shift = MouseShiftState(Message.WParam);
        TFSListItem* item = GetItemAt(point.X, point.Y);
        if (item && item->Selected() && (!MultiSelect() || !(shift.Contains(ssShift) || shift.Contains(ssCtrl))))
            BeginDrag(false);
        return;
    }
    case WM_CONTEXTMENU:
        if (CanFocus())
            SetFocus();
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
    if (GetItemAt(X, Y) || !m_clickSeen)
        TCustomMultiSelectListControl::MouseUp(Button, Shift, X, Y);
}

void TFSCustomListView::DoStartDrag()
{
    RegisterCursors();
    SetDragCursor(GetSelCount() >= 2 ? crDragMulti : crDrag);
    TCustomMultiSelectListControl::DoStartDrag();
}
