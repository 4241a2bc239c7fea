// The main window's storyboard and album views over a project model of the test's own, with the real storyboard
// library: the views rebuilt from the model, the events of either view written back into it, and the clip and
// music commands.
#include "MainFormFixture.h"

#include <gui/app/storyboard/TVistrand.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <outside/vistrand/Vistrand.h>

namespace {

TEST_F(MainFormTest, TheStoryboardFillsTheStoryboardAreaUnderItsBar)
{
    ASSERT_NE(form->tlSlideshow, nullptr);
    EXPECT_EQ(form->tlSlideshow->Parent(), form->pnlBottom);
    EXPECT_EQ(form->tlSlideshow->Top(), 28);
    EXPECT_EQ(form->tlSlideshow->Height(), 177);
    EXPECT_EQ(form->tlSlideshow->Width(), form->pnlBottom->Width());
    form->Show();
    testkit::Pump();
    const HWND view = VistrandViewWindow();
    ASSERT_NE(view, nullptr) << "the view is made with the control's window";
    EXPECT_EQ(GetParent(view), form->tlSlideshow->Handle());
    RECT rect{};
    GetClientRect(view, &rect);
    EXPECT_EQ(rect.right, form->tlSlideshow->Width());
    EXPECT_EQ(rect.bottom, form->tlSlideshow->Height());
}

} // namespace
