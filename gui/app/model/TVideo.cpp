// The picture side of an album or menu in the project model.
#include <gui/app/model/TVideo.h>

#include <gui/app/model/ModelText.h>

TGround::TGround()
{
    m_rec.m_Stretch.m_Mode = 2;
}

void TGround::Assign(const GroundRec* source)
{
    if (source)
        m_rec = *source;
}

std::u16string TGround::File() const
{
    return ReadText(m_rec.m_File);
}

TVideoFrame::TVideoFrame()
{
    LinkNew(m_frameInfo, m_rec.m_FrameInfo);
}

void TVideoFrame::Assign(const FrameRec* source)
{
    if (!source || source == &m_rec)
        return;
    Unlink(m_frameInfo, m_rec.m_FrameInfo);
    m_rec = *source;
    // The copy carries the source's own pointer, replaced here by a copy of its frame information.
    LinkCopy(m_frameInfo, m_rec.m_FrameInfo, source->m_FrameInfo);
}

TVideo::TVideo(VideoRec* record) : m_rec(record), m_medias(TMediaList::CreateOn(&record->m_Media)) {}

std::unique_ptr<TVideo> TVideo::CreateOn(VideoRec* record)
{
    return std::unique_ptr<TVideo>(new TVideo(record));
}

TVideo::~TVideo()
{
    // The record outlives this object inside its MpegRec: it must not keep pointers to the lists freed here.
    if (m_grounds)
        m_rec->m_Grounds = nullptr;
    if (m_frames)
        m_rec->m_Frames = nullptr;
}

void TVideo::Assign(const VideoRec* source)
{
    if (!source || source == m_rec)
        return;
    ClearAll();
    m_rec->m_TotalFrame = source->m_TotalFrame;
    m_rec->m_TotalTime = source->m_TotalTime;
    LinkCopy(m_grounds, m_rec->m_Grounds, source->m_Grounds);
    if (source->m_Media.m_Count > 0)
        m_medias->Assign(&source->m_Media);
    LinkCopy(m_frames, m_rec->m_Frames, source->m_Frames);
}

void TVideo::ClearAll()
{
    Unlink(m_grounds, m_rec->m_Grounds);
    Unlink(m_frames, m_rec->m_Frames);
    m_medias->Clear();
}

TGround* TVideo::AddGround()
{
    return LinkNew(m_grounds, m_rec->m_Grounds).Add();
}

TVideoFrame* TVideo::AddFrame()
{
    return LinkNew(m_frames, m_rec->m_Frames).Add();
}

INT64 TVideo::ComputeTotalTime()
{
    m_rec->m_TotalTime = m_medias->ComputeTimes();
    return m_rec->m_TotalTime;
}
