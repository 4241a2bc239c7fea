// The tab controls on a real window: multi-row strips on each edge, one with turned text, a page control whose
// single row scrolls, with its scroller, close and menu buttons, a colour picker, and a colour edit with its
// picker dropped down. The
// screen grab is kept as build/screenshots/widgets-3.png for a person to look at, and equals the surfaces at the
// probes.
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzColorPicker.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabCloseButton.h>
#include <gui/widgets/TRzTabMenuButton.h>
#include <gui/widgets/TRzTabScroller.h>

#include "ScreenForm.h"

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomForm.h>

#include <gtest/gtest.h>

namespace {

TRzCustomTabControl* Strip(TForm* form, TWinControl* parent, const TRect& bounds, TRzTabOrientation orientation,
                           TRzTabStyle style)
{
    auto* tabs = New<TRzCustomTabControl>(form);
    tabs->SetParent(parent);
    tabs->SetBoundsRect(bounds);
    tabs->SetTabOrientation(orientation);
    tabs->SetTabStyle(style);
    tabs->SetMultiLine(true);
    for (const char16_t* caption : {u"&General", u"Music", u"Effects", u"Text", u"Output", u"Disc", u"Burn"})
        tabs->AddTab(caption);
    tabs->SetTabIndex(4);
    return tabs;
}

TEST(WidgetsOnScreen, TabControlsOnEveryEdge)
{
    testkit::EnsureGuiApplication();
    auto [form, back] = MakeScreenForm(960, 420);
    back->SetColor(RGB(0xE8, 0xEE, 0xF6));
    auto* top = Strip(form, back, Bounds(10, 10, 300, 190), toTop, tsSingleSlant);
    auto* bottom = Strip(form, back, Bounds(330, 10, 300, 190), toBottom, tsRoundCorners);
    bottom->Tabs()->Items(1)->Enabled = false;
    auto* left = Strip(form, back, Bounds(10, 215, 300, 195), toLeft, tsCutCorner);
    left->SetTextOrientation(orVertical);
    auto* right = Strip(form, back, Bounds(330, 215, 300, 195), toRight, tsDoubleSlant);
    right->SetTextOrientation(orVertical);
    right->SetUseColoredTabs(true);
    right->Tabs()->Items(0)->Color = clWhite;
    right->Tabs()->Items(4)->Color = TColor(RGB(0xC0, 0xE0, 0xFF));
    auto* pages = New<TRzPageControl>(form);
    pages->SetParent(back);
    pages->SetBoundsRect(Bounds(650, 10, 300, 200));
    for (const char16_t* caption : {u"Slide", u"Text", u"Colours", u"Music", u"Effects", u"Output", u"Disc"}) {
        auto* page = New<TRzTabSheet>(form);
        page->SetCaption(caption);
        page->SetPageControl(pages);
    }
    pages->Pages(2)->SetColor(TColor(RGB(0xFF, 0xF4, 0xD8)));
    pages->SetActivePage(pages->Pages(2));
    pages->SetShowCloseButton(true);
    pages->SetShowMenuButton(true);
    auto* edit = New<TRzEdit>(form);
    edit->SetParent(pages->Pages(2));
    edit->SetBounds(12, 12, 150, 21);
    edit->SetText(u"On the active page");
    auto* picker = New<TRzColorPicker>(form);
    picker->SetParent(back);
    picker->SetLeft(650);
    picker->SetTop(220);
    picker->SetShowNoColor(true);
    picker->SetShowDefaultColor(true);
    picker->SetShowCustomColor(true);
    picker->SetSelectedColor(clRed);
    form->Show();
    // A window manager maps the form in its own time; the grab below is taken once it has.
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    testkit::Pump();

    auto* colour = New<TRzColorEdit>(form);
    colour->SetParent(back);
    colour->SetBounds(810, 220, 120, 21);
    colour->ShowNoColor = true;
    colour->ShowCustomColor = true;
    colour->SetSelectedColor(TColor(RGB(0x30, 0x90, 0x40)));
    testkit::Pump();

    // The screen is taken while the picker is open, then the popup is dismissed.
    testkit::ScreenGrab grab;
    Application->OnIdle = [&](TObject*, bool& done) {
        done = false;
        if (!colour->DropPanel() || grab.width > 0)
            return;
        testkit::Pump();
        grab = testkit::GrabScreen("widgets-3.png");
        colour->DropPanel()->Close();
    };
    colour->DropDown();
    Application->OnIdle = nullptr;
    ASSERT_GT(grab.width, 0);
    testkit::ExpectShownAsDrawn(grab, top->Handle(), {{5, 5}, {150, 150}});
    testkit::ExpectShownAsDrawn(grab, bottom->Handle(), {{150, 40}});
    testkit::ExpectShownAsDrawn(grab, left->Handle(), {{200, 100}});
    testkit::ExpectShownAsDrawn(grab, right->Handle(), {{100, 100}});
    testkit::ExpectShownAsDrawn(grab, pages->Pages(2)->Handle(), {{200, 100}});
    ASSERT_NE(pages->Scroller(), nullptr) << "seven tabs do not fit one row";
    for (TWinControl* button :
         {static_cast<TWinControl*>(pages->Scroller()), static_cast<TWinControl*>(pages->CloseButton()),
          static_cast<TWinControl*>(pages->MenuButton())}) {
        EXPECT_TRUE(button->Visible());
        testkit::ExpectShownAsDrawn(grab, button->Handle(), {{0, 0}, {button->Width() / 2, button->Height() / 2}});
    }
    form->Free();
}

} // namespace
