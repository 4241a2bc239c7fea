/*
 * Checks the frame that dialogs inherit from TFrmCommParent: where its edges and corners land, its
 * rounded shape, dragging by the title and the close button. The fixture writes eight bitmaps to a
 * temporary folder, points the global SkinPath there and loads a small skin before it creates the
 * form, because the form takes its pictures from the skin while it is being created. Skin and path
 * are shared by the whole process, so teardown puts the program's own back. The form is wrapped in
 * NotingMoves, which records a requested move instead of letting it start.
 */
#include <gui/app/dialogs/CommParent.h>

#include "DialogTesting.h"

#include <gui/components/tests/SkinFixture.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TImage.h>

#include <gtest/gtest.h>

using namespace dialog_testing;

namespace {

// A dialog of the frame alone, dressed by its own skin module as every derived dialog is.
class TFrmFrameTest : public TFrmCommParent {
public:
    explicit TFrmFrameTest(TComponent* AOwner) : TFrmCommParent(AOwner)
    {
        LoadComponents(this, [&] {
            // The same name as the module in kOddFrame, which ties the form to its pictures.
            SetName(u"FrmFrameTest");
            SetBorderStyle(bsNone);
            // Without a border the client size is also the window size, so the tests can reckon
            // with 301 x 203 from the outer corner.
            SetClientWidth(301);
            SetClientHeight(203);
        });
    }
    void FormCreate(TObject* Sender) override
    {
        // The pictures go in before the inherited FormCreate, as the frame is laid out by their
        // sizes.
        ApplySkin(this);
        TFrmCommParent::FormCreate(Sender);
    }
};

// Pictures of odd and unequal sizes, so that a piece placed by another piece's size shows.
constexpr char kOddFrame[] = R"(<module Name="FrmFrameTest" bgColor="0,0,0">
  <component Name="ImgPLT" style="TImage" btnUp="lt.bmp"/>
  <component Name="ImgPTop" style="TImage" btnUp="top.bmp"/>
  <component Name="ImgPRT" style="TImage" btnUp="rt.bmp"/>
  <component Name="ImgPRight" style="TImage" btnUp="right.bmp"/>
  <component Name="ImgPRB" style="TImage" btnUp="rb.bmp"/>
  <component Name="ImgPbottom" style="TImage" btnUp="bottom.bmp"/>
  <component Name="ImgPLB" style="TImage" btnUp="lb.bmp"/>
  <component Name="ImgPLeft" style="TImage" btnUp="left.bmp"/>
</module>)";

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first call in a process loads the program's own skin, so it has to come before the
        // test's skin or it would replace it.
        StartProgramLook();
        m_savedSkinPath = SkinPath;
        SkinPath = folder.path() + u"/";
        using skin_testing::WriteBmp;
        WriteBmp(folder, "lt.bmp", 23, 31, RGB(1, 0, 0));
        WriteBmp(folder, "top.bmp", 3, 27, RGB(2, 0, 0));
        WriteBmp(folder, "rt.bmp", 19, 33, RGB(3, 0, 0));
        WriteBmp(folder, "right.bmp", 7, 5, RGB(4, 0, 0));
        WriteBmp(folder, "rb.bmp", 21, 17, RGB(5, 0, 0));
        WriteBmp(folder, "bottom.bmp", 5, 9, RGB(6, 0, 0));
        WriteBmp(folder, "lb.bmp", 25, 15, RGB(7, 0, 0));
        WriteBmp(folder, "left.bmp", 5, 3, RGB(8, 0, 0));
        skin_testing::LoadSkinOf(folder, kOddFrame);
        // Created last, when the bitmaps, the path and the skin are all in place.
        form = New<NotingMoves<TFrmFrameTest>>(nullptr);
    }
    void TearDown() override
    {
        FreeAndNil(form);
        // The path is set back before the program's skin is loaded, since the temporary folder
        // goes away with the fixture.
        SkinPath = m_savedSkinPath;
        LoadSkin(ProgramResource(kResSkinFile));
    }

    TempFolder folder;
    NotingMoves<TFrmFrameTest>* form = nullptr;

private:
    String m_savedSkinPath;
};

