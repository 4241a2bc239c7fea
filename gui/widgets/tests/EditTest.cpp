// The framed edit, memo and rich edit on the offscreen form: the state colours, the frame in the non-client area,
// Enter as Tab, the caret's line and column, the wheel, the clipboard state and the validation message.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzFrameController.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzRichEdit.h>

#include <platform/vcl/TReader.h>
#include <platform/vcl/TStream.h>
#include <platform/vcl/TWriter.h>
#include <platform/win32/Edit.h>

#include <string>
#include <vector>

namespace {

// Checks the framed edit, memo and rich edit by reading their properties, their reported events
// and the pixels of their whole windows. The four colours differ from one another, so one colour
// is enough to tell which state a control shows. The fixture creates any of the control types with
// the normal colour already set, and its pixel reader takes in the frame and the drop button,
// which lie outside the client area. Tests about focus make a second control to take it away. Most
// behaviour is set off by messages sent directly to the control, and work that is only queued is
// pumped before the result is read.
constexpr TColor kNormal = TColor(RGB(0xF0, 0xF0, 0xE0));
constexpr TColor kFocus = TColor(RGB(0xFF, 0xFF, 0x80));
constexpr TColor kReadOnly = TColor(RGB(0xC0, 0xE0, 0xFF));
constexpr TColor kDisabled = TColor(RGB(0xA0, 0xA0, 0xA0));

TEST(StateColors, DisabledBeatsFocusedBeatsReadOnlyBeatsNormal)
{
    struct Case {
        const char* name;
        bool enabled, focused, readOnly, readOnlyOnFocus;
        TColor expected;
    };
    const Case cases[] = {
        {"normal", true, false, false, false, kNormal},
        {"focused", true, true, false, false, kFocus},
        {"read-only", true, false, true, false, kReadOnly},
        {"focused read-only", true, true, true, false, kFocus},
        {"focused read-only with the option", true, true, true, true, kReadOnly},
        {"disabled over everything", false, true, true, true, kDisabled},
        {"disabled", false, false, false, false, kDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The members go in the order disabled, focus, normal, read-only. All four have the same
        // type, so the compiler would not notice two of them swapped.
        StateColors colors{kDisabled, kFocus, kNormal, kReadOnly, c.readOnlyOnFocus};
        EXPECT_EQ(colors.For(c.enabled, c.focused, c.readOnly), c.expected);
    }
}

class FramedEdit : public WidgetForm {
protected:
    template<typename T = TRzEdit>
    T* make(const TRect& bounds)
    {
        auto* edit = New<T>(form);
        edit->SetParent(form);
        edit->SetBoundsRect(bounds);
        // A colour set from outside becomes the control's normal colour, so the tests start from
        // kNormal.
        edit->SetColor(kNormal);
        return edit;
    }
    // A pixel of the control's whole window (its frame included), after everything is painted.
    COLORREF windowPixel(TWinControl* control, int x, int y)
    {
        // Paints whatever is pending first, or the copy could still show the state before the last
        // property change.
        refresh();
        WindowPixels pixels;
        // A fatal assertion returns without a value, which a function returning a colour cannot
        // do, so this is the non-fatal form.
        EXPECT_TRUE(GetWindowPixels(control->Handle(), &pixels));
        // Rows are stride pixels apart. The value holds red in bits 16 to 23, while a COLORREF has
        // red lowest, so the channels are taken out and put together again.
        const uint32_t value = pixels.bits[y * pixels.stride + x];
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
};

TEST_F(FramedEdit, BackgroundFollowsFocusReadOnlyAndEnabled)
{
    auto* edit = make(Bounds(10, 10, 100, 21));
    auto* other = make(Bounds(10, 40, 100, 21));
    edit->SetFocusColor(kFocus);
    edit->SetReadOnlyColor(kReadOnly);
    edit->SetDisabledColor(kDisabled);
    EXPECT_EQ(edit->NormalColor(), kNormal) << "an outside Color is the normal colour";

    edit->SetFocus();
    EXPECT_EQ(edit->Color(), kFocus);
    other->SetFocus();
    EXPECT_EQ(edit->Color(), kNormal);

    // The edit is not focused here, so the read-only colour shows at once. Taking the focus then
    // covers it until the option is switched on.
    edit->SetReadOnly(true);
    EXPECT_EQ(edit->Color(), kReadOnly);
    edit->SetFocus();
    EXPECT_EQ(edit->Color(), kFocus) << "focused read-only shows the focus colour";
    edit->SetReadOnlyColorOnFocus(true);
    EXPECT_EQ(edit->Color(), kReadOnly);

    // Focus and read-only are both removed first, so the colour seen next comes from the disabled
    // state alone and enabling returns to the normal colour.
    other->SetFocus();
    edit->SetReadOnly(false);
    edit->SetEnabled(false);
    EXPECT_EQ(edit->Color(), kDisabled);
    edit->SetEnabled(true);
    EXPECT_EQ(edit->Color(), kNormal);
}

TEST_F(FramedEdit, ColorWrittenWhileFocusedBecomesTheNormalColour)
{
    auto* edit = make(Bounds(10, 10, 100, 21));
    auto* other = make(Bounds(10, 40, 100, 21));
    edit->SetFocusColor(kFocus);
    edit->SetFocus();
    // The write is kept as the normal colour while the focus colour stays on show. It appears only
    // once the focus has left.
    edit->SetColor(clWhite);
    EXPECT_EQ(edit->Color(), kFocus) << "the focused edit keeps showing its focus colour";
    EXPECT_EQ(edit->NormalColor(), clWhite);
    other->SetFocus();
    EXPECT_EQ(edit->Color(), clWhite);

    // A focus colour equal to the normal colour follows it.
    auto* plain = make(Bounds(10, 70, 100, 21));
    // Both colours are equal at this point, so writing Color moves the two together. kReadOnly
    // serves only as a different colour here, as the edit is never made read-only.
    plain->SetFocusColor(kNormal);
    plain->SetFocus();
    plain->SetColor(kReadOnly);
    EXPECT_EQ(plain->FocusColor(), kReadOnly);
    EXPECT_EQ(plain->Color(), kReadOnly);
}

TEST_F(FramedEdit, FrameCoversTheEdgeInTheNonClientArea)
{
    auto* edit = make(Bounds(10, 10, 80, 24));
    edit->SetFramingPreference(fpCustomFraming);
    edit->SetFrameColor(clRed);
    edit->SetFrameVisible(true);
    const COLORREF back = ColorToRGB(kNormal);
    // The opposite corners of the 80 x 24 window, both in its non-client area.
    EXPECT_EQ(windowPixel(edit, 0, 0), RGB(0xFF, 0, 0));
    EXPECT_EQ(windowPixel(edit, 79, 23), RGB(0xFF, 0, 0));
    // Row 1 and column 1 belong to the two-pixel 3-D edge. The frame is one pixel wide, so without
    // the background ring the old edge would show there.
    EXPECT_EQ(windowPixel(edit, 40, 1), back) << "the ring in the background colour erased the 3-D edge";
    EXPECT_EQ(windowPixel(edit, 1, 12), back);

    edit->SetFrameHotColor(clBlue);
    edit->SetFrameHotTrack(true);
    EXPECT_EQ(windowPixel(edit, 0, 0), RGB(0xFF, 0, 0)) << "not hot yet";
    // Setting the hot colour and tracking changes nothing until the mouse enters. This message
    // stands for the entry without moving the pointer.
    edit->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(windowPixel(edit, 0, 0), RGB(0, 0, 0xFF));
    EXPECT_EQ(windowPixel(edit, 1, 1), RGB(0, 0, 0xFF)) << "the hot style is two pixels wide";
    edit->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(windowPixel(edit, 0, 0), RGB(0xFF, 0, 0));
    EXPECT_EQ(windowPixel(edit, 1, 1), back);
    edit->SetFocus();
    EXPECT_EQ(windowPixel(edit, 0, 0), RGB(0, 0, 0xFF)) << "the focus makes the frame hot too";
}

TEST_F(FramedEdit, HotTrackForcesAVisibleFrameOnAllSides)
{
    auto* edit = make(Bounds(10, 10, 80, 24));
    // Starts from a single side and a hidden frame, so both changes made by hot tracking can be
    // seen.
    edit->SetFrameSides(TSides{sdTop});
    ASSERT_FALSE(edit->FrameVisible());
    edit->SetFrameHotTrack(true);
    EXPECT_TRUE(edit->FrameVisible());
    EXPECT_TRUE(edit->Ctl3D());
    EXPECT_EQ(edit->FrameSides(), sdAllSides);
}

TEST_F(FramedEdit, EnterMovesTheFocusOnWithTabOnEnter)
{
    // A memo is used because it would take Enter as a line break, which makes it visible whether
    // the key was swallowed.
    auto* first = make<TRzMemo>(Bounds(10, 10, 100, 40));
    auto* second = make(Bounds(10, 60, 100, 21));
    first->SetFocus();
    first->SetTabOnEnter(true);
    SendMessageW(first->Handle(), WM_CHAR, u'\r', 0);
    // Runs the queued messages, so a focus change that was only posted has happened before it is
    // checked.
    testkit::Pump();
    EXPECT_EQ(form->ActiveControl(), second);
    EXPECT_EQ(first->Text(), u"") << "no line break went in";

    second->SetFocus();
    first->SetTabOnEnter(false);
    first->SetFocus();
    SendMessageW(first->Handle(), WM_CHAR, u'\r', 0);
    testkit::Pump();
    EXPECT_EQ(form->ActiveControl(), first);
    EXPECT_EQ(first->Text(), u"\r\n");
}

template<typename T>
void CheckCaretLineAndColumn(T* memo, const char* name)
{
    SCOPED_TRACE(name);
    std::vector<std::pair<int, int>> reported;
    memo->OnLineColChange = [&](TObject*, int line, int column) { reported.emplace_back(line, column); };
    memo->SetFocus();
    // Moving to a line puts the caret at its first column.
    memo->SetCaretLine(2);
    EXPECT_EQ(memo->CaretLine(), 2);
    EXPECT_EQ(memo->CaretColumn(), 1);
    memo->SetCaretColumn(4);
    EXPECT_EQ(memo->CaretLine(), 2);
    EXPECT_EQ(memo->CaretColumn(), 4);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), std::make_pair(2, 4));

    memo->SetCaretColumn(6);
    EXPECT_EQ(memo->CaretColumn(), 6) << "one past the last character of \"defgh\" is the end";
    const size_t before = reported.size();
    // A column out of range is ignored and not clamped, and since the caret does not move there is
    // no event.
    memo->SetCaretColumn(7);
    EXPECT_EQ(memo->CaretColumn(), 6) << "beyond the end of the line the caret stays";
    EXPECT_EQ(reported.size(), before) << "and nothing is reported";

    memo->SetCaretLine(3);
    memo->SetCaretColumn(2);
    EXPECT_EQ(std::make_pair(memo->CaretLine(), memo->CaretColumn()), std::make_pair(3, 2));
}

TEST_F(FramedEdit, MemoAndRichEditReportAndMoveTheCaret)
{
    auto* memo = make<TRzMemo>(Bounds(10, 10, 120, 80));
    memo->Lines()->SetText(u"abc\r\ndefgh\r\nij");
    CheckCaretLineAndColumn(memo, "memo");
    // "abc" with its break takes 5 characters and "defgh" with its break 7, and one more is "i": 5
    // + 7 + 1 = 13.
    EXPECT_EQ(memo->SelStart(), 13) << "lines 1 and 2 with their CR LF, then one character";

    auto* rich = make<TRzRichEdit>(Bounds(140, 10, 120, 80));
    rich->Lines()->SetText(u"abc\r\ndefgh\r\nij");
    CheckCaretLineAndColumn(rich, "rich edit");
    // With a single character for each break the same place is 4 + 6 + 1 = 11, so offsets cannot
    // be carried over from a memo to a rich edit.
    EXPECT_EQ(rich->SelStart(), 11) << "a rich edit breaks lines with one CR";
}

TEST_F(FramedEdit, WheelScrollsWholeNotchesOnly)
{
    auto* memo = make<TRzMemo>(Bounds(10, 10, 120, 60));
    memo->Lines()->BeginUpdate();
    // Forty lines are far more than 60 pixels can show, so there is room to scroll.
    for (int i = 0; i < 40; ++i)
        memo->Lines()->Add(u"line");
    memo->Lines()->EndUpdate();
    // The index of the top line on show, counted from 0.
    auto firstVisible = [&] { return int(SendMessageW(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); };
    auto wheel = [&](int delta) {
        return SendMessageW(memo->Handle(), WM_MOUSEWHEEL, MAKELONG(0, WORD(short(delta))), 0);
    };
    ASSERT_EQ(firstVisible(), 0);
    // The message is answered as handled even though nothing moves.
    EXPECT_EQ(wheel(-119), 1) << "handled";
    EXPECT_EQ(firstVisible(), 0) << "less than a notch scrolls nothing";
    wheel(-120);
    EXPECT_EQ(firstVisible(), 3) << "a notch scrolls the wheel's three lines";
    wheel(240);
    EXPECT_EQ(firstVisible(), 0) << "up stops at the top";

    int calls = 0;
    // The handler leaves its bool untouched, and still the memo does not scroll: having a handler
    // is enough.
    memo->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++calls; };
    wheel(-120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firstVisible(), 0) << "with OnMouseWheel set the memo leaves the wheel to it";
}

TEST_F(FramedEdit, ClipboardChangeReportsSelectionAndText)
{
    auto* memo = make<TRzMemo>(Bounds(10, 10, 120, 60));
    memo->SetText(u"copy me");
    std::vector<std::pair<bool, bool>> reported;
    memo->OnClipboardChange = [&](TObject*, bool selection, bool text) { reported.emplace_back(selection, text); };
    memo->SetFocus();
    memo->SetSelStart(0);
    memo->SetSelLength(4);
    // Puts text on the clipboard, so the second flag is true in both checks below.
    memo->CopyToClipboard();
    memo->SetSelLength(0);
    // A mouse-up makes the memo report its state again. The last report is the one compared,
    // because the steps before may have reported too.
    SendMessageW(memo->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), std::make_pair(false, true)) << "after a mouse-up: no selection, text to paste";
    memo->SelectAll();
    WORD key = VK_SHIFT;
    // A key-up is the other occasion for a report. Shift is used because it changes neither the
    // text nor the selection.
    SendMessageW(memo->Handle(), WM_KEYUP, key, 0);
    EXPECT_EQ(reported.back(), std::make_pair(true, true));
}

