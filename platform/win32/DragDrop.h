// Files dropped from other programs: a window that accepts them (DragAcceptFiles) gets WM_DROPFILES with a
// drop handle naming the files, read with DragQueryFileW and DragQueryPoint and freed with DragFinish. On the
// GUI thread the window's widget takes the desktop's drops.
#pragma once

#include <platform/win32/Window.h>

#include <string>
#include <vector>

TOVARI_DECLARE_HANDLE(HDROP);

// What a drop handle holds: a global memory block (Memory.h) starting with this record, the paths after it at
// pFiles, each ended by a 0 and the list by a second 0 (UTF-16 when fWide).
struct DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};

extern "C" {
TOVARI_EXPORT void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise the file's path (cut to `size` - 1) and its length; with a
// NULL buffer the length alone.
TOVARI_EXPORT UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);
// Where the files were dropped, in the window's client coordinates; TRUE in the client area.
TOVARI_EXPORT BOOL DragQueryPoint(HDROP drop, LPPOINT point);
TOVARI_EXPORT void DragFinish(HDROP drop);
}

// What the bridge calls for a drop on a window: posts WM_DROPFILES with a new drop handle. FALSE when the window
// does not accept files.
TOVARI_EXPORT BOOL DeliverDroppedFiles(HWND hwnd, const std::vector<std::u16string>& files, POINT client_point);
// A new drop handle (a global memory block, freed by DragFinish or GlobalFree) naming the files.
TOVARI_EXPORT HDROP MakeDropHandle(const std::vector<std::u16string>& files, POINT client_point);
