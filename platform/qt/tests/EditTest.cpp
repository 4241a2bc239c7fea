// The "edit" and "RichEdit20W" classes: a subclass sees every character first, the multi-line messages on a
// known text, the scroll bar of a multi-line one, EN_CHANGE, the parent's colours, a subclass's own painting and the
// rich edit's selection events.
#include <platform/gdi/Paint.h>
#include <platform/qt/QtBridge.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The parent window's procedure records what a control reports, so a test acts on the control and
// then reads changes or selections. Controls are children of that parent and go through make(),
// which needs SetUp() to have run.
class Edit : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        ResetInputState();
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = RECT{0, 0, 300, 200};
        options.className = u"Edit Parent";
        m_parent = std::make_unique<ScriptedWindow>(
            options, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                // The high word of wParam holds the notification code and the low word the
                // control's id. The id isn't looked at, so changes counts EN_CHANGE from every
                // child alike.
                if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
                    ++changes;
                // NMHDR is the first member of SELCHANGE, so lParam may be read as the header
                // first and as the larger structure once the code has matched.
                if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == EN_SELCHANGE)
                    selections.push_back(reinterpret_cast<const SELCHANGE*>(lParam)->chrg);
                // Without a fieldBrush the message falls through to DefWindowProcW and the field
                // keeps its default colours. The brush is only lent to the control by the return
                // value; the test still has to delete it.
                if (message == WM_CTLCOLOREDIT && fieldBrush) {
                    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
                    return reinterpret_cast<LRESULT>(fieldBrush);
                }
                return DefWindowProcW(hwnd, message, wParam, lParam);
            });
    }
    void TearDown() override
    {
        // The window goes here and not with the fixture's members. They are destroyed in reverse
        // order, so changes and selections would be gone before m_parent, while its procedure
        // still writes to them through the captured this.
        m_parent.reset();
        ResetInputState();
    }

    // Takes edges in the parent's client area and passes on a position and size: the default {10,
    // 10, 210, 90} becomes 200 by 80 at (10, 10). For a child window the HMENU argument carries
    // the control's id, here 7.
    HWND make(LPCWSTR class_name, DWORD style, LPCWSTR text, RECT rect = RECT{10, 10, 210, 90})
    {
        return CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, m_parent->hwnd(),
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
    }
    // Reads at most 255 characters, since the 256 passed to WM_GETTEXT include the terminator; a
    // longer text comes back cut.
    static std::u16string Text(HWND edit)
    {
        WCHAR buffer[256] = {};
        SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    // Goes through the input path and not straight to the control as WM_CHAR, so the edit must
    // have the focus first. The virtual key of a letter is its capital: 'a' is 97, less 32 gives
    // 65, 'A'. A digit's key equals its character.
    static void Type(char16_t unit)
    {
        KeyInput key;
        key.virtualKey = unit >= u'a' && unit <= u'z' ? UINT(unit - 32) : UINT(unit);
        key.text = std::u16string(1, unit);
        DeliverKeyInput(key);
        key.down = false;
        DeliverKeyInput(key);
    }

    std::unique_ptr<ScriptedWindow> m_parent;
    int changes = 0;
    std::vector<CHARRANGE> selections;
    // Owned by the test that sets it, which deletes it and puts null back.
    HBRUSH fieldBrush = nullptr;
};

// The procedure the current subclass replaced. A window procedure is a plain function without
// captures, so it finds its predecessor here; there is room for one subclassed window at a time.
WNDPROC s_previous = nullptr;

LRESULT DropDigits(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning without forwarding is what keeps the digit out. Only WM_CHAR is held back: the
    // key-down and key-up messages of a digit still go on to the edit.
    if (message == WM_CHAR && wParam >= u'0' && wParam <= u'9')
        return 0;
    return CallWindowProcW(s_previous, hwnd, message, wParam, lParam);
}

TEST_F(Edit, ASubclassKeepsDigitsOutAlsoFromAnInputMethod)
{
    const HWND edit = make(u"edit", ES_AUTOHSCROLL, u"");
    ASSERT_NE(edit, nullptr);
    // SetWindowLongPtrW returns the procedure it replaces, and DropDigits forwards everything but
    // digits to it.
    s_previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DropDigits)));
    // A click focuses it.
    POINT inside{20, 20};
    // Mouse input is delivered in screen coordinates, so the point is converted from the edit's
    // client area first.
    ClientToScreen(edit, &inside);
    DeliverMouseInput(MouseInput{MouseAction::Press, MouseButton::Left, inside, MK_LBUTTON, 0});
    DeliverMouseInput(MouseInput{MouseAction::Release, MouseButton::Left, inside, 0, 0});
    ASSERT_EQ(GetFocus(), edit);
    Type(u'a');
    Type(u'1');
    EXPECT_EQ(Text(edit), u"a");
    EXPECT_EQ(changes, 1) << "EN_CHANGE for the letter only";
    // An input method delivers a whole string without key presses. The event is sent to the
    // parent's widget, yet its text must pass the focused edit's subclass one character at a time:
    // "a1é漢" loses its 1 and the rest follows the "a" typed before.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("a1é漢"));
    QApplication::sendEvent(WidgetOfWindow(m_parent->hwnd()), &commit);
    EXPECT_EQ(Text(edit), u"aaé漢");
    DestroyWindow(edit);
}

