// The photo view with real picture files: thumbnails built by the worker for the items on screen, the error
// picture and the empty cell, a refresh after the file came back, the size and quality clamps, reordering by
// dragging, dropped files, the selection snapshot and bad files.
#include <gui/components/FSPhotoView.h>
#include <gui/components/TAnimate.h>
#include <gui/components/tests/PictureFixtures.h>
#include <gui/components/tests/ScreenMouse.h>

#include <platform/com/DragDrop.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/testing/TestDropTarget.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TThread.h>
#include <platform/win32/Input.h>
#include <platform/win32/ShellIcons.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace Gdiplus;

namespace {

// Opaque, in alpha-red-green-blue order. GetPixel returns the same colour as RGB(0x20, 0x60,
// 0xC0), which is what the pixel checks compare with.
constexpr ARGB kBlue = 0xFF2060C0u;

// Serves the worker's messages until `done` holds (a safety bound ends a hang; no time is measured).
bool PumpUntil(const std::function<bool()>& done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        // The worker's results reach the view only while this thread handles messages, so a plain
        // sleep here would never see `done` become true.
        testkit::Pump();
        std::this_thread::yield();
    }
    // Asked once more, so that a condition met during the last pass still counts when the time has
    // run out.
    return done();
}

// The pixels of one image of an 82 x 82 image list.
struct ImagePixels {
    // The members declared at the end of the struct are initialised before this body runs, so the
    // device context and the bitmap already exist here.
    ImagePixels(HIMAGELIST images, int index)
    {
        SelectObject(dc, bitmap);
        ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
    }
    // The bitmap is still selected into the device context, and GDI does not delete a selected
    // bitmap, so the context has to go first.
    ~ImagePixels()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc = CreateCompatibleDC(nullptr);
    // 82 is the 80 pixel cell of ts80x60 plus a frame of one pixel on each side. A test that picks
    // another thumbnail size can't read its images through this struct.
    HBITMAP bitmap = CreateBitmap(82, 82, 1, 32, nullptr);
};

// Gives each test a fresh borderless form with one view in thumbnail style, large enough to show
// the few items a test adds. The view is owned by the form, so tests don't delete it.
class PhotoView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        // Reset here and again in TearDown, so that a button left down by a mouse test can't leak
        // into the next one.
        ResetInputState();
        StartGdiplusOnce();
        form = New<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(10, 10, 600, 500);
        form->Show();
        view = New<TFSPhotoView>(form);
        view->SetParent(form);
        view->SetBounds(0, 0, 560, 460);
        view->SetThumbnailSize(ts80x60);
        // Needed by the tests that select several items, such as the snapshot of selected items
        // and the drag with everything selected.
        view->SetMultiSelect(true);
    }
    void TearDown() override
    {
        delete form;
        ResetInputState();
    }
    // Forces a paint, which makes the view ask for the images of the visible items, then waits
    // until no item has index -1, the mark for a pending image. The error picture's index 0 counts
    // as built, and an empty list is done at once. Items outside the visible area stay at -1, so a
    // list longer than the view would wait until the time limit and return false.
    bool built()
    {
        UpdateWindow(view->Handle());
        return PumpUntil([&] {
            for (int i = 0; i < view->Items()->Count(); ++i) {
                if (view->Items()->GetItem(i)->ImageIndex() == -1)
                    return false;
            }
            return true;
        });
    }
    // Joins the captions in list order; with captions of one character, the string shows the order
    // of the items.
    String captions()
    {
        String result;
        for (int i = 0; i < view->Items()->Count(); ++i)
            result += view->Items()->GetItem(i)->Caption();
        return result;
    }

    TempFolder folder;
    TForm* form = nullptr;
    TFSPhotoView* view = nullptr;
};

