// Message boxes.
//
// A box goes to the first of these that answers it:
// 1. the scripted answers: set by SetMessageBoxAnswers or, when that was never called, read once from
//    $TOVARI_MSGBOX_ANSWERS ("YES,NO,CANCEL": OK, CANCEL, ABORT, RETRY, IGNORE, YES, NO, any case);
//    an answer that is not a button of the box is reported on standard error and the default used instead;
// 2. the backend the Qt bridge installs: a Qt message box, modal, on the GUI thread of a QApplication;
// 3. the default: the box's default button (MB_DEFBUTTON1..3, the first button when there is no such
//    button), which is what pressing Enter would answer.
// Unless Qt showed it, the box's caption, text and answer go to standard error. Every box is recorded for
// TakeShownMessageBoxes. Any thread may show a box.
#pragma once

#include <platform/win32/Types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

extern "C" {
// Returns the ID* of the button chosen. Blocks until then; a Qt box runs a nested event loop, which keeps
// delivering window messages. NULL text or caption count as empty ("Error" is not substituted).
TOVARI_EXPORT int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// The same with UTF-8 text.
TOVARI_EXPORT int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
}

// The buttons of a box of `type`, left to right, as ID* values; and the one its MB_DEFBUTTONn names.
TOVARI_EXPORT std::vector<int> MessageBoxButtons(UINT type);
TOVARI_EXPORT int MessageBoxDefaultAnswer(UINT type);

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = MB_OK;
};

// Shows the box and returns the chosen ID*, or nullopt when it cannot show it on this thread.
using MessageBoxBackend = std::function<std::optional<int>(const MessageBoxRequest& request)>;
// Installed by the Qt bridge; an empty function removes it.
TOVARI_EXPORT void SetMessageBoxBackend(MessageBoxBackend backend);
// Whether a backend is installed. Signal-safe.
TOVARI_EXPORT bool HasMessageBoxBackend();

// Replaces the scripted answers with `script`, written as $TOVARI_MSGBOX_ANSWERS is. Unknown words are
// reported on standard error and skipped. An empty script leaves boxes to the backend and the defaults.
TOVARI_EXPORT void SetMessageBoxAnswers(std::string_view script);

struct ShownMessageBox {
    std::u16string caption;
    std::u16string text;
    UINT type = MB_OK;
    int answer = 0;
};
// The boxes shown since the last call, oldest first (at most the last 100).
TOVARI_EXPORT std::vector<ShownMessageBox> TakeShownMessageBoxes();
