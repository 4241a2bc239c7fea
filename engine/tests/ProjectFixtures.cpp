/*
 * Builds project trees for tests and compares two such trees field by field. MakeRichProject
 * stores the root folder, writes small placeholder files under it and fills settings, a menu and
 * an album through the helpers, with text full of quotes, markup characters and characters outside
 * the basic plane. ExpectSameProject walks an expected and an actual tree through the overloads of
 * same, which go from the media body down to single rectangles and fonts. A field that is added to
 * the fixture is checked only once the matching overload compares it too. ReadBytes and Utf16Bytes
 * give raw bytes for comparing file contents.
 */
#include "ProjectFixtures.h"

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The folder that at() puts in front of its paths. MakeRichProject must set it before a helper
// runs, and each call replaces it, so paths built later use the newest root.
std::u16string s_root;

// Plain concatenation with no separator added, so the relative part has to begin with a slash.
std::u16string at(const char16_t* relative)
{
    return s_root + relative;
}

// Holds the five characters that XML escapes, a CR LF pair, a tab and a character that takes two
// UTF-16 units, so a caption that loses or alters one of them on a round trip no longer compares
// equal.
const char16_t kTricky[] = u"Mom & Dad <\"best\"> 'day'\r\nline\ttab \U0001F600";

// Makes spans that follow one another without a gap. A count of 2 gives 0 to 10000000 rising from
// volume 10, then 10000000 to 20000000 from 11. A count of 0 gives an empty list rather than null,
// which the comparison treats as the same thing.
VolEffectList* makeEffects(int count)
{
    auto* list = new VolEffectList();
    for (int i = 0; i < count; ++i) {
        VolEffectRec* effect = AddItem(*list);
        effect->m_StartVol = 10 + i;
        effect->m_StopVol = 100;
        effect->m_Start = 10000000LL * i;
        effect->m_Stop = 10000000LL * (i + 1);
    }
    return list;
}

// The seed shifts the size and the lowest colour byte, so fonts of neighbouring items differ: seed
// 2 gives 26.5 and 0xFF000002. A font attached to the wrong item therefore shows up in the
// comparison.
void fillFont(FontRec& font, int seed)
{
    CopyText(font.m_Name, u"DejaVu Sans");
    font.m_Size = 24.5f + static_cast<float>(seed);
    font.m_Color = 0xFF000000u | static_cast<UINT>(seed);
    font.m_Style = 3;
    font.m_Color2 = 0x80FFFFFFu;
}

// Start, font and track id follow the seed, while the length stays 20000000: seed 3 runs from
// 30000000 to 50000000. fillBody passes the media index, so texts that were swapped between items
// do not match.
void fillText(TextRec& text, int seed)
{
    text.m_Start = 10000000LL * seed;
    text.m_Stop = text.m_Start + 20000000;
    CopyText(text.m_Caption, kTricky);
    text.m_Alignment = 1;
    text.m_LineAlignment = 2;
    text.m_Rect = {0.1f, 0.2f, 0.5f, 0.25f};
    fillFont(text.m_Font, seed);
    text.m_EntranceTime = 5000000;
    text.m_ExitTime = 6000000;
    text.m_EmphasisTime = 7000000;
    text.m_EntranceRotation = 1;
    text.m_ExitRotation = 2;
    text.m_TrackId = seed;
}

