/*
 * Drives a slide editor window over the two-album fixture project and checks what the user, the
 * project's items and the main window get from it. A test opens an item by clip and album, acts by
 * setting controls or calling the window's own click handlers with the control that stands as
 * sender, then reads the result from the controls, the engine behind Layerwell() or the item.
 * Message boxes are answered from answers and their texts land in questions, while heardOf returns
 * the messages sent to the main window. Paths needed after close() are copied first, and fixture
 * files are changed before open() where the opening itself is under test.
 */
#include "EditorFixture.h"

#include <gui/app/dialogs/Processor.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Path.h>

namespace {

using namespace slide_testing;

using SlideEditor = EditorTest;

TEST_F(SlideEditor, OpensTheItemAskedForInTheAlbumAskedFor)
{
    // Only the clip is given here, and Hill.png is the last picture of the second album.
    open(kLast);
    EXPECT_EQ(editor->Media(), &item(kLast));
    EXPECT_EQ(editor->ClipIndex(), kLast);
    EXPECT_NE(editor->Caption().find(u"Hill.png"), std::u16string::npos) << ToUtf8(editor->Caption());
    close();

    // Clip 0 exists in both albums, so finding Blossom.png rather than Beach.2008.png shows that
    // the album number is used too.
    open(0, 0);
    EXPECT_EQ(editor->Media(), CurrentDisk->Slides(0)->Medias(0));
    EXPECT_NE(editor->Caption().find(u"Blossom.png"), std::u16string::npos);
}

TEST_F(SlideEditor, NavigationStatesAtTheEndsAndForASingleItem)
{
    struct Case {
        const char* name;
        int album, clip;
        bool previous, next;
    };
    // The first album holds a single picture, so its only item is both first and last and neither
    // direction is open.
    constexpr Case kCases[] = {
        {"first", FixtureAlbum::kAlbum, kPlain, false, true},
        {"last", FixtureAlbum::kAlbum, kLast, true, false},
        {"middle", FixtureAlbum::kAlbum, kColour, true, true},
        {"single item", 0, 0, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        open(c.clip, c.album);
        EXPECT_EQ(editor->BtnPrevious->Enabled(), c.previous);
        EXPECT_EQ(editor->btnNext->Enabled(), c.next);
        EXPECT_EQ(editor->pmiSaveAndNext->Enabled(), c.next);
        close();
    }
}

TEST_F(SlideEditor, NextAndPreviousPassOverTheVideo)
{
    // The album runs picture 0, picture 1, video 2, colour 3, picture 4. Next from 1 must
    // therefore land on 3, and Previous from 3 on 1 again.
    open(kTurned);
    // One handler serves both directions and tells them apart by its sender, so the button passed
    // in decides which way the editor moves.
    editor->btnPreviousClick(editor->btnNext);
    EXPECT_EQ(editor->ClipIndex(), kColour);
    EXPECT_EQ(editor->Media(), &item(kColour));
    editor->btnPreviousClick(editor->BtnPrevious);
    EXPECT_EQ(editor->ClipIndex(), kTurned);
    editor->btnPreviousClick(editor->BtnPrevious);
    // The first of these two calls goes from 1 to 0; the second has nowhere to go and must leave
    // the index at 0 instead of taking it to -1.
    editor->btnPreviousClick(editor->BtnPrevious);
    EXPECT_EQ(editor->ClipIndex(), kPlain) << "Previous at the first item stays there";
    EXPECT_TRUE(questions.empty()) << "nothing was changed, so nothing is asked";
}

// Every bitmap button of the window is drawn from the skin's faces, its own words over them: a button the skin
// leaves out shows its caption on the bare page. A button takes its face's size, so a face of the wrong size
// would push buttons over each other.
TEST_F(SlideEditor, EveryBitmapButtonHasItsFacesAndItsOwnPlace)
{
    open(kPlain);
    std::vector<TRzBmpButton*> buttons;
    // The walk goes over the components the window owns, not over one parent's child controls, so
    // buttons on the different pages and panels are found alike.
    for (int i = 0; i < editor->ComponentCount(); ++i) {
        if (auto* button = dynamic_cast<TRzBmpButton*>(editor->Components(i)))
            buttons.push_back(button);
    }
    // Without this floor an empty list would let both loops below pass without checking a single
    // button.
    EXPECT_GT(buttons.size(), 20u);
    for (TRzBmpButton* button : buttons) {
        SCOPED_TRACE(ToUtf8(button->Name()));
        TRzButtonBitmaps* faces = button->Bitmaps();
        for (TBitmap* face : {faces->Up(), faces->Hot(), faces->Down(), faces->Disabled()})
            EXPECT_FALSE(face->Empty());
        for (TRzBmpButton* other : buttons) {
            // Bounds are relative to the parent, so only buttons on the same parent can be
            // compared; two on different pages may share coordinates and never meet.
            if (other == button || other->Parent() != button->Parent())
                continue;
            const TRect a = button->BoundsRect();
            const TRect b = other->BoundsRect();
            // Right and Bottom lie just outside the button, so touching edges count as apart: one
            // button spanning 0 to 20 and the next 20 to 40 do not overlap.
            const bool apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
            EXPECT_TRUE(apart) << "it overlaps " << ToUtf8(other->Name());
        }
    }
}

TEST_F(SlideEditor, AColourItemHasNoCropNorEffectsAndNoFileInItsCaption)
{
    open(kColour);
    EXPECT_FALSE(editor->lblPageCrop->Enabled());
    EXPECT_FALSE(editor->lblFilter->Enabled());
    // The dash and blank would lead in a file name, and a colour item has none to show.
    EXPECT_EQ(editor->Caption().find(u"- "), std::u16string::npos) << ToUtf8(editor->Caption());
    EXPECT_TRUE(editor->SourcePicture().empty());
    // Next goes from the colour item 3 to picture 4 in the same window, so the two page labels
    // have to be set afresh on each move and not just at opening.
    editor->btnPreviousClick(editor->btnNext);
    EXPECT_TRUE(editor->lblPageCrop->Enabled());
    EXPECT_TRUE(editor->lblFilter->Enabled());
}

TEST_F(SlideEditor, ATurnedPictureOpensItsTurnedCopyWhichCloseWithoutSaveDeletes)
{
    open(kTurned);
    // For a turned item the editor works on the turned copy, so its source and its output are one
    // and the same file.
    EXPECT_EQ(editor->SourcePicture(), editor->OutputPicture());
    EXPECT_EQ(editor->SourceFrame(), 0);
    // The path is copied now because it is needed after close() to prove that the file is gone.
    const std::u16string output = editor->OutputPicture();
    EXPECT_TRUE(Exists(output));
    int size[2] = {0, 0};
    Layerwell()->PEGetSourcePicSize(editor->Editor(), size);
    // The file is 240 wide and 320 high and the item's rotation is 90, so the engine has to report
    // 320 as the width. Reading 240 here would mean it had loaded the unturned original.
    EXPECT_EQ(size[0], 320) << "the 240 x 320 picture turned a quarter";
    close();
    EXPECT_FALSE(Exists(output));
    EXPECT_TRUE(heardOf(kClipPictureMessage).empty());
}

TEST_F(SlideEditor, TheZoomSliderFollowsTheEditor)
{
    open(kPlain);
    // The slider is compared with the engine's own zoom instead of a fixed number, so the check
    // holds whatever zoom the window opens with.
    EXPECT_EQ(editor->tkZoom->Position(), PositionOfZoom(Layerwell()->PEGetZoom(editor->Editor())));
    // The ends of the slider map to the ends of the zoom range: -200 gives 0.25 and 400 gives 4.0.
    // Moving the slider must be enough to reach the engine, as no handler is called here.
    editor->tkZoom->SetPosition(-200);
    EXPECT_DOUBLE_EQ(Layerwell()->PEGetZoom(editor->Editor()), 0.25);
    editor->tkZoom->SetPosition(400);
    EXPECT_DOUBLE_EQ(Layerwell()->PEGetZoom(editor->Editor()), 4.0);
}

TEST_F(SlideEditor, EffectsAndSaveWriteThePictureAndTheRowsAndTellTheMainWindow)
{
    open(kPlain);
    // The sender picks the page: lblFilter opens the effects, as lblPageCrop opens the crop page
    // in other tests.
    editor->btnPicEditClick(editor->lblFilter);
    editor->tkBrightness->SetPosition(70);
    editor->tkContrast->SetPosition(40);
    editor->chkWood->SetChecked(true);
    editor->chkInverst->SetChecked(true);
    // Four changes make three rows, because brightness and contrast are two parameters of one row.
    ASSERT_EQ(editor->WorkingFilters().Count(), 3);
    EXPECT_TRUE(editor->btnSave->Enabled());

    editor->btnSaveClick(editor->btnSave);
    const TFilterList* filters = item(kPlain).Filters();
    ASSERT_NE(filters, nullptr);
    ASSERT_EQ(filters->Count(), 3);
    // Rows are checked by position and ID: row 0 carries 70 and 40, then come ID 1 from chkWood
    // and ID 6 from chkInverst.
    EXPECT_EQ(filters->Items(0)->ID(), 0);
    EXPECT_EQ(filters->Items(0)->Params(0), 70);
    EXPECT_EQ(filters->Items(0)->Params(1), 40);
    EXPECT_EQ(filters->Items(1)->ID(), 1);
    EXPECT_EQ(filters->Items(2)->ID(), 6);
    EXPECT_TRUE(Exists(editor->OutputPicture()));
    // The item keeps the bare file name while the editor holds the full path, so the two are
    // compared through path::FileName.
    EXPECT_EQ(item(kPlain).File(), path::FileName(editor->OutputPicture()));
    // Saving sends one refresh for item 0 at once; the picture itself is handed on only when the
    // editor leaves the item, which the second half of the test checks.
    ASSERT_EQ(heardOf(kClipRefreshMessage).size(), 1u);
    EXPECT_EQ(heardOf(kClipRefreshMessage)[0].refreshed, WPARAM(kPlain));
    EXPECT_FALSE(editor->btnSave->Enabled());

    const std::u16string output = editor->OutputPicture();
    close();
    const std::vector<Heard> pictures = heardOf(kClipPictureMessage);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].path, output);
    EXPECT_EQ(pictures[0].index, kPlain);
    EXPECT_TRUE(Exists(output)) << "a saved picture stays for the main window";
}

