// The "combobox" class (see ComboBox.h): drawn with the canvas, its list in a popup that never activates.
#include <platform/win32/ComboBox.h>

#include <platform/win32/ControlStateInternal.h>

#include <platform/gdi/Paint.h>
#include <platform/qt/QtWindows.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Text.h>
#include <platform/win32/WindowText.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two window classes make up one control: this one is the box, the next is the popup that holds
// the rows. RegisterComboBoxClass must have registered both before a box is created and dropped.
constexpr char16_t kComboClass[] = u"combobox";
constexpr char16_t kListClass[] = u"ComboLBox";
constexpr int kVisibleItems = 8;

// One row. A box that keeps no strings leaves `text` empty and stores the caller's lParam in
// `data`. `height` is read for CBS_OWNERDRAWVARIABLE boxes; the others use Combo::itemHeight.
struct Item {
    std::u16string text;
    ULONG_PTR data = 0;
    int height = 0;
};

// The state of one box, found through its window handle. ComboProc makes it at WM_NCCREATE and
// removes it at WM_NCDESTROY. The box's procedure, its edit's and its list's all work on this one
// object, so a notice sent to the parent may change it before the send returns.
struct Combo {
    HWND hwnd = nullptr;
    // Set for CBS_DROPDOWN boxes alone; elsewhere it stays null, and the box paints its own field
    // and answers for its own text.
    HWND edit = nullptr;
    // Exists only while the list is dropped, so a non-null handle is the test for "open".
    HWND list = nullptr;
    // The edit's own procedure, which EditChildProc replaced and to which it passes on what it
    // doesn't consume.
    WNDPROC editProc = nullptr;
    DWORD style = 0;
    std::vector<Item> items;
    // Index into `items`, or -1 for none. Code that adds or removes items has to shift it so that
    // it keeps naming the same item.
    int selected = -1;
    // Index of the first row the list shows.
    int top = 0;
    // The highlighted row of the open list. It is a mere candidate: CloseUp turns it into
    // `selected` when the user accepts it.
    int hot = -1;
    int itemHeight = 0;
    // Height of the closed box, with 6 pixels beyond the text or measured item: a 16 pixel font
    // gives 22.
    int fieldHeight = 0;
    // A minimum, not the exact width: ListRect never makes the list narrower than the box.
    int droppedWidth = 0;
    HFONT font = nullptr;
    // Draws the button pushed in; a click sets it and CloseUp clears it.
    bool pressed = false;
    // Rows the dropped list shows at most: what the height asked for the box beyond its field holds.
    int rows = kVisibleItems;
    // The box is writing its own edit's text: that is no edit of the user's (no CBN_EDITCHANGE).
    bool settingText = false;

