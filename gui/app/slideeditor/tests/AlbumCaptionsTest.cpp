/*
 * Runs the album-wide caption commands on a small fixture album and checks what they leave behind.
 * Each test builds a FixtureAlbum, passes the index of the current item so that it is skipped, and
 * hands over a Heard whose callbacks note progress, finished pictures and missing sources. Results
 * are then read from two sides: the files reported to the host, and the caption records stored in
 * the frame information of the items. An album keeps its captions from one call to the next, so
 * tests that call twice on one fixture depend on that state.
 */
#include "SlideEditorFixture.h"

#include <gui/app/editors/LayerwellImports.h>
#include <gui/app/slideeditor/AlbumCaptions.h>
#include <gui/app/slideeditor/PictureEditorMessages.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <platform/win32/Files.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using namespace slide_testing;

// True for a folder as well as a file, since only the attribute lookup has to succeed.
bool Exists(const std::u16string& file)
{
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Notes what AlbumCaptionHost is told. The callbacks hold a pointer to this object, so it has to
// stay in place and outlive the host that it gives out.
struct Heard {
    // Keyed by item index: a second picture for the same item replaces the first, so the size
    // counts items and not calls.
    std::map<int, std::u16string> pictures;
    std::vector<int> percents;
    std::vector<std::u16string> missing;
    AlbumCaptionHost host()
    {
        // The members are filled by position: progress, finished picture, missing source. Swapping
        // the last two would not fit, as their parameter lists differ.
        return {[this](int percent) { percents.push_back(percent); },
                [this](const std::u16string& path, int index) { pictures[index] = path; },
                [this](const std::u16string& file) { missing.push_back(file); }};
    }
};

const LayerwellImports& Library()
{
    const LayerwellImports* library = Layerwell();
    EXPECT_NE(library, nullptr) << "the picture editor library of the program folder";
    return *library;
}

// Builds the caption that the command copies to the items. The kind goes into the record as well
// as being passed to the command, and both rectangles start equal so that a test can see how each
// of them is shifted.
PictureTextRec Model(int kind, std::u16string_view text)
{
    PictureTextRec model = NewTextRecord(text, u"DejaVu Sans");
    model.m_TextType = kind;
    model.m_Rect = RectRec{10, 10, 200, 60};
    model.m_RectEx = model.m_Rect;
    return model;
}

TEST(AlbumCaptions, NumbersEveryItemButTheCurrentOneAndTheVideoByPosition)
{
    FixtureAlbum fixture;
    Heard heard;
    const PictureTextRec model = Model(kCaptionNumber, u"1");
    const int made = AddCaptionForAll(Library(), *fixture.album, kPlain, kCaptionNumber, &model,
                                      fixture.workingFolder(), heard.host());

    EXPECT_EQ(made, 3);
    ASSERT_EQ(heard.pictures.size(), 3u);
    // The ASSERT on count comes before the lookup with [], which would otherwise insert an empty
    // path for an item that was never reported.
    for (const int index : {kTurned, kColour, kLast}) {
        SCOPED_TRACE(index);
        ASSERT_EQ(heard.pictures.count(index), 1u);
        EXPECT_TRUE(Exists(heard.pictures[index]));
        const TFrameInfo* info = fixture.album->Medias(index)->FrameInfo();
        ASSERT_EQ(info->PictureTextCount(), 1);
        // The number is the position in the whole album, counting skipped items: index 4 gives '1'
        // + 4 = "5". Built from one character, the expectation holds for indexes 0 to 8.
        EXPECT_EQ(info->PictureTexts(0)->Caption(), std::u16string(1, char16_t(u'1' + index)));
        EXPECT_EQ(info->PictureTexts(0)->TextType(), kCaptionNumber);
    }
    EXPECT_EQ(fixture.album->Medias(kPlain)->Rec()->m_FrameInfo, nullptr) << "the current item is the editor's";
    EXPECT_EQ(fixture.album->Medias(kVideo)->Rec()->m_FrameInfo, nullptr);
    // Progress has to end at 100 although two of the five items get no picture.
    EXPECT_EQ(heard.percents.back(), 100);
    EXPECT_TRUE(heard.missing.empty());

    // Again: each item keeps one caption of the kind, with its text.
    heard.pictures.clear();
    AddCaptionForAll(Library(), *fixture.album, kPlain, kCaptionNumber, &model, fixture.workingFolder(), heard.host());
    EXPECT_EQ(fixture.album->Medias(kLast)->FrameInfo()->PictureTextCount(), 1);
    EXPECT_EQ(fixture.album->Medias(kLast)->FrameInfo()->PictureTexts(0)->Caption(), u"5");
}

// Both kinds run on one album, so the second adds to the texts of the first. The colour item is
// left out, which leaves two pictures a run: the turned item and the last one.
TEST(AlbumCaptions, FileNamesAndDatesOnlyOnPicturesWithTheirOwnTexts)
{
    FixtureAlbum fixture;
    for (const int kind : {kCaptionFileName, kCaptionDateTaken}) {
        SCOPED_TRACE(kind);
        Heard heard;
        // The text of the model is a decoy: neither caption checked below may contain it, as each
        // item supplies its own name or date.
        const PictureTextRec model = Model(kind, u"model");
        AddCaptionForAll(Library(), *fixture.album, kPlain, kind, &model, fixture.workingFolder(), heard.host());
        EXPECT_EQ(heard.pictures.size(), 2u);
        EXPECT_EQ(heard.pictures.count(kColour), 0u);
    }
    const TFrameInfo* info = fixture.album->Medias(kLast)->FrameInfo();
    // The captions stand in the order in which they were added, file name first. The date is
    // written without leading zeros, so 5 July at 9:03 reads "2008-7-5 9:3".
    ASSERT_EQ(info->PictureTextCount(), 2);
    EXPECT_EQ(info->PictureTexts(0)->Caption(), u"Hill");
    EXPECT_EQ(info->PictureTexts(1)->Caption(), u"2008-7-5 9:3");
}

// The crop origin is added as it stands, as a fraction and not scaled to pixels. With the origin
// at 0.25, 0.5, the corner 10, 10 moves to 10.25, 10.5. In m_RectEx it is the width and height
// that grow by the same amounts, from 200 x 60 to 200.25 x 60.5.
TEST(AlbumCaptions, ACaptionIsShiftedByTheItemsCropOrigin)
{
    FixtureAlbum fixture;
    *fixture.album->Medias(kLast)->PictureParameter()->Cut() = RectRec{0.25f, 0.5f, 0.5f, 0.5f};
    Heard heard;
    const PictureTextRec model = Model(kCaptionAlbumName, u"Summer");
    AddCaptionForAll(Library(), *fixture.album, kPlain, kCaptionAlbumName, &model, fixture.workingFolder(),
                     heard.host());
    const PictureTextRec* shifted = fixture.album->Medias(kLast)->FrameInfo()->PictureTexts(0)->Rec();
    EXPECT_FLOAT_EQ(shifted->m_Rect.m_X, 10.25f);
    EXPECT_FLOAT_EQ(shifted->m_Rect.m_Y, 10.5f);
    EXPECT_FLOAT_EQ(shifted->m_RectEx.m_Width, 200.25f);
    EXPECT_FLOAT_EQ(shifted->m_RectEx.m_Height, 60.5f);
    EXPECT_EQ(std::u16string(shifted->m_Caption), u"Summer");
}

// A turned picture whose file cannot be read: the turn fails, and the item must keep the picture it has.
TEST(AlbumCaptions, AFailedTurnNeverHandsOnAnEmptyPath)
{
    FixtureAlbum fixture;
    TMedia* turned = fixture.album->Medias(kTurned);
    // The file stays in place with unreadable contents, so the check for a missing source passes
    // and the failure comes from the turn itself. The temporary stream is closed at the end of
    // this statement, before the command opens the file.
    std::ofstream(ToUtf8(turned->PictureParameter()->OldFile()), std::ios::trunc) << "not a picture";
    turned->SetFile(u"kept.jpg");
    LogLines log;
    Heard heard;
    const PictureTextRec model = Model(kCaptionAlbumName, u"Summer");
    AddCaptionForAll(Library(), *fixture.album, kPlain, kCaptionAlbumName, &model, fixture.workingFolder(),
                     heard.host());

    EXPECT_EQ(heard.pictures.count(kTurned), 0u);
    // Every path that was reported has to name an existing file, so a failure on one item cannot
    // reach the host as an empty string.
    for (const auto& [index, path] : heard.pictures) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(Exists(path));
    }
    EXPECT_TRUE(log.has(" ERROR!!!\tFailed to rotate Picture."));
    EXPECT_EQ(heard.pictures.count(kLast), 1u) << "the items after it are done";
}