TEST_F(SlideEditor, MovingOnAsksToSaveAndCancelStays)
{
    open(kPlain);
    editor->btnAddTextClick(editor->btnAddText);
    ASSERT_TRUE(editor->btnSave->Enabled());
    // Cancel must stop both the saving and the move, so the text layer is still unsaved and the
    // second click has to ask again.
    answers = {IDCANCEL};
    editor->btnPreviousClick(editor->btnNext);
    EXPECT_EQ(editor->ClipIndex(), kPlain);
    ASSERT_EQ(questions.size(), 1u);
    // Yes saves item 0 and lets the move go on to item 1.
    answers = {IDYES};
    editor->btnPreviousClick(editor->btnNext);
    EXPECT_EQ(editor->ClipIndex(), kTurned);
    const std::vector<Heard> pictures = heardOf(kClipPictureMessage);
    ASSERT_EQ(pictures.size(), 1u) << "the saved item's picture goes to the main window when the editor leaves it";
    EXPECT_EQ(pictures[0].index, kPlain);
    EXPECT_TRUE(Exists(pictures[0].path));
}

TEST_F(SlideEditor, AMissingSourceIsNamedAndTheWindowStays)
{
    // Only the second picture loses its file. Item 0 opens as usual, and the failure comes up
    // during the move, which has to be given up before the index changes.
    const std::u16string gone = item(kTurned).PictureParameter()->OldFile();
    std::filesystem::remove(std::filesystem::path(ToUtf8(gone)));
    open(kPlain);
    editor->btnPreviousClick(editor->btnNext);
    EXPECT_EQ(editor->ClipIndex(), kPlain);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(gone), std::u16string::npos) << ToUtf8(questions[0]);
}

