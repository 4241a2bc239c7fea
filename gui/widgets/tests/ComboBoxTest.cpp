// The framed combo box on the offscreen form: type-ahead on the fake clock, Escape and Backspace, read-only,
// the wheel at both ends, leaving with a text not in the list, completion keeping the typed case, item values,
// and the frame and flat button over the platform's painting.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomEdit.h>

#include <platform/win32/ComboBox.h>

namespace {

// Works a framed combo box on an offscreen form through window messages, then checks the
// selection, the text, the notifications and the painted pixels. The fixture builds each box with
// the same five sorted items and appends 'k' for Click and 'c' for Change to one shared string, so
// the order of the two is tested along with their number. A test that wants the notifications of
// one step empties that string first. Pixel tests make the box the surface, then read colours in
// its own coordinates. For boxes with an edit inside, typed letters go to the edit's window and
// not to the box's handle.
constexpr TColor kBack = TColor(RGB(0xF0, 0xF0, 0xE0));

class ComboBox : public WidgetForm {
protected:
    TRzComboBox* make(TComboBoxStyle style, const TRect& bounds = Bounds(10, 10, 120, 21),
                      TBiDiMode mode = bdLeftToRight)
    {
        auto* combo = New<TRzComboBox>(form);
        // The reading order is the window's from its making.
        combo->SetBiDiMode(mode);
        combo->SetParent(form);
        combo->SetStyle(style);
        combo->SetBoundsRect(bounds);
        combo->SetColor(kBack);
        // The tests count on these positions: Apple 0, Apricot 1, Banana 2, Blueberry 3, Cherry 4.
        // Two items share "ap" and two share "b", so a second or third letter has to move the
        // selection on.
        for (const char16_t* item : {u"Apple", u"Apricot", u"Banana", u"Blueberry", u"Cherry"})
            combo->Items()->Add(item);
        // Hooked up after the items are added, so filling the list cannot leave anything in
        // events.
        combo->OnClick = [this](TObject*) { events += 'k'; };
        combo->OnChange = [this](TObject*) { events += 'c'; };
        return combo;
    }
    // A red frame and the flat button, drawn over the platform's box.
    void frameFlat(TRzComboBox* combo)
    {
        combo->SetFramingPreference(fpCustomFraming);
        combo->SetFrameColor(clRed);
        combo->SetFrameVisible(true);
        combo->SetFlatButtons(true);
    }
    // Sends each UTF-16 unit as its own WM_CHAR and waits for it to be handled, so the result can
    // be checked right after the call. Backspace and Escape go the same way, as "\b" and "\x1b".
    void type(HWND hwnd, const std::u16string& text)
    {
        for (char16_t unit : text)
            SendMessageW(hwnd, WM_CHAR, unit, 0);
    }
    std::string events;
};

TEST_F(ComboBox, TypeAheadFindsTheFirstItemWithAllTypedLetters)
{
    testkit::FakeClock clock;
    testkit::ScriptedDesktop desktop;
    auto* combo = make(csDropDownList);
    combo->SetFocus();
    const HWND hwnd = combo->Handle();

    // "a" finds Apple, and "ap" finds it again because the search takes the first match from the
    // top. Only "apr" rules it out.
    type(hwnd, u"ap");
    EXPECT_EQ(combo->ItemIndex(), 0);
    type(hwnd, u"r");
    EXPECT_EQ(combo->ItemIndex(), 1) << "\"apr\" typed quickly is Apricot";
    EXPECT_EQ(combo->SearchText(), u"apr");
    // Three pairs for three letters, although "p" left the selection on item 0: a found letter
    // notifies even when the index does not change.
    EXPECT_EQ(events, "kckckc") << "each found letter runs Click and Change";

    clock.advance(1499);
    type(hwnd, u"i");
    EXPECT_EQ(combo->ItemIndex(), 1) << "still within 1.5 s of the last letter";
    clock.advance(1500);
    EXPECT_EQ(combo->SearchText(), u"") << "1.5 s without typing end the search";
    // "b" alone finds Banana at 2, then "bl" moves on to Blueberry at 3. Had the old letters
    // stayed, the search would be "aprib" and match nothing.
    type(hwnd, u"bl");
    EXPECT_EQ(combo->ItemIndex(), 3) << "a new search: Blueberry";

    type(hwnd, u"x");
    EXPECT_EQ(combo->ItemIndex(), 3) << "no item starts with \"blx\"";
    // The one beep belongs to "x". An "i" that began a new search would have beeped too, as no
    // item starts with it, so this count also shows that the "i" at 1499 ms joined "apr".
    EXPECT_EQ(desktop.beeps(), 1);
    EXPECT_EQ(combo->SearchText(), u"blx") << "the letter stays in the search until the pause";
}

TEST_F(ComboBox, BackspaceShortensTheSearchAndEscapeGoesToTheFirstItem)
{
    testkit::ScriptedDesktop desktop;
    auto* combo = make(csDropDownList);
    combo->SetFocus();
    const HWND hwnd = combo->Handle();
    type(hwnd, u"bl");
    ASSERT_EQ(combo->ItemIndex(), 3);
    // Taking back the "l" searches again for what is left. Blueberry still fits "b", but the first
    // match from the top is Banana.
    type(hwnd, u"\b");
    EXPECT_EQ(combo->ItemIndex(), 2) << "\"b\" again: Banana";
    type(hwnd, u"\b");
    EXPECT_EQ(combo->ItemIndex(), 0) << "an empty search selects the first item";
    EXPECT_EQ(desktop.beeps(), 0);
    type(hwnd, u"\b");
    EXPECT_EQ(desktop.beeps(), 1) << "nothing left to take back";

    // Starting from the last item makes the jump to the first one visible, and clearing events
    // afterwards leaves only what Escape itself reports.
    combo->SetItemIndex(4);
    events.clear();
    type(hwnd, u"\x1b");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(events, "kc");
}

TEST_F(ComboBox, ReadOnlyIgnoresClicksKeysAndTheWheelAndShowsNoButton)
{
    auto* combo = make(csDropDownList);
    // The read-only colour equals Color here, so the whole button column can be compared with a
    // single background colour.
    combo->SetReadOnlyColor(kBack);
    // From item 2 each input below would have somewhere to go: Down and the wheel to 3, the letter
    // "c" to Cherry at 4. An unchanged index therefore means that they were ignored.
    combo->SetItemIndex(2);
    combo->SetReadOnly(true);
    combo->SetFocus();
    const HWND hwnd = combo->Handle();
    // With a box 120 wide, x 110 lies in the button column, which covers 102 to 117.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(110, 10));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELONG(110, 10));
    EXPECT_FALSE(combo->DroppedDown());
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    type(hwnd, u"c");
    // The wheel's distance is the signed high word of wParam. The casts keep -120 as the 16-bit
    // value 0xFF88.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKELONG(0, WORD(short(-120))), 0);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(events, "");
    surface = combo;
    const int h = combo->Height();
    // The 16-pixel button column inside the 2-pixel edge: 120 - 16 - 2 = 102 up to, but not
    // including, 118.
    const TRect button(120 - 16 - 2, 2, 118, h - 2);
    EXPECT_EQ(inkBoxExcept(button, {ColorToRGB(kBack)}), TRect()) << "the button column is all background";
}

TEST_F(ComboBox, WheelStopsAtBothEnds)
{
    auto* combo = make(csDropDownList);
    const HWND hwnd = combo->Handle();
    auto wheel = [&](int delta) { SendMessageW(hwnd, WM_MOUSEWHEEL, MAKELONG(0, WORD(short(delta))), 0); };
    // No item has been selected yet, so this notch goes from -1 to 0. Unlike the later step from 0
    // to 1, it leaves events empty.
    wheel(120);
    EXPECT_EQ(combo->ItemIndex(), 0) << "wheel up with nothing selected takes the first item";
    EXPECT_EQ(events, "") << "quietly";
    wheel(120);
    EXPECT_EQ(combo->ItemIndex(), 0);
    wheel(-120);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(events, "kc");
    combo->SetItemIndex(4);
    events.clear();
    // A notch that cannot move the selection also reports nothing, so handlers do not run for an
    // unchanged item.
    wheel(-120);
    EXPECT_EQ(combo->ItemIndex(), 4) << "the last item stays";
    EXPECT_EQ(events, "");
}

TEST_F(ComboBox, LeavingWithATextNotInTheListTellsSo)
{
    auto* combo = make(csDropDown);
    auto* other = New<TRzEdit>(form);
    other->SetParent(form);
    other->SetBounds(10, 60, 80, 21);
    // Counts across the whole loop and is not reset, so the expected numbers are running totals: 0
    // after Cherry, still 0 after the empty text, 1 after Zebra.
    int notInList = 0;
    combo->OnNotInList = [&](TObject*) { ++notInList; };
    struct Case {
        const char16_t* text;
        int expected;
    };
    for (const Case& c : {Case{u"Cherry", 0}, Case{u"", 0}, Case{u"Zebra", 1}}) {
        combo->SetFocus();
        combo->SetText(c.text);
        // Moving the focus to the other edit is what starts the check. Setting the text alone is
        // not the step under test.
        other->SetFocus();
        EXPECT_EQ(notInList, c.expected);
    }
}

TEST_F(ComboBox, CompletionShowsTheRestOfTheItemSelected)
{
    struct Case {
        const char* name;
        bool keepCase;
        const char16_t* text;
    };
    for (const Case& c : {Case{"item's case", false, u"Apricot"}, Case{"typed case", true, u"APricot"}}) {
        SCOPED_TRACE(c.name);
        auto* combo = make(csDropDown);
        combo->SetKeepSearchCase(c.keepCase);
        combo->SetFocus();
        // A csDropDown box hands the focus to its inner edit, so GetFocus gives the window that
        // must receive the letters.
        const HWND edit = GetFocus();
        ASSERT_NE(edit, combo->Handle()) << "the focus is in the box's edit";
        int matches = 0;
        combo->OnMatch = [&](TObject*) { ++matches; };
        type(edit, u"APr");
        // Matching ignores case, so "APr" finds Apricot in both rows. Keeping the typed case joins
        // "APr" to the item's remaining "icot". The caret start of 3 and the selected length of 4
        // make up the item's seven letters.
        EXPECT_EQ(combo->Text(), c.text);
        EXPECT_EQ(combo->SelStart(), 3);
        EXPECT_EQ(combo->SelLength(), 4);
        EXPECT_GE(matches, 1);
        // Freed inside the loop because OnMatch holds a reference to matches, which ends with this
        // iteration.
        combo->Free();
    }
}

TEST_F(ComboBox, BackspaceInTheEditShortensTheCompletion)
{
    auto* combo = make(csDropDown);
    combo->SetFocus();
    const HWND edit = GetFocus();
    type(edit, u"bl");
    ASSERT_EQ(combo->Text(), u"Blueberry");
    // At this point "bl" is typed and "ueberry" is selected. Deleting only the selection would
    // leave "bl", which completes to Blueberry again, so the "l" has to go as well.
    type(edit, u"\b");
    EXPECT_EQ(combo->Text(), u"Banana") << "the completion and the letter before it go; \"B\" completes again";
    EXPECT_EQ(combo->SelStart(), 1);
}

TEST_F(ComboBox, EditableFieldShowsTheStateColour)
{
    auto* combo = make(csDropDown);
    combo->SetReadOnlyColor(TColor(RGB(0xC0, 0xE0, 0xFF)));
    // Needed because the box has the focus below, and without this option a focused read-only
    // control shows its focus colour.
    combo->SetReadOnlyColorOnFocus(true);
    combo->SetReadOnly(true);
    combo->SetFocus();
    const HWND edit = GetFocus();
    ASSERT_NE(edit, combo->Handle());
    refresh();
    const auto pixels = CopyWindowClientPixels(edit);
    ASSERT_TRUE(pixels);
    // Samples the middle row three pixels from the right, clear of the edge and of the empty text.
    // These pixels hold red in the high byte, unlike a COLORREF, so the expected value reads
    // 0xC0E0FF.
    const uint32_t at = pixels->pixels[size_t(pixels->height / 2) * size_t(pixels->width) + size_t(pixels->width - 3)];
    EXPECT_EQ(at & 0xFFFFFF, 0xC0E0FFu) << "the edit in the box takes the box's read-only colour";
}

TEST_F(ComboBox, TheMouseOverTheEditKeepsTheBoxHot)
{
    auto* combo = make(csDropDown);
    combo->SetFrameHotTrack(true);
    HWND edit = nullptr;
    // The callback captures nothing, as a plain Windows callback must, so the handle comes back
    // through the LPARAM. Returning FALSE stops at the first child.
    EnumChildWindows(
        combo->Handle(),
        [](HWND child, LPARAM found) {
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    ASSERT_NE(edit, nullptr);
    const TPoint inside = combo->ClientToScreen(TPoint(20, 8));
    const TPoint outside = combo->ClientToScreen(TPoint(20, 60));

    // The pointer is really moved as well as the message sent, because the two leave messages
    // below differ in where the pointer is: still over the box for the first, below it for the
    // second.
    SetCursorPos(inside.X, inside.Y);
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELONG(10, 5));
    EXPECT_TRUE(combo->FrameHot()) << "entering the edit enters the box";
    combo->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(combo->FrameHot()) << "the box's window left for its edit";
    SetCursorPos(outside.X, outside.Y);
    SendMessageW(edit, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(combo->FrameHot()) << "out of the box altogether";
}

TEST_F(ComboBox, SelectedValueComesFromValuesOrTheItem)
{
    auto* combo = make(csDropDownList);
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->SelectedValue(), u"Banana") << "no values: the item's text";
    TStringList values;
    // One value per item by position: "a", empty, "b", "bb", "c". Item 2 gives "b", and the empty
    // second line belongs to Apricot.
    values.SetText(u"a\r\n\r\nb\r\nbb\r\nc");
    combo->SetValues(&values);
    EXPECT_EQ(combo->SelectedValue(), u"b");
    EXPECT_EQ(combo->ValueOfItem(1), u"Apricot") << "an empty value falls back to the item";
    EXPECT_EQ(combo->ValueOfItem(9), u"");
    combo->SetSelectedValue(u"c");
    EXPECT_EQ(combo->ItemIndex(), 4);
    // A value that is not found clears the selection and does not keep item 4 from the step
    // before.
    combo->SetSelectedValue(u"B");
    EXPECT_EQ(combo->ItemIndex(), -1) << "values compare exactly";
    // Found through the fallback: item 1 has an empty value, so its text stands in when searching
    // as well as when reading.
    combo->SetSelectedValue(u"Apricot");
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(ComboBox, FrameAndFlatButtonDrawOverThePlatformsBox)
{
    auto* combo = make(csDropDownList, Bounds(10, 10, 120, 22));
    frameFlat(combo);
    surface = combo;
    // Read back and not taken from the 22 asked for, since the platform sets the height of a
    // closed combo box itself.
    const int h = combo->Height();
    const COLORREF back = ColorToRGB(kBack);
    const COLORREF red = RGB(0xFF, 0, 0);
    EXPECT_EQ(pixel(0, 0), red);
    EXPECT_EQ(pixel(119, h - 1), red);
    EXPECT_EQ(pixel(1, 1), back) << "the ring in Color covers the platform's sunken edge";
    EXPECT_EQ(pixel(60, h / 2), back) << "the field shows Color";
    const TRect button(120 - 16 - 2, 2, 118, h - 2);
    EXPECT_EQ(pixel(button.Left, button.Top), back) << "flat and cold: no button face";
    EXPECT_EQ(inkBox(button, RGB(0, 0, 0)).Width(), 7) << "the classic drop-down arrow";

    combo->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(pixel(button.Left, button.Top), ColorToRGB(clBtnHighlight)) << "hot: a raised one-pixel bevel";
    EXPECT_EQ(pixel(button.Right - 1, button.Bottom - 1), ColorToRGB(clBtnShadow));
    // Two pixels in from the corner is past the one-pixel bevel, so this reads the face.
    EXPECT_EQ(pixel(button.Left + 2, button.Top + 2), ColorToRGB(clBtnFace));
}

// Right to left, the box's button is at the left edge: the platform's field and edit move right of it, a click
// there drops the list, and the flat button is drawn there.
TEST_F(ComboBox, RightToLeftPutsTheButtonOnTheLeft)
{
    auto* combo = make(csDropDown, Bounds(10, 10, 120, 22), bdRightToLeft);
    frameFlat(combo);
    surface = combo;
    const int h = combo->Height();
    // The mirror image of the left-to-right column: 2 to 17 in place of 102 to 117.
    const TRect button(2, 2, 2 + 16, h - 2);
    EXPECT_EQ(inkBox(button, RGB(0, 0, 0)).Width(), 7) << "the drop-down arrow at the left";

    combo->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(pixel(button.Left, button.Top), ColorToRGB(clBtnHighlight)) << "hot: the raised bevel at the left";
    EXPECT_EQ(pixel(button.Right - 1, button.Bottom - 1), ColorToRGB(clBtnShadow));

    HWND edit = nullptr;
    EnumChildWindows(
        combo->Handle(),
        [](HWND child, LPARAM found) -> BOOL {
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    ASSERT_TRUE(edit);
    RECT place{};
    GetWindowRect(edit, &place);
    // Window rectangles are in screen coordinates. Only the corner is converted, and the width is
    // taken as a difference, which needs no conversion.
    POINT corner{place.left, place.top};
    ScreenToClient(combo->Handle(), &corner);
    EXPECT_GE(corner.x, button.Right) << "the edit starts past the button";
    EXPECT_GE(corner.x + (place.right - place.left), 120 - 4) << "and reaches the right edge";

    SendMessageW(combo->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(8, h / 2));
    SendMessageW(combo->Handle(), WM_LBUTTONUP, 0, MAKELONG(8, h / 2));
    EXPECT_TRUE(combo->DroppedDown()) << "a click on the left button drops the list";
    // Closes the list that the click opened, so the form is not torn down with it still dropped.
    combo->SetDroppedDown(false);
}

} // namespace
