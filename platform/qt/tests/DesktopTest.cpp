// The desktop services through the scripted backend, the clipboard over Qt's, and files dropped on a window.
#include <platform/com/DragDrop.h>
#include <platform/qt/QtBridge.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/testing/TestDropTarget.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Clipboard.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/DragDrop.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Checks the Win32 desktop calls: file, colour and folder dialogs, opening through the shell, the
// clipboard and dropped files. While a ScriptedDesktop lives, a test sets an answer, makes the
// call, then compares both the result and the request that was recorded. One test shows Qt's real
// dialogs and has a timer cancel them, the clipboard test exchanges text with Qt's clipboard, and
// the drop tests hand Qt events straight to a window's widget. SetUp makes sure there is a GUI
// application first, which Qt's widgets and clipboard need.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
};

// Makes a list of null-separated strings readable by writing each separator as a bar. The loop
// ends at two nulls in a row, so the buffer must hold such a pair: "a", null, "b", null, null
// gives "a|b".
std::u16string List(const WCHAR* buffer)
{
    std::u16string text;
    for (size_t i = 0; buffer[i] || buffer[i + 1]; ++i)
        text.push_back(buffer[i] ? buffer[i] : u'|');
    return text;
}

TEST_F(Desktop, FileDialogsTakeTheScriptedAnswers)
{
    testkit::ScriptedDesktop desktop;
    WCHAR file[260] = {};
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    // Labels and patterns alternate, each closed by a null; the literal's own terminator adds the
    // second null that ends the list.
    open.lpstrFilter = u"Pictures\0*.jpg;*.png\0All files\0*.*\0";
    // The Win32 index counts from 1 and the backend's from 0: this 2 is recorded as 1 in the
    // request, and the 0 in the answer comes back as 1.
    open.nFilterIndex = 2;
    open.lpstrFile = file;
    open.nMaxFile = 260;
    open.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
    desktop.answerFile({u"/photos/one.jpg", u"/photos/two.png"}, 0);
    ASSERT_TRUE(GetOpenFileNameW(&open));
    EXPECT_EQ(List(file), u"/photos|one.jpg|two.png") << "the folder, then each name";
    // The offset of the first file name: "/photos" has 7 characters and a null follows, so the
    // name starts at 8.
    EXPECT_EQ(open.nFileOffset, 8);
    EXPECT_EQ(open.nFilterIndex, 1u);
    ASSERT_EQ(desktop.fileRequests().size(), 1u);
    const FileDialogRequest& asked = desktop.fileRequests()[0];
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].second, u"*.jpg;*.png");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_TRUE(asked.multiSelect);

    OPENFILENAMEW save{};
    save.lStructSize = sizeof save;
    save.lpstrFile = file;
    save.nMaxFile = 260;
    save.lpstrDefExt = u"xml";
    save.Flags = OFN_OVERWRITEPROMPT;
    // The buffer is also the name a dialog starts with, and it still holds the earlier selection.
    file[0] = 0;
    desktop.answerFile({u"/projects/show"});
    ASSERT_TRUE(GetSaveFileNameW(&save));
    EXPECT_EQ(std::u16string(file), u"/projects/show.xml") << "the default extension";
    EXPECT_TRUE(desktop.fileRequests().back().overwritePrompt);
    // An answer without paths is a cancelled dialog. It fails like an error does, and only the
    // extended error of 0 tells the two apart.
    desktop.answerFile({});
    EXPECT_FALSE(GetSaveFileNameW(&save));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled";
    // Five characters cannot hold the path answered next, so the call must fail with an error
    // code, unlike a cancel.
    save.nMaxFile = 5;
    desktop.answerFile({u"/projects/long name.xml"});
    EXPECT_FALSE(GetSaveFileNameW(&save));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(Desktop, ColourFolderShellAndBeep)
{
    testkit::ScriptedDesktop desktop;
    COLORREF custom[16] = {};
    custom[3] = RGB(1, 2, 3);
    CHOOSECOLORW color{};
    color.lStructSize = sizeof color;
    color.rgbResult = RGB(10, 20, 30);
    color.lpCustColors = custom;
    color.Flags = CC_RGBINIT | CC_FULLOPEN;
    // A full set of 16 that differs from the caller's array. Entry 15 there starts as 0, so
    // finding the new colour in it shows that the set was written back.
    std::vector<COLORREF> changed(16, RGB(9, 9, 9));
    desktop.answerColor(RGB(200, 100, 50), changed);
    ASSERT_TRUE(ChooseColorW(&color));
    EXPECT_EQ(color.rgbResult, RGB(200, 100, 50));
    // CC_RGBINIT makes the colour in rgbResult the one the dialog starts with, so it has to reach
    // the backend.
    EXPECT_EQ(desktop.colorRequests().back(), RGB(10, 20, 30));
    EXPECT_EQ(custom[15], RGB(9, 9, 9)) << "the custom colours come back";
    desktop.answerColor(std::nullopt);
    EXPECT_FALSE(ChooseColorW(&color));

    WCHAR name[260] = {};
    BROWSEINFOW browse{};
    browse.pszDisplayName = name;
    browse.lpszTitle = u"Choose a folder";
    desktop.answerFolder(u"/home/user/Pictures");
    const PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&browse);
    ASSERT_NE(list, nullptr);
    WCHAR folder[260] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(list, folder));
    EXPECT_EQ(std::u16string(folder), u"/home/user/Pictures");
    EXPECT_EQ(std::u16string(name), u"Pictures");
    // The returned list belongs to the caller, which has to free it; the path was copied out
    // before.
    std::free(list);
    desktop.answerFolder(std::nullopt);
    EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);

    desktop.answerOpen(true);
    // ShellExecuteW tells success by a value above 32; smaller values are error codes.
    EXPECT_GT(
        reinterpret_cast<uintptr_t>(ShellExecuteW(nullptr, u"open", u"https://example.org/", nullptr, nullptr, 1)),
        32u);
    desktop.answerOpen(false);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.lpFile = u"/tmp/missing.xyz";
    EXPECT_FALSE(ShellExecuteExW(&execute));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(execute.hInstApp), uintptr_t(SE_ERR_NOASSOC));
    // A failed attempt is listed too, since the backend was asked before it refused.
    EXPECT_EQ(desktop.opened(), (std::vector<std::u16string>{u"https://example.org/", u"/tmp/missing.xyz"}));
    desktop.answerOpen(true);
    execute.lpVerb = u"Open";
    EXPECT_TRUE(ShellExecuteExW(&execute)) << "the verb compares without case";
    execute.lpVerb = u"print";
    EXPECT_FALSE(ShellExecuteExW(&execute));
    // "Open" added the third entry. "print" failed although the backend would have answered true,
    // so the verb was turned down before the backend was asked.
    EXPECT_EQ(desktop.opened().size(), 3u) << "only open opens";
    MessageBeep(0);
    EXPECT_EQ(desktop.beeps(), 1);
    desktop.answerMenu(7);
    EXPECT_EQ(ChoosePopupMenuItem(nullptr, {{7, u"Seven"}}, POINT{0, 0}), 7);
}

