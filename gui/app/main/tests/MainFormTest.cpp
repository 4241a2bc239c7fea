/*
 * Checks the main window by setting its state, clicking its controls or sending it messages, and
 * then reading back bounds, menu items, button pixels and recorded system commands. The fixture
 * supplies the window as `form`, while the zoom state `FMaximized` and the engine's
 * `EventInstance` are reached outside it. Menus, the help viewer and the log are answered by a
 * scripted desktop, a help hook and a log sink, so a test can inspect what would have been shown.
 * Hooks and sinks write into a test's local variables and have to be put back before those go out
 * of scope.
 */
#include "MainFormFixture.h"

#include <gui/app/base/PictrelleEvent.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>

#include <outside/kxlog/KxLog.h>
#include <platform/qt/HtmlHelp.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Input.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// One popup menu and what it should hold. The list is compared whole with the result of `ItemsOf`,
// so a missing, extra or reordered item fails, separators included.
struct MenuCase {
    const char16_t* menu;
    std::vector<std::u16string> items; // in order; "(hidden)" follows an item the menu keeps hidden
};

// Looks the menu up by component name. An unknown name, or a component that is no popup menu,
// gives an empty list, so the comparison with a filled one fails without a null pointer being
// followed.
std::vector<std::u16string> ItemsOf(TfrmMain* form, const char16_t* menu_name)
{
    std::vector<std::u16string> items;
    auto* menu = dynamic_cast<TPopupMenu*>(form->FindComponent(menu_name));
    if (!menu)
        return items;
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem* item = menu->Items()->Items(i);
        // Visibility travels inside the name, so one string comparison covers both: a hidden N1
        // becomes "N1(hidden)" and no longer equals "N1".
        items.push_back(item->Name() + (item->Visible() ? u"" : u"(hidden)"));
    }
    return items;
}

TRect BoundsOf(TControl* control)
{
    return control->BoundsRect();
}

// A picture's pixels, to tell which face a button holds.
std::vector<TColor> PixelsOf(TBitmap* bitmap)
{
    // Row by row from the top, so pixel (x, y) lands at y * width + x and two equal pictures give
    // equal vectors.
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x)
            pixels.push_back(bitmap->Canvas()->Pixels(x, y));
    return pixels;
}

} // namespace

TEST_F(MainFormTest, TheSkinFindsEveryComponent)
{
    // The result is text, and comparing it with "" makes a failing run print what was reported.
    EXPECT_EQ(SkinCoverage(form), "");
}

TEST_F(MainFormTest, IsABorderless800x600WindowWithItsMenusInOrder)
{
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_EQ(form->ClientWidth(), 800);
    EXPECT_EQ(form->ClientHeight(), 600);
    EXPECT_EQ(form->Caption(), u"Tovari");

    const MenuCase cases[] = {
        {u"pmFile",
         {u"miNew", u"Open1", u"N5", u"miSave", u"miSaveas", u"N1(hidden)", u"miOption(hidden)", u"N2", u"miExit"}},
        {u"pmHelp", {u"miHelp", u"N3", u"miAbout"}},
        {u"pmTimeLineClip",
         {u"miAddMedia", u"N9", u"miInsertMedia", u"miBackgroundcolor", u"N10", u"miDelClip", u"miDeleteMotion",
          u"miDeleteMusic", u"N11", u"miDeleteAllClip", u"miDeleteAllMotion"}},
        {u"pmTimeLineMusic",
         {u"miAddMusic", u"miInsertMusic", u"N7", u"miEdit", u"miDelete", u"N6", u"miMoveUp", u"miMoveDown"}},
        {u"pmIconList", {u"miAddMedia1", u"N12", u"miEditClip1", u"miDeleteClip1"}},
        {u"pmOrderBy", {u"mitakeDate", u"miUpdateDate", u"miFileName", u"miRandomize"}},
    };
    for (const MenuCase& c : cases) {
        // Each char16_t is narrowed to one char, which keeps these plain ASCII names intact. The
        // trace tells which menu a failure belongs to.
        SCOPED_TRACE(std::string(c.menu, c.menu + std::char_traits<char16_t>::length(c.menu)));
        EXPECT_EQ(ItemsOf(form, c.menu), c.items);
    }
    // The sort items carry their sort keys.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->pmOrderBy->Items()->Items(i)->Tag(), i + 1);
}

