// Combo boxes over the standard window: the items with and without a window, ItemIndex and Text in step, the
// events of a choice made in the dropped list and of typing, owner-drawn items, and moving a selection between
// list controls.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomComboBox.h>
#include <platform/vcl/TCustomPanel.h>
#include <platform/win32/Input.h>

#include "ShownForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads the items through the public list, so a test can compare texts and order in one check.
std::vector<String> ItemsOf(TStrings* items)
{
    std::vector<String> texts;
    for (int i = 0; i < items->Count(); ++i)
        texts.push_back(items->Strings(i));
    return texts;
}

// Takes a screen point. The move puts the pointer on the target before the press. The button mask
// is set for the press and empty again for the release.
void Click(POINT screen)
{
    DeliverMouseInput(MouseInput{MouseAction::Move, MouseButton::None, screen, 0, 0});
    DeliverMouseInput(MouseInput{MouseAction::Press, MouseButton::Left, screen, MK_LBUTTON, 0});
    DeliverMouseInput(MouseInput{MouseAction::Release, MouseButton::Left, screen, 0, 0});
}

// Presses and releases a key. Keys that enter no character, such as Escape, leave text empty.
void Type(UINT vk, const std::u16string& text = {})
{
    KeyInput key;
    key.virtualKey = vk;
    key.text = text;
    DeliverKeyInput(key);
    key.down = false;
    // The same record serves for the release, so the text is removed to keep the letter from being
    // delivered twice.
    key.text.clear();
    DeliverKeyInput(key);
}

// The rectangle of the list is in screen coordinates, so its points can go straight to Click.
RECT DroppedRect(TCustomComboBox* combo)
{
    RECT rect{};
    SendMessageW(combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

class ComboBoxes : public ::testing::Test {
protected:
    // The form's place on the screen matters, since tests work out click points from its Left and
    // Top plus a control's offset.
    void SetUp() override { form = ShowTestForm(50, 50, 300, 250); }
    void TearDown() override
    {
        // Freeing the form also frees the combo boxes it owns. Input state is reset after that, so
        // the next test does not start with this one's.
        FreeAndNil(form);
        ResetInputState();
    }
    // The style is set before the parent, because the parent gives the box its window, which then
    // has the right style from the start. Tests that click rely on the bounds set here: 10, 10 and
    // 150 wide.
    TComboBox* make(TComboBoxStyle style, std::initializer_list<const char16_t*> items)
    {
        auto* combo = New<TComboBox>(form);
        combo->SetStyle(style);
        combo->SetParent(form);
        combo->SetBounds(10, 10, 150, 21);
        for (const char16_t* item : items)
            combo->Items()->Add(item);
        return combo;
    }
    TForm* form = nullptr;
};

TEST_F(ComboBoxes, ItemsKeepTheirPlacesObjectsAndSelectionWithAndWithoutAWindow)
{
    TObject cherry;
    auto* combo = New<TComboBox>(form);
    combo->SetStyle(csDropDownList);
    combo->Items()->AddObject(u"Cherry", &cherry);
    combo->Items()->Add(u"apple");
    // Inserted between the other two, giving Cherry, Banana, apple, so index 2 is "apple".
    combo->Items()->Insert(1, u"Banana");
    combo->SetItemIndex(2);
    EXPECT_FALSE(combo->HandleAllocated()) << "no parent yet";
    EXPECT_EQ(combo->Text(), u"apple");

    // The parent brings the window into being, and the items, the object and the selection
    // gathered so far must all carry over into it.
    combo->SetParent(form);
    ASSERT_TRUE(combo->HandleAllocated());
    EXPECT_EQ(ItemsOf(combo->Items()), (std::vector<String>{u"Cherry", u"Banana", u"apple"}));
    EXPECT_EQ(combo->Items()->Objects(0), &cherry);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), u"apple");

    // Sorting moves "apple" from 2 to 0 and "Cherry" from 0 to 2. The object and the selection
    // have to travel with their items and not stay at their old indexes.
    combo->SetSorted(true);
    EXPECT_EQ(ItemsOf(combo->Items()), (std::vector<String>{u"apple", u"Banana", u"Cherry"}))
        << "sorted without regard to case";
    EXPECT_EQ(combo->Items()->Objects(2), &cherry);
    EXPECT_EQ(combo->ItemIndex(), 0) << "the selection follows its item";
    // In a sorted list Add returns the place the item was given, here between "apple" and
    // "Banana", and not the end.
    EXPECT_EQ(combo->Items()->Add(u"Avocado"), 1);

    combo->SetStyle(csDropDown);
    EXPECT_EQ(combo->GetCount(), 4) << "a new window keeps the items";
    EXPECT_EQ(combo->Text(), u"apple");

    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    combo->SetParent(panel);
    // Changing the border makes the panel's window anew, and the combo box inside it loses its own
    // window along with it.
    panel->SetBorderStyle(bsSingleBorder);
    EXPECT_EQ(combo->GetCount(), 4) << "so does a new window of the parent";
    EXPECT_EQ(combo->ItemIndex(), 0);
    // With four items the valid indexes are 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(combo->Items()->Strings(4), EListError);
    EXPECT_THROW(combo->Items()->Delete(-1), EListError);
}

