// What the exports ask of the editor: media, layers, view, filters and crop mode.
#include <pictureeditor/CPixEditorWnd.h>

#include <pictureeditor/ArtTextLayer.h>
#include <pictureeditor/TextLayer.h>
#include <pictureeditor/Trace.h>

#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

#include <algorithm>

// Carries out the host's commands on the document, then brings the view, the selection frame and
// the window into line and reports back through Notify. Changes to a layer's look run
// RebuildCaches before Compose, and a new frame or mask runs RebuildBase before both. When the
// document's size may have changed, the view gets the new size before it is updated or fitted.
// Crop mode runs from EnterCrop to EndCrop: m_crop holds the rectangle meanwhile, and
// m_cropOnEntry holds the crop to return to on cancel.
void CPixEditorWnd::SetMedia(MediaRec* media, const WCHAR* picture_file, int frame_index)
{
    m_document.SetDocumentData(media, picture_file, frame_index);
    m_view.SetDocumentSize(m_document.DocumentWidth(), m_document.DocumentHeight());
    m_view.Update();
    LayoutCrop();
    m_document.SetCurrentLayer(-1);
    FitFrame();
    Repaint();
}

MediaRec* CPixEditorWnd::GetMedia()
{
    // The host sizes its lists from these counts before anything is written. Without a picture the record's
    // own counts stand: nothing is written back.
    const bool loaded = m_document.Loaded();
    const FrameInfoRec* info = m_document.Media() ? m_document.Media()->m_FrameInfo : nullptr;
    const LPARAM texts = loaded ? m_document.TextLayerCount() : (info && info->m_Texts ? info->m_Texts->m_Count : 0);
    const LPARAM clips = loaded ? m_document.ClipArtLayerCount() : (info && info->m_Clips ? info->m_Clips->m_Count : 0);
    Notify(PixEditTextCount, texts);
    Notify(PixEditClipArtCount, clips);
    // Comes after both notifications because it fills only the entries the lists already hold;
    // layers beyond that room are left out of the record.
    return m_document.GetDocumentData();
}

void CPixEditorWnd::AddLayer(int kind, const void* record)
{
    // The host hears that nothing is selected before the attempt, and that stays its last word
    // when the document refuses the layer.
    Notify(PixEditCurrentLayer, -1);
    const int index = m_document.AddLayer(kind, record, true);
    if (index < 0) {
        Repaint();
        return;
    }
    // The new layer becomes the current one before the caches are rebuilt and composed, the same
    // order as in SetCurrentLayer.
    m_document.SetCurrentLayer(index);
    m_document.RebuildCaches();
    m_document.Compose();
    FitFrame();
    Notify(PixEditCurrentLayer, m_document.Layer(index)->Kind());
    Notify(PixEditLayerAdded, index);
    SetFocus(m_window);
    Repaint();
}

void CPixEditorWnd::DeleteLayer(int index)
{
    // An index of -1 is passed on for the document to interpret, and lower ones are refused. The
    // host is told of a deletion only when the document reports one.
    if (index >= -1 && m_document.DeleteLayer(index)) {
        FitFrame();
        Notify(PixEditLayerDeleted, -1);
    }
    Repaint();
}

int CPixEditorWnd::SetCurrentLayer(int index)
{
    // -1 is accepted and clears the selection; the host then gets -1 in place of a layer kind.
    // Other indexes outside the list change nothing and return 0.
    if (index < -1 || index >= m_document.LayerCount())
        return 0;
    PETrace("CPixEditorWnd SetCurrentLayer(%d) \n", index);
    m_document.SetCurrentLayer(index);
    m_document.RebuildCaches();
    FitFrame();
    const BaseLayer* layer = m_document.Layer(index);
    Notify(PixEditCurrentLayer, layer ? layer->Kind() : -1);
    return 1;
}

// Applies the record only when the current layer is a text, but notifies and repaints in either
// case.
void CPixEditorWnd::SetCurrentLayerData(const PictureTextRec* record)
{
    auto* text = dynamic_cast<TextLayer*>(m_document.Layer(m_document.CurrentLayer()));
    if (text && record) {
        // Only a new size or caption asks for remeasuring; a change of colour alone does not. The
        // caption is compared up to its terminator, so leftover characters behind it don't count
        // as a change.
        const bool remeasure =
            record->m_Font.m_Size != float(text->Block().Size) ||
            std::u16string(record->m_Caption, std::find(std::begin(record->m_Caption), std::end(record->m_Caption),
                                                        0)) != std::u16string(text->Block().Text);
        text->ApplyRecord(*record, remeasure);
        if (!remeasure)
            text->Render();
        if (auto* art = dynamic_cast<ArtTextLayer*>(text))
            art->SetStyleFromRecord(*record);
        FitFrame();
        m_document.RebuildCaches();
        m_document.Compose();
    }
    Notify(PixEditLayerData, m_document.CurrentLayer());
    Repaint();
}

