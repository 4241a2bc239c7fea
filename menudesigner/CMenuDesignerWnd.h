// The menu page designer: the "CMenuDesigner" window over the items of one menu page, the template it was
// loaded from, the mouse and key editing, and the notifications to the host. The window's thread only.
#pragma once

#include <menudesigner/MenuLayer.h>
#include <menudesigner/MenuRecords.h>
#include <menudesigner/TextEditor.h>

#include <editorwindow/W32Wnd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The commit message the in-place editor sends its designer.
constexpr UINT WM_MENUTEXT_COMMIT = WM_USER + 99;

// Holds one menu page as a list of layers and edits it on behalf of a host window, which hears of
// each result or refusal through Notify. Most operations act on m_current, whose box is kept a
// second time in m_curX, m_curY, m_curWidth and m_curHeight, so both copies must agree after a
// change. Some additions make a round trip: AddNewFrame sends the host a record and then looks in
// m_items for the frame that the host added in answer. Items must leave through RemoveItem,
// because several members point into the list.
class CMenuDesignerWnd : public W32Wnd {
public:
    CMenuDesignerWnd(HWND notify, HWND parent);
    ~CMenuDesignerWnd() override;

    BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int reserved) override;
    HWND CreateDesignerWindow(const RECT& placement);

    // Exports' work (names as the exports).
    bool Resize(const RECT& placement);
    bool AddTemplate(const std::u16string& folder);
    bool SaveTemplate(const std::u16string& folder);
    void EditText(const MenuTextRec& record, bool add_new);
    void SetFontSize(int size);
    bool ChangeTextContent(const std::u16string& text);
    bool EditImage(const MenuImageRec& record, bool add_new);
    void AddShowFrame(const MenuImageRec& record);
    bool CopyItems();
    bool PasteItems();
    // With from_export set, the host gets MDN_LAYERDELETED after the usual MDN_ITEMDELETED.
    bool DeleteCurrent(bool from_export);
    // Gives 0 when the page is full or the picture file is missing, and 1 otherwise, even if the
    // host added no frame in answer.
    int AddNewFrame(const std::u16string& picture, bool at_pointer);
    void ApplyLayOut(const std::u16string& frame_picture, int index);
    void ArrangeItems(int mode);
    void SizeItems(int mode);
    void ChangeItemImage(const MenuItemRec& record, int load_mode, int check);
    void CancelItemChanged();
    bool LoadNewPix(const std::u16string& file, bool rebuild);
    void FillBackgndColor(COLORREF color);
    void RefreshFrameNames();
    void HideFrameNames();
    void AddPreviewImage(const std::u16string& file, const std::u16string& name);
    void ClearPreviewImages();
    void ShowPreviewImages();
    // Gives -1 when nothing is current. The record may be null if only the kind is wanted.
    int CurrentLayerType(MenuItemRec* record) const;
    SIZE PageSize() const { return SIZE{m_pageWidth, m_pageHeight}; }

    // Mouse and keys, in window pixels.
    void OnLeftDown(POINT window_point, WPARAM keys);
    void OnMouseMove(POINT window_point);
    void OnLeftUp(POINT window_point);
    void OnRightDown(POINT window_point);
    void OnDoubleClick(POINT window_point);
    void OnKeyDown(WPARAM key);
    void OnKeyUp(WPARAM key);
    void CommitText(const std::u16string& text);
    void Drop(POINT window_point, const uint8_t* drag_record);

    // The page as composed and the display placement, for painting and tests.
    HDIIMAGE Page() const { return m_page.get(); }
    RECT Display() const { return m_display; }
    const std::vector<std::unique_ptr<CLayer>>& Items() const { return m_items; }
    CLayer* Current() const { return m_current; }
    const std::vector<CLayer*>& Selection() const { return m_selection; }
    bool Placing() const { return m_placing; }
    CTextEditor* Editor() const { return m_editor.get(); }
    void Compose();
    void Paint(HDC dc);

