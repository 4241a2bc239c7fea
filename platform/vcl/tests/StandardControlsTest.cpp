// The standard controls the widgets derive from: labels sized by their text, panels with bevels, images.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TCustomPanel.h>
#include <platform/vcl/TImage.h>

#include <gtest/gtest.h>

namespace {

// Checks labels, panels and images by the bounds they work out and by pixels copied from the
// window. PixelAt swaps the copied pixel's red and blue into COLORREF order, so it compares
// directly with RGB(). The fixture shows a borderless form in a fixed-width face, which makes text
// widths exact multiples of one advance. Tests that read pixels pump messages and call
// UpdateWindow first, or they could see the window before it is painted. Controls are owned by the
// form, so TearDown frees them with it.
COLORREF PixelAt(HWND hwnd, int x, int y)
{
    const auto copy = CopyWindowClientPixels(hwnd);
    // Rows follow one another without gaps; x and y must lie inside the client area.
    const uint32_t pixel = copy->pixels[size_t(y) * size_t(copy->width) + size_t(x)];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

class StandardControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        DeleteObject(testkit::CreateFixedFont()); // registers the face
        form = New<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        form->Font()->SetName(testkit::kFixedFace);
        form->Show();
    }
    void TearDown() override { FreeAndNil(form); }
    TForm* form = nullptr;
};

TEST_F(StandardControls, ALabelSizesItselfToItsText)
{
    auto* label = New<TLabel>(form);
    label->SetParent(form);
    label->SetBounds(100, 10, 65, 17);
    label->SetCaption(u"Hello");
    EXPECT_EQ(label->BoundsRect(), Bounds(100, 10, 5 * testkit::kFixedAdvance, 10));
    EXPECT_TRUE(label->ParentColor()) << "a control follows its parent's colour until given one";
    EXPECT_EQ(label->Color(), clBtnFace);

    label->SetCaption(u"&Open");
    EXPECT_EQ(label->Width(), 4 * testkit::kFixedAdvance) << "the accelerator mark takes no room";
    // The ampersand is now an ordinary character, so the caption measures five characters instead
    // of four.
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->Width(), 5 * testkit::kFixedAdvance);

    label->SetAlignment(taRightJustify);
    label->SetCaption(u"Hi");
    // The label ran from 100 to 130 with its five characters of 6 pixels. "Hi" needs 12, so the
    // left edge moves to 118.
    EXPECT_EQ(label->BoundsRect(), Bounds(118, 10, 12, 10)) << "a right-aligned label keeps its right edge";

    label->SetCaption(u"");
    EXPECT_EQ(label->Height(), 10) << "an empty label keeps one line";

    label->SetAutoSize(false);
    label->SetCaption(u"A much longer caption");
    // The empty caption had left the label one character wide, and with AutoSize off the longer
    // text does not change that.
    EXPECT_EQ(label->Width(), testkit::kFixedAdvance) << "fixed size";

    label->SetWordWrap(true);
    // The width is set while AutoSize is off and wrapping is on. It then serves as the limit for
    // wrapping, and turning AutoSize on makes the label grow downwards.
    label->SetBounds(0, 50, 8 * testkit::kFixedAdvance, 10);
    label->SetAutoSize(true);
    EXPECT_GT(label->Height(), 10) << "wrapped onto more lines";
    EXPECT_LE(label->Width(), 8 * testkit::kFixedAdvance);
}

TEST_F(StandardControls, ALabelsAcceleratorFocusesItsControl)
{
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    auto* target = New<TPanel>(form);
    target->SetParent(form);
    target->SetTop(100);
    auto* label = New<TLabel>(form);
    label->SetParent(form);
    label->SetCaption(u"&Name");
    label->SetFocusControl(target);
    // Focus starts on another control, so the accelerator has to move it.
    panel->SetFocus();
    // A result of 1 means a control took the character. The lower-case n matches the marked N; x
    // matches nothing and gives 0.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, u'n', 0), 1);
    EXPECT_EQ(form->ActiveControl(), target);
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, u'x', 0), 0);
    target->Free();
    EXPECT_EQ(label->FocusControl(), nullptr) << "cleared when the control goes";
}

