// The windows Skin.xml dresses, as the program folder's skin holds them: one module per skinned window, named
// exactly like the window (module names match case included), holding exactly the components of that window
// that take a colour, font or picture from the skin, each under the style of the component's class. A name
// the window does not have, or a style that is not its class, would leave that component in its designed look
// without a word; a component left out would do the same.
#include <gui/components/SkinReader.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Both texts are compared byte for byte with the names and styles read from the skin, so the
// spelling here counts, case included.
struct Component {
    const char* name;
    const char* style;
};

// Only a window's own components belong in its list. For a framed window, naming one of the
// frame's components again is reported as a duplicate, while frmMain, which is not framed, has to
// list its RzLabel2007 itself.
struct Window {
    const char* module;
    bool framed; // a dialog on the skinned base form, which brings the frame below
    std::vector<Component> components;
};

// clang-format off
// The base form's frame pictures, close button and title, which every dialog on it inherits.
const std::vector<Component> kDialogFrame = {
    {"ImgPLT", "TImage"}, {"ImgPTop", "TImage"}, {"ImgPRT", "TImage"}, {"ImgPRight", "TImage"},
    {"ImgPRB", "TImage"}, {"ImgPbottom", "TImage"}, {"ImgPLB", "TImage"}, {"ImgPLeft", "TImage"},
    {"btnParentTLClose", "TRzBmpButton"}, {"RzLabel2007", "TRzLabel"},
};