// A new album is made for each kind because the test deletes a source file. The last item loses
// its picture, so the items before it show that work already done is kept and reported.
TEST(AlbumCaptions, EveryKindChecksTheSourceAndStopsAtAMissingOne)
{
    for (const int kind : {kCaptionFileName, kCaptionAlbumName, kCaptionNumber, kCaptionDateTaken}) {
        SCOPED_TRACE(kind);
        FixtureAlbum fixture;
        const std::u16string gone = fixture.album->Medias(kLast)->PictureParameter()->OldFile();
        DeleteFileW(gone.c_str());
        Heard heard;
        const PictureTextRec model = Model(kind, u"x");
        AddCaptionForAll(Library(), *fixture.album, kPlain, kind, &model, fixture.workingFolder(), heard.host());
        // Comparing the whole vector also proves that the missing file is reported just once.
        EXPECT_EQ(heard.missing, std::vector<std::u16string>{gone});
        EXPECT_EQ(heard.pictures.count(kLast), 0u);
        EXPECT_EQ(heard.pictures.count(kTurned), 1u) << "the items before it are done";
    }
}

// A null model is refused before any item is touched: the result is 0 and the last item still has
// no frame information. The two log lines differ only in their number of exclamation marks, so the
// kind decides which one is written.
TEST(AlbumCaptions, WithoutAModelNothingChangesAndTheLogSaysSo)
{
    struct Case {
        int kind;
        const char* line;
    };
    constexpr Case kCases[] = {{kCaptionFileName, " ERROR!!!\tPictextInfo can't empty!!!!"},
                               {kCaptionNumber, " ERROR!!!\tPictextInfo can't empty!!!"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        FixtureAlbum fixture;
        LogLines log;
        Heard heard;
        EXPECT_EQ(
            AddCaptionForAll(Library(), *fixture.album, kPlain, c.kind, nullptr, fixture.workingFolder(), heard.host()),
            0);
        // The log must hold this one line and nothing else, so a message repeated for each item
        // would fail here.
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(fixture.album->Medias(kLast)->Rec()->m_FrameInfo, nullptr);
    }
}

// The captions are added first because only items with frame information are redrawn. Deleting
// empties the list of texts but keeps the frame information, which is why three pictures are made
// again although no caption is left.
TEST(AlbumCaptions, DeletingRemovesTheKindAndRedrawsEveryItemWithFrameInformation)
{
    FixtureAlbum fixture;
    Heard added;
    const PictureTextRec model = Model(kCaptionNumber, u"1");
    AddCaptionForAll(Library(), *fixture.album, kPlain, kCaptionNumber, &model, fixture.workingFolder(), added.host());
    // A second Heard keeps the pictures of the deletion apart from those made while adding.
    Heard heard;
    const int made =
        DeleteCaptionForAll(Library(), *fixture.album, kPlain, kCaptionNumber, fixture.workingFolder(), heard.host());
    EXPECT_EQ(made, 3);
    EXPECT_EQ(fixture.album->Medias(kLast)->FrameInfo()->PictureTextCount(), 0);
    for (const auto& [index, path] : heard.pictures)
        EXPECT_TRUE(Exists(path)) << index;
}

} // namespace
