// The "combobox" class: opening the list, choosing and cancelling with their notifications in order, keys and
// the wheel, owner-drawn items, and the string searches.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/ComboBox.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

namespace {

// Drives a combo box inside a scripted parent window through messages, focus changes and simulated
// input. The parent's handler is the recorder: it stores the box's notification codes, answers the
// measuring of items, paints owner-drawn items and stores the data of deleted ones. A test creates
// the box with make(), or by hand for owner-drawn items, acts on it and then compares the recorded
// lists, where order counts. Input state outlives a single test, so it is reset both before and
// after each one.
class ComboBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        ResetInputState();
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = RECT{100, 100, 400, 300};
        options.className = u"Combo Parent";
        m_parent = std::make_unique<ScriptedWindow>(
            options, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                // WM_COMMAND carries the control's handle in lParam and the notification above the
                // control's id in wParam: CBN_SELCHANGE, which is 1, from the box with id 3
                // arrives as 0x00010003.
                if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == combo)
                    notices.push_back(HIWORD(wParam));
                if (message == WM_MEASUREITEM) {
                    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
                    return TRUE;
                }
                if (message == WM_DRAWITEM) {
                    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                    // The item's data is the colour to paint, so a test can tell from a pixel
                    // which item was drawn.
                    const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(draw->itemData));
                    FillRect(draw->hDC, &draw->rcItem, brush);
                    DeleteObject(brush);
                    ++drawn;
                    return TRUE;
                }
                if (message == WM_DELETEITEM)
                    deleted.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
                return DefWindowProcW(hwnd, message, wParam, lParam);
            });
    }
    void TearDown() override
    {
        // A test may have destroyed its box already, so the handle is checked first.
        if (IsWindow(combo))
            DestroyWindow(combo);
        // The parent must go here and not with the fixture's members: `notices` and `deleted` are
        // declared after it and would be destroyed first, while its handler can still write to
        // them as the window closes.
        m_parent.reset();
        ResetInputState();
    }
    // Adds four strings in an order that is not alphabetical, so an index depends on whether
    // `style` has CBS_SORT. The assertion leaves only this method on failure, not the calling
    // test.
    void make(DWORD style)
    {
        combo = CreateWindowExW(0, u"combobox", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 200, m_parent->hwnd(),
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(3)), nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        for (const char16_t* text : {u"Apple", u"apricot", u"Banana", u"avocado"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Drops whatever creating and filling the box reported, so a test sees only what its own
        // actions cause.
        notices.clear();
    }
    // Delivers a press and a release of one key. Alt is set as key state around them and not
    // delivered as a key of its own, so the box gets just the one key, with Alt held.
    static void Key(UINT vk, bool alt = false)
    {
        if (alt)
            SetKeyDown(VK_MENU, true);
        KeyInput key;
        key.virtualKey = vk;
        DeliverKeyInput(key);
        key.down = false;
        DeliverKeyInput(key);
        if (alt)
            SetKeyDown(VK_MENU, false);
    }
    // Mouse input is given in screen coordinates, so the client point is converted first. The
    // button mask tells the state after the event: held at the press, empty at the release.
    void click(POINT client)
    {
        ClientToScreen(combo, &client);
        DeliverMouseInput(MouseInput{MouseAction::Press, MouseButton::Left, client, MK_LBUTTON, 0});
        DeliverMouseInput(MouseInput{MouseAction::Release, MouseButton::Left, client, 0, 0});
    }

    std::unique_ptr<ScriptedWindow> m_parent;
    HWND combo = nullptr;
    std::vector<WORD> notices;
    std::vector<ULONG_PTR> deleted;
    int drawn = 0;
};

TEST_F(ComboBox, TheListOpensByClickF4AndAltDown)
{
    make(CBS_DROPDOWNLIST);
    RECT place{};
    GetWindowRect(combo, &place);
    // The box was created 200 high, but that height covers the list as well; the closed box is to
    // take up only its field.
    EXPECT_LT(place.bottom - place.top, 40) << "as high as its field";
    click(POINT{20, 8});
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetFocus(), combo);
    Key(VK_ESCAPE);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The click brings the focus before it opens the list, and Escape reports the cancelled choice
    // before the list closes.
    EXPECT_EQ(notices, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    notices.clear();
    Key(VK_F4);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    Key(VK_ESCAPE);
    Key(VK_DOWN, true);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "Alt+Down";
    EXPECT_EQ(notices.front(), CBN_DROPDOWN);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBox, ChoosingGivesSelChangeSelEndOkCloseUpInThatOrder)
{
    make(CBS_DROPDOWNLIST);
    click(POINT{20, 8});
    // The row height gives the point to click: one border pixel, two full rows and half a row
    // below the box. With rows of 16 that is 1 + 32 + 8 = 41 pixels, the middle of the item with
    // index 2.
    const int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT place{};
    GetWindowRect(combo, &place);
    // The third item of the list, which opens right under the box.
    const POINT item{place.left + 20, place.bottom + 1 + height * 2 + height / 2};
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, item, 0, 0});
    DeliverMouseInput(MouseInput{MouseAction::Press, MouseButton::Left, item, MK_LBUTTON, 0});
    DeliverMouseInput(MouseInput{MouseAction::Release, MouseButton::Left, item, 0, 0});
    EXPECT_EQ(notices, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    WCHAR text[32] = {};
    SendMessageW(combo, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"Banana");
    // Keys and the wheel move the selection of a closed box.
    notices.clear();
    // The list is unsorted, so avocado follows Banana: Down goes from 2 to 3 and one wheel step
    // away from the user goes back to 2. Each step reports one CBN_SELCHANGE and nothing about a
    // list opening.
    Key(VK_DOWN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
    POINT inside{20, 8};
    ClientToScreen(combo, &inside);
    DeliverMouseInput(MouseInput{MouseAction::Wheel, MouseButton::None, inside, 0, WHEEL_DELTA});
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(notices, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboBox, FindStringIsACaseInsensitivePrefixSearch)
{
    make(CBS_DROPDOWNLIST | CBS_SORT);
    // `after` is the index behind which the search starts, and -1 starts it at the top. After 1,
    // the search for "ap" passes avocado and Banana, wraps round and finds Apple at 0.
    struct Case {
        const char* name;
        UINT message;
        int after;
        const char16_t* text;
        LRESULT expected;
    };
    // Sorted without regard to case: Apple, apricot, avocado, Banana.
    const Case cases[] = {
        {"from the start", CB_FINDSTRING, -1, u"AP", 0},
        {"after the first", CB_FINDSTRING, 0, u"ap", 1},
        {"round the end", CB_FINDSTRING, 1, u"ap", 0},
        {"exact", CB_FINDSTRINGEXACT, -1, u"banana", 3},
        {"exact needs all of it", CB_FINDSTRINGEXACT, -1, u"Ban", CB_ERR},
        {"missing", CB_FINDSTRING, -1, u"cherry", CB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessageW(combo, c.message, WPARAM(c.after), reinterpret_cast<LPARAM>(c.text)), c.expected);
    }
    WCHAR text[32] = {};
    // The result is the length without the closing null, 7 for "avocado".
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_EQ(std::u16string(text), u"avocado");
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
    SendMessageW(combo, CB_SETITEMDATA, 1, 77);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 77);
    SendMessageW(combo, CB_SETDROPPEDWIDTH, 250, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), 250);
    // There are four items, so index 9 is out of range and nothing is deleted.
    EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 9, 0), CB_ERR);
}

