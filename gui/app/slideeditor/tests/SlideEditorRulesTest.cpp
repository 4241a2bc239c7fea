/*
 * Checks the rules behind the slide editor as plain functions, with no editor window: zoom and
 * crop arithmetic, effect rows, text records, captions, navigation, tidying of items and the
 * listing of resource folders. Most tests run a table of named cases through one function, and the
 * others build albums, items or filter lists in memory and look at what a call leaves in them.
 * Where files matter they are made in a temporary folder, and the resource listing is pointed
 * there through an environment variable that has to be set before the listing is asked for.
 */
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <resources/ResourcePaths.h>

namespace {

TEST(SlideEditorZoom, MapsSliderPositionsAndFactorsBothWays)
{
    struct Case {
        int position;
        double zoom;
    };
    // The scale has two slopes that meet at position 100. Below it 400 steps cover 0.25 to 1.0
    // unevenly spaced from the upper part: -100 gives 0.5 and 0 gives 0.75, a quarter for each
    // hundred. From 100 up the factor is the position divided by 100, so 250 gives 2.5.
    constexpr Case kCases[] = {{-200, 0.25}, {0, 0.75}, {100, 1.0}, {400, 4.0}, {250, 2.5}, {-100, 0.5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.position);
        EXPECT_DOUBLE_EQ(ZoomOfPosition(c.position), c.zoom);
        EXPECT_EQ(PositionOfZoom(c.zoom), c.position);
    }
    // Halves go to the even neighbour on the way back.
    EXPECT_EQ(PositionOfZoom(0.50125), -100); // -99.5
    EXPECT_EQ(PositionOfZoom(1.025), 102);    // 102.5
}

TEST(SlideEditorCrop, RatiosOnEnteringAndOnChoosing)
{
    struct Case {
        const char* name;
        bool entering;
        int choice;
        int width, height, aspect;
        double ratio;
    };
    // A ratio of 0.0 means a free crop. Choice 0 is free, choice 1 takes the picture's own size
    // and choice 2 the video ratio, which on entering follows the project's aspect: 1 is square, 2
    // is 4:3 and 3 is 16:9. An unknown aspect or a size of 0 x 0 also falls back to free, which
    // keeps a division by zero out of the result.
    const Case kCases[] = {
        {"any ratio is free", true, 0, 4000, 3000, 3, 0.0},
        {"original from the record", true, 1, 4000, 3000, 3, 4.0 / 3.0},
        {"square project", true, 2, 10, 10, 1, 1.0},
        {"4:3 project", true, 2, 10, 10, 2, 4.0 / 3.0},
        {"16:9 project", true, 2, 10, 10, 3, 16.0 / 9.0},
        {"unknown aspect is free", true, 2, 10, 10, 7, 0.0},
        {"record without a size", true, 1, 0, 0, 3, 0.0},
        {"original from the source", false, 1, 1920, 1080, 3, 16.0 / 9.0},
        {"video ratio on the page is 4:3", false, 2, 1920, 1080, 3, 4.0 / 3.0},
        {"any ratio on the page", false, 0, 1920, 1080, 3, 0.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Choosing on the page takes no aspect, so the 3 in those rows has no effect and choice 2
        // gives 4:3 where entering would give 16:9.
        const double ratio = c.entering ? RatioOnEnteringCrop(c.choice, c.width, c.height, c.aspect)
                                        : RatioOnChoosingCrop(c.choice, c.width, c.height);
        EXPECT_DOUBLE_EQ(ratio, c.ratio);
    }
}

TEST(SlideEditorEffects, WritesRowsZeroOneAndSix)
{
    TFilterList filters;
    SetBrightnessContrast(filters, 70, 30);
    SetEffectTicked(filters, kFilterBlackAndWhite, true);
    SetEffectTicked(filters, kFilterNegative, true);
    ASSERT_EQ(filters.Count(), 3);
    EXPECT_EQ(filters.Items(0)->ID(), 0);
    EXPECT_EQ(filters.Items(0)->Params(0), 70);
    EXPECT_EQ(filters.Items(0)->Params(1), 30);
    EXPECT_EQ(filters.Items(1)->ID(), 1);
    // Ticking black and white gives its row the parameters 50, 50 and 0 without the caller passing
    // them.
    EXPECT_EQ(filters.Items(1)->Params(0), 50);
    EXPECT_EQ(filters.Items(1)->Params(1), 50);
    EXPECT_EQ(filters.Items(1)->Params(2), 0);
    EXPECT_EQ(filters.Items(2)->ID(), 6);

    // A second change updates the row it has instead of adding one.
    SetBrightnessContrast(filters, 50, 50);
    // The row also stays when both values are 50; it is not dropped from the list.
    EXPECT_EQ(filters.Count(), 3);
    EXPECT_EQ(filters.Items(0)->Params(0), 50);

    // Ticking and clearing black and white leaves the list as it was.
    SetEffectTicked(filters, kFilterBlackAndWhite, false);
    ASSERT_EQ(filters.Count(), 2);
    EXPECT_EQ(filters.Items(0)->ID(), 0);
    // With row 1 gone the negative moves up from position 2 to 1, so a row has to be found by its
    // ID and not by its place.
    EXPECT_EQ(filters.Items(1)->ID(), 6);
}

TEST(SlideEditorText, StyleKeepsEveryToggleThatIsDown)
{
    struct Case {
        bool bold, italic, underline;
        int style;
    };
    // Bold is 1, italic 2 and underline 4, and the style is their sum: bold with italic is 3,
    // italic with underline 6, all three 7.
    constexpr Case kCases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                               {false, false, true, 4},  {true, true, false, 3},  {false, true, true, 6},
                               {true, true, true, 7}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(TextStyleBits(c.bold, c.italic, c.underline), c.style);
    }
}

TEST(SlideEditorText, NewRecordAndColourAndLongCaptions)
{
    const PictureTextRec record = NewTextRecord(u"Input Text", u"DejaVu Sans");
    EXPECT_EQ(std::u16string(record.m_Caption), u"Input Text");
    // The length counts characters without the closing zero: five, a blank and four make 10.
    EXPECT_EQ(record.m_CaptionLength, 10);
    EXPECT_EQ(std::u16string(record.m_Font.m_Name), u"DejaVu Sans");
    EXPECT_EQ(record.m_Font.m_Size, 30.0f);
    EXPECT_EQ(record.m_Font.m_Color, 0x64000000u);
    EXPECT_EQ(record.m_Font.m_Style, 0);

    // The first argument goes into the top byte as it is, 60 being 0x3C, and is not stretched to a
    // range of 255.
    EXPECT_EQ(TextColor(60, 0x0000FF) >> 24, 0x3Cu);
    // The colour passed in has a top byte of its own, 0xFF, and its lower three bytes must come
    // through unchanged all the same.
    EXPECT_EQ(TextColor(100, 0xFF123456) & 0xFFFFFF, 0x123456u);

    const std::u16string long_text(10000, u'x');
    const PictureTextRec cut = NewTextRecord(long_text, u"");
    // 511 characters fit and the last place of the field, index 511, is kept for the closing zero.
    EXPECT_EQ(cut.m_CaptionLength, 511);
    EXPECT_EQ(cut.m_Caption[511], 0);
    // The emoji takes two UTF-16 units, so the text is 512 long. A cut at 511 would keep half of
    // the pair, so the whole pair goes and 510 remain.
    std::u16string pair_at_the_cut(510, u'a');
    pair_at_the_cut += u"\U0001F600";
    EXPECT_EQ(FitCaption(pair_at_the_cut).size(), 510u);
}

TEST(SlideEditorCaptions, TextsOfEachKind)
{
    TSlide album;
    album.SetName(u"Holiday");
    TMedia* picture = album.AddMedia(kMediaPicture);
    picture->PictureParameter()->SetOldFile(u"/photos/Summer.2008.jpg");
    SYSTEMTIME taken{};
    taken.wYear = 2008;
    taken.wMonth = 7;
    taken.wDay = 5;
    taken.wHour = 9;
    taken.wMinute = 3;
    picture->SetExifTime(taken);
    TMedia* colour = album.AddMedia(kMediaColor);

    // The name ends at its first dot, so 2008 is dropped along with the extension.
    EXPECT_EQ(CaptionText(kCaptionFileName, *picture, album, 0), u"Summer");
    EXPECT_EQ(CaptionText(kCaptionAlbumName, *picture, album, 0), u"Holiday");
    // The index counts from 0 and the caption from 1, so index 1 reads 2.
    EXPECT_EQ(CaptionText(kCaptionNumber, *colour, album, 1), u"2");
    // Month, day, hour and minute are written without leading zeros, so three minutes past nine
    // reads 9:3.
    EXPECT_EQ(CaptionText(kCaptionDateTaken, *picture, album, 0), u"2008-7-5 9:3");
    // With no dot in the name the caption comes out empty, not as the whole name.
    EXPECT_EQ(FileNameCaption(u"/photos/nodot"), u"");
    // Dots in the folder part do not count: the search starts at the file name c.d.e and stops at
    // its first dot.
    EXPECT_EQ(FileNameCaption(u"/a.b/c.d.e"), u"c");
    // A colour item has a place in the album but neither a file name nor a date taken, so of the
    // three kinds tried only the number fits.
    EXPECT_TRUE(CaptionKindFits(kCaptionNumber, *colour));
    EXPECT_FALSE(CaptionKindFits(kCaptionFileName, *colour));
    EXPECT_FALSE(CaptionKindFits(kCaptionDateTaken, *colour));
}

// Picture, picture, video, picture, video: the index of each letter.
TEST(SlideEditorNavigation, PassesOverVideosAndKeepsTheEnds)
{
    TSlide album;
    for (int type : {kMediaPicture, kMediaPicture, kMediaVideo, kMediaPicture, kMediaVideo})
        album.AddMedia(type);
    struct Case {
        const char* name;
        int from, step, target;
    };
    // From 1 a step forward meets the video at 2 and goes on to 3. From 3 it meets the video at 4
    // with nothing behind it, so the move ends on that video; a caller must be ready for a target
    // that is a video. A step back from 0 stays at 0.
    constexpr Case kCases[] = {
        {"next skips a video in the middle", 1, 1, 3},
        {"previous skips it back", 3, -1, 1},
        {"previous at the first stays there", 0, -1, 0},
        {"a video at the end stops the move there", 3, 1, 4},
        {"next from the first", 0, 1, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NavigationTarget(album, c.from, c.step), c.target);
    }
}

TEST(SlideEditorItems, SourceCheckAndTidying)
{
    TempFolder folder;
    const std::u16string photo = folder.write("photo.jpg");
    TMedia picture(kMediaPicture);
    picture.PictureParameter()->SetOldFile(photo);
    picture.SetFile(u"gone-working-copy.jpg");
    // The source is there, so the check passes, but as a side effect it clears the name of the
    // working copy that is not on disk.
    EXPECT_TRUE(CheckMediaSource(picture));
    EXPECT_EQ(picture.File(), u"") << "a working copy that is gone is made again";
    picture.PictureParameter()->SetOldFile(folder.path("missing.jpg"));
    EXPECT_FALSE(CheckMediaSource(picture));
    TMedia colour(kMediaColor);
    // A colour item has no source file that could be missing, so it passes.
    EXPECT_TRUE(CheckMediaSource(colour));

    TFrameInfo* info = picture.FrameInfo();
    // Blanks, tabs and control characters all count as nothing to show, just like the empty
    // caption after it.
    info->AddPictureText()->SetCaption(u" \t\x01");
    info->AddPictureText()->SetCaption(u"");
    info->AddPictureText()->SetCaption(u"kept");
    RemoveBlankCaptions(picture);
    ASSERT_EQ(info->PictureTextCount(), 1);
    EXPECT_EQ(info->PictureTexts(0)->Caption(), u"kept");
    // One caption is left, so the frame info is not bare and must survive this call.
    RemoveBareFrameInfo(picture);
    EXPECT_NE(picture.Rec()->m_FrameInfo, nullptr);

    TMedia bare(kMediaPicture);
    // The call is made for its effect alone: it gives the item a frame info with nothing in it, so
    // that the next line has something to remove.
    bare.FrameInfo();
    RemoveBareFrameInfo(bare);
    EXPECT_EQ(bare.Rec()->m_FrameInfo, nullptr);
}

TEST(SlideEditorResources, CategoriesAndPicturesSortedAndAMissingCategoryIsEmpty)
{
    TempFolder program;
    // The files are written out of order, b before A and zoo before Animals, so the sorted result
    // cannot come from the order of creation.
    program.write("Resource/Art Clips/zoo/b.png");
    program.write("Resource/Art Clips/zoo/A.png");
    program.write("Resource/Art Clips/zoo/thumbs.db");
    program.write("Resource/Art Clips/zoo/shape.msk");
    program.write("Resource/Art Clips/Animals/cat.png");
    // A folder inside a category must not turn up among its files, and neither must thumbs.db and
    // shape.msk, which are not pictures of this kind.
    std::filesystem::create_directories(program.root() + "/Resource/Art Clips/zoo/inner");
    std::filesystem::create_directories(program.root() + "/Resource/Mask");
    const ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", program.root());

    const std::vector<std::u16string> categories = ResourceCategories(kResClipArtFolder);
    EXPECT_EQ(categories, (std::vector<std::u16string>{u"Animals", u"zoo"}));
    // Categories come back as bare names, so the caller joins one to its resource folder; the
    // files come back as full paths.
    const std::vector<std::u16string> files = ResourceFiles(std::u16string(kResClipArtFolder) + u"/zoo");
    EXPECT_EQ(files, (std::vector<std::u16string>{program.path("Resource/Art Clips/zoo/A.png"),
                                                  program.path("Resource/Art Clips/zoo/b.png")}));
    // An empty folder and one that does not exist give the same empty list, so callers need not
    // look for the folder first.
    EXPECT_TRUE(ResourceCategories(kResMaskFolder).empty());
    EXPECT_TRUE(ResourceCategories(kResFrameFolder).empty()) << "a resource folder that is not there at all";
}

} // namespace
