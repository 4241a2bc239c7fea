// Frame picture, mask and layers of a media item or an album frame in the project model: the caption layers and
// clip-art layers, with the lists that hold them.
#pragma once

#include <gui/app/model/TModelList.h>

#include <memory>
#include <string>

class TPictureText {
public:
    // A zero-filled record whose font colour is opaque black.
    TPictureText();
    TPictureText(const TPictureText&) = delete;
    TPictureText& operator=(const TPictureText&) = delete;

    // Copies the whole record; nothing for null.
    void Assign(const PictureTextRec* source);

    std::u16string Caption() const;
    // Also stores the caption's length; at most 511 units are kept.
    void SetCaption(std::u16string_view value);
    RectRec* Rect() { return &m_rec.m_Rect; }
    RectRec* RectEx() { return &m_rec.m_RectEx; }
    int TextType() const { return m_rec.m_TextType; }
    PictureTextRec* Rec() { return &m_rec; }

private:
    PictureTextRec m_rec{};
};

class TPictureTextList : public TPlainList<TPictureText, PictureTextRec, 64> {
public:
    TPictureTextList() : TPlainList("No more picture text can add.") {}
    // Frees item i and closes the gap; nothing outside the list.
    void Delete(int i) { Remove(i); }
};

class TClipArt {
public:
    TClipArt() = default;
    TClipArt(const TClipArt&) = delete;
    TClipArt& operator=(const TClipArt&) = delete;

    // Copies the whole record; nothing for null.
    void Assign(const ClipArtRec* source);
    void SetImage(std::u16string_view value);
    void SetAlpha(int value) { m_rec.m_Alpha = value; }
    ClipArtRec* Rec() { return &m_rec; }

private:
    ClipArtRec m_rec{};
};

class TClipList : public TPlainList<TClipArt, ClipArtRec, 64> {
public:
    TClipList() : TPlainList("No more clip can add.") {}
};

class TFrameInfo {
public:
    // A zero-filled record without layer lists.
    TFrameInfo() = default;
    TFrameInfo(const TFrameInfo&) = delete;
    TFrameInfo& operator=(const TFrameInfo&) = delete;

    // Takes over every field of `source` and a copy of its layers; nothing for null.
    void Assign(const FrameInfoRec* source);

    std::u16string MaskPath() const;
    std::u16string FramePath() const;
    // A new caption layer, the list made and linked into the record when there is none.
    TPictureText* AddPictureText();
    int PictureTextCount() const { return m_pictureTexts ? m_pictureTexts->Count() : 0; }
    TPictureTextList* PictureTexts() const { return m_pictureTexts.get(); }
    TPictureText* PictureTexts(int i) const { return m_pictureTexts ? m_pictureTexts->Items(i) : nullptr; }
    // A new clip-art layer, the list made and linked into the record when there is none.
    TClipArt* AddClipArt();
    TClipList* ClipArts() const { return m_clipArts.get(); }
    FrameInfoRec* Rec() { return &m_rec; }

private:
    FrameInfoRec m_rec{};
    std::unique_ptr<TPictureTextList> m_pictureTexts;
    std::unique_ptr<TClipList> m_clipArts;
};
