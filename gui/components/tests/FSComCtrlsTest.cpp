// The list view control and its items, columns and groups on a shown test form: moves, automatic widths,
// messages saved by unchanged values, the stored item forms, the parent's veto, custom-draw answers, the window
// rebuild, drag images and the automatic scroll.
#include <gui/components/FSComCtrls.h>
#include <gui/components/FSCommon.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/THintWindow.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens DragOver for the tests.
class TestListView : public TFSCustomListView {
public:
    using TFSCustomListView::DoStartDrag;
    using TFSCustomListView::DragOver;
    using TFSCustomListView::TFSCustomListView;
};

// Counts the messages the control's window gets, by number.
std::map<UINT, int>* g_counted = nullptr;
// The window procedure that CountingProc stands in front of. It is set by count() and holds one
// value, so one window can be counted at a time.
WNDPROC g_previous = nullptr;

// Counts each message and then hands it on unchanged, so the control behaves as it would without
// the counting.
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // TearDown clears the pointer before it deletes the form, so messages sent while the windows
    // are destroyed are passed on uncounted.
    if (g_counted)
        ++(*g_counted)[message];
    return CallWindowProcW(g_previous, hwnd, message, wParam, lParam);
}

// Gives each test its own shown form with a 416 by 300 view on it. The tests rely on these
// numbers: (400, 290) is used as empty space beside a few items, and widths are worked out from
// 416.
class ListViewControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        ResetInputState();
        form = New<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(20, 20, 500, 400);
        // Hidden windows are not painted, and the drawing tests need UpdateWindow to reach their
        // handlers.
        form->Show();
        view = New<TestListView>(form);
        view->SetParent(form);
        view->SetBounds(0, 0, 416, 300);
        // Multiple selection starts on, so SetMultiSelect(false) is a real change. Several tests
        // use that call to force a new window.
        view->SetMultiSelect(true);
    }
    void TearDown() override
    {
        g_counted = nullptr;
        // The form owns the view, so this deletes both.
        delete form;
        ResetInputState();
    }
    void addItems(int count)
    {
        // Captions are single characters counting up from '0'. Past ten items they run on into
        // other characters, which is fine for the tests with 40 or 60 items because those never
        // read captions.
        for (int i = 0; i < count; ++i)
            view->Items()->Add()->SetCaption(std::u16string(1, char16_t(u'0' + i)));
    }
    // Joins the one-character captions, so the order of all items compares as one string such as
    // "02134".
    String captions()
    {
        String result;
        for (int i = 0; i < view->Items()->Count(); ++i)
            result += view->Items()->Item(i)->Caption();
        return result;
    }
    // Columns "Name", "Size" and "Date", each `width` pixels wide.
    void addColumns(int width)
    {
        for (const char16_t* caption : {u"Name", u"Size", u"Date"}) {
            TFSListColumn* column = view->Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(width);
        }
    }
    // The middle of an item's rectangle, in the view's client coordinates.
    TPoint centre(int index, TDisplayCode code = drIcon)
    {
        // The icon rectangle is the default because its middle lies on the item's picture, where a
        // hit test finds the item. The whole bounds can include blank space.
        const TRect rect = view->Items()->Item(index)->DisplayRect(code);
        return TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }
    // Call this after the items are set up, so that filling the view isn't counted. It hooks the
    // present window only: a change that rebuilds the window ends the counting.
    void count()
    {
        g_counted = &counted;
        g_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(view->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    }

    TForm* form = nullptr;
    TestListView* view = nullptr;
    std::map<UINT, int> counted;
};

