// The button edit on the offscreen form: the kinds' glyphs, the places of the two buttons and the text margins,
// read-only with and without hiding the buttons, the shortcuts and the keys it refuses without AllowKeyEdit.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomButtonEdit.h>

#include <platform/vcl/TReader.h>
#include <platform/vcl/TStream.h>
#include <platform/vcl/TWriter.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Modules.h>

namespace {

using enum TButtonKind;

// Each kind's glyph: two 12 x 12 cells, the first in a colour of its own, with an olive (transparent) bottom-left
// pixel.
COLORREF KindColor(TButtonKind kind)
{
    // Red climbs and blue falls by 16 per kind, so no two kinds share a colour; a kind with value
    // 3 gives (48, 128, 207). Both channels stay within a byte for values up to 15.
    return RGB(0x10 * int(kind), 0x80, 0xFF - 0x10 * int(kind));
}

void RegisterKindGlyphs()
{
    // SetUp runs before each test, but the bitmaps belong to the whole process, so they are
    // registered once.
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::pair<TButtonKind, const char16_t*> names[] = {
        {bkLookup, u"RZBTNEDT_LOOKUP"}, {bkDropDown, u"RZBTNEDT_DROPDOWN"}, {bkCalendar, u"RZBTNEDT_CALENDAR"},
        {bkAccept, u"RZBTNEDT_ACCEPT"}, {bkReject, u"RZBTNEDT_REJECT"},     {bkFolder, u"RZBTNEDT_FOLDER"},
        {bkFind, u"RZBTNEDT_FIND"},     {bkSearch, u"RZBTNEDT_SEARCH"},
    };
    for (const auto& [kind, name] : names) {
        const COLORREF color = KindColor(kind);
        // A COLORREF keeps red in its low byte, while these pixels are alpha, red, green, blue
        // from the top byte down, so the channels are repacked with full alpha.
        const uint32_t pixel =
            0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
        std::vector<uint32_t> pixels(24 * 12, pixel);
        for (int y = 0; y < 12; ++y) {
            // Columns 12 to 23 are the second cell. Its grey differs from the kind's colour, so a
            // search for that colour measures the first cell alone.
            for (int x = 12; x < 24; ++x)
                pixels[size_t(y * 24 + x)] = 0xFF808080u;
        }
        // Index 11 * 24 is row 11, column 0. Losing this one pixel does not shrink the measured
        // box, as the other pixels of that row and column still reach its edges.
        pixels[11 * 24] = 0xFF808000u;
        RegisterProgramBitmap(GetModuleHandleW(nullptr), name, 24, 12, pixels);
    }
}

class ButtonEdit : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        RegisterKindGlyphs();
    }
    // The 121 x 21 size and the visible frame are the base for the position sums in the tests
    // below. Both click handlers write to one list, which also records their order.
    TRzButtonEdit* make()
    {
        auto* edit = New<TRzButtonEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 121, 21);
        edit->SetFrameVisible(true);
        edit->OnButtonClick = [this](TObject* Sender) {
            EXPECT_NE(dynamic_cast<TRzButtonEdit*>(Sender), nullptr) << "the edit is the sender";
            clicks.push_back("main");
        };
        edit->OnAltBtnClick = [this](TObject*) { clicks.push_back("alternate"); };
        return edit;
    }
    // EM_GETMARGINS packs the left margin into the low word and the right one into the high word.
    static int rightMargin(TRzButtonEdit* edit) { return HIWORD(SendMessageW(edit->Handle(), EM_GETMARGINS, 0, 0)); }
    // A key as the window gets it from the keyboard: the key-down, then its character (when it has one).
    static void press(TRzButtonEdit* edit, WORD key, char16_t character)
    {
        // Sent directly, the key-down never passes through TranslateMessage, so no character would
        // follow by itself. The character is sent even when the key-down has clicked a button,
        // which lets the tests see whether the edit swallows it.
        SendMessageW(edit->Handle(), WM_KEYDOWN, key, 0);
        if (character)
            SendMessageW(edit->Handle(), WM_CHAR, character, 0);
    }

    std::vector<std::string> clicks;
};

