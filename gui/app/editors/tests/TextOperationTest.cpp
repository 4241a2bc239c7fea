/*
 * Drives the text dialog TfrmTextOperation against a fake picture editor, and also checks the art
 * word list and the real library's function table. The fakes append the calls they note to
 * s_calls, which the fixture empties before it builds a dialog and gives it their table. A test
 * loads a record with open, works the controls, then compares the noted calls and the record that
 * result reads back. The dialog sends a layer's data first and its transparency second, so the
 * last data record sits one place before the end of the list.
 */
#include <gui/app/editors/TextOperation.h>

#include "EditorTesting.h"

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/editors/ArtWordList.h>
#include <gui/components/FSComCtrls.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace dialog_testing;
using namespace editor_testing;

namespace {

// One call the dialog made into the picture editor, with the record it passed.
struct EditorCall {
    std::string name;
    // Holds the one number of a call: the layer kind for an add, the index for a delete, the
    // opacity for a transparency, and 0 for a data update.
    int value = 0;
    // A copy, so later edits in the dialog do not alter what was sent. It stays zeroed for calls
    // that pass no record.
    PictureTextRec record{};
};

// Global because the fakes are plain function pointers and cannot capture a fixture. Entries stand
// in the order of the calls.
std::vector<EditorCall> s_calls;

// The signature erases the record's type, so the cast holds only while the dialog adds text
// layers. Returning 1 reports success; the library answers 0 on failure.
int NoteAddLayer(HPIXEDITOR, int kind, void* record)
{
    s_calls.push_back({"PEAddLayer", kind, *static_cast<PictureTextRec*>(record)});
    return 1;
}

int NoteDeleteLayer(HPIXEDITOR, int index)
{
    s_calls.push_back({"PEDeleteLayer", index, {}});
    return 1;
}

int NoteSetData(HPIXEDITOR, const PictureTextRec* record)
{
    s_calls.push_back({"PESetCurrentLayerData", 0, *record});
    return 1;
}

// Reports failure, leaves the record untouched and notes nothing, so a read by the dialog does not
// show up in s_calls.
int NoteGetData(HPIXEDITOR, PictureTextRec*)
{
    return 0;
}

int NoteTransparency(HPIXEDITOR, int opacity)
{
    s_calls.push_back({"PESetCurrentLayerTransparency", opacity, {}});
    return 1;
}

// The initialisers match by position and must follow the member order of LayerwellImports. The
// dialog is given the table's address, so the table has to outlive it.
const LayerwellImports kNotingEditor{NoteAddLayer, NoteDeleteLayer, NoteSetData, NoteGetData, NoteTransparency};

// Flattens the calls to strings such as "PEDeleteLayer -1", so one comparison checks names, order,
// number and argument together.
std::vector<std::string> CallNames()
{
    std::vector<std::string> names;
    for (const EditorCall& call : s_calls)
        names.push_back(call.name + " " + std::to_string(call.value));
    return names;
}

// A text layer's record as the slide editor hands it in: a caption, a place, and the given effects.
PictureTextRec MakeRecord(bool shadow, bool halation, const std::u16string& art_word)
{
    // Zeroing supplies the terminators: the copies into m_Caption and m_Id write characters only,
    // so Summer ends at the zero after its sixth character.
    PictureTextRec record{};
    const std::u16string caption = u"Summer";
    std::copy(caption.begin(), caption.end(), record.m_Caption);
    record.m_CaptionLength = int(caption.size());
    record.m_Rect = {0.1f, 0.2f, 0.6f, 0.4f};
    record.m_RectEx = {0.15f, 0.25f, 0.55f, 0.35f};
    // A set flag is -1, the value the dialog writes too. A 1 here would break the byte-for-byte
    // round trip.
    record.m_IsShadow = shadow ? -1 : 0;
    // The colour control shows this without its top byte, as 0x102030, while the record the dialog
    // sends has 0xFF there again.
    record.m_ShadowColor = 0xFF102030;
    record.m_ShadowOpacity = 60;
    record.m_ShadowFaintness = 2;
    record.m_ShadowOffsetX = shadow ? 4 : 0;
    record.m_ShadowOffsetY = shadow ? 5 : 0;
    record.m_IsHalation = halation ? -1 : 0;
    record.m_HalationColor = 0xFFFFFFFF;
    record.m_Halation = halation ? 6 : 0;
    // An empty art word gives plain text, type 0. A name such as Candy gives art text, type 1, and
    // goes into m_Id.
    record.m_TextType = art_word.empty() ? 0 : 1;
    std::copy(art_word.begin(), art_word.end(), record.m_Id);
    return record;
}

// Compares the whole struct, including characters behind a caption's terminator that a string
// comparison would miss.
bool SameBytes(const PictureTextRec& a, const PictureTextRec& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::u16string Id(const PictureTextRec& record)
{
    return record.m_Id;
}

class TextOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartEditorLook();
        s_calls.clear();
        dialog = New<TfrmTextOperation>(nullptr);
        dialog->Imports = &kNotingEditor;
        // An arbitrary non-null value. The fakes ignore it, and it must not reach the real
        // library.
        dialog->SetEditorHandle(reinterpret_cast<HPIXEDITOR>(0x1234));
        // Comes back as the argument of the expected calls, as in "PESetCurrentLayerTransparency
        // 70".
        dialog->Transparency = 70;
        dialog->Show();
    }
    void TearDown() override { FreeAndNil(dialog); }

