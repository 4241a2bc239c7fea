// Windows as widgets (inside the Qt bridge): once started, every window the GUI thread creates (message-only
// ones aside) is a widget that shows its retained surface and turns Qt's input into window messages.
#pragma once

#include <platform/win32/Types.h>

class QWidget;

// Installs the widget factory for windows of the calling thread, which must run the QApplication.
void StartWindowWidgets();
// The widget of a window made by that factory, or null.
QWidget* WindowWidgetOf(HWND hwnd);

// Installs Qt's dialogs, desktop services, menus and clipboard (see Desktop.h and Clipboard.h).
void StartDesktopServices();

// The standard control classes, which StartWindowWidgets registers: "edit" and "RichEdit20W"
// (platform/win32/Edit.h), "combobox" (ComboBox.h) and "tooltips_class32" (Tooltip.h). GUI thread only.
void RegisterEditClasses();
void RegisterComboBoxClass();
void RegisterTooltipClass();
