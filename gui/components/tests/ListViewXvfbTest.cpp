// The list view in a real window, in its four layouts (icon, small icon, list, and report with its header), and
// the photo view showing file-type icons in its other styles; grabbed for a person to look at
// (build/screenshots/), with probes that the screen shows what the view drew.
#include <gui/components/FSPhotoView.h>
#include <gui/components/tests/PictureFixtures.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/ImageList.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TCustomForm.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A square of one colour with a darker frame, as a picture of the list.
void AddSquare(TCustomImageList& list, int size, uint32_t color)
{
    // Pixels run row by row, (x, y) at y * size + x. The OR makes the colour opaque: 0xC04040
    // becomes 0xFFC04040.
    std::vector<uint32_t> pixels(size_t(size) * size_t(size), 0xFF000000u | color);
    for (int i = 0; i < size; ++i) {
        // Each i sets one pixel on the top row, the bottom row, the left column and the right
        // column. With size 16 and i = 3 these are 3, 15 * 16 + 3 = 243, 3 * 16 = 48 and 48 + 15 =
        // 63. The corners are written twice with the same value.
        for (const size_t at : {size_t(i), size_t(size - 1) * size_t(size) + size_t(i), size_t(i) * size_t(size),
                                size_t(i) * size_t(size) + size_t(size - 1)})
            pixels[at] = 0xFF303030u;
    }
    const HBITMAP bitmap = CreateBitmap(size, size, 1, 32, pixels.data());
    ImageList_Add(list.Handle(), bitmap, nullptr);
    DeleteObject(bitmap);
}

// A borderless form wholly filled by one view of the kind.
template<typename View>
View* ViewOnForm(TForm*& form)
{
    form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 480, 320);
    // The form owns the view, so deleting the form frees both; the caller gets the form back
    // through the reference for that.
    auto* view = New<View>(form);
    view->SetParent(form);
    view->SetBounds(0, 0, 480, 320);
    return view;
}

void Show(TForm* form, HWND hwnd)
{
    // A failed ASSERT leaves only this function, which has to return void for it; the calling test
    // carries on with its grab. The paint is forced only after the form is on screen.
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    UpdateWindow(hwnd);
    testkit::Pump();
}