// Fills one text layer and one clip art. Both lists have to exist, because the comparison of frame
// infos reads their counts without a null check. The caller stores the returned record in its
// tree.
FrameInfoRec* makeFrameInfo(const std::u16string& long_caption)
{
    auto* info = new FrameInfoRec();
    CopyText(info->m_MaskPath, at(u"/masks/m & n.png"));
    info->m_MaskRect = {0.0f, 0.0f, 1.0f, 1.0f};
    CopyText(info->m_FramePath, at(u"/frames/f<1>.png"));
    info->m_FrameRect = {0.05f, 0.05f, 0.9f, 0.9f};
    PictureTextRec* layer = AddItem(EnsureList(info->m_Texts));
    CopyText(layer->m_Caption, long_caption);
    // Counts UTF-16 units, not characters. The caption from MakeRichProject gives 511, because its
    // one character outside the basic plane takes two units.
    layer->m_CaptionLength = static_cast<int>(long_caption.size());
    layer->m_Alignment = 2;
    layer->m_Rect = {0.1f, 0.1f, 0.8f, 0.2f};
    layer->m_RectEx = {0.2f, 0.2f, 0.6f, 0.1f};
    fillFont(layer->m_Font, 1);
    layer->m_IsShadow = 1;
    layer->m_ShadowColor = 0xFF000000u;
    layer->m_ShadowOpacity = 50;
    layer->m_ShadowOffsetX = -3;
    layer->m_HalationColor = 0x80FF8000u;
    layer->m_Halation = 4;
    layer->m_TextType = 1;
    CopyText(layer->m_Id, u"layer 'one' & \"two\"");
    ClipArtRec* clip = AddItem(EnsureList(info->m_Clips));
    CopyText(clip->m_Image, at(u"/clips/star.png"));
    clip->m_Rect = {0.3f, 0.3f, 0.1f, 0.1f};
    clip->m_RectEx = {0.35f, 0.35f, 0.05f, 0.05f};
    clip->m_Alpha = 200;
    return info;
}

// Fills a menu's or an album's body: one background, the media, one frame, two pieces of music and
// one text. Media kinds repeat in steps of four, so at least four items are needed to cover
// picture, video, colour and blank; a count of 1, as the menu uses, gives a picture only.
void fillBody(MpegRec& body, int media_count, const std::u16string& long_caption)
{
    GroundRec* ground = AddItem(EnsureList(body.m_Video.m_Grounds));
    ground->m_Type = 11;
    ground->m_Stretch.m_Mode = 2;
    CopyText(ground->m_File, at(u"/grounds/sky & sea.jpg"));
    ground->m_Color = {0xFF000000u, 0xFF112233u, 0xFFFFFFFFu, 3};
    for (int i = 0; i < media_count; ++i) {
        MediaRec* media = AddItem(body.m_Video.m_Media);
        const int kind = i % 4;
        media->m_Type = kind == 0 ? kMediaPicture : kind == 1 ? kMediaVideo : kind == 2 ? kMediaColor : kMediaBlank;
        CopyText(media->m_File, u"photo & \"x\".jpg");
        media->m_Width = 640;
        media->m_Height = 480;
        media->m_Stretch = {4, 0.125f, 0.25f, 0.5f, 0.75f};
        media->m_Length = 50000000 + i;
        // Identifiers of the transition library's catalogue, spread over its masks, slides and frame effects.
        media->m_Transition = {1 + (i * 17) % 129, 1, (i % 2) * 4, i % 4, 10000000 + i, 0};
        CopyText(media->m_Caption, kTricky);
        // SYSTEMTIME puts the day of the week between month and day, so the second date reads
        // Friday, 31 December 1999, 23:59:59.001.
        media->m_ExifTime = {2024, 5, 3, 17, 12, 30, 45, 999};
        media->m_ModifyTime = {1999, 12, 5, 31, 23, 59, 59, 1};
        if (kind == 0) {
            auto* picture = new PictureParameterRec();
            CopyText(picture->m_OldFile, at(u"/photos/\U0001F600 <old>.jpg"));
            picture->m_Rotation = 90;
            picture->m_Width = 4000;
            picture->m_Height = 3000;
            picture->m_Cut = {0.0f, 0.1f, 1.0f, 0.8f};
            // The parameter's real type depends on m_Type, and the comparison casts by that type.
            // Each branch must therefore store the record that belongs to its kind; a blank item
            // gets none here.
            media->m_Parameter = picture;
            media->m_FrameInfo = makeFrameInfo(long_caption);
            // Pictures need this list with at least one filter, because the comparison reads the
            // first entry directly.
            FilterRec* filter = AddItem(EnsureList(media->m_Filters));
            filter->m_ID = 2;
            filter->m_Param[0] = 10;
            filter->m_Param[3] = 100;
            auto* music = new MusicRec();
            CopyText(music->m_File, at(u"/music/own.mp3"));
            music->m_Length = 30000000;
            music->m_TimeStart = 0;
            music->m_TimeStop = 30000000;
            music->m_Volume = 80;
            music->m_Effects = makeEffects(1);
            media->m_Music = music;
        } else if (kind == 1) {
            auto* clip = new VideoParameterRec();
            CopyText(clip->m_File, at(u"/clips/clip 'a'.mp4"));
            CopyText(clip->m_Overlap, at(u"/clips/overlap.png"));
            clip->m_Length = 120000000;
            clip->m_SourceWidth = 1920;
            clip->m_SourceHeight = 1080;
            clip->m_MediaStart = 10000000;
            clip->m_MediaStop = 90000000;
            // Each video needs its audio record, since the comparison follows this pointer without
            // testing it.
            clip->m_Audio = new VideoAudioRec();
            clip->m_Audio->m_Use = -1;
            clip->m_Audio->m_Length = 120000000;
            clip->m_Audio->m_Volume = 100;
            clip->m_Audio->m_Effects = makeEffects(2);
            media->m_Parameter = clip;
            media->m_Motion = 3;
        } else if (kind == 2) {
            media->m_Parameter = new ColorRec{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 5};
        }
        // Runs for all four kinds, so colour and blank items carry a text as well.
        TextRec* text = AddItem(EnsureList(media->m_Texts));
        fillText(*text, i);
    }
    FrameRec* frame = AddItem(EnsureList(body.m_Video.m_Frames));
    frame->m_Type = 1;
    frame->m_Stretch = {1, 0.0f, 0.0f, 1.0f, 1.0f};
    frame->m_Width = 720;
    frame->m_Height = 480;
    CopyText(frame->m_File, at(u"/frames/album.png"));
    frame->m_Start = 0;
    frame->m_Stop = 50000000;
    frame->m_FrameInfo = makeFrameInfo(long_caption);
    // The first piece gets an empty effect list and the second a list with one effect, so both
    // cases pass through the comparison. Their last arguments are 0 and 100000000.
    for (int k = 0; k < 2; ++k)
        AddMusic(body, at(u"/music/song & dance.mp3"), 100000000, 100000000LL * k)->m_Effects = makeEffects(k);
    // This and the track lines below stay after the AddMusic calls: they use the audio record and
    // its first track, and this function makes neither of them itself.
    body.m_Audio->m_Effects = makeEffects(1);
    TrackRec* track = body.m_Audio->m_Tracks.m_Items[0];
    track->m_Volume = 90;
    track->m_Effects = makeEffects(1);
    TextRec* text = AddItem(EnsureList(body.m_Texts));
    fillText(*text, 1);
}