// A caller opens the folder picker at a folder of its choice through the picker's callback, as it must on the
// desktop: the backend is asked to start there.
TEST_F(Desktop, TheFolderPickerStartsWhereItsCallbackSelects)
{
    testkit::ScriptedDesktop desktop;
    BROWSEINFOW browse{};
    browse.lpszTitle = u"Choose a folder";
    // The first call has no callback, so it records an empty start folder, to compare with the
    // second call. Both are answered with a cancel, as only the start matters here.
    desktop.answerFolder(std::nullopt);
    EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);

    const std::u16string shows = u"/home/user/Shows";
    browse.lParam = reinterpret_cast<LPARAM>(&shows);
    // A callback given as a plain function pointer cannot capture, so the folder travels through
    // lParam and arrives as the last argument. TRUE in the selection message says that a path is
    // passed and not an item list.
    browse.lpfn = [](HWND picker, UINT message, LPARAM, LPARAM data) {
        if (message == BFFM_INITIALIZED)
            SendMessageW(picker, BFFM_SETSELECTIONW, TRUE,
                         reinterpret_cast<LPARAM>(reinterpret_cast<const std::u16string*>(data)->c_str()));
        return 0;
    };
    desktop.answerFolder(std::nullopt);
    EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);
    EXPECT_EQ(desktop.folderStarts(), (std::vector<std::u16string>{u"", shows}));
}

// Qt's own dialogs as the desktop backend shows them: what the first modal dialog showed, then it is cancelled.
struct ShownDialog {
    QStringList filters;
    QString folder;
};

// `show` blocks in the dialog's own event loop, so the timer is started before it and fires inside
// that loop. The dialog's state is copied before reject(), which ends the loop and lets `show`
// return. The dialog must be a QFileDialog, as the timer dismisses no other kind.
template<typename Show>
ShownDialog ShowAndCancel(Show show)
{
    ShownDialog shown;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A tick can come before the dialog is up; the timer repeats, so the next one looks again.
        if (!dialog)
            return;
        shown.filters = dialog->nameFilters();
        shown.folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    timer.start(10);
    show();
    return shown;
}

TEST_F(Desktop, QtDialogsShowFiltersAsWrittenAndOpenWhereAsked)
{
    const std::shared_ptr<DesktopBackend> qt = GetDesktopBackend();
    ASSERT_NE(qt, nullptr);
    FileDialogRequest request;
    // The first label already names its pattern and must be shown unchanged. The second does not,
    // so its pattern is added in Qt's form, with a space in place of the semicolon.
    request.filters = {{u"Tovari file (*.pss)", u"*.pss"}, {u"Pictures", u"*.jpg;*.png"}};
    const ShownDialog file = ShowAndCancel([&] { EXPECT_TRUE(qt->chooseFile(request).paths.empty()); });
    EXPECT_EQ(file.filters.join(QStringLiteral("|")).toStdString(), "Tovari file (*.pss)|Pictures (*.jpg *.png)");

    const TempFolder start;
    const ShownDialog folder =
        ShowAndCancel([&] { EXPECT_FALSE(qt->chooseFolder(nullptr, u"Choose", ToUtf16(start.root()))); });
    // Both paths go through QDir, so a difference in spelling alone does not fail the test.
    EXPECT_EQ(folder.folder.toStdString(), QDir(QString::fromStdString(start.root())).absolutePath().toStdString());
}

