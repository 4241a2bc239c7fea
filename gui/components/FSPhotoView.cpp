// The thumbnail browser (see FSPhotoView.h).
#include <gui/components/FSPhotoView.h>

#include <gui/components/FSCommon.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/TAnimate.h>
#include <gui/components/WideFiles.h>

#include <platform/base/Diagnostics.h>
#include <platform/com/DragDrop.h>
#include <platform/gdi/Gdi.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TMouse.h>
#include <platform/win32/ShellIcons.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A finished thumbnail for the GUI thread (lParam: the ThumbResult).
constexpr UINT kThumbReady = WM_APP + 0x3A1;
// Both are added to the cell size where updateThumbStyles sets the icon spacing, so a cell of 42
// by 32 gets a grid step of 59 by 66. The height part leaves room for the caption under the
// picture.
constexpr int kSpacingX = 17;
constexpr int kSpacingY = 34;

// A file name as a caption: its name part, with bytes that are no text replaced and line breaks as spaces.
String ReadableName(const String& file_name)
{
    // For "pics/a.jpg" the slash is found at 4 and the name starts at 5, giving "a.jpg"; a string
    // without a slash is taken whole.
    const size_t slash = file_name.find_last_of(u'/');
    String name = slash == String::npos ? file_name : file_name.substr(slash + 1);
    for (char16_t& unit : name) {
        if (unit == u'\n' || unit == u'\r' || unit == u'\t')
            unit = u' ';
    }
    return name;
}

// The caller owns the returned bitmap and has to free it with DeleteObject. CreateBitmap reads
// width times height 32-bit words, so the cell's pixels must hold at least that many.
HBITMAP BitmapOf(const ThumbCell& cell)
{
    // The DIB rows are B, G, R, A in memory: our 0xAARRGGBB words as they lie.
    return CreateBitmap(cell.width, cell.height, 1, 32, cell.pixels.data());
}

} // namespace

TFSPhotoItem::TFSPhotoItem(TFSListItems* owner) : TFSListItem(owner) {}

// Decides whether GetImageIndex has to find an image for this item. A raised NeedsThumb wins over
// every other state; after that the answer depends on the view style, on whether the item has an
// image yet, and on how its last build ended.
bool TFSPhotoItem::NeedsThumbnail() const
{
    if (NeedsThumb)
        return true;
    auto* list = dynamic_cast<TFSPhotoList*>(Owner());
    const TFSCustomPhotoView* view = list ? list->View() : nullptr;
    if (!view)
        return false;
    // Outside thumbnail style the image is a system type icon, so it is looked for just once a
    // name is known and no icon is set.
    if (view->ViewStyle() != fvsThumbnail)
        return view->SystemImages() && ImageIndex() == -1 && !FileName.empty();
    // An item without a file still counts when a Before handler is set, because that handler can
    // draw the cell by itself.
    if (ImageIndex() == -1)
        return !FileName.empty() || bool(view->OnBeforeBuildThumb);
    // A finished or failed build ends the asking here; otherwise each request for the image would
    // go on to the disk check below.
    if (LoadFailed || Drawn)
        return false;
    // An image given from outside (or a file that was locked) while the file is there: draw it now.
    return WideFileExists(FileName);
}