    // The second call takes no record, so the first has to store it before the controls can be
    // filled.
    void open(const PictureTextRec& record)
    {
        dialog->SetTextData(record);
        dialog->LoadTextControls();
    }
    // Starts from a zeroed record, so a non-zero byte that GetTextData left out would show up as a
    // difference in SameBytes.
    PictureTextRec result() const
    {
        PictureTextRec record{};
        dialog->GetTextData(record);
        return record;
    }
    TFSCustomListView* artWords() const { return ArtWordListView(dialog->lstvArtWord); }

    TfrmTextOperation* dialog = nullptr;
};

// Thumbs.db, vssver.scc, the .msk and .alp files and the subfolder drop out, while Notes.DB with
// its upper-case ending stays. The files are written out of order to show the sorting. A trailing
// slash must not double the separator in the paths, and a missing folder gives an empty list, not
// an error.
TEST(ArtWordList, ListsOnlyTheStylePicturesSortedByName)
{
    TempFolder folder;
    folder.write("Wood.bmp");
    folder.write("Ice.bmp");
    folder.write("Thumbs.db");
    folder.write("Ice.msk");
    folder.write("Ice.alp");
    folder.write("vssver.scc");
    folder.write("Notes.DB");
    folder.makeFolder("Old");
    const std::vector<std::u16string> expected = {folder.path("Ice.bmp"), folder.path("Notes.DB"),
                                                  folder.path("Wood.bmp")};
    EXPECT_EQ(ListArtWords(folder.path()), expected);
    EXPECT_EQ(ListArtWords(folder.path() + u"/"), expected);
    EXPECT_TRUE(ListArtWords(folder.path("missing")).empty());
}

// The expected count comes from ListArtWords on the program's own folder, so adding a picture
// there does not break the test.
TEST_F(TextOperationTest, ShowsTheProgramsArtWordsAndTheLanguagesTexts)
{
    const std::vector<std::u16string> paths = ListArtWords(ProgramResource(kResArtStyleFolder));
    ASSERT_FALSE(paths.empty()) << "the art word pictures of the program folder";
    EXPECT_EQ(dialog->ArtWordPaths(), paths);
    EXPECT_EQ(artWords()->Items()->Count(), int(paths.size()));
    EXPECT_EQ(dialog->lstvArtWord->ThumbnailSize(), tsCustom);
    EXPECT_EQ(dialog->lstvArtWord->ThumbWidth(), 77);
    EXPECT_EQ(dialog->lstvArtWord->ThumbHeight(), 55);
    EXPECT_EQ(artWords()->Items()->Item(0)->Caption(), u"");
    EXPECT_EQ(dialog->Width(), 356);
    EXPECT_EQ(dialog->Height(), 430);
    EXPECT_EQ(dialog->chxShadow->Caption(), GetHintStringW(kTextArtTextShadow));
    EXPECT_EQ(dialog->cmbType->Items()->Count(), 2);
    EXPECT_EQ(dialog->cmbType->Items()->Strings(1), GetHintStringW(kTextArtTextArtword));
    EXPECT_EQ(SkinCoverage(dialog), "");
}