private:
    LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam) const;
    void NotifyItemChanged();
    void ReportSelection();
    POINT ToDisplay(POINT window_point) const;
    POINT ToPage(POINT display_point) const;
    int ToPageX(int display_x) const;
    int ToPageY(int display_y) const;
    void UpdateFrames();
    void Redraw();
    void LayoutDisplay();
    std::pair<CLayer*, int> HitTest(POINT display_point);
    CLayer* FindItem(int kind, int frame_number) const;
    CLayer* FrameLabel(int frame_number) const;
    // The box is passed apart from the item, so a new place or size can be tested before the item
    // takes it.
    bool OverlapsAnother(const CLayer& item, const Box& box) const;
    void RemoveItem(CLayer* item);
    void RemoveFrame(int frame_number, bool renumber);
    int FrameCount() const;
    bool Holds(const CLayer* item) const;
    MenuItemRec ItemRecord(const CLayer& item) const;
    void TakeCurrent(CLayer* item);
    Box CurrentBox() const { return Box{m_curX, m_curY, m_curWidth, m_curHeight}; }
    // Call this after changing the current item's position or size directly, or CurrentBox goes on
    // giving the old box.
    void StoreCurrentBox();
    void ResizeCurrent(int dx, int dy);
    void OpenEditor(CTextLayer& item);
    void CommitOpenEditor();
    void SetCursorFor(int handle) const;
    void DrawMarquee(const RECT& rect);
    bool OverlapRefused();
    void ShowTooltip(const CLayer& item, POINT display_point);
    void MakeImageChangeFinal();
    void PressOnEmptySpace(POINT display_point);
    bool InTemplateFolder(const std::u16string& file) const;
    CLayer* AddTextItem(const MenuTextRec& record);
    CLayer* AddPictureItem(const MenuImageRec& record);
    bool SetBackground(const std::u16string& file);

    HWND m_notify;
    HWND m_parent;
    // Owns the layers. A layer keeps its address when the vector grows, so the raw pointers held
    // elsewhere stay good until that layer is removed.
    std::vector<std::unique_ptr<CLayer>> m_items;
    // The order counts: ArrangeItems lines the others up with the first entry.
    std::vector<CLayer*> m_selection;
    CLayer* m_current = nullptr;

    // What CopyItems remembered: a copy of the item's content, so a paste never reads a deleted item.
    struct CopiedItem {
        // Serves only to recognise the copied item when it is deleted. RemoveItem sets it to null,
        // and the copied content can still be pasted.
        const CLayer* original;
        int kind;
        int secondKind;
        int frameNumber;
        int contentType;
        std::u16string path;
        int width;
        int height;
        MenuTextRec text;
    };
    std::optional<CopiedItem> m_copied;

    Picture m_page;
    Picture m_background;
    int m_pageWidth = kPageWidth;
    int m_pageHeight = kPageHeight;
    RECT m_display{0, 0, kPageWidth, kPageHeight}; // origin and size of the page in the window
    // The box of the current item, in page pixels.
    int m_curX = 0;
    int m_curY = 0;
    int m_curWidth = 0;
    int m_curHeight = 0;
    // True while ApplyLayOut builds a layout. Additions made meanwhile neither redraw nor send
    // MDN_ITEMCHANGED, and ChangeTextContent refuses.
    bool m_pending = false;
    bool m_multi = false;

    // Editing state.
    bool m_drag = false;
    int m_handle = 0;
    POINT m_last{};
    bool m_marquee = false;
    POINT m_marqueeStart{};
    RECT m_marqueeRect{};
    RECT m_marqueeDrawn{};
    bool m_placing = false;
    // True while a picture change can still be taken back; without it CancelItemChanged does
    // nothing.
    bool m_imageChange = false;
    // The picture path before the change, kept with m_savedBox so that both can be restored.
    std::u16string m_savedPath;
    Box m_savedBox;
    WPARAM m_key = 0;
    bool m_controlDown = false;
    float m_ratio = 1.0f;
    CLayer* m_hovered = nullptr;

    std::u16string m_backgroundPath;
    // Set by a colour fill and cleared when a background picture is loaded.
    bool m_filled = false;
    COLORREF m_fillColor = 0xFFFFFF;
    std::u16string m_templateFolder;
    std::u16string m_previewPath;
    // Runs parallel to m_previewNames. The entry for a frame is at frameNumber + m_previewOffset.
    std::vector<std::u16string> m_previewFiles;
    std::vector<std::u16string> m_previewNames;
    int m_previewOffset = 0;
    std::unique_ptr<CTextEditor> m_editor;
    // The text item open in m_editor, or null. Removing that item also closes the editor.
    CTextLayer* m_edited = nullptr;
    HWND m_tooltip = nullptr;
    bool m_tooltipShown = false;
};

// The tooltip string number for an item: 3297 texts and frame names, 3299 buttons, 3298 frames, 0 none.
int TooltipStringFor(int kind, int content_type);