TEST_F(MainFormTest, ThePreviewFrameIsCentredInThePageControlWithTheBezelAroundTheWindow)
{
    // `maximized` is the value put in `FMaximized`; width and height are the outer frame size
    // expected for it, bezel included.
    struct Case {
        uint8_t maximized;
        int width;
        int height;
    };
    for (const Case& c : {Case{0, 326, 284}, Case{1, 508, 420}}) {
        SCOPED_TRACE(c.width);
        // The state has to be set before the resize handler is called, as the expected frame size
        // depends on it. Calling the handler directly spares the test a real resize.
        FMaximized = c.maximized;
        form->pnlThumbnailResize(form->pnlThumbnail);
        // The frame is centred in the page control, but the pieces are placed within the page.
        // Taking off the page's own corner turns one set of coordinates into the other.
        const TPoint origin = form->Tb_IPOD->BoundsRect().TopLeft();
        // The centre is shifted 10 to the left and, below, 10 down. With a page control 500 wide,
        // the 326 frame would start at (500 - 326) / 2 - 10 = 77, less the page's offset.
        const int left = (form->pgc->Width() - c.width) / 2 - 10 - origin.X;
        const int top = (form->pgc->Height() - c.height) / 2 + 10 - origin.Y;
        const TRect frame(left, top, left + c.width, top + c.height);
        EXPECT_EQ(BoundsOf(form->ImgPreviewLT).TopLeft(), frame.TopLeft());
        EXPECT_EQ(BoundsOf(form->ImgPreviewRB).BottomRight(), frame.BottomRight());
        EXPECT_EQ(BoundsOf(form->ImgPreviewRT), TRect(frame.Right - 12, frame.Top, frame.Right, frame.Top + 12));
        EXPECT_EQ(BoundsOf(form->ImgPreviewlb), TRect(frame.Left, frame.Bottom - 12, frame.Left + 12, frame.Bottom));
        // Each edge runs from corner to corner; the two pieces of an edge meet.
        EXPECT_EQ(BoundsOf(form->ImgPreviewTop).Left, frame.Left + 12);
        // The seam may lie anywhere along the edge; what counts is that the second piece starts
        // where the first ends, leaving neither gap nor overlap.
        EXPECT_EQ(BoundsOf(form->ImgPreviewTop).Right, BoundsOf(form->ImgPreviewTop1).Left);
        EXPECT_EQ(BoundsOf(form->ImgPreviewTop1).Right, frame.Right - 12);
        EXPECT_EQ(BoundsOf(form->ImgPreviewBottom).Right, BoundsOf(form->ImgPreviewBottom1).Left);
        EXPECT_EQ(BoundsOf(form->ImgPreviewBottom1).Bottom, frame.Bottom);
        EXPECT_EQ(BoundsOf(form->ImgPreviewLeft).Bottom, BoundsOf(form->ImgPreviewLeft1).Top);
        EXPECT_EQ(BoundsOf(form->ImgPreviewLeft1).Bottom, frame.Bottom - 12);
        EXPECT_EQ(BoundsOf(form->ImgPreviewRight),
                  TRect(frame.Right - 12, frame.Top + 12, frame.Right, frame.Bottom - 12));
        // The window fills what a 12 pixel bezel leaves on each side: 302 x 260 inside the 326 x
        // 284 frame, 484 x 396 inside the 508 x 420 one.
        EXPECT_EQ(BoundsOf(form->pnlPreviewWnd),
                  TRect(frame.Left + 12, frame.Top + 12, frame.Right - 12, frame.Bottom - 12));
    }
}

