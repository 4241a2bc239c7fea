// A drag image on an X display, over a form: the image where it is opaque, the form where its mask lets it
// through. The screen grab is kept as build/screenshots/vcl-drag-image.png for a person to look at.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TDragImageList.h>

#include <gtest/gtest.h>

namespace {

TEST(DragImage, ShowsOverTheFormThroughItsMask)
{
    testkit::EnsureGuiApplication();
    auto* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 30, 200, 150);
    form->SetColor(clTeal);
    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));

    // A red square with a lime (transparent) hole in its middle.
    TBitmap image;
    image.SetSize(32, 32);
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect(TRect(0, 0, 32, 32));
    image.Canvas()->Brush()->SetColor(clLime);
    image.Canvas()->FillRect(TRect(8, 8, 24, 24));
    TDragImageList images(32, 32);
    images.AddMasked(&image, clLime);
    images.SetDragImage(0, 16, 16);
    ASSERT_TRUE(images.BeginDrag(nullptr, 100, 80));
    ASSERT_TRUE(testkit::WaitUntilShown(images.DragImageWindow()));
    testkit::Pump();

    const testkit::ScreenGrab grab = testkit::GrabScreen("vcl-drag-image.png");
    ASSERT_GT(grab.width, 0);
    EXPECT_EQ(grab.at(100 - 16 + 2, 80 - 16 + 2) & 0xFFFFFF, 0xFF0000u) << "the image's edge";
    EXPECT_EQ(grab.at(100, 80) & 0xFFFFFF, 0x008080u) << "the form through the hole";
    EXPECT_EQ(grab.at(100 + 20, 80) & 0xFFFFFF, 0x008080u) << "the form beside the image";
    images.EndDrag();
    form->Free();
}

} // namespace