// Flags the item and makes the control ask for its image again, which leads through GetImageIndex
// to a new build. ImageIndex itself is kept, so store can put the new picture into the same slot
// of the image list.
void TFSPhotoItem::RefreshThumbnail()
{
    // An item already flagged is just redrawn: its request for a new image is still open.
    if (!NeedsThumb) {
        LoadFailed = false;
        NeedsThumb = true;
        const HWND hwnd = handle();
        if (hwnd && ImageIndex() != -1) {
            LVITEMW item{};
            item.mask = LVIF_IMAGE;
            item.iItem = Index();
            // I_IMAGECALLBACK makes the control ask for the image whenever it displays the item,
            // instead of using a stored index.
            item.iImage = I_IMAGECALLBACK;
            SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    if (const HWND hwnd = handle())
        SendMessageW(hwnd, LVM_REDRAWITEMS, WPARAM(Index()), Index());
}

void TFSPhotoItem::Assign(TPersistent* source)
{
    TFSListItem::Assign(source);
    if (auto* other = dynamic_cast<TFSPhotoItem*>(source)) {
        FileName = other->FileName;
        FileSize = other->FileSize;
        NeedsThumb = other->NeedsThumb;
        Drawn = other->Drawn;
    }
}

// The view may be null, as it is for the selection snapshot; the methods that need a view or its
// images check for that. With owns_objects false the list refers to items that belong to another
// list.
TFSPhotoList::TFSPhotoList(TFSCustomPhotoView* view, bool owns_objects) : TFSListItems(view, owns_objects), m_view(view)
{
}

TFSPhotoItem* TFSPhotoList::Add(const String& caption, const String& file_name)
{
    // The view's CreateListItem lets OnCreateItemClass choose the class. The static cast relies on
    // that handler making a TFSPhotoItem or a class derived from it.
    auto* item = static_cast<TFSPhotoItem*>(m_view ? m_view->CreateListItem() : new TFSPhotoItem(this));
    item->SetCaption(caption);
    item->FileName = file_name;
    item->FileSize = static_cast<int>(WideFileSize(file_name));
    // The two stock images have to take slots 0 and 1 before a thumbnail is added, since store
    // treats those indexes as shared pictures.
    if (m_view && m_view->m_thumbs && ImageList_GetImageCount(m_view->m_thumbs) == 0)
        m_view->addStockImages();
    AddItem(item, -1);
    return item;
}

TFSPhotoItem* TFSPhotoList::AddFile(const String& file_name)
{
    return Add(ReadableName(file_name), file_name);
}

void TFSPhotoList::DeleteSelected()
{
    if (!m_view)
        return;
    // Runs from the end, so that a deletion does not shift the items still to be looked at.
    for (int i = Count() - 1; i >= 0; --i) {
        if (Item(i)->Selected())
            Delete(i);
    }
    m_view->ClearSelection();
}

// With clear_images the image list is emptied and the items start again without an image. Without
// it they keep their slots and old pictures until new ones replace them, which works as long as
// the cell size is unchanged.
void TFSPhotoList::RebuildThumbnails(bool clear_images)
{
    if (!m_view || !m_view->m_thumbs)
        return;
    BeginUpdate();
    if (clear_images) {
        // Index -1 removes all images. The stock images go back in at once, so that 0 and 1 keep
        // their meaning.
        ImageList_Remove(m_view->m_thumbs, -1);
        m_view->addStockImages();
    }
    for (int i = 0; i < Count(); ++i) {
        auto* item = GetItem(i);
        if (clear_images) {
            item->Drawn = false;
            item->NeedsThumb = true;
            // The old index now points to no image, or later to another item's picture, so it is
            // dropped here and in the control's own entry below.
            item->SetImageIndex(-1);
            if (const HWND hwnd = handle()) {
                LVITEMW entry{};
                entry.mask = LVIF_IMAGE;
                entry.iItem = i;
                entry.iImage = I_IMAGECALLBACK;
                SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
            }
        } else {
            item->RefreshThumbnail();
        }
    }
    EndUpdate();
}

TFSCustomPhotoView::TFSCustomPhotoView(TComponent* AOwner)
    : TFSCustomListView(AOwner), m_link(std::make_shared<PhotoViewLink>())
{
    // The order of the steps matters: SetThumbTiming hands m_link to the worker's callbacks, and
    // recreateThumbnails clears the worker's queue without a null check, so link and worker must
    // exist before it runs.
    m_link->view = this;
    MakeItems();
    m_snapshot = std::make_unique<TFSPhotoList>(nullptr, false);
    SetBorderSelect(true);
    SetHideSelection(false);
    SetSystemImages(true);
    SetThumbTiming(TThumbThread::Timing{});
    recreateThumbnails();
}

TFSCustomPhotoView::~TFSCustomPhotoView()
{
    // The window is withdrawn first, so that a build finishing from now on finds nowhere to send
    // its result, and clearing the view silences the build events. The worker is stopped before
    // the image list is destroyed.
    m_link->window.store(nullptr);
    m_link->view = nullptr;
    // The window's last messages no longer reach this object, so its drop target goes here.
    if (HandleAllocated())
        RevokeDragDrop(Handle());
    m_worker->Stop();
    if (m_thumbs)
        ImageList_Destroy(m_thumbs);
}

TFSListItem* TFSCustomPhotoView::CreateListItem()
{
    // The default maker can be replaced by the handler, which receives the function by reference.
    // Whatever it leaves there is then called with the view's item list as owner.
    std::function<TFSListItem*(TFSListItems*)> item_class = [](TFSListItems* owner) { return new TFSPhotoItem(owner); };
    if (OnCreateItemClass)
        OnCreateItemClass(this, item_class);
    return item_class(TFSCustomListView::Items());
}

std::unique_ptr<TFSListItems> TFSCustomPhotoView::CreateListItems()
{
    return std::make_unique<TFSPhotoList>(this, true);
}

TPoint TFSCustomPhotoView::CellSize() const
{
    return GetThumbSize(m_thumbnailSize, m_thumbBorder, m_thumbWidth, m_thumbHeight);
}

// Gathers the settings a cell is drawn with at the moment of the request. Colours are resolved to
// RGB here, so the drawing needs nothing from the view. If the size changes while a cell is being
// built, store drops that cell by its size.
ThumbCellStyle TFSCustomPhotoView::cellStyle() const
{
    ThumbCellStyle style;
    const TPoint cell = CellSize();
    style.size = m_thumbnailSize;
    style.width = cell.X;
    style.height = cell.Y;
    style.border = m_thumbBorder;
    style.borderColor = ColorToRGB(ThumbBorderColor);
    style.margins = IconMargins;
    style.quality = m_thumbQuality;
    style.viewColor = ColorToRGB(Color());
    return style;
}

void TFSCustomPhotoView::addStockImages()
{
    // Image 0: the program's "PhotoError" picture in the empty cell, fitted as a thumbnail is; image 1: the
    // empty cell.
    const ThumbCellStyle style = cellStyle();
    // Built directly and not through the worker, so the stock images are ready when this method
    // returns.
    const ThumbCell empty = BuildThumbnailCell(String(), style);
    const HBITMAP error = BitmapOf(empty);
    GDIPOBJ::TGPGraphic picture;
    // If the picture cannot be loaded, image 0 stays a plain empty cell. It is still added,
    // because the indexes after it depend on it.
    try {
        picture.LoadFromResourceName(PicturesModule(), u"PhotoError");
    } catch (const Exception& failure) {
        Diagnose(DiagnosticLevel::Warning, "photoview", "no error picture: %s", ToUtf8(failure.Message).c_str());
    }
    if (!picture.Empty()) {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, error);
        {
            TCanvas canvas;
            const TCanvasPaint paint(canvas, dc);
            // The border takes one pixel on each side, and the margins come on top: with a border,
            // a width of 42 and side margins of 2, the picture may use x from 3 up to 39.
            const int edge = style.border ? 1 : 0;
            const TRect inside(edge + style.margins.Left, edge + style.margins.Top,
                               empty.width - edge - style.margins.Right, empty.height - edge - style.margins.Bottom);
            canvas.StretchDraw(FitRect(inside, picture.Width(), picture.Height(), false, true, true), &picture);
        }
        // The bitmap has to leave the device context before ImageList_Add can use it and before
        // the context is deleted.
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    const HBITMAP blank = BitmapOf(empty);
    // The order gives the error picture index 0 and the blank cell index 1, provided the list was
    // empty. ImageList_Add copies the pixels, so the bitmaps are freed right away.
    for (const HBITMAP bitmap : {error, blank}) {
        ImageList_Add(m_thumbs, bitmap, nullptr);
        DeleteObject(bitmap);
    }
}

// Starts over with an image list of the current cell size, for changes of size, border or view
// style. An image list has one fixed image size, so another cell size needs a new list.
void TFSCustomPhotoView::recreateThumbnails()
{
    // Requests still queued carry the old cell style, so they are dropped before the new list is
    // made.
    m_worker->Clear();
    const TPoint cell = CellSize();
    if (m_thumbs)
        ImageList_Destroy(m_thumbs);
    m_thumbs = ImageList_Create(cell.X, cell.Y, ILC_COLOR32, 0, 16);
    addStockImages();
    // Without a window only the list is replaced; CreateWnd hands it to the window when that is
    // made.
    if (HandleAllocated()) {
        if (m_photoStyle == fvsThumbnail)
            SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_thumbs));
        else
            SetSystemImages(SystemImages());
        Items()->RebuildThumbnails(true);
        updateThumbStyles();
        SendMessageW(Handle(), LVM_REDRAWITEMS, 0, Items()->Count() - 1);
    }
}

