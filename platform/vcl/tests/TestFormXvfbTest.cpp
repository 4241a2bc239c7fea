// A real form on an X display: panels aligned top and client, labels, a custom control showing its parent
// through, and a modal dialog over the form. The screen grab is kept as build/screenshots/vcl-test-form.png
// for a person to look at, and equals the surfaces at the probe points.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TCustomPanel.h>

#include <gtest/gtest.h>

namespace {

// Grabs the screen once it shows, from inside its own modal loop, then closes.
class TGrabbingDialog : public TForm {
public:
    using TForm::TForm;
    static constexpr UINT kGrab = WM_USER + 1;
    std::function<void()> Grab;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == kGrab) {
            Grab();
            SetModalResult(mrOk);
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

void ExpectShownAsDrawn(const testkit::ScreenGrab& grab, HWND hwnd, std::initializer_list<POINT> probes)
{
    const auto surface = CopyWindowClientPixels(hwnd);
    ASSERT_TRUE(surface);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    for (const POINT& probe : probes) {
        SCOPED_TRACE(testing::Message() << "probe (" << probe.x << ", " << probe.y << ")");
        const uint32_t shown = grab.at(origin.x + probe.x, origin.y + probe.y) & 0xFFFFFF;
        const uint32_t drawn = surface->pixels[size_t(probe.y) * size_t(surface->width) + size_t(probe.x)] & 0xFFFFFF;
        EXPECT_EQ(shown, drawn);
    }
}

TEST(TestForm, ScreenShowsTheFormAndItsModalDialogAsDrawn)
{
    testkit::EnsureGuiApplication();
    auto* form = New<TForm>(nullptr);
    TPanel* stage = nullptr;
    TStageTile* tile = nullptr;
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
    });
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
    dialog->OnShow = [&](TObject*) { PostMessageW(dialog->Handle(), TGrabbingDialog::kGrab, 0, 0); };
    dialog->Grab = [&] {
        ASSERT_TRUE(testkit::WaitUntilShown(dialog->Handle()));
        testkit::Pump();
        const testkit::ScreenGrab grab = testkit::GrabScreen("vcl-test-form.png");
        ASSERT_GT(grab.width, 0);
        ExpectShownAsDrawn(grab, form->Handle(), {{5, 5}, {200, 18}, {470, 310}, {2, 300}});
        ExpectShownAsDrawn(grab, stage->Handle(), {{5, 5}, {300, 200}});
        ExpectShownAsDrawn(grab, tile->Handle(), {{0, 0}, {2, 40}, {45, 30}});
        ExpectShownAsDrawn(grab, dialog->Handle(), {{2, 2}, {30, 22}, {150, 70}});
        EXPECT_EQ(dialog->Left(), 40 + (480 - 220) / 2) << "centred on its owner";
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    form->Free();
}

} // namespace