TEST_F(ButtonEdit, StartsWithTheLookupButtonAloneAndF4)
{
    auto* edit = make();
    EXPECT_EQ(edit->ButtonKind(), bkLookup);
    EXPECT_EQ(edit->AltBtnKind(), bkLookup);
    // 115 is VK_F4 with no modifier bits.
    EXPECT_EQ(edit->ButtonShortCut(), 115);
    EXPECT_EQ(edit->AltBtnShortCut(), 0);
    EXPECT_TRUE(edit->ButtonVisible());
    EXPECT_FALSE(edit->AltBtnVisible());
    EXPECT_EQ(edit->ButtonWidth(), 17);
    EXPECT_EQ(edit->ButtonNumGlyphs(), 2);
    EXPECT_EQ(edit->ButtonGlyph()->Width(), 24) << "the lookup glyph";
    EXPECT_TRUE(edit->HideButtonsOnReadOnly());
    EXPECT_TRUE(edit->AllowKeyEdit());
    EXPECT_EQ(edit->Alignment(), taLeftJustify);
}

TEST_F(ButtonEdit, EachKindShowsItsGlyph)
{
    auto* edit = make();
    surface = edit->ButtonPair();
    // The default bkLookup comes last, so that setting it is a real change. bkDropDown is left to
    // the checks below, because it draws its arrow through the button style.
    for (TButtonKind kind : {bkCalendar, bkAccept, bkReject, bkFolder, bkFind, bkSearch, bkLookup}) {
        SCOPED_TRACE(int(kind));
        edit->SetButtonKind(kind);
        EXPECT_EQ(edit->ButtonOf(2)->Style(), cbsNone);
        EXPECT_EQ(edit->ButtonNumGlyphs(), 2);
        const TRect drawn = inkBox(Rect(0, 0, 17, 18), KindColor(kind));
        EXPECT_EQ(drawn.Width(), 12) << "the first cell on the face";
        EXPECT_EQ(drawn.Height(), 12);
    }
    edit->SetButtonKind(bkDropDown);
    // The kind leaves the glyph empty even though a bitmap is registered under its name.
    EXPECT_TRUE(edit->ButtonGlyph()->Empty());
    EXPECT_EQ(edit->ButtonOf(2)->Style(), cbsDropDown);
    EXPECT_TRUE(inkBox(Rect(0, 0, 17, 18), RGB(0, 0, 0)).Width() > 0) << "the drop-down arrow";

    edit->SetButtonKind(bkFolder);
    TBitmap picture;
    picture.SetSize(10, 10);
    edit->SetButtonGlyph(&picture);
    EXPECT_EQ(edit->ButtonKind(), bkCustom) << "a picture of the caller's makes the kind custom";
    // The kind is already custom at this point; setting it again must not clear or reload the
    // picture.
    edit->SetButtonKind(bkCustom);
    EXPECT_EQ(edit->ButtonGlyph()->Width(), 10) << "and the custom kind leaves the picture";
    EXPECT_EQ(edit->AltBtnKind(), bkLookup) << "the other button keeps its own";
}