TEST_F(FramedEdit, FrameControllerPushesItsFramingByName)
{
    auto* controller = New<TRzFrameController>(form);
    controller->SetFrameColor(clRed);
    controller->SetFrameSides(TSides{sdLeft, sdBottom});
    controller->SetReadOnlyColor(kReadOnly);
    controller->SetFramingPreference(fpCustomFraming);
    auto* edit = make(Bounds(10, 10, 80, 21));
    auto* memo = make<TRzMemo>(Bounds(10, 40, 80, 40));
    // The controller was set up before any control joined, so the values checked next arrive
    // through joining alone.
    edit->SetFrameController(controller);
    EXPECT_EQ(edit->FrameColor(), clRed);
    EXPECT_EQ(edit->FrameSides(), (TSides{sdLeft, sdBottom}));
    EXPECT_EQ(edit->ReadOnlyColor(), kReadOnly);
    EXPECT_EQ(edit->FramingPreference(), fpCustomFraming);
    // Joining also replaces the kNormal that make had set.
    EXPECT_EQ(edit->Color(), clWindow) << "the controller's colour";
    memo->SetFrameController(controller);
    // A change made after joining reaches every control that has joined, not only the latest.
    controller->SetFrameVisible(true);
    EXPECT_TRUE(edit->FrameVisible());
    EXPECT_TRUE(memo->FrameVisible());
    // The next colour change goes out to the controls still registered, so a freed edit must have
    // taken itself off the list or the controller would touch a dead object.
    edit->Free();
    controller->SetFrameColor(clBlue);
    EXPECT_EQ(memo->FrameColor(), clBlue) << "a freed edit left the controller";
}