TEST(AutomaticColumnWidths, ShareTheFreeWidthWithClamps)
{
    struct Case {
        const char* name;
        std::vector<AutoWidthColumn> columns;
        int client;
        std::vector<int> expected;
    };
    // After the flag come width, minimum and maximum. With 151 pixels and a fixed 50, 101 are
    // left, and the odd pixel goes to the first automatic column: 51 and 50. A column held at its
    // limit leaves the sharing and the rest is divided again: a maximum of 20 leaves 80, so 40
    // each; a minimum of 60 leaves 40, so 20 each. With no room the width goes negative, 100 - 120
    // = -20, and is not raised to zero.
    const Case cases[] = {
        {"three shares, the first with the remainder", {{true}, {true}, {true}}, 100, {34, 33, 33}},
        {"fixed columns first", {{false, 50}, {true}, {true}}, 151, {50, 51, 50}},
        {"a maximum leaves the share", {{true, 0, 0, 20}, {true}, {true}}, 100, {20, 40, 40}},
        {"a minimum leaves the share", {{true}, {true, 0, 60}, {true}}, 100, {20, 60, 20}},
        {"no room", {{false, 120}, {true}}, 100, {120, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutomaticColumnWidths(c.columns, c.client), c.expected);
    }
}

TEST_F(ListViewControl, MoveSelectedKeepsTheOrderAndSelection)
{
    addItems(5);
    view->Items()->Item(1)->SetSelected(true);
    view->Items()->Item(3)->SetSelected(true);
    // Items 1 and 3 leave their places and go in before item 4 as a block, in their old order: 0,
    // 2, then 1, 3, then 4. The selection moves with them to places 2 and 3.
    view->Items()->MoveSelected(4);
    EXPECT_EQ(captions(), u"02134");
    EXPECT_EQ(view->SelCount(), 2);
    EXPECT_TRUE(view->Items()->Item(2)->Selected());
    EXPECT_TRUE(view->Items()->Item(3)->Selected());
    // Index is compared with the place as well, since the items carry their own idea of where they
    // stand.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(view->Items()->Item(i)->Index(), i);
}

TEST_F(ListViewControl, MoveTable)
{
    struct Case {
        int from;
        int to;
        const char16_t* expected;
    };
    // The target is the place the item has afterwards: moving 1 to 3 gives "02314", with the 1 at
    // index 3. A target past the end, such as 9, means the last place.
    const Case cases[] = {{0, 4, u"12340"}, {4, 0, u"40123"}, {2, 2, u"01234"}, {1, 3, u"02314"}, {3, 9, u"01243"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        // Each row starts from "01234" again, because the moves would otherwise add up.
        view->Items()->Clear();
        addItems(5);
        view->Items()->Move(c.from, c.to);
        EXPECT_EQ(captions(), c.expected);
    }
    // With no control behind it the list must do its moves by itself, without any window messages.
    TFSListItems free_list(nullptr);
    for (int i = 0; i < 3; ++i)
        free_list.Add()->SetCaption(std::u16string(1, char16_t(u'a' + i)));
    free_list.Move(0, -1);
    EXPECT_EQ(free_list.Item(2)->Caption(), u"a") << "-1 is the last place in a free-standing list";
}

TEST_F(ListViewControl, UnchangedValuesSendNothing)
{
    addItems(2);
    count();
    view->Items()->Item(0)->SetCaption(u"0");
    // A new item has image index -1, so this sets the value it already has.
    view->Items()->Item(0)->SetImageIndex(-1);
    EXPECT_EQ(counted[LVM_SETITEMTEXTW], 0);
    EXPECT_EQ(counted[LVM_SETITEMW], 0);
    view->Items()->Item(0)->SetCaption(u"zero");
    // Exactly one message shows that the counting works and that the zeros above are not just a
    // missing hook.
    EXPECT_EQ(counted[LVM_SETITEMTEXTW], 1);
    TFSListGroup* first = view->Groups()->Add(7, u"Wipes");
    EXPECT_EQ(counted[LVM_INSERTGROUP], 1);
    // The group id is the key: adding 7 a second time returns the first object and inserts nothing
    // into the control.
    EXPECT_EQ(view->Groups()->Add(7, u"Again"), first) << "the kept group";
    EXPECT_EQ(counted[LVM_INSERTGROUP], 1);
    EXPECT_EQ(view->Groups()->Count(), 1);
    EXPECT_EQ(view->Groups()->GetGroupID(0), 7);
}

TEST(ListItemsStored, ItemDataRoundTripCutsLongTexts)
{
    TFSListItems source(nullptr);
    const String long_caption(300, u'x');
    String pair_at_end(254, u'y');
    // The emoji takes two UTF-16 units, at places 254 and 255. A plain cut after 255 units would
    // keep only its first half, so the text has to end at 254.
    pair_at_end += u"\U0001F600tail";
    source.Add()->SetCaption(long_caption);
    TFSListItem* second = source.Add();
    second->SetCaption(pair_at_end);
    second->SetImageIndex(4);
    second->SubItems()->Add(u"sub");
    second->SubItems()->SetImageIndex(0, 9);
    TMemoryStream stream;
    source.WriteItemData(&stream);
    // Writing leaves the position at the end, and reading starts from the current position.
    stream.SetPosition(0);
    TFSListItems read(nullptr);
    read.ReadItemData(&stream);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Item(0)->Caption(), String(255, u'x'));
    EXPECT_EQ(read.Item(1)->Caption(), String(254, u'y')) << "a surrogate pair is never split";
    EXPECT_EQ(read.Item(1)->ImageIndex(), 4);
    ASSERT_EQ(read.Item(1)->SubItems()->Count(), 1);
    EXPECT_EQ(read.Item(1)->SubItems()->Strings(0), u"sub");
    EXPECT_EQ(read.Item(1)->SubItems()->ImageIndex(0), 9);
    // Reading must use up exactly what was written, or whatever follows in the same stream would
    // be read from the wrong place.
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(ListItemsStored, LegacyDataReads)
{
    // Size, count, then ImageIndex 2, StateIndex -1, OverlayIndex -1, one sub-item, Data 5, "Hi", "s", and the
    // sub-item's image 3.
    const uint8_t bytes[] = {0x20, 0,    0, 0, 1, 0, 0, 0, 2, 0, 0, 0,   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 1, 0, 0, 0, 5, 0, 0, 0, 2, 'H', 'i',  1,    's',  3,    0};
    TMemoryStream stream;
    stream.WriteBuffer(bytes, int(sizeof bytes));
    stream.SetPosition(0);
    TFSListItems read(nullptr);
    read.ReadData(&stream);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Item(0)->Caption(), u"Hi");
    EXPECT_EQ(read.Item(0)->ImageIndex(), 2);
    // The data value takes four bytes in this form and is widened to a pointer when read.
    EXPECT_EQ(read.Item(0)->Data(), reinterpret_cast<void*>(5));
    EXPECT_EQ(read.Item(0)->SubItems()->Strings(0), u"s");
    // The two-byte image value comes after the texts, so a text read with the wrong length would
    // also spoil this number.
    EXPECT_EQ(read.Item(0)->SubItems()->ImageIndex(0), 3);
}

TEST_F(ListViewControl, ChangingVetoKeepsTheSelection)
{
    addItems(3);
    std::vector<TItemChange> seen;
    view->OnChanging = [&](TObject*, TFSListItem* item, TItemChange change, bool& allow) {
        seen.push_back(change);
        // The handler's answer goes back through the reference: false for item "1" stops the
        // change before it happens.
        allow = item->Caption() != u"1";
    };
    std::vector<std::pair<String, bool>> selections;
    view->OnSelectItem = [&](TObject*, TFSListItem* item, bool selected) {
        selections.emplace_back(item->Caption(), selected);
    };
    view->Items()->Item(1)->SetSelected(true);
    view->Items()->Item(2)->SetSelected(true);
    EXPECT_FALSE(view->Items()->Item(1)->Selected());
    EXPECT_TRUE(view->Items()->Item(2)->Selected());
    // The refused selection raises no OnSelectItem. Only item "2" appears, so programs hear about
    // changes that really took place.
    EXPECT_EQ(selections, (std::vector<std::pair<String, bool>>{{u"2", true}}));
    EXPECT_EQ(seen.front(), ctState);
}

TEST_F(ListViewControl, RebuildKeepsItemsDataChecksAndSelection)
{
    addItems(4);
    view->SetCheckboxes(true);
    // The items point at these locals. On a 64-bit build such an address needs the full pointer
    // width, so a value cut to 32 bits on its way through the control would be noticed.
    int payloads[4] = {};
    std::vector<TFSListItem*> objects;
    for (int i = 0; i < 4; ++i) {
        TFSListItem* item = view->Items()->Item(i);
        item->SetData(&payloads[i]);
        // The rebuild has to keep the item objects themselves and not make equal copies, since
        // programs hold on to these pointers.
        objects.push_back(item);
    }
    view->Items()->Item(1)->SetChecked(true);
    view->Items()->Item(2)->SetSelected(true);
    int deletions = 0;
    // Destroying the old window also removes its rows, but the items live on. If this event fired
    // then, a program that frees Data in it would be left with dangling pointers.
    view->OnDeletion = [&](TObject*, TFSListItem*) { ++deletions; };
    const HWND before = view->Handle();
    view->SetMultiSelect(false);
    ASSERT_NE(view->Handle(), before) << "a new window";
    EXPECT_EQ(deletions, 0);
    ASSERT_EQ(view->Items()->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->Items()->Item(i), objects[size_t(i)]);
        EXPECT_EQ(view->Items()->Item(i)->Data(), &payloads[i]) << "the whole pointer";
        EXPECT_EQ(view->Items()->Item(i)->Checked(), i == 1);
    }
    EXPECT_EQ(view->ItemIndex(), 2);
    // This style is the opposite of MultiSelect, and its change is the reason the window is
    // replaced.
    EXPECT_NE(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_SINGLESEL, 0);
}

