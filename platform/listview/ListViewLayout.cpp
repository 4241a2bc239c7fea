// Where the list view's items go: the four layouts, groups, scrolling and the geometric searches.
#include <platform/listview/ListViewInternal.h>

#include <platform/gdi/Gdi.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace listview {

namespace {

// Gives items rectangles in view coordinates and turns these into client coordinates for drawing,
// hit testing and scrolling. Compute builds the cells, group bands and extent for the current
// style; CurrentLayout caches the result until layoutValid is cleared. Parts divides a cell into
// state image, icon and label, and ItemRect and HitTest build on it. UpdateScrollBars clamps the
// shared scroll origin against the extent, so a change of origin has to pass through it. Code that
// changes items, columns or sizes calls InvalidateLayout before it asks for rectangles again.
constexpr int kIconTop = 2;
constexpr int kLabelGap = 2;
constexpr int kGroupGap = 8;
constexpr int kCheckBox = 16;

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// The fallback serves both a null list and a list whose size cannot be read, so callers get a
// usable size either way.
SIZE ImageSize(HIMAGELIST list, SIZE fallback)
{
    int width = 0;
    int height = 0;
    if (list && ImageList_GetIconSize(list, &width, &height))
        return SIZE{width, height};
    return fallback;
}

// Compute advances by this same height and stores it in the band, so the items of a group start
// exactly at the band's bottom edge.
int GroupBandHeight(const ListView& view)
{
    return LineHeight(view) + 10;
}

// Lays `indices` out in rows of `per_row` cells of `cell` size from `top` (top arrangement) or in columns from
// `left` (left arrangement); returns where the next group may start.
int Flow(Layout& layout, const std::vector<int>& indices, SIZE cell, int per_line, int start, bool columns_first)
{
    // With no indices the start comes back unchanged.
    int end = start;
    for (size_t n = 0; n < indices.size(); ++n) {
        const int line = static_cast<int>(n) / per_line;
        const int along = static_cast<int>(n) % per_line;
        RECT& rect = layout.cells[size_t(indices[n])];
        if (columns_first)
            rect = RECT{start + line * cell.cx, along * cell.cy, start + (line + 1) * cell.cx, (along + 1) * cell.cy};
        else
            rect = RECT{along * cell.cx, start + line * cell.cy, (along + 1) * cell.cx, start + (line + 1) * cell.cy};
        // The far edge of the furthest line: the right edge when filling columns, the bottom edge
        // when filling rows.
        end = columns_first ? std::max<int>(end, rect.right) : std::max<int>(end, rect.bottom);
    }
    return end;
}

Layout Compute(const ListView& view)
{
    Layout layout;
    // Cells start out empty, and an item that no branch below places stays empty, which the rest
    // of the code reads as hidden.
    layout.cells.assign(view.items.size(), RECT{0, 0, 0, 0});
    const RECT area = ClientArea(view);
    const DWORD kind = view.view();
    if (kind == LVS_REPORT) {
        int width = 0;
        for (const Column& column : view.columns)
            width += column.width;
        const int row = RowHeight(view);
        int y = 0;
        // The width is held to at least 1 because a cell of zero width would count as hidden;
        // without columns the items would otherwise vanish from searches.
        auto place = [&](int index) {
            layout.cells[size_t(index)] = RECT{0, y, std::max(width, 1), y + row};
            y += row;
        };
        // Items are stacked group by group in the order of the groups, not of the items. With a
        // line height of 16 and rows of 18, a group of two items has its band at 0 to 26 and its
        // rows at 26 to 44 and 44 to 62; the next band starts at 62.
        if (view.groupView && !view.groups.empty()) {
            for (size_t g = 0; g < view.groups.size(); ++g) {
                const int band_top = y;
                bool any = false;
                for (int i = 0; i < view.count(); ++i) {
                    if (view.items[size_t(i)].groupId != view.groups[g].id)
                        continue;
                    // Room for the band is made at the first member only, so a group without
                    // members takes no space and gets no band.
                    if (!any)
                        y += GroupBandHeight(view);
                    any = true;
                    place(i);
                }
                if (any)
                    layout.groupBands.emplace_back(static_cast<int>(g), RECT{0, band_top, std::max(width, Width(area)),
                                                                             band_top + GroupBandHeight(view)});
            }
        } else {
            for (int i = 0; i < view.count(); ++i)
                place(i);
        }
        layout.extent = SIZE{width, y};
        return layout;
    }
    if (kind == LVS_LIST) {
        const SIZE cell{view.listColumnWidth, RowHeight(view)};
        // Only whole rows count: a height of 100 with rows of 18 gives 5 per column. At least one
        // is kept because Flow divides by this number.
        layout.columns = std::max(1, Height(area) / cell.cy);
        std::vector<int> all(view.items.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        const int right = Flow(layout, all, cell, layout.columns, 0, true);
        // The width grows with the number of columns while the height is that of one full column,
        // so this layout scrolls sideways only.
        layout.extent = SIZE{right, layout.columns * cell.cy};
        return layout;
    }
    const SIZE cell = kind == LVS_ICON ? IconSpacing(view) : SIZE{view.listColumnWidth, RowHeight(view)};
    // Without work areas the items wrap at the client area; otherwise only the first work area
    // decides the wrapping.
    RECT bounds = area;
    if (!view.workAreas.empty())
        bounds = view.workAreas.front();
    const bool columns_first = view.alignLeft();
    const int room = columns_first ? Height(bounds) : Width(bounds);
    // The inner maximum prevents a division by zero and the outer one keeps a cell per line even
    // when the window is narrower than a cell. A width of 400 with cells of 75 gives 5.
    layout.columns = std::max(1, room / std::max<int>(columns_first ? cell.cy : cell.cx, 1));
    int end = 0;
    if (view.groupView && !view.groups.empty()) {
        for (size_t g = 0; g < view.groups.size(); ++g) {
            std::vector<int> members;
            for (int i = 0; i < view.count(); ++i) {
                if (view.items[size_t(i)].groupId == view.groups[g].id)
                    members.push_back(i);
            }
            // An empty group is left out entirely, band and gap included.
            if (members.empty())
                continue;
            const int band = GroupBandHeight(view);
            layout.groupBands.emplace_back(
                static_cast<int>(g), RECT{0, end, std::max<int>(Width(area), layout.columns * cell.cx), end + band});
            // The members start right under the band and the gap follows their last row. Seven
            // members at 5 per row, 80 high, under a band of 26 at 0 end at 186, so the next band
            // starts at 194.
            end = Flow(layout, members, cell, layout.columns, end + band, false) + kGroupGap;
        }
        layout.extent = SIZE{layout.columns * cell.cx, end};
    } else {
        std::vector<int> all(view.items.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        end = Flow(layout, all, cell, layout.columns, 0, columns_first);
        layout.extent = columns_first ? SIZE{end, layout.columns * cell.cy} : SIZE{layout.columns * cell.cx, end};
    }
    // The cells were computed from 0, 0 and now move to the corner of the work area. Shifting an
    // empty rectangle leaves it empty, so hidden items stay hidden.
    if (!view.workAreas.empty()) {
        for (RECT& rect : layout.cells)
            OffsetRect(&rect, bounds.left, bounds.top);
    }
    return layout;
}

// The parts of an item in view coordinates, from its cell.
bool Parts(ListView& view, int index, RECT* icon, RECT* label, RECT* state)
{
    // The index must already be checked against the item count. The three output rectangles are
    // left untouched when the result is false.
    const Layout& layout = CurrentLayout(view);
    const RECT cell = layout.cells[size_t(index)];
    if (IsRectEmpty(&cell))
        return false;
    const SIZE image = IconSize(view);
    const bool checks = view.stateImages || (view.exStyle & LVS_EX_CHECKBOXES);
    // Without state images or check boxes the size is 0 by 0, so the state rectangle is empty and
    // can neither be hit nor push the icon to the right.
    const SIZE state_size = checks ? ImageSize(view.stateImages, SIZE{kCheckBox, kCheckBox}) : SIZE{0, 0};
    if (view.view() == LVS_ICON) {
        // The picture is centred across the cell: a 32 wide image in a 75 wide cell starts 21 from
        // its left edge.
        const int left = cell.left + (Width(cell) - image.cx) / 2;
        *icon = RECT{left, cell.top + kIconTop, left + image.cx, cell.top + kIconTop + image.cy};
        *state = RECT{icon->left - state_size.cx, icon->bottom - state_size.cy, icon->left, icon->bottom};
        // Room for two lines is reserved whether or not the text wraps; the result is cut at the
        // bottom of the cell below.
        const int lines = (view.style() & LVS_NOLABELWRAP) ? 1 : 2;
        const int label_height = (view.exStyle & LVS_EX_HIDELABELS) ? 0 : lines * LineHeight(view) + 2;
        *label = RECT{cell.left + kLabelGap, icon->bottom + kLabelGap, cell.right - kLabelGap,
                      std::min<int>(icon->bottom + kLabelGap + label_height, cell.bottom)};
        return true;
    }
    int left = cell.left + 2;
    // One step of indent is as wide as a small image, so without a small image list the indent has
    // no effect.
    if (view.view() == LVS_REPORT)
        left += view.items[size_t(index)].indent * image.cx;
    *state = RECT{left, cell.top + (Height(cell) - state_size.cy) / 2, left + state_size.cx,
                  cell.top + (Height(cell) + state_size.cy) / 2};
    // The icon begins where the state image ends; with no state image it moves up to the left
    // margin.
    left += state_size.cx;
    *icon =
        RECT{left, cell.top + (Height(cell) - image.cy) / 2, left + image.cx, cell.top + (Height(cell) + image.cy) / 2};
    int label_right = cell.right;
    if (view.view() == LVS_REPORT) {
        // The item's own text belongs to column 0, which the user may have dragged elsewhere, so
        // the columns are walked in shown order until it turns up. With order 1, 0 and widths 60
        // and 100 in a cell at 0, icon and state move right by 60 and the label ends at 160.
        const std::vector<int> order = ColumnOrder(view);
        // With columns the right edge is summed up in the loop from the left of the cell; without
        // them the label takes the whole cell.
        label_right = view.columns.empty() ? cell.right : cell.left;
        for (int column : order) {
            label_right += view.columns[size_t(column)].width;
            if (column == 0)
                break;
            OffsetRect(icon, view.columns[size_t(column)].width, 0);
            OffsetRect(state, view.columns[size_t(column)].width, 0);
        }
    }
    *label = RECT{icon->right + 2, cell.top, std::max<int>(label_right, icon->right + 2), cell.bottom};
    return true;
}

// The scroll origin is subtracted and the header height added: with an origin of 40 and a header
// of 22, a top of 100 becomes 82.
void ToClient(const ListView& view, RECT* rect)
{
    const RECT area = ClientArea(view);
    OffsetRect(rect, area.left - view.origin.x, area.top - view.origin.y);
}

POINT Centre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Distance from a point to a rectangle (0 inside), squared.
long long DistanceSquared(POINT point, const RECT& rect)
{
    // The right and bottom edges lie outside a RECT, hence the + 1: a point at x = 13 beside a
    // rectangle ending at 10 is 4 away, which adds 16. The squares are taken in 64 bits so that
    // large coordinates do not overflow.
    const long long dx = point.x < rect.left     ? rect.left - point.x
                         : point.x >= rect.right ? point.x - rect.right + 1
                                                 : 0;
    const long long dy = point.y < rect.top       ? rect.top - point.y
                         : point.y >= rect.bottom ? point.y - rect.bottom + 1
                                                  : 0;
    return dx * dx + dy * dy;
}

} // namespace

// Read from the window at each call, so view(), alignLeft() and the rest follow a style change at
// once. The cached layout does not and must be invalidated separately.
DWORD ListView::style() const
{
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

// Measured on a screen DC borrowed for the call. The old font is selected back before the DC is
// released, so `font` is not left selected there.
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

int LineHeight(const ListView& view)
{
    return FontHeight(view.font);
}

// Without a small image list the size is 0 by 0 and labels move left, while the large icon view
// keeps room for a 32 by 32 picture.
SIZE IconSize(const ListView& view)
{
    if (view.view() == LVS_ICON)
        return ImageSize(view.normalImages, SIZE{32, 32});
    return view.smallImages ? ImageSize(view.smallImages, SIZE{16, 16}) : SIZE{0, 0};
}

// With 32 by 32 icons and a line height of 16 the cell is 75 by 76: 32 + 2 + 2 + 32 + 8 high.
// Icons 48 wide make it 91 wide.
SIZE DefaultIconSpacing(const ListView& view)
{
    const SIZE icon = ImageSize(view.normalImages, SIZE{32, 32});
    return SIZE{std::max<int>(icon.cx + 43, 75), icon.cy + kIconTop + kLabelGap + 2 * LineHeight(view) + 8};
}

// Each axis is decided separately, so a caller may set one and leave the other at its default;
// zero counts as unset, like -1.
SIZE IconSpacing(const ListView& view)
{
    const SIZE fallback = DefaultIconSpacing(view);
    return SIZE{view.iconSpacingX > 0 ? view.iconSpacingX : fallback.cx,
                view.iconSpacingY > 0 ? view.iconSpacingY : fallback.cy};
}

// The tallest of text, small image and check box decides, plus 2 pixels. Text of 13 with 16 high
// images gives 18. A height measured by the parent replaces this only while the view is owner
// drawn.
int RowHeight(const ListView& view)
{
    if (view.ownerDrawn() && view.ownerRowHeight > 0)
        return view.ownerRowHeight;
    const SIZE small = view.smallImages ? ImageSize(view.smallImages, SIZE{16, 16}) : SIZE{0, 0};
    const int checks = (view.stateImages || (view.exStyle & LVS_EX_CHECKBOXES)) ? kCheckBox : 0;
    return std::max({LineHeight(view), static_cast<int>(small.cy), checks}) + 2;
}

void MeasureOwnerRows(ListView& view)
{
    // Cleared first, so that RowHeight below returns the natural height as the proposal rather
    // than the parent's previous answer.
    view.ownerRowHeight = 0;
    if (!view.ownerDrawn())
        return;
    const UINT id = static_cast<UINT>(GetWindowLongPtrW(view.hwnd, GWLP_ID));
    MEASUREITEMSTRUCT measure{ODT_LISTVIEW, id, 0, 0, static_cast<UINT>(RowHeight(view)), 0};
    // Sent rather than posted, because the structure lives on this stack and its answer is read on
    // the next line. A parent that leaves it alone keeps the proposed height.
    SendMessageW(GetParent(view.hwnd), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&measure));
    view.ownerRowHeight = static_cast<int>(measure.itemHeight);
}

int HeaderHeight(const ListView& view)
{
    if (view.view() != LVS_REPORT || (view.style() & LVS_NOCOLUMNHEADER) || !view.header)
        return 0;
    return LineHeight(view) + 6;
}

// Starts below the header, so its top is not 0 in a report with a shown header; coordinate
// conversions must add it.
RECT ClientArea(const ListView& view)
{
    RECT client{};
    GetClientRect(view.hwnd, &client);
    client.top += HeaderHeight(view);
    return client;
}

// The returned reference points into the view and its contents are replaced by the next
// recomputation, so a rectangle needed across an invalidation has to be copied.
const Layout& CurrentLayout(ListView& view)
{
    if (!view.layoutValid) {
        view.layout = Compute(view);
        view.layoutValid = true;
    }
    return view.layout;
}

// The scroll bars are updated at once because a new extent may force the origin back into range.
// With redraw switched off no repaint is requested, but the layout is still marked stale.
void InvalidateLayout(ListView& view)
{
    view.layoutValid = false;
    UpdateScrollBars(view);
    if (view.redraw)
        InvalidateRect(view.hwnd, nullptr, FALSE);
}

bool ItemRect(ListView& view, int index, int code, RECT* rect)
{
    if (!view.valid(index) || !rect)
        return false;
    RECT icon{};
    RECT label{};
    RECT state{};
    // Also the test for hidden items: Parts fails on an empty cell and `rect` stays as the caller
    // left it.
    if (!Parts(view, index, &icon, &label, &state))
        return false;
    const RECT cell = CurrentLayout(view).cells[size_t(index)];
    switch (code) {
    case LVIR_ICON:
        *rect = icon;
        break;
    case LVIR_LABEL:
        *rect = label;
        break;
    // In a report with full row select the highlight covers the whole cell rather than icon and
    // label together.
    case LVIR_SELECTBOUNDS:
        UnionRect(rect, &icon, &label);
        if (view.view() == LVS_REPORT && (view.exStyle & LVS_EX_FULLROWSELECT))
            *rect = cell;
        break;
    // In the icon view the bounds stop at the bottom of the label, leaving out the unused foot of
    // the cell; the other layouts use the cell as it is.
    default:
        *rect = view.view() == LVS_ICON ? RECT{cell.left, cell.top, cell.right, label.bottom} : cell;
        break;
    }
    ToClient(view, rect);
    return true;
}

int HitTest(ListView& view, POINT point, UINT* flags)
{
    // This area excludes the header, so a point on the header is reported as above the items.
    const RECT area = ClientArea(view);
    UINT found = LVHT_NOWHERE;
    int result = -1;
    if (PtInRect(&area, point)) {
        for (int i = 0; i < view.count() && result < 0; ++i) {
            RECT icon{};
            RECT label{};
            RECT state{};
            if (!Parts(view, i, &icon, &label, &state))
                continue;
            ToClient(view, &icon);
            ToClient(view, &label);
            ToClient(view, &state);
            // The parts are tested from state image to icon to label, and the first one that holds
            // the point decides the flag. The lowest index wins because the loop stops at its
            // first hit.
            if (PtInRect(&state, point))
                found = LVHT_ONITEMSTATEICON;
            else if (PtInRect(&icon, point))
                found = LVHT_ONITEMICON;
            else if (PtInRect(&label, point))
                found = LVHT_ONITEMLABEL;
            else if (view.view() == LVS_ICON) {
                // The gap between the picture and its caption belongs to the item.
                RECT both{};
                UnionRect(&both, &icon, &label);
                if (PtInRect(&both, point))
                    found = point.y < label.top ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            } else if (view.view() == LVS_REPORT && (view.exStyle & LVS_EX_FULLROWSELECT)) {
                // With full row select the sub-item columns also belong to the item, and a hit
                // there is reported as a hit on the label.
                RECT row{};
                ItemRect(view, i, LVIR_BOUNDS, &row);
                if (PtInRect(&row, point))
                    found = LVHT_ONITEMLABEL;
            }
            if (found != LVHT_NOWHERE)
                result = i;
        }
    } else {
        // Both axes are reported together: a point above and to the left yields LVHT_ABOVE |
        // LVHT_TOLEFT. The index stays -1.
        found = point.y < area.top ? LVHT_ABOVE : point.y >= area.bottom ? LVHT_BELOW : 0;
        found |= point.x < area.left ? LVHT_TOLEFT : point.x >= area.right ? LVHT_TORIGHT : 0;
    }
    if (flags)
        *flags = found;
    return result;
}

int InsertMarkHit(ListView& view, POINT point, bool* after)
{
    // Direction 0 accepts items on all sides, so an index comes back whenever at least one item is
    // shown. Otherwise `after` is not written.
    const int best = NearestItem(view, point, 0);
    if (best >= 0 && after) {
        const RECT area = ClientArea(view);
        // Client to view coordinates, the reverse of ToClient, because the cells are stored
        // unscrolled.
        const POINT at{point.x - area.left + view.origin.x, point.y - area.top + view.origin.y};
        const POINT middle = Centre(CurrentLayout(view).cells[size_t(best)]);
        // Items flow across a row in the top arrangement and down a column otherwise.
        const bool across = view.iconView() && !view.alignLeft();
        *after = across ? at.x >= middle.x : at.y >= middle.y;
    }
    return best;
}

int NearestItem(ListView& view, POINT point, UINT direction)
{
    const Layout& layout = CurrentLayout(view);
    const RECT area = ClientArea(view);
    const POINT at{point.x - area.left + view.origin.x, point.y - area.top + view.origin.y};
    int best = -1;
    long long best_distance = LLONG_MAX;
    for (int i = 0; i < view.count(); ++i) {
        const RECT& cell = layout.cells[size_t(i)];
        if (IsRectEmpty(&cell))
            continue;
        const POINT middle = Centre(cell);
        // The direction is judged by the centre of the cell, with equality allowed, so an item
        // centred exactly on the point still qualifies. Distance is then measured to the edges and
        // is 0 inside a cell.
        const bool wanted = direction == VK_UP      ? middle.y <= at.y
                            : direction == VK_DOWN  ? middle.y >= at.y
                            : direction == VK_LEFT  ? middle.x <= at.x
                            : direction == VK_RIGHT ? middle.x >= at.x
                                                    : true;
        if (!wanted)
            continue;
        const long long distance = DistanceSquared(at, cell);
        // The strict comparison keeps the lower index when two cells are equally near.
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

int NextItem(ListView& view, int start, UINT flags)
{
    const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    const UINT states = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // The LVNI_ state flags have the same values as the LVIS_ bits, so they compare directly. All
    // requested bits must be set, and with none requested each item matches.
    const auto matches = [&](int i) { return (view.items[size_t(i)].state & states) == states; };
    if (!direction) {
        // The search begins after `start`, so -1 means from the first item and passing the last
        // result back continues the walk.
        for (int i = std::max(start + 1, 0); i < view.count(); ++i) {
            if (matches(i))
                return i;
        }
        return -1;
    }
    // A direction needs a real starting item, unlike the plain search above.
    if (!view.valid(start))
        return -1;
    const Layout& layout = CurrentLayout(view);
    const RECT from = layout.cells[size_t(start)];
    const POINT middle = Centre(from);
    int best = -1;
    long long best_distance = LLONG_MAX;
    for (int i = 0; i < view.count(); ++i) {
        const RECT& cell = layout.cells[size_t(i)];
        if (i == start || IsRectEmpty(&cell) || !matches(i))
            continue;
        const POINT other = Centre(cell);
        const bool vertical = direction == LVNI_ABOVE || direction == LVNI_BELOW;
        // Only items in line with the start: the same column for up and down, the same row for left and right.
        const bool in_line = vertical ? cell.left < from.right && cell.right > from.left
                                      : cell.top < from.bottom && cell.bottom > from.top;
        // The centre must lie strictly beyond that of the start, so an item level with it is not
        // returned.
        const bool ahead = direction == LVNI_ABOVE    ? other.y < middle.y
                           : direction == LVNI_BELOW  ? other.y > middle.y
                           : direction == LVNI_TOLEFT ? other.x < middle.x
                                                      : other.x > middle.x;
        if (!in_line || !ahead)
            continue;
        // Only the axis of travel counts, since the candidates already overlap the start on the
        // other axis.
        const long long distance = std::abs(vertical ? other.y - middle.y : other.x - middle.x);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

RECT InsertMarkRect(ListView& view)
{
    const int index = view.insertMark.iItem;
    RECT bounds{};
    // Covers an unset mark (item -1) as well as a hidden item; both give an empty rectangle.
    if (!ItemRect(view, index, LVIR_BOUNDS, &bounds))
        return RECT{0, 0, 0, 0};
    const bool after = (view.insertMark.dwFlags & LVIM_AFTER) != 0;
    if (view.iconView() && !view.alignLeft()) {
        // The mark is 2 pixels thick and straddles the edge of the cell: an edge at 100 gives 99
        // to 101.
        const int x = after ? bounds.right : bounds.left;
        return RECT{x - 1, bounds.top, x + 1, bounds.bottom};
    }
    const int y = after ? bounds.bottom : bounds.top;
    return RECT{bounds.left, y - 1, bounds.right, y + 1};
}

std::vector<int> ColumnOrder(const ListView& view)
{
    // Filled with the index order first, so the result is a usable order even without a header
    // window. The header then overwrites it with the order shown on screen.
    std::vector<int> order(view.columns.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    if (view.header && !order.empty())
        SendMessageW(view.header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    return order;
}

void UpdateScrollBars(ListView& view)
{
    // A view that may not scroll has its origin held at 0, 0.
    if (view.style() & LVS_NOSCROLL) {
        view.origin = POINT{0, 0};
        return;
    }
    // Showing one bar narrows the client, which may change the layout and call for the other bar: twice.
    for (int pass = 0; pass < 2; ++pass) {
        // Cleared in each pass because the client size, and with it the cells per line, may have
        // changed when the bars were set.
        view.layoutValid = false;
        const Layout& layout = CurrentLayout(view);
        const RECT area = ClientArea(view);
        // Reports and icon views arranged in rows grow downwards; the list and left arranged icons
        // grow to the right and have no vertical scrolling.
        const bool vertical_flow = view.view() == LVS_REPORT || (view.iconView() && !view.alignLeft());
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        // The furthest origin that still fills the area: an extent of 500 in an area of 200 gives
        // 300, and an origin of 350 is pulled back to it. Content that fits gives 0.
        const int max_y = std::max<int>(layout.extent.cy - Height(area), 0);
        const int max_x = std::max<int>(layout.extent.cx - Width(area), 0);
        view.origin.y = vertical_flow ? std::clamp<int>(view.origin.y, 0, max_y) : 0;
        // Large icons in rows wrap at the width, so they are not scrolled sideways.
        view.origin.x = std::clamp<int>(view.origin.x, 0, view.view() == LVS_ICON && vertical_flow ? 0 : max_x);
        // The range of a scroll bar includes its end, hence the - 1. With 0 to 499 and a page of
        // 200 the last position is 300, the same as max_y. A page that covers the range hides the
        // bar.
        info.nMax = vertical_flow ? layout.extent.cy - 1 : 0;
        info.nPage = static_cast<UINT>(std::max<int>(Height(area), 0));
        info.nPos = view.origin.y;
        SetScrollInfo(view.hwnd, SB_VERT, &info, TRUE);
        info.nMax = view.view() == LVS_ICON && vertical_flow ? 0 : layout.extent.cx - 1;
        info.nPage = static_cast<UINT>(std::max<int>(Width(area), 0));
        info.nPos = view.origin.x;
        SetScrollInfo(view.hwnd, SB_HORZ, &info, TRUE);
    }
    if (view.header) {
        RECT client{};
        GetClientRect(view.hwnd, &client);
        const int total = std::max<int>(view.layout.extent.cx, Width(client));
        // The header moves left with the items and is widened by the same amount, so its right
        // edge stays at `total`: an origin of 50 and a total of 600 place it from -50 to 600.
        MoveWindow(view.header, -view.origin.x, 0, total + view.origin.x, HeaderHeight(view), TRUE);
        ShowWindow(view.header, HeaderHeight(view) > 0 ? SW_SHOWNA : SW_HIDE);
    }
}

// The origin is moved freely and UpdateScrollBars clamps it; comparing with the old value tells
// whether anything moved. At 290 with a limit of 300, a step of 40 ends at 300 and returns true,
// and a repeat returns false.
bool ScrollBy(ListView& view, int dx, int dy)
{
    if (view.style() & LVS_NOSCROLL)
        return false;
    const POINT before = view.origin;
    view.origin.x += dx;
    view.origin.y += dy;
    UpdateScrollBars(view);
    if (before.x == view.origin.x && before.y == view.origin.y)
        return false;
    if (view.redraw)
        InvalidateRect(view.hwnd, nullptr, FALSE);
    return true;
}

void EnsureVisible(ListView& view, int index, bool partial_ok)
{
    RECT bounds{};
    if (!ItemRect(view, index, LVIR_BOUNDS, &bounds))
        return;
    const RECT area = ClientArea(view);
    RECT seen{};
    // One visible part is enough when the caller accepts partial items; otherwise the code below
    // scrolls until the item fits.
    if (partial_ok && IntersectRect(&seen, &bounds, &area))
        return;
    int dx = 0;
    int dy = 0;
    // An item taller than the area is aligned by its top. With the area at 20 to 120 and the item
    // at 50 to 200, the step is the smaller of 80 and 30, so its top moves to 20 and not out of
    // sight. The horizontal case works the same way.
    if (bounds.top < area.top)
        dy = bounds.top - area.top;
    else if (bounds.bottom > area.bottom)
        dy = std::min<int>(bounds.bottom - area.bottom, bounds.top - area.top);
    if (bounds.left < area.left)
        dx = bounds.left - area.left;
    else if (bounds.right > area.right)
        dx = std::min<int>(bounds.right - area.right, bounds.left - area.left);
    if (dx || dy)
        ScrollBy(view, dx, dy);
}

} // namespace listview