// Gives the test a public way to call ValidateError and takes over the base constructors, so the
// fixture can create it like any other edit.
class ValidatingEdit : public TRzEdit {
public:
    using TRzEdit::TRzEdit;
    void Validate() { ValidateError(); }
};

TEST_F(FramedEdit, ValidationMessageComesFromTheCallback)
{
    testkit::ScriptedDesktop desktop;
    auto* edit = make<ValidatingEdit>(Bounds(10, 10, 80, 21));
    struct Case {
        const char* name;
        bool assigned;
        const char16_t* given;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"no callback", false, u"", u"Invalid input value"},
        {"empty message", true, u"", u"Invalid input value"},
        {"own message", true, u"Not a date", u"Not a date"},
    };
    int beeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a handler, so the row that expects none does not depend on its
        // place in the table.
        edit->OnValidateError = nullptr;
        // The callback writes its text into the message it is given. When that text is empty, the
        // default message is used, just as with no callback.
        if (c.assigned)
            edit->OnValidateError = [&c](TObject*, String& message) { message = c.given; };
        try {
            edit->Validate();
            // Reached only when Validate returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const EDBEditError& error) {
            EXPECT_EQ(error.Message, c.expected);
        }
        // One beep per row, compared as a running total because the desktop counts over the whole
        // test.
        EXPECT_EQ(desktop.beeps(), ++beeps);
    }
}

