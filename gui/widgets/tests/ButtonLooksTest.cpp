// Golden pictures of the buttons' and the track bar's looks, one character a pixel (no text: captions are
// empty). A change of any pixel is a change of the look and must be deliberate.
#include "WidgetForm.h"

#include <gui/widgets/TRzButton.h>
#include <gui/widgets/TRzControlButton.h>
#include <gui/widgets/TRzTrackBar.h>

namespace {

// The pinned scheme: face and 3-D light are one colour, as are window frame and button text.
const std::map<char, COLORREF> kLegend = {
    {'.', ColorToRGB(clBtnFace)},   {'H', ColorToRGB(clBtnHighlight)},
    {'S', ColorToRGB(clBtnShadow)}, {'D', ColorToRGB(cl3DDkShadow)},
    {'K', ColorToRGB(clBtnText)},   {'P', RGB(0xC0, 0xC0, 0xC0)},
    {'r', RGB(0xFF, 0, 0)},         {'b', RGB(0, 0, 0xFF)},
    {'g', RGB(0, 0xFF, 0)},
};

// Builds one control at (10, 10) on the form for each case and compares its pixels with a picture.
// The cases delete their control before the next one is made at the same spot, so no picture shows
// a leftover.
class ButtonLooks : public WidgetForm {
protected:
    template<typename T>
    T* make(int width, int height)
    {
        auto* control = New<T>(form);
        control->SetParent(form);
        control->SetBounds(10, 10, width, height);
        return control;
    }
};

TEST_F(ButtonLooks, PushButtonStates)
{
    // A look is the control's rows joined by line breaks, without one after the last row. A
    // question mark stands for a colour that has no letter in kLegend: it pins where such a pixel
    // lies, but not its colour.
    struct Case {
        const char* name;
        std::function<void(TRzButton*)> setUp;
        const char* look;
    };
    const Case cases[] = {
        {"up", [](TRzButton*) {},
         "HHHHHHHHHHHD\n"
         "H.........SD\n"
         "H.........SD\n"
         "H.........SD\n"
         "H.........SD\n"
         "H.........SD\n"
         "HSSSSSSSSSSD\n"
         "DDDDDDDDDDDD"},
        {"default", [](TRzButton* b) { b->SetDefault(true); },
         "KKKKKKKKKKKK\n"
         "KHHHHHHHHHDK\n"
         "KH.......SDK\n"
         "KH.......SDK\n"
         "KH.......SDK\n"
         "KHSSSSSSSSDK\n"
         "KDDDDDDDDDDK\n"
         "KKKKKKKKKKKK"},
        {"grouped down",
         [](TRzButton* b) {
             // The group index has to come first: a button outside a group ignores SetDown and
             // would be drawn raised.
             b->SetGroupIndex(1);
             b->SetDown(true);
             b->SetShowDownPattern(false);
         },
         "SSSSSSSSSSSH\n"
         "SDDDDDDDDD.H\n"
         "SD.........H\n"
         "SD.........H\n"
         "SD.........H\n"
         "SD.........H\n"
         "S..........H\n"
         "HHHHHHHHHHHH"},
        {"down pattern on silver",
         [](TRzButton* b) {
             // The pattern fills the 8 x 4 pixels inside the 2-pixel border. A shadow dot falls
             // where column plus row is even, as at (2, 2) and (3, 3), and the silver face shows
             // between the dots.
             b->SetColor(clSilver);
             b->SetGroupIndex(1);
             b->SetDown(true);
         },
         "???????????H\n"
         "???????????H\n"
         "??SPSPSPSP?H\n"
         "??PSPSPSPS?H\n"
         "??SPSPSPSP?H\n"
         "??PSPSPSPS?H\n"
         "???????????H\n"
         "HHHHHHHHHHHH"},
        {"red", [](TRzButton* b) { b->SetColor(clRed); },
         "????????????\n"
         "????????????\n"
         "??rrrrrrrr??\n"
         "??rrrrrrrr??\n"
         "??rrrrrrrr??\n"
         "??rrrrrrrr??\n"
         "????????????\n"
         "????????????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make<TRzButton>(12, 8);
        button->SetCaption(u"");
        c.setUp(button);
        // With the button as the surface, (0, 0) is its own top-left pixel, whatever its place on
        // the form.
        surface = button;
        const std::string look = picture(Rect(0, 0, 12, 8), kLegend);
        EXPECT_EQ(look, c.look);
        delete button;
    }
}

// No surface is set here, so the pictures are read in the form's coordinates: an 11 x 11 button at
// (10, 10) fills Rect(10, 10, 21, 21).
TEST_F(ButtonLooks, ControlButtons)
{
    struct Case {
        const char* name;
        TRzControlButtonStyle style;
        bool flat, hot;
        const char* look;
    };
    const Case cases[] = {
        {"up arrow", cbsUp, false, false,
         "HHHHHHHHHHD\n"
         "H........SD\n"
         "H........SD\n"
         "H....K...SD\n"
         "H...KKK..SD\n"
         "H..KKKKK.SD\n"
         "H.KKKKKKKSD\n"
         "H........SD\n"
         "H........SD\n"
         "HSSSSSSSSSD\n"
         "DDDDDDDDDDD"},
        {"flat hot right arrow", cbsRight, true, true,
         "HHHHHHHHHHS\n"
         "H.........S\n"
         "H..K......S\n"
         "H..KK.....S\n"
         "H..KKK....S\n"
         "H..KKKK...S\n"
         "H..KKK....S\n"
         "H..KK.....S\n"
         "H..K......S\n"
         "H.........S\n"
         "SSSSSSSSSSS"},
        {"drop-down", cbsDropDown, false, false,
         "HHHHHHHHHHD\n"
         "H........SD\n"
         "H........SD\n"
         "H.KKKKKKKSD\n"
         "H..KKKKK.SD\n"
         "H...KKK..SD\n"
         "H....K...SD\n"
         "H........SD\n"
         "H........SD\n"
         "HSSSSSSSSSD\n"
         "DDDDDDDDDDD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make<TRzControlButton>(11, 11);
        button->SetStyle(c.style);
        button->SetFlat(c.flat);
        // The hot state comes from the message alone, so the picture does not depend on where the
        // real pointer is.
        if (c.hot)
            button->Perform(CM_MOUSEENTER, 0, 0);
        const std::string look = picture(Rect(10, 10, 21, 21), kLegend);
        EXPECT_EQ(look, c.look);
        delete button;
    }
}

TEST_F(ButtonLooks, TrackBarWithACustomThumb)
{
    // A 4 x 6 thumb: red with a green top-left pixel, its mask clear at the bottom corners.
    TBitmap strip;
    // Three cells of 4 x 6 side by side: the picture in columns 0 to 3, its mask in 4 to 7, and a
    // blue cell in 8 to 11. The expected look has no 'b', so drawing the blue cell for this
    // enabled bar would fail the test.
    strip.SetSize(12, 6);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 4, 6));
    strip.Canvas()->SetPixels(0, 0, clLime);
    strip.Canvas()->Brush()->SetColor(clBlack);
    strip.Canvas()->FillRect(Rect(4, 0, 8, 6));
    // The two bottom corners are black in the picture and white in the mask. In the look they are
    // the dots on either side of "rr", where the background shows through.
    strip.Canvas()->SetPixels(0, 5, clBlack);
    strip.Canvas()->SetPixels(3, 5, clBlack);
    strip.Canvas()->SetPixels(4, 5, clWhite);
    strip.Canvas()->SetPixels(7, 5, clWhite);
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(8, 0, 12, 6));
    auto* bar = make<TRzTrackBar>(30, 14);
    bar->SetColor(clBtnFace);
    bar->SetCustomThumb(&strip);
    // The first tick stands at column 6, the offset of 4 plus half the 4-pixel thumb, and the last
    // at 30 - 6 = 24. The track is 4 rows high, rows 4 to 7.
    bar->SetTrackOffset(4);
    bar->SetTrackWidth(4);
    // A step of 50 gives ticks at columns 6, 15 and 24. The thumb hides the middle one except for
    // its lowest pixel, in row 9.
    bar->SetTickStep(50);
    // Position 50 is the middle of the range: the thumb covers columns 13 to 16, with 13 pixels
    // free on each side.
    bar->SetPosition(50);
    surface = bar;
    const std::string look = picture(Rect(0, 0, 30, 14), kLegend);
    EXPECT_EQ(look, "..............................\n"
                    "..............................\n"
                    "..............................\n"
                    ".............grrr.............\n"
                    "......SSSSSSSrrrrSSSSSSHS.....\n"
                    "......S......rrrr......HS.....\n"
                    "......S......rrrr......HS.....\n"
                    "......SHHHHHHrrrrHHHHHHHS.....\n"
                    "......S.......rr........S.....\n"
                    "......S........S........S.....\n"
                    "..............................\n"
                    "..............................\n"
                    "..............................\n"
                    "..............................");
}

} // namespace
