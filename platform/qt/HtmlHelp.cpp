/*
 * Turns a help request into an HTML file on disk and shows it in a single reusable browser window.
 * HtmlHelpA converts to UTF-16 and forwards to HtmlHelpW, which resolves the page first, then
 * offers it to the test hook, and only then needs a QApplication and its thread. The window state
 * lives in one static HelpWindow with no lock, which that thread check protects; the hook has its
 * own mutex because it is reached before the check.
 */
#include <platform/qt/HtmlHelp.h>

#include <platform/qt/QtBridge.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>

#include <mutex>
#include <optional>

namespace {

constexpr char16_t kHelpWindowClass[] = u"HH Parent";
// The folder beside a help file that holds its pages.
constexpr char16_t kPageFolder[] = u"help";

std::mutex s_hookLock;
HtmlHelpHook s_hook;

// The help window: a handle of this layer backed by the text browser, which the user may close (and so delete)
// at any time; the handle stays for the next call.
struct HelpWindow {
    HWND hwnd = nullptr;
    QPointer<QTextBrowser> browser;
};

HelpWindow& Help()
{
    static HelpWindow help;
    return help;
}

// Clearing the handle makes the next ShowPage create a new one. deleteLater leaves the deletion to
// the event loop, so browser code still on the stack can finish.
LRESULT HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        if (Help().browser)
            Help().browser->deleteLater();
        Help().hwnd = nullptr;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The page of "<help file>::<topic>[#anchor]" and its anchor, or the error that refuses it.
struct Page {
    std::u16string file;
    std::u16string anchor;
};
// Splits at the first "::" and then at the first "#": "a/T.chm::/intro.html#top" gives the topic
// "intro.html" and the anchor "top", looked up as "a/help/intro.html".
std::optional<Page> ResolvePage(std::u16string_view request, DWORD* error)
{
    const size_t separator = request.find(u"::");
    std::u16string_view topic = separator == std::u16string_view::npos ? u"" : request.substr(separator + 2);
    std::u16string anchor;
    if (const size_t hash = topic.find(u'#'); hash != std::u16string_view::npos) {
        anchor = topic.substr(hash + 1);
        topic = topic.substr(0, hash);
    }
    while (!topic.empty() && (topic.front() == u'/' || topic.front() == u'\\'))
        topic.remove_prefix(1);
    // A request without "::" also ends here, since its topic stays empty.
    if (separator == 0 || topic.empty()) {
        *error = ERROR_INVALID_PARAMETER;
        return std::nullopt;
    }
    // The trailing separator matters to the prefix test below: without it "../help2/x.html" would
    // pass, because "a/help2/x.html" starts with "a/help".
    const std::u16string folder = path::WithTrailingSeparator(
        path::Canonical(path::Join(path::Folder(request.substr(0, separator)), kPageFolder)));
    const std::u16string page = path::Canonical(folder + std::u16string(topic));
    // A topic climbing out of the help folder names no page of it.
    if (page.compare(0, folder.size(), folder) != 0) {
        *error = ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    std::u16string resolved = path::ResolveCase(page);
    if (!PathFileExistsW(resolved.c_str()) || PathIsDirectoryW(resolved.c_str())) {
        *error = ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    return Page{std::move(resolved), std::move(anchor)};
}

// Browser and handle are checked separately because either can be gone while the other remains.
HWND ShowPage(HWND caller, const Page& page)
{
    HelpWindow& help = Help();
    if (!help.browser) {
        // The caller's widget becomes the parent, so its destruction also deletes the browser, and
        // QPointer then reads null. Qt::Window keeps a parented browser a separate top-level
        // window. A reused browser keeps its first parent, whoever calls later.
        auto* browser = new QTextBrowser(WidgetOfWindow(caller));
        browser->setWindowFlag(Qt::Window);
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setOpenExternalLinks(true);
        browser->resize(640, 480);
        help.browser = browser;
    }
    if (!help.hwnd) {
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = HelpWindowProc;
            window_class.lpszClassName = kHelpWindowClass;
            return RegisterClassExW(&window_class) != 0;
        }();
        (void)registered;
        help.hwnd = CreateWindowExW(0, kHelpWindowClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!help.hwnd)
            return nullptr;
    }
    // After the user closed the browser, the kept handle has to be bound to the new one.
    if (WidgetOfWindow(help.hwnd) != help.browser.data())
        AttachWidget(help.hwnd, help.browser.data());
    QUrl url = QUrl::fromLocalFile(QString::fromUtf16(page.file.data(), static_cast<qsizetype>(page.file.size())));
    // The anchor is set apart from the path because fromLocalFile would take a "#" as part of the
    // file name.
    if (!page.anchor.empty())
        url.setFragment(QString::fromUtf16(page.anchor.data(), static_cast<qsizetype>(page.anchor.size())));
    QTextBrowser& browser = *help.browser;
    browser.setSource(url);
    // Read after setSource, since the title comes from the loaded page.
    browser.setWindowTitle(browser.documentTitle().isEmpty() ? QStringLiteral("Help") : browser.documentTitle());
    browser.show();
    browser.raise();
    browser.activateWindow();
    return help.hwnd;
}

} // namespace

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR)
{
    if (command != HH_DISPLAY_TOPIC || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    const std::optional<Page> page = ResolvePage(file, &error);
    if (!page) {
        SetLastError(error);
        return nullptr;
    }
    HtmlHelpHook hook;
    {
        // The hook is copied so that it runs without the lock; a hook that calls
        // SetHtmlHelpHookForTesting would otherwise lock the same mutex twice.
        std::lock_guard guard(s_hookLock);
        hook = s_hook;
    }
    if (hook)
        return hook(caller, page->anchor.empty() ? page->file : page->file + u"#" + page->anchor);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return ShowPage(caller, *page);
}

HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data)
{
    if (!file)
        return HtmlHelpW(caller, nullptr, command, data);
    const std::u16string wide = ToUtf16(file);
    return HtmlHelpW(caller, wide.c_str(), command, data);
}

HtmlHelpHook SetHtmlHelpHookForTesting(HtmlHelpHook hook)
{
    std::lock_guard guard(s_hookLock);
    // The swap leaves the previous hook in the parameter, which is then returned.
    std::swap(s_hook, hook);
    return hook;
}