TEST_F(PhotoView, ThumbnailsAndTheErrorPicture)
{
    // Added first, so the item that fails is item 0 and the three good ones are items 1 to 3.
    view->Items()->AddFile(folder.path("missing.png"));
    for (const char* name : {"a.png", "b.png", "c.png"})
        view->Items()->AddFile(WritePicture(folder, name, 120, 90, kBlue));
    ASSERT_TRUE(built());
    EXPECT_EQ(view->Items()->GetItem(0)->ImageIndex(), 0) << "the error picture";
    EXPECT_TRUE(view->Items()->GetItem(0)->LoadFailed);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(view->Items()->GetItem(i)->ImageIndex(), 2);
    }
    // The error picture, the empty cell and one image for each of the three good files; the failed
    // item shares image 0 and adds none.
    EXPECT_EQ(ImageList_GetImageCount(view->ThumbImages()), 5);
    // Image 1 is the empty cell: the border around white.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateBitmap(82, 82, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    ImageList_Draw(view->ThumbImages(), 1, dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(dc, 0, 0), COLORREF(15652042));
    EXPECT_EQ(GetPixel(dc, 41, 41), RGB(255, 255, 255));
    // Image 0 is the program's error picture in that cell.
    const ImagePixels error(view->ThumbImages(), 0);
    int differing = 0;
    // Compares the 80 x 80 pixels inside the frame with the empty cell that is still in `dc`. The
    // frame is left out because it is the same in both images.
    for (int y = 1; y < 81; ++y)
        for (int x = 1; x < 81; ++x)
            differing += error.at(x, y) != GetPixel(dc, x, y);
    EXPECT_GT(differing, 500) << "a picture, not the empty cell";
    EXPECT_EQ(error.at(0, 0), COLORREF(15652042));
    // Draws over the empty cell in the same bitmap, so this has to come after the comparison
    // above. The 120 x 90 picture fits as 80 x 60, from row 11 to row 70 of the cell, so the pixel
    // at (41, 41) lies inside it.
    ImageList_Draw(view->ThumbImages(), view->Items()->GetItem(1)->ImageIndex(), dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(dc, 81, 40), COLORREF(15652042)) << "border pixels";
    EXPECT_EQ(GetPixel(dc, 41, 41), RGB(0x20, 0x60, 0xC0)) << "the picture inside";
    // The old bitmap is put back first, because a bitmap can't be deleted while it is selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(PhotoView, OtherStylesShowFileTypeIcons)
{
    EXPECT_TRUE(view->SystemImages());
    const std::u16string picture = WritePicture(folder, "a.png", 120, 90, kBlue);
    const std::u16string text = folder.write("notes.txt", "words");
    // A second file with the same extension, to show that the icon index depends on the type of
    // the file and not on the single file.
    const std::u16string other_text = folder.write("more.txt", "more words");
    std::filesystem::create_directory(folder.root() + "/album");
    for (const std::u16string& file : {picture, text, other_text, folder.path("album")})
        view->Items()->AddFile(file);
    // Asks the shell directly for what the view should show: the return value is the handle of the
    // system image list and iIcon is the index in it. The `list` flag picks the small or the large
    // list.
    const auto icon_of = [](const std::u16string& file, UINT list) {
        SHFILEINFOW info{};
        const DWORD_PTR images = SHGetFileInfoW(file.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | list);
        return std::pair{reinterpret_cast<HIMAGELIST>(images), info.iIcon};
    };
    struct Case {
        TFSViewStyle style;
        DWORD layout;
    };
    for (const Case c : {Case{fvsReport, LVS_REPORT}, Case{fvsIcon, LVS_ICON}, Case{fvsList, LVS_LIST}}) {
        SCOPED_TRACE(c.layout);
        view->SetViewStyle(c.style);
        // Only the layout bits are compared, since the window carries other style bits as well.
        EXPECT_EQ(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_TYPEMASK, LONG_PTR(c.layout));
        EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0),
                  LRESULT(icon_of(text, SHGFI_SMALLICON).first));
        EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0),
                  LRESULT(icon_of(text, SHGFI_LARGEICON).first));
        ASSERT_TRUE(built());
        // The index from the small list serves for the large one too, because the system image
        // lists keep the same icon at the same index.
        EXPECT_EQ(view->Items()->GetItem(0)->ImageIndex(), icon_of(picture, SHGFI_SMALLICON).second);
        EXPECT_EQ(view->Items()->GetItem(1)->ImageIndex(), icon_of(text, SHGFI_SMALLICON).second);
        EXPECT_EQ(view->Items()->GetItem(2)->ImageIndex(), view->Items()->GetItem(1)->ImageIndex());
        EXPECT_NE(view->Items()->GetItem(3)->ImageIndex(), view->Items()->GetItem(1)->ImageIndex()) << "a folder";
    }
    // The three styles above were painted and filled without a single request, so the count going
    // up later belongs to the thumbnail style alone.
    EXPECT_EQ(view->ThumbnailRequests(), 0) << "no thumbnails outside the thumbnail style";

    view->SetViewStyle(fvsThumbnail);
    // Thumbnails use the same LVS_ICON layout as fvsIcon; what tells the two apart here is the
    // image list that the view attaches.
    EXPECT_EQ(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_TYPEMASK, LONG_PTR(LVS_ICON));
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0), LRESULT(view->ThumbImages()));
    ASSERT_TRUE(built());
    EXPECT_GE(view->Items()->GetItem(0)->ImageIndex(), 2) << "the picture's thumbnail";
    EXPECT_GT(view->ThumbnailRequests(), 0);
}