TEST_F(Desktop, ClipboardTextRoundTrip)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const std::u16string text = u"héllo, 漢字";
    // Room for the closing null at two bytes a character: the text has 9 UTF-16 units, so 20
    // bytes.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
    GlobalUnlock(block);
    // Once this succeeds the block belongs to the clipboard, so the test does not free it.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("héllo, 漢字")) << "on the desktop's clipboard";
    // Only the wide text was set; the narrow format must be offered as a conversion of it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Replaces the text through Qt, as another program would, so the reads below must not return
    // the block set earlier.
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), u"from elsewhere");
    const HANDLE narrow = GetClipboardData(CF_TEXT);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "from elsewhere");
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalLock(wide), nullptr) << "the clipboard's data ends with it";
    EXPECT_FALSE(CloseClipboard()) << "not open";
}

TEST_F(Desktop, DroppedFilesArriveAsWmDropFiles)
{
    std::vector<std::u16string> received;
    POINT where{};
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 100, 80};
    options.className = u"Drop Target";
    // The handler writes to `received` and `where`, which are declared before the window and so
    // outlive it.
    ScriptedWindow window(options, [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_DROPFILES)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            WCHAR file[260] = {};
            DragQueryFileW(drop, i, file, 260);
            received.emplace_back(file);
        }
        DragQueryPoint(drop, &where);
        // Frees the drop, which the receiver of the message owns, so the names and the point are
        // read before it.
        DragFinish(drop);
        return 0;
    });
    DragAcceptFiles(window.hwnd(), TRUE);
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/one.jpg")), QUrl::fromLocalFile(QStringLiteral("/tmp/two é.png"))});
    // The drop as the widget's drag-and-drop handling gets it from the desktop (no drag manager offscreen).
    QDropEvent drop(QPointF(30, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // event() is protected in QWidget but public in QObject, so the call goes through the base
    // class and still reaches the widget's override.
    static_cast<QObject*>(widget)->event(&drop);
    // Lets queued messages run before the results are read.
    testkit::Pump();
    EXPECT_EQ(received, (std::vector<std::u16string>{u"/tmp/one.jpg", u"/tmp/two é.png"}));
    EXPECT_EQ(where.x, 30);
    EXPECT_EQ(where.y, 20);
}

} // namespace

namespace {

// A drop target that reads the files of what is dropped on it.
class FileTarget final : public TestDropTarget {
public:
    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Only asks whether a file list could be had; the data itself is fetched in Drop.
        entered = data->QueryGetData(&format) == S_OK;
        *effect = entered ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->GetData(&format, &medium) == S_OK) {
            // The memory block is used as a drop handle, so the same queries read it as for
            // WM_DROPFILES.
            const auto drop = static_cast<HDROP>(medium.hGlobal);
            for (UINT i = 0; i < DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0); ++i) {
                WCHAR file[260] = {};
                DragQueryFileW(drop, i, file, 260);
                files.emplace_back(file);
            }
            // The medium is released as a whole, after the names have been copied out of it.
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }

    bool entered = false;
    std::vector<std::u16string> files;
};

TEST_F(Desktop, ARegisteredDropTargetGetsTheFilesAsCfHdrop)
{
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    options.rect = RECT{0, 0, 100, 80};
    options.className = u"Ole Drop Target";
    ScriptedWindow window(options);
    // Declared after the window and so destroyed before it. The window holds a pointer to it from
    // the registration on, which is why it must be revoked before the test ends.
    FileTarget target;
    ASSERT_EQ(RegisterDragDrop(window.hwnd(), &target), S_OK);
    // The refused second registration must not add a reference either, so the count stays at 2:
    // the object's own and the window's.
    EXPECT_EQ(RegisterDragDrop(window.hwnd(), &target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(target.references, 2u) << "the window keeps a reference";
    QWidget* widget = WidgetOfWindow(window.hwnd());
    ASSERT_NE(widget, nullptr);
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.wav"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(widget)->event(&enter);
    EXPECT_TRUE(target.entered);
    // The target answered DragEnter with a copy effect, which has to come back to Qt as an
    // accepted event.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(widget)->event(&drop);
    EXPECT_EQ(target.files, (std::vector<std::u16string>{u"/tmp/a.mp3", u"/tmp/b.wav"}));
    EXPECT_EQ(RevokeDragDrop(window.hwnd()), S_OK);
    // Revoking gives back the window's reference, and a second revoke then finds nothing
    // registered.
    EXPECT_EQ(target.references, 1u);
    EXPECT_EQ(RevokeDragDrop(window.hwnd()), DRAGDROP_E_NOTREGISTERED);
}

} // namespace