TEST_F(FramedEdit, OldFormFilesFlatFrameLoadsAsHotTracked)
{
    TMemoryStream stream;
    {
        // The inner block ends the writer before the stream is read, so anything it still buffers
        // has been written out.
        TWriter writer(&stream);
        writer.WritePropName(u"FrameFlat");
        writer.WriteBoolean(true);
    }
    // Writing left the position at the end, so the reader needs it back at the start.
    stream.SetPosition(0);
    auto* edit = make(Bounds(10, 10, 80, 21));
    TReader reader(&stream);
    reader.ReadProperty(edit);
    // A single stored flag becomes three settings: tracking on, the resting style and the hot
    // style.
    EXPECT_TRUE(edit->FrameHotTrack());
    EXPECT_EQ(edit->FrameStyle(), fsStatus);
    EXPECT_EQ(edit->FrameHotStyle(), fsLowered);
}

// Makes the button's look settable from a test. The table below uses 0 for released and 2 for
// pressed.
class DropButtonEdit : public TRzEdit {
public:
    using TRzCustomEdit::SetDropButtonLook;
    using TRzEdit::TRzEdit;
};

// The button is the last 16 pixels inside the 2-pixel edge of an 80 x 24 edit: x 62..77, y 2..21.
TEST_F(FramedEdit, DropButtonLooksClassicFlatAndHot)
{
    // The expected colours are fixed numbers, so the system colours in use must resolve to these
    // same values.
    constexpr COLORREF face = RGB(0xD4, 0xD0, 0xC8), white = RGB(0xFF, 0xFF, 0xFF), shadow = RGB(0x80, 0x80, 0x80),
                       dark = RGB(0x40, 0x40, 0x40), black = RGB(0, 0, 0), red = RGB(0xFF, 0, 0);
    const COLORREF back = ColorToRGB(kNormal);
    auto* edit = make<DropButtonEdit>(Bounds(10, 10, 80, 24));
    // Measured before the button is shown, so the check does not depend on how wide the edit's
    // borders are.
    const int withoutButton = edit->ClientRect().Width();
    edit->SetDropButtonVisible(true);
    EXPECT_EQ(edit->ClientRect().Width(), withoutButton - 16) << "the column is non-client";

    // One point in window coordinates, counted from the outer corner of the frame, with the colour
    // expected there.
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    struct Case {
        const char* name;
        bool flat, hot;
        int state;
        TColor buttonColor;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"classic",
         false,
         false,
         0,
         clBtnFace,
         {{62, 2, face}, {63, 3, white}, {76, 20, shadow}, {77, 21, dark}, {67, 11, black}}},
        {"classic pressed", false, false, 2, clBtnFace, {{63, 3, face}, {76, 20, face}, {77, 21, face}}},
        {"flat", true, false, 0, clBtnFace, {{62, 2, back}, {77, 21, back}, {64, 5, back}, {67, 9, black}}},
        {"flat hot", true, true, 0, clBtnFace, {{62, 2, white}, {77, 21, shadow}, {64, 5, face}, {67, 9, black}}},
        {"flat hot pressed",
         true,
         true,
         2,
         clBtnFace,
         {{62, 2, shadow}, {77, 21, white}, {64, 5, face}, {68, 10, black}}},
        {"flat hot in a colour", true, true, 0, clRed, {{64, 5, red}, {76, 20, red}, {67, 9, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetFlatButtons(c.flat);
        edit->SetFlatButtonColor(c.buttonColor);
        // The leave message matters in the cold rows too, as it ends any hot state left by an
        // earlier row.
        edit->Perform(c.hot ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
        edit->SetDropButtonLook(c.state);
        // Pressing moves the flat arrow by one pixel each way: the black point checked at (67, 9)
        // when released is checked at (68, 10) when pressed. The bevel's two corner colours also
        // change places.
        for (const Probe& p : c.probes)
            EXPECT_EQ(windowPixel(edit, p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
        edit->SetDropButtonLook(0);
    }
}

TEST_F(FramedEdit, DropButtonColumnTakesClicksAndAltDown)
{
    auto* edit = make(Bounds(10, 10, 80, 24));
    std::string log;
    // Notes whether the mouse was captured at the moment of the drop, which could not be told
    // afterwards.
    edit->OnDropDown = [&](TObject*) { log += edit->MouseCapture() ? "drop(captured);" : "drop;"; };
    edit->OnCloseUp = [&](TObject*) { log += "closeup;"; };
    // Hit testing takes screen coordinates, while the tests think in client ones, so the point is
    // converted first.
    auto hitTest = [&](int x, int y) {
        POINT screen{x, y};
        ClientToScreen(edit->Handle(), &screen);
        return SendMessageW(edit->Handle(), WM_NCHITTEST, 0, MAKELONG(screen.x, screen.y));
    };
    edit->DropDown();
    EXPECT_EQ(log, "") << "no button, no drop-down";

    edit->SetDropButtonVisible(true);
    // The client area ends where the button column begins, so four pixels further right is inside
    // the 16-pixel column.
    const int column = edit->ClientRect().Right + 4;
    EXPECT_EQ(hitTest(column, 10), HTCLIENT) << "the column answers as client";
    SendMessageW(edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(column, 10));
    // Both events are already logged when the press returns, so dropping and closing happen within
    // that one message.
    EXPECT_EQ(log, "drop(captured);closeup;");
    EXPECT_TRUE(edit->Focused()) << "a press on the button takes the focus";
    SendMessageW(edit->Handle(), WM_LBUTTONUP, 0, MAKELONG(column, 10));
    EXPECT_FALSE(edit->MouseCapture()) << "the release lets the mouse go";

    log.clear();
    EXPECT_EQ(hitTest(5, 10), HTCLIENT);
    SendMessageW(edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 10));
    SendMessageW(edit->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 10));
    EXPECT_EQ(log, "") << "the text part is the edit's";

    // Alt is held only around the first key. It is let go before the plain Down, which must add
    // nothing to the log.
    SetKeyDown(VK_MENU, true);
    SendMessageW(edit->Handle(), WM_SYSKEYDOWN, VK_DOWN, 0);
    SetKeyDown(VK_MENU, false);
    SendMessageW(edit->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(log, "drop(captured);closeup;") << "Alt+Down drops down, Down alone does not";
}

} // namespace
