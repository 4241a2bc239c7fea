/*
 * Exercises the record tree operations on trees built by hand: filling lists, defaults, deep copy
 * and release, bounded text copies and a few derived values. A list behind a pointer is created by
 * EnsureList at its first use, while a list held inside a record goes straight to AddItem. FreeRec
 * on the root releases everything below it, including parameter records made with plain new. The
 * copy tests free the source before they look at the copy, so a pointer shared by both would be
 * read after its release.
 */
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/LogCapture.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A failed ASSERT leaves only this helper, not the test that called it, and it needs a function
// returning void.
template<typename T, UINT N>
void fillToCapacity(RecList<T, N>& list)
{
    for (UINT i = 0; i < N; ++i)
        ASSERT_NE(AddItem(list), nullptr);
}

template<typename T, UINT N>
void expectRefused(RecList<T, N>& list, const char* expected_line)
{
    fillToCapacity(list);
    LogCapture log;
    EXPECT_EQ(AddItem(list), nullptr);
    EXPECT_EQ(list.m_Count, N);
    EXPECT_EQ(log.lines(), std::vector<std::string>{expected_line});
    // The list lies inside a record that the caller still frees. Going back to a count of 0 means
    // that the later FreeRec finds no items left to release.
    DestroyRec(list);
    EXPECT_EQ(list.m_Count, 0u);
}

} // namespace

TEST(ProjectRecordOps, FullListsRefuseWithTheirCapacity)
{
    {
        SCOPED_TRACE("slides");
        DiskRec* disk = NewRec<DiskRec>();
        expectRefused(disk->m_Slides, "Too may items:32");
        FreeRec(disk);
    }
    {
        SCOPED_TRACE("media items");
        auto* video = NewRec<VideoRec>();
        expectRefused(video->m_Media, "Too may items:1024");
        FreeRec(video);
    }
    {
        SCOPED_TRACE("buttons");
        auto* menu = NewRec<MenuRec>();
        expectRefused(menu->m_Buttons, "Too may items:16");
        FreeRec(menu);
    }
    {
        SCOPED_TRACE("tracks");
        auto* audio = NewRec<AudioRec>();
        expectRefused(audio->m_Tracks, "Too may items:8");
        FreeRec(audio);
    }
    {
        SCOPED_TRACE("music items");
        auto* track = NewRec<TrackRec>();
        expectRefused(track->m_Music, "Too may items:128");
        FreeRec(track);
    }
}

TEST(ProjectRecordOps, NewRecordsAreZeroWithTheirDefaults)
{
    auto* track = NewRec<TrackRec>();
    auto* audio = NewRec<AudioRec>();
    auto* media = NewRec<MediaRec>();
    // Volume is the default here that is not zero, so a NewRec that merely cleared the memory
    // would fail on these two lines.
    EXPECT_EQ(track->m_Volume, 100);
    EXPECT_EQ(audio->m_Volume, 100);
    EXPECT_EQ(media->m_Length, 0);
    EXPECT_EQ(media->m_Parameter, nullptr);
    FreeRec(track);
    FreeRec(audio);
    FreeRec(media);
}