TEST_F(PhotoView, BuildEventsRunOnTheGuiThreadAndDrawOnTheCell)
{
    // Takes one entry from each handler, so the expected pair also proves that both ran exactly
    // once for the one item.
    std::vector<bool> on_gui_thread;
    std::vector<TFSPhotoItem*> items;
    view->OnBeforeBuildThumb = [&](TFSPhotoItem* item, TCanvas* canvas, TRect& rect, bool& default_draw) {
        on_gui_thread.push_back(IsMainThread());
        items.push_back(item);
        EXPECT_EQ(rect, TRect(1, 1, 81, 81)) << "the cell inside the frame";
        canvas->Brush()->SetColor(clLime);
        canvas->FillRect(rect);
        // The picture is fitted into this smaller square: 120 x 90 in 60 x 60 becomes 60 x 45,
        // with (60 - 45) / 2 = 7 free above, so it covers rows 18 to 62. The probe at row 20 hits
        // the picture and the one at row 14 still hits the lime.
        rect = TRect(11, 11, 71, 71);
        // With the default drawing off, the lime stays around the picture, and the frame pixel
        // keeps the view's white instead of the usual border colour.
        default_draw = false;
    };
    view->OnAfterBuildThumb = [&](TFSPhotoItem*, TCanvas* canvas, const TRect& rect) {
        on_gui_thread.push_back(IsMainThread());
        // This handler gets the whole cell inside the frame, not the rectangle that the first
        // handler set: the mark lands at (1, 1) and not at (11, 11).
        canvas->SetPixels(rect.Left, rect.Top, clRed);
    };
    TFSPhotoItem* item = view->Items()->AddFile(WritePicture(folder, "wide.png", 120, 90, kBlue));
    ASSERT_TRUE(built());
    EXPECT_EQ(on_gui_thread, (std::vector<bool>{true, true}));
    EXPECT_EQ(items, std::vector<TFSPhotoItem*>{item});
    ASSERT_GE(item->ImageIndex(), 2);
    const ImagePixels cell(view->ThumbImages(), item->ImageIndex());
    struct Probe {
        int x, y;
        COLORREF color;
        const char* what;
    };
    for (const Probe& probe : {Probe{0, 0, RGB(255, 255, 255), "the frame in the view's colour"},
                               Probe{5, 5, RGB(0, 255, 0), "the handler's background, kept"},
                               Probe{1, 1, RGB(255, 0, 0), "the after-build mark"},
                               Probe{41, 20, RGB(0x20, 0x60, 0xC0), "the picture in the handler's rectangle"},
                               Probe{41, 14, RGB(0, 255, 0), "above the fitted picture"}}) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(cell.at(probe.x, probe.y), probe.color);
    }
}