TEST_F(ListViewControl, CustomDrawAnswersFollowTheEvents)
{
    addItems(2);
    struct Case {
        const char* name;
        std::function<void(TestListView*)> assign;
        std::vector<TCustomDrawStage> itemStages;
        int controlCalls;
    };
    std::vector<TCustomDrawStage> item_stages;
    int control_calls = 0;
    // Records the stages in the order they arrive across both items, so the expected lists also
    // fix the order of painting.
    const auto advanced_item = [&](TFSCustomListView*, TFSListItem*, TCustomDrawState, TCustomDrawStage stage, bool&) {
        item_stages.push_back(stage);
    };
    // The stage lists cover two items. The plain item event comes once for each, at pre-paint; the
    // advanced one comes at three stages, so six entries, with the first item finished before the
    // second begins.
    const Case cases[] = {
        {"none", [](TestListView*) {}, {}, 0},
        {"control pre-paint",
         [&](TestListView* v) { v->OnCustomDraw = [&](TFSCustomListView*, const TRect&, bool&) { ++control_calls; }; },
         {},
         1},
        {"item pre-paint only",
         [&](TestListView* v) {
             v->OnCustomDrawItem = [&](TFSCustomListView*, TFSListItem*, TCustomDrawState, bool&) {
                 item_stages.push_back(cdPrePaint);
             };
         },
         {cdPrePaint, cdPrePaint},
         0},
        {"advanced item, every stage",
         [&](TestListView* v) { v->OnAdvancedCustomDrawItem = advanced_item; },
         {cdPrePaint, cdPostErase, cdPostPaint, cdPrePaint, cdPostErase, cdPostPaint},
         0},
        {"control refuses",
         [&](TestListView* v) {
             v->OnAdvancedCustomDrawItem = advanced_item;
             v->OnCustomDraw = [&](TFSCustomListView*, const TRect&, bool& draw) {
                 ++control_calls;
                 // Refusing at the level of the control skips the items too: their handler is
                 // assigned here and still must not be called.
                 draw = false;
             };
         },
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is shared by the cases, so handlers of the one before have to go first.
        view->OnCustomDraw = nullptr;
        view->OnCustomDrawItem = nullptr;
        view->OnAdvancedCustomDrawItem = nullptr;
        c.assign(view);
        item_stages.clear();
        control_calls = 0;
        // Invalidating and then updating paints before the second call returns, so the counts are
        // final when they are compared.
        InvalidateRect(view->Handle(), nullptr, TRUE);
        UpdateWindow(view->Handle());
        EXPECT_EQ(item_stages, c.itemStages);
        EXPECT_EQ(control_calls, c.controlCalls);
    }
    view->OnCustomDraw = nullptr;
    view->OnAdvancedCustomDrawItem = nullptr;
    EXPECT_FALSE(view->IsCustomDrawn(dtControl, cdPostPaint));
    view->OnAdvancedCustomDrawSubItem = [](TFSCustomListView*, TFSListItem*, int, TCustomDrawState, TCustomDrawStage,
                                           bool&) {};
    // The control asks level by level and goes on to sub-items only if the control and item levels
    // asked for it. One sub-item handler therefore has to turn on pre-paint for the item as well.
    // The item's own post-paint stays off, since nothing needs it.
    EXPECT_TRUE(view->IsCustomDrawn(dtControl, cdPostPaint));
    EXPECT_TRUE(view->IsCustomDrawn(dtItem, cdPrePaint));
    EXPECT_FALSE(view->IsCustomDrawn(dtItem, cdPostPaint));
    EXPECT_TRUE(view->IsCustomDrawn(dtSubItem, cdPostErase));
}

// The view's pixels once painted; colours as 0xRRGGBB.
struct ViewPicture {
    explicit ViewPicture(TFSCustomListView* view)
    {
        // Paints what is still pending, so the copy below shows the present state.
        UpdateWindow(view->Handle());
        pixels = CopyWindowClientPixels(view->Handle());
    }
    uint32_t at(int x, int y) const
    {
        // Rows are stored one after another, and the mask removes the alpha byte. Without a copied
        // picture each pixel reads as 0, which is black. The point must lie inside the window, as
        // nothing here checks it.
        return pixels ? pixels->pixels[size_t(y) * size_t(pixels->width) + size_t(x)] & 0xFFFFFFu : 0;
    }
    // Right and Bottom are not part of the rectangle, and an empty rectangle gives false.
    bool any(const TRect& rect, const std::function<bool(uint32_t)>& test) const
    {
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x)
                if (test(at(x, y)))
                    return true;
        return false;
    }
    std::shared_ptr<const WindowBackBuffer> pixels;
};

TEST_F(ListViewControl, CustomDrawnItemTakesTheCanvasFontAndColours)
{
    addItems(2);
    bool canvas_held = false;
    view->OnCustomDrawItem = [&](TFSCustomListView* sender, TFSListItem* item, TCustomDrawState, bool&) {
        canvas_held = sender->Canvas()->HandleAllocated();
        // Only the first item gets new colours. The second is painted after it on the same canvas,
        // so its label shows whether the colours are put back between items.
        if (item->Index() == 0) {
            sender->Canvas()->Font()->SetColor(clRed);
            sender->Canvas()->Brush()->SetColor(clLime);
        }
    };
    InvalidateRect(view->Handle(), nullptr, TRUE);
    const ViewPicture picture(view);
    EXPECT_TRUE(canvas_held) << "the handler draws on the item's DC";
    EXPECT_FALSE(view->Canvas()->HandleAllocated()) << "and only while it runs";
    const auto lime_in = [&](int index) {
        return picture.any(view->Items()->Item(index)->DisplayRect(drLabel), [](uint32_t c) { return c == 0x00FF00u; });
    };
    EXPECT_TRUE(lime_in(0)) << "the label's background in the brush colour";
    EXPECT_FALSE(lime_in(1)) << "an item the handler left alone";
}

TEST_F(ListViewControl, OwnerDrawLeavesRowsToOnDrawItem)
{
    view->SetViewStyle(vsReport);
    // The row is as wide as this column, which leaves room for sampling 150 pixels from its left
    // edge.
    view->Columns()->Add()->SetWidth(200);
    addItems(3);
    view->SetOwnerDraw(true);
    EXPECT_TRUE(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_OWNERDRAWFIXED);
    view->Items()->Item(1)->SetSelected(true);
    struct Drawn {
        String caption;
        TRect rect;
        bool selected;
    };
    std::vector<Drawn> drawn;
    view->OnDrawItem = [&](TFSCustomListView* sender, TFSListItem* item, const TRect& rect, TOwnerDrawState state) {
        // Keeps copies of what the handler was given, so the calls can be compared after painting
        // has finished.
        drawn.push_back({item->Caption(), rect, state.Contains(odSelected)});
        sender->Canvas()->Brush()->SetColor(state.Contains(odSelected) ? clRed : clLime);
        sender->Canvas()->FillRect(rect);
    };
    InvalidateRect(view->Handle(), nullptr, TRUE);
    UpdateWindow(view->Handle());
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].caption, u"0");
    EXPECT_EQ(drawn[2].caption, u"2");
    EXPECT_FALSE(drawn[0].selected);
    EXPECT_TRUE(drawn[1].selected);
    const TRect row = drawn[1].rect;
    // The handler gets the whole row in the view's client coordinates, the same rectangle the item
    // reports.
    EXPECT_EQ(row, view->Items()->Item(1)->DisplayRect(drBounds));
    const ViewPicture owner_drawn(view);
    // The sample lies well to the right of the one-character caption. The second row is selected
    // and red, the third is lime.
    EXPECT_EQ(owner_drawn.at(row.Left + 150, row.Top + 2), 0xFF0000u);
    EXPECT_EQ(owner_drawn.at(row.Left + 150, drawn[2].rect.Top + 2), 0x00FF00u);

    // Without a handler the row is filled and its caption written in the control's font.
    view->OnDrawItem = nullptr;
    view->SetColor(clYellow);
    InvalidateRect(view->Handle(), nullptr, TRUE);
    const ViewPicture plain(view);
    // This row is still selected, yet without a handler its background is the control's own
    // colour. No highlight is drawn for it.
    EXPECT_EQ(plain.at(row.Left + 150, row.Top + 2), 0xFFFF00u);
    // The strip covers pixels 2 to 19 of the row, where the caption begins. Any pixel that isn't
    // yellow must belong to the text.
    EXPECT_TRUE(plain.any(TRect(row.Left + 2, row.Top, row.Left + 20, row.Bottom), [](uint32_t c) {
        return c != 0xFFFF00u;
    })) << "the caption at the row's left";
}