void TFSCustomPhotoView::updateThumbStyles()
{
    if (!HandleAllocated())
        return;
    const HWND hwnd = Handle();
    // Double buffering is the window's own here, so the control's is never asked for.
    DWORD styles = DWORD(SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // The set message below has a zero mask and so replaces all extended styles. The current ones
    // are therefore read first, and just the four bits managed here are cleared and decided anew.
    styles &= ~(LVS_EX_LABELTIP | LVS_EX_BORDERSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HIDELABELS);
    if (m_photoStyle == fvsReport)
        styles |= LVS_EX_LABELTIP;
    if (m_photoStyle == fvsThumbnail && BorderSelect())
        styles |= LVS_EX_BORDERSELECT;
    // The handler is looked at when this method runs, so one assigned later affects the outline
    // colour from the next call on.
    if (BorderSelect() && OnBeforeBuildThumb)
        SendMessageW(hwnd, LVM_SETOUTLINECOLOR, 0, LPARAM(ColorToRGB(Color())));
    if (m_hideLabels)
        styles |= LVS_EX_HIDELABELS;
    SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(styles));
    const TPoint cell = CellSize();
    // The spacing is measured from icon to icon, so it includes the cell itself. In the other
    // styles -1 for both values restores the system's default spacing.
    if (m_photoStyle == fvsThumbnail)
        SendMessageW(hwnd, LVM_SETICONSPACING, 0, MAKELONG(cell.X + kSpacingX, cell.Y + kSpacingY));
    else
        SendMessageW(hwnd, LVM_SETICONSPACING, 0, MAKELONG(-1, -1));
    RefreshIconSpacing();
    SendMessageW(hwnd, LVM_SETINSERTMARKCOLOR, 0, RGB(255, 0, 0));
}

