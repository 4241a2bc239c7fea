// The library's exports over the editor objects.
#include <pictureeditor/Layerwell.h>

#include <pictureeditor/CPixEditorWnd.h>
#include <pictureeditor/FontList.h>
#include <pictureeditor/LayerRecords.h>
#include <pictureeditor/OffscreenOutput.h>
#include <pictureeditor/Trace.h>

#include <platform/gdi/Paint.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace {

// The live editors: a handle the host never got from PECreate, or one already destroyed, is refused.
std::mutex s_mutex;
// Callers hold s_mutex around each use. The set records addresses and owns nothing; PEDestroy
// deletes the editor.
std::set<CPixEditorWnd*>& Editors()
{
    static std::set<CPixEditorWnd*> editors;
    return editors;
}

// Turns a handle into an editor, or traces the export's name and gives null. The lock covers the
// lookup alone and callers use the editor after it is released, so the host must not destroy an
// editor while another call on it is running.
CPixEditorWnd* Editor(HPIXEDITOR handle, const char* export_name)
{
    std::lock_guard lock(s_mutex);
    // The handle is compared as an address and not dereferenced, so a stale pointer is refused
    // without touching its memory.
    if (handle && Editors().count(handle))
        return handle;
    PETrace("CPixEditorWnd %s: no such editor\n", export_name);
    return nullptr;
}

constexpr std::size_t kFontNameLength = 100;

} // namespace

WCHAR* CopyFontName(const std::u16string& name, WCHAR* buffer)
{
    if (!buffer)
        return nullptr;
    // A 120-character name fills indices 0 to 99 and its zero goes to index 100; a 5-character
    // name is ended at index 5.
    const std::size_t length = std::min(name.size(), kFontNameLength);
    std::copy_n(name.begin(), length, buffer);
    buffer[length] = 0;
    return buffer;
}

extern "C" {

HPIXEDITOR PECreate()
{
    // The unique_ptr holds the editor until it is listed: if the insert throws, the editor is
    // freed instead of leaking. After release() the host owns it and gives it back through
    // PEDestroy.
    auto editor = std::make_unique<CPixEditorWnd>();
    std::lock_guard lock(s_mutex);
    Editors().insert(editor.get());
    return editor.release();
}

void PEDestroy(HPIXEDITOR handle)
{
    // A null handle is ignored quietly here, before Editor would trace it.
    if (!handle)
        return;
    CPixEditorWnd* editor = Editor(handle, "PEDestroy");
    if (!editor)
        return;
    {
        // Unlisting comes before the delete, so later calls with this handle are refused. The lock
        // ends with this block because std::mutex is not recursive: an export called on this
        // thread from the destructor would otherwise deadlock.
        std::lock_guard lock(s_mutex);
        Editors().erase(editor);
    }
    delete editor;
}

HWND PECreateWindow(HPIXEDITOR handle, HWND parent, int x, int y, int width, int height)
{
    CPixEditorWnd* editor = Editor(handle, "PECreateWindow");
    return editor ? editor->CreateEditorWindow(parent, x, y, width, height) : nullptr;
}

// The 1 says only that the editor was known, not what became of the value; the other exports that
// end in a plain 1 work the same way.
int PERegisterMsgWnd(HPIXEDITOR handle, HWND window)
{
    CPixEditorWnd* editor = Editor(handle, "PERegisterMsgWnd");
    if (!editor)
        return 0;
    editor->SetMessageWindow(window);
    return 1;
}

int PESetFileNameCallBack(HPIXEDITOR handle, PEFileNameCallBack callback)
{
    CPixEditorWnd* editor = Editor(handle, "PESetFileNameCallBack");
    if (!editor)
        return 0;
    editor->SetFileNameCallBack(callback);
    return 1;
}

int PESetMedia(HPIXEDITOR handle, MediaRec* media, const WCHAR* picture_file, int frame_index)
{
    CPixEditorWnd* editor = Editor(handle, "PESetMedia");
    if (!editor)
        return 0;
    // The outcome of loading is not passed on: the host gets 1 even when the picture could not be
    // opened.
    editor->SetMedia(media, picture_file, frame_index);
    return 1;
}

MediaRec* PEGetMedia(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetMedia");
    return editor ? editor->GetMedia() : nullptr;
}

// The record arrives untyped, so `kind` must match the structure it points to; nothing here can
// detect a wrong pair.
int PEAddLayer(HPIXEDITOR handle, int kind, void* record)
{
    CPixEditorWnd* editor = Editor(handle, "PEAddLayer");
    if (!editor)
        return 0;
    editor->AddLayer(kind, record);
    return 1;
}

int PEDeleteLayer(HPIXEDITOR handle, int index)
{
    CPixEditorWnd* editor = Editor(handle, "PEDeleteLayer");
    if (!editor)
        return 0;
    editor->DeleteLayer(index);
    return 1;
}

int PESetCurrentLayerData(HPIXEDITOR handle, const PictureTextRec* record)
{
    CPixEditorWnd* editor = Editor(handle, "PESetCurrentLayerData");
    if (!editor)
        return 0;
    editor->SetCurrentLayerData(record);
    return 1;
}

int PEGetCurrentLayerData(HPIXEDITOR handle, PictureTextRec* record)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetCurrentLayerData");
    if (!editor)
        return 0;
    editor->GetCurrentLayerData(record);
    return 1;
}

