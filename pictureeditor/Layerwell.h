// Layerwell: the picture editor library's exports, as the slide editor calls them. Every export but PECreate,
// PEGetFontCount, PEGetFontName, PEOutputPictureFile and PERotate takes the editor first; a NULL or unknown
// editor gives the export's failure value (0, NULL, or nothing) and a trace line. Exports that touch the
// window run on the thread that created it; PEOutputPictureFile and PERotate may run on any thread.
#pragma once

#include <pictureeditor/PixEditMessages.h>

#include <engine/records/ProjectRecords.h>

#include <string>

class CPixEditorWnd;
typedef CPixEditorWnd* HPIXEDITOR;

extern "C" {
TOVARI_EXPORT HPIXEDITOR PECreate();
TOVARI_EXPORT void PEDestroy(HPIXEDITOR editor);
TOVARI_EXPORT HWND PECreateWindow(HPIXEDITOR editor, HWND parent, int x, int y, int width, int height);
TOVARI_EXPORT int PERegisterMsgWnd(HPIXEDITOR editor, HWND window);
TOVARI_EXPORT int PESetFileNameCallBack(HPIXEDITOR editor, PEFileNameCallBack callback);
TOVARI_EXPORT int PESetMedia(HPIXEDITOR editor, MediaRec* media, const WCHAR* picture_file, int frame_index);
TOVARI_EXPORT MediaRec* PEGetMedia(HPIXEDITOR editor);
TOVARI_EXPORT int PEAddLayer(HPIXEDITOR editor, int kind, void* record);
TOVARI_EXPORT int PEDeleteLayer(HPIXEDITOR editor, int index);
TOVARI_EXPORT int PESetCurrentLayerData(HPIXEDITOR editor, const PictureTextRec* record);
TOVARI_EXPORT int PEGetCurrentLayerData(HPIXEDITOR editor, PictureTextRec* record);
TOVARI_EXPORT int PEAddFrame(HPIXEDITOR editor, const WCHAR* path);
TOVARI_EXPORT int PEAddMask(HPIXEDITOR editor, const WCHAR* path);
TOVARI_EXPORT int PEMoveUpLayer(HPIXEDITOR editor);
TOVARI_EXPORT int PEMoveDownLayer(HPIXEDITOR editor);
TOVARI_EXPORT int PESetZoom(HPIXEDITOR editor, double zoom);
TOVARI_EXPORT double PEGetZoom(HPIXEDITOR editor);
TOVARI_EXPORT double PEMatchDisplayArea(HPIXEDITOR editor);
TOVARI_EXPORT int PEGetLayersCount(HPIXEDITOR editor);
TOVARI_EXPORT int PEGetCurrentLayer(HPIXEDITOR editor);
TOVARI_EXPORT int PESetCurrentLayer(HPIXEDITOR editor, int index);
TOVARI_EXPORT int PESetCurrentLayerTransparency(HPIXEDITOR editor, int opacity);
TOVARI_EXPORT int PEGetCurrentLayerTransparency(HPIXEDITOR editor);
TOVARI_EXPORT int PEGetCurrentLayerType(HPIXEDITOR editor, int index);
TOVARI_EXPORT int PERestore(HPIXEDITOR editor);
// 1 when written; 0 when the picture could not be written.
TOVARI_EXPORT int PEExportPictureFile(HPIXEDITOR editor, const WCHAR* path, int unused);
TOVARI_EXPORT LRESULT PESetCutState(HPIXEDITOR editor);
TOVARI_EXPORT LRESULT PEEndCutState(HPIXEDITOR editor, int apply);
TOVARI_EXPORT void PEGetSourcePicSize(HPIXEDITOR editor, int size[2]);
TOVARI_EXPORT int PECutSetXYRate(HPIXEDITOR editor, double ratio);
TOVARI_EXPORT int PERestorePos(HPIXEDITOR editor);
TOVARI_EXPORT void PEGetCutPostion(HPIXEDITOR editor, float margins[4]);
TOVARI_EXPORT LRESULT PESetCutPos(HPIXEDITOR editor, int side, int value);
TOVARI_EXPORT int PEOutputPictureFile(MediaRec* media, const WCHAR* picture_file, const WCHAR* output_file,
                                      int frame_index);
TOVARI_EXPORT int PERotate(const WCHAR* source, const WCHAR* output, int frame_index, int type);
TOVARI_EXPORT int PEFilterApply(HPIXEDITOR editor, FilterList* list);
TOVARI_EXPORT void PEFilterPictureApply(HPIXEDITOR editor, int first, int second);
TOVARI_EXPORT void PEFilterPreview(HPIXEDITOR editor, HWND preview, FilterList* list);
TOVARI_EXPORT int PEGetFilterCount(HPIXEDITOR editor);
TOVARI_EXPORT const void* PEGetFilterName(HPIXEDITOR editor, unsigned index);
TOVARI_EXPORT int PEGetFilterParaInfo(HPIXEDITOR editor, int filter, int* count, int ranges[4], int defaults[5]);
TOVARI_EXPORT int PEGetFontCount();
// Copies at most 100 characters and the zero; NULL for an index out of range or a NULL buffer.
TOVARI_EXPORT WCHAR* PEGetFontName(int index, WCHAR* buffer);
}

// The family name into a host buffer of 101 characters.
WCHAR* CopyFontName(const std::u16string& name, WCHAR* buffer);
