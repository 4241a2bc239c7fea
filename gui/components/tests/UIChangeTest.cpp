/*
 * These tests check how a loaded skin is applied to a form. ParseSkinColor and the skin path are
 * tested alone; the rest load a skin from text with LoadSkinOf, call ApplySkin on the fixture's
 * form and read the controls' properties back. ApplySkin works on whichever skin was loaded last,
 * so each test loads before it applies. Together they fix which entries are skipped quietly, which
 * are skipped with a warning, and which raise and stop the work halfway.
 */
#include "SkinFixture.h"

#include <gui/components/UIChange.h>

#include <platform/testing/CapturedDiagnostics.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

using namespace skin_testing;

namespace {

// Adds the picture files to the form that SkinForm provides. The base set-up runs first, and the
// pictures are in the folder before a test body starts, so skins can name files such as hot.bmp or
// up16.bmp without writing them.
class ApplySkinTest : public SkinForm {
protected:
    void SetUp() override
    {
        SkinForm::SetUp();
        WriteEveryStylePictures(folder);
    }

    // The colour image `index` of the list draws at its centre.
    TColor imageListColor(int index)
    {
        // A new canvas for each call keeps an image drawn earlier from being mistaken for this
        // one.
        TBitmap canvas;
        canvas.SetSize(16, 16);
        imageList->Draw(canvas.Canvas(), 0, 0, index);
        return canvas.Canvas()->Pixels(8, 8);
    }
};

// Reads one pixel just inside the corner, so the bitmap must be at least 2 by 2, and the result
// speaks for the whole picture only when it is a single colour.
TColor pixelOf(TBitmap* bitmap)
{
    return bitmap->Canvas()->Pixels(1, 1);
}

} // namespace

