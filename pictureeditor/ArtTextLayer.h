// An art text: a text layer drawn in a named style.
#pragma once

#include <pictureeditor/TextLayer.h>

class ArtTextLayer : public TextLayer {
public:
    ArtTextLayer();

    // Takes the style name from the record's Id (read up to the field's end) and renders again.
    void SetStyleFromRecord(const PictureTextRec& record);
    const ArtStyleRec& Style() const { return m_style; }
    void Render() override;

private:
    ArtStyleRec m_style{};
};
