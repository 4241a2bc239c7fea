// The "SysListView32" class on the offscreen platform: the icon grid, selection by mouse and keys with the
// parent's veto, callbacks asked only for items on screen, groups, the insertion mark, label editing, custom
// draw stages, redraw switching, colours, sorting and deletion notices.
#include <platform/gdi/Gdi.h>
#include <platform/gdi/ImageList.h>
#include <platform/listview/ListView.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs a list view as the child of a scripted parent. The parent records the notifications in the
// fields below and answers them from the hooks a test sets, so a test sends messages and then
// checks both the view's state and what the parent was told.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        // Keys and buttons left down by an earlier test would otherwise change how clicks and
        // arrows select.
        ResetInputState();
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = RECT{0, 0, 640, 480};
        options.className = u"List View Parent";
        m_parent = std::make_unique<ScriptedWindow>(
            options, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (message == WM_NOTIFY)
                    return notice(reinterpret_cast<NMHDR*>(lParam));
                // Writes the height and then falls through to the default handling; at 0 the
                // height is left as it came.
                if (message == WM_MEASUREITEM && ownerRowHeight > 0)
                    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(ownerRowHeight);
                if (message == WM_DRAWITEM) {
                    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                    // The structure is copied because the pointer holds only during the message.
                    // The copied hDC must not be used later; the tests read the plain fields.
                    ownerDrawn.push_back(*draw);
                    // Selected rows turn red and the others blue, so a single pixel tells which
                    // state the parent was given.
                    const HBRUSH brush =
                        CreateSolidBrush(draw->itemState & ODS_SELECTED ? RGB(255, 0, 0) : RGB(0, 0, 255));
                    FillRect(draw->hDC, &draw->rcItem, brush);
                    DeleteObject(brush);
                    return TRUE;
                }
                return DefWindowProcW(hwnd, message, wParam, lParam);
            });
    }
    void TearDown() override
    {
        // Some tests destroy the view themselves, hence the check. The view goes before its parent
        // and before the image list it was given.
        if (IsWindow(view))
            DestroyWindow(view);
        m_parent.reset();
        if (images)
            ImageList_Destroy(images);
        ResetInputState();
    }

    // Records the code before answering, so refused and unhandled notices are counted too. The
    // return value becomes the parent's answer to WM_NOTIFY.
    LRESULT notice(NMHDR* header)
    {
        codes.push_back(header->code);
        switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            if (info->item.mask & LVIF_IMAGE) {
                // Noted on every request, so an item painted twice appears twice; the tests
                // compare sets for that reason.
                imageAsked.push_back(info->item.iItem);
                info->item.iImage = 0;
            }
            if (info->item.mask & LVIF_TEXT) {
                // The last digit of the index names the item, so items 2 and 12 both read "Item
                // 2".
                const std::u16string text = u"Item " + std::u16string(1, char16_t(u'0' + info->item.iItem % 10));
                std::copy(text.begin(), text.end(), info->item.pszText);
                info->item.pszText[text.size()] = 0;
            }
            return 0;
        }
        case LVN_ITEMCHANGING: {
            const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
            // TRUE refuses the change. With no hook set, every change is allowed.
            return refuse && refuse(*change) ? TRUE : FALSE;
        }
        case LVN_ITEMCHANGED:
            changed.push_back(*reinterpret_cast<NMLISTVIEW*>(header));
            return 0;
        case LVN_ENDLABELEDITW: {
            const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            // A null pointer reports a cancelled edit. The marker string keeps that apart from a
            // label edited to nothing.
            editedText = info->item.pszText ? std::u16string(info->item.pszText) : u"<cancelled>";
            // TRUE accepts the new text; without it the view would keep the old label.
            return TRUE;
        }
        case LVN_BEGINLABELEDITW:
            // Asked from inside the notice, which shows that the edit control already exists when
            // the parent decides.
            editAtBegin = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETEDITCONTROL, 0, 0));
            return refuseEdit ? TRUE : FALSE;
        case LVN_DELETEALLITEMS:
            // A nonzero answer tells the view to leave out the deletion notice for each item.
            return answerDeleteAll;
        case LVN_COLUMNCLICK:
            clickedColumn = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
            return 0;
        case NM_CUSTOMDRAW: {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
            // The stage is recorded before the hook runs, so the list is complete whatever the
            // hook answers.
            stages.push_back(draw->nmcd.dwDrawStage);
            return customDraw ? customDraw(*draw) : CDRF_DODEFAULT;
        }
        default:
            return 0;
        }
    }

    // Overwrites the view handle, so a test that calls this in a loop has to destroy the previous
    // window first. The child id 7 comes back as CtlID in the owner-draw test.
    void make(DWORD style, int width = 400, int height = 400)
    {
        view = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height,
                               m_parent->hwnd(), reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
        ASSERT_NE(view, nullptr);
    }
    // The thumbnail grid: 82-pixel pictures in 99 x 116 cells.
    void makeGrid(int count, DWORD style = LVS_ICON, int width = 400, int height = 400)
    {
        make(style, width, height);
        images = ImageList_Create(82, 82, ILC_COLOR32, 0, 4);
        SendMessageW(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        SendMessageW(view, LVM_SETICONSPACING, 0, MAKELONG(99, 116));
        // Both the text and the image are callbacks, so painting an item has to ask the parent for
        // them.
        for (int i = 0; i < count; ++i)
            insert(i, u"", I_IMAGECALLBACK, true);
    }
    // The param is 1000 plus the index at insertion. It stays with the item when sorting moves it,
    // which lets a test find the item again. The return value is the index the view gave it.
    int insert(int index, const std::u16string& text, int image = 0, bool callback_text = false)
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = index;
        item.pszText = callback_text ? LPSTR_TEXTCALLBACKW : const_cast<LPWSTR>(text.c_str());
        item.iImage = image;
        item.lParam = 1000 + index;
        return static_cast<int>(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    RECT rect(int index, int code = LVIR_BOUNDS)
    {
        // The message reads the wanted part from the left member and then overwrites the whole
        // rectangle.
        RECT result{code, 0, 0, 0};
        EXPECT_TRUE(SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&result)));
        return result;
    }
    POINT centre(int index)
    {
        const RECT icon = rect(index, LVIR_ICON);
        // Without a picture the icon rectangle has no width, and the middle of the label is used
        // instead.
        const RECT bounds = icon.right > icon.left ? icon : rect(index, LVIR_LABEL);
        return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }
    // Presses and releases at the same point, so no drag starts. The modifier keys travel in
    // wParam with both messages, while MK_LBUTTON is gone on release.
    void click(int index, WPARAM keys = 0)
    {
        const POINT at = centre(index);
        SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELONG(at.x, at.y));
        SendMessageW(view, WM_LBUTTONUP, keys, MAKELONG(at.x, at.y));
    }
    std::vector<int> selected()
    {
        std::vector<int> result;
        // The search starts after the given index, so -1 begins at item 0 and each hit is the
        // start of the next search. A result of -1 ends the loop.
        for (int i = -1;
             (i = static_cast<int>(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
            result.push_back(i);
        return result;
    }
    // Gives -1 when no item has the focus.
    int focused()
    {
        return static_cast<int>(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
    std::u16string text(int index)
    {
        // Holds 63 characters and the terminator, more than the labels used here need.
        char16_t buffer[64] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    // Reads one client pixel as 0xRRGGBB, row by row from the top, with the top byte masked off. A
    // COLORREF has the opposite byte order, so RGB(255, 0, 0) is compared with 0xFF0000 here.
    uint32_t pixel(int x, int y)
    {
        const auto pixels = CopyWindowClientPixels(view);
        EXPECT_TRUE(pixels);
        return pixels ? pixels->pixels[size_t(y) * size_t(pixels->width) + size_t(x)] & 0xFFFFFFu : 0;
    }

    std::unique_ptr<ScriptedWindow> m_parent;
    HWND view = nullptr;
    HIMAGELIST images = nullptr;
    std::vector<UINT> codes;
    std::vector<int> imageAsked;
    // Copies of the LVN_ITEMCHANGED notices, that is, of changes that took effect; refused ones
    // don't appear.
    std::vector<NMLISTVIEW> changed;
    std::vector<DWORD> stages;
    // Returns true to veto a state change.
    std::function<bool(const NMLISTVIEW&)> refuse;
    // Its result is the answer to NM_CUSTOMDRAW, and it may alter the structure, for instance the
    // text colour.
    std::function<LRESULT(NMLVCUSTOMDRAW&)> customDraw;
    std::u16string editedText;
    bool refuseEdit = false;
    LRESULT answerDeleteAll = 0;
    int clickedColumn = -1;
    // Above 0 the parent answers WM_MEASUREITEM with this row height.
    int ownerRowHeight = 0;
    HWND editAtBegin = nullptr;
    std::vector<DRAWITEMSTRUCT> ownerDrawn;
};

TEST_F(ListViewTest, IconGridPlacesCellsBySpacing)
{
    makeGrid(10);
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSPACING, FALSE, 0), MAKELONG(99, 116));
    struct Case {
        int item;
        POINT cell;
    };
    // 400 pixels hold four 99-pixel cells a row.
    const Case cases[] = {{0, {0, 0}}, {1, {99, 0}}, {3, {297, 0}}, {4, {0, 116}}, {9, {99, 232}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        POINT at{};
        ASSERT_TRUE(
            SendMessageW(view, LVM_GETITEMPOSITION, static_cast<WPARAM>(c.item), reinterpret_cast<LPARAM>(&at)));
        EXPECT_EQ(at.x, c.cell.x);
        EXPECT_EQ(at.y, c.cell.y);
        const RECT icon = rect(c.item, LVIR_ICON);
        // The integer division gives 17 / 2 = 8 pixels of margin, so the picture of item 1 starts
        // at 99 + 8 = 107.
        EXPECT_EQ(icon.left, c.cell.x + (99 - 82) / 2) << "the picture is centred in its cell";
        EXPECT_EQ(icon.right - icon.left, 82);
        EXPECT_EQ(icon.bottom - icon.top, 82);
    }
    // Item 6 is the third cell of the second row, with its corner at (198, 116).
    LVHITTESTINFO hit{centre(6), 0, -1, 0};
    EXPECT_EQ(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 6);
    EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
    // This point lies in the fourth column (297 to 396) and the fourth row (348 to 464). That cell
    // would belong to item 15, and there are ten items.
    hit.pt = POINT{395, 395};
    EXPECT_EQ(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, LVHT_NOWHERE);
}

TEST_F(ListViewTest, ClicksSelectWithShiftAndControl)
{
    makeGrid(10);
    // The plain click also sets the anchor from which the later Shift click extends.
    click(2);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    click(5, MK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 5})) << "Shift extends from the anchor";
    // Item 3 loses its selection and still takes the focus: the two states move independently.
    click(3, MK_CONTROL);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4, 5})) << "Ctrl toggles one";
    EXPECT_EQ(focused(), 3);
    // Item 4 is one of three selected items at this point, so the press alone could leave the
    // others selected.
    click(4);
    EXPECT_EQ(selected(), (std::vector<int>{4})) << "a plain click on a selected item keeps it alone on release";
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(395, 395));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELONG(395, 395));
    EXPECT_TRUE(selected().empty()) << "a click on no item clears the selection";
}

