// The resource pages, apart from the sliders: the thumbnail views and the sliders name an enumerator alike.
#include "EditorFixture.h"

#include <gui/app/editors/TextOperation.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>

#include <fstream>

namespace {

using namespace slide_testing;

// Opens the editor on a program folder made for the test, so the categories and files on the
// resource pages are known exactly. The folder is a member, so it outlasts TearDown, which frees
// the editor that lists its files.
class SlideEditorPages : public EditorTest {
protected:
    std::u16string picture(const std::string& relative, Gdiplus::ARGB colour)
    {
        // The category folders do not exist yet, so the path above the file is made before the
        // picture is written.
        std::filesystem::create_directories(std::filesystem::path(program.root() + "/" + relative).parent_path());
        return WritePicture(program, relative, 40, 40, colour);
    }
    void openWithResources()
    {
        // Written out of alphabetical order, b before a and Shapes before Animals, so that a list
        // in order of creation would fail the tests.
        picture("Resource/Art Clips/Shapes/b-blue.png", 0xFF0000FF);
        picture("Resource/Art Clips/Shapes/a-red.png", 0xFFFF0000);
        // Has a picture's extension but not its contents: it is listed like the others and refused
        // only when it is added.
        std::ofstream(program.root() + "/Resource/Art Clips/Shapes/c-broken.png") << "not a picture";
        picture("Resource/Art Clips/Animals/cat.png", 0xFF808080);
        picture("Resource/Mask/Round/oval.png", 0xFFFFFFFF);
        picture("Resource/Frame/Wood/oak.png", 0xFF804000);
        // Lasts only until this function returns. A test that changes the category later has to
        // set the variable again around the change, or the editor would look in another program
        // folder.
        const ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", program.root());
        open(kPlain);
    }
    TempFolder program;
};

TEST_F(SlideEditorPages, CategoriesAndPicturesAreListedByName)
{
    std::filesystem::create_directories(program.root() + "/Resource/Art Clips/Shapes");
    openWithResources();
    // Opening selects the first category, Animals, with its single picture. The handler is called
    // by hand after the index is set, and Shapes then lists all three files, the broken one
    // included.
    ASSERT_EQ(editor->cmbClipsType->Items()->Count(), 2);
    EXPECT_EQ(editor->cmbClipsType->Items()->Strings(0), u"Animals");
    EXPECT_EQ(editor->cmbClipsType->Text(), u"Animals");
    EXPECT_EQ(editor->lstvClip->Items()->Count(), 1);

    {
        const ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", program.root());
        editor->cmbClipsType->SetItemIndex(1);
        editor->cmbClipsTypeChange(editor->cmbClipsType);
    }
    ASSERT_EQ(editor->ClipArtFiles().size(), 3u);
    EXPECT_EQ(editor->ClipArtFiles()[0], program.path("Resource/Art Clips/Shapes/a-red.png"));
    EXPECT_EQ(editor->ClipArtFiles()[1], program.path("Resource/Art Clips/Shapes/b-blue.png"));
    EXPECT_EQ(editor->lstvClip->Items()->Count(), 3);
    // The view and ClipArtFiles() have to keep the same order, as an index in one is used to find
    // the file in the other.
    EXPECT_EQ(editor->lstvClip->Items()->GetItem(1)->FileName, editor->ClipArtFiles()[1]);
}

TEST_F(SlideEditorPages, ClipArtMaskAndFrameBecomeLayers)
{
    openWithResources();
    // Taken before the click so that the check measures the one added layer, whatever the editor
    // starts with.
    const int layers = Layerwell()->PEGetLayersCount(editor->Editor());
    editor->btnAddClipClick(nullptr);
    EXPECT_EQ(Layerwell()->PEGetLayersCount(editor->Editor()), layers + 1);
    EXPECT_EQ(editor->pcText->ActivePage(), editor->tsClips) << "the new clip art layer brings its page";

    editor->btnSetMaskClick(nullptr);
    editor->btnSetFrameClick(nullptr);
    EXPECT_TRUE(editor->btnDelMask->Enabled());
    EXPECT_TRUE(editor->btnDelFrame->Enabled());
    // The item's frame information is read after this call, and the call is repeated once the
    // frame has been deleted. Keep that order, so that the checks see the editor's present state.
    Layerwell()->PEGetMedia(editor->Editor());
    EXPECT_EQ(item(kPlain).FrameInfo()->FramePath(), program.path("Resource/Frame/Wood/oak.png"));
    EXPECT_EQ(item(kPlain).FrameInfo()->MaskPath(), program.path("Resource/Mask/Round/oval.png"));
    EXPECT_EQ(item(kPlain).FrameInfo()->ClipArts()->Count(), 1);

    editor->tlbtnDelFrameClick(nullptr);
    EXPECT_FALSE(editor->btnDelFrame->Enabled());
    Layerwell()->PEGetMedia(editor->Editor());
    EXPECT_EQ(item(kPlain).FrameInfo()->FramePath(), u"");
}

TEST_F(SlideEditorPages, AClipArtFileThatIsNoPictureIsNamedAndNotAdded)
{
    openWithResources();
    {
        const ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", program.root());
        editor->cmbClipsType->SetItemIndex(1);
        editor->cmbClipsTypeChange(editor->cmbClipsType);
    }
    const int layers = Layerwell()->PEGetLayersCount(editor->Editor());
    // By name the files are a-red 0, b-blue 1 and c-broken 2, so this selects the one that cannot
    // be read.
    editor->lstvClip->SetItemIndex(2);
    editor->btnAddClipClick(nullptr);
    EXPECT_EQ(Layerwell()->PEGetLayersCount(editor->Editor()), layers);
    // The user gets one message with the file's name in it, and the number of layers stays as it
    // was.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(u"c-broken.png"), std::u16string::npos) << ToUtf8(questions[0]);
}

// The callback is static and is given no editor, so the page that is showing decides the answer.
// It returns -1 in every case here, hit or miss, so a caller has to go by the kind and the path.
TEST_F(SlideEditorPages, TheDropCallbackAnswersWithTheShowingPagesPicture)
{
    openWithResources();
    struct Case {
        const char* name;
        TRzTabSheet* page;
        int index;
        int kind;
        std::u16string path;
    };
    // An index past the end still reports the kind of the page, but with an empty path: frame 5 of
    // a list of one. A page without pictures gives kind 0 and leaves the buffer alone.
    const Case kCases[] = {
        {"clip art", editor->tsClips, 0, 1, program.path("Resource/Art Clips/Animals/cat.png")},
        {"mask", editor->tsMasks, 0, 2, program.path("Resource/Mask/Round/oval.png")},
        {"frame", editor->tsFrames, 0, 3, program.path("Resource/Frame/Wood/oak.png")},
        {"outside the list", editor->tsFrames, 5, 3, u""},
        {"another page", editor->tsText, 0, 0, u"unchanged"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        editor->pcText->SetActivePage(c.page);
        // The buffer and the kind start with values that no page gives, so a case shows whether
        // the callback wrote to them or left them.
        WCHAR buffer[kDropPathLength] = u"unchanged";
        int kind = -5;
        EXPECT_EQ(TfrmPictureEditer::FileNameCallBack(c.index, buffer, &kind), -1);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(std::u16string(buffer), c.path);
    }
}

TEST_F(SlideEditorPages, TheArtTextDialogTurnsTheTextIntoAnArtTextAndTheWindowKeepsItsStyle)
{
    open(kPlain);
    editor->btnAddTextClick(nullptr);
    // Prepared before the button is clicked, because it works the dialog while it is open: it
    // picks the first art style, changes the type and confirms.
    dialog_testing::WhileShown acting([] { return dialog_testing::FormOnScreen<TfrmTextOperation>(); },
                                      [] {
                                          TfrmTextOperation* dialog = dialog_testing::FormOnScreen<TfrmTextOperation>();
                                          ASSERT_GT(dialog->lstvArtWord->Items()->Count(), 0);
                                          dialog->lstvArtWord->SetItemIndex(0);
                                          dialog->cmbType->SetItemIndex(1);
                                          dialog->cmbTypeChange(dialog->cmbType);
                                          dialog->btnOkClick(nullptr);
                                      });
    editor->btnTextAdvanceClick(nullptr);
    ASSERT_TRUE(acting.ran());
    const HPIXEDITOR pe = editor->Editor();
    // One text was added before the dialog, so a count of one means that the art text took its
    // place and was not put beside it.
    EXPECT_EQ(Layerwell()->PEGetLayersCount(pe), 1);
    EXPECT_EQ(Layerwell()->PEGetCurrentLayerType(pe, Layerwell()->PEGetCurrentLayer(pe)), kLayerKindArtText);
    PictureTextRec record{};
    Layerwell()->PEGetCurrentLayerData(pe, &record);
    EXPECT_NE(record.m_Id[0], 0) << "the layer has an art style";
    // The next change on the text page keeps the style the dialog chose.
    PictureTextRec restyled{};
    editor->TextRecordFromControls(restyled);
    EXPECT_EQ(std::u16string(restyled.m_Id), std::u16string(record.m_Id));
}

} // namespace
