// The buttons, check boxes and track bars on a real window: each in its states, some moved by keys sent to
// their windows. The screen grab is kept as build/screenshots/widgets-2a.png for a person to look
// at, and equals the surfaces at the probe points.
#include <gui/widgets/TRzBitBtn.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzControlButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>

#include "ScreenForm.h"

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

namespace {

uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Stand-ins for the program's pictures until the resources land: a pointer thumb in the palette colours that
// the bar maps (face $C0C0C0, light $FFFFFF, shadow $808080, dark $000000), its mask, and a two-cell tick glyph.
void RegisterPictures()
{
    const HINSTANCE program = GetModuleHandleW(nullptr);
    auto thumb = [&](const String& name, int w, int h, bool vertical, COLORREF face) {
        // Horizontal: a body of w x (h - 5) over a point; vertical: the same turned to point right.
        auto inside = [&](int x, int y) {
            const int along = vertical ? x : y;
            const int across = vertical ? y : x;
            const int breadth = vertical ? h : w;
            const int body = (vertical ? w : h) - 5;
            if (along < body)
                return true;
            const int inset = along - body + 1;
            return across >= inset && across < breadth - inset;
        };
        std::vector<uint32_t> image(size_t(w * h), 0xFF000000u);
        std::vector<uint32_t> mask(size_t(w * h), 0xFFFFFFFFu);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!inside(x, y))
                    continue;
                const bool edgeLow = !inside(x + 1, y) || !inside(x, y + 1) || x == w - 1 || y == h - 1;
                const bool edgeHigh = x == 0 || y == 0;
                const COLORREF c = edgeHigh ? 0xFFFFFF : edgeLow ? 0x000000 : face;
                image[size_t(y * w + x)] = Argb(c);
                mask[size_t(y * w + x)] = 0xFF000000u;
            }
        }
        RegisterProgramBitmap(program, name, w, h, image);
        RegisterProgramBitmap(program, name + u"_MASK", w, h, mask);
    };
    for (const auto& [h, v] : {std::pair{u"RZTRKBAR_H_PTR", u"RZTRKBAR_V_PTR"},
                               {u"RZTRKBAR_H_BOX", u"RZTRKBAR_V_BOX"},
                               {u"RZTRKBAR_H_XPPTR", u"RZTRKBAR_V_XPPTR"}}) {
        for (const char16_t* suffix : {u"", u"_HOT", u"_DISABLED"}) {
            const COLORREF face = String(suffix) == u"_HOT"        ? 0xFF00FF
                                  : String(suffix) == u"_DISABLED" ? 0x808080
                                                                   : 0xC0C0C0;
            thumb(String(h) + suffix, 11, 21, false, face);
            thumb(String(v) + suffix, 21, 11, true, face);
        }
    }
    // Two 16 x 16 cells: a green tick, and the same in grey for the disabled button.
    std::vector<uint32_t> glyph(32 * 16, Argb(RGB(0x80, 0x80, 0)));
    for (int cell = 0; cell < 2; ++cell) {
        const uint32_t ink = cell == 0 ? Argb(RGB(0, 0x80, 0)) : Argb(RGB(0x80, 0x80, 0x80));
        for (int i = 0; i < 4; ++i) {
            for (int t = 0; t < 2; ++t) {
                glyph[size_t((8 + i + t) * 32 + cell * 16 + 3 + i)] = ink;
            }
        }
        for (int i = 0; i < 7; ++i) {
            for (int t = 0; t < 2; ++t)
                glyph[size_t((10 - i + t) * 32 + cell * 16 + 7 + i)] = ink;
        }
    }
    RegisterProgramBitmap(program, u"RZCOMMON_OK", 32, 16, glyph);
}