// Setting a control from code can run the same handlers as a user's edit. If loading let them
// send, merely opening the dialog would already change the layer.
TEST_F(TextOperationTest, FillingTheControlsSendsNothing)
{
    struct Case {
        const char* name;
        PictureTextRec record;
        bool art_page;
    };
    const Case cases[] = {
        {"plain text with a shadow", MakeRecord(true, false, u""), false},
        {"art text with a halation", MakeRecord(false, true, u"Candy"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_calls.clear();
        open(c.record);
        EXPECT_TRUE(s_calls.empty());
        EXPECT_EQ(dialog->chxShadow->Checked(), c.record.m_IsShadow != 0);
        EXPECT_EQ(dialog->seShadowOffsetX->IntValue(), c.record.m_ShadowOffsetX);
        EXPECT_EQ(dialog->seShadowTrans->IntValue(), 60);
        EXPECT_EQ(uint32_t(dialog->ceShadowColor->SelectedColor()), 0x102030u);
        EXPECT_EQ(dialog->seShadowOffsetY->Enabled(), c.record.m_IsShadow != 0);
        EXPECT_EQ(dialog->seHalationValue->Enabled(), c.record.m_IsHalation != 0);
        EXPECT_EQ(dialog->pgcTextEdit->ActivePage() == dialog->tsArtText, c.art_page);
        EXPECT_EQ(dialog->cmbType->ItemIndex(), c.art_page ? 1 : 0);
        // Reading back right after loading must give the same bytes, which also covers fields that
        // no check above looks at.
        EXPECT_TRUE(SameBytes(c.record, result()));
    }
}

TEST_F(TextOperationTest, TickingTheShadowSetsBothOffsetsAndSendsTheLayer)
{
    open(MakeRecord(false, false, u""));
    // The record came with both offsets at 0, and the tick alone raises them to 3.
    dialog->chxShadow->SetChecked(true);
    EXPECT_EQ(dialog->seShadowOffsetX->IntValue(), 3);
    EXPECT_EQ(dialog->seShadowOffsetY->IntValue(), 3);
    EXPECT_TRUE(dialog->seShadowOffsetX->Enabled());
    ASSERT_FALSE(s_calls.empty());
    // Second from the end, because a transparency call follows the data. The reference points into
    // s_calls and must not be used after the clear below.
    const EditorCall& last_data = s_calls[s_calls.size() - 2];
    EXPECT_EQ(last_data.name, "PESetCurrentLayerData");
    EXPECT_EQ(last_data.record.m_IsShadow, -1);
    EXPECT_EQ(last_data.record.m_ShadowOffsetX, 3);
    EXPECT_EQ(last_data.record.m_ShadowColor, 0xFF102030u);
    EXPECT_EQ(s_calls.back().name, "PESetCurrentLayerTransparency");
    EXPECT_EQ(s_calls.back().value, 70);

    s_calls.clear();
    dialog->chxShadow->SetChecked(false);
    EXPECT_EQ(dialog->seShadowOffsetX->IntValue(), 0);
    EXPECT_EQ(dialog->seShadowOffsetY->IntValue(), 0);
    EXPECT_FALSE(dialog->seShadowOffsetX->Enabled());
    EXPECT_FALSE(dialog->ceShadowColor->Enabled());
    EXPECT_FALSE(dialog->lblFaintness->Enabled());
    EXPECT_EQ(result().m_IsShadow, 0);
    EXPECT_EQ(result().m_ShadowOffsetY, 0);
    // The exact list pins two data and transparency pairs for one untick, so a change in how often
    // the dialog sends fails here even if the final record is right.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"PESetCurrentLayerData 0", "PESetCurrentLayerTransparency 70",
                                                     "PESetCurrentLayerData 0", "PESetCurrentLayerTransparency 70"}));
}

TEST_F(TextOperationTest, TickingTheHalationGivesItAValueOfThree)
{
    open(MakeRecord(false, false, u""));
    dialog->chxHalation->SetChecked(true);
    EXPECT_EQ(dialog->seHalationValue->IntValue(), 3);
    EXPECT_TRUE(dialog->ceHalationColor->Enabled());
    EXPECT_EQ(result().m_IsHalation, -1);
    EXPECT_EQ(result().m_Halation, 3);
    EXPECT_EQ(s_calls.back().name, "PESetCurrentLayerTransparency");
}

TEST_F(TextOperationTest, SelectingAPictureNamesItsStyleWithoutTheExtension)
{
    open(MakeRecord(false, false, u""));
    ASSERT_GE(artWords()->Items()->Count(), 2);
    artWords()->SetSelected(artWords()->Items()->Item(1));
    // Index 1 is used for both the list item and the path, so the list has to keep the order of
    // ArtWordPaths.
    const std::u16string path = dialog->ArtWordPaths()[1];
    const std::u16string name = path.substr(path.rfind(u'/') + 1);
    // Dropping four characters removes the dot and a three-letter extension, so Ice.bmp becomes
    // Ice.
    EXPECT_EQ(Id(result()), name.substr(0, name.size() - 4));
    ASSERT_EQ(s_calls.size(), 2u);
    EXPECT_EQ(Id(s_calls[0].record), Id(result()));
    EXPECT_EQ(s_calls[1].name, "PESetCurrentLayerTransparency");
}