void CPixEditorWnd::GetCurrentLayerData(PictureTextRec* record) const
{
    if (!record)
        return;
    *record = PictureTextRec{};
    // The record was emptied above, so a host asking while clip art or nothing is selected gets a
    // blank record, not its old contents.
    const auto* text = dynamic_cast<const TextLayer*>(m_document.Layer(m_document.CurrentLayer()));
    if (!text)
        return;
    *record = text->Record();
    if (const auto* art = dynamic_cast<const ArtTextLayer*>(text))
        std::copy(std::begin(art->Style().Name), std::end(art->Style().Name), record->m_Id);
}

void CPixEditorWnd::SetFrame(const WCHAR* path)
{
    m_document.SetFrame(path);
    // The host gets 1 for a path and 0 for null, whether or not the file could be loaded.
    Recompose(PixEditFrame, path ? 1 : 0);
}

void CPixEditorWnd::SetMask(const WCHAR* path)
{
    m_document.SetMask(path);
    Recompose(PixEditMask, path ? 1 : 0);
}

// Shared end of SetFrame and SetMask. The base has to be rebuilt first, because the caches and the
// composed picture are made after it; SetOpacity leaves that step out, as it touches only a layer.
void CPixEditorWnd::Recompose(int code, LPARAM value)
{
    m_document.RebuildBase();
    m_document.RebuildCaches();
    m_document.Compose();
    Notify(code, value);
    Repaint();
}

int CPixEditorWnd::MoveLayer(bool up)
{
    if (!m_document.MoveCurrentLayer(up))
        return 0;
    Repaint();
    // The layer is used without a null test: a successful move implies that there is a current
    // layer.
    Notify(PixEditOrder, m_document.Layer(m_document.CurrentLayer())->Kind());
    return 1;
}

void CPixEditorWnd::SetZoom(double zoom)
{
    if (!m_view.SetZoom(zoom))
        return;
    m_view.Update();
    FitFrame();
    Repaint();
}

// Unlike SetZoom, this goes on when the zoom is refused or unchanged, because callers such as
// Restore have just changed the document size and need the view refreshed. Returns the zoom the
// view ended up with.
double CPixEditorWnd::MatchDisplayArea()
{
    m_view.SetZoom(m_view.FitZoom());
    if (m_window)
        m_view.Update();
    FitFrame();
    Repaint();
    return m_view.Zoom();
}

int CPixEditorWnd::SetOpacity(int opacity)
{
    BaseLayer* layer = m_document.Layer(m_document.CurrentLayer());
    if (!layer)
        return 0;
    layer->SetOpacity(opacity);
    m_document.RebuildCaches();
    m_document.Compose();
    Repaint();
    return 1;
}

int CPixEditorWnd::CurrentLayerType(int index) const
{
    // -1 stands for the current layer here, not for no layer; when nothing is found the answer is
    // PELayerNone.
    const BaseLayer* layer = m_document.Layer(index == -1 ? m_document.CurrentLayer() : index);
    return layer ? layer->Kind() : PELayerNone;
}

// The document is restored first so that the view reads its new size, and the fit comes last
// because it depends on that size.
void CPixEditorWnd::Restore()
{
    m_document.Restore();
    m_document.SetCurrentLayer(-1);
    m_view.SetDocumentSize(m_document.DocumentWidth(), m_document.DocumentHeight());
    m_crop.Whole();
    MatchDisplayArea();
}

void CPixEditorWnd::ApplyFilters(const FilterList* list)
{
    // A null list leaves filters and selection alone and only paints. Otherwise ApplyCrop follows
    // the new list, as it does in SetDocumentData, so the cropped document is made again with it.
    if (list) {
        m_document.SetCurrentLayer(-1);
        m_document.SetFilterList(list);
        m_document.ApplyCrop();
        FitFrame();
    }
    PaintNow();
}

// Derives the rectangle from the document's current crop, so any change to that crop must be made
// before this call.
void CPixEditorWnd::LayoutCrop()
{
    const SIZE area{m_placement.right - m_placement.left, m_placement.bottom - m_placement.top};
    m_crop.Layout(area, SIZE{m_document.SourceWidth(), m_document.SourceHeight()}, m_document.Crop());
}