TEST(ListViewXvfb, TheFourLayouts)
{
    testkit::EnsureGuiApplication();
    TForm* form = nullptr;
    auto* view = ViewOnForm<TFSCustomListView>(form);
    view->SetMultiSelect(true);
    view->SetHideSelection(false);
    // The view is handed the addresses of these local lists, so the form is deleted before the
    // test's scope ends.
    TImageList large(32, 32);
    TImageList small(16, 16);
    const uint32_t colors[] = {0xC04040, 0x40A040, 0x4060C0, 0xD0A020, 0x8040A0, 0x20A0A0};
    for (const uint32_t color : colors) {
        AddSquare(large, 32, color);
        AddSquare(small, 16, color);
    }
    view->SetLargeImages(&large);
    view->SetSmallImages(&small);
    for (const char16_t* caption : {u"Name", u"Size", u"Kind"}) {
        TFSListColumn* column = view->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(120);
    }
    const char16_t* names[] = {u"Harbour at dawn", u"Market",
                               u"Old bridge",      u"Lighthouse",
                               u"Garden party",    u"Snow on the hills",
                               u"Station",         u"Grandmother's kitchen",
                               u"River bend",      u"Fireworks",
                               u"Beach",           u"Cathedral"};
    int n = 0;
    for (const char16_t* name : names) {
        TFSListItem* item = view->Items()->Add();
        item->SetCaption(name);
        // Twelve names share six pictures: item 7 shows picture 1.
        item->SetImageIndex(n % 6);
        // The sum u'1' + n % 9 is an int and is cast back to a character: item 0 reads 120 KB,
        // item 8 reads 920 KB and item 9 starts again at 120 KB.
        item->SubItems()->Add(std::u16string(u"") + char16_t(u'1' + n % 9) + u"20 KB");
        item->SubItems()->Add(n % 2 ? u"Photo" : u"Picture");
        ++n;
    }
    // Two selected items need the multi-select switch set above. Item 5 is also the one whose
    // label is probed below, so that probe lands on a selected item.
    view->Items()->Item(2)->SetSelected(true);
    view->Items()->Item(5)->SetSelected(true);
    view->Items()->Item(5)->SetFocused(true);
    form->Show();
    struct Layout {
        TViewStyle style;
        const char* file;
    };
    for (const Layout layout : {Layout{vsIcon, "listview-icon.png"}, Layout{vsSmallIcon, "listview-smallicon.png"},
                                Layout{vsList, "listview-list.png"}, Layout{vsReport, "listview-report.png"}}) {
        SCOPED_TRACE(layout.file);
        view->SetViewStyle(layout.style);
        Show(form, view->Handle());
        // An item lies elsewhere in each layout, so the rectangles are read again after the switch
        // has been painted.
        const TRect icon = view->Items()->Item(0)->DisplayRect(drIcon);
        const TRect label = view->Items()->Item(5)->DisplayRect(drLabel);
        const testkit::ScreenGrab grab = testkit::GrabScreen(layout.file);
        testkit::ExpectShownAsDrawn(grab, view->Handle(),
                                    {POINT{(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2},
                                     POINT{(label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2}});
    }
    delete form;
    testkit::Pump();
}

TEST(ListViewXvfb, FileTypeIconsInThePhotoView)
{
    testkit::EnsureGuiApplication();
    // GDI+ has to run before WritePicture makes its bitmap.
    StartGdiplusOnce();
    TempFolder folder;
    TForm* form = nullptr;
    auto* view = ViewOnForm<TFSPhotoView>(form);
    view->Items()->AddFile(WritePicture(folder, "holiday.png", 120, 90, 0xFF2060C0u));
    view->Items()->AddFile(folder.write("notes.txt", "words"));
    view->Items()->AddFile(folder.write("song.mp3", "ID3"));
    // The length 12 (4 bytes, then the 8 of ftypmp42) is given because the data begins with zero
    // bytes, which would end a plain C string. The literal is split since f is a hex digit and
    // would be read as part of the escape before it.
    view->Items()->AddFile(folder.write("film.mp4", std::string("\0\0\0\x18"
                                                                "ftypmp42",
                                                                12)));
    view->Items()->AddFile(folder.write("letter.pdf", "%PDF-1.4\n"));
    view->Items()->AddFile(folder.write("page.html", "<html><body>hi</body></html>"));
    view->Items()->AddFile(folder.write("unknown.zz9", std::string("\x01\x02\x03", 3)));
    // A directory goes in through AddFile as well, as item 7, so it is made on disk first.
    std::filesystem::create_directory(folder.root() + "/album");
    view->Items()->AddFile(folder.path("album"));
    TFSListColumn* column = view->Columns()->Add();
    column->SetCaption(u"Name");
    column->SetWidth(200);
    form->Show();
    for (const auto& [style, file] :
         {std::pair{fvsIcon, "photoview-typeicons.png"}, std::pair{fvsReport, "photoview-typeicons-report.png"}}) {
        view->SetViewStyle(style);
        Show(form, view->Handle());
        for (int i = 0; i < view->Items()->Count(); ++i)
            EXPECT_GE(view->Items()->GetItem(i)->ImageIndex(), 0) << i;
        // Item 1 is notes.txt; item 0 is a real picture and would not probe a type icon.
        const TRect icon = view->Items()->GetItem(1)->DisplayRect(drIcon);
        const testkit::ScreenGrab grab = testkit::GrabScreen(file);
        testkit::ExpectShownAsDrawn(grab, view->Handle(),
                                    {POINT{(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2}});
    }
    delete form;
    testkit::Pump();
}

} // namespace