TEST_F(Edit, MultiLineMessagesOnAKnownText)
{
    const HWND edit =
        make(u"edit", ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, u"first line\r\nsecond\r\n\r\nlast");
    ASSERT_NE(edit, nullptr);
    // Each \r\n counts as two characters. The lines start at 0, 12 (10 + 2), 20 (12 + 6 + 2) and
    // 22 (20 + 0 + 2), and the last one adds 4 to make 26. The positions below all rest on these
    // numbers.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 26);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    // EM_LINEINDEX takes a line number, while EM_LINEFROMCHAR and EM_LINELENGTH take a character
    // position. So 13 asks for the length of the line that holds character 13, which is "second"
    // with 6, its break not counted. Lines count from 0, so 4 is the first number without a line.
    const Case cases[] = {
        {"line count", EM_GETLINECOUNT, 0, 0, 4},
        {"second line's start", EM_LINEINDEX, 1, 0, 12},
        {"empty line's start", EM_LINEINDEX, 2, 0, 20},
        {"last line's start", EM_LINEINDEX, 3, 0, 22},
        {"no such line", EM_LINEINDEX, 4, 0, -1},
        {"line of a character", EM_LINEFROMCHAR, 14, 0, 1},
        {"line of the last one", EM_LINEFROMCHAR, 25, 0, 3},
        {"length of its line", EM_LINELENGTH, 13, 0, 6},
        {"length of an empty line", EM_LINELENGTH, 20, 0, 0},
        {"first visible line", EM_GETFIRSTVISIBLELINE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessageW(edit, c.message, c.wParam, c.lParam), c.expected);
    }
    // From 12 up to but not including 18 is exactly "second", so the replacement below leaves the
    // line break after it in place.
    SendMessageW(edit, EM_SETSEL, 12, 18);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 12u);
    EXPECT_EQ(end, 18u);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, WPARAM(-1), 0), 12) << "the selection's line";
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"2nd"));
    EXPECT_EQ(Text(edit), u"first line\r\n2nd\r\n\r\nlast");
    // The answer packs the character position in the low word and the line in the high word; only
    // the position is checked here.
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELONG(1, 1))), 0);
    // The left margin travels in the low word and the right one in the high word. Two different
    // values show up a swap.
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 4));
    EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), MAKELONG(3, 4));
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
    // Without the focus the typed letter would never reach the edit, and the unchanged text would
    // prove nothing about read-only.
    SetFocus(edit);
    Type(u'x');
    EXPECT_EQ(Text(edit), u"first line\r\n2nd\r\n\r\nlast") << "read-only";
    // Masked because the edit may answer with further DLGC_ bits.
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    DestroyWindow(edit);
}

