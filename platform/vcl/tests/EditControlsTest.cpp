// The edit controls: edits, memos and rich edits over the standard edit windows. Text goes through the window
// both ways, OnChange fires once per change, a memo's Lines follow its text, Tab and Enter reach a memo only
// when it wants them, and the field shows the control's colours.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomMaskEdit.h>
#include <platform/vcl/TCustomMemo.h>
#include <platform/vcl/TCustomRichEdit.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>

#include "ExpectRaises.h"
#include "ShownForm.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives edits, memos and rich edits on a shown form and compares two views of the same text: the
// control's own and the one its window returns to messages. Changes come from the program's calls,
// from messages sent to the window, or from keys and text delivered to the focused control.
// Counters in the event lambdas pin how many events the steps fire. Where a setting makes the
// window again, the handle has to be asked for anew. Colour checks read the window's pixels into a
// set.
String WindowText(HWND hwnd)
{
    // WM_GETTEXTLENGTH leaves out the terminating null, while WM_GETTEXT takes a buffer size that
    // includes it and returns the count without it. For "first" the buffer is 6 long and is then
    // cut to 5, so no null is left to spoil a comparison.
    String text(size_t(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, u'\0');
    text.resize(size_t(SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Sends a press and then a release to whatever has the focus, so callers set the focus first. The
// text travels with the press alone, so a character is not typed twice.
void Key(UINT virtual_key, std::u16string text = {})
{
    DeliverKeyInput(KeyInput{virtual_key, 0, true, false, false, text});
    DeliverKeyInput(KeyInput{virtual_key, 0, false, false, false, {}});
}

// The colours painted in a rectangle of the window's client area.
std::set<COLORREF> ColoursIn(HWND hwnd, const TRect& rect)
{
    const auto copy = CopyWindowClientPixels(hwnd);
    std::set<COLORREF> colours;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            // Pixels lie row by row, copy->width to a row, with red in bits 16 to 23. COLORREF
            // keeps red in the low byte, so the channels are put together again: 0xFF0000 here
            // becomes 0x0000FF. Nothing clips the rectangle, so it must lie within the client
            // area.
            const uint32_t pixel = copy->pixels[size_t(y) * size_t(copy->width) + size_t(x)];
            colours.insert(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
        }
    }
    return colours;
}

// Gives each test a form of its own, already shown, since focus, typing and painting need a real
// window.
class EditControls : public ::testing::Test {
protected:
    void SetUp() override { form = ShowTestForm(0, 0, 400, 300); }
    void TearDown() override { FreeAndNil(form); }

    // Makes a control with the form as both owner and parent. Left and width are fixed, so callers
    // keep controls apart by top alone: tops 30 apart leave room for the default height of 21.
    template<typename T>
    T* Place(int top, int height = 21)
    {
        auto* control = New<T>(form);
        control->SetParent(form);
        control->SetBounds(10, top, 200, height);
        return control;
    }

    TForm* form = nullptr;
};

TEST_F(EditControls, TextGoesThroughTheWindowAndOnChangeFiresOncePerChange)
{
    auto* edit = Place<TEdit>(10);
    int changes = 0;
    edit->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        ++changes;
    };
    edit->SetText(u"first");
    const HWND hwnd = edit->Handle();
    EXPECT_EQ(WindowText(hwnd), u"first");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(edit->Modified());

    edit->SetFocus();
    // Puts the caret behind the five letters with nothing selected, so the typed text is appended.
    SendMessageW(hwnd, EM_SETSEL, 5, 5);
    DeliverText(u"!?");
    EXPECT_EQ(edit->Text(), u"first!?") << "typing reaches Text";
    EXPECT_EQ(changes, 3) << "one per character";
    EXPECT_TRUE(edit->Modified());

    // This is the value the program set last, but the window now holds "first!?". Comparing with
    // the last value set instead of the current text would skip the update.
    edit->SetText(u"first");
    EXPECT_EQ(WindowText(hwnd), u"first") << "the text typed is not taken for the control's own";
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(edit->Modified());

    edit->SetText(u"first");
    EXPECT_EQ(changes, 4) << "no change, no event";

    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"from outside"));
    EXPECT_EQ(edit->Text(), u"from outside") << "a caller of the window sets Text too";
    EXPECT_EQ(changes, 5);

    // Made again (a new case), the window gets the text back.
    edit->SetCharCase(ecUpperCase);
    // hwnd names the window from before the change of case, so the handle is asked for again. The
    // text handed over keeps its lower case and fires no event.
    EXPECT_NE(edit->Handle(), nullptr);
    EXPECT_EQ(WindowText(edit->Handle()), u"from outside");
    EXPECT_EQ(changes, 5);
}

