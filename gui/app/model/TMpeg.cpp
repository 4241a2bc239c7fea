// The body of an album or menu in the project model.
#include <gui/app/model/TMpeg.h>

TMpeg::TMpeg(MpegRec* record) : m_rec(record), m_video(TVideo::CreateOn(&record->m_Video)) {}

std::unique_ptr<TMpeg> TMpeg::CreateOn(MpegRec* record)
{
    return std::unique_ptr<TMpeg>(new TMpeg(record));
}

TMpeg::~TMpeg()
{
    // The record outlives this object inside its album or menu record.
    if (m_audio)
        m_rec->m_Audio = nullptr;
    if (m_texts)
        m_rec->m_Texts = nullptr;
}

void TMpeg::Assign(const MpegRec* source)
{
    if (!source || source == m_rec)
        return;
    Clear();
    m_rec->m_Kind = source->m_Kind;
    m_video->Assign(&source->m_Video);
    LinkCopy(m_audio, m_rec->m_Audio, source->m_Audio);
    LinkCopy(m_texts, m_rec->m_Texts, source->m_Texts);
}

void TMpeg::Clear()
{
    m_video->ClearAll();
    Unlink(m_audio, m_rec->m_Audio);
    Unlink(m_texts, m_rec->m_Texts);
}

TTrack* TMpeg::AddTrack()
{
    return LinkNew(m_audio, m_rec->m_Audio).AddTrack();
}