// The text lists blue first, while RGB takes red first, so "1,2,3" must equal RGB(3, 2, 1), which
// is 0x010203.
TEST(ParseSkinColor, ReadsBlueGreenRedText)
{
    struct Case {
        const char* name;
        const char16_t* text;
        TColor expected;
    };
    // In the row on low bits, 256 keeps 0 for blue, -1 keeps 255 for green and 511 keeps 255 for
    // red, hence RGB(255, 255, 0). Out-of-range parts are cut down, not refused.
    const Case cases[] = {
        {"red", u"0,0,255", static_cast<TColor>(RGB(255, 0, 0))},
        {"blue", u"255,0,0", static_cast<TColor>(RGB(0, 0, 255))},
        {"mixed", u"1,2,3", static_cast<TColor>(RGB(3, 2, 1))},
        {"blanks around the text and the parts", u" \t1 , 2 ,3 \r\n", static_cast<TColor>(RGB(3, 2, 1))},
        {"low 8 bits of each part", u"256,-1,511", static_cast<TColor>(RGB(255, 255, 0))},
        {"a fourth part is not read", u"1,2,3,4", static_cast<TColor>(RGB(3, 2, 1))},
        {"nor is anything after the third comma", u"1,2,3,junk,", static_cast<TColor>(RGB(3, 2, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSkinColor(c.text), c.expected);
    }
    // Three decimal integers are the minimum, and an empty part counts as malformed. Text is
    // ignored only after a third comma: "1,2,3,junk," passes, but "1,2,3.5" raises because the
    // third part itself is bad.
    for (const char16_t* malformed :
         {u"", u"   ", u"1,2", u"1,2,", u"1,,3", u",2,3", u"a,b,c", u"1,2,3.5", u"1;2;3", u"$FF,0,0", u"0,0x10,0"}) {
        SCOPED_TRACE(ToUtf8(malformed));
        EXPECT_THROW(ParseSkinColor(malformed), EConvertError);
    }
}

// SkinPath already ends in a slash and joining is plain concatenation, so an empty picture name
// gives the folder itself and not a file.
TEST(SkinPath, IsTheProgramsSkinFolderAndJoinsWithoutSeparator)
{
    EXPECT_EQ(SkinPath, ProgramFolder() + u"/Res_iPod/");
    EXPECT_EQ(JoinSkinPath(u"En_Pic/Start.bmp"), SkinPath + u"En_Pic/Start.bmp");
    EXPECT_EQ(JoinSkinPath(u""), SkinPath);
}

// One skin covers all the styles. The expected colours from the flat panel down to the trim bar
// use the numbers 1 to 33 once each, so a colour that lands on the wrong property cannot go
// unnoticed.
TEST_F(ApplySkinTest, SetsEveryRulesProperties)
{
    LoadSkinOf(folder, kEveryStyleSkin);
    ApplySkin(form);

    EXPECT_EQ(form->Color(), static_cast<TColor>(RGB(255, 0, 0)));

    EXPECT_EQ(button->Font()->Color(), static_cast<TColor>(RGB(0, 0, 255)));
    EXPECT_EQ(button->Font()->Size(), 11);
    TRzButtonBitmaps* bitmaps = button->Bitmaps();
    // The four state pictures have different widths, 30 to 33, so each width tells which file
    // reached which slot.
    EXPECT_EQ(bitmaps->Up()->Width(), 30);
    EXPECT_EQ(bitmaps->Hot()->Width(), 31);
    EXPECT_EQ(bitmaps->Down()->Width(), 32);
    EXPECT_EQ(bitmaps->Disabled()->Width(), 33);
    EXPECT_EQ(pixelOf(bitmaps->Hot()), static_cast<TColor>(kHot));
    // The skin has no attribute for this state, so the slot has to stay empty.
    EXPECT_TRUE(bitmaps->StayDown()->Empty());
    // The transparent colour is not the same for every button: homePage ends with another one than
    // button does.
    EXPECT_EQ(bitmaps->TransparentColor(), clOlive);
    EXPECT_EQ(homePage->Bitmaps()->TransparentColor(), static_cast<TColor>(0xFF00FF));
    EXPECT_EQ(homePage->Bitmaps()->Up()->Width(), 30);

    EXPECT_EQ(image->Picture()->Width(), 50);
    EXPECT_EQ(image->Picture()->Height(), 12);

    EXPECT_EQ(panel->FlatColor(), static_cast<TColor>(RGB(3, 2, 1)));
    EXPECT_EQ(panel->Color(), static_cast<TColor>(RGB(6, 5, 4)));
    EXPECT_EQ(gradient->GradientColorStart(), static_cast<TColor>(RGB(9, 8, 7)));
    EXPECT_EQ(gradient->GradientColorStop(), static_cast<TColor>(RGB(12, 11, 10)));
    // For a gradient panel the second colour goes to the gradient's end, and the plain Color must
    // not receive it.
    EXPECT_NE(gradient->Color(), static_cast<TColor>(RGB(12, 11, 10)));

    EXPECT_EQ(pages->BackgroundColor(), static_cast<TColor>(RGB(15, 14, 13)));
    // The page control must stop following its parent's background once it has a colour of its
    // own.
    EXPECT_FALSE(pages->ParentBackgroundColor());
    EXPECT_EQ(pages->FlatColor(), static_cast<TColor>(RGB(18, 17, 16)));
    EXPECT_EQ(sheet->Color(), static_cast<TColor>(RGB(21, 20, 19)));
    EXPECT_TRUE(pages->UseColoredTabs());

    EXPECT_EQ(label->Font()->Size(), 14);
    EXPECT_EQ(label->Font()->Color(), static_cast<TColor>(RGB(24, 23, 22)));
    EXPECT_EQ(group->Color(), static_cast<TColor>(RGB(27, 26, 25)));
    EXPECT_EQ(richEdit->Color(), static_cast<TColor>(RGB(30, 29, 28)));

    EXPECT_EQ(playLine->BGColor(), static_cast<TColor>(RGB(33, 32, 31)));
    EXPECT_EQ(playLine->TickUp()->Width(), 9);
    EXPECT_EQ(playLine->TickHot()->Width(), 10);
    EXPECT_EQ(playLine->TickDown()->Width(), 11);
    EXPECT_EQ(playLine->Track()->Width(), 1);
    EXPECT_EQ(playLine->SegmentStart()->Width(), 8);
    EXPECT_EQ(playLine->SegmentEnd()->Width(), 7);
    EXPECT_EQ(playLine->StartCut()->Width(), 6);
    EXPECT_EQ(playLine->EndCut()->Width(), 5);
    // No picture is expected in this slot, although the other trim-bar pictures, each of its own
    // width, are all set.
    EXPECT_EQ(playLine->TickDisable()->Width(), 0);

    // The list takes its pictures in the order up, hot, down, disabled, and code that uses it
    // picks them by that index. The count is asserted first because the draws below depend on it.
    ASSERT_EQ(imageList->Count(), 4);
    EXPECT_EQ(imageListColor(0), static_cast<TColor>(kUp));
    EXPECT_EQ(imageListColor(1), static_cast<TColor>(kHot));
    EXPECT_EQ(imageListColor(2), static_cast<TColor>(kDown));
    EXPECT_EQ(imageListColor(3), static_cast<TColor>(kDisabled));
}

TEST_F(ApplySkinTest, AppliesAgainOverAnEarlierSkin)
{
    // A window skinned twice ends with the second skin's look, and the image list holds no leftovers.
    LoadSkinOf(folder, kEveryStyleSkin);
    ApplySkin(form);
    ApplySkin(form);
    // The list is emptied before it is filled; otherwise the second pass would leave 8 images.
    EXPECT_EQ(imageList->Count(), 4);
    LoadSkinOf(folder, R"(<module Name="frmSkinTest" bgColor="0,255,0">
        <component Name="imglst" style="TImageList" btnUp="up16.bmp"/></module>)");
    ApplySkin(form);
    EXPECT_EQ(form->Color(), static_cast<TColor>(RGB(0, 255, 0)));
    // The second skin names a single picture. Appending would give 5 images, and overwriting in
    // place would leave 4.
    EXPECT_EQ(imageList->Count(), 1);
}

// The first module differs only in case and is passed over, the second matches, and the third has
// the same name but comes too late, so green wins over blue and red. The component LBLTITLE still
// finds lblTitle.
TEST_F(ApplySkinTest, MatchesModuleNamesAndStylesExactlyAndComponentNamesInAnyCase)
{
    LoadSkinOf(folder, R"(
        <module Name="FRMSKINTEST" bgColor="0,0,255"/>
        <module Name="frmSkinTest" bgColor="0,255,0">
          <component Name="LBLTITLE" style="TRzLabel" FontSize="20" FontColor="0,0,0"/>
          <component Name="pnlFlat" style="trzpanel" flatColor="1,1,1" bgcolor="1,1,1"/>
          <component Name="grpOptions" style="TRzGroupBox " bgcolor="1,1,1"/>
        </module>
        <module Name="frmSkinTest" bgColor="255,0,0"/>)");
    // Remembered before the skin is applied, because "trzpanel" and the style with a trailing
    // blank match no rule and must leave both colours alone.
    const TColor panelColor = panel->Color();
    const TColor groupColor = group->Color();
    ApplySkin(form);
    EXPECT_EQ(form->Color(), static_cast<TColor>(RGB(0, 255, 0)));
    EXPECT_EQ(label->Font()->Size(), 20);
    EXPECT_EQ(panel->Color(), panelColor);
    EXPECT_EQ(group->Color(), groupColor);
}

TEST_F(ApplySkinTest, SkipsWhatTheWindowOrTheFolderLacks)
{
    // Without a module of the window's name nothing changes.
    form->SetName(u"frmOther");
    LoadSkinOf(folder, kEveryStyleSkin);
    ApplySkin(form);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_TRUE(button->Bitmaps()->Up()->Empty());
    // The window's name is the key to its module, so it has to be restored before the second half
    // of the test can match anything.
    form->SetName(u"frmSkinTest");

    LoadSkinOf(folder, R"(<module Name="frmSkinTest" bgColor="0,0,0">
        <component Name="btnAbsent" style="TRzBmpButton" FontSize="9" FontColor="0,0,255"/>
        <component Name="lblTitle" style="TRzButton" FontSize="30" FontColor="0,0,255"/>
        <component Name="btnPlay" style="TRzBmpButton" FontSize="9" FontColor="0,0,255"
                   btnUp="absent.bmp" btnHot="hot.bmp" btnDown="" btnDisable="."/>
        <component Name="ImgTop" style="TImage" btnUp="absent.png"/>
        <component Name="PlayLine1" style="TPlayLine" bgcolor="1,1,1" btnUp="absent.bmp" pic1="segstart.bmp"/>
        <component Name="imglst" style="TImageList" btnUp="absent1.bmp" btnHot="absent2.bmp"
                   btnDown="absent3.bmp" btnDisable="absent4.bmp"/>
      </module>)");
    WriteBmp(folder, "segstart.bmp", 8, 14, kUp);
    // Gives the list one image and the button a picture 5 pixels wide, so that the checks can tell
    // "left alone" from "cleared".
    TBitmap earlier;
    earlier.SetSize(16, 16);
    imageList->Add(&earlier, nullptr);
    earlier.SetSize(5, 5);
    button->Bitmaps()->SetUp(&earlier);
    const int labelSize = label->Font()->Size();

    ApplySkin(form);
    EXPECT_EQ(label->Font()->Size(), labelSize);
    EXPECT_EQ(button->Font()->Color(), static_cast<TColor>(RGB(255, 0, 0)));
    // A picture file that is absent leaves the slot's earlier picture in place, here the one of
    // width 5, and the next slot is still filled from hot.bmp.
    EXPECT_EQ(button->Bitmaps()->Up()->Width(), 5);
    EXPECT_EQ(button->Bitmaps()->Hot()->Width(), 31);
    // An empty name and "." both lead to a folder rather than a picture file, so these slots stay
    // empty without an error.
    EXPECT_TRUE(button->Bitmaps()->Down()->Empty());
    EXPECT_TRUE(button->Bitmaps()->Disabled()->Empty());
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(playLine->TickUp()->Width(), 0);
    EXPECT_EQ(playLine->SegmentStart()->Width(), 8);
    // Unlike a button slot, the image list loses its earlier image even when none of the four
    // files exists.
    EXPECT_EQ(imageList->Count(), 0);
}

// Six entries name a control that exists, but only redText has the class its style asks for. The
// other five must change nothing and must not stop the entries after them.
TEST_F(ApplySkinTest, SkipsAControlOfAnotherClassThanItsStyleNames)
{
    // Panels and group boxes share a base, yet neither takes the other's rule.
    LoadSkinOf(folder, R"(<module Name="frmSkinTest" bgColor="0,0,0">
        <component Name="lblTitle" style="TRzBmpButton" FontSize="30" FontColor="0,0,255" btnUp="up.bmp"/>
        <component Name="grpOptions" style="TRzPanel" flatColor="1,1,1" bgcolor="1,1,1"/>
        <component Name="pnlFlat" style="TRzGroupBox" bgcolor="1,1,1"/>
        <component Name="btnPlay" style="TImageList" btnUp="up.bmp"/>
        <component Name="imglst" style="TImage" btnUp="up.bmp"/>
        <component Name="redText" style="TRzRichEdit" bgcolor="0,255,0"/>
      </module>)");
    const int labelSize = label->Font()->Size();
    const TColor groupColor = group->Color();
    const TColor panelColor = panel->Color();
    // Has to exist before ApplySkin runs in order to catch the warnings.
    CapturedDiagnostics diagnostics;
    ApplySkin(form);
    EXPECT_EQ(label->Font()->Size(), labelSize);
    EXPECT_EQ(group->Color(), groupColor);
    EXPECT_EQ(panel->Color(), panelColor);
    EXPECT_TRUE(button->Bitmaps()->Up()->Empty());
    EXPECT_EQ(richEdit->Color(), static_cast<TColor>(RGB(0, 255, 0)));
    const std::vector<CapturedDiagnostic> lines = diagnostics.lines();
    // One warning for each of the five mismatched entries, in skin order, so the first is about
    // lblTitle. The count is asserted before the list is indexed.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (CapturedDiagnostic{DiagnosticLevel::Warning, "skin",
                                            "frmSkinTest.lblTitle is a TRzLabel, not the TRzBmpButton its skin "
                                            "entry names; skipped"}));
}