TEST_F(ListViewControl, DisplayInfoGivesTheImagesTheControlAsks)
{
    addItems(1);
    TFSListItem* item = view->Items()->Item(0);
    item->SetImageIndex(4);
    item->SetStateIndex(2);
    item->SubItems()->Add(u"size");
    item->SubItems()->SetImageIndex(0, 6);
    // Builds the question a list view sends to its parent, and passes it straight to the view in
    // its reflected form. The item travels as a pointer in lParam, and the filled structure is
    // returned by value.
    const auto ask = [&](int sub_item) {
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = view->Handle();
        info.hdr.code = LVN_GETDISPINFOW;
        info.item.mask = LVIF_IMAGE;
        info.item.iSubItem = sub_item;
        info.item.lParam = reinterpret_cast<LPARAM>(item);
        view->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return info.item;
    };
    EXPECT_EQ(ask(0).iImage, 4);
    EXPECT_EQ(ask(0).stateMask & LVIS_STATEIMAGEMASK, 0u) << "no state images, no state image index";
    TImageList states(16, 16);
    view->SetStateImages(&states);
    const LVITEMW asked = ask(0);
    EXPECT_EQ(asked.stateMask & LVIS_STATEIMAGEMASK, LVIS_STATEIMAGEMASK);
    // The window numbers state images from 1, with 0 for none, so StateIndex 2 becomes 3 before it
    // is shifted into the state bits.
    EXPECT_EQ(asked.state & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(3));

    // Number 0 is the item itself, so sub-item 1 in the message is entry 0 of SubItems. The
    // handler below is also given 0.
    EXPECT_EQ(ask(1).iImage, 6);
    view->OnGetSubItemImage = [&](TObject*, TFSListItem* Item, int SubItem, int& ImageIndex) {
        EXPECT_EQ(Item, item);
        EXPECT_EQ(SubItem, 0);
        // The reference comes in holding the stored image, 6, and 6 + 10 gives the 16 expected
        // below.
        ImageIndex += 10;
    };
    EXPECT_EQ(ask(1).iImage, 16) << "the handler starts from the sub-item's own image";
    // The image list is a local that ends before the view does, so it is taken off first.
    view->SetStateImages(nullptr);
}

TEST_F(ListViewControl, IconSpacingFollowsTheLayout)
{
    addItems(3);
    const auto spacing = [&](BOOL small) {
        // The message packs the horizontal distance into the low word and the vertical one into
        // the high word. Its wParam chooses between small and large icons.
        const LRESULT both = SendMessageW(view->Handle(), LVM_GETITEMSPACING, small, 0);
        return TPoint(LOWORD(both), HIWORD(both));
    };
    EXPECT_EQ(view->IconSpacing(), spacing(FALSE));
    view->SetViewStyle(vsSmallIcon);
    EXPECT_EQ(view->IconSpacing(), spacing(TRUE));
    // If both spacings were equal, the two checks above couldn't tell which one the view had
    // returned.
    EXPECT_NE(spacing(TRUE), spacing(FALSE));
    for (const TViewStyle style : {vsList, vsReport}) {
        view->SetViewStyle(style);
        // List and report layouts have no icon grid, and the answer there is a fixed 1 by 1.
        EXPECT_EQ(view->IconSpacing(), TPoint(1, 1));
    }
    view->SetViewStyle(vsIcon);
    EXPECT_EQ(view->IconSpacing(), spacing(FALSE));
}