TEST_F(PhotoView, RefreshAfterTheFileCameBack)
{
    const std::u16string path = folder.path("later.png");
    TFSPhotoItem* item = view->Items()->AddFile(path);
    ASSERT_TRUE(built());
    ASSERT_EQ(item->ImageIndex(), 0);
    WritePicture(folder, "later.png", 40, 40, kBlue);
    // The view does not look at the file again by itself in this test; the item has to be asked
    // for a new thumbnail.
    item->RefreshThumbnail();
    UpdateWindow(view->Handle());
    // built() would not do here, because it is already content with the error picture's index 0.
    ASSERT_TRUE(PumpUntil([&] { return item->ImageIndex() >= 2; }));
    EXPECT_FALSE(item->LoadFailed);
}

TEST_F(PhotoView, SizeAndQualityClamp)
{
    int size_changes = 0;
    view->OnThumbSizeChange = [&](TObject*) { ++size_changes; };
    // A value outside the enumeration falls back to tsCustom, and the change is reported once.
    view->SetThumbnailSize(TThumbnailSize(9));
    EXPECT_EQ(view->ThumbnailSize(), tsCustom);
    EXPECT_EQ(size_changes, 1);
    view->SetThumbnailSize(ts120x90);
    // The cell is square, with the larger side of the size plus the frame: 120 + 2 = 122.
    EXPECT_EQ(view->CellSize().X, 122);
    // The list control's spacing is the cell plus fixed room, 17 across and 34 down, which gives
    // 139 and 156.
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMSPACING, FALSE, 0), MAKELONG(122 + 17, 122 + 34));
    // Quality runs from 0 to 7: 12 is cut to 7, -3 is raised to 0, and 5 stays as it is.
    for (const auto& [asked, kept] : {std::pair{12, 7}, std::pair{-3, 0}, std::pair{5, 5}}) {
        view->SetThumbQuality(asked);
        EXPECT_EQ(view->ThumbQuality(), kept);
    }
}

TEST_F(PhotoView, CustomCellAndHiddenLabels)
{
    const auto ex_styles = [&] { return DWORD(SendMessageW(view->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); };
    EXPECT_EQ(view->ThumbWidth(), 0);
    EXPECT_EQ(view->ThumbHeight(), 0);
    // The custom cell is kept while another size is in use and taken when tsCustom is chosen.
    view->SetThumbWidth(100);
    view->SetThumbHeight(60);
    // Still 80 + 2 from ts80x60, although a custom width and height are already stored.
    EXPECT_EQ(view->CellSize().X, 82);
    view->SetThumbnailSize(tsCustom);
    // Each side keeps its own length plus the frame, so a custom cell need not be square as the
    // preset ones are.
    EXPECT_EQ(view->CellSize(), TPoint(102, 62));
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(view->ThumbImages(), &width, &height);
    EXPECT_EQ(TPoint(width, height), TPoint(102, 62));
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMSPACING, FALSE, 0), MAKELONG(102 + 17, 62 + 34));
    // With tsCustom in use, a new height takes effect at once: the cell becomes 90 + 2 high and
    // the spacing 92 + 34 = 126.
    view->SetThumbHeight(90);
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMSPACING, FALSE, 0), MAKELONG(102 + 17, 92 + 34));
    EXPECT_EQ(view->IconSpacing(), TPoint(102 + 17, 92 + 34));

    EXPECT_TRUE(ex_styles() & LVS_EX_BORDERSELECT);
    EXPECT_FALSE(ex_styles() & LVS_EX_HIDELABELS);
    view->Items()->Add(u"shown", u"");
    // Measured while the label is still shown, as the height to compare with after hiding it.
    const int with_label = view->Items()->GetItem(0)->DisplayRect(drBounds).Height();
    view->SetHideLabels(true);
    EXPECT_TRUE(ex_styles() & LVS_EX_HIDELABELS);
    EXPECT_LT(view->Items()->GetItem(0)->DisplayRect(drBounds).Height(), with_label);

    // The other styles keep the control's own spacing, and only the report shows label tips.
    view->SetViewStyle(fvsReport);
    EXPECT_TRUE(ex_styles() & LVS_EX_LABELTIP);
    EXPECT_FALSE(ex_styles() & LVS_EX_BORDERSELECT);
    view->SetViewStyle(fvsIcon);
    EXPECT_FALSE(ex_styles() & LVS_EX_LABELTIP);
    EXPECT_NE(SendMessageW(view->Handle(), LVM_GETITEMSPACING, FALSE, 0), MAKELONG(102 + 17, 92 + 34));
}