void TFSCustomPhotoView::SetViewStyle(TFSViewStyle value)
{
    if (value == m_photoStyle)
        return;
    // Indexed by TFSViewStyle, so the entries must stay in the order of that enum. The last one,
    // for fvsThumbnail, is the icon layout again.
    static constexpr TViewStyle kLayouts[] = {vsIcon, vsSmallIcon, vsList, vsReport, vsIcon};
    // From thumbnails to icons the layout changes through small icons, so that the items are laid out anew.
    if (m_photoStyle == fvsThumbnail && value == fvsIcon)
        TFSCustomListView::SetViewStyle(vsSmallIcon);
    // Set before the base class changes the layout, so that anything this triggers already sees
    // the new style.
    m_photoStyle = value;
    TFSCustomListView::SetViewStyle(kLayouts[value]);
    recreateThumbnails();
}

void TFSCustomPhotoView::SetThumbnailSize(TThumbnailSize value)
{
    value = std::min(value, tsCustom);
    if (value == m_thumbnailSize)
        return;
    m_thumbnailSize = value;
    // The handler runs before the rebuild, so IconMargins changed in it already apply to the new
    // cells.
    if (OnThumbSizeChange)
        OnThumbSizeChange(this);
    recreateThumbnails();
}

void TFSCustomPhotoView::SetThumbQuality(TThumbQuality value)
{
    // Clamped before the comparison: asking for 9 while the quality is 7 changes nothing and
    // rebuilds nothing.
    value = std::clamp(value, 0, 7);
    if (value == m_thumbQuality)
        return;
    m_thumbQuality = value;
    // Quality does not alter the cell size, so the image list stays and each picture is replaced
    // in its slot.
    if (m_thumbs && ImageList_GetImageCount(m_thumbs) >= 2)
        Items()->RebuildThumbnails(false);
}