// As stored, the smaller frame lies inside the page control, clear of the motion panel's strip.
TEST_F(MainFormTest, TheStoredPreviewFrameFitsThePage)
{
    const TRect page = form->Tb_IPOD->ClientRect();
    // The frame is rebuilt from its two outer corner pieces. The test calls no resize handler
    // first, so this is the layout the form came with.
    const TRect frame(form->ImgPreviewLT->Left(), form->ImgPreviewLT->Top(), BoundsOf(form->ImgPreviewRB).Right,
                      BoundsOf(form->ImgPreviewRB).Bottom);
    EXPECT_EQ(frame.Width(), 326);
    EXPECT_EQ(frame.Height(), 284);
    EXPECT_GE(frame.Left, page.Left);
    EXPECT_GE(frame.Top, page.Top);
    EXPECT_LE(frame.Right, page.Right - 23);
    EXPECT_LE(frame.Bottom, page.Bottom);
}

TEST_F(MainFormTest, TheEmptyAlbumHintSitsCentredAThirdDownWithItsButtonBelow)
{
    form->pnlIconList->SetVisible(true);
    struct Case {
        int height;
        const char16_t* text;
    };
    // A new text (another language) keeps it centred too.
    for (const Case& c : {Case{483, nullptr}, Case{300, nullptr}, Case{300, u"Dieses Album ist leer."}}) {
        // The third case repeats the bounds of the second, so there the new caption is what has to
        // move the label.
        SCOPED_TRACE(c.height);
        // The outer panel is made 32 higher than the height wanted for the inner one, for example
        // 515 for 483. The assertion below stops the test if that difference no longer holds.
        form->pnlIconList->SetBounds(11, 70, 700, c.height + 32);
        if (c.text)
            form->lblAddPhotovideo->SetCaption(c.text);
        TRzPanel* panel = form->RzPanel12;
        TRzLabel* label = form->lblAddPhotovideo;
        TRzBmpButton* button = form->btnAddPhotoVideo;
        ASSERT_EQ(panel->Height(), c.height);
        EXPECT_EQ(label->Left(), (panel->Width() - label->Width()) / 2);
        // A third of the free height goes above the label. In a panel 300 high, a label 20 high
        // sits at (300 - 20) / 3 = 93 and the button at 93 + 20 + 10 = 123.
        EXPECT_EQ(label->Top(), (panel->Height() - label->Height()) / 3);
        EXPECT_EQ(button->Left(), (panel->Width() - button->Width()) / 2);
        EXPECT_EQ(button->Top(), label->Top() + label->Height() + 10);
    }
}

// The offscreen screen is 800 x 600, where the zoom button always gives the work area.
TEST_F(MainFormTest, TheZoomButtonOnAn800x600ScreenAlwaysGivesTheWorkArea)
{
    // The expectations below hold for this screen size, so the test stops here on another one.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const TRect work_area(work.left, work.top, work.right, work.bottom);
    // The title bar's two buttons supply the reference faces. They must differ, or the later
    // comparisons could not tell which face the zoom button holds.
    const std::vector<TColor> restore = PixelsOf(form->btnTlSize->Bitmaps()->Up());
    const std::vector<TColor> maximise = PixelsOf(form->btnTlMax->Bitmaps()->Up());
    ASSERT_NE(restore, maximise);

    // With 0 or 1 here the zoom button does nothing, as the next test shows.
    form->FPlayState = 2;
    form->SetBounds(20, 30, 640, 480);
    form->BtnZoomInOut->Click();
    EXPECT_EQ(FMaximized, 1);
    EXPECT_EQ(form->BoundsRect(), work_area);
    EXPECT_EQ(PixelsOf(form->BtnZoomInOut->Bitmaps()->Up()), restore);

    // Both clicks end at the work area, so the window is moved away again; otherwise the second
    // check would pass even if the click had left the bounds alone.
    form->SetBounds(20, 30, 640, 480);
    form->BtnZoomInOut->Click();
    EXPECT_EQ(FMaximized, 0);
    EXPECT_EQ(form->BoundsRect(), work_area);
    EXPECT_EQ(PixelsOf(form->BtnZoomInOut->Bitmaps()->Up()), maximise);
}

TEST_F(MainFormTest, TheZoomButtonDoesNothingWhileAPreviewPlaysOrPauses)
{
    for (const int state : {0, 1}) {
        form->FPlayState = state;
        form->SetBounds(20, 30, 640, 480);
        form->BtnZoomInOut->Click();
        EXPECT_EQ(FMaximized, 0);
        // The bounds stay as set: 20 + 640 = 660 and 30 + 480 = 510.
        EXPECT_EQ(form->BoundsRect(), TRect(20, 30, 660, 510));
    }
}