int PEAddFrame(HPIXEDITOR handle, const WCHAR* path)
{
    CPixEditorWnd* editor = Editor(handle, "PEAddFrame");
    if (!editor)
        return 0;
    editor->SetFrame(path);
    return 1;
}

int PEAddMask(HPIXEDITOR handle, const WCHAR* path)
{
    CPixEditorWnd* editor = Editor(handle, "PEAddMask");
    if (!editor)
        return 0;
    editor->SetMask(path);
    return 1;
}

// Both move exports share MoveLayer and return its result; true moves up, false moves down.
int PEMoveUpLayer(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEMoveUpLayer");
    return editor ? editor->MoveLayer(true) : 0;
}

int PEMoveDownLayer(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEMoveDownLayer");
    return editor ? editor->MoveLayer(false) : 0;
}

int PESetZoom(HPIXEDITOR handle, double zoom)
{
    CPixEditorWnd* editor = Editor(handle, "PESetZoom");
    if (!editor)
        return 0;
    editor->SetZoom(zoom);
    return 1;
}

double PEGetZoom(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetZoom");
    return editor ? editor->GetView().Zoom() : 0;
}

double PEMatchDisplayArea(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEMatchDisplayArea");
    return editor ? editor->MatchDisplayArea() : 0;
}

int PEGetLayersCount(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetLayersCount");
    return editor ? editor->Document().LayerCount() : 0;
}

int PEGetCurrentLayer(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetCurrentLayer");
    // An unknown editor gives -1 here, since 0 would read as a layer index.
    return editor ? editor->Document().CurrentLayer() : -1;
}

int PESetCurrentLayer(HPIXEDITOR handle, int index)
{
    CPixEditorWnd* editor = Editor(handle, "PESetCurrentLayer");
    return editor ? editor->SetCurrentLayer(index) : 0;
}

int PESetCurrentLayerTransparency(HPIXEDITOR handle, int opacity)
{
    CPixEditorWnd* editor = Editor(handle, "PESetCurrentLayerTransparency");
    return editor ? editor->SetOpacity(opacity) : 0;
}

// The value is the layer's opacity. A 0 has three possible causes: an unknown editor, no current
// layer, or a layer whose opacity is 0.
int PEGetCurrentLayerTransparency(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetCurrentLayerTransparency");
    const BaseLayer* layer = editor ? editor->Document().Layer(editor->Document().CurrentLayer()) : nullptr;
    return layer ? layer->GetOpacity() : 0;
}

