// Popup menus: what the desktop's menu is given, the click after Popup returns, the right click's menu.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomPanel.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Desktop.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps what each menu was given and answers one id.
class MenuDesktop : public DesktopBackend {
public:
    // Returned as the user's choice from the menu. 0 chooses nothing; with the items of SetUp, 1
    // is "&Open", 3 is "Disabled" and 4 is "Close", so the separator takes a number and the hidden
    // item does not.
    int answer = 0;
    // The three lists grow together, one entry for each menu shown, so the same index in them
    // refers to the same popup.
    std::vector<std::vector<PopupMenuItem>> menus;
    std::vector<POINT> points;
    std::vector<UINT> aligns;
    // The other desktop services return empty answers or do nothing, since these tests use the
    // menu alone.
    FileDialogAnswer chooseFile(const FileDialogRequest&) override { return {}; }
    std::optional<COLORREF> chooseColor(HWND, COLORREF, COLORREF*, bool) override { return std::nullopt; }
    std::optional<std::u16string> chooseFolder(HWND, const std::u16string&, const std::u16string&) override
    {
        return std::nullopt;
    }
    bool open(const std::u16string&) override { return false; }
    void beep(UINT) override {}
    // Returns at once without waiting for input, so Popup can be called straight from a test.
    int choosePopupMenuItem(HWND, const std::vector<PopupMenuItem>& items, POINT screen, UINT align) override
    {
        menus.push_back(items);
        points.push_back(screen);
        aligns.push_back(align);
        return answer;
    }
};

class MenuTest : public ::testing::Test {
protected:
    // The recording desktop is installed before the menu exists, and the one it replaces is kept
    // for TearDown. The items are owned by the form, so freeing the form frees them too.
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        desktop = std::make_shared<MenuDesktop>();
        previous = SetDesktopBackend(desktop);
        form = New<TForm>(nullptr);
        menu = New<TPopupMenu>(form);
        auto add = [&](const String& caption) {
            auto* item = New<TMenuItem>(form);
            item->SetCaption(caption);
            menu->Items()->Add(item);
            // The caption is captured by value because the handler runs long after this lambda's
            // parameter is gone.
            item->OnClick = [this, caption](TObject*) { clicked.push_back(caption); };
            return item;
        };
        add(u"&Open")->SetChecked(true);
        add(u"-");
        add(u"Hidden")->SetVisible(false);
        add(u"Disabled")->SetEnabled(false);
        add(u"Close");
    }
    void TearDown() override
    {
        // The form and its menu go while the recording desktop is still installed; the earlier
        // desktop comes back last.
        FreeAndNil(form);
        SetDesktopBackend(previous);
    }
    std::shared_ptr<MenuDesktop> desktop;
    std::shared_ptr<DesktopBackend> previous;
    TForm* form = nullptr;
    TPopupMenu* menu = nullptr;
    std::vector<String> clicked;
};

TEST_F(MenuTest, PopupShowsTheVisibleItemsAndClicksTheChosenOneAfterwards)
{
    bool popped = false;
    menu->OnPopup = [&](TObject*) { popped = true; };
    desktop->answer = 4;
    menu->Popup(30, 40);
    EXPECT_TRUE(popped);
    ASSERT_EQ(desktop->menus.size(), 1u);
    const auto& items = desktop->menus[0];
    ASSERT_EQ(items.size(), 4u) << "the hidden item is left out";
    EXPECT_EQ(items[0].caption, u"&Open");
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[1].caption, u"-");
    EXPECT_EQ(items[2].caption, u"Disabled");
    EXPECT_FALSE(items[2].enabled);
    EXPECT_EQ(items[3].caption, u"Close");
    EXPECT_EQ(desktop->points[0].x, 30);
    EXPECT_EQ(desktop->points[0].y, 40);
    // Popup leaves the click pending, and it is delivered when messages are processed. Handlers
    // thus run after Popup has returned.
    EXPECT_TRUE(clicked.empty()) << "not inside Popup";
    Application->ProcessMessages();
    EXPECT_EQ(clicked, (std::vector<String>{u"Close"}));

    // Both popups happen before messages are processed, so a click wrongly left pending by either
    // would show in the count.
    desktop->answer = 3;
    menu->Popup(0, 0);
    desktop->answer = 0;
    menu->Popup(0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(clicked.size(), 1u) << "a disabled item and no choice click nothing";

    desktop->answer = 1;
    menu->Popup(0, 0);
    // The item chosen by answer 1 is freed while its click is still pending; the click must be
    // dropped rather than reach a dead object.
    menu->Items()->Items(0)->Free();
    Application->ProcessMessages();
    EXPECT_EQ(clicked.size(), 1u) << "an item freed before its click";
}

