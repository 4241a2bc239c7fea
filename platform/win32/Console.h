// The C runtime's console questions: whether a stream is a terminal, so that a command-line program can
// rewrite a progress line in place on a terminal and write plain lines into a pipe or a file.
#pragma once

#include <platform/win32/Types.h>

#include <cstdio>

extern "C" {
// The descriptor of an open C stream; -1 for NULL.
TOVARI_EXPORT int _fileno(FILE* stream);
// Nonzero when the descriptor is a terminal; 0 for a pipe, a file, /dev/null or a descriptor not open.
TOVARI_EXPORT int _isatty(int descriptor);
}
