// The hidden window's handle and the job messages sent to it.
#include <engine/base/MainWindow.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Format.h>

#include <cstdarg>

HWND g_hwndMain = nullptr;

namespace {

constexpr size_t kJobMessageUnits = 255;

} // namespace

void SendJobMessage(const WCHAR* format, ...)
{
    // Zeroed and one unit longer than the limit, so a message that fills all 255 units still ends
    // in a zero.
    WCHAR message[kJobMessageUnits + 1] = {};
    va_list args;
    va_start(args, format);
    _vsnwprintf(message, kJobMessageUnits, format, args);
    va_end(args);
    char text[kJobMessageUnits + 1] = {};
    _snprintf(text, kJobMessageUnits, "%ls", message);
    PRINTF("%s", text);
    // The stack buffer may be passed by pointer because SendMessageW returns only after the window
    // has handled it.
    SendMessageW(g_hwndMain, CM_JOB_MESSAGE, reinterpret_cast<WPARAM>(text), 1);
}
