// The program's list view control over "SysListView32" with its items, sub-items, columns and groups.
//
// An item collection lives either inside the control (each control item carries its TFSListItem object as
// lParam; the control asks for texts and images by callback) or, without a control, in a list of its own.
// The item objects outlive a rebuilt window: their Data is a pointer and never passes through the stored form.
//
// GUI thread only; another thread reaches the control by SendMessageW.
#pragma once

#include <platform/listview/ListView.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TCollection.h>
#include <platform/vcl/TCustomComboBox.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/TCustomListControl.h>
#include <platform/vcl/TDragImageList.h>
#include <platform/vcl/TListActions.h>
#include <platform/vcl/TStream.h>
#include <platform/vcl/TStrings.h>

#include <functional>
#include <memory>
#include <vector>

class TFSCustomListView;
struct THintInfo;
class TFSListItems;
class TFSListItem;

enum TItemChange { ctText, ctImage, ctState };
enum TItemStateItem { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
enum TSortType { stNone, stData, stText, stBoth };
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TIconArrangement { iaTop, iaLeft };
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
// Scoped, as the widget library names its sides sdLeft and sdRight too.
enum class TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
enum TCustomDrawTarget { dtControl, dtItem, dtSubItem };
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum TCustomDrawStateItem { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot };
using TCustomDrawState = Set<TCustomDrawStateItem>;
enum TImageWhich { iwImage, iwOverlay, iwState };

// The column widths a client width gives the AutoSize columns: what is left after the fixed columns is shared
// equally (the first also takes the remainder); a column whose clamped share differs leaves the share with its
// clamped width, and the rest share again.
struct AutoWidthColumn {
    bool autoSize = false;
    int width = 0;
    int minWidth = 0; // 0: none
    int maxWidth = 0; // 0: none
};
TOVARI_EXPORT std::vector<int> AutomaticColumnWidths(const std::vector<AutoWidthColumn>& columns, int client_width);

class TOVARI_EXPORT TFSListColumn : public TCollectionItem {
public:
    explicit TFSListColumn(TCollection* collection);

    String Caption() const { return m_caption; }
    void SetCaption(const String& value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int value);
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    // Negative widths are the control's automatic ones (LVSCW_AUTOSIZE, LVSCW_AUTOSIZE_USEHEADER) and pass
    // unclamped; others are kept between MinWidth and MaxWidth (0: no bound).
    int Width();
    void SetWidth(int value);
    int Tag = 0;
    // The column number the control knows the column by.
    int OrderTag() const { return m_orderTag; }
    void Assign(TPersistent* source) override;

private:
    friend class TFSListColumns;
    friend class TFSListItems;
    friend class TFSCustomListView;
    friend class TFSListItem;
    friend class TSubItems;
    TFSCustomListView* listView() const;
    void doChange();

    TAlignment m_alignment = taLeftJustify;
    bool m_autoSize = false;
    String m_caption;
    int m_maxWidth = 0;
    int m_minWidth = 0;
    int m_imageIndex = -1;
    int m_savedWidth = 0;
    int m_width = 50;
    int m_orderTag = 0;
};

class TOVARI_EXPORT TFSListColumns : public TCollection {
public:
    explicit TFSListColumns(TFSCustomListView* owner);
    TFSListColumn* Add() { return static_cast<TFSListColumn*>(TCollection::Add()); }
    TFSListColumn* Items(int index) const { return static_cast<TFSListColumn*>(TCollection::Items(index)); }
    TFSCustomListView* Owner() const { return m_owner; }

protected:
    void Update(TCollectionItem* item) override;
    TPersistent* GetOwner() const override;

private:
    TFSCustomListView* m_owner;
};

class TOVARI_EXPORT TSubItems : public TStringList {
public:
    explicit TSubItems(TFSListItem* owner) : m_owner(owner) {}
    void SetStrings(int index, const String& text) override;
    void Insert(int index, const String& text) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const String& text) override;
    int ImageIndex(int index) const { return m_images.at(size_t(index)); }
    void SetImageIndex(int index, int value);

private:
    friend class TFSListItems;
    void refresh(int index);
    TFSListItem* m_owner;
    std::vector<int> m_images;
};