// The order of windows and components does not matter, because the tests compare them through
// sorted containers. A name such as btnOk may recur in several windows but not within one.
const std::vector<Window> kWindows = {
    // The main window draws its own title strip and bezel; code loads the empty preview's picture.
    {"frmMain", false, {
        {"ImgTop", "TImage"}, {"RzLabel2007", "TRzLabel"},
        {"btnTlMin", "TRzBmpButton"}, {"BtnZoomInOut", "TRzBmpButton"}, {"btnTlClose", "TRzBmpButton"},
        {"btnTlMax", "TRzBmpButton"}, {"btnTlSize", "TRzBmpButton"},
        {"btnFile", "TRzBmpButton"}, {"btnHelp", "TRzBmpButton"},
        {"pgc", "TRzPageControl"}, {"Tb_IPOD", "TRzTabSheet"}, {"pnlThumbnail", "TRzPanel"},
        {"ImgPreviewLT", "TImage"}, {"ImgPreviewTop", "TImage"}, {"ImgPreviewTop1", "TImage"},
        {"ImgPreviewRT", "TImage"}, {"ImgPreviewLeft", "TImage"}, {"ImgPreviewLeft1", "TImage"},
        {"ImgPreviewRight", "TImage"}, {"ImgPreviewlb", "TImage"}, {"ImgPreviewBottom", "TImage"},
        {"ImgPreviewBottom1", "TImage"}, {"ImgPreviewRB", "TImage"},
        {"pnlPreviewWnd", "TRzPanel"}, {"BtnBurn", "TRzBmpButton"},
        {"pnlMotionEffect", "TRzPanel"}, {"RzPanel4", "TRzPanel"},
        {"btnMotion", "TRzBmpButton"}, {"btnAutoHide", "TRzBmpButton"},
        {"RzLabel2", "TRzLabel"}, {"RzLabel4", "TRzLabel"},
        {"Apply", "TRzBmpButton"}, {"BtnRandomize", "TRzBmpButton"}, {"btnBatch", "TRzBmpButton"},
        {"pnlBottom", "TRzPanel"}, {"RzPanel5", "TRzPanel"},
        {"btnStoryBoardView", "TRzBmpButton"}, {"btnIconView", "TRzBmpButton"},
        {"btnSlideshows", "TRzBmpButton"}, {"btnList", "TRzBmpButton"}, {"btnList1", "TRzBmpButton"},
        {"btnClipEdt", "TRzBmpButton"}, {"btnClipEdt1", "TRzBmpButton"}, {"DelClip", "TRzBmpButton"},
        {"btnL90", "TRzBmpButton"}, {"btnR90", "TRzBmpButton"},
        {"btnRotateLeft", "TRzBmpButton"}, {"btnRotateRight", "TRzBmpButton"},
        {"BtnOrderBy", "TRzBmpButton"}, {"BtnAddBgMusic", "TRzBmpButton"}, {"btnMusic", "TRzBmpButton"},
        {"btnEdtMusic", "TRzBmpButton"}, {"lblTotalLength", "TRzLabel"},
        {"pnlIconList", "TRzPanel"}, {"RzPanel12", "TRzPanel"},
        {"lblAddPhotovideo", "TRzLabel"}, {"btnAddPhotoVideo", "TRzBmpButton"},
    }},
    {"FrmMaker", true, {
        {"RzPanel1", "TRzPanel"}, {"Image1", "TImage"},
        {"grbSetting", "TRzGroupBox"}, {"grbProgress", "TRzGroupBox"},
        {"btnStart", "TRzBmpButton"},
    }},
    {"frmTransitionEdit", true, {
        {"pnlPreview1", "TRzPanel"}, {"pnlPreview", "TRzPanel"},
        {"Apply", "TRzBmpButton"}, {"BtnRandomize", "TRzBmpButton"}, {"btnOK", "TRzBmpButton"},
        {"btnBatch", "TRzBmpButton"},
        {"RzLabel1", "TRzLabel"}, {"RzLabel2", "TRzLabel"}, {"RzLabel3", "TRzLabel"}, {"RzLabel4", "TRzLabel"},
    }},
    {"FrmBackground", true, {
        {"RzPanel1", "TRzPanel"}, {"RzLabel1", "TRzLabel"},
        {"btnOk", "TRzBmpButton"}, {"btnCancel", "TRzBmpButton"},
    }},
    {"frmPictureEditer", true, {
        {"pnlImageWnd", "TRzPanel"}, {"RzPanel9", "TRzPanel"}, {"pnlPictureEdit", "TRzPanel"},
        {"Panel1", "TRzPanel"}, {"RzPanel1", "TRzPanel"}, {"pnlText", "TRzPanel"},
        {"BtnPrevious", "TRzBmpButton"}, {"btnNext", "TRzBmpButton"}, {"btnHomePage", "TRzBmpButton"},
        {"pcText", "TRzPageControl"},
        {"tsHomePage", "TRzTabSheet"}, {"tsClips", "TRzTabSheet"}, {"tsText", "TRzTabSheet"},
        {"tsMasks", "TRzTabSheet"}, {"tsFrames", "TRzTabSheet"}, {"tsCut", "TRzTabSheet"},
        {"tsFilter", "TRzTabSheet"}, {"tsMusicPage", "TRzTabSheet"},
        {"grpeleAdd", "TRzGroupBox"},
        {"imglst", "TImageList"},
        {"RzPanel21", "TRzPanel"}, {"RzPanel4", "TRzPanel"}, {"RzPanel5", "TRzPanel"}, {"RzPanel2", "TRzPanel"},
        {"RzPanel3", "TRzPanel"}, {"RzPanel6", "TRzPanel"}, {"RzPanel7", "TRzPanel"}, {"RzGroupBox5", "TRzGroupBox"},
        {"btnBold", "TRzBmpButton"}, {"btnItalic", "TRzBmpButton"}, {"btnUnderline", "TRzBmpButton"},
        {"btnTextAdvance", "TRzBmpButton"}, {"btnAddText", "TRzBmpButton"}, {"btnDeleteText", "TRzBmpButton"},
        {"RzBmpButton2", "TRzBmpButton"}, {"mbtnDeleteText", "TRzBmpButton"},
        {"btnAddClip", "TRzBmpButton"}, {"btndeleteClips", "TRzBmpButton"}, {"btnOtherClip", "TRzBmpButton"},
        {"btnSetMask", "TRzBmpButton"}, {"btnDelMask", "TRzBmpButton"},
        {"btnSetFrame", "TRzBmpButton"}, {"btnDelFrame", "TRzBmpButton"},
        {"btnCutOk", "TRzBmpButton"}, {"btnCutCancel", "TRzBmpButton"}, {"RzBmpButton3", "TRzBmpButton"},
        {"btnRecordMusic", "TRzBmpButton"}, {"btnEditMusic", "TRzBmpButton"}, {"btnDelMusic", "TRzBmpButton"},
    }},
    {"FrmVideoEdt", true, {
        {"lblVideoLength", "TRzPanel"}, {"RzPanel5", "TRzPanel"}, {"PnlPreview", "TRzPanel"},
        {"pnlRecord", "TRzPanel"},
        {"btnPlay", "TRzBmpButton"}, {"btnPause", "TRzBmpButton"}, {"btnStop", "TRzBmpButton"},
        {"btnDelMusic", "TRzBmpButton"}, {"btnRecordMusic", "TRzBmpButton"}, {"btnPlyMsuic", "TRzBmpButton"},
        {"btnReset", "TRzBmpButton"},
        {"plProcess", "TPlayLine"},
        {"pgcVideo", "TRzPageControl"}, {"tbsMusic", "TRzTabSheet"}, {"tbsFilter", "TRzTabSheet"},
        {"OutMusic", "TRzGroupBox"}, {"gbMusicInfo", "TRzGroupBox"},
        {"RzLabel1", "TRzLabel"}, {"RzLabel2", "TRzLabel"}, {"RzLabel4", "TRzLabel"},
    }},
    {"FrmEdtMusic", true, {
        {"RzPanel1", "TRzPanel"}, {"RzPanel5", "TRzPanel"}, {"PnlMsg", "TRzPanel"},
        {"RzLabel1", "TRzLabel"}, {"RzLabel2", "TRzLabel"},
        {"PlayLine1", "TPlayLine"},
        {"btnPlay", "TRzBmpButton"}, {"btnPause", "TRzBmpButton"}, {"btnStop", "TRzBmpButton"},
        {"btnReset", "TRzBmpButton"}, {"btnOk", "TRzBmpButton"}, {"btnCancel", "TRzBmpButton"},
    }},
    {"frmTextOperation", true, {
        {"pnlTop", "TRzPanel"}, {"RzLabel1", "TRzLabel"},
        {"pgcTextEdit", "TRzPageControl"}, {"tsArtText", "TRzTabSheet"}, {"tsCostom", "TRzTabSheet"},
        {"grpShadow", "TRzGroupBox"}, {"ccboHalation", "TRzGroupBox"},
        {"btnOk", "TRzBmpButton"}, {"btnCancel", "TRzBmpButton"},
    }},
    // Code loads the message box's icon.
    {"FrmGenerateMsgbox", true, {
        {"RzPanel1", "TRzPanel"}, {"PclBtn", "TRzPageControl"},
        {"tsOk", "TRzTabSheet"}, {"tsYesno", "TRzTabSheet"}, {"tsYesnocancel", "TRzTabSheet"},
        {"RzRichEdit1", "TRzRichEdit"},
        {"btnOk", "TRzBmpButton"}, {"btnYes1", "TRzBmpButton"}, {"btnNo1", "TRzBmpButton"},
        {"btnYes2", "TRzBmpButton"}, {"btnNo2", "TRzBmpButton"}, {"btnCancel2", "TRzBmpButton"},
    }},
    {"FrmSaveDlg", true, {
        {"RzPanel1", "TRzPanel"}, {"RzLabel1", "TRzLabel"}, {"RzLabel2", "TRzLabel"},
        {"btnOk", "TRzBmpButton"}, {"btnCancel", "TRzBmpButton"},
    }},
    {"FrmLoseDlg", true, {
        {"btnDel", "TRzBmpButton"}, {"btnCancel", "TRzBmpButton"},
    }},
};
// clang-format on

