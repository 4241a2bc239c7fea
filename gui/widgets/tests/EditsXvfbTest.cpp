// The edits and combo boxes on a real window, text typed into them with key events as a user types. The screen
// grab is kept as build/screenshots/widgets-2.png for a person to look at, and equals the surfaces at the probes.
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzSpinEdit.h>

#include "ScreenForm.h"

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

namespace {

template<typename T>
T* Place(TForm* form, TWinControl* parent, const TRect& bounds)
{
    auto* control = New<T>(form);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

void Caption(TForm* form, TWinControl* parent, int x, int y, const char16_t* text)
{
    auto* label = Place<TRzLabel>(form, parent, Bounds(x, y, 200, 16));
    label->SetTransparent(true);
    label->SetCaption(text);
}

template<typename T>
void Frame(T* control, TColor frame)
{
    control->SetFramingPreference(fpCustomFraming);
    control->SetFrameColor(frame);
    control->SetFrameVisible(true);
}

TEST(WidgetsOnScreen, EditsAndComboBoxesTakeTypedText)
{
    testkit::EnsureGuiApplication();
    auto [form, back] = MakeScreenForm(640, 360);
    back->SetColor(RGB(0xE8, 0xEE, 0xF6));
    const TColor frame = TColor(RGB(0x50, 0x78, 0xB4));

    Caption(form, back, 16, 12, u"Edit (typed)");
    auto* edit = Place<TRzEdit>(form, back, Bounds(16, 30, 180, 21));
    Frame(edit, frame);
    edit->SetFocusColor(TColor(RGB(0xFF, 0xFF, 0xD8)));
    Caption(form, back, 216, 12, u"Hot-tracked, right-aligned");
    auto* hot = Place<TRzEdit>(form, back, Bounds(216, 30, 180, 21));
    Frame(hot, frame);
    hot->SetFrameHotColor(clNavy);
    hot->SetFrameHotTrack(true);
    hot->SetAlignment(taRightJustify);
    hot->SetText(u"1234.50");
    Caption(form, back, 416, 12, u"Read-only and disabled");
    auto* readOnly = Place<TRzEdit>(form, back, Bounds(416, 30, 100, 21));
    Frame(readOnly, frame);
    readOnly->SetText(u"read only");
    readOnly->SetReadOnly(true);
    auto* disabled = Place<TRzEdit>(form, back, Bounds(524, 30, 100, 21));
    Frame(disabled, frame);
    disabled->SetText(u"disabled");
    disabled->SetEnabled(false);

    Caption(form, back, 16, 66, u"Memo");
    auto* memo = Place<TRzMemo>(form, back, Bounds(16, 84, 288, 90));
    Frame(memo, frame);
    memo->SetScrollBars(ssVertical);
    memo->Lines()->SetText(u"Missing media:\r\nholiday/beach.jpg\r\nholiday/sunset.jpg");
    Caption(form, back, 320, 66, u"Rich edit");
    auto* rich = Place<TRzRichEdit>(form, back, Bounds(320, 84, 304, 90));
    Frame(rich, frame);
    rich->SetColor(TColor(RGB(0xFF, 0xFF, 0xFF)));
    rich->Lines()->SetText(u"Output successfully!\r\nThe movie is in the output folder.");

    Caption(form, back, 16, 190, u"Drop-down list (typed \"ba\")");
    auto* list = Place<TRzComboBox>(form, back, Bounds(16, 208, 180, 21));
    Caption(form, back, 216, 190, u"Editable, completing");
    auto* editable = Place<TRzComboBox>(form, back, Bounds(216, 208, 180, 21));
    Caption(form, back, 416, 190, u"Flat button, hot");
    auto* flat = Place<TRzComboBox>(form, back, Bounds(416, 208, 100, 21));
    Caption(form, back, 524, 190, u"Read-only");
    auto* lockedCombo = Place<TRzComboBox>(form, back, Bounds(524, 208, 100, 21));
    for (TRzComboBox* combo : {list, editable, flat, lockedCombo}) {
        Frame(combo, frame);
        for (const char16_t* item : {u"Apple", u"Apricot", u"Banana", u"Blueberry", u"Cherry"})
            combo->Items()->Add(item);
    }
    list->SetStyle(csDropDownList);
    flat->SetStyle(csDropDownList);
    flat->SetFlatButtons(true);
    flat->SetItemIndex(4);
    lockedCombo->SetStyle(csDropDownList);
    lockedCombo->SetItemIndex(0);
    lockedCombo->SetReadOnly(true);

    Caption(form, back, 16, 244, u"Spin edit (typed 42, then Up)");
    auto* spin = Place<TRzSpinEdit>(form, back, Bounds(16, 262, 80, 21));
    Frame(spin, frame);
    spin->SetAllowKeyEdit(true);
    Caption(form, back, 216, 244, u"Flat buttons, decimals");
    auto* flatSpin = Place<TRzSpinEdit>(form, back, Bounds(216, 262, 80, 21));
    Frame(flatSpin, frame);
    flatSpin->SetFlatButtons(true);
    flatSpin->SetIntegersOnly(false);
    flatSpin->SetDecimals(2);
    flatSpin->SetValue(12.5);
    Caption(form, back, 416, 244, u"Read-only spin edit");
    auto* lockedSpin = Place<TRzSpinEdit>(form, back, Bounds(416, 262, 80, 21));
    Frame(lockedSpin, frame);
    lockedSpin->SetValue(7);
    lockedSpin->SetReadOnly(true);

    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    testkit::Pump();

    edit->SetFocus();
    testkit::TypeText(form->Handle(), u"Summer 2026");
    EXPECT_EQ(edit->Text(), u"Summer 2026");
    list->SetFocus();
    testkit::TypeText(form->Handle(), u"ba");
    EXPECT_EQ(list->ItemIndex(), 2);
    spin->SetFocus();
    spin->SelectAll();
    testkit::TypeText(form->Handle(), u"42");
    EXPECT_EQ(spin->Text(), u"42");
    SendMessageW(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin->Value(), 43);
    editable->SetFocus();
    testkit::TypeText(form->Handle(), u"apr");
    EXPECT_EQ(editable->Text(), u"Apricot");
    EXPECT_EQ(editable->SelLength(), 4) << "the rest of the item is selected";
    flat->Perform(CM_MOUSEENTER, 0, 0);
    testkit::Pump();

    const testkit::ScreenGrab grab = testkit::GrabScreen("widgets-2.png");
    ASSERT_GT(grab.width, 0);
    testkit::ExpectShownAsDrawn(grab, back->Handle(), {{5, 5}, {630, 350}});
    testkit::ExpectShownAsDrawn(grab, list->Handle(), {{0, 0}, {170, 10}, {40, 10}});
    testkit::ExpectShownAsDrawn(grab, edit->Handle(), {{0, 0}, {30, 8}});
    testkit::ExpectShownAsDrawn(grab, spin->Handle(), {{2, 2}, {30, 8}});
    testkit::ExpectShownAsDrawn(grab, lockedSpin->Handle(), {{40, 8}, {60, 8}, {70, 8}});
    form->Free();
}

} // namespace