TEST_F(ListViewControl, BorderStyleAndCtl3DChooseTheEdge)
{
    addItems(2);
    view->Items()->Item(1)->SetSelected(true);
    // Reads the styles from the window rather than the properties. A border with Ctl3D gives the
    // sunken edge, a border without it the flat line, and with no border Ctl3D has no effect.
    const auto edges = [&] {
        const bool sunken = GetWindowLongPtrW(view->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE;
        const bool flat = GetWindowLongPtrW(view->Handle(), GWL_STYLE) & WS_BORDER;
        return std::pair{sunken, flat};
    };
    EXPECT_EQ(view->BorderStyle(), bsSingleBorder);
    EXPECT_EQ(edges(), std::pair(true, false));
    view->SetCtl3D(false);
    EXPECT_EQ(edges(), std::pair(false, true));
    view->SetBorderStyle(bsNoBorder);
    EXPECT_EQ(edges(), std::pair(false, false));
    view->SetCtl3D(true);
    EXPECT_EQ(edges(), std::pair(false, false)) << "no border to change";
    EXPECT_EQ(captions(), u"01") << "the rebuilds keep the items";
    EXPECT_TRUE(view->Items()->Item(1)->Selected());
}

TEST_F(ListViewControl, ListActionGivesItemsImagesAndIndex)
{
    TImageList images(16, 16);
    auto* action = New<TStaticListAction>(form);
    action->SetImages(&images);
    TComponent* ran_for = nullptr;
    int runs = 0;
    // The sender is the action, so the control it ran for has to be asked from it. One action can
    // serve several controls.
    action->SetOnExecute([&](TObject* sender) {
        ++runs;
        ran_for = static_cast<TBasicAction*>(sender)->ActionComponent();
    });
    view->SetAction(action);
    EXPECT_EQ(view->SmallImages(), &images);
    EXPECT_NE(dynamic_cast<TFSListViewActionLink*>(view->ActionLink()), nullptr);

    int data = 7;
    // The action is linked before it has any items, so the entries must reach the view as they are
    // added.
    action->AddItem(u"One", 2, &data);
    action->AddItem(u"Two", 3, nullptr);
    ASSERT_EQ(view->Items()->Count(), 2);
    EXPECT_EQ(view->Items()->Item(0)->Caption(), u"One");
    EXPECT_EQ(view->Items()->Item(0)->ImageIndex(), 2);
    EXPECT_EQ(view->Items()->Item(0)->Data(), &data);
    EXPECT_EQ(view->Items()->Item(1)->ImageIndex(), 3);

    // Setting up the action may have run it already. From here only runs caused by the new index
    // count.
    runs = 0;
    action->SetItemIndex(1);
    EXPECT_TRUE(view->Items()->Item(1)->Selected());
    EXPECT_GT(runs, 0) << "a changed item runs the action";
    EXPECT_EQ(ran_for, view);

    TImageList others(16, 16);
    action->SetImages(&others);
    EXPECT_EQ(view->SmallImages(), &others);
    // Unlinks the view while both local image lists still exist. The form deletes the view only
    // later, in TearDown.
    view->SetAction(nullptr);
}

TEST_F(ListViewControl, SystemImagesWhereNoListIsAssigned)
{
    // Asks the window which list it holds, since the properties alone wouldn't show whether the
    // list was sent.
    const auto sent = [&](WPARAM which) {
        return reinterpret_cast<HIMAGELIST>(SendMessageW(view->Handle(), LVM_GETIMAGELIST, which, 0));
    };
    EXPECT_EQ(sent(LVSIL_SMALL), nullptr);
    view->SetSystemImages(true);
    const HIMAGELIST system_small = sent(LVSIL_SMALL);
    const HIMAGELIST system_large = sent(LVSIL_NORMAL);
    ASSERT_NE(system_small, nullptr);
    ASSERT_NE(system_large, nullptr);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(system_small, &width, &height);
    EXPECT_EQ(width, 16);
    ImageList_GetIconSize(system_large, &width, &height);
    EXPECT_EQ(width, 32);

    TImageList own(16, 16);
    view->SetSmallImages(&own);
    EXPECT_EQ(sent(LVSIL_SMALL), own.Handle()) << "an assigned list goes first";
    // The fallback works for each size by itself: an own small list leaves the system's large one
    // in place.
    EXPECT_EQ(sent(LVSIL_NORMAL), system_large);
    // A new window starts with no image lists, so both have to be sent to it again.
    view->SetMultiSelect(false);
    EXPECT_EQ(sent(LVSIL_SMALL), own.Handle()) << "and stays through a rebuild";
    EXPECT_EQ(sent(LVSIL_NORMAL), system_large);
    view->SetSmallImages(nullptr);
    // SystemImages is still on, so taking away the own list brings the system's back instead of
    // leaving none.
    EXPECT_EQ(sent(LVSIL_SMALL), system_small);
    view->SetSystemImages(false);
    EXPECT_EQ(sent(LVSIL_SMALL), nullptr);
    EXPECT_EQ(sent(LVSIL_NORMAL), nullptr);
}

TEST_F(ListViewControl, DragImagesOnlyForOneSelectedItem)
{
    addItems(3);
    EXPECT_EQ(view->GetDragImages(), nullptr);
    view->Items()->Item(0)->SetSelected(true);
    EXPECT_NE(view->GetDragImages(), nullptr);
    view->Items()->Item(2)->SetSelected(true);
    // With none selected and with two selected the answer is null, so callers must be ready for no
    // drag image.
    EXPECT_EQ(view->GetDragImages(), nullptr);
}

TEST_F(ListViewControl, AutoScrollStepsEveryTickNearTheTop)
{
    // The scrolling runs on a timer, and this clock lets the test step it by exact amounts instead
    // of waiting.
    testkit::FakeClock clock;
    addItems(60);
    ASSERT_NE(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & WS_VSCROLL, 0) << "more rows than fit";
    struct Case {
        int y;
        TPoint step;
    };
    RECT client{};
    GetClientRect(view->Handle(), &client);
    // The zone is 40 pixels deep and the step grows toward the edge: y - 40 at the top, so 10
    // gives -30, 39 gives -1 and 40 gives nothing. Ten pixels above the bottom gives +30. That
    // point is taken from the client rectangle because borders and scroll bars make it smaller
    // than 300.
    for (const Case& c : {Case{10, {0, -30}}, Case{40, {0, 0}}, Case{39, {0, -1}}, Case{client.bottom - 10, {0, 30}}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(view->AutoScrollStep(100, c.y).Y, c.step.Y);
    }
    // Scrolls down first, so that there is room above for the upward steps.
    SendMessageW(view->Handle(), LVM_SCROLL, 0, 200);
    const auto origin = [&] {
        POINT point{};
        SendMessageW(view->Handle(), LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&point));
        return point.y;
    };
    ASSERT_EQ(origin(), 200);
    bool accept = true;
    // Hovering at y = 10 only starts the timer. Each 25 ms then moves the view by 30: from 200 to
    // 170, then 140, with no further mouse move.
    view->DragOver(nullptr, 100, 10, dsDragMove, accept);
    clock.advance(25);
    EXPECT_EQ(origin(), 170);
    clock.advance(25);
    EXPECT_EQ(origin(), 140);
    // Leaving the zone must stop the timer. The 100 ms that follow would otherwise be four more
    // steps.
    view->DragOver(nullptr, 100, 40, dsDragMove, accept);
    clock.advance(100);
    EXPECT_EQ(origin(), 140) << "no scroll outside the zone";
}

TEST_F(ListViewControl, DragCursorShowsHowManyItemsMove)
{
    addItems(3);
    view->Items()->Item(0)->SetSelected(true);
    view->DoStartDrag();
    EXPECT_EQ(view->DragCursor(), crDrag);
    view->Items()->Item(1)->SetSelected(true);
    // The cursor is chosen when a drag starts, so the larger selection shows only after a second
    // start.
    view->DoStartDrag();
    EXPECT_EQ(view->DragCursor(), crDragMulti);
    EXPECT_NE(crDragMulti, crDrag) << "the program's own cursor";
    // Different numbers alone aren't enough: the new number must also lead to a cursor of its own
    // in the screen's table.
    EXPECT_NE(Screen->Cursors(crDragMulti), Screen->Cursors(crDrag));
}

TEST_F(ListViewControl, HeaderReorderMovesColumnsAndTells)
{
    view->SetViewStyle(vsReport);
    view->SetFullDrag(true);
    addColumns(100);
    addItems(1);
    int dragged = 0;
    view->OnColumnDragged = [&](TObject*) { ++dragged; };
    const auto drag_first_to_last = [&] {
        // Fetched again for each drag, because a rebuilt view has a new header window.
        const HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
        ASSERT_NE(header, nullptr);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(50, 5));
        // With columns 100 pixels wide, 50 is inside the first and 290 is in the right half of the
        // third, so the dragged column lands after the last one.
        SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(290, 5));
        SendMessageW(header, WM_LBUTTONUP, 0, MAKELONG(290, 5));
    };
    drag_first_to_last();
    EXPECT_EQ(dragged, 1);
    ASSERT_EQ(view->Columns()->Count(), 3);
    EXPECT_EQ(view->Columns()->Items(0)->Caption(), u"Size");
    EXPECT_EQ(view->Columns()->Items(2)->Caption(), u"Name");

    // The rebuilt window's header is watched too.
    view->SetMultiSelect(false);
    drag_first_to_last();
    EXPECT_EQ(dragged, 2);
    // The order was Size, Date, Name. Moving the first to the end again gives Date, Name, Size.
    EXPECT_EQ(view->Columns()->Items(0)->Caption(), u"Date");
    EXPECT_EQ(view->Columns()->Items(2)->Caption(), u"Size");
}