// Each case puts a failing entry between a good label and a good panel. Work done before the error
// stays, with no rollback, and entries after it are not reached.
TEST_F(ApplySkinTest, AnErrorStopsTheWindowWhereItOccurs)
{
    struct Case {
        const char* name;
        const char* component;
        const char* failing; // the entry between a label that is applied and a panel that is not
    };
    const Case cases[] = {
        {"empty font colour", "btnPlay",
         R"(<component Name="btnPlay" style="TRzBmpButton" FontSize="9" FontColor=""/>)"},
        {"absent font size", "btnPlay", R"(<component Name="btnPlay" style="TRzBmpButton" FontColor="1,2,3"/>)"},
        {"malformed colour", "grpOptions", R"(<component Name="grpOptions" style="TRzGroupBox" bgcolor="1,2"/>)"},
        {"unreadable button picture", "btnPlay",
         R"(<component Name="btnPlay" style="TRzBmpButton" FontSize="9" FontColor="1,2,3" btnUp="broken.bmp"/>)"},
        {"unreadable trim-bar picture", "PlayLine1", R"(<component Name="PlayLine1" style="TPlayLine" bgcolor="1,2,3"
                                            btnDisable="broken.png"/>)"},
        {"unreadable image-list picture", "imglst",
         R"(<component Name="imglst" style="TImageList" btnUp="broken.bmp"/>)"},
    };
    folder.write("broken.bmp", "BM not really a bitmap");
    folder.write("broken.png", "not a PNG either");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before leaves the label at size 20, so without this reset the check below
        // would pass even if the label were no longer applied.
        label->Font()->SetSize(8);
        panel->SetColor(clBtnFace);
        LoadSkinOf(folder, std::string(R"(<module Name="frmSkinTest" bgColor="0,0,0">
            <component Name="lblTitle" style="TRzLabel" FontSize="20" FontColor="0,0,0"/>)") +
                               c.failing +
                               R"(<component Name="pnlFlat" style="TRzPanel" flatColor="1,1,1" bgcolor="0,0,255"/>
            </module>)");
        try {
            ApplySkin(form);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            // Conversion and picture errors are of different classes, so the base class is caught
            // and only the start of the message compared, for example "Skin of
            // frmSkinTest.btnPlay: ".
            const String place = u"Skin of frmSkinTest." + ToUtf16(c.component) + u": ";
            EXPECT_EQ(error.Message.substr(0, place.size()), place) << error.what();
        }
        EXPECT_EQ(label->Font()->Size(), 20);
        EXPECT_EQ(panel->Color(), clBtnFace);
    }

    // A window colour the skin cannot read stops it before any component.
    label->Font()->SetSize(8);
    LoadSkinOf(folder, R"(<module Name="frmSkinTest" bgColor="">
        <component Name="lblTitle" style="TRzLabel" FontSize="20" FontColor="0,0,0"/></module>)");
    try {
        ApplySkin(form);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        // The colour belongs to the window, so the message names no component. The label below
        // keeps size 8 because the window's colour is read first.
        EXPECT_EQ(error.Message, u"Skin of frmSkinTest: '' is not a valid integer value");
    }
    EXPECT_EQ(label->Font()->Size(), 8);
}

