// The sound of an album or menu in the project model: the audio part with its tracks, each track with its music
// items. Both hold their records inside themselves.
#pragma once

#include <gui/app/model/TMusic.h>

#include <memory>

class TTrack {
public:
    // A zero-filled record with Volume 100 and an empty music list.
    TTrack();
    TTrack(const TTrack&) = delete;
    TTrack& operator=(const TTrack&) = delete;

    // Takes over the volume, length, a copy of every music item and of the volume effects; nothing for null.
    void Assign(const TrackRec* source);

    TMusic* AddMusic() { return m_musics->Add(); }
    // A new music item in slot i when 0 <= i < MusicCount(), else in slot 0.
    TMusic* InsertMusic(int i);
    void DeleteMusic(int i) { m_musics->Delete(i); }
    void MoveMusic(int from, int to) { m_musics->Move(from, to); }
    TMusicList* Musics() const { return m_musics.get(); }
    TMusic* Musics(int i) const { return m_musics->Items(i); }
    int MusicCount() const { return m_musics->Count(); }
    // Null when the track has no volume effects.
    TVolEffectList* VolEffects() const { return m_volEffects.get(); }
    TrackRec* Rec() { return &m_rec; }

private:
    TrackRec m_rec{};
    std::unique_ptr<TMusicList> m_musics;
    std::unique_ptr<TVolEffectList> m_volEffects;
};

class TTrackList : public TPlainList<TTrack, TrackRec, 8> {
public:
    // Over `record` (an audio part's inline list), which must be empty: else raises
    // "Music Track count should be zero..".
    static std::unique_ptr<TTrackList> CreateOn(TrackList* record);

private:
    explicit TTrackList(TrackList* record) : TPlainList(record, "No more audio track can add.") {}
};

class TAudio {
public:
    // A zero-filled record with Volume 100 and no tracks.
    TAudio();
    TAudio(const TAudio&) = delete;
    TAudio& operator=(const TAudio&) = delete;

    // Takes over the volume, length, a copy of every track and of the volume effects; nothing for null.
    void Assign(const AudioRec* source);

    TTrack* AddTrack() { return m_tracks->Add(); }
    TTrackList* Tracks() const { return m_tracks.get(); }
    TTrack* Tracks(int i) const { return m_tracks->Items(i); }
    int TrackCount() const { return m_tracks->Count(); }
    // Null when the audio part has no volume effects.
    TVolEffectList* VolEffects() const { return m_volEffects.get(); }
    AudioRec* Rec() { return &m_rec; }

private:
    AudioRec m_rec{};
    std::unique_ptr<TTrackList> m_tracks;
    std::unique_ptr<TVolEffectList> m_volEffects;
};
