// The picture side of an album or menu in the project model: its media items, backgrounds and frame pictures.
#pragma once

#include <gui/app/model/TMediaList.h>

#include <memory>
#include <string>

class TGround {
public:
    // A zero-filled record with stretch mode 2 (fill).
    TGround();
    TGround(const TGround&) = delete;
    TGround& operator=(const TGround&) = delete;

    // Copies the whole record; nothing for null.
    void Assign(const GroundRec* source);
    std::u16string File() const;
    ColorRec* Color() { return &m_rec.m_Color; }
    StretchRec* Stretch() { return &m_rec.m_Stretch; }
    int GroundType() const { return m_rec.m_Type; }
    void SetGroundType(int value) { m_rec.m_Type = value; }
    void SetWidth(int value) { m_rec.m_Width = value; }
    void SetHeight(int value) { m_rec.m_Height = value; }
    void SetStart(INT64 value) { m_rec.m_Start = value; }
    GroundRec* Rec() { return &m_rec; }

private:
    GroundRec m_rec{};
};

class TGroundList : public TPlainList<TGround, GroundRec, 32> {
public:
    TGroundList() : TPlainList("No more Ground can add.") {}
};

class TVideoFrame {
public:
    // A zero-filled record with its frame information made and linked.
    TVideoFrame();
    TVideoFrame(const TVideoFrame&) = delete;
    TVideoFrame& operator=(const TVideoFrame&) = delete;

    // Takes over every field of `source` and a copy of its frame information; nothing for null.
    void Assign(const FrameRec* source);
    // The frame information, made and linked when there is none.
    TFrameInfo* FrameInfo() { return &LinkNew(m_frameInfo, m_rec.m_FrameInfo); }
    void RemoveFrameInfo() { Unlink(m_frameInfo, m_rec.m_FrameInfo); }
    FrameRec* Rec() { return &m_rec; }

private:
    FrameRec m_rec{};
    std::unique_ptr<TFrameInfo> m_frameInfo;
};

class TFrameList : public TPlainList<TVideoFrame, FrameRec, 16> {
public:
    TFrameList() : TPlainList("No more Video Frame can add.") {}
};

class TVideo {
public:
    // Wraps `record` (inside an MpegRec the caller keeps) and its inline media list.
    static std::unique_ptr<TVideo> CreateOn(VideoRec* record);
    TVideo(const TVideo&) = delete;
    TVideo& operator=(const TVideo&) = delete;
    ~TVideo();

    // Takes over the totals and copies of the backgrounds, media items and frames of `source`; nothing for null.
    void Assign(const VideoRec* source);
    // Frees the backgrounds and frames and empties the media list.
    void ClearAll();

    // A new background at the end, the list made and linked when there is none.
    TGround* AddGround();
    // A new frame picture at the end, the list made and linked when there is none.
    TVideoFrame* AddFrame();
    TMedia* Medias(int i) const { return m_medias->Items(i); }
    int MediaCount() const { return m_medias->Count(); }
    // The media list's ComputeTimes, stored as the video's TotalTime and returned.
    INT64 ComputeTotalTime();

    TMediaList* Medias() const { return m_medias.get(); }
    // Null when there are none.
    TGroundList* Grounds() const { return m_grounds.get(); }
    TFrameList* Frames() const { return m_frames.get(); }
    VideoRec* Rec() const { return m_rec; }

private:
    explicit TVideo(VideoRec* record);

    VideoRec* m_rec;
    std::unique_ptr<TGroundList> m_grounds;
    std::unique_ptr<TMediaList> m_medias;
    std::unique_ptr<TFrameList> m_frames;
};
