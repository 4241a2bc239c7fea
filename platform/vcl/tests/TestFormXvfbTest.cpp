// A real form on an X display: panels aligned top and client, labels, a custom control showing its parent
// through, an edit and a memo, a combo box with its list open, a popup menu, and a modal dialog over the
// form. The screen grab is kept as build/screenshots/vcl-test-form.png for a person to look at, and equals
// the surfaces at the probe points.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomComboBox.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TCustomMemo.h>
#include <platform/vcl/TCustomPanel.h>
#include <platform/vcl/TPopupMenu.h>

#include <QApplication>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Once it shows, opens what goes over it (Open, from inside its own modal loop), grabs the screen (Grab, from
// inside the popup menu's loop), then closes.
class TGrabbingDialog : public TForm {
public:
    using TForm::TForm;
    static constexpr UINT kOpen = WM_USER + 1;
    static constexpr UINT kGrab = WM_USER + 2;
    std::function<void()> Open;
    std::function<void()> Grab;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == kOpen) {
            Open();
            SetModalResult(mrOk);
            return;
        }
        if (Message.Msg == kGrab) {
            Grab();
            return;
        }
        TForm::Dispatch(Message);
    }
};

class TStageTile : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg != WM_ERASEBKGND) {
            TCustomControl::Dispatch(Message);
            return;
        }
        Message.Result = EraseWithParentPicture(reinterpret_cast<HDC>(Message.WParam)) ? 1 : 0;
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clYellow);
        Canvas()->FrameRect(ClientRect());
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->TextOut(6, 6, u"Tile");
    }
};