TEST_F(ListViewControl, HeaderRightClickNamesTheColumnUnderTheCursor)
{
    view->SetViewStyle(vsReport);
    // Three columns of 300 are wider than the view, so it can be scrolled sideways below.
    addColumns(300);
    addItems(1);
    String clicked;
    TPoint at;
    view->OnColumnRightClick = [&](TObject*, TFSListColumn* Column, const TPoint& Point) {
        clicked = Column->Caption();
        at = Point;
    };
    const HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    const auto right_click = [&](int x) {
        const TPoint screen = view->ClientToScreen(TPoint(x, 5));
        // The real cursor and the message must describe the same place, whichever of them the view
        // reads to find the column.
        SetCursorPos(screen.X, screen.Y);
        POINT in_header{screen.X, screen.Y};
        ScreenToClient(header, &in_header);
        SendMessageW(header, WM_RBUTTONUP, 0, MAKELONG(in_header.x, in_header.y));
    };
    right_click(350);
    EXPECT_EQ(clicked, u"Size");
    EXPECT_EQ(at, TPoint(350, 5));
    // Scrolled 200 pixels right, the same place of the view lies over the third column.
    SendMessageW(view->Handle(), LVM_SCROLL, 200, 0);
    right_click(450);
    EXPECT_EQ(clicked, u"Date");
    // The header moves left with the scrolled view, so the point is reported in its coordinates:
    // 450 + 200 = 650, inside the third column's 600 to 900. Taken without the scroll, 450 would
    // fall in the second column.
    EXPECT_EQ(at, TPoint(650, 5));
}

TEST_F(ListViewControl, ScalingScalesTheColumnWidths)
{
    view->SetViewStyle(vsReport);
    for (int width : {100, 50, 31}) {
        TFSListColumn* column = view->Columns()->Add();
        column->SetWidth(width);
    }
    static_cast<TControl*>(view)->ChangeScale(3, 2);
    const int expected[] = {150, 75, 47}; // 46.5 rounds up
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->Columns()->Items(i)->Width(), expected[i]);
        // The property and the window are checked separately, since scaling has to change both.
        EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, WPARAM(i), 0), expected[i]);
    }
    // The view itself is scaled too: 416 * 3 / 2 = 624.
    EXPECT_EQ(view->Width(), 624);
}

TEST_F(ListViewControl, LabelEditCommitsThroughOnEdited)
{
    addItems(2);
    int editing = 0;
    view->OnEditing = [&](TObject*, TFSListItem*, bool& allow) {
        ++editing;
        // Allows the first two edits, one for each key below, and refuses the third, which the
        // last check starts.
        allow = editing < 3;
    };
    view->OnEdited = [](TObject*, TFSListItem*, String& text) { text += u"!"; };
    struct Case {
        UINT key;
        const char16_t* caption;
    };
    // Escape leaves the old caption "1" with no "!" added. Enter takes the typed text through
    // OnEdited, which changes it by reference, so "Dusk" is stored as "Dusk!".
    for (const Case& c : {Case{VK_ESCAPE, u"1"}, Case{VK_RETURN, u"Dusk!"}}) {
        SCOPED_TRACE(c.key);
        // The message returns the edit window that was opened for item 1. That window is new for
        // each edit.
        const HWND edit = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_EDITLABELW, 1, 0));
        ASSERT_NE(edit, nullptr);
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Dusk"));
        SendMessageW(edit, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(view->Items()->Item(1)->Caption(), c.caption);
    }
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_EDITLABELW, 1, 0), 0) << "OnEditing refused";
}

TEST_F(ListViewControl, LabelEditKeysPassTheViewsKeyEventsFirst)
{
    addItems(2);
    std::vector<WORD> downs;
    view->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        downs.push_back(key);
        // A handler swallows a key by setting it to 0. It is recorded before that, so the list
        // also shows swallowed keys.
        if (key == VK_RETURN)
            key = 0; // the program keeps Enter for itself
    };
    view->OnKeyPress = [](TObject*, char16_t& key) {
        if (key == u'x')
            key = 0;
        else if (key == u'a')
            key = u'b';
    };
    String edited;
    view->OnEdited = [&](TObject*, TFSListItem*, String& text) { edited = text; };
    const HWND edit = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_EDITLABELW, 1, 0));
    ASSERT_NE(edit, nullptr);
    const auto text = [&] {
        char16_t buffer[32] = {};
        SendMessageW(edit, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(buffer));
        return String(buffer);
    };
    SendMessageW(edit, WM_CHAR, u'x', 0);
    EXPECT_EQ(text(), u"1") << "a handled key goes no further";
    SendMessageW(edit, WM_CHAR, u'a', 0);
    // The caption is selected when the edit opens, so the typed character replaces the "1" instead
    // of following it.
    EXPECT_EQ(text(), u"b") << "a changed key goes on changed";
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(IsWindow(edit)) << "Enter was the program's";
    EXPECT_EQ(edited, u"");
    SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(edit));
    // The edit window had the focus, yet the view's handler saw both keys, the swallowed Enter
    // included.
    EXPECT_EQ(downs, (std::vector<WORD>{VK_RETURN, VK_ESCAPE}));
    // Escape throws away the "b" that was already typed.
    EXPECT_EQ(view->Items()->Item(1)->Caption(), u"1");

    // The next edit is watched too; Enter now ends it.
    view->OnKeyDown = nullptr;
    const HWND again = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_EDITLABELW, 0, 0));
    ASSERT_NE(again, nullptr);
    // The key press handler is still assigned, so this "a" arrives as "b" in the new edit window
    // too.
    SendMessageW(again, WM_CHAR, u'a', 0);
    SendMessageW(again, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(edited, u"b");
    EXPECT_EQ(view->Items()->Item(0)->Caption(), u"b");
}

TEST_F(ListViewControl, ColoursAndSizeReachTheWindow)
{
    view->SetColor(clYellow);
    EXPECT_EQ(COLORREF(SendMessageW(view->Handle(), LVM_GETTEXTBKCOLOR, 0, 0)), RGB(255, 255, 0));
    view->Font()->SetColor(clRed);
    // The colour is changed on the font object and not through the view, so the view has to notice
    // the change and pass it to its window.
    EXPECT_EQ(COLORREF(SendMessageW(view->Handle(), LVM_GETTEXTCOLOR, 0, 0)), RGB(255, 0, 0));

    view->SetViewStyle(vsReport);
    for (int i = 0; i < 2; ++i)
        view->Columns()->Add()->SetAutoSize(true);
    const int before = view->Columns()->Items(0)->Width();
    view->SetBounds(0, 0, 216, 300);
    EXPECT_LT(view->Columns()->Items(0)->Width(), before) << "the automatic widths follow the new size";
    // The automatic columns fill the client width exactly. Pixels lost in the division would leave
    // a gap, and too many would bring up a horizontal scroll bar.
    EXPECT_EQ(view->Columns()->Items(0)->Width() + view->Columns()->Items(1)->Width(), view->ClientWidth());
}