// Run under the asan preset, this also shows that copy and destroy neither leak nor free twice.
TEST(ProjectRecordOps, DeepCopySharesNothingWithItsSource)
{
    auto* source = NewRec<MediaRec>();
    // Copying and freeing see only a void pointer in m_Parameter and need m_Type to know which
    // record is behind it. The type therefore has to say video as long as a VideoParameterRec
    // hangs there.
    source->m_Type = kMediaVideo;
    auto* clip = new VideoParameterRec();
    clip->m_Audio = NewRec<VideoAudioRec>();
    // This value lies four owned pointers below the item (parameter, audio, effect list, effect),
    // so it arrives only if every level is copied deeply.
    AddItem(EnsureList(clip->m_Audio->m_Effects))->m_StartVol = 7;
    source->m_Parameter = clip;
    source->m_FrameInfo = NewRec<FrameInfoRec>();
    const std::u16string long_path = u"/" + std::u16string(199, u'f');
    CopyText(source->m_FrameInfo->m_FramePath, long_path);
    AddItem(EnsureList(source->m_FrameInfo->m_Texts));
    AddItem(EnsureList(source->m_Texts))->m_Start = 5;
    AddItem(EnsureList(source->m_Filters))->m_ID = 3;
    source->m_Music = NewRec<MusicRec>();
    AddItem(EnsureList(source->m_Music->m_Effects));

    auto* copy = NewRec<MediaRec>();
    AddItem(EnsureList(copy->m_Texts)); // owned parts of the destination go first
    CopyRec(*copy, *source);
    FreeRec(source);

    ASSERT_NE(copy->m_Parameter, nullptr);
    const auto* copied_clip = static_cast<const VideoParameterRec*>(copy->m_Parameter);
    EXPECT_EQ(copied_clip->m_Audio->m_Effects->m_Items[0]->m_StartVol, 7);
    EXPECT_EQ(FieldText(copy->m_FrameInfo->m_FramePath), long_path);
    EXPECT_EQ(copy->m_FrameInfo->m_Texts->m_Count, 1u);
    // One text and not two: the destination's own text was released, not kept beside the copied
    // one.
    EXPECT_EQ(copy->m_Texts->m_Count, 1u);
    EXPECT_EQ(copy->m_Texts->m_Items[0]->m_Start, 5);
    EXPECT_EQ(copy->m_Filters->m_Items[0]->m_ID, 3);
    ASSERT_NE(copy->m_Music, nullptr);
    EXPECT_EQ(copy->m_Music->m_Effects->m_Count, 1u);

    // Because a copy releases the destination's parts first, copying a record onto itself must be
    // recognised before that, or the texts would be gone before they are read.
    CopyRec(*copy, *copy);
    EXPECT_EQ(copy->m_Texts->m_Items[0]->m_Start, 5);

    DestroyRec(*copy);
    // DestroyRec empties the record but leaves its memory, and the null pointers let the FreeRec
    // below run on it without releasing the parts twice.
    EXPECT_EQ(copy->m_Parameter, nullptr);
    EXPECT_EQ(copy->m_Texts, nullptr);
    EXPECT_EQ(copy->m_Music, nullptr);
    FreeRec(copy);
}

TEST(ProjectRecordOps, DeepCopyOfAWholeProject)
{
    DiskRec* source = NewRec<DiskRec>();
    source->m_Menus = NewRec<MenusRec>();
    MenuRec* menu = AddItem(EnsureList(source->m_Menus->m_Menus));
    AddItem(menu->m_Buttons)->m_ID = 4;
    SlideRec* slide = AddItem(source->m_Slides);
    CopyText(slide->m_Name, u"album");
    MediaRec* picture = AddItem(slide->m_Body.m_Video.m_Media);
    // The type was left at 0, which is kMediaPicture, so this parameter record matches it.
    picture->m_Parameter = new PictureParameterRec();
    MediaRec* color = AddItem(slide->m_Body.m_Video.m_Media);
    color->m_Type = kMediaGradient2;
    color->m_Parameter = new ColorRec{1, 2, 3, 4};
    slide->m_Body.m_Audio = NewRec<AudioRec>();
    AddItem(AddItem(slide->m_Body.m_Audio->m_Tracks)->m_Music)->m_Volume = 55;
    AddItem(EnsureList(slide->m_Body.m_Video.m_Grounds));
    AddItem(EnsureList(slide->m_Body.m_Video.m_Frames))->m_FrameInfo = NewRec<FrameInfoRec>();

    DiskRec* copy = NewRec<DiskRec>();
    CopyRec(*copy, *source);
    FreeRec(source);

    EXPECT_EQ(copy->m_Menus->m_Menus->m_Items[0]->m_Buttons.m_Items[0]->m_ID, 4);
    const SlideRec& copied = *copy->m_Slides.m_Items[0];
    EXPECT_EQ(FieldText(copied.m_Name), u"album");
    EXPECT_EQ(static_cast<const ColorRec*>(copied.m_Body.m_Video.m_Media.m_Items[1]->m_Parameter)->m_Style, 4);
    EXPECT_EQ(copied.m_Body.m_Audio->m_Tracks.m_Items[0]->m_Music.m_Items[0]->m_Volume, 55);
    EXPECT_NE(copied.m_Body.m_Video.m_Frames->m_Items[0]->m_FrameInfo, nullptr);
    FreeRec(copy);
}

