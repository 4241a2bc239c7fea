// Editing a page with the mouse, the keys and the exports, with a host that answers as a real host does.
#include "MenuFixture.h"

#include <menudesigner/Menuvane.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Packs x into the low word and y into the high one. The int16_t step keeps a negative value
// inside its own word: At(-300, -200) gives 0xFF38FED4, which a handler reads back by
// sign-extending each half.
LPARAM At(int x, int y)
{
    return LPARAM((uint32_t(uint16_t(int16_t(y))) << 16) | uint16_t(int16_t(x)));
}

// A text item's record: 24-pixel type at (x, y).
MenuTextRec TextRecord(const std::u16string& text, int x, int y)
{
    // Zeroed first, so the copied text ends in a null while it is shorter than Text; std::copy
    // checks no length. Width and Height stay 0, and the item takes the size of its rendered text.
    MenuTextRec record{};
    std::copy(text.begin(), text.end(), record.Text);
    record.FontSize = 24;
    record.X = x;
    record.Y = y;
    return record;
}

// Drives one designer with SendMessageW, so a handler and the notices it sends are finished before
// the next line of a test runs. The fixture owns the windows; designer and window go stale once
// DestroyMenuDesigner has run.
class Editing : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = &fixture.CreateDesigner();
        window = designer->GetHwnd();
        // Tests click at page coordinates, which match window coordinates only while the page
        // fills the window at scale 1.
        ASSERT_EQ(designer->Display().right, kPageWidth);
        ASSERT_EQ(designer->Display().bottom, kPageHeight);
    }
    // Rewrites the same template folder on each call and loads it in place of the current frames.
    // Clearing sent lets a test count what its own actions cause.
    void Load(int frames, const std::string& extra = "")
    {
        const std::u16string folder = fixture.WriteTemplate("Edit", 2, frames, extra);
        ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
        fixture.sent.clear();
    }
    void Press(int x, int y, WPARAM keys = 0) { SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(x, y)); }
    void Move(int x, int y) { SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
    void Release(int x, int y) { SendMessageW(window, WM_LBUTTONUP, 0, At(x, y)); }
    // Frame numbers start at 0, while labels show them from 1. Gives the first match, or null,
    // which tests use to prove a removal.
    CLayer* Find(int kind, int frame_number) const
    {
        for (const auto& item : designer->Items())
            if (item->kind == kind && item->frameNumber == frame_number)
                return item.get();
        return nullptr;
    }
    // The size shapes the saved file and is not put in the record, so the item takes it from the
    // picture. The pointer belongs to the designer and ends with the item.
    CLayer* AddPicture(const std::string& name, int x, int y, int width, int height, int kind = 5)
    {
        const std::u16string file = fixture.SavePicture("pictures/" + name, width, height, 0xFF808080);
        MenuImageRec record{};
        std::copy(file.begin(), file.end(), record.Path);
        record.Kind = kind;
        record.X = x;
        record.Y = y;
        EXPECT_EQ(EditImage(record, 1, 0), 1);
        return designer->Items().back().get();
    }
    // The reason is in lParam. In these tests wParam is 0 for a frame refused when dropped and 1
    // for a changed picture that no longer fits.
    std::vector<LPARAM> Refusals() const
    {
        std::vector<LPARAM> codes;
        for (const Sent& sent : fixture.Of(MDN_REFUSED))
            codes.push_back(sent.lParam);
        return codes;
    }

    MenuFixture fixture;
    CMenuDesignerWnd* designer = nullptr;
    HWND window = nullptr;
};

} // namespace

