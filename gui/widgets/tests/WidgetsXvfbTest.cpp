// Every widget of the library in its states on a real window over a gradient panel. The screen grab is kept
// as build/screenshots/widgets-1.png for a person to look at, and equals the surfaces at the probe points.
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzLine.h>
#include <gui/widgets/TRzPanelDockManager.h>
#include <gui/widgets/TRzURLLabel.h>

#include "ScreenForm.h"
#include <platform/gdi/Paint.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>

#include <gtest/gtest.h>

namespace {

// A button face: olive around a rounded plate of `plate` with a darker rim.
std::unique_ptr<TBitmap> Face(TColor plate, TColor rim)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(66, 28);
    TCanvas* canvas = bitmap->Canvas();
    // The olive goes down first over the whole 66 by 28 bitmap. The plate drawn next leaves a
    // small triangle uncovered in each corner, and those triangles stay olive.
    canvas->Brush()->SetColor(clOlive);
    canvas->FillRect(Rect(0, 0, 66, 28));
    canvas->Brush()->SetColor(plate);
    canvas->Pen()->SetColor(rim);
    // The corners are cut between points three pixels along each edge, such as (0, 3) and (3, 0).
    // The outline passes through column 65 and row 27, the last ones of the bitmap, so a different
    // bitmap size needs these points changed too.
    canvas->Polygon({{3, 0}, {62, 0}, {65, 3}, {65, 24}, {62, 27}, {3, 27}, {0, 24}, {0, 3}});
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clWhite);
    // Pen and brush share one colour here, so the arrow has no rim. Its tip is at (18, 14), which
    // leaves the plate to the right of it in plain `plate` colour.
    canvas->Polygon({{10, 9}, {18, 14}, {10, 19}});
    return bitmap;
}