class TOVARI_EXPORT TFSListItem : public TPersistent {
public:
    explicit TFSListItem(TFSListItems* owner);
    // An item of a control leaves it (LVM_DELETEITEM) as it goes.
    ~TFSListItem() override;
    // The item a control item carries in its lParam (null for none).
    static TFSListItem* FromParam(LPARAM param) { return reinterpret_cast<TFSListItem*>(param); }

    TFSListItems* Owner() const { return m_owner; }
    TFSCustomListView* ListView() const;
    TSubItems* SubItems() { return m_subItems.get(); }
    String Caption() const { return m_caption; }
    void SetCaption(const String& value);
    void* Data() const { return m_data; }
    void SetData(void* value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value) { SetImage(iwImage, value); }
    int OverlayIndex() const { return m_overlayIndex; }
    void SetOverlayIndex(int value) { SetImage(iwOverlay, value); }
    int StateIndex() const { return m_stateIndex; }
    void SetStateIndex(int value) { SetImage(iwState, value); }
    void SetImage(TImageWhich which, int value);
    int Indent() const { return m_indent; }
    void SetIndent(int value);
    int GroupID() const { return m_groupId; }
    void SetGroupID(int value);
    int Index() const;
    bool GetState(TItemStateItem state) const;
    void SetState(TItemStateItem state, bool value);
    bool Selected() const { return GetState(isSelected); }
    void SetSelected(bool value) { SetState(isSelected, value); }
    bool Focused() const { return GetState(isFocused); }
    void SetFocused(bool value) { SetState(isFocused, value); }
    bool Checked() const;
    void SetChecked(bool value);
    void MakeVisible(bool PartialOK);
    TRect DisplayRect(TDisplayCode code) const;
    void Update();
    void Delete();
    void Assign(TPersistent* source) override;
    bool Deleting() const { return m_deleting; }

protected:
    // The control's window, or null for an item of no control.
    HWND handle() const;

private:
    friend class TFSListItems;
    friend class TFSCustomListView;
    friend class TSubItems;
    void sendField(UINT mask, int value);

    TFSListItems* m_owner;
    std::unique_ptr<TSubItems> m_subItems;
    void* m_data = nullptr;
    int m_imageIndex = -1;
    int m_indent = 0;
    int m_index = -1;
    int m_overlayIndex = -1;
    int m_stateIndex = -1;
    String m_caption;
    bool m_deleting = false;
    bool m_notified = false;
    bool m_checked = false;
    int m_groupId = 0;
};

class TOVARI_EXPORT TFSListItems : public TPersistent {
public:
    // Without a control the items live in a list of their own, owned when `owns_objects` is set.
    explicit TFSListItems(TFSCustomListView* owner, bool owns_objects = true);
    ~TFSListItems() override;

    TFSCustomListView* Owner() const { return m_owner; }
    int Count() const;
    TFSListItem* Item(int index) const;
    int IndexOf(const TFSListItem* item) const;
    TFSListItem* Add() { return AddItem(nullptr, -1); }
    // Inserts `item` (a new one for null) at `index` (-1: the end); the collection takes it.
    TFSListItem* AddItem(TFSListItem* item, int index);
    TFSListItem* Insert(int index, TFSListItem* item = nullptr);
    void Delete(int index);
    // Takes the item out without freeing it.
    TFSListItem* Extract(TFSListItem* item);
    void Move(int from, int to);
    void MoveSelected(int index);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    bool NoRedraw() const { return m_noRedraw; }
    void Assign(TPersistent* source) override;