TEST_F(PhotoView, DraggingReordersInsideTheView)
{
    // One small picture serves all five items; only their captions tell them apart.
    const std::u16string picture = WritePicture(folder, "p.png", 20, 20, kBlue);
    for (const char16_t* caption : {u"0", u"1", u"2", u"3", u"4"})
        view->Items()->Add(caption, picture);
    view->CanChangeOrder = true;
    int orders = 0;
    int drops = 0;
    view->OnOrderChange = [&](TObject*) { ++orders; };
    view->OnDragDrop = [&](TObject*, TObject*, int, int) { ++drops; };
    view->Items()->GetItem(2)->SetSelected(true);
    const TRect last = view->Items()->GetItem(4)->DisplayRect(drBounds);
    // Calls the drop handler directly with the view as its own source. The point is 5 pixels
    // inside the right edge of the last item, which means behind it, so item 2 leaves its place
    // and 01234 becomes 01342.
    view->DragDrop(view, last.Right - 5, (last.Top + last.Bottom) / 2);
    EXPECT_EQ(captions(), u"01342");
    // The selection moves with the item, which is now the last one.
    EXPECT_TRUE(view->Items()->GetItem(4)->Selected());
    EXPECT_EQ(orders, 1);
    // With every item selected, no item is left to place the others before or after, so the order
    // stays and OnOrderChange is not called.
    view->SelectAll();
    view->DragDrop(view, 5, 5);
    EXPECT_EQ(captions(), u"01342") << "every item selected: nothing moves";
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(drops, 2) << "OnDragDrop still runs";
}