TEST_F(ButtonEdit, ButtonsSitInsideTheRightEdgeAndKeepTheTextOffThem)
{
    struct Case {
        const char* name;
        bool main, alternate;
        int mainWidth, altWidth;
        int pairWidth;
        int mainLeft, altLeft; // -1: hidden
    };
    // The pair is as wide as its visible buttons together, 17 + 20 = 37 with both, and ends 4
    // pixels before the right edge: 121 - 37 - 4 = 80. A lone alternate button moves to the pair's
    // left end.
    const Case cases[] = {
        {"main alone", true, false, 17, 17, 17, 0, -1},
        {"both: the alternate to the right", true, true, 17, 20, 37, 0, 17},
        {"alternate alone", false, true, 17, 20, 20, -1, 0},
        {"none", false, false, 17, 17, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edit = make();
        edit->SetButtonWidth(c.mainWidth);
        edit->SetAltBtnWidth(c.altWidth);
        edit->SetButtonVisible(c.main);
        edit->SetAltBtnVisible(c.alternate);
        const TRzButtonPair* pair = edit->ButtonPair();
        EXPECT_EQ(pair->BoundsRect(), Bounds(121 - c.pairWidth - 4, 0, c.pairWidth, 21 - 3)) << "framed";
        if (c.mainLeft >= 0) {
            EXPECT_EQ(edit->ButtonOf(2)->BoundsRect(), Bounds(c.mainLeft, 0, c.mainWidth, 17));
        }
        if (c.altLeft >= 0) {
            EXPECT_EQ(edit->ButtonOf(1)->BoundsRect(), Bounds(c.altLeft, 0, c.altWidth, 17));
        }
        // The text keeps 2 pixels clear of the pair. With neither button visible those 2 remain,
        // unlike the read-only case below, where the whole pair is hidden and the margin is 0.
        EXPECT_EQ(rightMargin(edit), c.pairWidth + 2);
        // The qualified call goes past the button edit's own ClientRect to the full width, which
        // the narrowed one is then measured against.
        const int full = TRect(edit->TRzCustomEdit::ClientRect()).Width();
        EXPECT_EQ(edit->ClientRect().Width(), full - c.pairWidth - 2);
        edit->Free();
    }
    auto* plain = make();
    plain->SetFrameVisible(false);
    plain->SetCtl3D(false);
    // Places the buttons again under the new border settings. The gap at the right shrinks from 4
    // to 1, so the pair starts at 121 - 17 - 1 = 103, and it moves down by one pixel.
    plain->PlacePairButtons();
    EXPECT_EQ(plain->ButtonPair()->BoundsRect(), Bounds(121 - 17 - 1, 1, 17, 18)) << "no frame, no 3-D edge";
}

TEST_F(ButtonEdit, RightToLeftTheButtonsSitAtTheLeftEdge)
{
    auto* edit = make();
    edit->SetAltBtnVisible(true);
    edit->SetBiDiMode(bdRightToLeft);
    edit->PlacePairButtons();
    EXPECT_EQ(edit->ButtonPair()->BoundsRect(), Bounds(0, 0, 34, 21 - 3));
    // One message returns both margins: the left one is now 34 + 2 = 36 and the right one has to
    // drop to 0.
    const LRESULT margins = SendMessageW(edit->Handle(), EM_GETMARGINS, 0, 0);
    EXPECT_EQ(LOWORD(margins), 34 + 2) << "the text keeps off the buttons on their side";
    EXPECT_EQ(HIWORD(margins), 0);

    // This mode changes the reading order without mirroring the layout, so pair and margin must
    // return to the right side, not stay where the previous mode put them.
    edit->SetBiDiMode(bdRightToLeftReadingOnly);
    edit->PlacePairButtons();
    EXPECT_EQ(edit->ButtonPair()->Left(), 121 - 34 - 4) << "reading alone moves nothing";
    EXPECT_EQ(rightMargin(edit), 34 + 2);
}

TEST_F(ButtonEdit, ReadOnlyHidesTheButtonsOnlyWhenAsked)
{
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hiding" : "keeping");
        auto* edit = make();
        edit->SetHideButtonsOnReadOnly(hide);
        edit->SetReadOnly(true);
        EXPECT_EQ(edit->ButtonPair()->Visible(), !hide);
        EXPECT_EQ(rightMargin(edit), hide ? 0 : 19);
        SetFocus(edit->Handle());
        // F4 is the main button's default shortcut. With the pair hidden it must do nothing; with
        // the pair kept it clicks even though the edit is read-only.
        press(edit, VK_F4, 0);
        EXPECT_EQ(clicks.size(), hide ? 0u : 1u) << "a hidden button takes no shortcut";
        edit->SetReadOnly(false);
        EXPECT_TRUE(edit->ButtonPair()->Visible());
        EXPECT_EQ(rightMargin(edit), 19);
        // The list belongs to the fixture, so it is emptied to let the second pass count from
        // zero.
        clicks.clear();
        edit->Free();
    }
}

TEST_F(ButtonEdit, ShortcutsClickTheirButtonAndTypeNothing)
{
    auto* edit = make();
    edit->SetAltBtnVisible(true);
    edit->SetAltBtnShortCut(ShortCut('K', TShiftState{ssCtrl}));
    edit->SetFocus();
    // A key-down message does not carry the modifiers, so Ctrl is set in the key state around it.
    // It is released again before F4, which would otherwise arrive as Ctrl+F4.
    SetKeyDown(VK_CONTROL, true);
    // Ctrl with a letter yields the letter's place in the alphabet as a control character; K is
    // the eleventh, 0x0b.
    press(edit, 'K', u'\x0b');
    SetKeyDown(VK_CONTROL, false);
    press(edit, VK_F4, 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"alternate", "main"}));
    EXPECT_EQ(edit->Text(), u"");

    edit->SetButtonShortCut(ShortCut('Q', {}));
    press(edit, 'Q', u'q');
    EXPECT_EQ(edit->Text(), u"") << "the letter that clicked types nothing";
    EXPECT_EQ(clicks.size(), 3u);
    press(edit, 'A', u'a');
    EXPECT_EQ(edit->Text(), u"a") << "the next key types again";

    // Once the button is disabled the shortcut no longer claims the key, so Q is typed like any
    // other letter and lands after the "a".
    edit->ButtonOf(2)->SetEnabled(false);
    press(edit, 'Q', u'q');
    EXPECT_EQ(clicks.size(), 3u) << "a disabled button takes no shortcut";
    EXPECT_EQ(edit->Text(), u"aq");
}