// The clipboard messages and the control characters that stand for them: a writable edit cuts, pastes and undoes;
// a read-only one still selects and copies, changes nothing and answers 0 to WM_UNDO.
TEST_F(Edit, ClipboardMessagesAndTheirShortcutsChangeOnlyAWritableEdit)
{
    const HWND edit = make(u"edit", ES_AUTOHSCROLL, u"hello");
    ASSERT_NE(edit, nullptr);
    const auto selection = [edit] {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::pair{start, end};
    };
    const auto clipboard = [] { return QGuiApplication::clipboard()->text().toStdU16String(); };

    // A control character is its letter's place in the alphabet: A is 1, C 3, V 22, X 24 and Z 26.
    SendMessageW(edit, WM_CHAR, 1, 0); // Ctrl+A
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 5}));
    SendMessageW(edit, WM_CHAR, 3, 0); // Ctrl+C
    EXPECT_EQ(clipboard(), u"hello");
    SendMessageW(edit, WM_CHAR, 24, 0); // Ctrl+X
    EXPECT_EQ(Text(edit), u"");
    // The cut left the edit empty and "hello" on the clipboard. The character and the message each
    // paste it once, the second behind the first.
    SendMessageW(edit, WM_CHAR, 22, 0); // Ctrl+V
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), u"hellohello");
    EXPECT_EQ(SendMessageW(edit, WM_UNDO, 0, 0), TRUE);
    // Sets a known text again, so that the read-only half doesn't depend on how much the undo took
    // back.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"hello"));

    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    SendMessageW(edit, WM_CHAR, 1, 0);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 5})) << "Ctrl+A selects in a read-only edit";
    // A different text on the clipboard reveals a refused cut that copies all the same. The count
    // restarts because the writable half has already raised EN_CHANGE.
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    changes = 0;
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"WM_CUT", WM_CUT, 0},   {"WM_CLEAR", WM_CLEAR, 0}, {"WM_PASTE", WM_PASTE, 0}, {"WM_UNDO", WM_UNDO, 0},
        {"Ctrl+X", WM_CHAR, 24}, {"Ctrl+V", WM_CHAR, 22},   {"Ctrl+Z", WM_CHAR, 26},   {"a letter", WM_CHAR, u'x'},
    };
    // Ctrl+A has left the whole text selected, so a cut, a clear or a letter that got through
    // would visibly change it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessageW(edit, c.message, c.wParam, 0), 0);
        EXPECT_EQ(Text(edit), u"hello");
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clipboard(), u"other");
    // Copies the selection made by Ctrl+A, which the refused commands must therefore have left
    // alone.
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard(), u"hello") << "a read-only edit still copies";
    DestroyWindow(edit);
}

TEST_F(Edit, AMultiLineEditsScrollBarShowsAndMovesItsLines)
{
    const HWND edit = make(u"edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, u"one\r\ntwo");
    ASSERT_NE(edit, nullptr);
    // The first member is the structure's own size, which GetScrollInfo expects to be filled in;
    // SIF_ALL asks for range, page and position together.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    // Both ends of the range count, hence the + 1. The bar has nothing to scroll when that number
    // is no larger than the page.
    EXPECT_LE(info.nMax - info.nMin + 1, int(info.nPage)) << "two lines fit: nothing to scroll";

    std::u16string many;
    // The last break opens one more, empty line, so the edit holds 41 lines, far more than its 80
    // pixels of height can show.
    for (int i = 0; i < 40; ++i)
        many += u"line\r\n";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(many.c_str()));
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    EXPECT_GT(info.nMax - info.nMin + 1, int(info.nPage));
    EXPECT_EQ(info.nPos, 0);

    SendMessageW(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    // The target position rides in the high word, next to the scroll code in the low word.
    SendMessageW(edit, WM_VSCROLL, MAKELONG(SB_THUMBPOSITION, 10), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    EXPECT_EQ(info.nPos, 10) << "the bar follows the lines";
    // The line count is relative and signed: 10 - 4 = 6.
    SendMessageW(edit, EM_LINESCROLL, 0, -4);
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    EXPECT_EQ(info.nPos, 6);
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    DestroyWindow(edit);

    // Without ES_AUTOHSCROLL lines break at the window's own width, however small.
    const HWND wrapped = make(u"edit", ES_MULTILINE, u"a line much wider than the window", RECT{0, 0, 60, 90});
    // The text has no line break of its own, so each line beyond the first comes from wrapping at
    // 60 pixels.
    EXPECT_GT(SendMessageW(wrapped, EM_GETLINECOUNT, 0, 0), 2);
    DestroyWindow(wrapped);
}

TEST_F(Edit, TheParentColoursTheFieldAndASubclassPaintsItsOwnPixels)
{
    // Set before the edit is created, so that its first painting already gets the brush from the
    // parent.
    fieldBrush = CreateSolidBrush(RGB(200, 0, 0));
    const HWND edit = make(u"edit", 0, u"");
    ASSERT_NE(edit, nullptr);
    UpdateWindow(edit);
    auto pixels = CopyWindowClientPixels(edit);
    ASSERT_TRUE(pixels);
    // Row 40, column 150 lies inside the 200 by 80 field, and with no text there only the
    // background can show. Pixels hold red in the high byte, unlike a COLORREF: RGB(200, 0, 0)
    // reads back as 0xC80000.
    EXPECT_EQ(pixels->pixels[size_t(40) * size_t(pixels->width) + 150] & 0xFFFFFF, 0xC80000u);
    // The unary plus turns the captureless lambda into a plain function pointer, which the cast to
    // LONG_PTR needs.
    s_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        edit, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message != WM_PAINT)
                return CallWindowProcW(s_previous, hwnd, message, wParam, lParam);
            // BeginPaint and EndPaint must frame the drawing even though the edit's own painting
            // is skipped: they mark the area as painted, and without them WM_PAINT would keep
            // coming.
            PAINTSTRUCT paint{};
            const HDC hdc = BeginPaint(hwnd, &paint);
            const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
            FillRect(hdc, &paint.rcPaint, green);
            DeleteObject(green);
            EndPaint(hwnd, &paint);
            return 0;
        })));
    // Null rectangle and region mean the whole client area, and RDW_UPDATENOW paints before the
    // call returns, so the copy below already has the green.
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pixels = CopyWindowClientPixels(edit);
    EXPECT_EQ(pixels->pixels[size_t(40) * size_t(pixels->width) + 150] & 0xFFFFFF, 0x00FF00u);
    // The edit goes before the brush the parent lends it, and the null keeps the parent from
    // handing out a deleted brush.
    DestroyWindow(edit);
    DeleteObject(fieldBrush);
    fieldBrush = nullptr;
}

