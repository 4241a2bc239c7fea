// Labels: border arithmetic, angles, the painted looks, rotated and curved captions on the DC trace, blinking,
// fly-by and the link label.
#include "WidgetForm.h"

#include <gui/widgets/TRzBlinkingControlsList.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzURLLabel.h>
#include <gui/widgets/drawing/ColorArithmetic.h>

namespace {

// The painted-look cases look for these exact colours in the rendered pixels, so the ink of each
// drawing pass can be located on its own.
constexpr COLORREF kHighlight = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kText = RGB(0, 0, 0);

class Label : public WidgetForm {
protected:
    // The form is both owner and parent. A test that needs a label gone before the fixture ends,
    // such as the blinking one, calls Free itself.
    TRzLabel* makeLabel(const String& caption)
    {
        auto* label = New<TRzLabel>(form);
        label->SetParent(form);
        label->SetCaption(caption);
        return label;
    }
};

TEST_F(Label, AnglesAndRotations)
{
    auto* label = makeLabel(u"abc");
    struct Case {
        int written, stored;
    };
    // A written angle is stored modulo 360 in the range 0 to 359: -30 + 360 = 330, 719 - 360 =
    // 359, and a full turn of 360 comes back as 0.
    const Case angles[] = {{-30, 330}, {370, 10}, {360, 0}, {90, 90}, {-90, 270}, {719, 359}};
    for (const Case& c : angles) {
        label->SetAngle(c.written);
        EXPECT_EQ(label->Angle(), c.stored) << c.written;
    }
    // No rotation has been set in this test, so the flat rotation comes from the angles the loop
    // wrote.
    EXPECT_EQ(label->Rotation(), roFlat) << "a turned caption on a straight label";
    label->SetAngle(0);
    EXPECT_EQ(label->Rotation(), roFlat) << "0 keeps the rotation";

    label->SetRotation(roCurve);
    label->SetAngle(45);
    label->SetCenterPoint(cpLowerLeft);
    EXPECT_EQ(label->Angle(), 45) << "a curved caption keeps its start angle";
    // Leaving the curve for a flat caption drops the start angle and puts the centre point back to
    // cpCenter. The 45 and cpLowerLeft written above make both resets visible.
    label->SetRotation(roFlat);
    EXPECT_EQ(label->Angle(), 0);
    EXPECT_EQ(label->CenterPoint(), cpCenter);
    // The angle is already 0 here, so a nonzero one goes in first; without it the reset by roNone
    // would show no difference.
    label->SetAngle(45);
    label->SetRotation(roNone);
    EXPECT_EQ(label->Angle(), 0);
}

TEST_F(Label, BorderArithmetic)
{
    auto* label = makeLabel(u"abc");
    // The two results are kept apart because they can differ: a frame may inset the client area
    // and still add nothing to the label's automatic size.
    struct Case {
        TFrameStyleEx outer, inner;
        int borderWidth;
        int clientInset; // per side
        int sizeAdded;   // per side
    };
    // Widths add up from outside to inside. A groove of 2, a border width of 1 and a flat inner
    // frame of 1 give 4 per side, while fsStatus with fsPopup gives 6, twice the bevel width set
    // below. Bold and rounded flat frames inset by 2 but add no size.
    const Case cases[] = {
        {fsNone, fsNone, 0, 0, 0},        {fsFlat, fsNone, 0, 1, 1},   {fsFlatBold, fsNone, 0, 2, 0},
        {fsFlatRounded, fsNone, 0, 2, 0}, {fsGroove, fsFlat, 1, 4, 4}, {fsStatus, fsPopup, 0, 6, 6},
        {fsButtonUp, fsNone, 2, 4, 4},
    };
    label->SetBevelWidth(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer << "/" << c.inner << "/" << c.borderWidth);
        label->SetBorderOuter(c.outer);
        label->SetBorderInner(c.inner);
        label->SetBorderWidth(c.borderWidth);
        // The rectangle is adjusted in place, so a fresh one is needed for every case. An inset of
        // 4 turns it into (4, 4, 96, 46).
        TRect r(0, 0, 100, 50);
        label->AdjustClientRectForBorders(r, true);
        EXPECT_EQ(r, Rect(c.clientInset, c.clientInset, 100 - c.clientInset, 50 - c.clientInset));
        // The size starts as the bare text extent and grows on both sides: with 4 per side, 30 x
        // 10 becomes 38 x 18.
        SIZE size{30, 10};
        label->AdjustSizeForBorders(size);
        EXPECT_EQ(size.cx, 30 + 2 * c.sizeAdded);
        EXPECT_EQ(size.cy, 10 + 2 * c.sizeAdded);
    }
    // The loop leaves fsButtonUp with a border width of 2, so frame and width are all set again.
    // One flat side of 1 pixel then widens 30 to 31 and leaves the height alone.
    label->SetBorderSides(TSides{sdLeft});
    label->SetBorderOuter(fsFlat);
    label->SetBorderInner(fsNone);
    label->SetBorderWidth(0);
    SIZE one{30, 10};
    label->AdjustSizeForBorders(one);
    EXPECT_EQ(one.cx, 31);
    EXPECT_EQ(one.cy, 10) << "only the bordered sides";

