// The clipboard: CF_TEXT and CF_UNICODETEXT over the desktop's clipboard (Qt's, through the bridge) or, in a
// process without one, over a store of its own. Data handed to SetClipboardData becomes the clipboard's; data
// from GetClipboardData stays the clipboard's and lives until the clipboard closes or is emptied. One opener at
// a time; the GUI thread in practice.
#pragma once

#include <platform/win32/Memory.h>

#include <functional>
#include <optional>
#include <string>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;

extern "C" {
// FALSE with ERROR_ACCESS_DENIED while another window has it open.
TOVARI_EXPORT BOOL OpenClipboard(HWND owner);
TOVARI_EXPORT BOOL CloseClipboard();
TOVARI_EXPORT BOOL EmptyClipboard();
TOVARI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
TOVARI_EXPORT HANDLE GetClipboardData(UINT format);
TOVARI_EXPORT HANDLE SetClipboardData(UINT format, HANDLE data);
}

// Where the text lives: the Qt bridge installs the desktop's clipboard. Empty functions restore the store.
struct ClipboardSource {
    std::function<std::optional<std::u16string>()> text;
    std::function<void(const std::u16string&)> setText;
};
TOVARI_EXPORT void SetClipboardSource(ClipboardSource source);
