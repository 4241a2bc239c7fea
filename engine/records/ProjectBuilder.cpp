/*
 * Builds a project tree from the top down: NewProject makes the root, and the adders hang albums,
 * media, music and captions on the records they are given. Each adder first asks AddItem for a
 * slot and returns null when the list is full, before it fills any field or allocates a parameter
 * record. The media adders set m_Type together with the matching kind of m_Parameter, and the code
 * that later copies or frees the item relies on that pair.
 */
#include <engine/records/ProjectBuilder.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Stores the folder with one trailing slash: "/a/b" becomes "/a/b/", and "/a/b/" stays as it is.
// SlideOutputName appends the file name directly to the output path, so without the slash the two
// would run together.
void copyFolder(WCHAR (&field)[260], std::u16string_view folder)
{
    // Leaves the zero-filled field empty rather than turning it into "/"; back() below also needs
    // at least one character.
    if (folder.empty())
        return;
    std::u16string text(folder);
    if (text.back() != u'/')
        text += u'/';
    CopyText(field, text);
}

} // namespace

DiskRec* NewProject(std::u16string_view name, const OutputSettings& output, std::u16string_view project_folder,
                    std::u16string_view out_folder)
{
    DiskRec* disk = NewRec<DiskRec>();
    SettingRec& setting = disk->m_Setting;
    CopyText(setting.m_Name, name);
    copyFolder(setting.m_ProjectPath, project_folder);
    copyFolder(setting.m_OutPath, out_folder);
    SetOutput(setting, output);
    return disk;
}

void SetOutput(SettingRec& setting, const OutputSettings& output)
{
    setting.m_OutFormat = output.m_outFormat;
    setting.m_VideoFourCC = output.m_videoFourCC;
    setting.m_AudioFourCC = output.m_audioFourCC;
    setting.m_Width = output.m_width;
    setting.m_Height = output.m_height;
    setting.m_FrameRateA = output.m_frameRateA;
    setting.m_FrameRateB = output.m_frameRateB;
    setting.m_Quality = output.m_quality;
    setting.m_DefaultFormat = output.m_defaultFormat;
    setting.m_DefaultNorm = output.m_defaultNorm;
    setting.m_DefaultAspect = output.m_defaultAspect;
}

SlideRec* AddAlbum(DiskRec& disk, std::u16string_view name)
{
    SlideRec* album = AddItem(disk.m_Slides);
    if (album)
        CopyText(album->m_Name, name);
    return album;
}

MediaRec* AddPicture(MpegRec& body, std::u16string_view file, int width, int height, INT64 length)
{
    MediaRec* media = AddItem(body.m_Video.m_Media);
    if (!media)
        return nullptr;
    media->m_Type = kMediaPicture;
    CopyText(media->m_File, file);
    media->m_Width = width;
    media->m_Height = height;
    media->m_Length = length;
    // Must be a PictureParameterRec for kMediaPicture, since DestroyRec and the deep copy cast the
    // pointer according to m_Type.
    media->m_Parameter = NewRec<PictureParameterRec>();
    return media;
}

void SetPictureSource(MediaRec& media, std::u16string_view source)
{
    auto* parameter = static_cast<PictureParameterRec*>(media.m_Parameter);
    // The cast above is only meaningful for a picture item, so the pointer is not dereferenced
    // until the type and a non-null record are confirmed.
    if (media.m_Type != kMediaPicture || !parameter)
        return;
    CopyText(parameter->m_OldFile, source);
    parameter->m_IndexFrame = 0;
    parameter->m_Rotation = 0;
    parameter->m_Width = media.m_Width;
    parameter->m_Height = media.m_Height;
    parameter->m_Cut = RectRec{0, 0, 1, 1};
}

void SetTransition(MediaRec& media, int id, INT64 time)
{
    media.m_Transition.m_ID = id;
    media.m_Transition.m_Time = time;
}

MediaRec* AddClip(MpegRec& body, std::u16string_view file, int width, int height, INT64 length)
{
    MediaRec* media = AddItem(body.m_Video.m_Media);
    if (!media)
        return nullptr;
    media->m_Type = kMediaVideo;
    media->m_Width = width;
    media->m_Height = height;
    media->m_Length = length;
    auto* clip = NewRec<VideoParameterRec>();
    // For a clip the file name goes into the parameter record, whereas AddPicture puts it into the
    // item itself.
    CopyText(clip->m_File, file);
    clip->m_Length = length;
    clip->m_MediaStop = length;
    media->m_Parameter = clip;
    return media;
}

MediaRec* AddColor(MpegRec& body, UINT color, INT64 length)
{
    MediaRec* media = AddItem(body.m_Video.m_Media);
    if (!media)
        return nullptr;
    media->m_Type = kMediaColor;
    media->m_Length = length;
    // The colour goes into the first member and the other three are zero. The record owns nothing,
    // so DestroyRec frees it with a plain delete.
    media->m_Parameter = new ColorRec{color, 0, 0, 0};
    return media;
}

MusicRec* AddMusic(MpegRec& body, std::u16string_view file, INT64 length, INT64 start)
{
    if (!body.m_Audio)
        body.m_Audio = NewRec<AudioRec>();
    TrackList& tracks = body.m_Audio->m_Tracks;
    // Further music joins the first track instead of opening a new one. If that track is full the
    // call returns null, but audio and track records made here stay in the tree.
    TrackRec* track = tracks.m_Count ? tracks.m_Items[0] : AddItem(tracks);
    MusicRec* music = track ? AddItem(track->m_Music) : nullptr;
    if (!music)
        return nullptr;
    CopyText(music->m_File, file);
    music->m_Length = length;
    music->m_TimeStart = start;
    // Stop is a position on the time line, not a length: 10 s of music placed at 3 s stops at 13
    // s.
    music->m_TimeStop = start + length;
    music->m_Volume = 100;
    return music;
}

TextRec* AddCaption(TextList*& list, std::u16string_view caption, RectRec rect, float size, UINT ink, INT64 start,
                    INT64 stop)
{
    TextRec* text = AddItem(EnsureList(list));
    if (!text)
        return nullptr;
    CopyText(text->m_Caption, caption);
    // Counts at most the units that fit beside the terminating zero, so a longer caption does not
    // get a length pointing past the field.
    text->m_CaptionLength = static_cast<int>(std::min(caption.size(), std::size(text->m_Caption) - 1));
    text->m_Alignment = 1;
    text->m_LineAlignment = 1;
    text->m_Rect = rect;
    CopyText(text->m_Font.m_Name, kCaptionFont);
    text->m_Font.m_Size = size;
    text->m_Font.m_Color = ink;
    text->m_Start = start;
    text->m_Stop = stop;
    return text;
}
