// A clip-art picture layer.
#pragma once

#include <pictureeditor/BaseLayer.h>

#include <engine/records/ProjectRecords.h>

class ImageLayer : public BaseLayer {
public:
    ImageLayer();

    // Takes the record's path and opacity, loads the picture and places it unrotated at `position` at its own
    // size. A picture that cannot be loaded leaves a layer of size 0 (traced).
    void Load(const ClipArtRec& record, POINT position);
    void Render() override;

    // The picture's path, kept whole (the record's 260 characters).
    const WCHAR* Path() const { return m_path; }

private:
    Picture m_source;
    WCHAR m_path[260] = {};
};