    label->SetBorderSides(sdAllSides);
    label->SetBorderOuter(fsFlatBold);
    label->SetAutoSize(true);
    EXPECT_EQ(label->Width(), 3 * testkit::kFixedAdvance) << "a bold flat border adds no size";
    EXPECT_EQ(label->Height(), 10);
}

TEST_F(Label, RotatedSizesAndShadows)
{
    auto* label = makeLabel(u"abc");
    struct Case {
        TRotation rotation;
        int angle;
        TTextStyle style;
        SIZE expected;
    };
    // A quarter turn swaps width and height. The shadow adds 2 pixels each way to a straight
    // caption, 30 x 10 to 32 x 12, but 1 to the one turned by 270 degrees, 10 x 30 to 11 x 31. At
    // 45 degrees the sum is 28.28, stored as 28.
    const Case cases[] = {
        {roNone, 0, tsShadow, {32, 12}},   {roFlat, 90, tsNormal, {10, 30}},
        {roFlat, 180, tsNormal, {30, 10}}, {roFlat, 45, tsNormal, {28, 28}}, // 30·cos 45 + 10·sin 45
        {roFlat, 270, tsShadow, {11, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Rotation goes before the angle because some rotation changes reset the angle to 0, as
        // AnglesAndRotations shows. Written afterwards, the angle holds for the measurement.
        label->SetRotation(c.rotation);
        label->SetAngle(c.angle);
        label->SetTextStyle(c.style);
        SIZE size{30, 10};
        label->AdjustSizeForBorders(size);
        EXPECT_EQ(size.cx, c.expected.cx);
        EXPECT_EQ(size.cy, c.expected.cy);
    }
}

TEST_F(Label, TransparentLabelLeavesTheHostExceptItsInk)
{
    auto* label = makeLabel(u"abc");
    label->SetBounds(10, 10, 60, 20);
    label->SetAutoSize(false);
    label->SetTransparent(true);
    // The search area is exactly the label's bounds, and ink is whatever differs from the form's
    // colour. A painted background would make the box fill all 60 x 20 pixels instead of the 17 x
    // 7 of the three letters.
    EXPECT_EQ(inkBoxExcept(Rect(10, 10, 70, 30), {kFormColor}), Rect(10, 11, 27, 18));
    label->SetTransparent(false);
    // The point (60, 25) is inside the label but right of and below the text, so it shows
    // background. Inherited colour and form colour are equal here, and the change to clBtnFace is
    // what makes the fill visible.
    EXPECT_EQ(pixel(60, 25), kFormColor) << "an opaque label fills with its colour, its parent's by default";
    label->SetColor(clBtnFace);
    EXPECT_EQ(pixel(60, 25), ColorToRGB(clBtnFace));
}

TEST_F(Label, TextStylesAndTheDisabledLook)
{
    // Each entry in inks pairs a colour with the box its pixels must span. An empty TRect means
    // that the colour must not appear at all.
    struct Case {
        TTextStyle style;
        bool light, enabled;
        std::vector<std::pair<COLORREF, TRect>> inks;
    };
    // "a" in the fixed face, 5 pixels in from the label's corner: its ink is 5 x 7 pixels from one pixel under
    // the cell's top. Offset passes show only where the final pass leaves them.
    const TRect at = Rect(25, 26, 30, 33);
    // The same ink box as the caption's, moved one pixel up and left; the next one is moved one
    // pixel down and right.
    const TRect upLeft = Rect(24, 25, 29, 32);
    const TRect downRight = Rect(26, 27, 31, 34);
    // Raised puts the highlight up left and the shadow down right, and recessed swaps them. The
    // light variants leave out the shadow pass. A drop shadow lies 2 pixels off, and a disabled
    // label replaces it with shadow-coloured text over a highlight one pixel down right.
    const Case cases[] = {
        {tsNormal, false, true, {{kText, at}, {kShadow, TRect()}}},
        {tsRaised, false, true, {{kText, at}, {kHighlight, upLeft}, {kShadow, downRight}}},
        {tsRaised, true, true, {{kText, at}, {kHighlight, upLeft}, {kShadow, TRect()}}},
        {tsRecessed, false, true, {{kText, at}, {kHighlight, downRight}, {kShadow, upLeft}}},
        {tsRecessed, true, true, {{kText, at}, {kHighlight, downRight}, {kShadow, TRect()}}},
        {tsShadow, false, true, {{kText, at}, {kShadow, Rect(27, 28, 32, 35)}}},
        {tsShadow, false, false, {{kText, TRect()}, {kShadow, at}, {kHighlight, downRight}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << (c.enabled ? "" : " disabled"));
        auto* label = makeLabel(u"a");
        label->SetBounds(20, 20, 20, 20);
        label->SetAutoSize(false);
        label->SetTransparent(true);
        label->SetTextMargin(5);
        label->SetTextStyle(c.style);
        label->SetLightTextStyle(c.light);
        label->SetEnabled(c.enabled);
        // The area reaches 10 pixels beyond the label on every side, so a pass drawn outside the
        // label's bounds would enlarge the box and fail the comparison.
        for (const auto& [color, box] : c.inks)
            EXPECT_EQ(inkBox(Rect(10, 10, 50, 50), color), box) << std::hex << color;
        // The next label takes the same place and is transparent, so this one has to go first or
        // its ink would be found again.
        label->Free();
    }
}

TEST_F(Label, RotatedAndCurvedCaptionsOnTheTrace)
{
    auto* label = makeLabel(u"abc");
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 100, 40);
    label->SetAlignment(taCenter);
    label->SetRotation(roFlat);
    struct Case {
        int angle;
        TPoint origin;
        int escapement;
    };
    // The origin is the text's start, 9 pixels from the centre along the writing direction: 50 - 9
    // = 41 across for the flat caption, 20 + 9 = 29 down for the one that runs upwards.
    // Escapements are in tenths of a degree, so 90 becomes 900.
    const Case cases[] = {
        {0, {41, 15}, 0},    // TA_CENTER on the middle, half the text height above the vertical centre
        {90, {44, 29}, 900}, // baseline at x 52, centred along the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        label->SetAngle(c.angle);
        // The trace starts after the setters and is followed by a forced repaint, so the text
        // calls it holds belong to this angle.
        testkit::DcTrace trace;
        label->Invalidate();
        refresh();
        const auto texts = trace.of(DcTraceKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, u"abc");
        EXPECT_EQ(texts[0].escapement, c.escapement);
        EXPECT_EQ(TPoint(texts[0].origin), c.origin);
    }

    label->SetAngle(30);
    label->SetAlignment(taLeftJustify);
    {
        testkit::DcTrace trace;
        label->Invalidate();
        refresh();
        const auto texts = trace.of(DcTraceKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].escapement, 300) << "other angles are centred whatever the alignment";
    }

    // Going from flat to curved keeps the angle, unlike the way back from curved to flat, which
    // clears it.
    label->SetRotation(roCurve);
    EXPECT_EQ(label->Angle(), 30) << "a curved caption starts at the angle";
    label->SetAngle(0);
    label->SetBounds(0, 0, 100, 60);
    {
        testkit::DcTrace trace;
        label->Invalidate();
        refresh();
        const auto texts = trace.of(DcTraceKind::Text);
        ASSERT_EQ(texts.size(), 3u) << "one call per character";
        EXPECT_EQ(texts[0].text, u"a");
        EXPECT_EQ(texts[0].escapement, 0) << "the first at the top of the ellipse";
        // The radius is 50 and a character 6 pixels wide, so the step is 8 / 50 = 0.16 radians or
        // 9.17 degrees, which rounds to 92 tenths. Two steps make 183.3 and give 183, so the
        // running angle is rounded and not the single step.
        EXPECT_EQ(texts[1].escapement, -92) << "each the same arc of (w + 2) / rx further clockwise";
        EXPECT_EQ(texts[2].escapement, -183);
        EXPECT_LT(texts[0].origin.x, texts[1].origin.x);
        EXPECT_LT(texts[1].origin.x, texts[2].origin.x);
    }

    // The arc step (w + 2) / rx divides by this radius, so painting has to stop before that when
    // it is 0.
    label->SetBorderWidth(25); // the horizontal radius 100 div 2 - 2 * 25 is 0
    {
        testkit::DcTrace trace;
        label->Invalidate();
        refresh();
        EXPECT_TRUE(trace.of(DcTraceKind::Text).empty()) << "no radius: nothing to follow";
    }
}

TEST_F(Label, CondensedCaptionsStopSizing)
{
    auto* label = makeLabel(u"/home/user/a/long/path/to/file.txt");
    label->SetCondenseCaption(ccWithinPath);
    // Condensing turns automatic sizing off; a label that grew to fit its caption would have no
    // reason to shorten it.
    EXPECT_FALSE(label->AutoSize());
    label->SetBounds(0, 0, 90, 12);
    testkit::DcTrace trace;
    label->Invalidate();
    refresh();
    const auto texts = trace.of(DcTraceKind::Text);
    // The last text call is inspected without fixing how many there are. The assertion guards the
    // back() calls that follow.
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().text.find(u"..."), String::npos) << "the path shortened in its middle";
    EXPECT_EQ(texts.back().text.substr(texts.back().text.size() - 8), u"file.txt");
}

