// House diagnostics: the one channel for lines whose text is our own rather than a fixed part of the program's
// behaviour (a device that cannot open, a resource that is missing, a library that refuses a setting).
//
// Each line carries a level and the name of the module that reports it ("dshow", "vettaline", ...). Lines go to a
// replaceable sink: standard error by default, the engine's log while the engine runs, a capture in tests. The
// default sink writes "module: level: text" and drops debug lines. Any thread; a sink sees each line whole and
// may be called on several threads at once, but never while being replaced.
#pragma once

#include <platform/base/Export.h>

#include <functional>
#include <string>
#include <string_view>

enum class DiagnosticLevel { Error, Warning, Info, Debug };

// "error", "warning", "info", "debug".
TOVARI_EXPORT const char* DiagnosticLevelName(DiagnosticLevel level);

// "module: level: text", the one form of a diagnostic written as a line (standard error, a log).
TOVARI_EXPORT std::string DiagnosticLine(DiagnosticLevel level, std::string_view module, std::string_view text);

using DiagnosticSink = std::function<void(DiagnosticLevel level, std::string_view module, std::string_view text)>;

// printf-style; the text needs no line end (one at its end is dropped).
TOVARI_EXPORT void Diagnose(DiagnosticLevel level, const char* module, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces the sink (an empty function restores the default); returns the previous one (empty for the default).
TOVARI_EXPORT DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);