TEST_F(TextOperationTest, ATypeSwitchReplacesTheLayerAtTheSameRectangles)
{
    const PictureTextRec art = MakeRecord(true, false, u"Candy");
    open(art);
    dialog->cmbType->SetItemIndex(0);
    // The handler is called by hand after the index is set, and the list below allows for one
    // replacement only.
    dialog->cmbTypeChange(dialog->cmbType);
    EXPECT_EQ(dialog->pgcTextEdit->ActivePage(), dialog->tsCostom);
    // The old layer goes before the new one comes, and the transparency is sent again after the
    // add so that the new layer gets it. The kind passed is 1 for plain text and 2 for art text,
    // one more than m_TextType.
    ASSERT_EQ(CallNames(),
              (std::vector<std::string>{"PEDeleteLayer -1", "PEAddLayer 1", "PESetCurrentLayerTransparency 70"}));
    const PictureTextRec& text = s_calls[1].record;
    EXPECT_EQ(Id(text), u"");
    EXPECT_EQ(text.m_TextType, 0);
    EXPECT_EQ(std::memcmp(&text.m_Rect, &art.m_Rect, sizeof art.m_Rect), 0);
    EXPECT_EQ(std::memcmp(&text.m_RectEx, &art.m_RectEx, sizeof art.m_RectEx), 0);
    EXPECT_EQ(std::u16string(text.m_Caption), u"Summer");

    s_calls.clear();
    artWords()->SetSelected(artWords()->Items()->Item(0));
    // Drops whatever selecting the picture sent, so the next list holds the type switch alone.
    s_calls.clear();
    dialog->cmbType->SetItemIndex(1);
    dialog->cmbTypeChange(dialog->cmbType);
    EXPECT_EQ(dialog->pgcTextEdit->ActivePage(), dialog->tsArtText);
    ASSERT_EQ(CallNames(),
              (std::vector<std::string>{"PEDeleteLayer -1", "PEAddLayer 2", "PESetCurrentLayerTransparency 70"}));
    EXPECT_EQ(s_calls[1].record.m_TextType, 1);
    EXPECT_FALSE(Id(s_calls[1].record).empty());
    EXPECT_EQ(std::memcmp(&s_calls[1].record.m_Rect, &art.m_Rect, sizeof art.m_Rect), 0);
}

TEST_F(TextOperationTest, CancelAfterChangesHandsBackTheRecordByteForByte)
{
    PictureTextRec entry = MakeRecord(true, true, u"Candy");
    // Bytes no control shows must come back too.
    entry.m_Font.m_Size = 17;
    // Lies far behind the terminator after Summer, so restoring the caption as a string would lose
    // it.
    entry.m_Caption[300] = u'x';
    open(entry);
    dialog->chxShadow->SetChecked(false);
    dialog->seHalationValue->SetIntValue(9);
    dialog->cmbType->SetItemIndex(0);
    dialog->cmbTypeChange(dialog->cmbType);
    // Shows that the edits took effect. Without this the last comparison would also pass if they
    // had done nothing.
    ASSERT_FALSE(SameBytes(entry, result()));
    // Must exist before ShowModal, which returns only once the dialog closes. The click that
    // closes it comes from here.
    WhileShown act([this] { return dialog; }, [this] { Click(dialog->btnCancel); });
    // SetUp has already shown the dialog, and a VCL form has to be hidden before it can be shown
    // modally.
    dialog->Hide();
    dialog->ShowModal();
    EXPECT_TRUE(act.ran());
    EXPECT_TRUE(SameBytes(entry, result()));
}

TEST_F(TextOperationTest, OkKeepsTheLastStateSent)
{
    open(MakeRecord(false, false, u""));
    dialog->chxHalation->SetChecked(true);
    // A copy, because further calls during the modal run could move the elements of s_calls.
    const PictureTextRec sent = s_calls[s_calls.size() - 2].record;
    WhileShown act([this] { return dialog; }, [this] { Click(dialog->btnOk); });
    dialog->Hide();
    dialog->ShowModal();
    EXPECT_TRUE(act.ran());
    EXPECT_TRUE(SameBytes(sent, result()));
}

} // namespace

namespace {

// Runs against the real library. Asking twice must give the same table, and a null editor must
// make each function return 0, where most of the fakes above would answer 1.
TEST(LayerwellImports, TakesEveryFunctionFromTheProgramsPictureEditor)
{
    const LayerwellImports* imports = Layerwell();
    ASSERT_NE(imports, nullptr) << "libLayerwell.so in the program folder";
    EXPECT_EQ(Layerwell(), imports);
    // The library's own answers for no editor: its failure values, not a stand-in's.
    PictureTextRec record{};
    EXPECT_EQ(imports->PEAddLayer(nullptr, kLayerKindText, &record), 0);
    EXPECT_EQ(imports->PEDeleteLayer(nullptr, -1), 0);
    EXPECT_EQ(imports->PESetCurrentLayerData(nullptr, &record), 0);
    EXPECT_EQ(imports->PEGetCurrentLayerData(nullptr, &record), 0);
    EXPECT_EQ(imports->PESetCurrentLayerTransparency(nullptr, 50), 0);
}

} // namespace