TEST_F(ListViewTest, SingleSelectionKeepsOneItem)
{
    makeGrid(6, LVS_ICON | LVS_SINGLESEL);
    // Neither Ctrl nor Shift may add to the selection with this style: the clicks on 1, 3 and 5
    // leave just 5.
    click(1);
    click(3, MK_CONTROL);
    click(5, MK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int>{5}));
}

TEST_F(ListViewTest, ArrowKeysMoveFocusAndSelection)
{
    makeGrid(10);
    click(0);
    struct Step {
        UINT key;
        bool shift;
        int focus;
        std::vector<int> selection;
    };
    // The steps build on each other, in rows of four. Down from 1 gives 5, which becomes the
    // anchor; Shift+Left moves the focus to 4 and Shift+Up to 0, so the last range runs from 0 to
    // 5.
    const Step steps[] = {
        {VK_RIGHT, false, 1, {1}},  {VK_DOWN, false, 5, {5}},
        {VK_LEFT, true, 4, {4, 5}}, {VK_UP, true, 0, {0, 1, 2, 3, 4, 5}},
        {VK_END, false, 9, {9}},    {VK_HOME, false, 0, {0}},
        {VK_UP, false, 0, {0}}, // nothing above the first row: the focus stays
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        // WM_KEYDOWN doesn't say whether Shift is held, so the key state is set around the message
        // and released again before the checks.
        SetKeyDown(VK_SHIFT, step.shift);
        SendMessageW(view, WM_KEYDOWN, step.key, 0);
        SetKeyDown(VK_SHIFT, false);
        EXPECT_EQ(focused(), step.focus);
        EXPECT_EQ(selected(), step.selection);
    }
}