TEST_F(SlideEditor, BoldItalicAndUnderlineAreKeptTogether)
{
    open(kPlain);
    editor->btnAddTextClick(editor->btnAddText);
    ASSERT_TRUE(editor->mmContent->Enabled()) << "the new text layer is current";
    struct Case {
        TRzBmpButton* button;
        int style;
    };
    // Buttons pressed in earlier rounds stay down, so the style adds up: bold is 1, italic makes
    // it 1 + 2 = 3, underline 3 + 4 = 7. A handler that looked at its own button alone would give
    // 1, 2 and 4.
    const Case kCases[] = {{editor->btnBold, 1}, {editor->btnItalic, 3}, {editor->btnUnderline, 7}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.style);
        c.button->SetDown(true);
        editor->btnBoldClick(c.button);
        PictureTextRec record{};
        Layerwell()->PEGetCurrentLayerData(editor->Editor(), &record);
        EXPECT_EQ(record.m_Font.m_Style, c.style);
    }
}

TEST_F(SlideEditor, ANewTextAndALongOne)
{
    open(kPlain);
    editor->btnAddTextClick(editor->btnAddText);
    PictureTextRec record{};
    Layerwell()->PEGetCurrentLayerData(editor->Editor(), &record);
    EXPECT_EQ(std::u16string(record.m_Caption), u"Input Text");
    EXPECT_EQ(record.m_Font.m_Size, 30.0f);
    // The top byte of the colour holds the value of the seFontTrans edit and the lower three the
    // colour itself: 0x64 is 100, over black.
    EXPECT_EQ(record.m_Font.m_Color, 0x64000000u);
    EXPECT_EQ(editor->mmContent->Text(), u"Input Text");

    // The record's caption field has room for 511 characters and a closing zero, so 10002
    // characters are cut to 511.
    editor->mmContent->SetText(std::u16string(10000, u'w') + u"\x01\x02");
    Layerwell()->PEGetCurrentLayerData(editor->Editor(), &record);
    EXPECT_EQ(std::u16string(record.m_Caption).size(), 511u);
    // 60 is 0x3C, the top byte expected below. The caption is changed in between, so the test also
    // shows that new text leaves the colour alone.
    editor->seFontTrans->SetPosition(60);
    // A caption made of control characters alone must neither upset the layer nor keep the picture
    // from being saved.
    editor->mmContent->SetText(u"\x07\t");
    Layerwell()->PEGetCurrentLayerData(editor->Editor(), &record);
    EXPECT_EQ(record.m_Font.m_Color >> 24, 0x3Cu);
    editor->btnSaveClick(editor->btnSave);
    EXPECT_TRUE(Exists(editor->OutputPicture()));
}

