// The push button: its classic and hot-tracking faces, the caption's passes and placement, the dialog keys, the
// accelerator, groups and the down pattern.
#include "WidgetForm.h"

#include <gui/widgets/TRzButton.h>
#include <gui/widgets/drawing/ColorArithmetic.h>

namespace {

// Resolved to RGB once, at program start, so that they compare directly with pixels. In the pinned
// scheme kLight equals kFace and kWindowFrame equals kText, so a check against one of a pair
// cannot tell it from the other.
const COLORREF kFace = ColorToRGB(clBtnFace);
const COLORREF kHighlight = ColorToRGB(clBtnHighlight);
const COLORREF kLight = ColorToRGB(cl3DLight);
const COLORREF kShadow = ColorToRGB(clBtnShadow);
const COLORREF kDarkShadow = ColorToRGB(cl3DDkShadow);
const COLORREF kText = ColorToRGB(clBtnText);
const COLORREF kWindowFrame = ColorToRGB(clWindowFrame);

// The buttons made here keep their default size of 75 x 25, which DefaultsAndSize pins. The pixel
// and mouse positions in the other tests rest on it: (74, 24) is the last pixel inside, and x 75
// is already outside.
class Button : public WidgetForm {
protected:
    TRzButton* make(int left = 10, int top = 10)
    {
        auto* button = New<TRzButton>(form);
        button->SetParent(form);
        button->SetLeft(left);
        button->SetTop(top);
        button->SetCaption(u"Go");
        // Clicks are recorded by sender and in order, so a test can check which button was clicked
        // and how often.
        button->OnClick = [this](TObject* sender) { clicked.push_back(sender); };
        return button;
    }
    // Sends the message straight to the button's window in client coordinates, without moving the
    // real pointer. Only the button-down carries MK_LBUTTON; a move during a press arrives without
    // it, so the button has to remember the press by itself.
    void mouse(TRzButton* button, UINT message, int x, int y)
    {
        SendMessageW(button->Handle(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELONG(x, y));
    }
    // The text calls of one repaint of `button`.
    std::vector<DcTraceEntry> texts(TRzButton* button)
    {
        surface = button;
        // Paints whatever is still pending before the trace begins. Otherwise the text calls of an
        // earlier paint could be counted with those of the one repaint asked for below.
        refresh();
        testkit::DcTrace trace;
        button->Invalidate();
        refresh();
        return trace.of(DcTraceKind::Text);
    }
    std::vector<TObject*> clicked;
};

TEST_F(Button, DefaultsAndSize)
{
    auto* button = make();
    EXPECT_EQ(button->Width(), 75);
    EXPECT_EQ(button->Height(), 25);
    EXPECT_EQ(button->Color(), clBtnFace);
    // A TColor keeps red in its lowest byte, so 0x149BF0 is red 0xF0, green 0x9B and blue 0x14, an
    // orange.
    EXPECT_EQ(button->HotTrackColor(), TColor(0x149BF0));
    EXPECT_EQ(button->HotTrackColorType(), htctActual);
    EXPECT_EQ(button->TextShadowDepth(), 2);
    EXPECT_EQ(button->FrameColor(), cl3DDkShadow);
    EXPECT_EQ(button->Alignment(), taCenter);
    EXPECT_TRUE(button->ShowDownPattern());
    EXPECT_TRUE(button->ShowFocusRect());
    EXPECT_TRUE(button->ThemeAware());
    EXPECT_TRUE(button->TabStop());
}

TEST_F(Button, ClassicFacePerState)
{
    struct Case {
        const char* name;
        std::function<void(TRzButton*)> setUp;
        // The expected colours at (0, 0), (1, 1) and (73, 23). A default button's ring takes the
        // outermost pixels and pushes the raised border in by one, so its highlight is found at
        // (1, 1) and its dark shadow at (73, 23).
        COLORREF outer, second, innerBottomRight;
    };
    const Case cases[] = {
        {"up", [](TRzButton*) {}, kHighlight, kLight, kShadow},
        {"default: a window-frame ring", [](TRzButton* b) { b->SetDefault(true); }, kWindowFrame, kHighlight,
         kDarkShadow},
        {"grouped up", [](TRzButton* b) { b->SetGroupIndex(1); }, kHighlight, kLight, kShadow},
        {"grouped down: lowered",
         [](TRzButton* b) {
             b->SetGroupIndex(1);
             b->SetDown(true);
             b->SetShowDownPattern(false);
         },
         kShadow, ColorToRGB(cl3DDkShadow), kLight},
    };
    int left = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make(left, 10);
        c.setUp(button);
        surface = button;
        EXPECT_EQ(pixel(0, 0), c.outer);
        EXPECT_EQ(pixel(1, 1), c.second);
        EXPECT_EQ(pixel(73, 23), c.innerBottomRight);
        // Row 3 is inside the border and above the caption, whose text starts at row 7, so neither
        // can colour this pixel.
        EXPECT_EQ(pixel(10, 3), kFace) << "the face is the control's own background";
        delete button;
    }
}

TEST_F(Button, PressedByMouseAndSpace)
{
    auto* button = make();
    surface = button;
    mouse(button, WM_LBUTTONDOWN, 10, 10);
    EXPECT_TRUE(button->Focused());
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(pixel(0, 0), kText) << "pressed: the dark button-down border";
    EXPECT_EQ(pixel(1, 1), kShadow);
    // Leaving with the button held only raises the face. The press itself goes on, which is why
    // coming back to (74, 24) lowers it again and the release there clicks.
    mouse(button, WM_MOUSEMOVE, 80, 10);
    EXPECT_FALSE(button->Pressed()) << "outside it comes up";
    mouse(button, WM_MOUSEMOVE, 74, 24);
    EXPECT_TRUE(button->Pressed()) << "back inside";
    mouse(button, WM_LBUTTONUP, 74, 24);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_EQ(pixel(0, 0), kWindowFrame) << "focused: the ring";

    mouse(button, WM_LBUTTONDOWN, 10, 10);
    // x 75 is the first column outside, so this release ends the press without a click.
    mouse(button, WM_LBUTTONUP, 75, 10);
    EXPECT_EQ(clicked.size(), 1u) << "released outside";

    // The mouse presses above left the focus on this button, so Space works without another
    // SetFocus.
    SendMessageW(button->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(button->Pressed());
    SendMessageW(button->Handle(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicked.size(), 2u);
    // Space goes down, the focus is lost, and only then does Space come up. If the button still
    // remembered the key, that key-up would count as a third click.
    SendMessageW(button->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(button->Handle(), WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(button->Pressed()) << "losing the focus drops the press";
    SendMessageW(button->Handle(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(clicked.size(), 2u) << "and the space-down flag";
}

TEST_F(Button, HotTrackFace)
{
    auto* button = make();
    button->SetHotTrack(true);
    surface = button;
    const COLORREF dark = ColorToRGB(DarkerColor(clBtnFace, 20));
    const COLORREF light = ColorToRGB(LighterColor(clBtnFace, 20));
    // Outer ring with clipped corners, then the inner frame without corners.
    EXPECT_EQ(pixel(0, 2), dark);
    // The outer ring is dark at the top and left and light at the right and bottom. At the corners
    // it steps in by one pixel, so (1, 1) and (73, 23) carry ring colours and (0, 0) keeps the
    // face.
    EXPECT_EQ(pixel(2, 0), dark);
    EXPECT_EQ(pixel(74, 2), light);
    EXPECT_EQ(pixel(2, 24), light);
    EXPECT_EQ(pixel(1, 1), dark);
    EXPECT_EQ(pixel(73, 23), light);
    EXPECT_EQ(pixel(0, 0), kFace) << "corner left out";
    EXPECT_EQ(pixel(1, 5), kDarkShadow);
    EXPECT_EQ(pixel(5, 1), kDarkShadow);
    // The face: two darker lines at its bottom.
    EXPECT_EQ(pixel(10, 21), ColorToRGB(DarkerColor(clBtnFace, 20)));
    // Row 24 is the outer ring and row 23 the inner frame, so rows 21 and 22 are the last two of
    // the face. The lower one is the darker.
    EXPECT_EQ(pixel(10, 22), ColorToRGB(DarkerColor(clBtnFace, 30)));
    // Kept to compare with the hot state: the pixel must change when the mouse enters and return
    // to exactly this colour when it leaves.
    const COLORREF idle = pixel(3, 12);

    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(button->MouseOver());
    EXPECT_NE(pixel(3, 12), idle) << "hot: the ring of the hot-track colour";
    // The box is not empty if at least one pixel inside the frame has exactly the hot-track
    // colour. The check above only shows that something changed.
    EXPECT_EQ(inkBox(Rect(2, 2, 73, 21), ColorToRGB(TColor(0x149BF0))).IsEmpty(), false);
    button->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pixel(3, 12), idle);

    mouse(button, WM_LBUTTONDOWN, 10, 10);
    // x 10 is well left of the caption, which starts at x 31, so the fill is sampled and not the
    // text.
    EXPECT_EQ(pixel(10, 12), ColorToRGB(DarkerColor(clBtnFace, 10))) << "pressed: a darker plain fill";
    // Released at x 90, outside the button, so the press ends before the disabled look is checked.
    mouse(button, WM_LBUTTONUP, 90, 10);

    button->SetEnabled(false);
    EXPECT_EQ(pixel(1, 5), ColorToRGB(LighterColor(clBtnShadow, 30))) << "disabled frame";
    EXPECT_EQ(pixel(0, 5), kFace) << "no outer ring";
}

TEST_F(Button, CaptionPasses)
{
    // The offsets are listed in drawing order, and the caption itself comes last, over its shadow
    // or highlights. Each is added to (31, 7): "raised" draws at (32, 8), then (30, 6), then (31,
    // 7). The shadow's (2, 2) equals the default TextShadowDepth. For "right shadow" the shadow
    // starts at x 58, so its 12 pixels end at the rectangle's edge, 70, and the caption starts at
    // x 56.
    struct Case {
        const char* name;
        TTextStyle style;
        bool light;
        bool enabled;
        TAlignment alignment;
        std::vector<POINT> offsets; // from the plain pass of a centred caption
    };
    // "Go" is 12 pixels wide: centred in the 65-pixel caption rectangle at x 31, right-aligned at x 58; the
    // block is 10 high, centred at y 7.
    const Case cases[] = {
        {"normal", tsNormal, false, true, taCenter, {{0, 0}}},
        {"raised", tsRaised, false, true, taCenter, {{1, 1}, {-1, -1}, {0, 0}}},
        {"raised light", tsRaised, true, true, taCenter, {{-1, -1}, {0, 0}}},
        {"recessed", tsRecessed, false, true, taCenter, {{1, 1}, {-1, -1}, {0, 0}}},
        {"recessed light", tsRecessed, true, true, taCenter, {{1, 1}, {0, 0}}},
        {"shadow", tsShadow, false, true, taCenter, {{2, 2}, {0, 0}}},
        {"disabled ignores the style", tsShadow, false, false, taCenter, {{1, 1}, {0, 0}}},
        {"right: the last pass moves left", tsNormal, false, true, taRightJustify, {{27 - 2, 0}}},
        {"right shadow", tsShadow, false, true, taRightJustify, {{27, 2}, {27 - 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make();
        button->SetTextStyle(c.style);
        button->SetLightTextStyle(c.light);
        button->SetEnabled(c.enabled);
        button->SetAlignment(c.alignment);
        const auto drawn = texts(button);
        // Stops the test when the number of passes differs, as the loop indexes both lists with
        // the same i.
        ASSERT_EQ(drawn.size(), c.offsets.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, u"Go");
            EXPECT_EQ(TPoint(drawn[i].origin), TPoint(31 + c.offsets[i].x, 7 + c.offsets[i].y)) << i;
        }
        delete button;
    }

    // Laid out right to left, left and right swap; centred stays.
    for (const TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        auto* mirrored = make();
        mirrored->SetAlignment(alignment);
        mirrored->SetBiDiMode(bdRightToLeft);
        auto* plain = make();
        // ChangeBiDiModeAlignment changes its argument in place, so it gets a copy. The plain
        // button with the swapped alignment then serves as the expected position for the mirrored
        // one.
        TAlignment swapped = alignment;
        ChangeBiDiModeAlignment(swapped);
        plain->SetAlignment(swapped);
        const auto drawnMirrored = texts(mirrored);
        const auto drawnPlain = texts(plain);
        ASSERT_EQ(drawnMirrored.size(), 1u);
        ASSERT_EQ(drawnPlain.size(), 1u);
        EXPECT_EQ(TPoint(drawnMirrored[0].origin), TPoint(drawnPlain[0].origin)) << alignment;
        delete mirrored;
        delete plain;
    }

    // The colours of the passes: the disabled highlight down-right, the shadow in place.
    auto* button = make();
    button->SetCaption(u"W");
    button->SetEnabled(false);
    surface = button;
    // The search covers only the caption rectangle, since the border is drawn in the same shadow
    // and highlight colours and would widen both boxes.
    const TRect shadowInk = inkBox(Rect(5, 5, 70, 20), kShadow);
    const TRect highlightInk = inkBox(Rect(5, 5, 70, 20), kHighlight);
    ASSERT_FALSE(shadowInk.IsEmpty());
    // The shadow pass is drawn over the highlight one and hides part of it. What sticks out is one
    // pixel at the right and the bottom, so only those two edges are compared.
    EXPECT_EQ(highlightInk.Right, shadowInk.Right + 1);
    EXPECT_EQ(highlightInk.Bottom, shadowInk.Bottom + 1);
}

TEST_F(Button, VerticalPlacement)
{
    // The top is the y of the text origin. Centred gives 5 + (15 - 10) / 2 = 7 in whole numbers.
    // At the bottom the block starts at 9, so its 10 rows end one pixel above the rectangle's
    // edge.
    struct Case {
        TAlignmentVertical alignment;
        int top;
    };
    // The caption rectangle runs from 5 to 20; the block is 10 high.
    const Case cases[] = {{avTop, 5}, {avCenter, 7}, {avBottom, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        auto* button = make();
        button->SetAlignmentVertical(c.alignment);
        const auto drawn = texts(button);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].origin.y, c.top);
        delete button;
    }
}

TEST_F(Button, DialogKeysAndAccelerator)
{
    auto* ok = make(10, 10);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetCaption(u"&OK");
    auto* cancel = make(10, 50);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetCaption(u"Cancel");
    auto* other = make(10, 90);
    other->SetCaption(u"&Help");
    // No button has the focus yet, so the default one is active and answers Enter.
    EXPECT_TRUE(ok->Active());
    EXPECT_FALSE(cancel->Active());

    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        TObject* clicks; // null: nothing
        TModalResult result;
    };
    const Case cases[] = {
        {"Enter clicks the default", CM_DIALOGKEY, VK_RETURN, ok, mrOk},
        {"Escape clicks the cancel button", CM_DIALOGKEY, VK_ESCAPE, cancel, mrCancel},
        {"the accelerator", CM_DIALOGCHAR, 'h', other, mrNone},
        {"another character", CM_DIALOGCHAR, 'x', nullptr, mrNone},
        {"another key", CM_DIALOGKEY, VK_F4, nullptr, mrNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        // Each case has to start from mrNone, or the result of the case before would still be
        // there for those that expect no result.
        form->SetModalResult(mrNone);
        // The key goes to the form, which has to find the button for it. The answer is nonzero
        // only when some button took the key.
        const LRESULT answer = form->Perform(c.message, c.key, 0);
        EXPECT_EQ(answer != 0, c.clicks != nullptr);
        EXPECT_EQ(clicked, c.clicks ? std::vector<TObject*>{c.clicks} : std::vector<TObject*>{});
        EXPECT_EQ(form->ModalResult(), c.result);
    }

    // A focused button takes the Enter role from the default one.
    cancel->SetFocus();
    EXPECT_TRUE(cancel->Active());
    EXPECT_FALSE(ok->Active());
    clicked.clear();
    form->Perform(CM_DIALOGKEY, VK_RETURN, 0);
    EXPECT_EQ(clicked, std::vector<TObject*>{cancel});

    // A button that cannot take the focus ignores its keys.
    other->SetEnabled(false);
    // Without this the click made by Enter above would still be in the list and the check for no
    // clicks would fail.
    clicked.clear();
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'h', 0), 0);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(Button, Groups)
{
    auto* a = make(10, 10);
    auto* b = make(10, 50);
    auto* c = make(10, 90);
    // The button has no group index yet, so the call changes nothing.
    a->SetDown(true);
    EXPECT_FALSE(a->Down()) << "ungrouped stays up";
    for (auto* button : {a, b})
        button->SetGroupIndex(1);
    c->SetGroupIndex(2);
    a->SetDown(true);
    // State is compared as a plain number here: 3 is a grouped button that is down, 0 one that is
    // up.
    EXPECT_EQ(a->State(), 3);
    b->SetDown(true);
    EXPECT_FALSE(a->Down()) << "the group's other button comes up";
    EXPECT_EQ(a->State(), 0);
    c->SetDown(true);
    EXPECT_TRUE(b->Down()) << "another group is not touched";
    b->SetDown(false);
    EXPECT_TRUE(b->Down()) << "the last one stays down without AllowAllUp";
    // Set on one button, but it reaches the other one of group 1 and not the button of group 2.
    // After that the last button that is down may come up, which was refused above.
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp()) << "copied through the group";
    EXPECT_FALSE(c->AllowAllUp());
    b->SetDown(false);
    EXPECT_FALSE(b->Down());

    // A click on a grouped button toggles it.
    mouse(a, WM_LBUTTONDOWN, 5, 5);
    mouse(a, WM_LBUTTONUP, 5, 5);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(clicked, std::vector<TObject*>{a});
}

TEST_F(Button, DownPattern)
{
    // The dots are normally 0xC0 grey, which is exactly clSilver and would vanish on a silver
    // button. That colour therefore gets 0x80 dots.
    struct Case {
        TColor color;
        COLORREF dots;
    };
    const Case cases[] = {
        {clSilver, RGB(0x80, 0x80, 0x80)}, {clBtnFace, RGB(0xC0, 0xC0, 0xC0)}, {clRed, RGB(0xC0, 0xC0, 0xC0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        auto* button = make();
        // Text could cover the sampled pixels, so the caption is emptied.
        button->SetCaption(u"");
        button->SetColor(c.color);
        button->SetGroupIndex(1);
        button->SetDown(true);
        surface = button;
        const COLORREF base = ColorToRGB(c.color);
        // The 2-pixel border leaves (2, 2) onward; dots where column and row have the same parity.
        EXPECT_EQ(pixel(10, 10), c.dots);
        EXPECT_EQ(pixel(11, 11), c.dots);
        EXPECT_EQ(pixel(11, 10), base);
        EXPECT_EQ(pixel(10, 11), base);
        // Changed while the button is down, the setting has to repaint it: the dot at (10, 10)
        // turns into the plain colour.
        button->SetShowDownPattern(false);
        EXPECT_EQ(pixel(10, 10), base);
        delete button;
    }
}

} // namespace
