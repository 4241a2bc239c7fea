// Shared inside the Vettaline library only.
#pragma once

// A line on standard error with the prefix "Vettaline": the file source has no log hook of its own, and a file
// it refuses must never be refused in silence. 8-bit format, Windows rules; any thread.
void LogError(const char* format, ...);