// A list whose item was selected by the program and whose empty space was then clicked has no focused item: Home
// and End still reach their ends (a new user's End once picked the first transition instead of the last), while an
// arrow focuses the first item before it moves.
TEST_F(ListViewTest, KeysWithNoItemFocusedStartFromTheFirstButHomeAndEndReachTheirEnds)
{
    struct Case {
        UINT key;
        int focus;
    };
    for (const Case& c : {Case{VK_END, 9}, Case{VK_HOME, 0}, Case{VK_RIGHT, 0}, Case{VK_DOWN, 0}}) {
        SCOPED_TRACE(c.key);
        makeGrid(10);
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        // Selecting by message leaves the focus alone, so item 4 is selected while no item is
        // focused.
        SendMessageW(view, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&state));
        // The click lands in the empty cell after the last item and clears the selection.
        SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(395, 395));
        SendMessageW(view, WM_LBUTTONUP, 0, MAKELONG(395, 395));
        ASSERT_EQ(focused(), -1);
        SendMessageW(view, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(focused(), c.focus);
        EXPECT_EQ(selected(), (std::vector<int>{c.focus}));
        // The next pass makes a new grid and would lose these handles. The image list is set to
        // null so that TearDown doesn't destroy it a second time.
        DestroyWindow(view);
        ImageList_Destroy(images);
        images = nullptr;
    }
}

