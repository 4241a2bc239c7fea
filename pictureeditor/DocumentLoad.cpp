// Loading a document from the host's media record.
#include <pictureeditor/CDocumentData.h>

#include <pictureeditor/ImageLayer.h>
#include <pictureeditor/Rotation.h>
#include <pictureeditor/TextLayer.h>
#include <pictureeditor/Trace.h>

#include <engine/Pictrelle.h>
#include <platform/win32/Files.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A canvas side a record may ask for.
constexpr int kMaxCanvasSide = 16384;

// NaN and infinity give the fallback, because clamp would let a NaN through; other values are
// pulled into 0 to 1, so 1.5 becomes 1.
float Fraction(float value, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
}

// A record's crop made safe: inside the picture, with a size.
CropRect CropFromRecord(const RectRec& cut)
{
    CropRect crop{Fraction(cut.m_X, 0), Fraction(cut.m_Y, 0), Fraction(cut.m_Width, 1), Fraction(cut.m_Height, 1)};
    // An origin at the far edge would leave no width at all, so it goes back to 0; after this 1 -
    // crop.x is above 0.
    if (crop.x >= 1)
        crop.x = 0;
    if (crop.y >= 1)
        crop.y = 0;
    // A zero size means the full side, so a record whose cut is all zeros yields the whole picture
    // instead of an empty crop.
    if (crop.width <= 0)
        crop.width = 1;
    if (crop.height <= 0)
        crop.height = 1;
    // Runs after the origin and size are settled: x 0.75 with width 0.5 is cut to 0.25, so the
    // crop ends at the picture's edge.
    crop.width = std::min(crop.width, 1 - crop.x);
    crop.height = std::min(crop.height, 1 - crop.y);
    return crop;
}

// The unrotated picture's crop as the rotated document sees it.
CropRect RotateCrop(const CropRect& crop, int rotation)
{
    float x = crop.x;
    float y = crop.y;
    float width = crop.width;
    float height = crop.height;
    // A quarter turn swaps the sides and measures one origin from the opposite edge. For x 0.1, y
    // 0.2, width 0.3, height 0.4, a rotation of 90 gives x 1 - 0.6 = 0.4, y 0.1, width 0.4, height
    // 0.3. UnrotateCrop in the save code must stay the exact inverse, or the crop would shift with
    // each load and save.
    switch (rotation) {
    case 90:
        x = 1 - (crop.y + crop.height);
        y = crop.x;
        std::swap(width, height);
        break;
    case 180:
        x = 1 - (crop.x + crop.width);
        y = 1 - (crop.y + crop.height);
        break;
    case 270:
        x = crop.y;
        y = 1 - (crop.x + crop.width);
        std::swap(width, height);
        break;
    default:
        return crop;
    }
    // Float rounding in 1 - (a + b) can land just below 0 or push the far edge past 1, so origin
    // and size are limited once more.
    x = std::max(0.0f, x);
    y = std::max(0.0f, y);
    return CropRect{x, y, std::min(width, 1 - x), std::min(height, 1 - y)};
}

// Frame `frame` of a multi-page or animated picture file.
bool LoadFrame(HDIIMAGE target, const WCHAR* path, int frame)
{
    Gdiplus::Bitmap file(path);
    if (file.GetLastStatus() != Gdiplus::Ok)
        return false;
    // Multi-page files keep their frames in the page dimension and animated ones in the time
    // dimension, so the second is tried when the first refuses the index. Frames count from 0.
    if (file.SelectActiveFrame(&Gdiplus::FrameDimensionPage, UINT(frame)) != Gdiplus::Ok &&
        file.SelectActiveFrame(&Gdiplus::FrameDimensionTime, UINT(frame)) != Gdiplus::Ok)
        return false;
    const int width = int(file.GetWidth());
    const int height = int(file.GetHeight());
    if (!DISetContent(target, width, height, 32))
        return false;
    const Gdiplus::Rect area(0, 0, width, height);
    Gdiplus::BitmapData from{};
    Gdiplus::BitmapData to{};
    if (file.LockBits(&area, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &from) != Gdiplus::Ok)
        return false;
    const bool locked =
        target->Bitmap->LockBits(&area, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &to) == Gdiplus::Ok;
    // Rows are copied one at a time because the two bitmaps may have different strides; only width
    // * 4 bytes of each row are pixels.
    for (int y = 0; locked && y < height; ++y)
        std::memcpy(static_cast<BYTE*>(to.Scan0) + std::ptrdiff_t(y) * to.Stride,
                    static_cast<const BYTE*>(from.Scan0) + std::ptrdiff_t(y) * from.Stride, std::size_t(width) * 4);
    if (locked)
        target->Bitmap->UnlockBits(&to);
    // The source was locked before the target, so it is unlocked even when locking the target
    // failed and nothing was copied.
    file.UnlockBits(&from);
    return locked;
}