// The presets are applied one after another to the same page, so each has to clear what the one
// before it left.
TEST_F(Editing, EveryPresetLaysOutItsFramesAndTheButtonRow)
{
    Load(2);
    const std::u16string frame = fixture.SavePicture("pictures/frame.png", 240, 180, 0xFFFFFF00);
    for (int index = 0; index < kPresetCount; ++index) {
        fixture.sent.clear();
        ASSERT_EQ(ApplyLayOut(frame.c_str(), index), 1);
        const std::vector<Box> boxes = PresetBoxes(index);
        for (std::size_t n = 0; n < boxes.size(); ++n) {
            const CLayer* placed = Find(kKindFrame, int(n));
            ASSERT_NE(placed, nullptr) << PresetName(index).size() << " frame " << n;
            EXPECT_EQ(placed->Bounds(), boxes[n]) << "preset " << index << " frame " << n;
            const CLayer* label = Find(kKindFrameLabel, int(n));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->x, boxes[n].x + 20);
            EXPECT_EQ(static_cast<const CTextLayer*>(label)->Text(), U16(std::to_string(n + 1)));
        }
        // One number past the last box would find a frame left over from a larger earlier preset.
        // The name that the template gave frame 0 must go as well.
        EXPECT_EQ(Find(kKindFrame, int(boxes.size())), nullptr) << "preset " << index;
        EXPECT_EQ(Find(kKindFrameName, 0), nullptr);
        EXPECT_EQ(fixture.Of(MDN_ITEMCHANGED).back().wParam, WPARAM(kContentPicture));
    }
    EXPECT_EQ(Find(kKindPreviousButton, 0)->Bounds(), (Box{521, 516, 41, 31}));
    EXPECT_EQ(Find(kKindPlayButton, 0)->Bounds(), (Box{582, 516, 41, 31}));
    EXPECT_EQ(Find(kKindNextButton, 0)->Bounds(), (Box{643, 516, 41, 31}));
    // The first click after a preset only ends the placing.
    EXPECT_TRUE(designer->Placing());
    Press(700, 20);
    Release(700, 20);
    EXPECT_FALSE(designer->Placing());
}

// The picture spans (100, 100) to (300, 200), so the press takes the middle of its right edge.
// Moving 30 pixels makes it 230 wide and leaves it 100 high; keeping the ratio would give 115.
TEST_F(Editing, DraggingTheRightEdgeWidensWithoutKeepingTheRatio)
{
    CLayer* item = AddPicture("wide.png", 100, 100, 200, 100);
    fixture.sent.clear();
    Press(300, 150);
    Move(330, 150);
    Release(330, 150);
    EXPECT_EQ(item->Bounds(), (Box{100, 100, 230, 100}));
    ASSERT_EQ(fixture.Of(MDN_ITEMRESIZED).size(), 1u);
    EXPECT_EQ(fixture.Of(MDN_ITEMRESIZED)[0].wParam, 230u);
    EXPECT_EQ(fixture.Of(MDN_ITEMRESIZED)[0].lParam, 100);
}

// The 40-pixel box at y 100 has its bottom edge at 140, where the press lands. Dragging to 160
// makes it 60 high with size 22, and on to 120 makes it 20 high with size 4, both before the
// release.
TEST_F(Editing, ResizingATextTakesItsFontSizeFromTheHeight)
{
    MenuTextRec record{};
    const std::u16string text = u"one\ntwo";
    std::copy(text.begin(), text.end(), record.Text);
    record.FontSize = 12;
    record.X = 100;
    record.Y = 100;
    record.Width = 100;
    record.Height = 40;
    ASSERT_EQ(EditText(record, 1), 1);
    auto* item = static_cast<CTextLayer*>(designer->Items().back().get());
    fixture.sent.clear();
    Press(150, 140);
    Move(150, 160);
    EXPECT_EQ(item->block.Size, 22);
    ASSERT_FALSE(fixture.Of(MDN_FONTSIZE).empty());
    EXPECT_EQ(fixture.Of(MDN_FONTSIZE).back().wParam, 22u);
    Move(150, 120);
    EXPECT_EQ(item->block.Size, 4);
    Release(150, 120);
}