TEST_F(StandardControls, APanelDrawsItsBevelsAndInsetsItsChildren)
{
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 100, 60);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    auto* child = New<TPanel>(form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    // The insets add up to 2 + 2 + 3 = 7 a side, so the child ends at 100 - 7 = 93 and 60 - 7 =
    // 53.
    EXPECT_EQ(child->BoundsRect(), TRect(7, 7, 93, 53)) << "two bevels of 2 and a border of 3";

    child->SetVisible(false);
    testkit::Pump();
    UpdateWindow(panel->Handle());
    const HWND hwnd = panel->Handle();
    // From the edge inwards the outer bevel covers pixels 0 and 1, the border 2 to 4 and the inner
    // bevel 5 and 6, which is why the points below are 0, 3 and 5.
    EXPECT_EQ(PixelAt(hwnd, 0, 0), RGB(255, 255, 255)) << "raised outer bevel: light top left";
    EXPECT_EQ(PixelAt(hwnd, 99, 59), RGB(0x80, 0x80, 0x80)) << "dark bottom right";
    EXPECT_EQ(PixelAt(hwnd, 5, 5), RGB(0x80, 0x80, 0x80)) << "lowered inner bevel: dark top left";
    EXPECT_EQ(PixelAt(hwnd, 3, 3), RGB(0xD4, 0xD0, 0xC8)) << "the border in the panel's colour";
    const ULONG_PTR class_style = GetClassLongPtrW(hwnd, GCL_STYLE);
    EXPECT_EQ(class_style & (CS_HREDRAW | CS_VREDRAW), 0u);
}

TEST_F(StandardControls, AnImagePlacesItsPictureByItsOptions)
{
    auto* image = New<TImage>(form);
    // AutoSize would fit the control to the picture; off, it stays 40 x 20 for all cases.
    image->SetAutoSize(false);
    image->SetBounds(0, 0, 40, 20);
    struct Case {
        const char* name;
        int width, height;
        bool stretch, center, proportional;
        TRect rect;
    };
    // Proportional alone shrinks but does not enlarge; with stretch it grows as well. A 10 x 40
    // picture is halved to 5 x 20 and centred at (40 - 5) / 2 = 17, rounded down. An 8 x 2 picture
    // grows by the smaller of 40 / 8 and 20 / 2, giving 40 x 10 with 5 pixels above. Centring a
    // larger picture gives negative corners.
    const Case cases[] = {
        {"as it is", 10, 8, false, false, false, TRect(0, 0, 10, 8)},
        {"centred", 10, 8, false, true, false, TRect(15, 6, 25, 14)},
        {"centred, larger than the control", 60, 30, false, true, false, TRect(-10, -5, 50, 25)},
        {"stretched", 10, 8, true, false, false, TRect(0, 0, 40, 20)},
        {"proportional, small: kept", 10, 8, false, false, true, TRect(0, 0, 10, 8)},
        {"proportional, too wide: shrunk", 80, 20, false, false, true, TRect(0, 0, 40, 10)},
        {"proportional, too tall, centred", 10, 40, false, true, true, TRect(17, 0, 22, 20)},
        {"proportional and stretched: grown", 4, 4, true, false, true, TRect(0, 0, 20, 20)},
        {"proportional, stretched, centred", 8, 2, true, true, true, TRect(0, 5, 40, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->Picture()->Bitmap()->SetSize(c.width, c.height);
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        image->SetProportional(c.proportional);
        EXPECT_EQ(image->DestRect(), c.rect);
    }
}

TEST_F(StandardControls, AnImageSizesItselfAndLetsItsParentShowThrough)
{
    // Navy differs from the picture's red and lime, so the form showing through is recognisable.
    form->SetColor(clNavy);
    auto* image = New<TImage>(form);
    image->SetParent(form);
    image->SetBounds(20, 30, 100, 100);
    image->SetAutoSize(true);
    image->SetTransparent(true);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(4, 3);
    bitmap->Canvas()->Brush()->SetColor(clLime);
    bitmap->Canvas()->FillRect(TRect(0, 0, 4, 3));
    bitmap->Canvas()->SetPixels(1, 1, clRed);
    bitmap->SetTransparentColor(clLime);
    EXPECT_EQ(image->BoundsRect(), TRect(20, 30, 24, 33)) << "AutoSize takes the picture's size";
    EXPECT_TRUE(bitmap->Transparent()) << "the picture follows the image's transparency";

    testkit::Pump();
    UpdateWindow(form->Handle());
    const HWND hwnd = form->Handle();
    // The image sits at (20, 30), so this is the red pixel (1, 1) of the bitmap. It is read from
    // the form's window, where the image is painted.
    EXPECT_EQ(PixelAt(hwnd, 21, 31), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(hwnd, 20, 30), RGB(0, 0, 128)) << "the transparent colour shows the form";

    image->SetTransparent(false);
    testkit::Pump();
    UpdateWindow(hwnd);
    EXPECT_FALSE(bitmap->Transparent());
    // The same point now shows the lime that was see-through before.
    EXPECT_EQ(PixelAt(hwnd, 20, 30), RGB(0, 255, 0));

    TPicture other;
    other.Bitmap()->SetSize(7, 5);
    image->SetPicture(&other);
    EXPECT_EQ(image->BoundsRect(), TRect(20, 30, 27, 35)) << "a new picture resizes it again";
}

} // namespace