TEST_F(ListViewTest, ParentVetoKeepsTheState)
{
    makeGrid(5);
    // Refuses just the changes after which item 3 would be selected; its focus, its deselection
    // and the other items pass.
    refuse = [](const NMLISTVIEW& change) { return change.iItem == 3 && (change.uNewState & LVIS_SELECTED); };
    click(1);
    // Drops the notices of the first click, which would otherwise mix with those of the refused
    // one.
    changed.clear();
    click(3);
    EXPECT_FALSE(std::any_of(changed.begin(), changed.end(), [](const NMLISTVIEW& change) {
        return change.iItem == 3 && (change.uNewState & LVIS_SELECTED);
    })) << "no LVN_ITEMCHANGED selecting the refused item";
    EXPECT_EQ(focused(), 3) << "the focus is no selection: it moves";
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 3, LVIS_SELECTED), 0);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(view, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 3, LVIS_SELECTED), 0) << "a message is refused too";
    // The same message on an item the hook doesn't name succeeds, so the failure above comes from
    // the veto.
    SendMessageW(view, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 2, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(ListViewTest, CallbacksAreAskedOnlyForVisibleItems)
{
    // 240 pixels show the first three rows (the third in part) of four cells: items 0 to 11. The vertical bar
    // takes 16 of the 416 pixels.
    makeGrid(100, LVS_ICON, 416, 240);
    // Forgets requests made while the grid was being filled, so that what remains comes from the
    // paint.
    imageAsked.clear();
    UpdateWindow(view);
    ASSERT_FALSE(imageAsked.empty());
    const std::set<int> first(imageAsked.begin(), imageAsked.end());
    EXPECT_EQ(*first.begin(), 0);
    // 240 pixels hold two whole rows of 116 and 8 pixels of the third, whose last item is 2 * 4 +
    // 3 = 11.
    EXPECT_EQ(*first.rbegin(), 11);
    EXPECT_EQ(first.size(), 12u);
    imageAsked.clear();
    // Ten rows down, the first visible item is 10 * 4 = 40 and the last is 51. The 25 rows are
    // 2900 pixels high, so the scroll isn't cut short.
    EXPECT_TRUE(SendMessageW(view, LVM_SCROLL, 0, 116 * 10));
    UpdateWindow(view);
    const std::set<int> scrolled(imageAsked.begin(), imageAsked.end());
    ASSERT_FALSE(scrolled.empty());
    EXPECT_EQ(*scrolled.begin(), 40);
    EXPECT_EQ(*scrolled.rbegin(), 51);
    EXPECT_GT(GetWindowLongPtrW(view, GWL_STYLE) & WS_VSCROLL, 0) << "a vertical bar for the rows below";
}

TEST_F(ListViewTest, ScrollStopsAtTheEnds)
{
    makeGrid(40, LVS_ICON, 416, 240);
    // The message answers FALSE when the view can't move that way.
    EXPECT_FALSE(SendMessageW(view, LVM_SCROLL, 0, -30)) << "nothing above the top";
    EXPECT_TRUE(SendMessageW(view, LVM_SCROLL, 0, 30));
    POINT origin{};
    SendMessageW(view, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    EXPECT_EQ(origin.y, 30);
    SendMessageW(view, LVM_ENSUREVISIBLE, 39, FALSE);
    SendMessageW(view, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    // 40 items make ten rows, 1160 pixels high, so the lowest origin is 1160 - 240 = 920. The
    // scroll by 30 that follows has nowhere to go.
    EXPECT_EQ(origin.y, 10 * 116 - 240) << "the last row at the bottom";
    EXPECT_FALSE(SendMessageW(view, LVM_SCROLL, 0, 30));
}

TEST_F(ListViewTest, GroupsLayOutUnderTheirHeaders)
{
    // Starts without items, so the groups exist before any item is put into one.
    makeGrid(0, LVS_ICON, 416, 460);
    struct Entry {
        int group;
        const char16_t* header;
    };
    for (const Entry& entry : {Entry{1, u"Wipes"}, Entry{2, u"Fades"}}) {
        LVGROUP group{};
        group.cbSize = sizeof(LVGROUP);
        group.mask = LVGF_HEADER | LVGF_GROUPID;
        group.pszHeader = const_cast<LPWSTR>(entry.header);
        group.iGroupId = entry.group;
        EXPECT_GE(SendMessageW(view, LVM_INSERTGROUP, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&group)), 0);
    }
    EXPECT_TRUE(SendMessageW(view, LVM_HASGROUP, 2, 0));
    EXPECT_FALSE(SendMessageW(view, LVM_HASGROUP, 3, 0));
    // Items 1 and 3 form the first group. The second holds 0, 2, 4, 5 and 6: the first four fill a
    // row and item 6 starts the next.
    const int membership[] = {2, 1, 2, 1, 2, 2, 2};
    for (int i = 0; i < 7; ++i) {
        insert(i, u"x");
        LVITEMW item{};
        item.mask = LVIF_GROUPID;
        item.iItem = i;
        item.iGroupId = membership[i];
        SendMessageW(view, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Measured before the group view is switched on, to show that belonging to a group doesn't
    // move an item by itself.
    const RECT flat = rect(0);
    EXPECT_EQ(flat.top, 0) << "without group view no bands";
    EXPECT_EQ(SendMessageW(view, LVM_ENABLEGROUPVIEW, TRUE, 0), 1);
    const RECT wipe0 = rect(1);
    const RECT wipe1 = rect(3);
    EXPECT_GT(wipe0.top, 0) << "under the first band";
    EXPECT_EQ(wipe0.left, 0);
    EXPECT_EQ(wipe1.left, 99) << "the group's second item beside its first";
    const RECT fade0 = rect(0);
    const RECT fade4 = rect(6);
    EXPECT_EQ(fade0.left, 0) << "a group starts a row of its own";
    EXPECT_GT(fade0.top, wipe0.top + 116) << "below the first group and the second band";
    EXPECT_EQ(fade4.left, 0) << "the fifth of four a row wraps";
    EXPECT_EQ(fade4.top - fade0.top, 116);
    UpdateWindow(view);
    // The band's underline is drawn in the highlight colour between the top and the first item.
    bool line = false;
    // Looks down one column of pixels above the first item, as the exact height of the line isn't
    // part of the test.
    for (int y = 0; y < wipe0.top; ++y)
        line = line || pixel(50, y) == 0x0A246Au;
    EXPECT_TRUE(line);
}

TEST_F(ListViewTest, InsertMarkHitTestAndDrawing)
{
    makeGrid(6);
    struct Case {
        const char* name;
        POINT at;
        int item;
        DWORD flags;
    };
    // Item 1 spans 99 to 198 with its middle near 148, so x = 119 means before it and x = 179
    // after it. A point beyond the items falls back to the last one, marked as after.
    const Case cases[] = {
        {"left half of item 1", {99 + 20, 40}, 1, 0},
        {"right half of item 1", {99 + 80, 40}, 1, LVIM_AFTER},
        {"left half of item 4", {10, 150}, 4, 0},
        {"past the last item", {390, 390}, 5, LVIM_AFTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index starts at -1, so a right answer can't be a leftover.
        LVINSERTMARK mark{sizeof(LVINSERTMARK), 0, -1, 0};
        EXPECT_TRUE(SendMessageW(view, LVM_INSERTMARKHITTEST, reinterpret_cast<WPARAM>(&c.at),
                                 reinterpret_cast<LPARAM>(&mark)));
        EXPECT_EQ(mark.iItem, c.item);
        EXPECT_EQ(mark.dwFlags, c.flags);
    }
    SendMessageW(view, LVM_SETINSERTMARKCOLOR, 0, RGB(255, 0, 0));
    LVINSERTMARK mark{sizeof(LVINSERTMARK), LVIM_AFTER, 1, 0};
    ASSERT_TRUE(SendMessageW(view, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark)));
    RECT drawn{};
    ASSERT_TRUE(SendMessageW(view, LVM_GETINSERTMARKRECT, 0, reinterpret_cast<LPARAM>(&drawn)));
    // The cell of item 1 ends at 99 + 99 = 198 and the mark begins one pixel before it.
    EXPECT_EQ(drawn.left, 198 - 1) << "at the right edge of item 1";
    UpdateWindow(view);
    EXPECT_EQ(pixel(drawn.left, (drawn.top + drawn.bottom) / 2), 0xFF0000u);
    // An index of -1 takes the mark away, and the same pixel must then lose its red.
    mark.iItem = -1;
    SendMessageW(view, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    UpdateWindow(view);
    EXPECT_NE(pixel(drawn.left, (drawn.top + drawn.bottom) / 2), 0xFF0000u) << "hidden again";
}

TEST_F(ListViewTest, LabelEditCommitsAndCancels)
{
    make(LVS_ICON | LVS_EDITLABELS);
    insert(0, u"Beach");
    insert(1, u"Sunset");
    struct Case {
        UINT key;
        const char16_t* reported;
        const char16_t* kept;
    };
    // Escape has to come first: it must leave "Sunset" in place, and the Return case then changes
    // the label for good.
    for (const Case& c : {Case{VK_ESCAPE, u"<cancelled>", u"Sunset"}, Case{VK_RETURN, u"Dusk", u"Dusk"}}) {
        SCOPED_TRACE(c.key);
        const HWND edit = reinterpret_cast<HWND>(SendMessageW(view, LVM_EDITLABELW, 1, 0));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(editAtBegin, edit) << "the parent is asked with the edit made";
        EXPECT_TRUE(IsWindowVisible(edit));
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(view, LVM_GETEDITCONTROL, 0, 0)), edit);
        // The same text is set in both cases, so the closing key alone decides whether it is kept.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Dusk"));
        SendMessageW(edit, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(editedText, c.reported);
        EXPECT_EQ(text(1), c.kept);
        // Either key ends the edit and destroys its window, after which the view reports no edit
        // control.
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(SendMessageW(view, LVM_GETEDITCONTROL, 0, 0), 0);
    }
    // From here the parent answers LVN_BEGINLABELEDIT with TRUE, which stops the edit before it
    // starts.
    refuseEdit = true;
    EXPECT_EQ(SendMessageW(view, LVM_EDITLABELW, 0, 0), 0) << "the parent refused";
    EXPECT_NE(editAtBegin, nullptr) << "the edit to refuse was there";
    EXPECT_FALSE(IsWindow(editAtBegin)) << "and is gone";
    EXPECT_EQ(SendMessageW(view, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(ListViewTest, CustomDrawStagesFollowTheAnswers)
{
    struct Case {
        const char* name;
        LRESULT control;
        LRESULT item;
        std::vector<DWORD> expected;
    };
    const Case cases[] = {
        {"default", CDRF_DODEFAULT, CDRF_DODEFAULT, {CDDS_PREERASE, CDDS_PREPAINT}},
        {"items",
         CDRF_NOTIFYITEMDRAW,
         CDRF_DODEFAULT,
         {CDDS_PREERASE, CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}},
        {"posts",
         CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
         CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYPOSTERASE,
         {CDDS_PREERASE, CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTERASE, CDDS_ITEMPOSTPAINT, CDDS_ITEMPREPAINT,
          CDDS_ITEMPOSTERASE, CDDS_ITEMPOSTPAINT, CDDS_POSTPAINT}},
        {"skip items",
         CDRF_NOTIFYITEMDRAW,
         CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT,
         {CDDS_PREERASE, CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT}},
        {"skip all",
         CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT,
         CDRF_DODEFAULT,
         {CDDS_PREERASE, CDDS_PREPAINT, CDDS_POSTPAINT}},
    };
    // Two items, so the expected lists hold the stages of an item twice.
    make(LVS_ICON);
    insert(0, u"One");
    insert(1, u"Two");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Item stages carry the CDDS_ITEM bit and get the item answer. The control's answer goes
        // to CDDS_PREPAINT alone; other stages, such as CDDS_PREERASE, get 0.
        customDraw = [&c](NMLVCUSTOMDRAW& draw) {
            return (draw.nmcd.dwDrawStage & CDDS_ITEM)      ? c.item
                   : draw.nmcd.dwDrawStage == CDDS_PREPAINT ? c.control
                                                            : 0;
        };
        stages.clear();
        // TRUE asks for the background as well; the expected lists begin with CDDS_PREERASE.
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
        EXPECT_EQ(stages, c.expected);
    }
}

TEST_F(ListViewTest, OwnerDrawnRowsAreDrawnByTheParent)
{
    // Set before the window is made, so that a request for the row height during creation already
    // finds it.
    ownerRowHeight = 30;
    // LVS_SHOWSELALWAYS keeps the selection visible without the keyboard focus, which this test
    // never gives to the view.
    make(LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, 300, 200);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 200;
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 3; ++i)
        insert(i, u"row");
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    // Asks for the item stages on purpose; the count of 0 below would prove nothing if they hadn't
    // been requested.
    customDraw = [](NMLVCUSTOMDRAW&) { return LRESULT(CDRF_NOTIFYITEMDRAW); };
    stages.clear();
    ownerDrawn.clear();
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);

    ASSERT_EQ(ownerDrawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DRAWITEMSTRUCT& draw = ownerDrawn[i];
        EXPECT_EQ(draw.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(draw.CtlID, 7u);
        EXPECT_EQ(draw.itemID, i);
        EXPECT_EQ(draw.hwndItem, view);
        // The param given by insert reaches the parent as itemData.
        EXPECT_EQ(draw.itemData, 1000u + i);
        EXPECT_EQ(draw.rcItem.bottom - draw.rcItem.top, 30) << "the row height the parent measured";
        EXPECT_EQ(draw.itemState & ODS_SELECTED, i == 1 ? ODS_SELECTED : 0u);
    }
    EXPECT_EQ(std::count(stages.begin(), stages.end(), CDDS_ITEMPREPAINT), 0) << "rows are not custom drawn";
    const RECT second = ownerDrawn[1].rcItem;
    EXPECT_EQ(pixel(second.left + 5, second.top + 5), 0xFF0000u) << "the parent's red";
    // Five pixels above the second row lies the first one, which isn't selected.
    EXPECT_EQ(pixel(second.left + 5, second.top - 5), 0x0000FFu) << "the parent's blue";
}

TEST_F(ListViewTest, CustomDrawNewColoursAndSubItems)
{
    make(LVS_REPORT);
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 80;
        column.pszText = const_cast<LPWSTR>(u"Col");
        SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    insert(0, u"WWWWWWWW");
    // Asks for item stages, then sets the colour on the item and asks for its sub-items, whose
    // stages take the default answer.
    customDraw = [](NMLVCUSTOMDRAW& draw) -> LRESULT {
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            draw.clrText = RGB(255, 0, 0);
            return CDRF_NEWFONT | CDRF_NOTIFYSUBITEMDRAW;
        }
        return CDRF_DODEFAULT;
    };
    UpdateWindow(view);
    // Three columns bring the item's own stage and two sub-item stages.
    const std::vector<DWORD> expected{CDDS_PREERASE, CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT | CDDS_SUBITEM,
                                      CDDS_ITEMPREPAINT | CDDS_SUBITEM};
    EXPECT_EQ(stages, expected);
    const RECT label = rect(0, LVIR_LABEL);
    bool red = false;
    // Where the strokes of the letters fall depends on the font, so the whole label is searched
    // and one fully red pixel is enough.
    for (int x = label.left; x < label.right; ++x) {
        for (int y = label.top; y < label.bottom; ++y)
            red = red || pixel(x, y) == 0xFF0000u;
    }
    EXPECT_TRUE(red) << "the caption in the colour the parent gave";
}

TEST_F(ListViewTest, EachColourMessageKeepsItsOwnColour)
{
    make(LVS_REPORT);
    struct Case {
        const char* name;
        UINT set;
        UINT get;
        COLORREF colour;
    };
    const Case cases[] = {
        {"text", LVM_SETTEXTCOLOR, LVM_GETTEXTCOLOR, RGB(1, 2, 3)},
        {"text background", LVM_SETTEXTBKCOLOR, LVM_GETTEXTBKCOLOR, RGB(4, 5, 6)},
        {"outline", LVM_SETOUTLINECOLOR, LVM_GETOUTLINECOLOR, RGB(7, 8, 9)},
        {"insertion mark", LVM_SETINSERTMARKCOLOR, LVM_GETINSERTMARKCOLOR, RGB(10, 11, 12)},
    };
    // The colours are all set before any is read back. If two messages shared one stored colour,
    // the later one would overwrite the earlier and the check would fail.
    for (const Case& c : cases)
        SendMessageW(view, c.set, 0, static_cast<LPARAM>(c.colour));
    EXPECT_EQ(SendMessageW(view, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(0x12, 0x34, 0x56))), TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<COLORREF>(SendMessageW(view, c.get, 0, 0)), c.colour);
    }
    UpdateWindow(view);
    // The masked pixel reads red first, so RGB(0x12, 0x34, 0x56) appears as 0x123456.
    EXPECT_EQ(pixel(5, 100), 0x123456u) << "the background, with no row there";

    // The outline and insertion-mark colours answer the one they replace, the other colours TRUE.
    EXPECT_EQ(SendMessageW(view, LVM_SETOUTLINECOLOR, 0, 0), static_cast<LRESULT>(RGB(7, 8, 9)));
    EXPECT_EQ(SendMessageW(view, LVM_SETINSERTMARKCOLOR, 0, 0), static_cast<LRESULT>(RGB(10, 11, 12)));
    EXPECT_EQ(SendMessageW(view, LVM_SETTEXTBKCOLOR, 0, 0), TRUE);
}

TEST_F(ListViewTest, RedrawOffHoldsPainting)
{
    make(LVS_ICON);
    insert(0, u"One");
    UpdateWindow(view);
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    // Cleared once redrawing is off, so the first paint doesn't count.
    stages.clear();
    insert(1, u"Two");
    UpdateWindow(view);
    EXPECT_TRUE(stages.empty());
    // Switching redrawing on has to mark the view for painting by itself: UpdateWindow paints only
    // what is already invalid.
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(view);
    EXPECT_FALSE(stages.empty());
}

// A positive result puts the second item first, so larger params come first. The params here run
// from 1000 to 1003 and their difference fits an int.
int CompareDescending(LPARAM first, LPARAM second, LPARAM)
{
    return static_cast<int>(second - first);
}

TEST_F(ListViewTest, SortKeepsStatesWithTheirItems)
{
    make(LVS_ICON);
    for (int i = 0; i < 4; ++i)
        insert(i, std::u16string(1, char16_t(u'a' + i)));
    // Selects and focuses "b" at index 1. The sort turns a, b, c, d into d, c, b, a, which puts it
    // at index 2.
    click(1);
    ASSERT_TRUE(SendMessageW(view, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareDescending)));
    EXPECT_EQ(text(0), u"d");
    EXPECT_EQ(text(3), u"a");
    EXPECT_EQ(selected(), (std::vector<int>{2})) << "b moved to 2 with its selection";
    EXPECT_EQ(focused(), 2);
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    // The param of "a", the first item inserted, which the sort moved to the end. Starting from -1
    // searches the whole list.
    find.lParam = 1000;
    EXPECT_EQ(SendMessageW(view, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 3);
}

TEST_F(ListViewTest, DeletingAllNotifiesAsAsked)
{
    for (LRESULT answer : {LRESULT(0), LRESULT(1)}) {
        SCOPED_TRACE(answer);
        make(LVS_ICON);
        for (int i = 0; i < 3; ++i)
            insert(i, u"x");
        answerDeleteAll = answer;
        // Drops the notices from creation and insertion, so the count covers the deletion alone.
        codes.clear();
        SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_DELETEITEM), answer ? 0 : 3);
        EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 0);
        // The next pass creates another view and would lose this handle.
        DestroyWindow(view);
    }
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpace)
{
    make(LVS_REPORT);
    // The first argument says which style bits to change and the second gives their values.
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 150;
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    insert(0, u"one");
    LVITEMW state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    // State image 1 is the empty box and 2 the ticked one; a toggle switches between them.
    state.state = INDEXTOSTATEIMAGEMASK(1);
    SendMessageW(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    const RECT icon = rect(0, LVIR_ICON);
    // The box stands to the left of the icon, so 8 pixels before the icon's edge is inside it.
    const POINT box{icon.left - 8, (icon.top + icon.bottom) / 2};
    LVHITTESTINFO hit{box, 0, -1, 0};
    EXPECT_EQ(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(box.x, box.y));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELONG(box.x, box.y));
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // This click misses the box and just gives the item the focus, which the space key needs; the
    // key then turns image 2 back into 1.
    click(0);
    SendMessageW(view, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(ListViewTest, DragBeginsPastTheDragBox)
{
    makeGrid(3);
    const POINT at = centre(1);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(at.x, at.y));
    // Two pixels are still within the tolerance of a click, while the 20 of the next move are
    // beyond it.
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(at.x + 2, at.y));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_BEGINDRAG), 0) << "inside the box";
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(at.x + 20, at.y));
    // The count covers both moves, so the notice came once and not with the first move.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_BEGINDRAG), 1);
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELONG(at.x + 20, at.y));
}

} // namespace

