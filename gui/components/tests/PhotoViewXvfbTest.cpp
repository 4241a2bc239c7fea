// The photo view in a real window: forty photos at 80 x 80 cells, and the same view in the middle of a drag
// showing the insertion mark, then with the busy spinner; grabbed for a person to look at (build/screenshots/), with
// probes that the screen shows what the view drew.
#include <gui/components/FSPhotoView.h>
#include <gui/components/TAnimate.h>
#include <gui/components/tests/PictureFixtures.h>
#include <gui/components/tests/ScreenMouse.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(PhotoViewXvfb, FortyPhotosAndADragWithTheInsertionMark)
{
    testkit::EnsureGuiApplication();
    StartGdiplusOnce();
    TempFolder folder;
    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1000, 720);
    auto* view = New<TFSPhotoView>(form);
    view->SetParent(form);
    view->SetBounds(0, 0, 1000, 720);
    view->SetThumbnailSize(ts80x60);
    view->SetMultiSelect(true);
    view->CanChangeOrder = true;
    // Landscape, portrait and square photos in a spread of colours.
    const int shapes[][2] = {{120, 90}, {90, 120}, {100, 100}, {160, 60}};
    for (int i = 0; i < 40; ++i) {
        const Gdiplus::ARGB color =
            0xFF000000u | (uint32_t(i * 6 % 256) << 16) | (uint32_t(200 - i * 4) << 8) | uint32_t(80 + i * 4);
        const std::string name = "photo" + std::to_string(i) + ".png";
        view->Items()->AddFile(WritePicture(folder, name, shapes[i % 4][0], shapes[i % 4][1], color));
    }
    form->Show();
    const HWND hwnd = view->Handle();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto all_built = [&] {
        for (int i = 0; i < view->Items()->Count(); ++i) {
            if (view->Items()->GetItem(i)->ImageIndex() < 2)
                return false;
        }
        return true;
    };
    while (!all_built() && std::chrono::steady_clock::now() < give_up) {
        UpdateWindow(hwnd);
        testkit::Pump();
        std::this_thread::yield();
    }
    ASSERT_TRUE(all_built());
    UpdateWindow(hwnd);
    testkit::Pump();
    const TRect first = view->Items()->GetItem(0)->DisplayRect(drIcon);
    const POINT first_centre{(first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2};
    const testkit::ScreenGrab rest = testkit::GrabScreen("photoview-thumbnails.png");
    testkit::ExpectShownAsDrawn(rest, hwnd, {first_centre, POINT{first.Left + 1, first.Top + 1}});

    // The sixth photo pressed and dragged to the right half of the thirteenth.
    const auto mouse = [&](MouseAction action, WPARAM keys, POINT at) { ScreenMouse(hwnd, action, keys, at); };
    const TRect source = view->Items()->GetItem(5)->DisplayRect(drIcon);
    const TRect target = view->Items()->GetItem(12)->DisplayRect(drBounds);
    const POINT press{(source.Left + source.Right) / 2, (source.Top + source.Bottom) / 2};
    const POINT over{target.Right - 6, (target.Top + target.Bottom) / 2};
    mouse(MouseAction::Press, MK_LBUTTON, press);
    mouse(MouseAction::Move, MK_LBUTTON, POINT{press.x + 12, press.y});
    mouse(MouseAction::Move, MK_LBUTTON, over);
    EXPECT_TRUE(view->Dragging());
    UpdateWindow(hwnd);
    testkit::Pump();
    const testkit::ScreenGrab drag = testkit::GrabScreen("photoview-drag.png");
    testkit::ExpectShownAsDrawn(drag, hwnd, {over, first_centre});
    mouse(MouseAction::Release, 0, over);
    EXPECT_EQ(view->Items()->GetItem(12)->Caption(), u"photo5.png") << "dropped after the thirteenth";

    // The busy spinner over the photos, in the view's middle.
    view->SetShowAnimate(true);
    UpdateWindow(hwnd);
    UpdateWindow(view->Animate()->Handle());
    testkit::Pump();
    testkit::GrabScreen("photoview-busy.png");
    EXPECT_TRUE(IsWindowVisible(view->Animate()->Handle()));
    delete form;
    testkit::Pump();
}

} // namespace
