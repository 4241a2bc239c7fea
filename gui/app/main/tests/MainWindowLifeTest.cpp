// The main window's life: its texts when it opens, its placement, the window-level handlers, the output asked for
// on the command line and the hand-over of a project from a second start.
#include "MainWindowFixture.h"

#include <engine/Pictrelle.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/qt/HtmlHelp.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/SystemMetrics.h>
#include <resources/TextIds.h>

#include <cstring>

namespace {

// The tests below call the window's handlers directly or send it messages, then pump the loop
// before they look at results that come later.
class MainWindowLife : public MainWindowFixture {
protected:
    // A project saved as "Trip", then a new one in its place; returns Trip's project file.
    std::string savedProjectBehindANewOne()
    {
        open();
        // The name has to be queued before the command that opens the dialog. No message-box
        // answer is queued, so miNewClick() must not ask about saving: the project has just been
        // saved.
        answerName("Trip", shows());
        m_window->miSaveasClick(nullptr);
        m_window->miNewClick(nullptr);
        return shows() + "/Trip/Trip.pss";
    }
};

TEST_F(MainWindowLife, OpensWithItsLanguageTexts)
{
    open();
    // The hint flag chooses which of a control's two texts is compared; BtnOrderBy appears once
    // for each.
    struct Case {
        const char16_t* component;
        int id;
        bool hint;
    };
    // One row of each kind of text and each end of the numbered runs.
    const Case cases[] = {
        {u"btnClipEdt1", kTextMainEditClipHint, true},     {u"RzLabel2", kTextMainDuration, false},
        {u"lblAddPhotovideo", kTextMainEmptyAlbum, false}, {u"BtnOrderBy", kTextMainSort, false},
        {u"BtnOrderBy", kTextMainSortHint, true},          {u"btnL90", kTextMainRotateLeftHint, true},
        {u"cbLoopAudio", kTextMainAutoSynchronize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.component));
        // The cast gives null both for a missing component and for one that is not a control, and
        // the assertion then ends the test before the pointer is used.
        auto* control = dynamic_cast<TControl*>(m_window->FindComponent(c.component));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(c.hint ? control->Hint() : control->Caption(), text(c.id));
        // Without this check a text missing from the language file could pass, as two empty
        // strings are equal.
        EXPECT_FALSE(text(c.id).empty());
    }
    struct MenuCase {
        const char16_t* item;
        int id;
    };
    const MenuCase menus[] = {{u"miNew", kTextMenuNew},
                              {u"miHelp", kTextMenuHelp},
                              {u"miAbout", kTextMenuAbout},
                              {u"miInsertMedia", kTextMenuInsertMedia},
                              {u"miDelClip", kTextMenuDeleteClip},
                              {u"miAddBlankSlide", kTextMenuAddBlankSlide}};
    for (const MenuCase& c : menus) {
        SCOPED_TRACE(ToUtf8(c.item));
        auto* item = dynamic_cast<TMenuItem*>(m_window->FindComponent(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), text(c.id));
    }
    // The window puts two spaces before the captions of these two buttons, so they differ from the
    // language file's text.
    EXPECT_EQ(m_window->btnFile->Caption(), u"  " + text(kTextMainFileButton));
    EXPECT_EQ(m_window->btnHelp->Caption(), u"  " + text(kTextMainHelpButton));
    // The refresh after the first album puts the album's length behind the label's text.
    EXPECT_EQ(m_window->lblTotalLength->Caption(), text(kTextMainTotalLength) + u":00:00:00.00");
    EXPECT_TRUE(logged(" Info:\tonShow320"));
}

TEST_F(MainWindowLife, ApplyLanguageReachesEveryComponentItNames)
{
    open();
    m_window->ApplyLanguage();
    // The log is not cleared after open(), so a line naming ApplyLanguage from the opening would
    // fail the test as well.
    for (const std::string& line : log())
        EXPECT_EQ(line.find("ApplyLanguage"), std::string::npos) << line;
}