TEST_F(ComboBoxes, ItemIndexAndTextMoveTogether)
{
    struct Case {
        const char* name;
        TComboBoxStyle style;
        const char16_t* text;
        int index;             // ItemIndex after Text is set
        const char16_t* shown; // Text afterwards
    };
    // The first case sets "banana" and gets "Banana" back: the match ignores case, and the text
    // shown is the item's own.
    const Case cases[] = {
        {"a list takes the item of that text", csDropDownList, u"banana", 1, u"Banana"},
        {"a list has no other text", csDropDownList, u"Durian", -1, u""},
        {"a field takes any text", csDropDown, u"Durian", -1, u"Durian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComboBox* combo = make(c.style, {u"Apple", u"Banana", u"Cherry"});
        int changes = 0;
        combo->OnChange = [&](TObject*) { ++changes; };
        // Starts from a selection, so that SetText has something to move or clear. Without it, an
        // index of -1 could simply be the initial state.
        combo->SetItemIndex(2);
        EXPECT_EQ(combo->Text(), u"Cherry");
        combo->SetText(c.text);
        EXPECT_EQ(combo->ItemIndex(), c.index);
        EXPECT_EQ(combo->Text(), c.shown);
        // Selects an item and deletes it, to show that the box does not pass the selection on to
        // the item that takes its place.
        combo->SetItemIndex(0);
        combo->Items()->Delete(0);
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_EQ(combo->Text(), u"") << "the selected item went";
        EXPECT_EQ(changes, 0) << "changes from code are no user's";
        combo->Free();
    }
}

TEST_F(ComboBoxes, AChoiceInTheDroppedListRunsClickThenOnSelectOrElseOnChangeOnce)
{
    struct Case {
        const char* name;
        TComboBoxStyle style;
        bool change;
        bool select;
        std::vector<std::string> events;
    };
    // Where both handlers are set, "select" is expected and "change" is not: OnSelect takes the
    // place of OnChange.
    const Case cases[] = {
        {"OnChange alone", csDropDownList, true, false, {"drop", "click", "change", "close"}},
        {"OnSelect alone", csDropDownList, false, true, {"drop", "click", "select", "close"}},
        {"OnSelect before OnChange", csDropDownList, true, true, {"drop", "click", "select", "close"}},
        {"from an editable box", csDropDown, true, false, {"drop", "click", "change", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComboBox* combo = make(c.style, {u"Apple", u"Banana", u"Cherry", u"Damson"});
        std::vector<std::string> events;
        combo->OnDropDown = [&](TObject*) { events.push_back("drop"); };
        combo->OnCloseUp = [&](TObject*) { events.push_back("close"); };
        combo->OnClick = [&](TObject*) { events.push_back("click"); };
        // Handlers are set only where the case asks for them, because the mere presence of
        // OnSelect decides which event runs.
        if (c.change)
            combo->OnChange = [&](TObject*) { events.push_back("change"); };
        if (c.select)
            combo->OnSelect = [&](TObject*) { events.push_back("select"); };
        // The drop button, at the right end of the box.
        Click(POINT{form->Left() + 10 + 150 - 8, form->Top() + 10 + combo->Height() / 2});
        // Stops the test here if the click missed the button, since the list's rectangle would
        // then mean nothing.
        ASSERT_TRUE(combo->DroppedDown());
        const RECT list = DroppedRect(combo);
        const int height = combo->ItemHeight();
        // Skips the list's 1 pixel border and two whole rows, then goes half a row further, to the
        // middle of item 2, "Cherry". With rows 16 high that is 1 + 32 + 8 = 41 below the top.
        Click(POINT{list.left + 20, list.top + 1 + height * 2 + height / 2});
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 2);
        EXPECT_EQ(combo->Text(), u"Cherry");
        combo->Free();
    }
}

TEST_F(ComboBoxes, TypingRunsOnChangeInCapsUpToMaxLength)
{
    TComboBox* combo = make(csDropDown, {u"Apple", u"Banana"});
    // Lower case letters are typed below, so the capitals in the recorded texts come from this
    // setting.
    combo->SetCharCase(ecUpperCase);
    combo->SetMaxLength(3);
    std::vector<String> changes;
    int selects = 0;
    combo->OnChange = [&](TObject*) { changes.push_back(combo->Text()); };
    combo->OnSelect = [&](TObject*) { ++selects; };
    combo->SetFocus();
    // The virtual key of a letter is its capital's code, hence toupper for the key, while the text
    // stays in lower case. Four letters go one past the limit of 3.
    for (const char16_t* letter : {u"a", u"b", u"c", u"d"})
        Type(UINT(std::toupper(letter[0])), letter);
    EXPECT_EQ(changes, (std::vector<String>{u"A", u"AB", u"ABC"})) << "the fourth letter is over the limit";
    EXPECT_EQ(selects, 0);
    // Typed text that matches no item leaves nothing selected.
    EXPECT_EQ(combo->ItemIndex(), -1);

    // The text is "ABC", so start 1 and length 1 cover the "B".
    combo->SetSelStart(1);
    combo->SetSelLength(1);
    EXPECT_EQ(combo->SelStart(), 1);
    EXPECT_EQ(combo->SelLength(), 1);
    combo->SelectAll();
    EXPECT_EQ(combo->SelStart(), 0);
    EXPECT_EQ(combo->SelLength(), 3);
}

TEST_F(ComboBoxes, TheDroppedListShowsDropDownCountRowsAndKeepsEnterAndEscape)
{
    TComboBox* combo = make(csDropDownList, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"});
    struct Case {
        int count;
        int rows;
    };
    // The list shows the smaller of DropDownCount and the number of items: 4 and 8 as asked, but
    // 10 rows for 20.
    for (const Case c : {Case{4, 4}, Case{8, 8}, Case{20, 10}}) {
        SCOPED_TRACE(c.count);
        combo->SetDropDownCount(c.count);
        combo->SetDroppedDown(true);
        const RECT list = DroppedRect(combo);
        // The 2 is the border, one pixel above the rows and one below.
        EXPECT_EQ(list.bottom - list.top, c.rows * combo->ItemHeight() + 2);
        // The list opens directly under the box, which lies 10 below the form's top.
        EXPECT_EQ(list.top, form->Top() + 10 + combo->Height());
        combo->SetDroppedDown(false);
    }

    combo->SetFocus();
    combo->SetDroppedDown(true);
    // With this flag a control claims keys that a form would otherwise use for its default and
    // cancel buttons. An open list needs Enter and Escape for itself.
    EXPECT_EQ(combo->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    Type(VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown()) << "Escape closed the list";
    EXPECT_EQ(combo->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0) << "a closed box leaves them to the form";
}

TEST_F(ComboBoxes, OwnerDrawnItemsArePaintedByOnDrawItem)
{
    // Indexed by item, so item 2 is painted blue.
    const TColor colours[] = {clRed, clLime, clBlue};
    auto* combo = New<TComboBox>(form);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(20);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 150, 21);
    for (const char16_t* item : {u"red", u"green", u"blue"})
        combo->Items()->Add(item);
    std::map<int, TOwnerDrawState> drawn;
    combo->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
        EXPECT_EQ(control, combo);
        drawn[index] = state;
        combo->Canvas()->Brush()->SetColor(colours[index]);
        combo->Canvas()->FillRect(rect);
    };
    // The height of 21 given to SetBounds does not hold: an owner-drawn box takes its height from
    // the item, here 26.
    EXPECT_EQ(combo->Height(), 20 + 6) << "the field is an item high, with its edge";

    combo->SetItemIndex(2);
    // Paints the field at once, so that drawn is filled before it is checked.
    UpdateWindow(combo->Handle());
    ASSERT_EQ(drawn.count(2), 1u);
    // This state marks painting in the field of the box, as opposed to a row of the list.
    EXPECT_TRUE(drawn[2].Contains(odComboBoxEdit));
    const auto pixels = CopyWindowClientPixels(combo->Handle());
    ASSERT_TRUE(pixels);
    // Looks at the pixel in row 10, column 20. The mask drops the top byte, and in this order of
    // bytes blue is 0x0000FF, unlike clBlue, which keeps blue in the high byte.
    EXPECT_EQ(pixels->pixels[size_t(10) * size_t(pixels->width) + 20] & 0xFFFFFF, 0x0000FFu) << "the blue item";

    // The new handler leaves out the field, which is drawn through the same event and would
    // otherwise overwrite the list's entry for item 2.
    std::map<int, TOwnerDrawState> listed;
    combo->OnDrawItem = [&](TWinControl*, int index, const TRect&, TOwnerDrawState state) {
        if (!state.Contains(odComboBoxEdit))
            listed[index] = state;
    };
    combo->SetDroppedDown(true);
    // Lets the dropped list handle its messages and paint before the states are counted.
    testkit::Pump();
    EXPECT_EQ(listed.size(), 3u) << "every item of the list";
    EXPECT_TRUE(listed[2].Contains(odSelected)) << "the chosen item stands out in the list";
    EXPECT_FALSE(listed[0].Contains(odSelected));
    combo->SetDroppedDown(false);

    // Variable heights come from OnMeasureItem, item by item.
    combo->SetStyle(csOwnerDrawVariable);
    // Holds the indexes in the order asked for, so a second question about the same item would
    // show up.
    std::vector<int> measured;
    combo->OnMeasureItem = [&](TWinControl*, int index, int& height) {
        measured.push_back(index);
        height = 10 + 5 * index;
    };
    // The old items go and new ones are added with the handler in place, so each is measured as it
    // is added: heights 10, 15 and 20.
    combo->Items()->Clear();
    for (const char16_t* item : {u"small", u"middle", u"large"})
        combo->Items()->Add(item);
    EXPECT_EQ(measured, (std::vector<int>{0, 1, 2}));
    const RECT list = DroppedRect(combo);
    // The list is as high as its three measured rows, 45 together, plus the 2 pixels of border.
    EXPECT_EQ(list.bottom - list.top, 10 + 15 + 20 + 2);
}

TEST_F(ComboBoxes, TheFocusInTheFieldIsTheBoxs)
{
    TComboBox* list = make(csDropDownList, {u"Apple"});
    TComboBox* field = make(csDropDown, {u"Apple"});
    // Moved down so that it does not lie over the first box, which has the same bounds.
    field->SetTop(60);
    std::vector<std::string> events;
    list->OnEnter = [&](TObject*) { events.push_back("enter list"); };
    list->OnExit = [&](TObject*) { events.push_back("exit list"); };
    field->OnEnter = [&](TObject*) { events.push_back("enter field"); };
    field->OnExit = [&](TObject*) { events.push_back("exit field"); };
    list->SetFocus();
    ASSERT_TRUE(list->Focused());
    // Drops the "enter list" of the first SetFocus, so that the record starts with the click.
    events.clear();

    // A click in the field puts the focus into the box's edit window.
    Click(POINT{form->Left() + 10 + 20, form->Top() + 60 + field->Height() / 2});
    // The window with the focus is the edit inside the box, yet Focused and ActiveControl must
    // name the box itself.
    EXPECT_NE(GetFocus(), field->Handle()) << "the edit has it";
    EXPECT_TRUE(field->Focused());
    EXPECT_FALSE(list->Focused());
    EXPECT_EQ(form->ActiveControl(), field);
    EXPECT_EQ(events, (std::vector<std::string>{"exit list", "enter field"}));

    // Here the focus leaves from the inner edit, which must count as the box's exit, once, and
    // before the list's enter.
    list->SetFocus();
    EXPECT_EQ(events, (std::vector<std::string>{"exit list", "enter field", "exit field", "enter list"}));
}

// A list of its own, to try the common operations of list controls.
class TTestList : public TCustomMultiSelectListControl {
public:
    using TCustomMultiSelectListControl::TCustomMultiSelectListControl;
    struct Item {
        String text;
        TObject* object = nullptr;
        bool selected = false;
    };
    std::vector<Item> items;

    int GetCount() override { return int(items.size()); }
    // Selects the item at value and deselects the rest. A value that fits no item, such as the -1
    // from ClearSelection, leaves nothing selected.
    void SetItemIndex(int value) override
    {
        for (size_t i = 0; i < items.size(); ++i)
            items[i].selected = int(i) == value;
    }
    // Items arrive unselected, so what is moved in does not join the selection here.
    void AddItem(const String& text, TObject* object) override { items.push_back({text, object, false}); }
    void Clear() override { items.clear(); }
    void ClearSelection() override { SetItemIndex(-1); }
    // Hands the items over through the destination's AddItem, so it works with another kind of
    // list control too. The source stays as it was until DeleteSelected.
    void CopySelection(TCustomListControl* destination) override
    {
        for (const Item& item : items) {
            if (item.selected)
                destination->AddItem(item.text, item.object);
        }
    }
    // Removes the selected items together, so no index shifts under a loop, and the rest keep
    // their order.
    void DeleteSelected() override
    {
        std::erase_if(items, [](const Item& item) { return item.selected; });
    }
    void SelectAll() override
    {
        for (Item& item : items)
            item.selected = true;
    }
    void SetMultiSelect(bool value) override { m_multiSelect = value; }

protected:
    // With several items selected, the first one counts; with none, the result is -1.
    int GetItemIndex() override
    {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].selected)
                return int(i);
        }
        return -1;
    }
    int GetSelCount() override
    {
        return int(std::count_if(items.begin(), items.end(), [](const Item& item) { return item.selected; }));
    }
};

