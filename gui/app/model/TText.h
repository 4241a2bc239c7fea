// A timed caption of an album or a media item in the project model, and the list that holds them.
#pragma once

#include <gui/app/model/TModelList.h>

class TText {
public:
    // A zero-filled record whose rectangle is the whole frame and whose font colours are opaque black.
    TText();
    TText(const TText&) = delete;
    TText& operator=(const TText&) = delete;

    // Copies the whole record; nothing for null.
    void Assign(const TextRec* source);
    TextRec* Rec() { return &m_rec; }

private:
    TextRec m_rec{};
};

class TTextList : public TPlainList<TText, TextRec, 1024> {
public:
    // Over a zero-filled list record of its own.
    TTextList() : TPlainList("No more text can add.") {}
};