TEST_F(MainWindowLife, ClosingWritesTheSettingsBack)
{
    open();
    // Changed in memory only; the closing has to write it out.
    IniSettings->LanguageIndex = 2;
    m_window->Close();
    EXPECT_FALSE(exists(working()));
    // A second settings object reads the file again, so the value seen here comes from disk and
    // not from IniSettings.
    EXPECT_EQ(TMVQInifile(IniFilePath()).LanguageIndex, 2);
}

TEST_F(MainWindowLife, CoversTheWorkAreaWhenShown)
{
    open();
    RECT area{};
    // The expected place is asked from the platform, so the test does not depend on the size of
    // the screen.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(m_window->Left(), area.left);
    EXPECT_EQ(m_window->Top(), area.top);
    EXPECT_EQ(m_window->Width(), area.right - area.left);
    EXPECT_EQ(m_window->Height(), area.bottom - area.top);
    EXPECT_EQ(FMaximized, 1);
    EXPECT_EQ(m_window->pnlMotionEffect->Width(), 23);
    EXPECT_EQ(m_window->FCurrentAlbum, 0);
}

TEST_F(MainWindowLife, ResizingPlacesTheIconListAndRoundsTheCorners)
{
    open();
    m_window->SetBounds(0, 0, 800, 600);
    // Everything is measured from the lower edge of the button row. With that edge at b, the list
    // starts at b + 4 and is 600 - b - 19 high, so it ends at 585, 15 above the window's bottom.
    // Sideways it runs from 11 to 791.
    const int below = m_window->btnSlideshows->Top() + m_window->btnSlideshows->Height();
    EXPECT_EQ(m_window->pnlIconList->Left(), 11);
    EXPECT_EQ(m_window->pnlIconList->Top(), below + 4);
    EXPECT_EQ(m_window->pnlIconList->Width(), 780);
    EXPECT_EQ(m_window->pnlIconList->Height(), 600 - below - 19);
    // GetWindowRgn() copies into a region that must already exist, so an empty one is made first.
    // The copy belongs to the test, which deletes it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(m_window->Handle(), region), ERROR);
    // The middle belongs to the window, while points right at two opposite corners are cut away by
    // the rounding.
    EXPECT_TRUE(PtInRegion(region, 400, 300));
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    EXPECT_FALSE(PtInRegion(region, 798, 598));
    DeleteObject(region);
}

TEST_F(MainWindowLife, TheCommandLineOutputOpensAfterTheShowingAndWritesNoWorkingProject)
{
    // open() cannot be used here, because the message has to reach the window before it is shown.
    m_window = New<TLifeMain>(nullptr);
    SendMessageW(m_window->Handle(), 0x4A7, 0, 0);
    m_window->Show();
    // The output runs from the message loop, after the window was placed and translated; it leaves the project
    // unchanged.
    EXPECT_EQ(m_window->btnFile->Caption(), u"  " + text(kTextMainFileButton));
    // Set after the showing and before the pump, so the -1 expected below must come from the
    // output run itself.
    ChangeMarker = 7;
    // The new project has nothing to make: the output command asks for media, and No ends it.
    answer({IDNO});
    testkit::Pump();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text, u"The project is empty, would you like to add media file? ");
    EXPECT_EQ(ChangeMarker, -1);
    EXPECT_FALSE(exists(workingFile()));
}

// Keeps the system commands the window is sent.
class TCommandsMain : public TLifeMain {
public:
    using TLifeMain::TLifeMain;
    void Dispatch(TMessage& Message) override
    {
        // The command is noted and still passed on, so the window handles it as usual.
        if (Message.Msg == WM_SYSCOMMAND)
            SystemCommands.push_back(Message.WParam);
        TLifeMain::Dispatch(Message);
    }
    std::vector<WPARAM> SystemCommands;
};