TEST_F(Label, BlinkingOnTheSharedRhythm)
{
    // The fake clock is in place before the first label starts to blink, so phases advance by the
    // calls below and not by real time.
    testkit::FakeClock clock;
    auto* first = makeLabel(u"one");
    auto* second = makeLabel(u"two");
    first->SetBlinking(true);
    second->SetBlinking(true);
    // The phase is shared but the colour belongs to the label: in the same on phase the first
    // shows clHighlight and the second clRed.
    second->SetBlinkColor(clRed);
    EXPECT_EQ(first->CaptionColor(), clWindowText);
    clock.advance(500);
    EXPECT_EQ(first->CaptionColor(), clWindowText) << "the off phase";
    clock.advance(500);
    EXPECT_EQ(first->CaptionColor(), clHighlight);
    EXPECT_EQ(second->CaptionColor(), clRed) << "all labels on one rhythm";
    first->SetBlinkIntervalOff(100);
    EXPECT_EQ(second->BlinkIntervalOff(), 100) << "one pair of intervals for all";
    // The first step ends the on phase and the second ends the shortened off phase. With the old
    // off interval of 500 the label would still show its normal colour after these 600
    // milliseconds.
    clock.advance(500);
    clock.advance(100);
    EXPECT_EQ(first->CaptionColor(), clHighlight);
    second->SetBlinking(false);
    EXPECT_EQ(second->CaptionColor(), clWindowText) << "switched off mid-phase: the normal colour at once";
    // Both labels are freed by hand because the shared list is checked while the form still
    // exists.
    first->Free();
    second->Free();
    EXPECT_EQ(BlinkingControlsList(), nullptr) << "the list dies with the last label";
}

