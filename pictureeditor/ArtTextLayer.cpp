/*
 * Draws a text block in a named style; taking a new style name from a record redraws at once,
 * fitted to the layer's four corners.
 */
#include <pictureeditor/ArtTextLayer.h>

#include <pictureeditor/TextRenderer.h>

#include <algorithm>

ArtTextLayer::ArtTextLayer() : TextLayer(PELayerArtText) {}

void ArtTextLayer::SetStyleFromRecord(const PictureTextRec& record)
{
    static_assert(std::size(ArtStyleRec{}.Name) == std::size(PictureTextRec{}.m_Id));
    const WCHAR* end = std::find(std::begin(record.m_Id), std::end(record.m_Id), WCHAR(0));
    std::fill(std::begin(m_style.Name), std::end(m_style.Name), WCHAR(0));
    // Stops one short of the Name array, so a full-length Id still ends in a zero from the fill.
    std::copy(record.m_Id, std::min(end, record.m_Id + std::size(m_style.Name) - 1), m_style.Name);
    Render();
}

void ArtTextLayer::Render()
{
    const std::array<int32_t, 8> quad = RelativeQuad();
    const ArtTextBlock block{m_block, m_style};
    TextRenderer().SetArtTextQuad(quad.data());
    TextRenderer().DrawArtTextImage(m_picture.get(), &block);
}
