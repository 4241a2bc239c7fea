// A text layer: free text (kind 1) or a caption whose text the host fills (kinds 5 to 8).
#pragma once

#include <pictureeditor/BaseLayer.h>
#include <pictureeditor/LayerRecords.h>

class TextLayer : public BaseLayer {
public:
    explicit TextLayer(int kind);

    // Takes the record. With `remeasure` the layer becomes an unrotated rectangle of the text's measured size
    // at its bounding box's top-left and is rendered; without, only the block and opacity change.
    void ApplyRecord(const PictureTextRec& record, bool remeasure);
    // The record the layer gives back: the block's fields, every other field zero.
    PictureTextRec Record() const { return RecordFromBlock(m_block); }
    const TextDrawRec& Block() const { return m_block; }
    void Render() override;

protected:
    TextDrawRec m_block{};
};

// The text's size in pixels as GDI+ measures it (an em of size x 96 / 72 pixels, an empty layout rectangle),
// widened to whole pixels: (int)(width + 1) x (int)(height + 1).
SIZE MeasureText(const TextDrawRec& block);