TEST_F(ComboBoxes, MoveSelectionTakesTheSelectedItemsWithTheirObjects)
{
    TObject second;
    TObject third;
    auto* list = New<TTestList>(form);
    list->SetMultiSelect(true);
    list->AddItem(u"one", nullptr);
    list->AddItem(u"two", &second);
    list->AddItem(u"three", &third);
    // Sets the flags directly, because SetItemIndex would leave just one item selected.
    list->items[1].selected = list->items[2].selected = true;
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    TComboBox* combo = make(csDropDownList, {u"zero"});

    // The move adds "two" and "three" after the combo box's own "zero" and takes them out of the
    // list, leaving "one".
    list->MoveSelection(combo);
    EXPECT_EQ(ItemsOf(combo->Items()), (std::vector<String>{u"zero", u"two", u"three"}));
    EXPECT_EQ(combo->Items()->Objects(2), &third);
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->items[0].text, u"one");

    // Now the other way, from a box with a single selection: index 1 is "two", which goes to the
    // end of the list together with its object.
    combo->SetItemIndex(1);
    combo->MoveSelection(list);
    EXPECT_EQ(ItemsOf(combo->Items()), (std::vector<String>{u"zero", u"three"}));
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), u"");
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[1].text, u"two");
    EXPECT_EQ(list->items[1].object, &second);

    // With no selection a move must leave the list at two items and not fall back on some default
    // item.
    combo->ClearSelection();
    combo->MoveSelection(list);
    EXPECT_EQ(list->items.size(), 2u) << "nothing selected, nothing moved";
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0);
}

} // namespace