TEST_F(ComboBox, OwnerDrawnItemsAreMeasuredDrawnAndDeletedByTheParent)
{
    // Created by hand because make() adds strings. Without CBS_HASSTRINGS the value passed to
    // CB_ADDSTRING is kept as the item's data, here a colour.
    combo =
        CreateWindowExW(0, u"combobox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10, 150,
                        200, m_parent->hwnd(), reinterpret_cast<HMENU>(static_cast<uintptr_t>(3)), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 20);
    SendMessageW(combo, CB_ADDSTRING, 0, RGB(0, 128, 0));
    SendMessageW(combo, CB_ADDSTRING, 0, RGB(0, 0, 128));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // Reset after the set-up, so that only the painting forced by UpdateWindow counts.
    drawn = 0;
    UpdateWindow(combo);
    EXPECT_GT(drawn, 0);
    const auto pixels = CopyWindowClientPixels(combo);
    ASSERT_TRUE(pixels);
    // Reads the pixel at x 20, y 10 and masks off its top byte. A COLORREF holds red in the low
    // byte and these pixels hold blue there, so RGB(0, 0, 128), which is 0x800000, is expected as
    // 0x000080.
    EXPECT_EQ(pixels->pixels[size_t(10) * size_t(pixels->width) + 20] & 0xFFFFFF, 0x000080u) << "the selected item";
    SendMessageW(combo, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{RGB(0, 128, 0)}));
}

