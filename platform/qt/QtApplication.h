// The process's Qt application object, made once with the look the GUI runs in.
#pragma once

#include <platform/win32/Types.h>

// Makes the QApplication on the calling thread (the main thread, which becomes the GUI thread) unless one
// exists: whole scale factors, desktop settings ignored, the Fusion style in the classic system colours, DejaVu
// Sans 11 px as the default font; then starts the message pump there (see QtBridge.h). `arguments` stay
// referenced for the application's life. Returns false when another kind of application object exists already
// (a QGuiApplication made by GDI+ start-up cannot show widgets).
TOVARI_EXPORT bool MakeQtApplication(int& argc, char** argv);