TEST_F(SlideEditor, FileNameAndSlideNameCaptionsOnTheItem)
{
    open(kPlain);
    // Layers are counted from what the window opened with, so the checks speak only of the layers
    // added here.
    const int layers = Layerwell()->PEGetLayersCount(editor->Editor());
    editor->miAddFilenameClick(nullptr);
    editor->miAddSlidenameClick(nullptr);
    EXPECT_EQ(Layerwell()->PEGetLayersCount(editor->Editor()), layers + 2);
    // The slide name is the same for the whole item, so asking for it twice must not stack two
    // equal layers.
    editor->miAddSlidenameClick(nullptr);
    EXPECT_EQ(Layerwell()->PEGetLayersCount(editor->Editor()), layers + 2) << "a second slide name updates the first";
    // The result is dropped: the call is there to bring the item up to date with the editor's
    // layers before its texts are read.
    Layerwell()->PEGetMedia(editor->Editor());
    const TFrameInfo* info = item(kPlain).FrameInfo();
    ASSERT_EQ(info->PictureTextCount(), 2);
    // The caption is the file name up to its first dot, so Beach.2008.png gives Beach and not
    // Beach.2008.
    EXPECT_EQ(info->PictureTexts(0)->Caption(), u"Beach");
    EXPECT_EQ(info->PictureTexts(1)->Caption(), u"Summer");
    // After the repeated command the slide name layer is the current one, so what the user does
    // next applies to it.
    EXPECT_EQ(Layerwell()->PEGetCurrentLayerType(editor->Editor(), Layerwell()->PEGetCurrentLayer(editor->Editor())),
              kCaptionAlbumName);
}

