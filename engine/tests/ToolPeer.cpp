// A stand-in authoring tool for the window tests: sends one message to the engine's window from its own
// process and ends with the answer (its low eight bits) as its exit code.
//   engine_tool_peer <window> <message> <wParam>
#include <platform/win32/WindowMessageClient.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 200;
    const HWND window = WindowFromNumber(argv[1]);
    if (!window)
        return 201;
    const auto message = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
    const auto wParam = static_cast<WPARAM>(std::strtoul(argv[3], nullptr, 10));
    return static_cast<int>(SendToWindow(window, message, wParam, 0) & 0xFF);
}
