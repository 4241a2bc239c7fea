// The library's log as the tests see it: a log callback that keeps each formatted line (without the
// library's prefix), and the lines taken out in order. Any thread.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

void RecordLogLine(const char* prefix, const char* format, va_list args);
std::vector<std::string> TakeLogLines();
