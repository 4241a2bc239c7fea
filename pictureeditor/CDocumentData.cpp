// The document's life, its layers, composing with the two caches, hit testing, frame, mask and restore.
#include <pictureeditor/CDocumentData.h>

#include <pictureeditor/ArtTextLayer.h>
#include <pictureeditor/ImageLayer.h>
#include <pictureeditor/TextLayer.h>
#include <pictureeditor/TextRenderer.h>
#include <pictureeditor/Trace.h>

#include <platform/gdi/Gdi.h>

#include <algorithm>

namespace {

// Layers at least this large (bounding box area) never win a hit test, so a huge layer does not hide the
// smaller ones over it.
constexpr int64_t kUnpickableArea = 90000000;

// GDI+ starts with the first document (the first PECreate or off-screen export) and stops when the library
// is unloaded.
struct GdiplusSession {
    GdiplusSession()
    {
        const Gdiplus::GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiplusSession() { GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

void StartGdiplus()
{
    static GdiplusSession session;
}

// Reads at most `capacity` characters, so a path without a zero in that range is cut there; a null
// path gives an empty string.
std::u16string PathText(const WCHAR* path, std::size_t capacity)
{
    if (!path)
        return {};
    const WCHAR* end = std::find(path, path + capacity, WCHAR(0));
    return std::u16string(path, std::size_t(end - path));
}

// Loads the frame or mask picture from `path` (NULL removes it) and keeps the path; true when it has a size.
bool LoadOverlay(Picture& picture, std::u16string& kept_path, const WCHAR* path, const char* failure)
{
    // The old overlay goes first, so after a failed load the picture is null, which RebuildBase
    // takes as no overlay, while the new path stays recorded.
    picture.reset();
    kept_path = PathText(path, 259);
    if (!path)
        return false;
    picture = NewPicture();
    if (!DILoadImage32B(picture.get(), path)) {
        PETrace("%s", failure);
        picture.reset();
        return false;
    }
    return true;
}

} // namespace

// A picture within both limits keeps its size. Otherwise a ratio above 4:3 fixes the width, so a
// 2:1 picture gets half of kShrunkWidth as its height; any other ratio fixes the height. The
// minimum of 1 keeps a very flat or thin picture from truncating to 0.
SIZE ShrunkSize(int width, int height)
{
    if (height <= kShrunkHeight && width <= kShrunkWidth)
        return SIZE{width, height};
    const double ratio = double(width) / height;
    if (ratio > 4.0 / 3.0)
        return SIZE{kShrunkWidth, std::max(1, int(kShrunkWidth / ratio))};
    return SIZE{std::max(1, int(ratio * kShrunkHeight)), kShrunkHeight};
}

CDocumentData::CDocumentData(PhotoDecode decode)
    : m_decode(decode),
      m_display(NewPicture()),
      m_source(NewPicture()),
      m_base(NewPicture()),
      m_cropped(NewPicture()),
      m_above(NewPicture()),
      m_below(NewPicture())
{
    StartGdiplus();
    PETrace("Info:\t\tCDocumentData Create \n");
}

CDocumentData::~CDocumentData()
{
    m_layers.clear();
    PETrace("Info:\t\tCDocumentData Destroy \n");
    // The quad that ArtTextLayer::Render sets belongs to the renderer, not to the document, so it
    // is reset here.
    TextRenderer().SetTextQuad(nullptr);
}

// Leaves the base, caches and display as they were; Restore therefore follows it with ApplyCrop,
// which builds them again.
void CDocumentData::ClearLayersAndPictures()
{
    m_layers.clear();
    m_currentLayer = -1;
    m_maskPath.clear();
    m_framePath.clear();
    m_mask.reset();
    m_frame.reset();
}

// Gives null for an index out of range, including the -1 that stands for no selection; Compose and
// RebuildCaches rely on this.
BaseLayer* CDocumentData::Layer(int index) const
{
    return index >= 0 && index < LayerCount() ? m_layers[std::size_t(index)].get() : nullptr;
}

int CDocumentData::ClipArtLayerCount() const
{
    return int(std::count_if(m_layers.begin(), m_layers.end(),
                             [](const auto& layer) { return layer->Kind() == PELayerClipArt; }));
}

int CDocumentData::TextLayerCount() const
{
    return LayerCount() - ClipArtLayerCount();
}

// Puts the new layer on top and returns its index, or -1 with nothing added for a null record or
// an unknown kind. The kind decides which record type the pointer is cast to, so the two must
// match. The selection stays as it was, and without `compose` the display stays old although the
// caches are current.
int CDocumentData::AddLayer(int kind, const void* record, bool compose)
{
    if (!record)
        return -1;
    const POINT place{CropOffset().x + 20, CropOffset().y + 20};
    std::unique_ptr<BaseLayer> layer;
    if (kind == PELayerClipArt) {
        auto image = std::make_unique<ImageLayer>();
        image->Load(*static_cast<const ClipArtRec*>(record), place);
        layer = std::move(image);
    } else if (IsTextKind(kind) || kind == PELayerArtText) {
        const auto& text_record = *static_cast<const PictureTextRec*>(record);
        std::unique_ptr<TextLayer> text =
            kind == PELayerArtText ? std::make_unique<ArtTextLayer>() : std::make_unique<TextLayer>(kind);
        // Only places the text as a single pixel, without rendering, since the record is not
        // applied yet.
        text->SetCorners(RectangleCorners(place, 1, 1), false);
        text->ApplyRecord(text_record, true);
        if (kind == PELayerArtText)
            static_cast<ArtTextLayer&>(*text).SetStyleFromRecord(text_record);
        layer = std::move(text);
    } else {
        return -1;
    }
    m_layers.push_back(std::move(layer));
    RebuildCaches();
    if (compose)
        Compose();
    return LayerCount() - 1;
}

int CDocumentData::AddClipArt(const WCHAR* path, POINT point)
{
    ClipArtRec record{};
    // One character less than the field is read, so the zeroed record keeps a closing zero even
    // for a path that fills it.
    const std::u16string text = PathText(path, std::size(record.m_Image) - 1);
    std::copy(text.begin(), text.end(), record.m_Image);
    record.m_Alpha = 100;
    auto layer = std::make_unique<ImageLayer>();
    layer->Load(record, POINT{point.x + CropOffset().x, point.y + CropOffset().y});
    m_layers.push_back(std::move(layer));
    RebuildCaches();
    Compose();
    return LayerCount() - 1;
}

bool CDocumentData::DeleteLayer(int index)
{
    // Here -1 means the selected layer; with nothing selected it stays -1 and the range check
    // refuses it.
    if (index == -1)
        index = m_currentLayer;
    if (index < 0 || index >= LayerCount())
        return false;
    m_layers.erase(m_layers.begin() + index);
    // Erasing shifts the indices of the layers above, so the selection is dropped rather than left
    // pointing at a neighbour.
    m_currentLayer = -1;
    RebuildCaches();
    Compose();
    return true;
}

// Up means a higher index, which is drawn later and so lies on top. The selection follows the
// moved layer. The call fails at either end of the list or with nothing selected.
bool CDocumentData::MoveCurrentLayer(bool up)
{
    const int current = m_currentLayer;
    const int other = up ? current + 1 : current - 1;
    if (current < 0 || current >= LayerCount() || other < 0 || other >= LayerCount())
        return false;
    std::swap(m_layers[std::size_t(current)], m_layers[std::size_t(other)]);
    m_currentLayer = other;
    RebuildCaches();
    Compose();
    return true;
}

int CDocumentData::HitTest(POINT point) const
{
    // The point comes in document pixels, but corners are kept in source pixels, so the crop
    // offset is added; BlendLayer subtracts it again for drawing.
    point.x += CropOffset().x;
    point.y += CropOffset().y;
    int found = -1;
    int64_t found_area = kUnpickableArea;
    for (int index = LayerCount() - 1; index >= 0; --index) {
        const BaseLayer& layer = *m_layers[std::size_t(index)];
        const LayerCorners& corners = layer.Corners();
        HRGN region = CreatePolygonRgn(corners.data(), 4, ALTERNATE);
        const bool inside = region && PtInRegion(region, point.x, point.y);
        if (region)
            DeleteObject(region);
        const int64_t area = int64_t(layer.Box().width) * layer.Box().height;
        // The smallest layer under the point wins. The loop runs from the top down and the
        // comparison is strict, so of two equal areas the upper layer is kept.
        if (inside && area < found_area) {
            found = index;
            found_area = area;
        }
    }
    return found;
}

// Opacity is clamped here because SetOpacity stores it unchecked. With a crop offset of 100, a box
// whose left is 130 is drawn at 30.
void CDocumentData::BlendLayer(HDIIMAGE target, const BaseLayer& layer) const
{
    // A layer reaching out of the document's top or left is blended from the matching place inside it.
    DIAlphaBlend(target, layer.GetPicture(), layer.Box().left - CropOffset().x, layer.Box().top - CropOffset().y, -1,
                 -1, 0, 0, std::clamp(layer.GetOpacity(), 0, 100));
}

// With a selection, the display is the lower cache, the selected layer and the upper cache, so a
// change to that layer alone needs no cache rebuild. Any change to the base, the layer order or
// the selection needs RebuildCaches first. Without a selection the caches are not read, and the
// layers are blended one by one over the base.
void CDocumentData::Compose()
{
    const BaseLayer* current = Layer(m_currentLayer);
    if (!current) {
        DICopyImage(m_display.get(), m_base.get());
        for (const auto& layer : m_layers)
            BlendLayer(m_display.get(), *layer);
        return;
    }
    DICopyImage(m_display.get(), m_below.get());
    BlendLayer(m_display.get(), *current);
    if (m_layersAbove)
        DIAlphaBlend(m_display.get(), m_above.get(), 0, 0, -1, -1, 0, 0, 100);
}

// Splits the layers around the selected one, which goes into neither cache: with five layers and
// index 2 selected, 0 and 1 go below with the base, 3 and 4 above. The base and document size must
// already be current.
void CDocumentData::RebuildCaches()
{
    const int current = Layer(m_currentLayer) ? m_currentLayer : -1;
    DICopyImage(m_below.get(), m_base.get());
    DISetContent(m_above.get(), m_documentWidth, m_documentHeight, 32);
    m_layersAbove = false;
    for (int index = 0; index < LayerCount(); ++index) {
        if (current >= 0 && index < current) {
            BlendLayer(m_below.get(), *m_layers[std::size_t(index)]);
        } else if (index > current) {
            BlendLayer(m_above.get(), *m_layers[std::size_t(index)]);
            m_layersAbove = true;
        }
    }
}

void CDocumentData::ApplyCrop()
{
    // The crop is held as fractions of the source: 0.5 of 801 pixels truncates to 400, and a tiny
    // crop still gets one pixel.
    const int width = std::max(1, int(m_crop.width * float(m_sourceWidth)));
    const int height = std::max(1, int(m_crop.height * float(m_sourceHeight)));
    m_cropPixels = CropRect{float(int(m_crop.x * float(m_sourceWidth))), float(int(m_crop.y * float(m_sourceHeight))),
                            float(width), float(height)};
    if (!DISetContent(m_cropped.get(), width, height, 32))
        return;
    DIBltImage(m_cropped.get(), m_source.get(), 0, 0, width, height, int(m_cropPixels.x), int(m_cropPixels.y));
    // A document without media counts as a picture, so its filters run; the types from kMediaColor
    // to kMediaGradient3 skip them.
    const int type = m_media ? m_media->m_Type : kMediaPicture;
    if (type < kMediaColor || type > kMediaGradient3)
        m_filters.Run(m_cropped.get(), m_filterList);
    // The size must be set before RebuildBase and RebuildCaches, which both read it.
    m_documentWidth = width;
    m_documentHeight = height;
    RebuildBase();
    // The selection is cleared before the caches are rebuilt, so that Compose takes its path
    // without a selection.
    m_currentLayer = -1;
    DISetContent(m_display.get(), width, height, 32);
    RebuildCaches();
    Compose();
}

// The frame is applied before the mask, so the mask cuts the frame too. Starting again from
// m_cropped keeps earlier overlays from piling up.
void CDocumentData::RebuildBase()
{
    DICopyImage(m_base.get(), m_cropped.get());
    if (m_frame)
        DIImageAlphaResize(m_base.get(), m_frame.get(), 0, 0, m_documentWidth, m_documentHeight, 0, 0, -1, -1);
    if (m_mask) {
        // The masked result needs its own picture because the base is then filled with white,
        // which shows wherever the mask removed something.
        const Picture masked = NewPicture();
        DICopyImage(masked.get(), m_base.get());
        DIImageStretchMask(masked.get(), m_mask.get(), 0, 0, m_documentWidth, m_documentHeight, 0, 0, -1, -1);
        DIFillColor32Ex(m_base.get(), 0xFFFFFFFFu, 0, 0, -1, -1);
        DIAlphaBlend(m_base.get(), masked.get(), 0, 0, -1, -1, 0, 0, 100);
    }
}

// Only loads the picture. It reaches the display after RebuildBase, RebuildCaches and Compose have
// run, as they do in ApplyCrop.
bool CDocumentData::SetFrame(const WCHAR* path)
{
    return LoadOverlay(m_frame, m_framePath, path, "CDocumentData create m_hFrameImage failed\n");
}

bool CDocumentData::SetMask(const WCHAR* path)
{
    return LoadOverlay(m_mask, m_maskPath, path, "CDocumentData create m_hMaskImage failed\n");
}

// Overlays, filters and crop are reset before ApplyCrop, which reads them all while rebuilding
// from the untouched source picture.
void CDocumentData::Restore()
{
    ClearLayersAndPictures();
    m_filterList.clear();
    m_crop = CropRect{};
    ApplyCrop();
}

// Replaces the stored list without running it; ApplyCrop does that. A null list clears it, the
// count is capped at the array's capacity, and null entries are skipped, so fewer than m_Count may
// remain.
void CDocumentData::SetFilterList(const FilterList* list)
{
    m_filterList.clear();
    if (!list)
        return;
    const UINT count = std::min<UINT>(list->m_Count, FilterList::kCapacity);
    for (UINT index = 0; index < count; ++index) {
        if (list->m_Items[index])
            m_filterList.push_back(*list->m_Items[index]);
    }
}

int CDocumentData::Rotation() const
{
    // The type is checked before the cast, since the parameter is read as a PictureParameterRec
    // only for picture media; otherwise the rotation is 0.
    if (!m_media || m_media->m_Type != kMediaPicture || !m_media->m_Parameter)
        return 0;
    return static_cast<const PictureParameterRec*>(m_media->m_Parameter)->m_Rotation;
}
