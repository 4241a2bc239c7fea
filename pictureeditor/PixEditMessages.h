// The messages the editor sends its host and the drag messages it answers, and the host's drop callback.
#pragma once

#include <platform/win32/Messages.h>

constexpr UINT WM_PIXEDIT = WM_USER + 100; // 1124, wParam a PixEditNotify code
constexpr UINT WM_PIXEDIT_MOUSEDOWN = 1125;
constexpr UINT WM_PIXEDIT_MOUSEUP = 1126;
constexpr UINT WM_PHOTODRAG_ENTER = 1043;
constexpr UINT WM_PHOTODRAG_OVER = 1044;
constexpr UINT WM_PHOTODRAG_QUERY = 1045;
constexpr UINT WM_PHOTODRAG_DROP = 1046;

enum PixEditNotify : int {
    PixEditCurrentLayer = 1,
    PixEditRightButton = 2,
    PixEditLayerDeleted = 3,
    PixEditDoubleClick = 4,
    PixEditMask = 5,
    PixEditFrame = 6,
    PixEditTextCount = 7,
    PixEditClipArtCount = 8,
    PixEditDragging = 9,
    PixEditOrder = 10,
    PixEditLayerAdded = 11,
    PixEditLayerData = 12,
    PixEditButtonDown = 13,
    PixEditCropChanged = 14,
};

// The host's drop callback: fills a path of at most 159 characters and a kind (1 clip art, 2 mask, 3 frame)
// for its item; the result is not used.
typedef int (*PEFileNameCallBack)(int item_index, WCHAR* path_out, int* kind_out);
constexpr int kDropPathLength = 160;