TEST(ProjectRecordOps, TextsAreCutAtACharacterBoundary)
{
    WCHAR field[4];
    // The letters take 2 units and the emoji 2 more. Keeping 3 would leave half of a surrogate
    // pair, so the copy stops after 2.
    CopyText(field, u"ab\U0001F600"); // the pair does not fit in the 3 units left
    EXPECT_EQ(FieldText(field), u"ab");
    CopyText(field, u"abcdef");
    EXPECT_EQ(FieldText(field), u"abc");
}

// A path is copied whole or not at all: a cut path would name another file.
TEST(ProjectRecordOps, PathsAreCopiedWholeOrNotAtAll)
{
    WCHAR field[4];
    EXPECT_TRUE(CopyWholeText(field, u"abc"));
    EXPECT_EQ(FieldText(field), u"abc");
    EXPECT_FALSE(CopyWholeText(field, u"abcd"));
    // A refused path also clears the field, so the earlier "abc" does not remain as if it were the
    // new path.
    EXPECT_EQ(FieldText(field), u"");
    // An empty text counts as copied, so only the return value tells it from a refusal, not the
    // empty field.
    EXPECT_TRUE(CopyWholeText(field, u""));
}

TEST(ProjectRecordOps, DerivedValues)
{
    DiskRec* disk = NewRec<DiskRec>();
    SettingRec& setting = disk->m_Setting;
    CopyText(setting.m_OutPath, u"/out/");
    EXPECT_EQ(SlideOutputName(setting, u"Trip", 0, u"mpg"), u"/out/Trip.mpg");
    // The slide index counts from 0 but the made-up name counts from 1, so index 4 gives slide5.
    // The folder is put in front as it stands, with the separator it already has.
    EXPECT_EQ(SlideOutputName(setting, u"", 4, u"mpg"), u"/out/slide5.mpg");
    const std::u16string long_name(300, u'n');
    EXPECT_EQ(SlideOutputName(setting, long_name, 0, u"mpg"), u"/out/" + long_name + u".mpg")
        << "never cut: whoever stores it decides whether it fits";

    MpegRec& body = AddItem(disk->m_Slides)->m_Body;
    body.m_Video.m_TotalTime = 30;
    // Without an audio record the video time alone counts. Once there is one with length 45
    // against 30, the longer audio gives the duration.
    EXPECT_EQ(MpegDuration(body), 30);
    body.m_Audio = NewRec<AudioRec>();
    body.m_Audio->m_Length = 45;
    EXPECT_EQ(MpegDuration(body), 45);
    FreeRec(disk);
}

TEST(ProjectRecordOps, ObjectSizesAreTheRecordSizes)
{
    // The indexes follow the order listed at the declaration of GetDllObjectSizes; a record
    // inserted in the middle would shift the ones after it for every host.
    const UINT* sizes = GetDllObjectSizes();
    EXPECT_EQ(sizes[0], 1852u);
    EXPECT_EQ(sizes[1], 24u);
    EXPECT_EQ(sizes[3], 584u);
    EXPECT_EQ(sizes[11], 1288u);
    EXPECT_EQ(sizes[21], sizeof(MpegRec));
    EXPECT_EQ(sizes[25], sizeof(DiskRec));
    EXPECT_EQ(sizes[27], sizeof(SlideRec));
    EXPECT_EQ(sizes[31], 1380u);
    EXPECT_EQ(sizes[38], sizeof(FrameInfoRec));
    // The 64-bit layouts of the two records that hold pointers.
    EXPECT_EQ(sizeof(MpegRec), 8256u);
    // 8 bytes of options, 8256 of body and 1168 of texts (64 + 260 + 260 units of 2 bytes) make
    // 9432.
    EXPECT_EQ(sizeof(SlideRec), 9432u);
}
