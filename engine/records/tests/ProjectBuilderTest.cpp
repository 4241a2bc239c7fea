/*
 * Builds small projects in memory through the builder functions and checks the resulting records
 * field by field, from the settings of a new project to the refusal at a full media list. Most
 * tests start from newProject, whose handle frees the whole tree at the end of the test. The
 * pointers the Add functions return belong to that tree and must not be used after it. The caption
 * test has no project: its list stands alone, so the test frees it itself.
 */
#include <engine/records/ProjectBuilder.h>

#include <engine/tests/LogCapture.h>
#include <outside/encodrift/IEncodrift.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using DiskPtr = std::unique_ptr<DiskRec, void (*)(DiskRec*)>;

// The deleter is part of the pointer type, so the tree is also released when a failed ASSERT
// leaves the test early.
DiskPtr newProject(std::u16string_view project_folder = {}, std::u16string_view out_folder = {})
{
    // The values are positional and must keep the order of the fields of OutputSettings. The
    // expected record in the first test shows where they end up. 30000 over 1001 is about 29.97
    // frames per second.
    const OutputSettings output{
        kOutMpeg2, MakeFourCC('M', 'P', 'G', '2'), MakeFourCC('M', 'P', '2', ' '), 720, 480, 30000, 1001, 2, 8, 2, 3};
    return DiskPtr(NewProject(u"Trip", output, project_folder, out_folder), FreeRec<DiskRec>);
}

} // namespace

TEST(ProjectBuilder, NewProjectSetsItsOutputAndFoldersAndNothingElse)
{
    // A missing trailing separator is added and an existing one is not doubled. An empty folder
    // stays empty, since adding a separator would turn it into the root folder.
    const struct {
        const char* name;
        std::u16string_view folder;
        std::u16string_view stored;
    } kFolders[] = {
        {"none", u"", u""},
        {"without separator", u"/home/a/Trip", u"/home/a/Trip/"},
        {"with separator", u"/home/a/Trip/", u"/home/a/Trip/"},
    };
    for (const auto& c : kFolders) {
        SCOPED_TRACE(c.name);
        const DiskPtr disk = newProject(c.folder, c.folder);
        EXPECT_EQ(FieldText(disk->m_Setting.m_ProjectPath), c.stored);
        EXPECT_EQ(FieldText(disk->m_Setting.m_OutPath), c.stored);
    }

    const DiskPtr disk = newProject();
    SettingRec expected{};
    CopyText(expected.m_Name, u"Trip");
    expected.m_OutFormat = kOutMpeg2;
    expected.m_VideoFourCC = MakeFourCC('M', 'P', 'G', '2');
    expected.m_AudioFourCC = MakeFourCC('M', 'P', '2', ' ');
    expected.m_Width = 720;
    expected.m_Height = 480;
    expected.m_FrameRateA = 30000;
    expected.m_FrameRateB = 1001;
    expected.m_Quality = 2;
    expected.m_DefaultFormat = 8;
    expected.m_DefaultNorm = 2;
    expected.m_DefaultAspect = 3;
    // Comparing bytes also catches a field the builder sets unasked, or leftovers behind the end
    // of a text. It works because the record has no padding: 648 + 4 + 520 + 16 + 560 + 104 bytes
    // make its 1852.
    EXPECT_EQ(std::memcmp(&disk->m_Setting, &expected, sizeof expected), 0) << "a field outside the output is set";
    EXPECT_EQ(disk->m_Slides.m_Count, 0u);
    EXPECT_EQ(disk->m_Menus, nullptr);
}

