// tovari_crashbox: shows the message box of a crash report for the process that crashed.
//
// Usage: tovari_crashbox [--qt] TYPE CAPTION TEXT
//   TYPE is the box's MB_* flags in decimal, CAPTION and TEXT are UTF-8. With --qt (the crashed process showed
//   its boxes through Qt) the box is a Qt box; otherwise it goes where every box of a process without Qt goes
//   (MessageBox.h: the scripted answers, the default answer, standard error).
// Exit code: the ID* answer.
//
// A crashed process cannot show the box itself: the fault may have left the heap or a lock taken, and the
// box needs both. It starts this program instead, which has a clean process of its own.
#include <platform/qt/QtBridge.h>
#include <platform/win32/MessageBox.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    const bool qt = argc > 1 && std::strcmp(argv[1], "--qt") == 0;
    const int first = qt ? 2 : 1;
    if (argc != first + 3) {
        std::fprintf(stderr, "usage: tovari_crashbox [--qt] TYPE CAPTION TEXT\n");
        return 0;
    }
    std::unique_ptr<QApplication> application;
    if (qt) {
        application = std::make_unique<QApplication>(argc, argv);
        StartQtMessagePump();
    }
    const auto type = static_cast<UINT>(std::strtoul(argv[first], nullptr, 10));
    return MessageBoxA(nullptr, argv[first + 2], argv[first + 1], type);
}
