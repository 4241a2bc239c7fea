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

struct LayerwellImports {
    int (*PEAddLayer)(HPIXEDITOR editor, int kind, void* record) = nullptr;
    int (*PEDeleteLayer)(HPIXEDITOR editor, int index) = nullptr;
    int (*PESetCurrentLayerData)(HPIXEDITOR editor, const PictureTextRec* record) = nullptr;
    int (*PEGetCurrentLayerData)(HPIXEDITOR editor, PictureTextRec* record) = nullptr;
    int (*PESetCurrentLayerTransparency)(HPIXEDITOR editor, int opacity) = nullptr;
};

// The layer kinds of PEAddLayer.
constexpr int kLayerKindText = 1;
constexpr int kLayerKindArtText = 2;

// The library's table, loaded on the first call and kept for the process (the library stays loaded). Null when
// the library cannot be loaded or lacks one of the functions; each failure is reported on the diagnostics channel
// with the library's or the function's name and the loader's reason, and the next call tries again.
// GUI thread.
const LayerwellImports* Layerwell();