// What the window system shows of a window: the offscreen platform's copy of what its widget last painted.
QImage Shown(HWND hwnd)
{
    QWidget* widget = WidgetOfWindow(hwnd);
    // Grabs the whole top-level window, so a child's pixels lie at its offset within that window.
    return widget->screen()->grabWindow(widget->window()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(Edit, WhatTheEditPaintsLaterReachesTheScreen)
{
    for (const char16_t* class_name : {u"edit", u"RichEdit20W"}) {
        SCOPED_TRACE(testing::Message() << (class_name[0] == u'e' ? "edit" : "rich edit"));
        const HWND edit = make(class_name, 0, u"");
        ASSERT_NE(edit, nullptr);
        UpdateWindow(edit);
        testkit::Pump();
        // Text written after the first paint only shows when the edit's own painting says what it changed.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"WWWWWWWW"));
        UpdateWindow(edit);
        testkit::Pump();
        const auto drawn = CopyWindowClientPixels(edit);
        ASSERT_TRUE(drawn);
        const QImage shown = Shown(m_parent->hwnd());
        // Both origins are in screen coordinates; their difference is the edit's offset in the
        // grabbed image. With the edit at (10, 10) in a borderless parent, its pixel (0, 0) is
        // compared with the image's (10, 10).
        POINT origin{0, 0};
        ClientToScreen(edit, &origin);
        RECT parent{};
        GetWindowRect(m_parent->hwnd(), &parent);
        // The two counts belong together: a surface and a screen that were both blank would differ
        // nowhere, so inked proves that there was text to compare.
        int inked = 0;
        int differing = 0;
        for (int y = 0; y < drawn->height; ++y) {
            for (int x = 0; x < drawn->width; ++x) {
                const uint32_t pixel = drawn->pixels[size_t(y) * size_t(drawn->width) + size_t(x)] & 0xFFFFFF;
                inked += pixel != 0xFFFFFF;
                differing += (shown.pixel(origin.x - parent.left + x, origin.y - parent.top + y) & 0xFFFFFF) != pixel;
            }
        }
        EXPECT_GT(inked, 20) << "the text is on the surface";
        EXPECT_EQ(differing, 0) << "and on the screen";
        DestroyWindow(edit);
    }
}

TEST_F(Edit, RichEditSelectionEvents)
{
    const HWND edit = make(u"RichEdit20W", ES_MULTILINE, u"one\rtwo");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Text(edit), u"one\rtwo") << "the rich edit's line break";
    // A rich edit sends only the notifications its mask names, so the mask is set before the
    // selection changes.
    SendMessageW(edit, EM_SETEVENTMASK, 0, ENM_SELCHANGE | ENM_CHANGE);
    // The break is one character here, so "two" starts at 4 and ends before 7; with \r\n it would
    // start at 5.
    CHARRANGE range{4, 7};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARRANGE read{};
    SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.cpMin, 4);
    EXPECT_EQ(read.cpMax, 7);
    // The character position goes in lParam, where EM_LINEFROMCHAR has it in wParam. Position 5 is
    // the "w" of the second line.
    EXPECT_EQ(SendMessageW(edit, EM_EXLINEFROMCHAR, 0, 5), 1);
    // back() on an empty vector is undefined, hence the fatal check. The last event is read
    // because more than one may have come.
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back().cpMin, 4);
    EXPECT_EQ(selections.back().cpMax, 7);
    SendMessageW(edit, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 128));
    UpdateWindow(edit);
    const auto pixels = CopyWindowClientPixels(edit);
    // Row 60, column 150 is away from the two short lines, so only the background is there. The
    // blue 128 of the COLORREF is the low byte of the pixel.
    EXPECT_EQ(pixels->pixels[size_t(60) * size_t(pixels->width) + 150] & 0xFFFFFF, 0x000080u);
    DestroyWindow(edit);
}

} // namespace
