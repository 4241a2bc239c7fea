// A media item of the project model (a picture, a clip or a colour canvas) with its type's parameters, its
// transition, filters, captions, own music and frame information.
//
// File names an item keeps are relative to the project's temporary folder (ProjectTempPath). Times are
// 100-nanosecond counts.
#pragma once

#include <gui/app/model/TFrameInfo.h>
#include <gui/app/model/TMusic.h>
#include <gui/app/model/TText.h>

#include <memory>
#include <string>

// The transition leading into an item: a view on the record inside the item's MediaRec.
class TTransition {
public:
    explicit TTransition(TransitionRec* record) : m_rec(record) {}

    int ID() const { return m_rec->m_ID; }
    void SetID(int value) { m_rec->m_ID = value; }
    int Rotation() const { return m_rec->m_Rotation; }
    void SetRotation(int value) { m_rec->m_Rotation = value; }
    int Tile() const { return m_rec->m_Tile; }
    void SetTile(int value) { m_rec->m_Tile = value; }
    INT64 Time() const { return m_rec->m_Time; }
    void SetTime(INT64 value) { m_rec->m_Time = value; }

private:
    TransitionRec* m_rec;
};

class TFilter {
public:
    TFilter() = default;
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;

    // Copies the whole record; nothing for null.
    void Assign(const FilterRec* source);
    int ID() const { return m_rec.m_ID; }
    // Parameter i (0 to 3); reading another index gives 0 and writing one does nothing.
    int Params(int i) const;
    void SetParams(int i, int value);
    FilterRec* Rec() { return &m_rec; }

private:
    FilterRec m_rec{};
};

class TFilterList : public TPlainList<TFilter, FilterRec, 16> {
public:
    TFilterList() : TPlainList("No more Media Filter can add.") {}
    // A new filter at the end holding a copy of `source`.
    TFilter* AddCopy(const FilterRec& source);
    // Frees item i and closes the gap; nothing outside the list.
    void Delete(int i) { Remove(i); }
};

class TPictureParameter : public TRecordHolder<PictureParameterRec> {
public:
    // Owning, zero-filled.
    TPictureParameter();
    // Borrowing: wraps `record`, which the caller keeps and frees.
    static std::unique_ptr<TPictureParameter> CreateOn(PictureParameterRec* record);

    // Copies the whole record; nothing for null.
    void Assign(const PictureParameterRec* source);

    std::u16string OldFile() const;
    void SetOldFile(std::u16string_view value);
    int IndexFrame() const { return m_rec->m_IndexFrame; }
    void SetIndexFrame(int value) { m_rec->m_IndexFrame = value; }
    int Rotation() const { return m_rec->m_Rotation; }
    void SetRotation(int value) { m_rec->m_Rotation = value; }
    void SetWidth(int value) { m_rec->m_Width = value; }
    void SetHeight(int value) { m_rec->m_Height = value; }
    // The cut rectangle, fractions of the unrotated source.
    RectRec* Cut() const { return &m_rec->m_Cut; }

private:
    explicit TPictureParameter(PictureParameterRec* borrowed) : TRecordHolder(borrowed) {}
};

// The clip's own sound.
class TVideoAudio {
public:
    // A zero-filled record with Use -1 (the clip's sound plays) and Volume 100.
    TVideoAudio();
    TVideoAudio(const TVideoAudio&) = delete;
    TVideoAudio& operator=(const TVideoAudio&) = delete;

    // Takes over every field of `source` and a copy of its volume effects; nothing for null.
    void Assign(const VideoAudioRec* source);
    int Use() const { return m_rec.m_Use; }
    void SetUse(int value) { m_rec.m_Use = value; }
    void SetLength(INT64 value) { m_rec.m_Length = value; }
    // Null when the sound has no volume effects.
    TVolEffectList* VolEffects() const { return m_volEffects.get(); }
    VideoAudioRec* Rec() { return &m_rec; }

private:
    VideoAudioRec m_rec{};
    std::unique_ptr<TVolEffectList> m_volEffects;
};

class TVideoParameter : public TRecordHolder<VideoParameterRec> {
public:
    // Owning, zero-filled, without a description of the clip's sound.
    TVideoParameter();
    // Borrowing: wraps `record`, which the caller keeps and frees.
    static std::unique_ptr<TVideoParameter> CreateOn(VideoParameterRec* record);
    ~TVideoParameter();

    // Takes over every field of `source` and a copy of its sound description; nothing for null.
    void Assign(const VideoParameterRec* source);