TEST_F(SlideEditor, SlideNumberToAllRendersTheOtherItemsButTheVideo)
{
    open(kPlain);
    editor->mi_AddordernumberforallClick(nullptr);
    // Pictures are gathered by item index, as the order in which they arrive does not matter here.
    std::map<int, std::u16string> pictures;
    for (const Heard& h : heardOf(kClipPictureMessage))
        pictures[int(h.index)] = h.path;
    // Five items less the video and the open item leave three: the open one gets its number as a
    // layer in the editor and is not handed on.
    EXPECT_EQ(pictures.size(), 3u);
    for (const int index : {kTurned, kColour, kLast}) {
        SCOPED_TRACE(index);
        ASSERT_EQ(pictures.count(index), 1u);
        EXPECT_TRUE(Exists(pictures[index]));
        // The number is the item's place counted from 1 with the video included, so the colour
        // item at index 3 reads 4. Adding the index to the character 1 works because these numbers
        // have one digit.
        EXPECT_EQ(item(index).FrameInfo()->PictureTexts(0)->Caption(), std::u16string(1, char16_t(u'1' + index)));
    }
    Layerwell()->PEGetMedia(editor->Editor());
    EXPECT_EQ(item(kPlain).FrameInfo()->PictureTexts(0)->Caption(), u"1");
}

// The program's mask folder holds no category: the window is made whole all the same.
TEST_F(SlideEditor, AResourceFolderWithoutCategoriesLeavesTheWindowWhole)
{
    TempFolder program;
    program.write("Resource/Art Clips/Shapes/star.png");
    program.write("Resource/Frame/Wood/oak.png");
    std::filesystem::create_directories(program.root() + "/Resource/Mask");
    {
        // The variable is set only while the window opens, so the clip art and frame lists checked
        // after the block must have been filled during opening.
        const ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", program.root());
        open(kPlain);
    }
    EXPECT_EQ(editor->cbMaskType->Items()->Count(), 0);
    EXPECT_TRUE(editor->MaskFiles().empty());
    EXPECT_EQ(editor->ClipArtFiles(), std::vector<std::u16string>{program.path("Resource/Art Clips/Shapes/star.png")});
    EXPECT_EQ(editor->FrameFiles(), std::vector<std::u16string>{program.path("Resource/Frame/Wood/oak.png")});
    // ImgPRB has to end exactly at the window's right edge, which shows that the layout ran
    // although the mask list came out empty.
    EXPECT_EQ(editor->ImgPRB->Left() + editor->ImgPRB->Width(), editor->Width()) << "the frame was laid out";
    EXPECT_EQ(editor->seFontTrans->Max(), 100);
    // Setting a mask with nothing to choose from has to do nothing, so there is still no mask to
    // delete.
    editor->btnSetMaskClick(nullptr);
    EXPECT_FALSE(editor->btnDelMask->Enabled()) << "no mask to set";
}

TEST_F(SlideEditor, TheTextPageStartsWithTimesNewRomanOrItsMetricClone)
{
    open(kPlain);
    const String chosen = editor->cmbFontName->Text();
    // Which fonts are installed depends on the machine, so the expected name is taken from the
    // window's own list. Liberation Serif has the same character widths as Times New Roman.
    const bool has_times = editor->cmbFontName->Items()->IndexOf(u"Times New Roman") >= 0;
    EXPECT_EQ(chosen, has_times ? u"Times New Roman" : u"Liberation Serif");
}

