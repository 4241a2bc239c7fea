// The check box: its state cycle, the events of code writes, the keys, the accelerator, read-only, the focus
// dots, the custom glyph strip and the transparent background.
#include "WidgetForm.h"

#include <gui/widgets/TRzCheckBox.h>

#include <platform/vcl/TCustomControl.h>

namespace {

// Drives TRzCheckBox controls on a form through window messages, setters and dialog characters,
// then checks their state, click count and painted pixels. make() builds the boxes and hooks
// OnClick to the shared counter clicks, while click() and key() send the mouse and key messages. A
// test that looks at pixels sets surface to its box first, because pixel() and inkBox() take no
// control as an argument. System colours are turned into plain RGB with ColorToRGB before they are
// compared with pixels.
const COLORREF kWindow = ColorToRGB(clWindow);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

// A parent whose picture is red on its left half and blue on its right half.
class Picture : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    // The two rectangles share the edge Width() / 2 and FillRect leaves out the right edge, so
    // they neither overlap nor leave a gap. At the width of 200 used below, red covers x 0 to 99
    // and blue 100 to 199.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(TColor(kRed));
        Canvas()->FillRect(TRect(0, 0, Width() / 2, Height()));
        Canvas()->Brush()->SetColor(TColor(kBlue));
        Canvas()->FillRect(TRect(Width() / 2, 0, Width(), Height()));
    }
};

