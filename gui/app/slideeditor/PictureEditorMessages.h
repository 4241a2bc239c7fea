// What the picture editor sends the window that hosts it, and the sizes of the buffers its exports fill. Its
// exports themselves are imported into one table (gui/app/editors/LayerwellImports.h).
#pragma once

#include <platform/win32/Messages.h>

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

// The path buffer of the drop callback, and the font name buffer of PEGetFontName (100 characters and the zero).
constexpr int kDropPathLength = 160;
constexpr int kFontNameLength = 101;
