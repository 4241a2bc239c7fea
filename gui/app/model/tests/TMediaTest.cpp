/*
 * Checks single media items and the parts that hang on them: type-specific parameter, transition,
 * filters, music, texts and frame information. Each part is an object working on a plain record,
 * and the parent's record points to the part's record, so the tests compare these pointers after
 * parts are made, copied or removed. Items made by type have records of their own, while CreateOn
 * works on a record that belongs to the caller. Assign has to copy contents into the target's own
 * records, replacing the parts it had and dropping those the source lacks.
 */
#include <gui/app/model/ProjectModel.h>

#include <gui/app/model/tests/ModelTesting.h>

namespace {

constexpr INT64 kSecond = 10'000'000;

} // namespace

TEST(TMedia, CreateGivesEachTypeItsParameterRecord)
{
    struct Case {
        int type;
        bool picture;
        bool video;
        bool color;
    };
    // The flags say which parameter the type brings. Colour and gradient types have a parameter
    // record but neither a picture nor a video object for it, and the blank type has no parameter
    // at all.
    constexpr Case kCases[] = {
        {kMediaPicture, true, false, false},   {kMediaVideo, false, true, false},
        {kMediaBlank, false, false, false},    {kMediaColor, false, false, true},
        {kMediaGradient2, false, false, true}, {kMediaGradient3, false, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        TMedia media(c.type);
        const MediaRec& rec = *media.Rec();
        EXPECT_EQ(media.MediaType(), c.type);
        EXPECT_EQ(rec.m_Stretch.m_Width, 1.0f);
        EXPECT_EQ(rec.m_Stretch.m_Height, 1.0f);
        EXPECT_EQ(rec.m_Stretch.m_X, 0.0f);
        ASSERT_NE(media.Transition(), nullptr);
        EXPECT_EQ(media.PictureParameter() != nullptr, c.picture);
        EXPECT_EQ(media.VideoParameter() != nullptr, c.video);
        // Picture and video records are reached through their objects, which must work on the
        // record the item points to. For the other types just the presence of the pointer can be
        // checked.
        if (c.picture)
            EXPECT_EQ(rec.m_Parameter, media.PictureParameter()->Rec());
        else if (c.video)
            EXPECT_EQ(rec.m_Parameter, media.VideoParameter()->Rec());
        else
            EXPECT_EQ(rec.m_Parameter != nullptr, c.color);
        EXPECT_EQ(media.Filters(), nullptr);
        EXPECT_EQ(media.FilterCount(), 0);
        EXPECT_EQ(media.Music(), nullptr);
        // Read from the record because calling FrameInfo() would create the part and so defeat the
        // check.
        EXPECT_EQ(rec.m_FrameInfo, nullptr);
    }
}

TEST(TMedia, AnUnknownTypeIsRefused)
{
    // Values between and beyond the supported types, and a negative one. The constructor and
    // CreateOn must both refuse them with the same message, since a type can also arrive in an
    // existing record.
    for (int type : {5, -1, 2, 9, 14}) {
        SCOPED_TRACE(type);
        ExpectRaises([type] { TMedia media(type); }, "Unsupported Type:" + std::to_string(type));
        MediaRec record{};
        record.m_Type = type;
        ExpectRaises([&record] { TMedia::CreateOn(&record); }, "Unsupported Type:" + std::to_string(type));
    }
    TMedia media(kMediaPicture);
    MediaRec source{};
    source.m_Type = 7;
    // The unsupported type is refused before the item takes it over, so the item is still a
    // picture afterwards.
    ExpectRaises([&] { media.Assign(&source); }, "Unsupported Type:7");
    EXPECT_EQ(media.MediaType(), kMediaPicture);
}

// The caller keeps ownership of the record and of what it points to. The objects made on top write
// straight into those records, and their destruction must leave the records and their links alone.
TEST(TMedia, CreateOnBorrowsTheRecordAndItsParameters)
{
    VideoParameterRec parameter{};
    MediaRec record{};
    record.m_Type = kMediaVideo;
    record.m_Parameter = &parameter;
    FilterList filters{};
    record.m_Filters = &filters;
    {
        // The inner block ends the item's life before the records are looked at again, so the
        // checks after it show what the destructor did.
        std::unique_ptr<TMedia> media = TMedia::CreateOn(&record);
        EXPECT_EQ(media->Rec(), &record);
        EXPECT_FALSE(media->Owns());
        ASSERT_NE(media->VideoParameter(), nullptr);
        EXPECT_EQ(media->VideoParameter()->Rec(), &parameter);
        media->VideoParameter()->SetFile(u"clip.mp4");
        // The record does point to a filter list, but CreateOn makes no object for it. The pointer
        // itself has to survive, which is checked after the block.
        EXPECT_EQ(media->Filters(), nullptr);
        ASSERT_NE(media->Transition(), nullptr);
        media->Transition()->SetID(3);
    }
    // Nothing of the borrowed records was freed or unlinked.
    EXPECT_EQ(record.m_Parameter, &parameter);
    EXPECT_EQ(record.m_Filters, &filters);
    EXPECT_EQ(FieldText(parameter.m_File), u"clip.mp4");
    // The transition is part of the media record itself, so the ID set through the borrowed item
    // is still there.
    EXPECT_EQ(record.m_Transition.m_ID, 3);
}

TEST(TMedia, PartsAreMadeOnDemandAndLinked)
{
    TMedia media(kMediaPicture);
    TFilter* filter = media.AddFilter();
    filter->SetParams(0, 5);
    filter->SetParams(3, 8);
    // Valid indexes are 0 to 3. Writes to 4 and -1 are ignored, and reading index 4 gives 0.
    filter->SetParams(4, 9);
    filter->SetParams(-1, 9);
    EXPECT_EQ(filter->Params(3), 8);
    EXPECT_EQ(filter->Params(4), 0);
    EXPECT_EQ(media.Rec()->m_Filters, media.Filters()->Rec());
    // The argument is a temporary that is gone after this statement, so the values must be copied
    // into a record of the list's own.
    media.AddFilterCopy(FilterRec{7, {1, 2, 3, 4}});
    EXPECT_EQ(media.FilterCount(), 2);
    EXPECT_EQ(media.Filters()->Items(1)->ID(), 7);
    EXPECT_EQ(media.Filters()->Items(1)->Params(2), 3);
    ExpectLinked(*media.Filters());
    // Deleting the first filter moves the second to index 0, in the objects and in the record's
    // list alike.
    media.Filters()->Delete(0);
    EXPECT_EQ(media.Filters()->Items(0)->ID(), 7);
    ExpectLinked(*media.Filters());

    TMusic* music = media.AddMusic();
    EXPECT_EQ(media.Rec()->m_Music, music->Rec());
    // An item holds at most one music part. A second request raises an error and leaves the first
    // part in place.
    ExpectRaises([&] { media.AddMusic(); }, "The music already exists");
    EXPECT_EQ(media.Music(), music);

    // The first call makes the part and links it into the record, and the second returns the same
    // object.
    TFrameInfo* info = media.FrameInfo();
    EXPECT_EQ(media.Rec()->m_FrameInfo, info->Rec());
    EXPECT_EQ(media.FrameInfo(), info);

    media.RemoveFilters();
    media.RemoveMusic();
    media.RemoveFrameInfo();
    // No texts were added, so this call has nothing to remove and must simply pass. The other
    // three have to clear the record's pointer as well as the object.
    media.RemoveTexts();
    EXPECT_EQ(media.Rec()->m_Filters, nullptr);
    EXPECT_EQ(media.Rec()->m_Music, nullptr);
    EXPECT_EQ(media.Rec()->m_FrameInfo, nullptr);
    EXPECT_EQ(media.FilterCount(), 0);
    EXPECT_EQ(media.Music(), nullptr);
}

TEST(TMedia, FieldsAndTheFileInTheTemporaryFolder)
{
    TMedia media(kMediaPicture);
    ProjectTempPath = u"/project/Temp/";
    media.SetFile(u"photo.jpg");
    EXPECT_EQ(media.File(), u"photo.jpg");
    // The item stores the bare file name, and the full path is put together from the current
    // ProjectTempPath when it is asked for.
    EXPECT_EQ(media.TempFilePath(), u"/project/Temp/photo.jpg");
    // Seventy units are cut to 63 without an error, as with the other name fields.
    media.SetCaption(std::u16string(70, u'c'));
    EXPECT_EQ(media.Caption(), std::u16string(63, u'c'));
    const SYSTEMTIME taken{2024, 5, 0, 17, 12, 30, 0, 0};
    media.SetExifTime(taken);
    EXPECT_EQ(media.ExifTime().wYear, 2024);
    EXPECT_EQ(media.ExifTime().wDay, 17);
    media.SetLength(3 * kSecond);
    media.SetMotion(4);
    media.SetFlags(kMediaMarked);
    EXPECT_EQ(media.Rec()->m_Length, 3 * kSecond);
    EXPECT_EQ(media.Motion(), 4);
    EXPECT_EQ(media.Rec()->m_Flags, kMediaMarked);

    TPictureParameter& picture = *media.PictureParameter();
    picture.SetOldFile(u"/photos/photo.jpg");
    picture.SetRotation(90);
    picture.Cut()->m_Width = 1.0f;
    EXPECT_EQ(picture.OldFile(), u"/photos/photo.jpg");
    EXPECT_EQ(picture.Rotation(), 90);
    EXPECT_EQ(media.Rec()->m_Parameter, picture.Rec());
}

TEST(TVideoParameter, TheClipsSoundIsDescribedOnDemand)
{
    TVideoParameter parameter;
    EXPECT_EQ(parameter.VideoAudio(), nullptr);
    // Creates the sound description with its starting values: use -1 and volume 100.
    parameter.SetHasAudio(true);
    TVideoAudio* audio = parameter.VideoAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(parameter.Rec()->m_Audio, audio->Rec());
    EXPECT_EQ(audio->Use(), -1);
    EXPECT_EQ(audio->Rec()->m_Volume, 100);
    // Asking again must keep the existing description, or settings already made on it would be
    // lost.
    parameter.SetHasAudio(true);
    EXPECT_EQ(parameter.VideoAudio(), audio);
    // Removes the object and clears the record's pointer together, so the record does not point at
    // freed memory.
    parameter.SetHasAudio(false);
    EXPECT_EQ(parameter.VideoAudio(), nullptr);
    EXPECT_EQ(parameter.Rec()->m_Audio, nullptr);
}

// The source is given every kind of part the test can reach, some of them built from local
// records. Each level is then checked twice: the copied value must be right, and the record must
// be the copy's own, not the source's or a local one.
TEST(TMedia, AssignCopiesEveryPartIntoRecordsOfItsOwn)
{
    TMedia source(kMediaVideo);
    source.SetFile(u"frame.jpg");
    source.SetLength(4 * kSecond);
    source.Transition()->SetID(2);
    source.Transition()->SetTime(kSecond);
    TVideoParameter& clip = *source.VideoParameter();
    clip.SetFile(u"/clips/a.mp4");
    clip.SetMediaStop(4 * kSecond);
    clip.SetHasAudio(true);
    VolEffectRec fade{10, 100, 0, kSecond};
    VolEffectList fades{};
    fades.m_Count = 1;
    fades.m_Items[0] = &fade;
    // Starts from the clip's present sound record, changes the use and hangs the local list of
    // volume effects on it, then gives it back through Assign. That makes the source copy the
    // effects, so it does not keep a pointer to these locals.
    VideoAudioRec sound = *clip.VideoAudio()->Rec();
    sound.m_Use = 0;
    sound.m_Effects = &fades;
    clip.VideoAudio()->Assign(&sound);
    source.AddMusic()->SetFile(u"/music/a.mp3");
    source.AddFilter()->SetParams(1, 6);
    source.FrameInfo()->AddPictureText()->SetCaption(u"Hello");
    source.FrameInfo()->AddClipArt()->SetAlpha(50);
    TextRec caption{};
    caption.m_Start = kSecond;
    TextList captions{};
    captions.m_Count = 1;
    captions.m_Items[0] = &caption;
    // The texts are hooked directly into the record and so are merely borrowed from this function.
    // They must be unhooked after the copy, before the source is destroyed.
    source.Rec()->m_Texts = &captions;

    TMedia copy(kMediaVideo);
    // A filter of the copy's own, which Assign has to replace. Were it kept, the filter count
    // below would be 2, not 1.
    copy.AddFilter();
    copy.Assign(source.Rec());
    source.Rec()->m_Texts = nullptr;

    const MediaRec& rec = *copy.Rec();
    EXPECT_EQ(copy.File(), u"frame.jpg");
    EXPECT_EQ(rec.m_Length, 4 * kSecond);
    EXPECT_EQ(copy.Transition()->ID(), 2);
    EXPECT_EQ(copy.Transition()->Time(), kSecond);
    // Every pointer is the copy's own.
    EXPECT_EQ(rec.m_Parameter, copy.VideoParameter()->Rec());
    EXPECT_NE(rec.m_Parameter, source.Rec()->m_Parameter);
    EXPECT_EQ(copy.VideoParameter()->File(), u"/clips/a.mp4");
    EXPECT_EQ(copy.VideoParameter()->MediaStop(), 4 * kSecond);
    TVideoAudio* audio = copy.VideoParameter()->VideoAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(copy.VideoParameter()->Rec()->m_Audio, audio->Rec());
    EXPECT_EQ(audio->Use(), 0);
    ASSERT_NE(audio->VolEffects(), nullptr);
    EXPECT_EQ(audio->Rec()->m_Effects, audio->VolEffects()->Rec());
    EXPECT_EQ(audio->VolEffects()->Items(0)->Stop(), kSecond);
    EXPECT_NE(audio->VolEffects()->Items(0)->Rec(), &fade);
    ASSERT_NE(copy.Music(), nullptr);
    EXPECT_EQ(rec.m_Music, copy.Music()->Rec());
    EXPECT_EQ(copy.Music()->File(), u"/music/a.mp3");
    ASSERT_EQ(copy.FilterCount(), 1);
    EXPECT_EQ(rec.m_Filters, copy.Filters()->Rec());
    EXPECT_EQ(copy.Filters()->Items(0)->Params(1), 6);
    ASSERT_NE(copy.Texts(), nullptr);
    EXPECT_EQ(rec.m_Texts, copy.Texts()->Rec());
    ASSERT_EQ(copy.Texts()->Count(), 1);
    EXPECT_NE(copy.Texts()->Items(0)->Rec(), &caption);
    EXPECT_EQ(copy.Texts()->Items(0)->Rec()->m_Start, kSecond);
    // Looks at the record first, because FrameInfo() on the next line makes the part if it is
    // missing and would hide a failed copy.
    ASSERT_NE(rec.m_FrameInfo, nullptr);
    TFrameInfo& info = *copy.FrameInfo();
    EXPECT_EQ(rec.m_FrameInfo, info.Rec());
    EXPECT_NE(rec.m_FrameInfo, source.Rec()->m_FrameInfo);
    ASSERT_EQ(info.PictureTextCount(), 1);
    EXPECT_EQ(info.Rec()->m_Texts, info.PictureTexts()->Rec());
    EXPECT_EQ(info.PictureTexts(0)->Caption(), u"Hello");
    ASSERT_NE(info.ClipArts(), nullptr);
    EXPECT_EQ(info.Rec()->m_Clips, info.ClipArts()->Rec());
    EXPECT_EQ(info.ClipArts()->Items(0)->Rec()->m_Alpha, 50);

    // What the source had no part of, the copy loses.
    TMedia plain(kMediaVideo);
    copy.Assign(plain.Rec());
    EXPECT_EQ(copy.Rec()->m_Music, nullptr);
    EXPECT_EQ(copy.Rec()->m_Filters, nullptr);
    EXPECT_EQ(copy.Rec()->m_Texts, nullptr);
    EXPECT_EQ(copy.Rec()->m_FrameInfo, nullptr);
    EXPECT_EQ(copy.VideoParameter()->VideoAudio(), nullptr);
    EXPECT_EQ(copy.VideoParameter()->Rec()->m_Audio, nullptr);
}

// Colour and gradient parameters have no object of their own, so Assign copies the values into the
// record the item already has. Taking over the source's pointer would leave both items with one
// record.
TEST(TMedia, AssignKeepsTheOwnColourRecord)
{
    for (int type : {kMediaColor, kMediaGradient2, kMediaGradient3}) {
        SCOPED_TRACE(type);
        TMedia source(type);
        *static_cast<ColorRec*>(source.Rec()->m_Parameter) = ColorRec{0xFF102030, 0xFF405060, 0xFF708090, 5};
        TMedia copy(type);
        // Remembered to show that the record stays at the same address while its contents change.
        void* own = copy.Rec()->m_Parameter;
        copy.Assign(source.Rec());
        EXPECT_EQ(copy.Rec()->m_Parameter, own);
        const ColorRec& color = *static_cast<ColorRec*>(copy.Rec()->m_Parameter);
        EXPECT_EQ(color.m_Color2, 0xFF405060u);
        EXPECT_EQ(color.m_Style, 5);
    }
}

// The parameter record depends on the type, so a change of type means replacing it: the colour
// item gets a picture parameter with the source's contents. Read through the wrong type, the old
// record would give false data.
TEST(TMedia, AssignOfAnotherTypeGivesTheItemThatTypesParameter)
{
    TMedia source(kMediaPicture);
    source.PictureParameter()->SetOldFile(u"/photos/a.jpg");
    TMedia item(kMediaColor);
    item.Assign(source.Rec());
    EXPECT_EQ(item.MediaType(), kMediaPicture);
    ASSERT_NE(item.PictureParameter(), nullptr);
    EXPECT_EQ(item.Rec()->m_Parameter, item.PictureParameter()->Rec());
    EXPECT_EQ(item.PictureParameter()->OldFile(), u"/photos/a.jpg");

    TMedia blank(kMediaBlank);
    // A blank source has no parameter, so the picture parameter must go and the record's pointer
    // must become null.
    item.Assign(blank.Rec());
    EXPECT_EQ(item.PictureParameter(), nullptr);
    EXPECT_EQ(item.Rec()->m_Parameter, nullptr);
}

TEST(TPictureText, TheCaptionKeepsItsLength)
{
    TPictureText text;
    EXPECT_EQ(text.Rec()->m_Font.m_Color, 0xFF000000u);
    text.SetCaption(u"Summer");
    EXPECT_EQ(text.Caption(), u"Summer");
    // The length is stored beside the text and must follow what was kept, not what was passed:
    // "Summer" gives 6, while 600 units are cut to 511 and give 511.
    EXPECT_EQ(text.Rec()->m_CaptionLength, 6);
    text.SetCaption(std::u16string(600, u'x'));
    EXPECT_EQ(text.Rec()->m_CaptionLength, 511);
}

TEST(TFrameInfo, LayerListsAreMadeOnDemandAndCopied)
{
    TFrameInfo info;
    EXPECT_EQ(info.PictureTextCount(), 0);
    EXPECT_EQ(info.PictureTexts(0), nullptr);
    EXPECT_EQ(info.ClipArts(), nullptr);
    info.AddPictureText()->SetCaption(u"a");
    info.AddPictureText()->SetCaption(u"b");
    info.AddClipArt()->SetImage(u"/art/star.png");
    // The remaining text moves to index 0, and the record's list must follow.
    info.PictureTexts()->Delete(0);
    EXPECT_EQ(info.PictureTexts(0)->Caption(), u"b");
    ExpectLinked(*info.PictureTexts());

    TFrameInfo copy;
    // An empty clip art in the target, to show that Assign replaces the list. Were it kept, index
    // 0 would have no image.
    copy.AddClipArt();
    copy.Assign(info.Rec());
    EXPECT_EQ(copy.PictureTextCount(), 1);
    EXPECT_NE(copy.Rec()->m_Texts, info.Rec()->m_Texts);
    EXPECT_EQ(copy.Rec()->m_Texts, copy.PictureTexts()->Rec());
    EXPECT_EQ(FieldText(copy.ClipArts()->Items(0)->Rec()->m_Image), u"/art/star.png");

    // Unlike a media item, a video frame has its frame information from the start. It can still be
    // removed, which clears the pointer in the record.
    TVideoFrame frame;
    ASSERT_NE(frame.Rec()->m_FrameInfo, nullptr);
    EXPECT_EQ(frame.Rec()->m_FrameInfo, frame.FrameInfo()->Rec());
    frame.RemoveFrameInfo();
    EXPECT_EQ(frame.Rec()->m_FrameInfo, nullptr);
}

// Fresh text and ground objects do not start with all-zero records: a text covers the full width
// and height as fractions of 1, and both its colours have their highest byte set.
TEST(TText, AndTGroundDefaults)
{
    TText text;
    EXPECT_EQ(text.Rec()->m_Rect.m_Width, 1.0f);
    EXPECT_EQ(text.Rec()->m_Rect.m_Height, 1.0f);
    EXPECT_EQ(text.Rec()->m_Font.m_Color, 0xFF000000u);
    EXPECT_EQ(text.Rec()->m_Font.m_Color2, 0xFF000000u);
    TGround ground;
    EXPECT_EQ(ground.Stretch()->m_Mode, 2);
}
