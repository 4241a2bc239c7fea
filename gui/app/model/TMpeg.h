// The body of an album or menu in the project model: its pictures (TVideo), its sound (TAudio) and its
// captions.
#pragma once

#include <gui/app/model/TAudio.h>
#include <gui/app/model/TVideo.h>

#include <memory>

class TMpeg {
public:
    // Wraps `record` (inside a SlideRec or MenuRec the caller keeps) and the VideoRec inside it.
    static std::unique_ptr<TMpeg> CreateOn(MpegRec* record);
    TMpeg(const TMpeg&) = delete;
    TMpeg& operator=(const TMpeg&) = delete;
    ~TMpeg();

    // Takes over the kind and copies of the pictures, sound and captions of `source`; nothing for null.
    void Assign(const MpegRec* source);
    // Empties the pictures and frees the sound and the captions.
    void Clear();

    // A new track, the audio part made and linked when there is none.
    TTrack* AddTrack();
    TTrack* Tracks(int i) const { return m_audio ? m_audio->Tracks(i) : nullptr; }
    int TrackCount() const { return m_audio ? m_audio->TrackCount() : 0; }
    TMedia* AddMedia(int Type) { return m_video->Medias()->Add(Type); }
    TMedia* Medias(int i) const { return m_video->Medias(i); }

    TVideo* Video() const { return m_video.get(); }
    // Each null when absent.
    TAudio* Audio() const { return m_audio.get(); }
    TTextList* Texts() const { return m_texts.get(); }
    MpegRec* Rec() const { return m_rec; }

private:
    explicit TMpeg(MpegRec* record);

    MpegRec* m_rec;
    std::unique_ptr<TVideo> m_video;
    std::unique_ptr<TAudio> m_audio;
    std::unique_ptr<TTextList> m_texts;
};
