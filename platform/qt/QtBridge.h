// The bridge between this layer's windows and messages and Qt, for the GUI.
//
// A thread that runs Qt event loops calls StartQtMessagePump() once; from then on its window messages (sent
// from other threads or processes, posted, timers) are delivered by whatever Qt loop runs on it, the main loop
// and nested loops of modal dialogs alike, one message per loop iteration. The GUI backs its windows by
// widgets with AttachWidget, so the window functions (ShowWindow, SetWindowPos, GetClientRect,
// InvalidateRect ...) act on the widget.
#pragma once

#include <platform/win32/Types.h>

class QWidget;

// Needs a QCoreApplication. Call on the thread whose loops are to deliver; further calls on the same thread
// do nothing. A WM_QUIT taken by the bridge ends the thread's loop (QCoreApplication::exit on the main
// thread) with its exit code. On the main thread of a QApplication it also makes message boxes Qt boxes
// (see MessageBox.h for what comes first), and in a QGuiApplication the primary screen becomes the display that
// EnumDisplaySettingsW reports (see Display.h). False when there is no application object.
TOVARI_EXPORT bool StartQtMessagePump();

// Backs the window by `widget` (not owned): geometry and visibility are the widget's from now on. When the
// widget is destroyed the window keeps its last geometry and has no surface any more. Call on the thread that
// owns both. FALSE with ERROR_INVALID_WINDOW_HANDLE for no window of this process.
TOVARI_EXPORT BOOL AttachWidget(HWND hwnd, QWidget* widget);
// The widget backing the window, or null.
TOVARI_EXPORT QWidget* WidgetOfWindow(HWND hwnd);
