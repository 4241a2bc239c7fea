// Writing a document back into the host's record, and its exports.
#include <pictureeditor/CDocumentData.h>

#include <pictureeditor/ArtTextLayer.h>
#include <pictureeditor/ImageLayer.h>
#include <pictureeditor/Rotation.h>
#include <pictureeditor/Trace.h>

#include <algorithm>

namespace {

// The document's crop as the unrotated picture sees it.
CropRect UnrotateCrop(const CropRect& crop, int rotation)
{
    // The inverse of RotateCrop. For 90, a document crop of x 0.4, y 0.1, width 0.4, height 0.3
    // comes back as x 0.1, y 1 - 0.4 - 0.4 = 0.2, width 0.3, height 0.4.
    switch (rotation) {
    case 90:
        return CropRect{crop.y, 1 - crop.x - crop.width, crop.height, crop.width};
    case 180:
        return CropRect{1 - crop.x - crop.width, 1 - crop.y - crop.height, crop.width, crop.height};
    case 270:
        return CropRect{1 - crop.y - crop.height, crop.x, crop.height, crop.width};
    default:
        return crop;
    }
}

// Size is deduced from the array, so the copy can't outgrow it: a path of 10 characters in an
// array of 8 keeps 7 and a terminator. The rest is zeroed, which leaves no tail of a longer
// earlier path.
template<std::size_t Size>
void CopyPath(WCHAR (&target)[Size], const std::u16string& path)
{
    const std::size_t length = std::min(path.size(), Size - 1);
    std::copy_n(path.begin(), length, target);
    std::fill(target + length, target + Size, WCHAR(0));
}

// How many entries the host's list can take: the items it holds, at most its capacity.
template<typename List>
UINT Room(const List* list)
{
    if (!list)
        return 0;
    UINT room = 0;
    // Stops at the first null entry, so every index below the result can be dereferenced by the
    // writer. A count of 5 with a null third item gives 2.
    while (room < std::min<UINT>(list->m_Count, List::kCapacity) && list->m_Items[room])
        ++room;
    return room;
}

} // namespace

// Stores the layer's corners as fractions of the unrotated picture, in the layout
// CornersFromRecord reads, so they don't depend on the document's rotation or on a shrunk source.
void CDocumentData::CornersToRecord(const BaseLayer& layer, RectRec& rect, RectRec& rect_ex) const
{
    const int rotation = Rotation();
    const SIZE unrotated = UnrotatedSize(rotation, m_sourceWidth, m_sourceHeight);
    const auto fraction = [&](int corner, float& x, float& y) {
        const POINT point =
            DocumentToUnrotated(layer.Corners()[std::size_t(corner)], rotation, m_sourceWidth, m_sourceHeight);
        // A side of 0 is divided as 1, which keeps infinity and NaN out of the record.
        x = float(point.x) / float(std::max<LONG>(unrotated.cx, 1));
        y = float(point.y) / float(std::max<LONG>(unrotated.cy, 1));
    };
    fraction(0, rect.m_X, rect.m_Y);
    fraction(1, rect.m_Width, rect.m_Height);
    // Corner 3 goes into the m_X and m_Y pair and corner 2 into the m_Width and m_Height pair;
    // swapping them would cross the layer's edges on the next load.
    fraction(3, rect_ex.m_X, rect_ex.m_Y);
    fraction(2, rect_ex.m_Width, rect_ex.m_Height);
}