TEST_F(EditControls, AnEditWithoutAWindowKeepsItsTextForIt)
{
    // Place would set a parent at once; here the text has to arrive, and fire its event, before
    // there is one.
    auto* edit = New<TEdit>(form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText(u"early");
    EXPECT_EQ(changes, 1);
    edit->SetParent(form);
    EXPECT_EQ(WindowText(edit->Handle()), u"early");
    EXPECT_EQ(changes, 1) << "making the window is no change";
}

TEST_F(EditControls, SelectionAndTheClipboard)
{
    auto* edit = Place<TEdit>(10);
    auto* other = Place<TEdit>(40);
    edit->SetText(u"Hello world");
    // "Hello " takes positions 0 to 5, so a start of 6 and a length of 5 cover "world".
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    EXPECT_EQ(edit->SelStart(), 6);
    EXPECT_EQ(edit->SelLength(), 5);
    EXPECT_EQ(edit->SelText(), u"world");

    edit->SetSelText(u"there");
    EXPECT_EQ(edit->Text(), u"Hello there");
    EXPECT_TRUE(edit->Modified());
    edit->Undo();
    EXPECT_EQ(edit->Text(), u"Hello world");

    edit->SelectAll();
    EXPECT_EQ(edit->SelText(), u"Hello world");
    edit->CopyToClipboard();
    other->PasteFromClipboard();
    EXPECT_EQ(other->Text(), u"Hello world");

    // The cut takes the space too, which leaves "world" here and "Hello " on the clipboard for the
    // paste below.
    edit->SetSelStart(0);
    edit->SetSelLength(6);
    edit->CutToClipboard();
    EXPECT_EQ(edit->Text(), u"world");
    other->SelectAll();
    other->PasteFromClipboard();
    EXPECT_EQ(other->Text(), u"Hello ");

    other->SetSelStart(0);
    other->SetSelLength(1);
    other->ClearSelection();
    EXPECT_EQ(other->Text(), u"ello ");
    other->Clear();
    EXPECT_EQ(other->Text(), u"");
    EXPECT_EQ(WindowText(other->Handle()), u"");
}

TEST_F(EditControls, WhatTheUserMayType)
{
    auto* edit = Place<TEdit>(10);
    edit->SetText(u"longer than four");
    edit->SetMaxLength(4);
    EXPECT_EQ(edit->Text(), u"longer than four") << "the limit keeps text already there";
    // The 16 characters already there exceed the limit of 4, so the field is emptied to make room
    // for typing. Of the six letters, the first four then get in.
    edit->Clear();
    edit->SetFocus();
    DeliverText(u"abcdef");
    EXPECT_EQ(edit->Text(), u"abcd");

    auto* upper = Place<TEdit>(40);
    upper->SetCharCase(ecUpperCase);
    upper->SetFocus();
    DeliverText(u"shout");
    EXPECT_EQ(upper->Text(), u"SHOUT");

    auto* locked = Place<TEdit>(70);
    locked->SetText(u"fixed");
    locked->SetReadOnly(true);
    locked->SetFocus();
    DeliverText(u"x");
    locked->PasteFromClipboard();
    EXPECT_EQ(locked->Text(), u"fixed");
    EXPECT_NE(GetWindowLongPtrW(locked->Handle(), GWL_STYLE) & ES_READONLY, 0);
    // Lifting the lock and typing the same letter shows that read-only kept it out before, not a
    // missing focus.
    locked->SetReadOnly(false);
    locked->SetSelStart(0);
    DeliverText(u"x");
    EXPECT_EQ(locked->Text(), u"xfixed");

    auto* secret = Place<TEdit>(100);
    secret->SetPasswordChar(u'*');
    EXPECT_NE(GetWindowLongPtrW(secret->Handle(), GWL_STYLE) & ES_PASSWORD, 0);
    secret->SetText(u"pass");
    EXPECT_EQ(secret->Text(), u"pass") << "hidden from sight, not from the program";
    // A password character of 0 means no masking, so the window's style bit has to go as well.
    secret->SetPasswordChar(0);
    EXPECT_EQ(GetWindowLongPtrW(secret->Handle(), GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditControls, EnteringByTheKeyboardSelectsAllUnlessAutoSelectIsOff)
{
    auto* first = Place<TEdit>(10);
    auto* second = Place<TEdit>(40);
    second->SetText(u"chosen");
    first->SetFocus();
    Key(VK_TAB);
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelLength(), 6);

    second->SetAutoSelect(false);
    // Collapses the selection left by the first entry. Without this the length would still be 6,
    // and the check below could not tell a new selection from the old one.
    second->SetSelStart(2);
    first->SetFocus();
    Key(VK_TAB);
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelLength(), 0);
}

TEST_F(EditControls, TheFieldShowsTheControlsColours)
{
    struct Case {
        const char* name;
        TColor color;
        TColor font_color;
        bool rich;
    };
    // System colours carry no RGB of their own, so the checks pass both colours through ColorToRGB
    // before looking for them among the pixels.
    const Case cases[] = {
        {"edit", clYellow, clRed, false},
        {"edit in system colours", clBtnFace, clHighlight, false},
        {"rich edit", clAqua, clBlue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomEdit* edit = c.rich ? static_cast<TCustomEdit*>(Place<TRichEdit>(10, 40)) : Place<TEdit>(10);
        edit->SetBorderStyle(bsNoBorder);
        edit->SetColor(c.color);
        edit->Font()->SetColor(c.font_color);
        edit->SetText(u"MMMM");
        UpdateWindow(edit->Handle());
        const std::set<COLORREF> colours = ColoursIn(edit->Handle(), Bounds(0, 0, 60, 14));
        EXPECT_TRUE(colours.count(ColorToRGB(c.color))) << "background";
        EXPECT_TRUE(colours.count(ColorToRGB(c.font_color))) << "text";
        // The next case places its control on the same spot, so this one has to be gone first.
        edit->Free();
    }
}

TEST_F(EditControls, AMasklessEditRefusesThroughItsValidationError)
{
    // The using declaration makes ValidateError public in the probe, so the test can call it
    // directly, without a parent or any typed input.
    struct TProbeEdit : TCustomMaskEdit {
        using TCustomMaskEdit::TCustomMaskEdit;
        using TCustomMaskEdit::ValidateError;
    };
    auto* edit = New<TProbeEdit>(form);
    ExpectRaises<EDBEditError>([&] { edit->ValidateError(); }, u"Invalid input value");
}

TEST_F(EditControls, AMemosLinesAreItsText)
{
    auto* memo = Place<TMemo>(10, 100);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    TStrings* lines = memo->Lines();
    lines->Add(u"one");
    lines->Add(u"two");
    EXPECT_EQ(memo->Text(), u"one\r\ntwo");
    EXPECT_EQ(WindowText(memo->Handle()), u"one\r\ntwo");
    EXPECT_EQ(changes, 2) << "one per change, though the window sends none for new text";

    // The lines go from one, two to one, one and a half, two; then "zero" replaces the first, and
    // deleting index 2 drops "two". These three changes and the empty line below raise the count
    // from 2 to 6.
    lines->Insert(1, u"one and a half");
    lines->SetStrings(0, u"zero");
    lines->Delete(2);
    EXPECT_EQ(WindowText(memo->Handle()), u"zero\r\none and a half");
    lines->Add(u"");
    EXPECT_EQ(lines->Count(), 3) << "an empty last line is kept";
    EXPECT_EQ(changes, 6);

    // A lone \n, a lone \r and the pair \r\n each count as one break, so four lines come out,
    // joined by \r\n.
    lines->SetText(u"a\nb\rc\r\nd");
    EXPECT_EQ(memo->Text(), u"a\r\nb\r\nc\r\nd");
    EXPECT_EQ(changes, 7) << "the whole text at once";

    memo->SetFocus();
    SendMessageW(memo->Handle(), EM_SETSEL, 1, 1);
    Key(VK_RETURN, u"\r");
    DeliverText(u"typed");
    ASSERT_EQ(lines->Count(), 5);
    EXPECT_EQ((*lines)[1], u"typed");
    // The list ends each line with a break, the last one included, while the memo's own text has
    // none at its end.
    EXPECT_EQ(lines->Text(), u"a\r\ntyped\r\nb\r\nc\r\nd\r\n");

    // With five lines the valid indexes are 0 to 4, so 5 is the first one past the end.
    ExpectRaises<EListError>([&] { lines->Strings(5); }, u"List index out of bounds (5)");
    ExpectRaises<EListError>([&] { lines->Delete(-1); }, u"List index out of bounds (-1)");
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    EXPECT_EQ(WindowText(memo->Handle()), u"");

    memo->SetReadOnly(true);
    changes = 0;
    lines->Add(u"read");
    // Selects the "a" of "read". The next line is added behind it, so positions 2 to 3 still mean
    // the same letter.
    memo->SetSelStart(2);
    memo->SetSelLength(1);
    lines->Add(u"only");
    EXPECT_EQ(WindowText(memo->Handle()), u"read\r\nonly") << "the program writes a read-only memo";
    EXPECT_EQ(memo->SelText(), u"a") << "the user's selection stays";
    EXPECT_TRUE(memo->Modified()) << "the user typed before: the program's lines leave the mark";
    memo->SetModified(false);
    lines->Insert(0, u"first");
    EXPECT_FALSE(memo->Modified()) << "nor make it";
    EXPECT_EQ(changes, 3);
}

TEST_F(EditControls, TabAndEnterReachAMemoOnlyWhenItWantsThem)
{
    struct Case {
        const char* name;
        bool want_tabs;
        bool want_returns;
        UINT key;
        const char16_t* typed;
        const char16_t* expected_text;
        bool focus_moves;
    };
    // In three of the four rows the flag for the other key has the opposite value, so a memo that
    // looked at the wrong flag would fail them.
    const Case cases[] = {
        {"Tab unwanted moves on", false, true, VK_TAB, u"\t", u"", true},
        {"Tab wanted is typed", true, true, VK_TAB, u"\t", u"\t", false},
        {"Enter wanted breaks the line", false, true, VK_RETURN, u"\r", u"\r\n", false},
        {"Enter unwanted is dropped", true, false, VK_RETURN, u"\r", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* memo = Place<TMemo>(10, 100);
        // Gives Tab somewhere to go; without a second control a move of the focus could not be
        // seen.
        auto* next = Place<TEdit>(120);
        memo->SetWantTabs(c.want_tabs);
        memo->SetWantReturns(c.want_returns);
        memo->SetFocus();
        Key(c.key, c.typed);
        EXPECT_EQ(memo->Text(), c.expected_text);
        EXPECT_EQ(next->Focused(), c.focus_moves);
        memo->Free();
        next->Free();
    }
}

TEST_F(EditControls, AMemosLookMakesItsWindow)
{
    auto* memo = Place<TMemo>(10, 100);
    // Asks for the handle on every call, because a change of look makes a new window and a stored
    // handle would name the old one.
    const auto style = [&] { return DWORD(GetWindowLongPtrW(memo->Handle(), GWL_STYLE)); };
    EXPECT_EQ(style() & (ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL), ES_MULTILINE)
        << "wrapped, no scroll bars";
    memo->SetText(u"kept");
    memo->SetScrollBars(ssBoth);
    EXPECT_EQ(style() & (ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL), ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL)
        << "a horizontal scroll bar ends wrapping";
    // With the horizontal bar gone, ES_AUTOHSCROLL below can come from the word wrap setting
    // alone.
    memo->SetScrollBars(ssVertical);
    memo->SetWordWrap(false);
    EXPECT_EQ(style() & (ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL), ES_AUTOHSCROLL | WS_VSCROLL);
    memo->SetAlignment(taRightJustify);
    EXPECT_EQ(style() & (ES_RIGHT | ES_CENTER), ES_RIGHT);
    EXPECT_EQ(memo->Text(), u"kept") << "each new window gets the text";

    // The text shows against the right edge: the left half of the field is bare.
    memo->SetWordWrap(true);
    memo->SetColor(clWhite);
    memo->Font()->SetColor(clBlack);
    UpdateWindow(memo->Handle());
    RECT client{};
    // The client area leaves out the vertical scroll bar, so its middle divides the text field
    // itself.
    GetClientRect(memo->Handle(), &client);
    EXPECT_EQ(ColoursIn(memo->Handle(), Bounds(0, 0, client.right / 2, 14)), std::set<COLORREF>{RGB(255, 255, 255)});
    EXPECT_GT(ColoursIn(memo->Handle(), Bounds(client.right / 2, 0, client.right / 2, 14)).size(), 1u);
}

TEST_F(EditControls, ARichEditsLinesAndSelection)
{
    auto* rich = Place<TRichEdit>(10, 100);
    int changes = 0;
    int selections = 0;
    rich->OnChange = [&](TObject*) { ++changes; };
    rich->OnSelectionChange = [&](TObject* sender) {
        EXPECT_EQ(sender, rich);
        ++selections;
    };
    rich->Lines()->Add(u"first");
    rich->Lines()->Add(u"second");
    EXPECT_EQ(WindowText(rich->Handle()), u"first\rsecond") << "the class's own line break";
    EXPECT_EQ(rich->Text(), u"first\rsecond");
    EXPECT_EQ(rich->Lines()->Count(), 2);
    EXPECT_EQ(changes, 2);

    const int before = selections;
    // The break counts as one character here: "first" takes 0 to 4, the \r is 5, and "second"
    // starts at 6. Moving the caret is one selection change and extending it is another.
    rich->SetSelStart(6);
    rich->SetSelLength(3);
    EXPECT_EQ(selections, before + 2);
    rich->SetSelLength(3);
    EXPECT_EQ(selections, before + 2) << "the same selection again is no change";
    EXPECT_EQ(rich->SelText(), u"sec");

    rich->SetFocus();
    // The typed letter replaces the selected "sec", which turns "second" into "Sond" in a single
    // change.
    DeliverText(u"S");
    EXPECT_EQ(rich->Lines()->Strings(1), u"Sond");
    EXPECT_EQ(changes, 3);
}

} // namespace