void TFSCustomPhotoView::SetThumbBorder(bool value)
{
    if (value != m_thumbBorder) {
        m_thumbBorder = value;
        // The border is part of the cell size calculation, so the image list is made anew and not
        // just refilled.
        recreateThumbnails();
    }
}

void TFSCustomPhotoView::SetThumbWidth(int value)
{
    if (value == m_thumbWidth)
        return;
    m_thumbWidth = value;
    customCellChanged();
}

void TFSCustomPhotoView::SetThumbHeight(int value)
{
    if (value == m_thumbHeight)
        return;
    m_thumbHeight = value;
    customCellChanged();
}

void TFSCustomPhotoView::customCellChanged()
{
    updateThumbStyles();
    // Width and height are stored under any size setting, but they shape the cell only with
    // tsCustom.
    if (m_thumbnailSize == tsCustom)
        recreateThumbnails();
}

void TFSCustomPhotoView::SetHideLabels(bool value)
{
    if (value == m_hideLabels)
        return;
    m_hideLabels = value;
    updateThumbStyles();
}

// Replaces the worker with one that uses the new timing, stopping the old one first. The callbacks
// hold the link weakly, so they neither keep it alive nor reach a view that has gone.
void TFSCustomPhotoView::SetThumbTiming(TThumbThread::Timing timing)
{
    if (m_worker)
        m_worker->Stop();
    std::weak_ptr<PhotoViewLink> link = m_link;
    m_worker = std::make_unique<TThumbThread>(
        [link](ThumbResult&& result) {
            // The view may be gone: its window handle is dropped first, and the GUI side checks the item again.
            if (auto target = link.lock()) {
                // Runs on the worker's thread and so reads just the atomic window handle.
                // SendMessageW returns after the GUI thread has handled the message, which keeps
                // the result valid while store reads it through the pointer.
                if (const HWND hwnd = target->window.load())
                    SendMessageW(hwnd, kThumbReady, 0, reinterpret_cast<LPARAM>(&result));
            }
        },
        timing,
        [link](ThumbBuildEvent& event) {
            if (auto target = link.lock(); target && target->view)
                target->view->buildEvent(event);
        });
}

void TFSCustomPhotoView::CreateWnd()
{
    TFSCustomListView::CreateWnd();
    if (m_photoStyle == fvsThumbnail)
        SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_thumbs));
    updateThumbStyles();
    // Published after the image list and styles are in place, so results arrive at a window that
    // is ready for them.
    m_link->window.store(Handle());
    if (m_acceptDropFiles)
        DragAcceptFiles(Handle(), TRUE);
    if (OnGetDropTarget) {
        IDropTarget* target = nullptr;
        if (OnGetDropTarget(nullptr, target) == S_OK && target)
            RegisterDragDrop(Handle(), target);
        // RegisterDragDrop takes its own reference, so the one handed over by the handler is given
        // back here, also when the handler did not return S_OK.
        if (target)
            target->Release();
    }
}

void TFSCustomPhotoView::DestroyWnd()
{
    // Withdrawn before the window goes, so the worker stops sending to a handle that is about to
    // become invalid.
    m_link->window.store(nullptr);
    TFSCustomListView::DestroyWnd();
}