TEST_F(ListViewControl, TopItemAndDropTarget)
{
    addItems(40);
    EXPECT_EQ(view->GetTopItem(), nullptr) << "none in the icon layout";
    view->SetViewStyle(vsReport);
    view->Columns()->Add()->SetWidth(100);
    EXPECT_EQ(view->GetTopItem(), view->Items()->Item(0));
    // Forty rows don't fit into 300 pixels, so showing the last one has to scroll the first away.
    view->Items()->Item(39)->MakeVisible(false);
    EXPECT_NE(view->GetTopItem(), view->Items()->Item(0));

    EXPECT_EQ(view->DropTarget(), nullptr);
    view->SetDropTarget(view->Items()->Item(3));
    EXPECT_EQ(view->DropTarget(), view->Items()->Item(3));
    // The drop target is kept as a state of the item, so setting and clearing it must show in both
    // places.
    EXPECT_TRUE(view->Items()->Item(3)->GetState(isDropHilited));
    view->SetDropTarget(nullptr);
    EXPECT_EQ(view->DropTarget(), nullptr);
    EXPECT_FALSE(view->Items()->Item(3)->GetState(isDropHilited));
}

TEST_F(ListViewControl, DragHighlightsTheAcceptingItemUnderThePoint)
{
    addItems(5);
    // Only item 1 takes drops: item 3 under the point is never highlighted.
    view->OnDragOver = [&](TObject*, TObject*, int X, int Y, TDragState, bool& Accept) {
        Accept = view->GetItemAt(X, Y) == view->Items()->Item(1);
    };
    // Sends the message a drag would send, with the point at the middle of the given item. A
    // result other than 0 means that the view accepts the drop there.
    const auto drag = [&](TDragMessage message, int index) {
        TDragRec rec;
        rec.Pos = centre(index);
        rec.Source = view;
        rec.Target = view;
        return view->Perform(CM_DRAG, message, reinterpret_cast<LPARAM>(&rec));
    };
    // Collects every highlighted item, so a highlight left behind on an earlier item shows up as
    // an extra character.
    const auto highlighted = [&] {
        String result;
        for (int i = 0; i < view->Items()->Count(); ++i) {
            if (view->Items()->Item(i)->GetState(isDropHilited))
                result += view->Items()->Item(i)->Caption();
        }
        return result;
    };
    view->SetDropTarget(view->Items()->Item(4));
    drag(dmDragEnter, 0);
    EXPECT_EQ(highlighted(), u"") << "entering clears a target left by the program";
    EXPECT_NE(drag(dmDragMove, 1), 0);
    EXPECT_EQ(highlighted(), u"1");
    EXPECT_EQ(drag(dmDragMove, 3), 0);
    EXPECT_EQ(highlighted(), u"") << "a refused item takes no highlight and the last one loses it";
    // Highlights item 1 again, so that leaving has something to clear.
    drag(dmDragMove, 1);
    drag(dmDragLeave, 1);
    EXPECT_EQ(highlighted(), u"");
}

TEST_F(ListViewControl, KeyboardMenuOpensAtTheSelectedItem)
{
    addItems(5);
    // A start value that is neither -1 nor a point in the view shows whether the handler ran at
    // all.
    TPoint asked(-5, -5);
    view->OnContextPopup = [&](TObject*, const TPoint& MousePos, bool& Handled) {
        asked = MousePos;
        // Marks the request as dealt with, so that no menu opens during the test.
        Handled = true;
    };
    view->Items()->Item(3)->SetSelected(true);
    // An lParam of -1 means the menu was asked for by keyboard and there is no mouse point, so the
    // view has to pick a place itself.
    SendMessageW(view->Handle(), WM_CONTEXTMENU, WPARAM(view->Handle()), LPARAM(-1));
    EXPECT_EQ(asked, centre(3, drSelectBounds));
    EXPECT_TRUE(view->Focused());

    const TPoint mouse = view->ClientToScreen(TPoint(7, 9));
    // A mouse request carries screen coordinates, while the event gives them relative to the view.
    SendMessageW(view->Handle(), WM_CONTEXTMENU, WPARAM(view->Handle()), MAKELONG(mouse.X, mouse.Y));
    EXPECT_EQ(asked, TPoint(7, 9)) << "a mouse point is kept";
}

TEST_F(ListViewControl, AutomaticDragStartsOnlyFromASelectedItem)
{
    addItems(5);
    view->SetDragMode(dmAutomatic);
    const TPoint on_item = centre(2);
    struct Case {
        const char* what;
        TPoint at;
        WPARAM keys;
        bool drags;
    };
    for (const Case& c : {Case{"empty space", TPoint(400, 290), 0, false}, Case{"an item", on_item, 0, true},
                          Case{"an item with Ctrl", on_item, MK_CONTROL, false},
                          Case{"an item with Shift", on_item, MK_SHIFT, false}}) {
        SCOPED_TRACE(c.what);
        // Selected anew in each pass, since a press on empty space or with a key held can change
        // the selection.
        view->Items()->Item(2)->SetSelected(true);
        SendMessageW(view->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | c.keys, MAKELONG(c.at.X, c.at.Y));
        EXPECT_EQ(view->Dragging(), c.drags);
        // Ends the drag before the button goes up, so the release isn't taken as a drop and the
        // next case starts with no drag.
        CancelDrag();
        SendMessageW(view->Handle(), WM_LBUTTONUP, c.keys, MAKELONG(c.at.X, c.at.Y));
    }
}

TEST_F(ListViewControl, MouseUpAfterAClickOnlyOverAnItem)
{
    addItems(3);
    std::vector<TMouseButton> ups;
    view->OnMouseUp = [&](TObject*, TMouseButton Button, TShiftState, int, int) { ups.push_back(Button); };
    const LPARAM on_item = MAKELONG(centre(1).X, centre(1).Y);
    // Three icons don't reach this corner of the view, so no item is hit there.
    const LPARAM empty = MAKELONG(400, 290);
    SendMessageW(view->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, empty);
    SendMessageW(view->Handle(), WM_LBUTTONUP, 0, empty);
    EXPECT_EQ(ups, std::vector<TMouseButton>{mbLeft}) << "no click was seen before this release";
    // The control reported that click: a release over no item is not passed on, one over an item is.
    SendMessageW(view->Handle(), WM_RBUTTONUP, 0, empty);
    SendMessageW(view->Handle(), WM_RBUTTONUP, 0, on_item);
    // Two right releases were sent and one is recorded.
    EXPECT_EQ(ups, (std::vector<TMouseButton>{mbLeft, mbRight}));
}

