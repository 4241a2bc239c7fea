// The track bar: range and position rules, the veto, ticks and their sides, the thumb's composition and
// colours, keys, paging with its repeat on the fake clock, dragging, orientation and the custom thumb.
#include "WidgetForm.h"

#include <gui/widgets/TRzTrackBar.h>
#include <gui/widgets/drawing/ColorArithmetic.h>

#include <platform/win32/Modules.h>

namespace {

// The three channels differ, so swapped channels would show. The low bits are clear, so ORing in
// RGB(1, 2, 4) changes each channel visibly, to RGB(0x11, 0x22, 0x44).
constexpr COLORREF kBack = RGB(0x10, 0x20, 0x40);

// 0xAARRGGBB of a $BBGGRR palette colour.
uint32_t Argb(COLORREF c)
{
    // A COLORREF has red in its lowest byte and the bitmap pixels have blue there, so the outer
    // two channels change places: 0xFF0000 becomes 0xFF0000FF. Alpha is set to opaque.
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Every thumb picture, W x H: the normal image in palette blue ($FF0000), the hot one in palette red ($0000FF),
// the disabled one in $808080; column 0 is left to the backdrop (white mask, black image), and pixel (W - 1, 0)
// ORs RGB(1, 2, 4) into the backdrop.
void RegisterThumbPictures()
{
    // SetUp calls this for each test, but the pictures are registered with the program and outlast
    // a test, so the work is done once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    struct Picture {
        const char16_t* name;
        int width, height;
    };
    // The horizontal and vertical pictures of a style have width and height swapped. Tests rely on
    // these sizes: the pointer's 11 x 21 gives the usable length and the thumb rectangles they
    // expect.
    const Picture pictures[] = {
        {u"RZTRKBAR_H_BOX", 11, 21},   {u"RZTRKBAR_V_BOX", 21, 11},   {u"RZTRKBAR_H_MIXER", 21, 16},
        {u"RZTRKBAR_V_MIXER", 16, 21}, {u"RZTRKBAR_H_PTR", 11, 21},   {u"RZTRKBAR_V_PTR", 21, 11},
        {u"RZTRKBAR_WIN95", 11, 21},   {u"RZTRKBAR_H_FLAT", 10, 20},  {u"RZTRKBAR_V_FLAT", 20, 10},
        {u"RZTRKBAR_H_XPPTR", 11, 21}, {u"RZTRKBAR_V_XPPTR", 21, 11}, {u"RZTRKBAR_H_XPBOX", 11, 21},
        {u"RZTRKBAR_V_XPBOX", 21, 11},
    };
    const HINSTANCE program = GetModuleHandleW(nullptr);
    for (const Picture& p : pictures) {
        // Builds one picture row by row, with pixel (x, y) at y * width + x. The special pixels
        // are written over the plain fill, so they have to come after it.
        auto image = [&](COLORREF colour) {
            std::vector<uint32_t> pixels(size_t(p.width * p.height), Argb(colour));
            for (int y = 0; y < p.height; ++y)
                pixels[size_t(y * p.width)] = 0xFF000000u;
            pixels[size_t(p.width - 1)] = Argb(RGB(1, 2, 4));
            return pixels;
        };
        // The mask works as in classic transparent drawing: black lets the image replace the
        // backdrop, white keeps the backdrop and the image is ORed into it. Black image pixels
        // under white therefore leave the backdrop unchanged.
        std::vector<uint32_t> mask(size_t(p.width * p.height), 0xFF000000u);
        for (int y = 0; y < p.height; ++y)
            mask[size_t(y * p.width)] = 0xFFFFFFFFu;
        mask[size_t(p.width - 1)] = 0xFFFFFFFFu;
        const String name = p.name;
        // One name with four endings makes up a set: the plain name is the normal picture, the
        // others are the hot, disabled and mask ones. All four have the same size.
        RegisterProgramBitmap(program, name, p.width, p.height, image(0xFF0000));
        RegisterProgramBitmap(program, name + u"_HOT", p.width, p.height, image(0x0000FF));
        RegisterProgramBitmap(program, name + u"_DISABLED", p.width, p.height, image(0x808080));
        RegisterProgramBitmap(program, name + u"_MASK", p.width, p.height, mask);
    }
}

// Fixture for a track bar on the test form. It provides the thumb pictures, makes bars that count
// their OnChange calls, sends mouse messages and collects the lines of a repaint.
class TrackBar : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        // Has to happen before a bar is made, since a new bar already has its thumb image;
        // Defaults reads the image's size straight after make().
        RegisterThumbPictures();
    }
    // The shape decides the orientation: the default 200 x 35 is horizontal, while tests that need
    // a vertical bar pass 35 x 200. OnChange is hooked up here, so a test that counts changes
    // resets the counter after its own preparation.
    TRzTrackBar* make(int width = 200, int height = 35)
    {
        auto* bar = New<TRzTrackBar>(form);
        bar->SetParent(form);
        bar->SetBounds(10, 10, width, height);
        bar->SetColor(TColor(kBack));
        bar->OnChange = [this](TObject*) { ++changes; };
        return bar;
    }
    // The bar has a window of its own, so x and y are in its client area, not in the form's. Moves
    // carry MK_LBUTTON even when no press came before, as in the hover part of ThumbComposition.
    void mouse(TRzTrackBar* bar, UINT message, int x, int y)
    {
        SendMessageW(bar->Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELONG(x, y));
    }
    // The line calls of one repaint, on the window's DC only (the backdrop draws its own).
    std::vector<DcTraceEntry> lines(TRzTrackBar* bar)
    {
        surface = bar;
        // Paints anything still pending before the trace starts, so that the trace holds the one
        // repaint asked for below.
        refresh();
        testkit::DcTrace trace;
        bar->Invalidate();
        refresh();
        std::vector<DcTraceEntry> all = trace.of(DcTraceKind::Line);
        std::vector<DcTraceEntry> own;
        for (const auto& entry : all) {
            // The backdrop is drawn first on another DC, so the last line call belongs to the
            // window. Entries with that same DC are kept. With no lines at all the loop does not
            // run and back() is never called on an empty list.
            if (entry.hdc == all.back().hdc)
                own.push_back(entry);
        }
        return own;
    }
    int changes = 0;
};

