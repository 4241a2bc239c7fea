// The log writer of the KX_Log library: every call of PRINTF becomes one line of the log.
//
// The log file is whatever file handle the owner (the engine) stores in g_handle_log_file_enc_mgr; this library
// only writes to it. A line in the file is the elapsed time since g_dowrd_tick_start_enc_mgr, in seconds with
// milliseconds, then two blanks and the text, ended by one '\n' ("[    12.345]  text"). Line ends at the end of
// a text are dropped, so each call is exactly one line; line ends inside a text are kept.
//
// Every line also goes to a sink. The default sink writes the text to standard error, but only while no log
// file is open, so nothing written before the log opens is lost; tests install a sink that captures every line.
// PRINTF may be called on any thread; lines never interleave.
#pragma once

#include <platform/win32/Types.h>

#include <functional>
#include <string_view>

extern "C" {
// Formats with the 8-bit Windows rules (%s 8-bit, %ls UTF-16 written as UTF-8, %I64d; numbers in the C locale)
// and writes the result as one line. A format of null writes nothing. A failed write to the file is dropped:
// the log has nowhere to report it.
TOVARI_EXPORT void PRINTF(const char* format, ...);

// The open log file (a handle of CreateFileW), NULL while none is open. Set and cleared by the log's owner
// while no other thread writes.
TOVARI_EXPORT extern HANDLE g_handle_log_file_enc_mgr;
// timeGetTime() at the moment the log was opened: the zero of the lines' time stamps.
TOVARI_EXPORT extern DWORD g_dowrd_tick_start_enc_mgr;
}

// Receives one line's text, without the time stamp or a line end.
using KxLogSink = std::function<void(std::string_view line)>;

// Replaces the sink and returns the previous one; an empty sink restores the default.
TOVARI_EXPORT KxLogSink SetKxLogSink(KxLogSink sink);

// Writes `text` (not a format) as one line of the open log file without taking a lock or allocating memory,
// for a crash handler running in a signal handler: async-signal-safe. The sink is not called. Works for the
// file that the last PRINTF wrote to (the log writes its header right after opening, so that is the open
// file); does nothing when no file was written yet or the handle global was cleared since.
TOVARI_EXPORT void KxLogWriteLineSignalSafe(const char* text);
