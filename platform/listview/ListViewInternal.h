// Inside the list view only: the state of one "SysListView32" window and the operations its source files share.
#pragma once

#include <platform/gdi/ImageList.h>
#include <platform/gdi/Paint.h>
#include <platform/listview/ListView.h>
#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Text.h>

#include <string>
#include <vector>

namespace listview {

struct SubItem {
    std::u16string text;
    bool textCallback = false;
    int image = I_IMAGECALLBACK;
};

struct Item {
    std::u16string text;
    bool textCallback = false;
    int image = 0;
    LPARAM param = 0;
    UINT state = 0;
    int indent = 0;
    int groupId = I_GROUPIDNONE;
    std::vector<SubItem> subItems; // sub-item n + 1 at n
};

struct Column {
    std::u16string text;
    int fmt = LVCFMT_LEFT;
    int width = 50;
    int image = -1;
    int subItem = 0;
};

struct Group {
    int id = 0;
    std::u16string header;
    std::u16string footer;
    UINT align = LVGA_HEADER_LEFT;
};

// Where the layout put an item (view coordinates, before the scroll origin), and the band of each group header.
struct Layout {
    std::vector<RECT> cells; // empty rectangle: not shown (an item of no group while groups are shown)
    std::vector<std::pair<int, RECT>> groupBands; // group index, band
    SIZE extent{0, 0};
    int columns = 1; // cells per row (top arrangement) or per column (left arrangement, list)
};

struct ListView {
    HWND hwnd = nullptr;
    HWND header = nullptr;
    HWND edit = nullptr;
    WNDPROC editProc = nullptr;
    HWND closingEdit = nullptr; // the edit being destroyed
    int editItem = -1;
    bool editEnding = false;

    std::vector<Item> items;
    std::vector<Column> columns;
    std::vector<Group> groups;
    std::vector<RECT> workAreas;

    DWORD exStyle = 0;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    HFONT font = nullptr;
    COLORREF background;
    COLORREF textColor;
    COLORREF textBackground;
    COLORREF insertMarkColor = 0;
    COLORREF outlineColor;
    int iconSpacingX = -1; // -1: the default for the icon size
    int iconSpacingY = -1;
    int listColumnWidth = 120;
    int ownerRowHeight = 0; // 0: not measured by the parent
    int hoverTime = -1;
    bool groupView = false;
    bool redraw = true;
    LVINSERTMARK insertMark{sizeof(LVINSERTMARK), 0, -1, 0};

    POINT origin{0, 0};
    int focus = -1;
    int anchor = -1;
    int tipItem = -1;

    // A left press on an item waits for the release (a click) or a move past the drag box (a drag).
    bool pressed = false;
    POINT pressAt{0, 0};
    int pressItem = -1;
    bool selectOnRelease = false;

    Layout layout;
    bool layoutValid = false;

    DWORD style() const;
    DWORD view() const { return style() & LVS_TYPEMASK; }
    bool ownerDrawn() const { return view() == LVS_REPORT && (style() & LVS_OWNERDRAWFIXED); }
    bool iconView() const { return view() == LVS_ICON || view() == LVS_SMALLICON; }
    bool alignLeft() const { return (style() & LVS_ALIGNLEFT) != 0; }
    int count() const { return static_cast<int>(items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
};

// Geometry (ListViewLayout.cpp).
// The height of a line of `font` (null: the default GUI font).
int FontHeight(HFONT font);
int LineHeight(const ListView& view);
SIZE IconSize(const ListView& view); // the images of the current layout
SIZE DefaultIconSpacing(const ListView& view);
SIZE IconSpacing(const ListView& view); // the icon cell
int RowHeight(const ListView& view);    // report, list and small-icon rows
// Owner draw: asks the parent for the row height (WM_MEASUREITEM).
void MeasureOwnerRows(ListView& view);
int HeaderHeight(const ListView& view); // 0 outside the report layout or without a shown header
const Layout& CurrentLayout(ListView& view);
void InvalidateLayout(ListView& view);
// The part of the item `code` names (LVIR_*), in client coordinates; false for a bad index or a hidden item.
bool ItemRect(ListView& view, int index, int code, RECT* rect);
// The item under a client point and the part hit (LVHT_*), -1 when none.
int HitTest(ListView& view, POINT point, UINT* flags);
// The insertion point nearest a client point: the item and whether the point lies after it.
int InsertMarkHit(ListView& view, POINT point, bool* after);
// The item whose cell lies nearest a client point, in the direction of a VK_UP/DOWN/LEFT/RIGHT key (0: any).
int NearestItem(ListView& view, POINT point, UINT direction);
int NextItem(ListView& view, int start, UINT flags);
RECT InsertMarkRect(ListView& view);
std::vector<int> ColumnOrder(const ListView& view);
void UpdateScrollBars(ListView& view);
bool ScrollBy(ListView& view, int dx, int dy);
void EnsureVisible(ListView& view, int index, bool partial_ok);
RECT ClientArea(const ListView& view); // the items' area: the client less the header

// The window (ListViewControl.cpp).
ListView* FindView(HWND hwnd);

// Notifications and state (ListViewState.cpp).
LRESULT Notify(const ListView& view, NMHDR* header, UINT code);
// A notice about one item (-1: none), carrying its param.
NMLISTVIEW ListNotice(const ListView& view, int index);
// Changes the state bits `mask` of one item to `value`, asking LVN_ITEMCHANGING first; false when refused or
// unchanged.
bool SetItemState(ListView& view, int index, UINT mask, UINT value);
void SetFocusItem(ListView& view, int index);
void SelectOnly(ListView& view, int index);
void SelectRange(ListView& view, int from, int to, bool keep_others);
void InvalidateItem(ListView& view, int index);
// Text and image of an item as shown, asking the parent for callbacks.
std::u16string DisplayText(ListView& view, int index, int sub_item);
int DisplayImage(ListView& view, int index, int sub_item);

// Painting (ListViewPaint.cpp).
void Paint(ListView& view);

// Input (ListViewInput.cpp).
LRESULT MouseMessage(ListView& view, UINT message, WPARAM wParam, LPARAM lParam);
bool KeyDown(ListView& view, WPARAM key);
HWND BeginLabelEdit(ListView& view, int index);
void EndLabelEdit(ListView& view, bool commit);

// The header class (HeaderControl.cpp).
void RegisterHeaderClass();

} // namespace listview
