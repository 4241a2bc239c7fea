/*
 * Runs the coverage check on the fixture form under three skins: one that fits, one with a
 * different mistake in several entries, and one whose only module belongs to another window. Each
 * test loads its skin, applies it to the form and then compares the report text. The report reads
 * the pictures the components hold at that moment, so it must come after ApplySkin.
 */
#include "SkinCoverage.h"
#include "SkinFixture.h"

#include <gtest/gtest.h>

using namespace skin_testing;

namespace {

class SkinCoverageTest : public SkinForm {
protected:
    void SetUp() override
    {
        // The base builds the form first; the picture files must exist before a test applies its
        // skin.
        SkinForm::SetUp();
        WriteEveryStylePictures(folder);
    }
};

} // namespace

TEST_F(SkinCoverageTest, FindsNothingWrongWithAWholeSkin)
{
    LoadSkinOf(folder, kEveryStyleSkin);
    ApplySkin(form);
    EXPECT_EQ(SkinCoverage(form), "");
}

TEST_F(SkinCoverageTest, NamesEveryEntryAndPictureThatFailed)
{
    // A picture the form holds of its own counts as well as one from the skin.
    TBitmap own;
    // A bitmap with a size is not empty, so btnHomePage stays out of the report although the skin
    // has no entry for it.
    own.SetSize(20, 20);
    homePage->Bitmaps()->SetUp(&own);
    LoadSkinOf(folder, R"(<module Name="frmSkinTest" bgColor="0,0,0">
        <component Name="btnPlay" style="TRzBmpButton" FontSize="9" FontColor="0,0,0" btnUp="absent.bmp"/>
        <component Name="btnGone" style="TRzBmpButton" FontSize="9" FontColor="0,0,0" btnUp="up.bmp"/>
        <component Name="lblTitle" style="TRzPanel" flatColor="0,0,0" bgcolor="0,0,0"/>
        <component Name="pnlFlat" style="TRzPanelEx" flatColor="0,0,0" bgcolor="0,0,0"/>
        <component Name="grpOptions" style="TRzGroupBoxEx" bgcolor="0,0,0"/>
        <component Name="PlayLine1" style="TPlayLine" bgcolor="0,0,0" btnUp="tickup.bmp" btnDisable="track.bmp"
                   pic1="segstart.bmp" pic2="segend.bmp"/>
      </module>)");
    // The PlayLine1 entry gives no pic3 or pic4; with the cuts hidden their absence is no fault.
    playLine->SetShowCut(false);
    ApplySkin(form);
    // The first three lines follow the module's entries, the last three the order in which the
    // fixture creates the components.
    EXPECT_EQ(SkinCoverage(form), "frmSkinTest.btnGone: no such component on the window (style TRzBmpButton)\n"
                                  "frmSkinTest.lblTitle: a TRzLabel, which style TRzPanel does not skin\n"
                                  "frmSkinTest.grpOptions: a TRzGroupBox, which style TRzGroupBoxEx does not skin\n"
                                  "frmSkinTest.btnPlay: a TRzBmpButton without its up picture\n"
                                  "frmSkinTest.ImgTop: a TImage without its picture\n"
                                  "frmSkinTest.imglst: a TImageList without any picture\n");

    // The check reads ShowCut afresh, so the same skin now leaves a fault.
    playLine->SetShowCut(true);
    EXPECT_NE(SkinCoverage(form).find("frmSkinTest.PlayLine1: a TPlayLine without its start cut picture\n"),
              std::string::npos);
}

TEST_F(SkinCoverageTest, NamesAWindowTheSkinLeavesOut)
{
    LoadSkinOf(folder, R"(<module Name="frmOther" bgColor="0,0,0"/>)");
    ApplySkin(form);
    const std::string faults = SkinCoverage(form);
    EXPECT_EQ(faults.substr(0, faults.find('\n')), "frmSkinTest: the skin has no module of this name");
    EXPECT_NE(faults.find("frmSkinTest.btnPlay: a TRzBmpButton without its up picture\n"), std::string::npos);
}
