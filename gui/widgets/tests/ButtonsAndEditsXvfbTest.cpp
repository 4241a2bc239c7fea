// Every widget of the buttons, check boxes, track bars, edits and combo boxes on one real window, drawn with the
// pictures the program compiles in: each in its states, keys sent to their windows and text typed as a user
// types. The screen grab is kept as build/screenshots/widgets-2.png for a person to look at, and equals the
// surfaces at the probes (and all over the fields whose text comes after their first paint).
#include <gui/widgets/TRzBitBtn.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzControlButton.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>

#include "ScreenForm.h"

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

namespace {

// The form is passed to New as the owner, while the parent decides where the control shows. The
// bounds count from the parent's top-left corner: y 30 on the lower panel is y 430 on the panel
// behind it.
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
    // Transparent, so that the panel's colour shows behind the text instead of a 200 x 16 block.
    label->SetTransparent(true);
    label->SetCaption(text);
}

// A template because it is used on edits, memos, combo boxes and spin edits alike. It needs
// nothing from the type but these three setters.
template<typename T>
void Frame(T* control, TColor frame)
{
    control->SetFramingPreference(fpCustomFraming);
    control->SetFrameColor(frame);
    control->SetFrameVisible(true);
}

// Every pixel of `area` (client coordinates; all of the client area when empty) shows as the window drew it. A
// child window covers what its parent drew under it: leave children out of `area`.
void ExpectAllShownAsDrawn(const testkit::ScreenGrab& grab, HWND hwnd, TRect area = TRect())
{
    // The window's own pixels are the reference here and the screen grab is what is tested. A
    // failed assertion leaves only this helper, so the test goes on with its next check.
    const auto surface = CopyWindowClientPixels(hwnd);
    ASSERT_TRUE(surface);
    if (area.IsEmpty())
        area = Rect(0, 0, surface->width, surface->height);
    // The grab is indexed in screen coordinates, so the client origin is converted once and added
    // to each pixel's position.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int differing = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            // The top byte is masked off on both sides, since only the 24 colour bits are
            // compared. The index is not clipped, so an area given by the caller has to lie within
            // the client area.
            const uint32_t drawn = surface->pixels[size_t(y) * size_t(surface->width) + size_t(x)] & 0xFFFFFF;
            // Adds one for each pixel that differs. Counting gives a single message with a total
            // instead of one for each wrong pixel.
            differing += (grab.at(origin.x + x, origin.y + y) & 0xFFFFFF) != drawn;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of " << area.Width() << " x " << area.Height() << " not shown as drawn";
}

// Returns the first child that the enumeration reports, or null when the window has none. The
// address of the local variable travels through the LPARAM, and the callback writes the handle
// there.
HWND FirstChild(HWND parent)
{
    HWND child = nullptr;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM found) -> BOOL {
            *reinterpret_cast<HWND*>(found) = hwnd;
            // Ends the enumeration after the first window; going on would overwrite the handle
            // with later ones.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&child));
    return child;
}

