// The shared view helpers: the fit rectangle and the program's cursor numbers.
#include <gui/components/FSCommon.h>

#include <platform/gdi/EmbeddedData.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(FitRect, PlacesPicturesInTheirCell)
{
    struct Case {
        const char* name;
        TRect bounds;
        int width;
        int height;
        bool stretch;
        bool proportional;
        TRect expected;
    };
    // The picture is scaled by its tighter side and the space left over is split evenly: 4000 x
    // 1000 in an 80 x 80 cell becomes 80 x 20 with (80 - 20) / 2 = 30 free above it. Fractions are
    // cut off: 300 x 200 gives a height of 53, then a top of 13 and a bottom of 66. A picture of
    // size 0 has no ratio and takes the whole cell.
    const Case cases[] = {
        {"wide picture in a square cell", {0, 0, 80, 80}, 4000, 1000, true, true, {0, 30, 80, 50}},
        {"tall picture", {0, 0, 80, 80}, 1000, 4000, true, true, {30, 0, 50, 80}},
        {"square picture grows with stretch", {0, 0, 80, 80}, 20, 20, true, true, {0, 0, 80, 80}},
        {"small picture kept without stretch", {0, 0, 80, 80}, 20, 10, false, true, {30, 35, 50, 45}},
        {"large picture shrinks without stretch", {2, 2, 82, 42}, 400, 100, false, true, {2, 12, 82, 32}},
        {"stretch without proportion fills", {0, 0, 80, 60}, 10, 50, true, false, {0, 0, 80, 60}},
        {"empty picture fills", {0, 0, 80, 60}, 0, 0, true, true, {0, 0, 80, 60}},
        {"truncated height", {0, 0, 80, 80}, 300, 200, true, true, {0, 13, 80, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRect result = FitRect(c.bounds, c.width, c.height, c.stretch, c.proportional, true);
        EXPECT_EQ(result.Left, c.expected.Left);
        EXPECT_EQ(result.Top, c.expected.Top);
        EXPECT_EQ(result.Right, c.expected.Right);
        EXPECT_EQ(result.Bottom, c.expected.Bottom);
    }
}

TEST(ProgramCursors, TakeTheFirstFreeNumbers)
{
    testkit::EnsureGuiApplication();
    // The program's cursors, which an earlier drag may have registered, leave the table meanwhile.
    std::vector<std::pair<short, HCURSOR>> registered;
    for (const short index : {crDragMulti, crAutoScrollUp, crAutoScrollDown, crAutoScrollLeft, crAutoScrollRight}) {
        // An index still equal to crDrag has no cursor of its own yet, and overwriting it would
        // take the standard drag cursor out of the table.
        if (index != crDrag) {
            registered.emplace_back(index, Screen->Cursors(index));
            Screen->SetCursors(index, Screen->Cursors(crDefault));
        }
    }
    EXPECT_EQ(FindFreeCursorIndex(), -23) << "past the standard shapes";
    const HCURSOR cursor = LoadCursorW(nullptr, IDC_HAND);
    EXPECT_EQ(AddCursor(cursor), -23);
    EXPECT_EQ(Screen->Cursors(-23), cursor);
    // Numbers are handed out downwards, so the one after -23 is -24.
    EXPECT_EQ(FindFreeCursorIndex(), -24);
    // The test's cursor goes before the saved ones return: one of them may have had -23 itself,
    // and clearing the slot afterwards would wipe it.
    Screen->SetCursors(-23, nullptr);
    for (const auto& [index, kept] : registered)
        Screen->SetCursors(index, kept);
}

TEST(ProgramCursors, AreThePicturesCompiledIntoTheComponents)
{
    testkit::EnsureGuiApplication();
    RegisterCursors();
    for (const short index : {crDragMulti, crAutoScrollUp, crAutoScrollDown, crAutoScrollLeft, crAutoScrollRight}) {
        // An index that still equals crDrag would mean that its cursor was not registered.
        EXPECT_NE(index, crDrag);
        EXPECT_NE(Screen->Cursors(index), Screen->Cursors(crDrag));
    }
    EXPECT_TRUE(FindEmbeddedData(PicturesModule(), u"PhotoError")) << "the error picture with them";
}

} // namespace