TEST_F(ComboBox, DropDownHasAnEditChild)
{
    make(CBS_DROPDOWN);
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    WCHAR text[32] = {};
    SendMessageW(combo, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"Banana");
    // The low word is the start and the high word the end of the selection, which is read back
    // through two pointers.
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELONG(1, 3));
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    SetFocus(combo);
    notices.clear();
    KeyInput key;
    key.virtualKey = 'X';
    key.text = u"x";
    DeliverKeyInput(key);
    EXPECT_EQ(notices, (std::vector<WORD>{CBN_EDITCHANGE}));
    Key(VK_F4);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "F4 from the edit child";
    Key(VK_ESCAPE);

    // The box writing its edit's text is no edit of the user's.
    notices.clear();
    // Neither selecting nor setting the text by message may notify the parent; the one
    // CBN_SELCHANGE expected below comes from the Down key.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"typed"));
    Key(VK_DOWN);
    EXPECT_EQ(notices, (std::vector<WORD>{CBN_SELCHANGE}));

    // Items with data are reported as they go, those without are not.
    SendMessageW(combo, CB_SETITEMDATA, 1, 42);
    // The first deletion removes Apple, which has no data. That moves apricot with its 42 from
    // index 1 to 0, where the second deletion takes it. Banana and avocado remain, and only
    // avocado is given 43 before the reset.
    SendMessageW(combo, CB_DELETESTRING, 0, 0);
    SendMessageW(combo, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{42}));
    SendMessageW(combo, CB_SETITEMDATA, 1, 43);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{42, 43}));
}

// The edit's messages go to the edit of a CBS_DROPDOWN box; a list-style box has none and answers CB_ERR, except
// to CB_LIMITTEXT.
TEST_F(ComboBox, EditMessagesGoToTheEditChildWhereThereIsOne)
{
    make(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 3, 0), TRUE);
    EXPECT_EQ(SendMessageW(combo, CB_SETEDITSEL, 0, MAKELONG(0, 2)), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETEDITSEL, 0, 0), CB_ERR);
    // The first box is destroyed before make() overwrites its handle; TearDown sees only the last
    // one.
    DestroyWindow(combo);

    make(CBS_DROPDOWN);
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"avocado"));
    EXPECT_EQ(SendMessageW(combo, CB_SETEDITSEL, 0, MAKELONG(2, -1)), TRUE);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 7u) << "an end of -1 is the text's end";
    EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 3, 0), TRUE);
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    SetFocus(combo);
    // The virtual key of a letter is its capital's code, so 'c' becomes 0x43. All four letters are
    // typed, and the fourth must be refused by the limit of 3.
    for (const char16_t typed : std::u16string(u"abcd")) {
        KeyInput key;
        key.virtualKey = typed - u'a' + 'A';
        key.text = std::u16string(1, typed);
        DeliverKeyInput(key);
        key.down = false;
        DeliverKeyInput(key);
    }
    WCHAR text[32] = {};
    SendMessageW(combo, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"abc") << "the limit reached the edit";
}

TEST_F(ComboBox, TheListHasTheRowsTheHeightAskedHoldsAndTheEditItsCase)
{
    make(CBS_DROPDOWN | CBS_UPPERCASE);
    for (const char16_t* text : {u"e", u"f", u"g", u"h", u"i", u"j"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    const int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT field{};
    GetWindowRect(combo, &field);
    for (const int rows : {3, 8}) {
        SCOPED_TRACE(rows);
        // The height asked for is field, rows and a border of 2. With a field of 24 and rows of
        // 16, three rows ask for 24 + 48 + 2 = 74: the box stays at 24 and the list gets 50. The
        // ten items exceed both row counts, so the request and not the content sets the list's
        // height.
        SetWindowPos(combo, nullptr, 0, 0, 150, field.bottom - field.top + rows * height + 2,
                     SWP_NOMOVE | SWP_NOZORDER);
        RECT place{};
        GetWindowRect(combo, &place);
        EXPECT_EQ(place.bottom - place.top, field.bottom - field.top) << "the box keeps its field's height";
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        RECT list{};
        SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
        EXPECT_EQ(list.bottom - list.top, rows * height + 2) << "the rows and the border";
        EXPECT_EQ(list.top, place.bottom);
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }

    SetFocus(combo);
    KeyInput key;
    key.virtualKey = 'Q';
    key.text = u"q";
    DeliverKeyInput(key);
    WCHAR text[32] = {};
    SendMessageW(combo, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"Q");
}

TEST_F(ComboBox, TheFocusComingInAndGoingOutIsToldOnce)
{
    for (const DWORD style : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
        SCOPED_TRACE(style);
        make(style);
        // The focus starts on the parent, so that giving it to the box is a real change. With
        // CBS_DROPDOWN the edit child is involved as well, and still just one CBN_SETFOCUS may
        // arrive.
        SetFocus(m_parent->hwnd());
        notices.clear();
        SetFocus(combo);
        EXPECT_EQ(notices, (std::vector<WORD>{CBN_SETFOCUS}));
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        // Drops the CBN_DROPDOWN of opening the list, leaving only what losing the focus causes.
        notices.clear();
        SetFocus(m_parent->hwnd());
        EXPECT_EQ(notices, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS})) << "the list closes";
        DestroyWindow(combo);
    }
}

} // namespace
