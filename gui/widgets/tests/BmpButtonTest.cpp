// The bitmap button: layout arithmetic, sizing to its bitmap, the face per state, the generated disabled picture,
// the stay-down pattern, mouse and keys, groups and the form's modal result.
#include "WidgetForm.h"

#include <gui/widgets/TRzBmpButton.h>

#include <platform/testing/TempFolder.h>

namespace {

// Exercises the bitmap button, first its free layout and picture functions, then live buttons on
// an offscreen form. The fixture places a button, gives it plain coloured faces and sends it mouse
// and key messages, while OnClick appends the sender to a shared list. Since each face has its own
// colour, one pixel read from the current surface tells which picture was painted. State and
// pixels are checked separately, because a state can change without a picture of its own.
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kGreen = RGB(0, 0xFF, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0);
const COLORREF kFace = ColorToRGB(clBtnFace);

TEST(BmpButtonLayout, MarginAndSpacingRules)
{
    struct Case {
        const char* name;
        TButtonLayout layout;
        int margin, spacing;
        SIZE glyph, text;
        TPoint glyphAt;
        TRect captionAt;
    };
    const TRect client(0, 0, 100, 40);
    // Across the layout direction both parts are centred: 40 div 2 - 10 div 2 = 15 for the glyph,
    // 40 div 2 - 12 div 2 = 14 for the caption. On the right and at the bottom the margin counts
    // from the far edge: 100 - 5 - 20 = 75, then the caption at 75 - 4 - 30 = 41; 40 - 2 - 10 =
    // 28, then 28 - 3 - 12 = 13. At the top the caption starts at 2 + 10 + 3 = 15.
    const Case cases[] = {
        // Centred together: margin = 100 div 2 - (20 + 4 + 30) div 2 = 23.
        {"centred", blGlyphLeft, -1, 4, {20, 10}, {30, 12}, {23, 15}, Rect(47, 14, 77, 26)},
        // Spread evenly: margin = spacing = (100 - 50) div 3 = 16.
        {"spread", blGlyphLeft, -1, -1, {20, 10}, {30, 12}, {16, 15}, Rect(52, 14, 82, 26)},
        // Fixed margin, computed spacing: (100 - (5 + 20)) div 2 - 30 div 2 = 22.
        {"margin 5", blGlyphLeft, 5, -1, {20, 10}, {30, 12}, {5, 15}, Rect(47, 14, 77, 26)},
        {"right", blGlyphRight, 5, 4, {20, 10}, {30, 12}, {75, 15}, Rect(41, 14, 71, 26)},
        {"top", blGlyphTop, 2, 3, {20, 10}, {30, 12}, {40, 2}, Rect(35, 15, 65, 27)},
        {"bottom", blGlyphBottom, 2, 3, {20, 10}, {30, 12}, {40, 28}, Rect(35, 13, 65, 25)},
        // No caption: no spacing, the bitmap alone in the middle.
        {"no caption", blGlyphLeft, -1, 4, {20, 10}, {0, 0}, {40, 15}, Rect(60, 20, 60, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BmpButtonLayout layout = LayoutBitmapAndCaption(client, c.glyph, c.text, c.layout, c.margin, c.spacing);
        EXPECT_EQ(layout.glyph, c.glyphAt);
        EXPECT_EQ(layout.caption, c.captionAt);
    }
}

// A w x h bitmap of one colour.
std::unique_ptr<TBitmap> Solid(int w, int h, COLORREF color)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(w, h);
    bitmap->Canvas()->Brush()->SetColor(TColor(color));
    bitmap->Canvas()->FillRect(Rect(0, 0, w, h));
    return bitmap;
}

class BmpButton : public WidgetForm {
protected:
    // The button is owned by the form and sits at (10, 10), the origin that the bounds checks
    // below count on. Its clicks go to the fixture's list, so several buttons share one count.
    TRzBmpButton* make()
    {
        auto* button = New<TRzBmpButton>(form);
        button->SetParent(form);
        button->SetLeft(10);
        button->SetTop(10);
        button->OnClick = [this](TObject* sender) { clicked.push_back(sender); };
        return button;
    }
    // Gives up, down and hot pictures but no stay-down or disabled one, which leaves those two
    // states to their fallbacks. The bitmaps passed in die at the end of each statement, so the
    // button cannot lean on them afterwards.
    void faces(TRzBmpButton* button)
    {
        button->Bitmaps()->SetUp(Solid(20, 10, kRed).get());
        button->Bitmaps()->SetDown(Solid(20, 10, kGreen).get());
        button->Bitmaps()->SetHot(Solid(20, 10, kBlue).get());
    }
    // Sends straight to the button's window, so a point outside the client area still arrives, as
    // it would under mouse capture. Moves carry no MK_LBUTTON, so the pressed state has to come
    // from the earlier button-down message.
    void mouse(TRzBmpButton* button, UINT message, int x, int y)
    {
        SendMessageW(button->Handle(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELONG(x, y));
    }
    void key(TRzBmpButton* button, UINT message, WORD vk) { SendMessageW(button->Handle(), message, vk, 0); }
    std::vector<TObject*> clicked;
};

TEST_F(BmpButton, SizedToItsUpBitmapPlusTheBorder)
{
    auto* button = make();
    EXPECT_EQ(button->BoundsRect(), Bounds(10, 10, 80, 30)) << "no bitmap: the default size";
    button->Bitmaps()->SetUp(Solid(20, 10, kRed).get());
    EXPECT_EQ(button->BoundsRect(), Bounds(10, 10, 20, 10));
    struct Case {
        TButtonBorder border;
        TButtonStyle style;
        int width, height;
    };
    // The border is added on both sides: 1 pixel for bbSingle gives 20 + 2 = 22, 2 for bbButton
    // gives 24, and 3 for bbButton in the Win 3.1 style gives 26. The last case takes the border
    // away again, so the resizing check below starts from the bare 20 x 10.
    const Case cases[] = {
        {bbSingle, bsAutoDetect, 22, 12}, {bbButton, bsAutoDetect, 24, 14}, {bbButton, bsNew, 24, 14},
        {bbButton, bsWin31, 26, 16},      {bbNone, bsAutoDetect, 20, 10},
    };
    for (const Case& c : cases) {
        button->SetButtonBorder(c.border);
        button->SetButtonStyle(c.style);
        EXPECT_EQ(button->Width(), c.width);
        EXPECT_EQ(button->Height(), c.height);
    }
    button->SetBounds(10, 10, 50, 50);
    EXPECT_EQ(button->BoundsRect(), Bounds(10, 10, 20, 10)) << "resized by hand, it snaps back";
    // Without bszNeither the bitmap dictates both dimensions, and the same SetBounds call would be
    // undone as above.
    button->SetButtonSize(bszNeither);
    button->SetBounds(10, 10, 50, 50);
    EXPECT_EQ(button->BoundsRect(), Bounds(10, 10, 50, 50));

    button->SetMargin(-2);
    EXPECT_EQ(button->Margin(), -1) << "below -1 is ignored";
    button->SetMargin(3);
    EXPECT_EQ(button->Margin(), 3);
    button->SetSpacing(-7);
    EXPECT_EQ(button->Spacing(), -7) << "any spacing";
}

TEST_F(BmpButton, FacePerState)
{
    auto* button = make();
    faces(button);
    surface = button;
    EXPECT_EQ(pixel(5, 5), kRed);
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(pixel(5, 5), kBlue) << "hot";
    button->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pixel(5, 5), kRed);

    // A button outside a group ignores SetDown(true), so the group index has to come first.
    button->SetGroupIndex(1);
    button->SetDown(true);
    EXPECT_EQ(button->State(), BmpButtonState::StayDown);
    EXPECT_EQ(pixel(5, 5), kGreen) << "stay-down falls back to Down";
    button->Bitmaps()->SetStayDown(Solid(20, 10, kYellow).get());
    EXPECT_EQ(pixel(5, 5), kYellow);

    button->Bitmaps()->SetDisabled(Solid(20, 10, RGB(0x11, 0x22, 0x33)).get());
    button->SetEnabled(false);
    EXPECT_EQ(pixel(5, 5), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(button->State(), BmpButtonState::Disabled);
    button->SetEnabled(true);
    // The state is brought up to date while painting, so a paint is forced before it is read.
    refresh();
    EXPECT_EQ(button->State(), BmpButtonState::Up) << "enabled again: up at the next paint";

    // Olive is left out: the form shows through a borderless button.
    auto olive = Solid(20, 10, kRed);
    // One olive pixel on red lets the same picture test both transparent colours: first the corner
    // drops out, then, with red transparent, the corner is drawn and the rest drops out.
    olive->Canvas()->SetPixels(0, 0, clOlive);
    auto* second = make();
    second->SetLeft(100);
    second->Bitmaps()->SetUp(olive.get());
    surface = second;
    EXPECT_EQ(pixel(0, 0), kFormColor);
    second->Bitmaps()->SetTransparentColor(clRed);
    EXPECT_EQ(pixel(0, 0), RGB(0x80, 0x80, 0)) << "the skin's transparent colour replaces olive";
    EXPECT_EQ(pixel(5, 5), kFormColor);
}

TEST_F(BmpButton, EmbossedDisabledPicture)
{
    // The single white pixel comes out as shadow grey in its own place, with a white highlight one
    // pixel to the right and down. The red around it turns into the button face. The 4 x 4 size
    // leaves room for the shifted copy at (2, 2).
    auto up = Solid(4, 4, kRed);
    up->Canvas()->SetPixels(1, 1, clWhite);
    const auto picture = CreateDisabledPicture(up.get());
    const COLORREF shadow = RGB(0x80, 0x80, 0x80);
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const COLORREF expected = x == 1 && y == 1 ? shadow : x == 2 && y == 2 ? white : kFace;
            EXPECT_EQ(ColorToRGB(picture->Canvas()->Pixels(x, y)), expected);
        }
    }

    auto* button = make();
    button->Bitmaps()->SetUp(up.get());
    // With no caption nothing is drawn over the picture. The borderless button takes the picture's
    // size, so button and picture coordinates agree.
    button->SetCaption(u"");
    button->SetEnabled(false);
    surface = button;
    EXPECT_EQ(pixel(1, 1), shadow) << "a disabled button without its own picture embosses Up";
    EXPECT_EQ(pixel(2, 2), white);
}

TEST_F(BmpButton, StayDownPatternAndCaption)
{
    auto* button = make();
    button->SetButtonBorder(bbButton);
    // There is no bitmap here, so the size is set by hand to leave a face large enough for the
    // pattern.
    button->SetButtonSize(bszNeither);
    button->SetBounds(10, 10, 60, 30);
    button->SetGroupIndex(2);
    button->SetDown(true);
    surface = button;
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
    EXPECT_EQ(pixel(10, 10), white) << "x + y even";
    EXPECT_EQ(pixel(11, 10), kFace);
    EXPECT_EQ(pixel(12, 12), white);

    // The pattern also has to go before the caption check, since its white pixels would be taken
    // for the white copy of the text.
    button->SetShowDownPattern(false);
    EXPECT_EQ(pixel(10, 10), kFace);

    button->SetCaption(u"Go");
    button->SetEnabled(false);
    // The search area stays 3 pixels inside the 60 x 30 button, so the light and dark lines of the
    // border are not counted as caption ink.
    const TRect grey = inkBox(Rect(3, 3, 57, 27), RGB(0x80, 0x80, 0x80));
    const TRect raised = inkBox(Rect(3, 3, 57, 27), white);
    EXPECT_FALSE(grey.IsEmpty());
    EXPECT_EQ(raised.Right, grey.Right + 1) << "white one pixel right of the grey caption";
}

TEST_F(BmpButton, MouseReleaseInsideClicks)
{
    auto* button = make();
    faces(button);
    // The edge tests work from the client size: a point with y = h still counts as inside, while
    // one with x = w does not.
    const int w = button->ClientWidth();
    const int h = button->ClientHeight();
    mouse(button, WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(button->State(), BmpButtonState::Down);
    // Leaving with the button held lifts the face but does not end the press. Coming back pushes
    // it down again, and the release then clicks.
    mouse(button, WM_MOUSEMOVE, w + 5, 5);
    EXPECT_EQ(button->State(), BmpButtonState::Up) << "pointer left";
    mouse(button, WM_MOUSEMOVE, 5, h);
    EXPECT_EQ(button->State(), BmpButtonState::Down) << "the bottom edge row is inside";
    mouse(button, WM_LBUTTONUP, 5, h);
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_EQ(button->State(), BmpButtonState::Up);

    // A second press shows that the release point decides: the state went down as before, yet the
    // count stays at 1.
    mouse(button, WM_LBUTTONDOWN, 5, 5);
    mouse(button, WM_LBUTTONUP, w, 5);
    EXPECT_EQ(clicked.size(), 1u) << "the right edge column is outside";
}

TEST_F(BmpButton, KeysClick)
{
    auto* button = make();
    faces(button);
    button->SetFocus();
    key(button, WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(button->State(), BmpButtonState::Down);
    EXPECT_TRUE(clicked.empty());
    // Space arms the button and the click waits for a key to come up. The release handler does not
    // compare keys, so 'A' completes the press that space began.
    key(button, WM_KEYUP, 'A');
    EXPECT_EQ(clicked.size(), 1u) << "space pressed, any key released";
    EXPECT_EQ(button->State(), BmpButtonState::Up);
    key(button, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(clicked.size(), 2u) << "Enter clicks at once";
    EXPECT_EQ(button->State(), BmpButtonState::Up);
    // Enter has already clicked on the way down and left no press pending, so its release must not
    // add a third click.
    key(button, WM_KEYUP, VK_RETURN);
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(BmpButton, GroupsStayDownTogether)
{
    auto* a = make();
    auto* b = make();
    faces(a);
    faces(b);
    // Both buttons are created at Left 10 and are 20 wide, so moving b to 40 keeps them from
    // overlapping.
    b->SetLeft(40);
    a->SetDown(true);
    EXPECT_FALSE(a->Down()) << "outside a group a button stays up";
    for (TRzBmpButton* button : {a, b})
        button->SetGroupIndex(1);
    // A full press and release at a point inside, so the toggling runs through the same path as a
    // user's click rather than through SetDown.
    auto click = [&](TRzBmpButton* button) {
        mouse(button, WM_LBUTTONDOWN, 2, 2);
        mouse(button, WM_LBUTTONUP, 2, 2);
    };
    click(a);
    EXPECT_TRUE(a->Down());
    click(b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down()) << "one down button per group";
    EXPECT_EQ(a->State(), BmpButtonState::Up);
    click(b);
    EXPECT_TRUE(b->Down()) << "the last down button stays down";
    // While AllowAllUp is off, code cannot raise the last down button either, just as a click
    // cannot.
    b->SetDown(false);
    EXPECT_TRUE(b->Down());

    // Set on a but tried on b: the setting has to reach the rest of the group before b can be
    // clicked up.
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp()) << "the group shares AllowAllUp";
    click(b);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->State(), BmpButtonState::Up);
    // One click on a and three on b. The one that left b down counts too, since OnClick fires
    // whether or not the down state changes.
    EXPECT_EQ(clicked.size(), 4u);
}

TEST_F(BmpButton, ClickSetsTheFormsModalResult)
{
    auto* button = make();
    button->SetModalResult(mrCancel);
    // Enter clicks on the key-down, so no release is needed for the modal result to reach the
    // form.
    key(button, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST_F(BmpButton, RepaintsOnlyWhenSomethingChanges)
{
    auto* button = make();
    button->Bitmaps()->SetUp(Solid(20, 10, kRed).get());
    // Painting first empties the update region, so whatever GetUpdateRect finds later comes from
    // the steps in between. The same goes for the refreshes below, which separate one font change
    // from the next.
    refresh();
    RECT update{};
    button->Perform(CM_MOUSEENTER, 0, 0);
    button->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(GetUpdateRect(button->Handle(), &update, FALSE)) << "no hot picture: no repaint";
    EXPECT_FALSE(button->Hot());

    button->Font()->SetColor(clRed);
    EXPECT_TRUE(GetUpdateRect(button->Handle(), &update, FALSE)) << "a font change repaints";
    refresh();
    button->Font()->SetSize(14);
    EXPECT_TRUE(GetUpdateRect(button->Handle(), &update, FALSE));
    refresh();

    // The skin applier loads pictures from files into the existing bitmaps.
    TempFolder folder;
    // Builds a 32-bit BMP in memory: 14 bytes of file header, 40 of info header, then 2 x 2 pixels
    // of 4 bytes, 54 + 16 = 70 bytes in all. A 32-bit row is already a multiple of four bytes, so
    // no padding is needed.
    std::string bmp = {'B', 'M'};
    // Appends the value low byte first, the byte order BMP files use, whatever the order of the
    // machine.
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    };
    le32(54 + 2 * 2 * 4);
    le32(0);
    le32(54);
    le32(40);
    le32(2);
    le32(2);
    // Two 16-bit fields: one plane, 32 bits per pixel.
    bmp += char(1), bmp += char(0), bmp += char(32), bmp += char(0);
    // The remaining info header fields, where zero means uncompressed, default resolution and no
    // palette.
    for (int i = 0; i < 6; ++i)
        le32(0);
    for (int i = 0; i < 4; ++i)
        le32(0xFF00FF00); // green pixels, B G R A
    // Loads into the bitmap the button already holds, without going through SetHot. The button
    // therefore has to notice changes inside its pictures, not just new ones being assigned.
    button->Bitmaps()->Hot()->LoadFromFile(folder.write("hot.bmp", bmp));
    EXPECT_EQ(button->Bitmaps()->Hot()->Width(), 2);
    button->Bitmaps()->Up()->LoadFromFile(folder.write("up.bmp", bmp));
    EXPECT_EQ(button->BoundsRect(), Bounds(10, 10, 2, 2)) << "a new Up picture resizes the button";
    surface = button;
    EXPECT_EQ(pixel(1, 1), kGreen);
}

} // namespace
