// The music of the project model.
#include <gui/app/model/TMusic.h>

#include <gui/app/model/ModelText.h>
#include <gui/app/model/TAudio.h>

TVolEffect::TVolEffect()
{
    m_rec->m_StartVol = 10;
    m_rec->m_StopVol = 100;
}

std::unique_ptr<TVolEffect> TVolEffect::CreateOn(VolEffectRec* record)
{
    return std::unique_ptr<TVolEffect>(new TVolEffect(record));
}

void TVolEffect::Assign(const VolEffectRec* source)
{
    if (source)
        *m_rec = *source;
}

TVolEffectList::TVolEffectList() : TPlainList("No more audio effect can add.") {}

TVolEffectList::TVolEffectList(VolEffectList* record) : TPlainList(record, "No more audio effect can add.")
{
    WrapExisting(TVolEffect::CreateOn);
}

std::unique_ptr<TVolEffectList> TVolEffectList::CreateOn(VolEffectList* record)
{
    return std::unique_ptr<TVolEffectList>(new TVolEffectList(record));
}

TMusic::TMusic()
{
    m_rec->m_Volume = 100;
}

std::unique_ptr<TMusic> TMusic::CreateOn(MusicRec* record)
{
    std::unique_ptr<TMusic> music(new TMusic(record));
    // The list already in the record is wrapped, not copied, so m_volEffects edits the caller's
    // own list.
    if (record->m_Effects)
        music->m_volEffects = TVolEffectList::CreateOn(record->m_Effects);
    return music;
}

TMusic::~TMusic()
{
    // m_volEffects is freed once this body ends, before the base part, so an owned record drops
    // its pointer first. A borrowed record stays untouched, which keeps the list CreateOn found in
    // it linked for the caller.
    if (Owns())
        m_rec->m_Effects = nullptr;
}

void TMusic::Assign(const MusicRec* source)
{
    if (!source || source == m_rec)
        return;
    // Has to run before the record copy, which overwrites the m_Effects pointer that Unlink works
    // on.
    RemoveVolEffects();
    *m_rec = *source;
    // The copy carries the source's own list pointer, replaced here by a copy of that list.
    LinkCopy(m_volEffects, m_rec->m_Effects, source->m_Effects);
}

std::u16string TMusic::File() const
{
    return ReadText(m_rec->m_File);
}

void TMusic::SetFile(std::u16string_view value)
{
    StoreText(m_rec->m_File, value);
}

TVolEffect* TMusic::AddVolEffect()
{
    return LinkNew(m_volEffects, m_rec->m_Effects).Add();
}

void TMusic::RemoveVolEffects()
{
    Unlink(m_volEffects, m_rec->m_Effects);
}

TMusicList::TMusicList(MusicList* record) : TPlainList(record, "No more Music can add.")
{
    WrapExisting(TMusic::CreateOn);
}

std::unique_ptr<TMusicList> TMusicList::CreateOn(MusicList* record)
{
    return std::unique_ptr<TMusicList>(new TMusicList(record));
}

TMusic* TMusicList::Insert(int i)
{
    CheckRoom();
    // An index equal to Count() is allowed and appends.
    if (i < 0 || i > Count())
        RaiseOutOfRange();
    return Place(i, std::make_unique<TMusic>());
}

void PackMusic(TTrack* Track)
{
    if (!Track)
        return;
    // Items at 5 to 8 s and 20 to 22 s end up at 0 to 3 s and 3 to 5 s. The duration is taken
    // before SetTimeStart changes the value it is computed from. Volume effects need no change, as
    // they are timed from the item's start.
    INT64 start = 0;
    for (int i = 0; i < Track->MusicCount(); ++i) {
        TMusic* music = Track->Musics(i);
        const INT64 duration = music->TimeStop() - music->TimeStart();
        music->SetTimeStart(start);
        music->SetTimeStop(start + duration);
        start = music->TimeStop();
    }
}