TEST_F(Label, FlyByColourWhileTheMouseIsOver)
{
    auto* label = makeLabel(u"abc");
    // A colour other than the default shows that leaving restores the font's own colour. The hover
    // colour is written into the font itself, so the earlier one must be remembered elsewhere.
    label->Font()->SetColor(clNavy);
    label->SetFlyByEnabled(true);
    label->SetFlyByColor(clRed);
    label->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(label->Font()->Color(), clRed);
    EXPECT_EQ(label->CaptionColor(), clRed);
    label->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(label->Font()->Color(), clNavy);
    // The mouse enters again and does not leave, so fly-by is switched off while the hover colour
    // is in the font.
    label->Perform(CM_MOUSEENTER, 0, 0);
    label->SetFlyByEnabled(false);
    EXPECT_EQ(label->Font()->Color(), clNavy) << "switching fly-by off restores the colour";
}

TEST_F(Label, FrameControllerPushesTheBorder)
{
    auto* controller = New<TRzFrameController>(form);
    controller->SetFrameVisible(true);
    controller->SetFrameStyle(fsGroove);
    controller->SetFrameSides(TSides{sdTop});
    controller->SetColor(clYellow);
    auto* label = makeLabel(u"abc");
    // The controller is fully set up before it is attached, so the values checked next arrive
    // through the attachment itself. The label's border shadow is derived from the controller's
    // yellow.
    label->SetFrameController(controller);
    EXPECT_EQ(label->BorderOuter(), fsGroove);
    EXPECT_EQ(label->BorderSides(), TSides{sdTop});
    EXPECT_EQ(label->Color(), clYellow);
    EXPECT_EQ(label->BorderShadow(), DarkerColor(clYellow, 50));
    // The label must drop its pointer when the controller goes first, or it would keep a dangling
    // one.
    controller->Free();
    EXPECT_EQ(label->FrameController(), nullptr);
}

