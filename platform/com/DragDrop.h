// OLE drag and drop, the receiving side: a window registers an IDropTarget, and files dragged from other
// programs reach it as an IDataObject offering CF_HDROP (a drop handle, see platform/win32/DragDrop.h). The Qt
// bridge calls the target for the desktop's drags over the window's widget. GUI thread.
#pragma once

#include <platform/com/Unknown.h>
#include <platform/win32/DragDrop.h>

#include <string>
#include <vector>

typedef WORD CLIPFORMAT;
struct DVTARGETDEVICE;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

struct STGMEDIUM {
    DWORD tymed;
    HANDLE hGlobal;
    IUnknown* pUnkForRelease;
};

struct POINTL {
    LONG x;
    LONG y;
};

constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);

// The methods a receiver uses; enumeration and advice answer E_NOTIMPL.
struct IDataObject : IUnknown {
    STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) PURE;
    STDMETHOD(QueryGetData)(FORMATETC* format) PURE;
};

struct IDropTarget : IUnknown {
    STDMETHOD(DragEnter)(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) PURE;
    STDMETHOD(DragOver)(DWORD key_state, POINTL point, DWORD* effect) PURE;
    STDMETHOD(DragLeave)() PURE;
    STDMETHOD(Drop)(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) PURE;
};

inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

extern "C" {
// The window keeps a reference to the target until RevokeDragDrop or its destruction.
TOVARI_EXPORT HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
TOVARI_EXPORT HRESULT RevokeDragDrop(HWND hwnd);
// Frees what GetData handed out.
TOVARI_EXPORT void ReleaseStgMedium(STGMEDIUM* medium);
}

// For the Qt bridge: the target registered for the window (with a reference), or null.
TOVARI_EXPORT IDropTarget* FindDropTarget(HWND hwnd);
// A data object offering the files as CF_HDROP, with one reference.
TOVARI_EXPORT IDataObject* MakeFileDataObject(const std::vector<std::u16string>& files);