namespace {

// Adds a report view with three columns and the means to drag on its header, while the parent and
// its records come from the base fixture.
class ReportTest : public ListViewTest {
protected:
    // Columns of 100 pixels put the dividers at 100, 200 and 300, on which the drag positions in
    // the tests rely. The recorded codes are cleared at the end, so counts start with the test's
    // own actions.
    void makeReport()
    {
        make(LVS_REPORT, 400, 200);
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = 100;
            column.pszText = const_cast<LPWSTR>(u"Column");
            SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
        ASSERT_NE(header, nullptr);
        codes.clear();
    }
    // Sends press, move and release straight to the header at a fixed height. What happens depends
    // on from_x: inside a column it is a click or a reorder, on a divider a change of width. A
    // double click replaces the press.
    void drag(int from_x, int to_x, bool double_click = false)
    {
        SendMessageW(header, double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(from_x, 5));
        SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(to_x, 5));
        SendMessageW(header, WM_LBUTTONUP, 0, MAKELONG(to_x, 5));
    }
    std::vector<int> order()
    {
        // Filled with -1, so an entry the view leaves unset shows up in the comparison.
        std::vector<int> result(3, -1);
        EXPECT_TRUE(SendMessageW(view, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(result.data())));
        return result;
    }
    HWND header = nullptr;
};