TEST_F(MainFormTest, TheTitleDragsTheWindowOnlyWhileItDoesNotFillTheWorkArea)
{
    // The window handle is created first, without showing the form, so that a command has a window
    // to go to.
    form->HandleNeeded();
    FMaximized = 1;
    form->ImgTop->OnMouseDown(form->ImgTop, mbLeft, {}, 5, 5);
    form->RzLabel2007->OnMouseDown(form->RzLabel2007, mbLeft, {}, 5, 5);
    EXPECT_TRUE(form->SystemCommands.empty());

    FMaximized = 0;
    form->ImgTop->OnMouseDown(form->ImgTop, mbLeft, {}, 5, 5);
    form->RzLabel2007->OnMouseDown(form->RzLabel2007, mbLeft, {}, 5, 5);
    // One command from each of the two title controls. The list is not cleared in between, so this
    // also confirms that the presses in the filled state added nothing.
    EXPECT_EQ(form->SystemCommands, (std::vector<WPARAM>{0xF012, 0xF012}));
}

TEST_F(MainFormTest, TheMinimiseButtonAsksTheDesktopToMinimise)
{
    form->HandleNeeded();
    form->btnTlMin->Click();
    // The queue is run before the list is read, so a command that was posted and not sent directly
    // is counted too.
    testkit::Pump();
    EXPECT_EQ(form->SystemCommands, std::vector<WPARAM>{SC_MINIMIZE});
}

TEST_F(MainFormTest, AnswersItsPrivateMessages)
{
    EXPECT_EQ(SendMessageW(form->Handle(), 0x84F, 0, 0), 1);
    EXPECT_EQ(form->FAutoOutput, 0);
    // SendMessage returns after the message has been handled, so the flag can be read at once.
    SendMessageW(form->Handle(), WM_AUTOOUTPUT, 0, 0);
    EXPECT_EQ(form->FAutoOutput, 1);
}

TEST_F(MainFormTest, TheEngineMessagesReachTheWindowFromItsCreationOn)
{
    ASSERT_NE(form->PictrelleEvent1, nullptr);
    EXPECT_EQ(EventInstance, form->PictrelleEvent1);
    uint32_t ended = 0;
    form->PictrelleEvent1->OnPlayEnd = [&](uint32_t code) { ended = code; };
    // The engine's callback is called directly; its second argument reaches `OnPlayEnd` as the
    // code.
    EngineMessageProc(CM_PLAY_END, 5, 0);
    EXPECT_EQ(ended, 5u);
    // The test destroys the form itself to see the global instance cleared. The pointer is nulled
    // at once so that nothing later uses the dead form.
    delete form;
    form = nullptr;
    EXPECT_EQ(EventInstance, nullptr);
    // With no instance left, a late engine message is answered with 0 and reaches no deleted
    // object.
    EXPECT_EQ(EngineMessageProc(CM_PLAY_END, 6, 0), 0);
}

TEST_F(MainFormTest, TheFileAndHelpMenusPopUpUnderTheirButtons)
{
    testkit::ScriptedDesktop desktop;
    // One answer for each menu, queued before the clicks because a popup wants its answer while
    // the click is still running.
    desktop.answerMenu(0);
    desktop.answerMenu(0);
    form->btnFile->Click();
    form->btnHelp->Click();
    ASSERT_EQ(desktop.menuRequests().size(), 2u);
    // The expected corner is the button's bottom left, converted from the form's client
    // coordinates to the screen's.
    const TPoint file =
        form->ClientToScreen(Point(form->btnFile->Left(), form->btnFile->Top() + form->btnFile->Height()));
    const TPoint help =
        form->ClientToScreen(Point(form->btnHelp->Left(), form->btnHelp->Top() + form->btnHelp->Height()));
    EXPECT_EQ(desktop.menuRequests()[0].screen.x, file.X);
    EXPECT_EQ(desktop.menuRequests()[0].screen.y, file.Y);
    // `pmFile` has nine entries, two of them hidden, which leaves seven.
    EXPECT_EQ(desktop.menuRequests()[0].items.size(), 7u) << "the hidden Options and its separator stay out";
    EXPECT_EQ(desktop.menuRequests()[1].screen.x, help.X);
    EXPECT_EQ(desktop.menuRequests()[1].screen.y, help.Y);
}