int PEGetCurrentLayerType(HPIXEDITOR handle, int index)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetCurrentLayerType");
    // PELayerNone is 4; a plain 0 would be taken for PELayerClipArt.
    return editor ? editor->CurrentLayerType(index) : PELayerNone;
}

int PERestore(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PERestore");
    if (!editor)
        return 0;
    editor->Restore();
    return 1;
}

int PEExportPictureFile(HPIXEDITOR handle, const WCHAR* path, int)
{
    CPixEditorWnd* editor = Editor(handle, "PEExportPictureFile");
    return editor && editor->Document().ExportPictureFile(path) ? 1 : 0;
}

LRESULT PESetCutState(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PESetCutState");
    return editor ? editor->EnterCrop() : 0;
}

LRESULT PEEndCutState(HPIXEDITOR handle, int apply)
{
    CPixEditorWnd* editor = Editor(handle, "PEEndCutState");
    return editor ? editor->EndCrop(apply) : 0;
}

// Writes width, then height. With an unknown editor the array is left as it was, so the host
// should set it beforehand.
void PEGetSourcePicSize(HPIXEDITOR handle, int size[2])
{
    CPixEditorWnd* editor = Editor(handle, "PEGetSourcePicSize");
    if (!editor || !size)
        return;
    size[0] = editor->Document().SourceWidth();
    size[1] = editor->Document().SourceHeight();
}

int PECutSetXYRate(HPIXEDITOR handle, double ratio)
{
    CPixEditorWnd* editor = Editor(handle, "PECutSetXYRate");
    return editor ? editor->SetCropRatio(ratio) : 0;
}

int PERestorePos(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PERestorePos");
    return editor ? editor->RestoreCrop() : 0;
}

void PEGetCutPostion(HPIXEDITOR handle, float margins[4])
{
    // The host's array is not written when the editor is unknown.
    if (CPixEditorWnd* editor = Editor(handle, "PEGetCutPostion"))
        editor->GetCutPosition(margins);
}

LRESULT PESetCutPos(HPIXEDITOR handle, int side, int value)
{
    CPixEditorWnd* editor = Editor(handle, "PESetCutPos");
    return editor ? editor->SetCutPos(side, value) : 0;
}

int PEOutputPictureFile(MediaRec* media, const WCHAR* picture_file, const WCHAR* output_file, int frame_index)
{
    // No handle is looked up and s_mutex is not taken; the rendering uses a document local to the
    // call.
    return OutputPictureFile(media, picture_file, output_file, frame_index);
}

int PERotate(const WCHAR* source, const WCHAR* output, int frame_index, int type)
{
    return RotatePictureFile(source, output, frame_index, type);
}

int PEFilterApply(HPIXEDITOR handle, FilterList* list)
{
    CPixEditorWnd* editor = Editor(handle, "PEFilterApply");
    if (!editor)
        return 0;
    editor->ApplyFilters(list);
    return 1;
}

void PEFilterPictureApply(HPIXEDITOR, int, int) {}