void CPixEditorWnd::PrepareCropPictures()
{
    const int width = m_document.SourceWidth();
    const int height = m_document.SourceHeight();
    // Without a source or a placed window there is no size to fit, and the crop pictures stay as
    // they were.
    if (width == 0 || height == 0 || m_placement.bottom == 0) {
        PETrace("ERROR!!!\tCCutWindow SetFileAndBound nheight:%d nWidth:%d WindowHeight%d\n", height, width,
                int(m_placement.bottom));
        return;
    }
    // Built at source size with the layers at their own boxes; no crop offset is taken off, since
    // the crop view shows the whole picture, including what the crop hides.
    const Picture whole = NewPicture();
    DISetContent(whole.get(), width, height, 32);
    DIImageResize(whole.get(), m_document.Source(), 1);
    for (int index = 0; index < m_document.LayerCount(); ++index) {
        const BaseLayer& layer = *m_document.Layer(index);
        DIAlphaBlend(whole.get(), layer.GetPicture(), layer.Box().left, layer.Box().top, -1, -1, 0, 0,
                     std::clamp(layer.GetOpacity(), 0, 100));
    }
    // Must come before the next line, because Layout sets the display size the crop picture is
    // created with.
    LayoutCrop();
    DISetContent(m_cropPicture.get(), int(m_crop.Display().cx), int(m_crop.Display().cy), 32);
    DIImageResize(m_cropPicture.get(), whole.get(), 1);
    // A second copy of the same picture, taken while it holds nothing but the source and its
    // layers.
    DICopyImage(m_cropClean.get(), m_cropPicture.get());
    PaintNow();
}

LRESULT CPixEditorWnd::EnterCrop()
{
    // Without a picture there is nothing to crop (and no size to divide by).
    if (!m_document.Loaded())
        return 0;
    PETrace("Info:\t\tCCutWindow Create");
    MatchDisplayArea();
    m_cropMode = true;
    // GetCutPosition overwrites the document's crop while the host reads margins, so the crop is
    // kept here for EndCrop to put back on cancel.
    m_cropOnEntry = m_document.Crop();
    // Each crop session starts free, so a ratio set before entering has no effect on it.
    m_crop.SetRatio(0);
    PrepareCropPictures();
    return Notify(PixEditCropChanged, 1);
}

LRESULT CPixEditorWnd::EndCrop(int apply)
{
    if (!m_cropMode)
        return 0;
    m_cropMode = false;
    if (apply) {
        // The crop is stored before ApplyCrop uses it, and the view takes the document size only
        // after that, when it is the cropped one.
        m_document.Crop() = m_crop.Fractions();
        m_document.ApplyCrop();
        m_view.SetDocumentSize(m_document.DocumentWidth(), m_document.DocumentHeight());
        m_view.Update();
        Repaint();
        m_cropPicture = NewPicture();
        m_cropClean = NewPicture();
        Notify(PixEditLayerAdded, -1);
        MatchDisplayArea();
    } else {
        // What the host read while cropping is not kept: the crop goes back to what it was.
        m_document.Crop() = m_cropOnEntry;
        m_cropPicture = NewPicture();
        m_cropClean = NewPicture();
        // Runs after the old crop is back, so the rectangle returns to it too; otherwise a later
        // GetCutPosition would store the abandoned rectangle again.
        LayoutCrop();
    }
    m_document.SetCurrentLayer(-1);
    FitFrame();
    return Notify(PixEditCurrentLayer, -1);
}

int CPixEditorWnd::SetCropRatio(double ratio)
{
    m_crop.SetRatio(ratio);
    if (!m_cropMode)
        return 0;
    // Re-applying the present size makes the new ratio take hold at once; the return is 0 outside
    // crop mode, where only the ratio is stored.
    const RECT rect = m_crop.Rect();
    m_crop.ApplySize(int(rect.right - rect.left), int(rect.bottom - rect.top));
    PaintNow();
    return 1;
}

int CPixEditorWnd::RestoreCrop()
{
    // Works only with a fixed ratio; written as a negated comparison, it also turns away a NaN.
    if (!(m_crop.Ratio() > 0))
        return 0;
    m_crop.Whole();
    PaintNow();
    Notify(PixEditCropChanged, 0);
    return 1;
}

LRESULT CPixEditorWnd::SetCutPos(int side, int value)
{
    if (m_crop.SetCutPos(side, value))
        PaintNow();
    // Sent even when the position was refused, so the host can read back the edges that stand.
    return Notify(PixEditCropChanged, 0);
}

// Reading has a side effect: once the rectangle is laid out, its fractions become the document's
// crop, without ApplyCrop. Before that, the margins come from the crop the document already has. A
// null array changes nothing.
void CPixEditorWnd::GetCutPosition(float margins[4])
{
    if (!margins)
        return;
    if (m_crop.Ready())
        m_document.Crop() = m_crop.Fractions();
    CropRectangle::Margins(m_document.Crop(), SIZE{m_document.SourceWidth(), m_document.SourceHeight()}, margins);
}