TEST_F(TrackBar, Defaults)
{
    auto* bar = make();
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->PageSize(), 10);
    EXPECT_EQ(bar->ThumbStyle(), tsPointer);
    EXPECT_EQ(bar->TickStep(), 10);
    EXPECT_EQ(bar->TrackOffset(), 20);
    EXPECT_EQ(bar->TrackWidth(), 8);
    EXPECT_EQ(bar->TrackFrame(), fsStatus);
    EXPECT_TRUE(bar->TabStop());
    EXPECT_EQ(bar->ThumbImage()->Width(), 11);
    EXPECT_EQ(bar->ThumbImage()->Height(), 21);
    EXPECT_EQ(GetPropValue(*bar, u"Transparent"), TPropValue{int64_t{0}});
    // A width that is too small is raised to the limit, 2 becoming 4, whereas the zero tick step
    // below is ignored and the old 10 stays.
    bar->SetTrackWidth(2);
    EXPECT_EQ(bar->TrackWidth(), 4) << "never below 4";
    bar->SetTickStep(0);
    EXPECT_EQ(bar->TickStep(), 10) << "a step below 1 is refused";
    // Choosing the flat style also changes the track width, here from 4 to 6, and loads that
    // style's 10 x 20 picture.
    bar->SetThumbStyle(tsFlat);
    EXPECT_EQ(bar->TrackWidth(), 6);
    EXPECT_EQ(bar->ThumbImage()->Width(), 10);
}