TEST_F(PhotoView, AMouseDragShowsTheInsertionMarkAndReorders)
{
    const std::u16string picture = WritePicture(folder, "p.png", 20, 20, kBlue);
    for (const char16_t* caption : {u"0", u"1", u"2", u"3", u"4"})
        view->Items()->Add(caption, picture);
    view->CanChangeOrder = true;
    UpdateWindow(view->Handle());
    // The middle of the icon is used as the starting point, so that the press lands on the item
    // and not on the empty space around it.
    const TRect third = view->Items()->GetItem(2)->DisplayRect(drIcon);
    const TRect last = view->Items()->GetItem(4)->DisplayRect(drBounds);
    const HWND hwnd = view->Handle();
    const auto mouse = [&](MouseAction action, WPARAM keys, int x, int y) {
        ScreenMouse(hwnd, action, keys, POINT{x, y});
    };
    const int x = (third.Left + third.Right) / 2;
    const int y = (third.Top + third.Bottom) / 2;
    mouse(MouseAction::Press, MK_LBUTTON, x, y);
    // A move of 2 pixels may be an unsteady click and must not start a drag; the move to 12 pixels
    // does.
    mouse(MouseAction::Move, MK_LBUTTON, x + 2, y);
    EXPECT_FALSE(view->Dragging()) << "inside the drag threshold";
    mouse(MouseAction::Move, MK_LBUTTON, x + 12, y);
    mouse(MouseAction::Move, MK_LBUTTON, last.Right - 5, (last.Top + last.Bottom) / 2);
    EXPECT_TRUE(view->Dragging());
    LVINSERTMARK mark{};
    // The control reads the structure's size before it fills it, so this has to be set before the
    // message is sent.
    mark.cbSize = sizeof mark;
    SendMessageW(hwnd, LVM_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    EXPECT_EQ(mark.iItem, 4);
    // The pointer is in the right half of item 4, so the mark stands behind that item. Without
    // this flag it would stand in front of it, and the drop would give 01324.
    EXPECT_EQ(mark.dwFlags & LVIM_AFTER, DWORD(LVIM_AFTER));
    mouse(MouseAction::Release, 0, last.Right - 5, (last.Top + last.Bottom) / 2);
    EXPECT_EQ(captions(), u"01342");
    SendMessageW(hwnd, LVM_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    EXPECT_EQ(mark.iItem, -1) << "hidden once the drag ended";
}

TEST_F(PhotoView, DroppedFilesPassTheCheck)
{
    // Each part of the path within the system's limit, the whole past 520 characters.
    const std::string parts = std::string(200, 'n') + "/" + std::string(200, 'o');
    // The parts alone make 200 + 1 + 200 + 1 + 240 + 4 = 646 characters, before the folder's own
    // path is added.
    const std::string long_name = parts + "/" + std::string(240, 'm') + ".png";
    std::filesystem::create_directories(folder.root() + "/" + parts);
    const std::u16string kept = WritePicture(folder, long_name, 10, 10, kBlue);
    const std::u16string refused = WritePicture(folder, "refused.png", 10, 10, kBlue);
    view->OnCheckAddFile = [&](TObject*, const String& file) { return file != refused; };
    view->DropFiles({kept, refused});
    ASSERT_EQ(view->Items()->Count(), 1);
    EXPECT_EQ(view->Items()->GetItem(0)->FileName, kept) << "the whole path, past 520 characters";
    // The caption is the file name with its extension and without the folders.
    EXPECT_EQ(view->Items()->GetItem(0)->Caption(), String(240, u'm') + u".png");
}

// A drop target that counts what is dragged onto it and refuses it.
class CountingTarget final : public TestDropTarget {
public:
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL where, DWORD* effect) override
    {
        // Counted before the base class answers, so a refused drop is counted as well.
        ++drops;
        return TestDropTarget::Drop(data, keys, where, effect);
    }
    int drops = 0;
};

// Appends the path as it stands, without percent encoding, so it suits only paths that have no
// characters to encode.
std::string FileUrl(const std::u16string& path)
{
    std::string url = "file://";
    for (char16_t unit : path)
        url.push_back(char(unit)); // the fixture paths are ASCII
    return url;
}

TEST_F(PhotoView, FilesDroppedFromTheFileManager)
{
    const std::string parts = std::string(200, 'n') + "/" + std::string(200, 'o');
    std::filesystem::create_directories(folder.root() + "/" + parts);
    const std::u16string kept = WritePicture(folder, parts + "/" + std::string(200, 'k') + ".png", 10, 10, kBlue);
    const std::u16string refused = WritePicture(folder, "refused.png", 10, 10, kBlue);
    std::vector<String> offered;
    view->OnCheckAddFile = [&](TObject*, const String& file) {
        offered.push_back(file);
        return file != refused;
    };
    const std::vector<std::string> urls = {FileUrl(kept), "https://example.org/web.png", FileUrl(refused)};
    // The call returns false when the window takes no drops, and the check of `offered` further
    // down shows that OnCheckAddFile was not asked either.
    EXPECT_FALSE(testkit::DropUrls(view->Handle(), urls, POINT{20, 20})) << "not accepting files yet";
    EXPECT_EQ(view->Items()->Count(), 0);
    view->SetAcceptDropFiles(true);
    EXPECT_TRUE(testkit::DropUrls(view->Handle(), urls, POINT{20, 20}));
    // The two local files are offered once each, in the order of the drop, and the refused one is
    // offered too: the handler decides after the web address has been dropped.
    EXPECT_EQ(offered, (std::vector<String>{kept, refused})) << "the web address is no local file";
    ASSERT_EQ(view->Items()->Count(), 1);
    EXPECT_EQ(view->Items()->GetItem(0)->FileName, kept) << "the whole path, past 520 characters";
    EXPECT_EQ(view->Items()->GetItem(0)->Caption(), String(200, u'k') + u".png");
    view->SetAcceptDropFiles(false);
    EXPECT_FALSE(testkit::DropUrls(view->Handle(), urls, POINT{20, 20}));
    EXPECT_EQ(view->Items()->Count(), 1);
}

TEST_F(PhotoView, ADropTargetFromTheEventTakesTheDrops)
{
    // Lives on the stack, so the window that holds a reference to it must be gone before the test
    // ends. That is why the second view is deleted here and not left to the form.
    CountingTarget target;
    int asked = 0;
    // A second view is needed because the target is asked for when the window is created, and the
    // handler has to be in place by then.
    auto* other = New<TFSPhotoView>(form);
    other->OnGetDropTarget = [&](IDropTarget* own, IDropTarget*& given) {
        ++asked;
        EXPECT_EQ(own, nullptr);
        // The reference handed out belongs to the caller, which releases it once the window has
        // registered the target and taken its own. That leaves the test's reference and the
        // window's, 2 in all.
        target.AddRef();
        given = &target;
        return S_OK;
    };
    other->SetAcceptDropFiles(true);
    other->SetParent(form);
    other->SetBounds(0, 0, 200, 200);
    // Asking for the handle makes sure that the window exists, and with it the registration of the
    // drop target.
    const HWND hwnd = other->Handle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(target.references, 2u) << "the window keeps one reference, the event's is given back";
    const std::u16string file = WritePicture(folder, "f.png", 10, 10, kBlue);
    EXPECT_FALSE(testkit::DropUrls(hwnd, {FileUrl(file)}, POINT{20, 20})) << "the target refused it";
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(other->Items()->Count(), 0) << "the target, not WM_DROPFILES, got the drop";
    delete other;
    EXPECT_EQ(target.references, 1u) << "revoked with the window";
}

TEST_F(PhotoView, TheBusySpinnerTurnsCentredWhileShown)
{
    // Comes before the spinner is shown, so that its turning follows this clock and the frame
    // numbers do not depend on real time.
    testkit::FakeClock clock;
    view->SetShowAnimate(true);
    TAnimate* spinner = view->Animate();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->Visible());
    // The spinner is 32 x 32, so in a view of 560 x 460 it stands at (264, 214).
    EXPECT_EQ(TPoint(spinner->Left(), spinner->Top()), TPoint((560 - 32) / 2, (460 - 32) / 2));
    const auto pixels = [&] {
        // Painted first, because the copy takes what is on the window and would otherwise show the
        // previous frame.
        UpdateWindow(spinner->Handle());
        const auto copy = CopyWindowClientPixels(spinner->Handle());
        return std::vector<uint32_t>(copy->pixels.begin(), copy->pixels.end());
    };
    const std::vector<uint32_t> first = pixels();
    clock.advance(80);
    EXPECT_EQ(spinner->Frame(), 1);
    EXPECT_NE(pixels(), first) << "the lit spoke moved on";
    view->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(TPoint(spinner->Left(), spinner->Top()), TPoint((300 - 32) / 2, (200 - 32) / 2)) << "re-centred";
    view->SetShowAnimate(false);
    EXPECT_FALSE(spinner->Visible());
    // Ten times the step that moved it by one frame above, so a spinner still running would have
    // left frame 1.
    clock.advance(800);
    EXPECT_EQ(spinner->Frame(), 1) << "stopped";
    view->SetShowAnimate(true);
    EXPECT_EQ(view->Animate(), spinner) << "made once";
}

