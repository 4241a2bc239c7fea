/*
 * Carries the Win32 file, colour and folder dialogs, popup menus, shell opening and beeps to a
 * replaceable desktop backend. A call that needs the backend takes a shared copy of it, turns the
 * Win32 request into the backend's terms and writes the answer back in the layout Win32 callers
 * expect. Without a backend the dialogs answer as if cancelled and ShellExecuteW reports failure.
 * The last dialog error and the folder selected by a picker callback are kept per thread.
 */
#include <platform/win32/Desktop.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Guards the pointer alone. Backend calls run after it is released, so an open dialog does not
// hold up other threads that need the backend.
std::mutex s_lock;
std::shared_ptr<DesktopBackend> s_backend;
thread_local DWORD t_dialogError = 0;

// "Description\0*.a;*.b\0...\0\0" as pairs.
std::vector<std::pair<std::u16string, std::u16string>> ParseFilter(LPCWSTR filter)
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    // Each string is stepped over together with its zero, and an empty one ends the list. A
    // description followed by no patterns is dropped, and a null filter gives no pairs.
    for (LPCWSTR at = filter; at && *at;) {
        std::u16string description = at;
        at += description.size() + 1;
        if (!*at)
            break;
        std::u16string patterns = at;
        at += patterns.size() + 1;
        pairs.emplace_back(std::move(description), std::move(patterns));
    }
    return pairs;
}