// Runs when the control needs an item's image. For type icons it sets the index at once; for
// thumbnails it queues a build and returns, and the picture arrives later through Dispatch and
// store.
void TFSCustomPhotoView::GetImageIndex(TFSListItem* Item)
{
    TFSCustomListView::GetImageIndex(Item);
    auto* item = dynamic_cast<TFSPhotoItem*>(Item);
    if (!item || !item->NeedsThumbnail())
        return;
    if (m_photoStyle != fvsThumbnail) {
        // A type icon costs a look at the name (at most the first bytes): the GUI thread finds it itself.
        SHFILEINFOW info{};
        info.iIcon = -1;
        SHGetFileInfoW(item->FileName.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        // If the index is still -1 after the call, the flag stays up and the icon is looked for
        // again at the next request.
        item->NeedsThumb = info.iIcon == -1;
        item->SetImageIndex(info.iIcon);
        return;
    }
    ++m_requests;
    // The item's address travels as a plain number that buildEvent and store compare with the
    // items in the list. The two flags tell the worker which build events have a handler.
    m_worker->Add(ThumbRequest{reinterpret_cast<uintptr_t>(item), item->FileName, cellStyle(), bool(OnBeforeBuildThumb),
                               bool(OnAfterBuildThumb)});
}

// Passes a build event to the application's handler. The rectangle and defaultDraw go in by
// reference, so what a Before handler changes is returned to the worker in the event. For an item
// no longer in the list the event stays as it came.
void TFSCustomPhotoView::buildEvent(ThumbBuildEvent& event)
{
    const int index = Items()->IndexOf(reinterpret_cast<TFSListItem*>(event.key));
    if (index < 0)
        return;
    TFSPhotoItem* item = Items()->GetItem(index);
    if (event.kind == ThumbBuildEvent::Kind::Before && OnBeforeBuildThumb)
        OnBeforeBuildThumb(item, event.canvas, event.rect, event.defaultDraw);
    else if (event.kind == ThumbBuildEvent::Kind::After && OnAfterBuildThumb)
        OnAfterBuildThumb(item, event.canvas, event.rect);
}

void TFSCustomPhotoView::store(ThumbResult& result)
{
    // The item is looked up by value: one that left the view is not found and not touched.
    const int index = Items()->IndexOf(reinterpret_cast<TFSListItem*>(result.key));
    if (index < 0)
        return;
    auto* item = Items()->GetItem(index);
    item->LoadFailed = result.cell.loadFailed;
    item->Drawn = result.cell.drawn;
    // A failed load shows the shared error picture and lowers the flag; together with LoadFailed
    // this stops further attempts until RefreshThumbnail is called.
    if (result.cell.loadFailed) {
        item->NeedsThumb = false;
        item->SetImageIndex(0);
        return;
    }
    // A cell made for an earlier size must not enter the list: ImageList_Add counts images by the
    // bitmap's width, so a cell 160 wide would go into a list of 80 wide images as two and shift
    // the indexes that follow.
    if (!result.cell.drawn || result.cell.width != CellSize().X || result.cell.height != CellSize().Y)
        return;
    const HBITMAP bitmap = BitmapOf(result.cell);
    item->NeedsThumb = false;
    // Indexes -1 to 1 mean no picture of its own, and the stock images are shared, so a new slot
    // is appended; the first thumbnail gets index 2. From 2 on the slot is the item's own and is
    // overwritten, so repeated builds do not lengthen the list.
    if (item->ImageIndex() <= 1) {
        const int added = ImageList_Add(m_thumbs, bitmap, nullptr);
        if (added >= 0)
            item->SetImageIndex(added);
    } else {
        ImageList_Replace(m_thumbs, item->ImageIndex(), bitmap, nullptr);
        // The index stays the same after a replacement, so the control has to be told to redraw
        // the item.
        SendMessageW(Handle(), LVM_REDRAWITEMS, WPARAM(index), index);
    }
    DeleteObject(bitmap);
}

void TFSCustomPhotoView::Dispatch(TMessage& Message)
{
    if (Message.Msg == kThumbReady) {
        // The result belongs to the sending worker, which waits until this returns, so store has
        // to take what it needs before then.
        store(*reinterpret_cast<ThumbResult*>(Message.LParam));
        return;
    }
    // The drop target must be revoked while the window still exists, hence before the base class
    // handles the message.
    if (Message.Msg == WM_DESTROY && HandleAllocated())
        RevokeDragDrop(Handle());
    TFSCustomListView::Dispatch(Message);
    if (Message.Msg == WM_DROPFILES && m_acceptDropFiles) {
        const auto drop = reinterpret_cast<HDROP>(Message.WParam);
        std::vector<String> files;
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // Each path whole, however long: a cut path would name another file or none.
            String file(DragQueryFileW(drop, i, nullptr, 0), u'\0');
            // The query returns the length without the terminator, while the buffer size counts
            // it: a path of 5 units is read with a size of 6, and the last one falls on the
            // string's own terminator.
            DragQueryFileW(drop, i, file.data(), UINT(file.size() + 1));
            files.push_back(std::move(file));
        }
        // The drop handle is released once the paths are copied, before any handler called by
        // DropFiles runs.
        DragFinish(drop);
        DropFiles(files);
    }
}

