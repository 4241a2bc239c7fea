// OutputDebugStringA: text for a developer watching the program, never for its user. Lines go to a sink that
// tests can replace; by default to standard error. Any thread; a line is written whole.
#pragma once

#include <platform/win32/Types.h>

#include <functional>
#include <string_view>

extern "C" {
TOVARI_EXPORT void OutputDebugStringA(LPCSTR text);
}

// Replaces the sink (an empty function restores standard error); returns the previous one.
TOVARI_EXPORT std::function<void(std::string_view)> SetDebugOutputSink(std::function<void(std::string_view)> sink);
