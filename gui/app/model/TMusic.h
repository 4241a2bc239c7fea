// The music of the project model: a music item with its volume effects, and the lists that hold them.
//
// Times are 100-nanosecond counts. A music item's effects are timed from the item's start on the album.
#pragma once

#include <gui/app/model/TModelList.h>

#include <memory>
#include <string>

class TVolEffect : public TRecordHolder<VolEffectRec> {
public:
    // Owning: a zero-filled record with StartVol 10 and StopVol 100.
    TVolEffect();
    // Borrowing: wraps `record`, which the caller keeps alive and frees.
    static std::unique_ptr<TVolEffect> CreateOn(VolEffectRec* record);

    // Copies the whole record; nothing for null.
    void Assign(const VolEffectRec* source);

    INT64 Start() const { return m_rec->m_Start; }
    void SetStart(INT64 value) { m_rec->m_Start = value; }
    INT64 Stop() const { return m_rec->m_Stop; }
    void SetStop(INT64 value) { m_rec->m_Stop = value; }
    void SetStartVol(int value) { m_rec->m_StartVol = value; }
    void SetStopVol(int value) { m_rec->m_StopVol = value; }

private:
    explicit TVolEffect(VolEffectRec* borrowed) : TRecordHolder(borrowed) {}
};

class TVolEffectList : public TPlainList<TVolEffect, VolEffectRec, 8> {
public:
    // Over a zero-filled list record of its own.
    TVolEffectList();
    // Over `record` (kept and freed by the caller), each item already in it wrapped by a borrowing TVolEffect.
    static std::unique_ptr<TVolEffectList> CreateOn(VolEffectList* record);

private:
    explicit TVolEffectList(VolEffectList* record);
};

class TMusic : public TRecordHolder<MusicRec> {
public:
    // Owning: a zero-filled record with Volume 100.
    TMusic();
    // Borrowing: wraps `record`; a volume-effect list in it is wrapped by a borrowing list.
    static std::unique_ptr<TMusic> CreateOn(MusicRec* record);
    ~TMusic();

    // Takes over every field of `source` and a copy of its volume effects; nothing for null.
    void Assign(const MusicRec* source);

    std::u16string File() const;
    void SetFile(std::u16string_view value);
    INT64 Length() const { return m_rec->m_Length; }
    void SetLength(INT64 value) { m_rec->m_Length = value; }
    INT64 TimeStart() const { return m_rec->m_TimeStart; }
    void SetTimeStart(INT64 value) { m_rec->m_TimeStart = value; }
    INT64 TimeStop() const { return m_rec->m_TimeStop; }
    void SetTimeStop(INT64 value) { m_rec->m_TimeStop = value; }
    INT64 MediaStart() const { return m_rec->m_MediaTimeStart; }
    void SetMediaStart(INT64 value) { m_rec->m_MediaTimeStart = value; }
    void SetVolume(int value) { m_rec->m_Volume = value; }

    // A new effect at the end, the list made and linked into the record when there is none.
    TVolEffect* AddVolEffect();
    // The effect list, null when there is none; its item i, null outside it.
    TVolEffectList* VolEffects() const { return m_volEffects.get(); }
    TVolEffect* VolEffects(int i) const { return m_volEffects ? m_volEffects->Items(i) : nullptr; }
    // Unlinks and frees the effect list.
    void RemoveVolEffects();

private:
    explicit TMusic(MusicRec* borrowed) : TRecordHolder(borrowed) {}

    std::unique_ptr<TVolEffectList> m_volEffects;
};

class TMusicList : public TPlainList<TMusic, MusicRec, 128> {
public:
    // Over `record` (a track's inline list), each item already in it wrapped by a borrowing TMusic.
    static std::unique_ptr<TMusicList> CreateOn(MusicList* record);

    // Frees item i and closes the gap; nothing outside the list.
    void Delete(int i) { Remove(i); }
    // A new item in slot i, the later ones moving up; 0 <= i <= Count(), else "Out of range!".
    TMusic* Insert(int i);
    // Moves item `from` to `to`, the ones between shifting by one; "Out of range!" for an index outside.
    void Move(int from, int to) { MoveEntry(from, to); }

private:
    explicit TMusicList(MusicList* record);
};

class TTrack;
// Lines the track's items up from time 0 without gaps, each keeping its duration, in list order.
void PackMusic(TTrack* Track);