BOOL FileDialog(OPENFILENAMEW* request, bool save)
{
    // Cleared first, so a cancelled dialog leaves 0 and callers can tell it from
    // FNERR_BUFFERTOOSMALL.
    t_dialogError = 0;
    if (!request || !request->lpstrFile || request->nMaxFile == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<DesktopBackend> backend = GetDesktopBackend();
    if (!backend)
        return FALSE;
    FileDialogRequest ask;
    ask.save = save;
    ask.owner = request->hwndOwner;
    ask.title = request->lpstrTitle ? request->lpstrTitle : u"";
    ask.folder = request->lpstrInitialDir ? request->lpstrInitialDir : u"";
    ask.fileName = request->lpstrFile;
    ask.defaultExtension = request->lpstrDefExt ? request->lpstrDefExt : u"";
    ask.filters = ParseFilter(request->lpstrFilter);
    // Win32 counts filters from 1 and the backend from 0: 3 becomes 2, while 0 (no choice) and 1
    // both become 0. The answer is shifted back by one below.
    ask.filterIndex = request->nFilterIndex > 0 ? static_cast<int>(request->nFilterIndex) - 1 : 0;
    ask.multiSelect = !save && (request->Flags & OFN_ALLOWMULTISELECT);
    ask.overwritePrompt = save && (request->Flags & OFN_OVERWRITEPROMPT);
    ask.fileMustExist = (request->Flags & OFN_FILEMUSTEXIST) != 0;
    FileDialogAnswer answer = backend->chooseFile(ask);
    if (answer.paths.empty())
        return FALSE;
    // Done before the result is measured, so the added extension counts towards the buffer size
    // and the offsets. With "txt" as the default, "notes" becomes "notes.txt" and "notes.md" stays
    // as it is.
    for (std::u16string& chosen : answer.paths) {
        if (!ask.defaultExtension.empty() && path::Extension(chosen).empty())
            chosen += u"." + ask.defaultExtension;
    }
    std::u16string result;
    if (answer.paths.size() == 1) {
        result = answer.paths.front();
        result.push_back(0);
    } else {
        // Several files are returned as the folder, then each bare name, each ended by a zero,
        // with one more zero closing the list. The folder is taken from the first path, so the
        // backend must return files from a single folder.
        result = path::Folder(answer.paths.front());
        result.push_back(0);
        for (const std::u16string& chosen : answer.paths) {
            result += path::FileName(chosen);
            result.push_back(0);
        }
    }
    result.push_back(0);
    // The size includes the closing zeros: a single path of 10 units needs 12. When it does not
    // fit, the caller's buffer is left untouched.
    if (result.size() > request->nMaxFile) {
        t_dialogError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::copy(result.begin(), result.end(), request->lpstrFile);
    const std::u16string& first = answer.paths.front();
    // Where the first name starts in the returned buffer. A 20-unit path ending in "notes.txt"
    // gives 20 - 9 = 11; with several files the name follows the folder and its zero.
    const size_t name_at =
        answer.paths.size() == 1 ? first.size() - path::FileName(first).size() : path::Folder(first).size() + 1;
    request->nFileOffset = static_cast<WORD>(name_at);
    const std::u16string extension = path::ExtensionWithoutDot(first);
    // Points behind the dot: the same 20-unit path gives 20 - 3 = 17. 0 stands for no extension.
    request->nFileExtension = static_cast<WORD>(extension.empty() ? 0 : first.size() - extension.size());
    request->nFilterIndex = static_cast<DWORD>(answer.filterIndex + 1);
    if (request->lpstrFileTitle && request->nMaxFileTitle) {
        const std::u16string title = path::FileName(first);
        // Keeps one unit for the zero, so a title buffer of 5 receives at most 4 units of the
        // name.
        const size_t copied = std::min<size_t>(title.size(), request->nMaxFileTitle - 1);
        std::copy_n(title.data(), copied, request->lpstrFileTitle);
        request->lpstrFileTitle[copied] = 0;
    }
    return TRUE;
}

} // namespace

std::shared_ptr<DesktopBackend> SetDesktopBackend(std::shared_ptr<DesktopBackend> backend)
{
    std::lock_guard guard(s_lock);
    // The former backend goes back to the caller, who can reinstall it later; if it is dropped
    // instead, its destructor runs after the lock is released.
    return std::exchange(s_backend, std::move(backend));
}

std::shared_ptr<DesktopBackend> GetDesktopBackend()
{
    std::lock_guard guard(s_lock);
    // The copy keeps the backend alive for the length of a call even if another thread replaces it
    // meanwhile.
    return s_backend;
}

int ChoosePopupMenuItem(HWND owner, const std::vector<PopupMenuItem>& items, POINT screen, UINT align)
{
    const std::shared_ptr<DesktopBackend> backend = GetDesktopBackend();
    return backend ? backend->choosePopupMenuItem(owner, items, screen, align) : 0;
}

BOOL GetOpenFileNameW(OPENFILENAMEW* request)
{
    return FileDialog(request, false);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* request)
{
    return FileDialog(request, true);
}

DWORD CommDlgExtendedError()
{
    return t_dialogError;
}

BOOL ChooseColorW(CHOOSECOLORW* request)
{
    t_dialogError = 0;
    if (!request) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<DesktopBackend> backend = GetDesktopBackend();
    if (!backend)
        return FALSE;
    // The backend gets 16 entries to read and change even when the caller passes no list. A list
    // that is passed must hold 16.
    COLORREF custom[16] = {};
    if (request->lpCustColors)
        std::copy_n(request->lpCustColors, 16, custom);
    // Without CC_RGBINIT the caller need not have set rgbResult, so it is not read and the dialog
    // starts from 0.
    const COLORREF initial = (request->Flags & CC_RGBINIT) ? request->rgbResult : 0;
    const std::optional<COLORREF> chosen =
        backend->chooseColor(request->hwndOwner, initial, custom, (request->Flags & CC_FULLOPEN) != 0);
    // Copied back before the check for cancellation, so custom colours edited in a cancelled
    // dialog are kept.
    if (request->lpCustColors)
        std::copy_n(custom, 16, request->lpCustColors);
    if (!chosen)
        return FALSE;
    // Keeps the three colour bytes and drops the top one: 0xFF102030 becomes 0x102030.
    request->rgbResult = *chosen & 0xFFFFFF;
    return TRUE;
}

namespace {

// What the picker's callback selected through the window it was given.
thread_local std::u16string t_pickerSelection;

LRESULT CALLBACK PickerSelectionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a selection by path is kept: wParam FALSE would carry an item list, which our callers never pass.
    if (message == BFFM_SETSELECTIONW) {
        // The text is copied, because the callback's string need not outlive the message.
        if (wParam && lParam)
            t_pickerSelection = reinterpret_cast<const char16_t*>(lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The folder the request's callback selects when told the picker stands; empty without a callback or selection.
std::u16string StartFolderOf(const BROWSEINFOW& request)
{
    if (!request.lpfn)
        return {};
    // Registered once for the process; a failed registration is remembered too, and later calls
    // then return an empty folder.
    static const ATOM registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = PickerSelectionProc;
        window_class.lpszClassName = u"TovariFolderPickerSelection";
        return RegisterClassExW(&window_class);
    }();
    if (!registered)
        return {};
    // A message-only window that is never shown. It exists so that the callback has a handle to
    // send BFFM_SETSELECTIONW to.
    const HWND picker =
        CreateWindowExW(0, u"TovariFolderPickerSelection", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!picker)
        return {};
    t_pickerSelection.clear();
    // The callback must send its selection, not post it, because the window is destroyed as soon
    // as it returns.
    request.lpfn(picker, BFFM_INITIALIZED, 0, request.lParam);
    DestroyWindow(picker);
    return std::exchange(t_pickerSelection, {});
}

} // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* request)
{
    if (!request) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::shared_ptr<DesktopBackend> backend = GetDesktopBackend();
    if (!backend)
        return nullptr;
    // StartFolderOf runs while the arguments are built, so the callback hears BFFM_INITIALIZED
    // before the backend shows its picker.
    const std::optional<std::u16string> folder = backend->chooseFolder(
        request->hwndOwner, request->lpszTitle ? request->lpszTitle : u"", StartFolderOf(*request));
    if (!folder)
        return nullptr;
    if (request->pszDisplayName) {
        // The trailing separator goes first, so that a folder written with one still yields its
        // last part as the name.
        const std::u16string name = path::FileName(path::WithoutTrailingSeparator(*folder));
        const size_t copied = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::copy_n(name.data(), copied, request->pszDisplayName);
        request->pszDisplayName[copied] = 0;
    }
    // Our item list is the path itself, freed by CoTaskMemFree (the C library's free).
    auto* list = static_cast<char16_t*>(std::malloc((folder->size() + 1) * sizeof(char16_t)));
    if (!list)
        return nullptr;
    std::copy(folder->begin(), folder->end(), list);
    list[folder->size()] = 0;
    return reinterpret_cast<PIDLIST_ABSOLUTE>(list);
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path)
{
    if (!list || !path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Reads the list as zero-terminated text, so it accepts only lists made by SHBrowseForFolderW.
    const std::u16string folder = reinterpret_cast<const char16_t*>(list);
    // The path and its zero must fit in MAX_PATH units, which is also the room the caller's buffer
    // must have.
    if (folder.size() >= MAX_PATH)
        return FALSE;
    std::copy(folder.begin(), folder.end(), path);
    path[folder.size()] = 0;
    return TRUE;
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, int)
{
    const auto failure = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(SE_ERR_NOASSOC));
    // Verbs compare without case: callers write "open" and "Open".
    if (!file || (verb && lstrcmpiW(verb, u"open") != 0)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return failure;
    }
    const std::shared_ptr<DesktopBackend> backend = GetDesktopBackend();
    if (!backend || !backend->open(file)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return failure;
    }
    // Values above 32 mean success, which is what ShellExecuteExW tests for.
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42));
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* request)
{
    if (!request || request->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    request->hInstApp = ShellExecuteW(request->hwnd, request->lpVerb, request->lpFile, request->lpParameters,
                                      request->lpDirectory, request->nShow);
    return reinterpret_cast<uintptr_t>(request->hInstApp) > 32 ? TRUE : FALSE;
}

BOOL MessageBeep(UINT type)
{
    if (const std::shared_ptr<DesktopBackend> backend = GetDesktopBackend())
        backend->beep(type);
    // Reports success even when there is no backend to make the sound.
    return TRUE;
}
