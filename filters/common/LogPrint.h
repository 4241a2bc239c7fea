// The log of one filter library: every filter of the library writes through LogPrint, which hands the line to
// the callback the engine set (SetLogCallback of any of the library's interfaces) with the library's prefix.
//
// Each library defines its own g_LogPrefix and g_LogCallback (the common code is linked into every library,
// so each keeps its own). Without a callback nothing is written. Any thread; the callback may run on several
// threads at once.
#pragma once

#include <outside/quorrel/FamilyFilter.h>

#include <atomic>

extern const char g_LogPrefix[];
extern std::atomic<LogCallback> g_LogCallback;

// Adds no line end, time or level: formatting is the callback's.
void LogPrint(const char* format, ...);
// Replaces the library's callback; NULL silences the library. Outlives the filter that set it.
void SetLibraryLogCallback(LogCallback callback);