    // The stored forms: "ItemData" (written and read) and the older "Data" (read).
    void WriteItemData(TStream* stream) const;
    void ReadItemData(TStream* stream);
    void ReadData(TStream* stream);

protected:
    HWND handle() const;

private:
    friend class TFSListItem;
    friend class TFSCustomListView;
    bool inControl() const { return m_owner != nullptr; }
    void resortByIndex();
    void takeIn(TFSListItem* item, int index);
    void readItems(TStream* stream, bool wide);

    std::vector<TFSListItem*> m_list;
    bool m_ownsObjects = true;
    TFSCustomListView* m_owner;
    int m_updateCount = 0;
    bool m_noRedraw = false;
    TSortType m_savedSort = stNone;
};

class TFSListGroups;

class TOVARI_EXPORT TFSListGroup : public TObject {
public:
    int GroupID = 0;
    String Header;
    String Footer;
    TAlignment HeaderAlign = taLeftJustify;
    TAlignment FooterAlign = taLeftJustify;
};

class TOVARI_EXPORT TFSListGroups : public TObject {
public:
    explicit TFSListGroups(TFSCustomListView* owner) : m_owner(owner) {}
    TFSListGroup* Add(int group_id, const String& header, const String& footer = {});
    // An id the control or the kept list already has gives the kept group and inserts nothing.
    TFSListGroup* Insert(int index, int group_id, const String& header, const String& footer = {});
    int Count() const;
    int GetGroupID(int index) const;
    int IndexOf(int group_id) const;
    TFSListGroup* Items(int index) const { return m_groups.at(size_t(index)).get(); }

private:
    TFSCustomListView* m_owner;
    std::vector<std::unique_ptr<TFSListGroup>> m_groups;
};

// Arrangement of the icon layouts; any change rebuilds the control's window.
class TOVARI_EXPORT TFSIconOptions : public TPersistent {
public:
    // Exception "Invalid owner" without a control.
    explicit TFSIconOptions(TFSCustomListView* owner);
    TIconArrangement Arrangement() const { return m_arrangement; }
    void SetArrangement(TIconArrangement value);
    bool AutoArrange() const { return m_autoArrange; }
    void SetAutoArrange(bool value);
    bool WrapText() const { return m_wrapText; }
    void SetWrapText(bool value);
    void Assign(TPersistent* source) override;

private:
    TFSCustomListView* m_owner;
    TIconArrangement m_arrangement = iaTop;
    bool m_autoArrange = false;
    bool m_wrapText = true;
};

class TOVARI_EXPORT TFSWorkArea : public TCollectionItem {
public:
    explicit TFSWorkArea(TCollection* collection) : TCollectionItem(collection) {}
    TRect Rect() const { return m_rect; }
    void SetRect(const TRect& value);
    String DisplayName;
    TColor Color = clWindowText;

private:
    TRect m_rect;
};

class TOVARI_EXPORT TFSWorkAreas : public TOwnedCollection {
public:
    explicit TFSWorkAreas(TFSCustomListView* owner);
    TFSWorkArea* Add() { return static_cast<TFSWorkArea*>(TCollection::Add()); }
    TFSWorkArea* Items(int index) const { return static_cast<TFSWorkArea*>(TCollection::Items(index)); }

protected:
    void Update(TCollectionItem* item) override;

private:
    TFSCustomListView* m_view;
};

// The cyan I-beam of the caret insertion mark, `length` pixels along the items' flow: rows of 0xFF00FFFF
// (cyan) and 0 (clear), width x height with the flow across (iaLeft: `length` wide and 8 high; iaTop turned
// upright).
struct CaretPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
TOVARI_EXPORT CaretPicture InsertCaretPicture(TIconArrangement arrangement, int length);

using TFSLVChangingEvent =
    std::function<void(TObject* Sender, TFSListItem* Item, TItemChange Change, bool& AllowChange)>;
