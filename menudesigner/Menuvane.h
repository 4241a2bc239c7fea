// Menuvane: the menu designer library's exports. At most one designer and one page builder exist in a
// process; the exports work on them without a handle and answer 0 (or 1 where so stated) when the one they
// need is missing. Every export runs on the thread that made the designer.
#pragma once

#include <menudesigner/MenuRecords.h>

#include <platform/base/Export.h>

extern "C" {
TOVARI_EXPORT HWND CreateMenuDesigner(MenuDesignerCreateRec create);
TOVARI_EXPORT int DestroyMenuDesigner(int page_builder);
TOVARI_EXPORT int ResizeMenuDesigner(RECT placement);
TOVARI_EXPORT int AddTemplate(const WCHAR* folder, int to_page_builder, int mode);
TOVARI_EXPORT int SaveTemplate(const WCHAR* folder);
TOVARI_EXPORT int PDGetDefaultTemplate(const WCHAR* ini, WCHAR* buffer);
TOVARI_EXPORT int PDSetDefaultTemplate(const WCHAR* ini, const WCHAR* name);
TOVARI_EXPORT int ApplyLayOut(const WCHAR* frame_picture, int preset);
TOVARI_EXPORT int ArrangeItems(int mode);
TOVARI_EXPORT int SizeItems(int mode);
TOVARI_EXPORT int CopyItems();
TOVARI_EXPORT int PasteItems();
TOVARI_EXPORT int DeleteLayer();
TOVARI_EXPORT int CancelItemChanged();
TOVARI_EXPORT int EditText(MenuTextRec record, int add_new);
TOVARI_EXPORT int ChangeTextContent(const WCHAR* text);
TOVARI_EXPORT int PDSetFontSize(int size);
TOVARI_EXPORT int GetFontCount();
TOVARI_EXPORT WCHAR* GetFontNameW(int index, WCHAR* buffer);
TOVARI_EXPORT int GetBaseFontSize(int* width, int* height);
TOVARI_EXPORT int EditImage(MenuImageRec record, int add_new, int unused);
TOVARI_EXPORT int ChangeItemImage(MenuItemRec record, int unused, int load_mode, int check);
TOVARI_EXPORT int LoadNewPix(const WCHAR* path);
TOVARI_EXPORT int ChangeBackgndPix(const WCHAR* path);
TOVARI_EXPORT int FillBackgndColor(COLORREF color);
TOVARI_EXPORT int AddNewFrame(const WCHAR* path, int at_pointer);
TOVARI_EXPORT int PDAddShowFrame(MenuImageRec record, int unused1, int unused2);
TOVARI_EXPORT int PDRefreshFrameName();
TOVARI_EXPORT int HideFramNames();
TOVARI_EXPORT int ShowSlideName();
TOVARI_EXPORT int PDAddPreviewImage(const WCHAR* path, const WCHAR* name);
TOVARI_EXPORT int PDClearPreviewImage();
TOVARI_EXPORT int PDShowPreviewImage(int unused1, int unused2);
TOVARI_EXPORT int PDGetCurrentLayerType(MenuItemRec* record);
TOVARI_EXPORT int AddSlideThumbnail(const WCHAR* path, const WCHAR* name);
TOVARI_EXPORT int GetFrameNumber();
TOVARI_EXPORT int GetFrameRect(int index, RECT* rect);
TOVARI_EXPORT int GetMenuPageNumber();
TOVARI_EXPORT int GetMenuPageBMP(int first, const WCHAR* file);
TOVARI_EXPORT int GetPalyButtonRect(RECT* rect);
TOVARI_EXPORT int GetNextButtonRect(RECT* rect);
TOVARI_EXPORT int GetPreviousButtonRect(RECT* rect);
}

// The process's designer and page builder, for tests of the library's insides (NULL when none).
class CMenuDesignerWnd;
class CMenuPageBuilder;
CMenuDesignerWnd* MenuDesigner();
CMenuPageBuilder* MenuPageBuilder();