TEST_F(MainWindowLife, APressOnTheWindowDragsItOnlyWhileItDoesNotCoverTheWorkArea)
{
    auto* window = New<TCommandsMain>(nullptr);
    m_window = window;
    m_window->Show();
    testkit::Pump();
    ASSERT_EQ(FMaximized, 1);
    m_window->FormMouseDown(m_window, mbLeft, {}, 10, 10);
    EXPECT_TRUE(window->SystemCommands.empty());
    // The flag is changed by hand and the window keeps its size, so the flag alone decides between
    // the two presses.
    FMaximized = 0;
    m_window->FormMouseDown(m_window, mbLeft, {}, 10, 10);
    // Exactly one entry: the first press sent nothing and the second sent a single command.
    EXPECT_EQ(window->SystemCommands, std::vector<WPARAM>{0xF012});
}

TEST_F(MainWindowLife, TransitionThumbnails)
{
    open();
    // An identifier of 0 gives an empty path too, not an error.
    EXPECT_EQ(m_window->TransitionThumbnailPath(0), u"");
    // An identifier beyond the engine's catalogue has no thumbnail.
    EXPECT_EQ(m_window->TransitionThumbnailPath(GetTransitionCount() + 5), u"");
}

// A second start hands its project over: the record's byte count is the path's length.
TEST_F(MainWindowLife, AHandedOverProjectIsOpenedAsOpenDoes)
{
    const std::string trip = savedProjectBehindANewOne();

    // The count is kept apart from the bytes so that a row can state a length that differs from
    // the path's. A result of 1 means the project was accepted, 0 that it was refused.
    struct Case {
        const char* name;
        std::string bytes;
        DWORD count;
        LRESULT result;
    };
    // The accepted row comes last: the refused ones expect ProjectFileName to be still empty, and
    // opening Trip fills it. In the second row ".gone" adds five characters, hence size + 5.
    const Case cases[] = {
        {"the count runs past the path", trip + std::string(4, '\0'), DWORD(trip.size() + 4), 0},
        {"no such file", trip + ".gone", DWORD(trip.size() + 5), 0},
        {"empty", "", 0, 0},
        {"the path's length", trip, DWORD(trip.size()), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buffer = c.bytes + '\0';
        COPYDATASTRUCT record{reinterpret_cast<ULONG_PTR>(m_window->Handle()), c.count, buffer.data()};
        EXPECT_EQ(SendMessageW(m_window->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), c.result);
        // The message's result is checked before the loop runs, and the project's name only after
        // it.
        testkit::Pump();
        EXPECT_EQ(ProjectFileName, c.result ? trip : "");
    }
    EXPECT_EQ(String(CurrentDisk->Slides(0)->Name()), u"Trip");
}

TEST_F(MainWindowLife, AHandOverAsksToSaveAChangedProjectFirst)
{
    const std::string trip = savedProjectBehindANewOne();
    // Marks the new project as changed. Yes to saving then asks for a name, as the project has
    // none, and cancelling that dialog must stop the hand-over: the name stays empty and the
    // marker stays 7.
    ChangeMarker = 7;
    answer({IDYES});
    cancelName();
    std::string buffer = trip;
    COPYDATASTRUCT record{0, DWORD(trip.size()), buffer.data()};
    SendMessageW(m_window->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    testkit::Pump();
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(ChangeMarker, 7);
}

TEST_F(MainWindowLife, F1OpensTheHelpsWelcomePage)
{
    open();
    std::vector<std::u16string> pages;
    // The hook notes the page in place of opening a help window.
    const HtmlHelpHook previous = SetHtmlHelpHookForTesting([&pages](HWND, const std::u16string& page) {
        pages.push_back(page);
        return HWND(nullptr);
    });
    TMessage key{WM_KEYDOWN, VK_F1, 0, 0};
    bool handled = false;
    m_window->FormShortCut(key, handled);
    EXPECT_TRUE(handled);
    key.WParam = VK_F4;
    // Put back to false because the F1 call has set it; otherwise the check for F4 would see the
    // old value.
    handled = false;
    m_window->FormShortCut(key, handled);
    EXPECT_FALSE(handled);
    // The previous hook is restored before the assertion below, which leaves the function when it
    // fails, as the hook refers to the local list of pages.
    SetHtmlHelpHookForTesting(previous);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], ToUtf16(program()) + u"/help/welcome.html");
}

} // namespace
