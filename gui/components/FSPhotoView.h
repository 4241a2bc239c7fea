// The thumbnail browser: a list view whose items are picture files, each shown as a thumbnail that the
// worker of FSClasses.h draws, asked only for the items on screen. Image 0 of the thumbnail list is the error
// picture (a file that cannot be read), image 1 the empty cell, thumbnails from 2 on.
//
// A finished thumbnail comes back to the GUI thread by SendMessageW to the view's window and is stored only
// when its item is still in the view (found by value, never dereferenced before), so a deleted or moved item
// is never reached. The build events run on the GUI thread (Synchronize) for items still in the view, on the
// canvas the worker draws the cell on. GUI thread only.
#pragma once

#include <gui/components/FSClasses.h>
#include <gui/components/FSComCtrls.h>

#include <atomic>

enum TFSViewStyle { fvsIcon, fvsSmallIcon, fvsList, fvsReport, fvsThumbnail };
using TThumbQuality = int;

class TAnimate;
class TFSCustomPhotoView;
struct IDropTarget;

class TOVARI_EXPORT TFSPhotoItem : public TFSListItem {
public:
    explicit TFSPhotoItem(TFSListItems* owner);
    String FileName;
    int FileSize = 0;
    bool NeedsThumb = false;
    bool Drawn = false;
    bool LoadFailed = false;
    // Asks for a new thumbnail: the item shows its old one until the new one is stored.
    void RefreshThumbnail();
    bool NeedsThumbnail() const;
    void Assign(TPersistent* source) override;
};

class TOVARI_EXPORT TFSPhotoList : public TFSListItems {
public:
    TFSPhotoList(TFSCustomPhotoView* view, bool owns_objects);
    TFSCustomPhotoView* View() const { return m_view; }
    TFSPhotoItem* Add(const String& caption, const String& file_name);
    // Captioned with the file's name part, shown readably whatever bytes the name holds.
    TFSPhotoItem* AddFile(const String& file_name);
    TFSPhotoItem* GetItem(int index) const { return static_cast<TFSPhotoItem*>(Item(index)); }
    void DeleteSelected();
    void RebuildThumbnails(bool clear_images);

private:
    TFSCustomPhotoView* m_view;
};

using TCheckAddFileEvent = std::function<bool(TObject* Sender, const String& FileName)>;
using TBeforeBuildThumbEvent =
    std::function<void(TFSPhotoItem* Item, TCanvas* Canvas, TRect& ARect, bool& DefaultDraw)>;
// Asked when the window is made: S_OK with a target (handing over one reference) registers that target for
// the files dragged onto the window. pDropTarget is the view's own target: none here.
using TGetDropTargetEvent = std::function<HRESULT(IDropTarget* pDropTarget, IDropTarget*& ppDropTarget)>;
using TAfterBuildThumbEvent = std::function<void(TFSPhotoItem* Item, TCanvas* Canvas, const TRect& ARect)>;

// What the worker holds of its view: the window results are sent to, and the view for the build events (read
// on the GUI thread only). Both are cleared when the view goes.
struct PhotoViewLink {
    std::atomic<HWND> window{nullptr};
    TFSCustomPhotoView* view = nullptr;
};

class TOVARI_EXPORT TFSCustomPhotoView : public TFSCustomListView {
public:
    explicit TFSCustomPhotoView(TComponent* AOwner);
    ~TFSCustomPhotoView() override;