TEST_F(TrackBar, RangeAndPosition)
{
    struct Case {
        const char* name;
        std::function<void(TRzTrackBar*)> act;
        int min, max, position, changes;
    };
    // The expected values are Min, Max, the position and the number of OnChange calls, each
    // starting from 0, 100 and 50. Min and Max stay at least 1 apart: setting Max to 0 gives 0 + 1
    // = 1 and pulls the position down from 50 to 1. In the last case widening the range leaves 50
    // alone, so only SetPosition counts.
    const Case cases[] = {
        {"in range", [](TRzTrackBar* b) { b->SetPosition(30); }, 0, 100, 30, 1},
        {"clamped to Max", [](TRzTrackBar* b) { b->SetPosition(300); }, 0, 100, 100, 1},
        {"clamped to Min", [](TRzTrackBar* b) { b->SetPosition(-5); }, 0, 100, 0, 1},
        {"Max at Min", [](TRzTrackBar* b) { b->SetMax(0); }, 0, 1, 1, 1},
        {"Max below Min", [](TRzTrackBar* b) { b->SetMax(-7); }, 0, 1, 1, 1},
        {"Min at Max", [](TRzTrackBar* b) { b->SetMin(100); }, 99, 100, 99, 1},
        {"Min pulls the position", [](TRzTrackBar* b) { b->SetMin(60); }, 60, 100, 60, 1},
        {"negative range",
         [](TRzTrackBar* b) {
             b->SetMin(-200);
             b->SetMax(400);
             b->SetPosition(-150);
         },
         -200, 400, -150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bar = make();
        bar->SetPosition(50);
        // Moving to 50 was itself a change, so the counter starts again just before the step under
        // test.
        changes = 0;
        c.act(bar);
        EXPECT_EQ(bar->Min(), c.min);
        EXPECT_EQ(bar->Max(), c.max);
        EXPECT_EQ(bar->Position(), c.position);
        EXPECT_EQ(changes, c.changes);
        delete bar;
    }

    // Beyond Max while at Max: asked and told, unchanged.
    auto* bar = make();
    bar->SetPosition(100);
    std::vector<int> asked;
    // OnChanging is given the position after clamping, so a request for 120 arrives as 100. Both
    // events fire although the value stays the same.
    bar->OnChanging = [&](TObject*, int pos, bool&) { asked.push_back(pos); };
    changes = 0;
    bar->SetPosition(120);
    EXPECT_EQ(asked, std::vector<int>{100});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->Position(), 100);

    // A veto stops the assignment and OnChange as well, so the counter stays at 1.
    bar->OnChanging = [&](TObject*, int, bool& allow) { allow = false; };
    bar->SetPosition(40);
    EXPECT_EQ(bar->Position(), 100) << "vetoed";
    EXPECT_EQ(changes, 1);
}

