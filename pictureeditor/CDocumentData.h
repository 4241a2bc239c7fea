// The picture being edited: a source picture (a photo, or a canvas made for a video frame, a blank slide or a
// colour slide), a crop, the media's filters, an optional frame over the whole and an optional mask cutting it
// out, and an ordered list of layers (index 0 at the bottom). It loads itself from the host's MediaRec, composes
// the visible picture with two caches around the current layer, writes itself back into the record and exports
// the result. Layer corners are in source-picture pixels; the cropped area starts at the crop offset.
//
// The document keeps pointers into the host's media record from SetDocumentData on; the host keeps the record
// alive until the next load or the document's end. One thread at a time; documents of their own (off-screen
// output) may run on any thread.
#pragma once

#include <pictureeditor/BaseLayer.h>
#include <pictureeditor/FilterTable.h>

#include <engine/records/ProjectRecords.h>

#include <outside/kximageproc/Picture.h>

#include <memory>
#include <string>
#include <vector>

class TextLayer;

// Crop fractions of the source.
struct CropRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
};

// How a photo is read: an editor's document only ever shows and edits the photo at most 1024 x 768, so it
// decodes it at that size; an off-screen render keeps the decode at the file's size its output always had.
enum class PhotoDecode { Shrunk, FullSize };

class CDocumentData {
public:
    explicit CDocumentData(PhotoDecode decode = PhotoDecode::Shrunk);
    ~CDocumentData();
    CDocumentData(const CDocumentData&) = delete;
    CDocumentData& operator=(const CDocumentData&) = delete;

    // Loads the media (the picture from `picture_file` for type 0); see the source for the rules. False when no
    // source picture could be made: the document then keeps nothing to write back.
    bool SetDocumentData(MediaRec* media, const WCHAR* picture_file, int frame_index);
    // Writes the document back into the record given to SetDocumentData; returns it. Nothing is written while
    // no picture is loaded.
    MediaRec* GetDocumentData();

    // Layers.
    // Adds a layer of `kind` from its record (a ClipArtRec for kind 0, a PictureTextRec otherwise) on top;
    // returns its index, or -1 for a kind that makes no layer.
    int AddLayer(int kind, const void* record, bool compose);
    // A clip-art picture dropped at a document point.
    int AddClipArt(const WCHAR* path, POINT point);
    bool DeleteLayer(int index);
    // Moves the current layer one place up or down; false at the top (up), at index 0 (down) or with none.
    bool MoveCurrentLayer(bool up);
    int LayerCount() const { return int(m_layers.size()); }
    BaseLayer* Layer(int index) const;
    int CurrentLayer() const { return m_currentLayer; }
    void SetCurrentLayer(int index) { m_currentLayer = index; }
    int ClipArtLayerCount() const;
    int TextLayerCount() const;
    // The topmost-smallest layer under a document point, or -1.
    int HitTest(POINT point) const;

    // Composing.
    void Compose();
    void RebuildCaches();
    // Cropped picture (filters run), base picture, document size, current layer -1, composed.
    void ApplyCrop();
    void RebuildBase();

    // Frame and mask; true when the picture has a size. NULL removes.
    bool SetFrame(const WCHAR* path);
    bool SetMask(const WCHAR* path);
    void Restore();

    // Saves the composed picture by media type; false when it could not be written. Types without a format
    // write nothing and succeed.
    bool ExportPictureFile(const WCHAR* path);

    // Filters.
    FilterTable& Filters() { return m_filters; }
    void SetFilterList(const FilterList* list);

    HDIIMAGE Display() const { return m_display.get(); }
    HDIIMAGE Source() const { return m_source.get(); }
    bool Loaded() const { return DIGetWidth(m_source.get()) > 0 && m_media; }
    int DocumentWidth() const { return m_documentWidth; }
    int DocumentHeight() const { return m_documentHeight; }
    int SourceWidth() const { return m_sourceWidth; }
    int SourceHeight() const { return m_sourceHeight; }
    CropRect& Crop() { return m_crop; }
    POINT CropOffset() const { return {LONG(m_cropPixels.x), LONG(m_cropPixels.y)}; }
    MediaRec* Media() const { return m_media; }
    const std::u16string& FramePath() const { return m_framePath; }
    const std::u16string& MaskPath() const { return m_maskPath; }

private:
    void ClearLayersAndPictures();
    void LoadLayers(const FrameInfoRec& info);
    LayerCorners CornersFromRecord(const RectRec& rect, const RectRec& rect_ex) const;
    void CornersToRecord(const BaseLayer& layer, RectRec& rect, RectRec& rect_ex) const;
    void BlendLayer(HDIIMAGE target, const BaseLayer& layer) const;
    int Rotation() const;

    std::vector<std::unique_ptr<BaseLayer>> m_layers;
    int m_currentLayer = -1;
    PhotoDecode m_decode;
    Picture m_display;
    Picture m_source;
    Picture m_mask;
    Picture m_frame;
    Picture m_base;
    Picture m_fullSize;
    Picture m_cropped;
    Picture m_above;
    Picture m_below;
    bool m_layersAbove = false;
    int m_documentWidth = 800;
    int m_documentHeight = 600;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    FrameInfoRec* m_frameInfo = nullptr;
    MediaRec* m_media = nullptr;
    CropRect m_crop;
    CropRect m_cropPixels{0, 0, 0, 0};
    std::u16string m_maskPath;
    std::u16string m_framePath;
    std::vector<FilterRec> m_filterList;
    FilterTable m_filters;
};

// The size a picture is shrunk to so that it fits kShrunkWidth x kShrunkHeight, or its own size when it fits.
constexpr int kShrunkWidth = 1024;
constexpr int kShrunkHeight = 768;
SIZE ShrunkSize(int width, int height);