TEST_F(Label, LinkLabelOpensItsTargetAndBecomesVisited)
{
    testkit::ScriptedDesktop desktop;
    auto* link = New<TRzURLLabel>(form);
    link->SetParent(form);
    link->SetCaption(u"https://example.org/caption");
    EXPECT_EQ(link->Cursor(), crRzHand);
    EXPECT_TRUE(link->Font()->Style().Contains(fsUnderline));
    int clicks = 0;
    link->OnClick = [&](TObject*) { ++clicks; };

    // The scripted desktop records each requested target and gives the prepared answer. A refused
    // open is still recorded and OnClick still runs, but the link does not count as visited.
    desktop.answerOpen(false);
    // Two spaces count as blank, so a URL made of whitespace falls back to the caption in the same
    // way as a missing one.
    link->SetURL(u"  ");
    link->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    link->Perform(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(desktop.opened().size(), 1u);
    EXPECT_EQ(desktop.opened()[0], u"https://example.org/caption") << "a blank URL opens the caption";
    EXPECT_FALSE(link->Visited()) << "a failed open";

    desktop.answerOpen(true);
    link->SetURL(u"https://example.org/url");
    link->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    link->Perform(WM_LBUTTONUP, 0, 0);
    ASSERT_EQ(desktop.opened().size(), 2u);
    EXPECT_EQ(desktop.opened()[1], u"https://example.org/url");
    EXPECT_TRUE(link->Visited());
    EXPECT_EQ(link->Font()->Color(), clPurple);
}

} // namespace