// Children are built and put into their states before the form is shown, so no input has to be
// simulated between showing and grabbing. The widgets take the form as owner and the panel or a
// group box as parent. The raw pointers kept here own nothing and end with form->Free().
TEST(WidgetsOnScreen, EveryWidgetInItsStates)
{
    testkit::EnsureGuiApplication();
    auto [form, back] = MakeScreenForm(800, 520);
    back->SetVisualStyle(vsGradient);
    back->SetGradientColorStyle(gcsCustom);
    back->SetGradientColorStart(RGB(0xF4, 0xF8, 0xFF));
    back->SetGradientColorStop(RGB(0x9C, 0xB4, 0xD8));
    back->SetGradientDirection(gdVerticalEnd);

    // Panels.
    const TFrameStyleEx panelStyles[] = {fsFlatRounded, fsFlat, fsRaised, fsLowered, fsGroove, fsStatus};
    // Six columns, 126 apart and 116 wide, leave gaps of 10. The last starts at 16 + 5 * 126 = 646
    // and ends at 762, inside the 800 of the form. The group boxes and labels below use the same
    // columns.
    for (int i = 0; i < 6; ++i) {
        auto* panel = New<TRzPanel>(form);
        panel->SetParent(back);
        panel->SetBounds(16 + i * 126, 12, 116, 60);
        panel->SetBorderOuter(panelStyles[i]);
        panel->SetColor(RGB(0xEE, 0xF2, 0xF8));
        // The caption is chosen by index, so this chain has to keep the order of panelStyles.
        panel->SetCaption(i == 0   ? u"Rounded"
                          : i == 1 ? u"Flat"
                          : i == 2 ? u"Raised"
                          : i == 3 ? u"Lowered"
                          : i == 4 ? u"Groove"
                                   : u"Status");
        // The last two panels show a second trait besides their border: the groove one is
        // disabled, and the status one has a grid and an inner border set in by 3.
        if (i == 4)
            panel->SetEnabled(false);
        if (i == 5) {
            panel->SetShowGrid(true);
            panel->SetBorderWidth(3);
            panel->SetBorderInner(fsFlat);
        }
    }

    // Group boxes in the six looks.
    const TRzGroupBoxStyle groupStyles[] = {gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline};
    // Runs parallel to groupStyles: entry i names the style at i, and entry 1 is the one the loop
    // treats separately.
    const char16_t* groupNames[] = {u"Standard", u"Custom", u"Top line", u"Flat", u"Banner", u"Underline"};
    for (int i = 0; i < 6; ++i) {
        auto* box = New<TRzGroupBox>(form);
        box->SetParent(back);
        box->SetBounds(16 + i * 126, 84, 116, 76);
        box->SetGroupStyle(groupStyles[i]);
        box->SetCaption(groupNames[i]);
        // Box 1 is the opaque one, as it paints a gradient and a rounded frame of its own. The
        // others let the panel's gradient through.
        box->SetTransparent(i != 1);
        if (i == 1) {
            box->SetBorderOuter(fsFlatRounded);
            box->SetVisualStyle(vsGradient);
        }
        auto* inside = New<TRzLabel>(form);
        // The box is the parent, so the bounds below count from the corner of the box and not from
        // the panel.
        inside->SetParent(box);
        inside->SetBounds(12, 40, 90, 16);
        inside->SetTransparent(true);
        inside->SetCaption(u"inside");
    }

    // Labels.
    struct LabelLook {
        const char16_t* caption;
        TTextStyle style;
        bool enabled;
        TFrameStyleEx border;
    };
    // The loop below singles out row 5 by its index and makes it opaque with a window-coloured
    // background. A row inserted before it would move that treatment to another label.
    const LabelLook looks[] = {
        {u"Transparent label", tsNormal, true, fsNone}, {u"Raised text", tsRaised, true, fsNone},
        {u"Recessed text", tsRecessed, true, fsNone},   {u"Shadowed text", tsShadow, true, fsNone},
        {u"Disabled label", tsNormal, false, fsNone},   {u"Flat bordered", tsNormal, true, fsFlat},
    };
    for (int i = 0; i < 6; ++i) {
        auto* label = New<TRzLabel>(form);
        label->SetParent(back);
        // These labels get a position but no size, unlike the turned and curved ones below, which
        // switch autosizing off and take fixed bounds.
        label->SetLeft(16 + i * 126);
        label->SetTop(176);
        label->SetTransparent(i != 5);
        label->SetCaption(looks[i].caption);
        label->SetTextStyle(looks[i].style);
        label->SetEnabled(looks[i].enabled);
        label->SetBorderOuter(looks[i].border);
        label->Font()->SetSize(10);
        if (i == 5)
            label->SetColor(clWindow);
    }
    auto* turned = New<TRzLabel>(form);
    turned->SetParent(back);
    turned->SetAutoSize(false);
    turned->SetBounds(16, 206, 40, 110);
    turned->SetTransparent(true);
    turned->SetCaption(u"Rotated 90");
    turned->SetAngle(90);
    auto* curved = New<TRzLabel>(form);
    curved->SetParent(back);
    curved->SetAutoSize(false);
    curved->SetBounds(64, 206, 140, 110);
    curved->SetTransparent(true);
    curved->SetCaption(u"Curved caption");
    curved->SetRotation(roCurve);
    curved->SetAngle(300);
    curved->Font()->SetColor(clNavy);
    auto* link = New<TRzURLLabel>(form);
    link->SetParent(back);
    link->SetBounds(212, 210, 120, 16);
    link->SetTransparent(true);
    link->SetCaption(u"example.org");
    auto* visited = New<TRzURLLabel>(form);
    visited->SetParent(back);
    visited->SetBounds(212, 232, 120, 16);
    visited->SetTransparent(true);
    visited->SetCaption(u"visited link");
    // The visited look is set directly, so no link has to be opened for it.
    visited->SetVisited(true);

    // Lines.
    auto* line = New<TRzLine>(form);
    line->SetParent(back);
    line->SetBounds(212, 256, 160, 60);
    line->SetShowArrows(saBoth);
    line->SetLineWidth(2);
    line->SetLineColor(clMaroon);
    auto* rising = New<TRzLine>(form);
    rising->SetParent(back);
    rising->SetBounds(380, 256, 100, 60);
    rising->SetLineSlope(lsUp);
    rising->SetShowArrows(saEnd);

    // Bitmap buttons: up, hot, down, stay-down, disabled (embossed from Up), with a caption, with a border.
    auto up = Face(RGB(0x3C, 0x78, 0xC8), RGB(0x1E, 0x3C, 0x64));
    auto hot = Face(RGB(0x50, 0x96, 0xF0), RGB(0x1E, 0x3C, 0x64));
    auto down = Face(RGB(0x28, 0x50, 0x8C), RGB(0x14, 0x28, 0x46));
    std::vector<TRzBmpButton*> buttons;
    for (int i = 0; i < 5; ++i) {
        auto* button = New<TRzBmpButton>(form);
        button->SetParent(back);
        button->SetLeft(500 + (i % 2) * 80);
        // Two columns and three rows: button 3 lands at 500 + 80 = 580 and 206 + 38 = 244. Button
        // 4 gets new bounds further down.
        button->SetTop(206 + (i / 2) * 38);
        // Button 4 is left without pictures, since it shows a caption and a drawn border instead.
        if (i < 4) {
            button->Bitmaps()->SetUp(up.get());
            button->Bitmaps()->SetHot(hot.get());
            button->Bitmaps()->SetDown(down.get());
        }
        button->SetShowFocus(false);
        buttons.push_back(button);
    }
    // The enter message is sent straight to the button, which gives the hot state without
    // depending on where the real pointer is.
    buttons[1]->Perform(CM_MOUSEENTER, 0, 0);
    buttons[2]->SetGroupIndex(1);
    buttons[2]->SetDown(true);
    buttons[3]->SetEnabled(false);
    buttons[4]->SetButtonSize(bszNeither);
    buttons[4]->SetButtonBorder(bbButton);
    buttons[4]->SetBounds(580, 282, 120, 30);
    buttons[4]->SetCaption(u"&Caption");
    auto* patterned = New<TRzBmpButton>(form);
    patterned->SetParent(back);
    patterned->SetButtonSize(bszNeither);
    patterned->SetButtonBorder(bbButton);
    patterned->SetBounds(710, 206, 70, 30);
    patterned->SetCaption(u"Stays");
    // This button and buttons[2] have different group indexes, 1 and 2, so they do not share a
    // group and both can be shown down at once.
    patterned->SetGroupIndex(2);
    patterned->SetDown(true);

    // Progress bars: the forms' look, LED, gradient, a vertical one.
    struct Bar {
        TBarStyle style;
        int percent;
        TRect bounds;
    };
    // The rows cover a full bar (100) and a value past the full scale (150). The last one is
    // upright through its bounds alone, 24 wide and 120 high.
    const Bar bars[] = {
        {bsTraditional, 45, Bounds(16, 330, 200, 24)}, {bsLED, 60, Bounds(232, 330, 200, 24)},
        {bsGradient, 75, Bounds(448, 330, 200, 24)},   {bsTraditional, 100, Bounds(16, 366, 200, 24)},
        {bsLED, 150, Bounds(232, 366, 200, 24)},       {bsLED, 35, Bounds(664, 330, 24, 120)},
    };
    for (const Bar& b : bars) {
        auto* bar = New<TRzProgressBar>(form);
        bar->SetParent(back);
        bar->SetBoundsRect(b.bounds);
        bar->SetBarStyle(b.style);
        bar->SetPercent(WORD(b.percent));
        // Rows are recognised by address, which works because the loop binds `b` by reference.
        // With a copy, neither comparison would ever be true. Rows 0 and 3 are the two traditional
        // bars.
        if (&b == &bars[0] || &b == &bars[3]) {
            bar->SetBorderOuter(fsFlat);
            bar->SetFlatColor(clBlack);
            bar->SetBackColor(TColor(3221005));
            bar->SetBarColor(TColor(4612180));
        }
    }

    form->Show();
    // The grab reads the real screen, so the window has to be up first, and the pump lets
    // outstanding paint messages run before the picture is taken.
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    testkit::Pump();
    const testkit::ScreenGrab grab = testkit::GrabScreen("widgets-1.png");
    ASSERT_GT(grab.width, 0);
    // Points count from the corner of the window that is passed. (100, 340), for one, lies in the
    // first progress bar, which spans 16 to 216 across and 330 to 354 down.
    testkit::ExpectShownAsDrawn(grab, back->Handle(), {{5, 5}, {790, 500}, {300, 180}, {100, 340}});
    // (0, 0) is a cut corner of the face and (30, 14) is on the plate, right of the arrow, so both
    // the surround and the picture are compared.
    testkit::ExpectShownAsDrawn(grab, buttons[0]->Handle(), {{0, 0}, {30, 14}});
    form->Free();
}

