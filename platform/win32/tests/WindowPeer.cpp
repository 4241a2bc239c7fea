// A tool-like program for the cross-process tests: reports to the window whose number it is given, as our
// tool programs do, and tells through its exit code whether the answers were the expected ones.
//   win32_window_peer report <window>   progress 250 (answer 251), WM_COPYDATA (answer 1234), a post
//   win32_window_peer window             makes a window of its own and ends at once
//   win32_window_peer hand-over <class> <text>
//                                        as a second copy of the program does: finds the top-level window of
//                                        that class, brings it to the front, shows it and sends it <text> as
//                                        WM_COPYDATA (answer 1); exit 10 when there is no such window
#include <platform/win32/Input.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>
#include <platform/win32/WindowMessageClient.h>

#include <cstring>
#include <string>

namespace {

LRESULT Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "window") == 0) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = Plain;
        window_class.lpszClassName = u"Peer";
        RegisterClassExW(&window_class);
        return CreateWindowExW(0, u"Peer", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "hand-over") == 0) {
        const std::u16string class_name = ToUtf16(argv[2]);
        const HWND hwnd = FindWindowW(class_name.c_str(), nullptr);
        if (!hwnd)
            return 10;
        int failures = 0;
        if (!SetForegroundWindow(hwnd))
            failures |= 1;
        // The window was hidden, so ShowWindow answers that it was not visible.
        if (ShowWindow(hwnd, SW_SHOW))
            failures |= 2;
        COPYDATASTRUCT record{reinterpret_cast<ULONG_PTR>(hwnd), static_cast<DWORD>(std::strlen(argv[3])), argv[3]};
        if (SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)) != 1)
            failures |= 4;
        return failures;
    }
    if (argc != 3 || std::strcmp(argv[1], "report") != 0)
        return 64;
    const HWND hwnd = WindowFromNumber(argv[2]);
    if (!hwnd)
        return 65;
    int failures = 0;
    if (SendToWindow(hwnd, WM_USER + 620, 250, -7) != 251)
        failures |= 1;
    static const char kRecord[] = "disc ready";
    if (CopyDataToWindow(hwnd, nullptr, 7, kRecord, sizeof kRecord) != 1234)
        failures |= 2;
    if (!PostMessageW(hwnd, WM_USER + 640, 3, 0x100))
        failures |= 4;
    return failures;
}