    std::u16string File() const;
    void SetFile(std::u16string_view value);
    INT64 MediaStart() const { return m_rec->m_MediaStart; }
    void SetMediaStart(INT64 value) { m_rec->m_MediaStart = value; }
    INT64 MediaStop() const { return m_rec->m_MediaStop; }
    void SetMediaStop(INT64 value) { m_rec->m_MediaStop = value; }
    INT64 Length() const { return m_rec->m_Length; }
    void SetLength(INT64 value) { m_rec->m_Length = value; }
    void SetSourceFlag(int value) { m_rec->m_SourceFlag = value; }
    void SetSourceWidth(int value) { m_rec->m_SourceWidth = value; }
    void SetSourceHeight(int value) { m_rec->m_SourceHeight = value; }
    // False unlinks and frees the sound description; true makes and links one when there is none.
    void SetHasAudio(bool value);
    // Null while the clip's sound is not described.
    TVideoAudio* VideoAudio() const { return m_videoAudio.get(); }

private:
    explicit TVideoParameter(VideoParameterRec* borrowed) : TRecordHolder(borrowed) {}

    std::unique_ptr<TVideoAudio> m_videoAudio;
};

class TMedia : public TRecordHolder<MediaRec> {
public:
    // Owning: a zero-filled record of `Type` (kMediaPicture, kMediaVideo, kMediaBlank, kMediaColor,
    // kMediaGradient2, kMediaGradient3) with its parameter record, the whole source as its stretch rectangle and
    // its transition. Another type raises "Unsupported Type:<type>".
    explicit TMedia(int Type);
    // Borrowing: wraps `record` (kept and freed by the caller) with borrowing parameters for a picture or a clip;
    // filters, captions, music and frame information are not wrapped. An unknown type raises as above.
    static std::unique_ptr<TMedia> CreateOn(MediaRec* record);
    ~TMedia();

    // Takes over every field of `source` and copies of what it holds (parameters, music, filters, captions, frame
    // information); nothing for null. The item takes the source's type, and its parameter record with it.
    void Assign(const MediaRec* source);

    std::u16string File() const;
    void SetFile(std::u16string_view value);
    // ProjectTempPath followed by File.
    std::u16string TempFilePath() const;
    int Width() const { return m_rec->m_Width; }
    void SetWidth(int value) { m_rec->m_Width = value; }
    int Height() const { return m_rec->m_Height; }
    void SetHeight(int value) { m_rec->m_Height = value; }
    StretchRec* Stretch() const { return &m_rec->m_Stretch; }
    INT64 Length() const { return m_rec->m_Length; }
    void SetLength(INT64 value) { m_rec->m_Length = value; }
    int Motion() const { return m_rec->m_Motion; }
    void SetMotion(int value) { m_rec->m_Motion = value; }
    SYSTEMTIME ExifTime() const { return m_rec->m_ExifTime; }
    void SetExifTime(const SYSTEMTIME& value) { m_rec->m_ExifTime = value; }
    SYSTEMTIME ModifyTime() const { return m_rec->m_ModifyTime; }
    void SetModifyTime(const SYSTEMTIME& value) { m_rec->m_ModifyTime = value; }
    std::u16string Caption() const;
    void SetCaption(std::u16string_view value);
    // 2 marks the item for a move or a removal.
    void SetFlags(int value) { m_rec->m_Flags = value; }
    int MediaType() const { return m_rec->m_Type; }

    // A new filter at the end, the list made and linked when there is none.
    TFilter* AddFilter();
    TFilter* AddFilterCopy(const FilterRec& source);
    int FilterCount() const { return m_filters ? m_filters->Count() : 0; }
    void RemoveFilters() { Unlink(m_filters, m_rec->m_Filters); }
    void RemoveTexts() { Unlink(m_texts, m_rec->m_Texts); }
    void RemoveMusic() { Unlink(m_music, m_rec->m_Music); }
    void RemoveFrameInfo() { Unlink(m_frameInfo, m_rec->m_FrameInfo); }
    // The item's own music, made and linked; raises "The music already exists" when it has one.
    TMusic* AddMusic();
    // The frame information, made and linked when there is none.
    TFrameInfo* FrameInfo() { return &LinkNew(m_frameInfo, m_rec->m_FrameInfo); }

    // Each null when absent.
    TFilterList* Filters() const { return m_filters.get(); }
    TTextList* Texts() const { return m_texts.get(); }
    TTransition* Transition() const { return m_transition.get(); }
    TMusic* Music() const { return m_music.get(); }
    TPictureParameter* PictureParameter() const { return m_pictureParameter.get(); }
    TVideoParameter* VideoParameter() const { return m_videoParameter.get(); }

private:
    explicit TMedia(MediaRec* borrowed);
    // Gives the item the parameter record of its type, dropping one of another type.
    void MakeParameter();

    std::unique_ptr<ColorRec> m_color;
    std::unique_ptr<TPictureParameter> m_pictureParameter;
    std::unique_ptr<TVideoParameter> m_videoParameter;
    std::unique_ptr<TTransition> m_transition;
    std::unique_ptr<TFilterList> m_filters;
    std::unique_ptr<TTextList> m_texts;
    std::unique_ptr<TMusic> m_music;
    std::unique_ptr<TFrameInfo> m_frameInfo;
};