TEST_F(ListViewControl, DividerDoubleClickFitsAndKeepsTheWidth)
{
    view->SetViewStyle(vsReport);
    view->Columns()->Add()->SetWidth(40);
    view->Items()->Add()->SetCaption(u"A caption much wider than forty pixels");
    const HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    // At x = 40 the pointer is on the divider at the right edge of the only column, and a double
    // click there fits the column to its contents.
    SendMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(40, 5));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELONG(40, 5));
    const int fitted = int(SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_GT(fitted, 100);
    // The window chose this width by itself, so the view has to read it back into the column for
    // the two to agree.
    EXPECT_EQ(view->Columns()->Items(0)->Width(), fitted);
}

TEST_F(ListViewControl, IconOptionsRebuildWithTheirStyles)
{
    // The options work on a view and can't be made without one.
    EXPECT_THROW(TFSIconOptions(nullptr), Exception);
    addItems(2);
    const HWND before = view->Handle();
    view->IconOptions()->SetArrangement(iaLeft);
    view->IconOptions()->SetWrapText(false);
    view->IconOptions()->SetAutoArrange(true);
    // Read through the handle as it is after the last setter, because each change may replace the
    // window and make an older handle invalid.
    const LONG_PTR style = GetWindowLongPtrW(view->Handle(), GWL_STYLE);
    EXPECT_NE(view->Handle(), before);
    EXPECT_NE(style & LVS_ALIGNLEFT, 0);
    EXPECT_NE(style & LVS_NOLABELWRAP, 0);
    EXPECT_NE(style & LVS_AUTOARRANGE, 0);
    EXPECT_EQ(view->Items()->Count(), 2);
}

TEST_F(ListViewControl, WorkAreasReachTheControl)
{
    TFSWorkArea* area = view->WorkAreas()->Add();
    // The area gets its rectangle before the areas are switched on, and both the count and the
    // extended style must then be found in the window.
    area->SetRect(TRect(10, 10, 200, 150));
    view->SetShowWorkAreas(true);
    UINT count = 0;
    SendMessageW(view->Handle(), LVM_GETNUMBEROFWORKAREAS, 0, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_NE(SendMessageW(view->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_MULTIWORKAREAS, 0);
    addItems(1);
    EXPECT_EQ(view->Items()->Item(0)->DisplayRect(drBounds).Left, 10) << "items flow inside the work area";
}

TEST(InsertCaret, IBeamPicture)
{
    const CaretPicture across = InsertCaretPicture(iaLeft, 20);
    ASSERT_EQ(across.width, 20);
    ASSERT_EQ(across.height, 8);
    const auto at = [&](const CaretPicture& picture, int x, int y) {
        // Pixels are stored row by row, so y counts in steps of the picture's width.
        return picture.pixels[size_t(y * picture.width + x)];
    };
    struct Case {
        int x;
        int y;
        bool cyan;
    };
    // The ends are full height at x = 0, while in the middle only rows 3 and 4 are coloured. The
    // points next to these on each side check that the beam is no thicker there.
    for (const Case& c : {Case{0, 0, true}, Case{0, 7, true}, Case{1, 0, false}, Case{1, 1, true}, Case{2, 6, true},
                          Case{2, 7, false}, Case{19, 0, true}, Case{17, 2, true}, Case{10, 3, true}, Case{10, 4, true},
                          Case{10, 2, false}, Case{10, 5, false}}) {
        SCOPED_TRACE(c.x * 100 + c.y);
        // Coloured pixels are opaque cyan, and the rest are fully transparent zeros.
        EXPECT_EQ(at(across, c.x, c.y), c.cyan ? 0xFF00FFFFu : 0u);
    }
    const CaretPicture upright = InsertCaretPicture(iaTop, 20);
    ASSERT_EQ(upright.width, 8);
    ASSERT_EQ(upright.height, 20);
    // The upright picture is the same beam turned: column 3 is coloured where row 3 was, and
    // column 2 is clear where row 2 was.
    EXPECT_EQ(at(upright, 3, 10), 0xFF00FFFFu);
    EXPECT_EQ(at(upright, 2, 10), 0u);
}

TEST_F(ListViewControl, CaretInsertMarkStandsBesideTheItem)
{
    addItems(3);
    view->CaretInsertMark = true;
    const TRect bounds = view->Items()->Item(1)->DisplayRect(drBounds);
    view->ShowInsertMark(1, 0);
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    // The caret stands 5 pixels outside the item: left of its left edge for "before", right of its
    // right edge for "after". Both the caret position and the bounds are in client coordinates.
    EXPECT_EQ(caret.x, bounds.Left - 5);
    EXPECT_EQ(caret.y, bounds.Top);
    view->ShowInsertMark(1, LVIM_AFTER);
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, bounds.Right + 5);
    EXPECT_EQ(view->InsertMarkIndex(), 1);
    // Index -1 takes the mark away.
    view->ShowInsertMark(-1, 0);
    EXPECT_EQ(view->InsertMarkIndex(), -1);
    LVINSERTMARK mark{sizeof(LVINSERTMARK), 0, -1, 0};
    SendMessageW(view->Handle(), LVM_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    EXPECT_EQ(mark.iItem, -1) << "the control's own mark stayed unused";
}

} // namespace

namespace {

TEST_F(ListViewControl, InfoTipsNameTheItemUnderTheHintPoint)
{
    addItems(3);
    const TRect second = view->Items()->Item(1)->DisplayRect(drBounds);
    const TPoint on_second((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
    struct Case {
        const char* name;
        bool handler;
        TPoint at;
        const char16_t* text;
        bool placed; // the hint stands by the item
    };
    const Case cases[] = {
        {"an item under the point", true, on_second, u"1 of three", true},
        {"nothing under the point", true, TPoint(410, 290), u"control hint", false},
        {"no handler", false, on_second, u"control hint", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is shared by the cases, and the last one needs it to have no handler.
        view->OnInfoTip = nullptr;
        if (c.handler) {
            // The tip arrives already holding the item's caption, "1", and the handler adds to it.
            view->OnInfoTip = [](TObject*, TFSListItem*, String& tip) { tip += u" of three"; };
        }
        THintInfo info;
        info.HintStr = u"control hint";
        info.CursorPos = c.at;
        // A start value no placed hint would have shows whether the view moved the hint or left
        // its position alone.
        info.HintPos = TPoint(-1, -1);
        EXPECT_EQ(view->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
        EXPECT_EQ(info.HintStr, c.text);
        if (c.placed) {
            // The hint counts as valid inside this rectangle, so moving on to another item asks
            // for a new text.
            EXPECT_EQ(info.CursorRect, second);
            const TPoint corner = view->ClientToScreen(TPoint(second.Left, second.Top));
            EXPECT_EQ(info.HintPos, TPoint(corner.X + 32, corner.Y + 32)) << "moved by the cursor's size";
            EXPECT_EQ(info.HintMaxWidth, view->ClientWidth());
        } else {
            EXPECT_EQ(info.HintPos, TPoint(-1, -1));
        }
    }
}

} // namespace