// The order the header holds when it loses the capture.
std::vector<int> g_orderAtCaptureLoss;
// A window procedure is a plain function and can't capture the fixture, so the original procedure
// and the recorded order are globals.
WNDPROC g_headerProc = nullptr;

// Reads the column order at the moment the capture is lost, then hands the message on, as it does
// the others, so the header works as usual.
LRESULT WatchHeaderCapture(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CAPTURECHANGED) {
        g_orderAtCaptureLoss.assign(3, -1);
        SendMessageW(hwnd, HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(g_orderAtCaptureLoss.data()));
    }
    return CallWindowProcW(g_headerProc, hwnd, message, wParam, lParam);
}

TEST_F(ReportTest, HeaderDragReordersColumns)
{
    makeReport();
    insert(0, u"first");
    g_headerProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchHeaderCapture)));
    // 50 lies in column 0 and 290 in the right half of the last column, so column 0 goes to the
    // end and the order becomes 1, 2, 0.
    drag(50, 290);
    EXPECT_EQ(g_orderAtCaptureLoss, (std::vector<int>{1, 2, 0})) << "the capture goes after the new order";
    // Takes the watcher out again, so the later checks run on the header's own procedure.
    SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_headerProc));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_BEGINDRAG), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ENDDRAG), 1);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 0}));
    // Column 0 now covers 200 to 300, and the label of the item moves with it.
    EXPECT_EQ(rect(0, LVIR_LABEL).right, 300) << "the first column now drawn last";
    const std::vector<int> back{0, 1, 2};
    EXPECT_TRUE(SendMessageW(view, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(back.data())));
    EXPECT_EQ(order(), back);
}

TEST_F(ReportTest, HeaderClicksTracksAndDoubleClicks)
{
    makeReport();
    insert(0, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    // A move of one pixel in the middle of column 1 still counts as a click and doesn't start a
    // drag.
    drag(150, 151);
    EXPECT_EQ(clickedColumn, 1) << "a click is a column click";
    // Starts on the divider after column 0, so 40 pixels to the right widen that column from 100
    // to 140.
    drag(100, 140);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ENDTRACKW), 1);
    EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0), 140);
    // The divider has moved to 140 with the width, so the double click must land there. The
    // caption inserted above is wider than the column, which makes the fitted width larger.
    drag(140, 140, true);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_DIVIDERDBLCLICKW), 1);
    EXPECT_GT(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0), 140) << "fitted to the widest caption";
}

} // namespace
