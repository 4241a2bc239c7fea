// Termination requests to the process (SIGTERM, as a desktop session or `kill` sends it) become a close
// request to the program's main window, so the program ends the way its close button ends it: the window may
// ask to save first, and the program's shut-down runs.
#pragma once

#include <platform/win32/Types.h>

// From now on each SIGTERM posts WM_CLOSE to `window` (from a thread of this layer; the window's own thread
// handles it as any posted message). A later call replaces the window; NULL drops the requests until a window
// is given again. Any thread.
TOVARI_EXPORT void PostCloseOnTermination(HWND window);
