// Compiled help, in the Qt bridge's library: a help file's topic is shown as an HTML page in a small text
// browser window of the process.
//
// There are no compiled help files here. The pages of "<folder>/<name>.chm" are the HTML files of the folder
// "help" beside it, so "<folder>/Tovari.chm::/intro.html" shows "<folder>/help/intro.html" (its name resolved
// without regard to case under the program folder). GUI thread only.
#pragma once

#include <platform/win32/Types.h>

#include <functional>
#include <string>

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;

extern "C" {
// HH_DISPLAY_TOPIC of "<help file>::<topic>" (a "#anchor" after the topic is kept): shows the page in the help
// window, made on the first call and reused (shown, raised and activated) after, owned by `caller`'s widget
// when it has one. Returns the help window, or NULL with the last error: ERROR_INVALID_PARAMETER for another
// command, no file or no topic; ERROR_FILE_NOT_FOUND for a page that does not exist or lies outside the help
// folder; ERROR_NOT_SUPPORTED when this is not the thread of a QApplication. `data` is not used.
TOVARI_EXPORT HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
TOVARI_EXPORT HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
}

// The test seam: while set, a call that found its page hands the caller and the page's path (with its anchor)
// to `hook` instead of showing a window, and answers what the hook answers. Returns the hook it replaces; an
// empty hook shows windows again.
using HtmlHelpHook = std::function<HWND(HWND caller, const std::u16string& page)>;
TOVARI_EXPORT HtmlHelpHook SetHtmlHelpHookForTesting(HtmlHelpHook hook);
