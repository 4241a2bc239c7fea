// The thumbnail view of the main window over a project model of the test's own: its fill, the switch between the
// two views, its selection and menu, and reordering by dragging photo items, which must leave the album and the
// view in one order.
#include "StoryboardWindowFixture.h"

#include <platform/vcl/TPopupMenu.h>

#include <string>

namespace {

class AlbumViewsTest : public StoryboardWindowTest {
protected:
    // Five pictures "a" to "e", shown in the thumbnail view.
    void FillFive()
    {
        album->ClearMedia();
        for (char16_t name : std::u16string(u"abcde"))
            AddItem(kMediaPicture, std::u16string(1, name));
        form->FillThumbnailView(0);
        testkit::Pump();
    }
    void SelectPhotos(std::initializer_list<int> indexes)
    {
        form->lvIconList->ClearSelection();
        for (int index : indexes)
            form->lvIconList->Items()->Item(index)->SetSelected(true);
    }
    // Drags the selected photo items and drops them on item `target`: on its leading corner (before it) or on its
    // trailing corner (after it), as a drag inside the view ends: the drag-over at the point, then the drop there.
    void DropOn(int target, bool after)
    {
        TFSPhotoView* view = form->lvIconList;
        const TRect cell = view->Items()->Item(target)->DisplayRect(drBounds);
        const int x = after ? cell.Right - 3 : cell.Left + 3;
        const int y = after ? cell.Bottom - 3 : cell.Top + 3;
        bool accept = false;
        view->OnDragOver(view, view, x, y, dsDragMove, accept);
        ASSERT_TRUE(accept);
        view->DragDrop(view, x, y);
    }
    // Each way to drop into the gap before item `gap` of five: before that item, after the one before it.
    static std::vector<std::pair<int, bool>> DropsInto(int gap)
    {
        std::vector<std::pair<int, bool>> drops;
        if (gap < 5)
            drops.emplace_back(gap, false);
        if (gap > 0)
            drops.emplace_back(gap - 1, true);
        return drops;
    }
    // The order the album's list takes for a marked move to `gap`: the others before the gap, the moved ones,
    // the rest.
    static std::u16string Moved(const std::u16string& order, const std::vector<int>& moved, int gap)
    {
        std::u16string before, chosen, after;
        for (int i = 0; i < int(order.size()); ++i) {
            if (std::find(moved.begin(), moved.end(), i) != moved.end())
                chosen += order[size_t(i)];
            else if (i < gap)
                before += order[size_t(i)];
            else
                after += order[size_t(i)];
        }
        return before + chosen + after;
    }
};

TEST_F(AlbumViewsTest, DraggingAPhotoToAnyPlaceMovesTheAlbumTheSameWay)
{
    form->btnIconViewClick(nullptr);
    for (int from = 0; from < 5; ++from) {
        for (int gap = 0; gap <= 5; ++gap) {
            for (const auto& [target, after] : DropsInto(gap)) {
                SCOPED_TRACE(::testing::Message()
                             << "from " << from << " dropped " << (after ? "after " : "before ") << target);
                FillFive();
                SelectPhotos({from});
                DropOn(target, after);
                EXPECT_EQ(ToUtf8(photoOrder()), ToUtf8(Moved(u"abcde", {from}, gap)));
                EXPECT_EQ(ToUtf8(order()), ToUtf8(photoOrder())) << "the album follows the view";
            }
        }
    }
}

TEST_F(AlbumViewsTest, DraggingSeveralPhotosMovesThemTogetherInBoth)
{
    form->btnIconViewClick(nullptr);
    struct Case {
        std::vector<int> selected;
        int gap;
    };
    const Case cases[] = {{{1, 3}, 0}, {{0, 1}, 4}, {{0, 4}, 2}, {{2, 3}, 5}, {{1, 2}, 2}, {{1, 3}, 3}};
    for (const Case& c : cases) {
        for (const auto& [target, after] : DropsInto(c.gap)) {
            SCOPED_TRACE(::testing::Message() << "dropped " << (after ? "after " : "before ") << target);
            FillFive();
            form->lvIconList->ClearSelection();
            for (int index : c.selected)
                form->lvIconList->Items()->Item(index)->SetSelected(true);
            DropOn(target, after);
            EXPECT_EQ(ToUtf8(photoOrder()), ToUtf8(Moved(u"abcde", c.selected, c.gap)));
            EXPECT_EQ(ToUtf8(order()), ToUtf8(photoOrder()));
        }
    }
}

} // namespace
