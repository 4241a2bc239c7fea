// The log writer of the KX_Log library: every call of PRINTF becomes one line of the log.
//
// Lines go to a sink. The default sink writes each line to standard error; the engine's start-up installs the
// log file's sink, and tests install one that captures the lines. PRINTF may be called on any thread; the
// sink is called with a lock held, one line at a time, so lines never interleave.
#pragma once

#include <platform/win32/Types.h>

#include <functional>
#include <string_view>

extern "C" {
// Formats with the 8-bit Windows rules (%s 8-bit, %ls UTF-16 written as UTF-8, %I64d; numbers in the C locale)
// and writes the result as one line. A format of null writes nothing.
TOVARI_EXPORT void PRINTF(const char* format, ...);
}

// Receives one line, without a line end.
using KxLogSink = std::function<void(std::string_view line)>;

// Replaces the sink and returns the previous one; an empty sink restores the default.
TOVARI_EXPORT KxLogSink SetKxLogSink(KxLogSink sink);