TEST_F(Editing, FramesRefusedWhereTheyOverlapOrLeaveTheMargin)
{
    Load(2);
    CLayer* frame = Find(kKindFrame, 0);
    ASSERT_NE(frame, nullptr);
    // Frame 0 at (20, 20), frame 1 at (270, 20): dropped with its corner inside frame 1.
    Press(140, 110);
    // Moving 200 pixels right puts frame 0 at x 220 to 460, across frame 1, which begins at 270.
    Move(340, 110);
    Release(340, 110);
    EXPECT_EQ(Refusals(), (std::vector<LPARAM>{kRefuseOverlap}));
    EXPECT_EQ(fixture.Of(MDN_REFUSED)[0].wParam, 0u);
    // It keeps following the pointer, and drops where it overlaps nothing.
    Move(140, 340);
    // The offset still counts from the first press: 340 - 110 is 230, which takes y from 20 to
    // 250.
    Release(140, 340);
    EXPECT_EQ(Refusals().size(), 1u);
    EXPECT_EQ(frame->Bounds(), (Box{20, 250, 240, 180}));

    fixture.sent.clear();
    Press(140, 340);
    // Moving 15 pixels left puts the frame at x 5, too close to the page edge. Going on to 145 is
    // 5 right of the press, so it lands at x 25.
    Move(125, 340);
    Release(125, 340);
    EXPECT_EQ(Refusals(), (std::vector<LPARAM>{kRefuseOutside}));
    Move(145, 340);
    Release(145, 340);
    EXPECT_EQ(frame->x, 25);
}

// Control adds a clicked frame to the selection, and a second control click takes it out. lParam
// of MDN_MULTISELECT is 1 with two items selected and 0 when one is left.
TEST_F(Editing, ControlClicksReportTheMultipleSelection)
{
    Load(2);
    Press(140, 110);
    Release(140, 110);
    fixture.sent.clear();
    Press(390, 110, MK_CONTROL);
    Release(390, 110);
    ASSERT_EQ(fixture.Of(MDN_MULTISELECT).size(), 1u);
    EXPECT_EQ(fixture.Of(MDN_MULTISELECT)[0].lParam, 1);
    EXPECT_EQ(designer->Selection().size(), 2u);
    fixture.sent.clear();
    Press(390, 110, MK_CONTROL);
    Release(390, 110);
    ASSERT_EQ(fixture.Of(MDN_MULTISELECT).size(), 1u);
    EXPECT_EQ(fixture.Of(MDN_MULTISELECT)[0].lParam, 0);
    EXPECT_EQ(designer->Selection().size(), 1u);
}

TEST_F(Editing, RightClickOnEmptySpace)
{
    Load(1);
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, At(700, 300));
    ASSERT_FALSE(fixture.Of(MDN_COPYSTATE).empty());
    EXPECT_EQ(fixture.Of(MDN_COPYSTATE).back().wParam, 0u);
    EXPECT_EQ(fixture.Of(MDN_COPYSTATE).back().lParam, -1);
    EXPECT_EQ(designer->Current(), nullptr);
}

TEST_F(Editing, MarqueeTouchingAFrameSelectsItButNeverALabel)
{
    Load(2);
    // Frame 0 spans (20, 20)-(260, 200); its label lies at (40, 40).
    Press(10, 10);
    Move(60, 60);
    Release(60, 60);
    ASSERT_EQ(designer->Selection().size(), 1u);
    EXPECT_EQ(designer->Selection()[0]->kind, kKindFrame);
    // Only touching its edge is enough.
    Press(700, 200);
    Move(260, 300);
    Release(260, 300);
    ASSERT_EQ(designer->Selection().size(), 2u);
}

TEST_F(Editing, SizingToTheWidestAndArranging)
{
    CLayer* narrow = AddPicture("narrow.png", 100, 300, 100, 50);
    CLayer* wide = AddPicture("wide.png", 300, 320, 150, 50);
    Press(120, 320);
    Release(120, 320);
    Press(320, 340, MK_CONTROL);
    Release(320, 340);
    ASSERT_EQ(SizeItems(1), 1);
    EXPECT_EQ(narrow->width, 150);
    EXPECT_EQ(wide->width, 150);
    // The item called wide moves up from y 320 to line up with narrow at 300. Nothing clears sent
    // in this test, so the two moves are counted over all its steps.
    ASSERT_EQ(ArrangeItems(2), 1);
    EXPECT_EQ(wide->y, 300);
    EXPECT_EQ(fixture.Of(MDN_ITEMMOVED).size(), 2u);
}

