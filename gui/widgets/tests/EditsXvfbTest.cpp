// The edits and combo boxes on a real window, text typed into them with key events as a user types. The screen
// grab is kept as build/screenshots/widgets-2.png for a person to look at, and equals the surfaces at the probes
// (and all over the fields whose text comes after their first paint).
#include <gui/widgets/TRzCustomButtonEdit.h>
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
#include <platform/win32/Modules.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

namespace {

// The form is the owner and `parent` is the window the control sits in, so freeing the form at the
// end of the test also frees what was placed. The parent is set before the bounds, which are in
// its client coordinates.
template<typename T>
T* Place(TForm* form, TWinControl* parent, const TRect& bounds)
{
    auto* control = New<T>(form);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

// Callers put the label 18 pixels above its control, so its 16 pixels of height end just short of
// it. The fixed width of 200 lets neighbours overlap: a label at 416 reaches 616, past the one at
// 524, and being transparent neither hides the other.
void Caption(TForm* form, TWinControl* parent, int x, int y, const char16_t* text)
{
    auto* label = Place<TRzLabel>(form, parent, Bounds(x, y, 200, 16));
    label->SetTransparent(true);
    label->SetCaption(text);
}

// A template because it needs only these three setters, so edits, memos, combo boxes and spin
// edits can share one frame look.
template<typename T>
void Frame(T* control, TColor frame)
{
    control->SetFramingPreference(fpCustomFraming);
    control->SetFrameColor(frame);
    control->SetFrameVisible(true);
}

// The button edits' folder glyph: two 12 x 12 cells on olive, a yellow folder and its grey disabled twin.
void RegisterFolderGlyph()
{
    // A COLORREF keeps red in its low byte, while the glyph wants alpha, red, green, blue from the
    // top down: RGB(0xE8, 0xB8, 0x30) is 0x0030B8E8 and becomes 0xFFE8B830.
    const auto argb = [](COLORREF c) {
        return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    std::vector<uint32_t> glyph(24 * 12, argb(RGB(0x80, 0x80, 0)));
    for (int cell = 0; cell < 2; ++cell) {
        const uint32_t ink = argb(cell == 0 ? RGB(0xE8, 0xB8, 0x30) : RGB(0x80, 0x80, 0x80));
        const uint32_t rim = argb(cell == 0 ? RGB(0x90, 0x68, 0x10) : RGB(0x60, 0x60, 0x60));
        // Rows 2 to 10 and columns 1 to 10 of each cell get the folder, which leaves an olive
        // margin on all sides.
        for (int y = 2; y < 11; ++y) {
            for (int x = 1; x < 11; ++x) {
                // True for the part of row 2 to the right of the folder's tab, x from 5 to 10.
                // Those pixels stay olive, so only x from 1 to 4 stands up above the body.
                const bool tab = y == 2 && x > 4;
                const bool edge = y == 2 || y == 3 || y == 10 || x == 1 || x == 10;
                if (!tab)
                    glyph[size_t(y * 24 + cell * 12 + x)] = edge ? rim : ink;
            }
        }
    }
    RegisterProgramBitmap(GetModuleHandleW(nullptr), u"RZBTNEDT_FOLDER", 24, 12, glyph);
}

// Every pixel of `area` (client coordinates; all of the client area when empty) shows as the window drew it. A
// child window covers what its parent drew under it: leave children out of `area`.
void ExpectAllShownAsDrawn(const testkit::ScreenGrab& grab, HWND hwnd, TRect area = TRect())
{
    // The window's own surface is the reference; the grab is what actually reached the screen. A
    // failed assertion below leaves only this helper, and the calling test goes on.
    const auto surface = CopyWindowClientPixels(hwnd);
    ASSERT_TRUE(surface);
    if (area.IsEmpty())
        area = Rect(0, 0, surface->width, surface->height);
    // The surface counts from the client corner and the grab from the screen corner, so this
    // origin is added to each grab coordinate.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int differing = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            // The top byte is masked off on both sides, so only red, green and blue are compared.
            const uint32_t drawn = surface->pixels[size_t(y) * size_t(surface->width) + size_t(x)] & 0xFFFFFF;
            // Each mismatch adds 1, which gives one failure with a total instead of one message
            // per pixel.
            differing += (grab.at(origin.x + x, origin.y + y) & 0xFFFFFF) != drawn;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of " << area.Width() << " x " << area.Height() << " not shown as drawn";
}

HWND FirstChild(HWND parent)
{
    HWND child = nullptr;
    // The callback stores the first window it is given and returns FALSE to stop the enumeration
    // there. With no child at all it is not called and the result stays null.
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM found) -> BOOL {
            *reinterpret_cast<HWND*>(found) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&child));
    return child;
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
    // The items go in before the styles and indexes below, because an index needs its item: 4
    // picks Cherry and 0 picks Apple.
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
    // Needed for the typed 42 further down to reach the text.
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

    // Registered before a button edit is given the folder kind, so the bitmap is already there by
    // then.
    RegisterFolderGlyph();
    Caption(form, back, 16, 296, u"Button edit (typed, F4)");
    auto* path = Place<TRzButtonEdit>(form, back, Bounds(16, 314, 180, 21));
    Frame(path, frame);
    path->SetButtonKind(TButtonKind::bkFolder);
    path->SetFlatButtons(true);
    path->SetFlatButtonColor(clWhite);
    int browsed = 0;
    // The handler refers to the local counter, so it must not run after this test's body has
    // ended.
    path->OnButtonClick = [&browsed](TObject*) { ++browsed; };
    Caption(form, back, 216, 296, u"Both buttons");
    auto* both = Place<TRzButtonEdit>(form, back, Bounds(216, 314, 180, 21));
    Frame(both, frame);
    both->SetAltBtnVisible(true);
    both->SetAltBtnKind(TButtonKind::bkDropDown);
    both->SetText(u"two buttons");
    Caption(form, back, 416, 296, u"Read-only, button kept");
    auto* lockedPath = Place<TRzButtonEdit>(form, back, Bounds(416, 314, 180, 21));
    Frame(lockedPath, frame);
    lockedPath->SetButtonKind(TButtonKind::bkFolder);
    lockedPath->SetHideButtonsOnReadOnly(false);
    lockedPath->SetText(u"/home/me/Videos");
    lockedPath->SetReadOnly(true);

    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    // Lets the first paint happen before any typing, so the later texts have to replace pixels
    // already on the screen.
    testkit::Pump();

    // TypeText is given the form's handle each time; the focus set just before decides which field
    // receives the keys.
    edit->SetFocus();
    testkit::TypeText(form->Handle(), u"Summer 2026");
    EXPECT_EQ(edit->Text(), u"Summer 2026");
    list->SetFocus();
    testkit::TypeText(form->Handle(), u"ba");
    // The second key has to extend the search. If it started a new one, the "a" would look for
    // Apple instead of staying on Banana, index 2.
    EXPECT_EQ(list->ItemIndex(), 2);
    spin->SetFocus();
    // The whole text is selected so that 42 replaces the starting value instead of being inserted
    // next to it.
    spin->SelectAll();
    testkit::TypeText(form->Handle(), u"42");
    EXPECT_EQ(spin->Text(), u"42");
    // SendMessageW returns after the key has been handled, so the value can be checked at once: 42
    // plus one step is 43.
    SendMessageW(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin->Value(), 43);
    editable->SetFocus();
    testkit::TypeText(form->Handle(), u"apr");
    // The "a" and "ap" still fit Apple; only "apr" singles out Apricot. The text also takes the
    // item's capital letter. Of its seven letters three were typed, which leaves four selected.
    EXPECT_EQ(editable->Text(), u"Apricot");
    EXPECT_EQ(editable->SelLength(), 4) << "the rest of the item is selected";
    path->SetFocus();
    testkit::TypeText(form->Handle(), u"Holiday 2026");
    EXPECT_EQ(path->Text(), u"Holiday 2026");
    SendMessageW(path->Handle(), WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(browsed, 1);
    // Read-only stops the user, not the program: the value goes from 7 to 8 after the first paint,
    // and the whole field is compared below.
    lockedSpin->SetValue(8);
    // The hot look is asked for by message, so the test does not depend on where the mouse pointer
    // is.
    flat->Perform(CM_MOUSEENTER, 0, 0);
    // The repaints caused by the changes above must be finished before the grab, or it would show
    // older pixels than the surfaces hold.
    testkit::Pump();

    const testkit::ScreenGrab grab = testkit::GrabScreen("widgets-2.png");
    ASSERT_GT(grab.width, 0);
    // Both points are on bare panel: the captions start at y 12 and the last row of fields ends at
    // 335.
    testkit::ExpectShownAsDrawn(grab, back->Handle(), {{5, 5}, {630, 350}});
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
    form->Free();
}

} // namespace