TEST(ProjectBuilder, ItemsGetTheirKindParametersAndPlace)
{
    const DiskPtr disk = newProject();
    SlideRec* album = AddAlbum(*disk, u"Day one");
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(FieldText(album->m_Name), u"Day one");
    MpegRec& body = album->m_Body;

    // With 10000000 units to the second, the picture shows for 5 s with a transition of 1 s, the
    // clip for 8 s and the colour for 2 s.
    MediaRec* picture = AddPicture(body, u"beach.jpg", 4000, 3000, 50000000);
    SetTransition(*picture, 7, 10000000);
    MediaRec* clip = AddClip(body, u"/clips/surf.mp4", 1920, 1080, 80000000);
    MediaRec* colour = AddColor(body, 0xFF336699u, 20000000);
    ASSERT_EQ(body.m_Video.m_Media.m_Count, 3u);

    EXPECT_EQ(picture->m_Type, kMediaPicture);
    EXPECT_EQ(FieldText(picture->m_File), u"beach.jpg");
    EXPECT_EQ(picture->m_Width, 4000);
    EXPECT_EQ(picture->m_Height, 3000);
    EXPECT_EQ(picture->m_Length, 50000000);
    ASSERT_NE(picture->m_Parameter, nullptr);
    // m_Parameter is a void pointer whose real type follows from m_Type. Each cast in this test
    // has to match the type checked before it, because nothing verifies it at run time.
    EXPECT_EQ(static_cast<PictureParameterRec*>(picture->m_Parameter)->m_Rotation, 0);
    EXPECT_EQ(picture->m_Transition.m_ID, 7);
    EXPECT_EQ(picture->m_Transition.m_Time, 10000000);
    EXPECT_EQ(picture->m_Motion, 0);

    EXPECT_EQ(clip->m_Type, kMediaVideo);
    EXPECT_EQ(FieldText(clip->m_File), u"") << "a clip is found through its parameters";
    const auto* parameter = static_cast<VideoParameterRec*>(clip->m_Parameter);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(FieldText(parameter->m_File), u"/clips/surf.mp4");
    EXPECT_EQ(parameter->m_Length, 80000000);
    // The used part starts out as the whole clip, so the length given to AddClip appears both as
    // m_Length and as m_MediaStop.
    EXPECT_EQ(parameter->m_MediaStart, 0);
    EXPECT_EQ(parameter->m_MediaStop, 80000000);
    EXPECT_EQ(parameter->m_Audio, nullptr);

    EXPECT_EQ(colour->m_Type, kMediaColor);
    EXPECT_EQ(colour->m_Length, 20000000);
    ASSERT_NE(colour->m_Parameter, nullptr);
    EXPECT_EQ(static_cast<ColorRec*>(colour->m_Parameter)->m_Color1, 0xFF336699u);

    // Music goes on the album's first track, made once with the audio record at their default volume.
    MusicRec* first = AddMusic(body, u"/music/a.mp3", 30000000, 0);
    MusicRec* second = AddMusic(body, u"/music/b.mp3", 40000000, 30000000);
    ASSERT_NE(body.m_Audio, nullptr);
    EXPECT_EQ(body.m_Audio->m_Volume, 100);
    ASSERT_EQ(body.m_Audio->m_Tracks.m_Count, 1u);
    const TrackRec& track = *body.m_Audio->m_Tracks.m_Items[0];
    EXPECT_EQ(track.m_Volume, 100);
    ASSERT_EQ(track.m_Music.m_Count, 2u);
    // The list holds the very records that were returned, in the order of the calls.
    EXPECT_EQ(track.m_Music.m_Items[0], first);
    EXPECT_EQ(track.m_Music.m_Items[1], second);
    EXPECT_EQ(FieldText(second->m_File), u"/music/b.mp3");
    EXPECT_EQ(second->m_TimeStart, 30000000);
    // AddMusic takes the length first and then the start, and stores the end: 30000000 + 40000000
    // = 70000000. The second piece therefore begins exactly where the first one stops.
    EXPECT_EQ(second->m_TimeStop, 70000000);
    EXPECT_EQ(second->m_MediaTimeStart, 0);
    EXPECT_EQ(second->m_Volume, 100);
}