// A page keeps at least one frame, so deleting the sole one returns 0. With three, the frames
// after the deleted one move down a number, and their labels and names are renewed to match.
TEST_F(Editing, DeletingKeepsTheLastFrameAndRenumbers)
{
    Load(1);
    Press(140, 110);
    Release(140, 110);
    fixture.sent.clear();
    EXPECT_EQ(DeleteLayer(), 0);
    EXPECT_EQ(Refusals(), (std::vector<LPARAM>{kRefuseLastFrame}));
    EXPECT_NE(Find(kKindFrame, 0), nullptr);

    Load(3, "[main]\nframe1_name_visible=true\nframe2_name_visible=true\n");
    Press(140, 110);
    Release(140, 110);
    fixture.sent.clear();
    EXPECT_EQ(DeleteLayer(), 1);
    EXPECT_EQ(fixture.Messages().back(), UINT(MDN_LAYERDELETED));
    EXPECT_EQ(fixture.Of(MDN_ITEMDELETED).size(), 1u);
    ASSERT_NE(Find(kKindFrame, 1), nullptr);
    // Old frame 1 stood at x 270 and now answers to number 0 without having moved.
    EXPECT_EQ(Find(kKindFrame, 0)->x, 270);
    EXPECT_EQ(Find(kKindFrame, 2), nullptr);
    EXPECT_EQ(static_cast<CTextLayer*>(Find(kKindFrameLabel, 1))->Text(), u"2");
    EXPECT_EQ(static_cast<CTextLayer*>(Find(kKindFrameName, 0))->Text(), u"SlideShow1");
    EXPECT_EQ(static_cast<CTextLayer*>(Find(kKindFrameName, 1))->Text(), u"SlideShow2");
}

// Navigation buttons can be selected but not copied. The four key messages bring one
// MDN_COPYSTATE, and PasteItems returning 0 shows that nothing was stored.
TEST_F(Editing, CopyKeyOnANextButtonOnlyReports)
{
    Load(1);
    Press(660, 530);
    Release(660, 530);
    ASSERT_EQ(designer->Current()->kind, kKindNextButton);
    EXPECT_EQ(CopyItems(), 0);
    fixture.sent.clear();
    SendMessageW(window, WM_KEYDOWN, VK_CONTROL, 0);
    SendMessageW(window, WM_KEYDOWN, 'C', 0);
    SendMessageW(window, WM_KEYUP, 'C', 0);
    SendMessageW(window, WM_KEYUP, VK_CONTROL, 0);
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].message, UINT(MDN_COPYSTATE));
    EXPECT_EQ(fixture.sent[0].wParam, 1u);
    EXPECT_EQ(PasteItems(), 0);
    Press(600, 530);
    Release(600, 530);
    ASSERT_EQ(designer->Current()->kind, kKindPlayButton);
    EXPECT_EQ(CopyItems(), 0);
}

TEST_F(Editing, PastingAfterTheCopiedItemWasDeletedPastesTheCopy)
{
    CLayer* item = AddPicture("copied.png", 100, 100, 120, 90);
    const std::u16string path = item->path;
    Press(150, 150);
    Release(150, 150);
    ASSERT_EQ(CopyItems(), 1);
    fixture.sent.clear();
    ASSERT_EQ(DeleteLayer(), 1);
    const std::vector<Sent> state = fixture.Of(MDN_COPYSTATE);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].wParam, 1u);
    EXPECT_TRUE(designer->Items().empty());
    // The page is empty by now, so the copy must hold its own data. It lands at (30, 30) instead
    // of the old (100, 100), with size, path and kind unchanged.
    ASSERT_EQ(PasteItems(), 1);
    ASSERT_EQ(designer->Items().size(), 1u);
    EXPECT_EQ(designer->Items()[0]->Bounds(), (Box{30, 30, 120, 90}));
    EXPECT_EQ(designer->Items()[0]->path, path);
    EXPECT_EQ(designer->Items()[0]->kind, 5);
}