TEST_F(FrameTest, EdgesMeetTheCornersWhateverTheSizesOfTheSkinsPictures)
{
    // All the bounds below are counted from these two sizes, so nothing after this makes sense if
    // they differ.
    ASSERT_EQ(form->Width(), 301);
    ASSERT_EQ(form->Height(), 203);
    struct Case {
        const char* name;
        TImage* image;
        TRect bounds;
    };
    // An edge takes its length from the corners beside it and its thickness from its own picture.
    // The top edge starts at 23, the width of the top-left picture, ends at 301 - 19 = 282, where
    // the top-right one begins, and is 27 high. The left edge runs from 31 down to 203 - 15 = 188.
    const Case cases[] = {
        {"top-left", form->ImgPLT, TRect(0, 0, 23, 31)},
        {"top", form->ImgPTop, TRect(23, 0, 301 - 19, 27)},
        {"top-right", form->ImgPRT, TRect(301 - 19, 0, 301, 33)},
        {"bottom-left, one pixel out", form->ImgPLB, TRect(-1, 203 - 15, 24, 203)},
        {"bottom-right", form->ImgPRB, TRect(301 - 21, 203 - 17, 301, 203)},
        {"left", form->ImgPLeft, TRect(0, 31, 5, 203 - 15)},
        {"right", form->ImgPRight, TRect(301 - 7, 33, 301, 203 - 17)},
        // Starts one pixel left of the bottom-left picture's end, which itself sits one pixel out.
        {"bottom, one pixel wider", form->ImgPbottom, TRect(25 - 1, 203 - 9, 301 - 21, 203)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.image->BoundsRect(), c.bounds);
    }
    // A 20 x 20 button set from the right edge of the window, from 265 to 285 across. No picture
    // size enters into it.
    EXPECT_EQ(form->btnParentTLClose->BoundsRect(), TRect(301 - 36, 10, 301 - 16, 30));
    EXPECT_EQ(form->RzLabel2007->Caption(), u"Corvellan Tovari");
    EXPECT_EQ(form->Image2007->Picture()->Width(), 17) << "the program's icon is stored with the form";
}

TEST_F(FrameTest, TheWindowIsARoundedRectangle)
{
    // GetWindowRgn copies the shape into a region that must already exist, so an empty one is made
    // here and deleted at the end.
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(form->Handle(), shape), ERROR);
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    EXPECT_FALSE(PtInRegion(shape, 300, 202));
    // The ellipse has a radius of 20.5. From its centre the point lies 16.5 away in both
    // directions, about 23.3 in a straight line, and so falls outside.
    EXPECT_FALSE(PtInRegion(shape, 4, 4)) << "inside the square corner, outside the 41 x 41 ellipse";
    // Here the curve has reached the straight top edge. The next point is the same place on the
    // left edge.
    EXPECT_TRUE(PtInRegion(shape, 20, 0));
    EXPECT_TRUE(PtInRegion(shape, 0, 20));
    EXPECT_TRUE(PtInRegion(shape, 150, 100));
    DeleteObject(shape);
}

TEST_F(FrameTest, AnyButtonPressedOnTheTitleStripOrTitleMovesTheWindow)
{
    form->Show();
    testkit::Pump();
    // With the test's pictures this is x = 23 + 40 = 63, and 5 down lies within the strip's height
    // of 27.
    const POINT on_strip{form->ImgPTop->Left() + 40, 5};
    const POINT on_title{form->RzLabel2007->Left() + 2, form->RzLabel2007->Top() + 2};
    Press(form->Handle(), on_strip);
    Press(form->Handle(), on_strip, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    Press(form->Handle(), on_title);
    Press(form->Handle(), on_title, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
    // One command for each of the four presses, whichever button was used and whether it hit the
    // strip or the title text.
    EXPECT_EQ(form->commands, (std::vector<WPARAM>{0xF012, 0xF012, 0xF012, 0xF012}));

    form->commands.clear();
    Press(form->Handle(), POINT{150, 100});
    EXPECT_TRUE(form->commands.empty()) << "the plain frame moves only by its title";
}

TEST_F(FrameTest, TheCloseButtonClosesTheWindow)
{
    form->Show();
    testkit::Pump();
    Click(form->btnParentTLClose);
    // Closing hides this form and does not free it, so it can still be asked here and is freed in
    // TearDown.
    EXPECT_FALSE(form->Visible());
}

} // namespace