using TFSLVChangeEvent = std::function<void(TObject* Sender, TFSListItem* Item, TItemChange Change)>;
using TFSLVSelectItemEvent = std::function<void(TObject* Sender, TFSListItem* Item, bool Selected)>;
using TFSLVItemEvent = std::function<void(TObject* Sender, TFSListItem* Item)>;
using TFSLVColumnEvent = std::function<void(TObject* Sender, TFSListColumn* Column)>;
using TFSLVColumnRClickEvent = std::function<void(TObject* Sender, TFSListColumn* Column, const TPoint& Point)>;
using TFSLVCompareEvent =
    std::function<void(TObject* Sender, TFSListItem* Item1, TFSListItem* Item2, int Data, int& Compare)>;
using TFSLVEditingEvent = std::function<void(TObject* Sender, TFSListItem* Item, bool& AllowEdit)>;
using TFSLVEditedEvent = std::function<void(TObject* Sender, TFSListItem* Item, String& S)>;
using TFSLVCustomDrawEvent = std::function<void(TFSCustomListView* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TFSLVAdvancedCustomDrawEvent =
    std::function<void(TFSCustomListView* Sender, const TRect& ARect, TCustomDrawStage Stage, bool& DefaultDraw)>;
using TFSLVInfoTipEvent = std::function<void(TObject* Sender, TFSListItem* Item, String& InfoTip)>;
using TFSLVCustomDrawItemEvent =
    std::function<void(TFSCustomListView* Sender, TFSListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TFSLVAdvancedCustomDrawItemEvent = std::function<void(
    TFSCustomListView* Sender, TFSListItem* Item, TCustomDrawState State, TCustomDrawStage Stage, bool& DefaultDraw)>;
using TFSLVCustomDrawSubItemEvent = std::function<void(TFSCustomListView* Sender, TFSListItem* Item, int SubItem,
                                                       TCustomDrawState State, bool& DefaultDraw)>;
using TFSLVAdvancedCustomDrawSubItemEvent =
    std::function<void(TFSCustomListView* Sender, TFSListItem* Item, int SubItem, TCustomDrawState State,
                       TCustomDrawStage Stage, bool& DefaultDraw)>;
using TFSLVGetSubItemImageEvent = std::function<void(TObject* Sender, TFSListItem* Item, int SubItem, int& ImageIndex)>;
using TFSLVDrawItemEvent =
    std::function<void(TFSCustomListView* Sender, TFSListItem* Item, const TRect& Rect, TOwnerDrawState State)>;
using TFSLVCreateItemClassEvent =
    std::function<void(TFSCustomListView* Sender, std::function<TFSListItem*(TFSListItems*)>& ItemClass)>;

class TOVARI_EXPORT TFSCustomListView : public TCustomMultiSelectListControl {
public:
    explicit TFSCustomListView(TComponent* AOwner);
    ~TFSCustomListView() override;

    TFSListItems* Items() { return m_items.get(); }
    TFSListColumns* Columns() { return m_columns.get(); }
    TFSListGroups* Groups() { return m_groups.get(); }

    TViewStyle ViewStyle() const { return m_viewStyle; }
    virtual void SetViewStyle(TViewStyle value);
    TSortType SortType() const { return m_sortType; }
    void SetSortType(TSortType value);
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool value);
    // A single border is the sunken edge with Ctl3D, else a flat line; a change rebuilds the window.
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // The item spacing of the icon layouts as last read from the control; 1 by 1 in the list and report.
    TPoint IconSpacing() const { return m_iconSpacing; }
    bool BorderSelect() const { return m_borderSelect; }
    void SetBorderSelect(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool value);
    bool FullDrag() const { return m_fullDrag; }
    void SetFullDrag(bool value);
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool value);
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool value);
    bool NoScroll() const { return m_noScroll; }
    void SetNoScroll(bool value);
    // The program draws each report row (OnDrawItem) instead of the control.
    bool OwnerDraw() const { return m_ownerDraw; }
    void SetOwnerDraw(bool value);
    // What custom draw and owner draw handlers draw on; it holds the control's DC only while they run.
    TCanvas* Canvas() { return &m_canvas; }
    bool ShowColumnHeaders() const { return m_showColumnHeaders; }
    void SetShowColumnHeaders(bool value);
    TIconArrangement Arrangement() const { return m_iconOptions->Arrangement(); }
    void SetArrangement(TIconArrangement value) { m_iconOptions->SetArrangement(value); }
    TFSIconOptions* IconOptions() { return m_iconOptions.get(); }
    TFSWorkAreas* WorkAreas() { return m_workAreas.get(); }
    bool ShowWorkAreas() const { return m_showWorkAreas; }
    void SetShowWorkAreas(bool value);
    bool HotTrack() const { return m_hotTrack; }
    void SetHotTrack(bool value);
    bool FlatScrollBars() const { return m_flatScrollBars; }
    void SetFlatScrollBars(bool value);
    bool ColumnClick() const { return m_columnClick; }
    void SetColumnClick(bool value);
    int HoverTime();
    void SetHoverTime(int value);
    int AllocBy() const { return m_allocBy; }
    void SetAllocBy(int value);
    TCustomImageList* SmallImages() const { return m_smallImages; }
    void SetSmallImages(TCustomImageList* value);
    TCustomImageList* StateImages() const { return m_stateImages; }
    void SetStateImages(TCustomImageList* value);
    // Where the control cannot show an insertion mark itself (group view on), the mark is the window's caret;
    // set to use the caret always.
    bool CaretInsertMark = false;
    int InsertMarkIndex() const { return m_insertMarkIndex; }
    void SetGroupView(bool value);
    bool GroupView() const { return m_groupView; }
    TCustomImageList* LargeImages() const { return m_largeImages; }
    void SetLargeImages(TCustomImageList* value);
    // Where SmallImages or LargeImages is not assigned, the shell's system image list of file-type icons.
    bool SystemImages() const { return m_systemImages; }
    void SetSystemImages(bool value);

    TFSListItem* Selected();
    void SetSelected(TFSListItem* item);
    TFSListItem* ItemFocused();
    TFSListItem* GetItemAt(int X, int Y);
    // The first item shown, in the list and report layouts; none in the icon layouts.
    TFSListItem* GetTopItem();
    // The item highlighted as the target of a drop; setting none clears the highlight.
    TFSListItem* DropTarget();
    void SetDropTarget(TFSListItem* item);
    TFSListItem* GetNextItem(TFSListItem* start, TSearchDirection direction, Set<TItemStateItem> states);
    TFSListItem* GetNearestItem(TPoint point, TSearchDirection direction);
    bool AlphaSort();
    void UpdateItems(int first, int last);
    // The insertion point under a client point: the index and whether it is after that item.
    int GetDropIndex(int X, int Y, bool& After);
    void ShowInsertMark(int Index, DWORD Flags);
    TDragImageList* GetDragImages();
    // The automatic scroll a drag point calls for (see DragOver): the step, zero outside the 40-pixel edges.
    TPoint AutoScrollStep(int X, int Y);

    void SetItemIndex(int value) override;
    int GetCount() override;
    void AddItem(const String& Item, TObject* AObject) override;
    void Clear() override;
    void ClearSelection() override;
    void CopySelection(TCustomListControl* Destination) override;
    void DeleteSelected() override;
    void SelectAll() override;
    void SetMultiSelect(bool value) override;

    // The custom draw wanted for a target and stage, from the assigned events.
    bool IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage) const;

    TFSLVChangingEvent OnChanging;
    TFSLVChangeEvent OnChange;
    TFSLVSelectItemEvent OnSelectItem;
    TFSLVItemEvent OnDeletion;
    TFSLVItemEvent OnInsert;
    TFSLVItemEvent OnGetImageIndex;
    TFSLVColumnEvent OnColumnClick;
    // Point: where the header was clicked, in the columns' own coordinates (the horizontal scroll added).
    TFSLVColumnRClickEvent OnColumnRightClick;
    TNotifyEvent OnColumnDragged;
    TFSLVCompareEvent OnCompare;
    TFSLVEditingEvent OnEditing;
    TFSLVEditedEvent OnEdited;
    TFSLVCustomDrawEvent OnCustomDraw;
    TFSLVAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    TFSLVCustomDrawItemEvent OnCustomDrawItem;
    // The hint of the item under the mouse, starting from its caption.
    TFSLVInfoTipEvent OnInfoTip;
    TFSLVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;
    TFSLVCustomDrawSubItemEvent OnCustomDrawSubItem;
    TFSLVAdvancedCustomDrawSubItemEvent OnAdvancedCustomDrawSubItem;
    TFSLVCreateItemClassEvent OnCreateItemClass;
    TFSLVDrawItemEvent OnDrawItem;
    // The image of a sub-item (SubItem from 0) the control asks for, starting from the sub-items' own.
    TFSLVGetSubItemImageEvent OnGetSubItemImage;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    int GetItemIndex() override;
    int GetSelCount() override;

    virtual void GetImageIndex(TFSListItem* Item);
    virtual TFSListItem* CreateListItem();
    virtual std::unique_ptr<TFSListItems> CreateListItems();
    virtual bool CustomDraw(const TRect& ARect, TCustomDrawStage Stage);
    virtual bool CustomDrawItem(TFSListItem* Item, TCustomDrawState State, TCustomDrawStage Stage);
    virtual bool CustomDrawSubItem(TFSListItem* Item, int SubItem, TCustomDrawState State, TCustomDrawStage Stage);
    virtual bool CanChange(TFSListItem* Item, int Change);
    virtual void Change(TFSListItem* Item, int Change);
    virtual void Delete(TFSListItem* Item);
    virtual void InsertItem(TFSListItem* Item);
    virtual bool CanEdit(TFSListItem* Item);
    virtual void ColRightClick(TFSListColumn* Column, const TPoint& Point);
    virtual void DoInfoTip(TFSListItem* Item, String& InfoTip);
    virtual void Edit(const LVITEMW& Item);
    // Owner draw of one row; without OnDrawItem the row is filled and its caption written.
    virtual void DrawItem(TFSListItem* Item, const TRect& Rect, TOwnerDrawState State);
    // While a drag lies within 40 pixels of an edge the items scroll by the step every 25 ms (timer 11).
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;
    // The columns' widths scale with the control.
    void ChangeScale(int M, int D) override;
    // A new size shares the client width among the AutoSize columns again.
    void Resize() override;
    // A list action gives its images (as SmallImages) and its item index.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
    // Two or more selected items drag with the multi-item cursor, one with crDrag.
    void DoStartDrag() override;
    // A press focuses the view; in automatic drag mode only a press on a selected item starts a drag. A menu
    // asked from the keyboard opens at the centre of the selected item.
    void WndProc(TMessage& Message) override;
    // Reads the icon spacing again after the style or the spacing changed.
    void RefreshIconSpacing();
    // OnMouseUp after a click only over an item.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // For the photo view: the items' collection, made by CreateListItems after construction.
    void MakeItems();