TEST_F(MainFormTest, DoubleBufferingGoesToThePanelsAndBitmapButtonsOnly)
{
    form->EnableDoubleBuffering(form);
    EXPECT_TRUE(form->pnlPreviewWnd->DoubleBuffered());
    EXPECT_TRUE(form->RzPanel12->DoubleBuffered());
    EXPECT_TRUE(form->BtnZoomInOut->DoubleBuffered());
    // The page control and the list are left out, even though the call starts at the form and
    // reaches panels and buttons.
    EXPECT_FALSE(form->pgc->DoubleBuffered());
    EXPECT_FALSE(form->lvIconList->DoubleBuffered());
}

TEST_F(MainFormTest, AnExceptionInAHandlerWritesOneLogLineAndShowsNothing)
{
    // Empties the record of boxes left from earlier, so that the check at the end sees just those
    // of this test.
    TakeShownMessageBoxes();
    std::vector<std::string> lines;
    const KxLogSink previous = SetKxLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    form->btnHelp->OnClick = [](TObject*) { throw EListError(u"No more slide can add."); };
    form->Show();
    testkit::Pump();
    const HWND button = form->btnHelp->Handle();
    // The click goes through window messages, not `Click()`: the exception then meets the
    // application's handling around message dispatch, where a direct call would throw it into the
    // test.
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELONG(5, 5));
    testkit::Pump();
    // The sink holds a reference to the local `lines`, so the previous one goes back before the
    // test ends.
    SetKxLogSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{" ERROR!!!\tApplicationEvent:No more slide can add."});
    EXPECT_TRUE(TakeShownMessageBoxes().empty());
}

TEST_F(MainFormTest, TheHelpMenuOpensTheWelcomePage)
{
    std::vector<std::pair<HWND, std::u16string>> pages;
    const HtmlHelpHook previous = SetHtmlHelpHookForTesting([&pages](HWND caller, const std::u16string& page) {
        pages.emplace_back(caller, page);
        // A window handle is returned as the help viewer would return its own; the caller's
        // serves, being valid and not null.
        return caller;
    });
    form->miHelp->Click();
    SetHtmlHelpHookForTesting(previous);
    EXPECT_EQ(pages,
              (std::vector<std::pair<HWND, std::u16string>>{{form->Handle(), ProgramResource(kResHelpWelcome)}}));
}

TEST_F(MainFormTest, TheCloseButtonAndExitCloseTheWindow)
{
    // Pointers to the two events let one loop fire both. The form is shown anew in each pass,
    // since the first one hides it.
    for (TNotifyEvent* click : {&form->btnTlClose->OnClick, &form->miExit->OnClick}) {
        form->Show();
        ASSERT_TRUE(form->Visible());
        (*click)(form);
        // Closing hides the form and does not free it, which is why the second pass can show it
        // again.
        EXPECT_FALSE(form->Visible());
    }
}

namespace {

// A larger screen than the window's own size.
class MainFormOnALargerScreenTest : public MainFormTest {
protected:
    // googletest calls this once before the suite's first test. It hides the base class's version,
    // so it has to call that one itself, after the screen size is set.
    static void SetUpTestSuite()
    {
        UseOffscreenScreen(1024, 768);
        MainFormTest::SetUpTestSuite();
    }
};

} // namespace