    TFSPhotoList* Items() { return static_cast<TFSPhotoList*>(TFSCustomListView::Items()); }
    TThumbnailSize ThumbnailSize() const { return m_thumbnailSize; }
    // Values past tsCustom become tsCustom.
    void SetThumbnailSize(TThumbnailSize value);
    TThumbQuality ThumbQuality() const { return m_thumbQuality; }
    // 0 to 7; a change rebuilds the thumbnails.
    void SetThumbQuality(TThumbQuality value);
    bool ThumbBorder() const { return m_thumbBorder; }
    void SetThumbBorder(bool value);
    // The cell of tsCustom, 0 by 0 until set; a change rebuilds the thumbnails when tsCustom is in use.
    int ThumbWidth() const { return m_thumbWidth; }
    void SetThumbWidth(int value);
    int ThumbHeight() const { return m_thumbHeight; }
    void SetThumbHeight(int value);
    // Thumbnails without their captions.
    bool HideLabels() const { return m_hideLabels; }
    void SetHideLabels(bool value);
    TColor ThumbBorderColor = TColor(15652042);
    bool CanChangeOrder = false;
    bool CanDragPhoto = false;
    TRect IconMargins;
    // The selected items in list order, in a list that does not own them; refilled on each call.
    TFSPhotoList* GetSelectedItems();
    HIMAGELIST ThumbImages() const { return m_thumbs; }
    TPoint CellSize() const;
    // How many thumbnail builds were asked for so far.
    int ThumbnailRequests() const { return m_requests; }
    // Adds the dropped files (local paths, whole), each that OnCheckAddFile accepts.
    void DropFiles(const std::vector<String>& file_names);
    // The busy animation, centred in the view, turning while shown.
    bool ShowAnimate() const { return m_showAnimate; }
    void SetShowAnimate(bool value);
    TAnimate* Animate() const { return m_animate; }
    // Whether files dropped from the file manager are taken (WM_DROPFILES); off by default.
    bool AcceptDropFiles() const { return m_acceptDropFiles; }
    void SetAcceptDropFiles(bool value);
    // The worker's timing (tests shorten the idle end).
    void SetThumbTiming(TThumbThread::Timing timing);
    // fvsThumbnail shows the thumbnails in icon layout; the other styles the list view's layouts with each
    // file's type icon from the system image lists.
    TFSViewStyle ViewStyle() const { return m_photoStyle; }
    void SetViewStyle(TFSViewStyle value);

    TNotifyEvent OnOrderChange;
    TNotifyEvent OnThumbSizeChange;
    TCheckAddFileEvent OnCheckAddFile;
    // Before a thumbnail is drawn: ARect is the cell inside a frame in the view's Color; the handler may move
    // the picture's rectangle and clear DefaultDraw to keep the background it drew.
    TBeforeBuildThumbEvent OnBeforeBuildThumb;
    // After a thumbnail is drawn, with the cell inside its border.
    TAfterBuildThumbEvent OnAfterBuildThumb;
    TGetDropTargetEvent OnGetDropTarget;

    void DragDrop(TObject* Source, int X, int Y) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void DoEndDrag(TObject* Target, int X, int Y) override;
    void Resize() override;
    // While this view's own items are dragged with CanChangeOrder: the insertion mark where they would go.
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    // A press and a move past the drag threshold start dragging the items (CanChangeOrder or CanDragPhoto).
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void GetImageIndex(TFSListItem* Item) override;
    TFSListItem* CreateListItem() override;
    std::unique_ptr<TFSListItems> CreateListItems() override;
    void Delete(TFSListItem* Item) override;
    void Change(TFSListItem* Item, int Change) override;

private:
    friend class TFSPhotoItem;
    friend class TFSPhotoList;
    void recreateThumbnails();
    void addStockImages();
    void updateThumbStyles();
    void customCellChanged();
    void store(ThumbResult& result);
    void buildEvent(ThumbBuildEvent& event);
    ThumbCellStyle cellStyle() const;

    TThumbnailSize m_thumbnailSize = ts40x30;
    TFSViewStyle m_photoStyle = fvsThumbnail;
    TThumbQuality m_thumbQuality = 0;
    bool m_thumbBorder = true;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    bool m_hideLabels = false;
    bool m_acceptDropFiles = false;
    bool m_showAnimate = false;
    TAnimate* m_animate = nullptr; // a child control, owned by the view
    bool m_mouseDown = false;
    TPoint m_mouseDownPoint;
    HIMAGELIST m_thumbs = nullptr;
    std::unique_ptr<TThumbThread> m_worker;
    std::unique_ptr<TFSPhotoList> m_snapshot;
    std::shared_ptr<PhotoViewLink> m_link;
    int m_requests = 0;
};

class TOVARI_EXPORT TFSPhotoView : public TFSCustomPhotoView {
public:
    using TFSCustomPhotoView::TFSCustomPhotoView;
};