TEST_F(TrackBar, TickPositions)
{
    struct Case {
        int usable;
        std::vector<int> offsets; // from the first tick
    };
    // Step 10 over a range of 100 makes 10 gaps. With 100 pixels they are 10 apart; with 15 the
    // last tick lies at 14, the last multiple of 2 that fits.
    const Case cases[] = {
        {100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {15, {0, 2, 4, 6, 8, 10, 12, 14}}, // 2 x 10 ticks do not fit: one every 2 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usable);
        // Kept lower than wide, so that it stays horizontal.
        auto* bar = make(c.usable + 11 + 2 * TRzTrackBar::kMargin, 30);
        // The bar is made as wide as the wanted length plus the 11 pixels of the thumb and both
        // margins. If this check fails, the tick offsets below mean nothing.
        EXPECT_EQ(bar->UsableLength(), c.usable);
        const auto drawn = lines(bar);
        std::vector<int> xs;
        for (const auto& line : drawn) {
            // Picks out the ticks above the track: vertical two-point lines from the margin down
            // to y = 10. The first stands at the middle of the thumb at position 0, 5 pixels past
            // the margin, so taking that off makes the offsets start at 0.
            if (line.points.size() == 2 && line.points[0].y == TRzTrackBar::kMargin && line.points[1].y == 10 &&
                line.points[0].x == line.points[1].x)
                xs.push_back(line.points[0].x - (5 + TRzTrackBar::kMargin));
        }
        EXPECT_EQ(xs, c.offsets);
        delete bar;
    }
}

TEST_F(TrackBar, TickSidesPerThumbStyle)
{
    struct Case {
        const char* name;
        TThumbStyle style;
        TPointerType pointer;
        bool vertical;
        bool first, second; // top and bottom, or left and right
    };
    // The tick sides depend on the thumb: a pointer has them on one side, a box on both. The Win95
    // pointer has them on the opposite side from the standard one.
    const Case cases[] = {
        {"pointer", tsPointer, ptStandard, false, true, false},
        {"win95 pointer", tsPointer, ptWin95, false, false, true},
        {"box", tsBox, ptStandard, false, true, true},
        {"xp pointer", tsXPPointer, ptStandard, false, true, false},
        {"vertical pointer", tsPointer, ptStandard, true, true, false},
        {"vertical box", tsBox, ptStandard, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bar = c.vertical ? make(35, 200) : make();
        bar->SetThumbStyle(c.style);
        bar->SetPointerType(c.pointer);
        bool first = false;
        bool second = false;
        // A tick of the first side runs from the margin to 10, one of the second side starts at 35
        // - 10 = 25, where 35 is the bar's short side. On a vertical bar x takes the place of y.
        // One matching line is enough to count a side as present.
        for (const auto& line : lines(bar)) {
            const POINT from = line.points.front();
            if (c.vertical) {
                first = first || (from.x == TRzTrackBar::kMargin && line.points.back().x == 10);
                second = second || from.x == 35 - 10;
            } else {
                first = first || (from.y == TRzTrackBar::kMargin && line.points.back().y == 10);
                second = second || from.y == 35 - 10;
            }
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        delete bar;
    }
}

TEST_F(TrackBar, ThumbComposition)
{
    auto* bar = make();
    // The ticks are turned off so that only the backdrop, the track and the thumb are drawn.
    bar->SetShowTicks(false);
    surface = bar;
    // Position 0: the 11 x 21 pointer at (4, 12): (8 - 21) div 2 + 20 - 2 across.
    const TRect thumb = Bounds(4, 12, 11, 21);
    const COLORREF normal = ColorToRGB(MapThumbColor(0xFF0000, clHighlight, 0x149BF0, htctActual));
    // Adding 1 to a COLORREF raises red by one. The thumb's blue therefore maps to a colour just
    // beside clHighlight, not to clHighlight itself.
    EXPECT_EQ(normal, ColorToRGB(clHighlight) + 1);
    // The thumb covers columns 4 to 14, but its column 0 shows the backdrop, so the box of thumb
    // colour starts at 5. Right and bottom are exclusive.
    EXPECT_EQ(inkBox(Rect(0, 0, 200, 35), normal), Rect(5, 12, 15, 33));
    EXPECT_EQ(pixel(4, 20), kBack) << "mask white, image black: the backdrop";
    EXPECT_EQ(pixel(14, 12), RGB(0x11, 0x22, 0x44)) << "mask white: the image ORed over the backdrop";
    EXPECT_EQ(bar->ThumbRect(), thumb);

    bar->SetPosition(50); // d = 181 x 50 div 100 = 90
    // 90.5 is cut to 90, and 4 + 90 = 94. The 181 is the width of 200 less the 11-pixel thumb and
    // two margins of 4.
    EXPECT_EQ(bar->ThumbRect(), Bounds(94, 12, 11, 21));
    EXPECT_EQ(inkBox(Rect(0, 0, 200, 35), normal), Rect(95, 12, 105, 33)) << "the old place shows the backdrop";

    bar->SetColor(clYellow);
    // Column 94 is the thumb's see-through column, so it shows whether the backdrop kept for the
    // thumb was redrawn in the new colour.
    EXPECT_EQ(pixel(94, 14), RGB(0xFF, 0xFF, 0)) << "a new colour rebuilds the backdrop under the thumb too";

    // (100, 20) lies inside the thumb, which spans 94 to 104, and gives it the hot picture. The
    // next move to (150, 5) is off the thumb and brings the normal one back.
    mouse(bar, WM_MOUSEMOVE, 100, 20);
    EXPECT_EQ(pixel(100, 20), ColorToRGB(TColor(0x149BF0))) << "hot";
    mouse(bar, WM_MOUSEMOVE, 150, 5);
    EXPECT_EQ(pixel(100, 20), normal);
    bar->SetEnabled(false);
    EXPECT_EQ(pixel(100, 20), ColorToRGB(clBtnShadow)) << "disabled";
}

TEST_F(TrackBar, PaletteMapping)
{
    const TColor highlight = TColor(RGB(0x20, 0x40, 0x80));
    const TColor hot = TColor(RGB(0xF0, 0x9B, 0x14));
    struct Case {
        COLORREF palette;
        TRzHotTrackColorType type;
        TColor expected;
    };
    // The first value is a palette colour written $BBGGRR, so 0xFF0000 is blue and 0x0000FF red.
    // Blues follow the highlight colour, reds the hot colour and greys the button colours. The
    // complement type replaces the hot colour by its complement and darkens the two reds by
    // different amounts. The last row is not a palette colour and comes back unchanged.
    const Case cases[] = {
        {0xC0C0C0, htctActual, clBtnFace},
        {0x808080, htctActual, clBtnShadow},
        {0x008080, htctActual, cl3DDkShadow},
        {0x00FFFF, htctActual, cl3DLight},
        {0x008000, htctActual, LighterColor(clBtnShadow, 30)},
        {0xFF0000, htctActual, TColor(RGB(0x21, 0x40, 0x80))},
        {0x800000, htctActual, DarkerColor(highlight, 30)},
        {0xFFFF00, htctActual, LighterColor(highlight, 30)},
        {0x0000FF, htctActual, hot},
        {0x000080, htctActual, hot},
        {0xFF00FF, htctActual, BlendColors(clWhite, hot, 190)},
        {0x808000, htctActual, clBtnShadow},
        {0x800080, htctActual, DarkerColor(clBtnShadow, 30)},
        {0x00FF00, htctActual, LighterColor(clBtnShadow, 30)},
        {0xFF00FF, htctComplement, ComplementaryColor(hot, 140)},
        {0x000080, htctComplement, DarkerColor(ComplementaryColor(hot, 140), 30)},
        {0x0000FF, htctComplement, DarkerColor(ComplementaryColor(hot, 140), 15)},
        {0x123456, htctActual, TColor(0x123456)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.palette << " " << c.type);
        // Both sides go through ColorToRGB because some expected values are system colours, which
        // are indices until resolved.
        EXPECT_EQ(ColorToRGB(MapThumbColor(c.palette, highlight, hot, c.type)), ColorToRGB(c.expected));
    }

    auto* bar = make();
    bar->SetHighlightColor(highlight);
    bar->SetHotTrackColor(hot);
    // (5, 5) is in the plain area of each registered picture, clear of column 0 and the top right
    // pixel. It was registered as blue and comes out as the highlight with red raised from 0x20 to
    // 0x21.
    EXPECT_EQ(ColorToRGB(bar->ThumbImage()->Canvas()->Pixels(5, 5)), RGB(0x21, 0x40, 0x80));
    EXPECT_EQ(ColorToRGB(bar->HotThumbImage()->Canvas()->Pixels(5, 5)), ColorToRGB(hot));
    EXPECT_EQ(ColorToRGB(bar->ThumbMask()->Canvas()->Pixels(5, 5)), RGB(0, 0, 0)) << "the mask is not mapped";
    bar->SetThumbStyle(tsXPPointer);
    EXPECT_EQ(ColorToRGB(bar->ThumbImage()->Canvas()->Pixels(5, 5)), RGB(0, 0, 0xFF)) << "XP pictures stay";
}

TEST_F(TrackBar, HomeAndEndPerOrientation)
{
    struct Case {
        bool vertical;
        WORD key;
        int position;
    };
    // Each case starts at 50, with the default page of 10. A vertical bar has Max at the top, so
    // Home goes to 100 there and End to 0. Up still adds 1 and Down takes 1 away. The last row is
    // a key the bar does not use.
    const Case cases[] = {
        {false, VK_HOME, 0},   {false, VK_END, 100}, {true, VK_HOME, 100}, {true, VK_END, 0},
        {false, VK_PRIOR, 60}, {false, VK_NEXT, 40}, {false, VK_UP, 51},   {false, VK_RIGHT, 51},
        {false, VK_ADD, 51},   {false, VK_LEFT, 49}, {true, VK_DOWN, 49},  {false, VK_SUBTRACT, 49},
        {false, 'A', 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.key);
        auto* bar = c.vertical ? make(35, 200) : make();
        EXPECT_EQ(bar->Orientation(), c.vertical ? orVertical : orHorizontal);
        bar->SetPosition(50);
        SendMessageW(bar->Handle(), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(bar->Position(), c.position);
        delete bar;
    }
    auto* bar = make();
    // 1 is DLGC_WANTARROWS: the bar asks for the arrow keys, which dialog navigation would
    // otherwise take to move the focus.
    EXPECT_EQ(SendMessageW(bar->Handle(), WM_GETDLGCODE, 0, 0), 1);
}

TEST_F(TrackBar, PagingLatchAndRepeat)
{
    // The repeat runs on a timer, so the clock is faked and time moves only where the test
    // advances it.
    testkit::FakeClock clock;
    auto* bar = make();
    bar->SetPageSize(30);
    // The thumb covers x 4 to 14, so 150 is on the track to its right. The press pages by 30 at
    // once and starts the timer for the repeats.
    mouse(bar, WM_LBUTTONDOWN, 150, 24);
    EXPECT_EQ(bar->Position(), 30) << "a press on the track pages toward it";
    clock.advance(199);
    EXPECT_EQ(bar->Position(), 30);
    clock.advance(1);
    EXPECT_EQ(bar->Position(), 60) << "the first repeat at 200 ms";
    clock.advance(100);
    EXPECT_EQ(bar->Position(), 90) << "then every 100 ms";
    // At 90 the thumb (4 + 181 x 90 / 100 = 166) has passed the press point at 150: paging stops there.
    clock.advance(100);
    EXPECT_EQ(bar->Position(), 90);
    EXPECT_FALSE(bar->RepeatTimer()->Enabled());
    // The interval was shortened to 100 for the repeats and is back at 200 here, so that the next
    // press waits the full first delay again.
    EXPECT_EQ(bar->RepeatTimer()->Interval(), 200u);
    clock.advance(1000);
    EXPECT_EQ(bar->Position(), 90);
    mouse(bar, WM_LBUTTONUP, 150, 24);

    // A new sequence latches the other way.
    mouse(bar, WM_LBUTTONDOWN, 20, 24);
    // x = 20 is left of the thumb at 166, so this press pages down, 90 - 30 = 60. A direction left
    // over from the first press would have gone up.
    EXPECT_EQ(bar->Position(), 60);
    mouse(bar, WM_LBUTTONUP, 20, 24);
    clock.advance(1000);
    EXPECT_EQ(bar->Position(), 60) << "released: no repeat";

    // Paging onto the press point: the repeated press lands on the thumb and ends the paging.
    bar->SetPageSize(10);
    bar->SetPosition(60);
    // The press pages from 60 to 70 and the first repeat takes it to 80. 181 x 80 div 100 is 144,
    // so the thumb then starts at 4 + 144 = 148.
    mouse(bar, WM_LBUTTONDOWN, 150, 24);
    clock.advance(200);
    clock.advance(100);
    EXPECT_EQ(bar->Position(), 80) << "the thumb at 148..159 now covers x 150";
    clock.advance(100);
    // Two more intervals pass with the button still held, which shows that the paging has ended
    // and not just paused.
    clock.advance(100);
    EXPECT_EQ(bar->Position(), 80);
    mouse(bar, WM_LBUTTONUP, 150, 24);
}

TEST_F(TrackBar, DragRoundsHalfToEven)
{
    auto* bar = make();
    bar->SetMax(91); // the 182-pixel track: a pixel is half a step
    struct Case {
        int dx, position;
    };
    // The position is dx / 2 with halves going to the even neighbour: 5 gives 2.5 and so 2, while
    // 7 gives 3.5 and so 4. Plain rounding up would give 3 for the first. 400 and -50 leave the
    // track and are held at Max and Min.
    const Case cases[] = {{5, 2}, {7, 4}, {3, 2}, {1, 0}, {9, 4}, {11, 6}, {400, 91}, {-50, 0}};
    // The thumb at 0 is (4, 12, 15, 33): pressed at its middle (9, 22), the drag offsets are 0.
    mouse(bar, WM_LBUTTONDOWN, 9, 22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // The moves belong to one drag, and each result depends only on the distance from the
        // press point, not on the move before. That is why the cases can jump back and forth.
        mouse(bar, WM_MOUSEMOVE, 9 + c.dx, 22);
        EXPECT_EQ(bar->Position(), c.position);
    }
    mouse(bar, WM_LBUTTONUP, 9, 22);

    // A track without length: the drag leaves the position alone.
    auto* narrow = make(2 * TRzTrackBar::kMargin + 10, 35);
    EXPECT_EQ(narrow->TrackRect().Width(), 0);
    narrow->SetPosition(0);
    mouse(narrow, WM_LBUTTONDOWN, 9, 22);
    mouse(narrow, WM_MOUSEMOVE, 12, 22);
    EXPECT_EQ(narrow->Position(), 0);
    mouse(narrow, WM_LBUTTONUP, 12, 22);
}

TEST_F(TrackBar, TurningVerticalReloadsTheThumbs)
{
    auto* bar = make();
    // Nothing but the new shape turns the bar. The thumb pictures have to be loaded again, because
    // the vertical pointer is a separate picture of 21 x 11.
    bar->SetBounds(10, 10, 35, 200);
    EXPECT_EQ(bar->Orientation(), orVertical);
    EXPECT_EQ(bar->ThumbImage()->Width(), 21);
    EXPECT_EQ(bar->ThumbImage()->Height(), 11);
    // The length now runs along the height: 200 less the thumb's 11 and two margins of 4, which is
    // 181 as on the horizontal bar.
    EXPECT_EQ(bar->UsableLength(), 200 - 11 - 8);
    bar->SetPosition(100);
    surface = bar;
    refresh();
    // At Max the thumb sits at the top margin, y = 4. Across the bar it starts at 12, the same
    // offset the horizontal thumb has from the top.
    EXPECT_EQ(bar->ThumbRect(), TRect(12, 4, 33, 15)) << "Max at the top";
}

TEST_F(TrackBar, CustomThumbCells)
{
    TBitmap strip;
    // The strip holds three cells side by side, each 24 / 3 = 8 wide: red for the thumb, black for
    // the mask and blue for the disabled thumb.
    strip.SetSize(24, 10);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 8, 10));
    strip.Canvas()->Brush()->SetColor(clBlack);
    strip.Canvas()->FillRect(Rect(8, 0, 16, 10));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(16, 0, 24, 10));
    auto* bar = make();
    bar->SetCustomThumb(&strip);
    // Giving the bar a strip is enough to switch it to the custom style; SetThumbStyle is not
    // called.
    EXPECT_EQ(bar->ThumbStyle(), tsCustom);
    EXPECT_EQ(bar->ThumbImage()->Width(), 8);
    EXPECT_EQ(ColorToRGB(bar->ThumbImage()->Canvas()->Pixels(1, 1)), RGB(0xFF, 0, 0));
    // The strip has no cell for a hot thumb, so the hot image is the same first cell as the normal
    // one.
    EXPECT_EQ(ColorToRGB(bar->HotThumbImage()->Canvas()->Pixels(1, 1)), RGB(0xFF, 0, 0));
    EXPECT_EQ(ColorToRGB(bar->ThumbMask()->Canvas()->Pixels(1, 1)), RGB(0, 0, 0));
    EXPECT_EQ(ColorToRGB(bar->DisabledThumbImage()->Canvas()->Pixels(1, 1)), RGB(0, 0, 0xFF));
}

} // namespace