TEST(ButtonsOnScreen, EveryButtonCheckBoxAndTrackBar)
{
    testkit::EnsureGuiApplication();
    RegisterPictures();
    auto [form, back] = MakeScreenForm(760, 400);
    back->SetColor(clBtnFace);

    // Push buttons: up, default, hot-tracked idle and hot, down in a group, disabled, coloured.
    std::vector<TRzButton*> buttons;
    const char16_t* captions[] = {u"Up", u"Default", u"Flat", u"Hot", u"Down", u"Disabled", u"Coloured", u"&Shadow"};
    for (int i = 0; i < 8; ++i) {
        auto* button = New<TRzButton>(form);
        button->SetParent(back);
        button->SetBounds(16 + (i % 4) * 90, 16 + (i / 4) * 36, 75, 25);
        button->SetCaption(captions[i]);
        buttons.push_back(button);
    }
    buttons[1]->SetDefault(true);
    buttons[2]->SetHotTrack(true);
    buttons[3]->SetHotTrack(true);
    buttons[3]->Perform(CM_MOUSEENTER, 0, 0);
    buttons[4]->SetGroupIndex(1);
    buttons[4]->SetDown(true);
    buttons[5]->SetEnabled(false);
    buttons[6]->SetColor(RGB(0x9C, 0xC8, 0xF0));
    buttons[7]->SetTextStyle(tsShadow);

    auto* ok = New<TRzBitBtn>(form);
    ok->SetParent(back);
    ok->SetBounds(376, 16, 75, 25);
    ok->SetKind(bkOK);
    auto* okOff = New<TRzBitBtn>(form);
    okOff->SetParent(back);
    okOff->SetBounds(376, 52, 75, 25);
    okOff->SetKind(bkOK);
    okOff->SetLayout(blGlyphRight);
    okOff->SetEnabled(false);

    // Tool buttons: flat idle, flat hot, classic, gradient drop-down (as the slide editor's Save).
    std::vector<TRzToolButton*> tools;
    for (int i = 0; i < 4; ++i) {
        auto* tool = New<TRzToolButton>(form);
        tool->SetParent(back);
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
    tools[3]->SetBounds(620, 16, 60, 25);
    tools[3]->Perform(CM_MOUSEENTER, 0, 0);

    // Control buttons: the arrows, the drop-down and a pressed one.
    const TRzControlButtonStyle styles[] = {cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown};
    for (int i = 0; i < 5; ++i) {
        auto* control = New<TRzControlButton>(form);
        control->SetParent(back);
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
        box->SetParent(back);
        box->SetBounds(16 + (i % 3) * 120, 96 + (i / 3) * 24, 110, 17);
        box->SetCaption(boxCaptions[i]);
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

    auto* shade = New<TRzPanel>(form);
    shade->SetParent(back);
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
        bar->SetParent(back);
        bar->SetBounds(16 + i * 220, 160, 200, 35);
        bars.push_back(bar);
    }
    bars[0]->SetPosition(30);
    bars[1]->SetThumbStyle(tsBox);
    bars[1]->SetPosition(70);
    bars[2]->SetThumbStyle(tsXPPointer);
    bars[2]->SetShowTicks(false);
    bars[2]->SetTrackFrame(fsFlat);
    bars[2]->SetTrackOffset(10);
    bars[2]->SetTrackWidth(6);
    bars[2]->SetMin(-200);
    bars[2]->SetMax(400);
    bars[2]->SetPosition(100);
    auto* vertical = New<TRzTrackBar>(form);
    vertical->SetParent(back);
    vertical->SetBounds(690, 150, 35, 200);
    vertical->SetPosition(75);
    auto* clear = New<TRzTrackBar>(form);
    clear->SetParent(shade);
    clear->SetBounds(220, 8, 130, 35);
    clear->SetTransparent(true);
    clear->SetShowTicks(false);
    clear->SetTrackFrame(fsFlat);
    clear->SetPosition(40);

    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));

    // Keys to the focused windows: Space on a check box, Page Up on a bar.
    boxes[0]->SetFocus();
    testkit::Pump();
    SendMessageW(boxes[0]->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(boxes[0]->Handle(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(boxes[0]->State(), cbGrayed) << "AllowGrayed: unchecked goes grayed";
    bars[1]->SetFocus();
    SendMessageW(bars[1]->Handle(), WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(bars[1]->Position(), 80);
    testkit::Pump();

    const testkit::ScreenGrab grab = testkit::GrabScreen("widgets-2a.png");
    ASSERT_GT(grab.width, 0);
    testkit::ExpectShownAsDrawn(grab, back->Handle(), {{5, 5}, {700, 380}});
    for (TRzButton* button : buttons)
        testkit::ExpectShownAsDrawn(grab, button->Handle(), {{0, 0}, {1, 1}, {37, 12}, {73, 23}});
    testkit::ExpectShownAsDrawn(grab, ok->Handle(), {{10, 12}, {1, 1}});
    for (TRzCheckBox* box : boxes)
        testkit::ExpectShownAsDrawn(grab, box->Handle(), {{0, 2}, {6, 8}, {12, 14}, {40, 8}});
    for (TRzTrackBar* bar : bars)
        testkit::ExpectShownAsDrawn(grab, bar->Handle(), {{100, 24}, {bar->ThumbRect().Left + 5, 22}});
    testkit::ExpectShownAsDrawn(grab, overShade->Handle(), {{6, 8}, {100, 3}});
    testkit::ExpectShownAsDrawn(grab, clear->Handle(), {{2, 2}, {60, 12}});

    FreeAndNil(form);
}

} // namespace
