// The library's trace lines: formatted with the Windows rules into at most 1023 characters, given "\r\n" and
// passed to OutputDebugStringA. Any thread.
#pragma once

void PETrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