// One long run in a fixed order: register the pictures, build all the controls, show the form,
// send the input, grab the screen once and compare. Controls set up early are used again near the
// end, so a changed position, caption or item may also need changes in the probes there.
TEST(WidgetsOnScreen, EveryButtonEditAndComboBoxTakesInput)
{
    testkit::EnsureGuiApplication();
    // Done before the first control is made. A count of zero stops the test here, as the widgets
    // would otherwise be checked without their pictures.
    ASSERT_GT(RegisterEmbeddedBitmaps(GetModuleHandleW(nullptr), u"widgets"), 0) << "the widget pictures";
    auto [form, back] = MakeScreenForm(760, 760);
    // The buttons on the face colour above, the edits on a pale blue below.
    auto* upper = Place<TRzPanel>(form, back, Bounds(0, 0, 760, 400));
    upper->SetBorderOuter(fsNone);
    upper->SetColor(clBtnFace);
    auto* lower = Place<TRzPanel>(form, back, Bounds(0, 400, 760, 360));
    lower->SetBorderOuter(fsNone);
    lower->SetColor(TColor(RGB(0xE8, 0xEE, 0xF6)));

    // Push buttons: up, default, hot-tracked idle and hot, down in a group, disabled, coloured.
    std::vector<TRzButton*> buttons;
    // The captions go by index with the settings after the loop: buttons[3] is "Hot", buttons[5]
    // "Disabled". Reordering them means changing those lines as well.
    const char16_t* captions[] = {u"Up", u"Default", u"Flat", u"Hot", u"Down", u"Disabled", u"Coloured", u"&Shadow"};
    for (int i = 0; i < 8; ++i) {
        auto* button = New<TRzButton>(form);
        button->SetParent(upper);
        // Four to a row: button 5 is in column 1 of row 1, at x 16 + 90 = 106 and y 16 + 36 = 52.
        button->SetBounds(16 + (i % 4) * 90, 16 + (i / 4) * 36, 75, 25);
        button->SetCaption(captions[i]);
        buttons.push_back(button);
    }
    buttons[1]->SetDefault(true);
    buttons[2]->SetHotTrack(true);
    buttons[3]->SetHotTrack(true);
    // The enter message makes the button hot without the real pointer being over it, so the grab
    // can show several hot controls at once.
    buttons[3]->Perform(CM_MOUSEENTER, 0, 0);
    // Grouped before it is put down, since SetDown does nothing on an ungrouped button.
    buttons[4]->SetGroupIndex(1);
    buttons[4]->SetDown(true);
    buttons[5]->SetEnabled(false);
    buttons[6]->SetColor(RGB(0x9C, 0xC8, 0xF0));
    buttons[7]->SetTextStyle(tsShadow);

    auto* ok = New<TRzBitBtn>(form);
    ok->SetParent(upper);
    ok->SetBounds(376, 16, 75, 25);
    ok->SetKind(bkOK);
    auto* okOff = New<TRzBitBtn>(form);
    okOff->SetParent(upper);
    okOff->SetBounds(376, 52, 75, 25);
    okOff->SetKind(bkOK);
    okOff->SetLayout(blGlyphRight);
    okOff->SetEnabled(false);

    // Tool buttons: flat idle, flat hot, classic, gradient drop-down (as the slide editor's Save).
    std::vector<TRzToolButton*> tools;
    for (int i = 0; i < 4; ++i) {
        auto* tool = New<TRzToolButton>(form);
        tool->SetParent(upper);
        tool->SetBounds(470 + i * 50, 16, 25, 25);
        tool->SetCaption(u"T");
        tool->SetShowCaption(true);
        tools.push_back(tool);
    }
    tools[1]->Perform(CM_MOUSEENTER, 0, 0);
    tools[2]->SetVisualStyle(vsClassic);
    tools[2]->SetFlat(false);
    auto* menu = New<TPopupMenu>(form);
    tools[3]->SetVisualStyle(vsGradient);
    tools[3]->SetToolStyle(tsDropDown);
    tools[3]->SetDropDownMenu(menu);
    tools[3]->SetCaption(u"Save");
    // Replaces the 25 x 25 bounds from the loop, to make room for the longer caption and the
    // drop-down part.
    tools[3]->SetBounds(620, 16, 60, 25);
    tools[3]->Perform(CM_MOUSEENTER, 0, 0);

    // Control buttons: the arrows, the drop-down and a pressed one.
    const TRzControlButtonStyle styles[] = {cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown};
    for (int i = 0; i < 5; ++i) {
        auto* control = New<TRzControlButton>(form);
        control->SetParent(upper);
        control->SetBounds(470 + i * 22, 56, 17, 21);
        control->SetStyle(styles[i]);
        if (i == 4)
            control->SetFlat(true);
    }

    // Check boxes: classic in its three states, hot-tracked, read-only, disabled, transparent over a gradient.
    std::vector<TRzCheckBox*> boxes;
    const char16_t* boxCaptions[] = {u"Mute", u"&Synchronise", u"Grayed", u"Fade in", u"Fade out", u"Negative"};
    for (int i = 0; i < 6; ++i) {
        auto* box = New<TRzCheckBox>(form);
        box->SetParent(upper);
        // Three to a row: box 4 is in column 1 of row 1, at x 136 and y 120.
        box->SetBounds(16 + (i % 3) * 120, 96 + (i / 3) * 24, 110, 17);
        box->SetCaption(boxCaptions[i]);
        // The Space check further down depends on this: it expects the unchecked first box to go
        // grayed, not checked.
        box->SetAllowGrayed(true);
        boxes.push_back(box);
    }
    boxes[1]->SetState(cbChecked);
    boxes[2]->SetState(cbGrayed);
    for (int i = 3; i < 6; ++i) {
        boxes[i]->SetHotTrack(true);
        boxes[i]->SetFrameColor(clBlack);
    }
    boxes[4]->SetState(cbChecked);
    boxes[5]->SetEnabled(false);
    boxes[5]->SetState(cbChecked);

    // The gradient panel lies on the upper one and is the parent of a check box and a track bar,
    // both transparent. It changes colour from left to right, so a background filled with one
    // plain colour would stand out.
    auto* shade = New<TRzPanel>(form);
    shade->SetParent(upper);
    shade->SetBounds(376, 92, 360, 50);
    shade->SetBorderOuter(fsNone);
    shade->SetVisualStyle(vsGradient);
    shade->SetGradientColorStyle(gcsCustom);
    shade->SetGradientColorStart(RGB(0xF4, 0xF8, 0xFF));
    shade->SetGradientColorStop(RGB(0x9C, 0xB4, 0xD8));
    shade->SetGradientDirection(gdHorizontalEnd);
    auto* overShade = New<TRzCheckBox>(form);
    overShade->SetParent(shade);
    overShade->SetBounds(10, 16, 200, 17);
    overShade->SetCaption(u"Loop audio (transparent)");
    overShade->SetTransparent(true);
    overShade->SetHotTrack(true);
    overShade->SetState(cbChecked);

    // Track bars: pointer with ticks, box, the forms' flat XP pointer without ticks, vertical, over the gradient.
    std::vector<TRzTrackBar*> bars;
    for (int i = 0; i < 3; ++i) {
        auto* bar = New<TRzTrackBar>(form);
        bar->SetParent(upper);
        bar->SetBounds(16 + i * 220, 160, 200, 35);
        bars.push_back(bar);
    }
    bars[0]->SetPosition(30);
    bars[1]->SetThumbStyle(tsBox);
    // The Page Up check below starts from this value and expects 80.
    bars[1]->SetPosition(70);
    bars[2]->SetThumbStyle(tsXPPointer);
    bars[2]->SetShowTicks(false);
    bars[2]->SetTrackFrame(fsFlat);
    bars[2]->SetTrackOffset(10);
    bars[2]->SetTrackWidth(6);
    // With a range from -200 to 400, position 100 is the exact middle: 300 of 600 steps from the
    // start.
    bars[2]->SetMin(-200);
    bars[2]->SetMax(400);
    bars[2]->SetPosition(100);
    auto* vertical = New<TRzTrackBar>(form);
    vertical->SetParent(upper);
    vertical->SetBounds(690, 150, 35, 200);
    vertical->SetPosition(75);
    auto* clear = New<TRzTrackBar>(form);
    clear->SetParent(shade);
    clear->SetBounds(220, 8, 130, 35);
    clear->SetTransparent(true);
    clear->SetShowTicks(false);
    clear->SetTrackFrame(fsFlat);
    clear->SetPosition(40);

    const TColor frame = TColor(RGB(0x50, 0x78, 0xB4));

    Caption(form, lower, 16, 12, u"Edit (typed)");
    auto* edit = Place<TRzEdit>(form, lower, Bounds(16, 30, 180, 21));
    Frame(edit, frame);
    // This field shows its own background colour while it has the focus. The typing below moves
    // the focus on to other fields, so by the time of the grab it has to be back in its normal
    // colour.
    edit->SetFocusColor(TColor(RGB(0xFF, 0xFF, 0xD8)));
    Caption(form, lower, 216, 12, u"Hot-tracked, right-aligned");
    auto* hot = Place<TRzEdit>(form, lower, Bounds(216, 30, 180, 21));
    Frame(hot, frame);
    hot->SetFrameHotColor(clNavy);
    hot->SetFrameHotTrack(true);
    hot->SetAlignment(taRightJustify);
    hot->SetText(u"1234.50");
    Caption(form, lower, 416, 12, u"Read-only and disabled");
    auto* readOnly = Place<TRzEdit>(form, lower, Bounds(416, 30, 100, 21));
    Frame(readOnly, frame);
    readOnly->SetText(u"read only");
    readOnly->SetReadOnly(true);
    auto* disabled = Place<TRzEdit>(form, lower, Bounds(524, 30, 100, 21));
    Frame(disabled, frame);
    disabled->SetText(u"disabled");
    disabled->SetEnabled(false);

    Caption(form, lower, 16, 66, u"Memo");
    auto* memo = Place<TRzMemo>(form, lower, Bounds(16, 84, 288, 90));
    Frame(memo, frame);
    memo->SetScrollBars(ssVertical);
    memo->Lines()->SetText(u"Missing media:\r\nholiday/beach.jpg\r\nholiday/sunset.jpg");
    Caption(form, lower, 320, 66, u"Rich edit");
    auto* rich = Place<TRzRichEdit>(form, lower, Bounds(320, 84, 304, 90));
    Frame(rich, frame);
    rich->SetColor(TColor(RGB(0xFF, 0xFF, 0xFF)));
    rich->Lines()->SetText(u"Output successfully!\r\nThe movie is in the output folder.");

    Caption(form, lower, 16, 190, u"Drop-down list (typed \"ba\")");
    auto* list = Place<TRzComboBox>(form, lower, Bounds(16, 208, 180, 21));
    Caption(form, lower, 216, 190, u"Editable, completing");
    auto* editable = Place<TRzComboBox>(form, lower, Bounds(216, 208, 180, 21));
    Caption(form, lower, 416, 190, u"Flat button, hot");
    auto* flat = Place<TRzComboBox>(form, lower, Bounds(416, 208, 100, 21));
    Caption(form, lower, 524, 190, u"Read-only");
    auto* lockedCombo = Place<TRzComboBox>(form, lower, Bounds(524, 208, 100, 21));
    // All four lists hold the same five items in the same order, and the indexes used later rest
    // on it: 0 is Apple, 2 Banana and 4 Cherry.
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

    Caption(form, lower, 16, 244, u"Spin edit (typed 42, then Up)");
    auto* spin = Place<TRzSpinEdit>(form, lower, Bounds(16, 262, 80, 21));
    Frame(spin, frame);
    spin->SetAllowKeyEdit(true);
    Caption(form, lower, 216, 244, u"Flat buttons, decimals");
    auto* flatSpin = Place<TRzSpinEdit>(form, lower, Bounds(216, 262, 80, 21));
    Frame(flatSpin, frame);
    flatSpin->SetFlatButtons(true);
    // Decimals have to be allowed before 12.5 is set as the value.
    flatSpin->SetIntegersOnly(false);
    flatSpin->SetDecimals(2);
    flatSpin->SetValue(12.5);
    Caption(form, lower, 416, 244, u"Read-only spin edit");
    auto* lockedSpin = Place<TRzSpinEdit>(form, lower, Bounds(416, 262, 80, 21));
    Frame(lockedSpin, frame);
    lockedSpin->SetValue(7);
    lockedSpin->SetReadOnly(true);

    Caption(form, lower, 16, 296, u"Button edit (typed, F4)");
    auto* path = Place<TRzButtonEdit>(form, lower, Bounds(16, 314, 180, 21));
    Frame(path, frame);
    path->SetButtonKind(TButtonKind::bkFolder);
    path->SetFlatButtons(true);
    path->SetFlatButtonColor(clWhite);
    // Captured by reference in the handler. It lives until the end of the test, after the form and
    // its controls are freed.
    int browsed = 0;
    path->OnButtonClick = [&browsed](TObject*) { ++browsed; };
    Caption(form, lower, 216, 296, u"Both buttons");
    auto* both = Place<TRzButtonEdit>(form, lower, Bounds(216, 314, 180, 21));
    Frame(both, frame);
    both->SetAltBtnVisible(true);
    both->SetAltBtnKind(TButtonKind::bkDropDown);
    both->SetText(u"two buttons");
    Caption(form, lower, 416, 296, u"Read-only, button kept");
    auto* lockedPath = Place<TRzButtonEdit>(form, lower, Bounds(416, 314, 180, 21));
    Frame(lockedPath, frame);
    lockedPath->SetButtonKind(TButtonKind::bkFolder);
    // A read-only button edit can hide its buttons; this keeps the folder button in view, as the
    // caption above the field says.
    lockedPath->SetHideButtonsOnReadOnly(false);
    lockedPath->SetText(u"/home/me/Videos");
    lockedPath->SetReadOnly(true);

    // Everything above is set before the form is first shown. The input comes after the wait, as
    // the focus can only go to a window that is shown.
    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));

    // Keys to the focused windows: Space on a check box, Page Up on a bar.
    boxes[0]->SetFocus();
    testkit::Pump();
    // Space needs both messages: the key-down presses the box and the key-up ends the press.
    SendMessageW(boxes[0]->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(boxes[0]->Handle(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(boxes[0]->State(), cbGrayed) << "AllowGrayed: unchecked goes grayed";
    bars[1]->SetFocus();
    // VK_PRIOR is Page Up. It raises the value by one page of 10, from 70 to 80.
    SendMessageW(bars[1]->Handle(), WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(bars[1]->Position(), 80);
    testkit::Pump();

    testkit::Pump();

    edit->SetFocus();
    // The typing is addressed to the form and lands in the control that has the focus, so a
    // SetFocus comes before each TypeText.
    testkit::TypeText(form->Handle(), u"Summer 2026");
    EXPECT_EQ(edit->Text(), u"Summer 2026");
    list->SetFocus();
    // The two letters have to be searched for together. Taken alone, the "a" would lead to Apple
    // instead of Banana.
    testkit::TypeText(form->Handle(), u"ba");
    EXPECT_EQ(list->ItemIndex(), 2);
    spin->SetFocus();
    // Selects the old value so that the typed digits replace it rather than being added to it.
    spin->SelectAll();
    testkit::TypeText(form->Handle(), u"42");
    EXPECT_EQ(spin->Text(), u"42");
    SendMessageW(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin->Value(), 43);
    editable->SetFocus();
    // "apr" is the shortest start that tells Apricot from Apple. Three of the seven letters are
    // typed, so the four filled in remain selected.
    testkit::TypeText(form->Handle(), u"apr");
    EXPECT_EQ(editable->Text(), u"Apricot");
    EXPECT_EQ(editable->SelLength(), 4) << "the rest of the item is selected";
    path->SetFocus();
    testkit::TypeText(form->Handle(), u"Holiday 2026");
    EXPECT_EQ(path->Text(), u"Holiday 2026");
    SendMessageW(path->Handle(), WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(browsed, 1);
    // Read-only keeps the user from changing the value, not the program. The new value comes after
    // the first paint, so the comparison below also shows that the field was painted again.
    lockedSpin->SetValue(8);
    flat->Perform(CM_MOUSEENTER, 0, 0);
    // Lets the repaints caused by the last changes reach the screen before the grab, which would
    // otherwise still show the old state.
    testkit::Pump();

    const testkit::ScreenGrab grab = testkit::GrabScreen("widgets-2.png");
    ASSERT_GT(grab.width, 0);
    // Both points are bare panel: the vertical bar ends at y 350, above the second one. Children
    // cover the panel on the screen, so a probe under one would not match.
    testkit::ExpectShownAsDrawn(grab, upper->Handle(), {{5, 5}, {700, 380}});
    // The same four probes fit all eight buttons, since they share one size: the outer corner, the
    // ring inside it, the middle near the caption, and the lower right corner just inside the
    // edge.
    for (TRzButton* button : buttons)
        testkit::ExpectShownAsDrawn(grab, button->Handle(), {{0, 0}, {1, 1}, {37, 12}, {73, 23}});
    testkit::ExpectShownAsDrawn(grab, ok->Handle(), {{10, 12}, {1, 1}});
    for (TRzCheckBox* box : boxes)
        testkit::ExpectShownAsDrawn(grab, box->Handle(), {{0, 2}, {6, 8}, {12, 14}, {40, 8}});
    // The second probe follows the thumb through ThumbRect, because each bar stands at a different
    // position and one has moved by Page Up.
    for (TRzTrackBar* bar : bars)
        testkit::ExpectShownAsDrawn(grab, bar->Handle(), {{100, 24}, {bar->ThumbRect().Left + 5, 22}});
    testkit::ExpectShownAsDrawn(grab, overShade->Handle(), {{6, 8}, {100, 3}});
    testkit::ExpectShownAsDrawn(grab, clear->Handle(), {{2, 2}, {60, 12}});

    // These two points lie outside the fields, which end at x 624 and y 335, so the panel's own
    // blue is compared.
    testkit::ExpectShownAsDrawn(grab, lower->Handle(), {{5, 5}, {630, 350}});
    testkit::ExpectShownAsDrawn(grab, list->Handle(), {{0, 0}, {170, 10}, {40, 10}});
    testkit::ExpectShownAsDrawn(grab, edit->Handle(), {{0, 0}, {30, 8}});
    testkit::ExpectShownAsDrawn(grab, spin->Handle(), {{2, 2}, {30, 8}});
    testkit::ExpectShownAsDrawn(grab, lockedSpin->Handle(), {{40, 8}, {60, 8}, {70, 8}});
    // Text that came after the first paint: the completed item, the typed path, the read-only value.
    ExpectAllShownAsDrawn(grab, FirstChild(editable->Handle()));
    ExpectAllShownAsDrawn(grab, path->Handle(), path->ClientRect());
    ExpectAllShownAsDrawn(grab, lockedSpin->Handle());
    // Inside a framed edit: the buttons start where its client area starts.
    ExpectAllShownAsDrawn(grab, both->ButtonOf(2)->Parent()->Handle());
    // Comes last, as the checks above still read from the windows of the form's controls.
    FreeAndNil(form);
}

} // namespace