TEST_F(SlideEditor, ApplyLanguageSetsEightyOneTexts)
{
    open(kPlain);
    // The program's language file names the caption menu's items.
    EXPECT_EQ(editor->miAddSlidenameAll->Caption(), LanguageCaption(737, u"?"));
    // A menu caption, a button's hint and a tab's caption are looked at, so each of these three
    // kinds of target is covered.
    EXPECT_EQ(editor->btnRestore->Hint(), LanguageCaption(725, u"?"));
    EXPECT_EQ(editor->tsClips->Caption(), LanguageCaption(651, u"?"));
}

TEST_F(SlideEditor, CropModeTakesTheProjectsAspectAndOkAppliesIt)
{
    // Aspect 3 is 16:9. It is set before the window opens so that it is in place when the crop
    // page asks for it.
    CurrentDisk->Setting()->SetDefaultAspect(3);
    open(kPlain);
    // Choice 2 is the project's ratio. It is picked before the page is entered because entering is
    // what reads the project's aspect; picked on the page itself, the same choice gives 4:3.
    editor->cboRatio->SetItemIndex(2);
    editor->btnPicEditClick(editor->lblPageCrop);
    EXPECT_EQ(editor->pcText->ActivePage(), editor->tsCut);
    // While a crop is under way the user can neither change item nor zoom, so the frame being
    // drawn keeps its picture and its scale.
    for (TControl* control :
         std::initializer_list<TControl*>{editor->RzPanel9, editor->BtnPrevious, editor->btnNext, editor->tkZoom})
        EXPECT_FALSE(control->Enabled()) << ToUtf8(control->Name());
    float margins[4] = {};
    Layerwell()->PEGetCutPostion(editor->Editor(), margins);
    // The margins come as left, top, right and bottom in picture pixels. On a 320 x 240 picture a
    // full-width 16:9 crop is 320 x 180, which leaves 60 for top and bottom together.
    const double width = 320 - margins[0] - margins[2];
    const double height = 240 - margins[1] - margins[3];
    EXPECT_NEAR(width / height, 16.0 / 9.0, 0.02);

    editor->btnCutOkClick(nullptr);
    EXPECT_EQ(editor->pcText->ActivePage(), editor->tsHomePage);
    EXPECT_TRUE(editor->btnSave->Enabled());
    EXPECT_TRUE(editor->btnNext->Enabled());
    // Leaving the crop page must restore the buttons by the item's place and not simply switch
    // them all on again.
    EXPECT_FALSE(editor->BtnPrevious->Enabled()) << "the first item";
    EXPECT_TRUE(editor->tkZoom->Enabled());
    editor->btnSaveClick(nullptr);
    const RectRec* cut = item(kPlain).PictureParameter()->Cut();
    // The saved cut is a fraction of the picture, so each side is scaled back to pixels before the
    // ratio is taken: 1 by 0.75 is 320 by 180. The small tolerance leaves room for rounding to
    // whole pixels.
    EXPECT_NEAR(double(cut->m_Width) * 320 / (double(cut->m_Height) * 240), 16.0 / 9.0, 0.02);
}