// The files that the tree names through at() as sources: masks, frames, clips, photos, music and
// the template. A new source path in the helpers needs an entry here if it is to exist on disk.
// Output paths are not listed, and neither are the bare names of media items and the thumbnail.
const char16_t* const kFixtureFiles[] = {
    u"/masks/m & n.png",
    u"/frames/f<1>.png",
    u"/clips/star.png",
    u"/grounds/sky & sea.jpg",
    u"/photos/\U0001F600 <old>.jpg",
    u"/music/own.mp3",
    u"/clips/clip 'a'.mp4",
    u"/clips/overlap.png",
    u"/frames/album.png",
    u"/music/song & dance.mp3",
    u"/templates/<classic>.xml",
};

} // namespace

// Returns a tree that the caller owns. The files it writes under root hold a single letter, so
// they serve code that looks for a path but cannot be decoded as pictures, video or sound.
DiskRec* MakeRichProject(int media_count, const std::u16string& root)
{
    s_root = root;
    for (const char16_t* relative : kFixtureFiles) {
        const fs::path file = fs::path(ToUtf8(at(relative)));
        // An output stream creates the file but not its folders, so these have to exist first.
        // Folders that are already there are no error.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    // Character codes are packed with the first letter in the lowest byte: 4D 50 47 32 spells
    // MPG2.
    constexpr UINT kMpg2 = 0x3247504D;
    constexpr UINT kMp2 = 0x2032504D; // "MP2 "
    DiskRec* disk =
        NewProject(u"Holiday \"2024\" & <friends>", {kOutDvd, kMpg2, kMp2, 640, 480, 30000, 1001, 2, 8, 2, 2},
                   at(u"/projects/holiday/"), at(u"/out/holiday & co/"));
    SettingRec& s = disk->m_Setting;
    s.m_CreateImage = 1;
    s.m_Burner = 2;
    CopyText(s.m_Volume, u"HOLIDAY2024");
    CopyText(s.m_Language, u"en");
    CopyText(s.m_ImageFile, at(u"/out/holiday.iso"));
    s.m_DefaultAudioSamples = 48000;
    s.m_Fidelity = 2;
    s.m_AudioQuality = 2;
    s.m_RandTranstion = -1;
    s.m_FileCounter = 7;
    // 255 + 2 + 254 = 511 UTF-16 units. The surrogate pair sits at indexes 255 and 256, so cutting
    // the text after 256 units would split it, and each of the other characters grows when it is
    // escaped as XML.
    const std::u16string long_caption = std::u16string(255, u'&') + u"\U0001F600" + std::u16string(254, u'<');
    disk->m_Menus = NewRec<MenusRec>();
    disk->m_Menus->m_Option = {1, 0};
    MenuRec* menu = AddItem(EnsureList(disk->m_Menus->m_Menus));
    CopyText(menu->m_Name, u"Main & \"only\"");
    CopyText(menu->m_Template, at(u"/templates/<classic>.xml"));
    menu->m_Loop = 1;
    fillBody(menu->m_Body, 1, long_caption);
    ButtonRec* button = AddItem(menu->m_Buttons);
    *button = {0.1f, 0.1f, 0.3f, 0.2f, 0, 0};
    SlideRec* slide = AddItem(disk->m_Slides);
    // The two values differ, and the menus above use the opposite pair, so options that were
    // swapped or mixed up between the two do not compare equal.
    slide->m_Option = {0, 1};
    CopyText(slide->m_Name, u"Album 'one' & \"two\"");
    CopyText(slide->m_OutPut, at(u"/out/holiday & co/Album one.mpg"));
    CopyText(slide->m_Thumbnail, u"thumb <1>.jpg");
    fillBody(slide->m_Body, media_count, long_caption);
    return disk;
}

// Works on a project with or without menus, creating the menu record and its list when they are
// absent. Each call appends another menu with a plain colour and two buttons, whose last values
// are 0 and 1. The returned pointer refers to a record inside the project's tree, so it must not
// be freed on its own.
MenuRec* AddTwoButtonMenu(DiskRec& disk)
{
    if (!disk.m_Menus)
        disk.m_Menus = NewRec<MenusRec>();
    MenuRec* menu = AddItem(EnsureList(disk.m_Menus->m_Menus));
    AddColor(menu->m_Body, 0xFF204060u, 10 * 1000000);
    *AddItem(menu->m_Buttons) = ButtonRec{0.1f, 0.2f, 0.4f, 0.4f, 0, 0};
    *AddItem(menu->m_Buttons) = ButtonRec{0.5f, 0.2f, 0.8f, 0.4f, 0, 1};
    return menu;
}

namespace {

// The three macros expect variables named expected and actual in scope, which is why the functions
// below bind those names before using them. The field name is added to the failure message.
#define SAME(field) EXPECT_EQ(expected.field, actual.field) << #field
// Goes through FieldText because EXPECT_EQ on two raw character arrays would compare their
// addresses.
#define SAME_TEXT(field) EXPECT_EQ(FieldText(expected.field), FieldText(actual.field)) << #field
// The tolerance is absolute. Around 0.9 it allows several float steps, but near 25 one step is
// already about 0.0000019, so font sizes have to match exactly.
#define NEAR(field) EXPECT_NEAR(expected.field, actual.field, 1e-6) << #field

// The overloads stand in order from leaf to root, because a call finds only those declared above
// it. A new one belongs below the overloads it calls and above its callers.
void same(const RectRec& expected, const RectRec& actual)
{
    NEAR(m_X);
    NEAR(m_Y);
    NEAR(m_Width);
    NEAR(m_Height);
}

void same(const FontRec& expected, const FontRec& actual)
{
    SAME_TEXT(m_Name);
    NEAR(m_Size);
    SAME(m_Color);
    SAME(m_Style);
    SAME(m_Color2);
}

// A null list equals an empty one. A differing count ends this function before an index could pass
// the end of the shorter list, but the caller carries on with its next field.
void same(const VolEffectList* expected, const VolEffectList* actual)
{
    const UINT expected_count = expected ? expected->m_Count : 0;
    ASSERT_EQ(expected_count, actual ? actual->m_Count : 0);
    for (UINT i = 0; i < expected_count; ++i)
        EXPECT_EQ(0, std::memcmp(expected->m_Items[i], actual->m_Items[i], sizeof(VolEffectRec)));
}

void same(const MusicRec& expected, const MusicRec& actual)
{
    SAME_TEXT(m_File);
    SAME(m_Length);
    SAME(m_TimeStart);
    SAME(m_TimeStop);
    SAME(m_MediaTimeStart);
    SAME(m_Volume);
    same(expected.m_Effects, actual.m_Effects);
}

void same(const TextList* expected, const TextList* actual)
{
    ASSERT_EQ(expected ? expected->m_Count : 0, actual ? actual->m_Count : 0);
    // The test for null is needed because a null list passes the count check against an empty one.
    for (UINT i = 0; expected && i < expected->m_Count; ++i) {
        const TextRec& e = *expected->m_Items[i];
        const TextRec& a = *actual->m_Items[i];
        EXPECT_EQ(e.m_Start, a.m_Start);
        EXPECT_EQ(e.m_Stop, a.m_Stop);
        EXPECT_EQ(FieldText(e.m_Caption), FieldText(a.m_Caption));
        EXPECT_EQ(e.m_Alignment, a.m_Alignment);
        EXPECT_EQ(e.m_LineAlignment, a.m_LineAlignment);
        same(e.m_Rect, a.m_Rect);
        same(e.m_Font, a.m_Font);
        EXPECT_EQ(e.m_Entrance, a.m_Entrance);
        EXPECT_EQ(e.m_Exit, a.m_Exit);
        EXPECT_EQ(e.m_Emphasis, a.m_Emphasis);
        EXPECT_EQ(e.m_EntranceTime, a.m_EntranceTime);
        EXPECT_EQ(e.m_ExitTime, a.m_ExitTime);
        EXPECT_EQ(e.m_EmphasisTime, a.m_EmphasisTime);
        EXPECT_EQ(e.m_EntranceRotation, a.m_EntranceRotation);
        EXPECT_EQ(e.m_ExitRotation, a.m_ExitRotation);
        EXPECT_EQ(e.m_TrackId, a.m_TrackId);
    }
}

// Two nulls match, but unlike the lists above, a null and a present record do not. When the
// records are present, their text and clip lists must be present too.
void same(const FrameInfoRec* e, const FrameInfoRec* a)
{
    ASSERT_EQ(e != nullptr, a != nullptr);
    if (!e)
        return;
    EXPECT_EQ(FieldText(e->m_MaskPath), FieldText(a->m_MaskPath));
    EXPECT_EQ(FieldText(e->m_FramePath), FieldText(a->m_FramePath));
    same(e->m_MaskRect, a->m_MaskRect);
    same(e->m_FrameRect, a->m_FrameRect);
    ASSERT_EQ(e->m_Texts->m_Count, a->m_Texts->m_Count);
    for (UINT i = 0; i < e->m_Texts->m_Count; ++i) {
        // Bound inside the loop so that the macros refer to this layer, while e and a keep naming
        // the whole frame info.
        const PictureTextRec& expected = *e->m_Texts->m_Items[i];
        const PictureTextRec& actual = *a->m_Texts->m_Items[i];
        SAME_TEXT(m_Caption);
        SAME(m_CaptionLength);
        SAME(m_Alignment);
        SAME(m_LineAlignment);
        same(expected.m_Rect, actual.m_Rect);
        same(expected.m_RectEx, actual.m_RectEx);
        same(expected.m_Font, actual.m_Font);
        SAME(m_IsShadow);
        SAME(m_ShadowColor);
        SAME(m_ShadowOpacity);
        SAME(m_ShadowFaintness);
        SAME(m_ShadowOffsetX);
        SAME(m_ShadowOffsetY);
        SAME(m_IsHalation);
        SAME(m_HalationColor);
        SAME(m_Halation);
        SAME(m_TextType);
        SAME_TEXT(m_Id);
    }
    ASSERT_EQ(e->m_Clips->m_Count, a->m_Clips->m_Count);
    for (UINT i = 0; i < e->m_Clips->m_Count; ++i) {
        const ClipArtRec& expected = *e->m_Clips->m_Items[i];
        const ClipArtRec& actual = *a->m_Clips->m_Items[i];
        SAME_TEXT(m_Image);
        same(expected.m_Rect, actual.m_Rect);
        same(expected.m_RectEx, actual.m_RectEx);
        SAME(m_Alpha);
    }
}

// Compares the common fields first, then the parameter by media type. Blank items have only the
// presence of a parameter checked.
void same(const MediaRec& expected, const MediaRec& actual)
{
    SAME_TEXT(m_File);
    SAME(m_Width);
    SAME(m_Height);
    SAME(m_Type);
    SAME(m_Length);
    SAME_TEXT(m_Caption);
    // SYSTEMTIME is eight 16-bit values without padding, so comparing bytes is the same as
    // comparing fields.
    EXPECT_EQ(0, std::memcmp(&expected.m_ExifTime, &actual.m_ExifTime, sizeof(SYSTEMTIME)));
    EXPECT_EQ(0, std::memcmp(&expected.m_ModifyTime, &actual.m_ModifyTime, sizeof(SYSTEMTIME)));
    // fillBody sets a stretch on colour and blank items too, but a difference there is not
    // reported.
    if (expected.m_Type == kMediaPicture || expected.m_Type == kMediaVideo) {
        SAME(m_Stretch.m_Mode);
        NEAR(m_Stretch.m_X);
        NEAR(m_Stretch.m_Y);
        NEAR(m_Stretch.m_Width);
        NEAR(m_Stretch.m_Height);
        SAME(m_Motion);
    }
    SAME(m_Transition.m_ID);
    SAME(m_Transition.m_SubID);
    SAME(m_Transition.m_Tile);
    SAME(m_Transition.m_Rotation);
    SAME(m_Transition.m_Time);
    same(expected.m_FrameInfo, actual.m_FrameInfo);
    same(expected.m_Texts, actual.m_Texts);
    // Only pictures get their own music in the fixture, so the pointer may be null; it is followed
    // only after both sides agree that it is there.
    ASSERT_EQ(expected.m_Music != nullptr, actual.m_Music != nullptr);
    if (expected.m_Music)
        same(*expected.m_Music, *actual.m_Music);
    ASSERT_EQ(expected.m_Parameter != nullptr, actual.m_Parameter != nullptr);
    if (expected.m_Type == kMediaPicture) {
        const auto& e = *static_cast<const PictureParameterRec*>(expected.m_Parameter);
        const auto& a = *static_cast<const PictureParameterRec*>(actual.m_Parameter);
        EXPECT_EQ(FieldText(e.m_OldFile), FieldText(a.m_OldFile));
        EXPECT_EQ(e.m_Rotation, a.m_Rotation);
        EXPECT_EQ(e.m_Width, a.m_Width);
        EXPECT_EQ(e.m_Height, a.m_Height);
        same(e.m_Cut, a.m_Cut);
        // The counts must match, but the contents are compared for the first filter only, which is
        // as many as the fixture adds.
        ASSERT_EQ(expected.m_Filters->m_Count, actual.m_Filters->m_Count);
        EXPECT_EQ(0, std::memcmp(expected.m_Filters->m_Items[0], actual.m_Filters->m_Items[0], sizeof(FilterRec)));
    } else if (expected.m_Type == kMediaVideo) {
        const auto& e = *static_cast<const VideoParameterRec*>(expected.m_Parameter);
        const auto& a = *static_cast<const VideoParameterRec*>(actual.m_Parameter);
        EXPECT_EQ(FieldText(e.m_File), FieldText(a.m_File));
        EXPECT_EQ(FieldText(e.m_Overlap), FieldText(a.m_Overlap));
        EXPECT_EQ(e.m_Length, a.m_Length);
        EXPECT_EQ(e.m_SourceWidth, a.m_SourceWidth);
        EXPECT_EQ(e.m_SourceHeight, a.m_SourceHeight);
        EXPECT_EQ(e.m_MediaStart, a.m_MediaStart);
        EXPECT_EQ(e.m_MediaStop, a.m_MediaStop);
        EXPECT_EQ(e.m_Audio->m_Use, a.m_Audio->m_Use);
        EXPECT_EQ(e.m_Audio->m_Length, a.m_Audio->m_Length);
        EXPECT_EQ(e.m_Audio->m_Volume, a.m_Audio->m_Volume);
        same(e.m_Audio->m_Effects, a.m_Audio->m_Effects);
    } else if (expected.m_Type == kMediaColor) {
        EXPECT_EQ(0, std::memcmp(expected.m_Parameter, actual.m_Parameter, sizeof(ColorRec)));
    }
}

// The background and frame lists must exist on both sides, while audio may be missing from both
// and the texts may be null or empty.
void same(const MpegRec& e, const MpegRec& a)
{
    const VideoRec& ev = e.m_Video;
    const VideoRec& av = a.m_Video;
    ASSERT_EQ(ev.m_Grounds->m_Count, av.m_Grounds->m_Count);
    for (UINT i = 0; i < ev.m_Grounds->m_Count; ++i) {
        const GroundRec& expected = *ev.m_Grounds->m_Items[i];
        const GroundRec& actual = *av.m_Grounds->m_Items[i];
        SAME(m_Start);
        SAME(m_Type);
        SAME(m_Width);
        SAME(m_Height);
        // Of a background's stretch only the mode is compared, and for frames below the mode and
        // width.
        SAME(m_Stretch.m_Mode);
        SAME_TEXT(m_File);
        EXPECT_EQ(0, std::memcmp(&expected.m_Color, &actual.m_Color, sizeof(ColorRec)));
    }
    ASSERT_EQ(ev.m_Media.m_Count, av.m_Media.m_Count);
    for (UINT i = 0; i < ev.m_Media.m_Count; ++i) {
        // Adds the media index to failures reported within this pass of the loop; without it, a
        // message would name the field but not the item.
        SCOPED_TRACE("media " + std::to_string(i));
        same(*ev.m_Media.m_Items[i], *av.m_Media.m_Items[i]);
    }
    ASSERT_EQ(ev.m_Frames->m_Count, av.m_Frames->m_Count);
    for (UINT i = 0; i < ev.m_Frames->m_Count; ++i) {
        const FrameRec& expected = *ev.m_Frames->m_Items[i];
        const FrameRec& actual = *av.m_Frames->m_Items[i];
        SAME(m_Width);
        SAME(m_Height);
        SAME(m_Stretch.m_Mode);
        NEAR(m_Stretch.m_Width);
        SAME_TEXT(m_File);
        SAME(m_Start);
        SAME(m_Stop);
        same(expected.m_FrameInfo, actual.m_FrameInfo);
    }
    ASSERT_EQ(e.m_Audio != nullptr, a.m_Audio != nullptr);
    if (e.m_Audio) {
        // Rebinds the names for the macros, so they now mean the audio records.
        const AudioRec& expected = *e.m_Audio;
        const AudioRec& actual = *a.m_Audio;
        SAME(m_Volume);
        same(expected.m_Effects, actual.m_Effects);
        ASSERT_EQ(expected.m_Tracks.m_Count, actual.m_Tracks.m_Count);
        for (UINT t = 0; t < expected.m_Tracks.m_Count; ++t) {
            const TrackRec& et = *expected.m_Tracks.m_Items[t];
            // Hides the path helper at() until the end of this loop body.
            const TrackRec& at = *actual.m_Tracks.m_Items[t];
            EXPECT_EQ(et.m_Volume, at.m_Volume);
            same(et.m_Effects, at.m_Effects);
            ASSERT_EQ(et.m_Music.m_Count, at.m_Music.m_Count);
            for (UINT k = 0; k < et.m_Music.m_Count; ++k)
                same(*et.m_Music.m_Items[k], *at.m_Music.m_Items[k]);
        }
    }
    same(e.m_Texts, a.m_Texts);
}

} // namespace

// The first argument is the reference and the second the tree under test. Differing values are
// reported and the walk continues, but a missing menu record or a differing menu, button or album
// count ends it here, since the loops use the expected count to index both sides.
void ExpectSameProject(const DiskRec& e, const DiskRec& a)
{
    {
        // The block keeps these two names to the settings; the loops below bind them again to
        // menus and albums.
        const SettingRec& expected = e.m_Setting;
        const SettingRec& actual = a.m_Setting;
        SAME_TEXT(m_Name);
        SAME(m_OutFormat);
        SAME_TEXT(m_OutPath);
        SAME(m_CreateImage);
        SAME(m_BurnToDisk);
        SAME(m_Burn);
        SAME(m_Burner);
        SAME_TEXT(m_Volume);
        SAME_TEXT(m_Language);
        SAME_TEXT(m_ImageFile);
        SAME(m_DefaultFormat);
        SAME(m_DefaultNorm);
        SAME(m_DefaultAspect);
        SAME(m_DefaultAudioSamples);
        SAME(m_NoMenu);
        SAME(m_NoLoop);
        SAME(m_Progressive);
        SAME(m_DeviceMode);
        SAME(m_SaveToDevice);
        SAME(m_VideoFourCC);
        SAME(m_Width);
        SAME(m_Height);
        SAME(m_FrameRateA);
        SAME(m_FrameRateB);
        SAME(m_Quality);
        SAME(m_IsCBR);
        SAME(m_AudioFourCC);
        SAME(m_Fidelity);
        SAME(m_AudioQuality);
        SAME(m_AudioIsCBR);
        SAME(m_RandTranstion);
        SAME(m_RandMotion);
        SAME(m_FileCounter);
        SAME(m_PlayMode);
    }
    ASSERT_EQ(e.m_Menus != nullptr, a.m_Menus != nullptr);
    if (e.m_Menus) {
        // Menu options are compared as bytes, so a difference is reported without saying which
        // option it was; albums name the two fields one by one.
        EXPECT_EQ(0, std::memcmp(&e.m_Menus->m_Option, &a.m_Menus->m_Option, sizeof(OptionRec)));
        ASSERT_EQ(e.m_Menus->m_Menus->m_Count, a.m_Menus->m_Menus->m_Count);
        for (UINT i = 0; i < e.m_Menus->m_Menus->m_Count; ++i) {
            const MenuRec& expected = *e.m_Menus->m_Menus->m_Items[i];
            const MenuRec& actual = *a.m_Menus->m_Menus->m_Items[i];
            SAME_TEXT(m_Name);
            SAME_TEXT(m_Template);
            SAME(m_Loop);
            same(expected.m_Body, actual.m_Body);
            ASSERT_EQ(expected.m_Buttons.m_Count, actual.m_Buttons.m_Count);
            for (UINT b = 0; b < expected.m_Buttons.m_Count; ++b)
                EXPECT_EQ(0,
                          std::memcmp(expected.m_Buttons.m_Items[b], actual.m_Buttons.m_Items[b], sizeof(ButtonRec)));
        }
    }
    ASSERT_EQ(e.m_Slides.m_Count, a.m_Slides.m_Count);
    for (UINT j = 0; j < e.m_Slides.m_Count; ++j) {
        const SlideRec& expected = *e.m_Slides.m_Items[j];
        const SlideRec& actual = *a.m_Slides.m_Items[j];
        SAME(m_Option.m_CutAudio);
        SAME(m_Option.m_LoopAudio);
        SAME_TEXT(m_Name);
        SAME_TEXT(m_OutPut);
        SAME_TEXT(m_Thumbnail);
        same(expected.m_Body, actual.m_Body);
    }
}

#undef SAME
#undef SAME_TEXT
#undef NEAR

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file, so a test that compares two files should also check that they
// exist.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes the low byte of each unit first and adds no byte order mark. The letter A becomes 41 00,
// and U+1F600, stored as D83D DE00, becomes 3D D8 00 DE.
std::string Utf16Bytes(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