// Writes into the host's own record and lists and returns that same record; nothing is allocated
// here. The lists' counts are read first as room and replaced at the end by the number of entries
// written.
MediaRec* CDocumentData::GetDocumentData()
{
    // Without a picture there is nothing of the document's own: the item keeps what it had.
    if (!Loaded())
        return m_media;
    if (m_frameInfo) {
        CopyPath(m_frameInfo->m_MaskPath, m_maskPath);
        CopyPath(m_frameInfo->m_FramePath, m_framePath);
    }
    // Only a picture's parameter is a PictureParameterRec; for the colour types the same pointer
    // holds a ColorRec, so the cast depends on this test.
    if (m_media->m_Type == kMediaPicture && m_media->m_Parameter) {
        const CropRect crop = UnrotateCrop(m_crop, Rotation());
        RectRec& cut = static_cast<PictureParameterRec*>(m_media->m_Parameter)->m_Cut;
        cut = RectRec{crop.x, crop.y, crop.width, crop.height};
    }
    // The record gets the cropped size, cut to whole pixels: a source height of 1001 with a crop
    // height of 0.5 gives 500.
    m_media->m_Height = int(float(m_sourceHeight) * m_crop.height);
    m_media->m_Width = int(float(m_sourceWidth) * m_crop.width);
    if (!m_frameInfo)
        return m_media;

    // Only as many entries as the host's lists hold are written.
    const UINT clip_room = Room(m_frameInfo->m_Clips);
    const UINT text_room = Room(m_frameInfo->m_Texts);
    UINT clips = 0;
    UINT texts = 0;
    for (const auto& layer : m_layers) {
        if (layer->Kind() == PELayerClipArt) {
            // Goes on to the next layer instead of leaving the loop, because the other list may
            // still have room.
            if (clips == clip_room)
                continue;
            const auto& image = static_cast<const ImageLayer&>(*layer);
            ClipArtRec& record = *m_frameInfo->m_Clips->m_Items[clips++];
            record = ClipArtRec{};
            CopyPath(record.m_Image, std::u16string(image.Path()));
            record.m_Alpha = image.GetOpacity();
            CornersToRecord(image, record.m_Rect, record.m_RectEx);
            continue;
        }
        if (texts == text_room)
            continue;
        const auto& text = static_cast<const TextLayer&>(*layer);
        PictureTextRec& record = *m_frameInfo->m_Texts->m_Items[texts++];
        // The whole record is replaced first; the corners, colour, type and style name that follow
        // are written over it and would be lost in the other order.
        record = text.Record();
        CornersToRecord(text, record.m_Rect, record.m_RectEx);
        // Opacity travels in the top byte of the colour and the low 24 bits stay: opacity 100 with
        // colour 0x00FF8000 gives 0x64FF8000.
        record.m_Font.m_Color = (record.m_Font.m_Color & 0x00FFFFFFu) | uint32_t(text.GetOpacity()) << 24;
        record.m_TextType = text.Kind();
        if (text.Kind() == PELayerArtText) {
            const ArtStyleRec& style = static_cast<const ArtTextLayer&>(text).Style();
            std::copy(std::begin(style.Name), std::end(style.Name), record.m_Id);
        }
    }
    // The new count tells the host how many entries are current; items beyond it keep their old
    // contents.
    if (m_frameInfo->m_Clips)
        m_frameInfo->m_Clips->m_Count = clips;
    if (m_frameInfo->m_Texts)
        m_frameInfo->m_Texts->m_Count = texts;
    return m_media;
}

// The media type picks the format: JPEG for a picture, PNG for a video frame and the canvas types.
// Pictures and canvases save the composed display as it stands, so Compose must have run after the
// last change.
bool CDocumentData::ExportPictureFile(const WCHAR* path)
{
    PETrace("CDocumentData ExportPictureFile start\n");
    const int type = m_media ? m_media->m_Type : -1;
    bool written = true;
    if (!path) {
        written = false;
    } else if (type == kMediaPicture) {
        written = DISaveEx(m_display.get(), path, u"image/jpeg");
    } else if (type == kMediaVideo) {
        // A video frame's picture keeps its transparency, so it is composed afresh rather than over the base.
        const Picture fresh = NewPicture();
        written = DISetContent(fresh.get(), m_documentWidth, m_documentHeight, 32);
        DIAlphaBlendEx(fresh.get(), m_base.get(), 0, 0, -1, -1, 0, 0, 100, 100);
        // Layer boxes are in source pixels while this canvas starts at the crop, so the offset is
        // taken off: a box at 120 with an offset of 100 is drawn at 20.
        for (const auto& layer : m_layers)
            DIAlphaBlendEx(fresh.get(), layer->GetPicture(), layer->Box().left - CropOffset().x,
                           layer->Box().top - CropOffset().y, -1, -1, 0, 0, std::clamp(layer->GetOpacity(), 0, 100),
                           100);
        written = written && DISaveEx(fresh.get(), path, u"image/png");
    } else if (type >= kMediaBlank && type <= kMediaGradient3) {
        written = DISaveEx(m_display.get(), path, u"image/png");
    }
    if (written)
        PETrace("CDocumentData ExportPictureFile succeed\n");
    return written;
}