// Not every bad picture is fatal. An unreadable file for a TImage is passed over, whereas the same
// fault in a button, trim bar or image list raises, as the test above shows.
TEST_F(ApplySkinTest, IgnoresAnImageItCannotShowAndAPictureTheListCannotTake)
{
    folder.write("broken.png", "not a PNG");
    // The file is a valid bitmap, but at 10 by 16 it is too narrow for the list, whose images are
    // 16 wide.
    WriteBmp(folder, "narrow.bmp", 10, 16, kHot);
    LoadSkinOf(folder, R"(<module Name="frmSkinTest" bgColor="0,0,0">
        <component Name="ImgTop" style="TImage" btnUp="broken.png"/>
        <component Name="imglst" style="TImageList" btnUp="up16.bmp" btnHot="narrow.bmp" btnDown="down16.bmp"/>
        <component Name="grpOptions" style="TRzGroupBox" bgcolor="0,255,0"/>
      </module>)");
    ApplySkin(form);
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    // The refused picture leaves no gap: the down picture moves to index 1, so indexes match the
    // states only when all pictures are accepted.
    ASSERT_EQ(imageList->Count(), 2);
    EXPECT_EQ(imageListColor(1), static_cast<TColor>(kDown));
    EXPECT_EQ(group->Color(), static_cast<TColor>(RGB(0, 255, 0)));
}