TEST_F(MainFormOnALargerScreenTest, TheZoomButtonTogglesBetweenTheWorkAreaAndACentred800x600)
{
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    form->HandleNeeded();
    form->FPlayState = 2;
    form->BtnZoomInOut->Click();
    EXPECT_EQ(FMaximized, 1);
    EXPECT_EQ(form->BoundsRect(), TRect(work.left, work.top, work.right, work.bottom));
    // 508 less 12 pixels of bezel on either side, so 484; back at the normal size it is 326 - 24 =
    // 302.
    EXPECT_EQ(form->pnlPreviewWnd->Width(), 508 - 24) << "the larger preview";

    form->BtnZoomInOut->Click();
    testkit::Pump();
    EXPECT_EQ(FMaximized, 0);
    // Half of the space left over goes on each side. If the work area were the full 1024 x 768,
    // the window would start at 112, 84.
    const int left = (work.right - work.left - 800) / 2;
    const int top = (work.bottom - work.top - 600) / 2;
    EXPECT_EQ(form->BoundsRect(), TRect(left, top, left + 800, top + 600));
    // Two clicks, one command: growing to the work area sends none, going back sends the restore.
    EXPECT_EQ(form->SystemCommands, std::vector<WPARAM>{SC_RESTORE});
    EXPECT_EQ(form->pnlPreviewWnd->Width(), 326 - 24);
}

TEST_F(MainFormTest, F1OpensTheHelp)
{
    std::vector<std::u16string> pages;
    const HtmlHelpHook previous = SetHtmlHelpHookForTesting([&pages](HWND caller, const std::u16string& page) {
        pages.push_back(page);
        return caller;
    });
    form->Show();
    testkit::Pump();
    // The two inputs differ in their third field, the press and then the release. One page is
    // expected for the pair, so the release must not open the help again.
    DeliverKeyInput(KeyInput{VK_F1, 0, true, false, false, {}});
    DeliverKeyInput(KeyInput{VK_F1, 0, false, false, false, {}});
    testkit::Pump();
    SetHtmlHelpHookForTesting(previous);
    EXPECT_EQ(pages, std::vector<std::u16string>{ProgramResource(kResHelpWelcome)});
}

// The labels of the title strip and of the storyboard bar stay off the buttons beside them at every size the
// window takes, with a project's path in the title and a long total length: the title ends before the first
// title button, the total length keeps right of the check box.
TEST_F(MainFormTest, NoLabelRunsOverAButtonBesideIt)
{
    form->Show();
    for (const SIZE size : {SIZE{800, 600}, SIZE{400, 300}, SIZE{1280, 1024}}) {
        form->SetBounds(0, 0, size.cx, size.cy);
        // The captions are set after the resize and the queue is run afterwards, so the layout is
        // measured with the long texts at the new size.
        form->RzLabel2007->SetCaption(u"Corvellan Tovari   /home/someone/Documents/Holiday at the lake/Holiday.pss");
        form->lblTotalLength->SetCaption(u"Total Length:01:02:03.45");
        testkit::Pump();
        for (TControl* label : std::initializer_list<TControl*>{form->RzLabel2007, form->lblTotalLength}) {
            TWinControl* parent = label->Parent();
            ASSERT_NE(parent, nullptr);
            const TRect client = parent->ClientRect();
            // The label is clipped to its parent, because the part outside is not seen and cannot
            // cover a button.
            const TRect shown(std::max(label->Left(), client.Left), std::max(label->Top(), client.Top),
                              std::min(label->Left() + label->Width(), client.Right),
                              std::min(label->Top() + label->Height(), client.Bottom));
            for (int i = 0; i < parent->ControlCount(); ++i) {
                TControl* other = parent->Controls(i);
                // Hidden controls cannot be run over, and siblings other than bitmap buttons and
                // check boxes may share the label's space.
                if (other == label || !other->Visible() ||
                    (!dynamic_cast<TRzBmpButton*>(other) && !dynamic_cast<TRzCheckBox*>(other)))
                    continue;
                const TRect bounds = other->BoundsRect();
                SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy << ": " << ToUtf8(label->Name())
                                                << " and " << ToUtf8(other->Name()));
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching is allowed: a label ending at 200 beside a button starting at 200
                // passes, one ending at 201 fails unless they are apart vertically.
                EXPECT_TRUE(shown.Right <= bounds.Left || bounds.Right <= shown.Left || shown.Bottom <= bounds.Top ||
                            bounds.Bottom <= shown.Top)
                    << "label " << shown.Left << ".." << shown.Right << ", other " << bounds.Left << ".."
                    << bounds.Right;
            }
        }
    }
}