TEST(TestForm, ScreenShowsTheFormAndItsModalDialogAsDrawn)
{
    testkit::EnsureGuiApplication();
    auto* form = New<TForm>(nullptr);
    TPanel* stage = nullptr;
    TStageTile* tile = nullptr;
    TComboBox* combo = nullptr;
    TEdit* title = nullptr;
    TMemo* notes = nullptr;
    LoadComponents(form, [&] {
        form->SetBorderStyle(bsNone);
        form->SetBounds(40, 30, 480, 320);
        auto* top = new TPanel(form);
        top->SetParent(form);
        top->SetHeight(36);
        top->SetAlign(alTop);
        top->SetCaption(u"Slideshow");
        auto* bottom = new TPanel(form);
        bottom->SetParent(form);
        bottom->SetHeight(30);
        bottom->SetAlign(alBottom);
        bottom->SetBevelOuter(bvLowered);
        for (int i = 0; i < 3; ++i) {
            auto* label = new TLabel(form);
            label->SetParent(bottom);
            label->SetLeft(10 + i * 120);
            label->SetTop(8);
            label->SetCaption(i == 0 ? u"&Photos: 12" : i == 1 ? u"Length: 1:30" : u"Ready");
        }
        stage = new TPanel(form);
        stage->SetParent(form);
        stage->SetAlign(alClient);
        stage->SetColor(clTeal);
        stage->SetBevelOuter(bvNone);
        tile = new TStageTile(form);
        tile->SetParent(stage);
        tile->SetBounds(20, 20, 90, 70);
        combo = new TComboBox(form);
        combo->SetParent(stage);
        combo->SetStyle(csDropDownList);
        combo->SetBounds(20, 110, 100, 21);
        combo->SetDropDownCount(4);
        for (const char16_t* item : {u"Fade", u"Wipe", u"Zoom", u"Slide", u"Spin", u"Blur"})
            combo->Items()->Add(item);
        combo->SetItemIndex(1);
        title = new TEdit(form);
        title->SetParent(stage);
        title->SetBounds(130, 8, 180, 22);
        title->SetText(u"Holiday 2026");
        notes = new TMemo(form);
        notes->SetParent(stage);
        notes->SetBounds(340, 8, 130, 120);
        notes->SetScrollBars(ssVertical);
        notes->SetColor(clInfoBk);
        notes->Lines()->Add(u"Day one: the coast");
        notes->Lines()->Add(u"Day two: the hills, a long walk up to the old tower");
    });
    auto* menu = New<TPopupMenu>(form);
    for (const char16_t* caption : {u"&Add photos", u"&Rotate", u"&Delete", u"-", u"&Properties"}) {
        auto* item = New<TMenuItem>(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    menu->Items()->Items(1)->SetChecked(true);
    menu->Items()->Items(2)->SetEnabled(false);
    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));

    auto* dialog = New<TGrabbingDialog>(form);
    dialog->SetBorderStyle(bsNone);
    dialog->SetBounds(0, 0, 220, 110);
    dialog->SetPosition(poOwnerFormCenter);
    auto* message = New<TLabel>(dialog);
    message->SetParent(dialog);
    message->SetBounds(16, 16, 180, 20);
    message->SetCaption(u"Save the slideshow?");
    auto* frame = New<TPanel>(dialog);
    frame->SetParent(dialog);
    frame->SetBounds(120, 60, 80, 30);
    frame->SetCaption(u"OK");
    // The list and the menu open over the form and beside the dialog, once the dialog has the focus.
    const POINT menu_at{400, 205};
    dialog->OnShow = [&](TObject*) { PostMessageW(dialog->Handle(), TGrabbingDialog::kOpen, 0, 0); };
    dialog->Open = [&] {
        ASSERT_TRUE(testkit::WaitUntilShown(dialog->Handle()));
        combo->SetDroppedDown(true);
        PostMessageW(dialog->Handle(), TGrabbingDialog::kGrab, 0, 0);
        menu->Popup(menu_at.x, menu_at.y);
    };
    dialog->Grab = [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "the menu shows";
        const RECT list_place = [&] {
            RECT place{};
            SendMessageW(combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&place));
            return place;
        }();
        const HWND list = WindowFromPoint(POINT{list_place.left + 5, list_place.top + 5});
        ASSERT_TRUE(combo->DroppedDown());
        ASSERT_TRUE(testkit::WaitUntilShown(list));
        testkit::Pump();
        // The menu is Qt's own window: the screen shows it once Qt has painted it and the X server has taken the
        // picture, which a loaded machine delays past the pump.
        const auto menuShows = [&](const testkit::ScreenGrab& shown) {
            return shown.width > 0 && (shown.at(menu_at.x + 5, menu_at.y + 5) & 0xFFFFFF) != 0x008080u;
        };
        testkit::ScreenGrab grab = testkit::GrabScreen("vcl-test-form.png");
        for (int waited_ms = 0; !menuShows(grab) && waited_ms < 5000; waited_ms += 20) {
            QThread::msleep(20);
            testkit::Pump();
            grab = testkit::GrabScreen("vcl-test-form.png");
        }
        popup->close();
        ASSERT_GT(grab.width, 0);
        testkit::ExpectShownAsDrawn(grab, form->Handle(), {{5, 5}, {200, 18}, {470, 310}, {2, 300}});
        testkit::ExpectShownAsDrawn(grab, stage->Handle(), {{5, 5}, {300, 200}});
        testkit::ExpectShownAsDrawn(grab, tile->Handle(), {{0, 0}, {2, 40}, {45, 30}});
        testkit::ExpectShownAsDrawn(grab, title->Handle(), {{1, 1}, {10, 8}, {170, 15}});
        testkit::ExpectShownAsDrawn(grab, notes->Handle(), {{1, 1}, {20, 6}, {60, 40}});
        testkit::ExpectShownAsDrawn(grab, dialog->Handle(), {{2, 2}, {30, 22}, {150, 70}});
        testkit::ExpectShownAsDrawn(grab, combo->Handle(), {{1, 1}, {10, 10}, {90, 10}});
        EXPECT_EQ(list_place.bottom - list_place.top, 4 * combo->ItemHeight() + 2) << "DropDownCount rows";
        testkit::ExpectShownAsDrawn(grab, list,
                                    {{0, 0}, {10, combo->ItemHeight() / 2}, {10, combo->ItemHeight() * 3 / 2}});
        // The menu is the desktop's, not ours: it shows where the stage would.
        const QRect menu_place = popup->geometry();
        EXPECT_EQ(menu_place.topLeft(), QPoint(menu_at.x, menu_at.y));
        EXPECT_NE(grab.at(menu_at.x + 5, menu_at.y + 5) & 0xFFFFFF, 0x008080u) << "not the stage's teal";
        EXPECT_EQ(dialog->Left(), 40 + (480 - 220) / 2) << "centred on its owner";
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    form->Free();
}

} // namespace