TEST_F(PhotoView, SelectedItemsInListOrder)
{
    for (int i = 0; i < 6; ++i)
        view->Items()->Add(std::u16string(1, char16_t(u'0' + i)), String());
    // Selected in the opposite order, so that a snapshot in the order of selection would fail.
    view->Items()->GetItem(4)->SetSelected(true);
    view->Items()->GetItem(1)->SetSelected(true);
    TFSPhotoList* chosen = view->GetSelectedItems();
    ASSERT_EQ(chosen->Count(), 2);
    EXPECT_EQ(chosen->Item(0)->Caption(), u"1");
    EXPECT_EQ(chosen->Item(1)->Caption(), u"4");
    EXPECT_EQ(chosen->Item(0)->Owner(), view->Items()) << "the snapshot owns nothing";
}

// A JPEG cut inside its tables once crashed the worker about one run in four: the header read trusted a layout
// value the decoder leaves unset for such a file.
TEST_F(PhotoView, BadFilesShowTheErrorPictureWithACaption)
{
    std::filesystem::create_directory(folder.root() + "/a.jpg");
    struct Case {
        const char* name;
        std::u16string path;
        const char16_t* caption;
        bool error;
    };
    const Case cases[] = {
        {"corrupt JPEG", folder.write("bad.jpg", "\xFF\xD8\xFF\xE0 broken"), u"bad.jpg", true},
        {"empty file", folder.write("empty.png", ""), u"empty.png", true},
        {"folder named a.jpg", folder.path("a.jpg"), u"a.jpg", true},
        {"newline in the name", WritePicture(folder, "two\nlines.png", 20, 20, kBlue), u"two lines.png", false},
    };
    for (const Case& c : cases)
        view->Items()->AddFile(c.path);
    ASSERT_TRUE(built());
    // Items keep the order in which they were added, so item i belongs to case i.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const TFSPhotoItem* item = view->Items()->GetItem(int(i));
        EXPECT_EQ(item->Caption(), cases[i].caption);
        // Compares both ways: a bad file must have image 0, and the good file with a newline in
        // its name must not.
        EXPECT_EQ(item->ImageIndex() == 0, cases[i].error);
    }
}

