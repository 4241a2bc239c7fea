// The picture editor's exports the program's windows call, imported from its library ("Layerwell.dll", the file
// libLayerwell.so of the program folder) as a program imports a library's functions: one table of entry points,
// filled by name once. The library stands beside the program, not below it, so its headers are not ours to
// include; the types here are the exports' own (the editor handle travels as an opaque pointer). A window that
// needs a further export adds its field and its row in LayerwellImports.cpp.
#pragma once

#include <engine/records/ProjectRecords.h>

#include <string>

// The handle PECreate gives: the editor instance, which the program only hands back.
using HPIXEDITOR = void*;

// The host's drop callback: fills a path of at most 159 characters and the kind of the page it came from (1 clip
// art, 2 mask, 3 frame); the result is not read.
using PEFileNameCallBack = int (*)(int item_index, WCHAR* path_out, int* kind_out);

struct LayerwellImports {
    int (*PEAddLayer)(HPIXEDITOR editor, int kind, void* record) = nullptr;
    int (*PEDeleteLayer)(HPIXEDITOR editor, int index) = nullptr;
    int (*PESetCurrentLayerData)(HPIXEDITOR editor, const PictureTextRec* record) = nullptr;
    int (*PEGetCurrentLayerData)(HPIXEDITOR editor, PictureTextRec* record) = nullptr;
    int (*PESetCurrentLayerTransparency)(HPIXEDITOR editor, int opacity) = nullptr;
    // The slide editor's: the editor's life and window, its item, layers, crop, zoom, filters and exports, and the
    // two that need no editor (PEOutputPictureFile and PERotate, which any thread may call).
    HPIXEDITOR (*PECreate)() = nullptr;
    void (*PEDestroy)(HPIXEDITOR editor) = nullptr;
    HWND (*PECreateWindow)(HPIXEDITOR editor, HWND parent, int x, int y, int width, int height) = nullptr;
    int (*PERegisterMsgWnd)(HPIXEDITOR editor, HWND window) = nullptr;
    int (*PESetFileNameCallBack)(HPIXEDITOR editor, PEFileNameCallBack callback) = nullptr;
    int (*PESetMedia)(HPIXEDITOR editor, MediaRec* media, const WCHAR* picture_file, int frame_index) = nullptr;
    MediaRec* (*PEGetMedia)(HPIXEDITOR editor) = nullptr;
    int (*PEAddFrame)(HPIXEDITOR editor, const WCHAR* path) = nullptr;
    int (*PEAddMask)(HPIXEDITOR editor, const WCHAR* path) = nullptr;
    int (*PEMoveUpLayer)(HPIXEDITOR editor) = nullptr;
    int (*PEMoveDownLayer)(HPIXEDITOR editor) = nullptr;
    int (*PESetZoom)(HPIXEDITOR editor, double zoom) = nullptr;
    double (*PEGetZoom)(HPIXEDITOR editor) = nullptr;
    double (*PEMatchDisplayArea)(HPIXEDITOR editor) = nullptr;
    int (*PEGetLayersCount)(HPIXEDITOR editor) = nullptr;
    int (*PEGetCurrentLayer)(HPIXEDITOR editor) = nullptr;
    int (*PESetCurrentLayer)(HPIXEDITOR editor, int index) = nullptr;
    int (*PEGetCurrentLayerTransparency)(HPIXEDITOR editor) = nullptr;
    int (*PEGetCurrentLayerType)(HPIXEDITOR editor, int index) = nullptr;
    int (*PERestore)(HPIXEDITOR editor) = nullptr;
    int (*PEExportPictureFile)(HPIXEDITOR editor, const WCHAR* path, int unused) = nullptr;
    LRESULT (*PESetCutState)(HPIXEDITOR editor) = nullptr;
    LRESULT (*PEEndCutState)(HPIXEDITOR editor, int apply) = nullptr;
    void (*PEGetSourcePicSize)(HPIXEDITOR editor, int size[2]) = nullptr;
    int (*PECutSetXYRate)(HPIXEDITOR editor, double ratio) = nullptr;
    int (*PERestorePos)(HPIXEDITOR editor) = nullptr;
    void (*PEGetCutPostion)(HPIXEDITOR editor, float margins[4]) = nullptr;
    LRESULT (*PESetCutPos)(HPIXEDITOR editor, int side, int value) = nullptr;
    int (*PEOutputPictureFile)(MediaRec* media, const WCHAR* picture_file, const WCHAR* output_file,
                               int frame_index) = nullptr;
    int (*PERotate)(const WCHAR* source, const WCHAR* output, int frame_index, int type) = nullptr;
    int (*PEFilterApply)(HPIXEDITOR editor, FilterList* list) = nullptr;
    int (*PEGetFontCount)() = nullptr;
    WCHAR* (*PEGetFontName)(int index, WCHAR* buffer) = nullptr;
};

// The layer kinds of PEAddLayer.
constexpr int kLayerKindText = 1;
constexpr int kLayerKindArtText = 2;

// The library's table, loaded on the first call and kept for the process (the library stays loaded). Null when
// the library cannot be loaded or lacks one of the functions; each failure is reported on the diagnostics channel
// with the library's or the function's name and the loader's reason, and the next call tries again.
// GUI thread.
const LayerwellImports* Layerwell();