TEST_F(Editing, APictureChangeNeverWritesOverTheSharedLibrary)
{
    // At (700, 500) a 41 x 31 picture fits the page. One of 200 x 100 would reach (900, 600) on a
    // 768 x 576 page, which brings the refusal.
    const std::u16string shared = fixture.SavePicture("Resource/Templates/Items/Frames/shared.png", 41, 31, 0xFF112233);
    const auto bytes = [](const std::u16string& file) {
        std::ifstream in(std::string(file.begin(), file.end()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(shared);
    MenuImageRec record{};
    std::copy(shared.begin(), shared.end(), record.Path);
    record.Kind = 5;
    record.X = 700;
    record.Y = 500;
    ASSERT_EQ(EditImage(record, 1, 0), 1);
    CLayer* item = designer->Items().back().get();
    const std::u16string replacement = fixture.SavePicture("pictures/big.png", 200, 100, 0xFFFF00FF);
    // The host pumps messages while it shows the refusal: the user moves the picture back and lets go.
    bool answered = false;
    fixture.onSent = [&](const Sent& sent) {
        if (sent.message != MDN_REFUSED || sent.wParam != 1 || answered)
            return;
        // Set before the messages go out, because they can bring further notices into this
        // callback while it is still running.
        answered = true;
        // No press came before, so the move counts from (0, 0): 700 - 300 gives x 400, and 500 -
        // 200 gives y 300.
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(-300, -200));
        SendMessageW(window, WM_LBUTTONUP, 0, At(-300, -200));
    };
    MenuItemRec change{};
    std::copy(replacement.begin(), replacement.end(), change.Path);
    change.Kind = 5;
    ChangeItemImage(change, 0, 0, 1);
    ASSERT_TRUE(answered);
    EXPECT_EQ(Refusals(), (std::vector<LPARAM>{kRefuseOutsidePlacing}));
    EXPECT_EQ(bytes(shared), before);
    EXPECT_EQ(item->path, replacement);
    EXPECT_EQ(item->x, 400);
    EXPECT_EQ(item->y, 300);
}

// A template may bring 29 frames, but adding one to them returns 0 and sends nothing. From two,
// the new frame gets number 2 and label 3 and stays in placing. An unreadable file must leave no
// label behind.
TEST_F(Editing, AddingFramesStopsAbove28)
{
    Load(29);
    const std::u16string frame = fixture.SavePicture("pictures/frame.png", 240, 180, 0xFFFFFF00);
    EXPECT_EQ(AddNewFrame(frame.c_str(), 0), 0);
    EXPECT_TRUE(fixture.sent.empty());
    Load(2);
    ASSERT_EQ(AddNewFrame(frame.c_str(), 0), 1);
    ASSERT_NE(Find(kKindFrame, 2), nullptr);
    EXPECT_EQ(Find(kKindFrame, 2)->x, 30);
    EXPECT_EQ(static_cast<CTextLayer*>(Find(kKindFrameLabel, 2))->Text(), u"3");
    EXPECT_TRUE(designer->Placing());
    EXPECT_EQ(AddNewFrame(u"/no/such/frame.png", 0), 0);
    EXPECT_EQ(Find(kKindFrameLabel, 3), nullptr);
}

TEST_F(Editing, TextItemsAddedRestyledAndCommitted)
{
    const MenuTextRec record = TextRecord(u"Menu", 200, 200);
    // Restyling without a current item changes nothing.
    EXPECT_EQ(EditText(record, 0), 1);
    EXPECT_TRUE(designer->Items().empty());
    ASSERT_EQ(EditText(record, 1), 1);
    auto* item = static_cast<CTextLayer*>(designer->Items().back().get());
    EXPECT_GT(item->width, 0);
    EXPECT_EQ(item->width, DIGetWidth(item->picture.get()));
    EXPECT_EQ(item->height, DIGetHeight(item->picture.get()));
    ASSERT_EQ(fixture.Of(MDN_ITEMCHANGED).size(), 1u);
    EXPECT_EQ(Narrow(fixture.Of(MDN_ITEMCHANGED)[0].text.Text), "Menu");

    // A double click opens the editor; emptied and left, it deletes the item.
    fixture.sent.clear();
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(item->x + 5, item->y + 5));
    ASSERT_NE(designer->Editor(), nullptr);
    EXPECT_EQ(fixture.Messages(), (std::vector<UINT>{MDN_EDITSTART, MDN_CLICKED}));
    HWND box = designer->Editor()->GetHwnd();
    ASSERT_EQ(GetFocus(), box);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    // Leaving the box commits the edit, and Pump runs what the change of focus queued. The item is
    // deleted by then, so its pointer must not be used again.
    SetFocus(window);
    testkit::Pump();
    EXPECT_TRUE(designer->Items().empty());
    EXPECT_EQ(designer->Editor(), nullptr);
    EXPECT_FALSE(fixture.Of(MDN_ITEMMOVED).empty());
    EXPECT_FALSE(fixture.Of(MDN_ITEMCHANGED).empty());
}

TEST_F(Editing, TheEditorHoldsTheMouseWhileAKeyIsDownAndGrowsWithItsText)
{
    ASSERT_EQ(EditText(TextRecord(u"Hi", 100, 100), 1), 1);
    const CLayer* item = designer->Items().back().get();
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(item->x + 2, item->y + 2));
    ASSERT_NE(designer->Editor(), nullptr);
    HWND box = designer->Editor()->GetHwnd();
    const auto width = [box] {
        RECT rect{};
        GetWindowRect(box, &rect);
        return rect.right - rect.left;
    };
    const LONG opened = width();

    SendMessageW(box, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(GetCapture(), box);
    SendMessageW(box, WM_KEYUP, 'A', 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_GE(width(), opened) << "the box is never narrower than it opened";

    const std::u16string longer = u"A much longer caption for the menu";
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longer.c_str()));
    // Setting the text is not a keystroke, so a key pair follows each new text before the width is
    // read.
    SendMessageW(box, WM_KEYDOWN, 'B', 0);
    SendMessageW(box, WM_KEYUP, 'B', 0);
    EXPECT_GT(width(), 2 * opened);
    RECT inDesigner{};
    GetWindowRect(box, &inDesigner);
    // A null source means screen positions, and the count of 2 converts both corners of the
    // rectangle.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&inDesigner), 2);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_LE(inDesigner.right, client.right);

    // Far more text than the designer is wide: the box stops at its edge.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::u16string(200, u'W').c_str()));
    SendMessageW(box, WM_KEYDOWN, 'C', 0);
    SendMessageW(box, WM_KEYUP, 'C', 0);
    GetWindowRect(box, &inDesigner);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&inDesigner), 2);
    EXPECT_EQ(inDesigner.right, client.right);
    SetFocus(window);
    testkit::Pump();
}