TEST_F(MenuTest, ItemsShowTheirImageWithItsTransparency)
{
    auto* images = New<TImageList>(form);
    images->SetWidth(2);
    images->SetHeight(1);
    TBitmap picture;
    picture.SetSize(4, 1);
    const TColor colors[] = {clRed, clLime, clBlue, clWhite};
    for (int x = 0; x < 4; ++x)
        picture.Canvas()->SetPixels(x, 0, colors[x]);
    // The picture is twice as wide as the list's images, so it is cut into two: red and lime
    // become image 0, blue and white image 1.
    images->AddMasked(&picture, clWhite);
    menu->SetImages(images);
    menu->Items()->Items(0)->SetImageIndex(1);
    menu->Items()->Items(3)->SetImageIndex(7);
    menu->Popup(0, 0);
    ASSERT_EQ(desktop->menus.size(), 1u);
    const auto& items = desktop->menus[0];
    EXPECT_EQ(items[0].imageWidth, 2);
    // Pixels are given with alpha in the top byte, then red, green and blue. Opaque blue is
    // 0xFF0000FF, and a transparent pixel is 0 throughout.
    EXPECT_EQ(items[0].image, (std::vector<uint32_t>{0xFF0000FFu, 0})) << "blue, and white left transparent";
    EXPECT_TRUE(items[2].image.empty()) << "no image index";
    EXPECT_TRUE(items[3].image.empty()) << "an index past the list's end";

    images->Free();
    EXPECT_EQ(menu->Images(), nullptr) << "a freed list is forgotten";
    menu->Popup(0, 0);
    EXPECT_TRUE(desktop->menus[1][0].image.empty());
}

TEST_F(MenuTest, AlignmentPlacesTheMenuAgainstItsPoint)
{
    const std::pair<TPopupAlignment, UINT> cases[] = {
        {paLeft, TPM_LEFTALIGN}, {paRight, TPM_RIGHTALIGN}, {paCenter, TPM_CENTERALIGN}};
    for (const auto& [alignment, align] : cases) {
        menu->SetAlignment(alignment);
        menu->Popup(50, 60);
        // The lists keep growing over the loop, so the last entry belongs to this popup.
        EXPECT_EQ(desktop->aligns.back(), align) << "alignment " << alignment;
    }
}

TEST_F(MenuTest, ARightClickPopsUpTheControlsMenuUnlessHandled)
{
    // Without a border the client area starts at the form's corner, so the screen position is a
    // plain sum: 100 + 10 + 5 = 115 across and 50 + 10 + 6 = 66 down.
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 50, 200, 150);
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 50, 50);
    panel->SetPopupMenu(menu);
    form->Show();
    desktop->answer = 0;
    SendMessageW(panel->Handle(), WM_RBUTTONDOWN, 0x0002, MAKELONG(5, 6));
    SendMessageW(panel->Handle(), WM_RBUTTONUP, 0, MAKELONG(5, 6));
    ASSERT_EQ(desktop->menus.size(), 1u);
    EXPECT_EQ(menu->PopupComponent(), panel);
    EXPECT_EQ(desktop->points[0].x, 115);
    EXPECT_EQ(desktop->points[0].y, 66);

    TPoint asked;
    panel->OnContextPopup = [&](TObject*, TPoint at, bool& handled) {
        asked = at;
        handled = true;
    };
    // Releasing the button is enough to ask for the menu. The handler gets the point in the
    // panel's own coordinates, (7, 8), and setting handled keeps the menu from being shown, so the
    // count stays at 1.
    SendMessageW(panel->Handle(), WM_RBUTTONUP, 0, MAKELONG(7, 8));
    EXPECT_EQ(desktop->menus.size(), 1u);
    EXPECT_EQ(asked, TPoint(7, 8));
    // The menu remembers the panel it popped up for, and must forget it when the panel is freed.
    panel->Free();
    EXPECT_EQ(menu->PopupComponent(), nullptr);
}

} // namespace