// A picture made by a tool names its source as the import would, so the slide editor can open it; an item of
// another kind is left alone.
TEST(ProjectBuilder, APictureSourceIsRecordedWholeAndUnturned)
{
    const DiskPtr disk = newProject();
    MpegRec& body = AddAlbum(*disk, u"")->m_Body;
    MediaRec* picture = AddPicture(body, u"beach.jpg", 4000, 3000, 50000000);
    MediaRec* clip = AddClip(body, u"/clips/surf.mp4", 1920, 1080, 80000000);
    SetPictureSource(*picture, u"/photos/beach.jpg");
    SetPictureSource(*clip, u"/photos/beach.jpg");

    const auto* parameter = static_cast<PictureParameterRec*>(picture->m_Parameter);
    EXPECT_EQ(FieldText(parameter->m_OldFile), u"/photos/beach.jpg");
    EXPECT_EQ(FieldText(picture->m_File), u"beach.jpg") << "the working copy keeps its name";
    EXPECT_EQ(parameter->m_Width, 4000);
    EXPECT_EQ(parameter->m_Height, 3000);
    EXPECT_EQ(parameter->m_IndexFrame, 0);
    EXPECT_EQ(parameter->m_Rotation, 0);
    // The cut is in fractions of the picture, so 0, 0, 1, 1 keeps all of it.
    EXPECT_FLOAT_EQ(parameter->m_Cut.m_X, 0.0f);
    EXPECT_FLOAT_EQ(parameter->m_Cut.m_Y, 0.0f);
    EXPECT_FLOAT_EQ(parameter->m_Cut.m_Width, 1.0f);
    EXPECT_FLOAT_EQ(parameter->m_Cut.m_Height, 1.0f);
    // Both parameter records begin with a path of 260 units. Writing the picture source without
    // checking the item's type would replace the clip's own path here.
    EXPECT_EQ(FieldText(static_cast<VideoParameterRec*>(clip->m_Parameter)->m_File), u"/clips/surf.mp4");
}

TEST(ProjectBuilder, CaptionsAreCentredInTheirBoxAndCountWhatTheyHold)
{
    // The first caption creates the list and stores it in this pointer; the second goes into the
    // same list.
    TextList* list = nullptr;
    TextRec* text = AddCaption(list, u"Hello", {0.1f, 0.2f, 0.8f, 0.3f}, 24.0f, 0xFFFFFFFFu, 5000000, 30000000);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_Count, 1u);
    EXPECT_EQ(FieldText(text->m_Caption), u"Hello");
    EXPECT_EQ(text->m_CaptionLength, 5);
    // 1 is StringAlignmentCenter in GDI+, here for both the horizontal and the vertical direction.
    EXPECT_EQ(text->m_Alignment, 1);
    EXPECT_EQ(text->m_LineAlignment, 1);
    EXPECT_FLOAT_EQ(text->m_Rect.m_Width, 0.8f);
    EXPECT_EQ(FieldText(text->m_Font.m_Name), kCaptionFont);
    EXPECT_FLOAT_EQ(text->m_Font.m_Size, 24.0f);
    EXPECT_EQ(text->m_Font.m_Color, 0xFFFFFFFFu);
    EXPECT_EQ(text->m_Start, 5000000);
    EXPECT_EQ(text->m_Stop, 30000000);
    EXPECT_EQ(text->m_Entrance, 0);

    // A caption longer than its field is cut, and its length says what is kept.
    const std::u16string long_caption(600, u'x');
    TextRec* cut = AddCaption(list, long_caption, {}, 10.0f, 0, 0, 1);
    // The field has 512 units and one is kept for the terminating zero, so 511 of the 600
    // characters remain.
    EXPECT_EQ(FieldText(cut->m_Caption).size(), 511u);
    EXPECT_EQ(cut->m_CaptionLength, 511);
    FreeRec(list);
}

TEST(ProjectBuilder, AFullListRefusesTheItemWithItsLogLine)
{
    const DiskPtr disk = newProject();
    MpegRec& body = AddAlbum(*disk, u"")->m_Body;
    for (UINT i = 0; i < 1024; ++i)
        ASSERT_NE(AddColor(body, 0, 1), nullptr);
    // Capturing starts once the list is full, so the log holds just the lines of the two refused
    // items.
    LogCapture log;
    EXPECT_EQ(AddPicture(body, u"one too many.jpg", 1, 1, 1), nullptr);
    EXPECT_EQ(AddClip(body, u"one too many.mp4", 1, 1, 1), nullptr);
    // The text is compared literally, so the log message and this expectation have to change
    // together.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Too may items:1024", "Too may items:1024"}));
    EXPECT_EQ(body.m_Video.m_Media.m_Count, 1024u);
}