TEST_F(Editing, HoveringAnItemsHandlesShowsTheLibrarysResizingCursors)
{
    // Window and page pixels are one to one here: the item spans (100, 100) to (300, 200).
    AddPicture("handles.png", 100, 100, 200, 100);
    Press(700, 500);
    Release(700, 500);
    // The cursors are resources of the module that holds EditText, so that module is looked up by
    // the function's address.
    const HINSTANCE library = ModuleOfAddress(reinterpret_cast<const void*>(&EditText));
    struct Case {
        const char* name;
        POINT point;
        int cursor; // 0: the hand
    };
    // Each point lies one pixel inside the item. Opposite handles share a cursor: 109 and 107
    // serve the diagonals, 108 the top and bottom, 110 the sides.
    const Case cases[] = {
        {"top-left corner", {101, 101}, 109},    {"bottom-right corner", {299, 199}, 109},
        {"top-right corner", {299, 101}, 107},   {"bottom-left corner", {101, 199}, 107},
        {"top edge's middle", {200, 101}, 108},  {"bottom edge's middle", {200, 199}, 108},
        {"left edge's middle", {101, 150}, 110}, {"right edge's middle", {299, 150}, 110},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared each time, because neighbouring cases expect the same cursor and a move that set
        // nothing would pass.
        SetCursor(nullptr);
        SendMessageW(window, WM_MOUSEMOVE, 0, At(int(test.point.x), int(test.point.y)));
        // LoadCursorW hands out shared cursors, so loading a resource again gives the same handle
        // and the two can be compared.
        const HCURSOR expected = LoadCursorW(library, MAKEINTRESOURCEW(test.cursor));
        ASSERT_NE(expected, nullptr) << "the picture of cursor " << test.cursor << " is compiled in";
        EXPECT_EQ(GetCursor(), expected);
    }
}

