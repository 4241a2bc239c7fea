#include <gui/app/startup/Startup.h>

#include <platform/base/Diagnostics.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Window.h>

namespace {

// The named object that marks a running copy, and the class of the window a second start hands over to (the
// main window's class, whose name is compared without case).
constexpr char16_t kInstanceMutexName[] = u"Tovari";
constexpr char16_t kMainWindowClass[] = u"TFrmMain";

} // namespace

LRESULT SendHandOver(HWND runningWindow, const std::string& path)
{
    COPYDATASTRUCT record{};
    record.dwData = reinterpret_cast<ULONG_PTR>(runningWindow);
    record.cbData = static_cast<DWORD>(path.size());
    record.lpData = const_cast<char*>(path.c_str());
    return SendMessageW(runningWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

bool ClaimSingleInstance(const ProgramArguments& arguments, HANDLE& mutex)
{
    mutex = CreateMutexW(nullptr, TRUE, kInstanceMutexName);
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return true;

    // Another copy runs. It may not have made its main window yet; then there is nothing to hand over to.
    HWND running = FindWindowW(kMainWindowClass, nullptr);
    if (running) {
        SetForegroundWindow(running);
        ShowWindow(running, SW_SHOW);
        // SW_SHOW leaves a minimised window minimised. The desktop never maximises the main window (it covers
        // the work area by its own placement), so the restore only brings it back from the task bar.
        ShowWindow(running, SW_RESTORE);
    }
    if (mutex)
        CloseHandle(mutex);
    mutex = nullptr;
    if (running) {
        if (const std::optional<std::string> path = HandOverPath(arguments))
            SendHandOver(running, *path);
        else if (!arguments.empty() && !arguments[0].empty())
            // The running copy is not handed a path it could not open. This start has no window of its own to
            // say so in, so it says so where it was started.
            Diagnose(DiagnosticLevel::Error, "Tovari",
                     "No project file \"%s\" was found; the running copy was brought to the front without it",
                     arguments[0].c_str());
    }
    return false;
}