    // The low two style bits hold the kind as a number, not as flags: CBS_SIMPLE is 1,
    // CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3. Compare the result for equality; testing single bits
    // would mix the kinds up.
    int kind() const { return static_cast<int>(style & 3); }
    bool ownerDraw() const { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    // A box that draws its own items has strings whatever its style says; an owner-drawn one must
    // ask for them with CBS_HASSTRINGS.
    bool hasStrings() const { return !ownerDraw() || (style & CBS_HASSTRINGS); }
};

// Allocated on first use and never deleted, so windows that are destroyed late in the program's
// exit still find the table.
ControlStates<Combo>& Combos()
{
    static auto* combos = new ControlStates<Combo>;
    return *combos;
}

Combo* ComboOf(HWND hwnd)
{
    return Combos().find(hwnd);
}

// Searches all boxes, since the popup is created without a parent that would lead back to its box.
// It finds nothing while CreateWindowExW is still running, because `list` is assigned afterwards,
// nor once CloseUp has cleared `list`; ListProc leaves those messages to the default handling.
Combo* ComboOfList(HWND list)
{
    for (auto& [hwnd, combo] : Combos().all()) {
        if (combo->list == list)
            return combo.get();
    }
    return nullptr;
}

UINT IdOf(HWND hwnd)
{
    return static_cast<UINT>(GetWindowLongPtrW(hwnd, GWLP_ID));
}

// Sends the code in the high word and the box's id in the low word of wParam. The send is
// synchronous: the parent's handler runs first and may query or change the box, so the state a
// notice speaks of must be in place before the call. A box without a parent tells no one.
void Notify(Combo& combo, WORD code)
{
    if (const HWND parent = GetParent(combo.hwnd))
        SendMessageW(parent, WM_COMMAND, MAKELONG(IdOf(combo.hwnd), code), reinterpret_cast<LPARAM>(combo.hwnd));
}

// Measures on the screen's device context; a null font stands for DEFAULT_GUI_FONT. The former
// font is selected back before the context is released.
int FontHeight(HFONT font)
{
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}

// Asks the parent for an owner-drawn item's height (itemID -1: the selection field).
int Measure(Combo& combo, int index, ULONG_PTR data)
{
    // The current itemHeight is filled in beforehand, so a parent that leaves the structure alone
    // yields that height.
    MEASUREITEMSTRUCT measure{
        ODT_COMBOBOX, IdOf(combo.hwnd), static_cast<UINT>(index), 0, static_cast<UINT>(combo.itemHeight), data};
    if (const HWND parent = GetParent(combo.hwnd))
        SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return static_cast<int>(measure.itemHeight);
}

// An index outside the items falls back to the common height, which lets ListRect size an empty
// list as one row.
int HeightOf(const Combo& combo, int index)
{
    if ((combo.style & CBS_OWNERDRAWVARIABLE) && index >= 0 && index < static_cast<int>(combo.items.size()))
        return combo.items[size_t(index)].height;
    return combo.itemHeight;
}

// The parent hears of each deleted item that is owner-drawn or carries data (to free what the data holds).
void DeleteNotice(Combo& combo, int index)
{
    // A plain item without data holds nothing for the parent to free. The index must be valid, and
    // callers send the notice before they remove the item, since it is read here.
    if (!combo.ownerDraw() && combo.items[size_t(index)].data == 0)
        return;
    DELETEITEMSTRUCT deleted{ODT_COMBOBOX, IdOf(combo.hwnd), static_cast<UINT>(index), combo.hwnd,
                             combo.items[size_t(index)].data};
    if (const HWND parent = GetParent(combo.hwnd))
        SendMessageW(parent, WM_DELETEITEM, deleted.CtlID, reinterpret_cast<LPARAM>(&deleted));
}

// A box made with WS_EX_LEFTSCROLLBAR (right-to-left) has its button at the left edge.
bool ButtonOnTheLeft(HWND hwnd)
{
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
}

// The area inside the 2 pixel edge, less the button. With a client area of 100 by 22 and a 17
// pixel button it is {2, 2, 81, 20}, or {19, 2, 98, 20} with the button at the left.
RECT FieldRect(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    if (ButtonOnTheLeft(hwnd))
        return RECT{2 + button, 2, client.right - 2, client.bottom - 2};
    return RECT{2, 2, client.right - 2 - button, client.bottom - 2};
}

// Complements FieldRect and has to change along with it: in the same 100 by 22 box the button
// starts at 81, exactly where the field ends, and stops at 98.
RECT ButtonRect(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    if (ButtonOnTheLeft(hwnd))
        return RECT{2, 2, 2 + button, client.bottom - 2};
    return RECT{client.right - 2 - button, 2, client.right - 2, client.bottom - 2};
}

// The edit reports EN_CHANGE to the box while WM_SETTEXT is still running, and ComboMessage checks
// the flag at that moment. Restoring the previous value instead of false keeps the flag set when
// one such call happens inside another.
LRESULT SetEditText(Combo& combo, LPCWSTR text)
{
    const bool was_setting = std::exchange(combo.settingText, true);
    const LRESULT result = SendMessageW(combo.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    combo.settingText = was_setting;
    return result;
}

// Any index that names no item becomes -1, which also empties the edit. No CBN_SELCHANGE goes out
// from here: handlers of user input send it themselves, while CB_SETCURSEL stays silent.
void Select(Combo& combo, int index)
{
    combo.selected = index >= 0 && index < static_cast<int>(combo.items.size()) ? index : -1;
    if (combo.edit)
        SetEditText(combo, combo.selected >= 0 ? combo.items[size_t(combo.selected)].text.c_str() : u"");
    InvalidateRect(combo.hwnd, nullptr, FALSE);
}

// The list rows that the height asked for the whole box (field and list) holds.
void TakeRows(Combo& combo, int asked_height)
{
    // With a field of 22 and rows of 16, a request for 200 gives (200 - 22 - 2) / 16 = 11 rows,
    // the 2 being the list's border. A request no higher than the field says nothing about the
    // list and leaves `rows` as it was, so the box can be set to its own field height without
    // losing them.
    if (asked_height > combo.fieldHeight && combo.itemHeight > 0)
        combo.rows = std::max((asked_height - combo.fieldHeight - 2) / combo.itemHeight, 1);
}

// What an unselected item shows on: the system's window colours, or those the parent chose for the field.
struct ItemColors {
    // Null means the system's colours; `text` counts only when this brush is set.
    HBRUSH back = nullptr;
    COLORREF text = 0;
};

// An owner-drawn item is left wholly to the parent, even for index -1, the field with nothing
// selected, which carries data 0. Otherwise the background is filled first, so that an empty field
// still gets cleared, and the text goes on top.
void DrawItem(Combo& combo, HDC hdc, int index, RECT rect, bool selected, bool field, ItemColors colors = {})
{
    if (combo.ownerDraw()) {
        DRAWITEMSTRUCT draw{ODT_COMBOBOX,
                            IdOf(combo.hwnd),
                            static_cast<UINT>(index),
                            ODA_DRAWENTIRE,
                            (selected ? ODS_SELECTED : 0u) | (field ? ODS_COMBOBOXEDIT : 0u) |
                                (field && GetFocus() == combo.hwnd ? ODS_FOCUS : 0u),
                            combo.hwnd,
                            hdc,
                            rect,
                            index >= 0 && index < static_cast<int>(combo.items.size()) ? combo.items[size_t(index)].data
                                                                                       : 0};
        if (const HWND parent = GetParent(combo.hwnd))
            SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    const HBRUSH back = colors.back ? colors.back : GetSysColorBrush(COLOR_WINDOW);
    FillRect(hdc, &rect, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : back);
    if (index < 0 || index >= static_cast<int>(combo.items.size()))
        return;
    const HGDIOBJ old =
        SelectObject(hdc, combo.font ? static_cast<HGDIOBJ>(combo.font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    // The highlight wins over the parent's colours, and those win over the system's.
    SetTextColor(hdc, selected      ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                      : colors.back ? colors.text
                                    : GetSysColor(COLOR_WINDOWTEXT));
    RECT text = rect;
    text.left += 2;
    DrawTextW(hdc, combo.items[size_t(index)].text.c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, old);
}

// Draws the edge, the field and the button in that order. The field is skipped when there is an
// edit, as that child window paints itself.
void PaintCombo(Combo& combo)
{
    PAINTSTRUCT paint{};
    const HDC hdc = BeginPaint(combo.hwnd, &paint);
    RECT client{};
    GetClientRect(combo.hwnd, &client);
    DrawEdge(hdc, &client, EDGE_SUNKEN, BF_RECT);
    const bool enabled = IsWindowEnabled(combo.hwnd) != FALSE;
    const RECT field = FieldRect(combo.hwnd);
    if (!combo.edit) {
        // The parent chooses the field's colours, as for an edit.
        ItemColors colors;
        if (const HWND parent = GetParent(combo.hwnd); parent && enabled) {
            // The system colours are set before the parent is asked, so that reading the text
            // colour back gives a sensible value even if the parent returns a brush without
            // setting one.
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
            colors.back = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc),
                                                                reinterpret_cast<LPARAM>(combo.hwnd)));
            colors.text = GetTextColor(hdc);
        }
        FillRect(hdc, &field, colors.back ? colors.back : GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        // While the list is open its hot row carries the highlight, so the field shows none.
        const bool focused = GetFocus() == combo.hwnd && !combo.list;
        RECT inner{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
        DrawItem(combo, hdc, combo.selected, inner, focused, true, colors);
        // An owner-drawing parent is told of the focus through ODS_FOCUS and draws the mark
        // itself.
        if (focused && !combo.ownerDraw())
            DrawFocusRect(hdc, &inner);
    }
    RECT button = ButtonRect(combo.hwnd);
    DrawFrameControl(hdc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (combo.pressed ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
    EndPaint(combo.hwnd, &paint);
}

// Ends a drop in a fixed order: CBN_SELCHANGE if the selection really changes, then CBN_SELENDOK,
// or else CBN_SELENDCANCEL alone; then the window goes, and CBN_CLOSEUP comes last. Accepting with
// no hot row counts as a cancel. On a closed list it does nothing, so callers needn't check first.
void CloseUp(Combo& combo, bool chosen)
{
    if (!combo.list)
        return;
    if (chosen && combo.hot >= 0) {
        if (combo.hot != combo.selected) {
            Select(combo, combo.hot);
            Notify(combo, CBN_SELCHANGE);
        }
        Notify(combo, CBN_SELENDOK);
    } else {
        Notify(combo, CBN_SELENDCANCEL);
    }
    // Cleared before the capture is released and the window destroyed: messages sent by those
    // calls then find no box through ComboOfList, and a nested CloseUp returns at once. It also
    // makes CB_GETDROPPEDSTATE answer FALSE by the time the parent gets CBN_CLOSEUP.
    const HWND list = std::exchange(combo.list, nullptr);
    combo.pressed = false;
    if (GetCapture() == list)
        ReleaseCapture();
    DestroyWindow(list);
    InvalidateRect(combo.hwnd, nullptr, FALSE);
    Notify(combo, CBN_CLOSEUP);
}

// Scrolls by the least amount that shows the hot row. With 20 items, 8 rows and `top` 0, moving to
// row 8 gives top = 8 - 8 + 1 = 1. With no hot row the list starts at 0.
void EnsureHotVisible(Combo& combo)
{
    const int count = static_cast<int>(combo.items.size());
    const int visible = std::min(count, combo.rows);
    if (combo.hot < combo.top)
        combo.top = std::max(combo.hot, 0);
    else if (combo.hot >= combo.top + visible)
        combo.top = combo.hot - visible + 1;
    // Keeps the last page full: 20 items in 8 rows let `top` reach 12 at most. A list shorter than
    // its rows stays at 0.
    combo.top = std::clamp(combo.top, 0, std::max(count - visible, 0));
}

// Where the list drops, on the screen: under the box, its rows high (with the border).
RECT ListRect(const Combo& combo)
{
    RECT place{};
    GetWindowRect(combo.hwnd, &place);
    const int count = static_cast<int>(combo.items.size());
    int height = 0;
    // An empty list still gets the height of one row. Three rows of 16 make 48, and the border
    // brings the window to 50.
    for (int i = 0; i < std::min(std::max(count, 1), combo.rows); ++i)
        height += HeightOf(combo, i);
    const int width = std::max<int>(place.right - place.left, combo.droppedWidth);
    return RECT{place.left, place.bottom, place.left + width, place.bottom + height + 2};
}

// Has no effect on an open list or on a CBS_SIMPLE box. The parent hears CBN_DROPDOWN before
// anything is measured, so items it adds in answer count towards the list's size and the scroll
// position.
void DropDown(Combo& combo)
{
    if (combo.list || combo.kind() == CBS_SIMPLE)
        return;
    Notify(combo, CBN_DROPDOWN);
    const RECT place = ListRect(combo);
    combo.hot = combo.selected;
    EnsureHotVisible(combo);
    // The popup must not take activation or focus, here or in ShowWindow below: a box that loses
    // the focus closes its list, so the list would vanish as it opened.
    combo.list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kListClass, u"",
                                 WS_POPUP | WS_BORDER, place.left, place.top, place.right - place.left,
                                 place.bottom - place.top, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(combo.list, SW_SHOWNA);
    // Clicks anywhere come to the list while it is open, so a click elsewhere closes it.
    SetCapture(combo.list);
    InvalidateRect(combo.hwnd, nullptr, FALSE);
}

// Walks the rows from `top`, starting at y = 1 as the painting does; the two must agree or clicks
// would hit the wrong row. With rows of 16 and `top` 3, row 3 covers 1 to 16 and row 4 covers 17
// to 32, so y = 20 gives 4. A point on no row gives -1.
int ItemAt(const Combo& combo, int y)
{
    int at = 1;
    for (int i = combo.top; i < static_cast<int>(combo.items.size()); ++i) {
        const int height = HeightOf(combo, i);
        if (y >= at && y < at + height)
            return i;
        at += height;
    }
    return -1;
}

LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Combo* combo = ComboOfList(hwnd);
    if (!combo)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC hdc = BeginPaint(hwnd, &paint);
        RECT client{};
        GetClientRect(hwnd, &client);
        // Filled as a whole first, since the rows may not reach the bottom of the window.
        FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
        int y = 1;
        for (int i = combo->top; i < static_cast<int>(combo->items.size()) && y < client.bottom; ++i) {
            const int height = HeightOf(*combo, i);
            // The highlight follows `hot`, not `selected`, which stays unchanged while the user
            // moves about.
            DrawItem(*combo, hdc, i, RECT{1, y, client.right - 1, y + height}, i == combo->hot, false);
            y += height;
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_MOUSEMOVE: {
        RECT client{};
        GetClientRect(hwnd, &client);
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        // With the capture held, moves outside the window arrive here too, possibly with negative
        // coordinates. They leave the hot row where it was.
        if (x >= 0 && x < client.right && y >= 0 && y < client.bottom) {
            const int item = ItemAt(*combo, y);
            if (item >= 0 && item != combo->hot) {
                combo->hot = item;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        RECT client{};
        GetClientRect(hwnd, &client);
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        // A press outside cancels, and a release on a row chooses it. A press inside does nothing
        // yet. The release that ends the click which opened the list falls on the box, outside
        // this window, so it matches neither case and the list stays open.
        const bool inside = x >= 0 && x < client.right && y >= 0 && y < client.bottom;
        if (message == WM_LBUTTONDOWN && !inside) {
            // A click on the combo's own button closes the list; elsewhere too.
            CloseUp(*combo, false);
        } else if (message == WM_LBUTTONUP && inside && ItemAt(*combo, y) >= 0) {
            // Taken from the release point itself, so the choice doesn't depend on an earlier
            // mouse move having set it.
            combo->hot = ItemAt(*combo, y);
            CloseUp(*combo, true);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Three rows a notch, negated because turning the wheel away from the user is positive: a
        // delta of 120 gives -3 and takes `top` from 5 to 2.
        const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
        const int count = static_cast<int>(combo->items.size());
        combo->top = std::clamp(combo->top + lines, 0, std::max(count - combo->rows, 0));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The keys of the box and of its edit child: opening, choosing, moving.
bool HandleKey(Combo& combo, UINT message, WPARAM key)
{
    // Returns whether the key was consumed; if not, the caller passes it on to the default
    // handling or to the edit.
    const bool alt = message == WM_SYSKEYDOWN;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        // Closing with these keys accepts the hot row, unlike Escape or a click elsewhere.
        if (combo.list)
            CloseUp(combo, true);
        else
            DropDown(combo);
        return true;
    }
    // Other Alt combinations are left alone, so that menus and system keys keep working.
    if (alt)
        return false;
    const int count = static_cast<int>(combo.items.size());
    if (combo.list) {
        switch (key) {
        case VK_ESCAPE:
            CloseUp(combo, false);
            return true;
        case VK_RETURN:
            CloseUp(combo, true);
            return true;
        case VK_UP:
        case VK_DOWN:
            // Moves the highlight alone; the selection and the parent learn of it when the list
            // closes. From no hot row, either arrow goes to row 0.
            combo.hot = std::clamp(combo.hot + (key == VK_DOWN ? 1 : -1), 0, std::max(count - 1, 0));
            EnsureHotVisible(combo);
            InvalidateRect(combo.list, nullptr, FALSE);
            return true;
        default:
            return false;
        }
    }
    if (key == VK_UP || key == VK_DOWN) {
        // With the list closed the arrows select directly. From -1, either arrow gives item 0; at
        // the first or last item the clamp returns the same index and no notice goes out. The key
        // is consumed all the same.
        const int next = std::clamp(combo.selected + (key == VK_DOWN ? 1 : -1), 0, std::max(count - 1, 0));
        if (count > 0 && next != combo.selected) {
            Select(combo, next);
            Notify(combo, CBN_SELCHANGE);
        }
        return true;
    }
    return false;
}

// Stands in front of the edit's own procedure, as the edit has the keyboard focus in a
// CBS_DROPDOWN box and the box itself would not see these keys. Keys that HandleKey consumes never
// reach the edit.
LRESULT EditChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Combo* combo = ComboOf(GetParent(hwnd));
    if (combo && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && HandleKey(*combo, message, wParam))
        return 0;
    if (combo && message == WM_CHAR && combo->list && (wParam == u'\r' || wParam == 0x1B))
        return 0;
    // The focus coming into the box or leaving it, through its edit.
    if (combo && message == WM_SETFOCUS && reinterpret_cast<HWND>(wParam) != combo->hwnd)
        Notify(*combo, CBN_SETFOCUS);
    // wParam is the window that gains the focus. If it is the box, the focus hasn't left the
    // control, and onSetFocus hands it straight back to the edit.
    if (combo && message == WM_KILLFOCUS && reinterpret_cast<HWND>(wParam) != combo->hwnd) {
        CloseUp(*combo, false);
        Notify(*combo, CBN_KILLFOCUS);
    }
    return CallWindowProcW(combo ? combo->editProc : DefWindowProcW, hwnd, message, wParam, lParam);
}

// Searches in a circle, ignoring case, from the item after `after`, which is itself tried last.
// With 5 items and `after` 3 the order is 4, 0, 1, 2, 3; with -1 it is 0 to 4. An inexact search
// compares just the length of the wanted text, so it matches prefixes. An empty box never enters
// the loop, so nothing is divided by a count of 0.
int Find(const Combo& combo, int after, const char16_t* text, bool exact)
{
    if (!text)
        return static_cast<int>(CB_ERR);
    const std::u16string wanted = text;
    const int count = static_cast<int>(combo.items.size());
    for (int n = 0; n < count; ++n) {
        const int i = (std::max(after, -1) + 1 + n) % count;
        const std::u16string& candidate = combo.items[size_t(i)].text;
        const bool match = exact ? _wcsicmp(candidate.c_str(), wanted.c_str()) == 0
                                 : _wcsnicmp(candidate.c_str(), wanted.c_str(), wanted.size()) == 0;
        if (match)
            return i;
    }
    return static_cast<int>(CB_ERR);
}

// An index outside the list, such as the -1 from CB_ADDSTRING, means the end, or the sorted place
// in a CBS_SORT box. A valid index is taken as given, even in a sorted box.
int Insert(Combo& combo, int index, LPARAM lParam)
{
    Item item;
    if (combo.hasStrings())
        item.text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    const int count = static_cast<int>(combo.items.size());
    if (index < 0 || index > count) {
        index = count;
        if (combo.style & CBS_SORT) {
            index = 0;
            // Stepping past equal texts too keeps duplicates in the order they were added: a
            // second "b" put into a, b, c lands at 2.
            while (index < count && _wcsicmp(combo.items[size_t(index)].text.c_str(), item.text.c_str()) <= 0)
                ++index;
        }
    }
    item.height = combo.itemHeight;
    combo.items.insert(combo.items.begin() + index, item);
    // Asked once the item is in the list, so a parent that queries the box while it measures finds
    // it there.
    if (combo.style & CBS_OWNERDRAWVARIABLE)
        combo.items[size_t(index)].height = Measure(combo, index, combo.items[size_t(index)].data);
    // An item put at or before the selected one pushes it down: with 2 selected, inserting at 2
    // makes it 3.
    if (combo.selected >= index)
        ++combo.selected;
    InvalidateRect(combo.hwnd, nullptr, FALSE);
    return index;
}

// Whether `index` names an item of the box.
bool isItem(const Combo& combo, WPARAM index)
{
    // The index is compared as a signed number, so a wParam of -1 is refused instead of passing as
    // a huge index.
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < static_cast<int>(combo.items.size());
}

// The handlers of ComboMessage and ComboClassMessage, one per message or per family of messages.

LRESULT onCreate(Combo& combo)
{
    const HWND hwnd = combo.hwnd;
    RECT place{};
    GetClientRect(hwnd, &place);
    // Cuts the window down to its field. ComboProc has already taken the list's rows from the
    // height asked for, and this height, equal to the field's, doesn't alter them.
    SetWindowPos(hwnd, nullptr, 0, 0, place.right, combo.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (combo.kind() == CBS_DROPDOWN) {
        const RECT field = FieldRect(hwnd);
        const DWORD edit_case = (combo.style & CBS_UPPERCASE)   ? ES_UPPERCASE
                                : (combo.style & CBS_LOWERCASE) ? ES_LOWERCASE
                                                                : 0;
        // Placed one pixel inside the field on each side; onSize repeats this geometry and must
        // match it.
        combo.edit =
            CreateWindowExW(0, u"edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | edit_case, field.left + 1,
                            field.top + 1, field.right - field.left - 2, field.bottom - field.top - 2, hwnd,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(1001)), nullptr, nullptr);
        combo.editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(combo.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditChildProc)));
    }
    return 0;
}

// The box is as high as its field; what the caller asked beyond is the list's.
LRESULT onWindowPosChanging(Combo& combo, LPARAM lParam)
{
    auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
    // With SWP_NOSIZE the `cy` given isn't a size request, so it must not be read as one.
    if (!(position->flags & SWP_NOSIZE)) {
        // Has to come before `cy` is overwritten, or the height asked for the list would be lost.
        TakeRows(combo, position->cy);
        position->cy = combo.fieldHeight;
    }
    return 0;
}

LRESULT onSize(const Combo& combo)
{
    if (combo.edit) {
        const RECT field = FieldRect(combo.hwnd);
        MoveWindow(combo.edit, field.left + 1, field.top + 1, field.right - field.left - 2,
                   field.bottom - field.top - 2, TRUE);
    }
    return 0;
}

// The focus moving between the box and its own edit is no focus coming into the box or leaving it.
LRESULT onSetFocus(Combo& combo, WPARAM wParam)
{
    // The second test matters for a box without an edit: when no window had the focus before,
    // wParam is null and would equal the null `edit`, which would swallow the notice.
    if (reinterpret_cast<HWND>(wParam) != combo.edit || !combo.edit)
        Notify(combo, CBN_SETFOCUS);
    // This makes the box lose the focus to its edit and the edit gain it from the box. Both sides
    // recognise the other's handle and stay silent, so the parent gets a single CBN_SETFOCUS.
    if (combo.edit)
        SetFocus(combo.edit);
    InvalidateRect(combo.hwnd, nullptr, FALSE);
    return 0;
}

LRESULT onKillFocus(Combo& combo, WPARAM wParam)
{
    if (reinterpret_cast<HWND>(wParam) != combo.edit || !combo.edit) {
        // The list goes first, so the parent sees CBN_CLOSEUP before CBN_KILLFOCUS.
        CloseUp(combo, false);
        Notify(combo, CBN_KILLFOCUS);
    }
    InvalidateRect(combo.hwnd, nullptr, FALSE);
    return 0;
}

LRESULT onLButtonDown(Combo& combo, LPARAM lParam)
{
    // Taken before the list opens, so that CBN_SETFOCUS precedes CBN_DROPDOWN and the keyboard
    // works on the open list.
    SetFocus(combo.hwnd);
    const RECT button = ButtonRect(combo.hwnd);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A CBS_DROPDOWNLIST box opens from a click anywhere on it; the other kinds need the button.
    if (combo.kind() == CBS_DROPDOWNLIST || PtInRect(&button, at)) {
        combo.pressed = true;
        if (combo.list)
            CloseUp(combo, false);
        else
            DropDown(combo);
    }
    return 0;
}

// A list-style box selects the next item that starts with the typed character.
LRESULT onChar(Combo& combo, WPARAM wParam)
{
    // Codes below 32 are control characters such as Enter, Tab and Escape, not text to look for.
    if (combo.kind() == CBS_DROPDOWNLIST && wParam >= 32) {
        const char16_t typed[2] = {static_cast<char16_t>(wParam), 0};
        // Starting after the selection makes repeated typing cycle: among Ada, Alan and Bob with
        // Ada selected, "a" goes to Alan, and another "a" wraps round to Ada.
        const int found = Find(combo, combo.selected, typed, false);
        if (found >= 0 && found != combo.selected) {
            Select(combo, found);
            Notify(combo, CBN_SELCHANGE);
        }
    }
    return 0;
}

// The wheel moves the selection while the list is closed.
LRESULT onMouseWheel(Combo& combo, WPARAM wParam)
{
    const int count = static_cast<int>(combo.items.size());
    if (!combo.list && count > 0) {
        // A notch away from the user, +120, moves one item up. The clamp stops at both ends, and
        // an unchanged index sends no notice.
        const int next = std::clamp(combo.selected - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA, 0, count - 1);
        if (next != combo.selected) {
            Select(combo, next);
            Notify(combo, CBN_SELCHANGE);
        }
    }
    return 0;
}

LRESULT onSetFont(Combo& combo, WPARAM wParam, LPARAM lParam)
{
    // The handle is merely kept and is not deleted here, so it remains the caller's to free.
    combo.font = reinterpret_cast<HFONT>(wParam);
    if (combo.edit)
        SendMessageW(combo.edit, WM_SETFONT, wParam, lParam);
    return 0;
}

// WM_GETTEXT and WM_GETTEXTLENGTH: the edit's text, or the selected item's.
LRESULT onGetText(const Combo& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (combo.edit)
        return SendMessageW(combo.edit, message, wParam, lParam);
    const std::u16string text = combo.selected >= 0 ? combo.items[size_t(combo.selected)].text : u"";
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    return AnswerGetText(text, wParam, lParam);
}

LRESULT onDeleteString(Combo& combo, WPARAM wParam)
{
    if (!isItem(combo, wParam))
        return CB_ERR;
    // The item must still be in place, as the notice carries its data.
    DeleteNotice(combo, static_cast<int>(wParam));
    combo.items.erase(combo.items.begin() + static_cast<ptrdiff_t>(wParam));
    // Removing the selected item leaves nothing selected and empties the edit. Removing an earlier
    // one just shifts the index: with 4 selected, deleting item 1 makes it 3. Neither case sends
    // CBN_SELCHANGE.
    if (combo.selected == static_cast<int>(wParam))
        Select(combo, -1);
    else if (combo.selected > static_cast<int>(wParam))
        --combo.selected;
    InvalidateRect(combo.hwnd, nullptr, FALSE);
    return static_cast<LRESULT>(combo.items.size());
}

LRESULT onResetContent(Combo& combo)
{
    // The parent is told of the items from last to first, while they are all still stored; the
    // list is cleared afterwards.
    for (int i = static_cast<int>(combo.items.size()) - 1; i >= 0; --i)
        DeleteNotice(combo, i);
    combo.items.clear();
    combo.top = 0;
    Select(combo, -1);
    return 0;
}

LRESULT onSetCurSel(Combo& combo, WPARAM wParam)
{
    const bool is_item = isItem(combo, wParam);
    Select(combo, is_item ? static_cast<int>(wParam) : -1);
    // An index of -1 thus clears the selection and still returns CB_ERR.
    return is_item ? static_cast<LRESULT>(wParam) : CB_ERR;
}

// CB_GETLBTEXT and CB_GETLBTEXTLEN: an item's text, or its data where the box keeps no strings.
LRESULT onGetItemText(const Combo& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!isItem(combo, wParam))
        return CB_ERR;
    const Item& item = combo.items[wParam];
    if (!combo.hasStrings()) {
        if (message == CB_GETLBTEXT && lParam)
            *reinterpret_cast<ULONG_PTR*>(lParam) = item.data;
        // The length in bytes of the value copied, not a count of characters.
        return sizeof(ULONG_PTR);
    }
    if (message == CB_GETLBTEXT && lParam) {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        // The message carries no buffer size. The caller must provide room for the text and its
        // terminator, 6 characters for a text of 5, which it can learn from CB_GETLBTEXTLEN.
        std::copy(item.text.begin(), item.text.end(), buffer);
        buffer[item.text.size()] = 0;
    }
    return static_cast<LRESULT>(item.text.size());
}

LRESULT onSetItemData(Combo& combo, WPARAM wParam, LPARAM lParam)
{
    if (!isItem(combo, wParam))
        return CB_ERR;
    combo.items[wParam].data = static_cast<ULONG_PTR>(lParam);
    return TRUE;
}

// Index -1 is the field.
LRESULT onGetItemHeight(const Combo& combo, WPARAM wParam)
{
    // Gives the height without the 6 pixels that onSetItemHeight adds: a field of 22 reports 16.
    if (static_cast<LONG>(wParam) == -1)
        return combo.fieldHeight - 6;
    // An empty box answers any index with the common row height.
    return isItem(combo, wParam) || combo.items.empty() ? HeightOf(combo, static_cast<int>(wParam)) : CB_ERR;
}

LRESULT onSetItemHeight(Combo& combo, WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(wParam) == -1) {
        // Stored before the window is resized, because onWindowPosChanging replaces the requested
        // height with this value.
        combo.fieldHeight = static_cast<int>(lParam) + 6;
        RECT place{};
        GetClientRect(combo.hwnd, &place);
        SetWindowPos(combo.hwnd, nullptr, 0, 0, place.right, combo.fieldHeight, SWP_NOMOVE | SWP_NOZORDER);
    } else if ((combo.style & CBS_OWNERDRAWVARIABLE) && isItem(combo, wParam)) {
        combo.items[wParam].height = static_cast<int>(lParam);
    } else {
        // Applies to all rows of a box with fixed heights. In a CBS_OWNERDRAWVARIABLE box it is
        // the starting height for items added later, and the parent may then change it.
        combo.itemHeight = static_cast<int>(lParam);
    }
    return 0;
}

LRESULT onGetDroppedWidth(const Combo& combo)
{
    RECT place{};
    GetWindowRect(combo.hwnd, &place);
    return std::max<int>(combo.droppedWidth, place.right - place.left);
}

LRESULT onGetDroppedControlRect(const Combo& combo, LPARAM lParam)
{
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (!rect)
        return CB_ERR;
    // An open list reports its real place; a closed one reports where it would drop now.
    if (combo.list)
        GetWindowRect(combo.list, rect);
    else
        *rect = ListRect(combo);
    return TRUE;
}

LRESULT onShowDropDown(Combo& combo, WPARAM wParam)
{
    if (wParam)
        DropDown(combo);
    else
        CloseUp(combo, false);
    return TRUE;
}

LRESULT onSetTopIndex(Combo& combo, WPARAM wParam)
{
    if (!isItem(combo, wParam))
        return CB_ERR;
    combo.top = static_cast<int>(wParam);
    if (combo.list)
        InvalidateRect(combo.list, nullptr, FALSE);
    return 0;
}

// CB_LIMITTEXT, CB_GETEDITSEL and CB_SETEDITSEL go to the edit of a CBS_DROPDOWN box.
LRESULT onEditMessage(const Combo& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CB_LIMITTEXT) {
        if (combo.edit)
            SendMessageW(combo.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    }
    if (!combo.edit)
        return CB_ERR;
    if (message == CB_GETEDITSEL)
        return SendMessageW(combo.edit, EM_GETSEL, wParam, lParam);
    // The low word is the start and the high word the end. The end is widened with its sign, so
    // 0xFFFF arrives as -1 and not as 65535.
    SendMessageW(combo.edit, EM_SETSEL, LOWORD(lParam), static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
    return TRUE;
}

// The combo box class's own messages (CB_*); anything else goes to DefWindowProcW.
LRESULT ComboClassMessage(Combo& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_ADDSTRING:
        return Insert(combo, -1, lParam);
    case CB_INSERTSTRING:
        return Insert(combo, static_cast<int>(static_cast<LONG_PTR>(wParam)), lParam);
    case CB_DELETESTRING:
        return onDeleteString(combo, wParam);
    case CB_RESETCONTENT:
        return onResetContent(combo);
    case CB_GETCOUNT:
        return static_cast<LRESULT>(combo.items.size());
    case CB_GETCURSEL:
        return combo.selected;
    case CB_SETCURSEL:
        return onSetCurSel(combo, wParam);
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
        return onGetItemText(combo, message, wParam, lParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return Find(combo, static_cast<int>(static_cast<LONG_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam),
                    message == CB_FINDSTRINGEXACT);
    case CB_GETITEMDATA:
        return isItem(combo, wParam) ? static_cast<LRESULT>(combo.items[wParam].data) : CB_ERR;
    case CB_SETITEMDATA:
        return onSetItemData(combo, wParam, lParam);
    case CB_GETITEMHEIGHT:
        return onGetItemHeight(combo, wParam);
    case CB_SETITEMHEIGHT:
        return onSetItemHeight(combo, wParam, lParam);
    case CB_GETDROPPEDWIDTH:
        return onGetDroppedWidth(combo);
    case CB_SETDROPPEDWIDTH:
        // Takes effect the next time the list drops; an open list keeps its width.
        combo.droppedWidth = static_cast<int>(wParam);
        return static_cast<LRESULT>(wParam);
    case CB_GETDROPPEDCONTROLRECT:
        return onGetDroppedControlRect(combo, lParam);
    case CB_GETDROPPEDSTATE:
        return combo.list ? TRUE : FALSE;
    case CB_SHOWDROPDOWN:
        return onShowDropDown(combo, wParam);
    case CB_GETTOPINDEX:
        return combo.top;
    case CB_SETTOPINDEX:
        return onSetTopIndex(combo, wParam);
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        return onEditMessage(combo, message, wParam, lParam);
    default:
        return DefWindowProcW(combo.hwnd, message, wParam, lParam);
    }
}

// The window messages a combo box answers itself; the class's own go to ComboClassMessage.
LRESULT ComboMessage(Combo& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = combo.hwnd;
    switch (message) {
    case WM_CREATE:
        return onCreate(combo);
    case WM_WINDOWPOSCHANGING:
        return onWindowPosChanging(combo, lParam);
    case WM_SIZE:
        return onSize(combo);
    case WM_PAINT:
        PaintCombo(combo);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Asks a dialog to leave arrows and characters to the box, which HandleKey and onChar rely
        // on.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        return onSetFocus(combo, wParam);
    case WM_KILLFOCUS:
        return onKillFocus(combo, wParam);
    case WM_LBUTTONDOWN:
        return onLButtonDown(combo, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return HandleKey(combo, message, wParam) ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CHAR:
        return onChar(combo, wParam);
    case WM_MOUSEWHEEL:
        return onMouseWheel(combo, wParam);
    case WM_COMMAND:
        // Changes made through SetEditText are filtered out here, so the parent hears of typing
        // but not of a selection being copied into the edit.
        if (reinterpret_cast<HWND>(lParam) == combo.edit && HIWORD(wParam) == EN_CHANGE && !combo.settingText)
            Notify(combo, CBN_EDITCHANGE);
        return 0;
    case WM_CTLCOLOREDIT:
        // The edit's colours are the box's: its parent answers for the box.
        if (const HWND parent = GetParent(hwnd); parent && reinterpret_cast<HWND>(lParam) == combo.edit)
            return SendMessageW(parent, WM_CTLCOLOREDIT, wParam, reinterpret_cast<LPARAM>(hwnd));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFONT:
        return onSetFont(combo, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(combo.font);
    case WM_SETTEXT:
        // Without an edit the text is that of the selected item and can't be set on its own.
        return combo.edit ? SetEditText(combo, reinterpret_cast<LPCWSTR>(lParam)) : CB_ERR;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return onGetText(combo, message, wParam, lParam);
    default:
        return ComboClassMessage(combo, message, wParam, lParam);
    }
}

// Ties the state to the window's life. Messages that come before WM_NCCREATE or after WM_NCDESTROY
// find no state and get the default handling.
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto combo = std::make_unique<Combo>();
        combo->hwnd = hwnd;
        combo->style = static_cast<DWORD>(create->style);
        combo->itemHeight = FontHeight(nullptr);
        combo->fieldHeight = combo->itemHeight + 6;
        // Stored before the parent is asked to measure, so that a message it sends to the box in
        // answer finds the state.
        Combo& made = Combos().add(hwnd, std::move(combo));
        if (made.ownerDraw()) {
            // The field is measured first, as index -1, then the rows, as index 0. The font's
            // height is the answer if the parent gives none.
            made.fieldHeight = Measure(made, -1, 0) + 6;
            made.itemHeight = Measure(made, 0, 0);
        }
        // Must follow the measuring, since the number of rows is worked out from both heights.
        TakeRows(made, create->cy);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    Combo* combo = ComboOf(hwnd);
    if (message == WM_NCDESTROY) {
        if (combo) {
            // The popup is not a child of the box, so it would not be destroyed along with it.
            if (combo->list)
                DestroyWindow(combo->list);
            // The parent gets its last chance to free item data here, before the state that holds
            // it is removed.
            for (int i = static_cast<int>(combo->items.size()) - 1; i >= 0; --i)
                DeleteNotice(*combo, i);
        }
        Combos().remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (!combo)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return ComboMessage(*combo, message, wParam, lParam);
}

} // namespace

void RegisterComboBoxClass()
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = ComboProc;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kComboClass;
    RegisterClassExW(&window_class);
    // The same structure serves for the list's class; the procedure and the name are what differ.
    window_class.lpfnWndProc = ListProc;
    window_class.lpszClassName = kListClass;
    RegisterClassExW(&window_class);
}