// Shows what the filters would do without changing the document: the cropped source is copied,
// shrunk into a picture of the window's size, filtered there and drawn centred. Filtering after
// the resize ties the cost to the window's size rather than the photo's.
void PEFilterPreview(HPIXEDITOR handle, HWND preview, FilterList* list)
{
    CPixEditorWnd* editor = Editor(handle, "PEFilterPreview");
    if (!editor || !preview || !editor->Document().Loaded())
        return;
    CDocumentData& document = editor->Document();
    RECT window{};
    GetWindowRect(preview, &window);
    // The rectangle is in screen coordinates, so only its differences are used.
    const int width = int(window.right - window.left);
    const int height = int(window.bottom - window.top);
    const int crop_width = document.DocumentWidth();
    const int crop_height = document.DocumentHeight();
    const Picture picture = NewPicture();
    const Picture work = NewPicture();
    // Both pictures must exist before any drawing; on failure the window keeps what it shows.
    if (!DISetContent(picture.get(), width, height, 32) || !DISetContent(work.get(), crop_width, crop_height, 32))
        return;
    DIBltImage(work.get(), document.Source(), 0, 0, crop_width, crop_height, document.CropOffset().x,
               document.CropOffset().y);
    DIImageResize(picture.get(), work.get(), 1);
    // The 1.0 keeps a small picture from being enlarged. A 1200 by 600 crop in a 300 by 200 window
    // gives min(0.25, 0.33, 1) = 0.25, so it is shown at 300 by 150, with its corner at (0, 25).
    const double scale = std::min({double(width) / crop_width, double(height) / crop_height, 1.0});
    std::vector<FilterRec> records;
    // The host's count is capped at the array's capacity and null entries are skipped. A null or
    // empty list leaves no records; Run then returns at once and the unfiltered picture is shown.
    for (UINT index = 0; list && index < std::min<UINT>(list->m_Count, FilterList::kCapacity); ++index) {
        if (list->m_Items[index])
            records.push_back(*list->m_Items[index]);
    }
    document.Filters().Run(picture.get(), records);
    const int shown_width = int(crop_width * scale);
    const int shown_height = int(crop_height * scale);
    HDC dc = GetDC(preview);
    DIBltDraw(picture.get(), dc, (width - shown_width) / 2, (height - shown_height) / 2, shown_width, shown_height, 0,
              0, 0, 0);
    // Each GetDC needs its ReleaseDC, so no return may be added between the two.
    ReleaseDC(preview, dc);
}

int PEGetFilterCount(HPIXEDITOR handle)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetFilterCount");
    return editor ? editor->Document().Filters().Count() : 0;
}

// The pointer is to the whole row, which the host can read as a string because Name is its first
// member. It points into the editor's table and dies when the table is reloaded or the editor
// destroyed.
const void* PEGetFilterName(HPIXEDITOR handle, unsigned index)
{
    CPixEditorWnd* editor = Editor(handle, "PEGetFilterName");
    return editor ? editor->Document().Filters().Row(index) : nullptr;
}

// Fills whichever outputs are not null. They are cleared first, so an identifier without a row
// gives count 0 and zero values, and still returns 1.
int PEGetFilterParaInfo(HPIXEDITOR handle, int filter, int* count, int ranges[4], int defaults[5])
{
    CPixEditorWnd* editor = Editor(handle, "PEGetFilterParaInfo");
    if (!editor)
        return 0;
    if (count)
        *count = 0;
    if (ranges)
        std::fill_n(ranges, 4, 0);
    if (defaults) {
        std::fill_n(defaults, 5, 0);
        // Slot 0 carries the filter's identifier and the parameters' defaults start at slot 1:
        // filter 3 with two parameters gives 3, first, second, 0, 0.
        defaults[0] = filter;
    }
    const PEFilterRow* row = filter >= 0 ? editor->Document().Filters().Row(unsigned(filter)) : nullptr;
    if (row && row->ParamInfo) {
        int32_t parameters = 0;
        // The callback writes its defaults into this local array, so it gets a valid target even
        // when the host passed null for `defaults`.
        int32_t values[5] = {};
        row->ParamInfo(&parameters, ranges, values);
        // The count comes from the filter library. Holding it within 0 to 4 keeps the copy below
        // inside both five-element arrays: a reported 7 copies slots 1 to 4.
        parameters = std::clamp(parameters, 0, 4);
        if (count)
            *count = parameters;
        for (int index = 1; defaults && index <= parameters; ++index)
            defaults[index] = values[index];
    }
    return 1;
}

// The first call to this or PEGetFontName builds the list and is slower than later ones.
int PEGetFontCount()
{
    return int(EditorFontList().size());
}

WCHAR* PEGetFontName(int index, WCHAR* buffer)
{
    const std::vector<std::u16string>& fonts = EditorFontList();
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || std::size_t(index) >= fonts.size())
        return nullptr;
    return CopyFontName(fonts[std::size_t(index)], buffer);
}

} // extern "C"
