// An album (the user's slideshow) of the project model: its name, output, thumbnail, audio options and body,
// with the media operations of its body at hand.
#pragma once

#include <gui/app/model/TMpeg.h>
#include <gui/app/model/TSetting.h>

#include <memory>
#include <string>

class TSlide {
public:
    // A zero-filled record whose body is an album's (Kind 0).
    TSlide();
    TSlide(const TSlide&) = delete;
    TSlide& operator=(const TSlide&) = delete;

    // Takes over the audio options, name, output and thumbnail and a copy of the body of `source`; nothing for
    // null.
    void Assign(const SlideRec* source);

    std::u16string Name() const;
    // At most 63 units are kept.
    void SetName(std::u16string_view value);
    // A file name in the project's temporary folder.
    void SetThumbnail(std::u16string_view value);
    // ProjectTempPath followed by the thumbnail's name; empty when there is none.
    std::u16string ThumbnailPath() const;

    // The media operations of the body's media list (see TMediaList).
    TMedia* AddMedia(int Type) { return MediaList()->Add(Type); }
    TMedia* InsertMedia(int Pos, int Type) { return MediaList()->Insert(Pos, Type); }
    void DeleteMedia(int i) { MediaList()->Delete(i); }
    void DeleteMarkedMedia() { MediaList()->DeleteMarked(); }
    void ClearMedia() { MediaList()->Clear(); }
    void MoveMarkedMedia(int Pos) { MediaList()->MoveMarked(Pos); }
    void SortMedia(int Key, bool Descending) { MediaList()->Sort(Key, Descending); }
    void ClearMarks() { MediaList()->ClearMarks(); }
    TMedia* Medias(int i) const { return MediaList()->Items(i); }
    int MediaCount() const { return MediaList()->Count(); }
    TMediaList* MediaList() const { return Video()->Medias(); }
    TVideo* Video() const { return m_mpeg->Video(); }

    TOption* Option() { return &m_option; }
    TMpeg* Mpeg() const { return m_mpeg.get(); }
    SlideRec* Rec() { return &m_rec; }

private:
    SlideRec m_rec{};
    TOption m_option;
    std::unique_ptr<TMpeg> m_mpeg;
};