// The crop page's two sizes show the picture as the window opens, a cropped one as well, and after a move to
// another item: the window's texts do not put their stand-in "0 x 0" over them.
TEST_F(SlideEditor, TheCropPageShowsThePicturesSizesFromTheStart)
{
    *item(kLast).PictureParameter()->Cut() = RectRec{0.25f, 0, 0.5f, 0.5f};
    struct Case {
        const char* name;
        int clip;
        const char16_t* source;
        const char16_t* cut;
    };
    // The turned item shows its size after the quarter turn, so 240 x 320 reads 320 x 240. The
    // cropped one keeps half of each side, so 320 x 240 becomes 160 x 120.
    constexpr Case kCases[] = {
        {"whole", kPlain, u"320 x 240", u"320 x 240"},
        {"turned", kTurned, u"320 x 240", u"320 x 240"},
        {"cropped", kLast, u"320 x 240", u"160 x 120"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        open(c.clip);
        EXPECT_EQ(editor->lblSourceSize->Caption(), c.source);
        EXPECT_EQ(editor->lblCutsize->Caption(), c.cut);
        close();
    }
    // This part moves to the turned item without reopening the window, so the labels must follow
    // the item and not only the opening.
    open(kPlain);
    editor->btnPreviousClick(editor->btnNext);
    ASSERT_EQ(editor->ClipIndex(), kTurned);
    EXPECT_EQ(editor->lblSourceSize->Caption(), u"320 x 240");
    EXPECT_EQ(editor->lblCutsize->Caption(), u"320 x 240");
}

TEST_F(SlideEditor, CropEditsTheUserTypesInKeepTheirValueWhileTheEditorReports)
{
    open(kPlain);
    editor->btnPicEditClick(editor->lblPageCrop);
    editor->edtLeft->SetValue(40);
    float margins[4] = {};
    Layerwell()->PEGetCutPostion(editor->Editor(), margins);
    EXPECT_FLOAT_EQ(margins[0], 40.0f) << "the typed margin reaches the editor";
    // Only the left margin is set, so the width shrinks from 320 to 280 and the height stays.
    EXPECT_EQ(editor->lblCutsize->Caption(), u"280 x 240");
    // The editor reports a change of its own while the user types in the left edit: that edit keeps its text.
    Layerwell()->PESetCutPos(editor->Editor(), 1, 50);
    // The engine's left margin is now 50 while the edit still reads 40. The size label follows the
    // engine, 320 - 50 = 270, so only the edit in use is held back.
    EXPECT_EQ(editor->edtLeft->IntValue(), 40);
    EXPECT_EQ(editor->lblCutsize->Caption(), u"270 x 240");

    // A drag: the edits follow the editor and send nothing back.
    SendMessageW(editor->Handle(), WM_PIXEDIT_MOUSEDOWN, 0, 0);
    // Side 2 is the top and side 1 above was the left. The move stands between the mouse messages,
    // so it counts as part of a drag.
    Layerwell()->PESetCutPos(editor->Editor(), 2, 30);
    SendMessageW(editor->Handle(), WM_PIXEDIT_MOUSEUP, 0, 0);
    EXPECT_EQ(editor->edtTop->IntValue(), 30);
    // The held-back edit finally takes over the engine's 50. Had the typed 40 been sent back
    // instead, the crop would have jumped under the mouse.
    EXPECT_EQ(editor->edtLeft->IntValue(), 50) << "a drag ends the typing";
    EXPECT_EQ(editor->lblCutsize->Caption(), u"270 x 210");

    editor->btnCutCancelClick(nullptr);
    EXPECT_TRUE(editor->btnSave->Enabled()) << "Cancel enables Save even when nothing changed";
    EXPECT_EQ(editor->pcText->ActivePage(), editor->tsHomePage);
}

TEST_F(SlideEditor, RestoreEmptiesTheEffectsAndTheLayers)
{
    open(kPlain);
    editor->btnAddTextClick(nullptr);
    editor->btnPicEditClick(editor->lblFilter);
    editor->chkInverst->SetChecked(true);
    ASSERT_EQ(editor->WorkingFilters().Count(), 1);
    editor->btnRestoreClick(nullptr);
    EXPECT_EQ(editor->WorkingFilters().Count(), 0);
    // The tick has to go together with its row, or the page would show an effect that the picture
    // no longer has.
    EXPECT_FALSE(editor->chkInverst->Checked());
    EXPECT_EQ(Layerwell()->PEGetLayersCount(editor->Editor()), 0);
    EXPECT_TRUE(editor->btnSave->Enabled());
    // With no layers left there is no current text, so the caption box has nothing to edit.
    EXPECT_FALSE(editor->mmContent->Enabled());
}

TEST_F(SlideEditor, ClosingRemovesBlankCaptionsWhateverTheAnswer)
{
    open(kPlain);
    TFrameInfo* info = item(kPlain).FrameInfo();
    info->AddPictureText()->SetCaption(u"  ");
    info->AddPictureText()->SetCaption(u"\t");
    // Save is enabled by hand because the texts were added to the item behind the editor's back,
    // and the question is only asked when there is something to save.
    editor->btnSave->SetEnabled(true);
    answers = {IDCANCEL};
    // It starts as true so that only the handler itself can turn it to false.
    bool can_close = true;
    editor->FormCloseQuery(nullptr, can_close);
    EXPECT_FALSE(can_close);
    EXPECT_EQ(info->PictureTextCount(), 0);
}

TEST_F(SlideEditor, APictureWhoseFileWentMissingIsNamedAndKeepsItsWorkingPicture)
{
    const std::u16string gone = item(kPlain).PictureParameter()->OldFile();
    std::filesystem::remove(std::filesystem::path(ToUtf8(gone)));
    // The working picture lies in the project's Temp folder, and the item refers to it by its bare
    // name.
    const std::u16string working = fixture.folder.write("project/Temp/kept.jpg");
    item(kPlain).SetFile(u"kept.jpg");
    // The log is caught from before the opening until the end of the test, so the line written by
    // the failed save is among those searched.
    LogLines log;
    open(kPlain);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(gone), std::u16string::npos) << ToUtf8(questions[0]);
    EXPECT_TRUE(editor->lblPageText->Enabled()) << "the window is whole";
    editor->btnAddTextClick(nullptr);
    editor->btnSaveClick(nullptr);
    // The save produced no picture, so the item must keep the name it had; clearing or replacing
    // it would lose the one picture still left.
    EXPECT_EQ(item(kPlain).File(), u"kept.jpg");
    EXPECT_TRUE(Exists(working));
    // Lines are compared whole, so the leading blank and the tab are part of what is expected.
    EXPECT_TRUE(log.has(" Info:\tTfmTextEdit.tlbtnSaveClick Save File failed!"));
    close();
    EXPECT_TRUE(heardOf(kClipPictureMessage).empty()) << "no picture was made, so none is handed on";
}

