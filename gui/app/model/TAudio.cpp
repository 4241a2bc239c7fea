// The sound of an album or menu in the project model.
#include <gui/app/model/TAudio.h>

TTrack::TTrack() : m_musics(TMusicList::CreateOn(&m_rec.m_Music))
{
    m_rec.m_Volume = 100;
}

void TTrack::Assign(const TrackRec* source)
{
    // Assigning from the object's own record stops here, because the Clear below would empty the
    // source before it could be copied.
    if (!source || source == &m_rec)
        return;
    m_musics->Clear();
    m_rec.m_Volume = source->m_Volume;
    m_rec.m_Length = source->m_Length;
    m_musics->Assign(&source->m_Music);
    LinkCopy(m_volEffects, m_rec.m_Effects, source->m_Effects);
}

TMusic* TTrack::InsertMusic(int i)
{
    // With three items, 1 stays 1, but 3 and -1 both become 0, so an index past the end inserts at
    // the front.
    return m_musics->Insert(i >= 0 && i < MusicCount() ? i : 0);
}

std::unique_ptr<TTrackList> TTrackList::CreateOn(TrackList* record)
{
    if (record->m_Count != 0)
        throw Exception(u"Music Track count should be zero..");
    return std::unique_ptr<TTrackList>(new TTrackList(record));
}

// The record is declared before the list, so it is already zeroed when CreateOn checks its count.
TAudio::TAudio() : m_tracks(TTrackList::CreateOn(&m_rec.m_Tracks))
{
    m_rec.m_Volume = 100;
}

void TAudio::Assign(const AudioRec* source)
{
    if (!source || source == &m_rec)
        return;
    m_tracks->Clear();
    m_rec.m_Volume = source->m_Volume;
    m_rec.m_Length = source->m_Length;
    m_tracks->Assign(&source->m_Tracks);
    LinkCopy(m_volEffects, m_rec.m_Effects, source->m_Effects);
}