void TFSCustomPhotoView::Delete(TFSListItem* Item)
{
    // A queued request is withdrawn before the item goes, because a new item could be given the
    // same address and would then match the old key.
    m_worker->Remove(reinterpret_cast<uintptr_t>(Item));
    TFSCustomListView::Delete(Item);
}

void TFSCustomPhotoView::Change(TFSListItem* Item, int Change)
{
    TFSCustomListView::Change(Item, Change);
    // A change of an item's state, such as its selection, empties the list GetSelectedItems
    // returned. Code that changes the selection while walking that list should copy the items
    // first.
    if (Change == ctState)
        m_snapshot->Clear();
}

TFSPhotoList* TFSCustomPhotoView::GetSelectedItems()
{
    m_snapshot->Clear();
    for (int i = 0; i < Items()->Count(); ++i) {
        TFSListItem* item = Items()->Item(i);
        if (item->Selected())
            m_snapshot->AddItem(item, -1);
    }
    // The view keeps ownership of this one list, so callers must not delete it, and a second call
    // changes what the first caller sees.
    return m_snapshot.get();
}

void TFSCustomPhotoView::DropFiles(const std::vector<String>& file_names)
{
    for (const String& file : file_names) {
        // Without a handler every file is taken.
        if (!OnCheckAddFile || OnCheckAddFile(this, file))
            Items()->AddFile(file);
    }
}

void TFSCustomPhotoView::SetShowAnimate(bool value)
{
    m_showAnimate = value;
    if (value) {
        // The animation is created at its first showing and then kept; hiding just stops it.
        if (!m_animate) {
            m_animate = New<TAnimate>(this);
            m_animate->SetParent(this);
        }
        m_animate->SetColor(Color());
        // Called directly to centre the animation, as showing it does not change the view's size.
        Resize();
        m_animate->SetActive(true);
        m_animate->Show();
        m_animate->BringToFront();
    } else if (m_animate) {
        m_animate->SetActive(false);
        m_animate->Hide();
    }
}

void TFSCustomPhotoView::Resize()
{
    TFSCustomListView::Resize();
    if (m_animate)
        m_animate->SetBounds((Width() - m_animate->Width()) / 2, (Height() - m_animate->Height()) / 2,
                             m_animate->Width(), m_animate->Height());
}

void TFSCustomPhotoView::SetAcceptDropFiles(bool value)
{
    // Remembered even without a window; CreateWnd applies it later.
    m_acceptDropFiles = value;
    if (HandleAllocated())
        DragAcceptFiles(Handle(), value ? TRUE : FALSE);
}