// Two dock sites with a docked client each: bands along the top of a free site and down the left of one
// aligned to the bottom; the first client has the focus. Kept as build/screenshots/widgets-dock.png.
TEST(WidgetsOnScreen, DockedClientsShowTheirCaptionBands)
{
    testkit::EnsureGuiApplication();
    auto [form, back] = MakeScreenForm(420, 260);
    back->SetColor(RGB(0xE4, 0xEA, 0xF4));
    std::vector<TRzPanel*> clients;
    for (const TAlign align : {alNone, alBottom}) {
        auto* site = New<TRzPanel>(form);
        site->SetParent(back);
        site->SetBounds(16, 16, 200, 120);
        // The bounds hold for the unaligned site. The one aligned to the bottom keeps the height
        // of 120 and takes its place and width from the panel.
        site->SetAlign(align);
        site->SetBorderOuter(fsFlat);
        site->SetDockSite(true);
        auto* client = New<TRzPanel>(form);
        client->SetBorderOuter(fsNone);
        client->SetColor(clWhite);
        client->SetCaption(align == alNone ? u"Clip tools" : u"Timeline");
        // No SetParent call is made for the client: docking gives it the site as parent, which the
        // Parent() calls below rely on.
        site->DockManager()->InsertControl(client);
        clients.push_back(client);
    }
    // Showing comes before SetFocus because a window that is not visible cannot take the focus.
    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    // A click would move the focus and repaint the site through its dock manager's hook.
    clients[0]->SetFocus();
    clients[0]->Parent()->Perform(WM_MOUSEACTIVATE, 0, 0);
    testkit::Pump();
    const testkit::ScreenGrab grab = testkit::GrabScreen("widgets-dock.png");
    ASSERT_GT(grab.width, 0);
    // The probes sit where each band is expected: near the top edge of the first site (y 6 and 4),
    // and near the left edge of the second (x 6).
    testkit::ExpectShownAsDrawn(grab, clients[0]->Parent()->Handle(), {{40, 6}, {150, 4}});
    testkit::ExpectShownAsDrawn(grab, clients[1]->Parent()->Handle(), {{6, 40}, {6, 100}});
    form->Free();
}

} // namespace