bool FileExists(const std::u16string& path)
{
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// Builds the document in a fixed order: source picture, crop, working pictures, filters, crop
// offset, layers, then ApplyCrop. Pictures take their size from the file, other types from the
// record. False means there was no record or no source picture came out; the document has been
// cleared by then and keeps only the pointers to the new record.
bool CDocumentData::SetDocumentData(MediaRec* media, const WCHAR* picture_file, int frame_index)
{
    ClearLayersAndPictures();
    m_media = media;
    m_frameInfo = media ? media->m_FrameInfo : nullptr;
    if (!media)
        return false;
    const int type = media->m_Type;
    // Guards the canvases made from the record's own size. With a side of 0 or above 16384 no
    // canvas is made, and the width test further down ends the load.
    const bool canvas_size_ok = media->m_Width > 0 && media->m_Height > 0 && media->m_Width <= kMaxCanvasSide &&
                                media->m_Height <= kMaxCanvasSide;
    if (type == kMediaPicture) {
        m_source = NewPicture();
        // A later frame of a multi-page or animated picture is loaded as fully as the first one.
        if (picture_file && frame_index > 0)
            LoadFrame(m_source.get(), picture_file, frame_index);
        else if (picture_file && m_decode == PhotoDecode::Shrunk)
            DILoadImage32BFit(m_source.get(), picture_file, kShrunkWidth, kShrunkHeight);
        else if (picture_file)
            DILoadImage32B(m_source.get(), picture_file);
        m_crop = media->m_Parameter ? CropFromRecord(static_cast<PictureParameterRec*>(media->m_Parameter)->m_Cut)
                                    : CropRect{};
    } else if (type == kMediaVideo || type == kMediaBlank) {
        m_source = NewPicture();
        if (canvas_size_ok)
            DISetContent(m_source.get(), media->m_Width, media->m_Height, 32);
    } else if (type >= kMediaColor && type <= kMediaGradient3) {
        m_source = NewPicture();
        if (canvas_size_ok && DISetContent(m_source.get(), media->m_Width, media->m_Height, 32) && media->m_Parameter)
            DrawColorMediaEx(m_source->Graphics, media->m_Width, media->m_Height, type,
                             static_cast<ColorRec*>(media->m_Parameter));
        m_crop = CropRect{};
    }

    // When ShrunkSize answers with another size, the loaded picture moves to m_fullSize and a
    // scaled copy becomes the source the rest of the document works on. The move has to come
    // before NewPicture replaces m_source.
    const SIZE shrunk = ShrunkSize(DIGetWidth(m_source.get()), DIGetHeight(m_source.get()));
    if (shrunk.cx != DIGetWidth(m_source.get()) || shrunk.cy != DIGetHeight(m_source.get())) {
        m_fullSize = std::move(m_source);
        m_source = NewPicture();
        DISetContent(m_source.get(), int(shrunk.cx), int(shrunk.cy), 32);
        DIImageResize(m_source.get(), m_fullSize.get(), 1);
    }
    // The record keeps its crop for the unrotated picture, while the document works with the
    // rotated one; GetDocumentData turns it back.
    if (Rotation() != 0)
        m_crop = RotateCrop(m_crop, Rotation());
    if (DIGetWidth(m_source.get()) == 0) {
        PETrace("ERROR!!! CDocumentData create m_hImageSrc failed \n");
        return false;
    }
    // Set before LoadLayers, because CornersFromRecord scales the stored fractions by these two
    // sizes.
    m_sourceWidth = DIGetWidth(m_source.get());
    m_sourceHeight = DIGetHeight(m_source.get());
    DISetContent(m_cropped.get(), m_sourceWidth, m_sourceHeight, 32);
    DISetContent(m_above.get(), m_sourceWidth, m_sourceHeight, 32);
    DISetContent(m_base.get(), m_sourceWidth, m_sourceHeight, 32);
    SetFilterList(media->m_Filters);
    // Layers are placed from the crop offset.
    m_cropPixels.x = float(int(m_crop.x * float(m_sourceWidth)));
    // Cut to whole pixels: 0.25 of a height of 1001 gives 250, not 250.25.
    m_cropPixels.y = float(int(m_crop.y * float(m_sourceHeight)));
    if (m_frameInfo)
        LoadLayers(*m_frameInfo);
    PETrace("Info:\tCDocumentData SetDocumentData Finished\n");
    ApplyCrop();
    return true;
}

// Restores mask, frame, clip art and texts. Clip art is appended before the texts, so texts follow
// it in m_layers whatever order the layers had when saved.
void CDocumentData::LoadLayers(const FrameInfoRec& info)
{
    // The search stops at the end of the array, so a path that fills it without a terminator is
    // still read within bounds.
    const std::u16string mask(info.m_MaskPath, std::find(std::begin(info.m_MaskPath), std::end(info.m_MaskPath), 0));
    const std::u16string frame(info.m_FramePath,
                               std::find(std::begin(info.m_FramePath), std::end(info.m_FramePath), 0));
    // A path whose file is gone is passed over, and the document loads without that mask or frame.
    if (FileExists(mask))
        SetMask(mask.c_str());
    if (FileExists(frame))
        SetFrame(frame.c_str());
    if (info.m_Clips) {
        // The host's count is limited to the array's capacity before it is used as an index bound;
        // null entries inside it are skipped.
        const UINT count = std::min<UINT>(info.m_Clips->m_Count, ClipList::kCapacity);
        for (UINT index = 0; index < count; ++index) {
            const ClipArtRec* record = info.m_Clips->m_Items[index];
            if (!record)
                continue;
            auto layer = std::make_unique<ImageLayer>();
            // The point 20 pixels in from the crop offset is only a starting place; the record's
            // corners replace it on the next line.
            layer->Load(*record, POINT{CropOffset().x + 20, CropOffset().y + 20});
            layer->SetCorners(CornersFromRecord(record->m_Rect, record->m_RectEx), true);
            m_layers.push_back(std::move(layer));
        }
    }
    if (info.m_Texts) {
        const UINT count = std::min<UINT>(info.m_Texts->m_Count, PictureTextList::kCapacity);
        for (UINT index = 0; index < count; ++index) {
            const PictureTextRec* record = info.m_Texts->m_Items[index];
            // A negative index means no layer was added. The test must come first, since
            // m_layers.back() below is taken to be the layer just appended.
            if (!record || AddLayer(record->m_TextType, record, false) < 0)
                continue;
            // Second-corner values of exactly 1 mean the text keeps the place and size its text gives it.
            if (record->m_Rect.m_Width != 1.0f || record->m_Rect.m_Height != 1.0f || record->m_RectEx.m_Width != 1.0f ||
                record->m_RectEx.m_Height != 1.0f)
                m_layers.back()->SetCorners(CornersFromRecord(record->m_Rect, record->m_RectEx), true);
        }
    }
}

// Reads the two rectangles as four points, not as origin and size: m_Width and m_Height hold the x
// and y of a second corner. The points are fractions of the unrotated picture, scaled to pixels
// and then turned into the document. On an unrotated width of 800, x 0.5 becomes 400.
// CornersToRecord writes the same layout.
LayerCorners CDocumentData::CornersFromRecord(const RectRec& rect, const RectRec& rect_ex) const
{
    const int rotation = Rotation();
    const SIZE unrotated = UnrotatedSize(rotation, m_sourceWidth, m_sourceHeight);
    const auto corner = [&](float x, float y) {
        const POINT point{LONG(Fraction(x, 0) * float(unrotated.cx)), LONG(Fraction(y, 0) * float(unrotated.cy))};
        return UnrotatedToDocument(point, rotation, m_sourceWidth, m_sourceHeight);
    };
    // The corners run in order round the layer, so rect_ex gives its m_Width and m_Height pair as
    // corner 2 and its m_X and m_Y pair as corner 3.
    return {corner(rect.m_X, rect.m_Y), corner(rect.m_Width, rect.m_Height), corner(rect_ex.m_Width, rect_ex.m_Height),
            corner(rect_ex.m_X, rect_ex.m_Y)};
}