void TFSCustomPhotoView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // The application's handler decides Accept: with one, the list view's handling runs last.
    const bool application_decides = bool(OnDragOver);
    if (!application_decides)
        TFSCustomListView::DragOver(Source, X, Y, State, Accept);
    if (Source == this && CanChangeOrder && State != dsDragLeave) {
        bool after = false;
        int index = GetDropIndex(X, Y, after);
        // Over empty space the mark moves to the far side of the item before: "before 5" becomes
        // "after 4", the same place in the order.
        if (!after && index > 0 && !GetItemAt(X, Y)) {
            --index;
            after = true;
        }
        const TPoint scroll = AutoScrollStep(X, Y);
        // While the view scrolls under the pointer, index -1 takes the mark away.
        if (scroll.X != 0 || scroll.Y != 0)
            index = -1;
        ShowInsertMark(index, after ? LVIM_AFTER : 0);
        Accept = true;
    }
    if (application_decides)
        TFSCustomListView::DragOver(Source, X, Y, State, Accept);
}

void TFSCustomPhotoView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TFSCustomListView::MouseDown(Button, Shift, X, Y);
    m_mouseDown = true;
    m_mouseDownPoint = TPoint(X, Y);
}

void TFSCustomPhotoView::MouseMove(TShiftState Shift, int X, int Y)
{
    TFSCustomListView::MouseMove(Shift, X, Y);
    // Only a left press that began in this view can start a drag; the second press of a double
    // click and a drag already running are left out.
    if (!m_mouseDown || !Shift.Contains(ssLeft) || Shift.Contains(ssDouble) || Dragging())
        return;
    if (!CanChangeOrder && !CanDragPhoto)
        return;
    const int threshold = Mouse->DragThreshold();
    // Both distances must be below the threshold to hold back: with a threshold of 5, a move by
    // (3, 4) does nothing and one by (5, 0) starts the drag.
    if (DragMode() == dmManual && std::abs(X - m_mouseDownPoint.X) < threshold &&
        std::abs(Y - m_mouseDownPoint.Y) < threshold)
        return;
    BeginDrag(false, threshold);
}

void TFSCustomPhotoView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    m_mouseDown = false;
    TFSCustomListView::MouseUp(Button, Shift, X, Y);
}

void TFSCustomPhotoView::DoEndDrag(TObject* Target, int X, int Y)
{
    TFSCustomListView::DoEndDrag(Target, X, Y);
    // Clears the mark wherever the drag ended, also outside this view.
    ShowInsertMark(-1, 0);
}

void TFSCustomPhotoView::DragDrop(TObject* Source, int X, int Y)
{
    ShowInsertMark(-1, 0);
    const int count = Items()->Count();
    const int selected = GetSelCount();
    // With all items selected there is no other item to move them around, so the order stays.
    if (Source == this && CanChangeOrder && selected > 0 && selected < count) {
        bool after = false;
        int index = GetDropIndex(X, Y, after);
        if (after)
            ++index;
        if (selected == 1) {
            const int from = Selected()->Index();
            // Taking the item out moves those behind it up by one. Dragging item 1 to just after
            // item 3 gives index 4, which becomes 3, its final place.
            if (from < index)
                --index;
            ClearSelection();
            // An index outside the list, such as -1 for no drop position, puts the item at the
            // end.
            if (index < 0 || index >= count)
                index = count - 1;
            Items()->Move(from, index);
            TFSListItem* moved = Items()->Item(index);
            moved->MakeVisible(false);
            moved->SetSelected(true);
            moved->SetFocused(true);
        } else {
            Items()->BeginUpdate();
            // The index is handed over as the place in the order before the move, without the
            // correction made above for a single item.
            Items()->MoveSelected(index);
            Items()->EndUpdate();
        }
        // Also called when a single item lands where it was: item 2 dropped before itself is moved
        // from 2 to 2.
        if (OnOrderChange)
            OnOrderChange(this);
        Invalidate();
    }
    // The base class comes last, so its handling of the drop sees the new order.
    TFSCustomListView::DragDrop(Source, X, Y);
}