// The components a window's module must hold, its own after the inherited frame.
std::map<std::string, std::string> expectedComponents(const Window& window)
{
    // The map goes from component name to style. FrmLoseDlg, for example, gets the ten names of
    // the frame and its own two, twelve in all.
    std::map<std::string, std::string> styles;
    if (window.framed)
        for (const Component& component : kDialogFrame)
            styles[component.name] = component.style;
    // The frame has to be in the map before this loop, so that a window's own entry that repeats a
    // frame name is caught as well.
    for (const Component& component : window.components) {
        // emplace leaves an existing key alone and returns false, whereas an assignment would
        // silently replace the first style. After a duplicate the map keeps the earlier style and
        // the test goes on to compare the skin with it.
        EXPECT_TRUE(styles.emplace(component.name, component.style).second)
            << "the table names " << component.name << " twice";
    }
    return styles;
}

// The names come out in the set's byte order, capitals before small letters: btnOk and Apply give
// "Apply, btnOk". An empty set gives "(none)".
std::string joined(const std::set<std::string>& names)
{
    std::string text;
    // The separator goes in front of each name but the first, told by the text still being empty,
    // so none is left over at the end.
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
}

// The skin is read from the program folder, so it has to be in place there before these tests run.
// Each test loads the document for itself and depends on nothing the other one did.
TXMLProductionType loadSkin()
{
    return LoadProductionDocument(ProgramFolder() + u"/" + kResSkinFile);
}