TEST_F(ButtonEdit, OldFormFilesGiveTheShortcutsAsText)
{
    TMemoryStream stream;
    {
        // The inner block ends the writer before the stream is rewound, so that anything it still
        // buffers has been written out by then.
        TWriter writer(&stream);
        writer.WritePropName(u"AltBtnShortCutText");
        writer.WriteString(u"Ctrl+Down");
        writer.WritePropName(u"ButtonShortCutText");
        writer.WriteString(u"Shift+F2");
    }
    stream.SetPosition(0);
    auto* edit = make();
    TReader reader(&stream);
    // One call consumes one name and its value, so two calls read the two properties in the order
    // they were written.
    reader.ReadProperty(edit);
    reader.ReadProperty(edit);
    EXPECT_EQ(edit->AltBtnShortCut(), ShortCut(VK_DOWN, {ssCtrl}));
    EXPECT_EQ(edit->ButtonShortCut(), ShortCut(VK_F1 + 1, {ssShift}));
}

TEST_F(ButtonEdit, TheCaretFollowsTheLastTypedCharacter)
{
    auto* edit = make();
    edit->SetAltBtnVisible(true);
    edit->SetFocus();
    // For capital letters the virtual key code equals the character code, so one value serves as
    // both.
    for (char16_t c : std::u16string(u"WWW"))
        press(edit, c, c);
    ASSERT_EQ(edit->Text(), u"WWW");
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    HideCaret(edit->Handle()); // it blinks over the pixels read below
    surface = edit;
    // The corner pixel supplies the field's background, and whatever differs from it in the text
    // area counts as ink.
    const COLORREF field = pixel(0, 0);
    const TRect text = inkBoxExcept(Bounds(0, 0, 60, 15), {field});
    ASSERT_FALSE(text.IsEmpty());
    // The ink box's right edge is exclusive, so equality already puts the caret just past the last
    // letter. Up to 2 pixels more are allowed for the letter's own side spacing.
    EXPECT_GE(caret.x, text.Right) << "the caret stands after the last letter, not over it";
    EXPECT_LE(caret.x, text.Right + 2);
}

TEST_F(ButtonEdit, WithoutKeyEditOnlyControlCharactersPass)
{
    testkit::ScriptedDesktop desktop;
    auto* edit = make();
    edit->SetText(u"path");
    edit->SetAllowKeyEdit(false);
    edit->SetFocus();
    // The caret goes behind the last letter, where a Backspace that got through would remove the
    // "h".
    edit->SetSelStart(4);
    struct Case {
        const char* name;
        WORD key;
        char16_t character;
        int beeps;
    };
    // The beeps are per press, not per message: Backspace arrives as a key-down and a character
    // but may sound once. Delete has no character, so it has to be refused at the key-down. Tab
    // and Escape pass silently and leave the text alone.
    const Case cases[] = {
        {"letter", 'X', u'x', 1},  {"Backspace", VK_BACK, u'\b', 1},  {"Delete", VK_DELETE, 0, 1},
        {"Tab", VK_TAB, u'\t', 0}, {"Escape", VK_ESCAPE, u'\x1b', 0},
    };
    // The desktop's counter keeps running through the loop, so the expected value is a running
    // total as well.
    int beeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(edit, c.key, c.character);
        beeps += c.beeps;
        EXPECT_EQ(desktop.beeps(), beeps);
        EXPECT_EQ(edit->Text(), u"path");
    }
    // Paste and cut reach the edit as messages of their own, past the key handling, so they are
    // tried separately.
    SendMessageW(edit->Handle(), WM_PASTE, 0, 0);
    SendMessageW(edit->Handle(), WM_CUT, 0, 0);
    EXPECT_EQ(edit->Text(), u"path");
}

TEST_F(ButtonEdit, PressingAButtonFocusesTheEditFirst)
{
    auto* edit = make();
    auto* other = make();
    other->SetTop(40);
    other->SetFocus();
    TRzControlButton* button = edit->ButtonOf(2);
    // The mouse messages go to the pair's window, so the point is given in the pair's coordinates:
    // the button's corner plus 4 pixels, well inside it.
    const LPARAM at = MAKELONG(button->Left() + 4, button->Top() + 4);
    SendMessageW(edit->ButtonPair()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    // Checked between press and release, because the focus has to move on the press. The other
    // edit held it until then.
    EXPECT_TRUE(edit->Focused());
    SendMessageW(edit->ButtonPair()->Handle(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(clicks, std::vector<std::string>{"main"});
}

} // namespace
