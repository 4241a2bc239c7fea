// Whether the desktop blends windows with what lies under them, in the Qt bridge's library: on X11 a
// compositing manager holds the screen's _NET_WM_CM_S<n> selection; without one, a window's translucent pixels
// show black. GUI thread of a QGuiApplication.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// *enabled := TRUE while a compositing manager runs on the application's X display; FALSE on any other platform
// (offscreen included) or without an application. E_POINTER for no `enabled`, else S_OK. Asks the X server each
// time, since a compositing manager may start or end while the program runs.
TOVARI_EXPORT HRESULT DwmIsCompositionEnabled(BOOL* enabled);
}