TEST(SkinModules, SkinHoldsOneModulePerSkinnedWindowAndNoOther)
{
    const TXMLProductionType production = loadSkin();
    // A multiset keeps repeated names. If the skin held FrmMaker twice, it would count two here
    // against one expected, which a plain set would hide.
    std::multiset<std::string> found;
    for (int index = 0; index < production.Count(); ++index)
        found.insert(ToUtf8(production.Module(index).Name()));
    std::multiset<std::string> expected;
    for (const Window& window : kWindows)
        expected.insert(window.module);
    // One comparison covers a missing module, an extra one, a repeated one and a name that differs
    // only in case. The expected side has eleven names, one for each window in the table.
    EXPECT_EQ(found, expected);
}

TEST(SkinModules, EachModuleHoldsItsWindowsSkinnedComponentsUnderTheirClasses)
{
    const TXMLProductionType production = loadSkin();
    for (const Window& window : kWindows) {
        // Names like btnOk and RzLabel1 occur in several windows, so a failure below needs the
        // module's name to be traced.
        SCOPED_TRACE(window.module);
        const std::map<std::string, std::string> expected = expectedComponents(window);
        int index = 0;
        // The bound is tested first, so Module is never asked for an index equal to Count. The
        // search stops at the first module with exactly this name; a second one of the same name
        // is left to the test above.
        while (index < production.Count() && ToUtf8(production.Module(index).Name()) != window.module)
            ++index;
        // An index that reached Count means that no module matched, and it must not be passed to
        // Module below. The failure is recorded without ending the test, so the remaining windows
        // are still checked.
        if (index == production.Count()) {
            ADD_FAILURE() << "no module";
            continue;
        }
        const TXMLModuleType module = production.Module(index);
        // The set starts with every expected name and loses each one as its entry turns up. What
        // is left after the loop are the components the skin says nothing about.
        std::set<std::string> missing;
        for (const auto& [name, style] : expected)
            missing.insert(name);
        // Unexpected names are gathered and reported together after the loop. A misspelt entry
        // shows up in both lists: with BtnDel in place of btnDel, btnDel stays in missing and
        // BtnDel lands here.
        std::set<std::string> unknown;
        for (int entry = 0; entry < module.Count(); ++entry) {
            const TXMLComponentType component = module.Component(entry);
            const std::string name = ToUtf8(component.Name());
            const auto known = expected.find(name);
            // An unknown name has no expected style, and known must not be dereferenced when it
            // equals end(), so the entry is finished here.
            if (known == expected.end()) {
                unknown.insert(name);
                continue;
            }
            // erase returns 1 when the name was still waiting and 0 when an earlier entry already
            // took it, so a second entry for one component fails here. Its style is compared all
            // the same.
            EXPECT_EQ(missing.erase(name), 1u) << name << " has two entries";
            EXPECT_EQ(ToUtf8(component.Style()), known->second) << name;
        }
        // Both checks are non-fatal, so one run shows the missing and the unknown names of a
        // window side by side and then moves on to the next window.
        EXPECT_TRUE(missing.empty()) << "components without an entry: " << joined(missing);
        EXPECT_TRUE(unknown.empty()) << "entries the window does not skin: " << joined(unknown);
    }
}

} // namespace