TEST_F(PhotoView, StressEditsWhileThumbnailsBuild)
{
    const std::u16string picture = WritePicture(folder, "s.png", 300, 200, kBlue);
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 10; ++i)
            view->Items()->AddFile(picture);
        // Starts requests for the new items, and the single pump leaves most of the timing open,
        // so the edits below can hit items whose thumbnails are still being built.
        UpdateWindow(view->Handle());
        testkit::Pump();
        view->Items()->Delete(0);
        view->Items()->Move(1, 5);
        // Each round adds ten items and deletes one before this, so item 2 exists even after a
        // round that cleared the list.
        view->Items()->GetItem(2)->SetSelected(true);
        view->Items()->DeleteSelected();
        // The size changes in rounds 3, 7 and 11, to ts40x30, ts80x60 and ts40x30, which also
        // changes the cell while requests may be open. The list is cleared in rounds 4 and 9.
        if (round % 4 == 3)
            view->SetThumbnailSize(round % 8 == 3 ? ts40x30 : ts80x60);
        if (round % 5 == 4)
            view->Items()->Clear();
        UpdateWindow(view->Handle());
        testkit::Pump();
    }
    // Only the items on screen are built: a short list shows whether the view still works.
    view->Items()->Clear();
    for (int i = 0; i < 3; ++i)
        view->Items()->AddFile(picture);
    EXPECT_TRUE(built());
}

} // namespace
