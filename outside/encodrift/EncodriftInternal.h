// Shared inside the Encodrift library only.
#pragma once

#include <outside/quorrel/FamilyFilter.h>

// The library's log hook, set by IEncodrift::SetLogCallback; NULL until then.
void SetEncodriftLogCallback(LogCallback callback);
// A line through the hook with the prefix "Encodrift"; nothing without a hook. 8-bit format, Windows rules.
void LogPrint(const char* format, ...);
// As LogPrint, but a failure: without a hook it goes to standard error, so it is never lost.
void LogError(const char* format, ...);