private:
    friend class TFSListItem;
    friend class TFSListItems;
    friend class TFSListColumn;
    friend class TFSListColumns;
    friend class TFSListGroups;
    friend class TSubItems;
    friend class TFSIconOptions;
    friend class TFSWorkAreas;
    void sendExtendedStyles();
    void sendImageList(WPARAM which);
    void updateColumns();
    void updateColumn(int index);
    void applyAutoWidths();
    LRESULT notify(NMHDR* header);
    // The hint of the item under info's cursor point; false when no item lies there.
    bool showInfoTip(THintInfo& info);
    LRESULT customDraw(NMLVCUSTOMDRAW& draw);
    void lendCanvas(HDC dc);
    // While a handler draws an item, notes whether it changed the canvas's font or brush.
    void watchCanvas(bool watch);
    // The font copy selected for a custom-drawn item goes back once the item is drawn.
    void giveBackItemFont(HDC dc);
    void drawItemMessage(const DRAWITEMSTRUCT& draw);
    void headerNotify(NMHDR* header);
    // The header's window procedure passes through ours while the header lives: a dragged column's new
    // place is taken when the header lets the mouse capture go.
    static LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The label edit's keys pass the view's key events first (a handled key goes no further) while it lives.
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void hookEdit();
    void hookHeader();
    void unhookHeader();
    void applyColumnOrder();
    void rebuild();
    // The timer that scrolls the view while a drag lies near one of its edges.
    static constexpr UINT_PTR kScrollTimer = 11;
    void stopAutoScroll();
    // The drop highlight follows the item under an accepted drag; it goes when the drag enters or leaves.
    void dragMessage(TDragMessage message, const TDragRec& drag, bool accepted);
    void sendWorkAreas();
    void drawWorkAreas();
    void hideCaretMark();

    std::unique_ptr<TFSListItems> m_items;
    std::unique_ptr<TFSListColumns> m_columns;
    std::unique_ptr<TFSListGroups> m_groups;
    std::unique_ptr<TDragImageList> m_dragImages;
    std::unique_ptr<TFSIconOptions> m_iconOptions;
    std::unique_ptr<TFSWorkAreas> m_workAreas;
    TCustomImageList* m_smallImages = nullptr;
    TCustomImageList* m_stateImages = nullptr;
    bool m_showWorkAreas = false;
    bool m_hotTrack = false;
    bool m_flatScrollBars = false;
    bool m_columnClick = true;
    int m_hoverTime = -1;
    int m_allocBy = 0;
    int m_insertMarkIndex = -1;
    bool m_caretMade = false;
    HBITMAP m_caretBitmap = nullptr;
    TCustomImageList* m_largeImages = nullptr;
    bool m_systemImages = false;
    HIMAGELIST m_systemSmall = nullptr;
    HIMAGELIST m_systemLarge = nullptr;
    TViewStyle m_viewStyle = vsIcon;
    TSortType m_sortType = stNone;
    bool m_checkboxes = false;
    bool m_borderSelect = false;
    bool m_readOnly = false;
    bool m_hideSelection = true;
    bool m_fullDrag = false;
    bool m_rowSelect = false;
    bool m_gridLines = false;
    bool m_noScroll = false;
    TBorderStyle m_borderStyle = bsSingleBorder;
    TPoint m_iconSpacing;
    bool m_showColumnHeaders = true;
    bool m_ownerDraw = false;
    TCanvas m_canvas;
    bool m_canvasChanged = false;
    TNotifyEvent m_canvasFontHook;
    TNotifyEvent m_canvasBrushHook;
    HFONT m_itemFont = nullptr;
    HGDIOBJ m_replacedFont = nullptr;
    bool m_groupView = false;
    bool m_columnsReordering = false;
    HWND m_header = nullptr;
    WNDPROC m_headerProc = nullptr;
    HWND m_edit = nullptr;
    WNDPROC m_editProc = nullptr;
    // The window rebuild keeps the item objects, their check marks and the selected index.
    bool m_rebuilding = false;
    std::vector<TFSListItem*> m_keptItems;
    int m_keptSelection = -1;
    int m_beginDragIndex = -1;
    // Set by the control's NM_CLICK, cleared by the next left press.
    bool m_clickSeen = false;
    TPoint m_autoScroll;
    bool m_scrollTimer = false;
};

// The link of a list view to a list action: the action's items join the view's, its images are SmallImages.
class TOVARI_EXPORT TFSListViewActionLink : public TListActionLink {
public:
    explicit TFSListViewActionLink(TFSCustomListView* client) : TListActionLink(client), m_view(client) {}
    void AddItem(const String& Caption, int ImageIndex, void* Data) override;
    void AddItem(const TListControlItem& Item) override;
    void SetImages(TCustomImageList* Images) override;

private:
    TFSCustomListView* m_view;
};
