// The standard controls the widgets derive from: labels sized by their text, panels with bevels.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TCustomPanel.h>

#include <gtest/gtest.h>

namespace {

COLORREF PixelAt(HWND hwnd, int x, int y)
{
    const auto copy = CopyWindowClientPixels(hwnd);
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
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->Width(), 5 * testkit::kFixedAdvance);

    label->SetAlignment(taRightJustify);
    label->SetCaption(u"Hi");
    EXPECT_EQ(label->BoundsRect(), Bounds(118, 10, 12, 10)) << "a right-aligned label keeps its right edge";

    label->SetCaption(u"");
    EXPECT_EQ(label->Height(), 10) << "an empty label keeps one line";

    label->SetAutoSize(false);
    label->SetCaption(u"A much longer caption");
    EXPECT_EQ(label->Width(), testkit::kFixedAdvance) << "fixed size";

    label->SetWordWrap(true);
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
    panel->SetFocus();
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
    EXPECT_EQ(child->BoundsRect(), TRect(7, 7, 93, 53)) << "two bevels of 2 and a border of 3";

    child->SetVisible(false);
    testkit::Pump();
    UpdateWindow(panel->Handle());
    const HWND hwnd = panel->Handle();
    EXPECT_EQ(PixelAt(hwnd, 0, 0), RGB(255, 255, 255)) << "raised outer bevel: light top left";
    EXPECT_EQ(PixelAt(hwnd, 99, 59), RGB(0x80, 0x80, 0x80)) << "dark bottom right";
    EXPECT_EQ(PixelAt(hwnd, 5, 5), RGB(0x80, 0x80, 0x80)) << "lowered inner bevel: dark top left";
    EXPECT_EQ(PixelAt(hwnd, 3, 3), RGB(0xD4, 0xD0, 0xC8)) << "the border in the panel's colour";
    const ULONG_PTR class_style = GetClassLongPtrW(hwnd, GCL_STYLE);
    EXPECT_EQ(class_style & (CS_HREDRAW | CS_VREDRAW), 0u);
}

} // namespace