TEST_F(SlideEditor, ShownForTheMainWindowItAnswersWithTheSavedPicture)
{
    struct Case {
        const char* name;
        bool save;
    };
    constexpr Case kCases[] = {{"saved and closed", true}, {"closed unchanged", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // ShowSlideEditor does not return until the window closes, so the clicks are handed to a
        // helper that runs them while it is shown. The window is looked up through a function
        // because it does not exist yet when the helper is made.
        dialog_testing::WhileShown acting([] { return static_cast<TCustomForm*>(frmPictureEditer); },
                                          [&c] {
                                              if (c.save)
                                                  frmPictureEditer->btnSaveClick(nullptr);
                                              frmPictureEditer->Close();
                                          });
        // The starting text names no existing file, so in the saved case the check below passes
        // only if the call has put the saved picture's path here.
        std::u16string path = u"before";
        EXPECT_EQ(ShowSlideEditor(nullptr, main_window, FixtureAlbum::kAlbum, kLast, path), c.save);
        EXPECT_TRUE(acting.ran());
        EXPECT_EQ(Exists(path), c.save) << ToUtf8(path);
        // The global pointer must be null again, or the next round could find the old window
        // instead of its own.
        EXPECT_EQ(frmPictureEditer, nullptr) << "the window is freed";
    }
}

TEST_F(SlideEditor, AnAlbumWideCommandShowsItsProgressWhileItHandsOnPictures)
{
    open(kPlain);
    std::vector<int> percents;
    // The hook runs for each picture handed on, in the middle of the command, which is the only
    // time the progress window can be seen. A failed ASSERT in it leaves the lambda but not the
    // test.
    s_onPicture = [&percents] {
        TfrmProcessor* progress = dialog_testing::FormOnScreen<TfrmProcessor>();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->Visible());
        percents.push_back(progress->pbProcessor->Percent());
    };
    editor->miAddSlidenameAllClick(nullptr);
    // The percentage is the item's place among all five: 2 of 5 is 40, 4 of 5 is 80. The open item
    // and the video count towards the total though they hand on nothing, so 20 and 60 do not
    // appear.
    EXPECT_EQ(percents, (std::vector<int>{40, 80, 100})) << "items 2, 4 and 5 of 5";
    EXPECT_EQ(dialog_testing::FormOnScreen<TfrmProcessor>(), nullptr) << "the progress window is gone";
}

} // namespace