TEST_F(Editing, DropsAndSmallAnswers)
{
    uint8_t drag[32] = {};
    drag[16] = 7;
    drag[24] = 1;
    EXPECT_EQ(SendMessageW(window, 1046, 0, reinterpret_cast<LPARAM>(drag)), 8192);
    EXPECT_EQ(fixture.Messages(), (std::vector<UINT>{MDN_DROPITEM}));
    EXPECT_EQ(fixture.sent[0].wParam, 7u);
    EXPECT_EQ(SendMessageW(window, 1043, 0, 0), 4096);
    EXPECT_EQ(SendMessageW(window, 1044, 0, 0), 4096);
    EXPECT_EQ(SendMessageW(window, 1045, 0, 0), 8192);
    int width = 0, height = 0;
    EXPECT_EQ(GetBaseFontSize(&width, &height), 22);
    EXPECT_EQ(width, 768);
    EXPECT_EQ(ShowSlideName(), 0);
    // From here designer and window are stale. The library calls must still answer without a
    // designer, and the fixture's destructor calls DestroyMenuDesigner(0) once more.
    DestroyMenuDesigner(0);
    EXPECT_EQ(PDSetFontSize(20), 1);
    EXPECT_EQ(DeleteLayer(), 0);
    EXPECT_EQ(PDGetCurrentLayerType(nullptr), -1);
}

TEST_F(Editing, SelectionFramesAreBlueForTheCurrentAndBlackForTheHovered)
{
    Load(2);
    Press(140, 110);
    Release(140, 110);
    // Hovering frame 1 while frame 0 is current.
    Move(390, 110);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kPageWidth, kPageHeight);
    HGDIOBJ old = SelectObject(dc, bitmap);
    designer->Paint(dc);
    // Handle boxes reach 3 pixels each side of the corners: frame 0 spans (20, 20)-(260, 200).
    for (const POINT point : {POINT{17, 17}, POINT{23, 23}, POINT{263, 203}, POINT{140, 17}})
        EXPECT_EQ(GetPixel(dc, point.x, point.y), COLORREF(0xFF0000)) << point.x << "," << point.y;
    // Frame 1, hovered, spans (270, 20)-(510, 200).
    EXPECT_EQ(GetPixel(dc, 267, 17), COLORREF(0x000000));
    EXPECT_EQ(GetPixel(dc, 510, 200), COLORREF(0x000000));
    EXPECT_NE(GetPixel(dc, 140, 110), COLORREF(0xFF0000));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// The changed picture is current while its refusal is shown, so the one DeleteLayer in the
// callback removes it and not kept. ChangeItemImage then has to finish without the deleted item
// and make kept current again.
TEST_F(Editing, AHostThatDeletesDuringAPictureChangeLeavesNothingDangling)
{
    CLayer* kept = AddPicture("kept.png", 100, 100, 50, 50, 6);
    AddPicture("changed.png", 700, 500, 41, 31);
    Press(120, 120);
    Release(120, 120);
    ASSERT_EQ(designer->Current(), kept);
    const std::u16string replacement = fixture.SavePicture("pictures/big.png", 200, 100, 0xFFFF00FF);
    // While it shows the refusal, the host deletes the picture being changed, then the one that was current.
    fixture.onSent = [&](const Sent& sent) {
        if (sent.message == MDN_REFUSED && sent.wParam == 1) {
            fixture.onSent = nullptr;
            DeleteLayer();
            PDGetCurrentLayerType(nullptr);
        }
    };
    MenuItemRec change{};
    std::copy(replacement.begin(), replacement.end(), change.Path);
    change.Kind = 5;
    ChangeItemImage(change, 0, 0, 1);
    ASSERT_EQ(designer->Items().size(), 1u);
    EXPECT_EQ(designer->Items()[0].get(), kept);
    EXPECT_EQ(designer->Current(), kept);
    EXPECT_EQ(PDGetCurrentLayerType(nullptr), 6);
}
