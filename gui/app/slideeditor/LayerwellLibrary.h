// The picture editor library's exports, as the slide editor calls them. The library stands beside the program,
// not below it, so the program reaches it through the loader: one table of its functions, loaded once per
// process from "Layerwell.dll" (libLayerwell.so in the program folder) and kept until the process ends.
// The editor handle is the library's own object; the program only passes it back.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <platform/win32/Messages.h>

#include <string>

using HPIXEDITOR = void*;

// What the editor sends the window that hosts it (wParam of WM_PIXEDIT is one of the codes below).
constexpr UINT WM_PIXEDIT = WM_USER + 100;
constexpr UINT WM_PIXEDIT_MOUSEDOWN = 1125;
constexpr UINT WM_PIXEDIT_MOUSEUP = 1126;

enum PixEditCode : int {
    kPixEditCurrentLayer = 1,
    kPixEditRightButton = 2,
    kPixEditLayerDeleted = 3,
    kPixEditDoubleClick = 4,
    kPixEditMask = 5,
    kPixEditFrame = 6,
    kPixEditTextCount = 7,
    kPixEditClipArtCount = 8,
    kPixEditDragging = 9,
    kPixEditOrder = 10,
    kPixEditLayerAdded = 11,
    kPixEditLayerData = 12,
    kPixEditButtonDown = 13,
    kPixEditCropChanged = 14,
};

// The host's drop callback: fills a path of at most kDropPathLength - 1 characters and the kind of the page it
// came from (1 clip art, 2 mask, 3 frame); the result is not read.
using PEFileNameCallBack = int (*)(int item_index, WCHAR* path_out, int* kind_out);
constexpr int kDropPathLength = 160;
// The buffer PEGetFontName fills: 100 characters and the zero.
constexpr int kFontNameLength = 101;

struct LayerwellLibrary {
    HPIXEDITOR (*PECreate)();
    void (*PEDestroy)(HPIXEDITOR);
    HWND (*PECreateWindow)(HPIXEDITOR, HWND parent, int x, int y, int width, int height);
    int (*PERegisterMsgWnd)(HPIXEDITOR, HWND);
    int (*PESetFileNameCallBack)(HPIXEDITOR, PEFileNameCallBack);
    int (*PESetMedia)(HPIXEDITOR, MediaRec*, const WCHAR* picture_file, int frame_index);
    MediaRec* (*PEGetMedia)(HPIXEDITOR);
    int (*PEAddLayer)(HPIXEDITOR, int kind, void* record);
    int (*PEDeleteLayer)(HPIXEDITOR, int index);
    int (*PESetCurrentLayerData)(HPIXEDITOR, const PictureTextRec*);
    int (*PEGetCurrentLayerData)(HPIXEDITOR, PictureTextRec*);
    int (*PEAddFrame)(HPIXEDITOR, const WCHAR* path);
    int (*PEAddMask)(HPIXEDITOR, const WCHAR* path);
    int (*PEMoveUpLayer)(HPIXEDITOR);
    int (*PEMoveDownLayer)(HPIXEDITOR);
    int (*PESetZoom)(HPIXEDITOR, double zoom);
    double (*PEGetZoom)(HPIXEDITOR);
    double (*PEMatchDisplayArea)(HPIXEDITOR);
    int (*PEGetLayersCount)(HPIXEDITOR);
    int (*PEGetCurrentLayer)(HPIXEDITOR);
    int (*PESetCurrentLayer)(HPIXEDITOR, int index);
    int (*PESetCurrentLayerTransparency)(HPIXEDITOR, int opacity);
    int (*PEGetCurrentLayerTransparency)(HPIXEDITOR);
    int (*PEGetCurrentLayerType)(HPIXEDITOR, int index);
    int (*PERestore)(HPIXEDITOR);
    int (*PEExportPictureFile)(HPIXEDITOR, const WCHAR* path, int unused);
    LRESULT (*PESetCutState)(HPIXEDITOR);
    LRESULT (*PEEndCutState)(HPIXEDITOR, int apply);
    void (*PEGetSourcePicSize)(HPIXEDITOR, int size[2]);
    int (*PECutSetXYRate)(HPIXEDITOR, double ratio);
    int (*PERestorePos)(HPIXEDITOR);
    void (*PEGetCutPostion)(HPIXEDITOR, float margins[4]);
    LRESULT (*PESetCutPos)(HPIXEDITOR, int side, int value);
    int (*PEOutputPictureFile)(MediaRec*, const WCHAR* picture_file, const WCHAR* output_file, int frame_index);
    int (*PERotate)(const WCHAR* source, const WCHAR* output, int frame_index, int type);
    int (*PEFilterApply)(HPIXEDITOR, FilterList*);
    int (*PEGetFontCount)();
    WCHAR* (*PEGetFontName)(int index, WCHAR* buffer);
};

// The table, loaded on the first call; null when the library or one of its functions cannot be found, with
// `error` (when given) saying which and why. Any thread; the table lives until the process ends.
const LayerwellLibrary* Layerwell(std::u16string* error = nullptr);