class CheckBox : public WidgetForm {
protected:
    // Without a parent the box sits on the form; with one, only its place changes, as the form is
    // still what New receives. OnClick is hooked last, so the setup itself cannot count, and each
    // box made in a test adds to the same counter.
    TRzCheckBox* make(TWinControl* parent = nullptr)
    {
        auto* box = New<TRzCheckBox>(form);
        box->SetParent(parent ? parent : form);
        box->SetBounds(10, 10, 100, 17);
        box->OnClick = [this](TObject*) { ++clicks; };
        return box;
    }
    // The point (5, 5) lies inside the box and also inside the default glyph. SendMessageW returns
    // after the window has handled the message, so the new state can be read straight after this
    // call.
    void click(TRzCheckBox* box)
    {
        SendMessageW(box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
        SendMessageW(box->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
    }
    // Sends a single message, so a test can look at the box between the key going down and coming
    // up.
    void key(TRzCheckBox* box, UINT message, WORD vk) { SendMessageW(box->Handle(), message, vk, 0); }
    int clicks = 0;
};

TEST_F(CheckBox, Defaults)
{
    auto* box = make();
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(box->AlignmentVertical(), avTop);
    EXPECT_EQ(box->Alignment(), taRightJustify);
    EXPECT_EQ(box->FrameColor(), clBtnShadow);
    EXPECT_EQ(box->TransparentColor(), clOlive);
    EXPECT_EQ(box->WinMaskColor(), clLime);
    EXPECT_EQ(box->ReadOnlyColor(), clInfoBk);
    EXPECT_TRUE(box->ParentColor());
    // The default glyph is 13 x 13. With taRightJustify the caption is on the right and the glyph
    // at x 0; with taLeftJustify it moves to 100 - 13 = 87.
    EXPECT_EQ(box->GlyphRect(), Rect(0, 2, 13, 15));
    box->SetAlignment(taLeftJustify);
    box->SetAlignmentVertical(avBottom);
    EXPECT_EQ(box->GlyphRect(), Rect(87, 2, 100, 15)) << "17 - 13 - 2 = 2";
    // Centred gives (17 - 13) / 2 = 2, so at this height of 17 the three vertical alignments share
    // the same top.
    box->SetAlignmentVertical(avCenter);
    EXPECT_EQ(box->GlyphRect(), Rect(87, 2, 100, 15));
    // Laid out right to left, the sides swap.
    box->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(box->GlyphRect(), Rect(0, 2, 13, 15));
    box->SetAlignment(taRightJustify);
    EXPECT_EQ(box->GlyphRect(), Rect(87, 2, 100, 15));
}

// With grayed allowed the cycle is unchecked, grayed, checked, unchecked. Without it the box swaps
// between unchecked and checked, and a grayed state set by code leaves to checked.
TEST_F(CheckBox, StateCycle)
{
    struct Case {
        bool allowGrayed;
        TCheckBoxState from, to;
    };
    const Case cases[] = {
        {false, cbUnchecked, cbChecked}, {false, cbChecked, cbUnchecked}, {false, cbGrayed, cbChecked},
        {true, cbUnchecked, cbGrayed},   {true, cbChecked, cbUnchecked},  {true, cbGrayed, cbChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allowGrayed << " " << c.from);
        auto* box = make();
        box->SetAllowGrayed(c.allowGrayed);
        box->SetState(c.from);
        // SetState fires OnClick for the rows that start checked or grayed, so the counter is
        // zeroed after it and the one click expected below belongs to the mouse alone.
        clicks = 0;
        click(box);
        EXPECT_EQ(box->State(), c.to);
        EXPECT_EQ(clicks, 1);
        // Every row puts its box at the same bounds, so the old one goes before the next is made.
        delete box;
    }
}

TEST_F(CheckBox, CodeWritesFireOnClick)
{
    auto* box = make();
    box->SetState(cbGrayed);
    EXPECT_EQ(clicks, 1);
    box->SetState(cbGrayed);
    EXPECT_EQ(clicks, 1) << "no change, no event";
    // Grayed to checked is a change of state, so this counts, unlike the repeated write before it.
    box->SetChecked(true);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(box->Checked());
    box->SetCheckedFromAction(false);
    EXPECT_EQ(clicks, 2) << "the action's own write does not click";
    EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBox, SpaceEscapeAndAccelerator)
{
    auto* box = make();
    box->SetCaption(u"&Mute");
    box->SetFocus();
    key(box, WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(box->Pressed());
    key(box, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(box->State(), cbChecked);
    key(box, WM_KEYDOWN, VK_SPACE);
    // The state changes when Space comes up, not when it goes down. Escape in between drops the
    // press, and the key-up that follows finds nothing to complete.
    key(box, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(box->Pressed());
    key(box, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(box->State(), cbChecked) << "Escape cancelled the press";
    // The character goes to the form, which offers it to its controls. A result of 1 means the
    // accelerator of "&Mute" took it, in lower case too, and 0 means no control did.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'm', 0), 1);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'x', 0), 0);
}

TEST_F(CheckBox, ReadOnlyNeverChanges)
{
    auto* box = make();
    box->SetCaption(u"&Loop");
    box->SetReadOnly(true);
    form->Perform(CM_DIALOGCHAR, 'l', 0);
    EXPECT_EQ(box->State(), cbUnchecked) << "not even through the accelerator before any mouse use";
    click(box);
    key(box, WM_KEYDOWN, VK_SPACE);
    key(box, WM_KEYUP, VK_SPACE);
    form->Perform(CM_DIALOGCHAR, 'l', 0);
    EXPECT_EQ(box->State(), cbUnchecked);
    // Checked before the code write below, since a write that changes the state fires OnClick as
    // well.
    EXPECT_EQ(clicks, 0);
    box->SetState(cbChecked);
    EXPECT_EQ(box->State(), cbChecked) << "code still writes it";
}

TEST_F(CheckBox, FocusDotsOnlyWithACaption)
{
    auto* box = make();
    // With the control's colour equal to kWindow, any other colour found beside the glyph must be
    // text or dots.
    box->SetColor(clWindow);
    box->SetCaption(u"Go");
    box->SetFocus();
    surface = box;
    // The dots run round the caption: from glyph width + 4 (17) less 1, 6 x 2 + 3 wide.
    EXPECT_FALSE(inkBoxExcept(Rect(16, 0, 100, 1), {kWindow}).IsEmpty()) << "dots along the top edge";
    // The rectangle starts at 16 and is 15 wide, so it ends before x 31 and nothing may show from
    // 32 on.
    EXPECT_TRUE(inkBoxExcept(Rect(32, 0, 100, 17), {kWindow}).IsEmpty()) << "no further than the text + 3";
    box->SetCaption(u"");
    // Starts at 14 to leave out the glyph, which takes x 0 to 12 and is drawn with or without a
    // caption.
    EXPECT_TRUE(inkBoxExcept(Rect(14, 0, 100, 17), {kWindow}).IsEmpty());
}

TEST_F(CheckBox, HotTrackedBox)
{
    auto* box = make();
    box->SetColor(clWindow);
    box->SetHotTrack(true);
    box->SetFrameColor(clBlack);
    box->SetHighlightColor(clRed);
    box->SetState(cbChecked);
    surface = box;
    // The glyph is Rect(0, 2, 13, 15), so (0, 2) and (12, 14) are its opposite corners. The area
    // searched for the check, Rect(1, 3, 12, 14), is the same square without its one-pixel frame.
    EXPECT_EQ(pixel(0, 2), RGB(0, 0, 0)) << "the frame";
    EXPECT_EQ(pixel(12, 14), RGB(0, 0, 0));
    EXPECT_FALSE(inkBox(Rect(1, 3, 12, 14), kRed).IsEmpty()) << "the check in the highlight colour";
    box->SetState(cbUnchecked);
    EXPECT_TRUE(inkBox(Rect(1, 3, 12, 14), kRed).IsEmpty());
    EXPECT_EQ(pixel(6, 8), kWindow) << "filled with FillColor";
}

TEST_F(CheckBox, CustomGlyphStrip)
{
    // Nine 4 x 4 cells; cell i is filled with colour i, with a lime (window) and an olive (background) pixel.
    const COLORREF colours[9] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0), RGB(50, 0, 0),
                                 RGB(60, 0, 0), RGB(70, 0, 0), RGB(80, 0, 0), RGB(90, 0, 0)};
    TBitmap strip;
    // The glyph size follows from the strip: 36 / 9 cells gives a width of 4, and the height is
    // the strip's own.
    strip.SetSize(36, 4);
    for (int i = 0; i < 9; ++i) {
        strip.Canvas()->Brush()->SetColor(TColor(colours[i]));
        strip.Canvas()->FillRect(Rect(i * 4, 0, i * 4 + 4, 4));
        strip.Canvas()->SetPixels(i * 4, 0, clLime);
        strip.Canvas()->SetPixels(i * 4 + 1, 0, clOlive);
    }
    auto* box = make();
    // Yellow occurs nowhere in the strip, so a yellow pixel can only come from the control's
    // background.
    box->SetColor(clYellow);
    box->SetCustomGlyphs(&strip);
    EXPECT_TRUE(box->UseCustomGlyphs());
    EXPECT_EQ(box->GlyphWidth(), 4);
    EXPECT_EQ(box->GlyphHeight(), 4);
    surface = box;
    struct Case {
        const char* name;
        TCheckBoxState state;
        bool enabled;
        int cell;
    };
    const Case cases[] = {{"unchecked", cbUnchecked, true, 0},
                          {"checked", cbChecked, true, 1},
                          {"grayed", cbGrayed, true, 2},
                          {"disabled checked", cbChecked, false, 7},
                          {"disabled grayed", cbGrayed, false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetEnabled(c.enabled);
        box->SetState(c.state);
        // The glyph is drawn 2 below the top, so pixel (2, 2) of a cell appears at (2, 4), and the
        // lime and olive pixels of its first row at (0, 2) and (1, 2). Disabled and checked picks
        // cell 7, so RGB(80, 0, 0) is expected.
        EXPECT_EQ(pixel(2, 4), colours[c.cell]);
        EXPECT_EQ(pixel(0, 2), kWindow) << "lime shows the window colour";
        EXPECT_EQ(pixel(1, 2), ColorToRGB(clYellow)) << "olive shows the background";
    }
    // The last row left the box disabled and grayed; it must be enabled to take the focus, and
    // unchecked for the pressed picture to be cell 3.
    box->SetEnabled(true);
    box->SetState(cbUnchecked);
    box->SetFocus();
    SendMessageW(box->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(pixel(2, 4), colours[3]) << "pressed";
    SendMessageW(box->Handle(), WM_KEYUP, VK_SPACE, 0);
    TBitmap none;
    box->SetCustomGlyphs(&none);
    EXPECT_FALSE(box->UseCustomGlyphs()) << "an empty strip turns the custom glyphs off";
    EXPECT_EQ(box->GlyphWidth(), 13);
}

TEST_F(CheckBox, FramingFromAController)
{
    auto* controller = New<TRzFrameController>(form);
    controller->SetColor(clYellow);
    controller->SetFrameColor(clMaroon);
    controller->SetFrameHotTrack(true);
    controller->SetFrameHotColor(clRed);
    // Must follow SetFrameHotTrack(true), which would otherwise make the frames visible again.
    controller->SetFrameVisible(false); // hot tracking turned it on
    auto* box = make();
    box->SetFrameController(controller);
    EXPECT_FALSE(box->HotTrack()) << "nothing while the controller shows no frames";
    EXPECT_EQ(box->FillColor(), clWindow);
    controller->SetFrameVisible(true);
    EXPECT_TRUE(box->HotTrack());
    EXPECT_EQ(box->FillColor(), clYellow);
    EXPECT_EQ(box->FrameColor(), clMaroon);
    EXPECT_EQ(box->HotTrackStyle(), htsFrame);
    EXPECT_EQ(box->HotTrackColor(), clRed);

    auto* picky = make();
    // Set before the controller is attached, so that the filter already holds when the
    // controller's values arrive.
    picky->SetFrameControllerNotifications(TRzFrameControllerNotifications{fcpFrameColor});
    picky->SetFrameController(controller);
    EXPECT_EQ(picky->FrameColor(), clMaroon);
    EXPECT_EQ(picky->FillColor(), clWindow) << "only the connections it asks for";
    controller->Free();
    EXPECT_EQ(box->FrameController(), nullptr) << "the controller's end clears it";
}

TEST_F(CheckBox, TransparentOverAPicture)
{
    auto* picture = New<Picture>(form);
    picture->SetParent(form);
    picture->SetBounds(0, 0, 200, 60);
    auto* box = make(picture);
    box->SetBounds(50, 10, 100, 17); // across the picture's middle at x 100
    // No caption, so the pixels sampled beside the glyph show background alone.
    box->SetCaption(u"");
    box->SetHotTrack(true);
    box->SetTransparentColor(clWindow); // the box's fill shows the picture
    box->SetFillColor(clWindow);
    surface = box;
    EXPECT_EQ(pixel(30, 8), ColorToRGB(box->Color())) << "opaque: the control's colour";
    box->SetTransparent(true);
    EXPECT_EQ(GetPropValue(*box, u"Transparent"), TPropValue{int64_t{1}}) << "published for the parent's repaints";
    // The box starts at x 50 of the picture, so its x 30 is the picture's 80, in the red half, and
    // its x 80 is 130, in the blue half.
    EXPECT_EQ(pixel(30, 8), kRed) << "left of the middle";
    EXPECT_EQ(pixel(80, 8), kBlue) << "right of the middle";
    EXPECT_EQ(pixel(6, 8), kRed) << "through the glyph's transparent pixels";
    EXPECT_EQ(pixel(0, 2), ColorToRGB(clBtnShadow)) << "the frame stays";
}

} // namespace
