// OutputDebugStringA and OutputDebugStringW: text for a developer watching the program, never for its user. Each
// text becomes a debug line of the house diagnostics (platform/base/Diagnostics.h, module "win32"), so it reaches
// whatever sink is installed: the engine's log while the engine runs, nowhere by default. Any thread; a line is
// written whole.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
TOVARI_EXPORT void OutputDebugStringA(LPCSTR text);
// The same for UTF-16 text, written as UTF-8.
TOVARI_EXPORT void OutputDebugStringW(LPCWSTR text);
}
