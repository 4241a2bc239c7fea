// The compose layer's exports: the composed frame saved or drawn.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <platform/base/Export.h>
#include <platform/win32/Types.h>

extern "C" {

// ---- The composed frame ----

// Saves g_para.m_Target as a JPEG file. 1 = saved, 0 = failed (logged).
TOVARI_EXPORT int SaveCurrentFrame(const WCHAR* path);
// Draws g_para.m_Target into (x, y, width, height) of the device context. 1 = drawn, 0 = failed or no frame.
TOVARI_EXPORT int DrawCurrentFrame(HDC hdc, int x, int y, int width, int height);

} // extern "C"
